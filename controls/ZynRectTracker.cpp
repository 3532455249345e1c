// The rectangle tracker: its shared drawing objects, handle mask, hit rules and painting (the
// handle geometry, cursors and outline are the window layer's tracker's). The drag loop, its
// feedback and the size rules are in ZynRectTrackerDrag.cpp.
#include "controls/ZynRectTracker.h"

#include "platform/host/CZynCoreAdapterIF.h"
#include "platform/toolkit/Engineers.h"
#include "platform/windows/CDC.h"
#include "platform/windows/Exceptions.h"
#include "platform/windows/TrackerHandles.h"
#include "platform/windows/Wnd.h"

#include <algorithm>

using ZynTrackerHandles::absHeight;
using ZynTrackerHandles::absWidth;

namespace {

// The hatch brush: diagonal lines, one pixel in four, from the rows 0x1111, 0x2222, 0x4444
// and 0x8888 repeated once.
HBRUSH makeHatchBrush() {
    WORD rows[8];
    WORD row = 0x1111;
    for (int i = 0; i < 4; ++i) {
        rows[i] = row;
        rows[i + 4] = row;
        row = static_cast<WORD>(row << 1);
    }
    CBitmap pattern;
    if (!pattern.CreateBitmap(8, 8, 1, 1, rows)) return nullptr;
    CBrush brush;
    if (!brush.CreatePatternBrush(&pattern)) return nullptr;
    return static_cast<HBRUSH>(brush.Detach());
}

HPEN makeDottedPen() {
    CPen pen;
    if (!pen.CreatePen(PS_DOT, 0, RGB(0, 0, 0))) return nullptr;
    return static_cast<HPEN>(pen.Detach());
}

// The brush and the pen belong to the parameter engineer once made: a new engineer (a new
// run of the host, a test) gets its own on the next construction. Made, they bring the
// cursors along.
bool makeShared() {
    CParamEngineer* engineer = CParamEngineer::getInstance();
    if (!engineer) return false;
    if (!engineer->getHatchBrush()) {
        HBRUSH brush = makeHatchBrush();
        if (!brush) throw CResourceException();
        engineer->setHatchBrush(brush);
    }
    if (!engineer->getBlackDottedPen()) {
        HPEN pen = makeDottedPen();
        if (!pen) throw CResourceException();
        engineer->setBlackDottedPen(pen);
    }
    return true;
}

// Handles a tracker never shows: size 0 makes them empty (nothing drawn, nothing hit).
const int kSharedHandleSize = 0;

}  // namespace

CZynCoreAdapterIF* CZynRectTracker::currentHost() {
    CZynAppEngineer* app = CZynAppEngineer::getInstance();
    return app ? app->getCurrentAdapterIF(false) : nullptr;
}

CZynRectTracker::CZynRectTracker() : CZynTracker(kSharedHandleSize) {
    if (makeShared()) loadSharedCursors();
}

CZynRectTracker::CZynRectTracker(const RECT* rect, UINT style) : CZynRectTracker() {
    if (rect) m_rect = *rect;
    m_nStyle = style;
}

CZynRectTracker::~CZynRectTracker() = default;

UINT CZynRectTracker::GetHandleMask() const {
    UINT mask = 0x0F;
    if (m_nStyle & (rtHorzResize | rtVertResize)) {
        if (m_nStyle & rtHorzResize) mask |= 0xA0;
        if (m_nStyle & rtVertResize) mask |= 0x50;
        return mask;
    }
    // Side handles only where they leave room between the corners.
    if (absWidth(m_rect) - m_nHandleSize > 1) mask |= 0x50;
    if (absHeight(m_rect) - m_nHandleSize > 1) mask |= 0xA0;
    return mask;
}

int CZynRectTracker::handleHit(CPoint point) const {
    if (m_nStyle & rtNoHandles) return hitNothing;
    const int i = CZynTracker::handleHit(point);
    if (i == hitNothing || i >= 4) return i;
    // Resizing one way only: a corner acts as the side it stands on.
    const UINT oneWay = m_nStyle & (rtHorzResize | rtVertResize);
    if (oneWay == rtVertResize) return i < 2 ? hitTop : hitBottom;
    if (oneWay == rtHorzResize) return (i == hitTopRight || i == hitBottomRight) ? hitRight : hitLeft;
    return i;
}

int CZynRectTracker::bodyHit(CPoint point) const {
    if (!(m_nStyle & rtFrameHit)) return CZynTracker::bodyHit(point);
    // The interior hits nothing: only the band inside the true rectangle and outside the
    // shrunk one (which leaves room for inside handles) is the body.
    CRect body = m_rect;
    body.NormalizeRect();
    if (m_nStyle & rtResizeInside) {
        const int inset = 2 * GetHandleSize();
        body.DeflateRect(inset, inset);
    }
    body.DeflateRect(1, 1);
    return body.PtInRect(point) ? hitNothing : hitMiddle;
}

void CZynRectTracker::Draw(CDC* dc) const {
    CParamEngineer* engineer = CParamEngineer::getInstance();
    if (!dc || !engineer) return;
    int saved = dc->SaveDC();
    CRect r = m_rect;
    r.NormalizeRect();
    r.InflateRect(1, 1);
    if (m_nStyle & (rtSolidLine | rtDottedLine)) _drawLine(dc, r);
    HBRUSH hatch = engineer->getHatchBrush();
    if ((m_nStyle & (rtHatchedBorder | rtHatchInside)) && hatch) {
        // The pattern starts again at the context's brush origin.
        UnrealizeObject(hatch);
        if (m_nStyle & rtHatchInside) _drawHatchInside(dc, r, hatch);
        if (m_nStyle & rtHatchedBorder) _drawHatchBorder(dc, r, hatch);
    }
    if ((m_nStyle & (rtResizeInside | rtResizeOutside)) && !(m_nStyle & rtNoHandles)) _drawHandles(dc, r);
    dc->RestoreDC(saved);
}

void CZynRectTracker::_drawLine(CDC* dc, CRect& rect) const {
    CPen* pen = nullptr;
    if (m_nStyle & rtDottedLine) {
        CParamEngineer* engineer = CParamEngineer::getInstance();
        HPEN dotted = engineer ? engineer->getBlackDottedPen() : nullptr;
        if (!dotted) return;
        pen = CPen::FromHandle(dotted);
    }
    CGdiObject* oldPen = pen ? dc->SelectObject(static_cast<CGdiObject*>(pen)) : dc->SelectStockObject(BLACK_PEN);
    CGdiObject* oldBrush = dc->SelectStockObject(NULL_BRUSH);
    int oldRop = dc->SetROP2(R2_NOT);
    drawOutline(dc, rect);
    dc->SetROP2(oldRop);
    if (oldBrush) dc->SelectObject(oldBrush);
    if (oldPen) dc->SelectObject(oldPen);
}

void CZynRectTracker::_drawHatchInside(CDC* dc, CRect& rect, HBRUSH& brush) const {
    CGdiObject* oldPen = dc->SelectStockObject(NULL_PEN);
    CGdiObject* oldBrush = dc->SelectObject(static_cast<CGdiObject*>(CBrush::FromHandle(brush)));
    int oldBkMode = dc->SetBkMode(TRANSPARENT);
    int oldRop = dc->SetROP2(R2_MASKNOTPEN);
    dc->Rectangle(rect.left + 1, rect.top + 1, rect.right, rect.bottom);
    dc->SetROP2(oldRop);
    dc->SetBkMode(oldBkMode);
    if (oldBrush) dc->SelectObject(oldBrush);
    if (oldPen) dc->SelectObject(oldPen);
}

void CZynRectTracker::_drawHatchBorder(CDC* dc, const CRect& inner, HBRUSH& brush) const {
    // The inverse of the pattern: the lines come out dark on a light band.
    constexpr DWORD kNotPattern = 0x000F0001;
    CGdiObject* oldBrush = dc->SelectObject(static_cast<CGdiObject*>(CBrush::FromHandle(brush)));
    int oldBkMode = dc->SetBkMode(OPAQUE);
    CRect t;
    GetTrueRect(&t);
    dc->PatBlt(t.left, t.top, t.Width(), inner.top - t.top, kNotPattern);
    dc->PatBlt(t.left, inner.bottom, t.Width(), t.bottom - inner.bottom, kNotPattern);
    dc->PatBlt(t.left, inner.top, inner.left - t.left, inner.Height(), kNotPattern);
    dc->PatBlt(inner.right, inner.top, t.right - inner.right, inner.Height(), kNotPattern);
    dc->SetBkMode(oldBkMode);
    if (oldBrush) dc->SelectObject(oldBrush);
}

void CZynRectTracker::_drawHandles(CDC* dc, CRect& rect) const {
    (void)rect;  // the handles stand where GetHandleRect puts them
    CBrush black(RGB(0, 0, 0));
    CGdiObject* oldPen = dc->SelectStockObject(BLACK_PEN);
    CGdiObject* oldBrush = dc->SelectObject(static_cast<CGdiObject*>(&black));
    int oldRop = dc->SetROP2(R2_NOT);
    forEachShownHandle([dc](int, const CRect& handle) {
        if (!handle.IsRectEmpty()) dc->Rectangle(&handle);
    });
    dc->SetROP2(oldRop);
    if (oldBrush) dc->SelectObject(oldBrush);
    if (oldPen) dc->SelectObject(oldPen);
}
