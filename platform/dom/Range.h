// dom::Range: a position in the page tree (a node and an offset) that holds its node.
#pragma once

#include "platform/dom/Node.h"

namespace dom {

class Range {
public:
    Range() = default;
    Range(Node* node, unsigned offset) : node_(node), offset_(offset) {}

    Node* getNode() const { return node_.get(); }
    unsigned getOffset() const { return offset_; }
    void set(Node* node, unsigned offset) {
        node_.reset(node);
        offset_ = offset;
    }
    bool isNull() const { return !node_; }
    bool operator==(const Range& o) const { return node_.get() == o.node_.get() && offset_ == o.offset_; }

private:
    NodeRef node_;
    unsigned offset_ = 0;
};

}  // namespace dom
