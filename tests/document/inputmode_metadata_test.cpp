// The input-mode META content: parsing, the mode values, the page size and writing back.
#include "editing/InputModeMetaData.h"

#include "platform/dom/DomTestUtil.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using zyntest::u16;
using zyntest::u8;

// One row holds a content string, the expected result of parse and the state expected afterwards,
// which is checked for failed parses too. A width or height of -1 means that none was given.
struct ParseCase {
    const char* content;
    bool ok;
    int mode;
    const char* modeText;
    int width;
    int height;
};

TEST(InputModeMetaData, ParsesContents) {
    // A failed parse keeps what it read before the fault: "mode/flm; pagewidth=800; pageheight"
    // returns false but leaves width 800. Names are matched with case, so "MODE/FLM" gets mode 1
    // like any other unknown type. Quotes stay in the value, so "800" in quotes reads as 0, not as
    // -1. Of two equal keys the later one wins.
    const ParseCase cases[] = {
        {"", true, 1, "mode/bsm", -1, -1},
        {" \t\r\n ", true, 1, "mode/bsm", -1, -1},
        {"mode/flm; pagewidth=800; pageheight=600", true, 2, "mode/flm", 800, 600},
        {"mode/flm;pagewidth=800;pageheight=600", true, 2, "mode/flm", 800, 600},
        {"  mode / flm ;  pagewidth = 800 ", true, 2, "mode/flm", 800, -1},
        {"mode/flm;", true, 2, "mode/flm", -1, -1},
        {"mode/flm; key", false, 2, "mode/flm", -1, -1},
        {"mode/flm; key value", false, 2, "mode/flm", -1, -1},
        {"mode/flm pagewidth=800", false, 2, "mode/flm", -1, -1},
        {"mode/flm; pagewidth=800; pageheight", false, 2, "mode/flm", 800, -1},
        {"mode/flm; pagewidth=", false, 2, "mode/flm", -1, -1},
        {"mode/flm; pagewidth=\"800\"", true, 2, "mode/flm", 0, -1},
        {"mode/flm; pagewidth=\"8 0", true, 2, "mode/flm", 0, -1},
        {"mode/flm; pagewidth=800; pagewidth=1024", true, 2, "mode/flm", 1024, -1},
        {"MODE/FLM", true, 1, "MODE/FLM", -1, -1},
        {"mode/undef", true, 0, "mode/undef", -1, -1},
        {"mode/bsm", true, 1, "mode/bsm", -1, -1},
        {"text/html; charset=UTF-8", true, 1, "text/html", -1, -1},
        {"mode", false, 0, "mode/undef", -1, -1},
        {"mode/", false, 0, "mode/undef", -1, -1},
        {"mode;flm", false, 0, "mode/undef", -1, -1},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.content);
        // Each row gets a new object, so a row that stops early shows the starting values and not
        // those of the row before.
        CInputModeMetaData data;
        EXPECT_EQ(data.parse(u16(c.content).c_str()), c.ok);
        EXPECT_EQ(data.getMode(), c.mode);
        EXPECT_EQ(u8(data.getModeText().str()), c.modeText);
        EXPECT_EQ(data.getPageWidth(), c.width);
        EXPECT_EQ(data.getPageHeight(), c.height);
    }
}

TEST(InputModeMetaData, NullContentIsTheStandardMode) {
    CInputModeMetaData data;
    EXPECT_EQ(data.getMode(), 0);  // a new object is undefined
    // Null is accepted like an empty string and moves the mode from undefined to standard.
    EXPECT_TRUE(data.parse(nullptr));
    EXPECT_EQ(data.getMode(), 1);
}

TEST(InputModeMetaData, ParseStartsAfresh) {
    CInputModeMetaData data;
    // This leaves a mode, a page width and an unknown parameter behind, and the second parse has
    // to clear all three.
    ASSERT_TRUE(data.parse(u"mode/flm; pagewidth=800; extra=1"));
    ASSERT_TRUE(data.parse(u"mode/undef"));
    EXPECT_EQ(data.getPageWidth(), -1);
    EXPECT_TRUE(data.getParam(u"extra").IsEmpty());
    EXPECT_EQ(data.getMode(), 0);
}

TEST(InputModeMetaData, WritesFreeLayoutBackAsRead) {
    const char* same[] = {
        "mode/flm",
        "mode/flm; pagewidth=800; pageheight=600",
        "mode/flm; pagewidth=800",
        "mode/flm; pageheight=600",
    };
    for (const char* text : same) {
        CInputModeMetaData data;
        ASSERT_TRUE(data.parse(u16(text).c_str()));
        // The old text shows that write replaces the string it is given and does not append to it.
        CString out(u"stale");
        data.write(out);
        EXPECT_EQ(u8(out.str()), text);
    }
}

TEST(InputModeMetaData, PageSizeIsWrittenFirstThenOtherParameters) {
    CInputModeMetaData data;
    // The size comes last and in reverse order here, so output in the order read would fail the
    // check below.
    ASSERT_TRUE(data.parse(u"mode/flm; grid=10; pageheight=600; pagewidth=800"));
    CString out;
    data.write(out);
    EXPECT_EQ(u8(out.str()), "mode/flm; pagewidth=800; pageheight=600; grid=10");
}

TEST(InputModeMetaData, AQuotedValueLeftOpenIsClosedWhenWritten) {
    // Read to the end of the content; written closed, so the parameter after it stays apart.
    CInputModeMetaData data;
    ASSERT_TRUE(data.parse(u"mode/flm; pagewidth=\"8 0"));
    // The height adds a parameter after the open value. With the quote still open, a later parse
    // would swallow "; pageheight=600" as part of the width.
    data.setPageHeight(600);
    CString out;
    data.write(out);
    EXPECT_EQ(u8(out.str()), "mode/flm; pagewidth=\"8 0\"; pageheight=600");
    CInputModeMetaData again;
    ASSERT_TRUE(again.parse(out.GetString()));
    EXPECT_EQ(again.getPageHeight(), 600);
    // The quotes are stored as part of the value, which is why it can be written back unchanged.
    EXPECT_EQ(u8(again.getParam(u"pagewidth").str()), "\"8 0\"");
}

TEST(InputModeMetaData, WriteFollowsTheMode) {
    struct Case {
        unsigned mode;
        const char* written;
    } const cases[] = {
        {0, "mode/undef"},
        {1, ""},
        {2, "mode/flm; pagewidth=800"},
        {3, "mode/undef"},
        {4, "text/plain"},  // out of range: the mode stays; a standard-like mode writes nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        CInputModeMetaData data;
        // An unknown type starts as mode 1 but still keeps its parameters, so the width can
        // reappear once mode 2 is set.
        ASSERT_TRUE(data.parse(u"text/plain; pagewidth=800"));
        // Modes 0 and 3 both write "mode/undef" without the width, and mode 1 writes nothing at
        // all.
        data.setMode(c.mode);
        CString out;
        data.write(out);
        // For this row the written field holds the expected mode text, not the output, which must
        // be empty.
        if (c.mode == 4) {
            EXPECT_EQ(u8(data.getModeText().str()), c.written);
            EXPECT_TRUE(out.IsEmpty());
        } else {
            EXPECT_EQ(u8(out.str()), c.written);
        }
    }
}

TEST(InputModeMetaData, PageSizeSettersStoreOrRemove) {
    CInputModeMetaData data;
    // Parameters are written only in free layout, so without this mode the sizes would not reach
    // the output.
    data.setMode(2);
    data.setPageWidth(1024);
    data.setPageHeight(768);
    CString out;
    data.write(out);
    EXPECT_EQ(u8(out.str()), "mode/flm; pagewidth=1024; pageheight=768");
    // Zero and negative sizes remove the parameter, so the getters go back to -1 and do not return
    // the number passed in.
    data.setPageWidth(0);
    data.setPageHeight(-5);
    EXPECT_EQ(data.getPageWidth(), -1);
    EXPECT_EQ(data.getPageHeight(), -1);
    data.write(out);
    EXPECT_EQ(u8(out.str()), "mode/flm");
}

TEST(InputModeMetaData, ParametersAreKeyedWithCaseAndNeverEmpty) {
    CInputModeMetaData data;
    data.setParam(u"pagewidth", u"800");
    // The second key differs only in case and must neither overwrite the first nor be found in its
    // place.
    data.setParam(u"PageWidth", u"1");
    EXPECT_EQ(u8(data.getParam(u"pagewidth").str()), "800");
    EXPECT_EQ(u8(data.getParam(u"PageWidth").str()), "1");
    // An empty value deletes the entry, so the width reads as -1, not given, and not as the 0 of a
    // value that is no number.
    data.setParam(u"pagewidth", u"");
    EXPECT_TRUE(data.getParam(u"pagewidth").IsEmpty());
    EXPECT_EQ(data.getPageWidth(), -1);
    data.setParam(nullptr, u"x");  // ignored
    data.setParam(u"", u"x");
    EXPECT_TRUE(data.getParam(u"").IsEmpty());
    // The key spelled "PageWidth" is still set at this point, so its absence afterwards is the
    // work of reset.
    data.reset();
    EXPECT_TRUE(data.getParam(u"PageWidth").IsEmpty());
    EXPECT_EQ(data.getMode(), 0);
}

}  // namespace
