// DomUtil: dividing one cell into pieces stacked one above the other (splitCols) or side by
// side (splitRows). The cell's size is shared among the pieces as the toolbox's table
// options say. Inserting whole lines is in editing/TableInsert.cpp.
#include "editing/DomUtil.h"

#include "platform/dom/CharacterData.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/dom/NodeCast.h"
#include "platform/domutil/DomUtTblMatrix.h"
#include "platform/toolkit/Engineers.h"

#include <algorithm>
#include <vector>

using zyndom::asText;
using zyndom::idOf;

namespace {

// The text a split looks at to decide whether new pieces get a filler: the first child's
// source when it is a text, otherwise the node's own.
std::u16string splitSource(const Node* node) {
    const Node* first = node->getFirstChild();
    if (const Text* text = asText(first)) return text->getSource();
    return node->getSource();
}

// The share of a size among k pieces with the spacing between them taken off first: each
// new piece gets `share`, the cell `share + rest`. False when there is nothing to share.
bool shareSize(int size, int k, int spacing, int& share, int& rest) {
    if (k < 1) return false;
    long long total = (long long)size - (long long)(k - 1) * spacing;
    share = int(total / k);
    rest = int(total % k);
    return share > 0;
}

// The row group whose rows the matrix numbers, as the row lookups by number take it: the
// nearest group around the node, or the table's only TBODY.
Node* rowGroupOf(Node* node) {
    static const int kGroupOrTable[] = {EID_THEAD, EID_TFOOT, EID_TBODY, EID_TABLE};
    Element* group = DomUtBaseCore::isTagExistEx(kGroupOrTable, 4, node, true, false);
    if (idOf(group) != EID_TABLE) return group;
    Element* only = nullptr;
    for (Node* n = group->getFirstChild(); n; n = n->getNextSibling()) {
        if (idOf(n) != EID_TBODY) continue;
        if (only) return group;
        only = static_cast<Element*>(n);
    }
    return only ? only : group;
}

// The row after `row` in its group, in the order the matrix numbers them (rows inside a
// formatting element between rows count where they stand); null after the last.
Element* nextRowOf(Element* row, Node* group) {
    Node* n = row->nextInTree(group, true);
    while (n) {
        if (idOf(n) == EID_TR) return static_cast<Element*>(n);
        const bool into = n->isElement() && DomUtBaseCore::isLogicalElement(idOf(n));
        n = n->nextInTree(group, !into);
    }
    return nullptr;
}

}  // namespace

void DomUtil::splitCols(Node* node, int n, DomUtTblDir dir, bool setCursor) {
    if (!node) return;
    const COptionEngineer* engineer = COptionEngineer::getInstance();
    const bool copyOnInsert = engineer && engineer->copyCellOnInsert;
    const bool fillNew = engineer && engineer->fillNewTableCells;
    bool fill = fillNew && !splitSource(node).empty();
    Element* cell = getNearestTDTag(node);
    if (!cell) return;
    createMatrix(cell, false);
    int cols = cellMatrix->getMaxColCount();

    CString unit;
    int height = tblOption.splitHeights ? getCellHeight(cell, unit) : 0;
    int top = -1, left = -1;
    cellMatrix->getPosition(cell, top, left, true, true);
    if (top < 0 || left < 0) return;
    int rowSpan = getRowSpan(cell);
    int count = rowSpan > 1 && rowSpan < n ? rowSpan : n;
    if (count < 2) return;

    Element* table = getTableElement(cell);
    Element* cellRow = isTagExist(EID_TR, cell, false);
    int spacing = tblOption.splitSpacing && unit.IsEmpty() ? getSpacingSize(table, true) : 0;
    int share = 0, rest = 0;
    auto heightRule = [&](int k) {
        return tblOption.splitHeights && height > 0 && shareSize(height, k, spacing, share, rest);
    };
    auto newPiece = [&](bool sized) -> Element* {
        Element* piece = copyCell(cell, false, false, false);
        if (!piece) return nullptr;
        if (sized) setCellHeight(piece, share, unit);
        setRowSpan(piece, 1);
        return piece;
    };
    auto newRowAfter = [&](Element* previous) -> Element* {
        Element* row = copyOnInsert ? copyCell(previous, false, true, true)
                                                : createElementbyId(EID_TR);
        if (row && previous->getParentNode()) previous->getParentNode()->insertAfter(row, previous);
        return row;
    };

    if (rowSpan < count) {
        int extra = count - rowSpan;
        // The new rows cross every column: the matrix must be able to hold them, and so must
        // the spans that grow over them.
        if (!cellRow || cellMatrix->getSlotCount() + (long long)extra * cols > DomUtTblMatrix::kMaxSlots)
            return;
        std::vector<Element*> growing;
        for (int k = 0; k < cols;) {
            Element* c = cellMatrix->getIndex(k, top);
            if (!c) {
                ++k;
                continue;
            }
            int cTop = -1, cLeft = -1;
            cellMatrix->getPosition(c, cTop, cLeft, true, true);
            if (c != cell) {
                if (getRowSpan(c) + extra > DomUtTblMatrix::kMaxRowSpan) return;
                growing.push_back(c);
            }
            k = std::max(k + 1, cLeft + getColSpan(c));
        }

        bool sized = heightRule(extra + 1);
        if (sized) setCellHeight(cell, share + rest, unit);
        setRowSpan(cell, 1);
        Element* previous = cellRow;
        Element* last = nullptr;
        for (int i = 0; i < extra; ++i) {
            Element* piece = newPiece(sized);
            Element* row = newRowAfter(previous);
            if (!row) continue;
            if (piece) {
                row->appendChild(piece);
                if (fill) InsertToBlankCell(piece, 1);
                last = piece;
            }
            previous = row;
        }
        for (Element* c : growing) setRowSpan(c, getRowSpan(c) + extra);
        if (dir == TBLDIR_ABOVE && last) {
            while (Node* child = cell->getFirstChild()) last->appendChild(child);
            if (setCursor) setLayoutCurorEx(last, false);
        }
        createMatrix(cell, false);
        return;
    }

    // The cell spans at least as many rows as there are pieces: the pieces take rows of its
    // extent. Rows its span reaches below the last TR are made, so the span must be one the
    // matrix holds whole.
    if (!cellRow || rowSpan > DomUtTblMatrix::kMaxRowSpan || (long long)top + rowSpan > cellMatrix->getRowCount())
        return;
    Node* group = rowGroupOf(cellRow);
    // The rows are walked from the cell's own, one step at a time: the row of grid row `at`
    // is the one after the row of `at - 1`.
    auto nextRow = [&](Element* previous) -> Element* {
        Element* next = group && previous->getParentNode() ? nextRowOf(previous, group) : nullptr;
        return next ? next : newRowAfter(previous);
    };
    setRowSpan(cell, rowSpan - count + 1);
    bool sized = heightRule(count);
    if (sized) setCellHeight(cell, share + rest, unit);
    Element* row = cellRow;
    if (dir == TBLDIR_BELOW) {
        for (int i = 0; i < rowSpan - 1; ++i) {
            int at = top + i + 1;
            Element* next = nextRow(row);
            if (!next) break;
            row = next;
            if (i + 1 < rowSpan - (count - 1)) continue;
            Element* piece = newPiece(sized);
            if (!piece) continue;
            if (Element* reference = nextTdNode(row, left, at, true)) {
                row->insertBefore(piece, reference);
                if (fill) InsertToBlankCell(piece, 1);
            } else {
                row->appendChild(piece);
            }
        }
    } else {
        for (int j = 0; j < count; ++j) {
            int at = top + j;
            if (j > 0) {
                Element* next = nextRow(row);
                if (!next) break;
                row = next;
            }
            Element* moving = j < count - 1 ? newPiece(sized) : cell;
            if (!moving) continue;
            if (Element* reference = nextTdNode(row, left, at, true))
                row->insertBefore(moving, reference);
            else
                row->appendChild(moving);
        }
    }
    createMatrix(cell, false);
}

void DomUtil::splitRows(Node* node, int n, DomUtTblDir dir, bool) {
    if (!node) return;
    const COptionEngineer* engineer = COptionEngineer::getInstance();
    bool fill = engineer && engineer->fillNewTableCells && !splitSource(node).empty();
    Element* cell = getNearestTDTag(node);
    if (!cell) return;
    createMatrix(cell, false);
    int rows = cellMatrix->getRowCount();

    CString unit;
    int width = tblOption.splitWidths ? getCellWidth(cell, unit) : 0;
    int top = -1, left = -1;
    cellMatrix->getPosition(cell, top, left, true, true);
    if (top < 0 || left < 0 || !cell->getParentNode()) return;
    int colSpan = getColSpan(cell);
    int count = colSpan > 1 && colSpan < n ? colSpan : n;
    if (count < 2) return;

    Element* table = getTableElement(cell);
    int spacing = tblOption.splitSpacing && unit.IsEmpty() ? getSpacingSize(table, true) : 0;
    int share = 0, rest = 0;
    auto widthRule = [&](int k) {
        return tblOption.splitWidths && width > 0 && shareSize(width, k, spacing, share, rest);
    };
    auto placePieces = [&](int pieces, bool sized) {
        Node* row = cell->getParentNode();
        for (int i = 0; i < pieces; ++i) {
            Element* piece = copyCell(cell, false, false, false);
            if (!piece) continue;
            if (sized) setCellWidth(piece, share, unit);
            setColSpan(piece, 1);
            if (dir == TBLDIR_LEFT)
                row->insertBefore(piece, cell);
            else
                row->insertAfter(piece, cell);
            if (fill) InsertToBlankCell(piece, 1);
        }
    };

    if (colSpan < count) {
        int extra = count - colSpan;
        if (cellMatrix->getSlotCount() + (long long)extra * rows > DomUtTblMatrix::kMaxSlots) return;
        std::vector<Element*> growing;
        for (int r = 0; r < rows;) {
            Element* c = cellMatrix->getIndex(left, r);
            if (!c) {
                ++r;
                continue;
            }
            int cTop = -1, cLeft = -1;
            cellMatrix->getPosition(c, cTop, cLeft, true, true);
            if (c != cell) {
                if (getColSpan(c) + extra > DomUtTblMatrix::kMaxColSpan) return;
                growing.push_back(c);
            }
            r = std::max(r + 1, cTop + getRowSpan(c));
        }
        setColSpan(cell, 1);
        bool sized = widthRule(extra + 1);
        if (sized) setCellWidth(cell, share + rest, unit);
        placePieces(extra, sized);
        for (Element* c : growing) setColSpan(c, getColSpan(c) + extra);
    } else {
        setColSpan(cell, colSpan - count + 1);
        bool sized = widthRule(count);
        if (sized) setCellWidth(cell, share + rest, unit);
        placePieces(count - 1, sized);
    }
    createMatrix(cell, false);
}
