// DomUtil: Enter in an empty list item: the item goes, and its list ends there or is split in
// two around it.
#include "editing/DomUtil.h"

#include "editing/DeleteSupport.h"

#include <vector>

using namespace zyn_del;

namespace {

// TD and TH are in the set so that a table cell inside an item ends the search: with the caret in
// such a cell the nearest kind is the cell, it differs from itemKind, and the outer item is left
// alone.
constexpr int kItemKinds[5] = {EID_TD, EID_TH, EID_DD, EID_DT, EID_LI};

// DT and DD stand side by side in one list, so either counts as a neighbour of the other. An LI
// has no partner and gets its own kind back.
int partnerOf(int itemKind) {
    switch (itemKind) {
    case EID_DT: return EID_DD;
    case EID_DD: return EID_DT;
    default: return itemKind;
    }
}

bool blankText(const Node* n) {
    const Text* t = n && n->isText() ? static_cast<const Text*>(n) : nullptr;
    return t && (t->getLength() == 0 || t->isSpaceText());
}

}  // namespace

// EnterHandling calls this once for each item kind, before EnterHandlingBreak. True means the item
// went to LiBreak and no later handler runs; false leaves the item to be broken in two.
bool DomUtil::EnterHandlingLi(Node* node, int offset, bool shift, bool setCursor, int itemKind) {
    (void)offset;
    (void)shift;
    if (!getDocument() || !node) return false;
    Element* item = isTagExistEx(kItemKinds, 5, node, true, false);
    if (!item || item->getElementID() != itemKind) return false;
    if (node->isText()) {
        // Blank text counts only as the item's sole, direct child. A blank text inside a B in the
        // item returns false.
        if (blankText(node) && !node->getPreviousSibling() && !node->getNextSibling() &&
            node->getParentNode() == item) {
            LiBreak(item, setCursor, itemKind);
            return true;
        }
        return false;
    }
    Element* e = asElement(node);
    if (!e) return false;
    if (e->hasChildNodes()) {
        Node* first = item->getFirstChild();
        if (blankText(first) && !getNextNode(first, Node::ELEMENT_NODE)) {
            LiBreak(item, setCursor, itemKind);
            return true;
        }
        return false;
    }
    if (e->getElementID() == itemKind) {
        LiBreak(e, setCursor, itemKind);
        return true;
    }
    return false;
}

void DomUtil::LiBreak(Node* itemNode, bool setCursor, int itemKind) {
    Document* doc = getDocument();
    Element* item = asElement(itemNode);
    if (!doc || !item) return;
    NodeRef holdItem(item);

    // 1. The list: the item's parent, looking through transparent elements.
    Node* list = item->getParentNode();
    while (list && list->isElement() && isTransparent(list)) list = list->getParentNode();
    if (!list || !list->isElement() || !list->canContain(item)) return;
    Node* container = list->getParentNode();
    if (!container) return;
    NodeRef holdList(list), holdContainer(container);

    // 2. The neighbouring items.
    const int kinds[2] = {itemKind, partnerOf(itemKind)};
    Element* next = getNextTagEx(item, kinds, 2, true);
    Element* prev = getPreviousTagEx(item, kinds, 2, true);
    for (Node* up = item->getParentNode(); (!prev || !next) && up && up->isElement();
         up = up->getParentNode()) {
        int id = idOf(up);
        if (id != kinds[0] && id != kinds[1] && !isLogicalElement(id)) break;
        prev = getPreviousTagEx(up, kinds, 2, true);
    }
    // Taken while the list is still in place, because the caret positions below are counted from
    // it. With the list at index 2, a split leaves its halves at 2 and 3, and position 3 lies
    // between them.
    const int listIndex = list->getChildIndex();

    if (next && prev) {
        // 3. In the middle: the list is split after the item, which goes.
        std::vector<Node*> blanks;
        // Collected first and deleted afterwards, since deleting a node during the walk would lose
        // its link to the next sibling.
        for (Node* c = item->getFirstChild(); c; c = c->getNextSibling())
            if (blankText(c)) blanks.push_back(c);
        for (Node* c : blanks) deleteNodes(c);
        Element* after = breakTreeLoc(list, nullptr, item, false);
        if (setCursor && after)
            if (Node* first = getFirstLayoutNode(after, true)) setLayoutCursor(first, 0);
        // The item marks where the list is split, so it can go only after the break.
        deleteVfxRO(item);
        if (setCursor) setLayoutCursor(container, listIndex + 1);
        return;
    }
    if (next) {
        // 4. The first item.
        if (setCursor) setLayoutCursor(next, 0);
        deleteVfxRO(item);
        return;
    }
    if (prev) {
        // 5. The last item.
        deleteVfxRO(item);
        if (setCursor) setLayoutCursor(container, listIndex + 1);
        return;
    }
    // 6. The only item: the list goes.
    deleteVfxRO(list);
    // With the list gone, its old index is the place where it stood.
    if (setCursor) setLayoutCursor(container, listIndex);
}
