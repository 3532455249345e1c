// Links to dropped files: the link text chosen from the best source at hand, a selected
// image made the link, identical neighbouring links merged, and the office documents'
// icons.
#include "insertion/ZynCopyPaste.h"

#include "document/QelHTMLDocUtil.h"
#include "editing/DomUtil.h"
#include "editing/ZynUtil.h"
#include "insertion/QelHTMLInsFile.h"
#include "platform/common/PathFunctions.h"
#include "platform/common/Registry.h"
#include "platform/common/VykCommon.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/domutil/DomUtBaseCore.h"
#include "platform/files/FileStatus.h"
#include "platform/host/CZynCoreAdapterIF.h"
#include "platform/host/ViewHints.h"
#include "platform/site/FileProperty.h"
#include "platform/site/ZOZUtil.h"
#include "platform/site/ZynSiteMgr.h"
#include "platform/toolkit/TktUtil.h"
#include "platform/toolkit/ZynHttp.h"
#include "platform/toolkit/ZynRonv.h"
#include "platform/windows/ResourceIds.h"

#include <cstdio>
#include <string>

namespace {

constexpr int kIconFolder = 66;
constexpr UINT kUntitledLinkMessage = IDS_LINK_TEXT;

struct OfficeIcon {
    int kind;
    const char16_t* setting;      // value name under the editor's settings key
    const char16_t* defaultName;  // the file in product folder 66 otherwise
};
constexpr OfficeIcon kOfficeIcons[] = {
    {TKT_WORD, u"office_icon_document", u"zyn_icon_document.gif"},
    {TKT_PRESENTATION, u"office_icon_presentation", u"zyn_icon_presentation.gif"},
    {TKT_SPREADSHEET, u"office_icon_spreadsheet", u"zyn_icon_spreadsheet.gif"},
};

Element* asA(Node* node) {
    if (!node || !node->isElement()) return nullptr;
    auto* element = static_cast<Element*>(node);
    return element->getElementID() == EID_A ? element : nullptr;
}

// The cached file, or the URL it was fetched from, is a programme (the guides' programme
// pages are known by their names, which the cache file does not keep).
bool isProgramme(const CString& cached, const CString& url) {
    return CZynTktUtil::whatKindOfFile(cached, false) == TKT_PROGRAMME ||
           CZynTktUtil::whatKindOfFile(url, false) == TKT_PROGRAMME;
}

// The programme's title for url, fetched again when it comes from a server; empty when url
// is no programme or its file tells no title.
CString programmeTitle(const CString& url) {
    CString programmePath;
    const CString cached = CZynHttp::getCachePath(url, false);
    if (!cached.IsEmpty()) {
        if (!isProgramme(cached, url)) return CString();
        // The cache file is named by the hash of the URL inside the cache folder: only ever
        // a cache file is removed here.
        std::remove(zynNativePath(cached.GetString()).c_str());
        std::string data;
        long status = 0;
        unsigned long size = 0;
        int redirects = 0;
        CString error;
        if (!CZynHttp::getHttpData(url, data, status, size, redirects, true, error, true, false)) return CString();
        programmePath = CZynHttp::getCachePath(url, false);
    } else if (CZynTktUtil::whatKindOfFile(url, false) == TKT_PROGRAMME) {
        programmePath = ZOZUtil::URLtoPCPath(url);
        if (programmePath.IsEmpty()) programmePath = url;
    }
    if (programmePath.IsEmpty()) return CString();
    CZynRonv programme;
    return programme.loadFile(programmePath) ? programme.getTitleText() : CString();
}

// The page's own title, for pages and channel files of the site.
CString pageTitle(const CString& url, int kind, CZynCoreAdapterIF* adapter) {
    if (kind != TKT_HTML && kind != TKT_CHANNEL) return CString();
    BasePropertyIF* property = ZOZUtil::getPropertyIF(adapter->getmysif(), url, adapter->getmyabsurl(), nullptr);
    if (!property) return CString();
    CString title;
    getDocumentTitleFromProperty(property, title);
    property->release();
    return title;
}

bool isOfficeKind(int kind) { return kind == TKT_WORD || kind == TKT_PRESENTATION || kind == TKT_SPREADSHEET; }

// The URL of the icon of the office document url names, by the file's own kind; empty when
// the file is not there or is no office document, or the icon folder is unknown.
CString officeIconUrl(const CString& url) {
    if (!is_file(url.GetString())) return CString();
    const int kind = CZynTktUtil::whatKindOfFile(url, false);
    const OfficeIcon* icon = nullptr;
    for (const OfficeIcon& candidate : kOfficeIcons)
        if (candidate.kind == kind) icon = &candidate;
    if (!icon) return CString();
    const CString folder = CVykCommon::getProductFolder(kIconFolder, 0);
    if (folder.IsEmpty()) return CString();
    CRegistryBase settings(CVykCommon::getHKCUDedazorSettings(), HKEY_CURRENT_USER, 0, 0);
    CString name = settings.HasValue(icon->setting) ? settings.GetValueString(icon->setting, icon->defaultName)
                                                    : CString(icon->defaultName);
    // Only a plain file name of that folder.
    name = getBaseName(name.GetString());
    if (name.IsEmpty()) return CString();
    return ZOZUtil::PCPathtoURL(concat_path(folder.GetString(), name.GetString()));
}

// The site's title of the file, else message IDS_LINK_TEXT with its name.
CString fallbackTitle(const CString& url) {
    CString title = ZynSiteMgr::getTitle(strip_file_colon(url.GetString()));
    if (title.IsEmpty() && !url.IsEmpty()) title.Format(kUntitledLinkMessage, getBaseName(url.GetString()));
    return title;
}

}  // namespace

Element* CZynCopyPaste::insertDroppedFileLink(const CString& url, CString& text, int kind,
                                              CZynCoreAdapterIF* adapter) {
    DomUtil* toolbox = adapter ? adapter->getDomUtil() : nullptr;
    if (!toolbox) return nullptr;

    // A selected image becomes the link.
    if (CQelHTMLDocUtil* docUtil = adapter->getDocUtil()) {
        if (Element* image = docUtil->isTagExist(EID_IMG, nullptr)) {
            if (image->isRollOver()) {
                if (Element* link = docUtil->isTagExist(EID_A, nullptr)) {
                    link->setAttribute(u"HREF", url.str());
                    return nullptr;
                }
            } else if (Element* link = toolbox->createElementbyId(EID_A)) {
                link->setAttribute(u"HREF", url.str());
                Node* parent = image->getParentNode();
                const bool fits = parent && toolbox->canContainUt(parent, EID_A, true);
                toolbox->insertParent(image, link);
                if (!fits) toolbox->restructCorrectTreeEx(link, link, true);
                return nullptr;
            }
        }
    }

    const CString programme = programmeTitle(url);
    if (!programme.IsEmpty()) text = programme;
    Element* result = nullptr;
    if (!text.IsEmpty()) result = insertLinkAtCaret(url, text, false, adapter);
    if (!result) {
        const CString title = pageTitle(url, kind, adapter);
        if (!title.IsEmpty()) {
            text = title;
            result = insertLinkAtCaret(url, text, false, adapter);
        }
    }
    if (!result) {
        text = fallbackTitle(url);
        result = insertLinkAtCaret(url, text, false, adapter);
        if (isOfficeKind(kind)) addOfficeIcon(result, url, text, adapter);
    }
    return result;
}

Element* CZynCopyPaste::createDroppedFileLink(const CString& url, CString& text, int kind,
                                              CZynCoreAdapterIF* adapter) {
    if (!adapter || !adapter->getDomUtil()) return nullptr;
    if (!text.IsEmpty()) return createLinkElement(url, text, adapter);
    const CString title = pageTitle(url, kind, adapter);
    if (!title.IsEmpty()) {
        text = title;
        return createLinkElement(url, text, adapter);
    }
    text = fallbackTitle(url);
    Element* link = createLinkElement(url, text, adapter);
    if (link && isOfficeKind(kind)) {
        // The link is not in the page yet: the icon goes straight in front of its text.
        const CString icon = officeIconUrl(url);
        CQelHTMLInsFile insertion(adapter);
        Element* image = icon.IsEmpty() ? nullptr : insertion.createImage(icon, 0);
        if (image) {
            if (!text.IsEmpty()) image->setAttribute(u"alt", text.str());
            link->insertBefore(image, link->getFirstChild());
        }
    }
    return link;
}

Element* CZynCopyPaste::createLinkElement(const CString& url, const CString& text, CZynCoreAdapterIF* adapter) {
    DomUtil* toolbox = adapter ? adapter->getDomUtil() : nullptr;
    if (!toolbox) return nullptr;
    Node* textNode = nullptr;
    Element* link = toolbox->createElementWithCData(EID_A, &textNode, text.str());
    if (link) link->setAttribute(u"HREF", url.str());
    return link;
}

Element* CZynCopyPaste::insertLinkAtCaret(const CString& url, const CString& text, bool notify,
                                          CZynCoreAdapterIF* adapter) {
    DomUtil* toolbox = adapter ? adapter->getDomUtil() : nullptr;
    if (!toolbox) return nullptr;
    adapter->preInsertForFLM(false);
    Element* link = toolbox->insertTagWithCData(EID_A, text.GetString(), true, false, nullptr, 0);
    if (!link) return nullptr;
    link->setAttribute(u"HREF", url.str());
    Document* document = link->getOwnerDocument();

    // Identical links on either side give up their content to this one.
    for (Element* left = asA(link->getPreviousSibling()); left && DomUtBaseCore::isSameAttribute(left, link);
         left = asA(link->getPreviousSibling())) {
        Node* first = left->getFirstChild();
        Node* last = left->getLastChild();
        if (!first || !last) break;
        bool moved = false;
        if (Node* own = link->getFirstChild())
            moved = toolbox->canContainAll(own->getParentNode(), first, last) &&
                    toolbox->moveNodeBefore(own, first, last, false);
        else
            moved = toolbox->canContainAll(link, first, last) && toolbox->moveNodeParent(link, first, last, false);
        if (!moved) break;
        document->deleteNodes(left);
    }
    for (Element* right = asA(link->getNextSibling()); right && DomUtBaseCore::isSameAttribute(right, link);
         right = asA(link->getNextSibling())) {
        Node* first = right->getFirstChild();
        Node* last = right->getLastChild();
        if (!first || !last) break;
        if (!toolbox->canContainAll(link, first, last) || !toolbox->moveNodeParent(link, first, last, false)) break;
        document->deleteNodes(right);
    }
    if (notify) adapter->updateAllViews(nullptr, VIEWHINT_EDIT | VIEWHINT_CONTENT, nullptr);
    return link;
}

void CZynCopyPaste::addOfficeIcon(Element* link, const CString& url, const CString& linkText,
                                  CZynCoreAdapterIF* adapter) {
    DomUtil* toolbox = adapter ? adapter->getDomUtil() : nullptr;
    if (!link || !toolbox) return;
    const CString iconUrl = officeIconUrl(url);
    if (iconUrl.IsEmpty()) return;

    int offset = 0;
    Node* caret = toolbox->getLayoutCursor(&offset);
    toolbox->setLayoutCursor(link, 0);
    CQelHTMLInsFile insertion(adapter);
    Element* image = insertion.insertImage(iconUrl, 0, false, false, true);
    if (image && !linkText.IsEmpty()) image->setAttribute(u"alt", linkText.str());
    if (caret) toolbox->setLayoutCursor(caret, offset);
}
