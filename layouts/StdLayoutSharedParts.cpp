// CZynStdLayoutEngineer: the shared parts of a layout's pages. A part's markup is loaded from
// a page (or the site's top page) into its record, and written into another page in place of
// that page's element of the same id.
#include "layouts/ZynStdLayoutEngineer.h"

#include "editing/DomUtil.h"
#include "insertion/ZynFileInsert.h"
#include "layouts/LayoutPageDocument.h"
#include "page_features/DomUtIPTitle.h"
#include "platform/dom/Document.h"
#include "platform/dom/DocumentFragment.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/scriptdata/CZynRollOverSvc.h"
#include "platform/site/SiteIF.h"
#include "platform/site/UrlManSiteAdapter.h"
#include "platform/site/ZOZUtil.h"
#include "platform/site/ZynSiteMgr.h"
#include "platform/toolkit/Engineers.h"
#include "platform/toolkit/MainWindow.h"

#include <memory>

namespace {

// A page path as a URL (the path itself when it makes none).
CString urlOf(const CString& path) {
    const CString url = ZOZUtil::PCPathtoURL(path);
    return url.IsEmpty() ? path : url;
}

// The site a page belongs to, held for one conversion: the site the application finds for
// the page, else its outstanding site (none when neither is there).
class PageSite {
public:
    explicit PageSite(const CString& url) {
        if (CZynAppEngineer* app = CZynAppEngineer::getInstance()) {
            site_ = app->getMySiteIF(url);
            if (!site_) site_ = app->getOutStandingSiteIF(nullptr);
        }
    }
    ~PageSite() {
        if (site_) site_->release();
    }
    PageSite(const PageSite&) = delete;
    PageSite& operator=(const PageSite&) = delete;
    SiteIF* get() const { return site_; }

private:
    SiteIF* site_ = nullptr;
};

// The URLs under scope made absolute against the page url, or relative to it.
void convertUrls(bool absolute, Document* document, const CString& url, Node* scope) {
    PageSite site(url);
    CZynUrlManSiteAdapter adapter(site.get());
    CZynFileInsert(adapter, site.get()).convertPath(absolute, document, nullptr, url, scope, false, false, false);
}

bool isExcluded(const CStringArray* excludedTypes, const CString& shareType) {
    if (!excludedTypes) return false;
    for (int i = 0; i < excludedTypes->GetSize(); ++i) {
        const CString& type = (*excludedTypes)[i];
        if (!type.IsEmpty() && type.CompareNoCase(shareType) == 0) return true;
    }
    return false;
}

void clearFragments(CSTDShareIdArray* parts) {
    for (int i = 0; i < parts->GetSize(); ++i)
        if (CSTDShareId* part = parts->GetAt(i)) part->setFragment(CString());
}

// The element and the elements under it with that element id, in document order.
std::vector<Element*> elementsOf(Element* root, int elementId) {
    std::vector<Element*> out;
    if (root->getElementID() == elementId) out.push_back(root);
    for (Node* node : root->getFamilyElementsByID(elementId))
        if (node && node->isElement() && node != root) out.push_back(static_cast<Element*>(node));
    return out;
}

bool holdsIPTitle(Element* root, const DomUtil& util) {
    for (Element* div : elementsOf(root, EID_DIV))
        if (util.isIPTitleDiv(div)) return true;
    return false;
}

// The roll-overs of the part's images are set again for this page: each roll-over that
// shows an image's own picture is told its source anew.
void refreshRollOvers(Element* root) {
    std::unique_ptr<CZynRollOverSvc> service;
    for (Element* image : elementsOf(root, EID_IMG)) {
        if (!image->isRollOver()) continue;
        if (!service) service = std::make_unique<CZynRollOverSvc>(image->getOwnerDocument());
        service->changeImageSrc(image, CString(image->getAttribute(u"src")));
    }
}

}  // namespace

bool CZynStdLayoutEngineer::loadPageParts(const CString& pagePath, CSTDShareIdArray* parts,
                                          const CStringArray* excludedTypes, const CString& onlyId) {
    if (!parts) return false;
    const CString pageUrl = urlOf(pagePath);
    // A page open in the editor is read from its live tree, unsaved changes included.
    CZynLayoutPageDocument page(pagePath);
    Document* document = page.get();
    bool loaded = false;
    for (int i = 0; i < parts->GetSize(); ++i) {
        CSTDShareId* part = parts->GetAt(i);
        if (!part) continue;
        part->setFragment(CString());
        if (!document || isExcluded(excludedTypes, part->getShareType())) continue;
        if (!onlyId.IsEmpty() && onlyId.CompareNoCase(part->getId()) != 0) continue;
        if (part->getId().IsEmpty()) continue;
        Element* element = document->getElementByID(part->getId().str());
        if (!element) continue;
        // The copy's URLs are made absolute, so that the part means the same in any page.
        Node* copy = element->cloneNode(true);
        if (!copy) continue;
        convertUrls(true, document, pageUrl, copy);
        part->setFragment(CString(copy->getMarkup()));
        document->deleteNodes(copy);
        loaded = true;
    }
    return loaded;
}

bool CZynStdLayoutEngineer::loadSiteParts(CSTDShareIdArray* parts, const CStringArray* excludedTypes,
                                          const CString& onlyId) {
    if (!parts) return false;
    clearFragments(parts);
    const CProgOptionEngineer* options = CProgOptionEngineer::getInstance();
    if (!options || !options->siteManagerEnabled) return false;
    ZynSiteMgr::SITE_INFO info;
    if (!ZynSiteMgr::getCurrentSiteInfo(info)) return false;
    return loadPageParts(info.strArray[ZynSiteMgr::SITE_INFO::TOP_PAGE], parts, excludedTypes, onlyId);
}

bool CZynStdLayoutEngineer::updatePagePart(const CString& pagePath, Document* document,
                                           const CSTDShareId* part, const CString& srcPagePath,
                                           bool keepUrls) {
    if (!document || !part || part->getId().IsEmpty()) return false;
    Element* target = document->getElementByID(part->getId().str());
    if (!target) return false;
    const CString& text = part->getFragment();
    if (text.IsEmpty()) return false;
    Node* parent = target->getParentNode();
    if (!parent) return false;
    DocumentFragment* fragment = document->createDocumentFragment();
    if (!fragment) return false;
    bool done = false;
    document->createNodes(text.GetString(), text.GetLength(), fragment, true);
    Node* first = fragment->getFirstChild();
    if (first && first->isElement() && !keepUrls) {
        // Read against the page the part came from, then written relative to this page:
        // relative to the source page they would point elsewhere from another folder.
        convertUrls(true, document, urlOf(srcPagePath), fragment);
        convertUrls(false, document, urlOf(pagePath), fragment);
    }
    if (first && first->isElement()) {
        Element* fresh = static_cast<Element*>(first);
        DomUtil util(document);
        const bool titles = holdsIPTitle(fresh, util) || holdsIPTitle(target, util);
        if (Node* next = target->getNextSibling()) parent->insertBefore(fresh, next);
        else parent->appendChild(fresh);
        refreshRollOvers(fresh);
        document->deleteNodes(target);
        // The title scripts follow the titles the page holds once the old part is gone: a
        // part that takes the last title away takes the scripts with it.
        if (titles) {
            DomUtIPTitle title(document, pagePath);
            CTypedPtrArray<CPtrArray, Element*> list;
            if (DomUtIPTitle::getIPTitleDivElement(document, list, nullptr) > 0) {
                // The script sources brought in are written relative to the page.
                if (title.modifyScript(zyn::afxGetMainWnd()))
                    if (Element* head = document->getHEADElement(nullptr, false))
                        convertUrls(false, document, urlOf(pagePath), head);
            } else {
                title.deleteScript(zyn::afxGetMainWnd());
            }
        }
        done = true;
    }
    document->deleteNodes(fragment);
    return done;
}

bool CZynStdLayoutEngineer::updatePageParts(const CString& pagePath, Document* document,
                                            const CSTDShareIdArray* parts, const CString& srcPagePath,
                                            bool keepUrls, const CString& onlyId) {
    if (!document || !parts) return false;
    bool any = false;
    for (int i = 0; i < parts->GetSize(); ++i) {
        const CSTDShareId* part = parts->GetAt(i);
        if (!part) continue;
        if (!onlyId.IsEmpty() && onlyId.CompareNoCase(part->getId()) != 0) continue;
        if (updatePagePart(pagePath, document, part, srcPagePath, keepUrls)) any = true;
    }
    return any;
}
