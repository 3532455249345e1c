// The CSS-layout catalogue beyond its tree: the layouts of one catalogue file listed for the
// template chooser, each with a page that shows it, and the layout a page (or the open
// site's top page) wears filed as a new layout item.
#include "layouts/CSSLayoutDomUtil.h"
#include "layouts/CssLayoutUtil.h"
#include "layouts/LayoutFileUtil.h"
#include "layouts/LayoutPageDocument.h"
#include "layouts/ZynCSSLayoutEngineer.h"
#include "platform/common/PathFunctions.h"
#include "platform/common/VykCommon.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/dom/ZynHtmlData.h"
#include "platform/files/ZynTempFile.h"
#include "platform/scriptdata/CZynScrXmlData.h"
#include "platform/site/ZOZUtil.h"
#include "platform/site/ZynSiteMgr.h"
#include "platform/toolkit/Engineers.h"

#include <memory>

namespace LF = ZynLayoutFile;

namespace {

// Turns catalogue entries into chooser items, and the layout a page wears into a catalogue entry.
// getItems gives each usable layout a page to show, either one lying beside its preview or one
// that writePreviewPage builds from this skeleton. loadPageItem goes the other way: the page's
// layout id selects the catalogue layout, the page's own LINKs supply the files, and a filled
// clone goes into presentDesign. loadSiteItem feeds it the open site's top page. Both loaders work
// through presentLayout and presentDesign, so a call can move the present selection.
const char16_t kPreviewPage[] =
    u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" "
    u"\"http://www.w3.org/TR/html4/loose.dtd\">\r\n"
    u"<html lang=\"ja\">\r\n"
    u"<head>\r\n"
    u"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">\r\n"
    u"<meta http-equiv=\"Content-Style-Type\" content=\"text/css\">\r\n"
    u"<meta http-equiv=\"Content-Script-Type\" content=\"text/javascript\">\r\n"
    u"<title>テストデータ</title>\r\n"
    u"</head>\r\n"
    u"<body>\r\n"
    u"</body>\r\n"
    u"</html>\r\n";

// Falls back to the path itself when no URL can be made, so callers must not count on a URL form.
CString fileUrl(const CString& path) {
    const CString url = ZOZUtil::PCPathtoURL(path);
    return url.IsEmpty() ? path : url;
}

// A new page in the temporary-files folder that wears the layout: BODY's id and one LINK per
// style sheet. Empty when it could not be written.
CString writePreviewPage(const CString& layoutId, const CZynScrXmlData& data,
                         const ZynNodePtrArray& cssNodes) {
    // Each call takes a fresh unique name, so several layouts listed in one run do not overwrite
    // each other's page.
    const CString path = ZynTempFile::makeUniquePath3(u"csslayout.html", CVykCommon::getProductFolder(CVykCommon::FOLDER_WORK, 0),
                                                      false, 0, CString());
    if (path.IsEmpty()) return CString();
    CZynHtmlData page(u"HTML");
    if (!page.CreateNodeDataFromData(kPreviewPage, -1, nullptr)) return CString();
    Document* doc = page.GetDocument();
    Element* head = doc ? doc->getHEADElement(nullptr, true) : nullptr;
    Element* body = doc ? doc->getBODYElement(nullptr, true) : nullptr;
    if (head && body) {
        body->setAttribute(u"id", layoutId.GetString());
        for (int i = 0; i < cssNodes.GetSize(); ++i) {
            Element* link = doc->createElement(u"link");
            link->setAttribute(u"ID", CZynScrXmlData::getAttribute(cssNodes.GetAt(i), u"cssid").GetString());
            link->setAttribute(u"REL", u"stylesheet");
            link->setAttribute(u"HREF", fileUrl(data.getAbsoluteFilePath(cssNodes.GetAt(i))).GetString());
            head->appendChild(link);
        }
    }
    // The result is kept before the node data is destroyed; doc, head and body belong to that data
    // and must not be used afterwards.
    const bool written = page.WriteNodeData(path, 0, 0);
    page.DestroyNodeData();
    return written ? path : CString();
}

// The file path of a LINK's HREF read against the page's address.
CString linkedFile(Element* link, const CString& pageUrl) {
    // A relative HREF needs the page's address as its base: "css/a.css" on a page in C:\site
    // should give C:\site\css\a.css. An address that has no PC path comes back as the absolute
    // address, so the result is not necessarily a file on disk.
    const CString href(link->getAttribute(u"href").c_str());
    if (href.IsEmpty()) return CString();
    const CString absolute = ZOZUtil::getAbsUrl(href, pageUrl, CString(), CString());
    const CString path = ZOZUtil::URLtoPCPath(absolute);
    return path.IsEmpty() ? absolute : path;
}

// An element of another kind that carries the id, such as a DIV, counts as no link.
Element* linkById(Document* doc, const CString& id) {
    if (!doc || id.IsEmpty()) return nullptr;
    Element* e = doc->getElementByID(id.GetString());
    return e && e->getElementID() == EID_LINK ? e : nullptr;
}

}  // namespace

// The old items are cleared first, so the array holds this file's layouts alone. A return inside
// the lambda skips one layout and the walk goes on.
bool CZynCSSLayoutEngineer::getItems(const CString& clyPath, CStdLayoutUserItemArray& items) const {
    clearItems(items);
    CZynCSSLayoutXmlData data(clyPath);
    return LF::forEachLayoutItem(data, [&](Node* layoutNode, const LF::LayoutItemTexts& texts) {
        const CString id = CZynScrXmlData::getAttribute(layoutNode, u"id");
        if (texts.preview.IsEmpty() || id.IsEmpty()) return;
        ZynNodePtrArray cssNodes;
        CZynCSSLayoutXmlData::getCSSNodeArray(layoutNode, cssNodes);
        for (int c = 0; c < cssNodes.GetSize(); ++c) {
            const CString path = data.getAbsoluteFilePath(cssNodes.GetAt(c));
            // One sheet without a cssid, or with a path to a missing file, drops the whole layout.
            // An empty path is let through here.
            if (CZynScrXmlData::getAttribute(cssNodes.GetAt(c), u"cssid").IsEmpty() ||
                (!path.IsEmpty() && !is_file(path.GetString())))
                return;
        }
        const CString folder = getBasePath(texts.preview.GetString());
        // A page stored in the preview's folder wins, csslayout.html before htmllayout.html; a
        // temporary page is written only when neither exists.
        CString page = folder + u"csslayout.html";
        if (!is_file(page.GetString())) page = folder + u"htmllayout.html";
        if (!is_file(page.GetString())) page = writePreviewPage(id, data, cssNodes);
        if (page.IsEmpty() || !is_file(page.GetString())) return;
        items.Add(new CStdLayoutUserItem(false, page, texts.title, texts.description, texts.preview));
    });
}

// layoutId is filled only on success, so it is empty after every failure. With checkOnly all the
// tests run and the present layout still moves, but the catalogue's list stays as it was.
bool CZynCSSLayoutEngineer::loadPageItem(const CString& pagePath, const CString& nameSuffix,
                                         CString& layoutId, CString& partsCssPath, bool checkOnly,
                                         ZynStdLayoutType type, const CString& preview,
                                         const CString& name, const CString& desc) {
    layoutId.Empty();
    const CString pageUrl = fileUrl(pagePath);
    CZynLayoutPageDocument page(pagePath);
    Document* doc = page.get();
    if (!doc) return false;
    if (Element* parts = linkById(doc, CZynCSSLayoutDomUtil::getPartsCSSID())) {
        const CString file = linkedFile(parts, pageUrl);
        // Without a parts LINK the caller's value stays. This comes before the layout is tested,
        // so partsCssPath may have changed even when false is returned.
        if (!file.IsEmpty()) partsCssPath = file;
    }
    const CString id = CCssLayoutUtil(doc).getLayoutId();
    if (id.IsEmpty() || !setPresentLayoutId(id, true) || !presentLayout || !presentDesign) return false;

    // The unique_ptr frees the clone on the early return below and in a checkOnly run; the
    // catalogue's own layout is not altered.
    std::unique_ptr<CCSSLayoutLayout> item(presentLayout->clone(false));
    if (!name.IsEmpty()) {
        item->name = name;
    } else {
        CString base = presentLayout->name;
        // With the suffix " [サイト]", the name "Blue [ページ]" is cut to "Blue" and becomes "Blue
        // [サイト]". Without a suffix the name is kept whole, old marker included.
        if (!nameSuffix.IsEmpty()) {
            // A name never collects suffixes: the old one goes first.
            int cut = base.Find(u" [サイト]");
            if (cut < 0) cut = base.Find(u" [ページ]");
            if (cut >= 0) base = base.Left(cut);
        }
        item->name = base + nameSuffix;
    }
    if (!desc.IsEmpty()) item->desc = desc;
    if (!preview.IsEmpty()) item->previewPath = preview;
    item->layoutType = type;
    // The catalogue decides which sheets are needed and in what order, while the path, media and
    // charset come from the page's LINK. The new item thus refers to the files the page really
    // uses, which may be copies. Further LINKs on the page are ignored.
    for (int i = 0; i < presentLayout->cssFiles.GetSize(); ++i) {
        const CCSSLayoutCSS* sheet = presentLayout->cssFiles.GetAt(i);
        Element* link = sheet ? linkById(doc, sheet->cssId) : nullptr;
        const CString file = link ? linkedFile(link, pageUrl) : CString();
        if (file.IsEmpty()) return false;  // the page does not wear the whole layout
        auto* css = new CCSSLayoutCSS;
        css->cssId = sheet->cssId;
        css->path = file;
        css->media = link->getAttribute(u"media").c_str();
        css->charset = link->getAttribute(u"charset").c_str();
        item->cssFiles.Add(css);
    }
    // release() hands the clone over to the design's list, where index 0 puts the newest item
    // first.
    if (!checkOnly) presentDesign->layouts.InsertAt(0, item.release());
    layoutId = id;
    return true;
}

bool CZynCSSLayoutEngineer::loadSiteItem(CString& layoutId, CString& partsCssPath, bool checkOnly) {
    const CProgOptionEngineer* options = CProgOptionEngineer::getInstance();
    if (!options || !options->siteManagerEnabled) return false;
    ZynSiteMgr::SITE_INFO info;
    if (!ZynSiteMgr::getCurrentSiteInfo(info)) return false;
    // The empty strings leave the preview and description as cloned and let the name be built from
    // the catalogue name and the site suffix.
    return loadPageItem(info.strArray[ZynSiteMgr::SITE_INFO::TOP_PAGE], u" [サイト]", layoutId,
                        partsCssPath, checkOnly, STDLAYOUT_SITE, CString(), CString(), CString());
}
