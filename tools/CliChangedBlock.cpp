#include "tools/CliChangedBlock.h"

#include "platform/dom/CharacterData.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"

#include <string>

namespace zynedit {

namespace {

int depthIn(const Node* node, const Document* document) {
    int depth = 0;
    for (const Node* n = node; n; n = n->getParentNode()) {
        if (n == document) return depth;
        ++depth;
    }
    return -1;  // not in the page
}

Node* commonAncestor(Node* a, int depthA, Node* b, int depthB) {
    while (depthA > depthB) { a = a->getParentNode(); --depthA; }
    while (depthB > depthA) { b = b->getParentNode(); --depthB; }
    while (a != b) {
        a = a->getParentNode();
        b = b->getParentNode();
    }
    return a;
}

// The text a text node is written as (its source as read when it keeps one).
std::u16string writtenText(const Node* node) {
    const auto* text = static_cast<const Text*>(node);
    return text->hasSource() ? text->getSource() : text->data();
}

// Whether the node's markup begins a line and ends one: the text written before it ends
// with LF (alone or after CR) and the text written after it begins with a line end. A CR
// alone before it is not enough: the CR LF it might form with what follows would join
// lines.
bool onOwnLines(const Node* node) {
    const Node* before = node->getPreviousSibling();
    const Node* after = node->getNextSibling();
    if (!before || !after || before->getNodeType() != Node::TEXT_NODE || after->getNodeType() != Node::TEXT_NODE)
        return false;
    const std::u16string head = writtenText(before);
    const std::u16string tail = writtenText(after);
    return !head.empty() && head.back() == u'\n' && !tail.empty() && (tail.front() == u'\n' || tail.front() == u'\r');
}

}  // namespace

Node* changedBlock(Document* document, const std::vector<Node*>& changed) {
    Node* common = nullptr;
    int commonDepth = 0;
    for (Node* node : changed) {
        const int depth = node ? depthIn(node, document) : -1;
        if (depth < 0) continue;
        if (!common) {
            common = node;
            commonDepth = depth;
        } else {
            common = commonAncestor(common, commonDepth, node, depth);
            commonDepth = depthIn(common, document);
        }
    }
    if (!common) return nullptr;
    // An element ends its own markup with a tag, so the line end after it cannot join a CR
    // of its own text; a text node is never a block.
    Node* block = common;
    while (block != document) {
        if (block->isElement() && static_cast<Element*>(block)->hasEndTag() && onOwnLines(block)) return block;
        block = block->getParentNode();
    }
    return document;
}

}  // namespace zynedit
