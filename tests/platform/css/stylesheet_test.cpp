/*
 * Tests a style sheet held both as text and as a model of rules. Parse keeps the input character
 * for character while the model takes in the rules that are valid, so edits through CRule or the
 * sheet must change just their own stretch of text. The tests compare the text after an edit, or
 * parse it again to see that the result still reads as intended. The last test does this with
 * generated input.
 */
#include "platform/css/CCSSStyleSheet.h"

#include <gtest/gtest.h>

namespace {
// For failure messages: a UTF-16 unit outside ASCII becomes one question mark, so different texts
// can look alike here.
std::string u8(const std::u16string& s) {
    std::string out;
    for (char16_t c : s) out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

// Mixes valid rules with input the model leaves out. The model test addresses rules by index, so
// adding or moving a valid rule here shifts those numbers.
const char16_t* kMixedSheet =
    u"@charset \"UTF-8\";\n"
    u"@import url(base.css) screen;\n"
    u"/* header */\n"
    u"<!--\n"
    u"body { margin: 0; *zoom: 1; color: #333 }\n"
    u"@unknown-rule foo { a: b; { nested } }\n"
    u"h1,h2 > a { color: red; broken declaration; background: url(\"img/h.png\") }\n"
    u"@media print, screen { p.note { display: none } @page { } }\n"
    u"@font-face { font-family: X; src: url(x.woff) }\n"
    u"@page :first { margin: 1in }\n"
    u"p..bad { bad selector }\n"
    u"@import \"late.css\";\n"
    u"-->\n"
    u"div#main .x:first-child { width: 10px }";
}  // namespace

TEST(CssStyleSheet, RoundTripsEveryInputUnchanged) {
    const std::u16string inputs[] = {
        u"",
        kMixedSheet,
        u"p { color: red",                       // open block at the end
        u"p { content: \"abc",                    // open string
        u"/* open comment",
        u"} p { color: red } {",                 // stray braces
        u"@media screen { p { color: red }",     // open @media
        u"a{}b{}c{}",
        u"p{color:red;;;} @charset \"x\"; q{}",  // misplaced @charset
    };
    // text() must return even what no rule holds, such as stray braces and open comments, and
    // parsing alone must not count as a change.
    for (const auto& in : inputs) {
        auto sheet = CCSSStyleSheet::Parse(in);
        EXPECT_EQ(sheet->text(), in) << u8(in);
        EXPECT_FALSE(sheet->IsModified());
    }
}

TEST(CssStyleSheet, ModelHoldsTheRulesThatParse) {
    auto sheet = CCSSStyleSheet::Parse(kMixedSheet);
    std::vector<CRule::Type> types;
    for (int i = 0; i < sheet->GetRuleCount(); ++i) types.push_back(sheet->GetRule(i)->GetType());
    // Eight top-level rules remain. The comment, the <!-- and --> marks and the unknown at-rule
    // take no index, so body is rule 2.
    EXPECT_EQ(types, (std::vector<CRule::Type>{CRule::CHARSET_RULE, CRule::IMPORT_RULE, CRule::STYLE_RULE,
                                               CRule::STYLE_RULE, CRule::MEDIA_RULE, CRule::FONT_FACE_RULE,
                                               CRule::PAGE_RULE, CRule::STYLE_RULE}));
    EXPECT_EQ(sheet->GetCharset(), u"UTF-8");
    EXPECT_EQ(sheet->GetRule(1)->GetHref(), u"base.css");
    EXPECT_EQ(sheet->GetRule(1)->GetMediaText(), u"screen");

    CRule* body = sheet->GetRule(2);
    EXPECT_EQ(body->GetSelectorText(), u"body");
    ASSERT_EQ(body->GetPropertyCount(), 2);  // *zoom is no declaration
    EXPECT_EQ(body->GetPropertyName(1), u"color");

    CRule* h = sheet->GetRule(3);
    // The model gives the selector in normalised form, with a space after the comma that the
    // sheet's own text lacks.
    EXPECT_EQ(h->GetSelectorText(), u"h1, h2 > a");
    ASSERT_EQ(h->GetPropertyCount(), 2);
    // A property value keeps its url() and quotes as written, unlike GetHref above, which gives
    // the bare address.
    EXPECT_EQ(h->GetPropertyValue(1), u"url(\"img/h.png\")");

    CRule* media = sheet->GetRule(4);
    EXPECT_EQ(media->GetMediaText(), u"print, screen");
    ASSERT_EQ(media->GetRuleCount(), 1);  // @page inside @media is kept as text only
    EXPECT_EQ(media->GetRule(0)->GetSelectorText(), u"p.note");
    EXPECT_EQ(media->GetRule(0)->GetParentRule(), media);

    EXPECT_EQ(sheet->GetRule(6)->GetSelectorText(), u"@page :first");
    EXPECT_EQ(sheet->GetRule(7)->GetSelectorText(), u"div#main .x:first-child");

    // The @import after the rules does not count; nor does the rule with a bad selector.
    EXPECT_EQ(sheet->GetStyleRules().size(), 4u);
}

TEST(CssStyleSheet, UnknownAtRuleAndBrokenDeclarationSurviveAnEdit) {
    const std::u16string text =
        u"@three-dee { @background-lighting { azimuth: 30deg; } }\n"
        u"h1 { color: red; color: ; font-weight: bold }\n"
        u"p { margin: 0 }";
    auto sheet = CCSSStyleSheet::Parse(text);
    ASSERT_EQ(sheet->GetRuleCount(), 2);
    CRule* h1 = sheet->FindRule(u"h1");
    ASSERT_NE(h1, nullptr);
    // The empty "color: ;" is not a property, so font-weight has index 1. It still stays in the
    // text, and the edit below replaces only the word bold.
    ASSERT_EQ(h1->GetPropertyCount(), 2);
    ASSERT_TRUE(h1->SetProperty(u"font-weight", u"normal"));
    EXPECT_TRUE(sheet->IsModified());
    EXPECT_EQ(sheet->text(),
              u"@three-dee { @background-lighting { azimuth: 30deg; } }\n"
              u"h1 { color: red; color: ; font-weight: normal }\n"
              u"p { margin: 0 }");
}

TEST(CssStyleSheet, FindsRulesBySelectorWhateverTheSpacing) {
    auto sheet = CCSSStyleSheet::Parse(u"div  >p , a { x: 1 }\n@media screen { .a  .b { y: 2 } }\n.a .b { z: 3 }");
    EXPECT_NE(sheet->FindRule(u"div > p, a"), nullptr);
    EXPECT_NE(sheet->FindRule(u"div>p,a"), nullptr);
    // The search text is normalised too, dropping its comment; one hit lies inside @media and the
    // other at the top level.
    EXPECT_EQ(sheet->FindRules(u".a /* c */ .b").size(), 2u);
    // The combinator is part of what is compared, so a descendant selector does not find a child
    // one.
    EXPECT_EQ(sheet->FindRule(u"div p"), nullptr);
    EXPECT_EQ(sheet->FindRule(u""), nullptr);
}

TEST(CssStyleSheet, AddsAndRemovesRules) {
    auto sheet = CCSSStyleSheet::Parse(u"p { color: red }");
    CRule* added = sheet->AddRule(u"#nav  a", u"color: blue; broken");
    // One bad declaration refuses the whole rule and adds no text, as the expected sheet further
    // down shows.
    EXPECT_EQ(added, nullptr);  // a bad declaration is refused
    added = sheet->AddRule(u"#nav  a", u"color: blue; margin: 0 !important");
    ASSERT_NE(added, nullptr);
    // The new rule starts on its own line with its selector normalised, one tabbed declaration per
    // line and a closing line end.
    EXPECT_EQ(sheet->text(), u"p { color: red }\n#nav a {\n\tcolor: blue;\n\tmargin: 0 !important;\n}\n");
    EXPECT_EQ(sheet->FindRule(u"#nav a"), added);
    EXPECT_EQ(sheet->AddRule(u"p[", u""), nullptr);

    ASSERT_TRUE(sheet->RemoveRule(sheet->FindRule(u"p")));
    // The line end that separated the two rules goes with the removed one, so no blank line is
    // left at the top.
    EXPECT_EQ(sheet->text(), u"#nav a {\n\tcolor: blue;\n\tmargin: 0 !important;\n}\n");
    EXPECT_FALSE(sheet->RemoveRule(nullptr));
}

TEST(CssStyleSheet, AddingAfterAnOpenEndClosesItFirst) {
    // Each text ends inside something open: a block, a comment, a string within a block, or
    // @media. Appended as it is, the new rule would be read as part of that.
    for (const char16_t* text : {u"p { color: red", u"/* note", u"p { content: \"x", u"@media print { p { a: b }"}) {
        auto sheet = CCSSStyleSheet::Parse(text);
        ASSERT_NE(sheet->AddRule(u"q", u"color: blue"), nullptr) << u8(text);
        auto again = CCSSStyleSheet::Parse(sheet->text());
        EXPECT_NE(again->FindRule(u"q"), nullptr) << u8(sheet->text());
        // A null parent proves that q landed at the top level. Without a closing brace for "@media
        // print {" it would be found, but inside the media rule.
        EXPECT_EQ(again->FindRule(u"q")->GetParentRule(), nullptr);
    }
}

TEST(CssStyleSheet, ChangesSelectorKeepingTheRest) {
    auto sheet = CCSSStyleSheet::Parse(u"a.old  { color: red }");
    CRule* rule = sheet->GetRule(0);
    // A refused selector must leave the rule as it was; the next call still works on the same
    // object.
    EXPECT_FALSE(rule->SetSelectorText(u"a["));
    ASSERT_TRUE(rule->SetSelectorText(u"a.new"));
    EXPECT_EQ(sheet->text(), u"a.new  { color: red }");
}

TEST(CssStyleSheet, ListsAndRewritesUrlsOfRulesAndImports) {
    auto sheet = CCSSStyleSheet::Parse(
        u"@import 'a.css';\n@import url(b.css) print;\n"
        u"p { background: url(img/p.png) }\n"
        u"@media screen { q { list-style: url(\"li.gif\") } }\n"
        u"@unknown url(skip.png);\nx { bad: url(a b) ; y: url(ok.png) }");
    std::vector<std::u16string> urls;
    std::vector<bool> imports;
    // URLs arrive in sheet order, including those nested in @media. The unknown at-rule and the
    // malformed url(a b) report nothing, and the flag tells imports from property values.
    sheet->forEachUrl([&](CRule*, const std::u16string& url, bool isImport) {
        urls.push_back(url);
        imports.push_back(isImport);
    });
    EXPECT_EQ(urls, (std::vector<std::u16string>{u"a.css", u"b.css", u"img/p.png", u"li.gif", u"ok.png"}));
    EXPECT_EQ(imports, (std::vector<bool>{true, true, false, false, false}));

    // The return value decides whether out is used: for ok.png out is filled but false is
    // returned, so four of the five URLs change.
    const int changed = sheet->rewriteUrls([](CRule*, const std::u16string& url, bool, std::u16string& out) {
        out = u"../" + url;
        return url != u"ok.png";
    });
    EXPECT_EQ(changed, 4);
    // Only the address inside is replaced; single quotes, double quotes or their absence stay as
    // they were.
    EXPECT_EQ(sheet->text(),
              u"@import '../a.css';\n@import url(../b.css) print;\n"
              u"p { background: url(../img/p.png) }\n"
              u"@media screen { q { list-style: url(\"../li.gif\") } }\n"
              u"@unknown url(skip.png);\nx { bad: url(a b) ; y: url(ok.png) }");
    // The model follows the rewritten text without a new parse.
    EXPECT_EQ(sheet->GetRule(0)->GetHref(), u"../a.css");
}

TEST(CssStyleSheet, ArbitraryInputRoundTripsAndEditsStayWellFormed) {
    // Text made of the pieces that stress the error-handling rules.
    const char16_t* pieces[] = {u"{", u"}", u"(", u")", u"[", u"]", u";", u":", u"\"", u"'", u"\\", u"\n",
                                u" ", u"/*", u"*/", u"url(", u"@media ", u"@import ", u"@x", u"p", u".c",
                                u"#i", u"color", u"red", u"!important", u",", u">", u"<!--", u"-->", u"日"};
    // A fixed seed gives the same texts on each run, so a failing round can be repeated.
    unsigned seed = 12345;
    auto next = [&] {
        // Unsigned arithmetic wraps without undefined behaviour, which this generator relies on.
        // The result is 15 bits taken from bit 16 upwards, 0 to 32767.
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7fff;
    };
    for (int round = 0; round < 400; ++round) {
        std::u16string text;
        // From 0 to 39 pieces, so an empty sheet can occur as well.
        const int length = static_cast<int>(next() % 40);
        for (int i = 0; i < length; ++i) text += pieces[next() % (sizeof pieces / sizeof pieces[0])];
        auto sheet = CCSSStyleSheet::Parse(text);
        ASSERT_EQ(sheet->text(), text) << u8(text);
        // Editing and adding keep the sheet readable: the new rule is found again.
        for (CRule* rule : sheet->GetStyleRules()) rule->SetProperty(u"margin", u"0");
        ASSERT_NE(sheet->AddRule(u"q.added", u"color: blue"), nullptr);
        auto again = CCSSStyleSheet::Parse(sheet->text());
        // No piece contains the letter q, so the one match can only be the added rule. Zero would
        // mean it was swallowed by something left open before it.
        EXPECT_EQ(again->FindRules(u"q.added").size(), 1u) << u8(text);
    }
}
