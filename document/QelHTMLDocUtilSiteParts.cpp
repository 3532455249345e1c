// CQelHTMLDocUtil: the site parts of the open page filled from and refreshed after their
// files (the fill itself is CQelHTMLDocUtilSiteMenu's), links into layout-template folders
// neutralised, and whether a page links a local file by a file: URL.
#include "document/QelHTMLDocUtil.h"
#include "document/DocumentServices.h"
#include "document/LayoutMaterialPath.h"
#include "document/QelHTMLDocUtilSiteMenu.h"

#include "editing/DomUtil.h"
#include "platform/common/PathFunctions.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/dom/NodeList.h"
#include "platform/dom/ZynHtmlData.h"
#include "platform/domutil/VozAdoUtSiteMenu.h"
#include "platform/host/ViewHints.h"
#include "platform/site/SiteIF.h"
#include "platform/site/UrlManSiteAdapter.h"
#include "platform/site/ZOZUtil.h"
#include "platform/toolkit/Engineers.h"

namespace {

// Undo recording is off while a part is put back: a reload restores the site's content and
// is no edit of the user's.
class RecordOffScope {
public:
    explicit RecordOffScope(Document* document) : document_(document) { document_->enableRecord(false); }
    // Recording is switched on whatever it was before the scope, so these scopes must not be
    // nested or used where recording has to stay off afterwards.
    ~RecordOffScope() { document_->enableRecord(true); }
    RecordOffScope(const RecordOffScope&) = delete;
    RecordOffScope& operator=(const RecordOffScope&) = delete;

private:
    Document* document_;
};

}  // namespace

// The helper object is made for each call, so it works with the site, URL and BASE HREF that the
// open page has at that moment.
bool CQelHTMLDocUtil::loadSiteLinkParts() {
    CQelHTMLDocUtilSiteMenu siteMenu(getmysif(), getmyabsurl(), getBaseHref());
    return siteMenu.loadSiteLinkParts(getDocument());
}

bool CQelHTMLDocUtil::loadSiteMenu() {
    CQelHTMLDocUtilSiteMenu siteMenu(getmysif(), getmyabsurl(), getBaseHref());
    return siteMenu.loadSiteMenu(getDocument());
}

// Unlike the first fill, this takes the file name from the DIV's id, resolves it with getFullPath,
// keeps the exchange out of the undo record and refreshes the views. A DIV whose file cannot be
// found or read keeps its present content.
bool CQelHTMLDocUtil::reloadSiteLinkParts() {
    Document* document = getDocument();
    DomUtil* domUtil = getDomUtil();
    if (!document || !domUtil) return false;
    CVozAdoUtSiteMenu siteMenu(document);
    ZynElementArray divs;
    siteMenu.getSiteLinkPartsDiv(divs);
    bool replaced = false;
    for (int i = 0; i < divs.GetSize(); ++i) {
        // The whole id names the file; one that could name anything but a plain file of
        // the ZynSitemenu folder is refused.
        const CString name = CString(divs[i]->getAttribute(u"id")) + u".html";
        // An id of "links1" gives the name "links1.html", and the lambda is asked to resolve
        // "ZynSitemenu/links1.html".
        const CString path =
            CQelHTMLDocUtilSiteMenu::partFilePath(name, [this](const CString& ref) { return getFullPath(ref); });
        if (path.IsEmpty()) continue;
        CZynHtmlData data(u"HTML");
        if (!data.CreateNodeData(path) || !data.GetDocument()) continue;
        DomUtil fileUtil(data.GetDocument());
        ZynElementArray found;
        if (fileUtil.getElementByTagId(found, EID_DIV, true, nullptr) > 0) {
            // Declared ahead of the copy so that copying, replacing and deleting all go
            // unrecorded. Recording is back on at the closing brace, before the file's tree is
            // dropped.
            RecordOffScope off(document);
            Node* copy = domUtil->copyNode(found[0], document, true);
            if (copy && copy->isElement() && domUtil->replaceElement(divs[i], static_cast<Element*>(copy))) {
                // The old DIV is deleted only after the copy has replaced it; a copy that is no
                // element or could not be placed is deleted in the other branch, so the page keeps
                // the old DIV.
                domUtil->deleteNodes(divs[i]);
                updateAllViews(nullptr, VIEWHINT_CONTENT, nullptr);
                replaced = true;
            } else if (copy) {
                domUtil->deleteNodes(copy);
            }
        }
        data.DestroyNodeData();
    }
    return replaced;
}

// Looks for tables, not DIVs, because loadSiteMenu has already put a TABLE in place of each menu
// DIV it filled. Otherwise the steps are those of reloadSiteLinkParts, with the table's ID rebuilt
// as well.
bool CQelHTMLDocUtil::reloadSiteMenu() {
    Document* document = getDocument();
    DomUtil* domUtil = getDomUtil();
    if (!document || !domUtil) return false;
    ZynElementArray tables;
    CVozAdoUtSiteMenu::getSiteMenuBlock(tables, document);
    bool replaced = false;
    for (int i = 0; i < tables.GetSize(); ++i) {
        // The id before its first ":" names the file.
        std::u16string id = tables[i]->getAttribute(u"id");
        const std::size_t colon = id.find(u':');
        // For "menu:Main" the colon is at 4, so the id shrinks to "menu" and the file is
        // "menu.html". An id without a colon is used whole.
        if (colon != std::u16string::npos) id.resize(colon);
        const CString name = CString(id) + u".html";
        const CString path =
            CQelHTMLDocUtilSiteMenu::partFilePath(name, [this](const CString& ref) { return getFullPath(ref); });
        if (path.IsEmpty()) continue;
        CZynHtmlData data(u"HTML");
        if (!data.CreateNodeData(path) || !data.GetDocument()) continue;
        DomUtil fileUtil(data.GetDocument());
        ZynElementArray found;
        if (fileUtil.getElementByTagId(found, EID_TABLE, true, nullptr) > 0) {
            CString title;
            fileUtil.getDocumentTitle(title, false, nullptr);
            RecordOffScope off(document);
            Node* copy = domUtil->copyNode(found[0], document, true);
            if (copy && copy->isElement()) {
                auto* table = static_cast<Element*>(copy);
                // The copy brings the ID written in the file, not the one of the table it
                // replaces. That ID must therefore equal the file's base name, or the next reload
                // will look for a different file. The title is read again each time, so a changed
                // title reaches the page.
                table->setAttribute(u"ID", table->getAttribute(u"ID") + u":" + title.str());
                if (domUtil->replaceElement(tables[i], table)) {
                    domUtil->deleteNodes(tables[i]);
                    updateAllViews(nullptr, VIEWHINT_CONTENT, nullptr);
                    replaced = true;
                } else {
                    domUtil->deleteNodes(copy);
                }
            }
        }
        data.DestroyNodeData();
    }
    return replaced;
}

// The result is true on each path, even without a document, so it does not tell whether a link was
// changed.
bool CQelHTMLDocUtil::removeStdLayoutLinks() {
    Document* document = getDocument();
    if (!document) return true;
    const CString folder = getBasePath(getPathName().GetString());
    NodeList links = document->getElementsByTagName(u"a");
    for (int i = 0; i < links.getLength(); ++i) {
        Node* node = links.item(i);
        if (!node || !node->isElement()) continue;
        auto* link = static_cast<Element*>(node);
        const CString href(link->getAttribute(u"href"));
        // The emptiness test has to come first, since the second test reads the first character.
        // Links within the page have no file to check.
        if (href.IsEmpty() || href[0] == u'#') continue;
        CString path = href;
        // Full paths and full URLs are tested as written. A relative reference is first joined to
        // the page's own folder and then loses its file prefix, so that isLayoutMaterialPath gets
        // a location it can judge.
        if (!is_full_path(href.GetString()) && !is_full_url(href.GetString())) {
            path = make_fullurl(href.GetString(), folder.GetString(), nullptr);
            path = strip_file_colon(path.GetString());
        }
        // Only the target changes; the A element and its content stay. A link set to "#" is
        // skipped by the test above on a later run, so repeating the call does no further work on
        // it.
        if (isLayoutMaterialPath(path)) link->setAttribute(u"href", u"#");
    }
    return true;
}

// Without a site from the caller, the application's outstanding site is used if there is one. The
// answer is also false when there is no document or the link service is not available.
bool CQelHTMLDocUtil::findFileUrlLink(Document* document, CCSSDataManager* cssManager, SiteIF* site,
                                      const char16_t* url, Node* scope) {
    // Kept apart from `site` so that only a reference obtained here is released at the end; a site
    // passed in remains the caller's to release.
    SiteIF* outstanding = nullptr;
    if (!site) {
        if (CZynAppEngineer* app = CZynAppEngineer::getInstance()) outstanding = app->getOutStandingSiteIF(nullptr);
        site = outstanding;
    }
    bool found = false;
    CZynFileUrlLinksIF* links = document ? zynService<CZynFileUrlLinksIF>() : nullptr;
    if (links) found = links->hasFileUrlLink(document, cssManager, site, CString(url ? url : u""), scope);
    if (outstanding) outstanding->release();
    return found;
}
