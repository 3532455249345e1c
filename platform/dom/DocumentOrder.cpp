// Document order, positions, selections and cursors.
#include "platform/dom/Document.h"

#include "platform/dom/ElementTable.h"
#include "platform/dom/Entities.h"
#include "platform/dom/TreeOps.h"

#include <algorithm>
#include <utility>

namespace {

// The chain from the root down to the node.
std::vector<const Node*> pathOf(const Node* n) {
    // Built by climbing and then turned round, so the equal leading entries of two paths are their
    // shared ancestors. A null node gives an empty path.
    std::vector<const Node*> path;
    for (; n; n = n->getParentNode()) path.push_back(n);
    std::reverse(path.begin(), path.end());
    return path;
}

// Boundary points (container, offset) compared in document order: -1, 0 or 1.
int comparePoints(const Node* a, int ao, const Node* b, int bo) {
    // A negative offset counts as 0, the place before the first child or character.
    ao = std::max(ao, 0);
    bo = std::max(bo, 0);
    if (a == b) return ao < bo ? -1 : (ao > bo ? 1 : 0);
    auto pa = pathOf(a);
    auto pb = pathOf(b);
    // Points in different trees have no order: the answer is 1 whichever of them comes first in
    // the call.
    if (pa.front() != pb.front()) return 1;
    size_t i = 0;
    while (i < pa.size() && i < pb.size() && pa[i] == pb[i]) ++i;
    if (i == pa.size()) {
        // a holds b: compare a's offset with the index of a's child toward b.
        int idx = pb[i]->getChildIndex();
        // Offset ao is the gap before child number ao. With idx 2, offset 2 lies before that
        // child, so a's point comes first (-1), while offset 3 lies behind it (1).
        return ao <= idx ? -1 : 1;
    }
    if (i == pb.size()) {
        // The mirror case: a's point comes first only if b's gap lies behind the child that holds
        // a. With idx 2, bo 3 gives -1 and bo 2 gives 1.
        int idx = pa[i]->getChildIndex();
        return idx < bo ? -1 : 1;
    }
    // Neither holds the other: the paths part at i, below a shared parent, so the order of those
    // two siblings decides.
    return pa[i]->getChildIndex() < pb[i]->getChildIndex() ? -1 : 1;
}

}  // namespace

// A null node or nodes of different trees give 1 in both directions, so 1 alone does not prove
// that a follows b. Likewise 0 means the same node or one inside the other, not just equality.
int Document::compareNode(const Node* a, const Node* b) const {
    if (!a || !b) return 1;
    if (a == b) return 0;
    auto pa = pathOf(a);
    auto pb = pathOf(b);
    if (pa.front() != pb.front()) return 1;
    size_t i = 0;
    while (i < pa.size() && i < pb.size() && pa[i] == pb[i]) ++i;
    if (i == pa.size() || i == pb.size()) return 0;  // one holds the other
    return pa[i]->getChildIndex() < pb[i]->getChildIndex() ? -1 : 1;
}

// The out parameters are cleared first, so they hold null whenever the result is null.
Node* Document::getCommonAncestor(Node* a, Node* b, Node** startChild, Node** endChild) const {
    if (startChild) *startChild = nullptr;
    if (endChild) *endChild = nullptr;
    if (!a || !b) return nullptr;
    // The child of the common ancestor toward each end (the ancestor itself for an end that
    // is the ancestor).
    auto answer = [&](Node* common, Node* towardA, Node* towardB) {
        if (startChild) *startChild = towardA ? towardA : common;
        if (endChild) *endChild = towardB ? towardB : common;
        return common;
    };
    // The ends of an edit lie mostly in one node, or one is the other's parent or sibling:
    // answered without climbing the page, however deeply it nests.
    Node* pa = a->getParentNode();
    Node* pb = b->getParentNode();
    if (a == b) return answer(a, nullptr, nullptr);
    if (pb == a) return answer(a, nullptr, b);
    if (pa == b) return answer(b, a, nullptr);
    // Two parentless nodes both have a null parent and must not pass for siblings, hence the test
    // of pa.
    if (pa && pa == pb) return answer(pa, a, b);
    // Otherwise each end's depth, then both climb to the level of the shallower and on
    // together: pointer climbs alone, no path kept.
    const Node* rootA = nullptr;
    const Node* rootB = nullptr;
    int da = ZynTreeOps::depthOf(a, &rootA);
    int db = ZynTreeOps::depthOf(b, &rootB);
    // Different roots mean no common ancestor; without this test the climb below would run both
    // ends off their trees.
    if (rootA != rootB) return nullptr;
    Node* x = a;
    Node* y = b;
    Node* towardA = nullptr;
    Node* towardB = nullptr;
    // The deeper end climbs first. With depths 5 and 3, x goes up two levels and towardA is left
    // on the node just below x. If x then equals y, towardB is still null and answer() reports the
    // ancestor itself for b's end.
    for (; da > db; --da) towardA = std::exchange(x, x->getParentNode());
    for (; db > da; --db) towardB = std::exchange(y, y->getParentNode());
    while (x != y) {
        towardA = std::exchange(x, x->getParentNode());
        towardB = std::exchange(y, y->getParentNode());
    }
    return answer(x, towardA, towardB);
}

// Without a boundary the walk is bounded by the document. With leafOnly the next node is followed
// down through first children, so the result has no children itself.
Node* Document::findNextNode(Node* node, Node* boundary, bool leafOnly, bool skipChildren) const {
    if (!node) return nullptr;
    const Node* bound = boundary ? boundary : this;
    Node* n = node->nextInTree(bound, skipChildren);
    if (leafOnly)
        while (n && n->getFirstChild()) n = n->getFirstChild();
    return n;
}

// With leafOnly the walk goes on backwards past nodes that have children, until it meets a
// childless one or runs out at the boundary.
Node* Document::findPreviousNode(Node* node, Node* boundary, bool leafOnly) const {
    if (!node) return nullptr;
    const Node* bound = boundary ? boundary : this;
    Node* n = node->previousInTree(bound);
    if (leafOnly)
        while (n && n->getFirstChild()) n = n->previousInTree(bound);
    return n;
}

// Empty means that nothing below the node counts as content. With blanksToo, a paragraph holding
// one space and a childless bold element is empty; without it the space makes it not empty. A null
// node is not empty.
bool Document::isEmptyNode(const Node* node, bool blanksToo) const {
    if (!node) return false;
    auto leafEmpty = [&](const Node* n) -> int {  // 1 empty, 0 not, -1 look inside
        switch (n->getNodeType()) {
        case TEXT_NODE: {
            const auto* t = static_cast<const Text*>(n);
            if (t->data().empty()) return 1;
            if (!blanksToo || !t->isSpaceText()) return 0;
            // Blanks count as content inside preformatted elements. The climb goes on above the
            // node being tested, since a preformatted ancestor further out matters just as much.
            for (const Node* p = n->getParentNode(); p; p = p->getParentNode())
                if (p->isElement() && (static_cast<const Element*>(p)->getElementGroup() & ELEMGROUP_PREFORMATTED))
                    return 0;
            return 1;
        }
        case COMMENT_NODE:
        case PROCESSING_INSTRUCTION_NODE:
            return 1;
        case CDATA_SECTION_NODE:
            return static_cast<const CDATASection*>(n)->data().empty() ? 1 : 0;
        case ELEMENT_NODE: {
            const auto* e = static_cast<const Element*>(n);
            // An element without content of its own, such as a line break, or a replaced one still
            // shows something, so it keeps its holder from being empty.
            if (e->isEmptyElement() || (e->getElementGroup() & ELEMGROUP_REPLACED)) return 0;
            return -1;
        }
        default:
            return -1;
        }
    };
    int self = leafEmpty(node);
    if (self >= 0) return self == 1;
    for (const Node* n = node->getFirstChild(); n;) {
        int r = leafEmpty(n);
        if (r == 0) return false;
        // An empty leaf is stepped over with its subtree; a -1 goes inside, and its children are
        // judged one by one.
        n = n->nextInTree(node, r == 1);
    }
    return true;
}

// ---- selections ---------------------------------------------------------------------------

bool Document::select(Node* start, int startOffset, Node* end, int endOffset, bool add) {
    // Both ends must belong to this document. The test comes before the clearing, so a refused
    // call leaves the old selections in place.
    if (!start || !end || ZynTreeOps::docOf(start) != this || ZynTreeOps::docOf(end) != this) return false;
    if (!add) selections_.clear();
    selections_.emplace_back(start, startOffset, end, endOffset);
    markSelectionChanged();
    return true;
}

void Document::eraseSelections() {
    if (selections_.empty()) return;
    selections_.clear();
    markSelectionChanged();
}

// The pointer leads into selections_ and is dead once the selections are cleared or replaced.
const Document::Selection* Document::getSelection(int index) const {
    return index >= 0 && index < int(selections_.size()) ? &selections_[size_t(index)] : nullptr;
}

const Document::Selection* Document::getSingleSelection() const {
    return selections_.size() == 1 ? &selections_[0] : nullptr;
}

// Only the first selection is asked, and a collapsed one selects nothing.
bool Document::isSelected(const Node* node) const {
    const Selection* s = getFirstSelection();
    if (!node || !s || s->isCollapsed()) return false;
    const Node* parent = node->getParentNode();
    // A root has no index in a parent to compare, so it counts as selected when it is or holds the
    // start node.
    if (!parent) return node->isAncestorOf(s->getStartNode()) || node == s->getStartNode();
    // The node spans the gaps index to index + 1 of its parent. For index 3, a selection from gap
    // 1 to gap 3 of that parent ends where the node begins and does not touch it.
    int index = node->getChildIndex();
    // Any part of the node lies between the two ends.
    return comparePoints(s->getStartNode(), s->getStartOffset(), parent, index + 1) < 0 &&
           comparePoints(parent, index, s->getEndNode(), s->getEndOffset()) < 0;
}

// ---- cursors --------------------------------------------------------------------------------

bool Document::getLayoutCursor(Node*& node, int& offset) const {
    node = hasCursor_ ? cursor_.getStartNode() : nullptr;
    offset = hasCursor_ ? cursor_.getStartOffset() : 0;
    return node != nullptr;
}

Node* Document::getLayoutCursor(int* offset) const {
    if (offset) *offset = hasCursor_ ? cursor_.getStartOffset() : 0;
    return hasCursor_ ? cursor_.getStartNode() : nullptr;
}

bool Document::setLayoutCursor(Node* node, int offset) {
    // A null node takes the cursor away and counts as success; a node of another document is
    // refused and the old cursor stays.
    if (!node) {
        clearLayoutCursor();
        return true;
    }
    if (ZynTreeOps::docOf(node) != this) return false;
    // A cursor is kept as a collapsed selection, with both ends at the same point.
    cursor_.set(node, offset, node, offset);
    hasCursor_ = true;
    markSelectionChanged();
    return true;
}

void Document::clearLayoutCursor() {
    if (!hasCursor_) return;
    cursor_ = Selection();
    hasCursor_ = false;
    markSelectionChanged();
}

// Unlike the layout cursor, this one does not mark the selection as changed. A null node switches
// it off.
bool Document::setSourceCursor(Node* node, int offset) {
    if (node && ZynTreeOps::docOf(node) != this) return false;
    sourceCursor_.set(node, offset, node, offset);
    hasSourceCursor_ = node != nullptr;
    return true;
}

Node* Document::getSourceCursor(int* offset) const {
    if (offset) *offset = hasSourceCursor_ ? sourceCursor_.getStartOffset() : 0;
    return hasSourceCursor_ ? sourceCursor_.getStartNode() : nullptr;
}

// Walks the source up to the offset and counts the units that each piece takes in the text's data;
// -1 for a node that is not text or a negative offset.
int Document::convertOffsetSource2Layout(const Node* node, int sourceOffset) const {
    if (!node || node->getNodeType() != TEXT_NODE || sourceOffset < 0) return -1;
    const auto* t = static_cast<const Text*>(node);
    std::u16string source = t->getSource();
    size_t limit = std::min(size_t(sourceOffset), source.size());
    int layout = 0;
    size_t i = 0;
    while (i < limit) {
        char32_t cp;
        size_t len;
        if (source[i] == u'&' && zynReadReference(source, i, false, cp, len)) {
            if (i + len > limit) break;  // inside a reference: its start
            bool markup = cp == u'&' || cp == u'<' || cp == u'>' || cp == u'"' || cp == u'\'';
            // A reference to one of the five markup characters takes one unit. Others take one
            // more, for the mark kept before the character, and characters from 0x10000 up take
            // two units themselves. For "a" and a six-character no-break space reference, source
            // offset 7 gives 1 + 2 = 3.
            layout += (markup ? 0 : 1) + (cp >= 0x10000 ? 2 : 1);
            i += len;
        } else {
            ++layout;
            ++i;
        }
    }
    return std::min(layout, t->getLength());
}

// Turns a marked no-break space back into one plain space throughout the subtree: "a", mark,
// no-break space, "b" shrinks from four units to "a b". A mark before anything else stays.
void Document::restorePlainTexts(Node* node) {
    if (!node || ZynTreeOps::docOf(node) != this) return;
    for (Node* n = node; n; n = n->nextInTree(node)) {
        if (n->getNodeType() != TEXT_NODE) continue;
        auto* t = static_cast<Text*>(n);
        const std::u16string& d = t->data();
        if (d.find(kZynRefMark) == std::u16string::npos) continue;
        std::u16string plain;
        plain.reserve(d.size());
        for (size_t i = 0; i < d.size(); ++i) {
            if (d[i] == kZynRefMark && i + 1 < d.size() && d[i + 1] == u'\u00A0') {
                plain += u' ';
                ++i;
            } else {
                plain += d[i];
            }
        }
        // Set only after the loop, because d refers to the text's own data.
        t->setData(plain);
    }
}

bool Document::canLayout() const { return html_ && getErrorLevel() < LAYOUT_ERROR_LEVEL; }
