// The rectangle tracker's modal drag: the mouse captured and the window layer's drag loop
// run (ZynScript::runDrag: the release ends it, Escape or the right button cancels it, a
// loss of capture or a script that runs out ends it where the last input left it). Each
// mouse step is snapped by the host, sized by the minimum and the aspect ratio, shown to
// the host and to the tracking window, and drawn as an inverted drag frame that the next
// step (or the end) erases.
#include "controls/ZynRectTracker.h"

#include "platform/host/CZynCoreAdapterIF.h"
#include "platform/windows/CaptureScope.h"
#include "platform/windows/PaintDC.h"
#include "platform/windows/Script.h"
#include "platform/windows/TrackerHandles.h"
#include "platform/windows/Wnd.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace {

int clampToInt(long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); }

// An extent truncated toward zero; a side can be up to twice the coordinate range long.
long long truncateExtent(double v) {
    if (!(v == v)) return 0;  // not a number
    constexpr double kLimit = 8589934592.0;  // 2^33
    return static_cast<long long>(std::clamp(std::trunc(v), -kLimit, kLimit));
}

// Places the moving coordinate so that the extent from the opposite side becomes extent.
void placeMoving(CRect& r, const int* moving, LONG CRect::*low, LONG CRect::*high, long long extent) {
    if (moving == &(r.*low)) r.*low = clampToInt(static_cast<long long>(r.*high) - extent);
    else r.*high = clampToInt(static_cast<long long>(r.*low) + extent);
}

}  // namespace

void CZynRectTracker::AdjustRect(int handle, RECT* rect) {
    (void)rect;  // always m_rect, which is what is adjusted
    if (handle == hitMiddle) return;
    int* px = nullptr;
    int* py = nullptr;
    GetModifyPointers(handle, &px, &py, nullptr, nullptr);

    long long width = static_cast<long long>(m_rect.right) - m_rect.left;
    long long across = m_bAllowInvert ? std::llabs(width) : width;
    if (px && across < m_sizeMin.cx) {
        long long sign = across != 0 ? width / across : 1;
        placeMoving(m_rect, px, &CRect::left, &CRect::right, sign * m_sizeMin.cx);
    }
    long long height = static_cast<long long>(m_rect.bottom) - m_rect.top;
    long long down = m_bAllowInvert ? std::llabs(height) : height;
    if (py && down < m_sizeMin.cy) {
        long long sign = down != 0 ? height / down : 1;
        placeMoving(m_rect, py, &CRect::top, &CRect::bottom, sign * m_sizeMin.cy);
    }

    // The aspect ratio, for corners only, and not when the corners act one way.
    if (!px || !py) return;
    const UINT oneWay = m_nStyle & (rtHorzResize | rtVertResize);
    if (oneWay == rtHorzResize || oneWay == rtVertResize) return;
    if ((m_nStyle & rtShiftKeepsRatio) && GetKeyState(VK_SHIFT) >= 0) return;
    const long long w0 = static_cast<long long>(m_rectStart.right) - m_rectStart.left;
    const long long h0 = static_cast<long long>(m_rectStart.bottom) - m_rectStart.top;
    // A start rectangle without width or height has no ratio to keep: the corner then
    // follows the mouse as a side handle would.
    if (w0 == 0 || h0 == 0) return;
    width = static_cast<long long>(m_rect.right) - m_rect.left;
    height = static_cast<long long>(m_rect.bottom) - m_rect.top;
    // The smaller of the two scales, so that the rectangle stays within the mouse point.
    const double scale = width * static_cast<double>(h0) < height * static_cast<double>(w0)
                             ? static_cast<double>(width) / static_cast<double>(w0)
                             : static_cast<double>(height) / static_cast<double>(h0);
    const float ratio = static_cast<float>(scale);
    placeMoving(m_rect, px, &CRect::left, &CRect::right, truncateExtent(static_cast<float>(w0) * ratio));
    placeMoving(m_rect, py, &CRect::top, &CRect::bottom, truncateExtent(static_cast<float>(h0) * ratio));
}

void CZynRectTracker::OnChangedRect(CWnd* wnd, const CRect& before) {
    (void)before;
    if (wnd && ::IsWindow(wnd->m_hWnd)) wnd->SendMessage(kChangedMessage, 1, 0);
}

void CZynRectTracker::DrawTrackerRect(const RECT* rect, CWnd* clipTo, CDC* dc, CWnd* wnd) {
    if (!rect || !dc) return;
    CRect r = *rect;
    r.NormalizeRect();
    if (clipTo && wnd) {
        wnd->ClientToScreen(&r);
        clipTo->ScreenToClient(&r);
    }
    CSize size(0, 0);
    if (!m_bFinalErase) {
        if (m_nStyle & rtHatchedBorder) {
            // As thick as the hatched band around the rectangle.
            int thickness = std::max(1, GetHandleSize(&r) - 1);
            r.InflateRect(thickness, thickness);
            size = CSize(thickness, thickness);
        } else {
            size = CSize(1, 1);
        }
    }
    if (CZynCoreAdapterIF* host = currentHost()) host->alignTrackerRect(&r);
    if (m_bFinalErase || !m_bErase) dc->DrawDragRect(&r, size, &m_rectLast, m_sizeLast);
    m_rectLast = r;
    m_sizeLast = size;
}

BOOL CZynRectTracker::Track(CWnd* wnd, CPoint point, BOOL allowInvert, CWnd* clipTo) {
    if (!wnd) return FALSE;
    int handle = HitTestHandles(point);
    if (handle < 0) return FALSE;
    m_rectStart = m_rect;
    m_bAllowInvert = allowInvert;
    return TrackHandle(handle, wnd, point, clipTo);
}

BOOL CZynRectTracker::TrackHandle(int handle, CWnd* wnd, CPoint point, CWnd* clipTo) {
    if (!wnd || ::GetCapture()) return FALSE;
    CZynCoreAdapterIF* host = currentHost();
    const long long width = static_cast<long long>(m_rect.right) - m_rect.left;
    const long long height = static_cast<long long>(m_rect.bottom) - m_rect.top;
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
            CPoint mouse(GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam));
            if (host) host->alignTrackerPoint(&mouse);
            CRect before = m_rect;
            if (px) *px = clampToInt(static_cast<long long>(mouse.x) - grabX);
            if (py) *py = clampToInt(static_cast<long long>(mouse.y) - grabY);
            if (handle == hitMiddle) {
                m_rect.right = clampToInt(static_cast<long long>(m_rect.left) + width);
                m_rect.bottom = clampToInt(static_cast<long long>(m_rect.top) + height);
            }
            AdjustRect(handle, &m_rect);
            if (host) {
                CPoint shown = handle == hitMiddle ? m_rect.TopLeft() : mouse;
                CSize size(-1, -1);
                if (handle != hitMiddle)
                    size = CSize(clampToInt(static_cast<long long>(m_rect.right) - m_rect.left),
                                 clampToInt(static_cast<long long>(m_rect.bottom) - m_rect.top));
                wnd->ClientToScreen(&shown);
                host->showTrackerInfo(shown.x, shown.y, &size);
            }
            const bool release = msg.message == WM_LBUTTONUP;
            m_bFinalErase = release;
            if (m_rect != before || release) {
                if (moved) {
                    m_bErase = TRUE;
                    DrawTrackerRect(&before, clipTo, &dc, wnd);
                }
                OnChangedRect(wnd, before);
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
            // The frame would otherwise stay inverted on the window until it repaints.
            m_bFinalErase = TRUE;
            DrawTrackerRect(&m_rect, clipTo, &dc, wnd);
        }
    }
    if (!moved) m_rect = saved;
    m_bFinalErase = FALSE;
    m_bErase = FALSE;
    return m_rect != saved;
}
