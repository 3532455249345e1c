// Painting through the window layer: WM_PAINT with its update rectangle, paint and client
// contexts over the window's raster, clipped to the window.
#include "platform/windows/PaintDC.h"
#include "platform/windows/WindowRecord.h"

#include <gtest/gtest.h>

namespace {
class Painter : public CWnd {
public:
    CRect painted;
    int paints = 0;

protected:
    void OnPaint() {
        CPaintDC dc(this);
        painted = dc.m_ps.rcPaint;
        ++paints;
        dc.FillSolidRect(0, 0, 10, 10, RGB(0, 0, 0));
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(Painter, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()
}  // namespace

TEST(Painting, PaintMessagesCarryTheUpdateRectangleAndDrawIntoTheWindow) {
    CWnd top;
    ASSERT_TRUE(top.CreateEx(0, u"ZynWnd", u"", WS_POPUP | WS_VISIBLE, CRect(50, 50, 250, 150), nullptr, 0));
    Painter child;
    ASSERT_TRUE(child.Create(nullptr, u"", WS_VISIBLE, CRect(20, 30, 120, 80), &top, 1));
    AfxPumpMessages();
    EXPECT_EQ(child.paints, 1);
    CRect part(5, 5, 15, 15);
    child.InvalidateRect(&part, FALSE);
    AfxPumpMessages();
    EXPECT_EQ(child.paints, 2);
    EXPECT_EQ(child.painted, part);
    ZynRaster* raster = zynWindowRaster(&child);
    ASSERT_NE(raster, nullptr);
    EXPECT_EQ(raster->width(), 200);
    // The child's client (0, 0) lies at (20, 30) of the top-level window's raster.
    CRect where(20, 30, 30, 40);
    EXPECT_EQ(raster->countPixels(RGB(0, 0, 0)), 100);
    EXPECT_EQ(raster->countPixels(RGB(0, 0, 0), &where), 100);
    {
        // A client context cannot draw outside its window.
        CClientDC dc(&child);
        dc.FillSolidRect(-20, -20, 500, 500, RGB(255, 0, 0));
    }
    EXPECT_EQ(raster->countPixels(RGB(255, 0, 0)), 100 * 50);
    AfxPumpMessages();
    EXPECT_EQ(child.paints, 2);
}
