// DomUtil: joining blocks at the caret (Delete at the end of a block, Backspace at its start),
// moving the caret out of a block that cannot be joined, and finding a place for the caret.
#include "editing/DomUtil.h"

#include "editing/DeleteSupport.h"
#include "platform/domutil/DomUtShownPath.h"

#include <vector>

using namespace zyn_del;

namespace {

// Two null pointers or two text nodes do not count as one kind: both sides must be elements, and
// then only their element ids are compared, not attributes.
bool sameKind(const Node* a, const Node* b) {
    return a && b && a->isElement() && b->isElement() && idOf(a) == idOf(b);
}

// A run of siblings first..last taken out and appended to `to`, in order. Answers the first
// node moved (null when nothing moved).
Node* appendRun(Node* to, Node* first, Node* last) {
    // The answer is the first node `to` took, so that callers can start normalizing or caret
    // placement there.
    if (!to || !first || !last) return nullptr;
    NodeList run = first->getParentNode()->removeChildNodes(first, last);
    Node* moved = nullptr;
    for (int i = 0; i < run.getLength(); ++i) {
        Node* n = run.item(i);
        if (to->appendChild(n) && !moved) moved = n;
    }
    return moved;
}

}  // namespace

// Pulls what follows into `block`, which stays where it is. The early refusals come before the
// page is changed, so the caret step can fall back on _moveBlockCursor when the answer is false.
bool DomUtil::_mergeBlockAfter(Element* block) {
    Document* doc = getDocument();
    if (!doc || !block || !_isBlockElement(block) || !_canMergeBlock(block) || _isEmptyBlock(block))
        return false;
    Element* parent = block->getParentElement();
    if (!parent || !(_isBlockElement(parent) || isTransparent(parent))) return false;

    // 2. What follows: the next sibling, or, at the end of the parent, the parent's.
    Node* next = _skipEmptyText(block->getNextSibling(), false);
    // At the end of the parent the search goes up one level and no further. With
    // `<DIV><P>a</P></DIV><P>b</P>` and the caret after a, `next` becomes the P that holds b.
    if (!next) {
        if (!_canMergeBlock(parent) || isTransparent(parent)) return false;
        next = _skipEmptyText(parent->getNextSibling(), false);
        if (!next) return false;
        parent = parent->getParentElement();
        if (!parent || !_isBlockElement(parent)) return false;
    }

    // 3. A block that holds no text joins through its last block, unless both are one kind.
    if (_canContainText(block)) {
        if (_isBlockElement(next) && !_canContainText(next)) return false;
    } else if (!(_isBlockElement(next) && sameKind(next, block))) {
        block = asElement(_skipEmptyText(block->getLastChild(), true));
        if (!block || !_isBlockElement(block) || !_canContainText(block)) return false;
    }

    // 4.
    if (_isLineElement(next) || isTransparent(next) ||
        (_isBlockElement(next) && !_canMergeBlock(asElement(next))))
        return false;

    // These three are read before anything moves. With 2 children in the block, `joint` is 2,
    // which after the append is the place between the old content and the first node moved in;
    // read later, it would point past the new content.
    const bool blockShown = _canContainText(block) && block->isViewable();
    Node* lastBefore = block->getLastChild();
    const int joint = block->getChildLength();
    auto placeCaret = [&]() {
        // A block that takes no text, or is not shown, gets the caret at the last shown place in
        // its old content. The joint itself is the fallback when the search finds none.
        if (blockShown) {
            setLayoutCursor(block, joint);
        } else if (!_setSafeLayoutCursor(lastBefore, true)) {
            setLayoutCursor(block, joint);
        }
    };

    if (_isBlockElement(next)) {
        // 5. The children of the next block that this one accepts come in.
        Element* from = asElement(next);
        Node* first = from->getFirstChild();
        Node* runLast = nullptr;
        bool stopped = false;
        // The run ends at the first child the block refuses. `runLast` marks the last child that
        // is not invisible text, so white space between moved nodes travels along while trailing
        // white space stays behind.
        for (Node* c = first; c; c = c->getNextSibling()) {
            if (!block->canContain(c)) {
                stopped = true;
                break;
            }
            if (!isInvisibleText(c)) runLast = c;
        }
        // The first child that matters was refused, so nothing could move. Without a refusal, a
        // missing `runLast` means the next block holds at most invisible text, and it can simply
        // be removed below.
        if (!runLast && stopped) return false;
        if (runLast) {
            NodeRef hold(from);
            Node* moved = appendRun(block, first, runLast);
            // The moved nodes are the tail of the block, so the range from `moved` to the last
            // child covers them and leaves the older content alone.
            if (moved && _isPlainElement(from) && !_isPlainElement(block))
                normalizeChildren(block, moved, block->getLastChild());
            placeCaret();
        } else {
            placeCaret();
        }
        // A block that still holds refused children stays with them, and the join counts as done.
        // The caret is already in `block`, so removing `from` does not take the caret's node away.
        if (_isEmptyBlock(from) || !from->hasChildNodes()) deleteVfxRO(from);
        return true;
    }

    // 6. Inline content after the block comes in, up to the next block.
    Node* runLast = nullptr;
    for (Node* c = next; c; c = c->getNextSibling()) {
        if (_isBlockElement(c) || !block->canContain(c)) break;
        if (!isInvisibleText(c)) runLast = c;
    }
    if (!runLast) return false;
    // The holder must be read before the run moves, because afterwards the parent of `next` is
    // `block`.
    Node* holder = next->getParentNode();
    Node* moved = appendRun(block, next, runLast);
    if (moved && _isPlainElement(holder) && !_isPlainElement(block))
        normalizeChildren(block, moved, block->getLastChild());
    placeCaret();
    return moved != nullptr;
}

// Moves the content of `block` backwards, into the block before it and, for what that block
// refuses, into the parent. Unlike _mergeBlockAfter it accepts an empty block, which step 4
// removes.
bool DomUtil::_mergeBlockBefore(Element* block) {
    Document* doc = getDocument();
    if (!doc || !block || !_isBlockElement(block) || !_canMergeBlock(block)) return false;
    Node* parent = block->getParentElement();
    if (!parent || !(_isBlockElement(parent) || isTransparent(parent))) return false;
    Node* prev = _skipEmptyText(block->getPreviousSibling(), true);

    // 2. Find what the content joins: a block of the same kind, the last block of a block
    //    that holds no text, or the block before the parent.
    if (!_canContainText(block)) {
        if (!(prev && _isBlockElement(prev) && sameKind(prev, block))) {
            block = asElement(_skipEmptyText(block->getFirstChild(), false));
            if (!block || !_isBlockElement(block) || !_canContainText(block)) return false;
        }
    } else if (prev && _isBlockElement(prev) && !_canContainText(prev)) {
        Node* inner = _skipEmptyText(prev->getLastChild(), true);
        if (!inner || !_isBlockElement(inner) || !_canContainText(inner)) return false;
        // `prev` and `parent` change together: caretAfterPrev and the insertions of step 6 rely on
        // `prev`, when there is one, being a child of `parent`.
        parent = prev;
        prev = inner;
    } else if ((!prev || !_isBlockElement(prev)) && !_canContainText(parent)) {
        prev = _skipEmptyText(parent->getPreviousSibling(), true);
        parent = parent->getParentElement();
        if (!parent || !_isBlockElement(parent) || !_canContainText(parent)) return false;
    }

    // 3.
    if (prev && (_isLineElement(prev) || isTransparent(prev) ||
                 (_isBlockElement(prev) && !_canMergeBlock(asElement(prev)))))
        return false;

    const bool prevTakesText = prev && _isBlockElement(prev) && _canContainText(prev);
    // The index of `prev` is read at the time of the call. With `prev` at index 2 the caret gets
    // offset 3; without a `prev` it goes to the parent's start.
    auto caretAfterPrev = [&]() {
        if (prev) setLayoutCursor(parent, prev->getChildIndex() + 1);
        else setLayoutCursor(parent, 0);
    };

    // 4. An empty block goes.
    if (!block->hasChildNodes()) {
        NodeRef hold(parent);
        deleteVfxRO(block);
        if (prevTakesText && prev->isViewable()) setLayoutCursor(prev, prev->getChildLength());
        else caretAfterPrev();
        return true;
    }

    // `caretPlaced` can be true without `moved`: a block with nothing but invisible text hands
    // over no nodes, yet the caret goes to the block before and step 7 may remove the emptied one.
    bool moved = false;
    bool caretPlaced = false;
    // 5. Into the block before: the children it accepts.
    if (prev && _isBlockElement(prev)) {
        Node* first = block->getFirstChild();
        Node* runLast = nullptr;
        bool stopped = false;
        const bool prevText = _canContainText(prev);
        for (Node* c = first; c; c = c->getNextSibling()) {
            // A block that takes no text also stops the run at visible text, even if canContain
            // accepts it. Invisible text does not stop it.
            if (!prev->canContain(c) || (!prevText && c->isText() && !isInvisibleText(c))) {
                stopped = true;
                break;
            }
            if (!isInvisibleText(c)) runLast = c;
        }
        // If the very first child that matters is refused, this step changes nothing and leaves
        // the content to step 6.
        if (runLast || !stopped) {
            const int joint = prev->getChildLength();
            Node* firstMoved = runLast ? appendRun(prev, first, runLast) : nullptr;
            if (firstMoved) {
                moved = true;
                if (_isPlainElement(block) && !_isPlainElement(prev))
                    normalizeChildren(prev, firstMoved, prev->getLastChild());
            }
            // The caret stands at the joint, ahead of what came in. If `prev` takes no text or is
            // not shown, the search runs forward from the first moved node instead.
            if (prevText && prev->isViewable()) setLayoutCursor(prev, joint);
            else if (!firstMoved || !_setSafeLayoutCursor(firstMoved, false))
                setLayoutCursor(prev, joint);
            caretPlaced = true;
        }
    }

    // 6. What is left goes into the parent, right after the block before.
    if (block->hasChildNodes() && !_isEmptyBlock(block) && _canContainText(block) &&
        idOf(parent) != EID_BODY) {
        Node* first = block->getFirstChild();
        Node* runLast = nullptr;
        for (Node* c = first; c; c = c->getNextSibling()) {
            if (!parent->canContain(c)) break;
            if (!isInvisibleText(c)) runLast = c;
        }
        if (runLast) {
            NodeList run = block->removeChildNodes(first, runLast);
            Node* after = prev;
            Node* firstMoved = nullptr;
            for (int i = 0; i < run.getLength(); ++i) {
                Node* n = run.item(i);
                // `after` advances with each node inserted, which keeps the order: x and y after
                // `prev` give prev, x, y. Inserting each one after `prev` would give prev, y, x.
                // Without a `prev` the first node goes to the parent's start and the rest follow
                // it.
                Node* in = after ? parent->insertAfter(n, after)
                                 : parent->insertBefore(n, parent->getFirstChild());
                if (!in) continue;
                if (!firstMoved) firstMoved = n;
                after = n;
            }
            if (firstMoved) {
                moved = true;
                if (_isPlainElement(block) && !_isPlainElement(parent))
                    normalizeChildren(parent, firstMoved, after);
                if (!caretPlaced) caretAfterPrev();
                caretPlaced = true;
            }
        }
    }

    // 7. A block left without content goes.
    if (!block->hasChildNodes() || _isEmptyBlock(block)) {
        if (moved || caretPlaced) {
            deleteVfxRO(block);
            if (!caretPlaced) caretAfterPrev();
            return true;
        }
    }
    return moved;
}

// The fallback once a join was refused. `inside` asks for the caret at the edge of the block that
// the key reaches first, its end for Backspace and its start for Delete; otherwise the caret goes
// beside the block.
bool DomUtil::_moveBlockCursor(Element* block, bool backspace, bool inside) {
    Document* doc = getDocument();
    if (!doc || !block) return false;
    auto step = [&](Node* n) { return backspace ? n->getPreviousSibling() : n->getNextSibling(); };
    // From `start` over inline content, through transparent elements (entered at their near
    // end and left again), to the first block, never leaving `level`.
    auto firstBlock = [&](Node* start, Node* level) -> Element* {
        Node* cur = start;
        while (cur) {
            if (isTransparent(cur) && cur->hasChildNodes()) {
                cur = backspace ? cur->getLastChild() : cur->getFirstChild();
                continue;
            }
            if (_isBlockElement(cur)) return asElement(cur);
            // Inline nodes are stepped over without looking inside. After the last child of a
            // transparent element the climb continues from that element's sibling, so the element
            // is not entered twice.
            Node* nx = step(cur);
            while (!nx) {
                Node* up = cur->getParentNode();
                if (!up || up == level) break;
                cur = up;
                nx = step(cur);
            }
            cur = nx;
        }
        return nullptr;
    };

    Element* target = nullptr;
    switch (block->getElementID()) {
    // The caret does not leave these by a key, and the answer false leaves the page as it is.
    case EID_BODY:
    case EID_CAPTION:
    case EID_TABLE:
    case EID_TD:
    case EID_TH:
        return false;
    case EID_DD:
    case EID_DT:
    case EID_LI: {
        // An item passes the caret to the neighbouring block, normally the next or previous item,
        // and enters it. With no such block, the caret goes beside the item or the outermost
        // transparent element climbed through.
        if (inside) return false;
        Node* climb = block;
        Node* sibling = step(climb);
        while (!sibling && climb->getParentNode() && isTransparent(climb->getParentNode())) {
            climb = climb->getParentNode();
            sibling = step(climb);
        }
        target = sibling ? firstBlock(sibling, climb->getParentNode()) : nullptr;
        if (target) inside = true;
        else target = asElement(climb);
        break;
    }
    case EID_DIR:
    case EID_DL:
    case EID_MENU:
    case EID_OL:
    case EID_UL: {
        // A list is entered but not left. One without a block inside is treated as a single
        // object, with the caret put beside it.
        if (!inside) return false;
        Node* start = backspace ? block->getLastChild() : block->getFirstChild();
        target = start ? firstBlock(start, block) : nullptr;
        if (!target) {
            target = block;
            inside = false;
        }
        break;
    }
    default:
        target = block;
        break;
    }
    if (!target) return false;

    if (inside) {
        setLayoutCursor(target, backspace ? target->getChildLength() : 0);
        if (!DomUtBaseCore::isParentNode(target, block) && _isEmptyBlock(block)) deleteVfxRO(block);
        return true;
    }

    Node* parent = target->getParentNode();
    if (!parent) return false;
    // Parent and index are taken while the target is still in the tree, since the deletion below
    // may remove it.
    const int index = target->getChildIndex();
    if (_isEmptyBlock(block)) {
        NodeRef hold(parent);
        deleteVfxRO(block);
        // When the target itself was deleted, its old index is already the gap it left. When a
        // transparent element around the block remains, say at index 2, Delete needs 3 to get past
        // it and Backspace stays at 2.
        setLayoutCursor(parent, !backspace && target != block ? index + 1 : index);
        return true;
    }
    // Beside an absolutely placed DIV the caret is left where it was, but the key still counts as
    // handled.
    if (target->getElementID() == EID_DIV && target->isAbsolute()) return true;
    setLayoutCursor(parent, backspace ? index : index + 1);
    return true;
}

// Searches `from` and then its siblings in the given direction, depth first, for a shown place
// that takes the caret. It does not go above the parent of `from`, and answers the node used or
// null.
Node* DomUtil::_setSafeLayoutCursor(Node* from, bool backward) {
    if (!from) return nullptr;
    Node* limit = from->getParentNode();
    if (!limit) return nullptr;
    // The walk keeps whether the view shows what lies below each node it passes through, so
    // a node is known shown from itself alone, whatever the depth.
    DomUtShownPath path(from);
    auto takes = [&](Node* n) {
        if (Text* t = asText(n)) return t->getLength() > 0 && !isInvisibleText(t) && path.isShown(t);
        return _canContainText(n) && path.isShown(n);
    };
    Node* n = _skipEmptyText(from, backward);
    while (n) {
        if (takes(n)) {
            // An element that takes text is used before its children are looked at. Backward means
            // its far end: a text of 5 characters gives offset 5, an element with 3 children gives
            // 3.
            int offset = backward ? (n->isText() ? static_cast<Text*>(n)->getLength() : n->getChildLength()) : 0;
            return setLayoutCursor(n, offset) ? n : nullptr;
        }
        // Nothing inside a hidden element is shown.
        if (path.shownBelow(n)) {
            if (Node* c = _skipEmptyText(backward ? n->getLastChild() : n->getFirstChild(), backward)) {
                // Each step down calls enter and each step up calls leave. If the pairs got out of
                // step, isShown would judge later nodes by the wrong ancestors.
                path.enter(n);
                n = c;
                continue;
            }
        }
        Node* s = _skipEmptyText(backward ? n->getPreviousSibling() : n->getNextSibling(), backward);
        while (!s) {
            n = n->getParentNode();
            // The limit was not entered, so the walk returns before calling leave for it.
            if (!n || n == limit) return nullptr;
            path.leave();
            s = _skipEmptyText(backward ? n->getPreviousSibling() : n->getNextSibling(), backward);
        }
        n = s;
    }
    return nullptr;
}
