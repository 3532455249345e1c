// The window layer's rectangle tracker, which the host's tracker (tests/controls) and the
// image-map tracker (tests/image_map) build on: handle geometry and hit codes, the minimum
// size, and the modal drag driven through the window layer's script (release, cancel, a
// capture taken away or never had, a script that runs out). The kinds' own tests cover what
// they add: their styles, masks, cursors, painting and drag rules.
#include "platform/windows/Tracker.h"

#include "platform/windows/CDC.h"
#include "platform/windows/Input.h"
#include "platform/windows/PaintDC.h"
#include "platform/windows/Script.h"
#include "platform/windows/Wnd.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

using T = CZynTracker;

// A tracker with handles of size 4 that counts the changes the drag reports.
class CountingTracker : public CZynTracker {
public:
    // The handle size is fixed at 4, so the pixel positions expected below do not depend on a
    // default size.
    explicit CountingTracker(const CRect& r) {
        m_rect = r;
        m_nHandleSize = 4;
    }
    int changes = 0;

protected:
    // Counts reports only and never touches the rectangle, so the drag's result is the base
    // tracker's own.
    void trackChanged(CWnd*, const CRect&) override { ++changes; }
};

// Handles 0 to 3 are the corners, clockwise from the top left; 4 to 7 are the middles of the top,
// right, bottom and left sides. With the outline the rectangle is (9,19)-(111,71), so a right-hand
// handle starts at 111 - 4 = 107 and the top middle one at (9 + 111) / 2 - 2 = 58.
TEST(TrackerGeometry, HandlesFollowTheTableOnTheOutline) {
    CountingTracker t(CRect(10, 20, 110, 70));
    // Placed on the rectangle grown by its one-pixel outline.
    const CRect expected[8] = {
        CRect(9, 19, 13, 23),  CRect(107, 19, 111, 23), CRect(107, 67, 111, 71), CRect(9, 67, 13, 71),
        CRect(58, 19, 62, 23), CRect(107, 43, 111, 47), CRect(58, 67, 62, 71),  CRect(9, 43, 13, 47),
    };
    for (int i = 0; i < 8; ++i) {
        CRect h;
        t.GetHandleRect(i, &h);
        EXPECT_EQ(h, expected[i]) << "handle " << i;
    }
    CRect trueRect;
    t.GetTrueRect(&trueRect);
    EXPECT_EQ(trueRect, CRect(9, 19, 111, 71));
    // One bit for each handle index, so 0xFF means all eight. In the narrow case at the end, 0xAF
    // lacks bits 4 and 6: a width of 5 has no room for the top and bottom middles, while the
    // height of 40 still has room for the two side ones.
    EXPECT_EQ(t.GetHandleMask(), 0xFFu);
    // The size shrinks to half the shorter side; another rectangle can be asked about.
    EXPECT_EQ(CountingTracker(CRect(0, 0, 40, 6)).GetHandleSize(), 3);
    EXPECT_EQ(CountingTracker(CRect(0, 0, 40, 8)).GetHandleSize(), 4);
    // An inverted rectangle is measured by the magnitude of its sides: 3 by 3 here, and half of 3
    // rounds down to 1.
    CRect other(0, 0, 3, -3);
    EXPECT_EQ(t.GetHandleSize(&other), 1);
    // A rectangle without room keeps its corners only.
    EXPECT_EQ(CountingTracker(CRect(0, 0, 5, 40)).GetHandleMask(), 0xAFu);
}

TEST(TrackerGeometry, InvertedRectanglesMirrorTheHandles) {
    CountingTracker t(CRect(110, 20, 10, 70));  // turned over horizontally
    // Left and right trade places because left (110) is greater than right (10). A hit that names
    // no horizontal side, such as the top or the body, comes back as it went in.
    EXPECT_EQ(t.NormalizeHit(T::hitTopLeft), T::hitTopRight);
    EXPECT_EQ(t.NormalizeHit(T::hitRight), T::hitLeft);
    EXPECT_EQ(t.NormalizeHit(T::hitTop), T::hitTop);
    EXPECT_EQ(t.NormalizeHit(T::hitMiddle), T::hitMiddle);
    EXPECT_EQ(t.NormalizeHit(T::hitNothing), T::hitNothing);
    t.m_rect = CRect(110, 70, 10, 20);  // and vertically
    EXPECT_EQ(t.NormalizeHit(T::hitTopLeft), T::hitBottomRight);
    EXPECT_EQ(t.NormalizeHit(T::hitBottom), T::hitTop);
    // The handle found at the visible top-left corner is the one whose coordinates lie there.
    EXPECT_EQ(t.HitTestHandles(CPoint(10, 20)), T::hitBottomRight);
}

TEST(TrackerGeometry, HitsHandlesThenTheBodyWithItsOutline) {
    CountingTracker t(CRect(10, 10, 50, 50));
    EXPECT_EQ(t.HitTestHandles(CPoint(10, 10)), T::hitTopLeft);
    EXPECT_EQ(t.HitTestHandles(CPoint(30, 30)), T::hitMiddle);
    // The left handle covers x 9 to 12 and y 28 to 31, so (9,30) is on it. At y 16 the same column
    // lies between two handles and counts as the body, because the outline belongs to it.
    EXPECT_EQ(t.HitTestHandles(CPoint(9, 30)), T::hitLeft);
    EXPECT_EQ(t.HitTestHandles(CPoint(9, 16)), T::hitMiddle);
    EXPECT_EQ(t.HitTestHandles(CPoint(8, 16)), T::hitNothing);
    // The right edge is exclusive: the grown rectangle ends at 51, so column 50 is its last pixel
    // and 51 is already outside.
    EXPECT_EQ(t.HitTestHandles(CPoint(50, 16)), T::hitMiddle);
    EXPECT_EQ(t.HitTestHandles(CPoint(51, 16)), T::hitNothing);
    EXPECT_EQ(t.HitTest(CPoint(10, 10)), T::hitTopLeft);
    EXPECT_EQ(t.HitTest(CPoint(200, 10)), T::hitNothing);
}

TEST(TrackerGeometry, HandlesMoveTheCoordinatesTheyStandOn) {
    CountingTracker t(CRect(10, 20, 110, 70));
    int* px = nullptr;
    int* py = nullptr;
    int x = 0;
    int y = 0;
    // The top handle moves only the top edge, so the x pointer comes back null while x still
    // reports the handle's centre, (10 + 110) / 2 = 60.
    t.GetModifyPointers(T::hitTop, &px, &py, &x, &y);
    EXPECT_EQ(px, nullptr);
    EXPECT_EQ(py, &t.m_rect.top);
    EXPECT_EQ(x, 60);
    EXPECT_EQ(y, 20);
    // The body has no edge of its own to move, so left and top stand for the whole rectangle.
    t.GetModifyPointers(T::hitMiddle, &px, &py, &x, &y);
    EXPECT_EQ(px, &t.m_rect.left);
    EXPECT_EQ(py, &t.m_rect.top);
    t.GetModifyPointers(T::hitBottomRight, &px, &py, &x, &y);
    EXPECT_EQ(px, &t.m_rect.right);
    EXPECT_EQ(py, &t.m_rect.bottom);
    EXPECT_EQ(x, 110);
    EXPECT_EQ(y, 70);
    // The two value outputs may be null when only the pointers are wanted, and a miss clears
    // pointers left from the call before.
    t.GetModifyPointers(T::hitNothing, &px, &py, nullptr, nullptr);
    EXPECT_EQ(px, nullptr);
    EXPECT_EQ(py, nullptr);
}

TEST(TrackerAdjust, MinimumSizeKeepsTheOppositeSide) {
    CountingTracker t(CRect(50, 50, 52, 150));
    t.m_sizeMin = CSize(8, 8);
    // The dragged side gives way: a width of 2 is under the minimum of 8, so right becomes 50 + 8
    // = 58 and left stays at 50.
    t.AdjustRect(T::hitRight, &t.m_rect);
    EXPECT_EQ(t.m_rect, CRect(50, 50, 58, 150));
    // Inverted past the left side: allowed only when asked.
    t.m_rect = CRect(50, 50, 20, 150);
    t.AdjustRect(T::hitRight, &t.m_rect);
    EXPECT_EQ(t.m_rect, CRect(50, 50, 58, 150));
    t.m_rect = CRect(50, 50, 45, 150);
    // With inversion allowed the minimum applies on the far side too: a width of -5 grows to -8,
    // which puts right at 42.
    t.m_bAllowInvert = TRUE;
    t.AdjustRect(T::hitRight, &t.m_rect);
    EXPECT_EQ(t.m_rect, CRect(50, 50, 42, 150));
    // The top-left handle keeps the bottom-right corner; the body is left alone.
    t.m_bAllowInvert = FALSE;
    t.m_rect = CRect(148, 148, 150, 150);
    t.AdjustRect(T::hitTopLeft, &t.m_rect);
    EXPECT_EQ(t.m_rect, CRect(142, 142, 150, 150));
    t.m_rect = CRect(0, 0, 1, 1);
    t.AdjustRect(T::hitMiddle, &t.m_rect);
    EXPECT_EQ(t.m_rect, CRect(0, 0, 1, 1));
    // Extreme coordinates clamp instead of wrapping.
    t.m_rect = CRect(INT_MIN, 0, INT_MIN, 100);
    // Making room to the left would need INT_MIN - 8, which an int cannot hold, so left stays at
    // INT_MIN even though the minimum width is not reached.
    t.AdjustRect(T::hitLeft, &t.m_rect);
    EXPECT_EQ(t.m_rect, CRect(INT_MIN, 0, INT_MIN, 100));
}

// Gives each test a visible, focused window painted white. The tracker's feedback is looked for as
// black pixels, so a count of zero after a drag means that nothing of it was left on the window.
class TrackerWindow : public testing::Test {
protected:
    CWnd wnd;
    void SetUp() override {
        ASSERT_TRUE(wnd.CreateEx(0, u"ZynWnd", u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
        AfxPumpMessages();
        wnd.SetFocus();
        raster().fill(RGB(255, 255, 255));
    }
    // A drag that ends early leaves steps in the shared script, and these must not reach the next
    // test.
    void TearDown() override { ZynScript::clear(); }
    ZynRaster& raster() { return *zynWindowRaster(&wnd); }
    int black() { return raster().countPixels(RGB(0, 0, 0)); }
};

TEST_F(TrackerWindow, TheBodyMovesWholeAndTheFeedbackIsGoneAfterTheRelease) {
    CountingTracker t(CRect(50, 50, 150, 100));
    // The script has to be queued before Track, which runs the whole drag inside the one call and
    // takes its input from these steps.
    ZynScript::steps().mouseMove(CPoint(110, 85), MK_LBUTTON).mouseMove(CPoint(120, 90), MK_LBUTTON).release(CPoint(120, 90));
    EXPECT_TRUE(t.Track(&wnd, CPoint(100, 75)));
    // Every side moves by the distance from the press to the last point: (120,90) - (100,75) =
    // (20,15).
    EXPECT_EQ(t.m_rect, CRect(70, 65, 170, 115));
    // Two steps that changed the rectangle, and the release.
    EXPECT_EQ(t.changes, 3);
    EXPECT_EQ(black(), 0);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_FALSE(t.m_bErase);
    EXPECT_FALSE(t.m_bFinalErase);
}

TEST_F(TrackerWindow, ACornerDraggedPastTheOtherKeepsTheMinimumSize) {
    // The press at (148,100) falls on the right side's middle handle, which covers x 147 to 150
    // and y 98 to 101. Moving to x 20 would put the right side at 150 - 128 = 22, left of the left
    // side, so it is held at 50 + 10 = 60.
    CountingTracker t(CRect(50, 50, 150, 150));
    t.m_sizeMin = CSize(10, 10);
    ZynScript::steps().mouseMove(CPoint(20, 100), MK_LBUTTON).release(CPoint(20, 100));
    EXPECT_TRUE(t.Track(&wnd, CPoint(148, 100)));
    EXPECT_EQ(t.m_rect, CRect(50, 50, 60, 150));
}

// One way to cancel a drag: the Escape key when the flag is set, a right click when it is not. The
// name becomes the test's suffix.
struct CancelCase {
    const char* name;
    bool escape;
};

class TrackerCancel : public TrackerWindow, public testing::WithParamInterface<CancelCase> {};

TEST_P(TrackerCancel, RestoresTheRectangleAndTheWindow) {
    {
        // A two-coloured background shows whether the exact pixels come back. The first move puts
        // the rectangle at (70,70), so its top and left edges cross the red square. The block
        // closes the DC before the snapshot is taken.
        CClientDC paint(&wnd);
        paint.FillSolidRect(0, 0, 400, 300, RGB(0, 0, 255));
        paint.FillSolidRect(60, 60, 30, 30, RGB(255, 0, 0));
    }
    std::vector<COLORREF> before = raster().pixels();
    CountingTracker t(CRect(50, 50, 150, 150));
    ZynScriptBuilder steps = ZynScript::steps();
    steps.mouseMove(CPoint(120, 120), MK_LBUTTON).mouseMove(CPoint(140, 125), MK_LBUTTON);
    if (GetParam().escape) steps.key(VK_ESCAPE);
    else steps.rightClickAt(CPoint(140, 125));
    // These steps follow the cancel and must have no effect: had the drag gone on, the rectangle
    // would have moved and the count would have passed 2. The count also shows that putting the
    // old rectangle back is not reported as a change.
    steps.mouseMove(CPoint(10, 10), MK_LBUTTON).release(CPoint(10, 10));
    EXPECT_FALSE(t.Track(&wnd, CPoint(100, 100)));
    EXPECT_EQ(t.m_rect, CRect(50, 50, 150, 150));
    EXPECT_EQ(t.changes, 2);
    EXPECT_TRUE(raster().pixels() == before);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_FALSE(t.m_bErase);
    EXPECT_FALSE(t.m_bFinalErase);
    AfxPumpMessages();
}

INSTANTIATE_TEST_SUITE_P(Ways, TrackerCancel, testing::Values(CancelCase{"escape", true}, CancelCase{"right_button", false}),
                         [](const testing::TestParamInfo<CancelCase>& info) { return std::string(info.param.name); });

TEST_F(TrackerWindow, AnotherWindowsCaptureOrAPressOnNothingTracksNothing) {
    CWnd other;
    ASSERT_TRUE(other.CreateEx(0, u"ZynWnd", u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 10, 10), nullptr, 0));
    other.SetCapture();
    CountingTracker t(CRect(50, 50, 150, 150));
    ZynScript::steps().mouseMove(CPoint(120, 120), MK_LBUTTON).release(CPoint(120, 120));
    EXPECT_FALSE(t.Track(&wnd, CPoint(100, 100)));
    EXPECT_EQ(t.m_rect, CRect(50, 50, 150, 150));
    // The steps are still queued, so Track gave up before it read any input, and the other window
    // kept its capture.
    EXPECT_FALSE(ZynScript::empty());
    EXPECT_EQ(GetCapture(), other.m_hWnd);
    ReleaseCapture();
    // With the capture free, a press outside the rectangle and a null window are refused in the
    // same way, and neither leaves a capture behind.
    EXPECT_FALSE(t.Track(&wnd, CPoint(300, 250)));
    EXPECT_FALSE(t.Track(nullptr, CPoint(100, 100)));
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(t.changes, 0);
}

// Takes the capture away when told by a command.
class CaptureThief : public CWnd {
public:
    // Borrowed, and set by the test before the script runs, because the command handler uses it
    // without a check.
    CWnd* thief = nullptr;
    BOOL OnCommand(WPARAM, LPARAM) override {
        thief->SetCapture();
        return TRUE;
    }
};

TEST(TrackerCaptureLoss, EndsTheDragAndErasesTheFeedback) {
    CaptureThief wnd;
    CWnd other;
    ASSERT_TRUE(wnd.CreateEx(0, u"ZynWnd", u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
    ASSERT_TRUE(other.CreateEx(0, u"ZynWnd", u"", WS_POPUP | WS_VISIBLE, CRect(500, 0, 510, 10), nullptr, 0));
    AfxPumpMessages();
    zynWindowRaster(&wnd)->fill(RGB(0, 0, 255));
    wnd.thief = &other;
    CountingTracker t(CRect(50, 50, 150, 150));
    // The command arrives between the two moves and takes the capture away, so the move to
    // (130,130) no longer counts. The rectangle keeps the offset of 20 from the first move, and
    // Track returns TRUE because, unlike a cancel, a lost capture keeps what was dragged so far.
    ZynScript::steps()
        .mouseMove(CPoint(120, 120), MK_LBUTTON)
        .command(1)
        .mouseMove(CPoint(130, 130), MK_LBUTTON)
        .release(CPoint(130, 130));
    EXPECT_TRUE(t.Track(&wnd, CPoint(100, 100)));
    EXPECT_EQ(t.m_rect, CRect(70, 70, 170, 170));
    EXPECT_EQ(zynWindowRaster(&wnd)->countPixels(RGB(0, 0, 255)), 400 * 300);
    // Not even the window that took the capture still holds it once Track has returned.
    EXPECT_EQ(GetCapture(), nullptr);
    ZynScript::clear();
}

TEST_F(TrackerWindow, AScriptThatRunsOutMidDragEndsItAsALossOfCaptureWould) {
    CountingTracker t(CRect(50, 50, 150, 150));
    // There is no release step. The drag must end by itself instead of waiting for input, and it
    // keeps the offset of 20 already reached.
    ZynScript::steps().mouseMove(CPoint(120, 120), MK_LBUTTON);
    EXPECT_TRUE(t.Track(&wnd, CPoint(100, 100)));
    EXPECT_EQ(t.m_rect, CRect(70, 70, 170, 170));
    EXPECT_EQ(black(), 0);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_FALSE(t.m_bFinalErase);
}

}  // namespace
