// DomUtil: deleting the rows or columns of a cell or of a selected rectangle, cleaning a
// cell that stands outside any table and dropping rows that lost their cells. Deleting a
// whole table and making new ones is in editing/TableCreate.cpp.
//
// Every deletion here keeps the caret in the page: when the node the caret stood on went
// with the deleted one, the caret goes where the deleted node stood.
#include "editing/DomUtil.h"

#include "platform/dom/CharacterData.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/dom/NodeCast.h"
#include "platform/domutil/DomUtTblMatrix.h"
#include "platform/toolkit/Engineers.h"

#include <algorithm>
#include <vector>

using zyndom::asElement;
using zyndom::asText;
using zyndom::idOf;

namespace {

constexpr int kCellKinds[] = {EID_TD, EID_TH};

// The first selection starts or ends at the node.
bool selectionTouches(Document* doc, const Node* node) {
    const Document::Selection* s = doc ? doc->getFirstSelection() : nullptr;
    return s && (s->getStartNode() == node || s->getEndNode() == node);
}

}  // namespace

void DomUtil::deleteKeepingCaret(Node* node) {
    Document* doc = getDocument();
    if (!node || !doc) return;
    // Parent and index are read before the deletion, since afterwards the node no longer has a
    // place to report.
    NodeRef parent(node->getParentNode());
    int index = node->getChildIndex();
    deleteVfxRO(node);
    Node* caret = doc->getLayoutCursor();
    // A caret that is still in the document is left alone. It is also left alone when the parent
    // itself has gone from the document, as there is then no place to put it.
    if (!caret || caret->getAncestorDocument() == doc || !parent) return;
    if (parent->getAncestorDocument() != doc) return;
    // The offset is held between 0 and the number of children left. Deleting the last of three
    // children gives offset 2, the end of the parent.
    doc->setLayoutCursor(parent.get(), std::min(std::max(index, 0), parent->getChildLength()));
}

bool DomUtil::moveTDData(Node* from, Node* to, bool atStart) {
    if (!from || !to || from == to || !from->hasChildNodes()) return false;
    // When one cell lies inside the other, as with nested tables, nothing is moved: a node cannot
    // be put into its own descendant.
    if (from->isAncestorOf(to) || to->isAncestorOf(from)) return false;
    // The reference child stays the same during the loop, which keeps the order: A and B moved to
    // the start of a cell holding X give A, B, X. A null reference appends.
    Node* before = atStart ? to->getFirstChild() : nullptr;
    while (Node* child = from->getFirstChild()) to->insertBefore(child, before);
    return true;
}

// More than a lookup: a cell without a table is cleaned out of the page here and null is returned.
// Callers therefore stop on null and must not use the old cell any more.
Element* DomUtil::cellInTable(Node* node, Element*& table) {
    Element* cell = getNearestTDTag(node);
    table = cell ? getTableElement(cell) : nullptr;
    if (cell && !table) {
        removeInvalidTD(cell);
        return nullptr;
    }
    return cell;
}

// Deletes one row, the topmost one the cell occupies, even if the cell spans several. The row is
// walked in the matrix first, to rescue content and adjust spans, and its TR is removed only after
// that.
void DomUtil::deleteRows(Node* node, bool withContent, bool setCursor, bool otherWay,
                         bool lastRowDeletesTable) {
    Element* table = nullptr;
    Element* cell = cellInTable(node, table);
    if (!cell) return;
    Document* doc = getDocument();
    Element* group = getTBodyElement(cell);
    createMatrix(cell, false);
    int rows = cellMatrix->getRowCount();
    int cols = cellMatrix->getMaxColCount();
    if (rows <= 0) return;
    if (rows == 1) {
        // With a single row left, `otherWay` turns the call into deleting the cell's column.
        // Otherwise the table goes, but only if `lastRowDeletesTable` allows it; if not, nothing
        // happens. A single remaining cell takes the table with it in any case. The flags passed
        // on are false, so the two methods cannot call each other in circles.
        if (cols > 1) {
            if (otherWay)
                deleteCols(cell, withContent, setCursor, false, false);
            else if (lastRowDeletesTable)
                deleteTable(cell, withContent, setCursor);
        } else {
            deleteTable(cell, withContent, setCursor);
        }
        return;
    }
    int top = -1, left = -1;
    cellMatrix->getPosition(cell, top, left, true, true);
    if (top < 0 || left < 0) return;
    const int row = top;
    const COptionEngineer* options = COptionEngineer::getInstance();

    Element* doomedRow = nullptr;
    for (int c = 0; c < cols;) {
        Element* x = cellMatrix->getIndex(c, row);
        if (!x) {
            ++c;
            continue;
        }
        int xTop = -1, xLeft = -1;
        cellMatrix->getPosition(x, xTop, xLeft, true, true);
        // The walk steps by cell and not by slot, so a wide cell has its row span reduced only
        // once: one starting at column 1 with a column span of 2 leads on to column 3.
        int nextColumn = std::max(c + 1, xLeft + getColSpan(x));
        if (doc && selectionTouches(doc, x)) doc->eraseSelections();
        // If the slot above holds the same cell, the cell began in an earlier row and its tag sits
        // in another TR.
        bool beginsHere = row == 0 || cellMatrix->getIndex(c, row - 1) != x;
        if (!doomedRow && beginsHere) doomedRow = isTagExist(EID_TR, x, false);
        if (c == left && withContent) {
            if (doc) doc->eraseSelections();
            while (Node* child = x->getFirstChild()) deleteKeepingCaret(child);
        }
        int span = getRowSpan(x);
        if (span < 2) {
            if (!withContent) {
                // A cell of one row disappears with its TR, so its content moves to the row above,
                // or from row 0 to row 1.
                Element* to = cellMatrix->getIndex(c, row == 0 ? 1 : row - 1);
                if (to && to != x) {
                    int toTop = -1, toLeft = -1;
                    cellMatrix->getPosition(to, toTop, toLeft, true, true);
                    // Content coming from above goes in front only if the receiving cell begins
                    // exactly at this slot; otherwise it is appended.
                    moveTDData(x, to, row == 0 && toTop == 1 && toLeft == c);
                }
            }
        } else {
            // A cell spanning 3 rows now spans 2. If it began higher up that is all, but if it
            // begins here its own TR is about to go and it must be moved out first.
            setRowSpan(x, span - 1);
            if (beginsHere) {
                // The cell keeps its lower rows: it moves down into the next TR.
                Element* xRow = isTagExist(EID_TR, x, false);
                Element* next = getNthTr(cell, row + 1);
                // The span may reach into a row that has no TR of its own. One is then added
                // behind the current TR so that the cell has somewhere to go.
                if (!next && xRow && xRow->getParentNode()) {
                    next = options && options->copyCellOnInsert ? copyCell(xRow, false, true, true)
                                                                : createElementbyId(EID_TR);
                    if (next) xRow->getParentNode()->insertAfter(next, xRow);
                }
                if (next) {
                    if (Element* reference = nextTdNode(cell, c, row + 1, false))
                        next->insertBefore(x, reference);
                    else
                        next->appendChild(x);
                }
            }
        }
        c = nextColumn;
    }
    // A row that only cells from above reach into still goes.
    if (!doomedRow) doomedRow = getNthTr(cell, row);
    if (doomedRow) {
        if (doc && selectionTouches(doc, doomedRow)) doc->eraseSelections();
        deleteKeepingCaret(doomedRow);
    }
    if (setCursor) {
        // Once the row is gone, the same row number names the row that moved up into its place.
        if (Element* next = getNextCursorPos(group ? group : table, left, row))
            setLayoutCurorEx(next, false);
    }
}

void DomUtil::deleteCols(Node* node, bool withContent, bool setCursor, bool otherWay, bool) {
    Element* table = nullptr;
    Element* cell = cellInTable(node, table);
    if (!cell) return;
    Document* doc = getDocument();
    Element* group = getTBodyElement(cell);
    createMatrix(cell, false);
    int rows = cellMatrix->getRowCount();
    int cols = cellMatrix->getMaxColCount();
    if (cols <= 0) return;
    if (cols == 1) {
        // With one column left, `otherWay` deletes the cell's row instead; in all other cases the
        // whole table goes.
        if (rows > 1 && otherWay)
            deleteRows(cell, withContent, setCursor, false, false);
        else
            deleteTable(cell, withContent, setCursor);
        return;
    }
    int top = -1, left = -1;
    cellMatrix->getPosition(cell, top, left, true, true);
    if (top < 0 || left < 0) return;
    const int col = left;

    // Where the content of a deleted cell goes: the cell to the left, or for the first
    // column the cell to the right (at its start when it begins exactly there).
    auto moveContent = [&](Element* x, int r) {
        Element* to = cellMatrix->getIndex(col == 0 ? 1 : col - 1, r);
        // A cell in the first column that spans two columns is its own right-hand neighbour, so
        // there is nowhere to move its content.
        if (!to || to == x) return;
        int toTop = -1, toLeft = -1;
        cellMatrix->getPosition(to, toTop, toLeft, true, true);
        moveTDData(x, to, col == 0 && toTop == r && toLeft == 1);
    };
    std::vector<Element*> doomed;
    for (int r = 0; r < rows;) {
        Element* x = cellMatrix->getIndex(col, r);
        if (!x) {
            ++r;
            continue;
        }
        int xTop = -1, xLeft = -1;
        cellMatrix->getPosition(x, xTop, xLeft, true, true);
        int nextRow = std::max(r + 1, xTop + getRowSpan(x));
        if (r == top) {
            if (withContent) {
                if (doc) doc->eraseSelections();
                while (Node* child = x->getFirstChild()) deleteKeepingCaret(child);
            } else {
                moveContent(x, r);
            }
        }
        int span = getColSpan(x);
        if (span < 2) {
            // In the row of the starting cell the content has already been moved or deleted above,
            // so this call finds an empty cell there and does nothing.
            if (!withContent) moveContent(x, r);
            if (doc && selectionTouches(doc, x)) doc->eraseSelections();
            doomed.push_back(x);
        } else {
            // A cell that spans further columns stays and only gets narrower, for example from 3
            // to 2.
            setColSpan(x, span - 1);
        }
        r = nextRow;
    }
    // Deleted once the walk is done: the matrix names them until then.
    for (Element* x : doomed) deleteKeepingCaret(x);
    if (setCursor) {
        if (Element* next = getNextCursorPos(group ? group : table, col, top))
            setLayoutCurorEx(next, false);
    }
}

bool DomUtil::deleteMultiCell(bool byRows, ZynNodeArray& cells, bool withContent) {
    // False means that nothing was deleted: too few cells, cells that form no rectangle, or no
    // cell found along its edge.
    if (cells.GetSize() < 2) return false;
    Node* topLeft = nullptr;
    CRect rect;
    if (!isRectangle(cells, &topLeft, &rect)) return false;
    // Held: a deletion may take a listed cell out of the page before its turn.
    std::vector<NodeRef> listed;
    if (byRows) {
        // Both ends of the rectangle count, so top 1 and bottom 3 give three entries. A cell
        // spanning two rows is listed twice on purpose of the count: the first deletion shrinks it
        // and moves it down, the second removes the row it then stands in.
        for (int row = int(rect.top); row <= int(rect.bottom); ++row)
            if (Element* x = cellMatrix->getIndex(int(rect.left), row)) listed.emplace_back(x);
    } else {
        for (int col = int(rect.left); col <= int(rect.right); ++col)
            if (Element* x = cellMatrix->getIndex(col, int(rect.top))) listed.emplace_back(x);
    }
    Document* doc = getDocument();
    // The list holds cells and not row or column numbers, because numbers shift with each
    // deletion. Each call builds a new matrix and finds the cell's current position for itself.
    for (const NodeRef& x : listed) {
        if (!doc || x->getAncestorDocument() != doc) continue;
        if (byRows)
            deleteRows(x.get(), withContent, true, false, true);
        else
            deleteCols(x.get(), withContent, true, false, false);
    }
    if (listed.empty()) return false;
    if (doc) doc->eraseSelections();
    return true;
}

void DomUtil::removeInvalidTD(Element* cell) {
    if (!cell) return;
    Node* parent = cell->getParentNode();
    if (cell->hasChildNodes() && idOf(parent) == EID_BODY) {
        // The P is made before anything is moved, so if that fails the cell and its content stay
        // as they are.
        Element* p = createElementbyId(EID_P);
        if (!p) return;
        Node* cursorNode = nullptr;
        // The last place in the content where the cursor can stand is looked for, from the end
        // backwards, while the children are still in the cell.
        for (Node* child = cell->getLastChild(); child && !cursorNode; child = child->getPreviousSibling())
            cursorNode = getLastLayoutNode(child, true);
        NodeRef holdCursor(cursorNode);
        Node* first = cell->getFirstChild();
        Node* fragment = removeChildSpecified(first, nullptr, false);
        parent->insertBefore(p, cell);
        NodeRef holdParent(parent);
        // The P already stands in front of the cell, so with the P at 3 this is 4, and once the
        // cell is deleted it means the place right behind the P.
        int index = cell->getChildIndex();
        deleteNodes(cell);
        if (fragment) insertNode(p, 0, 0, fragment, true, false);
        if (cursorNode && cursorNode->getAncestorDocument())
            setLayoutCurorEx(cursorNode, false);
        else if (Document* doc = getDocument()) {
            Node* caret = doc->getLayoutCursor();
            if (caret && caret->getAncestorDocument() != doc) doc->setLayoutCursor(parent, index);
        }
        return;
    }
    deleteOnlySpecifiedNode(cell, false);
}

bool DomUtil::removeEmptyTr(Node* node) {
    Element* table = getTableElement(node);
    if (!table) return false;
    createMatrix(table, false);
    Element* group = table;
    ZynElementArray bodies;
    // A single TBODY supplies the rows; with none or several, they are collected from the table
    // itself.
    if (getChildElement(bodies, table, EID_TBODY) == 1) group = bodies[0];
    ZynElementArray rows;
    const int rowKinds[] = {EID_TR};
    int count = getChildElementEx(rows, group, rowKinds, 1, true);

    bool removed = false;
    int cols = cellMatrix->getMaxColCount();
    ZynElementArray cells;
    // Neither the list of rows nor the matrix is rebuilt inside the loop, so deleting one row does
    // not shift the numbers of the later ones.
    for (int i = 0; i < count; ++i) {
        Element* tr = rows[i];
        if (getChildElementEx(cells, tr, kCellKinds, 2, true) > 0) continue;
        bool blank = true;
        // Only white-space text may be lost with the row; any other child keeps it. A TR without
        // children counts as blank.
        for (Node* k = tr->getFirstChild(); k && blank; k = k->getNextSibling()) {
            const Text* text = asText(k);
            blank = text && text->isSpaceText();
        }
        if (!blank) continue;
        for (int c = 0; c < cols;) {
            Element* x = cellMatrix->getIndex(c, i);
            if (!x) {
                ++c;
                continue;
            }
            int xTop = -1, xLeft = -1;
            cellMatrix->getPosition(x, xTop, xLeft, true, true);
            // Cells reaching in from above give up the row that is going, so a span of 3 becomes
            // 2. Without this they would claim a row too many.
            if (getRowSpan(x) >= 2) setRowSpan(x, getRowSpan(x) - 1);
            c = std::max(c + 1, xLeft + getColSpan(x));
        }
        deleteKeepingCaret(tr);
        removed = true;
    }

    createMatrix(table, false);
    // If one row is left and its first cell covers the full width, the column span no longer
    // separates anything and is set to 1. This happens even when no row was removed, and the
    // return value does not report it.
    if (cellMatrix->getRowCount() == 1) {
        Element* only = cellMatrix->getIndex(0, 0);
        if (only && getColSpan(only) > 1 && getColSpan(only) >= cellMatrix->getMaxColCount()) {
            setColSpan(only, 1);
            createMatrix(only, false);
        }
    }
    return removed;
}
