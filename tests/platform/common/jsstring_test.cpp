// The JavaScript string-literal writer and reader every script writer of the library uses.
#include "platform/common/JsString.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string utf8(const std::u16string& s) {
    std::string out;
    for (char16_t c : s) {
        if (c < 0x80) out += char(c);
        else out += "\\u{" + std::to_string(unsigned(c)) + "}";
    }
    return out;
}

}  // namespace

// The hard cases: each value, what it is written as, and that the reader gives it back from
// a literal in either quote.
TEST(JsString, EscapesTheHardCasesAndReadsThemBack) {
    struct Case {
        const char* name;
        std::u16string value;
        std::u16string written;
    };
    const Case cases[] = {
        {"plain text and non-ASCII stay", u"img/画像 1.gif", u"img/画像 1.gif"},
        {"empty", u"", u""},
        {"both quotes", u"it's \"so\"", u"it\\'s \\\"so\\\""},
        {"backslash, also before a quote", u"a\\b\\'", u"a\\\\b\\\\\\'"},
        {"line ends", u"a\r\nb\nc\rd", u"a\\r\\nb\\nc\\rd"},
        {"line and paragraph separators", u"a\u2028b\u2029c", u"a\\u2028b\\u2029c"},
        {"the end of a SCRIPT element, any case", u"</script></SCRIPT >", u"\\x3C/script\\x3E\\x3C/SCRIPT \\x3E"},
        {"a comment opened and closed", u"<!-- x -->", u"\\x3C!-- x --\\x3E"},
        {"a SCRIPT start inside a commented script", u"<!--<script>", u"\\x3C!--\\x3Cscript\\x3E"},
        {"markup of an XML page", u"a&b<c>", u"a\\x26b\\x3Cc\\x3E"},
        {"tab and the other control characters", u"\t\b\f\v", u"\\t\\b\\f\\v"},
        {"NUL, escape and delete", std::u16string(u"a\0b\x1B\x7F", 5), u"a\\x00b\\x1B\\x7F"},
        {"a surrogate pair stays whole", u"\U0001F600", u"\U0001F600"},
        {"a template's marks are no concern of a quoted literal", u"`${x}`", u"`${x}`"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(utf8(zynJsEscape(c.value)), utf8(c.written));
        EXPECT_EQ(zynJsQuote(c.value), u"'" + c.written + u"'");
        EXPECT_EQ(zynJsQuote(c.value, u'"'), u"\"" + c.written + u"\"");
        std::u16string back;
        ASSERT_TRUE(zynJsUnescape(c.written, back));
        EXPECT_EQ(utf8(back), utf8(c.value));
    }
}

// The reader takes what other writers (and people) write, as a browser reads it.
TEST(JsString, ReadsJavaScriptsEscapes) {
    struct Case {
        const char* name;
        std::u16string body;
        std::u16string value;
    };
    const Case cases[] = {
        {"single-character escapes", u"\\b\\f\\n\\r\\t\\v\\'\\\"\\\\", u"\b\f\n\r\t\v'\"\\"},
        {"other characters stand for themselves", u"\\/\\a\\<", u"/a<"},
        {"hex and unicode", u"\\x41\\u3042\\u{41}\\u{1F600}", u"Aあ" u"A\U0001F600"},
        {"NUL and the older octal forms", u"\\0\\101\\7\\08\\400", std::u16string(u"\0A\7\0" u"8 0", 7)},
        {"a backslash before a line end joins the lines", u"a\\\nb\\\r\nc\\\u2028d", u"abcd"},
        {"the separators may stand unescaped", u"a\u2028b", u"a\u2028b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::u16string value;
        ASSERT_TRUE(zynJsUnescape(c.body, value));
        EXPECT_EQ(utf8(value), utf8(c.value));
    }
    const std::u16string malformed[] = {
        u"a\\",          // the backslash would take the closing quote
        u"a\nb",         // a line end no literal can hold
        u"a\rb",
        u"\\x4",         // too few hex digits
        u"\\xZZ",
        u"\\u00",
        u"\\u{}",
        u"\\u{110000}",  // past the last code point
        u"\\u{41",
    };
    for (const std::u16string& body : malformed) {
        std::u16string value;
        EXPECT_FALSE(zynJsUnescape(body, value)) << utf8(body);
    }
}
