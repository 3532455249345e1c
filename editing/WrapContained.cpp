// DomUtil: the wrap step on one node of the selection (insertToContainedNode) and the
// attribute climb of the wrapping commands.
#include "editing/WrapSupport.h"

#include "editing/NodePlacement.h"

#include "platform/dom/ElementTable.h"

#include <vector>

using namespace zyn_wrap;

namespace {

// The sibling before the node, looking back over empty texts.
Node* previousOverEmptyTexts(Node* node) {
    static const int kTypes[2] = {Node::ELEMENT_NODE, Node::TEXT_NODE};
    Node* prev = DomUtBaseCore::getPreviousNodeEx(node, kTypes, 2);
    while (prev && isEmptyText(prev)) prev = DomUtBaseCore::getPreviousNodeEx(prev, kTypes, 2);
    return prev;
}

// A previous sibling that the node may join instead of getting a wrapper of its own: an
// element of the wrapper's kind with the same attributes. Joining moves every node between
// them into it as well, so a node it cannot hold (a stray DOCTYPE) keeps the node out: the
// node gets a wrapper of its own and the page keeps its order.
Element* joinableBefore(Node* node, const Element* wrapper) {
    Element* prev = asElement(previousOverEmptyTexts(node));
    if (!prev || prev->getElementID() != wrapper->getElementID()) return nullptr;
    if (!DomUtBaseCore::isSameAttribute(prev, wrapper)) return nullptr;
    for (Node* between = prev->getNextSibling(); between && between != node; between = between->getNextSibling())
        if (!prev->canContain(between)) return nullptr;
    return prev;
}

}  // namespace

bool DomUtil::insertToContainedNode(Node* top, Element** wrapper, Node** topReplaced,
                                    Node** topReplacement, Node* topStart, Node* topEnd, bool breakBlocks) {
    if (topReplaced) *topReplaced = nullptr;
    if (topReplacement) *topReplacement = nullptr;
    Document* doc = getDocument();
    if (!doc || !top || !wrapper || !*wrapper || !topStart || !topEnd) return false;

    // Where the nodes lie against the start and the end, each from its parent's place (the
    // walk goes down the tree); the marks follow a retagged paragraph.
    NodePlacement toStart(doc, topStart);
    NodePlacement toEnd(doc, topEnd);

    // The step on one node, given the current start and end. It either acts (or finds the
    // node outside the selection) and answers, or sets `descend`: the node's children are
    // then handled one by one.
    auto stepOn = [&](Node* node, Node* start, Node* end, Node** replaced, Node** replacement,
                      bool& descend) -> bool {
        descend = false;
        if (!*wrapper) return false;
        if (Text* text = asText(node)) {
            if (text->getLength() == 0 || isBlankBetweenBlocks(text)) return false;
        } else if (!node->isElement()) {
            return false;
        }
        NodeRef holdNode(node), holdStart(start), holdEnd(end);
        const int kind = (*wrapper)->getElementID();
        const WrapKind wrapKind = kindOf(kind);
        const int cs = toStart.compare(node, start);
        const int ce = toEnd.compare(node, end);
        Node* parent = node->getParentNode();
        const bool fits = parent && parent->canContain(*wrapper) && (*wrapper)->canContain(node);

        // Wraps the node in the current wrapper and takes a fresh copy for the next run.
        auto wrapNode = [&](Node* target) -> bool {
            Element* used = *wrapper;
            if (!insertParent(target, used)) return false;
            *wrapper = freshCopy(*this, used);
            return true;
        };
        // Retags the paragraph around the node to the wrapper's kind and reports the change.
        auto retagParagraph = [&](Element* paragraph) -> bool {
            if (!paragraph || paragraph->getElementID() == kind) return false;
            Element* fresh = replaceTag(paragraph->getElementID(), kind, paragraph, true, false);
            if (!fresh) return false;
            if (replaced) *replaced = paragraph;
            if (replacement) *replacement = fresh;
            return true;
        };
        // An A wrapper over an A: the link's attributes are brought up to date.
        auto updateLink = [&]() -> bool {
            if (kind != EID_A || !isKind(node, EID_A)) return false;
            Element* link = static_cast<Element*>(node);
            if (link->isRollOver()) {
                for (const char16_t* name : {u"HREF", u"TARGET", u"NAME"}) {
                    std::u16string value = (*wrapper)->getAttribute(name);
                    if (!value.empty()) link->setAttribute(name, value);
                }
            } else {
                copyAttribute(*wrapper, link, true, true);
            }
            return true;
        };

        // An element that already is the format (its kind with the same attributes) stays as it
        // is: a wrapper directly around it would nest the format, and the button could never
        // take it off again. What follows may join it.
        auto isFormatAlready = [&](Node* n) {
            return wrapKind.inlineFmt && kind != EID_A && isKind(n, kind) &&
                   DomUtBaseCore::isSameAttribute(static_cast<Element*>(n), *wrapper);
        };

        if (cs > 0 && ce < 0) {
            // Strictly inside the selection.
            if (fits) {
                if (Element* prev = joinableBefore(node, *wrapper))
                    return moveNodeParent(prev, prev->getNextSibling(), node, false);
                if (isFormatAlready(node)) return false;
                return wrapNode(node);
            }
            if (wrapKind.block) return retagParagraph(paragraphAround(node));
            if (updateLink()) return true;
        } else if (cs == 0 || ce == 0) {
            // The node holds the start or the end (or both).
            if (fits && isFormatAlready(node)) return false;
            if (fits) {
                const bool holdsStart = cs == 0;
                const bool holdsEnd = ce == 0;
                const bool endInKind = isTagExist(kind, end, true) != nullptr;
                bool wrappedHere = false;
                if (holdsStart && !isTagExist(kind, start, true)) {
                    NodeRef before;
                    if (node->isAncestorOf(start)) before.reset(breakTree(node, start, nullptr, false));
                    if (ce <= 0 && wrapNode(node)) {
                        wrappedHere = true;
                        Element* placed = asElement(node->getParentNode());
                        if (before && placed) moveNodeBefore(placed, before.get(), before.get(), false);
                    }
                }
                if (holdsEnd && !holdsStart) {
                    NodeRef after;
                    if (!endInKind && node->isAncestorOf(end))
                        after.reset(breakTree(node, nullptr, end, false));
                    if (Element* prev = joinableBefore(node, *wrapper)) {
                        moveNodeParent(prev, prev->getNextSibling(), node, false);
                        if (after) moveNodeAfter(prev, after.get(), after.get(), false);
                    } else if (!endInKind && wrapNode(node)) {
                        Element* placed = asElement(node->getParentNode());
                        if (after && placed) moveNodeAfter(placed, after.get(), after.get(), false);
                    }
                }
                // Holding both: what follows the end leaves the new wrapper (only one put here:
                // moving it out of any other parent would carry text out of its paragraph).
                if (holdsStart && holdsEnd && wrappedHere && !endInKind && node->isAncestorOf(end)) {
                    NodeRef after(breakTree(node, nullptr, end, false));
                    Node* holder = node->getParentNode();
                    if (after && holder) moveNodeAfter(holder, after.get(), after.get(), false);
                }
                return true;
            }
            if (wrapKind.block) {
                Element* paragraph = paragraphAround(node);
                if (!paragraph || paragraph->getElementID() == kind || ce > 0) return false;
                if (breakBlocks) {
                    NodeRef hold(paragraph);
                    if (cs == 0) {
                        if (ce < 0 && paragraph->isAncestorOf(end))
                            breakTree(paragraph, nullptr, end, false);
                        if (paragraph->isAncestorOf(start)) breakTree(paragraph, start, nullptr, false);
                    } else if (paragraph->isAncestorOf(end)) {
                        breakTree(paragraph, nullptr, end, false);
                    }
                }
                return retagParagraph(paragraph);
            }
            if (updateLink()) return true;
        }

        // A node wholly before the start or after the end holds nothing of the selection.
        if ((cs < 0 && ce < 0) || (cs > 0 && ce > 0)) return false;

        // Neither rule acted: the children are handled one by one.
        descend = true;
        return false;
    };

    // The children are handled one by one, the start and end following a paragraph that a
    // child's step retagged; a node answers as its last child did. The walk keeps its own
    // stack, so that a nesting of any depth is safe.
    struct Frame {
        NodeRef node;
        std::vector<NodeRef> children;
        size_t next = 0;
        NodeRef start, end;
        Node* was = nullptr;  // the last paragraph a child's step replaced, and its replacement
        Node* now = nullptr;
        bool result = false;
        bool stop = false;
    };
    std::vector<Frame> stack;
    auto enter = [&](Node* node, Node* start, Node* end) {
        Frame frame;
        frame.node.reset(node);
        for (Node* child = node->getFirstChild(); child; child = child->getNextSibling())
            frame.children.emplace_back(child);
        frame.start.reset(start);
        frame.end.reset(end);
        stack.push_back(std::move(frame));
    };
    // A child of the frame answered.
    auto answered = [&](Frame& frame, bool result, Node* was, Node* now) {
        frame.result = result;
        if (was && now) {
            if (frame.start.get() == was) frame.start.reset(now);
            if (frame.end.get() == was) frame.end.reset(now);
            frame.was = was;
            frame.now = now;
        }
        if (!*wrapper) frame.stop = true;
    };

    bool descend = false;
    NodeRef holdTop(top);
    const bool result = stepOn(top, topStart, topEnd, topReplaced, topReplacement, descend);
    if (!descend) return result;
    enter(top, topStart, topEnd);
    for (;;) {
        Frame& frame = stack.back();
        while (frame.next < frame.children.size() && !frame.children[frame.next]->getParentNode())
            ++frame.next;  // taken away by an earlier step
        if (frame.stop || frame.next >= frame.children.size()) {
            const bool done = frame.result;
            Node* was = frame.was;
            Node* now = frame.now;
            stack.pop_back();
            if (stack.empty()) {
                if (was && now) {
                    if (topReplaced) *topReplaced = was;
                    if (topReplacement) *topReplacement = now;
                }
                return done;
            }
            answered(stack.back(), done, was, now);
            continue;
        }
        NodeRef child = frame.children[frame.next++];
        NodeRef start = frame.start, end = frame.end;
        Node* was = nullptr;
        Node* now = nullptr;
        const bool done = stepOn(child.get(), start.get(), end.get(), &was, &now, descend);
        if (descend)
            enter(child.get(), start.get(), end.get());
        else
            answered(stack.back(), done, was, now);
    }
}

bool DomUtil::insertToContainedNode(Node* node, Element** wrapper, Node* start, Node* end,
                                    bool breakBlocks) {
    // `was` may already be freed: it is only compared with nodes that are held.
    Node* was = nullptr;
    Node* now = nullptr;
    bool result = insertToContainedNode(node, wrapper, &was, &now, start, end, breakBlocks);
    Document* doc = getDocument();
    if (!doc || !was || !now) return result;
    // The selection ends and the caret that named the replaced node name its replacement.
    if (const Document::Selection* sel = doc->getSingleSelection()) {
        NodeRef s(sel->getStartNode()), e(sel->getEndNode());
        int so = sel->getStartOffset(), eo = sel->getEndOffset();
        bool moved = false;
        if (s.get() == was) s.reset(now), moved = true;
        if (e.get() == was) e.reset(now), moved = true;
        if (moved) selectClamped(*this, s.get(), so, e.get(), eo);
    }
    int offset = 0;
    if (getLayoutCursor(&offset) == was) setLayoutCursor(now, offset);
    return result;
}

Element* DomUtil::_isAttrExistIgnoreBreak(Element* model, Node* node, bool includeSelf,
                                          bool ignoreBreak) const {
    if (!model || !node || !model->hasAttributes()) return nullptr;
    std::vector<std::u16string> names = getAllAttributeName(model, false);
    for (Node* n = includeSelf ? node : node->getParentNode(); n; n = n->getParentNode()) {
        Element* element = asElement(n);
        if (!element) continue;
        bool all = true;
        for (const std::u16string& name : names)
            if (!element->hasAttribute(name)) {
                all = false;
                break;
            }
        if (all) return element;
        if (!ignoreBreak && !canElementBreak(element)) return nullptr;
    }
    return nullptr;
}
