#include "tools/CliChangedBlock.h"

#include "platform/dom/CharacterData.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementTable.h"
#include "platform/dom/Entities.h"
#include "platform/dom/Serializer.h"
#include "platform/dom/UndoLog.h"

#include <algorithm>
#include <climits>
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

// The place a backward walk meets first before `node`, and the one a forward walk meets
// first after it.
Place placeBefore(const Node* node) {
    if (const Node* previous = node->getPreviousSibling()) return {previous, true};
    return {node->getParentNode(), false};
}

Place placeAfter(const Node* node) {
    if (const Node* next = node->getNextSibling()) return {next, false};
    return {node->getParentNode(), true};
}

// The next place of a walk back over the page's writing (into an element from its end),
// and of a walk on over it (into an element from its start).
Place stepBack(const Place& at) {
    const Node* node = at.node;
    if (node->isElement() && at.end && node->getLastChild()) return {node->getLastChild(), true};
    if (node->isElement() && at.end) return {node, false};
    return placeBefore(node);
}

Place stepOn(const Place& at) {
    const Node* node = at.node;
    if (node->isElement() && !at.end && node->getFirstChild()) return {node->getFirstChild(), false};
    if (node->isElement() && !at.end) return {node, true};
    return placeAfter(node);
}

// Whether a node that is no element writes something that turns into other markup with
// what follows it (a text ending in a '<' or an open reference, an unterminated comment),
// so that it cannot be written on its own.
bool joinsWhatFollows(const Node* node) {
    if (node->getNodeType() == Node::TEXT_NODE) {
        const auto* text = static_cast<const Text*>(node);
        return text->hasSource() && zynSourceJoins(text->getSource(), u'a');
    }
    if (node->getNodeType() == Node::COMMENT_NODE) return static_cast<const Comment*>(node)->isUnterminated();
    return false;
}

// For a walk back: drops from `part` all up to its last line end and tells whether it had
// one. A CR ending the part and an LF starting the part read before it (`parts`, from the
// walk's start backwards) are one line end: the LF is dropped too.
bool cutToLineStart(std::u16string& part, std::vector<std::u16string>& parts) {
    const std::size_t end = part.find_last_of(u"\r\n");
    if (end == std::u16string::npos) return false;
    if (part[end] == u'\r' && !parts.empty()) {
        for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
            if (it->empty()) continue;
            if (it->front() == u'\n') it->erase(0, 1);
            break;
        }
    }
    part.erase(0, end + 1);
    return true;
}

// The parts a walk back read, in page order.
std::u16string joinedBackwards(const std::vector<std::u16string>& parts) {
    std::size_t size = 0;
    for (const std::u16string& part : parts) size += part.size();
    std::u16string joined;
    joined.reserve(size);
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) joined += *it;
    return joined;
}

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
    if (joinsWhatFollows(node)) return false;
    ZynSerializer::write(node, true, out);
    return true;
}

// The text written before `block` on its line, walking back over the page's writing from
// its start tag to the last line end.
bool leadOf(const Node* block, std::u16string& lead) {
    std::vector<std::u16string> parts;  // from the block backwards
    bool found = false;
    for (Place at = placeBefore(block); !found && at.node && at.node->getNodeType() != Node::DOCUMENT_NODE;) {
        std::u16string part;
        if (!writtenAt(at, part)) return false;
        found = cutToLineStart(part, parts);
        parts.push_back(std::move(part));
        at = stepBack(at);
    }
    lead = joinedBackwards(parts);
    return true;
}

// The text written after `block` on its line, walking on over the page's writing from its
// end tag to the next line end.
bool trailOf(const Node* block, std::u16string& trail) {
    trail.clear();
    for (Place at = placeAfter(block); at.node && at.node->getNodeType() != Node::DOCUMENT_NODE;) {
        const std::size_t from = trail.size();
        if (!writtenAt(at, trail)) return false;
        const auto end = std::find_if(trail.begin() + std::ptrdiff_t(from), trail.end(), isLineEnd);
        if (end != trail.end()) {
            trail.erase(end, trail.end());
            return true;
        }
        at = stepOn(at);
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

namespace {

// The deepest node that holds in its children every change of the page: each parent whose
// children moved, and the parent of every other changed node. Only pointer climbs, no
// table: a point that the holder found so far holds costs the climb up to it, any other
// its depth.
Node* holderOf(Document* document, const std::vector<Node*>& own, const std::vector<Node*>& parents) {
    const Node* holder = nullptr;
    int depth = 0;
    auto meet = [&](const Node* point) {
        if (!point) return;
        int d = 0;
        const Node* root = point;
        for (; root != holder && root->getParentNode(); root = root->getParentNode()) ++d;
        if (root == holder) return;
        if (root != document) return;
        if (!holder) {
            holder = point;
            depth = d;
            return;
        }
        const Node* a = holder;
        int da = depth;
        while (da > d) a = a->getParentNode(), --da;
        while (d > da) point = point->getParentNode(), --d;
        while (a != point) a = a->getParentNode(), point = point->getParentNode(), --da;
        holder = a;
        depth = da;
    };
    for (const Node* node : parents) meet(node);
    for (const Node* node : own)
        if (node) meet(node->getParentNode());
    return const_cast<Node*>(holder);
}

// The first and last of the holder's children that a change lies in (first > last: none),
// in the tree as it stands. A changed node climbs to the holder, which lies above every
// changed node of the page: the climb costs the depth below the holder, not the page's.
void touchedChildren(const Node* holder, const std::vector<Node*>& own, int& first, int& last) {
    first = INT_MAX;
    last = -1;
    for (const Node* node : own) {
        const Node* child = node;
        while (child && child->getParentNode() != holder) child = child->getParentNode();
        if (!child) continue;
        const int at = child->getChildIndex();
        first = std::min(first, at);
        last = std::max(last, at);
    }
}

// A child of the run written on its own as the page writes it: false for a node whose writing
// depends on what follows it.
bool writeWhole(const Node* node, std::u16string& out) {
    if (node->isElement()) {
        const auto* element = static_cast<const Element*>(node);
        if ((!element->hasEndTag() && node->hasChildNodes()) || ZynSerializer::needsRawEnd(element)) return false;
    } else if (joinsWhatFollows(node)) {
        return false;
    }
    ZynSerializer::write(node, true, out);
    return true;
}

void appendShown(const Node* node, std::u16string& out) {
    if (node->getNodeType() == Node::TEXT_NODE) {
        for (char16_t c : static_cast<const Text*>(node)->data())
            if (c != kZynRefMark) out += c;
    } else if (node->isElement() && !zynElementHasFlag(static_cast<const Element*>(node)->getElementID(), EFLAG_RAWTEXT)) {
        out += static_cast<const Element*>(node)->getText();
    }
}

// One end of what `place` writes: its last `keep` characters (`fromEnd`) or its first; false
// as for writtenAt.
bool writtenPartAt(const Place& place, std::size_t keep, bool fromEnd, std::u16string& out) {
    const Node* node = place.node;
    if (node->isElement() && !place.end) {
        const auto* element = static_cast<const Element*>(node);
        if (element->hasStartTag()) ZynSerializer::appendStartTagPart(element, true, keep, fromEnd, out);
        return true;
    }
    if (node->getNodeType() == Node::TEXT_NODE && static_cast<const Text*>(node)->hasSource()) {
        // Held here: getSource answers a string of its own, which a view would outlive.
        const std::u16string source = static_cast<const Text*>(node)->getSource();
        const std::u16string_view kept(source);
        if (zynSourceJoins(kept, u'a')) return false;
        out += kept.size() <= keep ? kept : fromEnd ? kept.substr(kept.size() - keep) : kept.substr(0, keep);
        return true;
    }
    // Written in place and cut there: a tag or a short node needs no string of its own.
    const std::size_t from = out.size();
    if (!writtenAt(place, out)) {
        out.resize(from);
        return false;
    }
    const std::size_t size = out.size() - from;
    if (size > keep) {
        if (fromEnd) out.erase(from, size - keep);
        else out.resize(from + keep);
    }
    return true;
}

// leadOf from `start` on, stopped once `kept` characters are had. The parts are written
// into the lead itself, each turned round as it comes, and the whole turned round at the
// end: no part needs a string of its own.
bool keptLead(Place start, std::size_t kept, std::u16string& lead, bool& cut) {
    lead.clear();
    lead.reserve(kept);
    cut = false;
    for (Place at = start; at.node && at.node->getNodeType() != Node::DOCUMENT_NODE;) {
        std::size_t from = lead.size();
        if (!writtenPartAt(at, kept, true, lead)) return false;
        // cutToLineStart on the part at hand: the part read before it (nearer the run) is the
        // end of the lead, turned round, so its first character is the lead's last.
        std::size_t end = lead.size();
        while (end > from && !isLineEnd(lead[end - 1])) --end;
        const bool found = end > from;
        if (found) {
            const bool cr = lead[end - 1] == u'\r';
            lead.erase(from, end - from);
            if (cr && from > 0 && lead[from - 1] == u'\n') lead.erase(--from, 1);
        }
        std::reverse(lead.begin() + std::ptrdiff_t(from), lead.end());
        if (found) break;
        if (lead.size() >= kept) {
            cut = true;
            break;
        }
        at = stepBack(at);
    }
    std::reverse(lead.begin(), lead.end());
    return true;
}

// trailOf from `start` on, stopped once `kept` characters are had.
bool keptTrail(Place start, std::size_t kept, std::u16string& trail, bool& cut) {
    trail.clear();
    trail.reserve(kept);
    cut = false;
    for (Place at = start; at.node && at.node->getNodeType() != Node::DOCUMENT_NODE;) {
        const std::size_t from = trail.size();
        if (!writtenPartAt(at, kept, false, trail)) return false;
        const auto end = std::find_if(trail.begin() + std::ptrdiff_t(from), trail.end(), isLineEnd);
        if (end != trail.end()) {
            trail.erase(end, trail.end());
            return true;
        }
        if (trail.size() >= kept) {
            cut = true;
            return true;
        }
        at = stepOn(at);
    }
    return true;
}

// Writes the holder's children from `from` to `to` (excluded) and, with `text`, their characters.
bool writeRun(const Node* holder, int from, int to, std::u16string& out, std::u16string* text) {
    for (int i = from; i < to; ++i) {
        const Node* child = holder->getChildNode(i);
        if (!writeWhole(child, out)) return false;
        if (text) appendShown(child, *text);
    }
    return true;
}

// A run the nodes around it cannot tell: changedLines answers.
ChangedRun notListed() {
    ChangedRun run;
    run.inPage = true;
    return run;
}

}  // namespace

ChangedRun changedRun(Document* document, bool withText, std::size_t kept) {
    ChangedRun run;
    std::vector<Node*> own, parents;
    ZynUndoLog::openStepChanges(document, own, parents);
    Node* holder = holderOf(document, own, parents);
    if (!holder) {
        run.ok = true;
        return run;
    }
    run.inPage = true;
    // Raw content is written by its element as a whole.
    if (holder->isElement() &&
        zynElementHasFlag(static_cast<Element*>(holder)->getElementID(), EFLAG_RAWTEXT | EFLAG_RCDATA))
        return run;
    // Children no change lies in keep their order and writing: the run starts after the
    // untouched children at the front in both trees and ends before those at the back.
    int first = 0, last = 0;
    touchedChildren(holder, own, first, last);
    const int afterCount = holder->getChildLength();
    int head = last < 0 ? afterCount : first;
    int tail = last < 0 ? afterCount : afterCount - 1 - last;
    bool written = true;
    int beforeCount = 0;
    document->lookBeforeOpenStep([&] {
        int firstBefore = 0, lastBefore = 0;
        touchedChildren(holder, own, firstBefore, lastBefore);
        beforeCount = holder->getChildLength();
        if (lastBefore >= 0) {
            head = std::min(head, firstBefore);
            tail = std::min(tail, beforeCount - 1 - lastBefore);
        }
        head = std::min(head, beforeCount);
        tail = std::min(tail, beforeCount - head);
        written = writeRun(holder, head, beforeCount - tail, run.before, withText ? &run.textBefore : nullptr);
    });
    if (!written || head + tail > afterCount ||
        !writeRun(holder, head, afterCount - tail, run.after, withText ? &run.textAfter : nullptr))
        return notListed();
    const Place leadStart = head > 0 ? Place{holder->getChildNode(head - 1), true} : Place{holder, false};
    const Place trailStart =
        afterCount - tail < afterCount ? Place{holder->getChildNode(afterCount - tail), false} : Place{holder, true};
    if (!keptLead(leadStart, kept, run.lead, run.leadCut) || !keptTrail(trailStart, kept, run.trail, run.trailCut))
        return notListed();
    // A line end split across the run's edge (CR before it, LF in it) is left to the lines
    // read whole.
    for (const std::u16string* text : {&run.before, &run.after}) {
        if (!text->empty() && (text->front() == u'\n' || text->back() == u'\r')) return notListed();
    }
    run.holder = holder;
    run.from = head;
    run.to = afterCount - tail;
    run.ok = true;
    return run;
}

Node* openStepHolder(Document* document) {
    std::vector<Node*> own, parents;
    ZynUndoLog::openStepChanges(document, own, parents);
    return holderOf(document, own, parents);
}

bool writtenChildren(const Node* holder, int from, int to, std::u16string& out) {
    return holder && from >= 0 && to <= holder->getChildLength() && writeRun(holder, from, to, out, nullptr);
}

}  // namespace zynedit
