// Shared steps of wrapping and unwrapping the selection (editing/Wrap*.cpp): the classes of
// the wanted kind, the paragraph kinds, splitting the texts at the selection's edges and
// setting the selection back. Internal to the toolbox.
#pragma once

#include "editing/DomUtil.h"
#include "platform/dom/NodeCast.h"

namespace zyn_wrap {

// The classes of a kind that the wrapping steps decide on.
struct WrapKind {
    bool empty = false;       // an element without content (IMG, BR, ...) or an object
    bool inlineFmt = false;   // inline formatting, the link included
    bool block = false;       // a paragraph-level block
};
WrapKind kindOf(int elementId);

// The paragraph kinds in search order: H1 to H6, P, BLOCKQUOTE, ADDRESS, PRE.
extern const int kParagraphIds[10];
// The nearest paragraph at or above the node.
Element* paragraphAround(Node* node);

using zyndom::asElement;
using zyndom::asText;
inline bool isKind(const Node* n, int elementId) {
    return n && n->isElement() && static_cast<const Element*>(n)->getElementID() == elementId;
}
inline bool isEmptyText(const Node* n) {
    return n && n->isText() && static_cast<const Text*>(n)->getLength() == 0;
}
using zyndom::endOffsetOf;

// A position of the selection, holding its node.
struct Pos {
    NodeRef node;
    int offset = 0;
    Node* get() const { return node.get(); }
};

// The selection's two ends after the edge texts were split (S, so, E, eo), and what the
// split made: the text after the selection (null when nothing was split off there).
struct Edges {
    Pos start;
    Pos end;
    NodeRef after;
};

// Splits the texts at the selection's two ends so that the start text begins and the end
// text ends exactly at the selection; the offsets follow. A text already cut at an end is
// not split. `atStart` / `atEnd` choose the ends.
void splitEdges(DomUtil& du, Edges& edges, bool atStart = true, bool atEnd = true);
// Reads the document's first selection into `edges`; false without one.
bool readSelection(DomUtil& du, Edges& edges, bool& collapsed);

// The real ends of a selection (text or childless node, or the child at an element
// position), with their offsets, and their common ancestor with its two children on the
// way to each end.
struct RealEnds {
    NodeRef start;
    int startOffset = 0;
    NodeRef end;
    int endOffset = 0;
    NodeRef common;
    NodeRef startChild;
    NodeRef endChild;
};
void resolveEnds(DomUtil& du, const Edges& edges, RealEnds& ends);

// Selects (start, so) to (end, eo) with the offsets brought into their nodes; erases the
// selection when an end is missing or out of the page.
void selectClamped(DomUtil& du, Node* start, int so, Node* end, int eo);

// The next element or text sibling (the walk step of the selection commands).
Node* nextWalkNode(Node* node);

// The wrapper's next copy: a shallow copy of the same kind and attributes, but for the
// identity (ID, an anchor's NAME) that the wrapper placed before it keeps.
Element* freshCopy(DomUtil& du, Element* wrapper);

// Runs the wrap step (DomUtil::insertToContainedNode) over `from` and its following element
// and text siblings, up to and including `last` (null: to the last sibling), with `wrapper`
// as the first wrapper. Selection ends (`edges`) and real ends (`ends`) follow a paragraph
// that a step retagged. The last, unplaced copy is deleted unless it is `keep` (an element
// the caller gave, which then stays the caller's). Answers the first wrapper placed, else
// the first retagged paragraph, else null.
Element* walkWrap(DomUtil& du, Node* from, Node* last, Element* wrapper, Element* keep,
                  Edges& edges, RealEnds& ends, bool breakBlocks);

// How a new element went in at a single selected node.
struct Placement {
    Element* result = nullptr;  // the element placed (or the first wrapper of a walk)
    bool walked = false;        // the node's children were wrapped one by one
    bool elsewhere = false;     // the wrapper went around an ancestor of the node
};
// Puts a new element of the kind (or `given`) at the single selected node: around it when
// both content checks allow, else around its children, else into it, else at the range
// (so, eo) of it. With `preRule` a wrapper that an enclosing PRE refuses is dropped.
Placement placeAtNode(DomUtil& du, int kind, Element* given, Edges& edges, RealEnds& ends,
                      bool setCursor, bool preRule);

// Selects the content of an element made or changed. With `holdingRule` the ends are the
// children that hold its first and last layout nodes; otherwise those nodes' own places
// when they are its children (its whole content when not). With `setCursor` the caret goes
// to the end of that content.
void selectContent(DomUtil& du, Element* result, bool holdingRule, bool setCursor);

// The layout cursor after a command: without one it goes to (E, eo); on the start node it
// goes to (S, so), on the end node to (E, eo) (nothing moves when both ends are one node).
void placeCursorAtSide(DomUtil& du, Node* s, int so, Node* e, int eo);

}  // namespace zyn_wrap
