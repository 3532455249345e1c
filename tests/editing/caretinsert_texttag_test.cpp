// Ending a text-level format at the caret.
#include "selection_fixture.h"

using namespace seltest;

// Ends a text-level format such as bold at the caret, so that what follows there is outside it.
// removeTextTag gets the kind, a node and an offset, breaks the format element at that place if
// content follows, and puts an empty text there to hold the caret. Other formats around the place
// are rebuilt around that empty text. The call returns the topmost node it put in, or null if
// there was nothing to end.
TEST(CaretInsertTextTag, AtTheEndOfABoldTextTheCaretLeavesTheBold) {
    DocPtr doc = page("<p>a<b>bold</b>c</p>");
    DomUtil du(doc.get());
    Text* t = text(doc.get(), "bold");
    Node* result = du.removeTextTag(EID_B, t, 4, 0, true);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(body(doc.get()), "P(\"a\" B(\"bold\") \"\" \"c\")");
    int offset = -1;
    Node* caret = doc->getLayoutCursor(&offset);
    EXPECT_EQ(caret, result);
    EXPECT_EQ(offset, 0);
    EXPECT_EQ(caret->getParentNode(), nth(doc.get(), EID_P));
}

TEST(CaretInsertTextTag, OtherFormatsOfTheCaretAreKept) {
    DocPtr doc = page("<p><b>x<i>italic</i></b>y</p>");
    DomUtil du(doc.get());
    Text* t = text(doc.get(), "italic");
    Node* chain = du.removeTextTag(EID_B, t, 3, 0, true);
    ASSERT_NE(chain, nullptr);
    // The bold ends after "ita"; an italic holding the caret follows it.
    EXPECT_EQ(body(doc.get()), "P(B(\"x\" I(\"ita\")) I(\"\") B(I(\"lic\")) \"y\")");
    Node* caret = doc->getLayoutCursor();
    ASSERT_NE(caret, nullptr);
    EXPECT_TRUE(caret->isText());
    // The returned node is the new I, not the text; the caret is one level deeper, in the empty
    // text.
    EXPECT_EQ(caret->getParentNode(), chain);
}

TEST(CaretInsertTextTag, TheCaretOnTheFormatElementItself) {
    DocPtr doc = page("<p><b>ab<i>c</i>d</b></p>");
    DomUtil du(doc.get());
    Element* b = nth(doc.get(), EID_B);
    // Before its second child: the bold is broken there.
    Node* empty = du.removeTextTag(EID_B, b, 1, 0, true);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(body(doc.get()), "P(B(\"ab\") \"\" B(I(\"c\") \"d\"))");
    EXPECT_EQ(doc->getLayoutCursor(), empty);

    // After its last child: the empty text goes after it.
    DocPtr doc2 = page("<p><b>ab</b></p>");
    DomUtil du2(doc2.get());
    Element* b2 = nth(doc2.get(), EID_B);
    // Offset 1 equals the number of children, so nothing follows the place and no second B is
    // made.
    ASSERT_NE(du2.removeTextTag(EID_B, b2, 1, 0, false), nullptr);
    EXPECT_EQ(body(doc2.get()), "P(B(\"ab\") \"\")");
}

TEST(CaretInsertTextTag, AnElementInsideTheFormat) {
    DocPtr doc = page("<p><b>x<i>ab</i>y</b></p>");
    DomUtil du(doc.get());
    Element* i = nth(doc.get(), EID_I);
    Node* empty = du.removeTextTag(EID_B, i, 1, 0, true);  // after "ab"
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(body(doc.get()), "P(B(\"x\" I(\"ab\")) I(\"\") B(\"y\"))");
    EXPECT_EQ(doc->getLayoutCursor(), empty);
}

TEST(CaretInsertTextTag, KindsThatAreNoTextFormatsAndMissingNodes) {
    DocPtr doc = page("<p><b>bold</b></p>");
    DomUtil du(doc.get());
    Text* t = text(doc.get(), "bold");
    // P is a block, not a text format, so it is refused even though the text does stand inside a
    // P.
    EXPECT_EQ(du.removeTextTag(EID_P, t, 1, 0, true), nullptr);
    EXPECT_EQ(du.removeTextTag(EID_B, nullptr, 1, 0, true), nullptr);
    EXPECT_EQ(du.removeTextTagEx(EID_DIV, true, t, 1), nullptr);
    // With a null node the selection is the fallback, and this page has none.
    EXPECT_EQ(du.removeTextTagEx(EID_B, true, nullptr, 0), nullptr);  // no selection either
    EXPECT_EQ(du.removeTextTagEx(EID_B, true, t, -1), nullptr);
    EXPECT_EQ(body(doc.get()), "P(B(\"bold\"))");
    // A text outside any element of the kind.
    DocPtr doc2 = page("<p>plain</p>");
    DomUtil du2(doc2.get());
    // The kind and the offset are both valid here; with no B above the text there is nothing to
    // end, and the text is not split.
    EXPECT_EQ(du2.removeTextTagEx(EID_B, true, text(doc2.get(), "plain"), 2), nullptr);
    EXPECT_EQ(body(doc2.get()), "P(\"plain\")");
}
