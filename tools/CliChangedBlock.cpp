#include "tools/CliChangedBlock.h"

#include "platform/dom/CharacterData.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/dom/Entities.h"
#include "platform/dom/Serializer.h"

#include <algorithm>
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

// The node that holds every node of `changed` still in the page; null when none is.
Node* commonHolder(Document* document, const std::vector<Node*>& changed) {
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
    return common;
}

// Where a walk over the page's writing stands: before (forward) or after (backward) the
// node's start (`end` false) or end.
struct Place {
    const Node* node;
    bool end;
};

bool isLineEnd(char16_t c) { return c == u'\n' || c == u'\r'; }

// Appends what `place` writes there (a tag, or the whole of a node that has no children);
// false when that depends on what the page writes around it.
bool writtenAt(const Place& place, std::u16string& out) {
    const Node* node = place.node;
    if (node->isElement()) {
        const auto* element = static_cast<const Element*>(node);
        if (!place.end) {
            if (element->hasStartTag()) ZynSerializer::appendStartTag(element, true, out);
        } else if (element->hasEndTag()) {
            ZynSerializer::appendEndTag(element, true, out);
        } else if (ZynSerializer::needsRawEnd(element)) {
            return false;
        }
        return true;
    }
    if (node->getNodeType() == Node::TEXT_NODE) {
        const auto* text = static_cast<const Text*>(node);
        if (text->hasSource() && zynSourceJoins(text->getSource(), u'a')) return false;
    } else if (node->getNodeType() == Node::COMMENT_NODE) {
        if (static_cast<const Comment*>(node)->isUnterminated()) return false;
    }
    ZynSerializer::write(node, true, out);
    return true;
}

// The text written before `block` on its line, walking back over the page's writing from
// its start tag to the last line end.
bool leadOf(const Node* block, std::u16string& lead) {
    std::vector<std::u16string> parts;  // from the block backwards
    auto before = [](const Node* node) -> Place {
        if (const Node* previous = node->getPreviousSibling()) return {previous, true};
        return {node->getParentNode(), false};
    };
    bool found = false;
    for (Place at = before(block); !found && at.node && at.node->getNodeType() != Node::DOCUMENT_NODE;) {
        std::u16string part;
        if (!writtenAt(at, part)) return false;
        const std::size_t end = part.find_last_of(u"\r\n");
        if (end != std::u16string::npos) {
            // A CR ending the part and an LF after it are one line end.
            if (part[end] == u'\r' && !parts.empty()) {
                for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
                    if (it->empty()) continue;
                    if (it->front() == u'\n') it->erase(0, 1);
                    break;
                }
            }
            part.erase(0, end + 1);
            found = true;
        }
        parts.push_back(std::move(part));
        const Node* node = at.node;
        if (node->isElement() && at.end && node->getLastChild()) at = {node->getLastChild(), true};
        else if (node->isElement() && at.end) at = {node, false};
        else at = before(node);
    }
    lead.clear();
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) lead += *it;
    return true;
}

// The text written after `block` on its line, walking on over the page's writing from its
// end tag to the next line end.
bool trailOf(const Node* block, std::u16string& trail) {
    auto after = [](const Node* node) -> Place {
        if (const Node* next = node->getNextSibling()) return {next, false};
        return {node->getParentNode(), true};
    };
    trail.clear();
    for (Place at = after(block); at.node && at.node->getNodeType() != Node::DOCUMENT_NODE;) {
        const std::size_t from = trail.size();
        if (!writtenAt(at, trail)) return false;
        const auto end = std::find_if(trail.begin() + std::ptrdiff_t(from), trail.end(), isLineEnd);
        if (end != trail.end()) {
            trail.erase(end, trail.end());
            return true;
        }
        const Node* node = at.node;
        if (node->isElement() && !at.end && node->getFirstChild()) at = {node->getFirstChild(), false};
        else if (node->isElement() && !at.end) at = {node, true};
        else at = after(node);
    }
    return true;
}

}  // namespace

Node* changedBlock(Document* document, const std::vector<Node*>& changed) {
    Node* common = commonHolder(document, changed);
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

ChangedLines changedLines(Document* document, const std::vector<Node*>& changed) {
    ChangedLines lines;
    Node* common = commonHolder(document, changed);
    if (!common) return lines;
    // The element is written whole by its own source: a start tag and an end tag bound it.
    Node* block = common;
    while (block != document && !(block->isElement() && static_cast<Element*>(block)->hasStartTag() &&
                                  static_cast<Element*>(block)->hasEndTag()))
        block = block->getParentNode();
    lines.block = block;
    if (block == document || (leadOf(block, lines.lead) && trailOf(block, lines.trail))) return lines;
    lines.lead.clear();
    lines.trail.clear();
    lines.block = changedBlock(document, changed);
    return lines;
}

}  // namespace zynedit
