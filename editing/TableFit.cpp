// DomUtil: fitting the WIDTH and HEIGHT of every cell of a table to a given size or to the
// cell that holds the table, and a cell's only picture to the cell.
#include "editing/DomUtil.h"

#include "platform/dom/CharacterData.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/dom/NodeCast.h"
#include "platform/domutil/DomUtTblMatrix.h"

using zyndom::asText;
using zyndom::idOf;

namespace {

std::u16string number(long long n) {
    CString text;
    text.Format(u"%d", int(n));
    return text.str();
}

}  // namespace

bool DomUtil::adjustTableSize(Element* table, CSize size) {
    if (!table) return false;
    createMatrix(table, false);
    const int rows = cellMatrix->getRowCount();
    const int cols = cellMatrix->getMaxColCount();
    // Without rows or columns there is nothing to share the size among.
    if (rows <= 0 || cols <= 0) return false;
    const long long spacing = getSpacingSize(table, true);
    const long long edge = getSpacingSize(table, false);

    const long long freeWidth = (long long)size.cx - ((cols - 1) * spacing + edge);
    const long long freeHeight = (long long)size.cy - ((rows - 1) * spacing + edge);
    const long long w = freeWidth / cols, wRest = freeWidth % cols;
    const long long h = freeHeight / rows, hRest = freeHeight % rows;
    // A size that leaves less than a pixel per column (or row) would write zero or negative
    // sizes into every cell: that dimension is left as the cells have it.
    const bool widths = w >= 1;
    const bool heights = h >= 1;
    if (!widths && !heights) return false;

    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < cols; ++j) {
            Element* cell = cellMatrix->getIndex(j, i);
            if (!cell) continue;
            CSize fitted(0, 0);
            if (widths) {
                long long width = getColSpan(cell) * w + (j == cols - 1 ? wRest : 0);
                cell->setAttribute(u"width", number(width));
                fitted.cx = LONG(width);
            }
            if (heights) {
                long long height = getRowSpan(cell) * h + (i == rows - 1 ? hRest : 0);
                cell->setAttribute(u"height", number(height));
                fitted.cy = LONG(height);
            }
            adjustInnerImage(cell, fitted);
        }
    }
    return true;
}

bool DomUtil::adjustTableSizeForParent(Element* table, Element* cell) {
    int id = idOf(cell);
    if (!table || (id != EID_TD && id != EID_TH)) return false;
    CSize size(getRealCellWidth(cell), getRealCellHeight(cell));
    // A toolbox of its own, without style sheets: the sizes written are the attributes'.
    DomUtil fitter(table->getOwnerDocument(), nullptr);
    return fitter.adjustTableSize(table, size);
}

bool DomUtil::adjustInnerImage(Element* cell, CSize size) {
    if (!cell) return false;
    Element* image = nullptr;
    for (Node* n = cell->getFirstChild(); n; n = n->getNextSibling()) {
        if (n->getNodeType() == Node::COMMENT_NODE) continue;
        if (const Text* text = asText(n)) {
            if (text->isSpaceText()) continue;
            return false;
        }
        if (idOf(n) != EID_IMG || image) return false;
        image = static_cast<Element*>(n);
    }
    if (!image) return false;
    if (size.cx == 0) size.cx = getRealCellWidth(cell);
    if (size.cy == 0) size.cy = getRealCellHeight(cell);
    // A cell without a size of its own gives none: a picture written 0 pixels wide or high
    // would vanish from the page, so that attribute stays as it is.
    if (size.cx > 0) image->setAttribute(u"width", number(size.cx));
    if (size.cy > 0) image->setAttribute(u"height", number(size.cy));
    return true;
}
