// Node classes shared by the Delete, Backspace, copy and Enter members of DomUtil
// (editing/Delete*.cpp, editing/Copy*.cpp, editing/Enter*.cpp).
#pragma once

#include "editing/SelectionHelpers.h"
#include "platform/dom/Document.h"
#include "platform/dom/ElementTable.h"
#include "platform/domutil/DomUtBase.h"

namespace zyn_del {

using zyn_sel::asElement;
using zyn_sel::asText;
using zyn_sel::idOf;

inline unsigned groupOf(const Node* n) {
    const Element* e = asElement(n);
    return e ? e->getElementGroup() : 0;
}

// An element whose content is edited: not an empty kind and not of the opaque group.
inline bool isContainer(const Node* n) {
    const Element* e = asElement(n);
    return e && !e->isEmptyElement() && !(e->getElementGroup() & ELEMGROUP_OPAQUE);
}

// An element deleted as a whole (an empty kind such as IMG or BR, or an opaque one).
inline bool isAtom(const Node* n) { return n && n->isElement() && !isContainer(n); }

inline bool isTransparent(const Node* n) { return (groupOf(n) & ELEMGROUP_TRANSPARENT) != 0; }

inline bool isBlockGroup(const Node* n) { return (groupOf(n) & ELEMGROUP_BLOCK) != 0; }

// An atom that deletion leaves in place: a hidden input or a MAP the view does not show.
inline bool isKeptNode(const Node* n) {
    const Element* e = asElement(n);
    if (!e || !isAtom(e) || e->isViewable()) return false;
    if (e->getElementID() == EID_MAP) return true;
    return e->getElementID() == EID_INPUT &&
           zyn_sel::equalsNoCase(e->getAttribute(u"type"), u"hidden");
}

// Text that the view does not show: an empty text, or white space that collapses away
// because it stands next to a block or at the edge of a block or of an element that holds
// no text (the line ends between the blocks of a page, between list items or table cells).
// White space inside preformatted text always shows; so does white space at the edge of an
// inline element, which may separate the words around it.
inline bool isInvisibleText(const Node* n) {
    const Text* t = n && n->isText() ? static_cast<const Text*>(n) : nullptr;
    if (!t) return false;
    if (t->getLength() == 0) return true;
    if (!t->isSpaceText()) return false;
    const Node* parent = n->getParentNode();
    for (const Node* p = parent; p; p = p->getParentNode())
        if (groupOf(p) & ELEMGROUP_PREFORMATTED) return false;
    const bool blockEdge = !parent || !parent->isElement() || isBlockGroup(parent) ||
                           !DomUtBase::_canContainText(parent);
    const Node* prev = n->getPreviousSibling();
    const Node* next = n->getNextSibling();
    return (prev ? isBlockGroup(prev) : blockEdge) || (next ? isBlockGroup(next) : blockEdge);
}

// Orders two positions (node, offset) of one tree: negative when a comes first, 0 when they
// are the same place, positive after. Offsets count characters in character nodes and
// children in the others.
inline int comparePositions(const Document* doc, Node* a, int aOffset, Node* b, int bOffset) {
    if (a == b) return aOffset < bOffset ? -1 : (aOffset > bOffset ? 1 : 0);
    if (a->isAncestorOf(b)) {
        Node* child = b;
        while (child->getParentNode() != a) child = child->getParentNode();
        return child->getChildIndex() < aOffset ? 1 : -1;
    }
    if (b->isAncestorOf(a)) return -comparePositions(doc, b, bOffset, a, aOffset);
    return doc->compareNode(a, b);
}

}  // namespace zyn_del
