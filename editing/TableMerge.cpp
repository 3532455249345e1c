// DomUtil: merging table cells. A cell grows to a wanted column or row span by taking in its
// neighbours, or is split back when the span is smaller; the selected rectangle of cells can
// become its top-left cell. Neighbours that reach beyond the merging cell's band are cut to
// it first, contents join with a visible placeholder kept in a cell that would be empty,
// and sizes are added as the table options say. Every step rebuilds the cell matrix from
// the tree, so the grid columns and rows named below stay those of the table as it was.
#include "editing/DomUtil.h"

#include "platform/dom/CharacterData.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/dom/NodeCast.h"
#include "platform/domutil/DomUtTblMatrix.h"

using zyndom::asElement;
using zyndom::asText;
using zyndom::idOf;

namespace {

bool isPlaceholder(const CString& text) {
    return text.CompareNoCase(u"&nbsp;") == 0 || text.CompareNoCase(u"&#160;") == 0;
}

// The markup of the node and the siblings after it, joined and trimmed.
CString sourceFrom(Node* first) {
    CString text;
    for (Node* n = first; n; n = n->getNextSibling()) text += CString(n->getSource());
    text.Trim();
    return text;
}

Text* firstTextFrom(Node* first) {
    for (Node* n = first; n; n = n->getNextSibling())
        if (Text* text = asText(n)) return text;
    return nullptr;
}

// Moves every child of `from` into `to`: before its first child, or appended.
void moveChildren(Element* from, Element* to, bool atStart) {
    Node* before = atStart ? to->getFirstChild() : nullptr;
    while (Node* child = from->getFirstChild()) to->insertBefore(child, before);
}

}  // namespace

// ---- Joining contents ---------------------------------------------------------------------

bool DomUtil::PrepareMerge(Node* target, Node* firstSource) {
    Element* cell = asElement(target);
    if (!cell || !firstSource) return false;
    CString source = sourceFrom(firstSource);
    CString own = sourceFrom(cell->getFirstChild());
    if (source.IsEmpty() && own.IsEmpty()) {
        // Two empty cells make one that still shows.
        if (Text* text = firstTextFrom(firstSource))
            insertString(text, 0, u" ", true, Text::SPACE_RAW, true);
        else
            InsertToBlankCell2Src(cell);
    } else if (isPlaceholder(own) && !source.IsEmpty()) {
        // Real content joins: the survivor's placeholder goes.
        Text* text = firstTextFrom(cell->getFirstChild());
        if (text && isPlaceholder(CString(text->getSource()))) {
            text->setSource(u"");
            text->setData(u"");
        }
    }
    return true;
}

// The survivor's WIDTH (or HEIGHT) becomes the sum of both cells' and the spacing between
// them, when the option asks for it and both sizes are written in the same unit. `spacing`
// is the table's cell spacing, added to sizes in pixels.
static void sumSizes(DomUtil& du, const CVozAdoUtTblOption& options, Element* survivor,
                     Element* neighbour, bool widths, int tableSpacing) {
    if (!(widths ? options.mergeWidths : options.mergeHeights)) return;
    CString unit, neighbourUnit;
    int own = widths ? du.getCellWidth(survivor, unit) : du.getCellHeight(survivor, unit);
    if (own <= 0) return;
    int other = widths ? du.getCellWidth(neighbour, neighbourUnit) : du.getCellHeight(neighbour, neighbourUnit);
    if (unit != neighbourUnit) return;
    int spacing = options.mergeSpacing && neighbourUnit.IsEmpty() ? tableSpacing : 0;
    CString text;
    text.Format(u"%d%s", other + spacing + own, neighbourUnit.GetString());
    survivor->setAttribute(widths ? u"WIDTH" : u"HEIGHT", text.str());
}

// ---- Columns ------------------------------------------------------------------------------

bool DomUtil::mergeColsLocal(Node* node, int span, DomUtTblDir dir, bool setCursor, bool swap) {
    Element* cell = getNearestTDTag(node);
    if (!cell) return false;
    int row = -1, col = -1;
    if (!placeCellInMatrix(cell, row, col)) {
        createMatrix(cell, false);
        return false;
    }
    if (span < 1) span = 1;
    const int cs = getColSpan(cell);
    const int rs = getRowSpan(cell);
    if (span == cs) return false;
    if (span < cs) {
        DomUtTblDir d = dir;
        if (swap) d = dir == TBLDIR_RIGHT ? TBLDIR_LEFT : TBLDIR_RIGHT;
        splitRows(cell, cs - span + 1, d, true);
        return true;
    }

    const bool left = dir == TBLDIR_LEFT;
    const int spacing = getSpacingSize(getTableElement(cell), true);
    bool changed = false;
    for (int step = 0; step < span - cs; ++step) {
        const int c = left ? col - 1 - step : col + cs + step;
        createMatrix(cell, false);
        Element* x = c >= 0 ? cellMatrix->getIndex(c, row) : nullptr;
        if (!x) {
            if (!left && c < cellMatrix->getMaxColCount()) {
                setColSpan(cell, getColSpan(cell) + 1);
                changed = true;
            }
            continue;
        }
        int xTop = -1, xLeft = -1;
        cellMatrix->getPosition(x, xTop, xLeft, true, true);
        const int xrs = getRowSpan(x);
        if (xTop != row || xrs != rs) {
            // The neighbour is cut to the cell's band of rows first.
            if (xTop < row) {
                splitCols(x, xTop + xrs - row + 1, TBLDIR_BELOW, true);
                x = cellMatrix->getIndex(c, row);
            } else if (xrs > rs) {
                splitCols(x, rs + 1, TBLDIR_ABOVE, true);
                x = cellMatrix->getIndex(c, row);
            }
            if (x) mergeRowsLocal(x, rs, TBLDIR_BELOW, setCursor, true);
            createMatrix(cell, false);
            x = cellMatrix->getIndex(c, row);
            if (!x || x == cell) continue;
        }
        if (getColSpan(x) >= 2) {
            setColSpan(x, getColSpan(x) - 1);
        } else {
            if (x->hasChildNodes()) {
                PrepareMerge(cell, x->getFirstChild());
                moveChildren(x, cell, left && cell->hasChildNodes());
            }
            sumSizes(*this, tblOption, cell, x, true, spacing);
            deleteKeepingCaret(x);
        }
        setColSpan(cell, getColSpan(cell) + 1);
        changed = true;
    }
    createMatrix(cell, false);
    return changed;
}

// ---- Rows ---------------------------------------------------------------------------------

bool DomUtil::mergeRowsLocal(Node* node, int span, DomUtTblDir dir, bool setCursor, bool swap) {
    Element* cell = getNearestTDTag(node);
    if (!cell) return false;
    int row = -1, col = -1;
    if (!placeCellInMatrix(cell, row, col)) {
        createMatrix(cell, false);
        return false;
    }
    if (span < 1) span = 1;
    const int rs = getRowSpan(cell);
    if (span == rs) return false;
    if (span < rs) {
        DomUtTblDir d = dir;
        if (swap) d = dir == TBLDIR_ABOVE ? TBLDIR_BELOW : TBLDIR_ABOVE;
        splitCols(cell, rs - span + 1, d, true);
        return true;
    }
    if (dir != TBLDIR_ABOVE && dir != TBLDIR_BELOW) return false;

    const bool up = dir == TBLDIR_ABOVE;
    const int spacing = getSpacingSize(getTableElement(cell), true);
    Element* group = getTBodyElement(cell);
    Node* groupStart = group ? static_cast<Node*>(group) : getTableElement(cell);
    // Puts `moving` into the TR of grid row `r`, before that row's first cell that lies right
    // of the merging column.
    auto moveIntoRow = [&](Element* moving, int r) {
        Element* tr = getNthTr(groupStart, r);
        if (!tr || moving->getParentNode() == tr) return;
        if (Element* reference = nextTdNode(tr, col, r, true))
            tr->insertBefore(moving, reference);
        else
            tr->appendChild(moving);
    };

    Element* merging = cell;
    bool changed = false;
    for (int step = 0; step < span - rs; ++step) {
        const int r = up ? row - 1 - step : row + rs + step;
        createMatrix(merging, false);
        if (r < 0 || r >= cellMatrix->getRowCount()) continue;
        Element* q = cellMatrix->getIndex(col, r);
        if (!q) continue;
        int qTop = -1, qLeft = -1;
        cellMatrix->getPosition(q, qTop, qLeft, true, true);
        const int qcs = getColSpan(q);
        const int mcs = getColSpan(merging);

        if (qLeft != col || qcs != mcs) {
            // The neighbour is cut to the merging cell's columns first.
            if (qLeft < col) {
                splitRows(q, qLeft + qcs - col + 1, TBLDIR_RIGHT, true);
                q = cellMatrix->getIndex(col, r);
            } else if (qcs > mcs) {
                splitRows(q, mcs + 1, TBLDIR_LEFT, true);
                q = cellMatrix->getIndex(col, r);
            }
            if (q) mergeColsLocal(q, mcs, TBLDIR_RIGHT, setCursor, true);
            createMatrix(merging, false);
            q = cellMatrix->getIndex(col, r);
            if (!q || q == merging) continue;
            const int qrs = getRowSpan(q);
            if (qrs < 2 && !up) {
                if (q->hasChildNodes()) {
                    PrepareMerge(merging, q->getFirstChild());
                    moveChildren(q, merging, false);
                }
                sumSizes(*this, tblOption, merging, q, false, spacing);
                deleteKeepingCaret(q);
                setRowSpan(merging, getRowSpan(merging) + 1);
            } else if (qrs < 2) {
                // The piece above survives and takes the merging cell's place and content.
                Document* doc = getDocument();
                int caretOffset = 0;
                const bool caretOnCell = doc && getLayoutCursor(&caretOffset) == merging;
                if (merging->hasChildNodes())
                    moveChildren(merging, q, false);
                else
                    setLayoutCurorEx(q, false);
                sumSizes(*this, tblOption, q, merging, false, spacing);
                // The survivor spans both cells' rows.
                setRowSpan(q, qrs + getRowSpan(merging));
                deleteKeepingCaret(merging);
                merging = q;
                if (caretOnCell && setCursor) setLayoutCursor(q, caretOffset);
            } else {
                setRowSpan(q, qrs - 1);
                if (up)
                    moveIntoRow(merging, r);
                else
                    moveIntoRow(q, r + 1);
                setRowSpan(merging, getRowSpan(merging) + 1);
            }
            changed = true;
            continue;
        }

        // The neighbour covers exactly the merging cell's columns.
        setRowSpan(merging, getRowSpan(merging) + 1);
        if (up) moveIntoRow(merging, r);
        const int qrs = getRowSpan(q);
        if (qrs >= 2) {
            setRowSpan(q, qrs - 1);
            if (!up) moveIntoRow(q, r + 1);
        } else {
            if (q->hasChildNodes()) {
                PrepareMerge(merging, q->getFirstChild());
                moveChildren(q, merging, up && merging->hasChildNodes());
            }
            sumSizes(*this, tblOption, merging, q, false, spacing);
            deleteKeepingCaret(q);
        }
        changed = true;
    }
    createMatrix(merging, false);
    return changed;
}

// ---- Merges by count ----------------------------------------------------------------------

bool DomUtil::mergeCols(Node* node, int count, DomUtTblDir dir, bool setCursor) {
    Element* cell = getNearestTDTag(node);
    if (!cell) return false;
    return mergeColsLocal(cell, getColSpan(cell) + count - 1, dir, setCursor, true);
}

bool DomUtil::mergeRows(Node* node, int count, DomUtTblDir dir, bool setCursor) {
    Element* cell = getNearestTDTag(node);
    if (!cell || idOf(cell->getParentNode()) != EID_TR) return false;
    Node* ownRow = cell->getParentNode();
    Node* ownParent = ownRow->getParentNode();
    // The logical element (a FONT around rows) the cell's row stands in, when there is one.
    Node* logical = ownParent && ownParent->isElement() && isLogicalElement(idOf(ownParent)) ? ownParent : nullptr;
    int row = -1, col = -1;
    if (!placeCellInMatrix(cell, row, col)) return false;
    const int target = getRowSpan(cell) + count - 1;
    for (int i = 0; i < target; ++i) {
        int r = dir == TBLDIR_BELOW ? row + i : dir == TBLDIR_ABOVE ? row - i : -1;
        if (r < 0) continue;
        Element* x = cellMatrix->getIndex(col, r);
        if (!x) continue;
        Node* tr = x->getParentNode();
        if (idOf(tr) != EID_TR) return false;
        Node* parent = tr->getParentNode();
        if (logical) {
            if (parent != logical) return false;
        } else if (parent && parent->isElement() && isLogicalElement(idOf(parent))) {
            return false;
        }
    }
    return mergeRowsLocal(cell, target, dir, setCursor, true);
}

bool DomUtil::mergeColRow(Node* node, int cols, int rows, bool setCursor) {
    Element* cell = getNearestTDTag(node);
    if (!cell) return false;
    const int cs = getColSpan(cell);
    const int rs = getRowSpan(cell);
    bool changed = false;
    if (cols != cs && mergeColsLocal(cell, cols, TBLDIR_RIGHT, setCursor, false)) changed = true;
    if (rows != rs && mergeRowsLocal(cell, rows, TBLDIR_BELOW, setCursor, false)) changed = true;
    return changed;
}

// ---- The selected rectangle ---------------------------------------------------------------

bool DomUtil::canMergeCellLocal(Node** topLeft, CRect* rect) {
    ZynNodeArray selected;
    if (getSelections(selected) < 2) return false;
    Node* corner = nullptr;
    CRect area;
    if (!isRectangle(selected, &corner, &area)) return false;
    if (topLeft) *topLeft = corner;
    if (rect) *rect = area;

    const bool oneRow = area.top == area.bottom;
    bool firstRow = true;
    Node* rowsParent = nullptr;  // the logical element around the TRs, fixed by the top row
    for (int r = int(area.top); r <= int(area.bottom); ++r) {
        Node* tr = nullptr;
        Node* cellsParent = nullptr;  // the logical element around the row's cells
        for (int c = int(area.left); c <= int(area.right); ++c) {
            Element* x = cellMatrix->getIndex(c, r);
            if (!x) continue;
            if (!tr) tr = isTagExist(EID_TR, x, false);
            Node* parent = x->getParentNode();
            const bool logical = parent && parent->isElement() && isLogicalElement(idOf(parent));
            if (logical) {
                if (!cellsParent) {
                    if (c != int(area.left)) return false;
                    cellsParent = parent;
                } else if (parent != cellsParent) {
                    return false;
                }
            } else if (cellsParent) {
                return false;
            }
        }
        if (cellsParent && !oneRow) return false;
        Node* trParent = tr ? tr->getParentNode() : nullptr;
        Node* around = trParent && trParent->isElement() && isLogicalElement(idOf(trParent)) ? trParent : nullptr;
        if (firstRow)
            rowsParent = around;
        else if (around != rowsParent)
            return false;
        firstRow = false;
    }
    return true;
}

bool DomUtil::canMergeCell() {
    Node* topLeft = nullptr;
    CRect rect;
    return canMergeCellLocal(&topLeft, &rect);
}

bool DomUtil::mergeCell() {
    Node* topLeft = nullptr;
    CRect rect;
    bool can = canMergeCellLocal(&topLeft, &rect);
    if (can && topLeft) {
        NodeRef hold(topLeft);
        mergeColRow(topLeft, int(rect.right - rect.left + 1), int(rect.bottom - rect.top + 1), true);
        if (Document* doc = getDocument()) doc->eraseSelections();
        if (topLeft->getAncestorDocument()) setLayoutCurorEx(topLeft, false);
    }
    return can;
}
