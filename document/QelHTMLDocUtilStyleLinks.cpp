// CQelHTMLDocUtil: the LINK elements of HEAD that tie the page to style sheets and feeds:
// which kind a LINK is, a new one placed behind (or before) the last, the list of linked
// files, and the HEAD element that already refers to a file.
#include "document/QelHTMLDocUtil.h"

#include "document/PageAttrName.h"
#include "editing/DomUtil.h"
#include "platform/dom/Document.h"
#include "platform/dom/ElementIDDef.h"

namespace {

// Link kinds (bits of `kinds`).
constexpr unsigned kStyleSheet = 1;
// The values are separate bits, so a caller can ask for several kinds at once: 5 accepts both
// plain style sheets and feeds.
constexpr unsigned kAlternateStyleSheet = 2;
constexpr unsigned kFeed = 4;

constexpr const char16_t* kFeedType = u"application/rss+xml";

bool equalsNoCase(const std::u16string& value, const char16_t* wanted) {
    return CString(value).CompareNoCase(wanted) == 0;
}

}  // namespace

// REL is compared as a whole, ignoring case, so a value with the same words in another order, such
// as "stylesheet alternate", matches no kind. A kind whose bit is not set in `kinds` is not tried.
bool CQelHTMLDocUtil::isStyleLink(const Element* element, unsigned kinds) const {
    if (!element) return false;
    const std::u16string rel = element->getAttribute(u"REL");
    if ((kinds & kAlternateStyleSheet) && equalsNoCase(rel, u"alternate stylesheet")) return true;
    if ((kinds & kStyleSheet) && equalsNoCase(rel, u"stylesheet")) return true;
    if ((kinds & kFeed) && equalsNoCase(rel, u"alternate")) {
        // Where LINK has no TYPE, an alternate link cannot say more and counts as a feed.
        if (!isAttrDefined(EID_LINK, u"TYPE")) return true;
        return equalsNoCase(element->getAttribute(u"TYPE"), kFeedType);
    }
    return false;
}

// Builds the LINK completely before placing it, and returns null with nothing added to HEAD when
// it cannot be placed. `before` puts it ahead of the last LINK instead of behind it.
Element* CQelHTMLDocUtil::insertStyleLinkToHeadLast(const CString& href, const CString& id, unsigned kind,
                                                    bool before) {
    if (!isAttrDefined(EID_LINK, u"REL")) return nullptr;
    DomUtil* toolbox = getDomUtil();
    Document* document = toolbox ? toolbox->getDocument() : nullptr;
    if (!document) return nullptr;
    Element* head = document->getHEADElement(nullptr, true);
    if (!head) return nullptr;
    Element* link = document->createDefElement(EID_LINK);
    if (!link) return nullptr;
    const char16_t* rel = u"stylesheet";
    const char16_t* type = u"text/css";
    // Here `kind` selects a single form: the alternate sheet wins if its bit is set together with
    // the feed bit, and any value with neither bit gives a plain style sheet.
    if (kind & kAlternateStyleSheet) {
        rel = u"alternate stylesheet";
    } else if (kind & kFeed) {
        rel = u"alternate";
        type = kFeedType;
    }
    link->setAttribute(pageAttrName(document, u"REL"), rel);
    link->setAttribute(pageAttrName(document, u"TYPE"), type);
    link->setAttribute(pageAttrName(document, u"HREF"), href.str());
    if (!id.IsEmpty()) link->setAttribute(pageAttrName(document, u"ID"), id.str());
    ZynElementArray links;
    // LINK children of every kind count here, so the last one may be something other than a style
    // sheet. The new LINK is not among them, as it is not yet in HEAD.
    DomUtBase::getChildElement(links, head, EID_LINK);
    bool placed = false;
    if (links.GetSize() == 0) {
        placed = head->appendChild(link) != nullptr;
    } else {
        Element* last = links.GetAt(links.GetSize() - 1);
        placed = before ? DomUtBaseCore::insertBeforeUt(link, last, nullptr, true)
                        : DomUtBaseCore::insertAfterUt(link, last, nullptr, true);
    }
    if (!placed) {
        // The link has no place in the tree at this point, so it must be deleted here.
        document->deleteNodes(link);
        return nullptr;
    }
    return link;
}

void CQelHTMLDocUtil::getStyleLinkFileList(CStringList& out, unsigned kinds) const {
    DomUtil* toolbox = getDomUtil();
    Document* document = toolbox ? toolbox->getDocument() : nullptr;
    Element* head = document ? document->getHEADElement(nullptr, false) : nullptr;
    // Without a HEAD, `out` is left as the caller passed it; it is emptied only once there is a
    // HEAD to read.
    if (!head) return;
    out.RemoveAll();
    // Each later LINK goes to the front: the sheet that wins comes first.
    for (Node* child = head->getFirstChild(); child; child = child->getNextSibling()) {
        if (!child->isElement()) continue;
        auto* link = static_cast<Element*>(child);
        if (link->getElementID() != EID_LINK || !isStyleLink(link, kinds) || !isAttrDefined(link, u"HREF")) continue;
        // Links to "a.css" and then "b.css" give the list "b.css", "a.css". The values are those
        // written in the page, not resolved to full paths.
        out.AddHead(CString(link->getAttribute(u"HREF")));
    }
}

// Both the wanted reference and each candidate go through getFullPath, so one written relative can
// match one written in full. The first match in the list is returned, and null when `url` does not
// resolve.
Element* CQelHTMLDocUtil::isHeadElementExist(const CString& url, int elementId, const CString& attr) const {
    DomUtil* toolbox = getDomUtil();
    Document* document = getDocument();
    if (!document || !toolbox) return nullptr;
    const CString full = getFullPath(url);
    if (full.IsEmpty()) return nullptr;
    Element* head = document->getHEADElement(nullptr, false);
    if (!head) return nullptr;
    // Another kind of LINK may refer to the same file, for example an alternate sheet or a feed; a
    // search by HREF must not take it for the style sheet.
    const bool styleLinksOnly = elementId == EID_LINK && attr.CompareNoCase(u"HREF") == 0;
    ZynElementArray list;
    toolbox->getElementByTagId(list, elementId, false, head);
    for (int i = 0; i < list.GetSize(); ++i) {
        Element* element = list.GetAt(i);
        if (!element || (styleLinksOnly && !isStyleLink(element, kStyleSheet))) continue;
        const CString value = getFullPath(CString(element->getAttribute(attr.str())));
        // An element without a usable reference is passed over, and letter case makes no
        // difference to the match.
        if (!value.IsEmpty() && value.CompareNoCase(full) == 0) return element;
    }
    return nullptr;
}

Element* CQelHTMLDocUtil::isHeadScriptExist(const CString& src) {
    return isHeadElementExist(src, EID_SCRIPT, CString(u"SRC"));
}
