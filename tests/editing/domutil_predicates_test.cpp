// Element predicates, nearest-element searches and CSS queries of the toolbox.
#include "editing/DomUtil.h"

#include "platform/css/CCSSBaseEngineer.h"
#include "platform/css/CCSSDataManager.h"
#include "platform/css/CRule.h"
#include "platform/dom/DomTestUtil.h"
#include "platform/dom/ElementIDDef.h"

#include <gtest/gtest.h>

#include <memory>

using namespace zyntest;

namespace {

// Checks what the toolbox says about single elements: whether an id, name, type or style gives
// them a special role, which enclosing element is nearest, and what their CSS defines. Each test
// parses its own page and asks with nodes taken from it. The CSS and layout questions depend on a
// CSS manager passed to the constructor, and the style queries also on the CSS engineer, so tests
// show the answers with and without them.
DocPtr page(const std::string& body) {
    return parseDoc("<html><head><title>t</title></head><body>" + body + "</body></html>");
}

// The first element of the page whose tag is `tag` (lower case) carrying attribute value.
Element* byId(Document* doc, const char16_t* id) { return doc->getElementByID(id); }

}  // namespace

// Letter case and underscores count differently for each predicate: a lower-case zyn_table_layout
// fails while _zyn_diary_3 passes, and HIDDEN passes as an input type. isTableLayout also refuses
// a trailing "2", and the title attribute plays no part in isZynElement.
TEST(DomUtilPredicates, SystemIdsAreRecognisedByTheirOwnRules) {
    struct Case {
        const char* markup;  // one element with id "e"
        // A pointer to a const member function lets one loop run a different predicate for each
        // row.
        bool (DomUtil::*test)(Element*) const;
        bool expected;
    } cases[] = {
        {"<span id=\"e\" title=\"__zyn_x\"></span>", &DomUtil::isZynElement, false},
        {"<div id=\"__zyn_x\"></div>", &DomUtil::isZynElement, true},
        {"<div id=\"xzyn_a\"></div>", &DomUtil::isZynElement, false},
        {"<div id=\"zyn_table_layout\"></div>", &DomUtil::isTableLayout, false},
        {"<div id=\"__ZYN_TABLE_LAYOUT\"></div>", &DomUtil::isTableLayout, true},
        {"<div id=\"ZYN_TABLE_LAYOUT2\"></div>", &DomUtil::isTableLayout, false},
        {"<div id=\"_zyn_diary_3\"></div>", &DomUtil::isDiaryItem, true},
        {"<div id=\"zyn_diary\"></div>", &DomUtil::isDiaryItem, false},
        {"<div id=\"ZYN_ELTESTDIV\"></div>", &DomUtil::isELTestElement, true},
        {"<span id=\"ZYN_ELTESTDIV\"></span>", &DomUtil::isELTestElement, false},
        {"<div id=\"zyn_eltestdiv\"></div>", &DomUtil::isELTestElement, false},
        {"<div id=\"_ZYN_ELLECTDIV\"></div>", &DomUtil::isELLectureElement, true},
        {"<div id=\"ZYN_ELQNRDIV\"></div>", &DomUtil::isELQuestionnaireElement, true},
        {"<div name=\"ZYNTITLE1\"></div>", &DomUtil::isIPTitleDiv, true},
        {"<div name=\"zyntitle1\"></div>", &DomUtil::isIPTitleDiv, false},
        {"<div name=\"xZYNTITLE\"></div>", &DomUtil::isIPTitleDiv, false},
        {"<span name=\"ZYNTITLE1\"></span>", &DomUtil::isIPTitleDiv, false},
        {"<input type=\"HIDDEN\">", &DomUtil::isHiddenInput, true},
        {"<input type=\"text\">", &DomUtil::isHiddenInput, false},
    };
    for (const Case& c : cases) {
        DocPtr doc = page(c.markup);
        DomUtil toolbox(doc.get());
        // The element is taken by position, because most rows use the id itself as the value under
        // test.
        Element* e = static_cast<Element*>(doc->getBODYElement()->getFirstChild());
        ASSERT_NE(e, nullptr) << c.markup;
        EXPECT_EQ((toolbox.*c.test)(e), c.expected) << c.markup;
        // Each predicate in the table must also accept null and answer false.
        EXPECT_FALSE((toolbox.*c.test)(nullptr));
    }
}

TEST(DomUtilPredicates, FlashContentsObjectNeedsItsConfigParameter) {
    DocPtr doc = page(
        "<object id=\"yes\"><param name=\"movie\" value=\"a.swf\">"
        "<param name=\"flashvars\" value=\"zynflcconfig=c.xml\"></object>"
        "<object id=\"case\"><param name=\"FLASHVARS\" value=\"ZYNFLCCONFIG=c.xml\"></object>"
        "<embed id=\"embed\">");
    DomUtil toolbox(doc.get());
    EXPECT_TRUE(toolbox.isFlashContentsObject(byId(doc.get(), u"yes")));
    // Name and value are both in upper case here, so the row shows that case matters but not in
    // which of the two.
    EXPECT_FALSE(toolbox.isFlashContentsObject(byId(doc.get(), u"case")));
    EXPECT_FALSE(toolbox.isFlashContentsObject(byId(doc.get(), u"embed")));
}

TEST(DomUtilPredicates, RemovableDivHoldsNothingAParagraphCouldHold) {
    struct Case {
        const char* markup;
        bool expected;
    } cases[] = {
        {"<div id=\"e\"></div>", true},
        {"<center id=\"e\"></center>", true},
        {"<div id=\"e\"><table><tr><td>x</td></tr></table></div>", true},
        {"<div id=\"e\">text</div>", false},
        {"<div id=\"e\"><b>x</b></div>", false},
        {"<span id=\"e\"></span>", false},
    };
    for (const Case& c : cases) {
        DocPtr doc = page(c.markup);
        // A DIV or CENTER passes when it is empty or holds only a table; text or a B inside makes
        // it fail, and a SPAN fails even when empty.
        EXPECT_EQ(DomUtil(doc.get()).isRemovableDiv(byId(doc.get(), u"e")), c.expected) << c.markup;
    }
    DocPtr doc = page("x");
    // The argument may be any node: the text inside BODY gives false.
    EXPECT_FALSE(DomUtil(doc.get()).isRemovableDiv(doc->getBODYElement()->getFirstChild()));
}

TEST(DomUtilPredicates, LayoutDivNeedsACssManagerAndAnAbsolutePosition) {
    DocPtr doc = page(
        "<div id=\"abs\" style=\"left: 1px; position: ABSOLUTE\"><p id=\"p\">in</p></div>"
        "<div id=\"rel\" style=\"position: relative\">r</div>");
    // With no CSS manager even the DIV whose inline style says ABSOLUTE is not recognised, and the
    // search upwards finds nothing.
    DomUtil bare(doc.get(), nullptr);
    EXPECT_FALSE(bare.isLayoutDiv(byId(doc.get(), u"abs")));
    EXPECT_EQ(bare.isLayoutDivExist(byId(doc.get(), u"p")), nullptr);

    CCSSDataManager css(doc.get(), u"/site/a.html");
    DomUtil toolbox(doc.get(), &css);
    EXPECT_TRUE(toolbox.isLayoutDiv(byId(doc.get(), u"abs")));
    EXPECT_FALSE(toolbox.isLayoutDiv(byId(doc.get(), u"rel")));
    // The search climbs from the text through the P to the positioned DIV; the relative DIV in the
    // next check does not stop it.
    EXPECT_EQ(toolbox.isLayoutDivExist(textIn(doc.get(), u"in")), byId(doc.get(), u"abs"));
    EXPECT_EQ(toolbox.isLayoutDivExist(textIn(doc.get(), u"r")), nullptr);
    // Without a node, the caret's node is the start.
    doc->setLayoutCursor(textIn(doc.get(), u"in"), 0);
    EXPECT_EQ(toolbox.isLayoutDivExist(nullptr), byId(doc.get(), u"abs"));
}

TEST(DomUtilPredicates, SlideShowDivIsALayoutDivThePageScriptNames) {
    DocPtr doc = page(
        "<div id=\"L1\" style=\"position:absolute\"><img src=\"a.jpg\"></div>"
        "<div id=\"L2\" style=\"position:absolute\"></div>"
        "<div id=\"L3\"></div>"
        "<script>zynSlideShow('L1', 1000, 'a.jpg'); zynSlideShow('L3', 1000, 'b.jpg');</script>");
    CCSSDataManager css(doc.get(), u"/site/a.html");
    DomUtil toolbox(doc.get(), &css);
    // Both conditions are needed: L2 is positioned but not named by the script, and L3 is named
    // but not positioned.
    EXPECT_TRUE(toolbox.isSlideShowDiv(byId(doc.get(), u"L1")));
    EXPECT_FALSE(toolbox.isSlideShowDiv(byId(doc.get(), u"L2")));
    EXPECT_FALSE(toolbox.isSlideShowDiv(byId(doc.get(), u"L3")));  // not positioned
    // A null second argument gives false even for L1, which passes in the call with one argument.
    EXPECT_FALSE(toolbox.isSlideShowDiv(byId(doc.get(), u"L1"), nullptr));
    EXPECT_FALSE(DomUtil(doc.get()).isSlideShowDiv(byId(doc.get(), u"L1")));
}

TEST(DomUtilPredicates, NearestParagraphSearch) {
    DocPtr doc = page("<blockquote><p>in <b>bold</b></p>quote</blockquote><div>none</div>");
    DomUtil toolbox(doc.get());
    Element* p = first(doc.get(), EID_P);
    // The climb passes the B and stops at the P, before it reaches the BLOCKQUOTE around it.
    EXPECT_EQ(toolbox.getNearestParagraph(textIn(doc.get(), u"bold")), p);
    EXPECT_EQ(toolbox.getNearestPARAGRAPH(textIn(doc.get(), u"bold")), EID_P);
    EXPECT_EQ(toolbox.getNearestPARAGRAPH(textIn(doc.get(), u"quote")), EID_BLOCKQUOTE);
    EXPECT_EQ(toolbox.getNearestParagraph(textIn(doc.get(), u"none")), nullptr);
    // A DIV is no paragraph here. The element form reports that as null, the id form as -1.
    EXPECT_EQ(toolbox.getNearestPARAGRAPH(textIn(doc.get(), u"none")), -1);
    EXPECT_EQ(toolbox.getNearestPARAGRAPH(nullptr), -1);
}

TEST(DomUtilPredicates, CssQueriesReadTheDefinedStyle) {
    DocPtr doc = page(
        "<div id=\"outer\" style=\"background-image: url(a.gif); width: 12px\">"
        "<p id=\"inner\" style=\"background-image: none; color: red\">text</p></div>");
    CCSSDataManager css(doc.get(), u"/site/a.html");
    DomUtil toolbox(doc.get(), &css);
    Element* inner = byId(doc.get(), u"inner");
    Element* outer = byId(doc.get(), u"outer");
    // The old text shows that a failed query clears the output argument instead of leaving it as
    // it was.
    CString value = u"stale";

    // Without the CSS engineer the queries fail.
    EXPECT_FALSE(toolbox.getCssDiv(outer, u"width", value, false));
    EXPECT_TRUE(value.IsEmpty());
    EXPECT_EQ(toolbox.isCssDivExist(u"width", inner), nullptr);

    // This creates the engineer the queries need, so the failing checks above have to stay before
    // it.
    CCSSBaseEngineer::getInstance(true);
    EXPECT_TRUE(toolbox.getCssDiv(outer, u"width", value, false));
    EXPECT_EQ(value, CString(u"12px"));
    EXPECT_TRUE(toolbox.getCssDiv(inner, u"color", value, false));
    EXPECT_EQ(value, CString(u"red"));
    // With true as the last argument the call still succeeds for a defined property but leaves the
    // value empty, so only the return value tells anything.
    EXPECT_TRUE(toolbox.getCssDiv(inner, u"color", value, true));
    EXPECT_TRUE(value.IsEmpty());
    // Only the element's own style is read: the width of 12px belongs to the outer DIV and is not
    // found from the P.
    EXPECT_FALSE(toolbox.getCssDiv(inner, u"width", value, false));
    EXPECT_NE(toolbox.getCssDivRule(outer, u"width"), nullptr);
    EXPECT_EQ(toolbox.getCssDivRule(outer, u"color"), nullptr);

    // "none" does not count as a background image: the search goes on upwards.
    EXPECT_EQ(toolbox.isCssDivExist(u"BACKGROUND-IMAGE", textIn(doc.get(), u"text")), outer);
    // A color other than "none" ends the search at once, at the first element above the text that
    // defines it.
    EXPECT_EQ(toolbox.isCssDivExist(u"color", textIn(doc.get(), u"text")), inner);

    // Values compare without regard to case, so RED matches red. The empty value in the next check
    // matches nothing, although a color is defined.
    EXPECT_TRUE(toolbox.IsStyleValueDefined(inner, u"color", u"RED"));
    EXPECT_FALSE(toolbox.IsStyleValueDefined(inner, u"color", CString()));
    EXPECT_FALSE(DomUtil(doc.get()).IsStyleValueDefined(inner, u"color", u"red"));
    EXPECT_FALSE(DomUtil(doc.get()).getCssDiv(inner, u"color", value, false));
}

TEST(DomUtilPredicates, RollOverImagesAndLinks) {
    DocPtr doc = page(
        "<a id=\"ro\" href=\"x\" onmouseover=\"zynRoSwap('n1', 'o.gif');\" "
        "onmouseout=\"zynRoSwap('n1', 'a.gif');\"><img id=\"img\" name=\"n1\" src=\"a.gif\"></a>"
        "<a id=\"plain\" href=\"y\"><img id=\"img2\" src=\"b.gif\"></a>");
    DomUtil toolbox(doc.get());
    Element* img = byId(doc.get(), u"img");
    // The image is found because its name n1 is the one the link's handlers swap; img2 sits in a
    // link without handlers.
    EXPECT_EQ(toolbox.getRollOverImg(img), img);
    EXPECT_EQ(toolbox.getRollOverLink(img), byId(doc.get(), u"ro"));
    EXPECT_EQ(toolbox.getRollOverImg(byId(doc.get(), u"img2")), nullptr);
    EXPECT_EQ(toolbox.getRollOverLink(byId(doc.get(), u"img2")), nullptr);
    EXPECT_EQ(toolbox.getRollOverImg(nullptr), nullptr);
    EXPECT_TRUE(toolbox.isRollOverLink(byId(doc.get(), u"ro")));
    EXPECT_FALSE(toolbox.isRollOverLink(byId(doc.get(), u"plain")));
    // The image inside a roll-over link is not itself the link.
    EXPECT_FALSE(toolbox.isRollOverLink(img));
}

TEST(DomUtilPredicates, CanCopyLooksAtTheNodeOrTheSelectionAndCaret) {
    DocPtr doc = page("<p>text<img id=\"img\" src=\"a.gif\"><br id=\"br\"></p>");
    DomUtil toolbox(doc.get());
    Text* text = textIn(doc.get(), u"text");
    // An image given as the node can be copied, a plain text cannot.
    EXPECT_TRUE(toolbox.canCopy(byId(doc.get(), u"img")));
    EXPECT_FALSE(toolbox.canCopy(text));

    // This check needs a page with neither caret nor selection, so it comes before the calls that
    // set them.
    EXPECT_FALSE(toolbox.canCopy(nullptr));  // no selection, no caret
    doc->setLayoutCursor(text, 1);
    EXPECT_FALSE(toolbox.canCopy(nullptr));
    // The caret alone is enough when it stands on an element such as BR, but not when it stands in
    // a text.
    doc->setLayoutCursor(byId(doc.get(), u"br"), 0);
    EXPECT_TRUE(toolbox.canCopy(nullptr));
    // Selecting part of the text allows the copy, although the same text was refused as argument
    // and as caret position.
    doc->select(text, 0, text, 2, false);
    EXPECT_TRUE(toolbox.canCopy(nullptr));
}
