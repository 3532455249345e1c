// DomUtil: taking an element kind away from the selected content (deleteTagFromSelection).
#include "editing/WrapSupport.h"

#include "editing/NodePlacement.h"

#include <vector>

using namespace zyn_wrap;

namespace {

// Where an element end of the selection stands once the elements of the kind around it
// are gone: climbing from the node while the elements are of the kind, the element where
// the climb stopped and the place of the last climbed child. False when the node itself is
// not of the kind.
bool climbOutOfKind(Node* node, int kind, Pos& out) {
    Node* lastClimbed = nullptr;
    Node* n = node;
    while (n && isKind(n, kind)) {
        lastClimbed = n;
        n = n->getParentNode();
    }
    if (!lastClimbed || !n) return false;
    out.node.reset(n);
    out.offset = DomUtBaseCore::getPosFromNode(lastClimbed);
    return true;
}

}  // namespace

Node* DomUtil::deleteTagFromSelection(int elementId, bool setCursor) {
    Document* doc = getDocument();
    if (!doc || elementId <= 0) return nullptr;
    Edges edges;
    bool collapsed = false;
    if (!readSelection(*this, edges, collapsed)) return nullptr;
    if (collapsed) {
        if (setCursor) setLayoutCursor(edges.start.get(), edges.start.offset);
        return nullptr;
    }

    Pos newStart, newEnd;
    bool hasNewStart = false, hasNewEnd = false;

    // The edges: texts are split at the selection, element ends climb out of the kind.
    if (edges.start.get()->isText()) splitEdges(*this, edges, true, false);
    else hasNewStart = climbOutOfKind(edges.start.get(), elementId, newStart);
    if (edges.end.get()->isText()) {
        splitEdges(*this, edges, false, true);
        if (setCursor && edges.after) setLayoutCursor(edges.after.get(), 0);
    } else {
        hasNewEnd = climbOutOfKind(edges.end.get(), elementId, newEnd);
    }
    RealEnds ends;
    resolveEnds(*this, edges, ends);

    // Elements of the kind around the selection are broken at its edges and removed there.
    if (kindOf(elementId).inlineFmt && ends.common) {
        Node* common = ends.common.get();
        const bool sideChild = common == ends.startChild.get() || common == ends.endChild.get();
        const bool endNode = common == ends.start.get() || common == ends.end.get();
        Element* found = isTagExist(elementId, common, !(sideChild && endNode));
        for (int guard = 0; found && guard < 10000; ++guard) {
            NodeRef hold(found);
            Node* startSide = ends.startChild.get() == common ? ends.start.get() : ends.startChild.get();
            Node* endSide = ends.endChild.get() == common ? ends.end.get() : ends.endChild.get();
            breakTree(found, startSide, nullptr, false);
            breakTree(found, nullptr, endSide, false);
            deleteElement(common, elementId, false);
            if (found == common) {
                newStart = Pos{ends.start, ends.startOffset};
                newEnd = Pos{ends.end, ends.endOffset};
                hasNewStart = hasNewEnd = true;
            }
            Element* again = isTagExist(elementId, common, true);
            if (!again || again == common || again == found) break;
            found = again;
        }
        // The tree changed: the way from the common ancestor to the ends is read again.
        RealEnds fresh = ends;
        Node* startChild = nullptr;
        Node* endChild = nullptr;
        fresh.common.reset(doc->getCommonAncestor(ends.start.get(), ends.end.get(), &startChild,
                                                  &endChild));
        fresh.startChild.reset(startChild);
        fresh.endChild.reset(endChild);
        ends = fresh;
    }

    // Elements of the kind inside the selection.
    if (ends.start && ends.start.get() == ends.end.get() && ends.start->isElement() &&
        ends.start->hasChildNodes() && !isKind(ends.start.get(), elementId)) {
        // One element selected whole (a table, a row, a paragraph between nodes): the kind
        // goes from everything inside it; the selection stays where it was.
        Node* only = ends.start.get();
        Node* start = only;
        Node* end = only;
        deleteFromContainedNode(only, elementId, &start, &end);
    } else if (ends.start && ends.start.get() == ends.end.get()) {
        if (_deleteElementEx(ends.start.get(), ends.startOffset, ends.endOffset, elementId)) {
            newStart = Pos{ends.start, ends.startOffset};
            newEnd = Pos{ends.start, ends.endOffset};
            hasNewStart = hasNewEnd = true;
        }
    } else if (ends.start && ends.end && ends.startChild && ends.endChild) {
        Node* start = ends.start.get();
        Node* end = ends.end.get();
        NodeRef holdStart(start), holdEnd(end);
        NodeRef node(ends.startChild.get());
        Node* last = ends.endChild.get();
        while (node) {
            NodeRef next(nextWalkNode(node.get()));
            const bool isLast = node.get() == last;
            deleteFromContainedNode(node.get(), elementId, &start, &end);
            holdStart.reset(start);
            holdEnd.reset(end);
            if (isLast) break;
            node = next;
        }
        if (start && start->getAncestorDocument() == doc) {
            newStart = Pos{NodeRef(start), ends.startOffset};
            hasNewStart = true;
        }
        if (end && end->getAncestorDocument() == doc) {
            newEnd = Pos{NodeRef(end), ends.endOffset};
            hasNewEnd = true;
        }
    }

    // The selection covers the same content without the kind.
    if (hasNewStart && hasNewEnd) {
        int eo = newEnd.offset;
        if (newStart.get() == newEnd.get() && newStart.offset == eo) ++eo;
        selectClamped(*this, newStart.get(), newStart.offset, newEnd.get(), eo);
    } else if (hasNewEnd) {
        selectClamped(*this, edges.start.get(), edges.start.offset, newEnd.get(), newEnd.offset);
    } else if (hasNewStart) {
        selectClamped(*this, newStart.get(), newStart.offset, edges.end.get(), edges.end.offset);
    } else {
        selectClamped(*this, edges.start.get(), edges.start.offset, edges.end.get(),
                      edges.end.offset);
    }
    return nullptr;
}

Node* DomUtil::deleteTagFromSelection(Element* element, bool setCursor) {
    if (!element) return nullptr;
    return deleteTagFromSelection(element->getElementID(), setCursor);
}

bool DomUtil::deleteFromContainedNode(Node* top, int elementId, Node** start, Node** end) {
    Document* doc = getDocument();
    if (!doc || !top || !start || !end || !*start || !*end) return false;

    // Where the nodes lie against the ends, each from its parent's place (the walk goes down
    // the tree); the marks follow the ends as they move.
    NodePlacement toStart(doc, *start);
    NodePlacement toEnd(doc, *end);

    // A node whose children are handled before the node itself; the walk keeps its own
    // stack, so that a nesting of any depth is safe.
    struct Frame {
        NodeRef node;
        std::vector<NodeRef> children;
        size_t next = 0;
        int cs = 0;
        int ce = 0;
        bool stop = false;
    };
    std::vector<Frame> stack;
    // Takes the node into the walk when it holds part of the selection.
    auto enter = [&](Node* node) {
        if (Element* element = asElement(node)) {
            if (element->isRollOver()) return;
        } else if (Text* text = asText(node)) {
            if (text->getLength() == 0) return;
        } else {
            return;
        }
        Frame frame;
        frame.node.reset(node);
        frame.cs = toStart.compare(node, *start);
        frame.ce = toEnd.compare(node, *end);
        const bool inside = frame.cs > 0 && frame.ce < 0;
        if (!inside && frame.cs != 0 && frame.ce != 0) return;
        for (Node* child = node->getFirstChild(); child; child = child->getNextSibling())
            frame.children.emplace_back(child);
        stack.push_back(std::move(frame));
    };

    // The step on a node once its children are done.
    auto finish = [&](Node* node, int cs, int ce) -> bool {
        const bool inside = cs > 0 && ce < 0;
        const bool holdsStart = cs == 0;
        const bool holdsEnd = ce == 0;
        if (!isKind(node, elementId) || !node->getParentNode()) return false;

        // The selection's ends never stay on an element that goes.
        auto moveEndsOff = [&] {
            if (*start == node) *start = node->getFirstChild() ? node->getFirstChild() : node->getParentNode();
            if (*end == node) *end = node->getLastChild() ? node->getLastChild() : node->getParentNode();
        };
        if (inside) {
            moveEndsOff();
            return deleteOnlySpecifiedNode(node, true);
        }
        if (holdsStart) {
            // What lies before the start keeps the kind; with both ends, so does what follows
            // the end.
            if (node->isAncestorOf(*start)) breakTree(node, *start, nullptr, false);
            if (holdsEnd && node->isAncestorOf(*end)) breakTree(node, nullptr, *end, false);
            moveEndsOff();
            return deleteOnlySpecifiedNode(node, true);
        }
        if (node->isAncestorOf(*end)) breakTree(node, nullptr, *end, false);
        moveEndsOff();
        if (Node* first = node->getFirstChild()) moveNodeBefore(node, first, nullptr, true);
        if (node->getParentNode()) deleteNodes(node);
        return true;
    };

    // The children first. An end that is an element (a selection made between nodes, as
    // select-all and whole rows or tables make) is selected with its content: its children
    // are taken as well. Past the end nothing is touched.
    enter(top);
    bool result = false;
    while (!stack.empty()) {
        Frame& frame = stack.back();
        if (frame.stop || frame.next >= frame.children.size()) {
            NodeRef node = frame.node;
            const int cs = frame.cs, ce = frame.ce;
            stack.pop_back();
            const bool done = finish(node.get(), cs, ce);
            if (stack.empty()) result = done;
            continue;
        }
        NodeRef child = frame.children[frame.next++];
        if (child->getParentNode() != frame.node.get()) continue;
        if (child.get() == *end && isKind(child.get(), elementId)) frame.stop = true;
        enter(child.get());
    }
    return result;
}

bool DomUtil::_deleteElementEx(Node* node, int startOffset, int endOffset, int elementId) {
    if (!node) return false;
    NodeRef hold(node);
    bool split = false;
    if (Text* text = asText(node); text && startOffset == 0 && endOffset == text->getLength()) {
        if (Element* around = isTagExist(elementId, node, false)) {
            breakTree(around, node, nullptr, false);
            breakTree(around, nullptr, node, false);
            split = true;
        }
    }
    removeElement(node, elementId, false, true);
    return split;
}
