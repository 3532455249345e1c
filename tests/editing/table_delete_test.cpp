// Deleting rows, columns and tables, removing emptied rows and stray cells, and making and
// inserting tables.
#include "table_fixture.h"

using namespace tbltest;

namespace {

// Each value stands for one call in run(), so a table of cases can choose the operation and its
// flags by name.
enum class Del { Rows, RowsOtherWay, RowsLastDeletesTable, Cols, ColsOtherWay, Table, TableWithContent };

struct DeleteCase {
    const char* name;
    const char* body;  // markup of BODY
    const char* at;    // text of the cell (or node) to start at
    Del op;
    const char* after;  // shape of BODY afterwards (tables as their grid in [ ])
};

// BODY with each table drawn as its grid: "[a b | c d]".
std::string bodyPicture(Document* doc) {
    std::string out;
    // Only direct children of BODY are looked at, so a table inside a DIV is drawn by shape() and
    // not as a grid.
    for (Node* n = doc->getBODYElement()->getFirstChild(); n; n = n->getNextSibling()) {
        if (!out.empty()) out += " ";
        if (n->isElement() && static_cast<Element*>(n)->getElementID() == EID_TABLE)
            out += "[" + grid(static_cast<Element*>(n)) + "]";
        else if (n->isElement()) {
            // shape() pictures the children of a node without the node itself, so the tag name is
            // added here.
            out += u8(static_cast<Element*>(n)->getTagName()) + "(" + zyntest::shape(n) + ")";
        } else {
            out += "\"" + u8(n->getNodeValue()) + "\"";
        }
    }
    return out;
}

// The fourth argument of deleteRows() and deleteCols() is the one the cases call otherWay, and the
// fifth of deleteRows() is lastRowDeletesTable. The results are dropped, because the picture of
// BODY is what gets compared.
void run(TableTool& du, Del op, Node* at) {
    switch (op) {
    case Del::Rows: du.deleteRows(at, false, false, false, false); break;
    case Del::RowsOtherWay: du.deleteRows(at, false, false, true, false); break;
    case Del::RowsLastDeletesTable: du.deleteRows(at, false, false, false, true); break;
    case Del::Cols: du.deleteCols(at, false, false, false, false); break;
    case Del::ColsOtherWay: du.deleteCols(at, false, false, true, false); break;
    case Del::Table: du.deleteTable(at, false, false); break;
    case Del::TableWithContent: du.deleteTable(at, true, false); break;
    }
}

}  // namespace

TEST(TableDelete, RowsColumnsAndTables) {
    // Unless the table goes with its content, no text is lost. A deleted first row hands it to the
    // start of the cells below, a later row to the end of the cells above, so deleting either row
    // of "a b | c d" gives "ac bd". Columns do the same with the cell on the right or on the left.
    // When the table itself goes, the text ends up in a new P or, inside a DIV, where the table
    // stood.
    const DeleteCase cases[] = {
        {"the only row of two columns stays", "<table><tr><td>a</td><td>b</td></tr></table>", "a", Del::Rows,
         "[a b]"},
        {"otherWay takes the column", "<table><tr><td>a</td><td>b</td></tr></table>", "a", Del::RowsOtherWay, "[ab]"},
        {"lastRowDeletesTable takes the table", "<p>x</p><table><tr><td>a</td><td>b</td></tr></table>", "a",
         Del::RowsLastDeletesTable, "P(\"x\") P(\"ab\")"},
        {"first row: content to the start of the cell below", "<table><tr><td>a</td><td>b</td></tr><tr><td>c</td><td>d</td></tr></table>",
         "a", Del::Rows, "[ac bd]"},
        {"second row: content to the end of the cell above", "<table><tr><td>a</td><td>b</td></tr><tr><td>c</td><td>d</td></tr></table>",
         "c", Del::Rows, "[ac bd]"},
        {"a ROWSPAN 2 cell of the deleted row moves down", "<table><tr><td rowspan=2>A</td><td>b</td></tr><tr><td>c</td></tr></table>",
         "b", Del::Rows, "[A bc]"},
        {"deleting under a span shortens it", "<table><tr><td rowspan=2>A</td><td>b</td></tr><tr><td>c</td></tr></table>",
         "c", Del::Rows, "[A bc]"},
        {"the only column of three rows: the table goes once", "<table><tr><td>a</td></tr><tr><td>b</td></tr><tr><td>c</td></tr></table>",
         "b", Del::Cols, "P(\"abc\")"},
        {"the only column, otherWay: the row goes", "<table><tr><td>a</td></tr><tr><td>b</td></tr><tr><td>c</td></tr></table>",
         "b", Del::ColsOtherWay, "[ab | c]"},
        {"a column: content to the cell on the left", "<table><tr><td>a</td><td>b</td></tr><tr><td>c</td><td>d</td></tr></table>",
         "b", Del::Cols, "[ab | cd]"},
        {"the first column: content to the start of the right cell", "<table><tr><td>a</td><td>b</td></tr></table>"
         "<table><tr><td>x</td></tr></table>", "a", Del::Cols, "[ab] [x]"},
        {"a wide cell loses a column", "<table><tr><td colspan=2>A</td></tr><tr><td>b</td><td>c</td></tr></table>",
         "c", Del::Cols, "[A | bc]"},
        {"table unwrapped in BODY: a new P in order", "<table><tr><td>a</td><td>b</td></tr><tr><td>c</td><td>d</td></tr></table>",
         "a", Del::Table, "P(\"abcd\")"},
        {"table with content", "<p>x</p><table><tr><td>a</td></tr></table><p>y</p>", "a", Del::TableWithContent,
         "P(\"x\") P(\"y\")"},
        {"table in a DIV: the content stands where the table was", "<div>x<table><tr><td>a</td><td>b</td></tr></table>y</div>",
         "a", Del::Table, "DIV(\"xaby\")"},
    };
    for (const DeleteCase& c : cases) {
        DocPtr doc = page(c.body);
        TableTool du(doc.get());
        Node* at = cell(doc.get(), c.at);
        ASSERT_NE(at, nullptr) << c.name;
        run(du, c.op, at);
        std::string after = bodyPicture(doc.get());
        // Texts that meet are compared joined: the pictures do not show text node borders.
        std::string joined;
        // A closing quote, a blank and an opening quote between two texts are left out, so "ab"
        // "cd" reads as "abcd". The step of 2 and the loop's own increment pass over the three
        // characters; near the end compare() simply sees a shorter rest and does not match.
        for (size_t i = 0; i < after.size(); ++i) {
            if (after.compare(i, 3, "\" \"") == 0) {
                i += 2;
                continue;
            }
            joined += after[i];
        }
        EXPECT_EQ(joined, c.after) << c.name;
    }
}

TEST(TableDelete, CaretStaysInThePage) {
    DocPtr doc = page("<table><tr><td>a</td></tr><tr><td>b</td></tr></table>");
    TableTool du(doc.get());
    // The caret is put into the very row that is about to go, so leaving it where it is would keep
    // it in a deleted text.
    ASSERT_TRUE(doc->setLayoutCursor(zyntest::textWith(doc.get(), "b"), 0));
    // The second argument lets the content go with the row: the grid below is "a" and not "ab".
    du.deleteRows(cell(doc.get(), "b"), true, false, false, false);
    int offset = -1;
    Node* caret = doc->getLayoutCursor(&offset);
    ASSERT_NE(caret, nullptr);
    // A caret in a node cut out of the tree would have no document, so finding this one shows that
    // it was moved back into the page.
    EXPECT_EQ(caret->getAncestorDocument(), doc.get());
    EXPECT_EQ(grid(doc.get()), "a");

    DocPtr withSetCursor = page("<p>x</p><table><tr><td>a</td></tr></table>");
    TableTool du2(withSetCursor.get());
    // The third argument asks for the caret to be set. The table was child 1 of BODY, after the P,
    // so the caret lands at offset 1 of BODY, where the table stood.
    du2.deleteTable(cell(withSetCursor.get(), "a"), true, true);
    caret = withSetCursor->getLayoutCursor(&offset);
    EXPECT_EQ(caret, withSetCursor->getBODYElement());
    EXPECT_EQ(offset, 1);
}

TEST(TableDelete, MultiCellByRowsListsASpanTwice) {
    DocPtr doc = page("<table><tr><td rowspan=2>A</td><td>b</td></tr><tr><td>c</td></tr>"
                      "<tr><td>d</td><td>e</td></tr></table>");
    TableTool du(doc.get());
    ZynNodeArray cells;
    // A covers both upper rows, so A, b and c fill rows 0 and 1 completely and both rows can go.
    for (const char* t : {"A", "b", "c"}) cells.Add(cell(doc.get(), t));
    EXPECT_TRUE(du.deleteMultiCell(true, cells, false));
    // Row 0 passes "b" down to "c", and row 1 passes "bc" on to "e", which makes "bce"; A reaches
    // "d" in the same way.
    EXPECT_EQ(grid(doc.get()), "Ad bce") << "each deleted row hands its content down";
    ZynNodeArray one;
    // The search for "e" now finds the cell "bce", one of the two in the only row left, and
    // deleting it alone is refused.
    one.Add(cell(doc.get(), "e"));
    EXPECT_FALSE(du.deleteMultiCell(true, one, false));
}

TEST(TableDelete, EmptyRowsGo) {
    DocPtr doc = page("<table><tr><td rowspan=2>A</td><td>b</td></tr><tr> </tr><tr><td>c</td><td>d</td></tr></table>");
    TableTool du(doc.get());
    // The middle row holds nothing but a blank. When it goes, the ROWSPAN of A has to shrink as
    // well, or A would reach into the row of c and d. True means that a row was removed, so the
    // second call returns false.
    EXPECT_TRUE(du.removeEmptyTr(cell(doc.get(), "b")));
    EXPECT_EQ(grid(doc.get()), "A b | c d");
    EXPECT_FALSE(du.removeEmptyTr(cell(doc.get(), "b")));

    DocPtr lone = page("<table><tr><td colspan=2>A</td></tr><tr></tr></table>");
    TableTool du2(lone.get());
    // The table itself serves as the starting node as well as a cell does.
    EXPECT_TRUE(du2.removeEmptyTr(table(lone.get())));
    EXPECT_EQ(grid(lone.get()), "A") << "a lone full-width span goes";
    EXPECT_FALSE(du2.removeEmptyTr(nullptr));
}

TEST(TableCreate, NewTables) {
    DocPtr doc = page("<p>x</p><hr><p>y</p>");
    TableTool du(doc.get());
    Node* first = nullptr;
    // Rows come before columns in the arguments, and the first cell is handed back through the
    // last one.
    Element* t = du.createTable(2, 3, &first);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(u8(t->getAttribute(u"BORDER")), "1");
    EXPECT_EQ(zyntest::shape(t), "TBODY(TR(TD TD TD) TR(TD TD TD))");
    EXPECT_EQ(first, nth(t, EID_TD));
    Element* au = du.createAUTable(1, 2, &first);
    // Tables from createAUTable() have no TBODY and no attributes, unlike the one above with its
    // BORDER of 1.
    EXPECT_EQ(zyntest::shape(au), "TR(TD TD)");
    EXPECT_FALSE(au->hasAttributes());

    Element* hr = nth(doc.get(), EID_HR);
    // The HR is given as the place with offset 0, and the table goes after it as a sibling, not
    // into it.
    Element* inserted = du.insertTable(2, 2, true, hr, 0);
    ASSERT_NE(inserted, nullptr);
    EXPECT_EQ(inserted->getParentNode(), doc->getBODYElement());
    EXPECT_EQ(inserted->getPreviousSibling(), hr);
    // The matrix is still there after the insertion, whereas the fit checks for pasting leave a
    // count of 0.
    EXPECT_EQ(du.getTableRowCount(nullptr, false), 2) << "the matrix is of the new table";
}

TEST(TableDelete, StrayCellBecomesAParagraph) {
    DocPtr doc = page("<p>x</p>");
    TableTool du(doc.get());
    Element* td = du.createElementbyId(EID_TD);
    td->appendChild(du.createTextNodeUt(u"stray", false));
    // The TD hangs directly under BODY, so deleteRows() finds no row or table around it and has to
    // rescue the text by turning the cell into a P, with the caret before it.
    doc->getBODYElement()->appendChild(td);
    du.deleteRows(td, false, true, false, false);
    EXPECT_EQ(deltest::body(doc.get()), "P(\"x\") P(\"stray\")");
    EXPECT_EQ(deltest::caret(doc.get()), "|stray");
}

TEST(TableCreate, AroundTheSelection) {
    DocPtr doc = page("<p>abcd</p>");
    TableTool du(doc.get());
    // Offsets 1 to 3 of "abcd" select "bc".
    deltest::selectBetween(doc.get(), "abcd", 1, "abcd", 3);
    // No node is given, so the selection decides the place: its text moves into the first cell,
    // and the second cell stays empty, which the grid draws as "_".
    Element* t = du.insertTable(1, 2, true, nullptr, 0);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(grid(t), "bc _");
}
