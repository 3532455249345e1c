// DomUtil: breaking the cells that span across a grid line, cutting a table in two along
// such a line, and selecting the cells of a cell's rows or columns. Inserting lines is in
// editing/TableInsert.cpp, dividing a cell in editing/TableSplit.cpp.
#include "editing/DomUtil.h"

#include "platform/dom/ElementIDDef.h"
#include "platform/domutil/DomUtTblMatrix.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

// The grid line at the edge of `cell` (whose top-left slot is top, left) that `dir` names:
// between rows when `betweenRows`, else between columns. Only below and to the right does
// the line lie past the cell's spans; any other direction gives its top or left edge.
static int lineBeside(const DomUtil& du, Element* cell, int top, int left,
                      DomUtil::DomUtTblDir dir, bool betweenRows) {
    if (betweenRows) return dir == DomUtil::TBLDIR_BELOW ? top + du.getRowSpan(cell) : top;
    return dir == DomUtil::TBLDIR_RIGHT ? left + du.getColSpan(cell) : left;
}

bool DomUtil::breakCol(Node* node, DomUtTblDir dir, bool) {
    Element* cell = getNearestTDTag(node);
    int top = -1, left = -1;
    if (!cell || !placeCellInMatrix(cell, top, left)) return false;
    int cols = cellMatrix->getMaxColCount();
    int line = lineBeside(*this, cell, top, left, dir, true);
    if (line <= 0) return false;

    bool cut = false;
    for (int k = 0; k < cols;) {
        Element* p = cellMatrix->getIndex(k, line);
        if (!p) {
            ++k;
            continue;
        }
        int pTop = -1, pLeft = -1;
        cellMatrix->getPosition(p, pTop, pLeft, true, true);
        int pSpan = getRowSpan(p);
        if (pTop != line) {
            // The reference is looked up before the lower part goes in: the matrix does not
            // know the new part.
            Element* reference = k > 0 ? nextTdNode(cell, k - 1, line, false) : nullptr;
            Element* lower = copyCell(p, false, false, false);
            if (lower) {
                bool placed = false;
                if (reference && reference->getParentNode()) {
                    placed = reference->getParentNode()->insertBefore(lower, reference) != nullptr;
                } else if (Element* row = getNthTr(cell, line)) {
                    placed = (k == 0 ? row->insertAfter(lower, nullptr)
                                     : row->appendChild(lower)) != nullptr;
                }
                if (placed) {
                    setRowSpan(p, line - pTop);
                    setRowSpan(lower, pSpan + pTop - line);
                    cut = true;
                }
            }
        }
        k = std::max(k + 1, pLeft + getColSpan(p));
    }
    return cut;
}

bool DomUtil::breakRow(Node* node, DomUtTblDir dir, bool) {
    Element* cell = getNearestTDTag(node);
    int top = -1, left = -1;
    if (!cell || !placeCellInMatrix(cell, top, left)) return false;
    int rows = cellMatrix->getRowCount();
    int line = lineBeside(*this, cell, top, left, dir, false);
    if (line <= 0) return false;

    bool cut = false;
    for (int r = 0; r < rows;) {
        Element* q = cellMatrix->getIndex(line, r);
        if (!q) {
            ++r;
            continue;
        }
        int qTop = -1, qLeft = -1;
        cellMatrix->getPosition(q, qTop, qLeft, true, true);
        int qSpan = getColSpan(q);
        if (qLeft != line && q->getParentNode()) {
            if (Element* right = copyCell(q, false, false, false)) {
                q->getParentNode()->insertAfter(right, q);
                setColSpan(q, line - qLeft);
                setColSpan(right, qSpan + qLeft - line);
                cut = true;
            }
        }
        r = std::max(r + 1, qTop + getRowSpan(q));
    }
    return cut;
}

bool DomUtil::breakTableByCol(Node* node, DomUtTblDir dir, bool flag) {
    Element* cell = getNearestTDTag(node);
    Element* table = getTableElement(cell);
    if (!cell || !table || !table->getParentNode()) return false;
    breakCol(cell, dir, flag);
    int top = -1, left = -1;
    if (!placeCellInMatrix(cell, top, left)) return false;
    int rows = cellMatrix->getRowCount();
    int cols = cellMatrix->getMaxColCount();
    int line = lineBeside(*this, cell, top, left, dir, true);
    // A line at the table's top or below its last row would leave one of the two tables
    // without rows.
    if (line <= 0 || line >= rows) return false;

    // The rows whose cells move; they are taken out of this table once they are empty.
    std::vector<Element*> movedRows;
    for (int r = line; r < rows; ++r)
        if (Element* tr = getNthTr(cell, r)) movedRows.push_back(tr);
    Element* group = getTBodyElement(cell);

    Element* newTable = copyMultiCell(cell, CRect(0, line, cols - 1, rows - 1), true);
    if (!newTable) return false;
    table->getParentNode()->insertAfter(newTable, table);

    const int cellKinds[] = {EID_TD, EID_TH};
    ZynElementArray cells;
    for (Element* tr : movedRows) {
        if (!group || !group->isAncestorOf(tr)) continue;
        if (getChildElementEx(cells, tr, cellKinds, 2, true) == 0) deleteVfxRO(tr);
    }
    return true;
}

bool DomUtil::breakTableByRow(Node* node, DomUtTblDir dir, bool flag) {
    Element* cell = getNearestTDTag(node);
    Element* table = getTableElement(cell);
    if (!cell || !table || !table->getParentNode()) return false;
    breakRow(cell, dir, flag);
    int top = -1, left = -1;
    if (!placeCellInMatrix(cell, top, left)) return false;
    int rows = cellMatrix->getRowCount();
    int cols = cellMatrix->getMaxColCount();
    int line = lineBeside(*this, cell, top, left, dir, false);
    if (line <= 0 || line >= cols) return false;

    Element* newTable = copyMultiCell(cell, CRect(line, 0, cols - 1, rows - 1), true);
    if (!newTable) return false;
    table->getParentNode()->insertAfter(newTable, table);
    return true;
}

bool DomUtil::selectCols(Node* node) {
    Element* cell = getNearestTDTag(node);
    Document* doc = getDocument();
    int top = -1, left = -1;
    if (!cell || !doc || !placeCellInMatrix(cell, top, left)) return false;
    int cols = cellMatrix->getMaxColCount();

    doc->eraseSelections();
    int span = getRowSpan(cell);
    for (int row = top; row < top + span; ++row) {
        for (int col = 0; col < cols;) {
            Element* found = cellMatrix->getIndex(col, row);
            if (!found) {
                ++col;
                continue;
            }
            int fTop = -1, fLeft = -1;
            cellMatrix->getPosition(found, fTop, fLeft, true, true);
            if (fTop == row) doc->select(found, 0, found, 0, true);
            col = std::max(col + 1, fLeft + getColSpan(found));
        }
    }
    return true;
}

bool DomUtil::selectRows(Node* node) {
    Element* cell = getNearestTDTag(node);
    Document* doc = getDocument();
    int top = -1, left = -1;
    if (!cell || !doc || !placeCellInMatrix(cell, top, left)) return false;
    int rows = cellMatrix->getRowCount();

    doc->eraseSelections();
    // A cell that reaches down over several rows is met in each; it is selected once.
    std::unordered_set<const Element*> selected;
    int span = getColSpan(cell);
    for (int row = 0; row < rows; ++row) {
        for (int col = left; col < left + span;) {
            Element* found = cellMatrix->getIndex(col, row);
            if (!found) {
                ++col;
                continue;
            }
            int fTop = -1, fLeft = -1;
            cellMatrix->getPosition(found, fTop, fLeft, true, true);
            if (fLeft == col && selected.insert(found).second)
                doc->select(found, 0, found, 0, true);
            col = std::max(col + 1, fLeft + getColSpan(found));
        }
    }
    return true;
}

void DomUtil::splitTable(Node*, DomUtTblDir) {}
