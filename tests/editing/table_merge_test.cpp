// Merging cells: by count in each direction, to a column and row span, and the selected
// rectangle; the join of contents and the sums of sizes.
#include "table_fixture.h"

using namespace tbltest;

namespace {

// Markup is compared instead of plain text, so a cell holding a placeholder reads as "&nbsp;" and
// a childless one as "".
std::string sourceOf(const Element* e) { return u8(e->getTextSource()); }

// Replaces the current selection with the cells found by the given texts. An ASSERT leaves just
// the function it stands in, so when a text is not found the failure is recorded and the calling
// test goes on with the cells selected so far.
void selectCells(Document* doc, std::initializer_list<const char*> texts) {
    doc->eraseSelections();
    for (const char* t : texts) {
        Element* c = cell(doc, t);
        ASSERT_NE(c, nullptr) << t;
        // The range starts and ends at offset 0 of the cell itself, and the calls add up: naming
        // four texts leaves four cells selected together.
        doc->select(c, 0, c, 0, true);
    }
}

}  // namespace

// The first of two cells is merged to the right; it survives with COLSPAN 2. A lone nonbreaking
// space counts as filler: next to "abc" it is dropped, and of two such fillers one stays.
TEST(TableMergeContent, PlaceholdersAndEmptyCells) {
    struct Case {
        const char* name;
        const char* rows;
        const char* joined;  // markup of the merged cell
    };
    const Case cases[] = {
        {"two placeholders leave one", "<tr><td>&nbsp;</td><td>&nbsp;</td></tr>", "&nbsp;"},
        {"a placeholder gives way to text", "<tr><td>&nbsp;</td><td>abc</td></tr>", "abc"},
        {"a numeric placeholder too", "<tr><td>&#160;</td><td>abc</td></tr>", "abc"},
        {"text and text join", "<tr><td>ab</td><td>cd</td></tr>", "abcd"},
        {"two childless cells stay childless", "<tr><td></td><td></td></tr>", ""},
    };
    for (const Case& c : cases) {
        DocPtr doc = tablePage(c.rows);
        TableTool du(doc.get());
        Element* first = nth(doc.get(), EID_TD);
        EXPECT_TRUE(du.mergeCols(first, 2, DomUtil::TBLDIR_RIGHT, false)) << c.name;
        // The index counts from zero, so this asks for a second TD, which the merge must have
        // deleted.
        EXPECT_EQ(nth(doc.get(), EID_TD, 1), nullptr) << c.name;
        EXPECT_EQ(u8(first->getAttribute(u"COLSPAN")), "2") << c.name;
        EXPECT_EQ(sourceOf(first), c.joined) << c.name;
        // The childless case is checked on the nodes too, so that a leftover text node without
        // characters would be noticed.
        if (!*c.joined) {
            EXPECT_FALSE(first->hasChildNodes()) << c.name;
        }
    }
}

// Emptying the Text nodes after parsing gives cells that have a child but no characters, a
// different state from the childless cells tested above.
TEST(TableMergeContent, PrepareMergeOfEmptyTexts) {
    DocPtr doc = tablePage("<tr><td>x</td><td>y</td></tr>");
    TableTool du(doc.get());
    Element* a = cell(doc.get(), "x");
    Element* b = cell(doc.get(), "y");
    static_cast<Text*>(a->getFirstChild())->setData(u"");
    static_cast<Text*>(b->getFirstChild())->setData(u"");
    // The first argument is a cell, the second a node inside the other cell. With both texts empty
    // the call writes one blank into the second one and leaves the joining itself to the caller.
    EXPECT_TRUE(du.PrepareMerge(a, b->getFirstChild()));
    EXPECT_EQ(u8(static_cast<Text*>(b->getFirstChild())->data()), " ");
    EXPECT_FALSE(du.PrepareMerge(nullptr, b->getFirstChild()));
    // With the arguments swapped a Text stands where the cell belongs, which is refused just as
    // null is.
    EXPECT_FALSE(du.PrepareMerge(b->getFirstChild(), a));
}

// With a cellspacing of 2, two pixel widths add up including the gap that vanishes between the
// cells: 100 + 2 + 50 = 152. Percentages add without it, 30% + 20% = 50%. Mixed units cannot be
// summed, so the first cell keeps its 100.
TEST(TableMergeSizes, WidthsAddWithTheSpacingWhenTheUnitsAgree) {
    struct Case {
        const char* name;
        const char* first;
        const char* second;
        const char* width;
    };
    const Case cases[] = {
        {"pixels", "100", "50", "152"},
        {"pixels and percent", "100", "50%", "100"},
        {"percent and percent (no spacing)", "30%", "20%", "50%"},
    };
    for (const Case& c : cases) {
        DocPtr doc = tablePage(std::string("<tr><td width=\"") + c.first + "\">a</td><td width=\"" + c.second +
                                   "\">b</td></tr>",
                               "cellspacing=2");
        TableTool du(doc.get());
        EXPECT_TRUE(du.mergeCols(cell(doc.get(), "a"), 2, DomUtil::TBLDIR_RIGHT, false)) << c.name;
        EXPECT_EQ(u8(cell(doc.get(), "a")->getAttribute(u"WIDTH")), c.width) << c.name;
    }
    DocPtr doc = tablePage("<tr><td width=100>a</td><td width=50>b</td></tr>", "cellspacing=2");
    TableTool du(doc.get());
    // With the option off the surviving cell keeps its own 100 instead of taking the sum of 152.
    du.tblOption.mergeWidths = false;
    du.mergeCols(cell(doc.get(), "a"), 2, DomUtil::TBLDIR_RIGHT, false);
    EXPECT_EQ(u8(cell(doc.get(), "a")->getAttribute(u"WIDTH")), "100");
}

// The count is in columns and includes the starting cell, so 3 to the left of c takes in b and a.
// A neighbour that reaches beyond the count is cut and keeps its content in the part that remains:
// a needs one column of the two b has, so b shrinks to one and no text is joined.
TEST(TableMergeCols, Directions) {
    struct Case {
        const char* name;
        const char* rows;
        const char* at;
        int count;
        DomUtil::DomUtTblDir dir;
        // The expected grid lists the cells of a row by their text and parts the rows with "|";
        // ">n" is a COLSPAN, "^n" a ROWSPAN and "_" a cell without text.
        const char* after;
    };
    const Case cases[] = {
        {"two to the left", "<tr><td>a</td><td>b</td><td>c</td></tr>", "c", 3, DomUtil::TBLDIR_LEFT, "abc>3"},
        {"a wide neighbour gives up one column", "<tr><td>a</td><td colspan=2>b</td></tr>", "a", 2,
         DomUtil::TBLDIR_RIGHT, "a>2 b"},
        {"a tall neighbour is cut first", "<tr><td>a</td><td rowspan=2>b</td></tr><tr><td>c</td></tr>", "a", 2,
         DomUtil::TBLDIR_RIGHT, "a>2 | c b"},
        {"an empty slot within the table", "<tr><td>a</td></tr><tr><td>c</td><td>d</td></tr>", "a", 2,
         DomUtil::TBLDIR_RIGHT, "a>2 | c d"},
        {"past the table's edge nothing happens", "<tr><td>a</td><td>b</td></tr>", "b", 2, DomUtil::TBLDIR_RIGHT,
         "a b"},
    };
    for (const Case& c : cases) {
        DocPtr doc = tablePage(c.rows);
        TableTool du(doc.get());
        // The result is not checked in this loop, since the last case changes nothing while the
        // others do; the grid decides.
        du.mergeCols(cell(doc.get(), c.at), c.count, c.dir, false);
        EXPECT_EQ(grid(doc.get()), c.after) << c.name;
    }
    DocPtr doc = tablePage("<tr><td>a</td></tr>");
    TableTool du(doc.get());
    // BODY is no cell, and a count of 1 covers just the starting cell, so both calls have nothing
    // to merge.
    EXPECT_FALSE(du.mergeCols(nth(doc.get(), EID_BODY), 2, DomUtil::TBLDIR_RIGHT, false));
    EXPECT_FALSE(du.mergeCols(cell(doc.get(), "a"), 1, DomUtil::TBLDIR_RIGHT, false));
}

// As with columns, the count includes the starting cell. In the last case a needs one row of the
// two c spans, so c is cut: its rest moves down into the third row, ahead of e, and keeps the
// text.
TEST(TableMergeRows, Directions) {
    struct Case {
        const char* name;
        const char* rows;
        const char* at;
        int count;
        DomUtil::DomUtTblDir dir;
        const char* after;
    };
    const Case cases[] = {
        {"down", "<tr><td>a</td><td>b</td></tr><tr><td>c</td><td>d</td></tr>", "a", 2, DomUtil::TBLDIR_BELOW,
         "ac^2 b | d"},
        // The lower cell survives, moves into the upper row and puts the upper content first.
        {"up over the same columns", "<tr><td>a</td><td>b</td></tr><tr><td>c</td><td>d</td></tr>", "d", 2,
         DomUtil::TBLDIR_ABOVE, "a bd^2 | c"},
        // The upper cell is cut at the lower cell's right edge; the piece above takes the
        // lower cell's content and survives.
        {"up under a wider cell", "<tr><td colspan=2>a</td></tr><tr><td>c</td><td>d</td></tr>", "c", 2,
         DomUtil::TBLDIR_ABOVE, "c^2 a | d"},
        {"down over a taller cell", "<tr><td>a</td><td>b</td></tr><tr><td rowspan=2>c</td><td>d</td></tr><tr><td>e</td></tr>",
         "a", 2, DomUtil::TBLDIR_BELOW, "a^2 b | d | c e"},
    };
    for (const Case& c : cases) {
        DocPtr doc = tablePage(c.rows);
        TableTool du(doc.get());
        EXPECT_TRUE(du.mergeRows(cell(doc.get(), c.at), c.count, c.dir, false)) << c.name;
        EXPECT_EQ(grid(doc.get()), c.after) << c.name;
    }
}

// The two rows are neighbours on the page but sit in different elements, one in a FONT and the
// other in a B, and a cell cannot span across that.
TEST(TableMergeRows, RowsUnderAnotherLogicalParentAreRefused) {
    DocPtr doc = tablePage("<tbody><font><tr><td>a</td></tr></font><b><tr><td>c</td></tr></b></tbody>");
    TableTool du(doc.get());
    Element* a = cell(doc.get(), "a");
    ASSERT_NE(a, nullptr);
    // Two rows must be counted first; otherwise the refusal below might merely mean that there is
    // no second row.
    ASSERT_EQ(du.getTableRowCount(a, true), 2);
    EXPECT_FALSE(du.mergeRows(a, 2, DomUtil::TBLDIR_BELOW, false));
    EXPECT_EQ(grid(doc.get()), "a | c");
}

// Here the numbers are the spans the cell shall end up with, columns first, then rows. The steps
// build on each other, each starting from the grid the one before left.
TEST(TableMergeColRow, SpansGrowAndShrink) {
    DocPtr doc = tablePage("<tr><td colspan=2>a</td><td>b</td></tr><tr><td>c</td><td>d</td><td>e</td></tr>");
    TableTool du(doc.get());
    Element* a = cell(doc.get(), "a");
    // Going from two columns to one frees a slot, which is filled with a new empty cell.
    EXPECT_TRUE(du.mergeColRow(a, 1, 1, false));
    EXPECT_EQ(grid(doc.get()), "a _ b | c d e");
    // Growing to 3 by 2 swallows the whole table. The second TR stays, now without cells, which is
    // why the grid ends in "|".
    EXPECT_TRUE(du.mergeColRow(a, 3, 2, false));
    EXPECT_EQ(grid(doc.get()), "abcde^2>3 |");
    // The cell already has these spans, so there is nothing to do and the answer is false.
    EXPECT_FALSE(du.mergeColRow(a, 3, 2, false));
    EXPECT_FALSE(du.mergeColRow(nullptr, 1, 1, false));
}

// A merge needs at least two selected cells that fill a rectangle without gaps. One cell is too
// few, and a with f marks opposite corners while b, c, d and e are missing.
TEST(TableMergeCell, TheSelectedRectangle) {
    DocPtr doc = tablePage("<tr><td>a</td><td>b</td><td>c</td></tr><tr><td>d</td><td>e</td><td>f</td></tr>");
    TableTool du(doc.get());
    selectCells(doc.get(), {"a"});
    EXPECT_FALSE(du.canMergeCell());
    selectCells(doc.get(), {"a", "f"});
    EXPECT_FALSE(du.mergeCell());
    EXPECT_EQ(grid(doc.get()), "a b c | d e f");

    // These four fill columns two and three of both rows. The top left one, b, survives with both
    // spans at 2 and takes the texts row by row.
    selectCells(doc.get(), {"b", "c", "e", "f"});
    EXPECT_TRUE(du.canMergeCell());
    EXPECT_TRUE(du.mergeCell());
    EXPECT_EQ(grid(doc.get()), "a bcef^2>2 | d");
    // A successful merge drops the selection and puts the caret on the surviving cell.
    EXPECT_EQ(doc->getNumOfSelections(), 0);
    EXPECT_EQ(doc->getLayoutCursor(), cell(doc.get(), "b"));
}

TEST(TableMergeCell, CellsUnderALogicalElement) {
    // A row's cells in a FONT may merge along the row, never across rows.
    DocPtr doc = tablePage("<tr><font><td>a</td><td>b</td></font></tr><tr><td>c</td><td>d</td></tr>");
    TableTool du(doc.get());
    Node* parent = cell(doc.get(), "a")->getParentNode();
    // An HTML parser may move a FONT out of a TR. Without it as the parent the page would not show
    // the situation under test, so the test is skipped.
    if (!parent->isElement() || static_cast<Element*>(parent)->getElementID() != EID_FONT)
        GTEST_SKIP() << "the parser moved the FONT";
    selectCells(doc.get(), {"a", "b"});
    EXPECT_TRUE(du.canMergeCell());
    // The four cells do fill a rectangle, so the FONT around the first row is the one ground left
    // for refusing.
    selectCells(doc.get(), {"a", "b", "c", "d"});
    EXPECT_FALSE(du.canMergeCell());
}

// The wide cell above is cut, and its left piece takes the content of c and survives in its place.
// The caret stood at offset 1 in c and must move to that piece with its offset kept.
TEST(TableMergeRows, TheCaretFollowsTheSurvivorAbove) {
    DocPtr doc = tablePage("<tr><td colspan=2>a</td></tr><tr><td>c</td><td>d</td></tr>");
    TableTool du(doc.get());
    Element* c = cell(doc.get(), "c");
    ASSERT_TRUE(doc->setLayoutCursor(c, 1));
    EXPECT_TRUE(du.mergeRows(c, 2, DomUtil::TBLDIR_ABOVE, true));
    int offset = -1;
    Node* at = doc->getLayoutCursor(&offset);
    EXPECT_EQ(at, cell(doc.get(), "c"));
    // Both cells answer to the text "c", so the pointers are compared to show that the caret is on
    // another element than before.
    EXPECT_NE(at, c);
    EXPECT_EQ(offset, 1);
}

TEST(TableMergeCaret, TheCaretNeverStaysOnADeletedCell) {
    // The caret on a cell a merge or a paste deletes goes where the cell stood, so what is
    // typed next reaches the page (or typing answers that it cannot).
    enum class Op { MergeColsRight, MergeColsLeft, MergeRowsBelow, MergeRowsAbove, ReplaceCell };
    struct Case {
        const char* name;
        const char* markup;   // the page's BODY
        Op op;
        const char* at;       // the cell the operation starts at (for the paste, the table's first)
        const char* caretOn;  // the cell the caret is on (at its end), which goes
    };
    const char* kRow = "<table><tr><td>a</td><td>b</td></tr></table>";
    const char* kColumn = "<table><tr><td>a</td></tr><tr><td>b</td></tr></table>";
    const Case cases[] = {
        {"columns to the right, caret on the right cell", kRow, Op::MergeColsRight, "a", "b"},
        {"columns to the left, caret on the left cell", kRow, Op::MergeColsLeft, "b", "a"},
        {"rows below, caret on the lower cell", kColumn, Op::MergeRowsBelow, "a", "b"},
        {"rows above, caret on the lower cell", kColumn, Op::MergeRowsAbove, "b", "b"},
        {"a paste over the caret's cell",
         "<table><tr><td>a</td><td>b</td></tr></table><table><tr><td>1</td></tr></table>", Op::ReplaceCell, "a", "b"},
    };
    for (const Case& c : cases) {
        // The caret has to be rescued even when the caller did not ask for it to be set, so each
        // case runs with both values.
        for (const bool setCursor : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (setCursor ? ", setCursor" : ""));
            DocPtr doc = page(c.markup);
            TableTool du(doc.get());
            Element* at = cell(doc.get(), c.at);
            Element* caretCell = cell(doc.get(), c.caretOn);
            ASSERT_NE(at, nullptr);
            ASSERT_NE(caretCell, nullptr);
            // The child count is the offset behind the last child, the end of the cell.
            ASSERT_TRUE(doc->setLayoutCursor(caretCell, caretCell->getChildLength()));
            switch (c.op) {
            case Op::MergeColsRight: EXPECT_TRUE(du.mergeCols(at, 2, DomUtil::TBLDIR_RIGHT, setCursor)); break;
            case Op::MergeColsLeft: EXPECT_TRUE(du.mergeCols(at, 2, DomUtil::TBLDIR_LEFT, setCursor)); break;
            case Op::MergeRowsBelow: EXPECT_TRUE(du.mergeRows(at, 2, DomUtil::TBLDIR_BELOW, setCursor)); break;
            case Op::MergeRowsAbove: EXPECT_TRUE(du.mergeRows(at, 2, DomUtil::TBLDIR_ABOVE, setCursor)); break;
            case Op::ReplaceCell:
                // The second table is pasted into the first. The rectangle gives left, top, right
                // and bottom as zero-based cell positions with both ends included, so 1, 0, 1, 0
                // is the single cell b, where the caret is.
                EXPECT_TRUE(du.replaceCell(table(doc.get()), table(doc.get(), 1), CRect(1, 0, 1, 0), setCursor));
                break;
            }
            // From here on the test uses neither at nor caretCell, since the operation may have
            // deleted them.
            Node* caret = doc->getLayoutCursor();
            ASSERT_NE(caret, nullptr);
            EXPECT_EQ(caret->getAncestorDocument(), doc.get());
            // Typing may be refused with 0, which is accepted. Any other answer claims success,
            // and then the text must be found in the BODY.
            const int typed = du.insertCharHandling(CString(u"XYZ"), 0, true, Text::SPACE_VISIBLE);
            if (typed) {
                EXPECT_NE(doc->getBODYElement()->getText().find(u"XYZ"), std::u16string::npos);
            }
        }
    }
}
