// NodeList: nodes answered by a query, in order. It is a plain value and owns none of its
// nodes: they stay valid only as long as the tree keeps them.
#pragma once

#include <vector>

class Node;

class NodeList {
public:
    NodeList() = default;
    explicit NodeList(std::vector<Node*> nodes) : nodes_(std::move(nodes)) {}

    int getLength() const { return int(nodes_.size()); }
    // Null when the index is out of range.
    Node* item(int index) const {
        return index >= 0 && index < int(nodes_.size()) ? nodes_[size_t(index)] : nullptr;
    }
    Node* operator[](int index) const { return item(index); }
    bool empty() const { return nodes_.empty(); }
    void append(Node* node) { if (node) nodes_.push_back(node); }

    std::vector<Node*>::const_iterator begin() const { return nodes_.begin(); }
    std::vector<Node*>::const_iterator end() const { return nodes_.end(); }
    const std::vector<Node*>& nodes() const { return nodes_; }

private:
    std::vector<Node*> nodes_;
};
