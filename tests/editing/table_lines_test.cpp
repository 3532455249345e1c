// Inserting, breaking, splitting and selecting rows and columns around a cell.
#include "table_fixture.h"

using namespace tbltest;

namespace {

// InsertCols and SplitRows work sideways, InsertRows and SplitCols up and down. BreakCol and
// BreakTableByCol cut along a horizontal line, between rows, while BreakRow and BreakTableByRow
// cut along a vertical one, between columns. The expected pictures make sense only when read that
// way.
enum class Op { InsertCols, InsertRows, BreakCol, BreakRow, BreakTableByCol, BreakTableByRow, SplitCols, SplitRows };

constexpr auto R = DomUtil::TBLDIR_RIGHT;
constexpr auto L = DomUtil::TBLDIR_LEFT;
constexpr auto A = DomUtil::TBLDIR_ABOVE;
constexpr auto B = DomUtil::TBLDIR_BELOW;

// One row of a test table. The fixture's picture notation is used for `first` and `second`. Break
// operations leave `n` at 0 because run() does not hand it on, and insert and split operations
// must have `result` true because run() answers true for them whatever happened.
struct LineCase {
    const char* name;
    const char* rows;        // markup inside TABLE
    const char* tableAttrs;
    const char* at;          // text of the cell the operation starts at
    Op op;
    int n;                   // count or pieces
    DomUtil::DomUtTblDir dir;
    bool result;             // for the operations that answer
    const char* first;       // the first table afterwards
    const char* second;      // the second table afterwards ("" when there is none)
};

// Turns a table entry into the matching toolbox call, with the last argument false throughout.
// Only the four break calls have an answer of their own. For inserts and splits, a refusal shows
// only in the picture: an unchanged table still comes with true.
bool run(TableTool& du, Op op, Node* at, int n, DomUtil::DomUtTblDir dir) {
    switch (op) {
    case Op::InsertCols: du.insertCols(at, n, dir, false); return true;
    case Op::InsertRows: du.insertRows(at, n, dir, false); return true;
    case Op::BreakCol: return du.breakCol(at, dir, false);
    case Op::BreakRow: return du.breakRow(at, dir, false);
    case Op::BreakTableByCol: return du.breakTableByCol(at, dir, false);
    case Op::BreakTableByRow: return du.breakTableByRow(at, dir, false);
    case Op::SplitCols: du.splitCols(at, n, dir, false); return true;
    case Op::SplitRows: du.splitRows(at, n, dir, false); return true;
    }
    // Reached only with a value outside the enumeration, since each listed operation returns from
    // the switch. It also gives the function a value on this path.
    return false;
}

// Each case gets its own page and toolbox, so neither a changed table nor a built matrix carries
// over to the next one.
void runCases(const LineCase* cases, size_t count, bool spacing = true) {
    for (size_t i = 0; i < count; ++i) {
        const LineCase& c = cases[i];
        DocPtr doc = tablePage(c.rows, c.tableAttrs);
        TableTool du(doc.get());
        // Matters only for splits of cells with a size. With CELLSPACING 2 and a height of 100,
        // three pieces get 32 each when it is on, but 34, 33 and 33 when it is off.
        du.tblOption.splitSpacing = spacing;
        Node* at = cell(doc.get(), c.at);
        // A missing start cell ends runCases at once and skips the cases after it, whereas the
        // EXPECT lines below let the loop go on.
        ASSERT_NE(at, nullptr) << c.name;
        EXPECT_EQ(run(du, c.op, at, c.n, c.dir), c.result) << c.name;
        EXPECT_EQ(grid(doc.get(), 0), c.first) << c.name;
        // The second table is looked up first because grid() answers "<no table>" for a missing
        // one, which would not match the empty text used in the cases.
        EXPECT_EQ(table(doc.get(), 1) ? grid(doc.get(), 1) : "", c.second) << c.name;
    }
}

// Picture "A^2 B | C": A fills column 0 of both rows, so C stands in column 1 although it is the
// first cell of its TR.
const char* kSpanLeft = "<tr><td rowspan=2>A</td><td>B</td></tr><tr><td>C</td></tr>";
// Picture "A^2 B^3 x | y | C z": A ends after row 1 and B after row 2, so a line drawn below A
// still runs through B.
const char* kThreeCols =
    "<tr><td rowspan=2>A</td><td rowspan=3>B</td><td>x</td></tr><tr><td>y</td></tr><tr><td>C</td><td>z</td></tr>";
const char* kTwoByTwo = "<tr><td>a</td><td>b</td></tr><tr><td>c</td><td>d</td></tr>";

}  // namespace

// A new column is a vertical line through the whole row group. A row whose cells end at the line
// gets a blank cell there, and a cell lying across it is widened instead. Starting at b in column
// 0, the line to the right falls inside the COLSPAN 2 cell a, which becomes 3 while the second row
// gets its blank between b and c. A new cell beside a ROWSPAN 2 cell takes that span, so the
// second row gets none of its own.
TEST(TableInsert, ColumnsBesideACell) {
    const LineCase cases[] = {
        {"after B: a cell after B and after C", kSpanLeft, "", "B", Op::InsertCols, 1, R, true, "A^2 B _ | C _", ""},
        {"before B: A untouched", kSpanLeft, "", "B", Op::InsertCols, 1, L, true, "A^2 _ B | _ C", ""},
        {"after A: the new cell takes A's ROWSPAN", kSpanLeft, "", "A", Op::InsertCols, 1, R, true, "A^2 _^2 B | C", ""},
        {"a span across the line grows", "<tr><td colspan=2>a</td></tr><tr><td>b</td><td>c</td></tr>", "", "b",
         Op::InsertCols, 1, R, true, "a>3 | b _ c", ""},
        {"after a wide cell: beside its right column", "<tr><td colspan=2>a</td><td>b</td></tr><tr><td>c</td><td>d</td><td>e</td></tr>",
         "", "a", Op::InsertCols, 1, R, true, "a>2 _ b | c d _ e", ""},
        {"count repeats", kTwoByTwo, "", "a", Op::InsertCols, 2, L, true, "_ _ a b | _ _ c d", ""},
        {"a row direction inserts nothing", kTwoByTwo, "", "a", Op::InsertCols, 1, B, true, "a b | c d", ""},
        {"TH beside TH", "<tr><th>h</th></tr>", "", "h", Op::InsertCols, 1, R, true, "*h *_", ""},
    };
    runCases(cases, std::size(cases));
}

// The same idea turned by a quarter. Below A, which covers rows 0 and 1, the new row becomes row
// 2. B covers rows 0 to 2, lies across that line and grows from 3 to 4, so the new TR needs only
// two cells, for columns 0 and 2. A new cell follows the kind and COLSPAN of its neighbour; where
// the neighbouring slot is empty there is nothing to follow and a TD is made.
TEST(TableInsert, RowsBesideACell) {
    const LineCase cases[] = {
        {"below a ROWSPAN 2: after its bottom row, spans across grow", kThreeCols, "", "A", Op::InsertRows, 1, B,
         true, "A^2 B^4 x | y | _ _ | C z", ""},
        {"above the first row", kTwoByTwo, "", "b", Op::InsertRows, 1, A, true, "_ _ | a b | c d", ""},
        {"above a row crossed by a span", kSpanLeft, "", "C", Op::InsertRows, 1, A, true, "A^3 B | _ | C", ""},
        {"a wide cell gives its COLSPAN", "<tr><td colspan=2>a</td></tr>", "", "a", Op::InsertRows, 2, B, true,
         "a>2 | _>2 | _>2", ""},
        {"an empty slot gets a TD", "<tr><th>a</th><th>b</th></tr><tr><th>c</th></tr>", "", "c", Op::InsertRows, 1, B,
         true, "*a *b | *c | *_ _", ""},
    };
    runCases(cases, std::size(cases));
}

// The start node here is the TABLE itself, as there is no cell to start from. Inserting columns
// then makes one TR holding all the cells, and inserting rows makes one TR per row with a single
// cell in each.
TEST(TableInsert, IntoAnEmptyTable) {
    DocPtr doc = page("<table></table>");
    ASSERT_NE(table(doc.get()), nullptr);
    TableTool du(doc.get());
    du.insertCols(table(doc.get()), 3, R, false);
    EXPECT_EQ(grid(doc.get()), "_ _ _");
    EXPECT_EQ(zyntest::shape(table(doc.get())), "TBODY(TR(TD TD TD))");
    du.insertRows(table(doc.get()), 2, B, false);
    EXPECT_EQ(grid(doc.get()), "_ _ _") << "a TBODY with rows is left alone";

    DocPtr rows = page("<table></table>");
    TableTool du2(rows.get());
    du2.insertRows(table(rows.get()), 3, B, false);
    EXPECT_EQ(zyntest::shape(table(rows.get())), "TBODY(TR(TD) TR(TD) TR(TD))");

    // The options belong to the toolkit's shared instance and not to a toolbox, so they must be
    // set before the insert that should see them.
    setTableOptions(false, true);
    DocPtr filled = page("<table></table>");
    TableTool du3(filled.get());
    du3.insertCols(table(filled.get()), 1, R, false);
    // The two bytes are a no-break space in UTF-8. The filler counts as text, so the picture shows
    // it in place of "_".
    EXPECT_EQ(grid(filled.get()), "\xC2\xA0");
}

// With copying on, the new cell and its TR take over attributes such as CLASS from the row they
// were made from. ID, WIDTH and ROWSPAN stay behind: an ID has to be unique in the page.
TEST(TableInsert, OptionsCopyAndFill) {
    setTableOptions(true, true);
    DocPtr doc = tablePage("<tr class=r><td id=a class=k width=5 rowspan=1>a</td></tr>");
    TableTool du(doc.get());
    du.insertRows(cell(doc.get(), "a"), 1, B, false);
    Element* added = nth(doc.get(), EID_TD, 1);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(u8(added->getAttribute(u"CLASS")), "k");
    EXPECT_FALSE(added->hasAttribute(u"ID"));
    EXPECT_FALSE(added->hasAttribute(u"WIDTH"));
    EXPECT_EQ(u8(nth(doc.get(), EID_TR, 1)->getAttribute(u"CLASS")), "r");
    // The picture would also show "^1" if the ROWSPAN of the source cell had been copied, so this
    // one comparison covers the filler and the missing span.
    EXPECT_EQ(cellPicture(added), " ") << "a space filler";
}

TEST(TableInsert, NeutralAndOverTheCaps) {
    DocPtr doc = page("<p>x</p><table><tr><td colspan=1000>a</td></tr><tr><td>b</td></tr></table>");
    TableTool du(doc.get());
    // The whole BODY is compared as markup, which also catches changed attributes or stray nodes
    // that a table picture would not show.
    std::string before = zyntest::source(doc->getBODYElement());
    du.insertCols(nullptr, 1, R, false);
    du.insertCols(zyntest::textWith(doc.get(), "x"), 1, R, false);
    du.insertRows(zyntest::textWith(doc.get(), "x"), 1, B, false);
    // a spans 1000 columns, the most the matrix takes: it cannot grow over a new column.
    du.insertCols(cell(doc.get(), "b"), 1, R, false);
    EXPECT_EQ(zyntest::source(doc->getBODYElement()), before);
    // A count of zero is accepted and leaves the page as it was.
    du.insertCols(cell(doc.get(), "b"), 0, R, false);
    EXPECT_EQ(zyntest::source(doc->getBODYElement()), before);
}

// A break cuts the cells lying across the line and puts a blank cell in the part that was cut off.
// If A covers rows 0 to 2 and is cut above row 1, it keeps one row and the blank cell takes the
// other two, written "_^2". Sideways, a COLSPAN 3 cell cut after its first column leaves "A _>2".
// A line on the outer edge of the table has nothing to cut and gives false.
TEST(TableBreak, CellsAcrossALine) {
    const LineCase cases[] = {
        {"breakCol in the first row", kTwoByTwo, "", "b", Op::BreakCol, 0, A, false, "a b | c d", ""},
        {"breakCol below the last row", kTwoByTwo, "", "c", Op::BreakCol, 0, B, false, "a b | c d", ""},
        {"breakCol at C cuts A", kSpanLeft, "", "C", Op::BreakCol, 0, A, true, "A B | _ C", ""},
        {"breakCol below B cuts A", kSpanLeft, "", "B", Op::BreakCol, 0, B, true, "A B | _ C", ""},
        {"breakCol keeps a lower part's rest", "<tr><td>x</td><td rowspan=3>A</td></tr><tr><td>y</td></tr><tr><td>z</td></tr>",
         "", "y", Op::BreakCol, 0, A, true, "x A | y _^2 | z", ""},
        {"breakRow at C cuts a wide cell", "<tr><td colspan=3>A</td></tr><tr><td>b</td><td>C</td><td>d</td></tr>", "",
         "C", Op::BreakRow, 0, L, true, "A _>2 | b C d", ""},
        {"breakRow at the left edge", kTwoByTwo, "", "a", Op::BreakRow, 0, L, false, "a b | c d", ""},
        {"breakRow right of b", "<tr><td>b</td><td>x</td></tr><tr><td colspan=2>A</td></tr>", "", "b",
         Op::BreakRow, 0, R, true, "b x | A _", ""},
    };
    runCases(cases, std::size(cases));
}

// A span over the line is cut before the rows are moved, so its lower part goes along as a blank
// cell: "A^2 B | C" becomes "A B" and "_ C". An emptied TR left behind would show as a trailing
// bar in the first picture.
TEST(TableBreak, TableInTwo) {
    const LineCase cases[] = {
        {"by rows: the moved rows leave no empty TR", "<tr><td>a</td></tr><tr><td>b</td></tr><tr><td>c</td></tr>", "",
         "b", Op::BreakTableByCol, 0, A, true, "a", "b | c"},
        {"by rows: a span over the line is cut first", kSpanLeft, "", "C", Op::BreakTableByCol, 0, A, true, "A B", "_ C"},
        {"by rows below the last row", kTwoByTwo, "", "c", Op::BreakTableByCol, 0, B, false, "a b | c d", ""},
        {"by columns", kTwoByTwo, "border=1", "b", Op::BreakTableByRow, 0, L, true, "a | c", "b | d"},
        {"by columns at the left edge", kTwoByTwo, "", "a", Op::BreakTableByRow, 0, L, false, "a b | c d", ""},
    };
    runCases(cases, std::size(cases));

    // The new table takes over attributes such as BORDER but not the ID, which stays with the
    // first table alone.
    DocPtr doc = tablePage(kTwoByTwo, "id=t border=2");
    TableTool du(doc.get());
    EXPECT_TRUE(du.breakTableByCol(cell(doc.get(), "c"), A, false));
    EXPECT_EQ(u8(table(doc.get(), 1)->getAttribute(u"BORDER")), "2");
    EXPECT_FALSE(table(doc.get(), 1)->hasAttribute(u"ID"));
    EXPECT_EQ(zyntest::shape(doc->getBODYElement()), "TABLE(TBODY~(TR(TD(\"a\") TD(\"b\")))) TABLE(TBODY~(TR(TD(\"c\") TD(\"d\"))))");
}

// SplitCols stacks the pieces. It first uses up the rows the cell already spans: ROWSPAN 2 asked
// for three pieces gives just two, each one row high. A cell of one row needs new rows, and its
// neighbour x grows to ROWSPAN 3 to stay beside all the pieces. When the rows do not divide evenly
// the original cell keeps the larger share, so 3 rows in two pieces are 2 and 1. Upwards, the
// original cell ends up as the bottom piece.
TEST(TableSplit, PiecesAboveEachOther) {
    // Two gaps of 2 come off the height of 100, and the remaining 96 makes three pieces of 32.
    const char* tall = "<tr><td height=100>a</td><td>x</td></tr>";
    const LineCase cases[] = {
        {"three pieces share the height less the spacing", tall, "cellspacing=2", "a", Op::SplitCols, 3, B, true,
         "a h=32 x^3 | _ h=32 | _ h=32", ""},
        {"a ROWSPAN 2 cell makes two pieces of three", "<tr><td rowspan=2 height=50>a</td><td>x</td></tr><tr><td>y</td></tr>",
         "", "a", Op::SplitCols, 3, B, true, "a h=25 x | _ h=25 y", ""},
        {"a ROWSPAN 3 cell split in two, upwards: the cell moves down",
         "<tr><td rowspan=3>a</td><td>x</td></tr><tr><td>y</td></tr><tr><td>z</td></tr>", "", "a", Op::SplitCols, 2, A,
         true, "_ x | a^2 y | z", ""},
        {"a ROWSPAN 3 cell split in two, downwards",
         "<tr><td rowspan=3>a</td><td>x</td></tr><tr><td>y</td></tr><tr><td>z</td></tr>", "", "a", Op::SplitCols, 2, B,
         true, "a^2 x | y | _ z", ""},
        {"upwards the content goes into the bottom piece", "<tr><td>a</td></tr>", "", "a", Op::SplitCols, 2, A, true,
         "_ | a", ""},
        {"one piece changes nothing", tall, "", "a", Op::SplitCols, 1, B, true, "a h=100 x", ""},
        {"a span past the last row makes the rows it reaches", "<tr><td rowspan=3>a</td><td>x</td></tr>", "", "a",
         Op::SplitCols, 3, B, true, "a x | _ | _", ""},
        {"the rows of the cell's own group, below a THEAD",
         "<thead><tr><td>h</td><td>i</td></tr></thead><tbody><tr><td rowspan=3>a</td><td>x</td></tr><tr><td>y</td></tr>"
         "<tr><td>z</td></tr></tbody>",
         "", "a", Op::SplitCols, 3, B, true, "h i | a x | _ y | _ z", ""},
        {"upwards through a group of rows", "<tbody><tr><td rowspan=3>a</td><td>x</td></tr><tr><td>y</td></tr>"
         "<tr><td>z</td></tr></tbody><tbody><tr><td>w</td></tr></tbody>",
         "", "a", Op::SplitCols, 3, A, true, "_ x | _ y | a z | w", ""},
        {"a span past what the matrix holds is refused", "<tr><td rowspan=1000000>a</td><td>x</td></tr>", "", "a",
         Op::SplitCols, 2, B, true, "a^1000000 x", ""},
        {"so is one just past the longest span", "<tr><td rowspan=65535>a</td><td>x</td></tr>", "", "a",
         Op::SplitCols, 2, A, true, "a^65535 x", ""},
    };
    runCases(cases, std::size(cases));

    // The same cell without the gaps taken off: 100 divided by 3 is 33 with 1 left over, and the
    // original cell gets that 1.
    const LineCase noSpacing[] = {
        {"without the spacing option the cell takes the rest", tall, "cellspacing=2", "a", Op::SplitCols, 3, B, true,
         "a h=34 x^3 | _ h=33 | _ h=33", ""},
    };
    runCases(noSpacing, std::size(noSpacing), false);
}

// SplitRows puts the pieces side by side. A width of 100 with one gap of 2 leaves 98, so 49 each.
// A percentage ignores the spacing: 50 over three pieces is 16 with 2 left over, which makes the
// original cell 18%. A cell three columns wide is split inside its own columns and the row below
// stays as it is, while a cell one column wide forces the cells of other rows to widen, as b does
// to 3.
TEST(TableSplit, PiecesSideBySide) {
    const LineCase cases[] = {
        {"left of the cell; the content stays right-most", "<tr><td>a</td></tr><tr><td>b</td></tr>", "", "a",
         Op::SplitRows, 3, L, true, "_ _ a | b>3", ""},
        {"the width is shared", "<tr><td width=100>a</td></tr>", "cellspacing=2", "a", Op::SplitRows, 2, R, true,
         "a w=49 _ w=49", ""},
        {"a percentage keeps its unit, no spacing", "<tr><td width=50%>a</td></tr>", "cellspacing=2", "a",
         Op::SplitRows, 3, R, true, "a w=18% _ w=16% _ w=16%", ""},
        {"a wide cell gives up columns", "<tr><td colspan=3>a</td></tr><tr><td>b</td><td>c</td><td>d</td></tr>", "", "a",
         Op::SplitRows, 2, R, true, "a>2 _ | b c d", ""},
        {"a broken size is left alone", "<tr><td width=12.5em>a</td></tr>", "", "a", Op::SplitRows, 2, R, true,
         "a w=12.5em _ w=12.5em", ""},
    };
    runCases(cases, std::size(cases));
}

TEST(TableSelect, RowsAndColumnsOfACell) {
    // a>2 | b c | d e
    DocPtr doc = tablePage("<tr><td colspan=2>a</td></tr><tr><td>b</td><td rowspan=2>c</td></tr><tr><td>d</td></tr>");
    TableTool du(doc.get());
    // Reads the selection afresh at each call and joins the cell pictures without a separator, so
    // "bc^2d" stands for the three cells b, c^2 and d.
    auto selected = [&]() {
        ZynNodeArray list;
        du.getSelections(list);
        std::string out;
        for (int i = 0; i < list.GetSize(); ++i) out += cellPicture(static_cast<Element*>(list[i]));
        return out;
    };
    // Despite its name, selectRows takes the cells of the columns the given cell covers. Here that
    // is column 1: a reaches into it but begins in column 0, so it is left out.
    EXPECT_TRUE(du.selectRows(cell(doc.get(), "c")));
    EXPECT_EQ(selected(), "c^2") << "the column below the first row, c once";
    // a covers both columns, so the whole table is selected.
    EXPECT_TRUE(du.selectRows(cell(doc.get(), "a")));
    EXPECT_EQ(selected(), "a>2bc^2d");
    EXPECT_TRUE(du.selectCols(cell(doc.get(), "d")));
    EXPECT_EQ(selected(), "d") << "c reaches in from above";
    // c covers rows 1 and 2, so b from the first of them and d from the second come along with it.
    EXPECT_TRUE(du.selectCols(cell(doc.get(), "c")));
    EXPECT_EQ(selected(), "bc^2d");
    EXPECT_FALSE(du.selectCols(table(doc.get())));
    EXPECT_FALSE(du.selectRows(nullptr));
    EXPECT_EQ(selected(), "bc^2d") << "a refusal keeps the selection";
}

TEST(TableLines, NeutralWithoutACell) {
    DocPtr doc = page("<p>x</p><table><tr><td>a</td></tr></table>");
    TableTool du(doc.get());
    std::string before = zyntest::source(doc->getBODYElement());
    Node* x = zyntest::textWith(doc.get(), "x");
    // The cast gives both list entries the type Node*; without it, the type of the braced list
    // could not be deduced.
    for (Node* n : {static_cast<Node*>(nullptr), x}) {
        EXPECT_FALSE(du.breakCol(n, B, false));
        EXPECT_FALSE(du.breakRow(n, R, false));
        EXPECT_FALSE(du.breakTableByCol(n, B, false));
        EXPECT_FALSE(du.breakTableByRow(n, R, false));
        // Here the last argument is true, which run() never passes; the refusal must hold for
        // either value.
        du.splitCols(n, 2, B, true);
        du.splitRows(n, 2, R, false);
        du.splitTable(n, R);
    }
    // A cell built apart from the page is in no matrix.
    Element* loose = du.createElementbyId(EID_TD);
    EXPECT_FALSE(du.breakCol(loose, B, false));
    du.insertRows(loose, 1, B, false);
    du.splitCols(loose, 2, B, false);
    // One comparison at the end covers all the calls above, for the null node, the text outside
    // the table and the loose cell.
    EXPECT_EQ(zyntest::source(doc->getBODYElement()), before);
}
