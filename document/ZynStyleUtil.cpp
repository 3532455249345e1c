// CZynStyleUtil: style sheets and other files linked into HEAD.
#include "document/ZynStyleUtil.h"

#include "document/PageAttrName.h"
#include "document/QelHTMLDocUtil.h"
#include "editing/DomUtil.h"
#include "platform/common/PathFunctions.h"
#include "platform/common/ZynMimeUtility.h"
#include "platform/dom/Document.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/host/CZynCoreAdapterIF.h"
#include "platform/site/ZOZUtil.h"
#include "platform/toolkit/Engineers.h"

namespace {

// The host's file chooser for style sheets.
constexpr int kStyleSheetFileKind = 7;

// The last LINK child of head, or null.
Element* lastLink(Element* head) {
    ZynElementArray links;
    DomUtBase::getChildElement(links, head, EID_LINK);
    return links.GetSize() ? links.GetAt(links.GetSize() - 1) : nullptr;
}

}  // namespace

// Works in three stages: settle the target URL, then move a matching LINK or build a new one, then
// refresh the CSS for the two style sheet modes. Both the move and the build end with the LINK
// last among those in HEAD.
bool CZynStyleUtil::insertStyleLink(const CString& path, CZynCoreAdapterIF* adapter, int mode) {
    DomUtil* toolbox = adapter ? adapter->getDomUtil() : nullptr;
    CQelHTMLDocUtil* docUtil = adapter ? adapter->getDocUtil() : nullptr;
    Document* document = toolbox ? toolbox->getDocument() : nullptr;
    if (!docUtil || !document) return false;
    // Tested for every mode, so a typed link, which writes no REL itself, is also refused when the
    // document type has no REL on LINK.
    if (!docUtil->isAttrDefined(EID_LINK, u"REL")) return false;
    Element* head = document->getHEADElement(nullptr, true);
    if (!head) return false;

    CString target = path;
    // A chosen file is a local path, so it is turned into a URL and normalised against the page's
    // site. A path given by the caller is used as it stands.
    if (target.IsEmpty()) {
        const CString chosen = adapter->GetFile(kStyleSheetFileKind, adapter->getmysif(), adapter->getmyabsurl(), nullptr);
        if (chosen.IsEmpty()) return false;
        target = ZOZUtil::normalizeURL(adapter->getmysif(), ZOZUtil::PCPathtoURL(chosen), nullptr);
        if (target.IsEmpty()) return false;
    }

    const bool styleSheet = mode == kStyleSheet || mode == kAlternateStyleSheet;
    Element* existing = isStyleLinkExist(target, adapter, mode);
    // Only a match directly under HEAD is moved; with any other parent a new LINK is made instead.
    if (existing && existing->getParentNode() == head) {
        // Linked again: the sheet becomes the last, winning one.
        Element* last = lastLink(head);
        // With sheets A, B, C, linking A again gives B, C, A. Linking C again moves nothing, but
        // the refresh below still runs.
        if (last && last != existing) {
            if (last->getParentNode() && last->getParentNode()->canContain(existing))
                toolbox->moveNodeAfter(last, existing, existing, false);
            else
                toolbox->moveNodeParent(head, existing, existing, false);
        }
    } else {
        // The LINK gets its attributes while still outside the tree and is placed only once
        // complete.
        Element* link = toolbox->createElementbyId(EID_LINK);
        if (!link) return false;
        const bool typeAllowed = docUtil->isAttrDefined(EID_LINK, u"TYPE");
        if (styleSheet) {
            link->setAttribute(pageAttrName(document, u"REL"),
                               mode == kStyleSheet ? u"stylesheet" : u"alternate stylesheet");
            link->setAttribute(pageAttrName(document, u"HREF"), target.str());
            if (typeAllowed) link->setAttribute(pageAttrName(document, u"TYPE"), u"text/css");
        } else {
            link->setAttribute(pageAttrName(document, u"HREF"), target.str());
            const CString extension = getBaseExt(target);
            // TYPE is optional here: a target without an extension, or with one that has no known
            // media type, is still linked by HREF alone.
            if (typeAllowed && !extension.IsEmpty()) {
                const CString type = CZynMimeUtility::getMimeTypeOfExtension(extension);
                if (!type.IsEmpty()) link->setAttribute(pageAttrName(document, u"TYPE"), type.str());
            }
        }
        Element* last = lastLink(head);
        const bool placed = last ? DomUtBaseCore::insertAfterUt(link, last, nullptr, true)
                                 : head->appendChild(link) != nullptr;
        if (!placed) {
            // The LINK found no place in HEAD, so it is handed back to the document before the
            // call fails.
            document->deleteNodes(link);
            return false;
        }
    }
    if (styleSheet) {
        adapter->setCssModified(true);
        adapter->refreshCss(0, 0);
        autoShowCssInfoBar(adapter);
    }
    return true;
}

// kTypedLink (4) is neither style sheet mode, so the LINK gets no REL and no CSS refresh follows.
bool CZynStyleUtil::insertTypedLink(const CString& path, CZynCoreAdapterIF* adapter) {
    return insertStyleLink(path, adapter, kTypedLink);
}

// Both sides are resolved to full paths first, so a relative HREF can match an absolute url. The
// first match in the list is answered.
Element* CZynStyleUtil::isStyleLinkExist(const CString& url, CZynCoreAdapterIF* adapter, int mode) const {
    DomUtil* toolbox = adapter ? adapter->getDomUtil() : nullptr;
    Document* document = adapter ? adapter->getDocument() : nullptr;
    CQelHTMLDocUtil* docUtil = adapter ? adapter->getDocUtil() : nullptr;
    if (!toolbox || !document || !docUtil) return nullptr;
    const CString full = docUtil->getFullPath(url);
    if (full.IsEmpty()) return nullptr;
    // Unlike insertStyleLink, this asks with false: a mere look-up should not add a HEAD to the
    // page.
    Element* head = document->getHEADElement(nullptr, false);
    if (!head) return nullptr;
    ZynElementArray links;
    toolbox->getElementByTagId(links, EID_LINK, false, head);
    for (int i = 0; i < links.GetSize(); ++i) {
        Element* link = links.GetAt(i);
        // The mode takes part in the match, so the same file linked in another way can be passed
        // over.
        if (!link || !docUtil->isStyleLink(link, static_cast<unsigned>(mode))) continue;
        const CString href = docUtil->getFullPath(CString(link->getAttribute(u"HREF")));
        if (!href.IsEmpty() && href.CompareNoCase(full) == 0) return link;
    }
    return nullptr;
}

void CZynStyleUtil::showCssInfoBar(bool show, CZynCoreAdapterIF* adapter) {
    if (adapter) adapter->showCssInfoBar(show);
}

void CZynStyleUtil::autoShowCssInfoBar(CZynCoreAdapterIF* adapter) {
    CQelHTMLDocUtil* docUtil = adapter ? adapter->getDocUtil() : nullptr;
    if (!docUtil) return;
    const COptionEngineer* options = COptionEngineer::getInstance();
    if (!options || options->autoCssInfoBar == 0) return;
    // Either way of having styles is enough: a STYLE element or a LINK with REL.
    if (docUtil->isTagDefined(EID_STYLE) || docUtil->isAttrDefined(EID_LINK, u"REL")) showCssInfoBar(true, adapter);
}
