// Finding, quoting and removing function calls in script text.
#include "platform/scriptdata/ScriptCalls.h"

#include <gtest/gtest.h>

#include <vector>

using namespace zynscr;

TEST(ScriptCalls, FindsCompleteCallsAndSkipsStringsCommentsMembersAndDefinitions) {
    // Only two places are complete calls of f: the second line and the spaced one with 'w'. The
    // rest are decoys: a definition, a string, two comments, a member call, the longer name ff,
    // and a call that never closes.
    std::u16string text =
        u"function f(a, b) { }\n"
        u"f('x', \"y,z\", [1, 2]);\n"
        u"var s = 'f(1)'; // f(2)\n"
        u"/* f(3) */ obj.f(4); ff(5); f ( 'w' ) ;\n"
        u"f('unterminated'";
    std::vector<ScriptCall> calls = findCalls(text, u"f");
    ASSERT_EQ(calls.size(), 2u);
    ASSERT_EQ(calls[0].args.size(), 3u);
    // Arguments are raw source text, quotes included. Commas inside a string or brackets do not
    // split, so "y,z" and [1, 2] stay whole and the count is three.
    EXPECT_EQ(calls[0].args[0], u"'x'");
    EXPECT_EQ(calls[0].args[1], u"\"y,z\"");
    EXPECT_EQ(calls[0].args[2], u"[1, 2]");
    // The range is half open: end lies just past the closing parenthesis, and the semicolon is not
    // part of the call.
    EXPECT_EQ(text.substr(calls[0].begin, calls[0].end - calls[0].begin), u"f('x', \"y,z\", [1, 2])");
    ASSERT_EQ(calls[1].args.size(), 1u);
    EXPECT_EQ(calls[1].args[0], u"'w'");

    // Empty parentheses give a call with no arguments, not one with a single empty argument.
    EXPECT_TRUE(findCalls(u"f()", u"f").at(0).args.empty());
    EXPECT_TRUE(findCalls(u"f(1", u"f").empty());
    EXPECT_TRUE(findCalls(u"f(1]", u"f").empty());
}

TEST(ScriptCalls, TemplateLiteralsAreSkippedWithTheirScriptParts) {
    struct Case {
        const char* name;
        std::u16string text;
        // The position just past the literal. In `a${f(';')}b` the closing backtick is at 12, so
        // 13. An unterminated template runs to the end of the text, while a quoted string stops on
        // the line end itself, at 2.
        std::size_t end;  // skipLiteral from position 0
    } cases[] = {
        {"plain", u"`a;b` x", 5},
        {"escaped backtick", u"`a\\`b` x", 6},
        {"over lines", u"`a\nb` x", 5},
        {"script part", u"`a${f(';')}b` x", 13},
        {"braces in the script part", u"`${{a: '}'}.a}` x", 15},
        {"template in the script part", u"`${`in${x}`}` x", 13},
        {"comment in the script part", u"`${x /* } ` */}` x", 16},
        {"unterminated", u"`a${b", 5},
        {"single quotes end at a line end", u"'a\nb'", 2},
    };
    for (const Case& c : cases) EXPECT_EQ(skipLiteral(c.text, 0), c.end) << c.name;
    // A name inside a template's text is no call; one in its script part is found.
    EXPECT_TRUE(findCalls(u"x(`f(1)`)", u"f").empty());
    // The f( inside the template must not be taken for an open call, or it would swallow the real
    // f(2) behind it.
    EXPECT_EQ(findCalls(u"g(`f(`, 1); f(2)", u"f").size(), 1u);
}

// The quoting itself is zynJsQuote's (tests/platform/common/jsstring_test.cpp); here a call
// written with it reads back, and what is no single literal is refused.
TEST(ScriptCalls, UnquoteReadsOneLiteral) {
    // Values that need escaping: both quotes, tag and comment openers, a line separator and a
    // final backslash. Each must survive makeCall, findCalls and unquote unchanged.
    const std::vector<std::u16string> values = {u"it's \"so\"", u"</script><!--", u"a\u2028b\\"};
    const std::u16string call = makeCall(u"zynF", values);
    const auto calls = findCalls(call, u"zynF");
    ASSERT_EQ(calls.size(), 1u);
    ASSERT_EQ(calls[0].args.size(), values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        std::u16string value;
        EXPECT_TRUE(unquote(calls[0].args[i], value));
        EXPECT_EQ(value, values[i]);
    }
    std::u16string out;
    EXPECT_TRUE(unquote(u"\"a\\u0041\"", out));
    EXPECT_EQ(out, u"aA");
    // Not a single literal.
    EXPECT_FALSE(unquote(u"abc", out));
    // Starts and ends with a quote but is an expression, so checking the outer characters is not
    // enough. In the next case the last quote is escaped and closes nothing.
    EXPECT_FALSE(unquote(u"'a' + 'b'", out));
    EXPECT_FALSE(unquote(u"'a\\'", out));
    EXPECT_FALSE(unquote(u"'\\u00'", out));
    EXPECT_FALSE(unquote(u"'", out));
}

TEST(ScriptCalls, RemoveCallsTakesTheirSemicolonAndLineEnd) {
    std::u16string text = u"a('1');\nb('2');\r\na('3') ; c();";
    // The positions refer to this exact text, so removeCalls must get the same string unchanged.
    std::vector<ScriptCall> calls = findCalls(text, u"a");
    ASSERT_EQ(calls.size(), 2u);
    // The first call takes its semicolon and line end along; the one in mid-line takes the blank
    // before its semicolon and the one after, so c(); moves up to the line start.
    EXPECT_EQ(removeCalls(text, calls), u"b('2');\r\nc();");
    // Blanks, line ends and stray semicolons do not count as script.
    EXPECT_TRUE(isBlankScript(u" ;\n ; "));
    EXPECT_FALSE(isBlankScript(u"x;"));
    EXPECT_EQ(makeCall(u"g", {u"a", u"b'c"}), u"g('a', 'b\\'c')");
}
