/*
 * Resolves the nodes at a range's two ends to the comment, processing instruction or element
 * wanted, by climbing parent links until a node of the right type turns up. The start node counts
 * as its own nearest match, and a climb that runs out of parents gives null.
 */
#include "document/HTMLRange.h"

#include "platform/dom/CharacterData.h"
#include "platform/dom/Document.h"
#include "platform/dom/ProcessingInstruction.h"

namespace {

Node* nearestOfType(Node* node, int type) {
    for (Node* n = node; n; n = n->getParentNode())
        if (n->getNodeType() == type) return n;
    return nullptr;
}

Element* nearestElement(Node* node) {
    return static_cast<Element*>(nearestOfType(node, Node::ELEMENT_NODE));
}

}  // namespace

namespace eAttr {

Comment* HTMLRange::getTargetComment() const {
    return static_cast<Comment*>(nearestOfType(getTargetNode(), Node::COMMENT_NODE));
}

ProcessingInstruction* HTMLRange::getTargetProcessingInstruction() const {
    return static_cast<ProcessingInstruction*>(
        nearestOfType(getTargetNode(), Node::PROCESSING_INSTRUCTION_NODE));
}

Element* HTMLRange::getTargetElement() const {
    Node* target = getTargetNode();
    if (!target) return nullptr;
    // A document has no element above it, so HEAD stands in and level is not applied.
    if (target->getNodeType() == Node::DOCUMENT_NODE)
        return static_cast<Document*>(target)->getHEADElement(nullptr, true);
    if (target->getNodeType() == Node::DOCUMENT_TYPE_NODE) return nullptr;
    Element* e = nearestElement(target);
    // With level 1 and a target text inside B inside P, e goes from B to P; climbing past the root
    // element gives null.
    for (int i = 0; i < level && e; ++i) {
        Node* parent = e->getParentNode();
        e = parent ? nearestElement(parent) : nullptr;
    }
    return e;
}

Element* HTMLRange::getParentElement() const {
    Node* endNode = end.getNode();
    if (!endNode || !endNode->getParentNode()) return nullptr;
    // Equal nodes mark a target already in the tree: for text inside B inside P the result is P.
    if (start.getNode() == endNode) {
        Element* e = nearestElement(endNode);
        Node* parent = e ? e->getParentNode() : nullptr;
        return parent ? nearestElement(parent) : nullptr;
    }
    return nearestElement(endNode);
}

}  // namespace eAttr
