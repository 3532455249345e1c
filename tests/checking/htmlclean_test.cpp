// The clean operations: used selectors, style sheets and STYLE elements, style declarations
// and attributes by name, and unwrapping elements (P into line breaks).
#include "checking/HtmlClean.h"

#include "platform/dom/DomTestUtil.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using zyntest::parseDoc;
using zyntest::shape;
using zyntest::source;

CStringArray namesOf(std::initializer_list<const char16_t*> names) {
    CStringArray out;
    for (const char16_t* n : names) out.Add(n);
    return out;
}

TEST(HtmlClean, UsedSelectors) {
    CHtmlClean clean;
    auto doc = parseDoc("<p class=NOTE>a</p><div class=y>b</div><span class=x>c</span>");
    EXPECT_EQ(clean.getUsedStyleSelector(doc.get(), u"p.note, div.x, span"), u"p.note");
    // Used pieces stand as written, spaces included; only the ends of the result are trimmed.
    EXPECT_EQ(clean.getUsedStyleSelector(doc.get(), u"div.y,p.other, span.x ").toUtf8(), "div.y,  span.x");
    EXPECT_EQ(clean.getUsedStyleSelector(doc.get(), u"div.x"), u"");
    EXPECT_EQ(clean.getUsedStyleSelector(doc.get(), u""), u"");
    EXPECT_EQ(clean.getUsedStyleSelector(nullptr, u"p.note"), u"");
}

TEST(HtmlClean, StyleSheetsAndStyleElements) {
    CHtmlClean clean;
    const char* page =
        "<head><link rel=StyleSheet href=a.css><link rel='ALTERNATE stylesheet' href=b.css>"
        "<link rel=icon href=c.ico><style>p{}</style></head><body><style>b{}</style>x</body>";
    auto doc = parseDoc(page);
    // False spares the alternate sheet and true takes it too, so the links go from three to two to
    // one; the icon stays.
    clean.deleteExternStyleSheets(doc.get(), false);
    NodeList links = doc->getElementsByTagName(u"LINK");
    ASSERT_EQ(links.getLength(), 2);
    EXPECT_EQ(static_cast<Element*>(links[0])->getAttribute(u"href"), u"b.css");
    clean.deleteExternStyleSheets(doc.get(), true);
    EXPECT_EQ(doc->getElementsByTagName(u"LINK").getLength(), 1);

    // Takes the STYLE in BODY as well as the one in HEAD.
    clean.deleteHeadStyle(doc.get());
    EXPECT_EQ(doc->getElementsByTagName(u"STYLE").getLength(), 0);
    clean.deleteHeadStyle(nullptr);
}

TEST(HtmlClean, StyleDeclarationsByName) {
    CHtmlClean clean;
    // What remains is rewritten in lower case with "; " after each declaration, and blank pieces
    // vanish. A name matches as part of a property name, so color also takes background-color; an
    // empty name must be skipped, or it would match everything.
    const struct {
        const char* name;
        const char16_t* style;
        std::initializer_list<const char16_t*> names;
        const char16_t* result;
    } cases[] = {
        {"office property", u"MSO-A: 1; COLOR: RED", {u"mso-"}, u"color: red; "},
        {"color takes background-color", u"background-color: red; color: blue; margin: 0", {u"color"}, u"margin: 0; "},
        {"blank piece between", u"a: 1; ;  ; b: 2", {u"zz"}, u"a: 1; b: 2; "},
        {"only blanks", u" ; ; ", {u"zz"}, u""},
        {"blank name takes nothing", u"a: 1", {u""}, u"a: 1; "},
    };
    for (const auto& c : cases) {
        CStringArray names = namesOf(c.names);
        EXPECT_EQ(clean.deleteStyleStringByNameArray(c.style, names), c.result) << c.name;
    }

    auto doc = parseDoc("<p style='MSO-X: 1; Color: Red'>a</p><p style='mso-y: 2'>b</p><p style='COLOR: RED'>c</p>");
    CStringArray none;
    clean.deleteStyleByNameArray(doc.get(), none);  // an empty list changes nothing
    // The capitals are still there: with no names the attributes aren't even rewritten.
    EXPECT_NE(source(doc->getBODYElement()).find("COLOR: RED"), std::string::npos);
    CStringArray mso = namesOf({u"mso-"});
    clean.deleteStyleByNameArray(doc.get(), mso);
    NodeList ps = doc->getElementsByTagName(u"P");
    EXPECT_EQ(static_cast<Element*>(ps[0])->getAttribute(u"style"), u"color: red; ");
    // Nothing was left of this P's declarations, so the attribute itself is gone. The third P had
    // no mso- property and is still rewritten in lower case.
    EXPECT_FALSE(static_cast<Element*>(ps[1])->hasAttribute(u"style"));
    EXPECT_EQ(static_cast<Element*>(ps[2])->getAttribute(u"style"), u"color: red; ");
    clean.deleteStyleFromNodeByNameArray(nullptr, mso);
    clean.deleteStyleByNameArray(nullptr, mso);
}

TEST(HtmlClean, AttributesByName) {
    CHtmlClean clean;
    auto doc = parseDoc("<p class=a lang=ja id=x>a<b CLASS=b>b</b></p>");
    CStringArray names = namesOf({u"class", u"id"});
    // The walk reaches nested elements, so the B loses its class too; names match in whatever
    // case.
    clean.deleteAttributesByNameArray(doc.get(), names);
    EXPECT_EQ(source(doc->getBODYElement()), "<p lang=ja>a<b>b</b></p>");
    clean.deleteAttributesByName(doc.get(), u"LANG");
    EXPECT_EQ(source(doc->getBODYElement()), "<p>a<b>b</b></p>");
}

TEST(HtmlClean, UnwrapParagraphsIntoBreaks) {
    // The unwrapped content is set off by two line breaks from neighbouring text, but by one from
    // a TABLE before it. BRs already standing before it count: after one, one is added; after two,
    // none. Nothing is added at the start or end of the parent. An empty P after a P leaves a
    // single BR in all.
    const struct {
        const char* name;
        const char* body;     // the P to unwrap has id=u
        const char* after;
    } cases[] = {
        {"after text, before content", "x<p id=u>a</p>y", "\"x\" BR BR \"a\" BR BR \"y\""},
        {"empty after a P, not last", "<p>a</p><p id=u></p>y", "P(\"a\") BR \"y\""},
        {"last of its parent", "x<p id=u>a</p>", "\"x\" BR BR \"a\""},
        {"after a single BR", "x<br><p id=u>a</p>", "\"x\" BR BR \"a\""},
        {"after two BRs", "x<br><br><p id=u>a</p>", "\"x\" BR BR \"a\""},
        {"after a TABLE", "<table><tr><td>t</td></tr></table><p id=u>a</p>y",
         "TABLE(TBODY~(TR(TD(\"t\")))) BR \"a\" BR BR \"y\""},
        {"first of its parent", "<p id=u>a</p>y", "\"a\" BR BR \"y\""},
    };
    for (const auto& c : cases) {
        auto doc = parseDoc(std::string("<body>") + c.body + "</body>");
        CHtmlClean clean;
        Element* p = doc->getElementByID(u"u");
        ASSERT_NE(p, nullptr) << c.name;
        // The result is the parent that the element stood in, here BODY.
        EXPECT_EQ(clean.deleteElement(doc.get(), p), doc->getBODYElement()) << c.name;
        EXPECT_EQ(shape(doc->getBODYElement()), c.after) << c.name;
    }
}

TEST(HtmlClean, UnwrapElementsByName) {
    CHtmlClean clean;
    auto doc = parseDoc("<b>a<i>b</i></b><font size=2>c<font color=red>d<font>e</font></font></font>");
    clean.deleteElementsByName(doc.get(), u"b");
    clean.deleteElementsByName(doc.get(), u"FONT");
    EXPECT_EQ(source(doc->getBODYElement()), "a<i>b</i>cde");
    EXPECT_EQ(clean.deleteElement(doc.get(), nullptr), nullptr);
    EXPECT_EQ(clean.deleteElement(nullptr, doc->getBODYElement()), nullptr);
    clean.deleteElementsByName(nullptr, u"b");
}

}  // namespace
