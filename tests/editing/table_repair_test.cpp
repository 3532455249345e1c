// Making tables rectangular, header rows, table-style classes, captions, loop attributes and
// fitting cell sizes.
#include "table_fixture.h"

using namespace tbltest;

namespace {

// The toolbox with its size fitting opened, and a laid-out cell width of its own.
struct FitTool : TableTool {
    using TableTool::TableTool;
    using DomUtil::adjustInnerImage;
    using DomUtil::adjustTableSize;
    using DomUtil::adjustTableSizeForParent;
};

// A missing attribute and a null element both give "-", which keeps them apart from an attribute
// that is present but empty.
std::string attr(const Element* e, const char16_t* name) {
    return e && e->hasAttribute(name) ? u8(e->getAttribute(name)) : "-";
}

}  // namespace

// Short rows are filled up to the widest one with empty cells, shown as "_"; a "*" marks a TH. In
// the third case ROWSPAN 3 on a single TR calls for two more rows, so two empty TRs are added.
TEST(TableFormat, FillsHolesAtTheRowEnds) {
    struct Case {
        const char* name;
        const char* rows;
        const char* after;
    };
    const Case cases[] = {
        {"a short row gets TDs", "<tr><td>a</td><td>b</td><td>c</td></tr><tr><td>d</td></tr>", "a b c | d _ _"},
        {"a TH on the left gives one TH", "<tr><td>a</td><td>b</td><td>c</td></tr><tr><th>d</th></tr>", "a b c | *d *_ _"},
        {"a ROWSPAN below the last TR gives empty TRs", "<tr><td rowspan=3>a</td></tr>", "a^3 | |"},
        {"a row holding other content is left", "<tr><td>a</td><td>b</td></tr><tr><td>c</td><!--x--></tr>", "a b | c"},
        {"bad spans are removed first", "<tr><td colspan=0>a</td><td>b</td></tr><tr><td>c</td></tr>", "a b | c _"},
        {"a rectangular table stays", "<tr><td>a</td></tr><tr><td>b</td></tr>", "a | b"},
    };
    for (const Case& c : cases) {
        DocPtr doc = tablePage(c.rows);
        TableTool du(doc.get());
        // Any cell will do as the argument; the answer is its table, even when that was
        // rectangular already and nothing changed.
        EXPECT_EQ(du.formatTable(cell(doc.get(), "a")), table(doc.get())) << c.name;
        EXPECT_EQ(grid(doc.get()), c.after) << c.name;
    }
}

TEST(TableFormat, NoTableAndNestedTables) {
    // Both tables have a short second row, so it shows which of the two a call has mended.
    DocPtr doc = page("<p>x</p><table><tr><td>a<table><tr><td>i</td><td>j</td></tr><tr><td>k</td></tr></table></td><td>b</td></tr><tr><td>c</td></tr></table>");
    TableTool du(doc.get());
    EXPECT_EQ(du.formatTable(nullptr), nullptr);
    // The P stands outside the tables, so there is no table to find from it.
    EXPECT_EQ(du.formatTable(nth(doc.get(), EID_P)), nullptr);
    // The inner table is mended on its own rows, not on the outer table's.
    EXPECT_EQ(du.formatTable(table(doc.get(), 1)), table(doc.get(), 1));
    EXPECT_EQ(grid(doc.get(), 1), "i j | k _");
    // The outer table still lacks a cell beside c. Its first cell reads "aijk" because the text of
    // the nested table counts as its own.
    EXPECT_EQ(grid(doc.get(), 0), "aijk b | c");
}

// The steps share one table, and each grid is the starting point of the next call. The answer is
// true just when some cell changed its kind, so repeating a call gives false.
TEST(TableHeaderRow, ChangesKindsAndAnswersWhetherItDid) {
    DocPtr doc = tablePage("<tr><td>a</td><td>b</td></tr><tr><td>c</td><th>d</th></tr>");
    TableTool du(doc.get());
    Element* t = table(doc.get());
    EXPECT_TRUE(du.changeTopRow(true, t, false));
    EXPECT_EQ(grid(t), "*a *b | c *d");
    EXPECT_FALSE(du.changeTopRow(true, t, false));  // nothing left to change
    // This call reaches below the top row as well: d, a TH from the start, becomes a TD too.
    EXPECT_TRUE(du.changeTopRow(false, t, true));
    EXPECT_EQ(grid(t), "a b | c d");
    EXPECT_FALSE(du.changeTopRow(false, t, true));
    EXPECT_FALSE(du.changeTopRow(true, nth(doc.get(), EID_BODY), false));

    Element* td = cell(doc.get(), "a");
    // Changing the kind makes a new element, with the old kind given first and the new one second.
    // The returned cell is the one to go on with.
    Element* th = du.changeCellType(EID_TD, EID_TH, td);
    ASSERT_NE(th, nullptr);
    EXPECT_EQ(th->getElementID(), EID_TH);
    EXPECT_EQ(du.getTableColPos(th, false), 0);  // the matrix knows the new cell
}

// The list holds ten names, each position standing for a place in the table: 0 is the table
// itself, 1 the top row, 2 the bottom row, 3 and 4 the odd and even rows, and 9 the cells no other
// entry covers. An empty name is passed over, and the cell goes on to the next place that fits it.
TEST(TableStyleClasses, PicksTheFirstPlaceWithAClass) {
    const char* rows = "<tr><th>h1</th><th>h2</th></tr><tr><td>a</td><td>b</td></tr><tr><td>c</td><td>d</td></tr>";
    // One entry per cell in page order, "-" for a cell without a class, each followed by a blank.
    auto classesOf = [](Document* doc) {
        std::string out;
        for (const char* t : {"h1", "h2", "a", "b", "c", "d"}) out += attr(cell(doc, t), u"class") + " ";
        return out;
    };
    {
        DocPtr doc = tablePage(rows);
        TableTool du(doc.get());
        CStringArray nine;
        // Nine names are one short of a full list, so the call refuses it and leaves the table as
        // it was.
        for (int i = 0; i < 9; ++i) nine.Add(u"x");
        EXPECT_FALSE(du.attachTableStyleClass(table(doc.get()), nine));
        EXPECT_EQ(classesOf(doc.get()), "- - - - - - ");
    }
    {
        DocPtr doc = tablePage(rows);
        TableTool du(doc.get());
        CStringArray list;
        // Positions 3 to 8 are empty, so the middle row, neither top nor bottom, falls through to
        // "O" at position 9.
        const char16_t* names[] = {u"T", u"H", u"B", u"", u"", u"", u"", u"", u"", u"O"};
        for (const char16_t* n : names) list.Add(n);
        // From a cell the nearest part is the TBODY, which is no cell's TABLE: every cell
        // takes the class of any other cell, and the table none.
        EXPECT_TRUE(du.attachTableStyleClass(cell(doc.get(), "a"), list));
        EXPECT_EQ(attr(table(doc.get()), u"class"), "-");
        EXPECT_EQ(classesOf(doc.get()), "O O O O O O ");
        // Given the table itself, the places count. The new classes replace the "O" the call
        // before put on the heading and bottom cells.
        EXPECT_TRUE(du.attachTableStyleClass(table(doc.get()), list));
        EXPECT_EQ(attr(table(doc.get()), u"class"), "T");
        EXPECT_EQ(classesOf(doc.get()), "H H O O B B ");
        EXPECT_TRUE(du.removeAllTableClass(table(doc.get())));
        EXPECT_EQ(attr(table(doc.get()), u"class"), "-");
        EXPECT_EQ(classesOf(doc.get()), "- - - - - - ");
    }
    {
        DocPtr doc = tablePage(rows);
        TableTool du(doc.get());
        CStringArray list;
        // With the top and bottom names empty, those rows fall through to odd and even. Rows count
        // from one, so the first and third are odd, and since each cell finds a name there, "O"
        // goes unused.
        const char16_t* names[] = {u"", u"", u"", u"odd", u"even", u"", u"", u"", u"", u"O"};
        for (const char16_t* n : names) list.Add(n);
        EXPECT_TRUE(du.attachTableStyleClass(table(doc.get()), list));
        EXPECT_EQ(classesOf(doc.get()), "odd odd even even odd odd ");
        // Only the named classes go, compared without case.
        CStringArray gone;
        gone.Add(u"ODD");
        EXPECT_TRUE(du.removeAllTableClass(table(doc.get()), CString(u"x"), gone));
        EXPECT_EQ(classesOf(doc.get()), "- - even even - - ");
        EXPECT_FALSE(du.removeAllTableClass(nth(doc.get(), EID_BODY)));
    }
}

// The first row mixes a TH with three TDs. Counting the TDs alone, a is column 1, b is 2 and c is
// 3, which makes a left and odd, b even, and c right and odd.
TEST(TableStyleClasses, PlaceTests) {
    DocPtr doc = tablePage("<tr><th>h</th><td>a</td><td>b</td><td>c</td></tr><tr><td>d</td></tr>");
    TableTool du(doc.get());
    Element* t = table(doc.get());
    Element* h = cell(doc.get(), "h");
    Element* a = cell(doc.get(), "a");
    Element* b = cell(doc.get(), "b");
    Element* c = cell(doc.get(), "c");
    Element* d = cell(doc.get(), "d");
    EXPECT_TRUE(du.IsTblTopCol(t, h, true));
    // Both h and a are in the first row, yet just the TH passes as top.
    EXPECT_FALSE(du.IsTblTopCol(t, a, true));
    EXPECT_TRUE(du.IsTblBottomRow(t, d, true));
    EXPECT_FALSE(du.IsTblBottomRow(t, a, true));
    // Rows count from one, so the first is odd and the second, with d, is even.
    EXPECT_TRUE(du.IsTblOddRow(t, a, true));
    EXPECT_TRUE(du.IsTblEvenRow(t, d, true));
    // The column tests count the row's TDs: a TH beside TDs is in none of the lists.
    EXPECT_TRUE(du.IsTblLeftCol(t, a, true));
    EXPECT_FALSE(du.IsTblLeftCol(t, h, true));
    EXPECT_TRUE(du.IsTblRightCol(t, c, true));
    EXPECT_TRUE(du.IsTblOddCol(t, c, true));
    EXPECT_TRUE(du.IsTblEvenCol(t, b, true));
    // The check is off here, so h fails for being a TH and not because of the table passed.
    EXPECT_FALSE(du.IsTblOddCol(t, h, false));
    // With the check, a node that is not the cell's own TABLE fails every test.
    Element* tbody = nth(doc.get(), EID_TBODY);
    // The markup has no TBODY of its own; the test relies on one being added while the page is
    // built.
    ASSERT_NE(tbody, nullptr);
    EXPECT_FALSE(du.IsTblTopCol(tbody, h, true));
    EXPECT_TRUE(du.IsTblTopCol(tbody, h, false));
    EXPECT_FALSE(du.IsTblLeftCol(t, t, false));  // no cell
}

TEST(TableCaption, MakesUpdatesAndRemoves) {
    DocPtr doc = tablePage("<tbody><tr><td>a</td></tr></tbody>");
    TableTool du(doc.get());
    Element* t = table(doc.get());
    // A cell is enough to name the table, and below means ALIGN "bottom".
    du.insertCaption(cell(doc.get(), "a"), u"Title", DomUtil::TBLDIR_BELOW, false);
    // Starts as the opposite of the expected answer, so the check fails unless getCaption writes
    // it.
    bool top = true;
    CString text;
    Element* caption = du.getCaption(t, top, text);
    ASSERT_NE(caption, nullptr);
    EXPECT_FALSE(top);
    EXPECT_EQ(u8(text.str()), "Title");
    EXPECT_EQ(t->getFirstChild(), caption);  // before the first row group
    EXPECT_EQ(attr(caption, u"ALIGN"), "bottom");

    // A table that has a caption gets no second one: the same element takes the new text. Above is
    // the default place in HTML, so ALIGN is removed instead of being set to "top".
    du.insertCaption(t, u"New", DomUtil::TBLDIR_ABOVE, false);
    EXPECT_EQ(du.getCaption(t, top, text), caption);
    EXPECT_TRUE(top);
    EXPECT_EQ(attr(caption, u"ALIGN"), "-");
    EXPECT_EQ(u8(text.str()), "New");

    // keepText only moves the caption.
    du.insertCaption(t, u"Other", DomUtil::TBLDIR_BELOW, true);
    du.getCaption(t, top, text);
    EXPECT_FALSE(top);
    EXPECT_EQ(u8(text.str()), "New");

    // Removed keeping its text, which goes after the table for a bottom caption.
    du.removeCaption(cell(doc.get(), "a"));
    EXPECT_EQ(du.getCaption(t, top), nullptr);
    EXPECT_NE(deltest::body(doc.get()).find("New"), std::string::npos);
    // There is no result to compare; the call merely has to cope with null.
    du.removeCaption(nullptr);
}

// The caret is inside the caption while it is removed. The caption element must go, but its text
// stays in the document.
TEST(TableCaption, RemovedAtTheCaret) {
    DocPtr doc = tablePage("<caption>cap</caption><tr><td>x</td></tr>");
    TableTool du(doc.get());
    deltest::caretAt(doc.get(), "cap", 1);
    du.removeCaption(cell(doc.get(), "x"));
    bool top = true;
    EXPECT_EQ(du.getCaption(table(doc.get()), top), nullptr);
    EXPECT_NE(zyntest::textWith(doc.get(), "cap"), nullptr);
}

// The attributes are on the table and are reached through a cell. A value that is no number,
// "abc", reads as 0, whereas a missing attribute reads as -1, so the two can be told apart.
TEST(TableLoopAttributes, ReadAndWrite) {
    DocPtr doc = tablePage("<tr><td>a</td></tr>", "innerloopdirection=\"Horizontal\" innerloopendindex=\"abc\"");
    TableTool du(doc.get());
    Element* a = cell(doc.get(), "a");
    EXPECT_EQ(du.getInnerLoopDirection(a), DomUtil::LOOPDIR_HORIZONTAL);
    EXPECT_EQ(du.getInnerLoopEndIndex(a), 0);
    EXPECT_EQ(du.getInnerLoopStartIndex(a), -1);
    EXPECT_TRUE(du.setInnerLoopStartIndex(a, 7));
    EXPECT_EQ(du.getInnerLoopStartIndex(a), 7);
    // As -1 stands for no index, writing it removes the attribute instead of storing "-1".
    EXPECT_TRUE(du.setInnerLoopEndIndex(a, -1));
    EXPECT_EQ(du.getInnerLoopEndIndex(a), -1);
    EXPECT_FALSE(table(doc.get())->hasAttribute(u"INNERLOOPENDINDEX"));
    EXPECT_FALSE(du.setInnerLoopEndIndex(nth(doc.get(), EID_BODY), 1));
    EXPECT_EQ(du.getInnerLoopDirection(nullptr), DomUtil::LOOPDIR_NONE);
}

// The gap between the cells is taken off first, then the rest is shared out. Across, 101 - 2 = 99
// gives 49 each with 1 left over, which goes to the last column: 49 + 2 + 50 = 101. Down, 50 - 2 =
// 48 gives 24 each.
TEST(TableFit, SharesTheSizeAmongTheCells) {
    DocPtr doc = tablePage("<tr><td>a</td><td>b</td></tr><tr><td>c</td><td>d</td></tr>", "cellspacing=2");
    FitTool du(doc.get());
    EXPECT_TRUE(du.adjustTableSize(table(doc.get()), CSize(101, 50)));
    EXPECT_EQ(grid(doc.get()), "a h=24 w=49 b h=24 w=50 | c h=24 w=49 d h=24 w=50");
}

TEST(TableFit, TooSmallOrEmptyLeavesTheCells) {
    DocPtr doc = tablePage("<tr><td>a</td><td>b</td></tr>", "cellspacing=2");
    FitTool du(doc.get());
    Element* t = table(doc.get());
    // 3 pixels over two columns with 2 between them: nothing per column; the height stands.
    EXPECT_TRUE(du.adjustTableSize(t, CSize(3, 20)));
    // One row has no gap to take off, so it gets the full 20. That was a change, hence the true
    // answer although no width was written.
    EXPECT_EQ(grid(t), "a h=20 b h=20");
    // A size of zero is refused, and the heights set before stay.
    EXPECT_FALSE(du.adjustTableSize(t, CSize(0, 0)));
    EXPECT_EQ(grid(t), "a h=20 b h=20");
    EXPECT_FALSE(du.adjustTableSize(nullptr, CSize(10, 10)));

    // A table without cells has nothing to share the size among.
    DocPtr empty = page("<table></table>");
    FitTool du2(empty.get());
    EXPECT_FALSE(du2.adjustTableSize(table(empty.get()), CSize(100, 100)));
}

// The inner table is fitted to the cell around it, and the width of 80 is passed down to the
// picture in its one cell. The blanks and the comment beside the picture do not count as content,
// so it is still treated as the cell's lone picture.
TEST(TableFit, FitsToTheHoldingCellAndItsPicture) {
    DocPtr doc = page("<table><tr><td width=80>o<table><tr><td> <img src=a.png> <!--c--></td></tr></table></td></tr></table>");
    FitTool du(doc.get());
    Element* outer = cell(doc.get(), "o");
    Element* inner = table(doc.get(), 1);
    // The holding cell has no pixel HEIGHT: the heights are left, and the picture, whose cell
    // has no height either, keeps its own.
    EXPECT_TRUE(du.adjustTableSizeForParent(inner, outer));
    Element* img = nth(doc.get(), EID_IMG);
    EXPECT_EQ(attr(img, u"width"), "80");
    EXPECT_EQ(attr(img, u"height"), "-");
    // The second argument has to be the holding cell; a table in its place is refused.
    EXPECT_FALSE(du.adjustTableSizeForParent(inner, inner));

    Element* innerCell = du.getNearestTDTag(img);
    // Called directly with a size, it sets the height too, which the fitting above had left out.
    EXPECT_TRUE(du.adjustInnerImage(innerCell, CSize(5, 6)));
    EXPECT_EQ(attr(img, u"height"), "6");
    EXPECT_FALSE(du.adjustInnerImage(outer, CSize(5, 6)));  // text beside the table
    EXPECT_FALSE(du.adjustInnerImage(nullptr, CSize(5, 6)));
}
