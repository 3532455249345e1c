// DomUtil: setting and widening the selection, replacing the text of a selection inside one
// text node, deleting the selection, and keeping selection ends off roll-over images.
#include "editing/DomUtil.h"

#include "editing/SelectionHelpers.h"
#include "platform/dom/Range.h"

#include <algorithm>

using namespace zyn_sel;

// ---- setting the selection ------------------------------------------------------------------

Node* DomUtil::selection(Node* node, int offset, int length, bool flag) {
    Document* doc = getDocument();
    if (!doc || !node) return nullptr;
    doc->select(node, offset, node, offset + length, flag);
    return node;
}

Node* DomUtil::selection(Node* start, int startOffset, Node* end, int endOffset, bool flag) {
    Document* doc = getDocument();
    if (!doc || !start || !end) return nullptr;
    doc->select(start, startOffset, end, endOffset, flag);
    return start;
}

bool DomUtil::selectAll(bool doSelect, Element* root) {
    Document* doc = getDocument();
    if (!doc) return false;
    if (!root) root = doc->getBODYElement(nullptr, true);
    if (!root || !root->hasChildNodes()) return false;
    if (doSelect) {
        int first = root->getFirstChild()->getChildIndex();
        int last = root->getLastChild()->getChildIndex();
        doc->select(root, first, root, last + 1, false);
    }
    return true;
}

namespace {

// One end of the selection that covers a layout leaf: a text from its first character (or
// up to its last), an object from just before it (or up to just after it). Objects are
// addressed through their parent, which is how the page tree names a position beside a
// node. False for any other kind of leaf.
bool leafEnd(Node* leaf, bool atEnd, Node*& node, int& offset) {
    node = nullptr;
    offset = 0;
    if (!leaf) return false;
    if (Text* t = asText(leaf)) {
        node = t;
        offset = atEnd ? t->getLength() : 0;
        return true;
    }
    if (!leaf->isElement()) return false;
    if (Node* parent = leaf->getParentNode()) {
        node = parent;
        offset = leaf->getChildIndex() + (atEnd ? 1 : 0);
    } else {
        node = leaf;
        offset = atEnd ? leaf->getChildLength() : 0;
    }
    return true;
}

}  // namespace

bool DomUtil::selectAllEx(bool doSelect, Element* root) {
    Document* doc = getDocument();
    if (!doc) return false;
    if (!root) root = doc->getBODYElement(nullptr, true);
    if (!root) return false;
    Node* first = getFirstLayoutNode(root, true);
    Node* last = getLastLayoutNode(root, true);
    if (!first || !last) return false;
    Node* start = nullptr;
    Node* end = nullptr;
    int startOffset = 0;
    int endOffset = 0;
    if (!leafEnd(first, false, start, startOffset) || !leafEnd(last, true, end, endOffset))
        return false;
    if (start == end && startOffset == endOffset) return false;  // nothing to select
    if (doSelect) doc->select(start, startOffset, end, endOffset, false);
    return true;
}

// ---- replacing the selected text ------------------------------------------------------------

bool DomUtil::replaceStringEx(const char16_t* text, bool record, Document::Selection* selection) {
    Document* doc = getDocument();
    if (!doc || !text || !selection) return false;
    Node* node = selection->getStartNode();
    Text* t = asText(node);
    if (!t || selection->getEndNode() != node) return false;
    int length = t->getLength();
    int start = std::clamp(selection->getStartOffset(), 0, length);
    int end = std::min(selection->getEndOffset(), length);
    end = std::max(end, start);
    // The selection may be the document's own: take what it names before it is erased.
    NodeRef hold(t);
    std::u16string replacement(text);
    if (end > start) t->Delete(start, end - start, record);
    if (!replacement.empty()) t->insert(start, replacement, record, Text::SPACE_VISIBLE);
    doc->eraseSelections();
    return true;
}

bool DomUtil::replaceStringEx(const char16_t* text, bool record) {
    const Document::Selection* first = getFirstSelection();
    if (!first) return false;
    Document::Selection copy(first->getStartNode(), first->getStartOffset(), first->getEndNode(),
                             first->getEndOffset());
    return replaceStringEx(text, record, &copy);
}

bool DomUtil::replaceStringEx(const char16_t* text, bool record, dom::Range& range) {
    Document* doc = getDocument();
    if (!doc || range.isNull()) return false;
    // A range names one position: the text goes in there.
    Document::Selection temporary(range.getNode(), int(range.getOffset()), range.getNode(),
                                  int(range.getOffset()));
    if (!replaceStringEx(text, record, &temporary)) return false;
    int offset = 0;
    if (Node* caret = doc->getLayoutCursor(&offset)) range.set(caret, unsigned(std::max(0, offset)));
    return true;
}

// ---- roll-over images -------------------------------------------------------------------------

void DomUtil::handleRollOverSelection() {
    Document* doc = getDocument();
    const Document::Selection* sel = getFirstSelection();
    if (!doc || !sel || sel->isCollapsed()) return;
    Element* start = asElement(sel->getStartNode());
    Element* end = asElement(sel->getEndNode());
    if (!start || !end || (!start->isRollOver() && !end->isRollOver())) return;
    NodeRef holdStart(start);
    NodeRef holdEnd(end);
    int startOffset = sel->getStartOffset();
    int endOffset = sel->getEndOffset();
    Node* newStart = getROverCursorPos(start, startOffset);
    Node* newEnd = getROverCursorPos(end, endOffset);
    bool startMoved = newStart != start;
    // The start goes before the outermost roll-over element, the end after it.
    if (startMoved) startOffset = std::max(0, startOffset - 1);
    if (startMoved || newEnd != end) doc->select(newStart, startOffset, newEnd, endOffset, false);
}

// ---- deleting the selection -------------------------------------------------------------------

namespace {

// Sets two clean-up flags of the toolbox for one deletion and puts them back after it.
class CleanFlagsScope {
public:
    CleanFlagsScope(bool& rollOvers, bool& layoutDivs, bool rollOversNow, bool layoutDivsNow)
        : rollOvers_(rollOvers), layoutDivs_(layoutDivs), keptRollOvers_(rollOvers),
          keptLayoutDivs_(layoutDivs) {
        rollOvers_ = rollOversNow;
        layoutDivs_ = layoutDivsNow;
    }
    ~CleanFlagsScope() {
        rollOvers_ = keptRollOvers_;
        layoutDivs_ = keptLayoutDivs_;
    }
    CleanFlagsScope(const CleanFlagsScope&) = delete;
    CleanFlagsScope& operator=(const CleanFlagsScope&) = delete;

private:
    bool& rollOvers_;
    bool& layoutDivs_;
    bool keptRollOvers_;
    bool keptLayoutDivs_;
};

}  // namespace

Node* DomUtil::deleteSelection(int& offset, bool setCursor, bool cleanRollOversNow,
                               bool cleanLayoutDivsNow) {
    offset = 0;
    Document* doc = getDocument();
    if (!doc) return nullptr;
    handleRollOverSelection();
    CleanFlagsScope scope(cleanRollOvers, cleanLayoutDivs, cleanRollOversNow, cleanLayoutDivsNow);
    const Document::Selection* sel = getFirstSelection();
    if (sel && sel->isCollapsed() && doc->getNumOfSelections() == 1) {
        // A caret selects nothing: it only becomes the caret, and nothing is deleted.
        Node* at = sel->getStartNode();
        int atOffset = sel->getStartOffset();
        NodeRef hold(at);
        if (setCursor) setLayoutCursor(at, atOffset);
        doc->eraseSelections();
    } else if (isSelection()) {
        deleteByKey(false, false);
    }
    return getLayoutCursor(&offset);
}
