// The image-map tracker: shared border width and pen, handle mask, square corner drags and
// painting (the handle geometry, cursors and outline are the window layer's tracker's). Its part in the drag
// and its feedback are in MapTrackerDrag.cpp.
#include "image_map/MapTracker.h"

#include "platform/windows/CDC.h"
#include "platform/windows/ProcessState.h"
#include "platform/windows/Resources.h"
#include "platform/windows/TrackerHandles.h"
#include "platform/windows/Wnd.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

using ZynTrackerHandles::absHeight;
using ZynTrackerHandles::absWidth;
using ZynTrackerHandles::placeMoving;

namespace {

// What all trackers share. made is false until the profile is read, so the 4 here is only a start
// value, and the unique_ptr frees the pen when the whole struct is assigned over.
struct SharedState {
    bool made = false;
    int borderWidth = 4;
    std::unique_ptr<CPen> dottedPen;
};

SharedState& shared() {
    static SharedState s;
    return s;
}

// A test that changes the profile gets trackers that read it again.
void resetShared() { shared() = SharedState(); }

// Does its work once: later calls stop at made. A reset puts made back to false, so the next call
// reads the profile and builds the pen again.
void makeShared() {
    SharedState& s = shared();
    if (s.made) return;
    ZynProcessState::registerReset(&resetShared);
    s.borderWidth = static_cast<int>(GetProfileInt(u"windows", u"oleinplaceborderwidth", 4));
    s.dottedPen = std::make_unique<CPen>(PS_DOT, 0, RGB(0, 0, 0));
    s.made = true;
}

}  // namespace

int CMapTracker::sharedBorderWidth() {
    makeShared();
    return shared().borderWidth;
}

// The shared state keeps ownership: callers select the pen but must not delete it, and a reset
// ends the pointer's life.
CPen* CMapTracker::sharedDottedPen() {
    makeShared();
    return shared().dottedPen.get();
}

CMapTracker::CMapTracker() : CZynTracker(sharedBorderWidth()) { loadSharedCursors(); }

CMapTracker::~CMapTracker() = default;

UINT CMapTracker::GetHandleMask() const {
    if (m_nStyle & mtCircleArea) return 0x0F;
    UINT mask = 0x0F;
    // Room for two corner handles and one between them. With a handle size of 6 this is 18, so a
    // width of 23 leaves 5 and adds bits 4 and 6 (top and bottom), while 22 leaves 4 and adds
    // none.
    long long handles = 3LL * m_nHandleSize;
    // Side handles only where they leave room between the corners.
    if (absWidth(m_rect) - handles > 4) mask |= 0x50;
    if (absHeight(m_rect) - handles > 4) mask |= 0xA0;
    return mask;
}

void CMapTracker::AdjustRect(int handle, RECT* rect) {
    CZynTracker::AdjustRect(handle, rect);
    if (handle == hitMiddle) return;
    // GetKeyState is negative while the key is down, so this leaves when Shift is up, except on
    // circle areas.
    if (GetKeyState(VK_SHIFT) >= 0 && !(m_nStyle & mtCircleArea)) return;
    int* px = nullptr;
    int* py = nullptr;
    GetModifyPointers(handle, &px, &py, nullptr, nullptr);
    // The signs are kept, because a rectangle dragged past its fixed edge has a negative size. A
    // width of -50 with a height of 30 gives side 30 and a new width of -30, still inverted.
    const long long width = static_cast<long long>(m_rect.right) - m_rect.left;
    const long long height = static_cast<long long>(m_rect.bottom) - m_rect.top;
    const long long side = std::min(std::llabs(width), std::llabs(height));
    if (px && std::llabs(width) != side)
        placeMoving(m_rect, px, &CRect::left, &CRect::right, width < 0 ? -side : side);
    if (py && std::llabs(height) != side)
        placeMoving(m_rect, py, &CRect::top, &CRect::bottom, height < 0 ? -side : side);
}

void CMapTracker::OnChangedRect(const CRect& before) { (void)before; }

void CMapTracker::drawShape(CDC* dc, const CRect& r) const {
    if (m_nStyle & (mtCircleArea | mtEllipse)) dc->Ellipse(&r);
    else drawOutline(dc, r);
}

void CMapTracker::Draw(CDC* dc) const {
    if (!dc) return;
    int saved = dc->SaveDC();
    // Pixel mapping with zero origins lets m_rect be used as it stands; RestoreDC undoes it.
    dc->SetMapMode(MM_TEXT);
    dc->SetViewportOrg(0, 0);
    dc->SetWindowOrg(0, 0);
    CRect r = m_rect;
    r.NormalizeRect();
    CGdiObject* oldPen = nullptr;
    CGdiObject* oldBrush = nullptr;
    if (m_nStyle & (mtSolidLine | mtDottedLine)) {
        int oldRop;
        // With both line bits set, the dotted pen wins.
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
        drawShape(dc, grown);
        dc->SetROP2(oldRop);
    }
    if (m_nStyle & (mtResizeInside | mtResizeOutside))
        forEachShownHandle([dc](int, const CRect& handle) { dc->FillSolidRect(&handle, RGB(0, 0, 0)); });
    if (oldPen) dc->SelectObject(oldPen);
    if (oldBrush) dc->SelectObject(oldBrush);
    dc->RestoreDC(saved);
}
