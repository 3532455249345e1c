// eAttr::HTMLRange: the target an attribute page or panel works on. For a target in the
// tree, start and end are the target node itself; for a node about to be inserted, start is
// the new node and end the place where it will go (the caret). `level` climbs that many
// element levels above the element that holds the target (0: that element itself).
//
// eAttr::Ai::BookCore: the common part of the host's attribute books; a book is opened for a
// range by the host's eAttr::BookshopIF and edits its target (the books themselves are the
// controls', controls/AttrBook.h).
#pragma once

#include "platform/dom/Range.h"

class CWnd;
class Comment;
class Element;
class Node;
class ProcessingInstruction;

namespace eAttr {

class HTMLRange {
public:
    HTMLRange(const dom::Range& start, const dom::Range& end, int level)
        : start(start), end(end), level(level) {}
    HTMLRange(const HTMLRange& other) = default;
    HTMLRange& operator=(const HTMLRange& other) = default;
    ~HTMLRange() = default;

    const dom::Range& getStart() const { return start; }
    const dom::Range& getEnd() const { return end; }
    int getLevel() const { return level; }

    // The start position's node.
    Node* getTargetNode() const { return start.getNode(); }
    // The nearest comment (processing instruction) at or above the target node, or null.
    Comment* getTargetComment() const;
    ProcessingInstruction* getTargetProcessingInstruction() const;
    // The element the panel works on: for the document, its HEAD; else the nearest element
    // at or above the target, climbed `level` element levels up. Null when there is none.
    Element* getTargetElement() const;
    // For a target in the tree, the element above the one that holds it; for a new node,
    // the nearest element at or above its insertion place. Null when there is none.
    Element* getParentElement() const;

private:
    dom::Range start;
    dom::Range end;
    int level = 0;
};

namespace Ai {

class BookCore {
public:
    virtual ~BookCore() = default;
    // Shows the host's attribute page for the target; true when the user changed it.
    virtual bool edit(CWnd* parent) = 0;
};

}  // namespace Ai
}  // namespace eAttr
