// The links of a page written under another path.
#include "links/PageLinks.h"

#include "document/PageHost.h"
#include "links/HtmlUrlManipulator.h"
#include "links/LinkedFileUrlRec.h"
#include "links/NodeRec.h"
#include "links/UrlList.h"
#include "links/XmlUrlRecs.h"
#include "platform/common/CodeConv.h"
#include "platform/common/PathFunctions.h"
#include "platform/common/Url.h"
#include "platform/css/CCSSControl.h"
#include "platform/css/CssLocation.h"
#include "platform/css/CssUrlWalk.h"
#include "platform/dom/Attr.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/files/FileStatus.h"
#include "platform/files/FileStatusCache.h"
#include "platform/site/SiteIF.h"
#include "platform/site/SiteIFNS.h"
#include "platform/site/UrlManSiteAdapter.h"
#include "platform/site/ZOZUtil.h"

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// The page's links are written as they stand at the site: root-relative links from the
// site's folder.
constexpr int kDocRootMode = 1;

// The charset the page is written in: the one asked for, else its own, else the default (as
// the save takes it).
int writtenCharset(CZynPageHost& host, int charset) {
    if (!charset) charset = host.pageCharset();
    return CodeConv::IsCharsetCode(charset) ? charset : CodeConv::GetDefaultCharset();
}

// The page's link rewriter, writing for the site `into`, with the page's links and its style
// data's url() references read (from `site`, where its root-relative links start), and its
// links written in what `charset` (as for writtenCharset) holds.
struct PageRewriter {
    // everyLink: links to files that do not exist are taken too (a page that moves must keep
    // its links out of the site leading where they led, whether the file is there or not).
    PageRewriter(CZynPageHost& host, Document* document, SiteIF* site, SiteIF* into, int charset = 0,
                 bool followsLinkedXml = true, bool everyLink = false)
        : adapter(into),
          rewriter(adapter, host.pageUrl(), host.getBaseHref(), host.getCssDataManager(), document, kDocRootMode) {
        rewriter.setLinkCharset(writtenCharset(host, charset));
        if (everyLink) rewriter.setExistingFileOnly(false);
        if (!followsLinkedXml) {
            rewriter.setFollows(CHtmlUrlManipulator::FOLLOW_FEEDS, false);
            rewriter.setFollows(CHtmlUrlManipulator::FOLLOW_CHANNELS, false);
        }
        rewriter.enumNodeUrls(site, nullptr);
        rewriter.enumCssUrls(host.pageUrl());
    }
    CZynUrlManSiteAdapter adapter;
    CHtmlUrlManipulator rewriter;
};

// A local path naming nothing on disk.
bool missingLocal(const CString& local) {
    return !local.IsEmpty() && !zynIsRegularFile(local.GetString()) && !zynIsFolder(local.GetString());
}

// Whose the style-data URL objects of the rewriter are: the sheets' references are the
// sheets' own, written and counted on them, and the HREF of a LINK naming a sheet is the
// page's attribute, counted as such.
struct StyleObjectOwners {
    enum Owner : char { kPage, kSheetFile, kLinkHref };
    std::vector<Owner> first, second;
    Owner of(const CNodeRec* node) const {
        const auto* html = dynamic_cast<const CHtmlNodeRec*>(node);
        if (!html || (node->kind != NODE_CSS_FIRST && node->kind != NODE_CSS_SECOND)) return kPage;
        const std::vector<Owner>& set = node->kind == NODE_CSS_FIRST ? first : second;
        return html->objectIndex < set.size() ? set[html->objectIndex] : kPage;
    }
    bool inSheetFile(const CNodeRec* node) const { return of(node) == kSheetFile; }
};

// Style-sheet files are left to whoever moves them: only the page's own style data is
// written with the page. A reference to a local file that does not exist is left as written.
// Answers whose each object was.
StyleObjectOwners keepSheetFiles(CHtmlUrlManipulator& rewriter) {
    StyleObjectOwners owners;
    for (auto* set : {&rewriter.getFirstCssSet(), &rewriter.getSecondCssSet()}) {
        std::vector<StyleObjectOwners::Owner>& kinds = set == &rewriter.getFirstCssSet() ? owners.first : owners.second;
        kinds.reserve(set->size());
        for (CCSSUrlObject& o : *set) {
            kinds.push_back(o.ownerKind == zyncss::OWNER_SHEET_FILE     ? StyleObjectOwners::kSheetFile
                            : o.ownerKind == zyncss::OWNER_LINK_ELEMENT ? StyleObjectOwners::kLinkHref
                                                                        : StyleObjectOwners::kPage);
            if (o.ownerKind == zyncss::OWNER_SHEET_FILE || missingLocal(zyncss::localPathOf(o.absUrl)))
                o.ownerKind = 0;
        }
    }
    return owners;
}

// Whether the record's link is written relative to the page ("../shared/x.html", not "/x.html"
// nor a URL with a scheme) and leads out of the site's folder: it names a place beside the
// site, which a page moving inside the site must keep leading to, whether this disk holds a
// file there or not.
bool leavesSiteRelative(const CUrlRec* r, SiteIF* site) {
    if (!r || !site || site->isNullSite() || !r->getOwnerPath().IsEmpty()) return false;
    const CString written = r->getWrittenText();
    if (written.IsEmpty() || is_full_url(written.GetString()) || is_full_path(written.GetString()) ||
        is_docroot_path(written.GetString()))
        return false;
    const CString local = Url::toLocalPath(Url(r->getTargetUrl()).get_url_woparams());
    return !local.IsEmpty() && !under_root_p(local.GetString(), site->getFolder().GetString());
}

// The style-data URL object a place of the record stands for, when it is one of the page's
// own (a STYLE element's or attribute's url(), a LINK's HREF); null for any other place.
CCSSUrlObject* pageStyleObject(const CNodeRec* node, CHtmlUrlManipulator& rewriter, const StyleObjectOwners& sheets) {
    const auto* html = dynamic_cast<const CHtmlNodeRec*>(node);
    if (!html || (node->kind != NODE_CSS_FIRST && node->kind != NODE_CSS_SECOND) || sheets.inSheetFile(node))
        return nullptr;
    std::vector<CCSSUrlObject>& set = node->kind == NODE_CSS_FIRST ? rewriter.getFirstCssSet() : rewriter.getSecondCssSet();
    return html->objectIndex < set.size() ? &set[html->objectIndex] : nullptr;
}

// The URL a place of the page holds as written, where a plain reading of it can tell where it
// leads: an attribute's value, one URL of a list (a refresh's CONTENT, a srcset), a reference
// of the page's own style data. Empty for any other place.
CString writtenAt(const CNodeRec* node, CHtmlUrlManipulator& rewriter, const StyleObjectOwners& sheets) {
    if (!node || !node->ownerPath.IsEmpty()) return CString();
    switch (node->kind) {
    case NODE_ATTRIBUTE: return node->attribute ? CString(node->attribute->getValue()) : CString();
    case NODE_LIST_ITEM: {
        const auto* html = dynamic_cast<const CHtmlNodeRec*>(node);
        if (!html || !node->attribute || html->listIndex < 0) return CString();
        const std::u16string value = node->attribute->getValue();
        const std::vector<zynlinks::UrlSpan> spans = zynlinks::urlListSpans(node->attribute->getName(), value);
        if (std::size_t(html->listIndex) >= spans.size()) return CString();
        const zynlinks::UrlSpan& at = spans[std::size_t(html->listIndex)];
        return CString(value.substr(at.begin, at.end - at.begin));
    }
    case NODE_CSS_FIRST:
    case NODE_CSS_SECOND: {
        const CCSSUrlObject* object = pageStyleObject(node, rewriter, sheets);
        return object ? object->writtenUrl : CString();
    }
    default: return CString();
    }
}

// In a copy, a link that as written already leads from destUrl to the file's new place
// (root-relative ones from newRoot) stays as written: each such place of the record is taken
// out of it, whatever the record's other places need (a reference of the page's style data,
// which the CSS library writes anew for a page that goes elsewhere, is told to keep its
// text); the places inside style-sheet files are the sheets' to write. True when no place is
// left for the page's rewriter, so that the record needs no change at all. A linked file's
// record is written by its own writer (a record of the page's style data names the page at
// pageUrl as its owner).
bool leavePlacesAsWritten(CUrlRec* r, CHtmlUrlManipulator& rewriter, const StyleObjectOwners& sheets,
                          const CString& pageUrl, const CString& destUrl, const CString& baseHref,
                          const CString& newRoot, const CString& place) {
    if (!r || dynamic_cast<const CLinkedFileUrlRec*>(r) || r->nodeRecs.GetSize() == 0) return false;
    if (!r->getOwnerPath().IsEmpty() && ZOZUtil::CompareURLs(r->getOwnerPath(), pageUrl) != 0) return false;
    const CString rootUrl = Url::fromLocalPath(newRoot);
    const CString wanted = Url(place).get_url_woparams();
    int left = 0;
    // The places kept are gathered at the front in one pass: a page of many links to one
    // file takes each out in constant time.
    std::vector<CNodeRec*>& nodes = r->nodeRecs.vector();
    std::size_t kept = 0;
    for (CNodeRec* node : nodes) {
        if (sheets.inSheetFile(node)) {
            nodes[kept++] = node;
            continue;
        }
        const CString written = writtenAt(node, rewriter, sheets);
        const CString reached = written.IsEmpty() ? CString() : ZOZUtil::getAbsUrl(written, destUrl, baseHref, rootUrl);
        if (reached.IsEmpty() || ZOZUtil::CompareURLs(Url(reached).get_url_woparams(), wanted) != 0) {
            ++left;
            nodes[kept++] = node;
            continue;
        }
        if (CCSSUrlObject* object = pageStyleObject(node, rewriter, sheets)) {
            object->newUrl = place;
            object->newRelUrl = object->writtenUrl;
            object->action = CCSSControl::action_change;
        }
        delete node;
    }
    nodes.resize(kept);
    return left == 0;
}

// The links of the page itself: the records of a linked file's own URLs (a style sheet's
// url()s, a feed's items) are that file's, not the page's.
int pageLinkCount(CHtmlUrlManipulator& rewriter) {
    int count = 0;
    for (const CUrlRec* r : rewriter.getUrlRecs())
        count += r && r->getOwnerPath().IsEmpty() ? 1 : 0;
    return count;
}

// The Flash-contents files the page names, left to the caller: never saved by their records,
// their local paths appended to `files`.
void leaveFlashContentsFiles(CHtmlUrlManipulator& rewriter, std::vector<CString>& files) {
    for (CUrlRec* r : rewriter.getUrlRecs()) {
        auto* flash = dynamic_cast<CFlashContentsUrlRec*>(r);
        if (!flash) continue;
        flash->leaveSaveToCaller();
        const CString local = Url::toLocalPath(Url(flash->getLoadedUrl()).get_url_woparams());
        if (!local.IsEmpty()) files.push_back(local);
    }
}

// How many of the record's places are the page's own links: not a place inside a linked file
// (a script, a store) nor a style sheet's reference, each of which is that file's; a LINK's
// HREF once, as its attribute.
int ownPlacesOfPage(const CUrlRec* r, const StyleObjectOwners& sheets) {
    if (r->nodeRecs.GetSize() == 0) return r->getOwnerPath().IsEmpty() ? 1 : 0;
    int places = 0;
    for (int i = 0; i < r->nodeRecs.GetSize(); ++i) {
        const CNodeRec* node = r->nodeRecs[i];
        if (node && node->ownerPath.IsEmpty() && sheets.of(node) == StyleObjectOwners::kPage) ++places;
    }
    return places;
}

// The page is written outside the site's folder: no root there.
bool outsideSite(SiteIF* site, const CString& destPath) {
    return site && !site->isNullSite() && !under_root_p(destPath.GetString(), site->getFolder().GetString());
}

// Outside the site a root-relative link ("/chapters/a.html") would be read from the root
// of wherever the page is served: it is written relative to the page instead, so that it
// still leads to its file. (The writers take a record's root form for every place where
// its link is written root-relative.)
void documentRelativeRootLinks(CHtmlUrlManipulator& rewriter) {
    for (CUrlRec* r : rewriter.getUrlRecs())
        if (r && !r->getDocRelForm().IsEmpty()) r->setRootRelForm(r->getDocRelForm());
}

// The site a page saved at destPath takes its copied files into: the page's own site when
// destPath lies in it, else one over destPath's folder. Holds a reference while it lives.
class DestinationSite {
public:
    DestinationSite(SiteIF* site, const CString& destPath)
        : site_(outsideSite(site, destPath) ? new SiteIF(getBasePath(destPath.GetString()), CString()) : site) {
        if (site_) site_->addRef();
    }
    ~DestinationSite() {
        if (site_) site_->release();
    }
    DestinationSite(const DestinationSite&) = delete;
    DestinationSite& operator=(const DestinationSite&) = delete;
    SiteIF* get() const { return site_; }

private:
    SiteIF* site_;
};

// Whether a link's target (an absolute URL, perhaps with a fragment) names the file at pageUrl.
bool namesPage(const CString& target, const CString& pageUrl) {
    return !target.IsEmpty() && ZOZUtil::CompareURLs(Url(target).get_url_woparams(), pageUrl) == 0;
}

// The last part of a page's path and its percent-encoded form: a link to the page by name
// holds one of them.
std::vector<std::u16string> pageNameForms(const CString& pageUrl) {
    std::u16string url = Url(pageUrl).get_url_woparams().str();
    const std::size_t slash = url.rfind(u'/');
    if (slash != std::u16string::npos) url.erase(0, slash + 1);
    std::vector<std::u16string> forms;
    if (url.empty()) return forms;
    forms.push_back(url);
    const CString local = Url::toLocalPath(pageUrl);
    std::u16string plain = local.str();
    const std::size_t cut = plain.rfind(u'/');
    if (cut != std::u16string::npos) plain.erase(0, cut + 1);
    if (!plain.empty() && plain != url) forms.push_back(plain);
    return forms;
}

// Whether a value names a file called one of the forms: the name stands alone, as the last
// part of a path, or in quotes (a roll-over's script), perhaps with an anchor or a query.
bool namesFile(std::u16string_view value, const std::vector<std::u16string>& forms) {
    static constexpr std::u16string_view before = u"/'\"( \t\r\n";
    static constexpr std::u16string_view after = u"#?'\") \t\r\n";
    for (const std::u16string& form : forms) {
        for (std::size_t at = value.find(form); at != std::u16string_view::npos; at = value.find(form, at + 1)) {
            const std::size_t end = at + form.size();
            if ((at == 0 || before.find(value[at - 1]) != std::u16string_view::npos) &&
                (end == value.size() || after.find(value[end]) != std::u16string_view::npos))
                return true;
        }
    }
    return false;
}

// Any attribute of the page names the page's own file: only then can a link lead to the
// page itself by name, and only then is the page's link list worth making (a page of
// thousands of links otherwise pays for it on every save under another name).
bool mentionsName(Node* node, const std::vector<std::u16string>& forms) {
    for (Node* n = node; n; n = n->nextInTree(node)) {
        if (!n->isElement()) continue;
        const auto* element = static_cast<const Element*>(n);
        for (int i = 0; i < element->getAttributeCount(); ++i) {
            Attr* attribute = element->getAttributeAt(i);
            if (!attribute) continue;
            const std::u16string& source = attribute->getSource();
            if (namesFile(source, forms) ||
                (source.find(u'&') != std::u16string::npos && namesFile(attribute->getValue(), forms)))
                return true;
        }
    }
    return false;
}

}  // namespace

bool zynNamesLocalFile(const CString& targetUrl) {
    const CString local = Url::toLocalPath(Url(targetUrl).get_url_woparams());
    return !local.IsEmpty() && !missingLocal(local);
}

bool zynLinksToItself(CZynPageHost& host) {
    Document* document = host.getDocument();
    if (!document) return false;
    const std::vector<std::u16string> forms = pageNameForms(host.pageUrl());
    if (forms.empty() || !mentionsName(document, forms)) return false;
    const ZynFileStatusCacheRun statuses;
    SiteIF* site = host.getmysif();
    PageRewriter page(host, document, site, site);
    CHtmlUrlManipulator& rewriter = page.rewriter;
    for (CUrlRec* r : rewriter.getUrlRecs())
        if (r && namesPage(r->getTargetUrl(), host.pageUrl())) return true;
    return false;
}

int zynRewriteLinksForPlace(CZynPageHost& host, const CString& destUrl, const ZynPlaceOf& placeOf, int* links, int charset,
                            const CString& newRoot, std::vector<CString>* linkedXml) {
    Document* document = host.getDocument();
    if (!document) return 0;
    // A page of thousands of links names the same few files and folders again and again.
    const ZynFileStatusCacheRun statuses;
    SiteIF* site = host.getmysif();
    const bool pageMoves = ZOZUtil::CompareURLs(destUrl, host.pageUrl()) != 0;
    const bool inSite = site && !site->isNullSite();
    PageRewriter page(host, document, site, site, charset, linkedXml == nullptr, pageMoves && inSite);
    CHtmlUrlManipulator& rewriter = page.rewriter;
    if (linkedXml) leaveFlashContentsFiles(rewriter, *linkedXml);
    rewriter.enumRolloverUrls(site);
    const StyleObjectOwners sheets = keepSheetFiles(rewriter);
    if (links) *links = pageLinkCount(rewriter);

    SiteIFNS::URL_ITEM_LIST list;
    int pointed = 0;
    const auto& records = rewriter.getUrlRecs();
    // The records' items side by side, in one block (the roll-overs' items come on their own).
    std::vector<SiteIFNS::URL_ITEM> recordItems;
    recordItems.reserve(std::size_t(records.GetSize()));
    list.vector().reserve(std::size_t(records.GetSize()));
    const auto ownItem = [&](const SiteIFNS::URL_ITEM* item) {
        const std::less<const SiteIFNS::URL_ITEM*> before;
        return !recordItems.empty() && !before(item, &recordItems.front()) && !before(&recordItems.back(), item);
    };
    for (int i = 0; i < records.GetSize(); ++i) {
        CUrlRec* r = records[i];
        if (!r) continue;
        CString place = r->getTargetUrl().IsEmpty() ? CString() : placeOf(r->getTargetUrl());
        // A link to a folder written with its closing slash keeps it at the new place.
        if (!place.IsEmpty() && place.Right(1) != u"/" && Url(r->getTargetUrl()).get_url_woparams().Right(1) == u"/")
            place += u"/";
        // A link to the page's own file (its name, perhaps with an anchor) goes with the
        // page: after the page is written elsewhere it still leads to the page.
        if (place.IsEmpty() && pageMoves && namesPage(r->getTargetUrl(), host.pageUrl())) place = destUrl;
        // A link that leads where it must as written stays as written ("./x.html", "/docs/").
        if (!place.IsEmpty() && !newRoot.IsEmpty() &&
            leavePlacesAsWritten(r, rewriter, sheets, host.pageUrl(), destUrl, host.getBaseHref(), newRoot, place)) {
            r->copyFlag = 0;
            r->flags |= URLREC_ACCEPT_LATER | URLREC_KEEP_AS_IS;
            continue;
        }
        if (place.IsEmpty()) {
            r->copyFlag = 0;
            // A link of a page that stays, to a file that stays, is left exactly as written;
            // so is a link to another machine, and one to a local file that does not exist
            // (there is nothing to keep it leading to), unless it is a relative link out of the
            // site: that one names a place beside the site and keeps leading there.
            // A link found inside a linked file (a feed) that changes place is written for
            // the file's new place like a link of a page that moves.
            const bool ownerMoves = !r->getOwnerPath().IsEmpty() && !placeOf(r->getOwnerPath()).IsEmpty();
            if ((!pageMoves && !ownerMoves) ||
                (!zynNamesLocalFile(r->getTargetUrl()) && !(pageMoves && leavesSiteRelative(r, site))))
                r->flags |= URLREC_ACCEPT_LATER | URLREC_KEEP_AS_IS;
            continue;
        }
        SiteIFNS::URL_ITEM* item = &recordItems.emplace_back();
        item->url = r->getTargetUrl();
        item->path = std::move(place);
        item->action = 1;
        item->recordIndex = i;
        list.Add(item);
        r->copyFlag = 1;
        // The links of the page itself, each place once: a place inside a linked file (a
        // script, a store, a style sheet) is that file's link, not the page's.
        pointed += ownPlacesOfPage(r, sheets);
    }
    // Every roll-over image takes an item; an image whose file stays keeps its place.
    rewriter.mergeRolloverMember(site, list, destUrl, 0, 1);
    for (int k = 0; k < list.GetSize(); ++k) {
        SiteIFNS::URL_ITEM* item = list[k];
        if (!item || !item->path.IsEmpty()) continue;
        const CString place = placeOf(item->url);
        item->path = place.IsEmpty() ? item->url : place;
        if (!place.IsEmpty()) ++pointed;
    }
    const bool rewrite = pageMoves || pointed > 0;
    if (rewrite) rewriter.SetSaveListMember(site, list);
    // The records hold the new places now: the list goes before the links are converted,
    // and what it took is there for the conversion's own strings.
    for (int k = 0; k < list.GetSize(); ++k)
        if (!ownItem(list[k])) delete list[k];
    list.RemoveAll();
    recordItems = {};
    if (rewrite) {
        rewriter.ConvertAllUrl(site, destUrl, false);
        if (outsideSite(site, ZOZUtil::URLtoPCPath(destUrl))) documentRelativeRootLinks(rewriter);
        rewriter.UpdateUrls(site, destUrl, false, false);
    }
    return pointed;
}

void zynRewriteLinksFor(CZynPageHost& host, const CString& destPath, bool copyFiles, ZynLinkReport& report, int charset) {
    Document* document = host.getDocument();
    if (!document) return;
    // Files the rewrite copies are met at once: the copies drop what the cache holds.
    const ZynFileStatusCacheRun statuses;
    SiteIF* site = host.getmysif();
    const CString destUrl = ZOZUtil::PCPathtoURL(destPath);
    // Only the page itself changes place (zynRewriteLinksForPlace takes its own links along).
    const auto stays = [](const CString&) { return CString(); };
    if (!copyFiles) {
        // Nothing travels: every link keeps leading where it led.
        zynRewriteLinksForPlace(host, destUrl, stays, &report.links, charset);
        return;
    }
    // The files go into the site the page is saved in. Saved outside the page's site, that
    // is the destination's folder: the files go beside the page. The page's own links are
    // still read from its site (its root-relative links start there).
    const DestinationSite destination(site, destPath);
    SiteIF* into = destination.get();
    PageRewriter page(host, document, site, into, charset);
    CHtmlUrlManipulator& rewriter = page.rewriter;
    // Roll-over images travel with the page; a style sheet copied along is written with
    // its references for its new place (by the CSS library, inside the write run).
    rewriter.enumRolloverUrls(site);
    report.links = pageLinkCount(rewriter);
    SiteIFNS::URL_ITEM_LIST list;
    rewriter.GetSaveListMember(into, list, destUrl, true);
    const bool copied = list.GetSize() > 0 && ZOZUtil::addResources(into, into, destUrl, 0, list, 1, nullptr) != 0;
    // One file named by several links (an attribute and a url()) is placed once.
    std::set<std::u16string> placed;
    for (int i = 0; i < list.GetSize(); ++i)
        if (list[i] && list[i]->action && !list[i]->path.IsEmpty()) placed.insert(ZOZUtil::compareKey(list[i]->path).str());
    report.copies = int(placed.size());
    if (copied) {
        rewriter.SetSaveListMember(into, list);
        rewriter.ConvertAllUrl(into, destUrl, false);
        if (outsideSite(site, destPath)) documentRelativeRootLinks(rewriter);
        rewriter.UpdateUrls(into, destUrl, false, false);
    }
    for (int i = 0; i < list.GetSize(); ++i) delete list[i];
    list.RemoveAll();
    // Nothing to copy: the links are only written for the new place.
    if (!copied) zynRewriteLinksForPlace(host, destUrl, stays, nullptr, charset);
}
