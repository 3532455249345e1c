// CZynTableLayoutUtil: construction, the laid-out cell sizes and the transforms of whole row
// groups (turning by 90 degrees, mirroring). The size, fold and blank-cell edits are in
// TableLayoutCells.cpp, the CSV export in TableLayoutCsv.cpp.
#include "tables_layers/CZynTableLayoutUtil.h"

#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/domutil/DomUtTblMatrix.h"
#include "platform/layout/LayLayouter.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

namespace {

constexpr int kSectionKinds[] = {EID_THEAD, EID_TFOOT, EID_TBODY};
constexpr int kRowKind[] = {EID_TR};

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

void CZynTableLayoutUtil::detachCells(ZynElementArray& rows, const std::unordered_set<const Element*>& cells) {
    // Each row is walked from its end, so that every removal is at the end of what is left.
    std::size_t removed = 0;
    for (int i = 0; i < rows.GetSize(); ++i) {
        Element* row = rows[i];
        for (int k = row->getChildLength() - 1; k >= 0; --k) {
            Node* child = row->getChildNode(k);
            if (child->isElement() && cells.count(static_cast<Element*>(child))) {
                row->removeChild(child);
                ++removed;
            }
        }
    }
    if (removed == cells.size()) return;
    // Cells standing inside a formatting element of the row.
    for (const Element* cell : cells)
        if (Node* parent = cell->getParentNode()) parent->removeChild(const_cast<Element*>(cell));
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
    // Every cell is appended once to its new row, in the order of its new column. The moves
    // are planned on the matrix of the table before the turn, then the cells are taken out
    // of their rows all at once and appended: the same rows as moving them one by one, at a
    // cost that grows with the cells rather than with the cells times the row length.
    std::vector<std::vector<Element*>> plan(std::size_t(std::max(R, C)));
    std::unordered_set<const Element*> moving;
    auto take = [&](Element* cell, int to) {
        const int colspan = getColSpan(cell), rowspan = getRowSpan(cell);
        if (colspan > 1 || rowspan > 1) {
            setRowSpan(cell, colspan);
            setColSpan(cell, rowspan);
        }
        plan[std::size_t(to)].push_back(cell);
        moving.insert(cell);
    };
    for (int c = 0; c < C; ++c) {
        if (clockwise) {
            for (int r = R - 1; r >= 0; --r) {
                Element* cell = cellMatrix->getIndex(c, r);
                int top = -1, left = -1;
                if (!cell || !cellMatrix->getPosition(cell, top, left) || top != r || left != c) continue;
                if (cell->getParentNode()) take(cell, c);
            }
        } else {
            for (int r = 0; r < R; ++r) {
                Element* cell = cellMatrix->getIndex(c, r);
                int bottom = -1, right = -1;
                if (!cell || !cellMatrix->getPosition(cell, bottom, right, false, false) || bottom != r ||
                    right != c)
                    continue;
                if (cell->getParentNode()) take(cell, C - 1 - c);
            }
        }
    }
    detachCells(rows, moving);
    for (std::size_t to = 0; to < plan.size(); ++to)
        for (Element* cell : plan[to]) rows[int(to)]->appendChild(cell);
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
    for (int i = 0; i < sections.GetSize(); ++i) {
        ZynElementArray rows;
        if (qualifies(sections[i], rows)) passing.push_back(sections[i]);
    }
    if (testOnly || passing.empty()) return !passing.empty();
    // The matrix of each group is built afresh: mirroring one group moves no cell of another.
    for (Element* section : passing) {
        if (leftRight) mirrorLeftRight(section);
        else mirrorTopBottom(section);
    }
    return true;
}

bool CZynTableLayoutUtil::mirrorLeftRight(Element* section) {
    ZynElementArray rows;
    if (!qualifies(section, rows)) return false;
    bool done = false;
    // Kept across the rows, so that each row does not allocate its own.
    std::vector<Element*> order;
    std::unordered_set<const Element*> seen;
    std::unordered_set<const Element*> moving;
    for (int r = 0; r < rows.GetSize(); ++r) {
        Element* row = rows[r];
        // The row's own cells from the right. Moving each after the row's last cell in turn
        // leaves them in this order after the cell that was last; they are moved so at once.
        order.clear();
        seen.clear();
        moving.clear();
        for (int c = cellMatrix->getColCount(r) - 1; c >= 0; --c) {
            Element* cell = cellMatrix->getIndex(c, r);
            if (cell && cell->getParentNode() == row && seen.insert(cell).second) order.push_back(cell);
        }
        done = true;
        Element* last = lastCellOf(row);
        if (!last || order.empty()) continue;
        for (Element* cell : order)
            if (cell != last) moving.insert(cell);
        if (moving.empty()) continue;
        ZynElementArray one;
        one.Add(row);
        detachCells(one, moving);
        Element* after = last;
        for (Element* cell : order) {
            if (cell == last) continue;
            row->insertAfter(cell, after);
            after = cell;
        }
    }
    return done;
}

bool CZynTableLayoutUtil::mirrorTopBottom(Element* section) {
    ZynElementArray rows;
    if (!qualifies(section, rows)) return false;
    const int R = rows.GetSize();
    // A cell spanning rows moves to its last row first, so that after the rows are reversed
    // it stands in the first row of its span.
    for (int r = 0; r < R; ++r) {
        for (int c = 0; c < cellMatrix->getColCount(r); ++c) {
            Element* cell = cellMatrix->getIndex(c, r);
            int top = -1, left = -1;
            if (!cell || cell->getParentNode() != rows[r]) continue;
            if (!cellMatrix->getPosition(cell, top, left) || top != r || left != c) continue;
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
    return true;
}
