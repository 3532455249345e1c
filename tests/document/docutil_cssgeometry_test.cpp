// The CSS geometry of positioned elements and single inline properties: reading and writing
// layer rectangles, positions and sizes, the WIDTH/HEIGHT of objects, the resolved px size,
// the inline-style editor, the CSS refresh and the deletion of a layout DIV.
#include "css_geometry_fixture.h"

#include "platform/css/CCSSDataManager.h"
#include "platform/css/CCSSStyleAttribute.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/domutil/DomUtBaseCore.h"
#include "platform/scriptdata/CZynRollOverSvc.h"
#include "platform/common/VykCommon.h"
#include "platform/toolkit/Engineers.h"
#include "platform/windows/ProcessState.h"
#include "platform/windows/Resources.h"
#include "support/TestData.h"

#include "../platform/files/TempFolder.h"

#include <filesystem>

#include <climits>
#include <memory>

using docutil_test::CssGeometryTest;
using docutil_test::narrow;

namespace {

// The return value tells whether the text holds anything besides blanks, not whether a number was
// found: "auto" and "px" answer true with 0, while "" and two spaces answer false. The unit is
// ignored, a fraction is cut off (12.7px gives 12), and a number beyond the int range is held at
// INT_MAX.
TEST(CssIntValue, ReadsTheLeadingNumberAndZeroWhenThereIsNone) {
    struct Case {
        const char16_t* text;
        bool answer;
        int value;
    } cases[] = {
        {u"120px", true, 120}, {u"50%", true, 50},     {u"12.7px", true, 12},
        {u" -4px", true, -4},  {u"+3", true, 3},       {u"auto", true, 0},
        {u"px", true, 0},      {u"", false, 0},        {u"  ", false, 0},
        {u"99999999999px", true, INT_MAX},
    };
    for (const Case& c : cases) {
        // 77 is no expected value in the table, so a path that leaves out unwritten fails the
        // second check, also where the answer is false.
        int out = 77;  // the caller's value must never survive
        EXPECT_EQ(CQelHTMLDocUtil::getCssIntValue(c.text, out), c.answer) << narrow(c.text);
        EXPECT_EQ(out, c.value) << narrow(c.text);
    }
}

TEST_F(CssGeometryTest, LayoutRectOfALayoutDiv) {
    // Each DIV lacks something else: a has no size, b mixes auto and em with px, c has no top, and
    // d has coordinates but no absolute position.
    page(u"<body><div id=a style=\"position:absolute; left:10px; top:20px\">a</div>"
         u"<div id=b style=\"position:absolute; left:auto; top:20px; width:30px; height:5em\">b</div>"
         u"<div id=c style=\"position:absolute; left:10px; width:30px\">c</div>"
         u"<div id=d style=\"left:10px; top:20px\">d</div></body>");
    CRect r(1, 1, 1, 1);
    EXPECT_TRUE(util.getLayoutRect(byId(u"a"), r));
    // The text lists left, top, right, bottom. A missing width or height counts as 0, so right
    // equals left and bottom equals top, and the call still succeeds.
    EXPECT_EQ(text(r), "10,20,10,20");
    // "auto" counts as present with 0; the unit is not looked at.
    EXPECT_TRUE(util.getLayoutRect(byId(u"b"), r));
    // Right is 0 + 30 and bottom is 20 + 5, because 5em is read as plain 5.
    EXPECT_EQ(text(r), "0,20,30,25");
    // Without top: false, but left and right are already filled.
    EXPECT_FALSE(util.getLayoutRect(byId(u"c"), r));
    // Right is 10 + 30 = 40 although the call failed, so a caller must test the answer before
    // using the rectangle.
    EXPECT_EQ(text(r), "10,0,40,0");
    // Not a layout DIV, no node: false and empty.
    EXPECT_FALSE(util.getLayoutRect(byId(u"d"), r));
    EXPECT_EQ(text(r), "0,0,0,0");
    // The check before left r at zero; without new values here, a null node that never cleared r
    // would pass unnoticed.
    r.SetRect(1, 1, 1, 1);
    EXPECT_FALSE(util.getLayoutRect(nullptr, r));
    EXPECT_EQ(text(r), "0,0,0,0");
}

// Only the element's own STYLE attribute is asked, with case ignored. The #s rule in the style
// sheet makes that DIV absolute on the page, yet it does not count as a layout DIV.
TEST_F(CssGeometryTest, OnlyAnInlineAbsolutePositionMakesALayoutDiv) {
    page(u"<head><style>#s { position: absolute }</style></head><body>"
         u"<div id=a style=\"position: ABSOLUTE\"></div><div id=r style=\"position:relative\"></div>"
         u"<div id=s></div>text</body>");
    EXPECT_TRUE(util.isLayoutDiv(byId(u"a")));
    EXPECT_FALSE(util.isLayoutDiv(byId(u"r")));
    EXPECT_FALSE(util.isLayoutDiv(byId(u"s")));
    EXPECT_FALSE(util.isLayoutDiv(doc->getBODYElement()->getLastChild()));  // a text
    EXPECT_FALSE(util.isLayoutDiv(nullptr));
}

// The two rectangle writers differ on sizes: setLayoutRect writes width and height whatever they
// are, while setLayerDivRect removes a size that is zero or negative.
TEST_F(CssGeometryTest, WritersSetPixelsAndLayerRectanglesDropEmptySizes) {
    page(u"<body><div id=a style=\"position:absolute; color:red\">a</div>text</body>");
    Element* a = byId(u"a");
    // Width is 10 - 10 = 0 and height is 60 - 20 = 40, so one rectangle shows both the dropped and
    // the written size.
    CRect flat(10, 20, 10, 60);
    ASSERT_TRUE(util.setLayerDivRect(a, flat));
    // The declarations already there keep their place and text, and the new ones follow as top,
    // left, height. Width is absent because it is 0.
    EXPECT_EQ(style(u"a"), "position:absolute; color:red; top: 20px; left: 10px; height: 40px");
    ASSERT_TRUE(util.setLayoutRect(a, flat));
    EXPECT_EQ(util.getCssValueEx(a, u"width"), CString(u"0px"));
    EXPECT_EQ(util.getCssValueEx(a, u"height"), CString(u"40px"));
    // A layer rectangle of no height removes the height the layout rectangle wrote.
    CRect negative(-5, 7, 95, 0);
    // Height is 0 - 7 = -7 and is dropped; width is 95 - (-5) = 100. A negative left is a valid
    // position and is written as it is.
    ASSERT_TRUE(util.setLayerDivRect(a, negative));
    EXPECT_EQ(util.getCssValueEx(a, u"height"), CString());
    EXPECT_EQ(util.getCssValueEx(a, u"width"), CString(u"100px"));
    EXPECT_EQ(util.getCssValueEx(a, u"left"), CString(u"-5px"));

    ASSERT_TRUE(util.setLayoutPos(a, CPoint(3, 4)));
    ASSERT_TRUE(util.setLayoutSize(a, CSize(50, 60)));
    CRect r;
    ASSERT_TRUE(util.getLayoutRect(a, r));
    // Position and size are written by separate calls and must not disturb each other: right is 3
    // + 50 and bottom is 4 + 60.
    EXPECT_EQ(text(r), "3,4,53,64");

    // Refused: no node, a text node, no CSS manager. Nothing is written.
    Node* textNode = doc->getBODYElement()->getLastChild();
    EXPECT_FALSE(util.setLayoutRect(nullptr, flat));
    EXPECT_FALSE(util.setLayerDivRect(nullptr, flat));
    EXPECT_FALSE(util.setLayerDivRect(textNode, flat));
    EXPECT_FALSE(util.setLayoutPos(textNode, CPoint(1, 1)));
    EXPECT_FALSE(util.setLayoutSize(nullptr, CSize(1, 1)));
    host.cssManager = nullptr;
    // The style is kept here so that the five refused calls below can be shown to have left no
    // partial write.
    const std::string before = style(u"a");
    EXPECT_FALSE(util.setLayoutRect(a, flat));
    EXPECT_FALSE(util.setLayerDivRect(a, flat));
    EXPECT_FALSE(util.setLayoutPos(a, CPoint(1, 1)));
    EXPECT_FALSE(util.setLayoutSize(a, CSize(1, 1)));
    EXPECT_FALSE(util.setCssValue(a, u"color", u"blue"));
    EXPECT_EQ(style(u"a"), before);
    EXPECT_EQ(util.getCssValueEx(a, u"color"), CString());  // nothing read without one
    // With the adapter gone as well, reading a rectangle fails just as writing one does, instead
    // of dereferencing null.
    util.coreAdapter = nullptr;
    EXPECT_FALSE(util.setLayoutRect(a, flat));
    EXPECT_FALSE(util.getLayoutRect(a, r));
}

// Adding or subtracting such edges in plain int would overflow, which is undefined in C++, so
// results are held at the nearest end of the int range.
TEST_F(CssGeometryTest, ExtremeRectanglesAreHeldAtTheIntRange) {
    page(u"<body><div id=a style=\"position:absolute; left:2147483647px; top:-2147483648px; "
         u"width:2147483647px; height:-2147483648px\">a</div><img id=i src=a.gif></body>");
    CRect r;
    ASSERT_TRUE(util.getLayoutRect(byId(u"a"), r));
    // Left + width is 4294967294 and is held at INT_MAX; top + height is -4294967296 and is held
    // at INT_MIN.
    EXPECT_EQ(r.right, INT_MAX);
    EXPECT_EQ(r.bottom, INT_MIN);
    // Each side measures INT_MAX - INT_MIN = 4294967295, which both writers hold at 2147483647.
    // The size stays positive, so setLayerDivRect writes it and does not drop it.
    CRect wide(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    ASSERT_TRUE(util.setLayoutRect(byId(u"a"), wide));
    EXPECT_EQ(util.getCssValueEx(byId(u"a"), u"width"), CString(u"2147483647px"));
    ASSERT_TRUE(util.setLayerDivRect(byId(u"a"), wide));
    EXPECT_EQ(util.getCssValueEx(byId(u"a"), u"height"), CString(u"2147483647px"));
    // The edges are reversed, so the width is about -4294967295 and is held at INT_MIN. Unlike
    // setLayerDivRect, setObjectSize writes a negative size.
    ASSERT_TRUE(util.setObjectSize(byId(u"i"), CRect(INT_MAX, INT_MAX, INT_MIN, INT_MIN)));
    EXPECT_EQ(narrow(byId(u"i")->getAttribute(u"WIDTH")), "-2147483648");
}

TEST_F(CssGeometryTest, OneInlinePropertyIsSetReadOrRemoved) {
    page(u"<body><div id=a style=\"background-repeat: no-repeat; z-index: 3\">a</div></body>");
    Element* a = byId(u"a");
    EXPECT_EQ(util.getCssValueEx(a, u"z-index"), CString(u"3"));
    // A property that is not set and a null node both give an empty string, so the result alone
    // cannot tell a caller which it was.
    EXPECT_EQ(util.getCssValueEx(a, u"top"), CString());
    EXPECT_EQ(util.getCssValueEx(nullptr, u"top"), CString());
    // An empty value removes the declaration together with its separator; it does not leave
    // "background-repeat:" behind.
    ASSERT_TRUE(util.setCssValue(a, u"background-repeat", u""));
    EXPECT_EQ(style(u"a"), "z-index: 3");
    ASSERT_TRUE(util.setCssValue(a, u"padding-top", u"4px"));
    EXPECT_EQ(util.getCssValueEx(a, u"padding-top"), CString(u"4px"));
    EXPECT_FALSE(util.setCssValue(nullptr, u"top", u"1px"));
}

TEST_F(CssGeometryTest, ObjectSizesGoToTheAttributesTheKindDefines) {
    page(u"<body><img id=i src=a.gif><table id=t><tr><td>x</td></tr></table>"
         u"<span id=s>s</span></body>");
    ASSERT_TRUE(util.setObjectSize(byId(u"i"), CRect(0, 0, 120, 45)));
    EXPECT_EQ(narrow(byId(u"i")->getAttribute(u"WIDTH")), "120");
    EXPECT_EQ(narrow(byId(u"i")->getAttribute(u"HEIGHT")), "45");
    // Objects are sized through attributes alone; no inline style may appear beside them.
    EXPECT_EQ(byId(u"i")->getAttribute(u"STYLE"), u"");
    // TABLE has WIDTH but no HEIGHT in the page's document type.
    Element* t = byId(u"t");
    // Whether TABLE knows HEIGHT depends on the document type, so the test asks the toolbox and
    // expects the attribute exactly when it is defined. One defined attribute is enough for the
    // call to succeed.
    bool tableHeight = DomUtBaseCore::isAttributeDefined(t, u"HEIGHT");
    ASSERT_TRUE(util.setObjectSize(t, CRect(0, 0, 300, 10)));
    EXPECT_EQ(narrow(t->getAttribute(u"WIDTH")), "300");
    EXPECT_EQ(t->hasAttribute(u"HEIGHT"), tableHeight);
    // SPAN defines neither: false, nothing changes.
    const std::string before = narrow(doc->getSource());
    EXPECT_FALSE(util.setObjectSize(byId(u"s"), CRect(0, 0, 5, 5)));
    EXPECT_EQ(narrow(doc->getSource()), before);
    EXPECT_FALSE(util.setObjectSize(nullptr, CRect(0, 0, 5, 5)));
}

// The size is the resolved one, from rules and inline style together: r takes its width from the
// sheet and its height from STYLE. Only px counts, in either case, and one px side is enough for
// true. This is stricter than getLayoutRect, which reads 5em as 5.
TEST_F(CssGeometryTest, CssLayoutedDivNeedsAPixelSize) {
    page(u"<head><style>#r { width: 200px } #e { width: 10em; height: 50% }</style></head><body>"
         u"<div id=r style=\"height: 80PX\">r</div><div id=e>e</div>"
         u"<div id=h style=\"height: 30px\">h</div></body>");
    CSize size(5, 5);
    EXPECT_TRUE(util.isCssLayoutedDiv(byId(u"r"), size));
    EXPECT_EQ(size.cx, 200);
    EXPECT_EQ(size.cy, 80);
    EXPECT_FALSE(util.isCssLayoutedDiv(byId(u"e"), size));
    // Both sides become -1, the mark for a side without a px size, so neither the 5 set at the
    // start nor an earlier result remains.
    EXPECT_EQ(size.cx, -1);
    EXPECT_EQ(size.cy, -1);
    EXPECT_TRUE(util.isCssLayoutedDiv(byId(u"h"), size));
    EXPECT_EQ(size.cx, -1);
    EXPECT_EQ(size.cy, 30);
    EXPECT_FALSE(util.isCssLayoutedDiv(nullptr, size));
    host.cssManager = nullptr;
    EXPECT_FALSE(util.isCssLayoutedDiv(byId(u"r"), size));
}

TEST_F(CssGeometryTest, InlineStyleEditorRefreshesOnlyAChange) {
    page(u"<body><div id=a style=\"color: red\">a</div></body>");
    useScriptedUi();
    // Each queued entry answers one dialog, so every call that opens the editor needs its own
    // entry queued before it.
    ui.queueDialog(IDOK, {{CString(u"style"), CString(u"color: blue")}});
    EXPECT_TRUE(util.editInlineStyle(byId(u"a"), true));
    EXPECT_EQ(style(u"a"), "color: blue");
    ASSERT_EQ(host.updates.size(), 1u);
    EXPECT_EQ(host.updates[0].hint, 0x10000004);
    ASSERT_EQ(ui.dialogs().GetSize(), 1);
    EXPECT_EQ(ui.dialogs()[0].kind, CString(u"CCSSDataManager::DoEdit"));

    ui.queueDialog(IDCANCEL);
    EXPECT_FALSE(util.editInlineStyle(byId(u"a"), true));
    // The dialog is confirmed, but with the text the element already has. That counts as no
    // change: the answer is false and no refresh follows.
    ui.queueDialog(IDOK, {{CString(u"style"), CString(u"color: blue")}});  // unchanged
    EXPECT_FALSE(util.editInlineStyle(byId(u"a"), true));
    ui.queueDialog(IDOK, {{CString(u"style"), CString(u"color: green")}});
    // The second argument controls the refresh alone: the style changes and the answer is true,
    // but the count of updates stays at 1.
    EXPECT_TRUE(util.editInlineStyle(byId(u"a"), false));
    EXPECT_EQ(host.updates.size(), 1u);
    EXPECT_FALSE(util.editInlineStyle(nullptr, true));
    host.cssManager = nullptr;
    EXPECT_FALSE(util.editInlineStyle(byId(u"a"), true));
    // Four dialogs were opened: blue, cancelled, unchanged and green. The calls with a null node
    // or without a manager are refused before a dialog appears.
    EXPECT_EQ(ui.dialogs().GetSize(), 4);
}

TEST_F(CssGeometryTest, UpdateCssReadsTheStylesAgainAndRefreshesThePane) {
    page(u"<head><style>p { color: red }</style></head><body><p id=p>x</p></body>");
    CZynAppEngineer& app = CZynAppEngineer::install();
    // This makes sure the manager has already read the sheet; otherwise finding h1 later could
    // come from a first read and not from the update.
    ASSERT_EQ(css->FindRules(u"p").size(), 1u);
    // A rule written into the page behind the manager's back is seen after the update.
    Element* styleElement = doc->getHEADElement()->getFirstChild()->isElement()
                                ? static_cast<Element*>(doc->getHEADElement()->getFirstChild())
                                : nullptr;
    ASSERT_NE(styleElement, nullptr);
    Text* rules = doc->createTextNode(u"p { color: red } h1 { color: blue }");
    // The swap goes straight through the DOM and tells the manager nothing, so the h1 rule can
    // only be found once updateCss has read the page again.
    styleElement->replaceChild(rules, styleElement->getFirstChild());
    util.updateCss(false);
    EXPECT_EQ(css->FindRules(u"h1").size(), 1u);
    EXPECT_EQ(app.cssEditPaneRefreshes, 1);
    // Without a manager the pane is still refreshed; without the engineer nothing fails.
    util.coreAdapter = nullptr;
    util.updateCss(true);
    EXPECT_EQ(app.cssEditPaneRefreshes, 2);
    // The engineer counts the refreshes, so after this nothing is left to compare; the last call
    // only has to return without failing.
    CZynAppEngineer::uninstall();
    util.updateCss(true);
}

// The three needs are taken away one at a time, and each refusal must leave the DIV in the page
// and send no update.
TEST_F(CssGeometryTest, DeletingALayoutDivNeedsTheDivTheManagerAndTheToolbox) {
    page(u"<body><div id=a style=\"position:absolute\">a</div></body>");
    EXPECT_FALSE(util.deleteLayoutDiv(nullptr, true));
    host.domUtil = nullptr;
    EXPECT_FALSE(util.deleteLayoutDiv(byId(u"a"), true));
    // The toolbox is put back first, so that the next refusal can come only from the missing
    // manager.
    host.domUtil = domUtil.get();
    host.cssManager = nullptr;
    EXPECT_FALSE(util.deleteLayoutDiv(byId(u"a"), true));
    EXPECT_NE(byId(u"a"), nullptr);
    EXPECT_TRUE(host.updates.empty());
}

}  // namespace
