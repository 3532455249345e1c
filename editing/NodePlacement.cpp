// NodePlacement: the places of a walk's nodes against a mark, each from its parent's.
#include "editing/NodePlacement.h"

#include "platform/dom/Document.h"
#include "platform/dom/Node.h"

#include <algorithm>

int NodePlacement::compare(const Node* node) {
    if (!node || !mark_) return 1;
    if (doc_->getChangeCount() != changes_) {
        changes_ = doc_->getChangeCount();
        chain_.clear();
        path_.clear();
    }
    const Node* parent = node->getParentNode();
    while (!chain_.empty() && chain_.back().node != parent && chain_.back().node != node) chain_.pop_back();
    if (chain_.empty())
        chain_.push_back({node, alone(node)});
    else if (chain_.back().node != node)
        chain_.push_back({node, below(chain_.back().known, node)});
    const Where where = chain_.back().known.where;
    return where == BEFORE ? -1 : where == AFTER ? 1 : 0;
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
    if (same == up.size()) return node == mark_ ? Known{INSIDE, 0} : Known{HOLDS, same - 1};
    if (same == path_.size()) return {INSIDE, 0};
    return up[up.size() - 1 - same]->getChildIndex() < path_[same]->getChildIndex() ? Known{BEFORE, 0}
                                                                                     : Known{AFTER, 0};
}

NodePlacement::Known NodePlacement::below(Known parent, const Node* child) const {
    if (parent.where != HOLDS) return parent;
    const Node* toward = path_[parent.step + 1];
    if (child == toward) return child == mark_ ? Known{INSIDE, 0} : Known{HOLDS, parent.step + 1};
    return child->getChildIndex() < toward->getChildIndex() ? Known{BEFORE, 0} : Known{AFTER, 0};
}
