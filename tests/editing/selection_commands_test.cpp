// Setting and widening the selection, replacing selected text, roll-over selection ends and
// deleting the selection.
#include "selection_fixture.h"

#include "platform/dom/Range.h"

using namespace seltest;

// Each test parses its own page, puts a selection or caret on the document, calls DomUtil commands
// and reads back the answer and the state left behind. The selection belongs to the Document and
// not to DomUtil, so it serves as input as well as output. An offset counts characters when its
// node is a text and children when it is an element. Commands that cannot act answer false or
// null, and several checks make sure that such a refusal leaves the text or selection as it was.
TEST(SelectionCommands, SelectionFormsSelectAndAnswerTheirStart) {
    DocPtr doc = page("<p>hello world</p>");
    DomUtil du(doc.get());
    Text* t = text(doc.get(), "hello");
    EXPECT_EQ(du.selection(t, 6, 5, false), t);
    EXPECT_EQ(selected(doc.get()), "world");
    EXPECT_EQ(du.selection(t, 0, t, 5, false), t);
    EXPECT_EQ(selected(doc.get()), "hello");
    EXPECT_EQ(du.selection(nullptr, 0, 1, false), nullptr);
    EXPECT_EQ(du.selection(t, 0, nullptr, 1, false), nullptr);
    EXPECT_EQ(selected(doc.get()), "hello");  // a refused call keeps the selection
}

TEST(SelectionCommands, SelectAllCoversTheChildrenOfTheRoot) {
    DocPtr doc = page("<p>a</p><p>b</p>");
    DomUtil du(doc.get());
    Element* bodyElement = doc->getBODYElement();
    // A null root stands for the body. Both ends are set on the root itself, from child 0 to its
    // child count, and not on the texts inside.
    ASSERT_TRUE(du.selectAll(true, nullptr));
    const Document::Selection* s = doc->getFirstSelection();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getStartNode(), bodyElement);
    EXPECT_EQ(s->getStartOffset(), 0);
    EXPECT_EQ(s->getEndNode(), bodyElement);
    EXPECT_EQ(s->getEndOffset(), bodyElement->getChildLength());

    Element* p = nth(doc.get(), EID_P, 1);
    doc->eraseSelections();
    // With false the call only answers whether there is something to select. The old selection is
    // erased first so that a new one would be noticed.
    EXPECT_TRUE(du.selectAll(false, p));
    EXPECT_EQ(doc->getFirstSelection(), nullptr);  // asked only

    DocPtr empty = page("<p></p>");
    DomUtil du2(empty.get());
    // A root without children has nothing to cover, so the answer is false.
    EXPECT_FALSE(du2.selectAll(true, nth(empty.get(), EID_P)));
    DomUtil none(nullptr);
    EXPECT_FALSE(none.selectAll(true, nullptr));
}

TEST(SelectionCommands, SelectAllExRunsFromTheFirstToTheLastLayoutNode) {
    DocPtr doc = page("<p>first</p><p>x<img src=a.gif></p>");
    DomUtil du(doc.get());
    ASSERT_TRUE(du.selectAllEx(true, nullptr));
    const Document::Selection* s = doc->getFirstSelection();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getStartNode(), text(doc.get(), "first"));
    EXPECT_EQ(s->getStartOffset(), 0);
    // The last layout node is the image: the selection ends right after it.
    Element* img = nth(doc.get(), EID_IMG);
    // An image has no characters to count, so the end is given in its parent. It is child 1 of the
    // paragraph, after the text "x", which makes the end offset 2.
    EXPECT_EQ(s->getEndNode(), img->getParentNode());
    EXPECT_EQ(s->getEndOffset(), img->getChildIndex() + 1);

    // A paragraph of its own.
    Element* p = nth(doc.get(), EID_P);
    ASSERT_TRUE(du.selectAllEx(true, p));
    EXPECT_EQ(selected(doc.get()), "first");
}

TEST(SelectionCommands, SelectAllExOfNothingAnswersFalse) {
    DocPtr doc = page("");
    Element* bodyElement = doc->getBODYElement(nullptr, true);
    ASSERT_NE(bodyElement, nullptr);
    // The body has a child, but an empty text gives nothing to lay out, so there is no first or
    // last node to select between.
    bodyElement->appendChild(doc->createTextNode(u""));
    DomUtil du(doc.get());
    EXPECT_FALSE(du.selectAllEx(true, nullptr));
    EXPECT_EQ(doc->getFirstSelection(), nullptr);
}

TEST(SelectionCommands, ReplaceStringExWorksInsideOneText) {
    struct Case {
        int start, end;
        const char* result;
    } cases[] = {
        {3, 1, "abcXYZdefg"},   // an end before the start deletes nothing
        {1, 3, "aXYZdefg"},     // the range is replaced
        {-4, 2, "XYZcdefg"},    // a negative start counts from 0
        {5, 99, "abcdeXYZ"},    // an end past the text stops at its end
        {7, 7, "abcdefgXYZ"},   // an empty range only inserts
    };
    for (const Case& c : cases) {
        DocPtr doc = page("<p>abcdefg</p>");
        DomUtil du(doc.get());
        Text* t = text(doc.get(), "abc");
        doc->select(t, c.start, t, c.end, false);
        EXPECT_TRUE(du.replaceStringEx(u"XYZ", true)) << c.start << "," << c.end;
        // The same text node is read again, since the replacement edits its data in place. For {1,
        // 3} the characters "bc" go and XYZ takes their place: "a" + "XYZ" + "defg".
        EXPECT_EQ(u8(t->data()), c.result) << c.start << "," << c.end;
        EXPECT_EQ(doc->getNumOfSelections(), 0);
    }
}

TEST(SelectionCommands, ReplaceStringExRefusesWhatIsNotOneText) {
    DocPtr doc = page("<p>abc<b>def</b></p>");
    DomUtil du(doc.get());
    EXPECT_FALSE(du.replaceStringEx(u"x", true));  // no selection
    // The ends lie in two different texts, one of them inside the B. Replacing here would have to
    // join nodes, which this command refuses to do.
    ASSERT_TRUE(selectSpan(doc.get(), "bc", "de"));
    EXPECT_FALSE(du.replaceStringEx(u"x", true));
    EXPECT_EQ(body(doc.get()), "P(\"abc\" B(\"def\"))");
    EXPECT_EQ(doc->getNumOfSelections(), 1);  // nothing happened
    Element* p = nth(doc.get(), EID_P);
    // Both ends are on the paragraph. The range covers just one text, but the ends must themselves
    // be in that text.
    doc->select(p, 0, p, 1, false);
    EXPECT_FALSE(du.replaceStringEx(u"x", true));
    Text* t = text(doc.get(), "abc");
    doc->select(t, 0, t, 1, false);
    // The selection is valid this time, so it is the null string alone that causes the refusal.
    EXPECT_FALSE(du.replaceStringEx(nullptr, true));
}

TEST(SelectionCommands, ReplaceStringExWithARangeInsertsAtItsPosition) {
    DocPtr doc = page("<p>abc</p>");
    DomUtil du(doc.get());
    Text* t = text(doc.get(), "abc");
    // The caret is put at 3 and the range at 1, so that the result shows which of them decides
    // where the text goes: "Z" lands after "a".
    doc->setLayoutCursor(t, 3);
    dom::Range range(t, 1);
    EXPECT_TRUE(du.replaceStringEx(u"Z", true, range));
    EXPECT_EQ(u8(t->data()), "aZbc");
    EXPECT_EQ(range.getNode(), t);  // moved to the caret
    EXPECT_EQ(range.getOffset(), 3u);
    // A range that was never given a node has no position to insert at.
    dom::Range nothing;
    EXPECT_FALSE(du.replaceStringEx(u"Z", true, nothing));
}

TEST(SelectionCommands, RollOverEndsMoveOffTheRollOverElements) {
    DocPtr doc = page("<p>x<a href=h><img src=a.gif></a>y</p>");
    DomUtil du(doc.get());
    Element* a = nth(doc.get(), EID_A);
    Element* img = nth(doc.get(), EID_IMG);
    // Link and image are both roll-overs, one inside the other, to show that the search goes on
    // past the inner one.
    a->setRollOver(true);
    img->setRollOver(true);
    Element* p = nth(doc.get(), EID_P);
    doc->select(img, 0, img, 0, false);
    du.handleRollOverSelection();  // a caret is left alone
    EXPECT_EQ(doc->getFirstSelection()->getStartNode(), img);

    doc->select(img, 0, p, 3, false);
    du.handleRollOverSelection();
    const Document::Selection* s = doc->getFirstSelection();
    EXPECT_EQ(s->getStartNode(), p);
    // Stopping at the image would leave the start inside the link. It moves to the paragraph at
    // index 1, after the text "x", so the whole link is inside the selection.
    EXPECT_EQ(s->getStartOffset(), a->getChildIndex());  // right before the outermost one
    EXPECT_EQ(s->getEndNode(), p);
    EXPECT_EQ(s->getEndOffset(), 3);

    // Ends that are no roll-overs stay.
    Text* x = text(doc.get(), "x");
    doc->select(x, 0, p, 2, false);
    du.handleRollOverSelection();
    EXPECT_EQ(doc->getFirstSelection()->getStartNode(), x);
}

TEST(SelectionCommands, DeleteSelectionOfACaretDeletesNothing) {
    DocPtr doc = page("<p>abc</p>");
    DomUtil du(doc.get());
    Text* t = text(doc.get(), "abc");
    doc->select(t, 1, t, 1, false);
    // Starts at a value no position has, so the 1 checked below must have been written by the
    // call.
    int offset = -1;
    EXPECT_EQ(du.deleteSelection(offset, true, false, false), t);
    EXPECT_EQ(offset, 1);
    EXPECT_EQ(u8(t->data()), "abc");
    EXPECT_EQ(doc->getNumOfSelections(), 0);

    // Without any selection: the caret, and nothing deleted.
    EXPECT_EQ(du.deleteSelection(offset, true, false, false), t);
    EXPECT_EQ(u8(t->data()), "abc");
    EXPECT_TRUE(du.cleanRollOvers);
    EXPECT_TRUE(du.cleanLayoutDivs);
}

TEST(SelectionCommands, DeleteSelectionDeletesAndKeepsTheCleanUpFlags) {
    DocPtr doc = page("<p>abcdef</p>");
    DomUtil du(doc.get());
    // The flags are given different values, so that a call which left both the same would be
    // caught.
    du.cleanRollOvers = true;
    du.cleanLayoutDivs = false;
    Text* t = text(doc.get(), "abc");
    doc->select(t, 1, t, 4, false);
    int offset = -1;
    Node* caret = du.deleteSelection(offset, true, false, true);
    // The text is looked up again because the node may not be the same one after deleting. Offsets
    // 1 to 4 take out "bcd", which leaves "aef".
    EXPECT_EQ(u8(text(doc.get(), "a")->data()), "aef");
    ASSERT_NE(caret, nullptr);
    EXPECT_EQ(caret, doc->getLayoutCursor());
    EXPECT_TRUE(du.cleanRollOvers);
    EXPECT_FALSE(du.cleanLayoutDivs);
}
