// The host's rectangle tracker: what it adds to the window layer's tracker
// (tests/platform/windows/tracker_test.cpp): shared drawing objects, its handle mask and hit
// codes, cursors, painting, and the drag driven by scripted mouse and key messages with a
// recording host that sees (and may move) the points and frames.
#include "controls/ZynRectTracker.h"

#include "platform/toolkit/Engineers.h"
#include "platform/windows/CDC.h"
#include "platform/windows/Input.h"
#include "platform/windows/PaintDC.h"
#include "platform/windows/Script.h"
#include "platform/windows/Wnd.h"

#include "../support/RecordingHost.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

using T = CZynRectTracker;

// The handle size is set after construction because a new tracker has size 0, which gives its
// handles no area. Tests that leave it at 0 therefore get a tracker that can only be moved.
CZynRectTracker trackerOf(const CRect& r, UINT style = 0, int handleSize = 0) {
    CZynRectTracker t(&r, style);
    t.m_nHandleSize = handleSize;
    return t;
}

TEST(RectTrackerShared, TheBrushAndPenBelongToTheParameterEngineer) {
    // Without the engineer nothing is made and the cursors stay unloaded.
    CZynRectTracker bare;
    // Asked before the engineer is installed, so there must be no cursor yet. The order matters:
    // after the install below the same call gives real cursors.
    EXPECT_EQ(T::sharedCursor(T::hitMiddle), nullptr);

    CParamEngineer& engineer = CParamEngineer::install();
    CZynRectTracker t;
    EXPECT_EQ(t.m_nStyle, 0u);
    EXPECT_EQ(t.m_nHandleSize, 0);
    EXPECT_EQ(t.m_sizeMin, CSize(0, 0));
    EXPECT_EQ(t.m_sizeLast, CSize(0, 0));
    HBRUSH brush = engineer.getHatchBrush();
    HPEN pen = engineer.getBlackDottedPen();
    ASSERT_NE(brush, nullptr);
    ASSERT_NE(pen, nullptr);
    EXPECT_EQ(pen->log.lopnStyle, static_cast<UINT>(PS_DOT));
    // Width 0 is the GDI way to ask for a pen one pixel wide at any scale.
    EXPECT_EQ(pen->log.lopnWidth.x, 0);
    EXPECT_EQ(pen->log.lopnColor, RGB(0, 0, 0));
    // Rows 0x1111, 0x2222, 0x4444, 0x8888, then again: one pixel in four, a diagonal.
    const char* rows[8] = {"00010001", "00100010", "01000100", "10001000",
                           "00010001", "00100010", "01000100", "10001000"};
    // The brush keeps one entry per pixel, row after row, so pixel (x, y) is entry y * 8 + x.
    for (int y = 0; y < 8; ++y) {
        std::string row;
        for (int x = 0; x < 8; ++x) row += brush->bits[std::size_t(y * 8 + x)] ? '1' : '0';
        EXPECT_EQ(row, rows[y]) << "row " << y;
    }
    // Made once: later trackers share them; the cursors come by hit code.
    CRect r(0, 0, 10, 10);
    CZynRectTracker second(&r, T::rtSolidLine);
    EXPECT_EQ(engineer.getHatchBrush(), brush);
    EXPECT_EQ(engineer.getBlackDottedPen(), pen);
    EXPECT_EQ(second.m_rect, r);
    EXPECT_EQ(second.m_nStyle, static_cast<UINT>(T::rtSolidLine));
    // Indexed by hit code: 0 to 3 are the corners clockwise from the top left, 4 to 7 the sides
    // clockwise from the top, and 8 the body. Opposite handles share a cursor, since they resize
    // along the same line. 9 lies past the body's code and is the cursor of the hatched band.
    const UINT ids[10] = {30983, 30984, 30983, 30984, 30985, 30986, 30985, 30986, 30987, 30988};
    for (int hit = 0; hit < 10; ++hit) EXPECT_EQ(zynCursorId(T::sharedCursor(hit)), ids[hit]) << "hit " << hit;
}

// One tracker and the handle mask expected of it, where bit n stands for the handle with hit code
// n.
struct MaskCase {
    const char* name;
    CRect rect;
    UINT style;
    int handleSize;
    UINT mask;
};

// The low four bits are the corners and stay set in every case here. 0x50 adds top and bottom,
// which need width, and 0xA0 adds right and left, which need height. With size 4, five pixels are
// too few and six are enough. An inverted rectangle is measured by its absolute size. Once a
// resize style names a direction, room no longer counts: both ways give 0xFF even at 2 x 2.
TEST(RectTrackerHandles, MaskByStyleAndRoom) {
    const MaskCase cases[] = {
        {"fresh", CRect(), 0, 0, 0x0F},
        {"5 wide, size 4", CRect(0, 0, 5, 40), 0, 4, 0xAF},
        {"6 wide, size 4", CRect(0, 0, 6, 40), 0, 4, 0xFF},
        {"5 high, size 4", CRect(0, 0, 40, 5), 0, 4, 0x5F},
        {"inverted 6 wide", CRect(6, 40, 0, 0), 0, 4, 0xFF},
        {"horizontal only", CRect(0, 0, 200, 200), T::rtHorzResize, 4, 0xAF},
        {"vertical only", CRect(0, 0, 200, 200), T::rtVertResize, 4, 0x5F},
        {"both ways, tiny", CRect(0, 0, 2, 2), T::rtHorzResize | T::rtVertResize, 4, 0xFF},
    };
    for (const MaskCase& c : cases)
        EXPECT_EQ(trackerOf(c.rect, c.style, c.handleSize).GetHandleMask(), c.mask) << c.name;
}

TEST(RectTrackerHandles, AFreshTrackerHasOnlyABody) {
    CZynRectTracker t;
    t.m_rect = CRect(10, 10, 110, 60);
    // Codes 0 to 7 are the eight handles. With size 0 they are empty and cannot be hit.
    for (int i = 0; i < 8; ++i) {
        CRect h;
        t.GetHandleRect(i, &h);
        EXPECT_TRUE(h.IsRectEmpty()) << "handle " << i;
    }
    EXPECT_EQ(t.HitTestHandles(CPoint(10, 10)), T::hitMiddle);
    // The body reaches one pixel beyond the rectangle on each side: x from 9 to 110 hits, and 111
    // no longer does.
    EXPECT_EQ(t.HitTestHandles(CPoint(9, 9)), T::hitMiddle);
    EXPECT_EQ(t.HitTestHandles(CPoint(110, 60)), T::hitMiddle);
    EXPECT_EQ(t.HitTestHandles(CPoint(111, 60)), T::hitNothing);
}

// The geometry is the window layer's tracker's (tests/platform/windows/tracker_test.cpp);
// here what this tracker's styles add to it.
TEST(RectTrackerHandles, OutsideHandlesAndTheHatchedBandWidenWhatIsPainted) {
    // Plain style: the handles lie inside, so the painted area is the rectangle grown by the one
    // pixel of the outline.
    CZynRectTracker t = trackerOf(CRect(10, 20, 110, 70), 0, 4);
    CRect trueRect;
    t.GetTrueRect(&trueRect);
    EXPECT_EQ(trueRect, CRect(9, 19, 111, 71));
    // Outside handles touch the corner from without: the top-left one ends at (10, 20), where the
    // rectangle begins. What is painted therefore grows by the full handle size of 4.
    t.m_nStyle = T::rtResizeOutside;
    CRect h;
    t.GetHandleRect(T::hitTopLeft, &h);
    EXPECT_EQ(h, CRect(6, 16, 10, 20));
    t.GetTrueRect(&trueRect);
    EXPECT_EQ(trueRect, CRect(6, 16, 114, 74));
    // The band takes as much room as outside handles do, so the true rectangle is the same.
    // Painting and hit testing both depend on this area.
    t.m_nStyle = T::rtHatchedBorder;
    t.GetTrueRect(&trueRect);
    EXPECT_EQ(trueRect, CRect(6, 16, 114, 74));
    // The size shrinks to half the shorter side unless the handles lie outside.
    EXPECT_EQ(trackerOf(CRect(0, 0, 40, 6), 0, 4).GetHandleSize(), 3);
    // Half of the shorter side, 6, is 3, so the case above is cut from 4 to 3. Outside handles
    // take no room from the rectangle and keep 4.
    EXPECT_EQ(trackerOf(CRect(0, 0, 40, 6), T::rtResizeOutside, 4).GetHandleSize(), 4);
}

// A style, a client point and the hit code expected on the square from 100 to 200.
struct HitCase {
    const char* name;
    UINT style;
    CPoint point;
    int hit;
};

TEST(RectTrackerHitTest, CornersFoldIntoSidesAndFramesHitOnlyTheirBand) {
    const UINT both = T::rtHorzResize | T::rtVertResize;
    // Points such as (198, 101) lie in a 4-pixel corner handle. With one direction allowed, a
    // corner answers as the side that can move, so the cursor and the drag agree with the style.
    // With rtFrameHit the interior is not part of the body, and inside handles make the band that
    // does hit wider: 5 pixels in still hits with them, while 2 pixels in misses without.
    const HitCase cases[] = {
        {"top-right, vertical only", T::rtVertResize, CPoint(198, 101), T::hitTop},
        {"top-left, vertical only", T::rtVertResize, CPoint(101, 101), T::hitTop},
        {"bottom-left, vertical only", T::rtVertResize, CPoint(101, 198), T::hitBottom},
        {"top-right, horizontal only", T::rtHorzResize, CPoint(198, 101), T::hitRight},
        {"bottom-left, horizontal only", T::rtHorzResize, CPoint(101, 198), T::hitLeft},
        {"top-right, both ways", both, CPoint(198, 101), T::hitTopRight},
        {"bottom-left, both ways", both, CPoint(101, 198), T::hitBottomLeft},
        {"no handles", T::rtNoHandles, CPoint(198, 101), T::hitMiddle},
        {"frame band, 5 inside", T::rtFrameHit | T::rtResizeInside, CPoint(105, 130), T::hitMiddle},
        {"frame band, 10 inside", T::rtFrameHit | T::rtResizeInside, CPoint(110, 130), T::hitNothing},
        {"frame band without inside handles, on the edge", T::rtFrameHit, CPoint(100, 130), T::hitMiddle},
        {"frame band without inside handles, 2 inside", T::rtFrameHit, CPoint(102, 130), T::hitNothing},
        {"outside", 0, CPoint(250, 130), T::hitNothing},
    };
    for (const HitCase& c : cases) {
        CZynRectTracker t = trackerOf(CRect(100, 100, 200, 200), c.style, 4);
        EXPECT_EQ(t.HitTestHandles(c.point), c.hit) << c.name;
    }
    // HitTest answers the body everywhere inside unless handles are shown.
    CZynRectTracker t = trackerOf(CRect(100, 100, 200, 200), 0, 4);
    // The same point gives two answers: handles count for HitTest only when the style shows them,
    // whereas HitTestHandles above finds them without an inside or outside style.
    EXPECT_EQ(t.HitTest(CPoint(101, 101)), T::hitMiddle);
    t.m_nStyle = T::rtResizeInside;
    EXPECT_EQ(t.HitTest(CPoint(101, 101)), T::hitTopLeft);
    EXPECT_EQ(t.HitTest(CPoint(300, 101)), T::hitNothing);
}

// The rectangle before the drag, the one the mouse made of it, and the one AdjustRect should
// leave.
struct AdjustCase {
    const char* name;
    UINT style;
    int handle;
    CRect start;
    CRect dragged;
    CRect adjusted;
};

TEST(RectTrackerAdjust, AspectRatioOfCornerDrags) {
    // Width to height is 2 to 1 here. Of the two sizes that fit the ratio the smaller wins: 150 x
    // 60 becomes 120 x 60, and 110 x 80 becomes 110 x 55. The corner opposite the handle stays
    // put, so a top-left drag of 150 x 60 ends with left at 100 - 120 = -20. In the extreme case
    // the sides are longer than an int can hold, so the arithmetic needs a wider type.
    const CRect start(0, 0, 100, 50);
    const AdjustCase cases[] = {
        {"corner keeps the ratio of the height", 0, T::hitBottomRight, start, CRect(0, 0, 150, 60), CRect(0, 0, 120, 60)},
        {"corner keeps the ratio of the width", 0, T::hitBottomRight, start, CRect(0, 0, 110, 80), CRect(0, 0, 110, 55)},
        {"top-left corner moves its own sides", 0, T::hitTopLeft, start, CRect(-50, -10, 100, 50), CRect(-20, -10, 100, 50)},
        {"side handle never", 0, T::hitRight, start, CRect(0, 0, 150, 50), CRect(0, 0, 150, 50)},
        {"only with Shift when asked", T::rtShiftKeepsRatio, T::hitBottomRight, start, CRect(0, 0, 150, 60),
         CRect(0, 0, 150, 60)},
        {"both ways keeps it", T::rtHorzResize | T::rtVertResize, T::hitBottomRight, start, CRect(0, 0, 150, 60),
         CRect(0, 0, 120, 60)},
        {"one way never", T::rtHorzResize, T::hitBottomRight, start, CRect(0, 0, 150, 60), CRect(0, 0, 150, 60)},
        {"no width at the start: no ratio", 0, T::hitBottomRight, CRect(0, 0, 0, 50), CRect(0, 0, 150, 60),
         CRect(0, 0, 150, 60)},
        {"no height at the start: no ratio", 0, T::hitBottomRight, CRect(0, 0, 100, 0), CRect(0, 0, 150, 60),
         CRect(0, 0, 150, 60)},
        {"extreme sizes stay in range", 0, T::hitBottomRight, CRect(0, 0, 1, 1),
         CRect(INT_MIN + 1, INT_MIN + 1, INT_MAX, INT_MAX), CRect(INT_MIN + 1, INT_MIN + 1, INT_MAX, INT_MAX)},
    };
    for (const AdjustCase& c : cases) {
        CZynRectTracker t = trackerOf(c.dragged, c.style);
        // AdjustRect takes the ratio from m_rectStart, not from the dragged rectangle. No drag is
        // running here, so the start is filled in by hand.
        t.m_rectStart = c.start;
        t.AdjustRect(c.handle, &t.m_rect);
        EXPECT_EQ(t.m_rect, c.adjusted) << c.name;
    }
    // The key state is shared by the process, so it is released again below; otherwise later tests
    // would run with Shift held down.
    zynSetKeyDown(VK_SHIFT, true);
    CZynRectTracker t = trackerOf(CRect(0, 0, 150, 60), T::rtShiftKeepsRatio);
    t.m_rectStart = start;
    t.AdjustRect(T::hitBottomRight, &t.m_rect);
    EXPECT_EQ(t.m_rect, CRect(0, 0, 120, 60));
    zynSetKeyDown(VK_SHIFT, false);
}

// Counts the change messages the tracker sends.
class TrackingWnd : public CWnd {
public:
    // The wParam and lParam of each change message, in the order they came.
    std::vector<std::pair<WPARAM, LPARAM>> changes;
    ZynRaster* raster = nullptr;
    // Black pixels on the raster at the moment of each message, which tells whether a frame was on
    // the window by then. Filled only when raster is set.
    std::vector<int> blackAtChange;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // The number of the tracker's change message. It is answered here and does not go on to
        // CWnd.
        if (message == 1536) {
            changes.emplace_back(wParam, lParam);
            if (raster) blackAtChange.push_back(raster->countPixels(RGB(0, 0, 0)));
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// A window whose client area starts at screen (40, 30), and a recording host as the page.
class RectTrackerWindow : public testing::Test {
protected:
    TrackingWnd wnd;
    zyntest::RecordingHost host;
    // The window does not start at the screen's corner, so mixing up client and screen coordinates
    // shifts a result by (40, 30) and is noticed.
    const CPoint origin{40, 30};

    void SetUp() override {
        ASSERT_TRUE(wnd.CreateEx(0, u"ZynWnd", u"", WS_POPUP | WS_VISIBLE, CRect(40, 30, 440, 330), nullptr, 0));
        // Pending messages are handled before the raster is filled white, so that a late paint
        // cannot spoil the pixel counts.
        AfxPumpMessages();
        wnd.SetFocus();
        raster().fill(RGB(255, 255, 255));
        CParamEngineer::install();
        // The tracker finds the host through the application engineer's current adapter, not
        // through the window or an argument.
        CZynAppEngineer::install().currentAdapter = &host;
    }
    // Drops steps that a test left unread, so they do not feed the next test's drag.
    void TearDown() override { ZynScript::clear(); }
    ZynRaster& raster() { return *zynWindowRaster(&wnd); }
    // Frames are drawn by inversion and the window is white, so black pixels are what the tracker
    // has on the window. 0 after a drag means that the last frame was erased.
    int black() { return raster().countPixels(RGB(0, 0, 0)); }
    // Client to screen: scripted mouse messages and the cursor take screen points, while Track is
    // given client points.
    CPoint at(int x, int y) const { return CPoint(x, y) + origin; }
    // Moves with the button down to each client point, then releases at the last.
    void drag(std::initializer_list<CPoint> points) {
        // The steps are queued before Track is called, since Track runs its own message loop and
        // returns only when the drag is over.
        ZynScriptBuilder steps = ZynScript::steps();
        CPoint last;
        for (const CPoint& p : points) {
            steps.mouseMove(at(p.x, p.y), MK_LBUTTON);
            last = p;
        }
        // The release repeats the last point, so a drag with one point gives the host two reports:
        // the step and the release.
        steps.release(at(last.x, last.y));
    }
};

TEST_F(RectTrackerWindow, OneWayCornersDragOneEdge) {
    // The press at (198, 101) in the top-right handle moves to (230, 80), which is 32 right and 21
    // up. Vertical only, the top goes to 79; horizontal only, the right side goes to 232. Both
    // ways give 132 x 121, and the square's ratio cuts that to 121 x 121, so the right side ends
    // at 221.
    struct {
        const char* name;
        UINT style;
        CRect result;
    } cases[] = {
        {"vertical only", T::rtVertResize, CRect(100, 79, 200, 200)},
        {"horizontal only", T::rtHorzResize, CRect(100, 100, 232, 200)},
        {"both ways, ratio kept", T::rtHorzResize | T::rtVertResize, CRect(100, 79, 221, 200)},
    };
    for (auto& c : cases) {
        CZynRectTracker t = trackerOf(CRect(100, 100, 200, 200), c.style | T::rtResizeInside, 4);
        drag({CPoint(230, 80)});
        EXPECT_TRUE(t.Track(&wnd, CPoint(198, 101))) << c.name;
        EXPECT_EQ(t.m_rect, c.result) << c.name;
        EXPECT_EQ(black(), 0) << c.name;
    }
}

TEST_F(RectTrackerWindow, AFrameBandPressMovesTheRectangle) {
    CZynRectTracker t = trackerOf(CRect(100, 100, 300, 200), T::rtFrameHit | T::rtResizeInside, 4);
    drag({CPoint(125, 140)});
    // The press is 5 pixels inside the left edge and so within the band. It counts as the body and
    // moves the rectangle by (20, 10) without resizing it.
    EXPECT_TRUE(t.Track(&wnd, CPoint(105, 130)));
    EXPECT_EQ(t.m_rect, CRect(120, 110, 320, 210));
    // The interior hits nothing, and nothing is tracked.
    ZynScript::clear();
    // 40 pixels inside is past the band. Track returns FALSE at once, which is why no steps are
    // scripted.
    EXPECT_FALSE(t.Track(&wnd, CPoint(140, 150)));
    EXPECT_EQ(t.m_rect, CRect(120, 110, 320, 210));
}

TEST_F(RectTrackerWindow, CornerDragsKeepTheRatioUnlessShiftIsAskedFor) {
    CZynRectTracker t = trackerOf(CRect(50, 50, 150, 100), 0, 4);
    // The drag of (50, 10) turns 100 x 50 into 150 x 60, which the ratio cuts to 120 x 60.
    drag({CPoint(198, 108)});
    EXPECT_TRUE(t.Track(&wnd, CPoint(148, 98)));
    EXPECT_EQ(t.m_rect, CRect(50, 50, 170, 110));

    t.m_rect = CRect(50, 50, 150, 100);
    // The same drag with Shift up: under this style the ratio waits for the key, so 150 x 60
    // stays.
    t.m_nStyle = T::rtShiftKeepsRatio;
    drag({CPoint(198, 108)});
    EXPECT_TRUE(t.Track(&wnd, CPoint(148, 98)));
    EXPECT_EQ(t.m_rect, CRect(50, 50, 200, 110));
}

TEST_F(RectTrackerWindow, TheHostSeesEveryStep) {
    // Moving: the top-left on the screen and no size.
    CZynRectTracker t = trackerOf(CRect(50, 50, 150, 100));
    // The tracker has handle size 0, so even a press near the corner would move it. The drag is
    // (10, 10).
    drag({CPoint(110, 85)});
    EXPECT_TRUE(t.Track(&wnd, CPoint(100, 75)));
    EXPECT_EQ(t.m_rect, CRect(60, 60, 160, 110));
    ASSERT_EQ(host.trackerInfos.size(), 2u);  // the step and the release
    for (const auto& info : host.trackerInfos) {
        EXPECT_EQ(CPoint(info.x, info.y), at(60, 60));
        // (-1, -1) tells the host that this is a move and there is no size to show.
        EXPECT_EQ(info.size, CSize(-1, -1));
    }
    // The points are offered for alignment in client coordinates, while the position reported
    // above is on the screen.
    EXPECT_EQ(host.trackerPoints, (std::vector<CPoint>{CPoint(110, 85), CPoint(110, 85)}));
    // The frame was offered in the window's coordinates: drawn at the step, erased at the end.
    ASSERT_FALSE(host.trackerRects.empty());
    EXPECT_EQ(host.trackerRects.front(), CRect(60, 60, 160, 110));

    // Resizing: the mouse point and the size after the ratio.
    host.trackerInfos.clear();
    t.m_rect = CRect(50, 50, 150, 100);
    // With handles of size 4, (148, 98) now lies in the bottom-right one, so the drag resizes.
    t.m_nHandleSize = 4;
    drag({CPoint(198, 108)});
    EXPECT_TRUE(t.Track(&wnd, CPoint(148, 98)));
    ASSERT_EQ(host.trackerInfos.size(), 2u);
    // The report gives the mouse at (198, 108), not the corner; the size next to it is already the
    // corrected 120 x 60 and not the raw 150 x 60.
    EXPECT_EQ(CPoint(host.trackerInfos[0].x, host.trackerInfos[0].y), at(198, 108));
    EXPECT_EQ(host.trackerInfos[0].size, CSize(120, 60));
}

TEST_F(RectTrackerWindow, AHostThatPinsThePointPinsTheCorner) {
    host.pointAligner = [](CPoint& p) { p = CPoint(130, 90); };
    CZynRectTracker t = trackerOf(CRect(50, 50, 150, 100), T::rtShiftKeepsRatio, 4);
    drag({CPoint(300, 250), CPoint(10, 10), CPoint(220, 40)});
    EXPECT_TRUE(t.Track(&wnd, CPoint(148, 98)));
    // The press point is taken as it is and later points are aligned. The corner therefore moves
    // by (130 - 148, 90 - 98) = (-18, -8) to (132, 92), wherever the mouse goes.
    EXPECT_EQ(t.m_rect, CRect(50, 50, 132, 92));
    for (const auto& info : host.trackerInfos) EXPECT_EQ(CPoint(info.x, info.y), at(130, 90));
    EXPECT_EQ(black(), 0);
}

TEST_F(RectTrackerWindow, TheFrameIsDrawnWhereTheHostPutsIt) {
    // A host that snaps frames 10 pixels right: the frame drawn and erased there.
    host.rectAligner = [](CRect& r) { r.OffsetRect(10, 0); };
    // From here on the window counts the black pixels whenever a change message arrives.
    wnd.raster = &raster();
    CZynRectTracker t = trackerOf(CRect(50, 50, 150, 100));
    drag({CPoint(110, 85), CPoint(130, 95)});
    EXPECT_TRUE(t.Track(&wnd, CPoint(100, 75)));
    // The drag is (30, 20) and the result holds exactly that. The host's 10 pixels move the frame
    // drawn on the window, not the rectangle kept.
    EXPECT_EQ(t.m_rect, CRect(80, 70, 180, 120));
    // Changes: each step that changed the rectangle and the release, all (1, 0).
    ASSERT_EQ(wnd.changes.size(), 3u);
    for (const auto& c : wnd.changes) EXPECT_EQ(c, (std::pair<WPARAM, LPARAM>(1, 0)));
    // The first step is told before its frame is drawn; the second with the first frame on
    // the window, moved where the host put it.
    EXPECT_EQ(wnd.blackAtChange[0], 0);
    EXPECT_GT(wnd.blackAtChange[1], 0);
    EXPECT_EQ(black(), 0);
    // The tracker captures the mouse during the drag and has to give it back, or the window would
    // go on receiving the mouse.
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(RectTrackerWindow, TheHatchedFrameIsAsThickAsTheBand) {
    CZynRectTracker t = trackerOf(CRect(50, 50, 150, 100), T::rtHatchedBorder, 4);
    // Escape ends the drag in place of a release, and Track reports FALSE.
    ZynScript::steps().mouseMove(at(110, 85), MK_LBUTTON).key(VK_ESCAPE);
    EXPECT_FALSE(t.Track(&wnd, CPoint(100, 75)));
    // The step drew a frame of thickness 3 (handle size 4 less one) around the rectangle
    // grown by it; Escape erased it.
    ASSERT_GE(host.trackerRects.size(), 1u);
    // The drag of (10, 10) puts the rectangle at (60, 60, 160, 110); grown by 3 it is (57, 57,
    // 163, 113). The host is offered the frame as drawn, not the bare rectangle.
    EXPECT_EQ(host.trackerRects[0], CRect(57, 57, 163, 113));
    EXPECT_EQ(black(), 0);
}

TEST_F(RectTrackerWindow, WithoutAHostTheRawPointsAreUsed) {
    // The host object still exists but is no longer the current adapter. Its empty list below
    // shows that the tracker asks the engineer at the time of the drag.
    CZynAppEngineer::getInstance()->currentAdapter = nullptr;
    CZynRectTracker t = trackerOf(CRect(50, 50, 150, 100));
    drag({CPoint(110, 85)});
    EXPECT_TRUE(t.Track(&wnd, CPoint(100, 75)));
    EXPECT_EQ(t.m_rect, CRect(60, 60, 160, 110));
    EXPECT_TRUE(host.trackerPoints.empty());
    EXPECT_EQ(black(), 0);
}

TEST_F(RectTrackerWindow, CursorsByHitCodeAndTheHatchedBand) {
    CZynRectTracker t = trackerOf(CRect(100, 100, 200, 200), T::rtHatchedBorder | T::rtFrameHit, 4);
    // The first five points are handles. (100, 130) is on the left edge between handles and shows
    // the body's cursor. (97, 130) and (150, 98) lie outside the rectangle in the hatched band,
    // which has a cursor of its own.
    struct {
        CPoint at;
        UINT cursor;
    } cases[] = {
        {CPoint(100, 100), 30983}, {CPoint(198, 100), 30984}, {CPoint(150, 100), 30985},
        {CPoint(200, 150), 30986}, {CPoint(100, 150), 30986}, {CPoint(100, 130), 30987},
        {CPoint(97, 130), 30988},   {CPoint(150, 98), 30988},
    };
    // The cursor is cleared before each case, so that one left by the case before cannot make it
    // pass.
    for (auto& c : cases) {
        ::SetCursor(nullptr);
        SetCursorPos(at(c.at.x, c.at.y).x, at(c.at.x, c.at.y).y);
        EXPECT_TRUE(t.SetCursor(&wnd, HTCLIENT)) << c.at.x << "," << c.at.y;
        EXPECT_EQ(zynCursorId(GetCursor()), c.cursor) << c.at.x << "," << c.at.y;
    }
    ::SetCursor(nullptr);
    // Outside the client area the tracker declines and leaves the cursor alone, so that the window
    // can choose its own.
    EXPECT_FALSE(t.SetCursor(&wnd, HTCAPTION));
    SetCursorPos(at(150, 150).x, at(150, 150).y);  // the interior of a frame-hit tracker
    EXPECT_FALSE(t.SetCursor(&wnd, HTCLIENT));
    EXPECT_EQ(GetCursor(), nullptr);
    // The host's snapping decides what is under the cursor.
    host.pointAligner = [](CPoint& p) { p = CPoint(199, 199); };
    // The mouse is still at (150, 150) in the interior; the host moves the point to (199, 199), in
    // the bottom-right handle, so the cursor is the diagonal one.
    EXPECT_TRUE(t.SetCursor(&wnd, HTCLIENT));
    EXPECT_EQ(zynCursorId(GetCursor()), 30983u);
}

// Adds a count of touched pixels to the window fixture, so that a test can check where the
// painting stays as well as how much there is.
class RectTrackerDraw : public RectTrackerWindow {
protected:
    // Pixels that differ from white inside and outside a rectangle.
    int changedIn(const CRect& r) { return r.Width() * r.Height() - raster().countPixels(RGB(255, 255, 255), &r); }
};

TEST_F(RectTrackerDraw, TheHatchedBandLiesBetweenTheTrueRectangleAndTheOutline) {
    CClientDC dc(&wnd);
    CZynRectTracker t = trackerOf(CRect(100, 100, 140, 130), T::rtHatchedBorder, 4);
    t.Draw(&dc);
    CRect trueRect;
    t.GetTrueRect(&trueRect);
    ASSERT_EQ(trueRect, CRect(96, 96, 144, 134));
    // The rectangle grown by the outline's one pixel: hatching starts outside it.
    const CRect inner(99, 99, 141, 131);
    // 48 x 38 less 42 x 32 is 480 pixels. The brush sets one in four, about 120, which lies
    // between the bounds of 60 and 240 below.
    const int band = trueRect.Width() * trueRect.Height() - inner.Width() * inner.Height();
    EXPECT_EQ(changedIn(inner), 0);
    EXPECT_GT(black(), band / 8);
    EXPECT_LT(black(), band / 2);
    // Equal counts show that the painting stays within the true rectangle and uses no colour but
    // black.
    EXPECT_EQ(changedIn(trueRect), black());
    EXPECT_EQ(dc.GetBkMode(), OPAQUE);

    // Hatching inside stays inside.
    raster().fill(RGB(255, 255, 255));
    t.m_nStyle = T::rtHatchInside;
    t.Draw(&dc);
    EXPECT_GT(black(), 0);
    EXPECT_EQ(changedIn(inner), black());

    // Without the parameter engineer there is nothing to paint with.
    raster().fill(RGB(255, 255, 255));
    // Brush and pen go away with the engineer. Draw must then leave out everything, including the
    // handles that the style asks for.
    CParamEngineer::uninstall();
    t.m_nStyle = T::rtHatchedBorder | T::rtSolidLine | T::rtResizeInside;
    t.Draw(&dc);
    EXPECT_EQ(black(), 0);
}

TEST_F(RectTrackerDraw, OutlinesAndHandlesInvert) {
    CClientDC dc(&wnd);
    // Drawing inverts and so changes the raster operation. A mode other than inversion is set
    // first, so the check below can tell that Draw put it back.
    dc.SetROP2(R2_COPYPEN);
    // The corners are given in reverse, so Draw has to normalize the rectangle before growing it:
    // (10, 10, 30, 20) becomes (9, 9, 31, 21).
    CZynRectTracker t = trackerOf(CRect(30, 20, 10, 10), T::rtSolidLine);
    t.Draw(&dc);
    // Through the rectangle grown by one pixel: a 22 x 12 frame.
    EXPECT_EQ(black(), 2 * 22 + 2 * 10);
    EXPECT_EQ(raster().pixel(9, 9), RGB(0, 0, 0));
    EXPECT_EQ(raster().pixel(30, 20), RGB(0, 0, 0));
    EXPECT_EQ(dc.GetROP2(), R2_COPYPEN);
    // Inverting the same pixels twice restores them. The drag relies on this to erase a frame
    // without keeping what was under it.
    t.Draw(&dc);
    EXPECT_EQ(black(), 0);

    // The dotted pen: with a transparent background only its dots invert.
    t.m_nStyle = T::rtDottedLine;
    // With an opaque background the gaps between the dots would be drawn as well, and the upper
    // bound below might not hold.
    dc.SetBkMode(TRANSPARENT);
    t.Draw(&dc);
    EXPECT_GT(black(), 0);
    EXPECT_LT(black(), 2 * 22 + 2 * 10);
    t.Draw(&dc);
    EXPECT_EQ(black(), 0);

    t = trackerOf(CRect(100, 100, 140, 140), T::rtResizeInside, 4);
    t.Draw(&dc);
    // Eight handles of 4 x 4 pixels make 128.
    EXPECT_EQ(black(), 8 * 16);
    t.m_nStyle |= T::rtNoHandles;
    // Were the handles drawn again they would invert back to white and the count would fall to 0.
    // The unchanged 128 shows that rtNoHandles wins over rtResizeInside.
    t.Draw(&dc);
    EXPECT_EQ(black(), 8 * 16);
}

}  // namespace
