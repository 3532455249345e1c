// DomUtil: copies of table elements for table edits, the copy of a block of cells into a new
// table, blank-cell fillers and the tests for the tables that other features of the editor
// write into pages. The matrix and the searches are in editing/TableMatrix.cpp.
#include "editing/DomUtil.h"

#include "platform/dom/CharacterData.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/dom/NodeCast.h"
#include "platform/domutil/DomUtTblMatrix.h"
#include "platform/domutil/VozAdoUtDiary.h"
#include "platform/domutil/VozAdoUtLinkMenu.h"
#include "platform/domutil/VozAdoUtWebPhotoGallery.h"

#include <vector>

using zyndom::asElement;
using zyndom::asText;
using zyndom::idOf;

namespace {

bool isCell(const Node* node) {
    int id = idOf(node);
    return id == EID_TD || id == EID_TH;
}

// A cell with nothing the reader sees written in it: no children, or only texts of blanks.
bool isBlankCell(const Element* cell) {
    for (Node* n = cell->getFirstChild(); n; n = n->getNextSibling()) {
        const Text* text = asText(n);
        if (!text || !text->isSpaceText()) return false;
    }
    return true;
}

bool isGroup(const Node* node) {
    int id = idOf(node);
    return id == EID_THEAD || id == EID_TBODY || id == EID_TFOOT;
}

}  // namespace

// ---- Copies -------------------------------------------------------------------------------

Element* DomUtil::copyTable(Element* table, bool deep) const {
    if (!table) return nullptr;
    Element* copy = asElement(copyNode(table, deep, nullptr, nullptr));
    if (copy) copy->removeAttribute(u"ID");
    return copy;
}

Element* DomUtil::copyTr(Element* row, bool deep) const { return copyTable(row, deep); }

Element* DomUtil::copyCell(Element* cell, bool deep, bool dropSize, bool dropSpans) const {
    Element* copy = copyTable(cell, deep);
    if (!copy) return nullptr;
    if (dropSize) {
        copy->removeAttribute(u"WIDTH");
        copy->removeAttribute(u"HEIGHT");
    }
    if (dropSpans) {
        copy->removeAttribute(u"ROWSPAN");
        copy->removeAttribute(u"COLSPAN");
    }
    return copy;
}

Element* DomUtil::copyMultiCell(Node* cell, CRect rect, bool cut) {
    Element* table = getTableElement(cell);
    Element* group = getTBodyElement(cell);
    if (!table || !group) return nullptr;

    Element* newTable = copyTable(table, false);
    if (!newTable) return nullptr;
    Element* groupCopy = nullptr;
    for (Node* n = table->getFirstChild(); n; n = n->getNextSibling()) {
        Element* child = asElement(n);
        if (!child || (isGroup(child) && child != group)) continue;
        Element* copy = copyTable(child, false);
        if (!copy) {
            deleteNodes(newTable);
            return nullptr;
        }
        newTable->appendChild(copy);
        if (child == group) groupCopy = copy;
    }
    if (!groupCopy) {
        // The group does not stand directly in the table (a FONT between them).
        groupCopy = copyTable(group, false);
        if (!groupCopy) {
            deleteNodes(newTable);
            return nullptr;
        }
        newTable->appendChild(groupCopy);
    }

    // Where the caret goes when the cut takes the cell it stood in: the cell before the
    // block's top-left corner, or after it at the table's edges.
    Element* target = nullptr;
    if (cut) {
        int col = rect.left > 0 ? int(rect.left) - 1 : int(rect.right) + 1;
        int row = rect.top > 0 ? int(rect.top) - 1 : int(rect.bottom) + 1;
        target = cellMatrix->getIndex(col, row);
        if (!target) target = cellMatrix->getIndex(0, row);
        if (!target) target = cellMatrix->getIndex(col, 0);
    }

    // The cut cells are deleted once the copy is whole: the matrix names them until then.
    std::vector<Element*> cutCells;
    for (int row = int(rect.top); row <= int(rect.bottom); ++row) {
        Element* tr = getNthTr(group, row);
        if (!tr) continue;
        Element* trCopy = copyTr(tr, false);
        if (!trCopy) continue;
        groupCopy->appendChild(trCopy);
        for (int col = int(rect.left); col <= int(rect.right); ++col) {
            Element* found = cellMatrix->getIndex(col, row);
            if (!found) continue;
            if (col > 0 && cellMatrix->getIndex(col - 1, row) == found) continue;
            if (row > 0 && cellMatrix->getIndex(col, row - 1) == found) continue;
            if (Element* copy = copyCell(found, true, false, false)) trCopy->appendChild(copy);
            if (cut) cutCells.push_back(found);
        }
    }
    for (Element* gone : cutCells) deleteVfxRO(gone);
    if (!cutCells.empty() && target) setLayoutCurorEx(target, false);
    return newTable;
}

// ---- Blank cells --------------------------------------------------------------------------

bool DomUtil::InsertToBlankCell2Src(Element* cell) {
    if (!cell) return false;
    Text* filler = createTextNodeUt(u"&nbsp;", true);
    if (!filler) return false;
    return cell->appendChild(filler) != nullptr;
}

bool DomUtil::InsertToBlankCell(Element* cell, int withSpace) {
    if (!cell) return false;
    if (withSpace == 0) return InsertToBlankCell2Src(cell);
    Node* at = cell->getTextInsertNode();
    if (!at) return false;
    // The space goes in front of what the text holds, never over it.
    insertString(at, 0, u" ", true, Text::SPACE_RAW, false);
    return true;
}

void DomUtil::insertToBlankCell(Node* node) {
    if (!fillBlankCells || !node) return;
    // Gathered first: filling a cell changes the tree the walk runs over.
    std::vector<Element*> blanks;
    for (Node* n = node->getFirstChild(); n; n = n->nextInTree(node)) {
        Element* cell = asElement(n);
        if (isCell(cell) && isBlankCell(cell)) blanks.push_back(cell);
    }
    for (Element* cell : blanks) {
        if (fillBlankCellsWithSpace)
            InsertToBlankCell(cell, 1);
        else
            InsertToBlankCell2Src(cell);
    }
}

// ---- Tables other features put into pages -------------------------------------------------

bool DomUtil::isLinkMenuTable(Node* node) const {
    if (node) return CVozAdoUtLinkMenu::isInLinkMenuTable(node);
    return CVozAdoUtLinkMenu(getDocument()).isInLinkMenuTable();
}

int DomUtil::getWPGSlide(ZynElementArray& list, Node* node) const {
    return CVozAdoUtWebPhotoGallery(getDocument()).getWPGSlide(list, node);
}

int DomUtil::getWPGThumbTable(ZynElementArray& list, Node* node) const {
    return CVozAdoUtWebPhotoGallery(getDocument()).getWPGThumbTable(list, node);
}

int DomUtil::getWPGAlbumTable(ZynElementArray& list, Node* node) const {
    return CVozAdoUtWebPhotoGallery(getDocument()).getWPGAlbumTable(list, node);
}

int DomUtil::getDiaryTable(ZynElementArray& list, Node* node) const {
    return CVozAdoUtDiary(getDocument()).getDiaryTable(list, node);
}

bool DomUtil::isWPGSlide(Element* element) const {
    return CVozAdoUtWebPhotoGallery::isWPGSlide(element);
}

bool DomUtil::isWPGThumbTable(Element* element) const {
    return CVozAdoUtWebPhotoGallery::isWPGThumbTable(element);
}

bool DomUtil::isWPGAlbumTable(Element* element) const {
    return CVozAdoUtWebPhotoGallery::isWPGAlbumTable(element);
}

bool DomUtil::isDiaryTable(Element* element) const { return CVozAdoUtDiary::isDiaryTable(element); }

Element* DomUtil::isWPGSlideExist(Node* node) const {
    return CVozAdoUtWebPhotoGallery::isWPGSlideExist(node ? node : getLayoutCursor());
}

Element* DomUtil::isWPGThumbTableExist(Node* node) const {
    return CVozAdoUtWebPhotoGallery::isWPGThumbTableExist(node ? node : getLayoutCursor());
}

Element* DomUtil::isWPGAlbumTableExist(Node* node) const {
    return CVozAdoUtWebPhotoGallery::isWPGAlbumTableExist(node ? node : getLayoutCursor());
}

Element* DomUtil::isDiaryTableExist(Node* node) const {
    return CVozAdoUtDiary::isDiaryTableExist(node ? node : getLayoutCursor());
}
