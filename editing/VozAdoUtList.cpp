// List-item commands.
#include "editing/VozAdoUtList.h"

#include "editing/DomUtil.h"
#include "editing/VozAdoUtNormalizer.h"
#include "editing/VozAdoUtPartsItem.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/domutil/DomUtBaseCore.h"

namespace {

// Moves, duplicates and removes the list item at the caret, treating a neighbouring DT and DD as
// one pair. updateCommandState must run first: it stores the item and its kind, and the commands
// work from those two fields. Each command looks up neighbours and partner before it touches the
// tree, and returns false with nothing changed when the step is not possible. A successful removal
// clears the stored item, so the state has to be updated again before the next command.
bool isKind(const Node* node, int kind) {
    return node && node->isElement() && static_cast<const Element*>(node)->getElementID() == kind;
}

// Moves `node` right before / after `reference` in the same parent.
void moveBefore(Node* parent, Node* node, Node* reference) {
    // The node is detached before it is inserted again, so the reference must be a different child
    // of the same parent.
    parent->removeChild(node);
    parent->insertBefore(node, reference);
}

void moveAfter(Node* parent, Node* node, Node* reference) {
    parent->removeChild(node);
    parent->insertAfter(node, reference);
}

}  // namespace

CVozAdoUtList::CVozAdoUtList(DomUtil* toolbox, bool removeWholeList)
    : toolbox_(toolbox), removeWholeList_(removeWholeList) {}

Document* CVozAdoUtList::document() const { return toolbox_ ? toolbox_->getDocument() : nullptr; }

// The old item is dropped first, so a caret outside any list leaves the commands disabled. The
// walk goes upwards and stops at the first match, so in nested lists the innermost item wins.
void CVozAdoUtList::updateCommandState(int level) {
    item_ = nullptr;
    kind_ = -1;
    Document* doc = document();
    if (!doc) return;
    for (Node* n = vozItemStartNode(doc, level); n; n = n->getParentNode()) {
        if (isKind(n, EID_LI) || isKind(n, EID_DT) || isKind(n, EID_DD)) {
            item_ = static_cast<Element*>(n);
            kind_ = item_->getElementID();
            return;
        }
    }
}

// Siblings of other kinds and text between the items are stepped over. For a DT this is the
// nearest earlier DT, however many DDs lie between.
Element* CVozAdoUtList::getPrevLI() const {
    if (!item_) return nullptr;
    for (Node* n = item_->getPreviousSibling(); n; n = n->getPreviousSibling())
        if (isKind(n, kind_)) return static_cast<Element*>(n);
    return nullptr;
}

Element* CVozAdoUtList::getNextLI() const {
    if (!item_) return nullptr;
    for (Node* n = item_->getNextSibling(); n; n = n->getNextSibling())
        if (isKind(n, kind_)) return static_cast<Element*>(n);
    return nullptr;
}

// Only the directly adjacent element counts. In DT DD1 DD2 the DT and DD1 are partners, while DD2
// has none because a DD precedes it.
Element* CVozAdoUtList::partnerOf(Element* item) const {
    if (isKind(item, EID_DT)) {
        Element* next = DomUtBaseCore::getNextElement(item);
        return isKind(next, EID_DD) ? next : nullptr;
    }
    if (isKind(item, EID_DD)) {
        Element* prev = DomUtBaseCore::getPreviousElement(item);
        return isKind(prev, EID_DT) ? prev : nullptr;
    }
    return nullptr;
}

void CVozAdoUtList::deleteNode(Node* node) { toolbox_->deleteVfxRO(node); }

bool CVozAdoUtList::upListItem() {
    Node* parent = item_ ? item_->getParentNode() : nullptr;
    if (!parent || !document()) return false;
    Element* prev = getPrevLI();
    switch (kind_) {
    case EID_LI:
        if (!prev) return false;
        moveBefore(parent, item_, prev);
        return true;
    case EID_DT: {
        if (!prev) return false;
        // Looked up before the move, which changes what stands next to the item. DT1 DD1 DT2 DD2
        // first becomes DT2 DT1 DD1 DD2, then DT2 DD2 DT1 DD1.
        Element* partner = partnerOf(item_);
        moveBefore(parent, item_, prev);
        if (partner) moveAfter(parent, partner, item_);
        return true;
    }
    case EID_DD: {
        if (Element* partner = partnerOf(item_)) {
            // The pair goes above the previous pair: the previous DD's own DT.
            Element* prevDt = prev ? DomUtBaseCore::getPreviousElement(prev) : nullptr;
            // With DT1 DDa DDb before the pair, the previous DD is DDb and the element before it
            // is DDa, so the move is refused.
            if (!isKind(prevDt, EID_DT)) return false;
            moveBefore(parent, item_, prevDt);
            moveBefore(parent, partner, item_);
            return true;
        }
        // A DD without a partner only changes places with a DD directly before it: DT DD1 DD2
        // becomes DT DD2 DD1, and DD2 is now the partner of the DT.
        Element* before = DomUtBaseCore::getPreviousElement(item_);
        if (!isKind(before, EID_DD)) return false;
        moveBefore(parent, item_, before);
        return true;
    }
    default:
        return false;
    }
}

bool CVozAdoUtList::downListItem() {
    Node* parent = item_ ? item_->getParentNode() : nullptr;
    if (!parent || !document()) return false;
    Element* next = getNextLI();
    switch (kind_) {
    case EID_LI:
        if (!next) return false;
        moveAfter(parent, item_, next);
        return true;
    case EID_DT: {
        if (Element* partner = partnerOf(item_)) {
            // The pair has to land behind the whole next pair. DT1 DD1 DT2 DD2 becomes DD1 DT2 DD2
            // DT1, then DT2 DD2 DT1 DD1; a next DT without its own DD stops the move.
            Element* nextDd = next ? DomUtBaseCore::getNextElement(next) : nullptr;
            if (!isKind(nextDd, EID_DD)) return false;
            moveAfter(parent, item_, nextDd);
            moveAfter(parent, partner, item_);
            return true;
        }
        Element* after = DomUtBaseCore::getNextElement(item_);
        if (!isKind(after, EID_DT)) return false;
        moveAfter(parent, item_, after);
        return true;
    }
    case EID_DD: {
        if (!next) return false;
        // As in upListItem, the partner is fetched while it is still adjacent; it then follows the
        // DD to its new place and goes right before it.
        Element* partner = partnerOf(item_);
        moveAfter(parent, item_, next);
        if (partner) moveBefore(parent, partner, item_);
        return true;
    }
    default:
        return false;
    }
}

bool CVozAdoUtList::cloneListItem() {
    Node* parent = item_ ? item_->getParentNode() : nullptr;
    if (!parent) return false;
    if (kind_ == EID_LI) {
        Node* copy = item_->cloneNode(true);
        parent->insertAfter(copy, item_);
        CVozAdoUtNormalizer(copy->getOwnerDocument()).normalize(copy);
        return true;
    }
    if (kind_ != EID_DT && kind_ != EID_DD) return false;
    Element* partner = partnerOf(item_);
    Element* dt = kind_ == EID_DT ? item_ : partner;
    Element* dd = kind_ == EID_DD ? item_ : partner;
    Node* dtCopy = dt ? dt->cloneNode(true) : nullptr;
    Node* ddCopy = dd ? dd->cloneNode(true) : nullptr;
    if (partner) {
        // From the DT, the copies go behind the pair (DT DD DT' DD'); from the DD, they go ahead
        // of it (DT' DD' DT DD).
        if (kind_ == EID_DT) {
            parent->insertAfter(dtCopy, partner);
            parent->insertAfter(ddCopy, dtCopy);
        } else {
            parent->insertBefore(dtCopy, partner);
            parent->insertAfter(ddCopy, dtCopy);
        }
    } else if (kind_ == EID_DT) {
        parent->insertBefore(dtCopy, DomUtBaseCore::getNextElement(item_));  // null appends
    } else if (Element* before = DomUtBaseCore::getPreviousElement(item_)) {
        // The copy of a lone DD goes ahead of the original, right behind the element before it, or
        // to the front of the list when there is none.
        parent->insertAfter(ddCopy, before);
    } else {
        parent->insertBefore(ddCopy, parent->getFirstChild());
    }
    Document* doc = item_->getOwnerDocument();
    // The copies are normalized only once both are in their final places in the tree.
    if (ddCopy) CVozAdoUtNormalizer(doc).normalize(ddCopy);
    if (dtCopy) CVozAdoUtNormalizer(doc).normalize(dtCopy);
    return true;
}

bool CVozAdoUtList::removeListItem() {
    Node* parent = item_ ? item_->getParentNode() : nullptr;
    Document* doc = document();
    if (!parent || !doc) return false;
    Element* partner = partnerOf(item_);
    // The caret target is found before anything is deleted. The next item is preferred, with the
    // caret at its start; otherwise the previous one, with the caret at its end.
    if (Element* next = getNextLI()) {
        if (partner) deleteNode(partner);
        deleteNode(item_);
        item_ = nullptr;
        doc->setLayoutCursor(next, 0);
        return true;
    }
    if (Element* prev = getPrevLI()) {
        if (partner) deleteNode(partner);
        deleteNode(item_);
        item_ = nullptr;
        doc->setLayoutCursor(prev, prev->getChildLength());
        return true;
    }
    // Reached when no sibling of the same kind is left, even if items of the other kind remain.
    if (!removeWholeList_) return false;
    Node* container = parent->getParentNode();
    if (!container) return false;
    // The index is read while the list is still in its container, so the caret can be put where
    // the list stood.
    const int index = parent->getChildIndex();
    deleteNode(parent);
    item_ = nullptr;
    doc->setLayoutCursor(container, index);
    return true;
}
