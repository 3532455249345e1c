// The image-map tracker: handle geometry, hit testing, painting and cursors. The drag
// loop and its feedback are in MapTrackerDrag.cpp.
#include "image_map/MapTracker.h"

#include "platform/windows/CDC.h"
#include "platform/windows/ProcessState.h"
#include "platform/windows/Resources.h"
#include "platform/windows/TrackerHandles.h"
#include "platform/windows/Wnd.h"

#include <cstdlib>
#include <memory>

using ZynTrackerHandles::absHeight;
using ZynTrackerHandles::absWidth;
using ZynTrackerHandles::isHandle;
using ZynTrackerHandles::kHandles;

namespace {

struct SharedState {
    bool made = false;
    int borderWidth = 4;
    std::unique_ptr<CPen> dottedPen;
    HCURSOR cursors[9] = {};
};

SharedState& shared() {
    static SharedState s;
    return s;
}

// A test that changes the profile gets trackers that read it again.
void resetShared() { shared() = SharedState(); }

void makeShared() {
    SharedState& s = shared();
    if (s.made) return;
    ZynProcessState::registerReset(&resetShared);
    s.borderWidth = static_cast<int>(GetProfileInt(u"windows", u"oleinplaceborderwidth", 4));
    s.dottedPen = std::make_unique<CPen>(PS_DOT, 0, RGB(0, 0, 0));
    const UINT ids[9] = {CMapTracker::kCursorNWSE, CMapTracker::kCursorNESW, CMapTracker::kCursorNWSE,
                         CMapTracker::kCursorNESW, CMapTracker::kCursorNS,   CMapTracker::kCursorWE,
                         CMapTracker::kCursorNS,   CMapTracker::kCursorWE,   CMapTracker::kCursorMove};
    for (int i = 0; i < 9; ++i) s.cursors[i] = AfxLoadCursor(ids[i]);
    s.made = true;
}

}  // namespace

int CMapTracker::sharedBorderWidth() {
    makeShared();
    return shared().borderWidth;
}

CPen* CMapTracker::sharedDottedPen() {
    makeShared();
    return shared().dottedPen.get();
}

HCURSOR CMapTracker::sharedCursor(int hit) {
    makeShared();
    return hit >= 0 && hit < 9 ? shared().cursors[hit] : nullptr;
}

CMapTracker::CMapTracker() { Construct(); }

CMapTracker::~CMapTracker() = default;

void CMapTracker::Construct() {
    makeShared();
    m_nStyle = 0;
    m_nHandleSize = shared().borderWidth;
    m_sizeMin = CSize(m_nHandleSize * 2, m_nHandleSize * 2);
    m_bAllowInvert = FALSE;
    m_rectLast.SetRectEmpty();
    m_sizeLast = CSize(0, 0);
    m_bErase = FALSE;
    m_bFinalErase = FALSE;
}

int CMapTracker::GetHandleSize(const RECT* rect) const {
    if (!rect) rect = &m_rect;
    int size = m_nHandleSize;
    if (!(m_nStyle & mtResizeOutside)) {
        long long smaller = std::min(absWidth(*rect), absHeight(*rect));
        if (2LL * size > smaller) size = static_cast<int>(smaller / 2);
    }
    return size;
}

UINT CMapTracker::GetHandleMask() const {
    if (m_nStyle & mtCircleArea) return 0x0F;
    UINT mask = 0x0F;
    long long handles = 3LL * m_nHandleSize;
    // Side handles only where they leave room between the corners.
    if (absWidth(m_rect) - handles > 4) mask |= 0x50;
    if (absHeight(m_rect) - handles > 4) mask |= 0xA0;
    return mask;
}

void CMapTracker::GetTrueRect(RECT* trueRect) const {
    if (!trueRect) return;
    CRect r = m_rect;
    r.NormalizeRect();
    int inflate = 0;
    if (m_nStyle & mtResizeOutside) inflate += GetHandleSize() - 1;
    if (m_nStyle & (mtSolidLine | mtDottedLine)) inflate += 1;
    r.InflateRect(inflate, inflate);
    *trueRect = r;
}

int CMapTracker::NormalizeHit(int handle) const {
    if (!isHandle(handle)) return handle;
    if (m_rect.Width() < 0) handle = kHandles[handle].mirrorX;
    if (m_rect.Height() < 0) handle = kHandles[handle].mirrorY;
    return handle;
}

void CMapTracker::GetHandleRect(int handle, CRect* rect) const {
    if (!rect) return;
    CRect r = m_rect;
    r.NormalizeRect();
    if (m_nStyle & (mtSolidLine | mtDottedLine)) r.InflateRect(1, 1);
    *rect = ZynTrackerHandles::handleRect(r, NormalizeHit(handle), GetHandleSize(), (m_nStyle & mtResizeOutside) != 0);
}

int CMapTracker::HitTestHandles(POINT point) const {
    CRect trueRect;
    GetTrueRect(&trueRect);
    if (!trueRect.PtInRect(point)) return hitNothing;
    UINT mask = GetHandleMask();
    for (int i = 0; i < 8; ++i) {
        if (!(mask & (1u << i))) continue;
        CRect handle;
        GetHandleRect(i, &handle);
        if (handle.PtInRect(point)) return i;
    }
    // The outline one pixel outside the rectangle belongs to the body.
    CRect body = m_rect;
    body.NormalizeRect();
    body.InflateRect(1, 1);
    return body.PtInRect(point) ? hitMiddle : hitNothing;
}

int CMapTracker::HitTest(POINT point) const {
    CRect trueRect;
    GetTrueRect(&trueRect);
    if (!trueRect.PtInRect(point)) return hitNothing;
    if (m_nStyle & (mtResizeInside | mtResizeOutside)) return HitTestHandles(point);
    return hitMiddle;
}

BOOL CMapTracker::SetCursor(CWnd* wnd, UINT hitTest) const {
    if (!wnd || hitTest != static_cast<UINT>(HTCLIENT)) return FALSE;
    CPoint point;
    GetCursorPos(&point);
    wnd->ScreenToClient(&point);
    int hit = HitTestHandles(point);
    if (hit < 0) return FALSE;
    ::SetCursor(sharedCursor(NormalizeHit(hit)));
    return TRUE;
}

void CMapTracker::GetModifyPointers(int handle, int** px, int** py, int* x, int* y) {
    if (handle == hitMiddle) handle = hitTopLeft;
    if (!isHandle(handle)) {
        if (px) *px = nullptr;
        if (py) *py = nullptr;
        return;
    }
    const ZynTrackerHandles::Info& info = kHandles[handle];
    int* movingX = info.mirrorX != handle ? &(m_rect.*info.x) : nullptr;
    int* movingY = info.mirrorY != handle ? &(m_rect.*info.y) : nullptr;
    if (px) *px = movingX;
    if (py) *py = movingY;
    if (x) *x = movingX ? *movingX : m_rect.left + static_cast<int>(absWidth(m_rect) / 2);
    if (y) *y = movingY ? *movingY : m_rect.top + static_cast<int>(absHeight(m_rect) / 2);
}

namespace {

// Places the moving coordinate so that the extent from the opposite side becomes extent.
void placeMoving(CRect& r, int* moving, LONG CRect::*low, LONG CRect::*high, int extent) {
    if (moving == &(r.*low)) r.*low = r.*high - extent;
    else r.*high = r.*low + extent;
}

}  // namespace

void CMapTracker::AdjustRect(int handle, RECT* rect) {
    (void)rect;  // always m_rect, which is what is adjusted
    if (handle == hitMiddle) return;
    int* px = nullptr;
    int* py = nullptr;
    GetModifyPointers(handle, &px, &py, nullptr, nullptr);

    int width = m_rect.Width();
    int across = m_bAllowInvert ? std::abs(width) : width;
    if (px && across < m_sizeMin.cx) {
        int sign = across != 0 ? width / across : 1;
        placeMoving(m_rect, px, &CRect::left, &CRect::right, sign * m_sizeMin.cx);
    }
    int height = m_rect.Height();
    int down = m_bAllowInvert ? std::abs(height) : height;
    if (py && down < m_sizeMin.cy) {
        int sign = down != 0 ? height / down : 1;
        placeMoving(m_rect, py, &CRect::top, &CRect::bottom, sign * m_sizeMin.cy);
    }

    if (GetKeyState(VK_SHIFT) >= 0 && !(m_nStyle & mtCircleArea)) return;
    width = m_rect.Width();
    height = m_rect.Height();
    int side = std::min(std::abs(width), std::abs(height));
    if (px && std::abs(width) != side)
        placeMoving(m_rect, px, &CRect::left, &CRect::right, width < 0 ? -side : side);
    if (py && std::abs(height) != side)
        placeMoving(m_rect, py, &CRect::top, &CRect::bottom, height < 0 ? -side : side);
}

void CMapTracker::OnChangedRect(const CRect& before) { (void)before; }

void CMapTracker::Draw(CDC* dc) const {
    if (!dc) return;
    int saved = dc->SaveDC();
    dc->SetMapMode(MM_TEXT);
    dc->SetViewportOrg(0, 0);
    dc->SetWindowOrg(0, 0);
    CRect r = m_rect;
    r.NormalizeRect();
    CGdiObject* oldPen = nullptr;
    CGdiObject* oldBrush = nullptr;
    if (m_nStyle & (mtSolidLine | mtDottedLine)) {
        int oldRop;
        if (m_nStyle & mtDottedLine) {
            oldPen = dc->SelectObject(static_cast<CGdiObject*>(sharedDottedPen()));
            oldRop = dc->SetROP2(R2_COPYPEN);
        } else {
            oldPen = dc->SelectStockObject(BLACK_PEN);
            oldRop = dc->SetROP2(R2_NOT);
        }
        oldBrush = dc->SelectStockObject(NULL_BRUSH);
        CRect grown = r;
        ++grown.right;
        ++grown.bottom;
        if (m_nStyle & (mtCircleArea | mtEllipse)) {
            dc->Ellipse(&grown);
        } else {
            const POINT outline[5] = {CPoint(grown.left, grown.top), CPoint(grown.right - 1, grown.top),
                                      CPoint(grown.right - 1, grown.bottom - 1), CPoint(grown.left, grown.bottom - 1),
                                      CPoint(grown.left, grown.top)};
            dc->Polyline(outline, 5);
        }
        dc->SetROP2(oldRop);
    }
    if (m_nStyle & (mtResizeInside | mtResizeOutside)) {
        UINT mask = GetHandleMask();
        for (int i = 0; i < 8; ++i) {
            if (!(mask & (1u << i))) continue;
            CRect handle;
            GetHandleRect(i, &handle);
            dc->FillSolidRect(&handle, RGB(0, 0, 0));
        }
    }
    if (oldPen) dc->SelectObject(oldPen);
    if (oldBrush) dc->SelectObject(oldBrush);
    dc->RestoreDC(saved);
}
