// Tab and CSV text as tables: WStrBuilder, Tab2html, Csv2html and the table insertions of
// CZynFileInsert.
#include "insertion/Csv2html.h"
#include "insertion/Tab2html.h"
#include "insertion/WStrBuilder.h"
#include "insertion/ZynFileInsert.h"
#include "platform/site/FileProperty.h"
#include "platform/site/UrlManSiteAdapter.h"
#include "platform/toolkit/Engineers.h"
#include "platform/windows/Services.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Takes ownership of the array a converter returns, so it is freed even when the expectation that
// uses it fails. A null result becomes "(null)", which shows up as an ordinary mismatch instead of
// a crash in the string constructor.
std::u16string taken(char16_t* text) {
    std::unique_ptr<char16_t[]> owned(text);
    return owned ? std::u16string(owned.get()) : std::u16string(u"(null)");
}

std::vector<std::u16string> itemsOf(const CStringList& list) {
    std::vector<std::u16string> items;
    for (POSITION pos = list.GetHeadPosition(); pos;) items.push_back(list.GetNext(pos).str());
    return items;
}

// One flag drives both the tag case and the attribute case. Border and TBODY are off and number
// alignment is on, so a plain text cell gives just the TABLE, TR and TD lines that row() wraps
// around its cells.
std::u16string csv(const char16_t* text, bool upper = true) {
    Csv2html converter;
    return taken(converter.convert_mem(text, upper, upper, false, false, true));
}

// The cells of a one-row CSV table without border, TBODY or alignment.
std::u16string row(const std::u16string& cells) {
    return u"<TABLE>\r\n  <TR>\r\n" + cells + u"  </TR>\r\n</TABLE>\r\n";
}

TEST(WStrBuilder, GrowsByDoublingAndHandsItsBufferOver) {
    WStrBuilder builder;
    // The capacity counts the terminating NUL. 255 characters plus the NUL fill 256 exactly, and
    // one more character needs 257 and doubles the buffer to 512. Appending 1000 to those 256
    // characters needs 1257, so the capacity passes 1024 and ends at 2048.
    EXPECT_EQ(builder.getCapacity(), 256);
    EXPECT_EQ(std::u16string(builder.get()), u"");
    builder.append(std::u16string(255, u'a').c_str());
    EXPECT_EQ(builder.getCapacity(), 256);  // 255 characters and the NUL
    builder.appendChar(u'b');
    EXPECT_EQ(builder.getCapacity(), 512);
    builder.append(std::u16string(1000, u'c').c_str());
    EXPECT_EQ(builder.getCapacity(), 2048);
    EXPECT_EQ(builder.length(), 1256u);

    // take() passes the buffer to the caller, who must free it with delete[]. Afterwards get()
    // still gives an empty string, not null, and the next append starts a fresh buffer that holds
    // none of the old text.
    std::unique_ptr<char16_t[]> text(builder.take());
    EXPECT_EQ(std::u16string(text.get()).size(), 1256u);
    EXPECT_EQ(std::u16string(builder.get()), u"");  // left without a buffer
    builder.append(u"again");
    EXPECT_EQ(std::u16string(builder.get()), u"again");
}

TEST(Tab2html, TabTextHasTheSameTabsOnEveryLine) {
    // A text counts as tab text when its lines all hold the same number of tabs and that number is
    // not zero. Bare line feeds at the end are ignored, but a blank line ended by CR LF counts as
    // a line with 0 tabs and spoils the match.
    struct Case {
        const char16_t* text;
        bool tab;
    } cases[] = {
        {u"a\tb\r\nc\td\r\n", true},
        {u"a\tb\nc\td\n\n\n", true},       // trailing bare line feeds
        {u"a\tb\r\nc\td\r\n\r\n", false},  // a trailing blank line ended by CR LF
        {u"a\tb\n\nc\td", false},          // an empty line inside
        {u"a\tb\nc\td\ne\tf\tg", false},   // 1, 1 and 2 tabs
        {u"a\t\tb\r\nc\t\td\r\ne\t\t\tf", false},
        {u"ab\ncd", false},
        {u"", false},
        {nullptr, false},
    };
    for (const Case& c : cases) {
        // The null case gets its own label, so the trace does not depend on how a CString built
        // from null behaves.
        SCOPED_TRACE(c.text ? std::string(CString(c.text).toUtf8()) : std::string("null"));
        EXPECT_EQ(Tab2html::isTabText(c.text), c.tab);
    }
}

TEST(Tab2html, TableHasUpperCaseTagsAndNoLastEmptyCell) {
    Tab2html converter;
    // The second line ends with a tab, and the empty cell after it is dropped, which leaves one
    // cell in that row. Rows are opened with TR and not closed, and lines end in a bare LF, unlike
    // the CSV tables, which close their rows and use CR LF.
    EXPECT_EQ(taken(converter.convert_mem(u"12\tab\n-3.5\t\n", false)),
              u"<TABLE border=\"1\">\n  <TR>\n    <TD align=\"right\">12</TD>\n    <TD>ab</TD>\n"
              u"  <TR>\n    <TD align=\"right\">-3.5</TD>\n</TABLE>\n");
    // The tag case option is switched on to show that this converter does not follow it: the
    // expected tags stay in upper case and the attribute in lower case.
    COptionEngineer::install().lowerCaseTags = 1;
    Tab2html second;
    // Empty cells at the start and in the middle are kept; just the last one of a line is left
    // out. The line splits into an empty cell, x<y, another empty cell and z, which makes four
    // TDs.
    EXPECT_EQ(taken(second.convert_mem(u"\tx<y\t\tz\r\n", true)),
              u"<TABLE border=\"1\">\n  <TR>\n    <TD></TD>\n    <TD>x&lt;y</TD>\n    <TD></TD>\n"
              u"    <TD>z</TD>\n</TABLE>\n");
}

TEST(Tab2html, TextThatIsNoTabTextComesBackUnlessForced) {
    Tab2html converter;
    // The text comes back exactly as given, with the < unescaped, so a caller cannot take the
    // result for markup without knowing whether a table was made.
    EXPECT_EQ(taken(converter.convert_mem(u"a<b\nc", false)), u"a<b\nc");
    Tab2html forced;
    // Forcing the conversion makes each line a row of one cell, now escaped. The empty line in the
    // middle makes no row, so two TRs come out of three lines.
    EXPECT_EQ(taken(forced.convert_mem(u"a<b\n\nc", true)),
              u"<TABLE border=\"1\">\n  <TR>\n    <TD>a&lt;b</TD>\n  <TR>\n    <TD>c</TD>\n</TABLE>\n");
}

TEST(TableText, NumberCells) {
    // The check goes by the characters and does not parse a value, so 0.5.5 passes. One sign or
    // currency mark may lead, commas and points may stand among the digits, and one percent sign
    // may end the cell. The backslash literal is a single backslash before the 5.
    for (const char16_t* cell : {u"12", u"-3.5", u"1,000", u"50%", u"$7", u"+1", u"\\5", u"0.5.5"}) {
        SCOPED_TRACE(CString(cell).toUtf8());
        EXPECT_TRUE(Tab2html::isNumber(cell));
        EXPECT_TRUE(Csv2html::isNumber(cell));
    }
    // These break the pattern by position or repetition: a percent sign in front or followed by
    // more text, a doubled mark, a space between digits, a letter, or no digit at all.
    for (const char16_t* cell : {u"5%x", u"%5", u"a1", u"", u"-", u"$$7", u"1%%", u"1 2"}) {
        SCOPED_TRACE(CString(cell).toUtf8());
        EXPECT_FALSE(Tab2html::isNumber(cell));
        EXPECT_FALSE(Csv2html::isNumber(cell));
    }
    EXPECT_FALSE(Csv2html::isNumber(nullptr));
}

TEST(TableText, LineEscaping) {
    // The count is the number of characters to read, so it must cover both quotes of a pair: x""y
    // needs 4. A pair collapses to one &quot; when something stands before and after it within the
    // count. At either end of the line it is kept as it is, since there it may be the quotes
    // around a field.
    struct Case {
        const char16_t* line;
        int count;
        const char16_t* expected;
    } cases[] = {
        {u"a<b>&c", 6, u"a&lt;b&gt;&amp;c"},
        {u"a\nb", 3, u"a<BR>b"},
        {u"x\"\"y", 4, u"x&quot;y"},     // a pair in the middle
        {u"\"\"y", 3, u"\"\"y"},          // a pair starting the line
        {u"x\"\"", 3, u"x\"\""},          // a pair ending the line
        {u"x\"y", 3, u"x\"y"},            // a single quote
        {u"abcdef", 3, u"abc"},           // only count characters
        {u"ab\0cd", 5, u"ab"},            // a NUL ends early
    };
    // Both converters must give the same result for each line, so a change to one escapeLine has
    // to be made in the other as well.
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.expected).toUtf8());
        EXPECT_EQ(taken(Csv2html::escapeLine(c.line, c.count)), c.expected);
        EXPECT_EQ(taken(Tab2html::escapeLine(c.line, c.count)), c.expected);
    }
}

TEST(Csv2html, TableWithBorderTbodyAndNumbers) {
    Csv2html upper;
    // The comma at the end of the first line opens no third cell. The blank line after it still
    // makes a row, one without cells. The first two flags choose the case of tags and attributes
    // separately, and the last one turns on right alignment of numbers.
    EXPECT_EQ(taken(upper.convert_mem(u"1,x,\r\n\r\n", true, true, true, true, true)),
              u"<TABLE BORDER=\"1\">\r\n<TBODY>\r\n  <TR>\r\n    <TD ALIGN=\"right\">1</TD>\r\n"
              u"    <TD>x</TD>\r\n  </TR>\r\n  <TR>\r\n  </TR>\r\n</TBODY>\r\n</TABLE>\r\n");
    Csv2html lower;
    EXPECT_EQ(taken(lower.convert_mem(u"1,x,\r\n\r\n", false, false, true, true, true)),
              u"<table border=\"1\">\r\n<tbody>\r\n  <tr>\r\n    <td align=\"right\">1</td>\r\n"
              u"    <td>x</td>\r\n  </tr>\r\n  <tr>\r\n  </tr>\r\n</tbody>\r\n</table>\r\n");
    // With the last flag off a number is written like any other cell, without ALIGN.
    Csv2html plain;
    EXPECT_EQ(taken(plain.convert_mem(u"1", true, true, false, false, false)),
              row(u"    <TD>1</TD>\r\n"));
}

TEST(Csv2html, Fields) {
    // Quotes around a field are removed and a doubled quote inside stands for one, so the four
    // quotes in a,"""" leave a single &quot;. Text after a closing quote joins the same field
    // until the next comma. A quote that is never closed makes the following comma part of the
    // field.
    struct Case {
        const char* name;
        const char16_t* line;
        const char16_t* cells;
    } cases[] = {
        {"markup escaped", u"a<b,c&d", u"    <TD>a&lt;b</TD>\r\n    <TD>c&amp;d</TD>\r\n"},
        {"empty first and middle fields", u",a,,b", u"    <TD></TD>\r\n    <TD>a</TD>\r\n    <TD></TD>\r\n    <TD>b</TD>\r\n"},
        {"empty quoted field in the middle", u"a,\"\",b", u"    <TD>a</TD>\r\n    <TD></TD>\r\n    <TD>b</TD>\r\n"},
        {"empty quoted field first", u"\"\",b", u"    <TD></TD>\r\n    <TD>b</TD>\r\n"},
        {"quoted field of one quote at the end", u"a,\"\"\"\"", u"    <TD>a</TD>\r\n    <TD>&quot;</TD>\r\n"},
        {"doubled quotes inside", u"\"say \"\"hi\"\"\"", u"    <TD>say &quot;hi&quot;</TD>\r\n"},
        {"comma inside quotes", u"\"a,b\",c", u"    <TD>a,b</TD>\r\n    <TD>c</TD>\r\n"},
        {"text after the closing quote", u"\"a\"b<,c", u"    <TD>ab&lt;</TD>\r\n    <TD>c</TD>\r\n"},
        {"quote never closed", u"\"a,b", u"    <TD>a,b</TD>\r\n"},
        {"pair inside an unquoted field", u"x\"\"y,z", u"    <TD>x&quot;y</TD>\r\n    <TD>z</TD>\r\n"},
        {"number in quotes", u"\"1,000\"", u"    <TD ALIGN=\"right\">1,000</TD>\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(csv(c.line), row(c.cells));
    }
}

TEST(Csv2html, LineEnds) {
    const std::u16string threeRows = u"<TABLE>\r\n  <TR>\r\n    <TD>a</TD>\r\n  </TR>\r\n  <TR>\r\n    <TD>b</TD>\r\n"
                                     u"  </TR>\r\n  <TR>\r\n    <TD>c</TD>\r\n  </TR>\r\n</TABLE>\r\n";
    EXPECT_EQ(csv(u"a\rb\rc"), threeRows);      // bare CR: no character of the next line lost
    EXPECT_EQ(csv(u"a\r\nb\r\nc\r\n"), threeRows);
    EXPECT_EQ(csv(u"a\nb\nc\n"), threeRows);
    // In this text the CR ends the row, so the LF in front of it is content of the first field and
    // becomes a BR. The result has two rows, not three.
    EXPECT_EQ(csv(u"a\nb\rc"), u"<TABLE>\r\n  <TR>\r\n    <TD>a<BR>b</TD>\r\n  </TR>\r\n  <TR>\r\n    <TD>c</TD>\r\n"
                               u"  </TR>\r\n</TABLE>\r\n");
    // Empty text and null both give a table without rows, not a null result.
    EXPECT_EQ(csv(u""), u"<TABLE>\r\n</TABLE>\r\n");
    EXPECT_EQ(csv(nullptr), u"<TABLE>\r\n</TABLE>\r\n");
}

TEST(Csv2html, TextItemsLeaveEmptyFieldsOutAndKeepPlainQuotes) {
    CStringList items;
    // Six fields are read and four are kept: the unquoted empty one and the quoted empty one are
    // both skipped. Markup is still escaped here, but a doubled quote becomes a plain quote
    // character and not &quot;.
    EXPECT_EQ(Csv2html::getTextItem(u"a,,b\r\n\"say \"\"hi\"\"\",\"\"\r\nc<d", items), 4);
    EXPECT_EQ(itemsOf(items), (std::vector<std::u16string>{u"a", u"b", u"say \"hi\"", u"c&lt;d"}));
}

class TableFiles : public testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name go into the folder name, so tests that run at the same
        // time do not share files.
        dir_ = fs::temp_directory_path() /
               ("zyn_tabletext_" + std::to_string(::getpid()) + "_" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ignored;
        // The overload with an error code does not throw, so a folder that cannot be removed does
        // not fail the test.
        fs::remove_all(dir_, ignored);
    }
    CString write(const std::string& name, const std::string& bytes) {
        const fs::path path = dir_ / name;
        // Binary mode keeps CR LF and LF exactly as the test wrote them. The stream is a temporary
        // that closes at the end of this statement, so the bytes are in the file before its path
        // is returned.
        std::ofstream(path, std::ios::binary) << bytes;
        return CString::fromUtf8(path.string());
    }

    // Must stay declared before insert_, which is constructed from it; members are built in the
    // order of their declaration.
    CZynUrlManSiteAdapter adapter_;
    CZynFileInsert insert_{adapter_, nullptr};
    fs::path dir_;
};

TEST_F(TableFiles, FileItems) {
    Csv2html converter;
    CStringList items;
    // This old entry must be gone after the call: the list is emptied before it is filled, not
    // appended to.
    items.AddTail(CString(u"old"));
    EXPECT_EQ(converter.getFileItem(write("k.csv", "a,,b\r\nc"), items), 3);
    EXPECT_EQ(itemsOf(items), (std::vector<std::u16string>{u"a", u"b", u"c"}));
    // Japanese keywords in UTF-8 are found whatever the system code page.
    EXPECT_EQ(converter.getFileItem(write("j.csv", "春,夏,秋,冬\r\n桜の花,紅葉\r\n"), items), 6);
    EXPECT_EQ(itemsOf(items).back(), u"紅葉");
    // A file that cannot be opened gives 0 and also clears the six items of the call before.
    EXPECT_EQ(converter.getFileItem(CString::fromUtf8((dir_ / "missing.csv").string()), items), 0);
    EXPECT_EQ(items.GetCount(), 0);
    EXPECT_EQ(converter.getFileItem(CString::fromUtf8(dir_.string()), items), 0);  // a folder
}

TEST_F(TableFiles, CsvFileTakesTheCaseOptions) {
    FileProperty file(nullptr, write("t.csv", "1,<x>\r\n"));
    CString out;
    // The flags are not in the order of convert_mem: the first of the three turns on TBODY here.
    // The case is not a parameter but comes from the options, upper case for this call and lower
    // case once both options are set below.
    EXPECT_EQ(insert_.csv_insert_file(&file, out, false, true, true), 1);
    EXPECT_EQ(out.str(), u"<TABLE BORDER=\"1\">\r\n  <TR>\r\n    <TD ALIGN=\"right\">1</TD>\r\n"
                         u"    <TD>&lt;x&gt;</TD>\r\n  </TR>\r\n</TABLE>\r\n");
    COptionEngineer& options = COptionEngineer::install();
    options.lowerCaseTags = 1;
    options.lowerCaseAttributes = 1;
    EXPECT_EQ(insert_.csv_insert_file(&file, out, true, false, false), 1);
    EXPECT_EQ(out.str(), u"<table>\r\n<tbody>\r\n  <tr>\r\n    <td>1</td>\r\n    <td>&lt;x&gt;</td>\r\n"
                         u"  </tr>\r\n</tbody>\r\n</table>\r\n");
    FileProperty missing(nullptr, CString::fromUtf8((dir_ / "none.csv").string()));
    // A failed call empties the output, so the table from the call before cannot be inserted by
    // mistake.
    EXPECT_EQ(insert_.csv_insert_file(&missing, out, true, true, true), 0);
    EXPECT_TRUE(out.IsEmpty());
    EXPECT_EQ(insert_.csv_insert_file(nullptr, out, true, true, true), 0);
    // Successful and failed calls alike must leave the wait cursor count balanced.
    EXPECT_EQ(ZynPlatform::waitCursorDepth(), 0);
}

TEST_F(TableFiles, TabFileIsReadRaw) {
    FileProperty tabs(nullptr, write("t.txt", "a\t1\r\n"));
    FileProperty prose(nullptr, write("p.txt", "a < b"));
    CString out;
    EXPECT_EQ(insert_.tab_insert_file(&tabs, out, true), 1);
    EXPECT_EQ(out.str(), u"<TABLE border=\"1\">\n  <TR>\n    <TD>a</TD>\n    <TD align=\"right\">1</TD>\n</TABLE>\n");
    // A return of 1 does not mean that a table was made: prose also gives 1, with its own text as
    // the output.
    EXPECT_EQ(insert_.tab_insert_file(&prose, out, false), 1);
    EXPECT_EQ(out.str(), u"a < b");  // handed back unchanged and unescaped
    EXPECT_EQ(insert_.tab_insert_file(nullptr, out, true), 0);
    EXPECT_TRUE(out.IsEmpty());
}

TEST_F(TableFiles, PastedTabText) {
    CString out;
    EXPECT_EQ(insert_.tab_insert_mem(u"a\tb\r\nc\td\r\n", out), 1);
    EXPECT_EQ(out.str(), u"<TABLE border=\"1\">\n  <TR>\n    <TD>a</TD>\n    <TD>b</TD>\n  <TR>\n    <TD>c</TD>\n"
                         u"    <TD>d</TD>\n</TABLE>\n");
    // A return of 0 has two forms. A single line leaves its escaped text in the output, ready to
    // insert as text, while several lines with uneven tab counts, such as 2, 2 and 3, or with a
    // blank line between them leave it empty.
    EXPECT_EQ(insert_.tab_insert_mem(u"a\tb<c", out), 0);  // one line: no table
    EXPECT_EQ(out, CString(u"a\tb&lt;c"));
    EXPECT_EQ(insert_.tab_insert_mem(u"a\t\tb\r\nc\t\td\r\ne\t\t\tf", out), 0);
    EXPECT_TRUE(out.IsEmpty());
    EXPECT_EQ(insert_.tab_insert_mem(u"a\tb\r\n\r\nc\td", out), 0);
    EXPECT_TRUE(out.IsEmpty());
}

}  // namespace
