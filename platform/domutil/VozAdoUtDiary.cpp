/*
 * Recognises diary tables with one static test that serves both the downward listing and the
 * upward search, so the two agree.
 */
#include "platform/domutil/VozAdoUtDiary.h"

#include "platform/dom/Document.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/domutil/DomUtStatic.h"

bool CVozAdoUtDiary::isDiaryTable(const Element* element) {
    // The kind is tested before the ID, so an ID is read only from a TABLE.
    return element && element->getElementID() == EID_TABLE && DomUtStatic::hasIdPrefix(element, kIdPrefix);
}

int CVozAdoUtDiary::getDiaryTable(CTypedPtrArray<CPtrArray, Element*>& out, Node* scope) const {
    out.RemoveAll();
    const Node* root = scope ? scope : doc_;
    DomUtStatic::collect(root, [](const Element* e) { return isDiaryTable(e); }, out);
    return out.GetSize();
}

Element* CVozAdoUtDiary::isDiaryTableExist(const Node* node) {
    return DomUtStatic::findAncestor(node, [](const Element* e) { return isDiaryTable(e); });
}
