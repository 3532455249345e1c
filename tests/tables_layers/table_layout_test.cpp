// Whole-table reshaping over the laid-out page: turning and mirroring row groups, fixed and
// free cell sizes, folding an inner table into the outer one, blank cells and the CSV
// export with its file chooser.
#include "tables_layers/CZynTableLayoutUtil.h"

#include "platform/dom/DomTestUtil.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/layout/LayLayouter.h"
#include "platform/windows/ProcessState.h"
#include "platform/windows/Script.h"

#include "../platform/files/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

using namespace zyntest;

namespace {

// The rows of a row group as "a b(cs2) | c": each TR's cells by text, with their spans.
std::string grid(const Element* section) {
    // Rows are joined with " | " and cells with one blank, so a whole transform can be compared as
    // one short string.
    std::string out;
    for (Node* row = section->getFirstChild(); row; row = row->getNextSibling()) {
        // White space between rows is a text node in the tree and is skipped, as is anything that
        // is not a TR.
        if (!row->isElement() || static_cast<Element*>(row)->getElementID() != EID_TR) continue;
        if (!out.empty()) out += " | ";
        std::string cells;
        for (Node* k = row->getFirstChild(); k; k = k->getNextSibling()) {
            if (!k->isElement()) continue;
            auto* cell = static_cast<Element*>(k);
            if (!cells.empty()) cells += " ";
            cells += u8(cell->getText());
            // The attribute is printed whenever it is there, whatever its value. A transform that
            // left a needless colspan=1 behind would show up as (cs1).
            if (cell->hasAttribute(u"colspan")) cells += "(cs" + u8(cell->getAttribute(u"colspan")) + ")";
            if (cell->hasAttribute(u"rowspan")) cells += "(rs" + u8(cell->getAttribute(u"rowspan")) + ")";
        }
        // A TR without cells prints as "-", so a row that was emptied but not deleted stays
        // visible in the result.
        out += cells.empty() ? "-" : cells;
    }
    return out;
}

DocPtr page(const std::string& body) {
    return parseDoc("<html><head><title>t</title></head><body>" + body + "</body></html>");
}

// Walks the whole document in tree order and returns the first element with this id, or null. The
// fold test relies on the null to see that an element has left the tree.
Element* byId(Document* doc, const char16_t* id) {
    for (Node* n = doc->getFirstChild(); n; n = n->nextInTree(doc))
        if (n->isElement() && static_cast<Element*>(n)->getAttribute(u"id") == id) return static_cast<Element*>(n);
    return nullptr;
}

// The tables in these tests mostly leave out TBODY; the parser supplies it, so it can be found
// here all the same.
Element* tbody(Document* doc, int n = 0) { return nth(doc, EID_TBODY, n); }
// n counts TDs from 0 over the whole document, across row groups and tables, and not within one
// table.
Element* cell(Document* doc, int n) { return nth(doc, EID_TD, n); }

// util is given the layouter's address, so the layouter has to be declared first: members are
// built in the order of declaration and destroyed in reverse. The document must outlive both.
struct Layout {
    explicit Layout(Document* doc) : layouter(doc), util(&layouter, doc) {}
    LayLayouter layouter;
    CZynTableLayoutUtil util;
};

}  // namespace

// Clockwise, column 0 read from the bottom up becomes the first row; counter-clockwise, the last
// column read from the top down does. A 2 by 3 group thus needs a third TR, and a 3 by 1 group
// gives two up. Spans swap direction: with rows "a a b" and "c d e", a turned clockwise fills the
// second place of two rows, hence ROWSPAN 2.
TEST(TableLayoutRotate, TurnsTheRowGroupHoldingTheCell) {
    struct Case {
        const char* name;
        const char* table;
        bool clockwise;
        const char* after;
    } cases[] = {
        {"2 x 3 clockwise: a TR is added, column 0 read bottom to top",
         "<table><tr><td>a</td><td>b</td><td>c</td></tr><tr><td>d</td><td>e</td><td>f</td></tr></table>", true,
         "d a | e b | f c"},
        {"2 x 3 counter-clockwise", "<table><tr><td>a</td><td>b</td><td>c</td></tr><tr><td>d</td><td>e</td><td>f</td></tr></table>",
         false, "c f | b e | a d"},
        {"3 x 1 counter-clockwise: two TRs deleted",
         "<table><tr><td>a</td></tr><tr><td>b</td></tr><tr><td>c</td></tr></table>", false, "a b c"},
        {"3 x 1 clockwise", "<table><tr><td>a</td></tr><tr><td>b</td></tr><tr><td>c</td></tr></table>", true,
         "c b a"},
        {"a COLSPAN 2 comes out as ROWSPAN 2",
         "<table><tr><td colspan=2>a</td><td>b</td></tr><tr><td>c</td><td>d</td><td>e</td></tr></table>", true,
         "c a(rs2) | d | e b"},
        {"a ROWSPAN 2 counter-clockwise comes out as COLSPAN 2",
         "<table><tr><td rowspan=2>a</td><td>b</td></tr><tr><td>c</td></tr></table>", false, "b c | a(cs2)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DocPtr doc = page(c.table);
        Layout l(doc.get());
        // Any element inside the row group will do to pick it. The last argument is false, so the
        // group really is turned and not just tested.
        EXPECT_TRUE(l.util.rotateTable(cell(doc.get(), 0), c.clockwise, false));
        EXPECT_EQ(grid(tbody(doc.get())), c.after);
    }
}

TEST(TableLayoutRotate, RefusalsAndTheTestForm) {
    const char* table = "<table><tr><td>a</td><td>b</td></tr></table>";
    DocPtr doc = page(table);
    Layout l(doc.get());
    // Refusals are checked against the whole source text, which would also show a half-finished
    // change.
    const std::string before = source(doc.get());
    // The test form only tells whether a row group holds the element.
    EXPECT_TRUE(l.util.rotateTable(cell(doc.get(), 0), true, true));
    EXPECT_EQ(source(doc.get()), before);
    // The TABLE itself lies in no row group; nothing outside a table either.
    EXPECT_FALSE(l.util.rotateTable(nth(doc.get(), EID_TABLE), true, false));
    EXPECT_FALSE(l.util.rotateTable(nth(doc.get(), EID_BODY), true, false));
    EXPECT_FALSE(l.util.rotateTable(nullptr, true, true));
    EXPECT_EQ(source(doc.get()), before);

    // A ROWSPAN reaching below the last TR: the matrix has more rows than the group has TRs.
    DocPtr ragged = page("<table><tr><td rowspan=3>a</td><td>b</td></tr><tr><td>c</td></tr></table>");
    Layout r(ragged.get());
    const std::string raggedBefore = source(ragged.get());
    // The ROWSPAN of 3 gives a matrix of three rows over two TRs. The refusal has to come before
    // the first change, as the next check proves.
    EXPECT_FALSE(r.util.rotateTable(cell(ragged.get(), 1), true, false));
    EXPECT_EQ(source(ragged.get()), raggedBefore);
}

TEST(TableLayoutRotate, OnlyTheGroupOfTheCellTurns) {
    DocPtr doc = page("<table><thead><tr><td>h1</td><td>h2</td></tr></thead>"
                      "<tbody><tr><td>a</td><td>b</td></tr></tbody></table>");
    Layout l(doc.get());
    // The TDs of the THEAD count first, so number 2 is the cell holding a. Its one row of two
    // cells becomes two rows, and the heading keeps its shape.
    EXPECT_TRUE(l.util.rotateTable(cell(doc.get(), 2), true, false));
    EXPECT_EQ(grid(nth(doc.get(), EID_THEAD)), "h1 h2");
    EXPECT_EQ(grid(tbody(doc.get())), "a | b");
}

// Spans, white space between the cells and a cell the matrix meets twice: the tree after
// each transform, and undo and redo of it as one step.
TEST(TableLayoutRotate, MixedTableAndItsUndo) {
    // Read as a matrix, the rows are a b b c, then d e f c, then g, a contested place, h i, then j
    // k l m. The contested place is the second of the third row: the COLSPAN of g and the ROWSPAN
    // of e both reach it. Every transform must still put out g and e once each.
    const char* table = "<table><tr> <td>a</td> <td colspan=2>b</td><td rowspan=2>c</td></tr>\n"
                        "<tr><td>d</td><td rowspan=2>e</td><td>f</td></tr>\n"
                        "<tr><td colspan=2>g</td><td>h</td><td>i</td></tr>\n"
                        "<tr><td>j</td><td>k</td><td>l</td><td>m</td></tr></table>";
    struct Case {
        const char* name;
        // rotate chooses the method. For the two mirror cases the second flag is passed on as the
        // left-right choice, so false there means top-bottom.
        bool rotate, clockwise;
        const char* after;
    } cases[] = {
        {"clockwise", true, true, "j g(rs2) d a | k e(cs2) b(rs2) | l h f | m i c(cs2)"},
        {"counter-clockwise", true, false, "c(cs2) i m | b(rs2) f h l | e(cs2) k | a d g(rs2) j"},
        {"left-right", false, true, "c(rs2) b(cs2) a | f e(rs2) d | i h g(cs2) | m l k j"},
        {"top-bottom", false, false, "j k l m | g(cs2) e(rs2) h i | d f c(rs2) | a b(cs2)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DocPtr doc = page(table);
        Layout l(doc.get());
        const std::string before = source(doc.get());
        // Closes the step that building the page may have left open, so that the undo below takes
        // back the transform and nothing before it.
        doc->closeUndoStep();
        EXPECT_TRUE(c.rotate ? l.util.rotateTable(cell(doc.get(), 0), c.clockwise, false)
                             : l.util.mirrorTable(cell(doc.get(), 0), c.clockwise, false));
        EXPECT_EQ(grid(tbody(doc.get())), c.after);
        const std::string after = source(doc.get());
        // Everything the transform did now forms one step. A single undo() must restore the source
        // to the letter, white space between the cells included, and a single redo() must bring
        // the result back.
        doc->closeUndoStep();
        EXPECT_TRUE(doc->undo());
        EXPECT_EQ(source(doc.get()), before);
        EXPECT_TRUE(doc->redo());
        EXPECT_EQ(source(doc.get()), after);
    }
}

// Left-right reverses each row of the matrix and keeps the spans. Top-bottom also has to move
// cells: a ROWSPAN cell must stand in the topmost row it covers. With rows "a b", "a c", "d e"
// reversed to "d e", "a c", "b", the cell a leaves b's TR for c's and goes in front, as column 0
// demands.
TEST(TableLayoutMirror, LeftRightAndTopBottom) {
    struct Case {
        const char* name;
        const char* table;
        bool leftRight;
        const char* after;
    } cases[] = {
        {"left-right reverses each TR", "<table><tr><td>a</td><td>b</td><td>c</td></tr><tr><td>d</td><td>e</td><td>f</td></tr></table>",
         true, "c b a | f e d"},
        {"left-right keeps spans; the ROWSPAN cell ends last",
         "<table><tr><td rowspan=2>a</td><td>b</td></tr><tr><td>c</td></tr></table>", true, "b a(rs2) | c"},
        {"top-bottom reverses the TRs", "<table><tr><td>a</td></tr><tr><td>b</td></tr><tr><td>c</td></tr></table>",
         false, "c | b | a"},
        {"top-bottom moves a ROWSPAN cell into its last row first",
         "<table><tr><td rowspan=2>a</td><td>b</td></tr><tr><td>c</td></tr><tr><td>d</td><td>e</td></tr></table>",
         false, "d e | a(rs2) c | b"},
        {"top-bottom puts the moved cell after its left neighbour",
         "<table><tr><td>a</td><td rowspan=2>b</td></tr><tr><td>c</td></tr></table>", false, "c b(rs2) | a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DocPtr doc = page(c.table);
        Layout l(doc.get());
        // As with rotation, the cell only shows which table is meant, and false asks for the
        // change itself.
        EXPECT_TRUE(l.util.mirrorTable(cell(doc.get(), 0), c.leftRight, false));
        EXPECT_EQ(grid(tbody(doc.get())), c.after);
    }
}

// Unlike rotation, mirroring goes over the row groups of the table and skips those whose spans do
// not fit. One group that fits is enough for true.
TEST(TableLayoutMirror, TestFormAndGroupsThatDoNotQualify) {
    DocPtr doc = page("<table><thead><tr><td rowspan=3>h</td></tr></thead>"
                      "<tbody><tr><td>a</td><td>b</td></tr></tbody></table>");
    Layout l(doc.get());
    const std::string before = source(doc.get());
    // Cell 1 is a, since the heading's only TD is number 0. The test form answers true because the
    // TBODY qualifies, and it changes nothing.
    EXPECT_TRUE(l.util.mirrorTable(cell(doc.get(), 1), true, true));
    EXPECT_EQ(source(doc.get()), before);
    EXPECT_TRUE(l.util.mirrorTable(cell(doc.get(), 1), true, false));
    // The THEAD's ROWSPAN reaches past its only TR: left alone.
    EXPECT_EQ(grid(nth(doc.get(), EID_THEAD)), "h(rs3)");
    EXPECT_EQ(grid(tbody(doc.get())), "b a");

    DocPtr none = page("<table><tr><td rowspan=2>a</td></tr></table>");
    Layout n(none.get());
    const std::string noneBefore = source(none.get());
    // The only group has a ROWSPAN of 2 over one TR, so no group is left to mirror and both forms
    // answer false.
    EXPECT_FALSE(n.util.mirrorTable(cell(none.get(), 0), true, true));
    EXPECT_FALSE(n.util.mirrorTable(cell(none.get(), 0), false, false));
    EXPECT_EQ(source(none.get()), noneBefore);
}

// The size written is the laid-out box less border and padding on both sides: 1 + 2 on each side
// makes 6, so the box of 100 by 30 gives 94 by 24 and the box 150 wide gives 144.
TEST(TableLayoutSizes, FixWritesLaidOutSizesLessTheFrame) {
    DocPtr doc = page("<table border=1 cellpadding=2 width=300 height=90><tr height=40><td width=10>a</td>"
                      "<td>b</td></tr><tr><td colspan=2 width=7 height=8 style=\"display:none\">c</td></tr></table>");
    Layout l(doc.get());
    // The boxes are set by hand, so the expected numbers do not depend on how the engine would lay
    // the table out.
    l.layouter.setNodeRect(cell(doc.get(), 0), CRect(0, 0, 100, 30));
    l.layouter.setNodeRect(cell(doc.get(), 1), CRect(100, 0, 250, 30));
    EXPECT_TRUE(l.util.fixTable(cell(doc.get(), 0)));
    Element* table = nth(doc.get(), EID_TABLE);
    // The sizes on the TABLE and the TR go away; otherwise they would compete with the sizes now
    // fixed on the cells.
    EXPECT_FALSE(table->hasAttribute(u"width"));
    EXPECT_FALSE(table->hasAttribute(u"height"));
    EXPECT_FALSE(nth(doc.get(), EID_TR, 0)->hasAttribute(u"height"));
    EXPECT_EQ(cell(doc.get(), 0)->getAttribute(u"width"), u"94");
    EXPECT_EQ(cell(doc.get(), 0)->getAttribute(u"height"), u"24");
    EXPECT_EQ(cell(doc.get(), 1)->getAttribute(u"width"), u"144");
    // No laid-out box: its sizes stay.
    EXPECT_EQ(cell(doc.get(), 2)->getAttribute(u"width"), u"7");
    EXPECT_EQ(cell(doc.get(), 2)->getAttribute(u"height"), u"8");
    // BODY lies in no table, so there is nothing to fix.
    EXPECT_FALSE(l.util.fixTable(nth(doc.get(), EID_BODY)));
}

TEST(TableLayoutSizes, FixWritesOneWidthPerGridColumn) {
    // Laid out by the engine itself: the cells under the tall one stand in its neighbours'
    // columns, so each column is fixed at one width.
    DocPtr doc = page("<table width=300><tr><td rowspan=2>a</td><td>b</td><td>c</td></tr>"
                      "<tr><td>d</td><td>e</td></tr><tr><td colspan=2>f</td><td>g</td></tr></table>");
    Layout l(doc.get());
    ASSERT_TRUE(l.util.fixTable(cell(doc.get(), 0)));
    // In source order the cells are a, b, c, d, e, f, g. The 300 pixels are shared by three
    // columns of 100, so f with COLSPAN 2 gets 200. The cell a spans two rows of 20 and gets the
    // height 40.
    const char* widths[] = {"100", "100", "100", "100", "100", "200", "100"};
    const char* heights[] = {"40", "20", "20", "20", "20", "20", "20"};
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(u8(cell(doc.get(), i)->getAttribute(u"width")), widths[i]);
        EXPECT_EQ(u8(cell(doc.get(), i)->getAttribute(u"height")), heights[i]);
    }
}

TEST(TableLayoutSizes, FreeRemovesEverySize) {
    DocPtr doc = page("<table width=300 height=90><tr height=40><td width=10 height=5>a</td>"
                      "<td width=\"50%\">b</td></tr></table>");
    Layout l(doc.get());
    // One cell stands for its whole table: sizes vanish from the TABLE, the TR and the other cell
    // too, percentages included.
    EXPECT_TRUE(l.util.freeTable(cell(doc.get(), 1)));
    // Searching the serialized table for the bare words catches the attributes on any element
    // without naming each one.
    const std::string after = source(nth(doc.get(), EID_TABLE));
    EXPECT_EQ(after.find("width"), std::string::npos) << after;
    EXPECT_EQ(after.find("height"), std::string::npos) << after;
    EXPECT_FALSE(l.util.freeTable(nullptr));
}

TEST(TableLayoutAdjust, FoldsTheInnerTableIntoTheOuterCell) {
    DocPtr doc = page("<table id=outer><tr><td>x</td><td id=holder><table id=inner>"
                      "<tr><td>a</td><td>b</td></tr><tr><td>c</td><td>d</td></tr></table></td></tr></table>");
    Layout l(doc.get());
    // Here the TABLE itself is passed. It is looked up again by id afterwards, since it should be
    // gone from the tree and the old pointer is of no use.
    Element* inner = byId(doc.get(), u"inner");
    EXPECT_TRUE(l.util.adjustTable(inner));
    EXPECT_EQ(byId(doc.get(), u"inner"), nullptr);
    EXPECT_EQ(byId(doc.get(), u"holder"), nullptr);
    Element* outer = byId(doc.get(), u"outer");
    // The inner table's two rows replace the holder cell. Its first row joins the outer TR, its
    // second needs a new TR, and x gets ROWSPAN 2 to stay beside both.
    EXPECT_EQ(grid(nth(outer, EID_TBODY)), "x(rs2) a b | c d");
}

TEST(TableLayoutAdjust, RefusesATableOutsideACell) {
    DocPtr doc = page("<div><table><tr><td>a</td></tr></table></div>");
    Layout l(doc.get());
    const std::string before = source(doc.get());
    // The cell does lie in a table, but that table stands in a DIV and not in another table's
    // cell, so there is nothing to fold it into.
    EXPECT_FALSE(l.util.adjustTable(cell(doc.get(), 0)));
    EXPECT_FALSE(l.util.adjustTable(nullptr));
    EXPECT_EQ(source(doc.get()), before);
}

TEST(TableLayoutBlankCells, AddAndRemoveNonBreakingSpaces) {
    // The four cells are: blanks mixed with both spellings of the non-breaking space, a
    // non-breaking space before a letter, no content at all, and a lone blank in a cell spanning
    // two columns.
    DocPtr doc = page("<table><tr><td> &nbsp; &#160; </td><td>&nbsp;x</td><td></td><td colspan=2> </td></tr></table>");
    Layout l(doc.get());
    EXPECT_TRUE(l.util.removeNbspToEmptyCells(cell(doc.get(), 0)));
    // The cell counts as blank because it holds only white space and non-breaking spaces, and it
    // is emptied completely. The next cell holds a letter and so keeps its space.
    EXPECT_FALSE(cell(doc.get(), 0)->hasChildNodes());
    EXPECT_EQ(source(cell(doc.get(), 1)), "<td>&nbsp;x</td>");
    EXPECT_FALSE(cell(doc.get(), 3)->hasChildNodes());
    // Nothing left to empty.
    EXPECT_FALSE(l.util.removeNbspToEmptyCells(cell(doc.get(), 0)));

    EXPECT_TRUE(l.util.addNbspToEmptyCells(cell(doc.get(), 0)));
    EXPECT_EQ(source(cell(doc.get(), 0)), "<td>&nbsp;</td>");
    EXPECT_EQ(source(cell(doc.get(), 1)), "<td>&nbsp;x</td>");
    // The spanning cell got one space, not one per column.
    EXPECT_EQ(source(cell(doc.get(), 3)), "<td colspan=2>&nbsp;</td>");
    // The cells now hold a non-breaking space and no longer count as empty, so a second call finds
    // nothing to fill and answers false.
    EXPECT_FALSE(l.util.addNbspToEmptyCells(cell(doc.get(), 0)));
    EXPECT_FALSE(l.util.addNbspToEmptyCells(nth(doc.get(), EID_BODY)));
}

// Rows are joined by CR LF with none after the last. Each matrix position gives a field, so every
// line has the same number of commas: a cell spanning two columns gives its text and an empty
// field, and a row that is too short is filled up. Commas, quotes and line ends put a field in
// quotes.
TEST(TableLayoutCsv, FieldsFollowRfc4180) {
    struct Case {
        const char* name;
        const char* table;
        const char16_t* csv;
    } cases[] = {
        {"a comma is quoted", "<table><tr><td>a</td><td>b,c</td></tr></table>", u"a,\"b,c\""},
        {"a spanning cell gives one empty field", "<table><tr><td colspan=2>a</td><td>b</td></tr><tr><td>c</td><td>d</td><td>e</td></tr></table>",
         u"a,,b\r\nc,d,e"},
        {"quotes doubled", "<table><tr><td>say \"hi\"</td></tr></table>", u"\"say \"\"hi\"\"\""},
        {"a line end in the source is quoted", "<table><tr><td>a\nb</td><td>c</td></tr></table>", u"\"a\nb\",c"},
        {"a missing position keeps its separator", "<table><tr><td>a</td></tr><tr><td>b</td><td>c</td></tr></table>",
         u"a,\r\nb,c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DocPtr doc = page(c.table);
        Layout l(doc.get());
        // The cell only names the table; the text covers all of it.
        EXPECT_EQ(l.util.getCsvText(cell(doc.get(), 0)), CString(c.csv));
    }
}

class TableCsvExport : public ::testing::Test {
protected:
    void SetUp() override {
        // The scripted dialogs are shared by the whole process. An answer left over from another
        // test would be taken by the next file chooser, so everything is cleared before each test.
        ZynProcessState::resetAll();
        ZynScript::ui().clear();
    }
    void TearDown() override { ZynProcessState::resetAll(); }
    static std::string read(const std::string& path) {
        // Opened as binary so that zero bytes and line ends arrive unchanged. A file that cannot
        // be opened reads as an empty string.
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    TempFolder folder;
};

TEST_F(TableCsvExport, WritesUtf16LittleEndianWithoutMark) {
    // The second cell is one character outside ASCII, given as UTF-8 bytes, so the test can tell
    // the byte order and the width of the characters written.
    DocPtr doc = page("<table><tr><td>a</td><td>\xE3\x81\x82</td></tr></table>");
    Layout l(doc.get());
    // The answer has to be queued before the export, which opens the file chooser and takes it
    // from there.
    ZynScript::ui().queueDialog(IDOK, {{u"path", folder / "out.csv"}});
    EXPECT_TRUE(l.util.TableToCsv(cell(doc.get(), 0)));
    ASSERT_EQ(ZynScript::ui().dialogs().GetSize(), 1);
    EXPECT_EQ(ZynScript::ui().dialogs()[0].kind, CString(u"file-save"));
    EXPECT_EQ(ZynScript::ui().dialogs()[0].in.at(u"defaultExtension"), CString(u"csv"));
    // Three characters make six bytes, low byte first: 61 00, 2C 00, 42 30 for U+3042. The file
    // starts with the text and no byte order mark. The length 6 is given because the literal holds
    // zero bytes that would otherwise end it early.
    EXPECT_EQ(read(folder.native("out.csv")), std::string("a\0,\0\x42\x30", 6));
}

TEST_F(TableCsvExport, CancelEmptyTableAndFailedWriteAnswerFalse) {
    // Cell 0 belongs to the table with text, cell 1 to the second table, whose only cell is empty.
    DocPtr doc = page("<table><tr><td>a</td></tr></table><table><tr><td></td></tr></table>");
    Layout l(doc.get());
    // Cancelled: nothing written.
    ZynScript::ui().queueDialog(IDCANCEL, {{u"path", folder / "c.csv"}});
    EXPECT_FALSE(l.util.TableToCsv(cell(doc.get(), 0)));
    EXPECT_FALSE(std::filesystem::exists(folder.native("c.csv")));
    // A table without text: no chooser.
    ZynScript::ui().clear();
    EXPECT_FALSE(l.util.TableToCsv(cell(doc.get(), 1)));
    // The recorded dialogs were cleared just before, so a count of 0 means that the export gave up
    // before asking for a file name.
    EXPECT_EQ(ZynScript::ui().dialogs().GetSize(), 0);
    // A folder that is not there.
    ZynScript::ui().queueDialog(IDOK, {{u"path", folder / "missing/x.csv"}});
    EXPECT_FALSE(l.util.TableToCsv(cell(doc.get(), 0)));
    // A folder where the file should go: refused, the folder and its content stay.
    folder.write("taken.csv/keep.txt", "old");
    ZynScript::ui().queueDialog(IDOK, {{u"path", folder / "taken.csv"}});
    EXPECT_FALSE(l.util.TableToCsv(cell(doc.get(), 0)));
    // Reading the old text back shows that the failed write did not replace or clear the folder
    // that has the chosen name.
    EXPECT_EQ(read(folder.native("taken.csv/keep.txt")), "old");
}
