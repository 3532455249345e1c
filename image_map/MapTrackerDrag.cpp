// The image-map tracker's part in the window layer's drag loop (platform/windows/Tracker.cpp):
// the outline drawn as feedback by inversion and erased by drawing it again, corners pinned,
// and the rubber band.
#include "image_map/MapTracker.h"

#include "platform/windows/CDC.h"
#include "platform/windows/Wnd.h"

namespace {

// The two coordinates a corner does not own are put back after each step, so that a
// rectangle re-centred by AdjustRect keeps its opposite corner.
void pinCorner(int handle, CRect& r, const CRect& before) {
    switch (handle) {
    case CMapTracker::hitTopLeft:
        r.right = before.right;
        r.bottom = before.bottom;
        break;
    case CMapTracker::hitTopRight:
        r.left = before.left;
        r.bottom = before.bottom;
        break;
    case CMapTracker::hitBottomRight:
        r.left = before.left;
        r.top = before.top;
        break;
    case CMapTracker::hitBottomLeft:
        r.top = before.top;
        r.right = before.right;
        break;
    default:
        break;
    }
}

}  // namespace

void CMapTracker::DrawTrackerRect(const RECT* rect, CWnd* clipTo, CDC* dc, CWnd* wnd) {
    if (!rect || !dc) return;
    CRect r = feedbackRect(*rect, clipTo, wnd);
    CSize size = m_bFinalErase ? CSize(0, 0) : CSize(1, 1);
    if (m_bFinalErase || !m_bErase) {
        CGdiObject* oldPen = dc->SelectStockObject(WHITE_PEN);
        CGdiObject* oldBrush = dc->SelectStockObject(NULL_BRUSH);
        int oldRop = dc->SetROP2(R2_NOT);
        if (m_sizeLast != CSize(0, 0)) drawShape(dc, m_rectLast);
        if (size != CSize(0, 0)) drawShape(dc, r);
        dc->SetROP2(oldRop);
        if (oldBrush) dc->SelectObject(oldBrush);
        if (oldPen) dc->SelectObject(oldPen);
    }
    m_rectLast = r;
    m_sizeLast = size;
}

BOOL CMapTracker::TrackRubberBand(CWnd* wnd, POINT point, BOOL allowInvert) {
    if (!wnd) return FALSE;
    m_bAllowInvert = allowInvert;
    m_rect.SetRect(point.x, point.y, point.x, point.y);
    return TrackHandle(hitBottomRight, wnd, point, nullptr);
}

void CMapTracker::trackStep(int handle, const CRect& before, CPoint point, CWnd* wnd) {
    (void)point;
    (void)wnd;
    pinCorner(handle, m_rect, before);
}

void CMapTracker::trackChanged(CWnd* wnd, const CRect& before) {
    (void)wnd;
    OnChangedRect(before);
}
