// DomUtShownPath: whether the view may show what lies below each ancestor of the node a walk
// stands on, kept while the walk moves one step at a time. Element::isViewable (and a text's
// Node::isViewable) reads every ancestor again for each node asked about, so a walk that asks
// for every node it passes costs the square of the depth; with the path it knows whether a
// node is shown from the node alone: the ancestors are read once, where the walk starts.
#pragma once

#include <vector>

class Node;

class DomUtShownPath {
public:
    // The path of `node`: every ancestor read once, from the top down.
    explicit DomUtShownPath(const Node* node);

    // Whether the view may show what lies below every ancestor of `node` (none of them hides
    // its content): the path's parentShown() read with pointer climbs alone, for a single
    // question that keeps no path.
    static bool shownAbove(const Node* node);

    // Whether what lies below the parent of the node the walk stands on may be shown.
    bool parentShown() const { return below_.empty() || below_.back(); }
    // Whether what lies below `n` may be shown, `n` standing where the walk stands.
    bool shownBelow(const Node* n) const;
    // Node::isViewable of `n`, standing where the walk stands: a text is shown when its
    // ancestors are, an element when it and they are; other nodes never are.
    bool isShown(const Node* n) const;

    // A step from `parent` down to one of its children, and a step up to the parent.
    void enter(const Node* parent) { below_.push_back(shownBelow(parent)); }
    void leave() {
        if (!below_.empty()) below_.pop_back();
    }

    // The node after `n` (previous: before it) in document order inside `boundary`, as
    // Node::nextInTree and Node::previousInTree answer, the path following the step; null at
    // the end.
    Node* next(Node* n, const Node* boundary, bool skipChildren = false);
    Node* previous(Node* n, const Node* boundary);

private:
    std::vector<bool> below_;  // one entry per ancestor, the top first
};
