/*
 * Checks that a declaration block keeps its source text verbatim beside a model of the
 * declarations it accepts, and that an edit touches only the text it has to. The tests parse with
 * parseText, change the block through set, remove or rewriteUrls, and compare text(), often
 * parsing the result again to see that text and model agree. The flag given to parseText tells an
 * inline style from the body of a rule, which decides how inserted text is laid out. The closing
 * test repeats this on generated, mostly malformed text.
 */
#include "platform/css/CssDeclarations.h"
#include "platform/css/CssValue.h"

#include <gtest/gtest.h>

using namespace zyncss;

namespace {
// Narrows each UTF-16 unit to one char, so text outside ASCII comes out garbled. It is used only
// in failure messages, never in a compared value.
std::string u8(const std::u16string& s) { return std::string(s.begin(), s.end()); }
}  // namespace

TEST(CssDeclarations, ParsesAndKeepsTextExactly) {
    // Half of these hold pieces the model rejects, such as a name without a colon or a parenthesis
    // left open. They must come back too, because the text belongs to the user even where it is no
    // valid CSS.
    const std::u16string inputs[] = {
        u"",
        u"color:red",
        u" position: absolute ; left:10px;top: 20px ",
        u"/* a */ color: red /* b */; ; margin: 0 !important;",
        u"*zoom: 1; color: blue",
        u"font-family: \"ＭＳ Ｐゴシック\", sans-serif; background: url( 'a b.png' ) no-repeat",
        u"width: (1; height: 2px",
        u"broken; color: green; :x; y:; @foo { bar } z: 1",
    };
    for (const auto& in : inputs) EXPECT_EQ(DeclarationBlock::parseText(in, true).text(), in) << u8(in);
}

TEST(CssDeclarations, ModelHoldsOnlyGoodDeclarations) {
    // Of these pieces "*zoom", "broken" (no colon), "x:" (no value) and "content" (a line break
    // inside its string) are left out of the model. The kept values lose their trailing comment
    // and the !important mark, which becomes a flag, but keep their letter case.
    const auto b = DeclarationBlock::parseText(
        u"*zoom: 1; color : Red /* c */ ; broken; x:; margin: 0 auto !IMPORTANT; top: 1px; content: 'a\nb'; left: 0", true);
    ASSERT_EQ(b.declarationCount(), 3u);
    EXPECT_EQ(b.declarationAt(0)->property, u"color");
    EXPECT_EQ(b.declarationAt(0)->value, u"Red");
    EXPECT_EQ(b.declarationAt(1)->property, u"margin");
    EXPECT_EQ(b.declarationAt(1)->value, u"0 auto");
    EXPECT_TRUE(b.declarationAt(1)->important);
    EXPECT_EQ(b.declarationAt(2)->property, u"top");  // the broken string swallows "left" to the end
    std::u16string v;
    EXPECT_TRUE(b.get(u"COLOR", v));
    EXPECT_EQ(v, u"Red");
    EXPECT_FALSE(b.get(u"zoom", v));
}

TEST(CssDeclarations, LaterDeclarationOfAPropertyWins) {
    auto b = DeclarationBlock::parseText(u"color: red; color: blue", true);
    std::u16string v;
    ASSERT_TRUE(b.get(u"color", v));
    EXPECT_EQ(v, u"blue");
    // The edit goes to the last "color", the one in force. Changing the first would leave blue
    // winning.
    ASSERT_TRUE(b.set(u"color", u"green"));
    EXPECT_EQ(b.text(), u"color: red; color: green");
    // Both declarations have to go: if only the last were removed, "color: red" would come into
    // force again.
    ASSERT_TRUE(b.remove(u"color"));
    EXPECT_EQ(b.text(), u"");
}

// One set() call and the whole text it must leave. An empty value removes the property: "left:
// 1px; top: 2px" with top set to "" becomes "left: 1px;".
struct EditCase {
    const char16_t* start;
    const char16_t* property;
    const char16_t* value;
    bool inlineStyle;
    const char16_t* expected;
};

class CssDeclarationEdits : public testing::TestWithParam<EditCase> {};

TEST_P(CssDeclarationEdits, WritesTheExpectedText) {
    const auto& c = GetParam();
    auto b = DeclarationBlock::parseText(c.start, c.inlineStyle);
    // True means the request was accepted, not that the text changed: setting "color: red" to red
    // succeeds and leaves the text as it was.
    ASSERT_TRUE(b.set(c.property, c.value));
    EXPECT_EQ(b.text(), std::u16string(c.expected));
    // The result parses back to the same model.
    EXPECT_EQ(DeclarationBlock::parseText(b.text(), c.inlineStyle).text(), b.text());
}

// Inserted text follows the habits of the block. "position:absolute;" ends in a semicolon, so the
// result does too, while "a:1;b:2" has no blank after its semicolon and gets ";c: 3". In a rule
// body a line break leads to a tabbed line of its own, and a body without one stays on a single
// line. A replaced value leaves the comment after it in place.
INSTANTIATE_TEST_SUITE_P(
    Cases, CssDeclarationEdits,
    testing::Values(
        // Inline styles.
        EditCase{u"", u"left", u"10px", true, u"left: 10px"},
        EditCase{u"position: absolute", u"left", u"10px", true, u"position: absolute; left: 10px"},
        EditCase{u"position:absolute;", u"left", u"10px", true, u"position:absolute; left: 10px;"},
        EditCase{u"a:1;b:2", u"c", u"3", true, u"a:1;b:2;c: 3"},
        EditCase{u"left: 1px; top: 2px", u"LEFT", u"5px", true, u"left: 5px; top: 2px"},
        EditCase{u"left: 1px /* keep */; top: 2px", u"left", u"-3px", true, u"left: -3px /* keep */; top: 2px"},
        EditCase{u"color: red", u"color", u"red", true, u"color: red"},
        EditCase{u"left: 1px; top: 2px", u"top", u"", true, u"left: 1px;"},
        EditCase{u"left: 1px; top: 2px", u"left", u"", true, u"top: 2px"},
        EditCase{u"/* note */ left: 1px; top: 2px", u"left", u"", true, u"/* note */ top: 2px"},
        EditCase{u"foo; left: 1px", u"top", u"0", true, u"foo; left: 1px; top: 0"},
        EditCase{u"left: 1px", u"z-index", u"3 !important", true, u"left: 1px; z-index: 3 !important"},
        // Rule blocks.
        EditCase{u"", u"color", u"red", false, u" color: red; "},
        EditCase{u" ", u"color", u"red", false, u" color: red; "},
        EditCase{u"\n", u"color", u"red", false, u"\n\tcolor: red;\n"},
        EditCase{u"\n\tcolor: red;\n", u"margin", u"0", false, u"\n\tcolor: red;\n\tmargin: 0;\n"},
        EditCase{u" color: red ", u"margin", u"0", false, u" color: red; margin: 0 "}));

TEST(CssDeclarations, RefusesValuesThatWouldBreakTheBlock) {
    auto b = DeclarationBlock::parseText(u"color: red", true);
    // Each value would reach beyond its own declaration or leave something open: "red; background:
    // url(x)" would add a second declaration, and "rgb(1,2" would swallow what follows it. "red
    // !ie" fails because its mark is not !important.
    for (const char16_t* bad : {u"red; background: url(x)", u"rgb(1,2", u"a}", u"'open", u"x {y}", u"red !ie"}) {
        EXPECT_FALSE(b.set(u"color", bad)) << u8(bad);
    }
    EXPECT_FALSE(b.set(u"two words", u"1"));
    EXPECT_FALSE(b.set(u"", u"1"));
    EXPECT_EQ(b.text(), u"color: red");
    // A refused edit must not count as a change, or the block would be reported as modified with
    // its text untouched.
    EXPECT_FALSE(b.isModified());
}

TEST(CssDeclarations, BlankMeansNothingButWhitespace) {
    EXPECT_TRUE(DeclarationBlock::parseText(u"  ", true).isBlank());
    // A stray semicolon counts as blank as well, since it declares nothing. Comments and
    // unparsable words do not, being content that would be lost if the block were taken for empty.
    EXPECT_TRUE(DeclarationBlock::parseText(u" ; ", true).isBlank());
    EXPECT_FALSE(DeclarationBlock::parseText(u"/* c */", true).isBlank());
    EXPECT_FALSE(DeclarationBlock::parseText(u"junk", true).isBlank());
}

TEST(CssDeclarations, UrlsAreListedAndRewrittenInPlace) {
    // "url(x y)" has a blank outside quotes and is no valid address, so it is neither listed nor
    // rewritten.
    auto b = DeclarationBlock::parseText(
        u"background: url(a.png) no-repeat; list-style: url( \"b c.gif\" ); bad: url(x y); cursor: url('d.cur'), auto",
        true);
    std::vector<std::u16string> urls;
    b.forEachUrl([&](const std::u16string& u) { urls.push_back(u); });
    EXPECT_EQ(urls, (std::vector<std::u16string>{u"a.png", u"b c.gif", u"d.cur"}));
    // The callback returns true to put its output in place of the address and false to leave it.
    // "b c.gif" is refused here and keeps even the blanks inside its parentheses.
    ASSERT_TRUE(b.rewriteUrls([](const std::u16string& u, std::u16string& out) {
        if (u == u"a.png") {
            out = u"img/a.png";
            return true;
        }
        if (u == u"d.cur") {
            // The address stays in the single quotes it was written in, so the apostrophe has to
            // be escaped or it would end the string early.
            out = u"it's.cur";
            return true;
        }
        return false;
    }));
    EXPECT_EQ(b.text(),
              u"background: url(img/a.png) no-repeat; list-style: url( \"b c.gif\" ); bad: url(x y); "
              u"cursor: url('it\\'s.cur'), auto");
    // The model has to follow the text: get() sees the new address without another parse.
    std::u16string v;
    ASSERT_TRUE(b.get(u"background", v));
    EXPECT_EQ(v, u"url(img/a.png) no-repeat");
}

// image-set() names its pictures by url() or by a bare string: both are addresses, each
// rewritten in its own form and quotes. A string of any other function, or of a function
// nested in the image-set, is no address.
TEST(CssDeclarations, ImageSetStringsAreAddresses) {
    auto b = DeclarationBlock::parseText(
        u"background-image: image-set(\"a.png\" 1x, 'a 2x.png' 2x, url(a3.png) 3x, type(\"b.png\") 4x); "
        u"content: \"c.png\"; mask: -WEBKIT-IMAGE-SET(\"d.png\" 1x); x: attr(data-x, \"e.png\")",
        true);
    std::vector<std::u16string> urls;
    b.forEachUrl([&](const std::u16string& u) { urls.push_back(u); });
    EXPECT_EQ(urls, (std::vector<std::u16string>{u"a.png", u"a 2x.png", u"a3.png", u"d.png"}));
    // Every address offered is changed, so a string wrongly taken for one, such as those in type()
    // or attr(), would show up in the text below.
    ASSERT_TRUE(b.rewriteUrls([](const std::u16string& u, std::u16string& out) {
        out = u"img/" + u;
        return true;
    }));
    EXPECT_EQ(b.text(),
              u"background-image: image-set(\"img/a.png\" 1x, 'img/a 2x.png' 2x, url(img/a3.png) 3x, type(\"b.png\") 4x); "
              u"content: \"c.png\"; mask: -WEBKIT-IMAGE-SET(\"img/d.png\" 1x); x: attr(data-x, \"e.png\")");
}

TEST(CssValue, SplitsNumbersAndFormatsThem) {
    double n = 0;
    std::u16string unit;
    ASSERT_TRUE(splitNumber(u" -12.5px ", n, unit));
    EXPECT_DOUBLE_EQ(n, -12.5);
    EXPECT_EQ(unit, u"px");
    ASSERT_TRUE(splitNumber(u"50%", n, unit));
    EXPECT_EQ(unit, u"%");
    ASSERT_TRUE(splitNumber(u"0", n, unit));
    EXPECT_EQ(unit, u"");
    EXPECT_FALSE(splitNumber(u"auto", n, unit));
    // The whole value must be one number with its unit; a list is refused rather than cut to its
    // first item.
    EXPECT_FALSE(splitNumber(u"1px 2px", n, unit));
    EXPECT_EQ(formatNumber(120, u"px"), u"120px");
    EXPECT_EQ(formatNumber(1.5, u"em"), u"1.5em");
    // Negative zero prints without its sign.
    EXPECT_EQ(formatNumber(-0.0, u""), u"0");
    EXPECT_EQ(formatNumber(1.0 / 3, u"%"), u"0.333333%");
}

TEST(CssDeclarations, ArbitraryTextTakesEditsWithoutLosingOtherDeclarations) {
    const char16_t* pieces[] = {u"{", u"}", u"(", u")", u";", u":", u"\"", u"'", u"\\", u"\n", u" ",
                                u"/*", u"*/", u"url(", u"@x", u"color", u"red", u"!important", u"margin", u"1px",
                                u"top", u"*", u"日"};
    // A fixed seed gives the same texts on each run, so a failure can be repeated. The
    // multiplication wraps, which is defined for unsigned, and the upper bits are taken because
    // the low bits of such a generator repeat quickly.
    unsigned seed = 777;
    auto next = [&] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7fff;
    };
    // Lists the declarations other than margin in order, as "property=value", to compare the model
    // before and after the edit.
    auto others = [](const DeclarationBlock& b) {
        std::vector<std::u16string> out;
        for (std::size_t i = 0; i < b.declarationCount(); ++i)
            if (b.declarationAt(i)->property != u"margin") out.push_back(b.declarationAt(i)->property + u"=" + b.declarationAt(i)->value);
        return out;
    };
    for (int round = 0; round < 400; ++round) {
        std::u16string text;
        const int length = static_cast<int>(next() % 30);
        for (int i = 0; i < length; ++i) text += pieces[next() % (sizeof pieces / sizeof pieces[0])];
        for (bool inlineStyle : {true, false}) {
            auto b = DeclarationBlock::parseText(text, inlineStyle);
            ASSERT_EQ(b.text(), text);
            const auto before = others(b);
            ASSERT_TRUE(b.set(u"margin", u"0 auto"));
            // Parsing the written text again is the real check: if the text had left a comment or
            // string open, a margin simply appended would vanish inside it, though the edited
            // block still reported it.
            auto again = DeclarationBlock::parseText(b.text(), inlineStyle);
            std::u16string v;
            ASSERT_TRUE(again.get(u"margin", v)) << u8(text);
            EXPECT_EQ(v, u"0 auto") << u8(text);
            // Closing what the text left open (as its end would) may mend a declaration.
            if (openClosers(text).empty()) {
                EXPECT_EQ(others(again), before) << u8(text);
            }
            // The generated text may hold margin declarations of its own. Removal must take those
            // out too, or the lookup would find an earlier one.
            b.remove(u"margin");
            EXPECT_FALSE(DeclarationBlock::parseText(b.text(), inlineStyle).get(u"margin", v)) << u8(text);
        }
    }
}
