// The rectangle tracker's part in the window layer's drag loop (platform/windows/Tracker.cpp):
// each mouse step is snapped by the host, sized by the minimum and the aspect ratio, shown to
// the host and to the tracking window, and drawn as an inverted drag frame, as thick as the
// hatched band, that the next step (or the end) erases.
#include "controls/ZynRectTracker.h"

#include "platform/host/CZynCoreAdapterIF.h"
#include "platform/windows/CDC.h"
#include "platform/windows/TrackerHandles.h"
#include "platform/windows/Wnd.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

using ZynTrackerHandles::clampToInt;
using ZynTrackerHandles::placeMoving;

namespace {

// An extent truncated toward zero; a side can be up to twice the coordinate range long.
long long truncateExtent(double v) {
    if (!(v == v)) return 0;  // not a number
    constexpr double kLimit = 8589934592.0;  // 2^33
    return static_cast<long long>(std::clamp(std::trunc(v), -kLimit, kLimit));
}

}  // namespace

void CZynRectTracker::AdjustRect(int handle, RECT* rect) {
    CZynTracker::AdjustRect(handle, rect);
    if (handle == hitMiddle) return;
    int* px = nullptr;
    int* py = nullptr;
    GetModifyPointers(handle, &px, &py, nullptr, nullptr);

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
    const long long width = static_cast<long long>(m_rect.right) - m_rect.left;
    const long long height = static_cast<long long>(m_rect.bottom) - m_rect.top;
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
    CRect r = feedbackRect(*rect, clipTo, wnd);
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
    m_rectStart = m_rect;
    return CZynTracker::Track(wnd, point, allowInvert, clipTo);
}

void CZynRectTracker::trackPoint(CPoint& point) const {
    if (CZynCoreAdapterIF* host = currentHost()) host->alignTrackerPoint(&point);
}

void CZynRectTracker::trackStep(int handle, const CRect& before, CPoint point, CWnd* wnd) {
    (void)before;
    CZynCoreAdapterIF* host = currentHost();
    if (!host) return;
    CPoint shown = handle == hitMiddle ? m_rect.TopLeft() : point;
    CSize size(-1, -1);
    if (handle != hitMiddle)
        size = CSize(clampToInt(static_cast<long long>(m_rect.right) - m_rect.left),
                     clampToInt(static_cast<long long>(m_rect.bottom) - m_rect.top));
    wnd->ClientToScreen(&shown);
    host->showTrackerInfo(shown.x, shown.y, &size);
}
