// Delete and Backspace over a selection: the range goes, the blocks and table cells at its
// ends stay, kept nodes survive, and the caret stands at the start of the range.
#include "delete_fixture.h"

using namespace deltest;

TEST(DeleteRange, PartsOfTwoParagraphsGoAndBothParagraphsStay) {
    DocPtr doc = page("<p>abcd</p><p>mid</p><p>efgh</p>");
    DomUtil du(doc.get());
    selectBetween(doc.get(), "abcd", 2, "efgh", 2);
    EXPECT_TRUE(du.deleteByKey(false, false));
    EXPECT_EQ(body(doc.get()), "P(\"ab\") P(\"gh\")");
    EXPECT_EQ(caret(doc.get()), "ab|");
    EXPECT_EQ(doc->getNumOfSelections(), 0);
}

TEST(DeleteRange, TheSameRangeSelectedBackwards) {
    DocPtr doc = page("<p>abcd</p><p>efgh</p>");
    DomUtil du(doc.get());
    selectBetween(doc.get(), "efgh", 2, "abcd", 2);
    EXPECT_TRUE(du.deleteByKey(true, false));
    EXPECT_EQ(body(doc.get()), "P(\"ab\") P(\"gh\")");
    EXPECT_EQ(caret(doc.get()), "ab|");
}

TEST(DeleteRange, InsideOneText) {
    DocPtr doc = page("<p>abcdef</p>");
    DomUtil du(doc.get());
    selectBetween(doc.get(), "abcdef", 1, "abcdef", 4);
    EXPECT_TRUE(du.deleteByKey(false, false));
    EXPECT_EQ(body(doc.get()), "P(\"aef\")");
    EXPECT_EQ(caret(doc.get()), "a|ef");
}

TEST(DeleteRange, WholeCellsKeepTheirCellsAndRows) {
    DocPtr doc = page("<table><tr><td>a1</td><td>b1</td></tr><tr><td>a2</td><td>b2</td></tr>"
                      "<tr><td>a3</td><td>b3</td></tr></table>");
    DomUtil du(doc.get());
    selectBetween(doc.get(), "b1", 0, "a3", 2);
    EXPECT_TRUE(du.deleteByKey(false, false));
    EXPECT_EQ(body(doc.get()),
              "TABLE(TBODY~(TR(TD(\"a1\") TD(\"\")) TR(TD TD) TR(TD(\"\") TD(\"b3\"))))");
}

TEST(DeleteRange, KeptNodesSurviveAndObjectsGo) {
    DocPtr doc = page("<p>ab<input type=hidden name=h><img src=i.gif><map name=m></map>cd</p>");
    DomUtil du(doc.get());
    selectBetween(doc.get(), "ab", 1, "cd", 1);
    EXPECT_TRUE(du.deleteByKey(false, false));
    EXPECT_EQ(body(doc.get()), "P(\"a\" INPUT MAP \"d\")");
}

TEST(DeleteRange, ElementPositionsAtTheEnds) {
    // From before the first child to after the last child of the second P: the first is
    // emptied from its start and keeps the caret, the second, emptied, goes.
    DocPtr doc = page("<p>ab</p><p>cd<b>ef</b></p><p>gh</p>");
    DomUtil du(doc.get());
    Element* p1 = nth(doc.get(), EID_P, 0);
    Element* p2 = nth(doc.get(), EID_P, 1);
    ASSERT_TRUE(doc->select(p1, 0, p2, 2, false));
    EXPECT_TRUE(du.deleteByKey(false, false));
    EXPECT_EQ(body(doc.get()), "P P(\"gh\")");
    EXPECT_EQ(caret(doc.get()), "P@0");

    // A single object selected in its paragraph.
    DocPtr doc2 = page("<p>a<img src=i.gif>b</p>");
    DomUtil du2(doc2.get());
    Element* p = nth(doc2.get(), EID_P);
    ASSERT_TRUE(doc2->select(p, 1, p, 2, false));
    EXPECT_TRUE(du2.deleteByKey(false, false));
    EXPECT_EQ(body(doc2.get()), "P(\"a\" \"b\")");
}

TEST(DeleteRange, SeveralSelectionsDeleteNothing) {
    DocPtr doc = page("<table><tr><td>a</td><td>b</td></tr></table>");
    DomUtil du(doc.get());
    Element* td1 = nth(doc.get(), EID_TD, 0);
    Element* td2 = nth(doc.get(), EID_TD, 1);
    Node* row = td1->getParentNode();
    ASSERT_TRUE(doc->select(row, 0, row, 1, false));
    ASSERT_TRUE(doc->select(row, 1, row, 2, true));
    const std::string before = body(doc.get());
    EXPECT_FALSE(du.deleteByKey(false, false));
    EXPECT_FALSE(du.deleteByKey(true, false));
    EXPECT_EQ(body(doc.get()), before);
    EXPECT_EQ(doc->getNumOfSelections(), 2);
    (void)td2;
}

// A range from a paragraph before a deep nesting to a paragraph at its bottom: the nesting,
// which holds the end, stays, and so does the rest of the end's text.
TEST(DeleteRange, AcrossADeepNesting) {
    constexpr int kDepth = 100000;
    std::string markup = "<p>start here</p>";
    for (int i = 0; i < kDepth; ++i) markup += "<div>";
    markup += "<p>end here</p>";
    for (int i = 0; i < kDepth; ++i) markup += "</div>";
    DocPtr doc = page(markup);
    DomUtil du(doc.get());
    selectBetween(doc.get(), "start here", 6, "end here", 3);
    EXPECT_TRUE(du.deleteByKey(false, false));
    EXPECT_EQ(caret(doc.get()), "start |");
    Text* rest = text(doc.get(), " here");
    ASSERT_NE(rest, nullptr);
    EXPECT_EQ(u8(rest->data()), " here");
    int depth = 0;
    for (Node* n = rest->getParentNode(); n; n = n->getParentNode())
        if (n->isElement() && static_cast<Element*>(n)->getElementID() == EID_DIV) ++depth;
    EXPECT_EQ(depth, kDepth);
}

// A paragraph the range empties is left behind only where the caret stands (the range's
// start); one that held only the end goes, whatever key or typing deleted the range.
TEST(DeleteRange, AParagraphTheRangeEmptiesStaysOnlyWithTheCaret) {
    enum class Key { Delete, Type, Enter };
    struct Case {
        const char* name;
        const char* markup;
        const char* from;  // the range runs from the start of this text...
        const char* to;    // ...to the end of this one
        Key key;
        const char* body;
    };
    const Case cases[] = {
        {"Delete over two whole paragraphs", "<p>one</p><p>two</p><p>three</p>", "one", "two", Key::Delete,
         "P(\"\") P(\"three\")"},
        {"typing over them", "<p>one</p><p>two</p>", "one", "two", Key::Type, "P(\"X\")"},
        {"typing over a heading's end", "<p>one</p><h2><b>two</b></h2><p>3</p>", "one", "two", Key::Type,
         "P(\"X\") P(\"3\")"},
        {"Enter over them", "<p>one</p><p>two</p>", "one", "two", Key::Enter, "P(BR) P(\"\")"},
        {"an end paragraph with text left stays", "<p>one</p><p>two2</p>", "one", "two", Key::Type,
         "P(\"X\") P(\"2\")"},
        {"a list item that held the end stays", "<p>one</p><ul><li>two</li></ul>", "one", "two", Key::Type,
         "P(\"X\") UL(LI(\"\"))"},
    };
    for (const Case& c : cases) {
        DocPtr doc = page(c.markup);
        DomUtil du(doc.get());
        selectBetween(doc.get(), c.from, 0, c.to, int(std::string_view(c.to).size()));
        switch (c.key) {
        case Key::Delete: EXPECT_TRUE(du.deleteByKey(false, false)) << c.name; break;
        case Key::Type: du.insertCharHandling(CString(u"X"), 0, true, Text::SPACE_VISIBLE); break;
        case Key::Enter: EXPECT_TRUE(du.EnterHandling(false, true, true)) << c.name; break;
        }
        EXPECT_EQ(body(doc.get()), c.body) << c.name;
    }
}
