// DomUtil: the classes of a table style put on a table and its cells and taken off again,
// and the place tests that decide which of the style's ten classes a cell gets.
#include "editing/DomUtil.h"

#include "platform/dom/ElementIDDef.h"
#include "platform/dom/NodeCast.h"
#include "platform/dom/NodeList.h"

using zyndom::asElement;
using zyndom::idOf;

namespace {

constexpr int kCellKinds[] = {EID_TD, EID_TH};
constexpr int kRowKinds[] = {EID_TR};
constexpr int kPartKinds[] = {EID_TABLE, EID_TBODY, EID_THEAD, EID_TFOOT};
constexpr int kGroupOrTableKinds[] = {EID_THEAD, EID_TFOOT, EID_TBODY, EID_TABLE};

bool isCell(const Node* node) {
    int id = idOf(node);
    return id == EID_TD || id == EID_TH;
}

// The rows the row tests count, as getNthTr finds them from the node: the rows of the
// nearest row group or table, a table with exactly one TBODY standing for that TBODY.
int rowsOf(Node* table, ZynElementArray& rows) {
    rows.RemoveAll();
    Element* group = DomUtBaseCore::isTagExistEx(kGroupOrTableKinds, 4, table, true, false);
    if (!group) return 0;
    if (group->getElementID() == EID_TABLE) {
        ZynElementArray bodies;
        if (DomUtBase::getChildElement(bodies, group, EID_TBODY) == 1) group = bodies[0];
    }
    return DomUtBase::getChildElementEx(rows, group, kRowKinds, 1, true);
}

// The index of the cell's row among the first `rowCount` rows; -1 when it is none of them.
int rowIndexOf(const ZynElementArray& rows, int rowCount, const Element* cell) {
    Node* parent = cell->getParentNode();
    for (int i = 0; i < rowCount && i < rows.GetSize(); ++i)
        if (rows[i] == parent) return i;
    return -1;
}

// The cells the column tests count in the cell's row: its TD children, or its TH children
// when it has no TD. The index of the cell in that list (-1 when absent) and its length.
int placeInRow(const Element* cell, int& length) {
    length = 0;
    const Element* row = asElement(cell->getParentNode());
    if (!row) return -1;
    NodeList list = row->getChildElementsByID(EID_TD);
    if (list.getLength() == 0) list = row->getChildElementsByID(EID_TH);
    length = list.getLength();
    for (int i = 0; i < length; ++i)
        if (list.item(i) == cell) return i;
    return -1;
}

// The places the class list tells apart, with what the tests need computed once per table.
struct RowFacts {
    ZynElementArray rows;
    int rowCount = 0;  // the matrix row count of the table
};

enum Place { TOP_COL, BOTTOM_ROW, ODD_ROW, EVEN_ROW, LEFT_COL, RIGHT_COL, ODD_COL, EVEN_COL };

bool placeHolds(Place place, const Element* cell, const RowFacts& facts) {
    switch (place) {
    case TOP_COL:
        return cell->getElementID() == EID_TH;
    case BOTTOM_ROW: {
        int last = facts.rowCount - 1;
        return last >= 0 && last < facts.rows.GetSize() && facts.rows[last] == cell->getParentNode();
    }
    case ODD_ROW:
    case EVEN_ROW: {
        int index = rowIndexOf(facts.rows, facts.rowCount, cell);
        return index >= 0 && (index % 2 == 0) == (place == ODD_ROW);
    }
    case LEFT_COL:
    case RIGHT_COL:
    case ODD_COL:
    case EVEN_COL: {
        int length = 0;
        int index = placeInRow(cell, length);
        if (index < 0) return false;
        if (place == LEFT_COL) return index == 0;
        if (place == RIGHT_COL) return index == length - 1;
        return (index % 2 == 0) == (place == ODD_COL);
    }
    }
    return false;
}

// The nearest TABLE, TBODY, THEAD or TFOOT at or above the node, and the group whose rows
// carry the cells: a TABLE with exactly one TBODY child stands for that TBODY.
Element* styledPart(Node* node, Element*& group) {
    Element* part = DomUtBaseCore::isTagExistEx(kPartKinds, 4, node, true, false);
    group = part;
    if (idOf(part) == EID_TABLE) {
        ZynElementArray bodies;
        if (DomUtBase::getChildElement(bodies, part, EID_TBODY) == 1) group = bodies[0];
    }
    return part;
}

}  // namespace

bool DomUtil::_HasTblTarget(Node* table, Node* cell) {
    if (!table || !cell) return false;
    if (!isTagExistEx(kPartKinds, 4, table, true, false)) return false;
    return getTableElement(cell) == table;
}

// ---- Place tests ----------------------------------------------------------------------------
// The row tests need the table's rows and its matrix row count; the column tests only the
// cell's own row.

namespace {

bool placeTest(DomUtil& du, Place place, Node* table, Node* cell) {
    if (!isCell(cell)) return false;
    RowFacts facts;
    if (place == BOTTOM_ROW || place == ODD_ROW || place == EVEN_ROW) {
        Element* start = asElement(table);
        if (!start) return false;
        facts.rowCount = du.getTableRowCount(start, true);
        rowsOf(table, facts.rows);
    }
    return placeHolds(place, static_cast<Element*>(cell), facts);
}

}  // namespace

bool DomUtil::IsTblTopCol(Node* table, Node* cell, bool check) {
    return (!check || _HasTblTarget(table, cell)) && placeTest(*this, TOP_COL, table, cell);
}

bool DomUtil::IsTblBottomRow(Node* table, Node* cell, bool check) {
    return (!check || _HasTblTarget(table, cell)) && placeTest(*this, BOTTOM_ROW, table, cell);
}

bool DomUtil::IsTblOddRow(Node* table, Node* cell, bool check) {
    return (!check || _HasTblTarget(table, cell)) && placeTest(*this, ODD_ROW, table, cell);
}

bool DomUtil::IsTblEvenRow(Node* table, Node* cell, bool check) {
    return (!check || _HasTblTarget(table, cell)) && placeTest(*this, EVEN_ROW, table, cell);
}

bool DomUtil::IsTblLeftCol(Node* table, Node* cell, bool check) {
    return (!check || _HasTblTarget(table, cell)) && placeTest(*this, LEFT_COL, table, cell);
}

bool DomUtil::IsTblRightCol(Node* table, Node* cell, bool check) {
    return (!check || _HasTblTarget(table, cell)) && placeTest(*this, RIGHT_COL, table, cell);
}

bool DomUtil::IsTblOddCol(Node* table, Node* cell, bool check) {
    return (!check || _HasTblTarget(table, cell)) && placeTest(*this, ODD_COL, table, cell);
}

bool DomUtil::IsTblEvenCol(Node* table, Node* cell, bool check) {
    return (!check || _HasTblTarget(table, cell)) && placeTest(*this, EVEN_COL, table, cell);
}

// ---- Classes --------------------------------------------------------------------------------

bool DomUtil::attachTableStyleClass(Node* table, CStringArray& classes) {
    if (classes.GetSize() != 10) return false;
    Element* group = nullptr;
    Element* part = styledPart(table, group);
    if (!part) return false;
    if (part->getElementID() == EID_TABLE && !classes[0].IsEmpty())
        part->setAttribute(u"class", classes[0].str());

    // The row tests read the same rows and matrix for every cell: they are taken once here
    // rather than once per cell and test, which would cost the table's size per cell.
    RowFacts facts;
    facts.rowCount = getTableRowCount(part, true);
    rowsOf(part, facts.rows);

    const Place order[] = {TOP_COL, BOTTOM_ROW, ODD_ROW, EVEN_ROW, LEFT_COL, RIGHT_COL, ODD_COL, EVEN_COL};
    ZynElementArray rows;
    int rowCount = getChildElementEx(rows, group, kRowKinds, 1, true);
    ZynElementArray cells;
    for (int r = 0; r < rowCount; ++r) {
        int cellCount = getChildElementEx(cells, rows[r], kCellKinds, 2, false);
        for (int k = 0; k < cellCount; ++k) {
            Element* cell = cells[k];
            // A part that is not the cell's own TABLE fails every test: the cell takes the
            // class of any other cell.
            const bool ownTable = _HasTblTarget(part, cell);
            CString chosen = classes[9];
            if (ownTable) {
                for (int t = 0; t < 8; ++t) {
                    if (classes[t + 1].IsEmpty() || !placeHolds(order[t], cell, facts)) continue;
                    chosen = classes[t + 1];
                    break;
                }
            }
            if (!chosen.IsEmpty()) cell->setAttribute(u"class", chosen.str());
        }
    }
    return true;
}

bool DomUtil::removeAllTableClass(Node* node, const CString& tableClass,
                                  const CStringArray& cellClasses) {
    Element* group = nullptr;
    Element* part = styledPart(node, group);
    if (!part) return false;
    if (part->getElementID() == EID_TABLE && part->hasAttribute(u"class")) {
        CString current(part->getAttribute(u"class"));
        if (tableClass.IsEmpty() || current.CompareNoCase(tableClass) == 0)
            part->removeAttribute(u"class");
    }
    ZynElementArray rows;
    int rowCount = getChildElementEx(rows, group, kRowKinds, 1, true);
    ZynElementArray cells;
    for (int r = 0; r < rowCount; ++r) {
        int cellCount = getChildElementEx(cells, rows[r], kCellKinds, 2, false);
        for (int k = 0; k < cellCount; ++k) {
            Element* cell = cells[k];
            if (!cell->hasAttribute(u"class")) continue;
            bool remove = cellClasses.GetSize() == 0;
            CString current(cell->getAttribute(u"class"));
            for (int i = 0; i < cellClasses.GetSize() && !remove; ++i)
                remove = current.CompareNoCase(cellClasses[i]) == 0;
            if (remove) cell->removeAttribute(u"class");
        }
    }
    return true;
}

bool DomUtil::removeAllTableClass(Node* node) {
    CStringArray none;
    return removeAllTableClass(node, CString(), none);
}
