// NodePlacement: where the nodes of a walk down the tree lie against one node, the mark, as
// Document::compareNode answers it: -1 before the mark, 0 holding it or inside it, 1 after it
// (or in another tree). A node's answer follows from its parent's, and a walk down the tree
// meets each node's parent on the chain of the nodes it met before, so a node below the first
// costs a step instead of a path from the root. The answers hold while the page does not
// change; a change starts them anew.
#pragma once

#include "editing/AncestorChain.h"

#include <cstddef>
#include <vector>

class NodePlacement {
public:
    NodePlacement(const Document* doc, const Node* mark) : doc_(doc), mark_(mark) {}

    int compare(const Node* node);
    // The same against `mark`, which may have moved since the last call (an end that follows
    // a retagged node): another mark starts the answers anew.
    int compare(const Node* node, const Node* mark);

private:
    enum Where { BEFORE, AFTER, INSIDE, HOLDS };
    struct Known {
        Where where;
        size_t step;  // HOLDS: the node's place on the path from the root to the mark
    };

    // A node with no answered parent: its path from the root against the mark's.
    Known alone(const Node* node);
    // A child of a node answered `parent`.
    Known below(Known parent, const Node* child) const;

    const Document* doc_;
    const Node* mark_;
    AncestorChain<Known> chain_;
    std::vector<const Node*> path_;  // from the root down to the mark
};
