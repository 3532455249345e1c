// Shared steps of wrapping and unwrapping the selection.
#include "editing/WrapSupport.h"

#include "platform/dom/ElementTable.h"
#include "platform/domutil/DomUtShownPath.h"

#include <algorithm>

namespace zyn_wrap {

// Carries a selection through a wrap or unwrap and puts it back afterwards. The selection is read
// into edges, the edge texts are cut so the selected part stands alone, and the edges are then
// resolved to real nodes with their common ancestor. A wrapper is placed at one node or walked
// across several, and the selection and caret are set on the outcome. Edges and ends are updated
// in place as the tree changes, so resolving must follow splitting, and later steps must use the
// updated values.
const int kParagraphIds[10] = {EID_H1, EID_H2, EID_H3,         EID_H4,      EID_H5,
                               EID_H6, EID_P,  EID_BLOCKQUOTE, EID_ADDRESS, EID_PRE};

// The three flags are tested separately, so a kind may have several of them or none.
WrapKind kindOf(int elementId) {
    unsigned cls = DomUtBase::getElementType(elementId);
    WrapKind kind;
    kind.empty = (cls & (DomUtBase::ELEMTYPE_EMPTY | DomUtBase::ELEMTYPE_EMPTY_TYPE2)) != 0;
    kind.inlineFmt = (cls & (DomUtBase::ELEMTYPE_TEXT_ATTRIBUTE | DomUtBase::ELEMTYPE_TEXT_ATTRIBUTE_EX |
                             DomUtBase::ELEMTYPE_TEXT_LGC_ATTRIBUTE | DomUtBase::ELEMTYPE_LINK)) != 0;
    kind.block = (cls & DomUtBase::ELEMTYPE_BLOCK) != 0;
    return kind;
}

Element* paragraphAround(Node* node) {
    // The count must stay equal to the length of kParagraphIds when an id is added or removed.
    return DomUtBaseCore::isTagExistEx(kParagraphIds, 10, node, true, false);
}

bool readSelection(DomUtil& du, Edges& edges, bool& collapsed) {
    const Document::Selection* sel = du.getFirstSelection();
    collapsed = false;
    if (!sel || !sel->getStartNode() || !sel->getEndNode()) return false;
    edges.start.node.reset(sel->getStartNode());
    edges.start.offset = sel->getStartOffset();
    edges.end.node.reset(sel->getEndNode());
    edges.end.offset = sel->getEndOffset();
    // The same edges may be read a second time, so a tail left by an earlier split is dropped.
    edges.after.reset();
    collapsed = sel->isCollapsed();
    return true;
}

// The start is cut first and the end offset is corrected before the end is cut. For "abcdef" from
// 2 to 5, "ab" is split off, the offsets become 0 and 3, and then "f" is split off. The edge nodes
// themselves stay the selected part.
void splitEdges(DomUtil& du, Edges& edges, bool atStart, bool atEnd) {
    Node* s = edges.start.get();
    Node* e = edges.end.get();
    if (Text* text = asText(s); atStart && text && edges.start.offset > 0) {
        int so = std::min(edges.start.offset, text->getLength());
        if (Text* head = du.splitText(text, so, true)) {
            int cut = head->getLength();  // the split may step over a reference's mark
            if (s == e) edges.end.offset = std::max(0, edges.end.offset - cut);
            edges.start.offset = 0;
            // The end may be a child position in the text's parent; the new head adds a child
            // before it, so position 1 becomes 2.
            if (text->getParentNode() && text->getParentNode() == e) edges.end.offset += 1;
        }
    }
    if (Text* text = asText(e); atEnd && text) {
        int eo = std::max(0, edges.end.offset);
        // An end already at the text's full length needs no cut, and edges.after stays empty.
        if (eo < text->getLength()) {
            if (Text* tail = du.splitText(text, eo, false)) {
                edges.after.reset(tail);
                edges.end.offset = text->getLength();
            }
        }
    }
}

void resolveEnds(DomUtil& du, const Edges& edges, RealEnds& ends) {
    int so = 0, eo = 0;
    ends.start.reset(du.getRealNode(edges.start.get(), edges.start.offset, &so, false));
    ends.end.reset(du.getRealNode(edges.end.get(), edges.end.offset, &eo, true));
    ends.startOffset = so;
    ends.endOffset = eo;
    Node* startChild = nullptr;
    Node* endChild = nullptr;
    Node* common = nullptr;
    // If either end has no real node, the common ancestor and both children stay null, which
    // callers must check.
    if (Document* doc = du.getDocument(); doc && ends.start && ends.end)
        common = doc->getCommonAncestor(ends.start.get(), ends.end.get(), &startChild, &endChild);
    ends.common.reset(common);
    ends.startChild.reset(startChild);
    ends.endChild.reset(endChild);
}

void selectClamped(DomUtil& du, Node* start, int so, Node* end, int eo) {
    Document* doc = du.getDocument();
    if (!doc) return;
    // A node taken out of the document by the edit cannot be selected, so the selection is erased
    // instead.
    if (!start || !end || start->getAncestorDocument() != doc || end->getAncestorDocument() != doc) {
        doc->eraseSelections();
        return;
    }
    // Offsets may date from before the tree changed, so they are brought into range rather than
    // refused.
    so = std::clamp(so, 0, endOffsetOf(start));
    eo = std::clamp(eo, 0, endOffsetOf(end));
    if (!doc->select(start, so, end, eo, false)) doc->eraseSelections();
}

Node* nextWalkNode(Node* node) {
    static const int kTypes[2] = {Node::ELEMENT_NODE, Node::TEXT_NODE};
    return DomUtBaseCore::getNextNodeEx(node, kTypes, 2);
}

Element* freshCopy(DomUtil& du, Element* wrapper) {
    Element* copy = asElement(du.copyNode(wrapper, false, nullptr, nullptr));
    DomUtBase::removeIdentity(copy);
    return copy;
}

// Wraps the nodes from the first through the last, both included; a null last lets the walk run
// until there is no next node. The call on each node may swap the wrapper for another, and the
// first one swapped out is the result, or else the first retagged element.
Element* walkWrap(DomUtil& du, Node* from, Node* last, Element* wrapper, Element* keep,
                  Edges& edges, RealEnds& ends, bool breakBlocks) {
    Element* firstWrapper = nullptr;
    Element* firstRetagged = nullptr;
    NodeRef node(from);
    while (node && wrapper) {
        // The next node is read before the insertion, which can move this node to another place in
        // the tree.
        NodeRef next(nextWalkNode(node.get()));
        const bool isLast = node.get() == last;
        Element* used = wrapper;
        Node* was = nullptr;  // only compared with held nodes: it may be freed already
        Node* now = nullptr;
        du.insertToContainedNode(node.get(), &wrapper, &was, &now, ends.start.get(),
                                 ends.end.get(), breakBlocks);
        if (wrapper != used && !firstWrapper) firstWrapper = used;
        if (was && now) {
            if (!firstRetagged) firstRetagged = asElement(now);
            // A retagged node is replaced by a new one, so each held reference to the old node is
            // moved over before later steps use it.
            for (NodeRef* ref : {&edges.start.node, &edges.end.node, &ends.start, &ends.end,
                                 &ends.common, &ends.startChild, &ends.endChild})
                if (ref->get() == was) ref->reset(now);
            if (node.get() == was) node.reset(now);
        }
        if (isLast) break;
        node = next;
    }
    // A spare wrapper that never got a parent is deleted here, except the caller's own element,
    // passed as keep.
    if (wrapper && wrapper != keep && !wrapper->getParentNode()) du.deleteNodes(wrapper);
    return firstWrapper ? firstWrapper : firstRetagged;
}

// Tries the places in order: around the node, through its children, inside it, and last an
// insertion at the offsets. A wrapper made here is deleted when it finds no place, while a given
// one is left to the caller.
Placement placeAtNode(DomUtil& du, int kind, Element* given, Edges& edges, RealEnds& ends,
                      bool setCursor, bool preRule) {
    Placement placement;
    Node* node = ends.start.get();
    if (!node) return placement;
    Element* w = given ? given : du.createElementbyId(kind);
    if (!w) return placement;
    auto drop = [&] {
        if (w != given && !w->getParentNode()) du.deleteNodes(w);
    };
    Node* parent = node->getParentNode();
    if (parent && parent->canContain(w) && w->canContain(node)) {
        Node* placed = nullptr;
        if (du.insertParentEx(node, w, &placed)) {
            placement.result = w;
            // The wrapper may have gone around a node other than the one asked for; callers then
            // leave the selection on the original content.
            placement.elsewhere = placed != node;
        } else {
            drop();
        }
        return placement;
    }
    if (node->hasChildNodes()) {
        // Set even when the walk yields nothing, so callers keep the selection on the edges, which
        // the walk has updated.
        placement.walked = true;
        placement.result = walkWrap(du, node->getFirstChild(), nullptr, w, given, edges, ends, false);
        return placement;
    }
    if (node->canContain(w) && node->appendChild(w)) {
        placement.result = w;
        return placement;
    }
    if (preRule) {
        if (Element* pre = du.isTagExist(EID_PRE, node, true); pre && !pre->canContain(w)) {
            drop();
            return placement;
        }
    }
    placement.result = du.insertElement(node, ends.startOffset, ends.endOffset, w, setCursor, true);
    if (!placement.result) drop();
    return placement;
}

void selectContent(DomUtil& du, Element* result, bool holdingRule, bool setCursor) {
    if (!result) return;
    const int count = result->getChildLength();
    // The layout nodes as the view shows them when nothing above the element hides it (an
    // element without children selects nothing either way). Under a hidden ancestor there are
    // none, and the answer is the one below for none: read the ancestors, as many as the page
    // nests, only when the nodes found give another.
    Node* first = DomUtBase::getFirstLayoutNodeInside(result);
    Node* last = first ? DomUtBase::getLastLayoutNodeInside(result) : nullptr;
    const int hiddenEo = holdingRule ? 0 : count;
    int so = 0;
    int eo = 0;
    if (holdingRule) {
        // A shown leaf may lie deep inside a child, so the child holding it counts. With the first
        // leaf in child 1 and the last in child 2, the range is 1 to 3.
        auto holds = [](Node* child, Node* leaf) {
            return child == leaf || child->isAncestorOf(leaf);
        };
        if (first && first != result)
            for (int i = 0; i < count; ++i)
                if (holds(result->getChildNode(i), first)) {
                    so = i;
                    break;
                }
        if (last && last != result)
            for (int i = count - 1; i >= 0; --i)
                if (holds(result->getChildNode(i), last)) {
                    eo = i + 1;
                    break;
                }
    } else {
        // Here only a leaf that is a direct child narrows the range; a deeper one leaves that side
        // at 0 or at the child count.
        so = first && first->getParentNode() == result ? first->getChildIndex() : 0;
        eo = last && last->getParentNode() == result ? std::min(last->getChildIndex() + 1, count)
                                                      : count;
    }
    if (first && (so != 0 || eo != hiddenEo) && !DomUtShownPath::shownAbove(result)) {
        so = 0;
        eo = hiddenEo;
    }
    if (eo < so) eo = so;
    selectClamped(du, result, so, result, eo);
    // The end is tried first, and the start serves when no caret can be set there.
    if (setCursor && !du.setLayoutCursor(result, eo)) du.setLayoutCursor(result, so);
}

// Without a caret, one is set at the end. A caret on an edge node moves to that edge's offset, but
// when both edges share a node its side is unclear and it stays put.
void placeCursorAtSide(DomUtil& du, Node* s, int so, Node* e, int eo) {
    int offset = 0;
    Node* caret = du.getLayoutCursor(&offset);
    if (!caret) {
        du.setLayoutCursor(e, eo);
        return;
    }
    if (s == e) return;
    if (caret == s) du.setLayoutCursor(s, so);
    else if (caret == e) du.setLayoutCursor(e, eo);
}

}  // namespace zyn_wrap
