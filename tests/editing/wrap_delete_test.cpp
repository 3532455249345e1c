// Taking an element kind away from the selection (deleteTagFromSelection).
#include "wrap_fixture.h"

using namespace wraptest;

namespace {

// Characters 1 to 3 of "abcd" are "bc". The B is split around them, so "a" and "d" each keep a B
// of their own.
TEST(WrapDelete, TheMiddleOfAnElementLosesIt) {
    DocPtr doc = page("<p><b>abcd</b></p>");
    ASSERT_TRUE(selectIn(doc.get(), "abcd", 1, 3));
    DomUtil du(doc.get());
    // Null comes back although the B was removed, so the return value cannot be read as a failure.
    EXPECT_EQ(du.deleteTagFromSelection(EID_B, true), nullptr);
    EXPECT_EQ(body(doc.get()), "P(B(\"a\") \"bc\" B(\"d\"))");
    EXPECT_EQ(selectedText(doc.get()), "bc");
}

// With the range covering 0 to 3 of a three-character text, nothing is left over for a B to hold,
// and no empty one may remain. The three texts stay separate nodes.
TEST(WrapDelete, AWholeTextRemovesItsElement) {
    DocPtr doc = page("<p>x<b>abc</b>y</p>");
    ASSERT_TRUE(selectIn(doc.get(), "abc", 0, 3));
    DomUtil du(doc.get());
    du.deleteTagFromSelection(EID_B, true);
    EXPECT_EQ(body(doc.get()), "P(\"x\" \"abc\" \"y\")");
    EXPECT_EQ(selectedText(doc.get()), "abc");
}

TEST(WrapDelete, OnlyTheSelectedPartsAcrossParagraphs) {
    DocPtr doc = page("<p><b>abc</b></p><p>d<b>ef</b>g<i>h</i></p>");
    ASSERT_TRUE(selectAcross(doc.get(), "abc", 1, "ef", 1));
    DomUtil du(doc.get());
    du.deleteTagFromSelection(EID_B, true);
    EXPECT_EQ(body(doc.get()), "P(B(\"a\") \"bc\") P(\"d\" \"e\" B(\"f\") \"g\" I(\"h\"))");
    EXPECT_EQ(u8(doc->getBODYElement()->getText()), "abcdefgh");
}

TEST(WrapDelete, ElementsInsideTheSelectionGoWhole) {
    DocPtr doc = page("<p>ab<b>c</b>d<b>e<i>f</i></b>gh</p>");
    ASSERT_TRUE(selectAcross(doc.get(), "ab", 1, "gh", 1));
    DomUtil du(doc.get());
    du.deleteTagFromSelection(EID_B, true);
    const std::string shape = body(doc.get());
    EXPECT_EQ(shape.find("B("), std::string::npos) << shape;
    EXPECT_NE(shape.find("I(\"f\")"), std::string::npos) << shape;
    EXPECT_EQ(u8(doc->getBODYElement()->getText()), "abcdefgh");
}

TEST(WrapDelete, LinksAndTheElementForm) {
    DocPtr doc = page("<p><a href=\"x.html\">link text</a></p>");
    ASSERT_TRUE(selectIn(doc.get(), "link", 0, 4));
    DomUtil du(doc.get());
    // The model has no href while the link in the page has one, so the attributes need not match
    // for the link to be taken off.
    Element* model = doc->createDefElement(EID_A);
    du.deleteTagFromSelection(model, true);
    EXPECT_EQ(body(doc.get()), "P(\"link\" A(\" text\"))");
    EXPECT_EQ(du.deleteTagFromSelection(static_cast<Element*>(nullptr), true), nullptr);
}

TEST(WrapDelete, ACaretOnlyMovesTheLayoutCursor) {
    DocPtr doc = page("<p><b>abcd</b></p>");
    Text* t = textWith(doc.get(), "abcd");
    // Start and end are the same point, so there is nothing to unwrap, but the layout cursor must
    // still follow to that text and offset.
    ASSERT_TRUE(doc->select(t, 2, t, 2, false));
    DomUtil du(doc.get());
    const std::string before = body(doc.get());
    du.deleteTagFromSelection(EID_B, true);
    EXPECT_EQ(body(doc.get()), before);
    int offset = -1;
    EXPECT_EQ(doc->getLayoutCursor(&offset), t);
    EXPECT_EQ(offset, 2);
}

TEST(WrapDelete, ContainedStepOnOneNode) {
    // The unwrap step alone: an element of the kind strictly inside goes, the ends never
    // stay on a removed element.
    DocPtr doc = page("<p>a<b>b</b>c</p>");
    // The ends are passed by address, so the step can move them off an element it removes.
    Node* start = textWith(doc.get(), "a");
    Node* end = textWith(doc.get(), "c");
    Node* b = zyntest::first(doc.get(), EID_B);
    DomUtil du(doc.get());
    EXPECT_TRUE(du.deleteFromContainedNode(b, EID_B, &start, &end));
    EXPECT_EQ(body(doc.get()), "P(\"a\" \"b\" \"c\")");
    // A text is not an element of the kind, and a null node is no element at all, so both calls
    // answer false.
    EXPECT_FALSE(du.deleteFromContainedNode(start, EID_B, nullptr, &end));
    EXPECT_FALSE(du.deleteFromContainedNode(nullptr, EID_B, &start, &end));
}

}  // namespace
