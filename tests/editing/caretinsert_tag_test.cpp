// Elements, nodes and blocks inserted at the caret; roll-over images; list items.
#include "selection_fixture.h"

using namespace seltest;

// Runs DomUtil's insertions on small parsed pages and compares the BODY with a compact picture:
// element names with their children in brackets, texts in quotes. Where the node argument is null
// the place comes from the document's caret or selection; otherwise the node and offset name it,
// as a character index in a text or a child index in an element. Later calls in a test often work
// on the tree left by earlier ones, so their order matters. The last test covers listCheck, which
// strips list item attributes that do not suit the kind of list.
TEST(CaretInsertTag, AnElementGoesInAtTheCaret) {
    DocPtr doc = page("<p>abcd</p>");
    DomUtil du(doc.get());
    ASSERT_TRUE(caretBefore(doc.get(), "cd"));
    Element* b = du.insertTag(EID_B, true, false, nullptr, 0);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(body(doc.get()), "P(\"ab\" B \"cd\")");
    EXPECT_EQ(doc->getLayoutCursor(), b);  // inside the new element

    // At a given position.
    Text* cd = text(doc.get(), "cd");
    ASSERT_NE(du.insertTag(EID_I, false, false, cd, 1), nullptr);
    EXPECT_EQ(body(doc.get()), "P(\"ab\" B \"c\" I \"d\")");
}

// Each refused call must return null and leave the tree untouched; the single body check near the
// end covers all the calls before it.
TEST(CaretInsertTag, RefusesWhatHasNoPlace) {
    DocPtr doc = page("<p>abcd</p>");
    DomUtil du(doc.get());
    // A null node means "use the caret", and this page never had one set.
    EXPECT_EQ(du.insertTag(EID_B, true, false, nullptr, 0), nullptr);  // no caret
    Text* t = text(doc.get(), "abcd");
    EXPECT_EQ(du.insertTag(EID_B, true, false, t, -1), nullptr);
    EXPECT_EQ(du.insertEspTag(EID_B, true, false, t, -1), nullptr);
    // The cast picks the overload that takes a ready element. The position is valid here, so the
    // null element alone causes the refusal.
    EXPECT_EQ(du.insertTag(static_cast<Element*>(nullptr), true, false, t, 0), nullptr);
    EXPECT_EQ(du.createParagraph(EID_B, true, t, 0), nullptr);  // not a block kind
    EXPECT_EQ(body(doc.get()), "P(\"abcd\")");
    DomUtil none(nullptr);
    EXPECT_EQ(none.insertTagToBody(EID_P, true, false, false), nullptr);
}

TEST(CaretInsertTag, ObjectsAreSteppedOver) {
    DocPtr doc = page("<p>x<img src=a.gif>y</p><hr><p>z</p>");
    DomUtil du(doc.get());
    Element* img = nth(doc.get(), EID_IMG);
    // Offset 0 on an image does not mean "before its first child", as an IMG holds no children:
    // the new B goes after it as a sibling.
    doc->setLayoutCursor(img, 0);
    ASSERT_NE(du.insertTag(EID_B, false, false, nullptr, 0), nullptr);
    EXPECT_EQ(body(doc.get()), "P(\"x\" IMG B \"y\") HR P(\"z\")");
    Element* hr = nth(doc.get(), EID_HR);
    // HR works the same way at block level, so the new paragraph becomes its next sibling in BODY.
    ASSERT_NE(du.createParagraph(EID_P, false, hr, 0), nullptr);
    EXPECT_EQ(body(doc.get()), "P(\"x\" IMG B \"y\") HR P P(\"z\")");
}

TEST(CaretInsertTag, AnEmptyLinkAtAnImageBecomesItsLink) {
    DocPtr doc = page("<p>x<img src=a.gif>y</p>");
    DomUtil du(doc.get());
    Element* img = nth(doc.get(), EID_IMG);
    doc->setLayoutCursor(img, 0);
    Element* a = doc->createDefElement(EID_A);
    a->setAttribute(u"HREF", u"page.html");
    // The link has no children, so it is wrapped around the image instead of being placed next to
    // it. The returned pointer is the element passed in, not a copy.
    EXPECT_EQ(du.insertTag(a, true, false, nullptr, 0), a);
    EXPECT_EQ(body(doc.get()), "P(\"x\" A(IMG) \"y\")");

    // A link that already has content goes beside the image.
    DocPtr doc2 = page("<p>x<img src=a.gif>y</p>");
    DomUtil du2(doc2.get());
    Element* a2 = doc2->createDefElement(EID_A);
    // This one child is what changes the outcome: a link with content is not wrapped around the
    // image but goes in after it.
    a2->appendChild(doc2->createTextNode(u"t"));
    EXPECT_EQ(du2.insertTag(a2, false, false, nth(doc2.get(), EID_IMG), 0), a2);
    EXPECT_EQ(body(doc2.get()), "P(\"x\" IMG A(\"t\") \"y\")");
}

TEST(CaretInsertTag, ACaretInNestedRollOversLandsAfterTheOutermost) {
    DocPtr doc = page("<p>x<a href=h><img src=a.gif></a>y</p>");
    DomUtil du(doc.get());
    Element* a = nth(doc.get(), EID_A);
    Element* img = nth(doc.get(), EID_IMG);
    Element* p = nth(doc.get(), EID_P);
    // Both the link and the image inside it are marked, so the search from the image has to climb
    // past the link, the outermost marked element.
    a->setRollOver(true);
    img->setRollOver(true);
    int offset = 0;
    EXPECT_EQ(du.getROverCursorPos(img, offset), p);
    // In P, "x" is child 0 and the link child 1, so the offset becomes 2, just before "y".
    EXPECT_EQ(offset, a->getChildIndex() + 1);
    offset = 7;
    EXPECT_EQ(du.getROverCursorPos(p, offset), p);  // not a roll-over: unchanged
    EXPECT_EQ(offset, 7);
    Text* y = text(doc.get(), "y");
    offset = 1;
    EXPECT_EQ(du.getROverCursorPos(y, offset), y);
    EXPECT_EQ(du.getROverCursorPos(nullptr, offset), nullptr);

    // The caret on the link itself (no object step): the new element goes after it.
    doc->setLayoutCursor(a, 0);
    // The link still has the mark set above, and B ends up at the place found there: P at offset
    // 2.
    ASSERT_NE(du.insertTag(EID_B, false, false, nullptr, 0), nullptr);
    EXPECT_EQ(body(doc.get()), "P(\"x\" A(IMG) B \"y\")");
}

TEST(CaretInsertTag, InsertTagToBodyAtEitherEnd) {
    DocPtr doc = page("<p>a</p>");
    DomUtil du(doc.get());
    // The first flag picks the end of BODY: true puts HR ahead of the paragraph, false puts the
    // DIV behind it.
    ASSERT_NE(du.insertTagToBody(EID_HR, true, false, false), nullptr);
    Element* div = doc->createDefElement(EID_DIV);
    EXPECT_EQ(du.insertTagToBody(div, false, false, false), div);
    EXPECT_EQ(body(doc.get()), "HR P(\"a\") DIV");
}

TEST(CaretInsertTag, TextContentOfInlineKindsGoesIntoAParagraphInBody) {
    DocPtr doc = page("<p>a</p>");
    DomUtil du(doc.get());
    Element* bodyElement = doc->getBODYElement();
    // Offset 1 counts children of BODY, so the place is after P("a"). B is inline and BODY is the
    // direct parent there, so a new P is made around it.
    Element* b = du.insertTagWithCData(EID_B, u"bold", true, false, bodyElement, 1);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(body(doc.get()), "P(\"a\") P(B(\"bold\"))");
    // Blocks need no paragraph.
    ASSERT_NE(du.insertTagWithCData(EID_H1, u"head", false, false, bodyElement, 0), nullptr);
    EXPECT_EQ(body(doc.get()), "H1(\"head\") P(\"a\") P(B(\"bold\"))");
    // Inside a paragraph the element goes in directly.
    Element* i = doc->createDefElement(EID_I);
    Node* a = nth(doc.get(), EID_P)->getFirstChild();
    // A null text still gives the element a text child, an empty one, hence I("") in the picture.
    ASSERT_NE(du.insertTagWithCData(i, nullptr, false, false, a, 1), nullptr);
    EXPECT_EQ(body(doc.get()), "H1(\"head\") P(\"a\" I(\"\")) P(B(\"bold\"))");
    doc->deleteNodes(i);
}

TEST(CaretInsertTag, InsertNodeReplacesTheSelection) {
    DocPtr doc = page("<p>abcdef</p>");
    DomUtil du(doc.get());
    ASSERT_TRUE(selectWord(doc.get(), "cd"));
    Element* img = doc->createDefElement(EID_IMG);
    // With no node given, the selection decides the place: "cd" is deleted, the image stands
    // between "ab" and "ef", and no selection is left.
    du.insertNode(nullptr, 0, 0, img, true, false);
    EXPECT_EQ(body(doc.get()), "P(\"ab\" IMG \"ef\")");
    EXPECT_EQ(doc->getNumOfSelections(), 0);
}

TEST(CaretInsertTag, ListCheckTidiesItemsForTheListKind) {
    struct Case {
        const char* list;
        // With -1 the list's own tag decides; another value overrides it. The last row checks a UL
        // as if it were an OL, so its "square" goes.
        int kind;
        const char* after;  // TYPE/VALUE of each item
        bool changed;
    } cases[] = {
        {"<ol><li type=DISC>a<li type=Square>b<li type=circle>c<li type=1>d</ol>", -1,
         "-/ -/ -/ 1/", true},
        {"<ol><li type=1 value=3>a</ol>", -1, "1/3", false},
        {"<ul><li type=a value=2>a<li type=disc>b<li type=I>c</ul>", -1, "-/ disc/ -/", true},
        {"<ul><li type=disc>a<li type=Disc>b</ul>", -1, "disc/ Disc/", false},
        {"<ul><li type=square>a</ul>", EID_OL, "-/", true},  // the kind asked for
    };
    // In an ordered list the bullet names go whatever their letter case, while TYPE=1 and VALUE
    // stay. In an unordered list the bullet names stay as written, while "a", "I" and VALUE go.
    // The return value tells whether anything was removed.
    for (const Case& c : cases) {
        DocPtr doc = page(c.list);
        DomUtil du(doc.get());
        Element* list = nth(doc.get(), EID_OL) ? nth(doc.get(), EID_OL) : nth(doc.get(), EID_UL);
        ASSERT_NE(list, nullptr) << c.list;
        EXPECT_EQ(du.listCheck(list, c.kind), c.changed) << c.list;
        std::string after;
        for (Node* n = list->getFirstChild(); n; n = n->getNextSibling()) {
            // The cast relies on every child being an element, so the markup in the table must
            // have no blanks or line ends between items.
            auto* li = static_cast<Element*>(n);
            if (!after.empty()) after += " ";
            after += li->hasAttribute(u"TYPE") ? u8(li->getAttribute(u"TYPE")) : "-";
            // A missing TYPE shows as "-" and a missing VALUE as nothing, so "-/" is an item with
            // neither.
            after += "/" + u8(li->getAttribute(u"VALUE"));
        }
        EXPECT_EQ(after, c.after) << c.list;
    }
    DomUtil du(nullptr);
    EXPECT_FALSE(du.listCheck(nullptr, -1));
}
