// DomUtil: the cell matrix of a table's row group, the ROWSPAN and COLSPAN readers and
// writers, the searches for the table parts around a node and the grid queries. The sizes,
// copies, blank cells and special tables are in editing/TableCells.cpp; the edits of rows and
// columns in editing/TableInsert.cpp, editing/TableBreak.cpp and editing/TableSplit.cpp.
#include "editing/DomUtil.h"

#include "platform/dom/Document.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/dom/NodeCast.h"
#include "platform/dom/TreeOps.h"
#include "platform/domutil/DomUtTblMatrix.h"
#include "platform/windows/WideNumbers.h"

#include <algorithm>
#include <unordered_set>

using zyndom::asElement;
using zyndom::idOf;

namespace {

// The searches below take these arrays with a separate element count (2, 1, 3, 4 and 7). Adding a
// kind to an array means changing the count at every call that passes it.
constexpr int kCellKinds[] = {EID_TD, EID_TH};
constexpr int kRowKinds[] = {EID_TR};
constexpr int kGroupKinds[] = {EID_THEAD, EID_TFOOT, EID_TBODY};
constexpr int kGroupOrTableKinds[] = {EID_THEAD, EID_TFOOT, EID_TBODY, EID_TABLE};
constexpr int kTablePartKinds[] = {EID_THEAD, EID_TFOOT, EID_TBODY, EID_TABLE,
                                   EID_TD,    EID_TH,    EID_TR};

bool isCell(const Node* node) {
    int id = idOf(node);
    return id == EID_TD || id == EID_TH;
}

// A span attribute as the matrix reads it: 1 unless the value, read as a leading number,
// is at least 1. `bad` tells whether a present, non-empty value read below 1.
int readSpan(const Element* cell, const char16_t* name, bool& bad) {
    // Cleared first, so that each early return reports a span that needs no repair.
    bad = false;
    // Most cells carry no attribute at all: nothing to look up by name.
    if (!isCell(cell) || !cell->hasAttributes()) return 1;
    std::u16string value = cell->getAttribute(name);
    if (value.empty()) return 1;
    // Leading digits are enough: "3x" reads as 3, while "x" and "0" read below 1 and are reported
    // as bad.
    int n = _wtoi(value.c_str());
    if (n < 1) {
        bad = true;
        return 1;
    }
    return n;
}

// Writes a span in its shortest form: 0 and 1 remove the attribute, since readSpan takes a missing
// one as 1. Negative values and elements that are not cells are ignored.
void writeSpan(Element* cell, const char16_t* name, int n) {
    if (!isCell(cell) || n < 0) return;
    if (n <= 1) {
        if (cell->hasAttribute(name)) cell->removeAttribute(name);
        return;
    }
    std::u16string value;
    for (char c : std::to_string(n)) value += char16_t(c);
    // An equal value is not written again, which avoids an attribute change that would gain
    // nothing. The comparison is by text, so "03" is still rewritten as "3".
    if (cell->getAttribute(name) != value) cell->setAttribute(name, value);
}

}  // namespace

// ---- Spans ------------------------------------------------------------------------------

int DomUtil::getColSpan(Element* cell) const {
    bool bad = false;
    // The flag is dropped on purpose of a plain read: a bad value counts as 1 but stays on the
    // page. getColSpanAndFix is the variant that removes it.
    return readSpan(cell, u"COLSPAN", bad);
}

int DomUtil::getRowSpan(Element* cell) const {
    bool bad = false;
    return readSpan(cell, u"ROWSPAN", bad);
}

int DomUtil::getColSpanAndFix(Element* cell) {
    bool bad = false;
    int n = readSpan(cell, u"COLSPAN", bad);
    // The flag is set only for a cell that carries the attribute, so there is an element and a
    // value to remove here. The returned span is 1, the same as the next read will give.
    if (bad) cell->removeAttribute(u"COLSPAN");
    return n;
}

int DomUtil::getRowSpanAndFix(Element* cell) {
    bool bad = false;
    int n = readSpan(cell, u"ROWSPAN", bad);
    if (bad) cell->removeAttribute(u"ROWSPAN");
    return n;
}

void DomUtil::setColSpan(Element* cell, int n) { writeSpan(cell, u"COLSPAN", n); }

void DomUtil::setRowSpan(Element* cell, int n) { writeSpan(cell, u"ROWSPAN", n); }

// ---- Finding table parts ----------------------------------------------------------------

Element* DomUtil::getTableElement(Node* node) const {
    return node ? isTagExist(EID_TABLE, node, true) : nullptr;
}

Element* DomUtil::getNearestTABLETag(Node* node) const { return getTableElement(node); }

Element* DomUtil::getNearestTDTag(Node* node) const {
    return node ? isTagExistEx(kCellKinds, 2, node, true, false) : nullptr;
}

Element* DomUtil::getTBodyElement(Node* node, bool option) const {
    return node ? isTagExistEx(kGroupKinds, 3, node, true, option) : nullptr;
}

Element* DomUtil::getTBodyElement(Node* node) const { return getTBodyElement(node, false); }

// Looks no further than the first element child: a table that opens with a THEAD gives null even
// when a TBODY follows. Text and other non-element nodes before it are passed over.
Element* DomUtil::getChildTBodyElement(Element* table) const {
    if (idOf(table) != EID_TABLE || !table->hasChildNodes()) return nullptr;
    for (Node* n = table->getFirstChild(); n; n = n->getNextSibling())
        if (n->isElement()) return idOf(n) == EID_TBODY ? static_cast<Element*>(n) : nullptr;
    return nullptr;
}

// Finds a row by its number, counted from 0, in the row group around the node. A number past the
// last row gives null.
Element* DomUtil::getNthTr(Node* node, int n) const {
    if (!node || n < 0) return nullptr;
    Element* group = isTagExistEx(kGroupOrTableKinds, 4, node, true, false);
    if (!group) return nullptr;
    if (group->getElementID() == EID_TABLE) {
        ZynElementArray bodies;
        // A table with exactly one TBODY stands for that body. With none or several, the rows are
        // looked for under the table itself.
        if (getChildElement(bodies, group, EID_TBODY) == 1) group = bodies[0];
    }
    ZynElementArray rows;
    int count = getChildElementEx(rows, group, kRowKinds, 1, true);
    return n < count ? rows[n] : nullptr;
}

// Gives the first cell of a row that starts to the right of the grid column col. With cells
// starting at columns 0, 2 and 3 and col 1, that is the one at 2. Positions come from the matrix
// as last built, so callers must build it first.
Element* DomUtil::nextTdNode(Node* node, int col, int rowIndex, bool nodeIsRow) {
    if (!node) return nullptr;
    Node* row = nodeIsRow ? node : getNthTr(node, rowIndex);
    if (!row) return nullptr;
    ZynElementArray cells;
    int count = getChildElementEx(cells, row, kCellKinds, 2, false);
    for (int i = 0; i < count; ++i) {
        int r = -1, c = -1;
        // The argument order differs between matrix calls: getPosition fills the row before the
        // column, while getIndex takes the column before the row.
        cellMatrix->getPosition(cells[i], r, c, true, true);
        if (c > col) return cells[i];
    }
    return nullptr;
}

// The node plays no part: the answer comes from the matrix as it was last built, so the caller has
// to build the right one beforehand.
Element* DomUtil::TdNode(Node*, int col, int row) { return cellMatrix->getIndex(col, row); }

// ---- The matrix -------------------------------------------------------------------------

void DomUtil::createMatrix(Element* start, bool fix) {
    if (!start) return;
    int id = start->getElementID();
    // A formatting element standing between table parts (a FONT around rows) stands for the
    // part that holds it.
    if (isLogicalElement(id)) {
        if (Element* part = isTagExistEx(kTablePartKinds, 7, start, false, false)) {
            start = part;
            id = part->getElementID();
        }
    }

    Element* group = nullptr;
    int kind = 0;
    Element* row = nullptr;
    // Whatever part of the table the start is, this settles the row group to build and the kind
    // that group counts as. An element of another kind returns here and leaves the previous matrix
    // standing.
    switch (id) {
    case EID_TD:
    case EID_TH:
        row = asElement(start->getParentNode());
        if (!row) return;
        [[fallthrough]];
    case EID_TR: {
        // A start at a cell arrives with row already set to the cell's parent, which must not be
        // overwritten by the cell itself.
        if (!row) row = start;
        group = isTagExistEx(kGroupOrTableKinds, 4, row, false, false);
        if (!group) return;
        // Rows that stand directly in a TABLE are treated as those of a TBODY.
        kind = group->getElementID() == EID_TABLE ? EID_TBODY : group->getElementID();
        break;
    }
    case EID_THEAD:
    case EID_TFOOT:
    case EID_TBODY:
        group = start;
        kind = id;
        break;
    case EID_TABLE:
        group = start;
        kind = EID_TBODY;
        break;
    default:
        return;
    }

    if (group->getElementID() == EID_TABLE) {
        ZynElementArray bodies;
        // When the table has bodies, the first one alone is built. When it has none, the table
        // stays the group and its own rows are used.
        if (getChildElement(bodies, group, kind) > 0) group = bodies[0];
    }
    // The commands rebuild the matrix before and after each step; a build of the same group
    // with no change to the page since the last one would make the same matrix. Every change
    // of the tree or of an attribute counts, undo and redo included. A build that fixes spans
    // changes the page itself, and is always made.
    Document* doc = getDocument();
    // The change count belongs to getDocument(), so it says nothing about a group from another
    // document. Such a group is built every time and not stamped.
    const bool stamp = !fix && doc && ZynTreeOps::docOf(group) == doc;
    // This must come before free(), as it keeps the matrix that is already there.
    if (stamp && cellMatrix->isBuiltFrom(group, kind, doc->getChangeCount())) return;
    cellMatrix->free();

    // Rows and cells are visited where they stand, none listed: a build passes each once.
    int r = 0;
    // Lays one row into the grid, with c as the next column to try. If the row above starts with a
    // cell of ROWSPAN 2, the first cell of this row finds column 0 taken and lands in column 1.
    auto buildRow = [&](Element* row) {
        int c = 0;
        forEachChildElement(row, kCellKinds, 2, true, [&](Element* cell) {
            // Spans are read, and repaired if asked, before the region is made, so the slots
            // filled agree with what the attributes say afterwards.
            int colspan = fix ? getColSpanAndFix(cell) : getColSpan(cell);
            int rowspan = fix ? getRowSpanAndFix(cell) : getRowSpan(cell);
            cellMatrix->findSpace(c, r);
            cellMatrix->makeRegion(c, r, colspan, rowspan, cell);
            c += colspan;
        });
        ++r;
    };
    forEachChildElement(group, kRowKinds, 1, true, buildRow);
    if (r == 0 && isLogicalElement(kind)) buildRow(group);
    // Stamped once the grid is complete, with the count of this moment, so any later change to the
    // page makes the next call rebuild.
    if (stamp) cellMatrix->setBuiltFrom(group, kind, doc->getChangeCount());
}

// Rebuilds the matrix around the cell and finds its top-left slot. False means that the cell has
// no place in it, and callers must then not use top and left as indexes.
bool DomUtil::placeCellInMatrix(Element* cell, int& top, int& left) {
    createMatrix(cell, false);
    top = -1;
    left = -1;
    cellMatrix->getPosition(cell, top, left, true, true);
    return top >= 0 && left >= 0;
}

// ---- Grid queries -----------------------------------------------------------------------

int DomUtil::getTableRowCount(Element* element, bool rebuild) {
    // Without rebuild the element is ignored and the count is that of the last matrix, whichever
    // table it was made for. The other three queries below follow the same rule.
    if (rebuild) createMatrix(element, false);
    return cellMatrix->getRowCount();
}

int DomUtil::getTableColCount(Element* element, bool rebuild) {
    if (rebuild) createMatrix(element, false);
    return cellMatrix->getMaxColCount();
}

int DomUtil::getTableRowPos(Element* cell, bool rebuild) {
    if (rebuild) createMatrix(cell, false);
    int row = -1, col = -1;
    cellMatrix->getPosition(cell, row, col, true, true);
    return row;
}

int DomUtil::getTableColPos(Element* cell, bool rebuild) {
    if (rebuild) createMatrix(cell, false);
    int row = -1, col = -1;
    cellMatrix->getPosition(cell, row, col, true, true);
    return col;
}

bool DomUtil::getRowColPoint(Node* node, CPoint* point) {
    Element* cell = getNearestTDTag(node);
    if (!cell) return false;
    createMatrix(cell, false);
    int row = -1, col = -1;
    cellMatrix->getPosition(cell, row, col, true, true);
    if (point) {
        // x is the column and y the row, the reverse of the order in which getPosition fills them.
        // A null point is allowed when the caller wants just the yes or no.
        point->x = col;
        point->y = row;
    }
    return true;
}

// Collects the cells lying on the columns from firstCol to firstCol + count - 1, column by column
// and downwards in each. Without a cell near the node the list comes back empty.
int DomUtil::getAllNodeOfRows(int firstCol, int count, Node* node, ZynNodeArray& out,
                              bool skipContinued) {
    out.RemoveAll();
    Element* cell = getNearestTDTag(node);
    if (!cell) return 0;
    createMatrix(cell, false);
    int rows = cellMatrix->getRowCount();
    std::unordered_set<const Element*> seen;
    for (int col = firstCol; col < firstCol + count; ++col) {
        for (int row = 0; row < rows; ++row) {
            Element* found = cellMatrix->getIndex(col, row);
            if (!found) continue;
            // Drops a cell that began further left. With firstCol 1, a cell over columns 0 and 1
            // is left out, while one over columns 1 and 2 is taken at column 1. Column 0 has
            // nothing to its left to compare with.
            if (skipContinued && col > 0 && cellMatrix->getIndex(col - 1, row) == found) continue;
            // A cell with spans turns up on several slots, and the set lets it into the list once.
            if (seen.insert(found).second) out.Add(found);
        }
    }
    return int(out.GetSize());
}

Element* DomUtil::getNextCursorPos(Node* cell, int col, int row) {
    if (!cell || col < 0 || row < 0) return nullptr;
    Element* start = asElement(cell);
    if (!start) start = getNearestTDTag(cell);
    createMatrix(start, false);
    int rows = cellMatrix->getRowCount();
    int cols = cellMatrix->getMaxColCount();
    if (rows < 0 || cols < 0) return nullptr;
    // Walk backwards from (col, row): leftwards, then from the end of the row above.
    for (;;) {
        if (Element* found = cellMatrix->getIndex(col, row)) return found;
        if (col > 0) {
            --col;
        } else if (row > 0) {
            --row;
            // Restarts one past the last column, since cols is a count. With 3 columns, going up
            // from (0, 1) tries column 3 of row 0 and then 2, 1 and 0.
            col = cols;
        } else {
            return nullptr;
        }
    }
}

// Tells whether the cells fill a rectangle of the grid without gaps or strangers. It first takes
// the bounds of all the cells, then checks every slot inside them.
bool DomUtil::isRectangle(ZynNodeArray& cells, Node** topLeft, CRect* rect, bool& fullWidth,
                          bool& fullHeight) {
    if (cells.GetSize() == 0 || !cells[0]) return false;
    Element* first = asElement(cells[0]);
    if (!first) first = getNearestTDTag(cells[0]);
    createMatrix(first, false);

    bool answer = true;
    int left = -1, top = -1, right = -1, bottom = -1;
    for (int i = 0; i < cells.GetSize(); ++i) {
        Element* cell = asElement(cells[i]);
        if (!cell) continue;
        int row = -1, col = -1;
        cellMatrix->getPosition(cell, row, col, true, true);
        // A cell without a place in the matrix, which is built around the first one, cannot share
        // a rectangle with it.
        if (row < 0 || col < 0) {
            answer = false;
            break;
        }
        if (left < 0 || col < left) left = col;
        if (top < 0 || row < top) top = row;
        // Bounds include the last column and row: a cell at column 1 with COLSPAN 2 gives right =
        // 1 + 2 - 1 = 2.
        right = std::max(right, col + getColSpan(cell) - 1);
        bottom = std::max(bottom, row + getRowSpan(cell) - 1);
    }
    if (answer) {
        std::unordered_set<const Node*> listed(cells.GetData(), cells.GetData() + cells.GetSize());
        for (int col = left; col <= right && answer; ++col) {
            for (int row = top; row <= bottom && answer; ++row) {
                Element* found = cellMatrix->getIndex(col, row);
                // An empty slot or a cell that is not listed ends the search. Three cells of a 2
                // by 2 block have bounds 0 to 1 both ways, and the slot of the fourth makes the
                // answer false.
                answer = found && listed.count(found) != 0;
            }
        }
    }
    // The results are filled in even when the answer is false, so callers must check the answer
    // first. Right and bottom are inclusive, which is why mergeCell adds 1 to get the spans.
    if (rect) *rect = CRect(left, top, right, bottom);
    // The matrix gives counts while right and bottom are last indexes, hence the + 1 in both
    // comparisons.
    fullWidth = left == 0 && right + 1 == cellMatrix->getMaxColCount();
    fullHeight = top == 0 && bottom + 1 == cellMatrix->getRowCount();
    if (topLeft) *topLeft = cellMatrix->getIndex(left, top);
    return answer;
}

bool DomUtil::isRectangle(ZynNodeArray& cells, Node** topLeft, CRect* rect) {
    bool fullWidth = false, fullHeight = false;
    return isRectangle(cells, topLeft, rect, fullWidth, fullHeight);
}
