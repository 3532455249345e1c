// The image-map area tracker: what it adds to the window layer's tracker
// (tests/platform/windows/tracker_test.cpp): its sizes from the profile, its handle mask
// and placement, cursors, painting, square corners and circle areas, and the rubber band.
#include "image_map/ImgMapTracker.h"

#include "platform/windows/CDC.h"
#include "platform/windows/Input.h"
#include "platform/windows/PaintDC.h"
#include "platform/windows/Resources.h"
#include "platform/windows/Script.h"
#include "platform/windows/Wnd.h"

#include "ImgMapTestPrint.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Sets only the rectangle and the style; the handle and minimum sizes stay as the constructor took
// them from the profile.
CMapTracker trackerOf(const CRect& r, UINT style = 0) {
    CMapTracker t;
    t.m_rect = r;
    t.m_nStyle = style;
    return t;
}

// The minimum size is twice the handle size in each direction: 4 gives 8 x 8, and 6 in the next
// test gives 12 x 12.
TEST(TrackerSetup, SizesComeFromTheProfileBorderWidth) {
    CMapTracker t;
    EXPECT_EQ(t.m_nHandleSize, 4);
    EXPECT_EQ(t.m_sizeMin, CSize(8, 8));
    EXPECT_EQ(t.m_nStyle, 0u);
    EXPECT_EQ(t.m_sizeLast, CSize(0, 0));
    CZynImgMapTracker m;
    EXPECT_EQ(m.m_ptOrigin, CPoint(0, 0));
    EXPECT_FALSE(m.m_bCircle);
}

// The width is kept after the first read, so the later 9 has no effect on new trackers. The first
// expectation therefore needs a start with nothing kept from an earlier read.
TEST(TrackerSetup, ABorderWidthSetInTheProfileIsReadOnce) {
    ZynResources::setProfileInt(u"windows", u"oleinplaceborderwidth", 6);
    CMapTracker t;
    EXPECT_EQ(t.m_nHandleSize, 6);
    EXPECT_EQ(t.m_sizeMin, CSize(12, 12));
    ZynResources::setProfileInt(u"windows", u"oleinplaceborderwidth", 9);
    EXPECT_EQ(CMapTracker().m_nHandleSize, 6);
}

// In the mask the low four bits, 0x0F, are the corners. 0x50 adds the top and bottom handles, 0xA0
// the left and right ones.
struct MaskCase {
    const char* name;
    CRect rect;
    UINT style;
    UINT mask;
};

// With handles of 4 a side has room from 17 units on; at 16 its middle handle is dropped. A width
// of 16 thus loses top and bottom, 0xFF - 0x50 = 0xAF, and a height of 16 loses left and right,
// 0x5F. Inverted rectangles count by their absolute size, and circle areas keep just the corners
// however large they are.
TEST(TrackerHandles, MaskLeavesOutSideHandlesWithoutRoom) {
    const MaskCase cases[] = {
        {"16 wide 40 high", CRect(0, 0, 16, 40), 0, 0xAF},
        {"17 wide 40 high", CRect(0, 0, 17, 40), 0, 0xFF},
        {"40 wide 16 high", CRect(0, 0, 40, 16), 0, 0x5F},
        {"inverted 17 wide", CRect(17, 40, 0, 0), 0, 0xFF},
        {"small", CRect(0, 0, 10, 10), 0, 0x0F},
        {"circle area", CRect(0, 0, 200, 200), CMapTracker::mtCircleArea, 0x0F},
        {"small circle area", CRect(0, 0, 2, 2), CMapTracker::mtCircleArea, 0x0F},
    };
    for (const MaskCase& c : cases) EXPECT_EQ(trackerOf(c.rect, c.style).GetHandleMask(), c.mask) << c.name;
}

// A handle takes at most half the shorter side: 6 / 2 = 3, while 8 / 2 = 4 is already the full
// size. Handles outside the rectangle need no such limit.
TEST(TrackerHandles, SizeShrinksOnSmallRectanglesUnlessOutside) {
    EXPECT_EQ(trackerOf(CRect(0, 0, 40, 6)).GetHandleSize(), 3);
    EXPECT_EQ(trackerOf(CRect(0, 0, 40, 8)).GetHandleSize(), 4);
    EXPECT_EQ(trackerOf(CRect(0, 0, 40, 6), CMapTracker::mtResizeOutside).GetHandleSize(), 4);
    CRect other(0, 0, 3, -3);
    // A rectangle passed in is measured instead of m_rect, by absolute size: 3 / 2 rounds down to
    // 1, where m_rect itself would give 4.
    EXPECT_EQ(trackerOf(CRect(0, 0, 40, 40)).GetHandleSize(&other), 1);
}

// The geometry is the window layer's tracker's (tests/platform/windows/tracker_test.cpp);
// here where this tracker's styles put it: without an outline the handles stand on the
// rectangle itself.
TEST(TrackerHandles, WithoutAnOutlineTheHandlesStandOnTheRectangle) {
    // The right handle is centred on the height: 20 + (50 - 4) / 2 = 43, and it ends flush with
    // the right edge at 110.
    CMapTracker t = trackerOf(CRect(10, 20, 110, 70));
    CRect h;
    t.GetHandleRect(CMapTracker::hitTopLeft, &h);
    EXPECT_EQ(h, CRect(10, 20, 14, 24));
    t.GetHandleRect(CMapTracker::hitRight, &h);
    EXPECT_EQ(h, CRect(106, 43, 110, 47));
    CRect trueRect;
    t.GetTrueRect(&trueRect);
    EXPECT_EQ(trueRect, CRect(10, 20, 110, 70));
    // The outline and outside handles move them out.
    t.m_nStyle = CMapTracker::mtSolidLine | CMapTracker::mtResizeOutside;
    t.GetHandleRect(CMapTracker::hitTopLeft, &h);
    // The styles together push the true rectangle out by 4 on each side, so this handle ends
    // exactly at the rectangle's own corner, 10,20.
    EXPECT_EQ(h, CRect(6, 16, 10, 20));
    t.GetTrueRect(&trueRect);
    EXPECT_EQ(trueRect, CRect(6, 16, 114, 74));
}

TEST(TrackerHitTest, TheOutlineBelongsToTheBody) {
    // The outline widens the area by one to 9..51, with 51 itself excluded. A y of 16 lies below
    // the corner handles and above the side handles, so only the body can answer.
    CMapTracker t = trackerOf(CRect(10, 10, 50, 50), CMapTracker::mtSolidLine);
    EXPECT_EQ(t.HitTestHandles(CPoint(9, 16)), CMapTracker::hitMiddle);
    EXPECT_EQ(t.HitTestHandles(CPoint(8, 16)), CMapTracker::hitNothing);
    EXPECT_EQ(t.HitTestHandles(CPoint(50, 16)), CMapTracker::hitMiddle);
    EXPECT_EQ(t.HitTestHandles(CPoint(51, 16)), CMapTracker::hitNothing);
    // Without handle styles HitTest answers the body even over a handle.
    EXPECT_EQ(t.HitTest(CPoint(10, 10)), CMapTracker::hitMiddle);
    t.m_nStyle |= CMapTracker::mtResizeInside;
    EXPECT_EQ(t.HitTest(CPoint(10, 10)), CMapTracker::hitTopLeft);
    EXPECT_EQ(t.HitTest(CPoint(30, 30)), CMapTracker::hitMiddle);
    EXPECT_EQ(t.HitTest(CPoint(8, 8)), CMapTracker::hitNothing);
    // A circle area has no side handles to hit.
    t.m_nStyle |= CMapTracker::mtCircleArea;
    // The left side handle would cover this point, x 9..13 and y 28..32, if the style still
    // allowed it.
    EXPECT_EQ(t.HitTest(CPoint(9, 29)), CMapTracker::hitMiddle);
}

// The spare length is halved rounding down: 20 - 11 = 9 puts the top at 4. An inverted rectangle
// comes out normalized. The clamp to 16 bits applies to the centre and not to the edges: centre
// 40005 becomes 32767, and with half the side, 5, the square runs from 32762 to 32772.
TEST(CircleRect, CentredSquareOnTheShorterSide) {
    struct {
        CRect in;
        CRect out;
    } cases[] = {
        {CRect(0, 0, 11, 20), CRect(0, 4, 11, 15)},
        {CRect(0, 0, 20, 20), CRect(0, 0, 20, 20)},
        {CRect(20, 0, 0, 10), CRect(5, 0, 15, 10)},
        {CRect(40000, 40000, 40010, 40010), CRect(32762, 32762, 32772, 32772)},
        {CRect(-40010, 0, -40000, 10), CRect(-32773, 0, -32763, 10)},
    };
    for (auto& c : cases) {
        CRect r = c.in;
        MakeCircleRect(&r);
        EXPECT_EQ(r, c.out);
    }
}

class TrackerWindow : public testing::Test {
protected:
    CWnd wnd;
    // The creation messages are handled before the window is filled white, so that painting they
    // cause cannot disturb the pixel counts, which must start from zero black.
    void SetUp() override {
        ASSERT_TRUE(wnd.CreateEx(0, u"ZynWnd", u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
        AfxPumpMessages();
        wnd.SetFocus();
        raster().fill(RGB(255, 255, 255));
    }
    ZynRaster& raster() { return *zynWindowRaster(&wnd); }
    int black() { return raster().countPixels(RGB(0, 0, 0)); }
};

// Opposite corners share a cursor, since they resize along the same diagonal.
TEST_F(TrackerWindow, CursorFollowsTheHandleUnderTheMouse) {
    CMapTracker t = trackerOf(CRect(100, 100, 200, 200), CMapTracker::mtResizeInside);
    struct {
        CPoint at;
        UINT cursor;
    } cases[] = {
        {CPoint(101, 101), 30983}, {CPoint(198, 101), 30984}, {CPoint(198, 198), 30983},
        {CPoint(101, 198), 30984}, {CPoint(150, 101), 30985}, {CPoint(198, 150), 30986},
        {CPoint(150, 150), 30987},
    };
    for (auto& c : cases) {
        // Cleared each time so that a cursor left by the previous point cannot satisfy the check.
        SetCursor(nullptr);
        SetCursorPos(c.at.x, c.at.y);
        EXPECT_TRUE(t.SetCursor(&wnd, HTCLIENT));
        EXPECT_EQ(zynCursorId(GetCursor()), c.cursor) << c.at.x << "," << c.at.y;
    }
    // A turned-over rectangle shows the cursor of the corner where it is drawn.
    t.m_rect = CRect(200, 100, 100, 200);
    // By m_rect this is the top right handle, whose cursor would be 30984. It is drawn at the top
    // left, so 30983 is expected.
    SetCursorPos(101, 101);
    EXPECT_TRUE(t.SetCursor(&wnd, HTCLIENT));
    EXPECT_EQ(zynCursorId(GetCursor()), 30983u);
    // From here SetCursor must decline, first for a hit outside the client area and then for a
    // point off the tracker. The null cursor shows that it set nothing on the way.
    SetCursor(nullptr);
    EXPECT_FALSE(t.SetCursor(&wnd, HTCAPTION));
    SetCursorPos(20, 20);
    EXPECT_FALSE(t.SetCursor(&wnd, HTCLIENT));
    EXPECT_EQ(GetCursor(), nullptr);
}

TEST_F(TrackerWindow, DrawInvertsTheOutlineAndFillsHandles) {
    CClientDC dc(&wnd);
    // Draw changes the device context while it works; the mode and the origin set here are
    // compared afterwards to prove that it puts both back.
    dc.SetROP2(R2_COPYPEN);
    dc.SetViewportOrg(5, 5);
    CMapTracker t = trackerOf(CRect(30, 20, 10, 10), CMapTracker::mtSolidLine);
    t.Draw(&dc);
    // The outline runs through the right and bottom edges: a 21 x 11 frame.
    EXPECT_EQ(black(), 2 * 21 + 2 * 9);
    // The raster is read in window pixels, so the viewport origin of 5,5 has not shifted the
    // frame: its corner is at 30,20 and not at 35,25.
    EXPECT_EQ(raster().pixel(30, 20), RGB(0, 0, 0));
    EXPECT_EQ(raster().pixel(31, 20), RGB(255, 255, 255));
    EXPECT_EQ(dc.GetROP2(), R2_COPYPEN);
    EXPECT_EQ(dc.GetViewportOrg(), CPoint(5, 5));
    // The solid outline inverts, so drawing it a second time erases it.
    t.Draw(&dc);
    EXPECT_EQ(black(), 0);

    t.m_nStyle = CMapTracker::mtResizeInside;
    t.m_rect = CRect(100, 100, 140, 140);
    t.Draw(&dc);
    // Eight handles of 4 x 4 pixels, and no outline without a line style.
    EXPECT_EQ(black(), 8 * 16);

    raster().fill(RGB(255, 255, 255));
    t.m_nStyle = CMapTracker::mtDottedLine;
    t.Draw(&dc);
    int dotted = black();
    EXPECT_GT(dotted, 0);
    EXPECT_LT(dotted, 4 * 41);
    t.Draw(&dc);  // the dotted pen copies, so a second time changes nothing
    EXPECT_EQ(black(), dotted);

    raster().fill(RGB(255, 255, 255));
    t.m_nStyle = CMapTracker::mtSolidLine | CMapTracker::mtEllipse;
    t.Draw(&dc);
    // One wider than the rectangle because the outline also runs through x and y 140. All black
    // must lie inside, while the corner stays white because an ellipse does not reach it.
    CRect box(100, 100, 141, 141);
    EXPECT_GT(black(), 0);
    EXPECT_EQ(raster().countPixels(RGB(0, 0, 0), &box), black());
    EXPECT_EQ(raster().pixel(100, 100), RGB(255, 255, 255));
}

// Counts the drag steps and whether the feedback was on the window at each.
class CountingTracker : public CZynImgMapTracker {
public:
    int changes = 0;
    std::vector<int> blackAtChange;
    // Borrowed and optional: with null only the calls are counted. It has to be set before Track,
    // which makes those calls while it runs.
    ZynRaster* raster = nullptr;
    void OnChangedRect(const CRect&) override {
        ++changes;
        if (raster) blackAtChange.push_back(raster->countPixels(RGB(0, 0, 0)));
    }
};

// The grab at 148 is 2 short of the edge, and that distance is kept during the drag: a mouse at 20
// puts the edge at 22. Without leave to invert, the width stops at 8 and the edge at 58. With it
// the edge may cross to 22, but 45 + 2 = 47 would be only 3 wide, so it is pushed on to 42.
TEST_F(TrackerWindow, RightEdgeDraggedPastTheLeftKeepsTheMinimumWidth) {
    // No handle style is set, yet Track resizes: it looks for the handle under the point itself,
    // where HitTest would answer the body.
    CMapTracker t = trackerOf(CRect(50, 50, 150, 150));
    // The steps must be queued before Track, which runs its own message loop and returns only when
    // the drag has ended.
    ZynScript::steps().mouseMove(CPoint(20, 100), MK_LBUTTON).release(CPoint(20, 100));
    EXPECT_TRUE(t.Track(&wnd, CPoint(148, 100), FALSE));
    EXPECT_EQ(t.m_rect, CRect(50, 50, 58, 150));

    t.m_rect = CRect(50, 50, 150, 150);
    ZynScript::steps().mouseMove(CPoint(20, 100), MK_LBUTTON).release(CPoint(20, 100));
    EXPECT_TRUE(t.Track(&wnd, CPoint(148, 100), TRUE));
    EXPECT_EQ(t.m_rect, CRect(50, 50, 22, 150));

    t.m_rect = CRect(50, 50, 150, 150);
    ZynScript::steps().mouseMove(CPoint(45, 100), MK_LBUTTON).release(CPoint(45, 100));
    EXPECT_TRUE(t.Track(&wnd, CPoint(148, 100), TRUE));
    EXPECT_EQ(t.m_rect, CRect(50, 50, 42, 150));
    EXPECT_EQ(black(), 0);
    EXPECT_TRUE(ZynScript::empty());
}

// The mouse asks for the corner 250,200, a box of 200 x 150. A square takes the shorter side, 150,
// and ends at 200,200.
TEST_F(TrackerWindow, CornerDragsAreSquareWithShiftOrForCircleAreas) {
    CMapTracker t = trackerOf(CRect(50, 50, 150, 150));
    // The key state and the mouse flags are both set, so that they agree whichever one is read.
    // The key state outlasts the drag and must be reset before the unshifted one below.
    zynSetKeyDown(VK_SHIFT, true);
    ZynScript::steps().mouseMove(CPoint(248, 198), MK_LBUTTON | MK_SHIFT).release(CPoint(248, 198), MK_LBUTTON, MK_SHIFT);
    EXPECT_TRUE(t.Track(&wnd, CPoint(148, 148)));
    EXPECT_EQ(t.m_rect, CRect(50, 50, 200, 200));
    zynSetKeyDown(VK_SHIFT, false);

    t.m_rect = CRect(50, 50, 150, 150);
    ZynScript::steps().mouseMove(CPoint(248, 198), MK_LBUTTON).release(CPoint(248, 198));
    EXPECT_TRUE(t.Track(&wnd, CPoint(148, 148)));
    EXPECT_EQ(t.m_rect, CRect(50, 50, 250, 200));

    t.m_nStyle = CMapTracker::mtCircleArea;
    t.m_rect = CRect(50, 50, 150, 150);
    ZynScript::steps().mouseMove(CPoint(248, 198), MK_LBUTTON).release(CPoint(248, 198));
    EXPECT_TRUE(t.Track(&wnd, CPoint(148, 148)));
    EXPECT_EQ(t.m_rect, CRect(50, 50, 200, 200));
}

// The second step asks for a box 42 wide and 232 high. Centring a square in it, as MakeCircleRect
// does, would move the top; a corner drag has to hold the opposite corner still.
TEST_F(TrackerWindow, DraggingTheBottomRightCornerKeepsTheTopLeft) {
    CZynImgMapTracker t;
    t.m_bCircle = true;
    t.m_nStyle = CMapTracker::mtCircleArea;
    t.m_rect = CRect(50, 50, 150, 150);
    ZynScript::steps()
        .mouseMove(CPoint(300, 200), MK_LBUTTON)
        .mouseMove(CPoint(90, 280), MK_LBUTTON)
        .release(CPoint(90, 280));
    EXPECT_TRUE(t.Track(&wnd, CPoint(148, 148)));
    EXPECT_EQ(t.m_rect.TopLeft(), CPoint(50, 50));
    EXPECT_EQ(black(), 0);
}

TEST_F(TrackerWindow, TheCanvasTrackerClampsInPictureCoordinates) {
    CZynImgMapTracker t;
    t.m_rect = CRect(50, 50, 150, 150);
    t.OffsetOrigin(CPoint(-32800, 0));  // the picture's x 32767 lies at window x -33
    EXPECT_EQ(t.m_rect, CRect(-32750, 50, -32650, 150));
    // The rectangle is replaced but the origin keeps its offset. The mouse asks for an edge at 61,
    // a harmless number in window coordinates, which is past the picture's limit at -33. The clamp
    // therefore has to take the origin into account.
    t.m_rect = CRect(-50, 50, -35, 150);
    ZynScript::steps().mouseMove(CPoint(60, 100), MK_LBUTTON).release(CPoint(60, 100));
    t.Track(&wnd, CPoint(-36, 100), TRUE);
    EXPECT_EQ(t.m_rect.right, -33);
}

TEST_F(TrackerWindow, TheBodyMovesWholeAndTheFeedbackIsErasedAtTheRelease) {
    // The grab at 100,100 and the last position 120,130 give a shift of 20,30. The repeated
    // position changes nothing and must not be reported.
    CountingTracker t;
    t.raster = &raster();
    t.m_rect = CRect(50, 50, 150, 150);
    ZynScript::steps()
        .mouseMove(CPoint(110, 110), MK_LBUTTON)
        .mouseMove(CPoint(110, 110), MK_LBUTTON)
        .mouseMove(CPoint(120, 130), MK_LBUTTON)
        .release(CPoint(120, 130));
    EXPECT_TRUE(t.Track(&wnd, CPoint(100, 100)));
    EXPECT_EQ(t.m_rect, CRect(70, 80, 170, 180));
    // Two steps that changed the rectangle and the release; the first change is reported
    // before its outline is drawn, the second with the first one's outline on the window.
    ASSERT_EQ(t.changes, 3);
    EXPECT_EQ(t.blackAtChange[0], 0);
    // The outline of a 100 x 100 rectangle, with each corner pixel counted once.
    EXPECT_EQ(t.blackAtChange[1], 4 * 99);
    EXPECT_EQ(black(), 0);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(TrackerWindow, ARubberBandIsDrawnOutOfThePoint) {
    CMapTracker t;
    ZynScript::steps().mouseMove(CPoint(60, 40), MK_LBUTTON).release(CPoint(60, 40));
    // The result is TRUE only if the mouse was dragged, so a caller can tell an area from a mere
    // click.
    EXPECT_TRUE(t.TrackRubberBand(&wnd, CPoint(10, 10)));
    EXPECT_EQ(t.m_rect, CRect(10, 10, 60, 40));
    // A click that never moves leaves the rectangle where it was.
    t.m_rect = CRect(1, 2, 3, 4);
    ZynScript::steps().release(CPoint(80, 80));
    EXPECT_FALSE(t.TrackRubberBand(&wnd, CPoint(10, 10)));
    // The old values are gone all the same: the band starts as an empty rectangle at the pressed
    // point, and the release at 80,80 does not stretch it.
    EXPECT_EQ(t.m_rect, CRect(10, 10, 10, 10));
}

}  // namespace
