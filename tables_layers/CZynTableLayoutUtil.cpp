// CZynTableLayoutUtil: construction, the laid-out cell sizes and the transforms of whole row
// groups (turning by 90 degrees, mirroring). The size, fold and blank-cell edits are in
// TableLayoutCells.cpp, the CSV export in TableLayoutCsv.cpp.
#include "tables_layers/CZynTableLayoutUtil.h"

#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/domutil/DomUtTblMatrix.h"
#include "platform/layout/LayLayouter.h"

#include <algorithm>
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
    // The matrix is read while cells move: it names cells, and their grid places are those
    // of the table before the turn.
    auto move = [this](Element* cell, Element* to) {
        const int colspan = getColSpan(cell), rowspan = getRowSpan(cell);
        if (colspan > 1 || rowspan > 1) {
            setRowSpan(cell, colspan);
            setColSpan(cell, rowspan);
        }
        cell->getParentNode()->removeChild(cell);
        to->appendChild(cell);
    };
    for (int c = 0; c < C; ++c) {
        if (clockwise) {
            for (int r = R - 1; r >= 0; --r) {
                Element* cell = cellMatrix->getIndex(c, r);
                int top = -1, left = -1;
                if (!cell || !cellMatrix->getPosition(cell, top, left) || top != r || left != c) continue;
                if (cell->getParentNode()) move(cell, rows[c]);
            }
        } else {
            for (int r = 0; r < R; ++r) {
                Element* cell = cellMatrix->getIndex(c, r);
                int bottom = -1, right = -1;
                if (!cell || !cellMatrix->getPosition(cell, bottom, right, false, false) || bottom != r ||
                    right != c)
                    continue;
                if (cell->getParentNode()) move(cell, rows[C - 1 - c]);
            }
        }
    }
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
    for (int r = 0; r < rows.GetSize(); ++r) {
        Element* row = rows[r];
        for (int c = cellMatrix->getColCount(r) - 1; c >= 0; --c) {
            Element* cell = cellMatrix->getIndex(c, r);
            if (!cell || cell->getParentNode() != row) continue;
            Element* last = lastCellOf(row);
            if (last && last != cell) {
                row->removeChild(cell);
                row->insertAfter(cell, last);
            }
        }
        done = true;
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
