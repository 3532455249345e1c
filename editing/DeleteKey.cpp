// DomUtil: the Delete and Backspace keys. Over a selection the selected range goes; at the
// caret one step goes: a character, an object, or the boundary between two blocks, which
// joins them (editing/DeleteJoin.cpp) or moves the caret out of a block that cannot be
// joined.
#include "editing/DomUtil.h"

#include "editing/DeleteSupport.h"

#include <unordered_set>
#include <utility>
#include <vector>

using namespace zyn_del;

namespace {

// Marks the caret step's changes as one run of typing (consecutive Delete and Backspace
// keys undo together) and always ends the mark, whichever way the step returns.
class SuspendRecordScope {
public:
    explicit SuspendRecordScope(Document* doc) : doc_(doc) { doc_->suspendRecord(true); }
    ~SuspendRecordScope() { doc_->suspendRecord(false); }
    SuspendRecordScope(const SuspendRecordScope&) = delete;
    SuspendRecordScope& operator=(const SuspendRecordScope&) = delete;

private:
    Document* doc_;
};

bool isCell(const Node* n) {
    int id = idOf(n);
    return id == EID_TD || id == EID_TH;
}

// Table structure that a range deletion keeps while it clears the cells inside it: taking a
// row out of a table that stays would break the grid of the cells around it.
bool isTablePart(const Node* n) {
    switch (idOf(n)) {
    case EID_TR:
    case EID_TBODY:
    case EID_THEAD:
    case EID_TFOOT:
        return true;
    default:
        return false;
    }
}

// The paragraph-level block (a P, heading, ADDRESS or PRE) that holds a node: the first block
// at or above it, when it is of these kinds.
Element* paragraphOf(Node* n) {
    for (; n; n = n->getParentNode()) {
        Element* e = asElement(n);
        if (!e || !(e->getElementGroup() & ELEMGROUP_BLOCK)) continue;
        switch (e->getElementID()) {
        case EID_P:
        case EID_H1:
        case EID_H2:
        case EID_H3:
        case EID_H4:
        case EID_H5:
        case EID_H6:
        case EID_ADDRESS:
        case EID_PRE:
            return e;
        default:
            return nullptr;
        }
    }
    return nullptr;
}

// The node that follows `n` and its whole subtree.
Node* nodeAfter(Node* n) {
    for (Node* up = n; up; up = up->getParentNode()) {
        if (up->getNodeType() == Node::DOCUMENT_NODE) return nullptr;
        if (Node* s = up->getNextSibling()) return s;
    }
    return nullptr;
}

}  // namespace

bool DomUtil::deleteByKey(bool backspace, bool) {
    Document* doc = getDocument();
    if (!doc) return false;
    const int count = doc->getNumOfSelections();
    // Several selections are selected table cells: the keys do not delete over them.
    if (count > 1) return false;
    if (count == 1) {
        const Document::Selection* sel = doc->getFirstSelection();
        if (sel->isCollapsed()) {
            Node* at = sel->getStartNode();
            int atOffset = sel->getStartOffset();
            NodeRef hold(at);
            doc->eraseSelections();
            // The caret is where the collapsed selection was when the page has no other.
            if (!doc->getLayoutCursor() && at) setLayoutCursor(at, atOffset);
            return _deleteOnCursor(backspace);
        }
        bool done = _deleteOnSel(false);
        doc->eraseSelections();
        return done;
    }
    return _deleteOnCursor(backspace);
}

// ---- the selected range -------------------------------------------------------------------------

bool DomUtil::_deleteOnSel(bool) {
    Document* doc = getDocument();
    const Document::Selection* sel = doc ? doc->getFirstSelection() : nullptr;
    if (!sel || !sel->getStartNode() || !sel->getEndNode()) return false;
    NodeRef startHold(sel->getStartNode()), endHold(sel->getEndNode());
    Node* s = startHold.get();
    Node* e = endHold.get();
    int so = sel->getStartOffset(), eo = sel->getEndOffset();
    if (s->getAncestorDocument() != doc || e->getAncestorDocument() != doc) return false;
    so = std::max(0, so);
    eo = std::max(0, eo);
    // A selection made from its end backwards is the same range.
    if (comparePositions(doc, s, so, e, eo) > 0) {
        std::swap(s, e);
        std::swap(so, eo);
    }

    // Where the caret stands afterwards: the start of the range.
    Node* caret = s;
    int caretOffset = so;
    if (!s->isText() && !isContainer(s)) {
        caret = s->getParentNode();
        caretOffset = s->getChildIndex();
    }
    NodeRef caretHold(caret);
    auto finish = [&]() {
        if (caret && caret->getAncestorDocument() == doc) setLayoutCursor(caret, caretOffset);
        return true;
    };

    // The paragraph that holds the end but not the start, when it holds something: should
    // the deletion empty it, it goes (see 5).
    Element* endParagraph = paragraphOf(e);
    if (endParagraph && (endParagraph == s || endParagraph->isAncestorOf(s) || _isEmptyBlock(endParagraph)))
        endParagraph = nullptr;
    NodeRef endParagraphHold(endParagraph);

    // 1. The end: a container stays, the walk stops at its child at the offset; any other
    //    end is the last node to delete.
    Node* last = nullptr;
    Node* stop = nullptr;
    if (isContainer(e)) {
        if (eo == 0) stop = e;
        else if (eo >= e->getChildLength()) stop = nodeAfter(e);
        else stop = e->getChildNode(eo);
    } else {
        last = e;
    }
    NodeRef stopHold(stop);

    // 2. The start.
    Node* walk = nullptr;
    if (isContainer(s)) {
        walk = so < s->getChildLength() ? s->getChildNode(so) : doc->findNextNode(s, nullptr, false, true);
    } else if (isAtom(s) && s == e) {
        if (!isKeptNode(s)) deleteVfxRO(s);
        return finish();
    } else if (Text* t = asText(s)) {
        if (s == e) {
            so = std::min(so, t->getLength());
            if (eo > so) t->Delete(so, eo - so, true);
            return finish();
        }
        if (so < t->getLength()) t->Delete(so, t->getLength() - so, true);
        walk = doc->findNextNode(s, nullptr, false, true);
    } else if (s == e) {
        deleteVfxRO(s);
        return finish();
    } else {
        walk = s;
    }

    // 3. The walk: what lies between goes whole; the ancestors of the end, and table cells and
    //    rows, are entered instead (they stay, their content goes); kept nodes stay. The nodes
    //    are gathered first and deleted from the last one back, so that the siblings still to
    //    go keep their places.
    //    The end and its ancestors are gathered once: the page does not change during the walk,
    //    and asking each node whether it holds the end would climb from the end every time.
    std::unordered_set<const Node*> holdingEnd;
    for (const Node* n = e; n; n = n->getParentNode()) holdingEnd.insert(n);
    std::vector<NodeRef> doomed;
    while (walk && walk != stop && walk != last) {
        Node* n = walk;
        bool enter = holdingEnd.count(n) != 0 || isCell(n) || isTablePart(n);
        walk = doc->findNextNode(n, nullptr, false, !enter);
        if (!enter && !isKeptNode(n)) doomed.emplace_back(n);
    }
    for (auto it = doomed.rbegin(); it != doomed.rend(); ++it)
        if (it->get()->getAncestorDocument() == doc) deleteVfxRO(it->get());

    // 4. The last node.
    if (last && walk == last) {
        if (Text* t = asText(last)) {
            if (eo > 0) t->Delete(0, eo, true);
        } else if (!isKeptNode(last)) {
            deleteVfxRO(last);
        }
    }

    // 5. A paragraph the range emptied from its start to the end goes: nothing of it is left
    //    to read, and the caret stands before it, in what is left of the start.
    if (endParagraph && endParagraph->getAncestorDocument() == doc && _isEmptyBlock(endParagraph) &&
        !(caret && (caret == endParagraph || endParagraph->isAncestorOf(caret))))
        deleteVfxRO(endParagraph);
    return finish();
}

// ---- one step at the caret ------------------------------------------------------------------------

bool DomUtil::_deleteOnCursor(bool backspace) {
    Document* doc = getDocument();
    if (!doc) return false;
    int offset = 0;
    Node* caretNode = getLayoutCursor(&offset);
    if (!caretNode || caretNode->getAncestorDocument() != doc) return false;
    NodeRef caretHold(caretNode);
    SuspendRecordScope recording(doc);

    Node* p = caretNode;
    int o = std::max(0, offset);
    if (const auto* c = dynamic_cast<const CharacterData*>(p)) o = std::min(o, c->getLength());
    else o = std::min(o, p->getChildLength());
    // Moving on: beyond p in the key's direction, entering the next node from its near edge
    // (-1), or, at the end of the parent's children, to the parent's far edge.
    auto moveOn = [&]() {
        Node* sibling = backspace ? p->getPreviousSibling() : p->getNextSibling();
        if (sibling) {
            p = sibling;
            o = -1;
            return;
        }
        Node* parent = p->getParentNode();
        p = parent;
        o = parent ? (backspace ? 0 : parent->getChildLength()) : 0;
    };
    // After an element went: the caret stands where it stood.
    auto deleteHere = [&](Node* n) {
        Node* parent = n->getParentNode();
        int index = n->getChildIndex();
        NodeRef parentHold(parent);
        deleteVfxRO(n);
        if (parent && parent->getAncestorDocument() == doc) setLayoutCursor(parent, index);
        return true;
    };

    while (p) {
        switch (p->getNodeType()) {
        case Node::TEXT_NODE: {
            Text* t = static_cast<Text*>(p);
            // Text the view does not show (white space between blocks) is stepped over.
            if (t->getLength() > 0 && !isInvisibleText(t)) {
                const int before = t->getLength();
                int at = o;
                if (!backspace && at == -1) at = 0;
                if (t->deleteChar(at, backspace)) {
                    const int removed = before - t->getLength();
                    int end = at < 0 ? before : std::min(at, before);
                    setLayoutCursor(t, backspace ? end - removed : at);
                    return true;
                }
            }
            moveOn();
            continue;
        }
        case Node::COMMENT_NODE:
        case Node::PROCESSING_INSTRUCTION_NODE: {
            Node* here = p;
            if (here->isViewable()) return deleteHere(here);
            // What the view does not show is not the user's to delete here: step over it.
            moveOn();
            continue;
        }
        case Node::ELEMENT_NODE:
            break;
        default:
            return false;
        }

        Element* e = static_cast<Element*>(p);
        if (isAtom(e)) {
            const bool shown = e->isViewable();
            const bool placed = e->isFloated() || e->isAbsolute();
            if (shown && (!placed || e == caretNode)) return deleteHere(e);
            // Hidden atoms (scripts, hidden inputs, maps) and placed objects stay.
            moveOn();
            continue;
        }

        const int count = e->getChildLength();
        if (isBlockGroup(e)) {
            if (e->isLayoutMaterial() && o == 0) return deleteHere(e);
            const bool blog = zyn_sel::equalsNoCase(e->getAttribute(u"id"), u"ZYN_BLOG_EDIT");
            if (!backspace) {
                if (o == count || o == -1) {
                    if (blog) return false;
                    if (o == count)
                        return _mergeBlockAfter(e) || _moveBlockCursor(e, false, false);
                    return _mergeBlockBefore(e) || _moveBlockCursor(e, false, true);
                }
                p = e->getChildNode(o);
                o = -1;
            } else {
                if (o == 0 || o == -1) {
                    if (blog) return false;
                    if (o == 0) return _mergeBlockBefore(e) || _moveBlockCursor(e, true, false);
                    return _mergeBlockAfter(e) || _moveBlockCursor(e, true, true);
                }
                p = e->getChildNode(std::min(o, count) - 1);
                o = -1;
            }
            if (!p) return false;
            continue;
        }

        // An inline container: entered from its near edge, left at its far edge, where an
        // empty one that does not vanish by itself goes whole.
        auto deletable = [&]() {
            if (e->getElementGroup() & ELEMGROUP_VANISH_EMPTY) return false;
            if (count == 0) return true;
            Text* only = asText(e->getFirstChild());
            return count == 1 && only && only->getLength() == 0;
        };
        const int farEdge = backspace ? 0 : count;
        if (o == -1) {
            if (count > 0) {
                p = backspace ? e->getLastChild() : e->getFirstChild();
                o = -1;
            } else {
                o = backspace ? 0 : count;
            }
            continue;
        }
        if (o == farEdge) {
            if (deletable()) return deleteHere(e);
            moveOn();
            continue;
        }
        p = backspace ? e->getChildNode(std::min(o, count) - 1) : e->getChildNode(o);
        o = -1;
        if (!p) return false;
    }
    return false;
}
