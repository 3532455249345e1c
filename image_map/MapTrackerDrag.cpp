// The image-map tracker's modal drag: the mouse captured and the window layer's drag loop
// run (ZynScript::runDrag: the release ends it, Escape or the right button cancels it, a
// loss of capture or a script that runs out ends it where the last input left it); the
// outline drawn as feedback by inversion and erased by drawing it again.
#include "image_map/MapTracker.h"

#include "platform/windows/CaptureScope.h"
#include "platform/windows/PaintDC.h"
#include "platform/windows/Script.h"
#include "platform/windows/Wnd.h"

namespace {

void drawOutline(CDC* dc, const CRect& r, bool ellipse) {
    if (ellipse) {
        dc->Ellipse(&r);
        return;
    }
    const POINT outline[5] = {CPoint(r.left, r.top), CPoint(r.right - 1, r.top), CPoint(r.right - 1, r.bottom - 1),
                              CPoint(r.left, r.bottom - 1), CPoint(r.left, r.top)};
    dc->Polyline(outline, 5);
}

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
    CRect r = *rect;
    r.NormalizeRect();
    if (clipTo && wnd) {
        wnd->ClientToScreen(&r);
        clipTo->ScreenToClient(&r);
    }
    CSize size = m_bFinalErase ? CSize(0, 0) : CSize(1, 1);
    if (m_bFinalErase || !m_bErase) {
        bool ellipse = (m_nStyle & (mtCircleArea | mtEllipse)) != 0;
        CGdiObject* oldPen = dc->SelectStockObject(WHITE_PEN);
        CGdiObject* oldBrush = dc->SelectStockObject(NULL_BRUSH);
        int oldRop = dc->SetROP2(R2_NOT);
        if (m_sizeLast != CSize(0, 0)) drawOutline(dc, m_rectLast, ellipse);
        if (size != CSize(0, 0)) drawOutline(dc, r, ellipse);
        dc->SetROP2(oldRop);
        if (oldBrush) dc->SelectObject(oldBrush);
        if (oldPen) dc->SelectObject(oldPen);
    }
    m_rectLast = r;
    m_sizeLast = size;
}

BOOL CMapTracker::Track(CWnd* wnd, POINT point, BOOL allowInvert, CWnd* clipTo) {
    if (!wnd) return FALSE;
    int handle = HitTestHandles(point);
    if (handle < 0) return FALSE;
    m_bAllowInvert = allowInvert;
    return TrackHandle(handle, wnd, point, clipTo);
}

BOOL CMapTracker::TrackRubberBand(CWnd* wnd, POINT point, BOOL allowInvert) {
    if (!wnd) return FALSE;
    m_bAllowInvert = allowInvert;
    m_rect.SetRect(point.x, point.y, point.x, point.y);
    return TrackHandle(hitBottomRight, wnd, point, nullptr);
}

BOOL CMapTracker::TrackHandle(int handle, CWnd* wnd, POINT point, CWnd* clipTo) {
    if (!wnd || ::GetCapture()) return FALSE;
    const int width = m_rect.Width();
    const int height = m_rect.Height();
    const CRect saved = m_rect;
    bool moved = false;
    {
        ZynCaptureScope capture(wnd);
        wnd->UpdateWindow();
        if (clipTo) clipTo->UpdateWindow();

        int* px = nullptr;
        int* py = nullptr;
        int grabX = 0;
        int grabY = 0;
        GetModifyPointers(handle, &px, &py, &grabX, &grabY);
        grabX = point.x - grabX;
        grabY = point.y - grabY;

        CClientDC dc(clipTo ? clipTo : wnd);
        using End = ZynScript::DragEnd;
        const End end = ZynScript::runDrag(wnd, [&](const MSG& msg) {
            CRect before = m_rect;
            if (px) *px = GET_X_LPARAM(msg.lParam) - grabX;
            if (py) *py = GET_Y_LPARAM(msg.lParam) - grabY;
            if (handle == hitMiddle) {
                m_rect.right = m_rect.left + width;
                m_rect.bottom = m_rect.top + height;
            }
            AdjustRect(handle, &m_rect);
            pinCorner(handle, m_rect, before);
            bool release = msg.message == WM_LBUTTONUP;
            m_bFinalErase = release;
            if (m_rect != before || release) {
                if (moved) {
                    m_bErase = TRUE;
                    DrawTrackerRect(&before, clipTo, &dc, wnd);
                }
                OnChangedRect(before);
                if (!release) moved = true;
            }
            if (release) return;
            if (m_rect != before) {
                m_bErase = FALSE;
                DrawTrackerRect(&m_rect, clipTo, &dc, wnd);
            }
        });
        if (end == End::Cancelled) {
            if (moved) {
                m_bErase = TRUE;
                m_bFinalErase = TRUE;
                DrawTrackerRect(&m_rect, clipTo, &dc, wnd);
            }
            m_rect = saved;
        } else if (end == End::CaptureLost && moved && m_sizeLast != CSize(0, 0)) {
            // The outline would otherwise stay inverted on the window until it repaints.
            m_bFinalErase = TRUE;
            DrawTrackerRect(&m_rect, clipTo, &dc, wnd);
        }
    }
    if (!moved) m_rect = saved;
    m_bFinalErase = FALSE;
    m_bErase = FALSE;
    return m_rect != saved;
}
