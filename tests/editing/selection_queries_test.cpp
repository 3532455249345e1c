// Whether the selection carries an element or a text direction, and the direction commands.
#include "selection_fixture.h"

using namespace seltest;

namespace {

// Selects the cells of the first row (as the table commands do: one selection per cell).
void selectCells(Document* doc, std::initializer_list<int> indexes) {
    Element* tr = nth(doc, EID_TR);
    // The first select() replaces whatever was selected before, and the later ones add to it.
    bool add = false;
    for (int i : indexes) {
        Element* td = nth(tr, EID_TD, i);
        // A cell is selected as a range of its TR, from its child index to the next. The index i
        // counts TD elements only, so it cannot stand in for the child index when other nodes lie
        // between the cells.
        doc->select(tr, td->getChildIndex(), tr, td->getChildIndex() + 1, add);
        add = true;
    }
}

}  // namespace

// True means that the element already covers the selection. One visible leaf outside a B is enough
// for false; it does not matter whether one B or several, in one block or in more, cover the rest.
TEST(SelectionQueries, CanInsertElementToSelectionLooksAtEveryLeaf) {
    struct Case {
        const char* body;
        const char* from;
        const char* to;
        bool answer;
    } cases[] = {
        {"<p>ab<b>cd</b>ef</p>", "cd", "cd", true},          // one text inside B
        {"<p>ab<b>cd</b>ef</p>", "ab", "cd", false},         // "ab" could take a B
        {"<p><b>ab</b><b>cd</b></p>", "ab", "cd", true},     // every leaf is in a B
        {"<p><b>ab</b> <b>cd</b></p>", "ab", "cd", true},    // a blank between shows nothing
        {"<p><b>ab</b></p><p><b>cd</b></p>", "ab", "cd", true},
        {"<p><b>ab</b></p><p>cd</p>", "ab", "cd", false},
        {"<p><b>ab<i>cd</i></b></p>", "ab", "cd", true},     // all of it inside one B
    };
    for (const Case& c : cases) {
        DocPtr doc = page(c.body);
        DomUtil du(doc.get());
        ASSERT_TRUE(selectSpan(doc.get(), c.from, c.to)) << c.body;
        EXPECT_EQ(du.canInsertElementToSelection(EID_B), c.answer) << c.body;
        Element* b = doc->createDefElement(EID_B);
        // The overload that takes an element must agree with the one that takes an id. The element
        // serves only as a question and stays with the test.
        EXPECT_EQ(du.canInsertElementToSelection(b), c.answer) << c.body;
        doc->deleteNodes(b);
    }
}

TEST(SelectionQueries, CanInsertElementToSelectionOfACaretAndOfCells) {
    DocPtr doc = page("<p>ab<b>cd</b></p><table><tr><td><b>x</b></td><td>y</td></tr></table>");
    DomUtil du(doc.get());
    EXPECT_FALSE(du.canInsertElementToSelection(EID_B));  // no selection
    // A collapsed selection is judged by the place of the caret: offset 0 of "cd" is inside the B,
    // offset 0 of "ab" below is not.
    ASSERT_TRUE(caretBefore(doc.get(), "cd", true));
    EXPECT_TRUE(du.canInsertElementToSelection(EID_B));
    ASSERT_TRUE(caretBefore(doc.get(), "ab", true));
    EXPECT_FALSE(du.canInsertElementToSelection(EID_B));

    // With cells selected, every one of them has to pass: "x" lies in a B but "y" does not, so the
    // answer is false.
    selectCells(doc.get(), {0});
    doc->select(nth(doc.get(), EID_TR), 1, nth(doc.get(), EID_TR), 2, true);  // a second cell
    EXPECT_FALSE(du.canInsertElementToSelection(EID_B));
    // Naming cell 0 twice drops "y" from the selection, since the helper starts afresh, and leaves
    // only "x", which is bold.
    selectCells(doc.get(), {0, 0});
    EXPECT_TRUE(du.canInsertElementToSelection(EID_B));

    // Input that names no element, here a null pointer, which picks the element overload, and a
    // negative id, gives false, as does a DomUtil without a document.
    EXPECT_FALSE(du.canInsertElementToSelection(nullptr));
    EXPECT_FALSE(du.canInsertElementToSelection(-5));
    DomUtil none(nullptr);
    EXPECT_FALSE(none.canInsertElementToSelection(EID_B));
}

TEST(SelectionDir, DirectionOfPartOfATextGoesOnASpan) {
    DocPtr doc = page("<p>abcdef</p>");
    DomUtil du(doc.get());
    ASSERT_TRUE(selectWord(doc.get(), "cd"));
    EXPECT_FALSE(du.canSetDirAttrToSelectedElements(u"rtl"));
    EXPECT_TRUE(du.setDirAttrToSelectedElements(u"rtl"));
    EXPECT_EQ(body(doc.get()), "P(\"ab\" SPAN(\"cd\") \"ef\")");
    EXPECT_EQ(nth(doc.get(), EID_SPAN)->getAttribute(u"DIR"), u"rtl");
    EXPECT_EQ(selected(doc.get()), "cd");
    // Values are compared without regard to case: the SPAN holds "rtl" and the question is "RTL".
    // An empty value asks whether there is no direction, which is false here.
    EXPECT_TRUE(du.canSetDirAttrToSelectedElements(u"RTL"));
    EXPECT_FALSE(du.canSetDirAttrToSelectedElements(u"ltr"));
    EXPECT_FALSE(du.canSetDirAttrToSelectedElements(u""));

    // Taking the direction away again leaves no empty SPAN behind.
    ASSERT_TRUE(selectWord(doc.get(), "cd"));
    // The P now has three children, "ab", the SPAN and "ef", so the range 1 to 2 covers the SPAN
    // as a node and not just its text.
    Element* p = nth(doc.get(), EID_P);
    doc->select(p, 1, p, 2, false);  // the SPAN itself
    // An empty value removes DIR. A SPAN left without attributes is unwrapped, while its text
    // stays a node of its own.
    EXPECT_TRUE(du.setDirAttrToSelectedElements(u""));
    EXPECT_EQ(body(doc.get()), "P(\"ab\" \"cd\" \"ef\")");
}

TEST(SelectionDir, WholeBlocksTakeTheDirectionThemselves) {
    DocPtr doc = page("<p>one</p><p>two <span dir=ltr>x</span></p><p>three</p>");
    DomUtil du(doc.get());
    Element* bodyElement = doc->getBODYElement();
    // The end offset is exclusive: 0 to 2 takes the first two P elements whole and leaves the
    // third alone. Whole blocks carry DIR themselves, so no SPAN is made.
    doc->select(bodyElement, 0, bodyElement, 2, false);
    EXPECT_TRUE(du.setDirAttrToSelectedElements(u"rtl"));
    EXPECT_EQ(nth(doc.get(), EID_P, 0)->getAttribute(u"DIR"), u"rtl");
    EXPECT_EQ(nth(doc.get(), EID_P, 1)->getAttribute(u"DIR"), u"rtl");
    EXPECT_FALSE(nth(doc.get(), EID_P, 2)->hasAttribute(u"DIR"));
    // The inner direction that differed is gone with its SPAN.
    EXPECT_EQ(nth(doc.get(), EID_SPAN), nullptr);
    EXPECT_TRUE(du.canSetDirAttrToSelectedElements(u"rtl"));
}

TEST(SelectionDir, PartsOfSeveralBlocksKeepTheBlocksWhole) {
    DocPtr doc = page("<p>one</p><p>two</p>");
    DomUtil du(doc.get());
    ASSERT_TRUE(selectSpan(doc.get(), "ne", "tw"));
    // Each P is covered only in part, and a DIR on it would also turn the unselected "o", so the
    // selected parts get SPAN elements instead.
    EXPECT_TRUE(du.setDirAttrToSelectedElements(u"rtl"));
    EXPECT_EQ(body(doc.get()), "P(\"o\" SPAN(\"ne\")) P(SPAN(\"tw\") \"o\")");
    EXPECT_EQ(nth(doc.get(), EID_P, 0)->getAttribute(u"DIR"), u"");
    EXPECT_TRUE(du.canSetDirAttrToSelectedElements(u"rtl"));
}

TEST(SelectionDir, ACaretAsksTheDirectionAtItsPlace) {
    DocPtr doc = page("<p dir=rtl>abc</p><p>def</p>");
    DomUtil du(doc.get());
    ASSERT_TRUE(caretBefore(doc.get(), "bc", true));
    // The caret inherits its answer from the P around it. The second P has no DIR, so the same
    // question fails there.
    EXPECT_TRUE(du.canSetDirAttrToSelectedElements(u"rtl"));
    EXPECT_FALSE(du.canSetDirAttrToSelectedElements(u"ltr"));
    ASSERT_TRUE(caretBefore(doc.get(), "ef", true));
    EXPECT_FALSE(du.canSetDirAttrToSelectedElements(u"rtl"));
    EXPECT_FALSE(du.setDirAttrToSelectedElements(u"rtl"));  // nothing selected
}

TEST(SelectionDir, SelectedCellsTakeTheDirection) {
    DocPtr doc = page("<table><tr><td>a</td><td dir=ltr>b</td><td>c</td></tr></table>");
    DomUtil du(doc.get());
    EXPECT_FALSE(du.setDirAttrToMultiSelectedCells(u"rtl"));  // no cell selected
    // Without selected cells even the question for no direction is false; the same question at the
    // end is true once cells are selected and carry no DIR.
    EXPECT_FALSE(du.canSetDirAttrToMultiSelectedCells(u""));
    selectCells(doc.get(), {0, 1});
    EXPECT_FALSE(du.canSetDirAttrToMultiSelectedCells(u"rtl"));
    // The "ltr" of the second cell is overwritten, and the third cell, which is not selected,
    // stays without DIR.
    EXPECT_TRUE(du.setDirAttrToMultiSelectedCells(u"rtl"));
    EXPECT_EQ(nth(doc.get(), EID_TD, 0)->getAttribute(u"DIR"), u"rtl");
    EXPECT_EQ(nth(doc.get(), EID_TD, 1)->getAttribute(u"DIR"), u"rtl");
    EXPECT_FALSE(nth(doc.get(), EID_TD, 2)->hasAttribute(u"DIR"));
    EXPECT_TRUE(du.canSetDirAttrToMultiSelectedCells(u"RTL"));
    // An empty value removes the attribute itself; hasAttribute() would still see an empty one.
    EXPECT_TRUE(du.setDirAttrToMultiSelectedCells(u""));
    EXPECT_FALSE(nth(doc.get(), EID_TD, 0)->hasAttribute(u"DIR"));
    EXPECT_TRUE(du.canSetDirAttrToMultiSelectedCells(u""));
}
