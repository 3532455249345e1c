// CZynTableLayoutUtil: cell sizes fixed to the laid-out boxes or freed, a table standing in
// a cell folded into the outer table, and blank cells filled with or emptied of
// non-breaking spaces.
#include "tables_layers/CZynTableLayoutUtil.h"

#include "platform/dom/CharacterData.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/domutil/DomUtTblMatrix.h"
#include "platform/layout/LayLayouter.h"

#include <vector>

namespace {

void removeSizes(Element* element) {
    // Null is accepted so that the result of rowOf can be passed straight in.
    if (!element) return;
    if (element->hasAttribute(u"width")) element->removeAttribute(u"width");
    if (element->hasAttribute(u"height")) element->removeAttribute(u"height");
}

Element* rowOf(Element* cell) {
    Node* parent = cell->getParentNode();
    if (parent && parent->isElement() && static_cast<Element*>(parent)->getElementID() == EID_TR)
        return static_cast<Element*>(parent);
    return nullptr;
}

int kindOf(const Node* node) {
    return node && node->isElement() ? static_cast<const Element*>(node)->getElementID() : 0;
}

}  // namespace

// ---- Fixed and free sizes ------------------------------------------------------------------

bool CZynTableLayoutUtil::fixTable(Element* element) {
    Element* table = getTableElement(element);
    if (!table) return false;
    createMatrix(table, false);
    const int frame = frameSize(table);
    // Every box is measured before anything changes: a size written into one cell would
    // otherwise move the boxes of the cells measured after it.
    struct Fix {
        Element* cell;
        CRect rect;
    };
    std::vector<Fix> fixes;
    for (int r = 0; r < cellMatrix->getRowCount(); ++r) {
        for (int c = 0; c < cellMatrix->getColCount(r); ++c) {
            Element* cell = cellMatrix->getIndex(c, r);
            if (!cell) continue;
            CRect rect;
            rect.SetRectEmpty();
            if (layouter_) layouter_->getNodeRect(cell, &rect);
            // A cell without a box gets no entry and keeps the attributes it has; without a
            // layouter that goes for every cell. A spanning cell can be entered once for each
            // position it covers, with the same box each time.
            if (!rect.IsRectEmpty()) fixes.push_back({cell, rect});
        }
    }
    removeSizes(table);
    for (const Fix& fix : fixes) {
        CString width, height;
        // With a frame of 4, a box 120 wide is written as width 116: the box is measured with its
        // frame, the attribute leaves it out.
        width.Format(u"%d", fix.rect.Width() - frame);
        height.Format(u"%d", fix.rect.Height() - frame);
        if (fix.cell->getAttribute(u"width") != width.str()) fix.cell->setAttribute(u"width", width.str());
        if (fix.cell->getAttribute(u"height") != height.str()) fix.cell->setAttribute(u"height", height.str());
        removeSizes(rowOf(fix.cell));
    }
    return true;
}

bool CZynTableLayoutUtil::freeTable(Element* element) {
    Element* table = getTableElement(element);
    if (!table) return false;
    createMatrix(table, false);
    removeSizes(table);
    for (int r = 0; r < cellMatrix->getRowCount(); ++r) {
        for (int c = 0; c < cellMatrix->getColCount(r); ++c) {
            Element* cell = cellMatrix->getIndex(c, r);
            if (!cell) continue;
            removeSizes(cell);
            removeSizes(rowOf(cell));
        }
    }
    return true;
}

// ---- Folding an inner table into the outer one ---------------------------------------------

bool CZynTableLayoutUtil::adjustTable(Element* element) {
    Element* inner = getTableElement(element);
    if (!inner) return false;
    Node* holder = inner->getParentNode();
    const int holderKind = kindOf(holder);
    // The inner table has to be a direct child of the outer cell; one wrapped in another element,
    // such as a DIV, is refused before anything changes.
    if (holderKind != EID_TD && holderKind != EID_TH) return false;
    Element* outerCell = static_cast<Element*>(holder);
    createMatrix(inner, false);
    int R = cellMatrix->getRowCount();
    int C = cellMatrix->getMaxColCount();
    if (R <= 0 || C <= 0) return false;

    // A second helper holds the outer table's matrix, since this object's cellMatrix describes the
    // inner table and both are read side by side below.
    CZynTableLayoutUtil outer(layouter_, getDocument());
    if (!outer.getTableElement(outerCell)) return false;
    outer.createMatrix(outerCell, false);
    int r0 = -1, c0 = -1;
    // r0 and c0 are still used after the splits, which add cells below and to the right of this
    // corner and so leave it in place.
    if (!outer.cellMatrix->getPosition(outerCell, r0, c0)) return false;
    const int rs = outer.getRowSpan(outerCell);
    const int cs = outer.getColSpan(outerCell);

    // Rows: the outer cell becomes R cells one above the other.
    if (rs < R) {
        // With rs = 2 and R = 5 the first call breaks the span into 2 cells and the second cuts
        // one of them into 5 - 2 + 1 = 4, so that 1 + 4 = 5 cells face the 5 inner rows.
        outer.splitCols(outerCell, rs, TBLDIR_BELOW, true);
        outer.splitCols(outerCell, R - rs + 1, TBLDIR_BELOW, true);
    } else if (R < rs) {
        // A single inner row is stretched over the outer cell's rows, and the outer cell stays
        // unsplit in this direction. The left == c test sets a spanning cell once, at its first
        // column.
        if (R == 1) {
            for (int c = 0; c < cellMatrix->getColCount(0); ++c) {
                Element* cell = cellMatrix->getIndex(c, 0);
                int top = -1, left = -1;
                if (cell && cellMatrix->getPosition(cell, top, left) && left == c) setRowSpan(cell, rs);
            }
            createMatrix(inner, false);
            R = cellMatrix->getRowCount();
        } else {
            // With rs = 3 and R = 2 the outer cell falls into 3 cells; the loops below replace the
            // first 2 and leave the third as a cell of the outer table.
            outer.splitCols(outerCell, rs, TBLDIR_BELOW, true);
        }
    } else if (rs > 1) {
        outer.splitCols(outerCell, rs, TBLDIR_BELOW, true);
    }
    // Columns: the same side by side.
    if (cs < C) {
        outer.splitRows(outerCell, cs, TBLDIR_RIGHT, true);
        outer.splitRows(outerCell, C - cs + 1, TBLDIR_RIGHT, true);
    } else if (C < cs) {
        if (C == 1) {
            for (int r = 0; r < cellMatrix->getRowCount(); ++r) {
                Element* cell = cellMatrix->getIndex(0, r);
                int top = -1, left = -1;
                if (cell && cellMatrix->getPosition(cell, top, left) && top == r) setColSpan(cell, cs);
            }
            createMatrix(inner, false);
            C = cellMatrix->getMaxColCount();
        } else {
            outer.splitRows(outerCell, cs, TBLDIR_RIGHT, true);
        }
    } else if (cs > 1) {
        outer.splitRows(outerCell, cs, TBLDIR_RIGHT, true);
    }

    // The splits added cells, so the outer matrix is built anew. From here on neither matrix is
    // rebuilt: both serve as a snapshot of the old positions while the cells change places.
    outer.createMatrix(outerCell, false);
    for (int k = 0; k < R; ++k) {
        for (int l = 0; l < C; ++l) {
            Element* cell = cellMatrix->getIndex(l, k);
            int top = -1, left = -1;
            if (!cell || !cellMatrix->getPosition(cell, top, left) || top != k || left != l) continue;
            Element* target = outer.cellMatrix->getIndex(c0 + l, r0 + k);
            if (!target || !cell->getParentNode() || !target->getParentNode()) continue;
            if (cell->getParentNode() == target->getParentNode()) continue;
            cell->getParentNode()->removeChild(cell);
            // The inner cell goes in front of the cell it replaces, in that cell's row, so the
            // order of the columns holds.
            target->getParentNode()->insertBefore(cell, target);
        }
    }
    // The replaced cells go in a pass of their own: the one at r0, c0 holds the inner table, and
    // removing it earlier would take along inner cells not moved yet. The outer matrix still names
    // the old cells, not the ones moved in.
    for (int m = 0; m < R; ++m) {
        for (int n = 0; n < C; ++n) {
            Element* cell = outer.cellMatrix->getIndex(c0 + n, r0 + m);
            int top = -1, left = -1;
            if (!cell || !outer.cellMatrix->getPosition(cell, top, left) || top != r0 + m || left != c0 + n) continue;
            if (Node* parent = cell->getParentNode()) parent->removeChild(cell);
            deleteNodes(cell);
        }
    }
    return true;
}

// ---- Blank cells ---------------------------------------------------------------------------

bool CZynTableLayoutUtil::addNbspToEmptyCells(Element* element) {
    Element* table = getTableElement(element);
    if (!table) return false;
    const int rows = getTableRowCount(table, true);
    const int cols = getTableColCount(table, false);
    bool added = false;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            Element* cell = TdNode(nullptr, c, r);
            if (!cell) continue;
            CString source = getSource(cell, false, false);
            // A cell met a second time through its span is no longer blank here, so it gets one
            // space and not several.
            if (!source.Trim().IsEmpty()) continue;
            Text* text = createTextNodeUt(u"", true);
            if (!text) continue;
            // ESC + U+00A0 is how the tree holds the "&nbsp;" reference.
            text->insert(0, std::u16string{char16_t(0x1B), char16_t(0xA0)}, false, Text::SPACE_RAW);
            cell->appendChild(text);
            added = true;
        }
    }
    return added;
}

bool CZynTableLayoutUtil::removeNbspToEmptyCells(Element* element) {
    Element* table = getTableElement(element);
    if (!table) return false;
    const int rows = getTableRowCount(table, true);
    const int cols = getTableColCount(table, false);
    bool emptied = false;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            Element* cell = TdNode(nullptr, c, r);
            if (!cell || !cell->hasChildNodes()) continue;
            CString source = getSource(cell, false, false);
            // Both spellings are six characters long. "&nbsp; &#160;" is used up in two rounds,
            // the blank between them trimmed; "&nbsp;a" stops at "a" and the cell is left alone.
            for (;;) {
                source.Trim();
                if (source.Left(6) == CString(u"&nbsp;") || source.Left(6) == CString(u"&#160;"))
                    source = source.Mid(6);
                else
                    break;
            }
            if (!source.IsEmpty()) continue;
            // Reached also by a cell holding nothing but white space, which then counts as
            // emptied.
            deleteAllChild(cell, false);
            emptied = true;
        }
    }
    return emptied;
}
