// DomUtShownPath: the shown state of a walk's ancestors, kept step by step.
#include "platform/domutil/DomUtShownPath.h"

#include "platform/dom/Element.h"
#include "platform/dom/NodeCast.h"

using zyndom::asElement;

DomUtShownPath::DomUtShownPath(const Node* node) {
    if (!node) return;
    std::vector<const Node*> chain;
    for (const Node* p = node->getParentNode(); p; p = p->getParentNode()) chain.push_back(p);
    below_.reserve(chain.size() + 16);
    // The chain runs from the parent upwards, but enter derives each entry from the last one, so
    // it is replayed from the top. With ancestors A, B, C from the top and only B hiding its
    // content, the entries become true, false, false.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) enter(*it);
}

bool DomUtShownPath::shownAbove(const Node* node) {
    if (!node) return true;
    for (const Node* p = node->getParentNode(); p; p = p->getParentNode()) {
        const Element* e = asElement(p);
        if (e && !e->isSelfViewable()) return false;
    }
    return true;
}

bool DomUtShownPath::shownBelow(const Node* n) const {
    if (!parentShown()) return false;
    const Element* e = asElement(n);
    return !e || e->isSelfViewable();
}

bool DomUtShownPath::isShown(const Node* n) const {
    if (!n || !parentShown()) return false;
    if (n->isText()) return true;
    const Element* e = asElement(n);
    return e && e->isSelfViewable();
}

Node* DomUtShownPath::next(Node* n, const Node* boundary, bool skipChildren) {
    if (!n) return nullptr;
    if (!skipChildren && n->hasChildNodes()) {
        // Must come before the step down: the new entry combines the state of n's ancestors with n
        // itself.
        enter(n);
        return n->getFirstChild();
    }
    while (n && n != boundary) {
        if (Node* s = n->getNextSibling()) return s;
        n = n->getParentNode();
        // One entry goes for each level climbed, so the path fits the parent whose sibling is
        // tried next.
        leave();
    }
    return nullptr;
}

Node* DomUtShownPath::previous(Node* n, const Node* boundary) {
    if (!n || n == boundary) return nullptr;
    Node* prev = n->getPreviousSibling();
    if (!prev) {
        Node* parent = n->getParentNode();
        // The boundary itself is not returned, and the path stays unchanged.
        if (!parent || parent == boundary) return nullptr;
        leave();
        return parent;
    }
    // The node before n is the deepest last descendant of its previous sibling.
    while (prev->hasChildNodes()) {
        enter(prev);
        prev = prev->getLastChild();
    }
    return prev;
}
