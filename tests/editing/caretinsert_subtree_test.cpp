// Markup fragments parsed and inserted at the caret.
#include "selection_fixture.h"

using namespace seltest;

namespace {

// Parses markup and puts the resulting run of sibling nodes into the page at the caret, which a
// test has to set first. insertSubTree() does the whole job and returns the first inserted node,
// or null when nothing went in. getInsertedBodySubTree() does only the first half: it hands back a
// detached run with a target position, and the caller passes both to insertNode(). startKind asks
// for a run that begins at an element of that kind, with -1 for no such demand; copyHead and
// copyBody bring over the HEAD content and the BODY attributes of a whole page.
Node* insertHtml(DomUtil& du, std::string_view html, int startKind = -1, bool copyHead = false,
                 bool copyBody = false) {
    std::u16string markup = u16(html);
    return du.insertSubTree(markup.c_str(), unsigned(markup.size()), startKind, true, copyHead,
                            copyBody);
}

}  // namespace

TEST(CaretInsertSubTree, TheRunStartsAfterLeadingWhiteSpace) {
    DocPtr doc = page("<p>xy</p>");
    DomUtil du(doc.get());
    ASSERT_TRUE(caretBefore(doc.get(), "y"));
    std::u16string html = u"  \n<b>bold</b>tail";
    Node* position = nullptr;
    Node* first = nullptr;
    Node* last = nullptr;
    Element* fragmentBody = nullptr;
    int offset = -1;
    Node* run = du.getInsertedBodySubTree(html.c_str(), unsigned(html.size()), &position, offset,
                                          &first, &last, &fragmentBody, -1);
    // The two spaces and the line feed before the B are dropped, so the run begins with the
    // element and not with a blank text.
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run, first);
    EXPECT_TRUE(zyntest::first(doc.get(), EID_B) == nullptr);  // nothing inserted yet
    ASSERT_TRUE(first->isElement());
    EXPECT_EQ(static_cast<Element*>(first)->getElementID(), EID_B);
    ASSERT_TRUE(last->isText());
    EXPECT_EQ(u8(static_cast<Text*>(last)->data()), "tail");
    // The target lies in the live page, in the text "xy" between its two characters, although the
    // run itself is still outside.
    EXPECT_EQ(position, text(doc.get(), "xy"));
    EXPECT_EQ(offset, 1);
    EXPECT_EQ(first->getAncestorDocument(), nullptr);  // detached, the caller's
    EXPECT_EQ(fragmentBody, nullptr);
    // The caller inserts it.
    du.insertNode(position, offset, 0, first, false, false);
    // Passing the first node is enough: its sibling "tail" goes in with it, and the text "xy" is
    // split around them.
    EXPECT_EQ(body(doc.get()), "P(\"x\" B(\"bold\") \"tail\" \"y\")");
}

TEST(CaretInsertSubTree, InsertSubTreePutsTheRunAtTheCaret) {
    DocPtr doc = page("<p>xy</p>");
    DomUtil du(doc.get());
    ASSERT_TRUE(caretBefore(doc.get(), "y"));
    Node* first = insertHtml(du, "<i>it</i>!");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(body(doc.get()), "P(\"x\" I(\"it\") \"!\" \"y\")");
    int offset = 0;
    EXPECT_EQ(doc->getLayoutCursor(&offset), text(doc.get(), "!"));
    // The caret ends behind the last inserted node, here after the one character of "!".
    EXPECT_EQ(offset, 1);
}

TEST(CaretInsertSubTree, InlineContentInBodyGoesIntoAParagraph) {
    DocPtr doc = page("<p>a</p>");
    DomUtil du(doc.get());
    Element* bodyElement = doc->getBODYElement();
    // Offset 1 in BODY is a place between children, after the first paragraph and not inside it.
    doc->setLayoutCursor(bodyElement, 1);
    ASSERT_NE(insertHtml(du, "some <b>text</b>"), nullptr);
    // The text and the B share one new paragraph; they are not wrapped one by one.
    EXPECT_EQ(body(doc.get()), "P(\"a\") P(\"some \" B(\"text\"))");

    // A block needs no paragraph.
    doc->setLayoutCursor(bodyElement, 0);
    ASSERT_NE(insertHtml(du, "<h1>h</h1>"), nullptr);
    EXPECT_EQ(body(doc.get()), "H1(\"h\") P(\"a\") P(\"some \" B(\"text\"))");
}

TEST(CaretInsertSubTree, HeadAndBodyOfAWholePageAreMergedOnRequest) {
    DocPtr doc = page("<p>xy</p>");
    DomUtil du(doc.get());
    ASSERT_TRUE(caretBefore(doc.get(), "y"));
    Node* first = insertHtml(du,
                             "<html><head><meta name=author content=me></head>"
                             "<body bgcolor=red><b>in</b></body></html>",
                             -1, true, true);
    ASSERT_NE(first, nullptr);
    // Only the content of the fragment's BODY lands at the caret. Its attributes go to the page's
    // own BODY and the META to the page's HEAD.
    EXPECT_EQ(body(doc.get()), "P(\"x\" B(\"in\") \"y\")");
    EXPECT_EQ(doc->getBODYElement()->getAttribute(u"BGCOLOR"), u"red");
    EXPECT_NE(zyntest::first(doc->getHEADElement(), EID_META), nullptr);
}

TEST(CaretInsertSubTree, NothingToInsert) {
    DocPtr doc = page("<p>xy</p>");
    DomUtil du(doc.get());
    EXPECT_EQ(insertHtml(du, "<b>x</b>"), nullptr);  // no caret
    ASSERT_TRUE(caretBefore(doc.get(), "y"));
    // Null markup is refused even though the length given is 5.
    EXPECT_EQ(du.insertSubTree(nullptr, 5, -1, true, false, false), nullptr);
    EXPECT_EQ(insertHtml(du, ""), nullptr);
    // The fragment has no TABLE to start from, so nothing is inserted, not even the B it does
    // contain.
    EXPECT_EQ(insertHtml(du, "<b>x</b>", EID_TABLE), nullptr);  // no element of that kind
    EXPECT_EQ(body(doc.get()), "P(\"xy\")");
    // A BODY of its own has no place in the page: nothing goes in.
    EXPECT_EQ(insertHtml(du, "<html><body bgcolor=red><b>x</b></body></html>", EID_BODY, true, true),
              nullptr);
    EXPECT_EQ(u8(doc->getBODYElement()->getText()), "xy");
    EXPECT_EQ(nth(doc.get(), EID_B), nullptr);
    // A refused insertion leaves the page's BODY attributes alone as well, although copyBody was
    // set.
    EXPECT_FALSE(doc->getBODYElement()->hasAttribute(u"BGCOLOR"));
}
