// The image-map editor's number dialogs, driven through their scripts: a rectangle's, a
// circle's and a vertex's values with their ranges, and a polygon's vertex list.
#include "image_map/ImgMapValueDlg.h"

#include "platform/windows/Resources.h"
#include "platform/windows/Script.h"
#include "support/TestData.h"

#include "ImgMapTestPrint.h"

#include <gtest/gtest.h>

namespace {

class ValueDialogs : public testing::Test {
protected:
    // The dialogs are built from this resource file, so a failed load ends the test here with the
    // loader's message, before a dialog is opened.
    void SetUp() override {
        CString error;
        ASSERT_TRUE(ZynResources::loadFile(
            CString::fromUtf8((zyntest::sourceDir() / "resources/zynedit.xml").string()), &error))
            << error.toUtf8();
    }
};

TEST_F(ValueDialogs, ARectangleShowsItsFourValuesAndRefusesOutOfRange) {
    CString coords = u"10,20,110,70";
    // Queued before the call, because the edit function returns only once the dialog has closed.
    ZynScript::when(CZynImgMapValueDlg::IDD_RECT).ok();
    EXPECT_EQ(EditRectPosition(coords), IDOK);
    EXPECT_EQ(coords, CString(u"10,20,110,70"));

    ZynScriptedUiHandler& ui = ZynScript::ui();
    // 32768 is one past the largest signed 16-bit value. The first OK therefore brings up a
    // message box and leaves the dialog open for the corrected 120; exactly one box is expected.
    ZynScript::when(CZynImgMapValueDlg::IDD_RECT).setText(21581, u"32768").ok().setText(21581, u"120").ok();
    EXPECT_EQ(EditRectPosition(coords), IDOK);
    EXPECT_EQ(coords, CString(u"10,20,120,70"));
    ASSERT_EQ(ui.boxes().GetSize(), 1);

    ZynScript::when(CZynImgMapValueDlg::IDD_RECT).setText(21158, u"0").cancel();
    EXPECT_EQ(EditRectPosition(coords), IDCANCEL);
    EXPECT_EQ(coords, CString(u"10,20,120,70"));
}

struct CircleCase {
    const char* name;
    const char16_t* before;
    const char16_t* radius;  // typed, or null to confirm as shown
    const char16_t* after;
};

// The box 0..50 shows centre 25 and radius 25, so a radius of 10 gives 15..35. An odd box rounds
// down: 0..49 shows centre 24, and a radius of 4 gives 20..28. Rebuilding it from 24 and 24 would
// shrink it to 0..48, so confirming unchanged values has to keep the old text.
TEST_F(ValueDialogs, ACircleIsShownAsCentreAndHalfItsWidth) {
    const CircleCase cases[] = {
        {"even box unchanged", u"0,0,50,50", nullptr, u"0,0,50,50"},
        {"odd box unchanged", u"0,0,49,49", nullptr, u"0,0,49,49"},
        {"new radius around the shown centre", u"0,0,50,50", u"10", u"15,15,35,35"},
        {"odd box with a new radius", u"0,0,49,49", u"4", u"20,20,28,28"},
    };
    for (const CircleCase& c : cases) {
        CString coords = c.before;
        ZynScriptBuilder steps = ZynScript::when(CZynImgMapValueDlg::IDD_CIRCLE);
        if (c.radius) steps.setText(21581, c.radius);
        steps.ok();
        EXPECT_EQ(EditCirclePosition(coords), IDOK) << c.name;
        EXPECT_EQ(coords, CString(c.after)) << c.name;
    }
    // A radius of 0 is refused.
    ZynScriptedUiHandler& ui = ZynScript::ui();
    int cx = 5, cy = 5, radius = 3;
    // The refused OK does not close the dialog, so the script needs the cancel to end it. The
    // radius passed in stays at 3.
    ZynScript::when(CZynImgMapValueDlg::IDD_CIRCLE).setText(21581, u"0").ok().cancel();
    EXPECT_EQ(EditCircleValues(&cx, &cy, &radius), IDCANCEL);
    EXPECT_EQ(radius, 3);
    EXPECT_EQ(ui.boxes().GetSize(), 1);
}

// The typed 7 is dropped while the typed x of 5 is taken, and y keeps its value because nothing
// was entered for it.
TEST_F(ValueDialogs, AVertexIndexIsShownButNotTakenOver) {
    int index = 2, x = 30, y = 40;
    ZynScript::when(CZynImgMapValueDlg::IDD_VERTEX).setText(21158, u"7").setText(21580, u"5").ok();
    EXPECT_EQ(EditVertexValues(&index, &x, &y), IDOK);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 40);
}

// Deleting vertex 1 removes 10,0 and leaves three, the fewest a polygon may have. The second
// delete does nothing, and the added vertex goes to the end as 0,0.
TEST_F(ValueDialogs, APolygonsVerticesAreRenumberedAddedAndKeptAtThree) {
    CString coords = u"0,0,10,0,10,10,0,10";
    ZynScript::when(CZynImgMapPolygonDlg::IDD)
        .pick(CZynImgMapPolygonDlg::IDC_VERTICES, 1)
        .click(CZynImgMapPolygonDlg::IDC_DELETE)
        .click(CZynImgMapPolygonDlg::IDC_DELETE)  // three left: refused
        .click(CZynImgMapPolygonDlg::IDC_ADD)
        .ok();
    EXPECT_EQ(EditPolygonPosition(coords), IDOK);
    EXPECT_EQ(coords, CString(u"0,0,10,10,0,10,0,0"));
    // The refused delete is the one step the script could not carry out.
    ASSERT_EQ(ZynScript::unapplied().GetSize(), 1);

    // Cancelled after changes: the text stays.
    ZynScript::clear();
    ZynScript::when(CZynImgMapPolygonDlg::IDD).click(CZynImgMapPolygonDlg::IDC_ADD).cancel();
    EXPECT_EQ(EditPolygonPosition(coords), IDCANCEL);
    EXPECT_EQ(coords, CString(u"0,0,10,10,0,10,0,0"));
}

TEST_F(ValueDialogs, EditingAVertexFromTheListChangesItsRow) {
    CZynImgMapPolygonDlg dlg;
    const POINT points[3] = {CPoint(1, 2), CPoint(3, 4), CPoint(5, 6)};
    dlg.SetVertices(points, 3);
    ZynScript::when(CZynImgMapPolygonDlg::IDD)
        .pick(CZynImgMapPolygonDlg::IDC_VERTICES, 2)
        .click(CZynImgMapPolygonDlg::IDC_EDIT)
        .ok();
    // The vertex dialog opens from within the list dialog, so its script must also be waiting
    // before DoModal starts.
    ZynScript::when(CZynImgMapValueDlg::IDD_VERTEX).setText(21580, u"50").setText(21581, u"60").ok();
    EXPECT_EQ(dlg.DoModal(), IDOK);
    int count = 0;
    // Returns a block that the caller owns and must release with std::free, not with delete.
    POINT* vertices = dlg.GetVertices(&count);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(CPoint(vertices[2]), CPoint(50, 60));
    EXPECT_EQ(CPoint(vertices[0]), CPoint(1, 2));
    std::free(vertices);
}

}  // namespace
