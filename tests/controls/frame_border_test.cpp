// The frameset picker: the miniature drawn into a static control through the frame
// manager's mapping, the named frame filled, clicks turned into frame names in the combo box.
#include "FakeFrames.h"
#include "controls/FrameBorder.h"
#include "platform/common/ZynComboBoxEx.h"
#include "platform/windows/PaintDC.h"
#include "platform/windows/StaticCtrl.h"

#include <gtest/gtest.h>

using zyntest::FakeFrames;

namespace {
// The fixture puts a dialog, a picture and a combo box around a fake frame manager, and the tests
// run FrameBorder's draw(), doLButtonDown() and invalidate() on them. Drawing is checked by
// counting pixels of a colour in the picture, clicks by the points that reach the manager's hits
// and by what the combo box then holds. The combo box links the two directions: its text names the
// frame to fill, and a click on a named frame changes that text.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kCyan = RGB(0, 255, 255);

// A dialog with a 102 x 52 picture at (10, 10): inside its one-pixel border the miniature
// is 100 x 50 device pixels from (1, 1), so the frameset 202 x 102 maps at one half.
struct PickerFixture : testing::Test {
    CWnd dialog;
    CStatic picture;
    CZynComboBoxEx combo;
    FakeFrames frames;

    void SetUp() override {
        ASSERT_TRUE(dialog.CreateEx(0, u"ZynWnd", u"", WS_POPUP | WS_VISIBLE, CRect(40, 30, 340, 230), nullptr, 0));
        ASSERT_TRUE(picture.Create(u"", WS_VISIBLE, CRect(10, 10, 112, 62), &dialog, 10));
        ASSERT_TRUE(combo.Create(CBS_DROPDOWN | WS_VISIBLE, CRect(150, 10, 250, 100), &dialog, 11));
        frames.frameset = CRect(0, 0, 202, 102);
        frames.frames.emplace_back(u"left", CRect(0, 0, 102, 102));
        frames.frames.emplace_back(u"Main", CRect(102, 0, 202, 51));
        frames.frames.emplace_back(u"", CRect(102, 51, 202, 102));
        // Drains the first paint messages, so no update region is pending when a test begins.
        AfxPumpMessages();
    }
    // Pixels of a colour inside the picture.
    int count(COLORREF colour) {
        CPoint origin;
        CRect visible;
        EXPECT_TRUE(zynWindowSurface(&picture, false, origin, visible));
        CRect area(origin, CSize(102, 52));
        return zynWindowRaster(&picture)->countPixels(colour, &area);
    }
};
}  // namespace

TEST_F(PickerFixture, DrawPaintsWhiteThenTheFramesetThroughTheMappingThenTheNamedFrame) {
    combo.SetEditText(u"Main");
    FrameBorder border(dialog, picture, combo, &frames);
    border.draw();
    EXPECT_EQ(frames.draws, 1);
    EXPECT_EQ(frames.mapMode, MM_ANISOTROPIC);
    // 101 to 202 and 51 to 102 are both exactly one half; the extents are the picture's size less
    // one.
    EXPECT_EQ(frames.viewportExt, CSize(101, 51));
    EXPECT_EQ(frames.windowExt, CSize(202, 102));
    // The manager's logical 20 x 20 square is 10 x 10 pixels; Main's logical (102, 0)-(202, 51)
    // is (51, 0)-(101, 26), 25.5 rounded up.
    EXPECT_EQ(count(FakeFrames::kPaint), 100);
    EXPECT_EQ(count(kCyan), 50 * 26);
    // The square begins at (0, 0) and Main at row 0, both on the border, so only part of them lies
    // in the white area: 9 x 9 = 81 of the square's 100 pixels and 25 of Main's 26 rows. That
    // leaves 5000 - 81 - 1250 = 3669.
    EXPECT_EQ(count(kWhite), 100 * 50 - 81 - 50 * 25);
}

TEST_F(PickerFixture, AFrameThatCannotBeDrawnOrIsNotNamedStaysUnfilled) {
    frames.frames[1].drawable = false;
    combo.SetEditText(u"Main");
    FrameBorder border(dialog, picture, combo, &frames);
    border.draw();
    EXPECT_EQ(frames.draws, 1);
    EXPECT_EQ(count(kCyan), 0);
    EXPECT_EQ(count(kWhite), 100 * 50 - 81);

    combo.SetEditText(u"main");  // names are the host's to match: here with case
    frames.frames[1].drawable = true;
    // The same object reads the field anew at each draw.
    border.draw();
    EXPECT_EQ(count(kCyan), 0);
}

TEST_F(PickerFixture, NothingIsDrawnWithoutManagerOrPictureAndOnlyWhiteWithoutFramesetExtent) {
    zyntest::FramesHost noFrames;
    FrameBorder(dialog, picture, combo, &noFrames).draw();
    // The cast says which pointer type is meant, a host and not a manager; a bare nullptr would
    // leave that open.
    FrameBorder(dialog, picture, combo, static_cast<zyntest::FramesHost*>(nullptr)).draw();
    EXPECT_EQ(count(kWhite), 0);

    picture.ShowWindow(SW_HIDE);
    FrameBorder(dialog, picture, combo, &frames).draw();
    picture.ShowWindow(SW_SHOW);
    AfxPumpMessages();
    EXPECT_EQ(frames.draws, 0);

    CStatic empty;
    ASSERT_TRUE(empty.Create(u"", WS_VISIBLE, CRect(10, 80, 10, 120), &dialog, 12));
    FrameBorder(dialog, empty, combo, &frames).draw();
    EXPECT_EQ(frames.draws, 0);

    // The last one has a right edge of 50 but no width, so what counts is right minus left. The
    // white background is still painted for all three; only the manager is not called.
    for (CRect degenerate : {CRect(0, 0, 0, 102), CRect(0, 0, 202, 0), CRect(50, 0, 50, 102)}) {
        frames.frameset = degenerate;
        FrameBorder(dialog, picture, combo, &frames).draw();
        EXPECT_EQ(frames.draws, 0);
        EXPECT_EQ(count(kWhite), 100 * 50);
    }
}

TEST_F(PickerFixture, AClickInsideMapsThroughTheFramesetAndPicksTheFramesName) {
    combo.AddString(u"left");
    combo.AddString(u"Main");
    FrameBorder border(dialog, picture, combo, &frames);
    // (70, 30) in the dialog is (60, 20) in the picture: 60 * 202 / 102 = 118, 20 * 102 / 52 = 39.
    border.doLButtonDown(CPoint(70, 30));
    ASSERT_EQ(frames.hits.size(), 1u);
    // Integer division cuts 118.8 and 39.2 down. Clicks are scaled by the picture's full 102 x 52,
    // not by the 101 x 51 used for drawing. The point lies in Main, which spans 102 to 202 across
    // and 0 to 51 down.
    EXPECT_EQ(frames.hits[0], CPoint(118, 39));
    EXPECT_EQ(combo.GetCurSel(), 1);
    EXPECT_EQ(combo.GetEditText(), u"Main");

    // (10, 10) in the picture becomes (19, 19), inside the left frame.
    border.doLButtonDown(CPoint(20, 20));
    EXPECT_EQ(combo.GetCurSel(), 0);

    // The frame without a name changes nothing: (90, 45) in the picture is (178, 88).
    border.doLButtonDown(CPoint(100, 55));
    EXPECT_EQ(frames.hits.back(), CPoint(178, 88));
    EXPECT_EQ(combo.GetCurSel(), 0);
    EXPECT_EQ(combo.GetEditText(), u"left");
}

TEST_F(PickerFixture, AFrameNoEntryHoldsIsWrittenIntoTheField) {
    combo.AddString(u"main");  // another case: the frame's name is not this entry
    combo.AddString(u"left");
    FrameBorder border(dialog, picture, combo, &frames);
    border.doLButtonDown(CPoint(70, 30));
    EXPECT_EQ(combo.GetCurSel(), -1);
    EXPECT_EQ(combo.GetEditText(), u"Main");
    EXPECT_EQ(combo.GetCount(), 2);
}

TEST_F(PickerFixture, ClicksOnTheEdgesOutsideOrWithoutExtentAreIgnored) {
    FrameBorder border(dialog, picture, combo, &frames);
    // The picture spans 10 to 112 across and 10 to 62 down in the dialog. A click counts only
    // strictly between these, so the left and top edges are refused as well.
    for (CPoint edge : {CPoint(10, 30), CPoint(30, 10), CPoint(112, 30), CPoint(30, 62), CPoint(5, 5)})
        border.doLButtonDown(edge);
    EXPECT_TRUE(frames.hits.empty());

    frames.frameset = CRect(0, 0, 202, 0);
    border.doLButtonDown(CPoint(70, 30));
    EXPECT_TRUE(frames.hits.empty());

    frames.frameset = CRect(0, 0, 202, 102);
    picture.ShowWindow(SW_HIDE);
    border.doLButtonDown(CPoint(70, 30));
    EXPECT_TRUE(frames.hits.empty());
    EXPECT_EQ(combo.GetEditText(), u"");

    zyntest::FramesHost host;
    host.frames = &frames;
    picture.ShowWindow(SW_SHOW);
    FrameBorder viaHost(dialog, picture, combo, &host);
    EXPECT_EQ(viaHost.frameManager(), &frames);
    viaHost.doLButtonDown(CPoint(70, 30));
    EXPECT_EQ(combo.GetEditText(), u"Main");
}

TEST_F(PickerFixture, InvalidateAsksTheDialogToRepaintThePicturesArea) {
    FrameBorder border(dialog, picture, combo, &frames);
    CRect update;
    EXPECT_FALSE(dialog.GetUpdateRect(&update));
    border.invalidate();
    EXPECT_TRUE(dialog.GetUpdateRect(&update));
    EXPECT_EQ(update, CRect(10, 10, 112, 62));
    AfxPumpMessages();

    picture.ShowWindow(SW_HIDE);
    // Hiding the picture makes the dialog repaint the uncovered area; that update has to be gone
    // before invalidate() is judged.
    AfxPumpMessages();
    border.invalidate();
    EXPECT_FALSE(dialog.GetUpdateRect(&update));
}
