// Zovede::eDom: making, destroying, placing and finding elements.
#include "editing/FreeDom.h"

#include "platform/dom/Document.h"
#include "platform/dom/ElementTable.h"
#include "platform/dom/NodeCast.h"

#include <algorithm>

namespace Zovede::eDom {

namespace {

using zyndom::asElement;

bool matches(const Element* element, int elementId, const char16_t* attrName,
             const char16_t* attrValue) {
    if (element->getElementID() != elementId) return false;
    if (!attrName || !attrValue) return true;
    return CString(element->getAttribute(attrName)).CompareNoCase(attrValue) == 0;
}

}  // namespace

Element* CreateElement(Document* document, int elementId) {
    return document ? document->createDefElement(elementId) : nullptr;
}

void DestroyElement(Element* element) {
    if (!element) return;
    if (Document* document = element->getOwnerDocument()) document->deleteNodes(element);
}

void AddElementAsLastChild(Element* parent, Element* child) {
    if (!parent || !child) return;
    parent->appendChild(child);
}

void AddElementAsFirstChild(Element* parent, Element* child) {
    if (!parent || !child) return;
    parent->insertBefore(child, parent->getFirstChild());
}

void SwapNode(Node* a, Node* b) {
    if (!a || !b || a == b) return;
    Node* parentA = a->getParentNode();
    Node* parentB = b->getParentNode();
    if (!parentA || !parentB) return;
    // A node cannot take the place of one inside it, and nodes of two documents cannot
    // change trees: either would leave one node out of the page.
    if (a->isAncestorOf(b) || b->isAncestorOf(a)) return;
    if (a->getOwnerDocument() != b->getOwnerDocument()) return;
    Node* nextA = a->getNextSibling();
    Node* nextB = b->getNextSibling();
    NodeRef holdA(a), holdB(b);
    parentA->removeChild(a);
    parentB->insertBefore(a, nextB == a ? b : nextB);
    parentB->removeChild(b);
    parentA->insertBefore(b, nextA == b ? a : nextA);
}

Element* GetParentElement(Element* element) {
    if (!element) return nullptr;
    for (Node* n = element->getParentNode(); n; n = n->getParentNode())
        if (n->isElement()) return static_cast<Element*>(n);
    return nullptr;
}

bool IsElementContinuous(Node* first, int elementId, const char16_t* attrName,
                         const char16_t* attrValue) {
    enum { NONE, IN_RUN, ENDED } state = NONE;
    for (Node* n = first; n; n = n->getNextSibling()) {
        bool breaks = true;
        if (const Element* e = asElement(n)) {
            if (matches(e, elementId, attrName, attrValue)) {
                if (state == ENDED) return false;
                state = IN_RUN;
                continue;
            }
        } else if (n->isText() && static_cast<Text*>(n)->isSpaceText()) {
            breaks = false;
        }
        if (breaks && state == IN_RUN) state = ENDED;
    }
    return true;
}

// ---- searches by kind ------------------------------------------------------------------------

Element* FindAncestorByIds(Element* element, const std::vector<int>& ids, bool skipGroup) {
    if (!element || !element->getAncestorDocument()) return nullptr;
    for (Element* e = GetParentElement(element); e; e = GetParentElement(e)) {
        if (skipGroup && (e->getElementGroup() & ELEMGROUP_TRANSPARENT)) continue;
        if (std::find(ids.begin(), ids.end(), e->getElementID()) != ids.end()) return e;
    }
    return nullptr;
}

void FindElementsInChildren(std::vector<Element*>& out, Element* element,
                            const std::vector<int>& ids) {
    if (!element) return;
    for (Node* n : element->getFamilyElementsByIDs(ids)) out.push_back(static_cast<Element*>(n));
}

void FindElementsInChildren(std::vector<Element*>& out, Element* element, int elementId) {
    if (!element) return;
    for (Node* n : element->getFamilyElementsByID(elementId))
        out.push_back(static_cast<Element*>(n));
}

void AdjustNumOfChildElements(Element* parent, int elementId, int count) {
    if (!parent) return;
    if (count < 0) count = 0;
    std::vector<Element*> found;
    FindElementsInChildren(found, parent, elementId);
    // Surplus items go from the end: the items the reader sees first, with what the user
    // wrote in them, stay. In document order an element never holds one listed before it,
    // so destroying from the back never frees an entry still to be visited.
    while (int(found.size()) > count) {
        DestroyElement(found.back());
        found.pop_back();
    }
    Document* document = parent->getOwnerDocument();
    for (int have = int(found.size()); have < count; ++have) {
        Element* item = CreateElement(document, elementId);
        if (!item) return;
        if (!parent->appendChild(item)) {
            DestroyElement(item);
            return;
        }
    }
}

void DestroyChildrenById(Element* element, int elementId) {
    std::vector<Element*> found;
    FindElementsInChildren(found, element, elementId);
    // Innermost last in document order: destroy backwards so that an element nested in
    // another of the kind is gone before its holder (and never freed twice).
    for (auto it = found.rbegin(); it != found.rend(); ++it) DestroyElement(*it);
}

}  // namespace Zovede::eDom
