// insertEspTag over a selection: the selected content goes into a new block or list, whose
// items are split at line breaks and blocks.
#include "selection_fixture.h"

using namespace seltest;

namespace {

// The texts of the children of an element, one per child: "LI:line1 LI:line2".
std::string items(const Element* list) {
    std::string out;
    for (Node* n = list->getFirstChild(); n; n = n->getNextSibling()) {
        // Loose text directly under the list is skipped and does not show in the result, so
        // callers that care also compare the whole text of BODY.
        if (!n->isElement()) continue;
        auto* e = static_cast<Element*>(n);
        if (!out.empty()) out += " ";
        out += u8(e->getTagName()) + ":" + u8(e->getText());
    }
    return out;
}

}  // namespace

// The line break divides the selection into items. A UL or OL gives each line an LI, while a DL
// makes the first line a DT and the second a DD.
TEST(CaretInsertEsp, AListOverTwoLinesGetsAnItemForEach) {
    struct Case {
        int kind;
        const char* items;
    } cases[] = {
        {EID_UL, "LI:line1 LI:line2"},
        {EID_OL, "LI:line1 LI:line2"},
        {EID_DL, "DT:line1 DD:line2"},
    };
    for (const Case& c : cases) {
        // A fresh page for each kind, since the insertion rebuilds the content it was given.
        DocPtr doc = page("<p>line1<br>line2</p>");
        DomUtil du(doc.get());
        ASSERT_TRUE(selectSpan(doc.get(), "line1", "line2"));
        Element* list = du.insertEspTag(c.kind, true, false, nullptr, 0);
        ASSERT_NE(list, nullptr) << c.kind;
        EXPECT_EQ(list->getElementID(), c.kind);
        EXPECT_NE(list->getAncestorDocument(), nullptr);
        EXPECT_EQ(items(list), c.items) << c.kind;
        // The break served as the divider and must not survive, neither in an item nor beside the
        // list.
        EXPECT_EQ(nth(doc.get(), EID_BR), nullptr) << c.kind;
        // The selected text is not there twice.
        EXPECT_EQ(u8(doc->getBODYElement()->getText()), "line1line2") << c.kind;
    }
}

TEST(CaretInsertEsp, BlocksInAListItemBecomeItemsOfTheirOwn) {
    DocPtr doc = page("<div><p>one</p><p>two</p><p>three</p></div>");
    DomUtil du(doc.get());
    ASSERT_TRUE(selectSpan(doc.get(), "one", "three"));
    Element* list = du.insertEspTag(EID_UL, true, false, nullptr, 0);
    ASSERT_NE(list, nullptr);
    // Three selected paragraphs give three items, with no empty item at the borders between them.
    EXPECT_EQ(items(list), "LI:one LI:two LI:three");
}

TEST(CaretInsertEsp, ABlockTakesTheSelection) {
    DocPtr doc = page("<p>abc</p>");
    DomUtil du(doc.get());
    ASSERT_TRUE(selectWord(doc.get(), "abc"));
    Element* div = du.insertEspTag(EID_DIV, true, false, nullptr, 0);
    ASSERT_NE(div, nullptr);
    EXPECT_EQ(u8(div->getText()), "abc");
    EXPECT_EQ(u8(doc->getBODYElement()->getText()), "abc");
    // The caret ends the new content.
    int offset = 0;
    Node* caret = doc->getLayoutCursor(&offset);
    ASSERT_NE(caret, nullptr);
    // Only the containment is checked, so the caret may stand in the block's text at whatever
    // depth that lies.
    EXPECT_TRUE(div->isAncestorOf(caret));
}

TEST(CaretInsertEsp, AnEmptyCopyInsertsNothing) {
    DocPtr doc = page("<p>ab</p>");
    DomUtil du(doc.get());
    Element* p = nth(doc.get(), EID_P);
    // The paragraph now has two children, "ab" and an empty text. Selecting from child 1 to child
    // 2 covers only the empty one, so the selection exists but has no content to wrap.
    p->appendChild(doc->createTextNode(u""));
    doc->select(p, 1, p, 2, false);
    // Recorded after the empty text was added, so that the later comparisons show only what
    // insertEspTag() changed.
    std::string before = body(doc.get());
    EXPECT_EQ(du.insertEspTag(EID_DL, true, false, nullptr, 0), nullptr);
    EXPECT_EQ(du.insertEspTag(EID_UL, true, false, nullptr, 0), nullptr);
    EXPECT_EQ(body(doc.get()), before);
    EXPECT_EQ(nth(doc.get(), EID_DL), nullptr);
    // A kind that wraps nothing.
    ASSERT_TRUE(selectWord(doc.get(), "ab"));
    // With a selection to wrap, B is refused and the page stays as it was; the next test inserts
    // the same kind at a caret without wrapping.
    EXPECT_EQ(du.insertEspTag(EID_B, true, false, nullptr, 0), nullptr);
    EXPECT_EQ(body(doc.get()), before);
}

TEST(CaretInsertEsp, WithoutASelectionAnElementGoesInAtTheCaret) {
    DocPtr doc = page("<p>abcd</p>");
    DomUtil du(doc.get());
    ASSERT_TRUE(caretBefore(doc.get(), "cd"));
    ASSERT_NE(du.insertEspTag(EID_B, false, false, nullptr, 0), nullptr);
    // The text is split at the caret, and the new element stands empty between the halves.
    EXPECT_EQ(body(doc.get()), "P(\"ab\" B \"cd\")");
    Element* model = doc->createDefElement(EID_I);
    // Passing an element inserts that very object, hence the same pointer comes back. The node and
    // offset given here take precedence over the caret: offset 1 in "ab" splits it into "a" and
    // "b".
    EXPECT_EQ(du.insertEspTag(model, false, false, text(doc.get(), "ab"), 1), model);
    EXPECT_EQ(body(doc.get()), "P(\"a\" I \"b\" B \"cd\")");
}
