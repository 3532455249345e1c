// A linked XML file rewritten on its own: the linked-file record of its kind reads it and
// makes its rewriter, which is then driven as a page's rewriter is, with the file's own URLs
// as its records.
#include "links/LinkedXmlRewrite.h"

#include "links/NodeRec.h"
#include "links/UrlRec.h"
#include "links/XmlUrlRecs.h"
#include "platform/common/Url.h"
#include "platform/dom/Attr.h"
#include "platform/dom/Element.h"
#include "platform/scriptdata/CZynXmlFileData.h"
#include "platform/site/SiteIF.h"
#include "platform/site/SiteIFNS.h"
#include "platform/site/UrlManSiteAdapter.h"
#include "platform/site/ZOZUtil.h"
#include "platform/toolkit/TktUtil.h"

#include <memory>
#include <vector>

namespace {

// The text a place of the file holds now.
CString placeValue(const CNodeRec* node) {
    if (!node || node->kind != NODE_ATTRIBUTE || !node->element) return CString();
    return node->attribute ? CString(node->attribute->getValue()) : CXmlUrlManipulator::getXmlElementText(node->element);
}

// The record of the file's kind, which reads the file and makes its rewriter.
std::unique_ptr<CLinkedFileUrlRec> recordOf(CZynUrlManSiteAdapter& adapter, const CString& url, int kind,
                                            bool flashContents) {
    if (flashContents) return std::make_unique<CFlashContentsUrlRec>(adapter, url, url, CString(), false);
    if (kind == TKT_FEED) return std::make_unique<CRssUrlRec>(adapter, url, url, CString(), false);
    if (kind == TKT_CHANNEL) return std::make_unique<CCdfUrlRec>(adapter, url, url, CString(), false);
    return nullptr;
}

Document* documentOf(const CLinkedFileUrlRec& record) {
    const CZynXmlFileData* data = record.linkedData();
    return data && data->IsOK() ? data->getDocument() : nullptr;
}

bool save(const CLinkedFileUrlRec& record, const CString& destPath) {
    CZynXmlFileData* data = record.linkedData();
    return data && data->Save(destPath);
}

int kindOfFile(const CString& localPath) { return CZynTktUtil::whatKindOfFile(localPath, false); }

// A site over a folder, held while it lives.
class SiteHold {
public:
    explicit SiteHold(const CString& folder) : site_(new SiteIF(folder, CString())) { site_->addRef(); }
    ~SiteHold() { site_->release(); }
    SiteHold(const SiteHold&) = delete;
    SiteHold& operator=(const SiteHold&) = delete;
    SiteIF* get() const { return site_; }

private:
    SiteIF* site_;
};

}  // namespace

bool zynIsLinkedXmlFile(const CString& localPath) {
    const int kind = kindOfFile(localPath);
    return kind == TKT_FEED || kind == TKT_CHANNEL;
}

struct ZynLinkedXmlFile::Data {
    Data(const CString& localPath, const CString& folder, bool flashContents)
        : path(localPath), siteFolder(folder), site(folder), adapter(site.get()), url(ZOZUtil::PCPathtoURL(localPath)) {
        record = recordOf(adapter, url, flashContents ? 0 : kindOfFile(localPath), flashContents);
        rewriter = record ? record->getSubManipulator() : nullptr;
        if (!rewriter || !documentOf(*record)) return;
        // Root-relative links start from the site's folder, as a page's rewriter reads them.
        rewriter->setDocRootMode(1);
        rewriter->enumUrls(site.get(), CString(), nullptr);
    }
    CString path, siteFolder;
    SiteHold site;
    CZynUrlManSiteAdapter adapter;
    CString url;
    std::unique_ptr<CLinkedFileUrlRec> record;
    CLinkedFileUrlManipulator* rewriter = nullptr;  // the record's
};

ZynLinkedXmlFile::ZynLinkedXmlFile(const CString& localPath, const CString& siteFolder, bool flashContents)
    : data_(std::make_unique<Data>(localPath, siteFolder, flashContents)) {}

ZynLinkedXmlFile::~ZynLinkedXmlFile() = default;

bool ZynLinkedXmlFile::isRead() const { return data_->rewriter && documentOf(*data_->record); }

int ZynLinkedXmlFile::pointLinks(const CString& destPath, const CString& destRoot, const ZynPlaceOf& placeOf) {
    if (!isRead()) return 0;
    CLinkedFileUrlManipulator* rewriter = data_->rewriter;
    const SiteHold destSite(destRoot.IsEmpty() ? data_->siteFolder : destRoot);
    const CString destUrl = ZOZUtil::PCPathtoURL(destPath);
    const bool fileMoves = ZOZUtil::CompareURLs(destUrl, data_->url) != 0;
    const auto& records = rewriter->getUrlRecs();
    // The places as they stand, to tell which changed.
    std::vector<std::pair<const CNodeRec*, CString>> before;
    SiteIFNS::URL_ITEM_LIST list;
    std::vector<std::unique_ptr<SiteIFNS::URL_ITEM>> items;
    for (int i = 0; i < records.GetSize(); ++i) {
        CUrlRec* r = records[i];
        if (!r) continue;
        for (int k = 0; k < r->nodeRecs.GetSize(); ++k) before.emplace_back(r->nodeRecs[k], placeValue(r->nodeRecs[k]));
        const CString place = r->getTargetUrl().IsEmpty() ? CString() : placeOf(r->getTargetUrl());
        if (place.IsEmpty()) {
            r->copyFlag = 0;
            // A link of a file that stays, to a file that stays, is left exactly as written;
            // so is a link to another machine or to a local file that does not exist.
            if (!fileMoves || !zynNamesLocalFile(r->getTargetUrl())) r->flags |= URLREC_ACCEPT_LATER | URLREC_KEEP_AS_IS;
            continue;
        }
        auto& item = items.emplace_back(std::make_unique<SiteIFNS::URL_ITEM>());
        item->url = r->getTargetUrl();
        item->path = place;
        item->action = 1;
        item->recordIndex = i;
        list.Add(item.get());
        r->copyFlag = 1;
    }
    if (!fileMoves && items.empty()) return 0;
    rewriter->SetSaveListMember(list);
    list.RemoveAll();
    // At the new place root-relative links start from destRoot.
    rewriter->ConvertAllUrl(destSite.get(), destUrl, false);
    // A link left as written is not written at all.
    for (int i = 0; i < records.GetSize(); ++i) {
        CUrlRec* r = records[i];
        if (!r || (r->flags & URLREC_KEEP_AS_IS)) continue;
        for (int k = 0; k < r->nodeRecs.GetSize(); ++k) rewriter->updateNodeRec(destSite.get(), r->nodeRecs[k], r, destUrl);
    }
    int changed = 0;
    for (const auto& [node, old] : before)
        if (placeValue(node) != old) ++changed;
    return changed;
}

bool ZynLinkedXmlFile::save(const CString& destPath) { return isRead() && ::save(*data_->record, destPath); }
