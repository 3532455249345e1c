// CVozAdoUtList: the item commands of a list item: an LI, or a DT or DD of a definition
// list with its partner (the DD right after a DT, the DT right before a DD), which moves,
// is duplicated and removed together with it.
#pragma once

class DomUtil;
class Document;
class Element;
class Node;

class CVozAdoUtList {
public:
    // removeWholeList: removing the only item of its kind removes the whole list.
    CVozAdoUtList(DomUtil* toolbox, bool removeWholeList);
    virtual ~CVozAdoUtList() = default;

    // Finds the LI, DT or DD at the caret (see vozItemStartNode for `level`).
    void updateCommandState(int level);
    Element* getLI() const { return item_; }
    // The nearest sibling before / after the item of the item's kind.
    Element* getPrevLI() const;
    Element* getNextLI() const;

    bool upListItem();
    bool downListItem();
    bool cloneListItem();
    bool removeListItem();

private:
    Document* document() const;
    Element* partnerOf(Element* item) const;
    void deleteNode(Node* node);

    DomUtil* toolbox_;
    Element* item_ = nullptr;
    int kind_ = -1;
    bool removeWholeList_;
};
