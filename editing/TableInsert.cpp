// DomUtil: inserting whole columns and rows next to a cell. Each repetition rebuilds the cell
// matrix, plans what the new line needs (a new cell, or a wider span for a cell that reaches
// across the line) and only then changes the tree, so that a line the matrix could not hold
// leaves the table as it was. Breaking and selecting are in editing/TableBreak.cpp.
#include "editing/DomUtil.h"

#include "platform/dom/ElementIDDef.h"
#include "platform/dom/NodeCast.h"
#include "platform/domutil/DomUtTblMatrix.h"
#include "platform/toolkit/Engineers.h"

#include <algorithm>
#include <vector>

using zyndom::asElement;
using zyndom::idOf;

namespace {

// Either kind of table cell counts. The insert loops use this to give a new cell the same kind as
// the one it is modelled on.
bool isCell(const Node* node) {
    int id = idOf(node);
    return id == EID_TD || id == EID_TH;
}

// One slot of the new line: the cell that lies on it, and whether that cell only grows.
struct LineStep {
    // Null marks an empty slot of the matrix. insertRows plans such slots so that the new row gets
    // a cell there, while insertCols passes over them.
    Element* cell;
    bool grow;
};

}  // namespace

// The first TBODY of the table, made when it has none; the table's rows go there when a
// command makes the first ones.
static Element* bodyForNewRows(DomUtil& du, Element* table) {
    ZynElementArray bodies;
    if (DomUtBase::getChildElement(bodies, table, EID_TBODY) > 0) return bodies[0];
    Element* body = du.createElementbyId(EID_TBODY);
    if (body) table->appendChild(body);
    return body;
}

static bool hasRow(Element* group) {
    ZynElementArray rows;
    const int kinds[] = {EID_TR};
    return DomUtBase::getChildElementEx(rows, group, kinds, 1, true) > 0;
}

// Columns go in one at a time beside the cell that holds the node. Without such a cell, the node's
// table gets one first row of count cells, provided its first TBODY has no row yet.
void DomUtil::insertCols(Node* node, int count, DomUtTblDir dir, bool) {
    if (!node || count <= 0) return;
    const COptionEngineer* engineer = COptionEngineer::getInstance();
    const bool copyOnInsert = engineer && engineer->copyCellOnInsert;
    const bool fillNew = engineer && engineer->fillNewTableCells;
    Element* cell = getNearestTDTag(node);
    if (!cell) {
        Element* table = getTableElement(node);
        // The count is checked before bodyForNewRows runs, because that call may already add a
        // TBODY to the table.
        if (!table || count > DomUtTblMatrix::kMaxColSpan) return;
        Element* body = bodyForNewRows(*this, table);
        // Rows that already exist are left alone here, since there is no cell to say where among
        // them the columns belong.
        if (!body || hasRow(body)) return;
        Element* row = createElementbyId(EID_TR);
        if (!row) return;
        body->appendChild(row);
        for (int i = 0; i < count; ++i) {
            Element* td = createElementbyId(EID_TD);
            if (!td) continue;
            if (fillNew) InsertToBlankCell(td, 0);
            row->appendChild(td);
        }
        return;
    }

    // The same cell is the anchor for every repetition and its position is looked up afresh each
    // time. Inserting to the left of a cell in column 1 puts it in column 2, and the next new
    // column goes in before column 2.
    for (int i = 0; i < count; ++i) {
        int top = -1, left = -1;
        // Leaving the loop instead of the method keeps the final createMatrix, so columns added by
        // earlier repetitions are reflected in the matrix.
        if (!placeCellInMatrix(cell, top, left)) break;
        int rows = cellMatrix->getRowCount();
        int cols = cellMatrix->getMaxColCount();
        if (dir != TBLDIR_RIGHT && dir != TBLDIR_LEFT) break;
        int x = left;
        // A wide cell is left by its last column. With left 1 and COLSPAN 2, x is 1 + 2 - 1 = 2,
        // and the new column goes between columns 2 and 3.
        if (dir == TBLDIR_RIGHT && getColSpan(cell) > 1) x = left + getColSpan(cell) - 1;

        std::vector<LineStep> plan;
        // A new column takes one slot per row, so the matrix must have room for that many more.
        // When it has not, this repetition changes nothing, but columns from earlier repetitions
        // stay.
        bool fits = cellMatrix->getSlotCount() + rows <= DomUtTblMatrix::kMaxSlots;
        for (int r = 0; r < rows && fits;) {
            Element* c = cellMatrix->getIndex(x, r);
            if (!c) {
                ++r;
                continue;
            }
            Element* neighbour = nullptr;
            if (dir == TBLDIR_LEFT && x > 0) neighbour = cellMatrix->getIndex(x - 1, r);
            if (dir == TBLDIR_RIGHT && x < cols) neighbour = cellMatrix->getIndex(x + 1, r);
            // The same cell on both sides of the insertion line means it reaches across, so it is
            // widened, not given a neighbour. At the table's edge the neighbour is null and a new
            // cell is planned.
            bool grow = neighbour == c;
            if (grow && getColSpan(c) >= DomUtTblMatrix::kMaxColSpan) fits = false;
            plan.push_back({c, grow});
            // The walk jumps over all the rows the cell covers, so a cell with ROWSPAN 3 is
            // planned once and not widened three times.
            r += std::max(1, getRowSpan(c));
        }
        if (!fits) break;

        // The matrix describes the table before these changes, so nothing is read from it here.
        // The plan holds the cells themselves and stays usable while the tree moves.
        for (const LineStep& step : plan) {
            Element* c = step.cell;
            if (step.grow) {
                setColSpan(c, getColSpan(c) + 1);
                continue;
            }
            Node* row = c->getParentNode();
            if (!row) continue;
            int kind = isCell(c) ? c->getElementID() : cell->getElementID();
            Element* added = copyOnInsert ? copyCell(c, false, true, true)
                                                      : createElementbyId(kind);
            if (!added) continue;
            // The plan has one step for all the rows of c, so the new cell must cover the same
            // rows. Otherwise the rows below would lack a cell in the new column.
            if (getRowSpan(c) > 1) setRowSpan(added, getRowSpan(c));
            if (dir == TBLDIR_LEFT)
                row->insertBefore(added, c);
            else
                row->insertAfter(added, c);
            if (fillNew) InsertToBlankCell(added, 1);
        }
    }
    createMatrix(cell, false);
}

// The counterpart of insertCols for rows, with the same plan-then-change order. Without a cell
// near the node, an empty first TBODY receives count rows of one TD each.
void DomUtil::insertRows(Node* node, int count, DomUtTblDir dir, bool) {
    if (!node || count <= 0) return;
    const COptionEngineer* engineer = COptionEngineer::getInstance();
    const bool copyOnInsert = engineer && engineer->copyCellOnInsert;
    const bool fillNew = engineer && engineer->fillNewTableCells;
    Element* cell = getNearestTDTag(node);
    if (!cell) {
        Element* table = getTableElement(node);
        if (!table || count > DomUtTblMatrix::kMaxRowSpan) return;
        Element* body = bodyForNewRows(*this, table);
        if (!body || hasRow(body)) return;
        for (int i = 0; i < count; ++i) {
            Element* row = createElementbyId(EID_TR);
            if (!row) continue;
            body->appendChild(row);
            Element* td = createElementbyId(EID_TD);
            if (!td) continue;
            if (fillNew) InsertToBlankCell(td, 0);
            row->appendChild(td);
        }
        return;
    }

    for (int i = 0; i < count; ++i) {
        int top = -1, left = -1;
        if (!placeCellInMatrix(cell, top, left)) break;
        int rows = cellMatrix->getRowCount();
        int cols = cellMatrix->getMaxColCount();
        if (dir != TBLDIR_ABOVE && dir != TBLDIR_BELOW) break;
        int y = top;
        // Below a tall cell the line runs under its last row: top 2 with ROWSPAN 3 gives y = 2 + 3
        // - 1 = 4.
        if (dir == TBLDIR_BELOW && getRowSpan(cell) > 1) y = top + getRowSpan(cell) - 1;

        std::vector<LineStep> plan;
        // A new row needs one slot per column, and the row count itself must still be below the
        // largest ROWSPAN.
        bool fits = cellMatrix->getSlotCount() + cols <= DomUtTblMatrix::kMaxSlots &&
                    rows < DomUtTblMatrix::kMaxRowSpan;
        for (int k = 0; k < cols && fits;) {
            Element* c = cellMatrix->getIndex(k, y);
            Element* neighbour = nullptr;
            if (dir == TBLDIR_ABOVE && y > 0) neighbour = cellMatrix->getIndex(k, y - 1);
            if (dir == TBLDIR_BELOW && y < rows) neighbour = cellMatrix->getIndex(k, y + 1);
            // The test on c matters because two empty slots, one above the other, would also
            // compare equal as null, and null cannot grow.
            bool grow = c && neighbour == c;
            if (grow && getRowSpan(c) >= DomUtTblMatrix::kMaxRowSpan) fits = false;
            plan.push_back({c, grow});
            // An empty slot advances by one column, and a cell by its whole COLSPAN, so that it is
            // planned once.
            k += c ? std::max(1, getColSpan(c)) : 1;
        }
        if (!fits) break;

        // The row is looked up by its matrix row number, so this must come before the new row
        // enters the tree and shifts the numbers.
        Element* tr = getNthTr(cell, y);
        Element* newRow = nullptr;
        if (tr && tr->getParentNode()) {
            newRow = copyOnInsert ? copyCell(tr, false, true, true)
                                              : createElementbyId(EID_TR);
            if (newRow) {
                if (dir == TBLDIR_ABOVE)
                    tr->getParentNode()->insertBefore(newRow, tr);
                else
                    tr->getParentNode()->insertAfter(newRow, tr);
            }
        }

        for (const LineStep& step : plan) {
            Element* c = step.cell;
            if (step.grow) {
                setRowSpan(c, getRowSpan(c) + 1);
                continue;
            }
            if (!newRow) continue;
            // An empty slot gets a plain TD. A real cell passes on its own kind, so a TH above or
            // below leads to another TH.
            int kind = !c ? EID_TD : isCell(c) ? c->getElementID() : cell->getElementID();
            Element* added = copyOnInsert && c ? copyCell(c, false, true, true)
                                                           : createElementbyId(kind);
            if (!added) continue;
            // One step stands for all the columns of c, so the new cell takes over its COLSPAN.
            // The plan runs from left to right, which makes appending enough to keep the column
            // order.
            if (c && getColSpan(c) > 1) setColSpan(added, getColSpan(c));
            newRow->appendChild(added);
            if (fillNew) InsertToBlankCell(added, 1);
        }
    }
    createMatrix(cell, false);
}
