// DomUtil: the Enter key at the caret: a line break in preformatted text, a BR, a paragraph,
// heading or list item broken in two, a DD or DT added to a definition list, or an empty list
// item removed, ending or splitting its list (editing/EnterListBreak.cpp).
//
// "A line break wanted" means shift equals paragraphOnEnter: without the paragraph option
// Enter gives a line break and Shift+Enter a new block; with it, the other way round. In list
// items the shift flag alone decides.
#include "editing/DomUtil.h"

#include "editing/DeleteSupport.h"

#include <algorithm>

using namespace zyn_del;

namespace {

// The blocks whose nearest one decides what Enter does.
constexpr int kBlockKinds[15] = {EID_TD, EID_TH,  EID_P,       EID_H1,         EID_H2,
                                 EID_H3, EID_H4,  EID_H5,      EID_H6,         EID_ADDRESS,
                                 EID_BLOCKQUOTE,  EID_PRE,     EID_DD,         EID_DT, EID_LI};

// The attributes a new part of a broken block does not inherit.
void dropIdentity(Element* e) {
    if (!e) return;
    e->removeAttribute(u"id");
    if (e->getElementID() == EID_LI) {
        e->removeAttribute(u"type");
        e->removeAttribute(u"value");
    }
}

}  // namespace

bool DomUtil::EnterHandling(bool shift, bool paragraphOnEnter, bool setCursor) {
    Document* doc = getDocument();
    if (!doc) return false;
    bool handled = false;
    Node* node = nullptr;
    int offset = 0;
    if (isSelection(&node, offset)) {
        node = deleteSelection(offset, false, true, true);
        handled = true;
    }
    if (!node || node->getAncestorDocument() != doc) return handled;
    NodeRef hold(node);
    bool done = EnterHandlingBr(node, offset, shift, paragraphOnEnter, setCursor);
    for (int kind : {EID_LI, EID_DT, EID_DD})
        done = done || EnterHandlingLi(node, offset, shift, setCursor, kind);
    done = done || EnterHandlingBreak(node, offset, shift, paragraphOnEnter, setCursor);
    if (done && setCursor) keepCaretForTyping();
    return done || handled;
}

void DomUtil::keepCaretForTyping() {
    int offset = 0;
    Element* e = asElement(getLayoutCursor(&offset));
    // Typing at an element the layout does not show would go after that element (an element
    // inside a NOSCRIPT, say): the caret goes into a text at its place instead.
    if (!e || canLayoutHandle(e, false) || e->isEmptyElement() || !e->canContainText() ||
        zynElementHasFlag(e->getElementID(), EFLAG_RAWTEXT | EFLAG_RCDATA))
        return;
    offset = std::clamp(offset, 0, e->getChildLength());
    // The text the new line or block starts with (the first one inside the formatting at
    // its start), else the one the position ends.
    for (Node* n = e->getChildNode(offset); n; n = n->getFirstChild()) {
        if (Text* t = asText(n)) {
            setLayoutCursor(t, 0);
            return;
        }
        if (!asElement(n) || isNoWrapType(asElement(n), true)) break;
    }
    if (Text* before = asText(e->getChildNode(offset - 1))) {
        setLayoutCursor(before, before->getLength());
        return;
    }
    Text* fresh = createTextNodeUt(std::u16string(), false);
    if (!fresh) return;
    if (e->insertBefore(fresh, e->getChildNode(offset))) setLayoutCursor(fresh, 0);
    else deleteNodes(fresh);
}

Element* DomUtil::createEmptyBreakNode() { return createElementbyId(EID_BR); }

namespace {

// Inserts a BR at the position; on BODY itself a P is made first and takes the BR.
template <class Toolbox>
void insertBreak(Toolbox& box, Node* node, int offset, bool setCursor) {
    if (idOf(node) == EID_BODY) {
        if (Element* p = box.insertTag(EID_P, setCursor, false, node, offset)) {
            node = p;
            offset = std::min(offset, p->getChildLength());
        }
    }
    box.insertTag(EID_BR, setCursor, false, node, offset);
}

}  // namespace

bool DomUtil::EnterHandlingBr(Node* node, int offset, bool shift, bool paragraphOnEnter,
                              bool setCursor) {
    Document* doc = getDocument();
    if (!doc || !node) return false;
    const bool lineBreak = shift == paragraphOnEnter;
    if (lineBreak) {
        for (Node* n = node; n; n = n->getParentNode()) {
            if (!(groupOf(n) & ELEMGROUP_PREFORMATTED)) continue;
            // Typed at the position, as any character would be.
            doc->eraseSelections();
            setLayoutCursor(node, offset);
            insertCharHandling(CString(u"\r\n"), 0, true, Text::SPACE_VISIBLE);
            return true;
        }
    }
    Element* block = isTagExistEx(kBlockKinds, 15, node, true, false);
    const int kind = block ? block->getElementID() : 0;
    switch (kind) {
    case 0:
    case EID_TD:
    case EID_TH:
        insertBreak(*this, node, offset, setCursor);
        return true;
    case EID_DD:
    case EID_DT:
    case EID_LI:
        if (!shift) return false;
        insertBreak(*this, node, offset, setCursor);
        return true;
    default:
        break;
    }
    if (lineBreak) return false;
    Element* before = breakLi(block, node, offset, setCursor, kind);
    if (before && doc->isEmptyNode(before, true)) before->appendChild(createEmptyBreakNode());
    return true;
}

Element* DomUtil::breakLi(Element* block, Node* node, int offset, bool setCursor, int blockKind) {
    Document* doc = getDocument();
    if (!doc || !block || !node) return nullptr;
    NodeRef holdBlock(block);

    // 1. The break point: the first node of the second part.
    Node* breakPoint = nullptr;
    Text* madeEmpty = nullptr;
    if (Text* t = asText(node)) {
        if (offset <= 0) {
            madeEmpty = createTextNodeUt(std::u16string(), false);
            if (madeEmpty && t->getParentNode() && t->getParentNode()->insertBefore(madeEmpty, t))
                breakPoint = madeEmpty;
            else if (madeEmpty) {
                deleteNodes(madeEmpty);
                madeEmpty = nullptr;
            }
        } else {
            breakPoint = splitText(t, std::min(offset, t->getLength()), false);
        }
    } else if (Element* e = asElement(node)) {
        if (!isNoWrapType(e, true) && e->getElementID() != EID_HR) {
            breakPoint = getNthNode(e, offset, false);
            if (!breakPoint && e->getElementID() != blockKind &&
                (!e->hasChildNodes() || !canLayoutHandle(e->getFirstChild(), false)))
                breakPoint = getNextLayoutNode(e);
        }
    } else if (node->getNodeType() == Node::COMMENT_NODE ||
               node->getNodeType() == Node::PROCESSING_INSTRUCTION_NODE) {
        breakPoint = node;
    }

    // 2. The part before the break point goes into a copy of the block before it.
    if (breakPoint && block->isAncestorOf(breakPoint)) {
        NodeRef holdPoint(breakPoint);
        if (Element* before = breakTreeLoc(block, breakPoint, nullptr, false)) {
            // The empty text that marked a break at the start of a text has done its work.
            if (madeEmpty && madeEmpty->getParentNode() && madeEmpty->getNextSibling())
                deleteNodes(madeEmpty);
            if (setCursor) {
                // The second part, where typing goes on (its start, when the layout does not
                // show it).
                Node* first = getFirstLayoutNode(block, true);
                setLayoutCursor(first ? first : block, 0);
            }
            dropIdentity(block);
            return before;
        }
    }
    if (madeEmpty && madeEmpty->getParentNode()) deleteNodes(madeEmpty);

    // 3. At the end of the block (or after an object): an empty copy follows it.
    Element* copy = asElement(copyNode(block, false, nullptr, nullptr));
    Node* parent = block->getParentNode();
    if (!copy || !parent || !parent->insertAfter(copy, block)) {
        if (copy) deleteNodes(copy);
        return nullptr;
    }
    dropIdentity(copy);
    if (setCursor) setLayoutCursor(copy, 0);
    return block;
}

bool DomUtil::EnterHandlingBreak(Node* node, int offset, bool shift, bool paragraphOnEnter,
                                 bool setCursor) {
    (void)shift;
    (void)paragraphOnEnter;
    if (!getDocument() || !node) return false;
    Element* block = isTagExistEx(kBlockKinds, 15, node, true, false);
    switch (block ? block->getElementID() : 0) {
    case EID_LI: {
        Element* before = breakLi(block, node, offset, setCursor, EID_LI);
        if (setCursor) {
            if (before && !before->hasChildNodes()) setLayoutCursor(before, 0);
            else if (before && before != block) setLayoutCursor(block, 0);
        }
        break;
    }
    case EID_DT:
    case EID_DD: {
        // The partner goes in at the caret: the item (and what it holds around the caret) is
        // broken there, so that the text after the caret follows the new item, as the text
        // of a paragraph follows its break. A stray item whose parent takes no partner only
        // gets one after it.
        const int partner = block->getElementID() == EID_DT ? EID_DD : EID_DT;
        Node* list = block->getParentNode();
        const bool breakAtCaret = list && canContainUt(list, partner, false);
        insertTag(partner, setCursor, breakAtCaret, node, offset);
        break;
    }
    default:
        insertBreak(*this, node, offset, setCursor);
        break;
    }
    return true;
}
