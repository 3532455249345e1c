// Positioned-DIV data: the target read from its inline style, the rows of the page's DIVs and
// free layer ids.
#include "tables_layers/CZynVfxDivData.h"

#include "platform/css/CCSSDataManager.h"
#include "platform/dom/DomTestUtil.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/windows/Exceptions.h"

#include <gtest/gtest.h>

#include <string>

using namespace zyntest;

namespace {

// Parses small HTML pages and checks what the data classes read from them: the rows of DIVs that
// have an id, the next free layer id, and a target's style values and flags. A test builds the
// page, then a style manager over it, then the data object that is given pointers to both, so the
// page and manager are declared first and outlive it. The attributes passed in are joined straight
// onto the body tag's name and need their own leading space.
DocPtr page(const std::string& body, const std::string& bodyAttrs = "") {
    return parseDoc("<html><head><title>t</title></head><body" + bodyAttrs + ">" + body +
                    "</body></html>");
}

}  // namespace

TEST(VfxDivData, TheNextLayerIdIsTheFirstNumberNoDivUses) {
    struct Case {
        const char* divs;
        const char* expected;
    } cases[] = {
        {"", "Layer1"},
        {"<div id=\"Layer1\"></div><div id=\"Layer2\"></div><div id=\"Layer4\"></div>", "Layer3"},
        {"<div id=\"Layer1\"></div><div><div id=\"Layer2\"></div></div>", "Layer3"},  // nested too
        {"<div id=\"layer1\"></div>", "Layer1"},  // compared with case
        {"<p id=\"Layer1\"></p><div></div>", "Layer1"},  // only DIVs with an id count
    };
    for (const Case& c : cases) {
        DocPtr doc = page(c.divs);
        CCSSDataManager css(doc.get(), u"/site/a.html");
        CZynVfxDivDataEx data(doc.get(), &css);
        CString id;
        // For Layer1, Layer2 and Layer4 the lowest unused number is 3, so the gap is filled before
        // 5 is reached.
        data.zynVddAssignUniqueLayerID(id);
        EXPECT_EQ(id.toUtf8(), c.expected) << c.divs;
    }
}

TEST(VfxDivData, RowsHoldEveryDivWithAnIdAndItsZIndex) {
    DocPtr doc = page("<div id=\"a\" style=\"z-index: 5\"></div><div id=\"b\" style=\"position:absolute\"></div>"
                      "<div></div>");
    CCSSDataManager css(doc.get(), u"/site/a.html");
    CZynVfxDivDataEx data(doc.get(), &css);
    // The third DIV has no id and gets no row.
    ASSERT_EQ(data.zynVddGetPosDivDataCount(), 2);
    EXPECT_EQ(data.zynVddGetPosDivID(0).toUtf8(), "a");
    EXPECT_EQ(data.zynVddGetPosDivZindex(0), 5);
    // A DIV whose style names no z-index reads as 0.
    EXPECT_EQ(data.zynVddGetPosDivZindex(1), 0);
    EXPECT_EQ(data.zynVddGetPosDivElement(1), doc->getElementByID(u"b"));
    data.zynVddSetPosDivZindex(1, 7);
    EXPECT_EQ(data.zynVddGetPosDivZindex(1), 7);
    // Two rows make 0 and 1 the valid indexes; 2 is the first past the end, and -1 is refused as
    // well.
    EXPECT_THROW(data.zynVddGetPosDivID(2), CInvalidArgException);
    EXPECT_THROW(data.zynVddSetPosDivZindex(-1, 0), CInvalidArgException);

    // Without a CSS manager only the ids are read; without a document nothing.
    CZynVfxDivDataEx plain(doc.get(), nullptr);
    ASSERT_EQ(plain.zynVddGetPosDivDataCount(), 2);
    // The same DIV gave 5 above, where a style manager was there to read it.
    EXPECT_EQ(plain.zynVddGetPosDivZindex(0), 0);
    CZynVfxDivDataEx empty(nullptr, &css);
    EXPECT_EQ(empty.zynVddGetPosDivDataCount(), 0);
    CString id;
    empty.zynVddAssignUniqueLayerID(id);
    // No rows means no number is taken, so numbering starts at 1.
    EXPECT_EQ(id.toUtf8(), "Layer1");
}

TEST(VfxDivData, TheTargetIsReadFromItsInlineStyle) {
    DocPtr doc = page("<div id=\"Layer1\" style=\"position:absolute; left:10px; top:20px; width:50%; "
                      "z-index:auto; background-color:#ff0000; background-image:url(a.gif); "
                      "visibility:inherit\"></div><div id=\"Layer2\"></div>",
                      " style=\"z-index: 3\"");
    CCSSDataManager css(doc.get(), u"/site/a.html");
    Element* div = doc->getElementByID(u"Layer1");
    CZynVfxDivData data;
    // The null rectangle leaves the geometry to the style, and the final 0 keeps the target's own
    // id.
    ASSERT_EQ(data.zynVddCreateDivData(doc.get(), div, &css, nullptr, 0), 1);
    EXPECT_EQ(data.target, div);
    EXPECT_EQ(data.id.toUtf8(), "Layer1");
    EXPECT_EQ(data.left, 10);
    EXPECT_EQ(data.top, 20);
    // Only the number of 50% is kept, not its unit.
    EXPECT_EQ(data.width, 50);
    EXPECT_EQ(data.height, 0);
    // The keyword auto becomes 0, and the flags below stay 0 too.
    EXPECT_EQ(data.zIndex, 0);
    EXPECT_EQ(data.flags, 0);
    EXPECT_EQ(data.backgroundColor.toUtf8(), "#ff0000");
    EXPECT_EQ(data.backgroundImage.toUtf8(), "a.gif");
    // Inherit reads as 0, whereas the object made without a style manager further down gets 1.
    EXPECT_EQ(data.visible, 0);
    // The body's z-index sits in the upper 16 bits with the lowest bit set: 3 gives 196609. With
    // no style manager the whole value is 0.
    EXPECT_EQ(data.bodyZIndex, (3 << 16) | 1);
    ASSERT_EQ(data.zynVddGetPosDivDataCount(), 1);  // the target is no row
    EXPECT_EQ(data.zynVddGetPosDivID(0).toUtf8(), "Layer2");

    // A rectangle gives the geometry; the new flag asks for an id; no CSS reads nothing.
    CZynVfxDivData fresh;
    // Given as left, top, right, bottom, so the width is 25 - 5 = 20 and the height 46 - 6 = 40.
    CRect rect(5, 6, 25, 46);
    ASSERT_EQ(fresh.zynVddCreateDivData(doc.get(), div, nullptr, &rect, 1), 1);
    EXPECT_EQ(fresh.left, 5);
    EXPECT_EQ(fresh.width, 20);
    EXPECT_EQ(fresh.height, 40);
    // The DIV does have the id Layer1, but the final argument 1 leaves it unread.
    EXPECT_TRUE(fresh.id.IsEmpty());
    EXPECT_EQ(fresh.flags, CZynVfxDivData::FLAG_NEEDS_ID | CZynVfxDivData::FLAG_NO_ZINDEX);
    EXPECT_EQ(fresh.visible, 1);
    EXPECT_EQ(fresh.bodyZIndex, 0);
    // The document and the target are both required; if either is null the call returns 0 instead
    // of 1.
    EXPECT_EQ(fresh.zynVddCreateDivData(nullptr, div, &css, nullptr, 0), 0);
    EXPECT_EQ(fresh.zynVddCreateDivData(doc.get(), nullptr, &css, nullptr, 0), 0);
}
