// CVozAdoUtPartsItem: the item commands of a parts item, a DIV block of a page part
// recognised by its class: find it at the caret, move it up or down among its like
// neighbours, duplicate it (the copy's IDs settled) or remove it.
#pragma once

class DomUtil;
class Document;
class Element;
class Node;

class CVozAdoUtPartsItem {
public:
    // classRequired: a DIV counts only with a non-empty "class".
    CVozAdoUtPartsItem(DomUtil* toolbox, bool classRequired);
    virtual ~CVozAdoUtPartsItem() = default;

    // Finds the parts item at the caret (see vozItemStartNode for `level`).
    void updateCommandState(int level);
    Element* getPartsItem() const { return item_; }
    void setPartsItem(Element* item) { item_ = item; }

    // The parts item around the node: the nearest qualifying DIV above it that is not a
    // description box ("zyn-parts-pbox-desc"); an "id" or "name" on the way hides it.
    Element* getParentPartsItem(Node* node) const;
    // The element sibling right before / after the item when it is a parts item of the
    // same class, id and name; null otherwise.
    Element* getPrevPartsItem() const;
    Element* getNextPartsItem() const;

    bool upPartsItem();
    bool downPartsItem();
    bool clonePartsItem();
    bool removePartsItem();

private:
    bool qualifies(const Element* element) const;
    bool sameKind(const Element* other) const;
    Document* document() const;

    DomUtil* toolbox_;
    Element* item_ = nullptr;
    bool classRequired_;
};

// Where item commands look from: with no selection the caret's element (the caret node,
// or its nearest element ancestor), lifted `level` element ancestors up (null when there
// are not that many); with one selection the caret node itself; with more, none.
Node* vozItemStartNode(Document* document, int level);
