// CQelHTMLDocUtil: a link inserted at the caret, merged with equal links beside it, so that
// linking a word next to a link to the same place gives one link, not two in a row.
#include "document/QelHTMLDocUtil.h"

#include "document/PageAttrName.h"
#include "editing/DomUtil.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/host/ViewHints.h"

namespace {

// A sibling of the link that may be merged into it: an A with exactly the link's attributes.
Element* equalLink(Node* sibling, const Element* link) {
    if (!sibling || !sibling->isElement()) return nullptr;
    auto* element = static_cast<Element*>(sibling);
    if (element->getElementID() != EID_A || !DomUtBaseCore::isSameAttribute(element, link)) return nullptr;
    return element;
}

// Moves the children of an equal previous sibling to the front of the link and deletes the
// sibling; false (nothing changed) when the link may not hold them.
bool mergeFromLeft(DomUtil& toolbox, Element* link, Element* sibling) {
    Node* first = sibling->getFirstChild();
    Node* last = sibling->getLastChild();
    if (first) {
        if (Node* linkFirst = link->getFirstChild()) {
            if (!toolbox.canContainAll(linkFirst->getParentNode(), first, last)) return false;
            if (!toolbox.moveNodeBefore(linkFirst, first, last, false)) return false;
        } else {
            if (!toolbox.canContainAll(link, first, last)) return false;
            if (!toolbox.moveNodeParent(link, first, last, false)) return false;
        }
    }
    toolbox.deleteNodes(sibling);
    return true;
}

// The same for a following sibling, whose children go to the end of the link.
bool mergeFromRight(DomUtil& toolbox, Element* link, Element* sibling) {
    Node* first = sibling->getFirstChild();
    Node* last = sibling->getLastChild();
    if (first) {
        if (!toolbox.canContainAll(link, first, last)) return false;
        if (!toolbox.moveNodeParent(link, first, last, false)) return false;
    }
    toolbox.deleteNodes(sibling);
    return true;
}

}  // namespace

Element* CQelHTMLDocUtil::insertLink(const CString& href, const CString& text, bool update) {
    DomUtil* toolbox = getDomUtil();
    if (!toolbox) return nullptr;
    preInsertForFLM(false);
    Element* link = toolbox->insertTagWithCData(EID_A, text.GetString(), true, false, nullptr, 0);
    if (!link) return nullptr;
    link->setAttribute(pageAttrName(getDocument(), u"HREF"), href.str());
    while (Element* sibling = equalLink(link->getPreviousSibling(), link))
        if (!mergeFromLeft(*toolbox, link, sibling)) break;
    while (Element* sibling = equalLink(link->getNextSibling(), link))
        if (!mergeFromRight(*toolbox, link, sibling)) break;
    if (update) updateAllViews(nullptr, VIEWHINT_EDIT | VIEWHINT_CONTENT, nullptr);
    return link;
}
