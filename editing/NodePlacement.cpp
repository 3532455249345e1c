// NodePlacement: the places of a walk's nodes against a mark, each from its parent's.
#include "editing/NodePlacement.h"

#include "platform/dom/Document.h"
#include "platform/dom/Node.h"

#include <algorithm>

int NodePlacement::compare(const Node* node) {
    if (!node || !mark_) return 1;
    // The path belongs to the same state of the page as the chain's answers, so it is dropped with
    // them and alone() rebuilds it.
    if (chain_.keepFor(doc_)) path_.clear();
    const Known& known = chain_.of(
        node, [this](Known parent, const Node* child) { return below(parent, child); },
        [this](const Node* n, AncestorChain<Known>::Entries& entries) { entries.push_back({n, alone(n)}); });
    const Where where = known.where;
    return where == BEFORE ? -1 : where == AFTER ? 1 : 0;
}

int NodePlacement::compare(const Node* node, const Node* mark) {
    if (mark != mark_) {
        mark_ = mark;
        // A stored step is an index into path_, so the answers and the path must be discarded
        // together when the mark changes.
        chain_ = AncestorChain<Known>();
        path_.clear();
    }
    return compare(node);
}

NodePlacement::Known NodePlacement::alone(const Node* node) {
    if (path_.empty()) {
        for (const Node* n = mark_; n; n = n->getParentNode()) path_.push_back(n);
        std::reverse(path_.begin(), path_.end());
    }
    std::vector<const Node*> up;  // from the node to the root
    for (const Node* n = node; n; n = n->getParentNode()) up.push_back(n);
    if (up.back() != path_.front()) return {AFTER, 0};
    size_t same = 0;  // the length of the paths' common start
    while (same < up.size() && same < path_.size() && up[up.size() - 1 - same] == path_[same]) ++same;
    // The node's whole path is shared, so it is the mark or one of its ancestors. With the path
    // root, body, p, mark, the node body shares two entries and gets step 1.
    if (same == up.size()) return node == mark_ ? Known{INSIDE, 0} : Known{HOLDS, same - 1};
    if (same == path_.size()) return {INSIDE, 0};
    // The paths part here below a common parent, so the order of these two siblings decides.
    return up[up.size() - 1 - same]->getChildIndex() < path_[same]->getChildIndex() ? Known{BEFORE, 0}
                                                                                     : Known{AFTER, 0};
}

NodePlacement::Known NodePlacement::below(Known parent, const Node* child) const {
    // Before, after and inside hold for a whole subtree, so the child inherits them.
    if (parent.where != HOLDS) return parent;
    // In range because the mark itself is answered INSIDE, never HOLDS: a holding parent is always
    // above the path's last entry.
    const Node* toward = path_[parent.step + 1];
    if (child == toward) return child == mark_ ? Known{INSIDE, 0} : Known{HOLDS, parent.step + 1};
    return child->getChildIndex() < toward->getChildIndex() ? Known{BEFORE, 0} : Known{AFTER, 0};
}
