// The selection dispatcher: edge splitting, the collecting steps, font size and modify font
// over the selection, and re-selection afterwards.
#include "selection_fixture.h"

#include "platform/toolkit/Engineers.h"
#include "platform/windows/Services.h"

using namespace seltest;

namespace {

// The font commands as the formatting commands call the dispatcher.
bool larger(DomUtil& du) {
    // Both null pointers mean that no model element is given, unlike the FUNC_MODIFY_FONT calls
    // below, which pass a FONT to copy attributes from; here the step comes from the function id
    // alone.
    return du.selectFunc(DomUtil::FUNC_LARGER_FONT, true, EID_FONT, true, DomUtil::dom_align(0),
                         true, nullptr, nullptr);
}
bool smaller(DomUtil& du) {
    return du.selectFunc(DomUtil::FUNC_SMALLER_FONT, true, EID_FONT, true, DomUtil::dom_align(0),
                         true, nullptr, nullptr);
}

}  // namespace

// Without a selection, and with a collapsed one, the dispatcher returns false. The shape draws
// each text node in its own quotes, so even a text split at the caret would show up in the final
// comparison.
TEST(SelectFunc, ACaretOnlyMovesTheLayoutCursor) {
    DocPtr doc = page("<p>abcdef</p>");
    DomUtil du(doc.get());
    std::string before = body(doc.get());
    EXPECT_FALSE(larger(du));  // no selection at all
    Text* t = text(doc.get(), "abc");
    // The caret stands between "b" and "c". The two calls below fail, yet the layout cursor must
    // end up at exactly this node and offset.
    doc->select(t, 2, t, 2, false);
    ZynNodeArray changed;
    Node* common = nullptr;
    EXPECT_FALSE(du.selectFunc(DomUtil::FUNC_CAN_ADD_INDENT, changed, &common, false, 0, false,
                               DomUtil::dom_align(0), true, nullptr, nullptr));
    EXPECT_FALSE(larger(du));
    EXPECT_EQ(body(doc.get()), before);
    int offset = -1;
    EXPECT_EQ(doc->getLayoutCursor(&offset), t);
    EXPECT_EQ(offset, 2);
    EXPECT_EQ(changed.GetSize(), 0);
}

TEST(SelectFunc, CollectingIndentFillsTheArrayAndChangesNothing) {
    DocPtr doc = page("<p>one</p><p>two</p><p>three</p>");
    DomUtil du(doc.get());
    // The range starts at offset 1 of "one" and ends at offset 3 of "three", so the first and the
    // last P are covered only in part.
    ASSERT_TRUE(selectSpan(doc.get(), "ne", "thr"));
    // The source is compared here, because the shape lists tags and texts but no attributes.
    std::u16string before = doc->getSource();
    ZynNodeArray changed;
    Node* common = nullptr;
    EXPECT_TRUE(du.selectFunc(DomUtil::FUNC_CAN_ADD_INDENT, changed, &common, false, 0, false,
                              DomUtil::dom_align(0), true, nullptr, nullptr));
    // A partly covered block is collected like a whole one, in document order, and the common node
    // is the BODY that holds all three.
    ASSERT_EQ(changed.GetSize(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(changed.GetAt(i), nth(doc.get(), EID_P, i)) << i;
    EXPECT_EQ(common, doc->getBODYElement());
    EXPECT_EQ(doc->getSource(), before);
    EXPECT_EQ(selected(doc.get()), "netwothr");
}

TEST(SelectFunc, LargerFontWrapsTheMiddleOfAText) {
    DocPtr doc = page("<p>abcdef</p>");
    DomUtil du(doc.get());
    ASSERT_TRUE(selectWord(doc.get(), "cd"));
    EXPECT_TRUE(larger(du));
    // Offsets 2 and 4 cut "abcdef" into three texts and only the middle one is wrapped. Plain text
    // has no size to step from, so the new FONT gets "+1".
    EXPECT_EQ(body(doc.get()), "P(\"ab\" FONT(\"cd\") \"ef\")");
    EXPECT_EQ(nth(doc.get(), EID_FONT)->getAttribute(u"SIZE"), u"+1");
    // The split leaves the old offsets 2 to 4 meaningless, so the selection has to be set anew: 0
    // to 2 of the text "cd".
    const Document::Selection* s = doc->getFirstSelection();
    ASSERT_NE(s, nullptr);
    Text* middle = text(doc.get(), "cd");
    EXPECT_EQ(s->getStartNode(), middle);
    EXPECT_EQ(s->getStartOffset(), 0);
    EXPECT_EQ(s->getEndNode(), middle);
    EXPECT_EQ(s->getEndOffset(), 2);
    // The layout cursor stands at the start of the text after the selection.
    EXPECT_EQ(doc->getLayoutCursor(), text(doc.get(), "ef"));
}

// The enclosing FONT is divided instead of a second one being nested in it. Each piece keeps the
// COLOR and SIZE of the old one, and only the middle piece steps from "+1" to "+2".
TEST(SelectFunc, LargerFontInsideAFontBreaksItInThree) {
    DocPtr doc = page("<p><font size=\"+1\" color=red>abcdef</font></p>");
    DomUtil du(doc.get());
    ASSERT_TRUE(selectWord(doc.get(), "cd"));
    EXPECT_TRUE(larger(du));
    EXPECT_EQ(body(doc.get()), "P(FONT(\"ab\") FONT(\"cd\") FONT(\"ef\"))");
    EXPECT_EQ(nth(doc.get(), EID_FONT, 0)->getAttribute(u"SIZE"), u"+1");
    EXPECT_EQ(nth(doc.get(), EID_FONT, 1)->getAttribute(u"SIZE"), u"+2");
    EXPECT_EQ(nth(doc.get(), EID_FONT, 2)->getAttribute(u"SIZE"), u"+1");
    EXPECT_EQ(nth(doc.get(), EID_FONT, 1)->getAttribute(u"COLOR"), u"red");
    EXPECT_EQ(selected(doc.get()), "cd");
    // And back: smaller over the same selection.
    EXPECT_TRUE(smaller(du));
    // Nothing was selected again before smaller(), so reaching "+1" here also proves that larger()
    // left a usable selection.
    EXPECT_EQ(nth(doc.get(), EID_FONT, 1)->getAttribute(u"SIZE"), u"+1");
}

TEST(SelectFunc, WithBigAndSmallLargerUndoesASmall) {
    // The option is set before the DomUtil is built, and the assertion on fontSizeByBigSmall makes
    // sure the mode is on before the shapes below rely on it.
    COptionEngineer::install().fontSizeStyle = 2;
    DocPtr doc = page("<p>x<small>abc</small>y</p>");
    DomUtil du(doc.get());
    ASSERT_TRUE(du.fontSizeByBigSmall);
    ASSERT_TRUE(selectWord(doc.get(), "abc"));
    EXPECT_TRUE(larger(du));
    // The SMALL is taken away, not wrapped in a BIG. The three texts stay separate nodes.
    EXPECT_EQ(body(doc.get()), "P(\"x\" \"abc\" \"y\")");
    // Over plain text: a BIG.
    ASSERT_TRUE(selectWord(doc.get(), "abc"));
    EXPECT_TRUE(larger(du));
    EXPECT_EQ(body(doc.get()), "P(\"x\" BIG(\"abc\") \"y\")");
}

// The model asks for the red that the enclosing FONT already gives, so the call must notice this
// before it splits "abcdef" at the selection edges.
TEST(SelectFunc, ModifyFontWithTheEnclosingAttributesDoesNothing) {
    DocPtr doc = page("<p><font color=red>abcdef</font></p>");
    DomUtil du(doc.get());
    ASSERT_TRUE(selectWord(doc.get(), "cd"));
    Element* model = doc->createDefElement(EID_FONT);
    model->setAttribute(u"COLOR", u"red");
    std::string before = body(doc.get());
    EXPECT_FALSE(du.selectFunc(DomUtil::FUNC_MODIFY_FONT, true, EID_FONT, true,
                               DomUtil::dom_align(0), true, model, nullptr));
    EXPECT_EQ(body(doc.get()), before);  // not even split
    // The model stays with the caller whether the call succeeds or not, and it never joins the
    // page, so the test has to free it.
    doc->deleteNodes(model);
}

TEST(SelectFunc, ModifyFontOverSeveralBlocksWrapsEachText) {
    DocPtr doc = page("<p>one</p><p>two</p>");
    DomUtil du(doc.get());
    ASSERT_TRUE(selectSpan(doc.get(), "ne", "tw"));
    Element* model = doc->createDefElement(EID_FONT);
    model->setAttribute(u"COLOR", u"blue");
    EXPECT_TRUE(du.selectFunc(DomUtil::FUNC_MODIFY_FONT, true, EID_FONT, true,
                              DomUtil::dom_align(0), true, model, nullptr));
    // The selection crosses a block border, so each P gets a FONT of its own around its selected
    // part, and the "o" at either end stays bare.
    EXPECT_EQ(body(doc.get()), "P(\"o\" FONT(\"ne\")) P(FONT(\"tw\") \"o\")");
    EXPECT_EQ(selected(doc.get()), "netw");
    doc->deleteNodes(model);
}

TEST(SelectFunc, NeighbouringFontsInTheSelectionEachGetTheirStep) {
    // Each FONT grows by one; the first must not swallow the second before its own step.
    DocPtr doc = page("<p><font size=\"+1\">ab</font><font size=\"+2\">cd</font></p>");
    DomUtil du(doc.get());
    ASSERT_TRUE(selectSpan(doc.get(), "ab", "cd"));
    // After its step the first FONT has "+2", which the second one still has at that moment.
    // Joining equal neighbours then would take "cd" in before it is stepped to "+3".
    EXPECT_TRUE(larger(du));
    ASSERT_NE(text(doc.get(), "ab"), nullptr);
    ASSERT_NE(text(doc.get(), "cd"), nullptr);
    // The size is read from the parent of the text, so the check does not depend on how many FONT
    // elements there are or in which order.
    auto sizeOf = [&](const char* needle) {
        auto* font = static_cast<Element*>(text(doc.get(), needle)->getParentNode());
        return u8(font->getAttribute(u"SIZE"));
    };
    EXPECT_EQ(sizeOf("ab"), "+2");
    EXPECT_EQ(sizeOf("cd"), "+3");
}

TEST(SelectFunc, NoWrapperGoesDirectlyUnderARollOver) {
    DocPtr doc = page("<p><a href=x>abcdef</a></p>");
    DomUtil du(doc.get());
    nth(doc.get(), EID_A)->setRollOver(true);
    ASSERT_TRUE(selectWord(doc.get(), "cd"));
    // The beep count runs on across tests, so only the difference is compared.
    int beeps = ZynPlatform::beepCount();
    EXPECT_FALSE(larger(du));
    EXPECT_EQ(ZynPlatform::beepCount(), beeps + 1);
    EXPECT_EQ(nth(doc.get(), EID_FONT), nullptr);
    // Only the characters are checked, so the text inside the link may have been split before the
    // refusal.
    EXPECT_EQ(zyntest::u8(nth(doc.get(), EID_A)->getText()), "abcdef");
    EXPECT_EQ(selected(doc.get()), "cd");
}

TEST(SelectFunc, CollectingAlignKeepsEachBlockOnce) {
    DocPtr doc = page("<p>a<b>b</b>c</p><p>d</p>");
    DomUtil du(doc.get());
    ASSERT_TRUE(selectSpan(doc.get(), "a", "d"));
    ZynNodeArray changed;
    Node* common = nullptr;
    EXPECT_TRUE(du.selectFunc(DomUtil::FUNC_CAN_ALIGN, changed, &common, false, 0, false,
                              DomUtil::ALIGN_CENTER, true, nullptr, nullptr));
    // The range runs through four texts, "a", "b", "c" and "d". The first three share one P, which
    // must be listed once, and the B is not listed at all.
    ASSERT_EQ(changed.GetSize(), 2);
    EXPECT_EQ(changed.GetAt(0), nth(doc.get(), EID_P, 0));
    EXPECT_EQ(changed.GetAt(1), nth(doc.get(), EID_P, 1));
    // ALIGN_CENTER was passed, but a collecting step writes no attribute.
    EXPECT_FALSE(nth(doc.get(), EID_P, 0)->hasAttribute(u"ALIGN"));
}
