// Copying cells, rows and columns into new tables and pasting them back as rows, columns or
// over a rectangle.
#include "table_fixture.h"

using namespace tbltest;

namespace {

// Each cell holds one letter that cell() can find it by. The pictures from grid() put a blank
// between cells and a bar between rows, so this table reads "a b c | d e f | g h i".
const char* k3x3 = "<tr><td>a</td><td>b</td><td>c</td></tr><tr><td>d</td><td>e</td><td>f</td></tr>"
                   "<tr><td>g</td><td>h</td><td>i</td></tr>";

// Selects each cell named by its text, as the table commands select cells.
void selectCells(Document* doc, std::initializer_list<const char*> texts) {
    // Old selections are erased first because every cell below is added to what is there.
    doc->eraseSelections();
    for (const char* t : texts) {
        Element* c = cell(doc, t);
        // A failed ASSERT leaves only this helper, not the test that called it, so the caller goes
        // on with fewer cells selected.
        ASSERT_NE(c, nullptr) << t;
        // The cell is marked by a collapsed selection at its own start, with the TD itself as the
        // node and not a text inside it.
        doc->select(c, 0, c, 0, true);
    }
}

// Frees a copied table the caller owns.
struct Clip {
    // The reference means that a Clip has to be declared after its DomUtil: locals are destroyed
    // in reverse order, and the destructor still needs it.
    DomUtil& du;
    Element* table;
    // A table that has been put under a parent belongs to that tree, so only a loose one is freed
    // here.
    ~Clip() {
        if (table && !table->getParentNode()) du.deleteNodes(table);
    }
};

}  // namespace

TEST(TableCopy, RowsAndColumnsOfACell) {
    DocPtr doc = tablePage(k3x3, "id=t1 border=2");
    TableTool du(doc.get());
    Clip rows{du, du.copyRows(cell(doc.get(), "e"))};
    ASSERT_NE(rows.table, nullptr);
    EXPECT_EQ(grid(rows.table), "d e f");
    // The copy keeps BORDER but not the ID, which would otherwise stand twice once the copy is
    // pasted into the same page.
    EXPECT_FALSE(rows.table->hasAttribute(u"ID"));
    EXPECT_EQ(u8(rows.table->getAttribute(u"BORDER")), "2");
    ASSERT_NE(rows.table->getFirstChild(), nullptr);
    // The copied rows sit in a TBODY, so the first child of the new table is not a TR.
    EXPECT_EQ(static_cast<Element*>(rows.table->getFirstChild())->getElementID(), EID_TBODY);
    EXPECT_EQ(grid(doc.get()), "a b c | d e f | g h i");

    Clip cols{du, du.copyCols(cell(doc.get(), "b"))};
    ASSERT_NE(cols.table, nullptr);
    EXPECT_EQ(grid(cols.table), "b | e | h");
    // BODY lies in no table, so there is no row to copy and the result is null.
    EXPECT_EQ(du.copyRows(nth(doc.get(), EID_BODY)), nullptr);
}

TEST(TableCopy, SelectedRectangleCutsOnlyWholeRowsOrColumns) {
    DocPtr doc = tablePage(k3x3);
    TableTool du(doc.get());
    selectCells(doc.get(), {"a", "b", "d", "e"});
    CRect rect;
    // The flag asks for a cut, but two of three columns in two of three rows make up neither whole
    // rows nor whole columns, so the cells are only copied. The rectangle counts from 0 and
    // includes both ends: columns 0 to 1, rows 0 to 1.
    Clip block{du, du.copyMultiCellAndGetSize(true, &rect)};
    ASSERT_NE(block.table, nullptr);
    EXPECT_EQ(grid(block.table), "a b | d e");
    EXPECT_EQ(rect, CRect(0, 0, 1, 1));
    EXPECT_EQ(grid(doc.get()), "a b c | d e f | g h i");  // not cut

    selectCells(doc.get(), {"d", "e", "f"});
    Clip row{du, du.copyMultiCellAndGetSize(true, &rect)};
    ASSERT_NE(row.table, nullptr);
    EXPECT_EQ(grid(row.table), "d e f");
    // The whole row was selected, so this time its cells are cut. Their TR stays behind empty,
    // which is the gap between the two bars, and the caret moves to the first cell of the table.
    EXPECT_EQ(grid(doc.get()), "a b c | | g h i");
    EXPECT_EQ(doc->getLayoutCursor(), cell(doc.get(), "a"));

    // A single cell selected as a node counts; a text selection does not.
    doc->eraseSelections();
    doc->select(cell(doc.get(), "h"), 0, cell(doc.get(), "h"), 0, false);
    Clip one{du, du.copyMultiCell(false)};
    ASSERT_NE(one.table, nullptr);
    EXPECT_EQ(grid(one.table), "h");
    deltest::selectBetween(doc.get(), "g", 0, "g", 1);
    EXPECT_EQ(du.copyMultiCell(false), nullptr);
    // Cells that do not make a rectangle.
    selectCells(doc.get(), {"a", "i"});
    // "a" and "i" are opposite corners; the rectangle around them has seven more cells that are
    // not selected.
    EXPECT_EQ(du.copyMultiCell(false), nullptr);
}

TEST(TablePaste, FitChecksLeaveTheMatrixFreed) {
    DocPtr doc = page(std::string("<table>") + k3x3 + "</table><table><tr><td>1</td><td>2</td></tr></table>"
                      "<table><tr><td>x</td></tr><tr><td>y</td></tr><tr><td>z</td></tr></table>");
    TableTool du(doc.get());
    Element* t = table(doc.get(), 0);
    Element* twoCols = table(doc.get(), 1);
    Element* threeRows = table(doc.get(), 2);
    // With CRect() the clip is measured against the whole table: two columns do not fit three. The
    // column check below compares rows instead, and three fit three.
    EXPECT_FALSE(du.canPasteRow(t, twoCols, CRect()));
    // Called with null, getTableRowCount() reports on the matrix built last, so 0 shows that the
    // check has freed it, after a refusal as well as after a fit.
    EXPECT_EQ(du.getTableRowCount(nullptr, false), 0);
    EXPECT_TRUE(du.canPasteCol(t, threeRows, CRect()));
    EXPECT_EQ(du.getTableRowCount(nullptr, false), 0);
    // With a rectangle only its width counts: columns 0 to 1 match the two of the clip, while
    // columns 0 to 2 in the next line are one too many.
    EXPECT_TRUE(du.canPasteRow(t, twoCols, CRect(0, 0, 1, 0)));
    EXPECT_FALSE(du.canPasteRow(t, twoCols, CRect(0, 0, 2, 0)));
    EXPECT_FALSE(du.canPasteRow(nullptr, twoCols, CRect()));
    EXPECT_FALSE(du.canPasteRow(nth(doc.get(), EID_BODY), twoCols, CRect()));
}

TEST(TablePaste, RowsGoAboveOrBelow) {
    struct Case {
        const char* name;
        const char* at;
        DomUtil::DomUtTblDir dir;
        const char* after;
    };
    // The outer cases put the rows before the first and after the last row, where there is no
    // neighbour on one side; the other two go between rows.
    const Case cases[] = {
        {"above the first row", "b", DomUtil::TBLDIR_ABOVE, "1 2 3 | a b c | d e f | g h i"},
        {"above a later row", "e", DomUtil::TBLDIR_ABOVE, "a b c | 1 2 3 | d e f | g h i"},
        {"below a row", "e", DomUtil::TBLDIR_BELOW, "a b c | d e f | 1 2 3 | g h i"},
        {"below the last row", "h", DomUtil::TBLDIR_BELOW, "a b c | d e f | g h i | 1 2 3"},
    };
    for (const Case& c : cases) {
        DocPtr doc = page(std::string("<table>") + k3x3 + "</table><table><tr><td>1</td><td>2</td><td>3</td></tr></table>");
        TableTool du(doc.get());
        Element* clip = table(doc.get(), 1);
        // The rows are moved, not copied, which is why the clip has none left afterwards.
        EXPECT_TRUE(du.pasteRows(cell(doc.get(), c.at), clip, c.dir, false, CRect())) << c.name;
        EXPECT_EQ(grid(doc.get(), 0), c.after) << c.name;
        EXPECT_EQ(grid(clip), "") << c.name;  // emptied, still there for its owner
    }
}

TEST(TablePaste, RowsThatDoNotFitChangeNothing) {
    DocPtr doc = page(std::string("<table>") + k3x3 + "</table><table><tr><td>1</td><td>2</td></tr></table>");
    TableTool du(doc.get());
    // The clip is two columns wide and the table three, so the paste must be refused before any
    // row has moved.
    EXPECT_FALSE(du.pasteRows(cell(doc.get(), "e"), table(doc.get(), 1), DomUtil::TBLDIR_BELOW, false, CRect()));
    EXPECT_EQ(grid(doc.get(), 0), "a b c | d e f | g h i");
}

TEST(TablePaste, ColumnsGoLeftOrRight) {
    struct Case {
        const char* name;
        const char* rows;
        const char* at;
        DomUtil::DomUtTblDir dir;
        const char* after;
    };
    // A cell spanning two rows is drawn as "b^2", and the row below shows nothing at the covered
    // place. In "a b^2 1 c | d 2 e" the second row therefore has d in column 0, b from above in
    // column 1, then 2 and e.
    const Case cases[] = {
        {"right of a cell", "<tr><td>a</td><td>b</td></tr><tr><td>c</td><td>d</td></tr>", "a", DomUtil::TBLDIR_RIGHT,
         "a 1 b | c 2 d"},
        {"left of column 0", "<tr><td>a</td><td>b</td></tr><tr><td>c</td><td>d</td></tr>", "a", DomUtil::TBLDIR_LEFT,
         "1 a b | 2 c d"},
        {"left of a later column", "<tr><td>a</td><td>b</td></tr><tr><td>c</td><td>d</td></tr>", "b",
         DomUtil::TBLDIR_LEFT, "a 1 b | c 2 d"},
        // The anchor column is covered from above in row 1: the cell that begins there, to the
        // right, takes its place.
        {"beside a cell from above", "<tr><td>a</td><td rowspan=2>b</td><td>c</td></tr><tr><td>d</td><td>e</td></tr>",
         "c", DomUtil::TBLDIR_LEFT, "a b^2 1 c | d 2 e"},
        // Nothing of row 1 begins next to the covered anchor: the cell goes into row 1's TR.
        {"under a tall cell alone", "<tr><td rowspan=2>a</td><td>b</td></tr><tr></tr>", "a", DomUtil::TBLDIR_RIGHT,
         "a^2 1 b | 2"},
    };
    for (const Case& c : cases) {
        DocPtr doc = page(std::string("<table>") + c.rows + "</table><table><tr><td>1</td></tr><tr><td>2</td></tr></table>");
        TableTool du(doc.get());
        // A clip of two rows gives one cell to each of the two rows of the target.
        EXPECT_TRUE(du.pasteCols(cell(doc.get(), c.at), table(doc.get(), 1), c.dir, false, CRect())) << c.name;
        EXPECT_EQ(grid(doc.get(), 0), c.after) << c.name;
    }
}

TEST(TablePaste, AClipThatIsOrHoldsTheTargetIsRefused) {
    DocPtr doc = page("<table><tr><td>o<table><tr><td>a</td><td>b</td></tr></table></td><td>p</td></tr></table>");
    TableTool du(doc.get());
    Element* outer = table(doc.get(), 0);
    Element* inner = table(doc.get(), 1);
    // Moving rows of a table into itself, or into a table nested in one of its cells, would tie
    // the tree into a loop, so all three calls must refuse and leave both tables as they were.
    EXPECT_FALSE(du.pasteRows(cell(doc.get(), "a"), inner, DomUtil::TBLDIR_BELOW, false, CRect()));
    EXPECT_FALSE(du.pasteCols(cell(doc.get(), "a"), outer, DomUtil::TBLDIR_RIGHT, false, CRect()));
    EXPECT_FALSE(du.replaceCell(inner, inner, CRect(0, 0, 1, 0), false));
    EXPECT_EQ(grid(inner), "a b");
    // The text of the outer cell includes that of the nested table, hence "oab".
    EXPECT_EQ(grid(outer), "oab p");
}

TEST(TablePaste, ReplaceCellsOfARectangle) {
    DocPtr doc = page(std::string("<table>") + k3x3 + "</table><table><tr><td>1</td><td>2</td></tr><tr><td>3</td><td>4</td></tr></table>");
    TableTool du(doc.get());
    Element* clip = table(doc.get(), 1);
    selectCells(doc.get(), {"e"});
    // CRect() names no target, and the 1 by 1 rectangle in the next call does not match the 2 by 2
    // clip; both are refused before a cell is touched.
    EXPECT_FALSE(du.replaceCell(table(doc.get()), clip, CRect(), true));
    EXPECT_FALSE(du.replaceCell(table(doc.get()), clip, CRect(1, 1, 1, 1), true));  // wrong size
    // Columns 1 to 2 and rows 1 to 2 hold e, f, h and i, which give way to 1, 2, 3 and 4 in the
    // same order.
    EXPECT_TRUE(du.replaceCell(table(doc.get()), clip, CRect(1, 1, 2, 2), true));
    EXPECT_EQ(grid(doc.get(), 0), "a b c | d 1 2 | g 3 4");
    // The selected cell "e" has been replaced, so its selection must not outlive it. The caret
    // goes to the first pasted cell.
    EXPECT_EQ(doc->getNumOfSelections(), 0);
    EXPECT_EQ(doc->getLayoutCursor(), cell(doc.get(), "1"));
    EXPECT_EQ(du.getTableRowCount(nullptr, false), 0);
}
