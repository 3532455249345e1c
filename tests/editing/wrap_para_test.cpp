// Making the selection a paragraph-level block (createPara2Selection).
#include "wrap_fixture.h"

using namespace wraptest;

namespace {

// The paragraph is broken into three around "bc", and only the middle piece is retagged. It must
// still carry the class of the paragraph it came from.
TEST(WrapPara, TheSelectedPartOfAParagraphBecomesTheBlock) {
    DocPtr doc = page("<p class=\"c\">abcd</p>");
    ASSERT_TRUE(selectIn(doc.get(), "abcd", 1, 3));
    DomUtil du(doc.get());
    Element* h = du.createPara2Selection(EID_H1, true);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->getElementID(), EID_H1);
    EXPECT_EQ(body(doc.get()), "P(\"a\") H1(\"bc\") P(\"d\")");
    EXPECT_EQ(h->getAttribute(u"class"), u"c");
}

// Here the surrounding block is not split: the new BLOCKQUOTE goes inside the old one, around "bc"
// alone.
TEST(WrapPara, ABlockquoteInsideABlockquoteNests) {
    DocPtr doc = page("<blockquote>abcd</blockquote>");
    ASSERT_TRUE(selectIn(doc.get(), "abcd", 1, 3));
    DomUtil du(doc.get());
    Element* inner = du.createPara2Selection(EID_BLOCKQUOTE, true);
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(body(doc.get()), "BLOCKQUOTE(\"a\" BLOCKQUOTE(\"bc\") \"d\")");
    EXPECT_EQ(selectedText(doc.get()), "bc");
}

TEST(WrapPara, PartsOfTwoParagraphsAreBrokenOffAndRetagged) {
    DocPtr doc = page("<p>abc</p><p>def</p>");
    ASSERT_TRUE(selectAcross(doc.get(), "abc", 1, "def", 2));
    DomUtil du(doc.get());
    // Two blocks result, "bc" and "de", yet the call returns null, so a caller cannot take null to
    // mean that nothing changed.
    EXPECT_EQ(du.createPara2Selection(EID_H1, true), nullptr);
    EXPECT_EQ(body(doc.get()), "P(\"a\") H1(\"bc\") H1(\"de\") P(\"f\")");
    EXPECT_EQ(selectedText(doc.get()).find("bc"), 0u);
}

// With no paragraph to split, a new P goes around "bc", and "a" and "d" stay directly under BODY.
TEST(WrapPara, TextOutsideAnyParagraphIsWrapped) {
    DocPtr doc = page("abcd");
    ASSERT_TRUE(selectIn(doc.get(), "abcd", 1, 3));
    DomUtil du(doc.get());
    Element* p = du.createPara2Selection(EID_P, true);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(body(doc.get()), "\"a\" P(\"bc\") \"d\"");
}

TEST(WrapPara, RefusalsAndACaret) {
    DocPtr doc = page("<p>abcd</p>");
    ASSERT_TRUE(selectIn(doc.get(), "abcd", 1, 3));
    DomUtil du(doc.get());
    const std::string before = body(doc.get());
    // Asked while a selection still exists, so the null is due to the kind and not to a missing
    // selection. The selections are erased only for the last call.
    EXPECT_EQ(du.createPara2Selection(EID_B, true), nullptr);  // not a block
    EXPECT_EQ(body(doc.get()), before);
    EXPECT_EQ(DomUtil(nullptr).createPara2Selection(EID_P, true), nullptr);
    doc->eraseSelections();
    EXPECT_EQ(du.createPara2Selection(EID_P, true), nullptr);  // no selection
}

}  // namespace
