// AncestorChain: answers about the nodes of a walk down the tree, each worked out from its
// parent's. A walk down the tree meets each node's parent on the chain of the nodes it met
// before (the chain runs from the first node answered down to the last), so a node below the
// first costs one step instead of a climb to the root. The answers hold while the page does
// not change: keepFor() starts them anew once it has.
#pragma once

#include "platform/dom/Document.h"
#include "platform/dom/Node.h"

#include <vector>

template <class Answer>
class AncestorChain {
public:
    struct Entry {
        const Node* node;
        Answer answer;
    };
    using Entries = std::vector<Entry>;

    // Forgets every answer once the page has changed since they were given; answers whether
    // it did.
    bool keepFor(const Document* doc) {
        const unsigned long changes = doc ? doc->getChangeCount() : 0;
        if (changes == changes_) return false;
        changes_ = changes;
        entries_.clear();
        return true;
    }

    // The node's answer: the one kept for it, or below(parent's answer, node) when its parent
    // was the last node answered, or else whole(node, entries), which appends the answers of
    // the nodes from the highest one it worked out down to the node itself.
    template <class NodePtr, class Below, class Whole>
    const Answer& of(NodePtr node, Below&& below, Whole&& whole) {
        const Node* parent = node->getParentNode();
        while (!entries_.empty() && entries_.back().node != parent && entries_.back().node != node)
            entries_.pop_back();
        if (entries_.empty())
            whole(node, entries_);
        else if (entries_.back().node != node)
            entries_.push_back({node, below(entries_.back().answer, node)});
        return entries_.back().answer;
    }

private:
    unsigned long changes_ = 0;
    Entries entries_;
};
