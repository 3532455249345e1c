/*
 * Manages the DOM reference a layer record holds, orders layers for the tree's lists, and walks
 * and copies layer trees. Records are copied by value into tree nodes, so copying takes a
 * reference and the destructor gives it back. The comparators answer true when the first operand
 * belongs in front. The traverser keeps a root and a current node; a null current node means the
 * walk is over.
 */
#include "tables_layers/LayerTree.h"

#include "platform/dom/Element.h"
#include "platform/domutil/DomUtBaseCore.h"
#include "platform/toolkit/QelAdapter.h"
#include "tables_layers/DivUtil.h"

namespace DivUtil {

// ---- LayerDat --------------------------------------------------------------------------------

LayerDat::LayerDat(Element* element, int z, const char16_t* text, const RECT* r)
    : node(element), zIndex(z), id(text ? text : u"") {
    if (node) node->addRef();
    if (r) rect = *r;
}

LayerDat::LayerDat(const LayerDat& other)
    : node(other.node), updateCount(other.updateCount), zIndex(other.zIndex), id(other.id),
      rect(other.rect) {
    if (node) node->addRef();
}

LayerDat& LayerDat::operator=(const LayerDat& other) {
    // The new reference first: on self-assignment the node never drops to no reference.
    setElement(static_cast<Element*>(other.node));
    updateCount = other.updateCount;
    zIndex = other.zIndex;
    id = other.id;
    rect = other.rect;
    return *this;
}

LayerDat::~LayerDat() {
    if (node) node->releaseRef();
}

void LayerDat::setElement(Element* element) {
    Node* old = node;
    if (element) element->addRef();
    node = element;
    // The member already points at the new element here, so whatever the release sets off cannot
    // reach the old node through this record.
    if (old) old->releaseRef();
}

Element* LayerDat::getElement() const {
    // The type is checked before the downcast; the root record, which has no node, gives null.
    return node && node->getNodeType() == Node::ELEMENT_NODE ? static_cast<Element*>(node) : nullptr;
}

// ---- Comparators -----------------------------------------------------------------------------

bool LayerDatDomGreater::operator()(const LayerTree* a, const LayerTree* b) const {
    if (!a || !b || !a->data.node || !b->data.node) return false;
    // Layers under different DOM parents compare false both ways, so an ordered insertion treats
    // them as equals.
    if (a->data.node->getParentNode() != b->data.node->getParentNode()) return false;
    return DomUtBaseCore::getPosFromNode(a->data.node) < DomUtBaseCore::getPosFromNode(b->data.node);
}

LayerGreater::LayerGreater(CQelHTMLDoc* document)
    : manager_(CQelAdapter::getCssDataManager(document)) {}

bool LayerGreater::operator()(const Element* a, const Element* b) const {
    return _getDivZindex(manager_, const_cast<Element*>(a)) >
           _getDivZindex(manager_, const_cast<Element*>(b));
}

bool LayerGreater::operator()(const ElementTree* a, const ElementTree* b) const {
    return (*this)(a ? a->data : nullptr, b ? b->data : nullptr);
}

// ---- LayerTreeTraverser ----------------------------------------------------------------------

LayerDat* LayerTreeTraverser::begin() {
    current = root;
    return get();
}

LayerDat* LayerTreeTraverser::next() {
    if (!current) return nullptr;
    if (LayerTree* child = current->firstChild()) {
        current = child;
        return get();
    }
    // Climbs until an ancestor has a next sibling. With root R, its children A and B, and A1 under
    // A: A1 has no sibling, so the climb reaches A and moves on to B. Stopping at the root keeps
    // the walk inside its subtree even when the root has siblings.
    for (LayerTree* n = current; n && n != root; n = n->parent) {
        if (!n->parent) break;
        if (LayerTree* sibling = n->parent->nextChild(n)) {
            current = sibling;
            return get();
        }
    }
    current = nullptr;
    return nullptr;
}

LayerDat* LayerTreeTraverser::prev() {
    if (!current || current == root) {
        current = nullptr;
        return nullptr;
    }
    LayerTree* parent = current->parent;
    LayerTree* sibling = parent ? parent->prevChild(current) : nullptr;
    // The parent comes just before its first child. Otherwise the predecessor is the deepest last
    // descendant of the earlier sibling: from B the walk goes back to A1.
    if (!sibling) {
        current = parent;
        return get();
    }
    while (LayerTree* child = sibling->lastChild()) sibling = child;
    current = sibling;
    return get();
}

LayerDat* LayerTreeTraverser::last() {
    current = root;
    while (current)
        if (LayerTree* child = current->lastChild()) current = child;
        else break;
    return get();
}

// ---- Utilities -------------------------------------------------------------------------------

bool _copyLayerTree(const LayerTree* from, LayerTree* to, int order) {
    if (!from || !to) return true;
    const LayerTree::List& walked =
        order == 1 ? from->domChildren : order == 2 ? from->posChildren : from->children;
    for (const LayerTree* child : walked) {
        // The new node's record holds its own reference on the element, so either tree can be
        // deleted first.
        LayerTree* copy = to->addChild(child->data);
        _copyLayerTree(child, copy, order);
    }
    return true;
}

Element* _getInsertionPositionElement(const LayerTree* tree, const CRect& rect) {
    if (!tree) return nullptr;
    Element* found = nullptr;
    // Relies on page order to stop early. With layers at (top, left) (10, 10), (20, 5) and (20,
    // 40), a rectangle at (20, 30) passes the first two, stops at the third and gives the second.
    for (const LayerTree* child : tree->posChildren) {
        const RECT& r = child->data.rect;
        if (r.top == rect.top && r.left == rect.left) return child->data.getElement();
        if (r.top > rect.top || (r.top == rect.top && r.left > rect.left)) break;
        found = child->data.getElement();
    }
    return found;
}

}  // namespace DivUtil
