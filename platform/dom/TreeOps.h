// Inner tree operations shared by the node, the document, the parser and the undo log:
// structural changes without recording, freeing of subtrees that respects held references,
// and the detaching of nodes that outlive their document.
#pragma once

#include "platform/dom/ElementIndex.h"
#include "platform/dom/Node.h"

#include <cstdint>
#include <vector>

class Document;

class ZynTreeOps {
public:
    // Puts `child` (parentless) into `parent` at `index` (clamped); no recording, no flags.
    static void attach(Node* parent, Node* child, uint32_t index);
    // Takes `child` out of its parent; no recording, no flags.
    static void detach(Node* child);
    // The parser's forms: no bookkeeping but the element lists', which are made again after
    // them (a page parsed again into the same document must not keep the lists of the last).
    static void appendFresh(Node* parent, Node* child) {
        if (child->update_) noteLooseFlags(child);
        child->parent_ = parent;
        parent->kidsInsert(parent->count_, child);
        ZynElementIndex::structureChanged();
    }
    static void detachFresh(Node* child) {
        if (!child->parent_) return;
        ZynElementIndex::structureChanged();
        child->parent_->kidsErase(child->position());
        child->parent_ = nullptr;
        child->index_ = 0;
    }
    // Frees `root` (parentless) and its subtree; a node of it that is still referenced is
    // cut loose instead and freed at its last releaseRef.
    static void freeSubtree(Node* root, Document* doc);
    // A node deleted on its own (`delete node`, Node.h) leaves its parent and its document's
    // list of parentless nodes, and takes its children along as freeSubtree does; no
    // recording.
    static void leave(Node* node);
    // Cuts a referenced subtree loose from its dying document.
    static void orphan(Node* root);
    // The document a node belongs to (the document itself for a document).
    static Document* docOf(const Node* node);
    // The node's depth under the root of its tree (0 for the root), and with `root` that root.
    static int depthOf(const Node* node, const Node** root = nullptr) {
        int depth = 0;
        for (; node->parent_; node = node->parent_) ++depth;
        if (root) *root = node;
        return depth;
    }
    static uint32_t indexOf(const Node* node) { return node->position(); }
    // The child at `index`, which must be below the parent's child count (walks that count
    // the children themselves).
    static Node* childAt(const Node* parent, uint32_t index) { return parent->kid(index); }
    static void setUpdate(Node* node, unsigned flags) { node->update_ |= flags; }
    // `node`, carrying update flags, is put into a tree without markChanged marking its new
    // ancestors (see Document::endUpdate).
    static void noteLooseFlags(const Node* node);
    // Calls `visit` with each node under `root` in document order (not `root` itself). Each
    // level keeps the index of the child it is at, so that a step to the next sibling looks
    // for nothing: the walks of a whole page. `visit` must not change the tree's structure.
    template <typename NodeT, typename Visit>
    static void forEachBelow(NodeT* root, Visit&& visit) {
        std::vector<uint32_t> levels;
        NodeT* parent = root;
        uint32_t at = 0;
        for (;;) {
            if (at < parent->count_) {
                NodeT* n = parent->kid(at);
                visit(n);
                if (n->count_) {
                    levels.push_back(at);
                    parent = n;
                    at = 0;
                } else {
                    ++at;
                }
                continue;
            }
            if (levels.empty()) return;
            at = levels.back() + 1;
            levels.pop_back();
            parent = parent->parent_;
        }
    }
    static bool isPending(const Node* node) { return (node->flags_ & Node::NF_PENDING_DELETE) != 0; }
    // A parentless node is freed at its last releaseRef (at once when nothing holds it then).
    static void setPending(Node* node) { node->flags_ |= Node::NF_PENDING_DELETE; }
    static void reserveChildren(Node* node, uint32_t n) { node->kidsReserve(n); }
};
