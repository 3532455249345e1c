// Font sizes: SIZE arithmetic, its CSS percentage, one node's size change, the whole-element
// changes, breaking a FONT at the caret, BIG and SMALL, colours.
#include "format_fixture.h"

#include "platform/toolkit/Engineers.h"

using namespace format_test;

namespace {

// Checks the font size and colour commands by running them on small parsed pages and reading back
// the attributes, the tree shape and the returned size. Sizes are reported on a scale of 1 to 7
// with 3 as the neutral base, so a relative "+1" counts as 4. The tests go from the arithmetic on
// one element to wrapping or joining a node, then to whole subtrees and splitting at a caret.
// load() replaces both page and toolbox, so mode flags have to be set after it and nodes looked up
// again.
class FontSize : public FormatTest {};

// ---- setFontSize ----------------------------------------------------------------------------

TEST_F(FontSize, SetFontSizeStepsWithinOneToSeven) {
    // A row gives the SIZE before, the call's arguments and mode, then the SIZE and return value
    // after. An existing value keeps its form: "+1" stepped by 1 becomes "+2" and returns 5, while
    // "5" stepped by -1 becomes "4" even in relative mode. The absolute flag decides the form
    // where no SIZE exists yet.
    struct Case {
        const char* size;  // null: no SIZE
        int step;
        bool allowRemove;
        bool absolute;
        const char* expected;  // null: SIZE absent afterwards
        int result;
    } cases[] = {
        {"+1", 1, true, false, "+2", 5},
        {"+4", 1, true, false, "+4", 7},
        {"-1", 1, true, false, nullptr, 3},  // neutral and removable
        {"-1", 1, false, false, "+0", 3},
        {"-2", -1, true, false, "-2", 1},
        {"2", 1, true, false, nullptr, 3},
        {"2", 1, false, false, "3", 3},
        {"7", 1, true, false, "7", 7},
        {"1", -1, true, false, "1", 1},
        {"5", -1, true, false, "4", 4},
        {nullptr, 1, true, false, "+1", 4},
        {nullptr, 1, true, true, "4", 4},
        {nullptr, -1, true, false, "-1", 2},
        {nullptr, -1, true, true, "2", 2},
        {nullptr, 6, true, false, "+4", 7},
        {nullptr, -6, true, false, "-2", 1},
        {nullptr, 0, true, false, nullptr, -1},  // nothing asked, nothing written
        // Both ends of the range hold whatever the step and the value.
        {"-1", 6, true, false, "+4", 7},
        {"+1", -6, true, false, "-2", 1},
        {"-9", 1, true, false, "-2", 1},
        {"+9", -1, true, false, "+4", 7},
        {"99999999999", 1, true, false, "7", 7},
        {"-99999999999", -5, true, false, "-2", 1},
        {"x", 1, true, false, "1", 1},  // unreadable absolute value counts as 0
    };
    // Clamping applies to the sum, not to the value before the step: "-1" with step 6 gives 3 - 1
    // + 6 = 8, held at 7 and written "+4". "-9" with step 1 gives -5, held at 1 and written "-2".
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.size ? c.size : "(none)") << " step " << c.step);
        load(c.size ? std::string("<p><font id=f size=\"") + c.size + "\">x</font></p>"
                    : std::string("<p><font id=f color=red>x</font></p>"));
        // Must follow load(), which makes a new toolbox and would drop a flag set earlier.
        tb->absoluteFontSize = c.absolute;
        Element* font = byId(u"f");
        EXPECT_EQ(tb->setFontSize(font, c.step, c.allowRemove), c.result);
        // A null expectation demands that the attribute is gone, which is stricter than having an
        // empty value.
        if (c.expected)
            EXPECT_EQ(attr(font, u"SIZE"), c.expected);
        else
            EXPECT_FALSE(font->hasAttribute(u"SIZE"));
    }
}

// Removing a neutral SIZE is right only if nothing sized encloses the element. Here the inner "+1"
// steps down to neutral, but without its SIZE the outer "+2" would show through, so "+0" is
// written although removal was allowed. The returned 3 comes from the element's own SIZE, not from
// the enclosing one.
TEST_F(FontSize, NeutralSizeStaysInsideASizedFont) {
    load("<p><font size=\"+2\"><font id=f size=\"+1\">x</font></font></p>");
    EXPECT_FALSE(DomUtil::canRemoveFontSizeAttr(byId(u"f")));
    EXPECT_EQ(tb->setFontSize(byId(u"f"), -1, true), 3);
    EXPECT_EQ(attr(byId(u"f"), u"SIZE"), "+0");

    // An enclosing FONT that sets just a colour does not stand in the way of removal.
    load("<p><font color=red><font id=f size=\"+1\">x</font></font></p>");
    EXPECT_TRUE(DomUtil::canRemoveFontSizeAttr(byId(u"f")));
    EXPECT_FALSE(DomUtil::canRemoveFontSizeAttr(nullptr));
}

TEST_F(FontSize, SetFontSizeRefusesNullAndTaglessElements) {
    load("<p><font id=f size=2>x</font></p>");
    EXPECT_EQ(tb->setFontSize(nullptr, 1, true), -1);
    // An element whose tag is omitted is refused like null: -1 comes back and its SIZE stays as it
    // was.
    byId(u"f")->omitTag();
    EXPECT_EQ(tb->setFontSize(byId(u"f"), 1, true), -1);
    EXPECT_EQ(attr(byId(u"f"), u"SIZE"), "2");
    EXPECT_EQ(tb->getBaseFontSize(nullptr), 3);
}

TEST_F(FontSize, StyleSizeOfASizeValue) {
    // The page's content plays no part, but the toolbox does not exist before load().
    load("<p>x</p>");
    // Values are brought into 1 to 7 before the percentage is looked up: "-5" gives -2, held at 1,
    // hence 67%, and "9" is held at 7, hence 310%. An empty value counts as the base 3, whereas
    // the unreadable "x" counts as 0 and so ends at 1.
    struct Case {
        const char16_t* size;
        const char16_t* percent;
    } cases[] = {{u"", u"100%"},  {u"+1", u"117%"}, {u"-1", u"83%"}, {u"-5", u"67%"},
                 {u"9", u"310%"}, {u"x", u"67%"},   {u"3", u"100%"}, {u"+2", u"150%"},
                 {u"6", u"200%"}, {u"+0", u"100%"}};
    for (const Case& c : cases)
        EXPECT_EQ(tb->_convertFontAttrSizeToStyleSize(c.size), c.percent) << zyntest::u8(c.size);
}

// ---- one node: wrap or join -----------------------------------------------------------------

TEST_F(FontSize, TextJoinsAPrecedingFontOfTheNextSize) {
    // The text starts from the base 3, so one step up needs size 4, which is what the "+1" before
    // it already gives. The text moves into that FONT and no second one is made. The size reached
    // comes back through the reference argument.
    load("<p id=p><font size=\"+1\">a</font>b</p>");
    int size = -1;
    EXPECT_TRUE(tb->_changeFontSize(text("b"), EID_FONT, 1, size, true));
    EXPECT_EQ(size, 4);
    EXPECT_EQ(shapeOf(byId(u"p")), "FONT(\"a\" \"b\")");

    // Smaller joins a FONT one size down, written either way.
    load("<p id=p><font size=2>a</font>b</p>");
    // The match is made on the resulting size, not on the spelling: the absolute "2" equals the 3
    // - 1 that the text needs.
    EXPECT_TRUE(tb->smallerFontLocal(text("b"), EID_FONT, size, true));
    EXPECT_EQ(size, 2);
    EXPECT_EQ(shapeOf(byId(u"p")), "FONT(\"a\" \"b\")");
}

TEST_F(FontSize, NodeGetsAFontOfItsOwnWhenThePrecedingOneDiffers) {
    // The size would match, but joining would also turn the text red, so it gets a FONT of its own
    // that carries SIZE without COLOR.
    load("<p id=p><font size=\"+1\" color=red>a</font>b</p>");
    int size = -1;
    EXPECT_TRUE(tb->largerFontLocal(text("b"), EID_FONT, size, true));
    EXPECT_EQ(size, 4);
    EXPECT_EQ(shapeOf(byId(u"p")), "FONT(\"a\") FONT(\"b\")");
    auto* wrapper = static_cast<Element*>(text("b")->getParentNode());
    EXPECT_EQ(attr(wrapper, u"SIZE"), "+1");
    EXPECT_FALSE(wrapper->hasAttribute(u"COLOR"));

    // Inside a sized FONT the new one starts from that size.
    load("<p><font size=\"+2\"><b id=b>x</b></font></p>");
    // The enclosing "+2" makes 5 the starting point, so one step up gives 6, written "+3" on the
    // new FONT inside the old one.
    EXPECT_TRUE(tb->largerFontLocal(byId(u"b"), EID_FONT, size, true));
    EXPECT_EQ(size, 6);
    EXPECT_EQ(attr(static_cast<Element*>(byId(u"b")->getParentNode()), u"SIZE"), "+3");

    // Absolute mode writes the resulting size.
    load("<p>x<b id=b>y</b></p>");
    tb->absoluteFontSize = true;
    EXPECT_TRUE(tb->smallerFontLocal(byId(u"b"), EID_FONT, size, true));
    EXPECT_EQ(attr(static_cast<Element*>(byId(u"b")->getParentNode()), u"SIZE"), "2");
}

TEST_F(FontSize, FontElementItselfIsResizedAndNothingIsMadeWithoutCreate) {
    load("<p><font id=f size=\"+1\">a</font>b</p>");
    int size = -1;
    EXPECT_TRUE(tb->largerFontLocal(byId(u"f"), EID_FONT, size, false));
    EXPECT_EQ(size, 5);
    // The FONT stands at 5 by now while the text would need 4, so there is nothing to join, and
    // the last argument forbids making a new one. The call fails and sets the size back to -1.
    EXPECT_FALSE(tb->largerFontLocal(text("b"), EID_FONT, size, false));
    EXPECT_EQ(size, -1);
    EXPECT_FALSE(tb->largerFontLocal(nullptr, EID_FONT, size, true));
}

TEST_F(FontSize, TextTheLayoutRejectsOnlyJoins) {
    // A hidden text joins a matching FONT, and gets its own after another FONT, but is left
    // alone after anything else.
    load("<p><span id=s style=\"display:none\"><font size=\"+1\">a</font>b</span></p>");
    // The last argument allows a new FONT in all three cases, so the differing results come from
    // the hidden state and the preceding sibling.
    int size = -1;
    EXPECT_TRUE(tb->largerFontLocal(text("b"), EID_FONT, size, true));
    EXPECT_EQ(shapeOf(byId(u"s")), "FONT(\"a\" \"b\")");

    load("<p><span id=s style=\"display:none\"><font size=\"+1\" color=red>a</font>b</span></p>");
    EXPECT_TRUE(tb->largerFontLocal(text("b"), EID_FONT, size, true));
    EXPECT_EQ(shapeOf(byId(u"s")), "FONT(\"a\") FONT(\"b\")");

    load("<p><span id=s style=\"display:none\"><i>a</i>b</span></p>");
    EXPECT_FALSE(tb->largerFontLocal(text("b"), EID_FONT, size, true));
    EXPECT_EQ(shapeOf(byId(u"s")), "I(\"a\") \"b\"");
}

// ---- whole elements -------------------------------------------------------------------------

TEST_F(FontSize, ChildFontsChangeAndEmptiedOnesGo) {
    // The "-1" becomes neutral, and its FONT, left without attributes, is dissolved so that its
    // text moves up into the paragraph. The nested "+2" becomes "+3". Text outside a FONT gets no
    // wrapper.
    load("<p id=p><font size=\"-1\">b</font><i><font size=\"+2\">c</font></i>d</p>");
    EXPECT_TRUE(tb->changeChildFontSize(byId(u"p"), 1, EID_FONT));
    EXPECT_EQ(shapeOf(byId(u"p")), "\"b\" I(FONT(\"c\")) \"d\"");
    EXPECT_EQ(attr(static_cast<Element*>(text("c")->getParentNode()), u"SIZE"), "+3");

    load("<p id=p>plain <b>bold</b></p>");
    EXPECT_FALSE(tb->changeChildFontSize(byId(u"p"), 1, EID_FONT));

    load("<p id=p><font size=\"-1\">b</font></p>");
    // In BIG and SMALL mode the child walk leaves FONT elements alone and reports no change.
    tb->fontSizeByBigSmall = true;
    EXPECT_FALSE(tb->changeChildFontSize(byId(u"p"), 1, EID_FONT));
    EXPECT_EQ(shapeOf(byId(u"p")), "FONT(\"b\")");
}

TEST_F(FontSize, ChildWalkSurvivesDeepNesting) {
    std::string markup = "<div id=d>";
    // The FONTs are left unclosed, so they nest 3000 deep.
    for (int i = 0; i < 3000; ++i) markup += "<font size=\"-1\">";
    markup += "x";
    markup += "</div>";
    load(markup);
    EXPECT_TRUE(tb->changeChildFontSize(byId(u"d"), 1, EID_FONT));
    // Inner FONTs are changed first, while a sized FONT still encloses them: they keep a
    // neutral "+0". The outermost one loses its SIZE and goes.
    auto* innermost = static_cast<Element*>(text("x")->getParentNode());
    EXPECT_EQ(attr(innermost, u"SIZE"), "+0");
    // The original outermost FONT has been dissolved, so the first child is now the one that was
    // second. It was changed while the "-1" around it still stood, which is why it holds "+0".
    auto* outermost = static_cast<Element*>(byId(u"d")->getFirstChild());
    ASSERT_TRUE(outermost && outermost->isElement());
    EXPECT_EQ(outermost->getElementID(), EID_FONT);
    EXPECT_EQ(attr(outermost, u"SIZE"), "+0");
}

TEST_F(FontSize, ChangeFontSizeGoesThroughBigAndSmallWhenAsked) {
    load("<p id=p><small id=s>x</small></p>");
    tb->fontSizeByBigSmall = true;
    // The mode flag wins over the EID_FONT argument: one step up from SMALL dissolves the element
    // instead of adding a FONT.
    EXPECT_TRUE(tb->changeFontSize(byId(u"s"), 1, EID_FONT));
    EXPECT_EQ(shapeOf(byId(u"p")), "\"x\"");
}

TEST_F(FontSize, BreakFontSizeAtATextCaret) {
    load("<p id=p><font id=f size=\"+1\">abcd</font></p>");
    Text* caret = text("abcd");
    // The FONT is split in three at offset 2. The caret's own text node ends up empty in the
    // middle FONT with the new size, ready for typing, while the text on either side keeps "+1".
    EXPECT_TRUE(tb->breakFontSize(byId(u"f"), 1, EID_FONT, caret, 2));
    EXPECT_EQ(shapeOf(byId(u"p")), "FONT(\"ab\") FONT(\"\") FONT(\"cd\")");
    EXPECT_EQ(attr(static_cast<Element*>(caret->getParentNode()), u"SIZE"), "+2");
    Element* p = byId(u"p");
    EXPECT_EQ(attr(static_cast<Element*>(p->getFirstChild()), u"SIZE"), "+1");
    EXPECT_EQ(attr(static_cast<Element*>(p->getLastChild()), u"SIZE"), "+1");
}

TEST_F(FontSize, BreakFontSizeAroundAnObjectCaret) {
    load("<p id=p><font id=f size=\"+1\">a<img id=i src=x.gif>b</font></p>");
    // With an object as caret, the object itself goes into the middle FONT, between two empty
    // texts that can hold a cursor. That FONT stays even though its SIZE is removed.
    EXPECT_TRUE(tb->breakFontSize(byId(u"f"), -1, EID_FONT, byId(u"i"), 0));
    EXPECT_EQ(shapeOf(byId(u"p")), "FONT(\"a\") FONT(\"\" IMG \"\") FONT(\"b\")");
    auto* middle = static_cast<Element*>(byId(u"i")->getParentNode());
    EXPECT_FALSE(middle->hasAttribute(u"SIZE"));  // +1 - 1 is neutral and removable
    int offset = -1;
    // The cursor is left in the empty text after the image.
    EXPECT_EQ(tb->getLayoutCursor(offset), middle->getLastChild());
    EXPECT_EQ(offset, 0);
}

TEST_F(FontSize, BreakFontSizeWithoutACaretInsideChangesTheWholeFont) {
    load("<p id=p><font id=f size=\"+1\">ab</font>cd</p>");
    // The caret lies in "cd", outside the FONT, so there is no place to split and the whole FONT
    // goes from "+1" to "+2".
    EXPECT_TRUE(tb->breakFontSize(byId(u"f"), 1, EID_FONT, text("cd"), 1));
    EXPECT_EQ(shapeOf(byId(u"p")), "FONT(\"ab\") \"cd\"");
    EXPECT_EQ(attr(byId(u"f"), u"SIZE"), "+2");
    EXPECT_FALSE(tb->breakFontSize(nullptr, 1, EID_FONT, nullptr, 0));
}

// ---- BIG and SMALL --------------------------------------------------------------------------

TEST_F(FontSize, BigAndSmall) {
    load("<p id=p><small id=s>x</small></p>");
    EXPECT_TRUE(tb->changeBigSmall(byId(u"s"), 1));
    EXPECT_EQ(shapeOf(byId(u"p")), "\"x\"");

    // As with FONT, text joins a preceding element of the wanted direction. For a step down, the
    // BIG before it does not fit and a SMALL is made.
    load("<p id=p><big>a</big>b</p>");
    EXPECT_TRUE(tb->changeBigSmall(text("b"), 1));
    EXPECT_EQ(shapeOf(byId(u"p")), "BIG(\"a\" \"b\")");

    load("<p id=p><big>a</big>b</p>");
    EXPECT_TRUE(tb->changeBigSmall(text("b"), -1));
    EXPECT_EQ(shapeOf(byId(u"p")), "BIG(\"a\") SMALL(\"b\")");

    // A step of 0 has no direction, so the call reports failure, as it does for a null node.
    EXPECT_FALSE(tb->changeBigSmall(text("b"), 0));
    EXPECT_FALSE(tb->changeBigSmall(nullptr, 1));
}

// ---- colours --------------------------------------------------------------------------------

TEST_F(FontSize, ColourIsWrittenAsLowerCaseHexRedFirst) {
    load("<p><font id=f>x</font></p>");
    Element* font = byId(u"f");
    // RGB() keeps red in the lowest byte, so RGB(255, 0, 0) is the number 0x0000FF. The bytes have
    // to be written in reverse to give "#ff0000", with two digits for each, as 10 becomes "0a".
    tb->setOrRemoveColor(font, u"COLOR", RGB(255, 0, 0));
    EXPECT_EQ(attr(font, u"COLOR"), "#ff0000");
    tb->setOrRemoveColor(font, u"COLOR", RGB(10, 11, 12));
    EXPECT_EQ(attr(font, u"COLOR"), "#0a0b0c");
    tb->setOrRemoveColor(font, u"COLOR", 0xFF000000UL | RGB(0, 0, 0xAB));  // high byte ignored
    EXPECT_EQ(attr(font, u"COLOR"), "#0000ab");
    tb->setOrRemoveColor(nullptr, u"COLOR", 0);  // nothing to do
}

}  // namespace
