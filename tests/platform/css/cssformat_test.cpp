// Re-formatting style sheets: only white space changes, and formatting is stable.
#include "platform/css/CCSSDataManager.h"
#include "platform/css/CCSSStyleSheet.h"
#include "platform/css/CssFormat.h"
#include "platform/css/CssTokenizer.h"
#include "platform/dom/DOMImpl.h"
#include "platform/dom/Document.h"

#include <gtest/gtest.h>

namespace {

// The tokens that are not white space, as text.
std::vector<std::u16string> meaningful(const std::u16string& text) {
    std::vector<std::u16string> out;
    // A token gives its text out of the string it was read from, so tokenize and text() must be
    // given the same string.
    for (const auto& t : zyncss::tokenize(text))
        if (!t.is(zyncss::TokenType::Whitespace)) out.emplace_back(t.text(text));
    return out;
}

// Cuts each unit to one char, which is enough for the ASCII inputs shown in failure messages.
std::string narrow(const std::u16string& s) { return std::string(s.begin(), s.end()); }

}  // namespace

TEST(CssFormat, LaysOutRulesAndDeclarations) {
    // indent is the number of blanks for each level of nesting, so with 2 a declaration inside a
    // rule inside @media gets four.
    struct Case {
        const char16_t* in;
        int indent;
        const char16_t* out;
    };
    // Lines end in CRLF unless the sheet already has line breaks of its own. A last declaration
    // without a semicolon does not get one, and a semicolon inside url() or a string does not
    // break the line.
    const Case cases[] = {
        {u"p{color:red}", 2, u"p {\r\n  color:red\r\n}"},
        {u"a{}b{x:1;y:2}", 4, u"a {\r\n}\r\nb {\r\n    x:1;\r\n    y:2\r\n}"},
        {u"@media screen{a{color:red}}", 2, u"@media screen {\r\n  a {\r\n    color:red\r\n  }\r\n}"},
        {u"@import url(a.css);p{}", 2, u"@import url(a.css);\r\np {\r\n}"},
        {u"p  >   a { color :  red ; }", 0, u"p > a {\r\ncolor : red ;\r\n}"},  // blanks collapse
        {u"\n  p{a:b}\n", 1, u"\np {\n a:b\n}\n"},  // the sheet's own line break, around too
        {u"p{background:url(x;y.gif);content:\"a;b\"}", 1,
         u"p {\r\n background:url(x;y.gif);\r\n content:\"a;b\"\r\n}"},
        {u"", 2, u""},
    };
    for (const Case& c : cases) {
        std::u16string out = zyncss::formatSheetText(c.in, c.indent);
        EXPECT_EQ(out, std::u16string(c.out)) << narrow(c.in) << " => " << narrow(out);
        // Formatting the result again must change nothing; otherwise each save of a sheet would
        // shift its text further.
        EXPECT_EQ(zyncss::formatSheetText(out, c.indent), out) << narrow(c.in);
    }
}

TEST(CssFormat, KeepsEveryTokenButWhiteSpace) {
    // Awkward input: a star before a property name, comment marks of HTML, a comment that is still
    // open at the end, and strings whose blanks and semicolons must not be touched.
    const std::u16string inputs[] = {
        u"/* head */ p { color : red /* c */ ; *zoom: 1 } <!-- a{b:c} -->",
        u"a { b: c; /* open comment",
        u"p { font-family: \"A  B\", 'C;D'; width: calc( 1px + 2px ) }",
        u"@font-face{font-family:x;src:url('a b.woff')} @page :first { margin: 1cm }",
    };
    for (const std::u16string& in : inputs) {
        std::u16string out = zyncss::formatSheetText(in, 2);
        EXPECT_EQ(meaningful(out), meaningful(in)) << narrow(in);
        EXPECT_EQ(zyncss::formatSheetText(out, 2), out) << narrow(in);
    }
}

TEST(CssFormat, ManagerReformatsTheEmbeddedSheets) {
    Document* doc = DOMImpl::createDocument(u"HTML");
    const std::u16string page =
        u"<html><head><style>p{color:red}</style><style>a { }</style></head><body></body></html>";
    doc->parse(page.c_str(), int(page.size()));
    {
        // Kept in a block of its own so that the manager is gone before the document it points to
        // is deleted.
        CCSSDataManager manager(doc, u"file:///site/page.html");
        manager.SetIndent(3);
        EXPECT_EQ(manager.GetIndent(), 3);
        EXPECT_FALSE(manager.GetAutoFormatFlag());
        manager.SetAutoFormatFlag(true);
        EXPECT_TRUE(manager.GetAutoFormatFlag());
        // Returns the number of sheets changed, here both STYLE elements.
        EXPECT_EQ(manager.ReformatDocument(false), 2);
        std::u16string source = doc->getSource();
        EXPECT_NE(source.find(u"<style>p {\r\n   color:red\r\n}</style><style>a {\r\n}</style>"),
                  std::u16string::npos)
            << narrow(source);
        // The manager reads its sheets as they now stand.
        ASSERT_EQ(manager.GetStyleSheetCount(), 2);
        // The sheet object must match the element's new text, since later edits start from it.
        EXPECT_EQ(manager.GetStyleSheet(0)->GetText(), CString(u"p {\r\n   color:red\r\n}"));
        EXPECT_EQ(manager.ReformatDocument(true), 0);  // nothing left to change
    }
    DOMImpl::deleteDocument(doc);
}
