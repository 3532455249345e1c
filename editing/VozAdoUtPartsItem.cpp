// Parts-item commands.
#include "editing/VozAdoUtPartsItem.h"

#include "editing/DomUtil.h"
#include "editing/VozAdoUtNormalizer.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/domutil/DomUtBaseCore.h"


namespace {

// Compares whole space-separated class names, so "box zyn-parts-pbox-desc" matches but
// "zyn-parts-pbox-desc2" does not. Trailing spaces leave an empty last piece, which matches
// nothing and ends the loop.
bool isDescriptionBox(const Element* element) {
    const std::u16string cls = element->getAttribute(u"class");
    size_t at = 0;
    while (at < cls.size()) {
        while (at < cls.size() && cls[at] == u' ') ++at;
        size_t end = cls.find(u' ', at);
        if (end == std::u16string::npos) end = cls.size();
        if (cls.compare(at, end - at, u"zyn-parts-pbox-desc") == 0) return true;
        at = end;
    }
    return false;
}

// Starts with the node itself and answers null when the climb runs off the top of the tree.
Element* nearestElement(Node* node) {
    while (node && !node->isElement()) node = node->getParentNode();
    return static_cast<Element*>(node);
}

}  // namespace

Node* vozItemStartNode(Document* document, int level) {
    if (!document) return nullptr;
    const int selections = document->getNumOfSelections();
    if (selections == 1) return document->getLayoutCursor();
    if (selections > 1) return nullptr;
    Element* element = nearestElement(document->getLayoutCursor());
    // Each round climbs one element: with the caret in a text inside a SPAN inside a DIV, level 0
    // gives the SPAN and level 1 the DIV.
    for (int i = 0; element && i < level; ++i) element = nearestElement(element->getParentNode());
    return element;
}

CVozAdoUtPartsItem::CVozAdoUtPartsItem(DomUtil* toolbox, bool classRequired)
    : toolbox_(toolbox), classRequired_(classRequired) {}

Document* CVozAdoUtPartsItem::document() const { return toolbox_ ? toolbox_->getDocument() : nullptr; }

bool CVozAdoUtPartsItem::qualifies(const Element* element) const {
    if (!element || element->getElementID() != EID_DIV) return false;
    return !classRequired_ || !element->getAttribute(u"class").empty();
}

void CVozAdoUtPartsItem::updateCommandState(int level) {
    // Cleared first, so that a failed search leaves no item from an earlier caret position for the
    // commands to act on.
    item_ = nullptr;
    Document* doc = document();
    if (!doc) return;
    if (Node* start = vozItemStartNode(doc, level)) item_ = getParentPartsItem(start);
}

Element* CVozAdoUtPartsItem::getParentPartsItem(Node* node) const {
    for (Node* n = node; n; n = n->getParentNode()) {
        if (!n->isElement()) continue;
        auto* e = static_cast<Element*>(n);
        if (!qualifies(e)) continue;
        // Tested before the description box, so a box with an "id" or "name" also ends the search.
        // Only qualifying DIVs get this far: an "id" on a table or a SPAN in between hides
        // nothing.
        if (!e->getAttribute(u"id").empty() || !e->getAttribute(u"name").empty()) return nullptr;
        if (isDescriptionBox(e)) continue;
        return e;
    }
    return nullptr;
}

// Reads item_ unchecked, so callers must rule out a null item first. The class is compared as one
// string: "a b" and "b a" are different kinds.
bool CVozAdoUtPartsItem::sameKind(const Element* other) const {
    return other && other->getElementID() == item_->getElementID() && qualifies(other) &&
           other->getAttribute(u"class") == item_->getAttribute(u"class") &&
           other->getAttribute(u"id") == item_->getAttribute(u"id") &&
           other->getAttribute(u"name") == item_->getAttribute(u"name");
}

Element* CVozAdoUtPartsItem::getPrevPartsItem() const {
    if (!item_) return nullptr;
    Element* prev = DomUtBaseCore::getPreviousElement(item_);
    return sameKind(prev) ? prev : nullptr;
}

Element* CVozAdoUtPartsItem::getNextPartsItem() const {
    if (!item_) return nullptr;
    Element* next = DomUtBaseCore::getNextElement(item_);
    return sameKind(next) ? next : nullptr;
}

bool CVozAdoUtPartsItem::upPartsItem() {
    Node* parent = item_ ? item_->getParentNode() : nullptr;
    if (!parent || !document()) return false;
    // The neighbour must be looked up while the item is still in the tree, because removeChild
    // takes away the place the search starts from.
    Element* prev = getPrevPartsItem();
    if (!prev) return false;
    parent->removeChild(item_);
    parent->insertBefore(item_, prev);
    return true;
}

bool CVozAdoUtPartsItem::downPartsItem() {
    Node* parent = item_ ? item_->getParentNode() : nullptr;
    if (!parent || !document()) return false;
    Element* next = getNextPartsItem();
    if (!next) return false;
    parent->removeChild(item_);
    parent->insertAfter(item_, next);
    return true;
}

bool CVozAdoUtPartsItem::clonePartsItem() {
    Node* parent = item_ ? item_->getParentNode() : nullptr;
    Document* doc = document();
    if (!parent || !doc) return false;
    Node* copy = item_->cloneNode(true);
    parent->insertAfter(copy, item_);
    // Runs after the insertion, since the normalizer compares the copy's IDs with those of the
    // page around it. item_ stays on the original.
    CVozAdoUtNormalizer(copy->getOwnerDocument()).normalize(copy);
    return true;
}

bool CVozAdoUtPartsItem::removePartsItem() {
    Node* parent = item_ ? item_->getParentNode() : nullptr;
    Document* doc = document();
    if (!parent || !doc) return false;
    // Without a like neighbour on either side nothing is deleted, so the last item of a run stays.
    // The neighbour is fetched before the deletion, as it is found from item_.
    if (Element* next = getNextPartsItem()) {
        toolbox_->deleteVfxRO(item_);
        // Dropped at once, so that no later command works on the deleted node.
        item_ = nullptr;
        doc->setLayoutCursor(next, 0);
        return true;
    }
    if (Element* prev = getPrevPartsItem()) {
        toolbox_->deleteVfxRO(item_);
        item_ = nullptr;
        // The caret goes to the end of the previous item, the side where the removed one stood:
        // with three children the offset is 3, behind the last.
        doc->setLayoutCursor(prev, prev->getChildLength());
        return true;
    }
    return false;
}
