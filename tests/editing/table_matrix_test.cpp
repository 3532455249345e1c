// The cell matrix of a row group, spans, table searches, grid queries, sizes, copies, blank
// cells and the special tables.
#include "table_fixture.h"

using namespace tbltest;

namespace {

// Expected size of the matrix for one start node. `rowCount` and `colCount` count matrix slots,
// which can be more than the TRs or the cells of a row in the markup.
struct MatrixCase {
    const char* name;
    const char* rows;
    const char* start;  // text of the start cell; null: the TABLE
    int rowCount;
    int colCount;
    const char* firstCell;  // text of the cell at (0, 0)
};

}  // namespace

// The matrix covers one row group and not the whole table, so the answer depends on where the
// start node stands: the same markup gives 1 by 2 from the TABLE and 1 by 1 from the THEAD cell.
// Spans take up slots: under a ROWSPAN 2 cell, c and d move to columns 1 and 2, which makes 3
// columns, and a ROWSPAN of 3 over two TRs makes 3 rows.
TEST(TableMatrix, BuildsTheRowGroupOfTheStart) {
    const MatrixCase cases[] = {
        {"a TABLE stands for its first TBODY", "<thead><tr><td>h</td></tr></thead><tbody><tr><td>a</td><td>b</td></tr></tbody>",
         nullptr, 1, 2, "a"},
        {"a cell of the THEAD builds the THEAD", "<thead><tr><td>h</td></tr></thead><tbody><tr><td>a</td><td>b</td></tr></tbody>",
         "h", 1, 1, "h"},
        {"a ROWSPAN past the last TR adds rows", "<tr><td rowspan=3>a</td><td>b</td></tr><tr><td>c</td></tr>",
         "a", 3, 2, "a"},
        {"cells under a span from above move right", "<tr><td rowspan=2>a</td><td>b</td></tr><tr><td>c</td><td>d</td></tr>",
         "d", 2, 3, "a"},
        {"a FONT between rows is looked through", "<tbody><font><tr><td>a</td></tr></font></tbody>", "a", 1, 1, "a"},
    };
    for (const MatrixCase& c : cases) {
        DocPtr doc = tablePage(c.rows);
        TableTool du(doc.get());
        Element* start = c.start ? cell(doc.get(), c.start) : table(doc.get());
        ASSERT_NE(start, nullptr) << c.name;
        EXPECT_EQ(du.getTableRowCount(start, true), c.rowCount) << c.name;
        EXPECT_EQ(du.getTableColCount(start, false), c.colCount) << c.name;
        // With a null node the slot is read from the matrix the two counts above have built, so
        // this check has to come after them.
        EXPECT_EQ(du.TdNode(nullptr, 0, 0), cell(doc.get(), c.firstCell)) << c.name;
    }
}

// A null node means "use the matrix there is". Before the first build there is none and the answer
// is -1. Afterwards a node that leads to no table leaves the old matrix in place, so the counts
// still describe the 1 by 2 table.
TEST(TableMatrix, ANodeOutsideATableKeepsThePreviousMatrix) {
    DocPtr doc = page("<p>x</p><table><tr><td>a</td><td>b</td></tr></table>");
    TableTool du(doc.get());
    EXPECT_EQ(du.getTableColCount(nullptr, false), -1);
    du.createMatrix(table(doc.get()), false);
    du.createMatrix(nth(doc.get(), EID_P), false);
    du.createMatrix(nullptr, false);
    EXPECT_EQ(du.getTableRowCount(nullptr, false), 1);
    EXPECT_EQ(du.getTableColCount(nullptr, false), 2);
}

TEST(TableMatrix, ABuildAfterAnyChangeSeesTheChange) {
    // A build with nothing changed since the last one keeps the matrix; a span written, a
    // cell removed, an undo, or a matrix emptied in between make it anew.
    DocPtr doc = tablePage("<tr><td>a</td><td>b</td></tr><tr><td>c</td><td>d</td></tr>");
    TableTool du(doc.get());
    Element* a = cell(doc.get(), "a");
    EXPECT_EQ(du.getTableColCount(a, true), 2);
    // Asked again with nothing changed in between, the count must come out the same.
    EXPECT_EQ(du.getTableColCount(a, true), 2);
    // The new span of 3 and the one column of b make 4, a number the old matrix could not give.
    a->setAttribute(u"COLSPAN", u"3");
    EXPECT_EQ(du.getTableColCount(a, true), 4);
    // The undo takes the span away again without going through setAttribute here, and the next
    // count has to notice that too.
    doc->closeUndoStep();
    doc->undo();
    EXPECT_EQ(du.getTableColCount(a, true), 2);
    Element* d = cell(doc.get(), "d");
    d->getParentNode()->removeChild(d);
    EXPECT_EQ(du.getTableColCount(a, true), 2);
    // The column count of the whole matrix stays 2 after d is gone, because the first row still
    // has two cells. Only the length of row 1 shows that the matrix was built anew.
    EXPECT_EQ(du.matrix().getColCount(1), 1);
    // The document does not change here, only the matrix is emptied, so an unchanged document
    // alone must not be taken as proof that the matrix is usable.
    du.matrix().free();
    EXPECT_EQ(du.getTableRowCount(a, true), 2);
}

// The column count of the table is that of its longest row, while the matrix keeps each row's own
// length: 3 for the table, 2 for row 0. Code that walks a row by the table's count can therefore
// meet slots without a cell. Positions count from 0, so e is at row 1, column 2.
TEST(TableMatrix, RowsOfDifferentLengthGiveTheLongest) {
    DocPtr doc = tablePage("<tr><td>a</td><td>b</td></tr><tr><td>c</td><td>d</td><td>e</td></tr>");
    TableTool du(doc.get());
    EXPECT_EQ(du.getTableColCount(cell(doc.get(), "a"), true), 3);
    EXPECT_EQ(du.matrix().getColCount(0), 2);
    EXPECT_EQ(du.getTableRowPos(cell(doc.get(), "e"), false), 1);
    EXPECT_EQ(du.getTableColPos(cell(doc.get(), "e"), false), 2);
}

// Reading takes the leading number after blanks, and anything that gives no positive number counts
// as 1. The repairing variants return the same value but also remove an attribute with a bad
// number. An empty attribute reads as 1 as well, yet it stays.
TEST(TableSpans, ReadingAndRepair) {
    struct SpanCase {
        const char* name;
        const char* value;
        int read;
        bool staysAfterFix;
    };
    const SpanCase cases[] = {
        {"zero", "0", 1, false},      {"negative", "-2", 1, false}, {"not a number", "abc", 1, false},
        {"leading number", "3abc", 3, true}, {"leading blanks", " 2", 2, true}, {"empty", "", 1, true},
    };
    for (const SpanCase& c : cases) {
        // COLSPAN and ROWSPAN get the same value, so one table of cases checks both directions.
        DocPtr doc = tablePage(std::string("<tr><td colspan=\"") + c.value + "\" rowspan=\"" + c.value +
                               "\">a</td></tr>");
        TableTool du(doc.get());
        Element* td = cell(doc.get(), "a");
        EXPECT_EQ(du.getColSpan(td), c.read) << c.name;
        EXPECT_EQ(du.getRowSpan(td), c.read) << c.name;
        // Has to stand before the repairing calls, which may take the attribute away.
        EXPECT_TRUE(td->hasAttribute(u"COLSPAN")) << c.name << ": reading alone repairs nothing";
        EXPECT_EQ(du.getColSpanAndFix(td), c.read) << c.name;
        EXPECT_EQ(du.getRowSpanAndFix(td), c.read) << c.name;
        EXPECT_EQ(td->hasAttribute(u"COLSPAN"), c.staysAfterFix) << c.name;
        EXPECT_EQ(td->hasAttribute(u"ROWSPAN"), c.staysAfterFix) << c.name;
    }
}

// The second argument of createMatrix decides whether the build may change the page: with false
// the COLSPAN of 0 stays in the markup, with true it is removed. The good span of b survives both.
TEST(TableSpans, MatrixRepairTakesBadSpansAway) {
    DocPtr doc = tablePage("<tr><td colspan=0>a</td><td colspan=2>b</td></tr>");
    TableTool du(doc.get());
    du.createMatrix(table(doc.get()), false);
    EXPECT_EQ(grid(doc.get()), "a>0 b>2");
    du.createMatrix(table(doc.get()), true);
    EXPECT_EQ(grid(doc.get()), "a b>2");
    // a counts as one column and b as two, read from the matrix just built.
    EXPECT_EQ(du.getTableColCount(nullptr, false), 3);
}

TEST(TableSpans, Writing) {
    DocPtr doc = tablePage("<tr><td colspan=3 rowspan=2>a</td></tr>");
    TableTool du(doc.get());
    Element* td = cell(doc.get(), "a");
    // A negative span is not written at all, so the old value of 3 remains.
    du.setColSpan(td, -1);
    EXPECT_EQ(grid(doc.get()), "a^2>3");
    // A span of 1 is the default and is expressed by removing the attribute; the picture would
    // show ">1" otherwise.
    du.setColSpan(td, 1);
    du.setRowSpan(td, 4);
    EXPECT_EQ(grid(doc.get()), "a^4");
    // Zero removes the attribute too, unlike the negative value above, which changes nothing.
    du.setRowSpan(td, 0);
    EXPECT_EQ(grid(doc.get()), "a");
    Element* tr = nth(doc.get(), EID_TR);
    // Spans are written to cells only. On a TR the call leaves no attribute behind, and reading
    // one from a TR or from null gives 1.
    du.setColSpan(tr, 2);
    EXPECT_FALSE(tr->hasAttribute(u"COLSPAN"));
    EXPECT_EQ(du.getColSpan(tr), 1);
    EXPECT_EQ(du.getRowSpan(nullptr), 1);
}

// The start node is a text inside a B inside a cell, so each search has to climb through elements
// that are not part of the table. A text outside the table and a null node both give null.
TEST(TableFind, PartsAroundANode) {
    DocPtr doc = page("<p>x</p><table id=t><tbody><tr><td>a<b>bold</b></td><th>b</th></tr>"
                      "<tr><td>c</td></tr></tbody></table>");
    TableTool du(doc.get());
    Text* bold = zyntest::textWith(doc.get(), "bold");
    EXPECT_EQ(du.getNearestTDTag(bold), cell(doc.get(), "a"));
    EXPECT_EQ(du.getTableElement(bold), table(doc.get()));
    EXPECT_EQ(du.getNearestTABLETag(bold), table(doc.get()));
    EXPECT_EQ(du.getTBodyElement(bold), nth(doc.get(), EID_TBODY));
    EXPECT_EQ(du.getChildTBodyElement(table(doc.get())), nth(doc.get(), EID_TBODY));
    EXPECT_EQ(du.getNthTr(table(doc.get()), 1), nth(doc.get(), EID_TR, 1));
    EXPECT_EQ(du.getNthTr(bold, 0), nth(doc.get(), EID_TR, 0));
    // Rows count from 0, so 2 is one past the last of the two TRs and gives null instead of the
    // nearest row.
    EXPECT_EQ(du.getNthTr(bold, 2), nullptr);
    Text* x = zyntest::textWith(doc.get(), "x");
    EXPECT_EQ(du.getNearestTDTag(x), nullptr);
    EXPECT_EQ(du.getTableElement(x), nullptr);
    EXPECT_EQ(du.getNthTr(x, 0), nullptr);
    EXPECT_EQ(du.getNearestTDTag(nullptr), nullptr);
    EXPECT_EQ(du.getChildTBodyElement(nullptr), nullptr);
}

// For nextTdNode the two numbers are steps counted from the slot just right of the cell, across
// and then down. From a in column 0, (0, 0) is therefore b, (1, 0) is c, and (0, 1) is d in the
// row below. A step beyond the last column gives null.
TEST(TableFind, NextCellAndCursorWalk) {
    // a^2 b c | d e: d stands in column 1 of row 1.
    DocPtr doc = tablePage("<tr><td rowspan=2>a</td><td>b</td><td>c</td></tr><tr><td>d</td></tr>");
    TableTool du(doc.get());
    Element* a = cell(doc.get(), "a");
    du.createMatrix(a, false);
    EXPECT_EQ(du.nextTdNode(a, 0, 0, false), cell(doc.get(), "b"));
    EXPECT_EQ(du.nextTdNode(a, 1, 0, false), cell(doc.get(), "c"));
    EXPECT_EQ(du.nextTdNode(a, 0, 1, false), cell(doc.get(), "d"));
    EXPECT_EQ(du.nextTdNode(a, 2, 0, false), nullptr);
    // Starting from a TR, the answer is d, the only cell that begins in that row, although a
    // reaches into its column 0.
    EXPECT_EQ(du.nextTdNode(nth(doc.get(), EID_TR, 1), -1, 99, true), cell(doc.get(), "d"));
    // (2, 1) is empty: the walk goes left to d.
    EXPECT_EQ(du.getNextCursorPos(a, 2, 1), cell(doc.get(), "d"));
    // The slot in column 0 of row 1 has no cell of its own in the markup; the ROWSPAN of a covers
    // it, so the answer is a.
    EXPECT_EQ(du.getNextCursorPos(a, 0, 1), a);
    EXPECT_EQ(du.getNextCursorPos(a, -1, 0), nullptr);
    EXPECT_EQ(du.getNextCursorPos(nullptr, 0, 0), nullptr);
}

// In spite of the name, the two numbers are the first and last column wanted, and the answer is
// how many cells were put into the list. With the last argument true only cells beginning inside
// the range count, which drops a from column 1 and leaves c.
TEST(TableFind, CellsOfColumns) {
    // a>2 | b c | d^... : column 1 holds a (begun in column 0), c.
    DocPtr doc = tablePage("<tr><td colspan=2>a</td></tr><tr><td>b</td><td>c</td></tr>");
    TableTool du(doc.get());
    ZynNodeArray out;
    EXPECT_EQ(du.getAllNodeOfRows(1, 1, cell(doc.get(), "b"), out, false), 2);
    EXPECT_EQ(out[0], cell(doc.get(), "a"));
    EXPECT_EQ(du.getAllNodeOfRows(1, 1, cell(doc.get(), "b"), out, true), 1);
    EXPECT_EQ(out[0], cell(doc.get(), "c"));
    // The range runs one past the last column, which does no harm: a, b and c make 3, with a in
    // two of the columns.
    EXPECT_EQ(du.getAllNodeOfRows(0, 2, cell(doc.get(), "b"), out, false), 3) << "a counted once";
    EXPECT_EQ(du.getAllNodeOfRows(0, 2, nullptr, out, false), 0);
    // The list still held cells from the call before, so a refused call empties it as well.
    EXPECT_EQ(out.GetSize(), 0);
    // Starts with values no cell of this table can have, so that the 1 and 1 below must have been
    // written by the call.
    CPoint p(9, 9);
    EXPECT_TRUE(du.getRowColPoint(zyntest::textWith(doc.get(), "c"), &p));
    EXPECT_EQ(p.x, 1);
    EXPECT_EQ(p.y, 1);
    EXPECT_FALSE(du.getRowColPoint(table(doc.get()), &p));
}

TEST(TableFind, Rectangles) {
    // `rect` holds slots as left, top, right and bottom with both ends included: CRect(1, 0, 1, 1)
    // is column 1 from row 0 to row 1. `fullWidth` and `fullHeight` tell whether that block
    // reaches across all columns or all rows.
    struct RectCase {
        const char* name;
        const char* rows;
        const char* cells;  // texts of the listed cells, one character each
        bool answer;
        CRect rect;
        bool fullWidth;
        bool fullHeight;
        const char* topLeft;
    };
    const char* twoByTwo = "<tr><td>a</td><td>b</td></tr><tr><td>c</td><td>d</td></tr>";
    // The rectangle is the smallest block around the listed cells and is filled in even when the
    // answer is false: a and d alone span the whole table but leave two slots open. In the last
    // case a covers two slots, so three cells fill the 2 by 2 block, and the row with e and f
    // keeps it from being full height.
    const RectCase cases[] = {
        {"all four cells", twoByTwo, "abcd", true, CRect(0, 0, 1, 1), true, true, "a"},
        {"two diagonal cells", twoByTwo, "ad", false, CRect(0, 0, 1, 1), true, true, "a"},
        {"one column", twoByTwo, "bd", true, CRect(1, 0, 1, 1), false, true, "b"},
        {"a span fills the block", "<tr><td rowspan=2>a</td><td>b</td></tr><tr><td>d</td></tr><tr><td>e</td><td>f</td></tr>",
         "ab d", true, CRect(0, 0, 1, 1), true, false, "a"},
    };
    for (const RectCase& c : cases) {
        DocPtr doc = tablePage(c.rows);
        TableTool du(doc.get());
        ZynNodeArray list;
        // Each character is the text of one cell to look up; a blank is skipped.
        for (const char* p = c.cells; *p; ++p)
            if (*p != ' ') list.Add(cell(doc.get(), std::string(1, *p)));
        Node* topLeft = nullptr;
        CRect rect(-9, -9, -9, -9);
        bool fullWidth = false, fullHeight = false;
        EXPECT_EQ(du.isRectangle(list, &topLeft, &rect, fullWidth, fullHeight), c.answer) << c.name;
        EXPECT_EQ(rect, c.rect) << c.name;
        EXPECT_EQ(fullWidth, c.fullWidth) << c.name;
        EXPECT_EQ(fullHeight, c.fullHeight) << c.name;
        EXPECT_EQ(topLeft, cell(doc.get(), c.topLeft)) << c.name;
    }

    DocPtr doc = tablePage(twoByTwo);
    TableTool du(doc.get());
    ZynNodeArray list;
    CRect rect(-9, -9, -9, -9);
    EXPECT_FALSE(du.isRectangle(list, nullptr, &rect));
    // A list that holds nothing but a null counts as empty, and the rectangle keeps its old values
    // in both cases.
    list.Add(nullptr);
    EXPECT_FALSE(du.isRectangle(list, nullptr, &rect));
    EXPECT_EQ(rect, CRect(-9, -9, -9, -9)) << "nothing written for an empty list";
}

// The value is taken apart into one whole number and the characters around it, which become the
// unit; " 30 " therefore gives 30 and both of its blanks. When the digits are broken up, as in
// "12.5em" or "1,200", the number is 0 and the unit is empty, so half a number is never used. A
// plain word such as "auto" gives 0 and keeps the word.
TEST(TableSizes, NumbersAndUnits) {
    struct SizeCase {
        const char* value;
        int number;
        const char* unit;
    };
    const SizeCase cases[] = {
        {"120px", 120, "px"}, {"50%", 50, "%"}, {" 30 ", 30, "  "}, {"80", 80, ""},
        {"12.5em", 0, ""},    {"1,200", 0, ""}, {"1e3", 0, ""},     {"", 0, ""},
        {"auto", 0, "auto"},
    };
    DocPtr doc = page("");
    TableTool du(doc.get());
    for (const SizeCase& c : cases) {
        // Begins with a text so that a call which forgot to write the unit would be noticed in the
        // cases that expect an empty one.
        CString unit(u"old");
        EXPECT_EQ(du.getSize(u16(c.value), unit), c.number) << c.value;
        EXPECT_EQ(u8(unit.str()), c.unit) << c.value;
    }
}

// A plain CELLSPACING is returned as it is when spacing is wanted. A percentage cannot serve as a
// pixel distance, and the answer is then the same 8 as when spacing is not asked for. A table
// without any of these attributes, and a missing table, both give 0.
TEST(TableSizes, SpacingOfATable) {
    struct SpacingCase {
        const char* attrs;
        bool withSpacing;
        int spacing;
    };
    const SpacingCase cases[] = {
        {"cellspacing=2 cellpadding=3 border=1", true, 2},
        {"cellspacing=2% cellpadding=3 border=1", true, 8},
        {"cellspacing=2 cellpadding=3 border=1", false, 8},
        {"cellpadding=3px border=1px", true, 2},
        {"", true, 0},
    };
    for (const SpacingCase& c : cases) {
        DocPtr doc = tablePage("<tr><td>a</td></tr>", c.attrs);
        TableTool du(doc.get());
        EXPECT_EQ(du.getSpacingSize(table(doc.get()), c.withSpacing), c.spacing) << c.attrs;
    }
    DocPtr doc = page("");
    TableTool du(doc.get());
    EXPECT_EQ(du.getSpacingSize(nullptr, true), 0);
    EXPECT_EQ(du.getBorderSize(nullptr), 0);
}

TEST(TableSizes, CellSizesReadAndWritten) {
    DocPtr doc = tablePage("<tr><td width=80 height=50%>a</td></tr>");
    TableTool du(doc.get());
    Element* td = cell(doc.get(), "a");
    CString wu, hu;
    // Width and height come back in one CSize, but each has its own unit: 80 without one and 50
    // with a percent sign. The two must not be added or compared without looking at the units.
    CSize size = du.getCellSize(td, wu, hu);
    EXPECT_EQ(size, CSize(80, 50));
    EXPECT_EQ(u8(wu.str()), "");
    EXPECT_EQ(u8(hu.str()), "%");
    // Number and unit are joined again when written, "120" and "px" to "120px", and the earlier
    // percent sign of the height is gone because its new unit is empty.
    du.setCellSize(td, CSize(120, 30), CString(u"px"), CString(u""));
    EXPECT_EQ(grid(doc.get()), "a h=30 w=120px");
    EXPECT_EQ(du.getCellSize(nullptr, wu, hu), CSize(0, 0));
}

TEST(TableCopies, IdAlwaysGoesSizesAndSpansOnRequest) {
    DocPtr doc = tablePage("<tr id=r class=k><td id=c class=k width=9 height=8 rowspan=2 colspan=3>a<b>b</b></td></tr>");
    TableTool du(doc.get());
    Element* td = cell(doc.get(), "a");
    // With all three flags off only the element itself is copied: no text, but sizes and spans as
    // in the source.
    Element* shallow = du.copyCell(td, false, false, false);
    ASSERT_NE(shallow, nullptr);
    EXPECT_FALSE(shallow->hasAttribute(u"ID"));
    EXPECT_EQ(cellPicture(shallow), "_^2>3 h=8 w=9");
    // With all three on, the content comes along while sizes and spans are left out; CLASS is kept
    // in any case.
    Element* bare = du.copyCell(td, true, true, true);
    EXPECT_EQ(cellPicture(bare), "ab");
    EXPECT_EQ(u8(bare->getAttribute(u"CLASS")), "k");
    Element* row = du.copyTr(nth(doc.get(), EID_TR), true);
    EXPECT_FALSE(row->hasAttribute(u"ID"));
    // The attributes are dropped from the copies only, so the source cell must still show its
    // spans and sizes.
    EXPECT_EQ(grid(table(doc.get())), "ab^2>3 h=8 w=9") << "the page is untouched";
    EXPECT_EQ(du.copyTable(nullptr, true), nullptr);
}

// A cell counts as blank when it has no content or only blanks. The cell with an empty B shows no
// text either, but it holds an element and is left alone.
TEST(TableBlankCells, OnlyBlankCellsAreFilled) {
    DocPtr doc = tablePage("<tr><td></td><td>x</td><td> </td><td><b></b></td></tr>");
    TableTool du(doc.get());
    du.insertToBlankCell(table(doc.get()));
    EXPECT_EQ(grid(doc.get()), "_ x   _") << "off by default";
    du.fillBlankCells = true;
    du.insertToBlankCell(table(doc.get()));
    // The third cell had a blank already and keeps it: the no-break space is put behind it, which
    // gives the two blanks after x, one separating the cells and one belonging to the cell.
    EXPECT_EQ(grid(doc.get()), "\xC2\xA0 x  \xC2\xA0 _");
    EXPECT_EQ(zyntest::source(cell(doc.get(), "x")->getParentNode()->getFirstChild()), "<td>&nbsp;</td>");

    DocPtr spaced = tablePage("<tr><td></td><td>x</td></tr>");
    TableTool du2(spaced.get());
    du2.fillBlankCells = true;
    // Chooses an ordinary space as the filler in place of the no-break space. The first blank of
    // the expected picture is the content of the cell, the second separates it from x.
    du2.fillBlankCellsWithSpace = true;
    du2.insertToBlankCell(table(spaced.get()));
    EXPECT_EQ(grid(spaced.get()), "  x");
    du2.insertToBlankCell(nullptr);
}

// The second argument picks the filler: 0 gives a no-break space, 1 an ordinary one. The cells
// need not be in the page yet, and a null cell gives false.
TEST(TableBlankCells, FillersOfNewCells) {
    DocPtr doc = tablePage("<tr><td>a</td></tr>");
    TableTool du(doc.get());
    Element* td = du.createElementbyId(EID_TD);
    EXPECT_TRUE(du.InsertToBlankCell(td, 0));
    EXPECT_EQ(zyntest::source(td), "<TD>&nbsp;</TD>");
    Element* spaced = du.createElementbyId(EID_TD);
    EXPECT_TRUE(du.InsertToBlankCell(spaced, 1));
    EXPECT_EQ(cellPicture(spaced), " ");
    EXPECT_FALSE(du.InsertToBlankCell(nullptr, 1));
    EXPECT_FALSE(du.InsertToBlankCell2Src(nullptr));
}

// The three tables differ only in their ID and text, so recognition rests on the ID. The functions
// ending in Exist and isLinkMenuTable take a node inside the table and search upwards; the others
// are given the table itself.
TEST(TableSpecial, FeatureTablesAreRecognised) {
    DocPtr doc = page("<table id=zyn_diary1><tr><td>d</td></tr></table>"
                      "<table id=_zyn_wpg_thumb2><tr><td>t</td></tr></table>"
                      "<table id=ZynSiteMenuTable><tr><td>m</td></tr></table>");
    TableTool du(doc.get());
    EXPECT_TRUE(du.isDiaryTable(table(doc.get(), 0)));
    EXPECT_FALSE(du.isDiaryTable(table(doc.get(), 1)));
    EXPECT_TRUE(du.isWPGThumbTable(table(doc.get(), 1)));
    EXPECT_EQ(du.isDiaryTableExist(zyntest::textWith(doc.get(), "d")), table(doc.get(), 0));
    EXPECT_EQ(du.isWPGThumbTableExist(zyntest::textWith(doc.get(), "d")), nullptr);
    EXPECT_TRUE(du.isLinkMenuTable(zyntest::textWith(doc.get(), "m")));
    ZynElementArray list;
    // One list serves all three calls, and each answer counts its own kind of table only. A
    // running total would read 1, 2 and 2.
    EXPECT_EQ(du.getDiaryTable(list, nullptr), 1);
    EXPECT_EQ(du.getWPGThumbTable(list, nullptr), 1);
    EXPECT_EQ(du.getWPGAlbumTable(list, nullptr), 0);
    // Without a node the caret's place is asked.
    ASSERT_TRUE(doc->setLayoutCursor(zyntest::textWith(doc.get(), "m"), 0));
    EXPECT_TRUE(du.isLinkMenuTable(nullptr));
    // The caret is in the menu table, so falling back on its place finds a table, but not one of
    // the diary kind.
    EXPECT_EQ(du.isDiaryTableExist(nullptr), nullptr);
}
