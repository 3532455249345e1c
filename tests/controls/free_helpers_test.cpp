// Form INPUT kinds, element navigation, window moves, colour names and the direction caret.
#include "controls/FreeHelpers.h"
#include "controls/ZynBidi.h"

#include "platform/dom/DomTestUtil.h"
#include "platform/windows/GdiObjects.h"
#include "platform/windows/Input.h"
#include "platform/windows/WindowMessages.h"
#include "platform/windows/Wnd.h"

#include <gtest/gtest.h>

namespace {

using zyntest::DocPtr;
using zyntest::parseDoc;

// The type attribute is matched without regard to case (PASSWORD, CheckBox). A missing type and an
// empty one both count as text, while a type without a kind of its own, such as range, gives
// INPUT_NONE.
TEST(FreeHelpers, InputKindsByType) {
    DocPtr doc = parseDoc(
        "<form id=f><input id=none><input id=empty type=''><input id=pw type=PASSWORD>"
        "<input id=cb type=CheckBox><input id=btn type=button><input id=range type=range>"
        "<p id=inner>x</p></form><input id=outside><p id=p>y</p>");
    struct Case {
        const char16_t* id;
        fes2::InputType kind;
    } cases[] = {{u"none", fes2::INPUT_TEXT}, {u"empty", fes2::INPUT_TEXT}, {u"pw", fes2::INPUT_PASSWORD},
                 {u"cb", fes2::INPUT_CHECKBOX}, {u"btn", fes2::INPUT_BUTTON}, {u"range", fes2::INPUT_NONE}};
    for (const Case& c : cases) EXPECT_EQ(fes2::getInputType(doc->getElementByID(c.id)), c.kind) << zyntest::u8(c.id);
    EXPECT_EQ(fes2::getInputType(nullptr), fes2::INPUT_NONE);

    CTypedPtrArray<CPtrArray, Element*> inputs;
    // The null entry is there to be cleared: the next call finds no inputs under the paragraph and
    // must still empty the array rather than leave old entries in it.
    inputs.Add(nullptr);
    EXPECT_EQ(fes2::getInputElement(doc->getElementByID(u"p"), inputs), 0);
    EXPECT_EQ(inputs.GetSize(), 0);
    // The element passed in is not counted itself, so an input that holds no others answers 0.
    EXPECT_EQ(fes2::getInputElement(doc->getElementByID(u"outside"), inputs), 0);
    // Six, because the range input is collected although its kind is INPUT_NONE, and the input
    // after the form is left out. The assertion is fatal since the reads of entries 0 and 5 depend
    // on it.
    ASSERT_EQ(fes2::getInputElement(doc->getElementByID(u"f"), inputs), 6);
    EXPECT_EQ(inputs[0], doc->getElementByID(u"none"));
    EXPECT_EQ(inputs[5], doc->getElementByID(u"range"));
    EXPECT_EQ(fes2::getInputElement(doc->getElementByID(u"inner"), inputs), 0);  // in the form, holds none
}

TEST(FreeHelpers, ElementNavigation) {
    DocPtr doc = parseDoc("<p id=p>text<b id=b>bold</b></p>");
    Element* p = doc->getElementByID(u"p");
    Element* b = doc->getElementByID(u"b");
    EXPECT_EQ(des2::getParentElement(b), p);
    // The root's parent node is the document, which is not an element, so the answer is null.
    EXPECT_EQ(des2::getParentElement(doc->getDocumentElement()), nullptr);
    EXPECT_EQ(des2::getParentElement(nullptr), nullptr);
    EXPECT_FALSE(des2::isElementNode(nullptr));
    EXPECT_FALSE(des2::isElementNode(p->getFirstChild()));

    // One text node and one element. The conversion keeps positions: the text node becomes a null
    // entry instead of being dropped, so callers must expect nulls in the result.
    NodeList children(std::vector<Node*>{p->getFirstChild(), b});
    CTypedPtrArray<CPtrArray, Element*> out;
    des2::convNodeList(children, out);
    ASSERT_EQ(out.GetSize(), 2);
    EXPECT_EQ(out[0], nullptr);
    EXPECT_EQ(out[1], b);
}

TEST(FreeHelpers, WindowsMoveAndResizeInTheirParent) {
    CWnd parent, child;
    ASSERT_TRUE(parent.CreateEx(0, u"ZynWnd", u"", WS_POPUP | WS_VISIBLE, CRect(100, 100, 400, 400), nullptr, 0));
    ASSERT_TRUE(child.CreateEx(0, u"ZynWnd", u"", WS_CHILD | WS_VISIBLE, CRect(10, 20, 60, 50), &parent, 5));
    // Both calls take differences, not absolute values. The child starts at (10,20)-(60,50);
    // moving by (5,-3) gives (15,17)-(65,47), and growing by (10,20) gives (15,17)-(75,67).
    wps::move(&child, 5, -3);
    wps::resize(&child, 10, 20);
    CRect r;
    child.GetWindowRect(&r);
    // GetWindowRect answers in screen coordinates, so the rectangle is brought back into the
    // parent's client area before it is compared.
    parent.ScreenToClient(&r);
    EXPECT_EQ(r, CRect(15, 17, 75, 67));
    wps::move(nullptr, 1, 1);
    wps::resize(nullptr, 1, 1);
}

TEST(FreeHelpers, ColourNamesAndPageColours) {
    CStringArray names;
    names.Add(u"old");
    // The list is replaced, not extended: "old" is gone. With true, a leading entry for the
    // standard colour comes before the 16 names, which shifts Black to index 1 and Aqua to 16.
    EXPECT_EQ(cns::loadColorNames(names, true), 17);
    EXPECT_EQ(names[0], u"<標準>");
    EXPECT_EQ(names[1], u"Black");
    EXPECT_EQ(names[16], u"Aqua");
    EXPECT_EQ(cns::loadColorNames(names, false), 16);
    EXPECT_EQ(names[0], u"Black");

    DocPtr plain = parseDoc("<p>x</p>");
    // The array still holds 16 names from the call above, so a page without colours has to empty
    // it.
    EXPECT_EQ(cns::loadDocumentColors(plain.get(), names), 0);
    EXPECT_EQ(names.GetSize(), 0);
    DocPtr coloured = parseDoc(
        "<table bgcolor=\"#ffffff\"><tr><td><font color=red>a</font><font color=red>b</font>"
        "<font color=''>c</font></td></tr></table>");
    // Four colour attributes give two entries: the repeated red is listed once and the empty value
    // is skipped.
    ASSERT_EQ(cns::loadDocumentColors(coloured.get(), names), 2);
    EXPECT_EQ(names[0], u"#ffffff");
    EXPECT_EQ(names[1], u"red");
    EXPECT_EQ(cns::loadDocumentColors(nullptr, names), 0);
}

TEST(ZynBidi, CaretRowsByHeightAndDirection) {
    using R = std::vector<unsigned short>;
    // One word per row, with the high bit of the byte as the leftmost pixel. 0xC0 is a flag two
    // pixels wide, and 0x80 is the stem in the first column.
    EXPECT_EQ(CZynBidi::caretRows(CZynBidi::LEFT_TO_RIGHT, 5), (R{0xC0, 0x80, 0x80, 0x80, 0x80}));
    // Right to left is the mirror image: the stem is 0x10, the fourth column, and the flag grows
    // leftwards from it, two pixels and then three.
    const R sixteen = CZynBidi::caretRows(CZynBidi::RIGHT_TO_LEFT, 16);
    EXPECT_EQ(R(sixteen.begin(), sixteen.begin() + 3), (R{0x30, 0x70, 0x10}));
    // The flag gets taller with the caret: one row at height 5, two at 16 and three at 40, where
    // its last row, 0xF0, fills all four columns.
    const R forty = CZynBidi::caretRows(CZynBidi::LEFT_TO_RIGHT, 40);
    EXPECT_EQ(R(forty.begin(), forty.begin() + 4), (R{0xC0, 0xE0, 0xF0, 0x80}));
    EXPECT_TRUE(CZynBidi::caretRows(static_cast<CZynBidi::FlagDir>(3), 10).empty());
}

TEST(ZynBidi, ShowsTheCaretAndSwitchesTheDirectionsLayout) {
    CWnd window;
    ASSERT_TRUE(window.CreateEx(0, u"ZynWnd", u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 100), nullptr, 0));
    CZynBidi bidi;
    EXPECT_FALSE(bidi.ShowBidiCaret(CRect(10, 10, 20, 26), CZynBidi::LEFT_TO_RIGHT, nullptr));
    EXPECT_FALSE(bidi.ShowBidiCaret(CRect(10, 10, 20, 26), static_cast<CZynBidi::FlagDir>(0), &window));
    // The rectangle is upside down, with its bottom at 10 above its top at 26, and is refused.
    EXPECT_FALSE(bidi.ShowBidiCaret(CRect(10, 26, 20, 10), CZynBidi::LEFT_TO_RIGHT, &window));

    // No layouts yet: the caret shows and nothing is switched.
    ASSERT_TRUE(bidi.ShowBidiCaret(CRect(10, 10, 20, 26), CZynBidi::RIGHT_TO_LEFT, &window));
    // The bitmap is placed three pixels left of the rectangle's right edge, 20 - 3 = 17, so the
    // stem in its fourth column falls on x = 20.
    EXPECT_EQ(zynCaret().pos, CPoint(17, 10));
    EXPECT_EQ(zynCaret().bitmap, bidi.caretBitmap());
    EXPECT_TRUE(zynCaret().visible());
    EXPECT_EQ(zynKeyboardActivations().GetSize(), 0);

    HKL ltr = reinterpret_cast<HKL>(0x0409), rtl = reinterpret_cast<HKL>(0x040D);
    // The two numbers are indices into the list: entry 0 serves left to right and entry 1 right to
    // left, as the recorded activations show.
    bidi.setKeyboardLayouts({ltr, rtl}, 0, 1);
    ASSERT_TRUE(bidi.ShowBidiCaret(CRect(30, 5, 40, 45), CZynBidi::LEFT_TO_RIGHT, &window));
    EXPECT_EQ(zynCaret().pos, CPoint(30, 5));
    BITMAP bm{};
    ASSERT_TRUE(bidi.caretBitmap()->GetBitmap(&bm));
    EXPECT_EQ(bm.bmWidth, 4);
    // The bitmap follows the rectangle's height, 45 - 5 = 40, while the width stays 4.
    EXPECT_EQ(bm.bmHeight, 40);
    ASSERT_TRUE(bidi.ShowBidiCaret(CRect(30, 5, 40, 45), CZynBidi::RIGHT_TO_LEFT, &window));
    // Two in all, one for each call since the layouts were set; the earlier right-to-left call
    // added none.
    ASSERT_EQ(zynKeyboardActivations().GetSize(), 2);
    EXPECT_EQ(zynKeyboardActivations()[0], ltr);
    EXPECT_EQ(zynKeyboardActivations()[1], rtl);
    // The caret still refers to the bitmap held by bidi, so it is destroyed while bidi and the
    // window exist.
    DestroyCaret();
}

}  // namespace
