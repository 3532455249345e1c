// The layer tree: every absolutely positioned element of a page is a layer, and the host keeps
// a tree of them beside the DOM. Each tree node holds the record of one layer (its element,
// z-index, id and laid-out rectangle), its parent layer and its child layers in three orders
// at once: by z-index (`children`, which owns the child nodes), by document order
// (`domChildren`) and by place on the page (`posChildren`).
//
// The containers are the library's own: zynLsTree (a tree node with the three lists), zynVecTree
// (a tree node with one owning vector of children, in insertion order) and zynList (a plain
// doubly linked list). The record, the comparators, the traverser and the two tree utilities
// belong to the namespace DivUtil.
//
// The root node of a layer tree holds a default record (no element: it stands for BODY) and
// belongs to whoever made it; deleting it deletes the whole tree and releases every DOM
// reference the records hold. A record keeps its element alive, also after the DOM removed
// it, until the tree drops the layer.
#pragma once

#include "platform/domutil/DomUtBase.h"
#include "platform/windows/CString.h"
#include "platform/windows/Geometry.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <list>
#include <memory>
#include <vector>

class CCSSDataManager;
class CQelHTMLDoc;
class Element;
class Node;

// A plain doubly linked list of payloads.
template <class T, class Alloc = std::allocator<T>>
class zynList : public std::list<T, Alloc> {
public:
    using std::list<T, Alloc>::list;
};

namespace DivUtil {

// A z-index of "none" (no z-index, or "auto"): the smallest 32-bit integer, which sorts below
// every real z-index.
constexpr int32_t kNoZindex = INT32_MIN;

// The record of one layer. It holds one DOM reference on its element.
class LayerDat {
public:
    LayerDat() = default;
    LayerDat(Element* element, int zIndex, const char16_t* id, const RECT* rect);
    LayerDat(const LayerDat& other);
    LayerDat& operator=(const LayerDat& other);
    ~LayerDat();

    // Takes the reference on the new element before releasing the old one, so that setting
    // the element it already holds is safe.
    void setElement(Element* element);
    Element* getElement() const;
    uint32_t getUpdateCount() const { return updateCount; }

    Node* node = nullptr;      // null in the root record (BODY)
    uint32_t updateCount = 0;  // raised each time the layer is re-read or found changed
    int32_t zIndex = kNoZindex;
    CString id;
    RECT rect;  // laid-out rectangle in drawing coordinates; empty when none
};

}  // namespace DivUtil

// A tree node with its children in three lists. `children` owns them (in z order for layers);
// `domChildren` and `posChildren` hold the same nodes in document order and page order.
template <class T>
class zynLsTree {
public:
    using List = std::vector<zynLsTree*>;

    zynLsTree() = default;
    explicit zynLsTree(const T& value) : data(value) {}
    zynLsTree(const zynLsTree&) = delete;
    zynLsTree& operator=(const zynLsTree&) = delete;
    ~zynLsTree() {
        List owned;
        owned.swap(children);
        domChildren.clear();
        posChildren.clear();
        for (zynLsTree* child : owned) {
            child->parent = nullptr;
            delete child;
        }
    }

    // A new child holding a copy of the value, at the end of all three lists.
    zynLsTree* addChild(const T& value) {
        zynLsTree* child = new zynLsTree(value);
        adopt(child);
        children.push_back(child);
        domChildren.push_back(child);
        posChildren.push_back(child);
        return child;
    }

    // A new child in `children` only, after every child of equal or higher z-index; the caller
    // places it into the other two lists.
    zynLsTree* addChildByZ(const T& value) {
        zynLsTree* child = new zynLsTree(value);
        adopt(child);
        auto at = std::find_if(children.begin(), children.end(),
                               [&](const zynLsTree* c) { return c->data.zIndex < value.zIndex; });
        children.insert(at, child);
        return child;
    }

    // A new child in `children` only, before the first child the comparator puts below it.
    template <class Greater>
    zynLsTree* addChildSorted(const T& value, Greater greater) {
        zynLsTree* child = new zynLsTree(value);
        adopt(child);
        auto at = std::find_if(children.begin(), children.end(),
                               [&](const zynLsTree* c) { return greater(child, c); });
        children.insert(at, child);
        return child;
    }

    // Takes the child out of all three lists; with `destroy` deletes it with its subtree,
    // otherwise only clears its parent. The child when it was one, else null (nothing changes).
    zynLsTree* removeChild(zynLsTree* child, bool destroy) {
        auto at = std::find(children.begin(), children.end(), child);
        if (!child || at == children.end()) return nullptr;
        children.erase(at);
        eraseFrom(domChildren, child);
        eraseFrom(posChildren, child);
        child->parent = nullptr;
        if (destroy) delete child;
        return child;
    }

    zynLsTree* firstChild() const { return children.empty() ? nullptr : children.front(); }
    zynLsTree* lastChild() const { return children.empty() ? nullptr : children.back(); }
    zynLsTree* nextChild(const zynLsTree* child) const {
        auto at = std::find(children.begin(), children.end(), child);
        return at == children.end() || at + 1 == children.end() ? nullptr : *(at + 1);
    }
    zynLsTree* prevChild(const zynLsTree* child) const {
        auto at = std::find(children.begin(), children.end(), child);
        return at == children.end() || at == children.begin() ? nullptr : *(at - 1);
    }

    // The first child (in `children` order; with `deep`, each child's subtree right after the
    // child) whose record holds the node; null when none.
    zynLsTree* find(const Node* node, bool deep) const {
        return findIf([node](const zynLsTree* c) { return c->data.node == node; }, deep);
    }
    // The same by id, compared with case.
    zynLsTree* findID(const char16_t* id, bool deep) const {
        CString wanted(id ? id : u"");
        return findIf([&wanted](const zynLsTree* c) { return c->data.id == wanted; }, deep);
    }
    template <class Pred>
    zynLsTree* findIf(Pred pred, bool deep) const {
        for (zynLsTree* child : children) {
            if (pred(child)) return child;
            if (deep)
                if (zynLsTree* found = child->findIf(pred, true)) return found;
        }
        return nullptr;
    }

    // Stable sort of `children` by z-index, highest first (no z-index last); the other two
    // lists keep their order.
    void sortChildren(bool deep) {
        std::stable_sort(children.begin(), children.end(), [](const zynLsTree* a, const zynLsTree* b) {
            return a->data.zIndex > b->data.zIndex;
        });
        if (deep)
            for (zynLsTree* child : children) child->sortChildren(true);
    }

    T data{};
    zynLsTree* parent = nullptr;
    List children;
    List domChildren;
    List posChildren;

private:
    // A node has one parent: a node taken from another parent leaves it first.
    void adopt(zynLsTree* child) {
        if (child->parent) child->parent->removeChild(child, false);
        child->parent = this;
    }
    static void eraseFrom(List& list, const zynLsTree* child) {
        auto at = std::find(list.begin(), list.end(), child);
        if (at != list.end()) list.erase(at);
    }
};

// A tree node with one owning vector of children in insertion order.
template <class T>
class zynVecTree {
public:
    zynVecTree() = default;
    explicit zynVecTree(const T& value) : data(value) {}
    zynVecTree(const zynVecTree&) = delete;
    zynVecTree& operator=(const zynVecTree&) = delete;
    ~zynVecTree() {
        std::vector<zynVecTree*> owned;
        owned.swap(children);
        for (zynVecTree* child : owned) {
            child->parent = nullptr;
            delete child;
        }
    }

    // A new child at the end, or in front of `before`; null (nothing added) when `before` is
    // not a child.
    zynVecTree* addChild(const T& value, zynVecTree* before = nullptr) {
        auto at = children.end();
        if (before) {
            at = std::find(children.begin(), children.end(), before);
            if (at == children.end()) return nullptr;
        }
        zynVecTree* child = new zynVecTree(value);
        child->parent = this;
        children.insert(at, child);
        return child;
    }

    zynVecTree* removeChild(zynVecTree* child, bool destroy) {
        auto at = std::find(children.begin(), children.end(), child);
        if (!child || at == children.end()) return nullptr;
        children.erase(at);
        child->parent = nullptr;
        if (destroy) delete child;
        return child;
    }

    // The node holding the value, this node and its subtree searched depth first; null when none.
    zynVecTree* find(const T& value) {
        if (data == value) return this;
        for (zynVecTree* child : children)
            if (zynVecTree* found = child->find(value)) return found;
        return nullptr;
    }

    T data{};
    zynVecTree* parent = nullptr;
    std::vector<zynVecTree*> children;
};

namespace DivUtil {

using LayerTree = zynLsTree<LayerDat>;
using ElementTree = zynLsTree<Element*>;

// z-index, higher first; no z-index sorts last.
struct LayerDatGreater {
    bool operator()(const LayerTree* a, const LayerTree* b) const {
        return a->data.zIndex > b->data.zIndex;
    }
};

// Document order of two layers under the same DOM parent; false when their parents differ.
class LayerDatDomGreater : public DomUtBase {
public:
    LayerDatDomGreater() : DomUtBase(nullptr) {}
    bool operator()(const LayerTree* a, const LayerTree* b) const;
};

// Top to bottom, then left to right, then higher z-index first.
struct LayerDatPositionGreater {
    bool operator()(const LayerTree* a, const LayerTree* b) const {
        const RECT& ra = a->data.rect;
        const RECT& rb = b->data.rect;
        if (ra.top != rb.top) return ra.top < rb.top;
        if (ra.left != rb.left) return ra.left < rb.left;
        return a->data.zIndex > b->data.zIndex;
    }
};

// z-index of the elements as their inline style declares it, higher first.
class LayerGreater {
public:
    explicit LayerGreater(const CCSSDataManager* manager = nullptr) : manager_(manager) {}
    explicit LayerGreater(CQelHTMLDoc* document);
    bool operator()(const ElementTree* a, const ElementTree* b) const;
    // The same rule on plain elements (sorting a zynList<Element*>).
    bool operator()(const Element* a, const Element* b) const;

private:
    const CCSSDataManager* manager_ = nullptr;
};

struct LayerNodeEqual {
    explicit LayerNodeEqual(const Node* n = nullptr) : node(n) {}
    bool operator()(const LayerTree* n) const { return n && n->data.node == node; }
    const Node* node;
};

struct LayerNodeIDEqual {
    explicit LayerNodeIDEqual(const char16_t* text = nullptr) : id(text ? text : u"") {}
    bool operator()(const LayerTree* n) const { return n && n->data.id == id; }
    CString id;
};

// Walks a layer tree in pre-order over the `children` lists.
class LayerTreeTraverser {
public:
    explicit LayerTreeTraverser(LayerTree* rootNode) : root(rootNode) { begin(); }

    LayerDat* begin();
    LayerDat* next();
    LayerDat* prev();
    LayerDat* last();
    void end() { current = nullptr; }
    LayerDat* get() const { return current ? &current->data : nullptr; }
    void setCur(LayerTree* node) { current = node; }
    operator LayerTree*() const { return current; }

    LayerTree* root = nullptr;
    LayerTree* current = nullptr;
};

// Copies the subtree under `from` into `to`, walking `domChildren` (order 1), `posChildren`
// (order 2) or `children` (any other order); every list of the copy takes the walked order.
bool _copyLayerTree(const LayerTree* from, LayerTree* to, int order);

// The element of the last layer (in page order) that does not come after the rectangle's
// top-left; null when none does.
Element* _getInsertionPositionElement(const LayerTree* tree, const CRect& rect);

}  // namespace DivUtil
