// CVozAdoUtDiary: the diary tables the editor's diary feature writes into pages: a TABLE
// whose ID, upper-cased and without leading "_", begins with "ZYN_DIARY".
#pragma once

#include "platform/windows/Arrays.h"

class Document;
class Element;
class Node;

class CVozAdoUtDiary {
public:
    static constexpr const char16_t* kIdPrefix = u"ZYN_DIARY";

    explicit CVozAdoUtDiary(Document* document) : doc_(document) {}
    virtual ~CVozAdoUtDiary() = default;

    // The diary tables of the subtree of `scope` (null: the whole document), in document
    // order, into `out` (emptied first); answers their number.
    int getDiaryTable(CTypedPtrArray<CPtrArray, Element*>& out, Node* scope) const;
    static bool isDiaryTable(const Element* element);
    // The nearest diary table at or above the node; null when none.
    static Element* isDiaryTableExist(const Node* node);

private:
    Document* doc_;
};
