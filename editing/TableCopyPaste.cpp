// DomUtil: copying the selected cells, a cell's rows or a cell's columns into a new table,
// and pasting such a table back as rows, as columns or over a rectangle of cells. The copy
// of a rectangle itself (copyMultiCell) is in editing/TableCells.cpp.
//
// A copied table is never inserted anywhere: the caller keeps it and hands it to a paste,
// which moves its rows or cells out. What is left of it afterwards stays the caller's.
#include "editing/DomUtil.h"

#include "platform/dom/ElementIDDef.h"
#include "platform/dom/NodeCast.h"
#include "platform/domutil/DomUtTblMatrix.h"

#include <unordered_set>
#include <vector>

using zyndom::asElement;
using zyndom::idOf;

namespace {

constexpr int kRowKinds[] = {EID_TR};

bool isCell(const Node* node) {
    int id = idOf(node);
    return id == EID_TD || id == EID_TH;
}

// The clip table's row group: the nearest group at or above the clip node when it belongs to
// the clip's own table, else the clip table's first TBODY.
Element* clipGroupOf(const DomUtil& du, Node* clip, Element* clipTable) {
    Element* group = du.getTBodyElement(clip);
    if (group && du.getTableElement(group) == clipTable) return group;
    ZynElementArray bodies;
    return DomUtBase::getChildElement(bodies, clipTable, EID_TBODY) > 0 ? bodies[0] : nullptr;
}

// Moving the clip's contents into the target would put nodes inside themselves when the
// clip is the target table or holds it.
bool clipHoldsTarget(const Node* clipTable, const Node* targetTable) {
    return clipTable == targetTable || clipTable->isAncestorOf(targetTable);
}

// The parts of a paste of rows or columns: the target cell and its row group, and the clip's
// row group; false when one is missing, the clip is empty or it holds the target table.
bool pasteParts(const DomUtil& du, Node* node, Node* clip, Element*& cell, Element*& group, Element*& clipGroup) {
    cell = du.getNearestTDTag(node);
    if (!cell || !clip) return false;
    Element* table = du.getTableElement(cell);
    group = du.getTBodyElement(cell);
    Element* clipTable = du.getTableElement(clip);
    if (!table || !group || !clipTable || clipHoldsTarget(clipTable, table)) return false;
    clipGroup = clipGroupOf(du, clip, clipTable);
    return clipGroup && clipGroup->hasChildNodes();
}

}  // namespace

// ---- Copies -------------------------------------------------------------------------------

Element* DomUtil::copyMultiCellAndGetSize(bool cut, CRect* rect) {
    Document* doc = getDocument();
    if (!doc) return nullptr;
    ZynNodeArray list;
    const Document::Selection* single = doc->getSingleSelection();
    if (single && single->getStartNode() == single->getEndNode() && single->getStartOffset() == 0 &&
        single->getEndOffset() == 0 && isCell(single->getStartNode())) {
        // One cell selected as a node.
        list.Add(single->getStartNode());
    } else {
        getSelections(list);
        if (list.GetSize() < 2) return nullptr;
    }
    Node* topLeft = nullptr;
    CRect found;
    bool fullWidth = false, fullHeight = false;
    if (!isRectangle(list, &topLeft, &found, fullWidth, fullHeight)) return nullptr;
    if (rect) *rect = found;
    // Cutting leaves the grid whole only when whole rows or whole columns go.
    if (!fullWidth && !fullHeight) cut = false;
    return copyMultiCell(list[0], found, cut);
}

Element* DomUtil::copyMultiCell(bool cut) {
    CRect rect;
    return copyMultiCellAndGetSize(cut, &rect);
}

Element* DomUtil::copyCols(Node* node) {
    Element* cell = getNearestTDTag(node);
    int top = -1, left = -1;
    if (!cell || !placeCellInMatrix(cell, top, left)) return nullptr;
    int rows = cellMatrix->getRowCount();
    return copyMultiCell(cell, CRect(left, 0, left + getColSpan(cell) - 1, rows - 1), false);
}

Element* DomUtil::copyRows(Node* node) {
    Element* cell = getNearestTDTag(node);
    int top = -1, left = -1;
    if (!cell || !placeCellInMatrix(cell, top, left)) return nullptr;
    int cols = cellMatrix->getMaxColCount();
    return copyMultiCell(cell, CRect(0, top, cols - 1, top + getRowSpan(cell) - 1), false);
}

// ---- Paste checks -------------------------------------------------------------------------

bool DomUtil::canPasteRowCol(Node* table, Node* clipTable, bool rows, const CRect& cells) {
    Element* target = asElement(table);
    Element* clip = asElement(clipTable);
    if (!target || !clip) return false;
    // A start that is no table part builds nothing: the counts must not come from the
    // matrix of an earlier edit.
    cellMatrix->free();
    createMatrix(target, false);
    const int rowCount = cellMatrix->getRowCount();
    const int colCount = cellMatrix->getMaxColCount();
    cellMatrix->free();
    if (rowCount <= 0 || colCount <= 0) return false;
    createMatrix(clip, false);
    const int clipRows = cellMatrix->getRowCount();
    const int clipCols = cellMatrix->getMaxColCount();
    cellMatrix->free();
    if (clipRows <= 0 || clipCols <= 0) return false;
    if (cells.IsRectNull()) return rows ? clipCols == colCount : clipRows == rowCount;
    return clipCols == cells.right - cells.left + 1 && clipRows == cells.bottom - cells.top + 1;
}

// ---- Pastes -------------------------------------------------------------------------------

bool DomUtil::pasteCols(Node* node, Node* clip, DomUtTblDir dir, bool flag, const CRect&) {
    Element* cell = nullptr;
    Element* group = nullptr;
    Element* clipGroup = nullptr;
    if (!pasteParts(*this, node, clip, cell, group, clipGroup)) return false;

    breakRow(cell, dir, flag);
    formatTable(clipGroup);
    createMatrix(clipGroup, false);
    const int clipRows = cellMatrix->getRowCount();
    int top = -1, left = -1;
    if (!placeCellInMatrix(cell, top, left)) return false;
    const int rowCount = cellMatrix->getRowCount();
    if (clipRows != rowCount) return false;

    int anchorCol = left;
    bool before = false;
    if (dir == TBLDIR_RIGHT)
        anchorCol = left + getColSpan(cell) - 1;
    else if (left == 0)
        before = true;
    else
        anchorCol = left - 1;

    ZynElementArray clipRowList;
    getChildElementEx(clipRowList, clipGroup, kRowKinds, 1, true);
    for (int i = 0; i < rowCount; ++i) {
        Element* anchor = cellMatrix->getIndex(anchorCol, i);
        if (!anchor || i >= clipRowList.GetSize()) continue;
        Element* clipRow = clipRowList[i];
        if (!clipRow->hasChildNodes()) continue;
        bool side = before;
        auto beginsInRow = [&](Element* x) {
            int xTop = -1, xLeft = -1;
            cellMatrix->getPosition(x, xTop, xLeft, true, true);
            return xTop == i;
        };
        // A cell that comes down from above stands in another TR: a neighbour that begins
        // in this row takes its place, nearest first on the side the clip goes.
        auto search = [&](int step) -> Element* {
            for (int c = anchorCol + step;; c += step) {
                Element* x = cellMatrix->getIndex(c, i);
                if (!x) return nullptr;
                if (beginsInRow(x)) return x;
            }
        };
        if (!beginsInRow(anchor)) {
            Element* found = search(before ? 1 : -1);
            if (!found) {
                found = search(before ? -1 : 1);
                if (found) side = !before;
            }
            if (found) {
                anchor = found;
            } else {
                // Nothing of this row stands next to the anchor: the cells go into the row's
                // own TR at the anchor column, never into the TR the anchor comes from.
                Element* row = getNthTr(group, i);
                if (!row) continue;
                Element* reference = nextTdNode(row, before ? anchorCol - 1 : anchorCol, i, true);
                if (reference)
                    moveNodeBefore(reference, clipRow->getFirstChild(), nullptr, true);
                else
                    moveNodeParent(row, clipRow->getFirstChild(), nullptr, true);
                continue;
            }
        }
        if (side)
            moveNodeBefore(anchor, clipRow->getFirstChild(), nullptr, true);
        else
            moveNodeAfter(anchor, clipRow->getFirstChild(), nullptr, true);
    }
    return true;
}

bool DomUtil::pasteRows(Node* node, Node* clip, DomUtTblDir dir, bool flag, const CRect&) {
    Element* cell = nullptr;
    Element* group = nullptr;
    Element* clipGroup = nullptr;
    if (!pasteParts(*this, node, clip, cell, group, clipGroup)) return false;

    breakCol(cell, dir, flag);
    formatTable(clipGroup);
    createMatrix(clipGroup, false);
    const int clipCols = cellMatrix->getMaxColCount();
    int top = -1, left = -1;
    if (!placeCellInMatrix(cell, top, left)) return false;
    if (clipCols != cellMatrix->getMaxColCount()) return false;

    int anchorRow = top;
    bool before = false;
    if (dir == TBLDIR_BELOW)
        anchorRow = top + getRowSpan(cell) - 1;
    else if (top == 0)
        before = true;
    else
        anchorRow = top - 1;

    Node* first = clipGroup->getFirstChild();
    if (Element* row = getNthTr(group, anchorRow)) {
        if (before)
            moveNodeBefore(row, first, nullptr, true);
        else
            moveNodeAfter(row, first, nullptr, true);
    } else {
        moveNodeParent(group, first, nullptr, true);
    }
    return true;
}

bool DomUtil::replaceCell(Node* table, Node* clip, const CRect& cells, bool setCursor) {
    Element* target = asElement(table);
    Element* clipStart = asElement(clip);
    if (!target || !clipStart || cells.IsRectNull()) return false;
    Element* targetTable = getTableElement(target);
    Element* clipTable = getTableElement(clipStart);
    if (targetTable && clipTable && clipHoldsTarget(clipTable, targetTable)) return false;
    const int width = int(cells.right - cells.left + 1);
    const int height = int(cells.bottom - cells.top + 1);

    cellMatrix->free();
    createMatrix(clipStart, false);
    bool fits = cellMatrix->getMaxColCount() == width && cellMatrix->getRowCount() == height;
    for (int i = 0; i < height && fits; ++i) fits = getNthTr(clip, i) != nullptr;
    cellMatrix->free();
    if (!fits) return false;

    createMatrix(target, false);
    std::vector<Element*> doomed;
    std::unordered_set<const Element*> listed;
    Node* firstMoved = nullptr;
    for (int p = 0; p < height; ++p) {
        Element* clipRow = getNthTr(clip, p);
        Element* row = getNthTr(table, int(cells.top) + p);
        if (!clipRow || !row || (!clipRow->hasChildNodes() && !row->hasChildNodes())) continue;
        Element* anchor = nullptr;
        for (int c = 0; c <= int(cells.right); ++c) {
            Element* x = cellMatrix->getIndex(c, int(cells.top) + p);
            if (!x || !isParentNode(x, row)) continue;
            if (c < int(cells.left))
                anchor = x;
            else if (listed.insert(x).second)
                doomed.push_back(x);
        }
        Node* moving = clipRow->getFirstChild();
        if (!moving) continue;
        if (!firstMoved) firstMoved = moving;
        if (anchor)
            moveNodeAfter(anchor, moving, nullptr, true);
        else if (row->hasChildNodes())
            moveNodeBefore(row->getFirstChild(), moving, nullptr, true);
        else
            moveNodeParent(row, moving, nullptr, true);
    }
    for (Element* x : doomed) deleteKeepingCaret(x);
    if (Document* doc = getDocument()) doc->eraseSelections();
    if (setCursor && firstMoved && firstMoved->getAncestorDocument()) setLayoutCurorEx(firstMoved, false);
    cellMatrix->free();
    return true;
}
