// The window layer's rectangle tracker: the standard cursors and the cursor over a tracker,
// handle geometry, hit testing, the minimum size and the modal drag (the mouse captured and
// ZynScript::runDrag run: the release ends it, Escape or the right button cancels it, a loss
// of capture or a script that runs out ends it where the last input left it). Coordinates are
// computed wide and clamped, so that extreme rectangles neither overflow nor wrap.
#include "platform/windows/Tracker.h"

#include "platform/windows/CDC.h"
#include "platform/windows/CaptureScope.h"
#include "platform/windows/PaintDC.h"
#include "platform/windows/ProcessState.h"
#include "platform/windows/Script.h"
#include "platform/windows/TrackerHandles.h"
#include "platform/windows/Wnd.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

using ZynTrackerHandles::absHeight;
using ZynTrackerHandles::absWidth;
using ZynTrackerHandles::clampToInt;
using ZynTrackerHandles::isHandle;
using ZynTrackerHandles::kHandles;
using ZynTrackerHandles::placeMoving;

namespace {

// The cursors, loaded by the first tracker that asks and kept for the process.
struct SharedCursors {
    // Tells a finished load from the initial null handles, so that loading happens once even if a
    // cursor comes back null.
    bool loaded = false;
    HCURSOR cursors[10] = {};
};

SharedCursors& cursors() {
    static SharedCursors s;
    return s;
}

// Puts the table back to not loaded with null handles, so the next loadSharedCursors() fills it
// again. The handles are forgotten here, not destroyed.
void resetCursors() { cursors() = SharedCursors(); }

}  // namespace

CZynTracker::~CZynTracker() = default;

void CZynTracker::loadSharedCursors() {
    SharedCursors& s = cursors();
    if (s.loaded) return;
    // Reached only on a real load, so trackers created later do not register the reset again;
    // after a reset the next load does.
    ZynProcessState::registerReset(&resetCursors);
    // The order is that of the hit codes, because sharedCursor() indexes the table by hit:
    // opposite corners 0 and 2 share a cursor, and entry 9 is for the band.
    const UINT ids[10] = {kCursorNWSE, kCursorNESW, kCursorNWSE, kCursorNESW,    kCursorNS,
                          kCursorWE,   kCursorNS,   kCursorWE,   kCursorSizeAll, kCursorMove};
    for (int i = 0; i < 10; ++i) s.cursors[i] = AfxLoadCursor(ids[i]);
    s.loaded = true;
}

HCURSOR CZynTracker::sharedCursor(int hit) { return hit >= 0 && hit < 10 ? cursors().cursors[hit] : nullptr; }

BOOL CZynTracker::SetCursor(CWnd* wnd, UINT hitTest) const {
    if (!wnd || hitTest != static_cast<UINT>(HTCLIENT)) return FALSE;
    CPoint point;
    GetCursorPos(&point);
    wnd->ScreenToClient(&point);
    // The hook may move the point, for example onto a grid, so it runs before the hit test; the
    // cursor then shows the part that this adjusted point hits.
    trackPoint(point);
    int hit = HitTestHandles(point);
    if (hit < 0) return FALSE;
    // The hit names a handle of m_rect as stored; on an inverted rectangle it is turned into the
    // one seen at that place, so that the cursor's arrows fit what is on screen.
    hit = NormalizeHit(hit);
    if (hit == hitMiddle && hasBand()) {
        CRect r = m_rect;
        r.NormalizeRect();
        // bodyHit() reaches past the rectangle, so a body hit alone does not tell inside from
        // band. PtInRect needs the normalised copy, as an inverted rectangle contains no point.
        if (!r.PtInRect(point)) hit = hitBand;
    }
    ::SetCursor(sharedCursor(hit));
    return TRUE;
}

void CZynTracker::drawOutline(CDC* dc, const CRect& r) {
    // The right and bottom edges of a rectangle are exclusive, hence the - 1. The first corner is
    // repeated because Polyline does not close the figure itself.
    const POINT outline[5] = {CPoint(r.left, r.top), CPoint(r.right - 1, r.top), CPoint(r.right - 1, r.bottom - 1),
                              CPoint(r.left, r.bottom - 1), CPoint(r.left, r.top)};
    dc->Polyline(outline, 5);
}

int CZynTracker::GetHandleSize(const RECT* rect) const {
    if (!rect) rect = &m_rect;
    int size = m_nHandleSize;
    if (!handlesOutside()) {
        const long long smaller = std::min(absWidth(*rect), absHeight(*rect));
        // Two handles then fit along the shorter side without overlapping: a size of 8 on a
        // rectangle 10 by 40 gives 16 > 10 and becomes 5. The doubling is done in long long so
        // that a large size cannot overflow.
        if (2LL * size > smaller) size = static_cast<int>(smaller / 2);
    }
    return size;
}

UINT CZynTracker::GetHandleMask() const {
    // Bit i stands for handle i: 0x0F is the four corners, 0x50 top and bottom, which need width,
    // and 0xA0 right and left, which need height. With a handle size of 6, top and bottom appear
    // from a width of 8.
    UINT mask = 0x0F;
    // Side handles only where they leave room between the corners.
    if (absWidth(m_rect) - m_nHandleSize > 1) mask |= 0x50;
    if (absHeight(m_rect) - m_nHandleSize > 1) mask |= 0xA0;
    return mask;
}

void CZynTracker::GetTrueRect(RECT* trueRect) const {
    if (!trueRect) return;
    CRect r = m_rect;
    r.NormalizeRect();
    int inflate = outlineWidth();
    // With an outline of 1 and handles of 6 outside, the rectangle grows by 1 + 5 = 6 on every
    // side. Hit tests reject points beyond this rectangle first, so a part drawn further out could
    // not be hit.
    if (handlesOutside() || hasBand()) inflate += GetHandleSize() - 1;
    r.InflateRect(inflate, inflate);
    *trueRect = r;
}

int CZynTracker::NormalizeHit(int handle) const {
    if (!isHandle(handle)) return handle;
    if (m_rect.Width() < 0) handle = kHandles[handle].mirrorX;
    // Looks up the handle already mirrored in x, so with both extents negative the two mirrorings
    // add up. Codes that are not handles returned earlier, as they have no entry in kHandles.
    if (m_rect.Height() < 0) handle = kHandles[handle].mirrorY;
    return handle;
}

// The rectangle is normalised before the handle is placed, so the handle's number has to be
// normalised with it; otherwise an inverted rectangle would show its handles on the wrong sides.
void CZynTracker::GetHandleRect(int handle, CRect* rect) const {
    if (!rect) return;
    CRect r = m_rect;
    r.NormalizeRect();
    const int outline = outlineWidth();
    r.InflateRect(outline, outline);
    *rect = ZynTrackerHandles::handleRect(r, NormalizeHit(handle), GetHandleSize(), handlesOutside());
}

int CZynTracker::HitTestHandles(CPoint point) const {
    CRect trueRect;
    GetTrueRect(&trueRect);
    if (!trueRect.PtInRect(point)) return hitNothing;
    // Handles are asked before the body, which they may overlap; otherwise a handle lying on the
    // rectangle could not be grabbed.
    const int handle = handleHit(point);
    return handle != hitNothing ? handle : bodyHit(point);
}

int CZynTracker::handleHit(CPoint point) const {
    int hit = hitNothing;
    forEachShownHandle([&](int i, const CRect& handle) {
        // The walk has no early end, so the test for hitNothing keeps the first match. Where a
        // corner and a side handle overlap, the corner wins by its lower number.
        if (hit == hitNothing && handle.PtInRect(point)) hit = i;
    });
    return hit;
}

int CZynTracker::bodyHit(CPoint point) const {
    // The outline one pixel outside the rectangle belongs to the body.
    CRect body = m_rect;
    body.NormalizeRect();
    // The extra pixel counts only where the true rectangle, which the callers test first, reaches
    // it as well.
    body.InflateRect(1, 1);
    return body.PtInRect(point) ? hitMiddle : hitNothing;
}

int CZynTracker::HitTest(CPoint point) const {
    CRect trueRect;
    GetTrueRect(&trueRect);
    if (!trueRect.PtInRect(point)) return hitNothing;
    return handlesShown() ? HitTestHandles(point) : hitMiddle;
}

// The pointers lead into m_rect itself, so writing through them during a drag changes the
// tracker's rectangle directly. For a code that is neither handle nor body, x and y are left as
// they were, and the caller must have set them.
void CZynTracker::GetModifyPointers(int handle, int** px, int** py, int* x, int* y) {
    if (handle == hitMiddle) handle = hitTopLeft;
    if (!isHandle(handle)) {
        if (px) *px = nullptr;
        if (py) *py = nullptr;
        return;
    }
    const ZynTrackerHandles::Info& info = kHandles[handle];
    // A handle that is its own mirror in x sits on the top or bottom side and moves no x
    // coordinate. It then gets a null pointer, and x reports the middle: left 10 and right 50 give
    // 10 + 20 = 30.
    int* movingX = info.mirrorX != handle ? &(m_rect.*info.x) : nullptr;
    int* movingY = info.mirrorY != handle ? &(m_rect.*info.y) : nullptr;
    if (px) *px = movingX;
    if (py) *py = movingY;
    if (x) *x = movingX ? *movingX : m_rect.left + static_cast<int>(absWidth(m_rect) / 2);
    if (y) *y = movingY ? *movingY : m_rect.top + static_cast<int>(absHeight(m_rect) / 2);
}

void CZynTracker::AdjustRect(int handle, RECT* rect) {
    (void)rect;  // always m_rect, which is what is adjusted
    if (handle == hitMiddle) return;
    int* px = nullptr;
    int* py = nullptr;
    GetModifyPointers(handle, &px, &py, nullptr, nullptr);

    const long long width = static_cast<long long>(m_rect.right) - m_rect.left;
    // Without inversion the signed width is compared, so a side dragged past its opposite counts
    // as too small. With a minimum of 16 and a width of -5, sign is -5 / -5 = 1 and the width
    // becomes 16; with inversion it is -5 / 5 = -1 and the width becomes -16.
    const long long across = m_bAllowInvert ? std::llabs(width) : width;
    if (px && across < m_sizeMin.cx) {
        // A width of zero has no direction and would divide by zero, so it opens to the positive
        // side.
        const long long sign = across != 0 ? width / across : 1;
        placeMoving(m_rect, px, &CRect::left, &CRect::right, sign * m_sizeMin.cx);
    }
    const long long height = static_cast<long long>(m_rect.bottom) - m_rect.top;
    const long long down = m_bAllowInvert ? std::llabs(height) : height;
    if (py && down < m_sizeMin.cy) {
        const long long sign = down != 0 ? height / down : 1;
        placeMoving(m_rect, py, &CRect::top, &CRect::bottom, sign * m_sizeMin.cy);
    }
}

CRect CZynTracker::feedbackRect(const RECT& rect, CWnd* clipTo, CWnd* wnd) {
    CRect r = rect;
    r.NormalizeRect();
    // The two windows have different client origins, so the rectangle goes through screen
    // coordinates, the one system they share.
    if (clipTo && wnd) {
        wnd->ClientToScreen(&r);
        clipTo->ScreenToClient(&r);
    }
    return r;
}

void CZynTracker::DrawTrackerRect(const RECT* rect, CWnd* clipTo, CDC* dc, CWnd* wnd) {
    if (!rect || !dc) return;
    CRect r = feedbackRect(*rect, clipTo, wnd);
    const CSize size = m_bFinalErase ? CSize(0, 0) : CSize(1, 1);
    // DrawDragRect removes the last frame and draws the new one in a single call, so an erase in
    // mid-drag draws nothing and leaves the work to the draw that follows. In the final erase the
    // new frame has size 0, so the old one just goes. The size kept in m_sizeLast thus tells
    // whether a frame is still up.
    if (m_bFinalErase || !m_bErase) dc->DrawDragRect(&r, size, &m_rectLast, m_sizeLast);
    m_rectLast = r;
    m_sizeLast = size;
}

void CZynTracker::trackStep(int handle, const CRect& before, CPoint point, CWnd* wnd) {
    (void)handle;
    (void)before;
    (void)point;
    (void)wnd;
}

void CZynTracker::trackChanged(CWnd* wnd, const CRect& before) {
    (void)wnd;
    (void)before;
}

BOOL CZynTracker::Track(CWnd* wnd, CPoint point, BOOL allowInvert, CWnd* clipTo) {
    if (!wnd) return FALSE;
    const int handle = HitTestHandles(point);
    if (handle < 0) return FALSE;
    // Must be set before the loop, since AdjustRect() reads it at each step. TrackHandle() called
    // directly uses whatever value is there.
    m_bAllowInvert = allowInvert;
    return TrackHandle(handle, wnd, point, clipTo);
}

BOOL CZynTracker::TrackHandle(int handle, CWnd* wnd, CPoint point, CWnd* clipTo) {
    if (!wnd || ::GetCapture()) return FALSE;
    const long long width = static_cast<long long>(m_rect.right) - m_rect.left;
    const long long height = static_cast<long long>(m_rect.bottom) - m_rect.top;
    const CRect saved = m_rect;
    bool moved = false;
    {
        ZynCaptureScope capture(wnd);
        // Pending painting is done before the first frame is drawn; a paint in mid-drag would wipe
        // parts of the inverted frame, and the erase would then invert them again.
        wnd->UpdateWindow();
        if (clipTo) clipTo->UpdateWindow();

        int* px = nullptr;
        int* py = nullptr;
        int grabX = 0;
        int grabY = 0;
        GetModifyPointers(handle, &px, &py, &grabX, &grabY);
        // Keeps the distance between the mouse and the coordinate it grabbed, so nothing jumps on
        // the first step: a side at 100 grabbed at 103 has offset 3, and a mouse at 120 puts it at
        // 117.
        const long long offsetX = static_cast<long long>(point.x) - grabX;
        const long long offsetY = static_cast<long long>(point.y) - grabY;

        CClientDC dc(clipTo ? clipTo : wnd);
        using End = ZynScript::DragEnd;
        const End end = ZynScript::runDrag(wnd, [&](const MSG& msg) {
            CPoint mouse(GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam));
            trackPoint(mouse);
            const CRect before = m_rect;
            if (px) *px = clampToInt(mouse.x - offsetX);
            if (py) *py = clampToInt(mouse.y - offsetY);
            if (handle == hitMiddle) {
                // The pointers moved only left and top; right and bottom follow from the extents
                // taken at the start, so the size does not drift over many steps.
                m_rect.right = clampToInt(static_cast<long long>(m_rect.left) + width);
                m_rect.bottom = clampToInt(static_cast<long long>(m_rect.top) + height);
            }
            AdjustRect(handle, &m_rect);
            trackStep(handle, before, mouse, wnd);
            const bool release = msg.message == WM_LBUTTONUP;
            m_bFinalErase = release;
            if (m_rect != before || release) {
                // Before the first moving step no frame is on screen, and erasing one would draw
                // it instead.
                if (moved) {
                    m_bErase = TRUE;
                    DrawTrackerRect(&before, clipTo, &dc, wnd);
                }
                trackChanged(wnd, before);
                // The release is also a step with its own position, but it does not count as
                // movement: if nothing moved before it, the saved rectangle is put back after the
                // loop.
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
            // Restored after the erase, which has to work while the feedback state still describes
            // the frame on screen.
            m_rect = saved;
        } else if (end == End::CaptureLost && moved && m_sizeLast != CSize(0, 0)) {
            // The feedback would otherwise stay inverted on the window until it repaints.
            m_bFinalErase = TRUE;
            DrawTrackerRect(&m_rect, clipTo, &dc, wnd);
        }
    }
    // A plain click therefore leaves the rectangle untouched, even if the minimum size in
    // AdjustRect() changed it at the release.
    if (!moved) m_rect = saved;
    m_bFinalErase = FALSE;
    m_bErase = FALSE;
    // Compares the outcome, not the movement: a drag that ends where it began answers FALSE, as
    // does a cancelled one.
    return m_rect != saved;
}
