// Markup file insertion: an HTML or JSP file parsed into a scratch document, its URLs
// converted for the page (after copying its linked files to a destination when one is
// given), and the markup of the whole document or of its BODY handed back.
#include "insertion/ZynFileInsert.h"

#include "editing/DomUtil.h"
#include "links/HtmlUrlManipulator.h"
#include "page_features/TagLibsMania.h"
#include "platform/common/PathFunctions.h"
#include "platform/common/VykCommon.h"
#include "platform/dom/DOMImpl.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/site/FileProperty.h"
#include "platform/site/SiteIF.h"
#include "platform/site/SiteIFNS.h"
#include "platform/site/ZOZUtil.h"
#include "platform/site/ZynSiteMgr.h"
#include "platform/toolkit/Engineers.h"
#include "platform/toolkit/TktUtil.h"
#include "platform/windows/Services.h"

#include <memory>

namespace {

const char16_t kSiteMenuTableId[] = u"zynsitemenutable";
// Product folders whose pages are the product's own: their pictures are not fetched.
constexpr int kProductPagesFolder = 69;
constexpr int kProductPartsFolder = 70;

struct DocumentDeleter {
    void operator()(Document* doc) const { DOMImpl::deleteDocument(doc); }
};

bool underProductFolder(const CString& url, int type) {
    const CString root = CVykCommon::getProductFolder(type, 0);
    if (root.IsEmpty()) return false;
    const CString local = ZOZUtil::URLtoPCPath(url);
    return under_root_p((local.IsEmpty() ? url : local).GetString(), root.GetString()) != 0;
}

// A file an inserted page may bring into the site: a web resource (picture, style sheet,
// script, sound, video, Flash movie, feed, channel, XML or JSON data) on a path with no
// hidden part. Anything else that a page names (documents, keys, settings in a home
// folder) stays where it is.
bool isLinkedResource(const CString& url) {
    const CString local = ZOZUtil::URLtoPCPath(url);
    if (local.IsEmpty()) return true;  // remote and relative addresses: the site layer refuses them
    const std::u16string& path = local.str();
    for (std::size_t at = 0; at < path.size();) {
        const std::size_t slash = path.find(u'/', at);
        const std::size_t end = slash == std::u16string::npos ? path.size() : slash;
        if (end > at && path[at] == u'.') return false;
        if (slash == std::u16string::npos) break;
        at = slash + 1;
    }
    switch (CZynTktUtil::whatKindOfFile(local, false)) {
        case TKT_IMAGE:
        case TKT_SOUND:
        case TKT_STYLE_SHEET:
        case TKT_SCRIPT:
        case TKT_CHANNEL:
        case TKT_VIDEO:
        case TKT_FLASH:
        case TKT_XML:
        case TKT_FEED:
            return true;
        default:
            return getBaseExt(local.GetString()).CompareNoCase(u"json") == 0;
    }
}

}  // namespace

void CZynFileInsert::convertDocument(Document* doc, const CString& source, bool fetchRemote) {
    convertPath(true, doc, nullptr, source, nullptr, true, true, fetchRemote);
    convertCssPath(doc, source, true);
}

int CZynFileInsert::ml_insert_file_conv(BasePropertyIF* file, CString& out, bool wholeDocument, bool convert,
                                        const CString& dest, bool siteMenu) {
    if (!file) return 0;
    CWaitCursor wait;
    if (!CDOMEngineer::getInstance()) return 0;
    const CString text = readProperty(file, true);
    const CString url = file->getUrl();
    if (text.IsEmpty()) return 0;

    int jsp = DOMImpl::JSP_NONE;
    if (site) {
        const int version = ZOZUtil::getJSPVersion(site, nullptr);
        if (version == 1) jsp = DOMImpl::JSP_091;
        else if (version == 2) jsp = DOMImpl::JSP_100;
    }
    // The scratch document goes with the call, on every way out.
    std::unique_ptr<Document, DocumentDeleter> doc(DOMImpl::createDocument(u"HTML", jsp));
    if (!doc) return 0;
    TagLibsMania tagLibs(site);
    tagLibs.setTagLib(*doc);
    doc->createNodes(text.GetString(), text.GetLength(), nullptr, true);

    DomUtil util(doc.get(), nullptr);
    Node* node = wholeDocument ? static_cast<Node*>(doc.get()) : doc->getBODYElement(nullptr, true);
    if (node) {
        if (siteMenu) {
            CString title;
            util.getDocumentTitle(title, false, nullptr);
            ZynElementArray tables;
            util.getElementByTagId(tables, EID_TABLE, false, doc.get());
            if (tables.GetSize() > 0) {
                const CString id(tables[0]->getAttribute(u"id"));
                if (id.Find(kSiteMenuTableId) == 0) tables[0]->setAttribute(u"id", (id + u":" + title).str());
            }
            // The table file lives one folder below the pages that show it.
            CString folder = getBasePath(url.GetString());
            remove_end_yen_mark(folder);
            const CString source = concat_path(getBasePath(folder.GetString()).GetString(),
                                               getBaseName(url.GetString()).GetString());
            convertDocument(doc.get(), source, !convert);
        }
        if (convert) {
            const bool fetchRemote =
                !underProductFolder(url, kProductPartsFolder) && !underProductFolder(url, kProductPagesFolder);
            if (!dest.IsEmpty() && !url.IsEmpty()) {
                copyLinkedFiles(doc.get(), nullptr, url, dest);
                convertDocument(doc.get(), dest, fetchRemote);
            } else {
                convertDocument(doc.get(), url, fetchRemote);
            }
        }
        util.getSource(out, node, false, false);
    }
    doc->setTagLibIF(nullptr);
    return 1;
}

int CZynFileInsert::ml_insert_file_ex(BasePropertyIF* file, CString& out, bool wholeDocument, const CString& dest) {
    return ml_insert_file_conv(file, out, wholeDocument, true, dest, false);
}

int CZynFileInsert::ml_insert_file(BasePropertyIF* file, CString& out, bool wholeDocument) {
    return ml_insert_file_ex(file, out, wholeDocument, CString());
}

int CZynFileInsert::ml_get_file(BasePropertyIF* file, CString& out, bool wholeDocument, bool siteMenu) {
    return ml_insert_file_conv(file, out, wholeDocument, false, CString(), siteMenu);
}

void CZynFileInsert::copyLinkedFiles(Document* doc, CCSSDataManager* css, const CString& src, const CString& dest) {
    if (!doc || src.IsEmpty() || dest.IsEmpty()) return;
    // The files go into the site the page belongs to; without one, the site manager's
    // stand-in for files outside every site, which copies nothing and takes each file where
    // it is.
    SiteIF* outSite = nullptr;
    if (site && !site->isNullSite()) {
        outSite = site;
        outSite->addRef();
    } else {
        outSite = OutSMgr::findOutSite();
    }
    CString base;
    DomUtil(doc, nullptr).getBaseURL(base, nullptr);
    SiteIFNS::URL_ITEM_LIST list;
    {
        CHtmlUrlManipulator manipulator(*siteAdapter, src, base, css, doc, 0);
        manipulator.enumNodeUrls(outSite, nullptr);
        manipulator.enumCssUrls(src);
        manipulator.GetSaveListMember(outSite, list, dest, true);
        // Only web resources travel with an inserted page; the rest keep their address.
        for (INT_PTR i = 0; i < list.GetSize(); ++i) {
            SiteIFNS::URL_ITEM* item = list[i];
            if (!item) continue;
            if (!isLinkedResource(item->url)) item->action = 0;
            for (INT_PTR r = item->relatedFiles.GetSize() - 1; r >= 0; --r)
                if (!isLinkedResource(item->relatedFiles[r])) item->relatedFiles.RemoveAt(r);
        }
        if (ZOZUtil::addResources(outSite, outSite, dest, 0, list, 1, nullptr)) {
            manipulator.SetSaveListMember(outSite, list);
            manipulator.ConvertAllUrl(outSite, dest, false);
            manipulator.UpdateUrls(outSite, dest, false, false);
        }
    }
    for (INT_PTR i = 0; i < list.GetSize(); ++i) delete list[i];
    list.RemoveAll();
    if (outSite) outSite->release();
}
