// Typing characters at the caret and over the selection.
#include "selection_fixture.h"

#include "platform/windows/Services.h"

using namespace seltest;

namespace {

// Types through DomUtil::insertCharHandling() and checks the text, the tree and the caret that
// result. The caret and the selection live in the document: a test sets them first, and a further
// call goes on from where the last one left the caret. The result is 1 when the page changed and 0
// when it did not. A nonzero replaceObject lets the typed text take the place of an object at the
// caret.
int type(DomUtil& du, const char16_t* chars, int replaceObject = 0) {
    return du.insertCharHandling(CString(chars), replaceObject, true, Text::SPACE_RAW);
}

}  // namespace

TEST(CaretInsertChars, TypingAtACaretSelectionInsertsAndMovesOn) {
    DocPtr doc = page("<p>abcd</p>");
    DomUtil du(doc.get());
    ASSERT_TRUE(caretBefore(doc.get(), "cd", true));
    EXPECT_EQ(type(du, u"XY"), 1);
    Text* t = text(doc.get(), "ab");
    EXPECT_EQ(u8(t->data()), "abXYcd");
    // The selection is used up by typing; what remains is the layout cursor, at offset 4 after
    // "abXY".
    EXPECT_EQ(doc->getNumOfSelections(), 0);
    int offset = 0;
    EXPECT_EQ(doc->getLayoutCursor(&offset), t);
    EXPECT_EQ(offset, 4);
    // The next character follows the last one.
    EXPECT_EQ(type(du, u"Z"), 1);
    EXPECT_EQ(u8(t->data()), "abXYZcd");
    EXPECT_EQ(type(du, u""), 0);  // nothing typed, nothing changed
    EXPECT_EQ(u8(t->data()), "abXYZcd");
}

TEST(CaretInsertChars, TheInsertToggleOverwrites) {
    DocPtr doc = page("<p>abcdef</p>");
    DomUtil du(doc.get());
    ZynPlatform::setInsertKeyToggled(true);
    ASSERT_TRUE(caretBefore(doc.get(), "cd"));
    EXPECT_EQ(type(du, u"XY"), 1);
    // X and Y take the places of c and d, so the length stays six and the caret stands before
    // "ef".
    EXPECT_EQ(u8(text(doc.get(), "ab")->data()), "abXYef");
    // Past the end of the text the characters are added.
    EXPECT_EQ(type(du, u"123"), 1);
    // Only two characters were left to overwrite: 1 and 2 replace e and f, and 3 is appended.
    EXPECT_EQ(u8(text(doc.get(), "ab")->data()), "abXY123");
}

TEST(CaretInsertChars, TypingOverASelectionThatLeavesEmptyTextInBodyMakesAParagraph) {
    DocPtr doc = page("abc");
    DomUtil du(doc.get());
    Text* t = text(doc.get(), "abc");
    ASSERT_NE(t, nullptr);
    // The case depends on the text being a direct child of BODY; inside a paragraph no new one
    // would be needed.
    ASSERT_EQ(t->getParentNode(), doc->getBODYElement());
    doc->select(t, 0, t, 3, false);
    EXPECT_EQ(type(du, u"x"), 1);
    EXPECT_EQ(body(doc.get()), "P(\"x\")");
    // Also when nothing is typed: the paragraph was made.
    DocPtr doc2 = page("abc");
    DomUtil du2(doc2.get());
    Text* t2 = text(doc2.get(), "abc");
    doc2->select(t2, 0, t2, 3, false);
    EXPECT_EQ(type(du2, u""), 1);
    // The emptied text is kept inside the new paragraph, which gives the caret a text to stand in.
    EXPECT_EQ(body(doc2.get()), "P(\"\")");
}

TEST(CaretInsertChars, TypingOverASelectionReplacesIt) {
    DocPtr doc = page("<p>abcdef</p>");
    DomUtil du(doc.get());
    ASSERT_TRUE(selectWord(doc.get(), "cd"));
    EXPECT_EQ(type(du, u"X"), 1);
    // Read through BODY, so the check does not depend on how the text is divided into nodes.
    EXPECT_EQ(zyntest::u8(doc->getBODYElement()->getText()), "abXef");
}

TEST(CaretInsertChars, TypingAtAnObjectGoesAfterItOrReplacesIt) {
    DocPtr doc = page("<p>a<img src=x.gif>b</p>");
    DomUtil du(doc.get());
    doc->setLayoutCursor(nth(doc.get(), EID_IMG), 0);
    EXPECT_EQ(type(du, u"X"), 1);
    // X goes behind the image and joins the text that follows, so no separate text node appears.
    EXPECT_EQ(body(doc.get()), "P(\"a\" IMG \"Xb\")");

    // Typing moved the caret into the text, so it has to be put back on the image.
    doc->setLayoutCursor(nth(doc.get(), EID_IMG), 0);
    EXPECT_EQ(type(du, u"Y", 1), 1);
    EXPECT_EQ(zyntest::u8(doc->getBODYElement()->getText()), "aYXb");
    EXPECT_EQ(nth(doc.get(), EID_IMG), nullptr);
}

TEST(CaretInsertChars, TypingIntoAnEmptyBodyMakesAParagraph) {
    DocPtr doc = page("");
    DomUtil du(doc.get());
    Element* bodyElement = doc->getBODYElement(nullptr, true);
    doc->setLayoutCursor(bodyElement, 0);
    EXPECT_EQ(type(du, u"hi"), 1);
    EXPECT_EQ(body(doc.get()), "P(\"hi\")");

    // Without a document, or with a document that has no caret, there is no place to type and the
    // result is 0.
    DomUtil none(nullptr);
    EXPECT_EQ(type(none, u"x"), 0);
    DocPtr noCaret = page("<p>a</p>");
    DomUtil du2(noCaret.get());
    EXPECT_EQ(type(du2, u"x"), 0);
}
