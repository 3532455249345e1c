// CZynTableLayoutUtil: construction, the laid-out cell sizes and the transforms of whole row
// groups (turning by 90 degrees, mirroring). The size, fold and blank-cell edits are in
// TableLayoutCells.cpp, the CSV export in TableLayoutCsv.cpp.
#include "tables_layers/CZynTableLayoutUtil.h"

#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/domutil/DomUtTblMatrix.h"
#include "platform/layout/LayLayouter.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int kSectionKinds[] = {EID_THEAD, EID_TFOOT, EID_TBODY};
constexpr int kRowKind[] = {EID_TR};
// The bit of a node's mark that names a cell about to leave its row.
constexpr uint8_t kMoving = 0x80;

bool isCellElement(const Node* node) {
    if (!node || !node->isElement()) return false;
    const int id = static_cast<const Element*>(node)->getElementID();
    return id == EID_TD || id == EID_TH;
}

// The last TD or TH among the row's children.
Element* lastCellOf(Element* row) {
    for (Node* k = row->getLastChild(); k; k = k->getPreviousSibling())
        if (isCellElement(k)) return static_cast<Element*>(k);
    return nullptr;
}

}  // namespace

CZynTableLayoutUtil::CZynTableLayoutUtil(LayLayouter* layouter, Document* document)
    : DomUtil(document, nullptr), layouter_(layouter) {}

// ---- Laid-out cell sizes -------------------------------------------------------------------

int CZynTableLayoutUtil::frameSize(Element* table) const {
    CString unit;
    return 2 * (getBorderSize(table) + getCellPaddingSize(table, unit));
}

int CZynTableLayoutUtil::getRealCellWidth(Element* cell) const {
    CRect rect;
    if (!layouter_ || !cell || layouter_->getNodeRect(cell, &rect) < 0) return DomUtil::getRealCellWidth(cell);
    return rect.Width() - frameSize(getTableElement(cell));
}

int CZynTableLayoutUtil::getRealCellHeight(Element* cell) const {
    CRect rect;
    if (!layouter_ || !cell || layouter_->getNodeRect(cell, &rect) < 0) return DomUtil::getRealCellHeight(cell);
    return rect.Height() - frameSize(getTableElement(cell));
}

// ---- Row groups ----------------------------------------------------------------------------

int CZynTableLayoutUtil::collectSections(ZynElementArray& sections, Element* table) {
    return getChildElementEx(sections, table, kSectionKinds, 3, false);
}

bool CZynTableLayoutUtil::qualifies(Element* section, ZynElementArray& rows) {
    createMatrix(section, false);
    const int count = getChildElementEx(rows, section, kRowKind, 1, true);
    return count == cellMatrix->getRowCount();
}

void CZynTableLayoutUtil::detachCells(Element* row, const std::vector<Element*>& cells) {
    // The cells are marked, then the row is walked from its end, so that every removal is at
    // the end of what is left and no set of cells is searched per child.
    for (Element* cell : cells) cell->setMark(uint8_t(cell->getMark() | kMoving));
    std::size_t removed = 0;
    for (int k = row->getChildLength() - 1; k >= 0; --k) {
        Node* child = row->getChildNode(k);
        if (!(child->getMark() & kMoving)) continue;
        child->setMark(uint8_t(child->getMark() & ~kMoving));
        row->removeChild(child);
        ++removed;
    }
    if (removed == cells.size()) return;
    // Cells standing inside a formatting element of the row.
    for (Element* cell : cells) {
        if (!(cell->getMark() & kMoving)) continue;
        cell->setMark(uint8_t(cell->getMark() & ~kMoving));
        if (Node* parent = cell->getParentNode()) parent->removeChild(cell);
    }
}

// ---- Turning -------------------------------------------------------------------------------

bool CZynTableLayoutUtil::rotateTable(Element* element, bool clockwise, bool testOnly) {
    Element* table = getTableElement(element);
    if (!table) return false;
    ZynElementArray sections;
    collectSections(sections, table);
    Element* section = nullptr;
    for (int i = 0; i < sections.GetSize() && !section; ++i)
        if (isParentNode(element, sections[i])) section = sections[i];
    if (testOnly || !section) return section != nullptr;
    return rotateSection(section, clockwise);
}

bool CZynTableLayoutUtil::rotateSection(Element* section, bool clockwise) {
    ZynElementArray rows;
    if (!qualifies(section, rows)) return false;
    const int R = cellMatrix->getRowCount();
    const int C = std::max(0, cellMatrix->getMaxColCount());
    if (R <= 0) return false;

    if (C > R) {
        Element* last = rows[R - 1];
        for (int i = R; i < C; ++i) {
            Element* row = createElementbyId(EID_TR);
            if (!row) return false;
            last->getParentNode()->insertAfter(row, last);
            last = row;
        }
        createMatrix(section, false);
        getChildElementEx(rows, section, kRowKind, 1, true);
        if (rows.GetSize() < C) return false;
    }
    // Every cell moves once, straight to the end of its new row, from the slot of its corner
    // that leads the turn (top-left clockwise, bottom-right counter-clockwise). The matrix is
    // read row by row, the way the cells lie in memory (a column would meet every cell on
    // another memory page), each row from its last slot, so that a cell leaves its row at
    // the end of the cells still there. Taking the rows from the bottom (clockwise) or from
    // the top fills each new row in its order.
    for (int i = 0; i < R; ++i) {
        const int r = clockwise ? R - 1 - i : i;
        for (int c = cellMatrix->getColCount(r) - 1; c >= 0; --c) {
            Element* cell = cellMatrix->getIndex(c, r);
            if (!cell || !cellMatrix->isCorner(c, r, clockwise, clockwise) || !cell->getParentNode()) continue;
            const int colspan = getColSpan(cell), rowspan = getRowSpan(cell);
            if (colspan > 1 || rowspan > 1) {
                setRowSpan(cell, colspan);
                setColSpan(cell, rowspan);
            }
            rows[clockwise ? c : C - 1 - c]->appendChild(cell);
        }
    }
    if (C < R) {
        for (int i = C; i < R; ++i) {
            Element* row = rows[i];
            if (Node* parent = row->getParentNode()) parent->removeChild(row);
            deleteNodes(row);
        }
    }
    return true;
}

// ---- Mirroring -----------------------------------------------------------------------------

bool CZynTableLayoutUtil::mirrorTable(Element* element, bool leftRight, bool testOnly) {
    Element* table = getTableElement(element);
    if (!table) return false;
    ZynElementArray sections;
    collectSections(sections, table);
    std::vector<Element*> passing;
    ZynElementArray rows;
    for (int i = 0; i < sections.GetSize(); ++i)
        if (qualifies(sections[i], rows)) passing.push_back(sections[i]);
    if (testOnly || passing.empty()) return !passing.empty();
    // Mirroring one group moves no cell of another, so the groups may go in any order: the
    // last one checked goes first, on the matrix and rows its check left; every other group
    // has its matrix built afresh.
    for (std::size_t i = passing.size(); i-- > 0;) {
        Element* section = passing[i];
        const bool built = i + 1 == passing.size() && section == sections[sections.GetSize() - 1];
        if (!built && !qualifies(section, rows)) continue;
        if (leftRight) mirrorLeftRight(rows);
        else mirrorTopBottom(rows);
    }
    return true;
}

void CZynTableLayoutUtil::mirrorLeftRight(ZynElementArray& rows) {
    // Kept across the rows, so that each row does not allocate its own.
    std::vector<Element*> order, moving;
    for (int r = 0; r < rows.GetSize(); ++r) {
        Element* row = rows[r];
        // The row's own cells from the right. Moving each after the row's last cell in turn
        // leaves them in this order after the cell that was last; they are moved so at once.
        // The slots of one cell in its own row come one after another (its neighbours in the
        // row were placed before and after it), so a cell met again is the one just taken.
        order.clear();
        moving.clear();
        for (int c = cellMatrix->getColCount(r) - 1; c >= 0; --c) {
            Element* cell = cellMatrix->getIndex(c, r);
            if (cell && (order.empty() || order.back() != cell) && cell->getParentNode() == row)
                order.push_back(cell);
        }
        Element* last = lastCellOf(row);
        if (!last || order.empty()) continue;
        for (Element* cell : order)
            if (cell != last) moving.push_back(cell);
        if (moving.empty()) continue;
        detachCells(row, moving);
        Element* after = last;
        for (Element* cell : order) {
            if (cell == last) continue;
            row->insertAfter(cell, after);
            after = cell;
        }
    }
}

void CZynTableLayoutUtil::mirrorTopBottom(ZynElementArray& rows) {
    const int R = rows.GetSize();
    // A cell spanning rows moves to its last row first, so that after the rows are reversed
    // it stands in the first row of its span. While every cell holds its whole rectangle,
    // only a cell that also covers the slot below its corner spans rows: the others are
    // passed over on the matrix alone.
    const bool whole = cellMatrix->allRegionsWhole();
    for (int r = 0; r < R; ++r) {
        for (int c = 0; c < cellMatrix->getColCount(r); ++c) {
            Element* cell = cellMatrix->getIndex(c, r);
            if (!cell || (whole && cellMatrix->getIndex(c, r + 1) != cell)) continue;
            if (!cellMatrix->isCorner(c, r) || cell->getParentNode() != rows[r]) continue;
            const int span = getRowSpan(cell);
            if (span <= 1 || r + span - 1 >= R) continue;
            Element* target = rows[r + span - 1];
            Element* before = nullptr;
            for (int k = c; k >= 0 && !before; --k) {
                Element* other = cellMatrix->getIndex(k, r + span - 1);
                if (other && other != cell && other->getParentNode() == target) before = other;
            }
            rows[r]->removeChild(cell);
            target->insertAfter(cell, before);
        }
    }
    Element* placed = rows[R - 1];
    for (int i = R - 2; i >= 0; --i) {
        Node* parent = rows[i]->getParentNode();
        Node* placedParent = placed->getParentNode();
        if (!parent || !placedParent) continue;
        parent->removeChild(rows[i]);
        placedParent->insertAfter(rows[i], placed);
        placed = rows[i];
    }
}
