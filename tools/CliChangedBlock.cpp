#include "tools/CliChangedBlock.h"

#include "platform/dom/CharacterData.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"

#include <string>
#include <unordered_map>

namespace zynedit {

namespace {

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
    // Each node climbs only until it meets a node an earlier one passed, whose depth is known
    // (-1: outside the page), so the whole cost is the nodes on the changed nodes' paths,
    // counted once, however deep they lie. Where a node's path meets the earlier ones, that
    // node and the common ancestor so far both lie on an earlier path: the shallower of them
    // holds everything met so far.
    std::unordered_map<const Node*, int> depthOf;
    depthOf.emplace(document, 0);
    std::vector<Node*> climbed;
    Node* common = nullptr;
    int commonDepth = 0;
    for (Node* node : changed) {
        if (!node) continue;
        climbed.clear();
        Node* met = node;
        auto known = depthOf.find(met);
        while (known == depthOf.end()) {
            climbed.push_back(met);
            met = met->getParentNode();
            if (!met) break;
            known = depthOf.find(met);
        }
        const int metDepth = met ? known->second : -1;
        for (size_t i = climbed.size(); i-- > 0;)
            depthOf.emplace(climbed[i], metDepth < 0 ? -1 : metDepth + int(climbed.size() - i));
        if (metDepth < 0) continue;  // not in the page
        if (!common) {
            common = node;
            commonDepth = depthOf[node];
        } else if (metDepth < commonDepth) {
            common = met;
            commonDepth = metDepth;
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
