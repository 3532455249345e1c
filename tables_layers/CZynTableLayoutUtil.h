// CZynTableLayoutUtil: the toolbox of whole-table reshaping over a laid-out page. It turns a
// row group by 90 degrees, mirrors row groups left-right or top-bottom, fixes every cell to
// its laid-out size or frees all sizes, folds a table standing in a cell into the outer
// table, fills or empties blank cells with a non-breaking space, and exports a table as a
// CSV file. The transforms are in CZynTableLayoutUtil.cpp, the size, fold and blank-cell
// edits in TableLayoutCells.cpp and the CSV export in TableLayoutCsv.cpp.
//
// Like every toolbox it is built on the stack for one operation; it changes the tree at
// once, records no undo step of its own and refreshes no view (the caller does both). The
// layouter belongs to the caller.
#pragma once

#include "editing/DomUtil.h"

#include <vector>

class Document;
class Element;
class LayLayouter;

class CZynTableLayoutUtil : public DomUtil {
public:
    CZynTableLayoutUtil(LayLayouter* layouter, Document* document);
    ~CZynTableLayoutUtil() override = default;

    // Turns the row group (THEAD, TFOOT or TBODY) holding `element` by 90 degrees. With
    // `testOnly` nothing changes and the answer says whether a row group holds it.
    bool rotateTable(Element* element, bool clockwise, bool testOnly);
    // Mirrors every row group of the table of `element` left-right (or top-bottom). With
    // `testOnly` nothing changes and the answer says whether any row group can be mirrored.
    bool mirrorTable(Element* element, bool leftRight, bool testOnly);

    // Each answers true when something was done; false, page unchanged, without a table.
    bool fixTable(Element* element);
    bool freeTable(Element* element);
    bool adjustTable(Element* element);
    bool addNbspToEmptyCells(Element* element);
    bool removeNbspToEmptyCells(Element* element);
    // Asks for a file (host string IDS_FILTER_CSV as the chooser's filter) and writes the table's CSV
    // text there, UTF-16 little-endian without byte-order mark, whole or not at all.
    bool TableToCsv(Element* element);

    // The CSV text of the table of `element` (its first row group): RFC 4180 fields, rows
    // separated by CR LF, every grid position a field; empty without a table.
    CString getCsvText(Element* element);

    LayLayouter* getLayouter() const { return layouter_; }

protected:
    // The laid-out cell less twice the table's BORDER and CELLPADDING; the toolbox's own
    // reading when the cell has no box.
    int getRealCellHeight(Element* cell) const override;
    int getRealCellWidth(Element* cell) const override;

private:
    // THEAD, TFOOT and TBODY children of the table, in document order.
    int collectSections(ZynElementArray& sections, Element* table);
    // Builds the section's matrix; true when its TR count equals the matrix's row count.
    bool qualifies(Element* section, ZynElementArray& rows);
    bool rotateSection(Element* section, bool clockwise);
    // Mirror the row group whose rows (TRs) and matrix are built.
    void mirrorLeftRight(ZynElementArray& rows);
    void mirrorTopBottom(ZynElementArray& rows);
    // Takes the cells out of the row (or of the formatting elements in it).
    static void detachCells(Element* row, const std::vector<Element*>& cells);
    // 2 x (BORDER + CELLPADDING) of the table.
    int frameSize(Element* table) const;

    LayLayouter* layouter_ = nullptr;
};
