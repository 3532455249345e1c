// CHtmlUrlManipulator, the save list: which files travel with a page that is copied, saved
// under another path or pasted elsewhere (one item per file, the roll-over images joining
// the item of a record with the same file), and the outcome read back from the site layer.
#include "links/HtmlUrlManipulator.h"

#include "document/LayoutMaterialPath.h"
#include "links/LinkedFileUrlRec.h"
#include "platform/common/PathFunctions.h"
#include "platform/common/Url.h"
#include "platform/common/VykCommon.h"
#include "platform/site/UrlManSiteAdapter.h"
#include "platform/site/ZOZUtil.h"
#include "platform/toolkit/TktUtil.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// Roll-over slot bits of a save-list item, for image 1, 2 and 3 of a target.
constexpr UINT kRolloverSlots[3] = {8, 16, 32};

// A local path or a file URL lies under the folder (empty: never).
bool underFolder(const CString& pathOrUrl, const CString& folder) {
    if (folder.IsEmpty() || pathOrUrl.IsEmpty()) return false;
    return under_root_p(ZOZUtil::localPathOrUrl(pathOrUrl).GetString(), folder.GetString());
}

bool movesFolder(const CString& from, const CString& to) {
    return is_different_dir(ZOZUtil::localPathOrUrl(from).GetString(), ZOZUtil::localPathOrUrl(to).GetString());
}

CString schemeOf(const CString& text) { return Url(text).get_element(zyn::URL_SCHEME); }

CString& imageOf(CRovrTarget& t, int pos) { return pos == 0 ? t.image1 : pos == 1 ? t.image2 : t.image3; }
CString& newOf(CRovrTarget& t, int pos) { return pos == 0 ? t.new1 : pos == 1 ? t.new2 : t.new3; }

SiteIFNS::URL_ITEM* newItem(const CString& url, int recordIndex, const CUrlRec* record) {
    auto* item = new SiteIFNS::URL_ITEM;
    item->url = url;
    item->action = 1;
    item->recordIndex = recordIndex;
    if (record && record->linkValue != 0) item->secondFlag = 0;
    return item;
}

}  // namespace

bool CHtmlUrlManipulator::isMaterialFolderPath(const CString& path) { return ::isMaterialFolderPath(path); }

bool CHtmlUrlManipulator::isLayoutMaterialPath(const CString& path) { return ::isLayoutMaterialPath(path); }

int CHtmlUrlManipulator::GetSaveListMember(SiteIF* site, SiteIFNS::URL_ITEM_LIST& list, const CString& destPath,
                                           bool siteOption) {
    const CString productTop = CVykCommon::getProductFolder(0, 0);
    const CString docRoot = ZOZUtil::getSiteDocRoot(site, destPath, docRootMode_, nullptr);
    const bool noSite = ZOZUtil::isNullSite(site, nullptr) != 0;
    const bool pageMoves = movesFolder(srcPath_, destPath);
    for (int i = 0; i < urlRecs_.GetSize(); ++i) {
        CUrlRec* r = urlRecs_[i];
        if (!r || !r->copyFlag) continue;
        if (r->flags & URLREC_APPLET_CODEBASE) {
            // An archive list: copied unless every archive is in the destination's site.
            CStringArray parts;
            splitCommaList(r->getTargetUrl().GetString(), parts);
            bool allInSite = true;
            for (int p = 0; p < parts.GetSize() && allInSite; ++p)
                if (!parts[p].IsEmpty() && ZOZUtil::InSite(site, parts[p], destPath, nullptr, siteOption) == 0)
                    allInSite = false;
            if (allInSite) {
                r->copyFlag = 0;
                continue;
            }
            auto* item = newItem(parts[parts.GetSize() - 1], i, r);
            getRelatedMember(site, r, item, destPath, docRoot);
            list.Add(item);
            continue;
        }
        const CString target = r->getTargetUrl();
        const CString written = r->getWrittenText();
        const CString owner = r->getOwnerPath();
        const bool ownerMoves = !owner.IsEmpty() && movesFolder(owner, destPath);
        const CString localPart = ZOZUtil::localPathOrUrl(target);

        // Without a site, a relative link of a page that stays in its folder needs no copy,
        // nor does a link from the document root; material files always travel.
        bool exclude = false;
        if (noSite && schemeOf(written).IsEmpty()) {
            if (is_docroot_path(written.GetString())) exclude = true;
            else if (pageMoves || ownerMoves) exclude = false;
            else if (isMaterialFolderPath(target)) exclude = false;
            else exclude = !underFolder(target, productTop);
        }
        bool copy = siteAdapter_ && siteAdapter_->outSite(localPart.GetString()) &&
                    (target.IsEmpty() || ZOZUtil::InSite(site, target, destPath, nullptr, siteOption) == 0);
        if (!copy) copy = underFolder(destPath, productTop);
        if (exclude || target.IsEmpty() || !copy) {
            r->copyFlag = 0;
            continue;
        }
        auto* item = newItem(target, i, r);
        getRelatedMember(site, r, item, destPath, docRoot);
        list.Add(item);
    }
    mergeRolloverMember(site, list, destPath, 0, 0);
    return list.GetSize();
}

int CHtmlUrlManipulator::mergeRolloverMember(SiteIF* site, SiteIFNS::URL_ITEM_LIST& list, const CString& destPath,
                                             int againstDest, int takeAll) {
    // A page without roll-overs has nothing to merge (and no list to go over by URL).
    if (targetArrays_.IsEmpty()) return 0;
    const CString productTop = CVykCommon::getProductFolder(0, 0);
    const CString docRoot = ZOZUtil::getSiteDocRoot(site, srcPath_, docRootMode_, nullptr);
    const bool noSite = ZOZUtil::isNullSite(site, nullptr) != 0;
    const bool pageMoves = movesFolder(srcPath_, destPath);
    const CString srcBase = getBasePath(srcPath_.GetString());
    const CString destBase = getBasePath(destPath.GetString());
    // The items by the comparison key of their URL, so an image shared with a record or
    // another roll-over joins the item already there.
    std::unordered_map<std::u16string, SiteIFNS::URL_ITEM*> byUrl;
    for (int k = 0; k < list.GetSize(); ++k)
        if (list[k]) byUrl.emplace(ZOZUtil::compareKey(list[k]->url).str(), list[k]);

    for (int i = 0; i < targetArrays_.GetSize(); ++i) {
        RovrTargetArray* targets = targetArrays_[i];
        if (!targets) continue;
        for (int j = 0; j < targets->GetSize(); ++j) {
            CRovrTarget target = targets->GetAt(j);
            for (int pos = 0; pos < 3; ++pos) {
                CString url = imageOf(target, pos);
                if (againstDest) url = ZOZUtil::getAbsUrl(url, destBase, baseUrl_, docRoot);
                const CString abs = ZOZUtil::getAbsUrl(url, srcBase, baseUrl_, docRoot);
                newOf(target, pos) = abs;
                bool skip = false;
                if (noSite && !isMaterialFolderPath(url) && schemeOf(url).IsEmpty()) {
                    skip = is_docroot_path(url.GetString()) || !pageMoves;
                    if (underFolder(url, productTop)) skip = false;
                }
                bool take = !skip && !url.IsEmpty() && ZOZUtil::InSite(site, abs, destPath, nullptr, true) == 0;
                if (!take) take = takeAll != 0;
                // An image without a URL names no file to take.
                if (!take || abs.IsEmpty()) continue;
                const std::u16string key = ZOZUtil::compareKey(abs).str();
                SiteIFNS::URL_ITEM* item = nullptr;
                if (auto found = byUrl.find(key); found != byUrl.end()) {
                    item = found->second;
                } else {
                    item = newItem(abs, -1, nullptr);
                    list.Add(item);
                    byUrl.emplace(key, item);
                }
                item->rolloverSlots.Add(kRolloverSlots[pos]);
                item->rolloverArrays.Add(UINT(i));
                item->rolloverTargets.Add(UINT(j));
            }
            targets->SetAt(j, target);
        }
    }
    return 0;
}

int CHtmlUrlManipulator::SetSaveListMember(SiteIF* /*site*/, SiteIFNS::URL_ITEM_LIST& list) {
    const CString srcDocRoot = ZOZUtil::getSiteDocRoot(nullptr, srcPath_, docRootMode_, nullptr);
    // The records found inside linked files, by the comparison key of the file they were
    // found in (in list order), gathered once, at the first item with a URL: a page linking
    // thousands of feeds does not go over every record for each.
    std::unordered_map<std::u16string, std::vector<CUrlRec*>> byOwner;
    bool ownersGathered = false;
    // Whether any record was found inside a linked file (most pages have none, and then no
    // file's kind or key is looked at).
    const auto anyOwned = [&] {
        if (!ownersGathered) {
            for (int o = 0; o < urlRecs_.GetSize(); ++o) {
                CUrlRec* inside = urlRecs_[o];
                if (inside && !inside->getOwnerPath().IsEmpty())
                    byOwner[ZOZUtil::compareKey(inside->getOwnerPath()).str()].push_back(inside);
            }
            ownersGathered = true;
        }
        return !byOwner.empty();
    };
    // The records found inside `file` so far, null when there are none.
    const auto recordsOwnedBy = [&](const CString& file) -> std::vector<CUrlRec*>* {
        const auto found = byOwner.find(ZOZUtil::compareKey(file).str());
        return found == byOwner.end() || found->second.empty() ? nullptr : &found->second;
    };
    for (int k = 0; k < list.GetSize(); ++k) {
        SiteIFNS::URL_ITEM* item = list[k];
        if (!item) continue;

        // The roll-over images the item serves get the file's new place. An entry naming no
        // kept target is skipped: the site layer hands back only the items it received.
        const int entries = std::min({item->rolloverSlots.GetSize(), item->rolloverArrays.GetSize(),
                                      item->rolloverTargets.GetSize()});
        if (entries > 0) {
            const CString path = !item->path.IsEmpty()
                                     ? item->path
                                     : ZOZUtil::getAbsUrl(item->url, srcPath_, baseUrl_, srcDocRoot);
            for (int e = 0; e < entries; ++e) {
                const UINT a = item->rolloverArrays[e];
                if (a >= UINT(targetArrays_.GetSize()) || !targetArrays_[int(a)]) continue;
                RovrTargetArray* targets = targetArrays_[int(a)];
                const UINT t = item->rolloverTargets[e];
                if (t >= UINT(targets->GetSize())) continue;
                CRovrTarget target = targets->GetAt(int(t));
                const UINT slot = item->rolloverSlots[e];
                if (slot & 8) target.new1 = path;
                if (slot & 16) target.new2 = path;
                if (slot & 32) target.new3 = path;
                targets->SetAt(int(t), target);
            }
        }

        if (item->recordIndex < 0 || item->recordIndex >= urlRecs_.GetSize()) continue;
        CUrlRec* r = urlRecs_[item->recordIndex];
        if (!r) continue;
        if (r->flags & URLREC_APPLET_CODEBASE) {
            CString joined;
            for (int p = 0; p < item->acceptedParts.GetSize(); ++p) {
                if (p > 0) joined += u",";
                joined += item->acceptedParts[p];
            }
            if (item->action) {
                const CString url = item->acceptedParts.GetSize() > 0 ? joined : item->path;
                r->setUrl(url);
                r->setTargetUrl(url);
            }
            r->copyFlag = item->action;
            continue;
        }
        if (!item->action) {
            r->copyFlag = 0;
            continue;
        }
        const CString url = r->getUrl();
        if (!url.IsEmpty() && anyOwned()) {
            // Every file that was read for its links (a feed, a channel or Flash-contents file,
            // a script, a JSON store) gives the records found in it its new place as owner, so
            // that they are written relative to the copy.
            const int kind = CZynTktUtil::whatKindOfFile(url, false);
            if (kind == TKT_XML || kind == TKT_FEED || dynamic_cast<CLinkedFileUrlRec*>(r)) {
                if (std::vector<CUrlRec*>* owned = recordsOwnedBy(url)) {
                    std::vector<CUrlRec*> moved;
                    moved.swap(*owned);
                    for (CUrlRec* inside : moved) inside->setOwnerPath(item->path);
                    // Found under their new owner, should a later file have that name.
                    std::vector<CUrlRec*>& now = byOwner[ZOZUtil::compareKey(item->path).str()];
                    now.insert(now.end(), moved.begin(), moved.end());
                }
            }
        }
        r->setUrl(item->path);
        r->setTargetUrl(item->path);
        r->copyFlag = item->action;
    }
    return list.GetSize();
}
