// A window's own scroll bars (WS_VSCROLL, WS_HSCROLL) as the mouse and the picture meet them:
// the arrow at each end, the track between them and the thumb in it, sized by the page's
// share of the range and placed at the position. A press on a bar scrolls the window by the
// messages it would hear from the platform (WM_VSCROLL or WM_HSCROLL to itself): a line at
// an arrow, a page in the track before or after the thumb, and SB_THUMBTRACK while the thumb
// is dragged, SB_THUMBPOSITION where it is let go; SB_ENDSCROLL ends each.
// A control's own bar that is no window bar (the list of an open combo box) is laid and
// tracked by the same parts, from a rectangle and a SCROLLINFO of the control's own.
#pragma once

#include "platform/windows/Wnd.h"

#include <functional>

struct ZynWindow;

struct ZynScrollBarParts {
    CRect bar;         // the whole bar; empty when the window does not show it
    CRect lineUp;      // the arrow at the top (left) end
    CRect lineDown;    // the arrow at the bottom (right) end
    CRect track;       // between the arrows
    CRect thumb;       // empty when there is nothing to scroll
    bool vertical = true;
};

// The parts of a window's bar (SB_VERT or SB_HORZ) in its window coordinates (its top-left
// corner is 0,0).
ZynScrollBarParts zynScrollBarParts(const ZynWindow& w, int bar);

// The parts of a bar laid in `bar` for the range, page and position of si.
ZynScrollBarParts zynScrollBarLayout(const CRect& bar, const SCROLLINFO& si, bool vertical);

// The hit-test code of a screen point on one of the window's bars (HTVSCROLL, HTHSCROLL),
// HTNOWHERE elsewhere.
int zynScrollBarHit(const ZynWindow& w, const CPoint& screen);

// The mouse pressed on a bar at a screen point: scrolls as the part under it asks; on the
// thumb, follows the mouse until the button is let go (the script's steps feed the drag).
void zynTrackScrollBar(CWnd* wnd, int bar, const CPoint& screen);

// The same for a bar of the window's own drawing: parts in its window coordinates, p the
// press there, info its SCROLLINFO as it is now (null once it is gone; the thumb's track
// position is written into it), message WM_VSCROLL or WM_HSCROLL, sent to the window. A
// window that holds the mouse when the press comes keeps it after the drag.
void zynTrackScrollBarParts(CWnd* wnd, const ZynScrollBarParts& parts, const CPoint& p, const std::function<SCROLLINFO*()>& info,
                            UINT message);

// Where a WM_VSCROLL or WM_HSCROLL (wParam) moves a window that scrolls by whole lines or items
// from top: a line at an arrow, page of them in the track, the thumb's position, the top or
// bottom (last, which the window keeps within its own range). False for any other code.
bool zynScrolledTop(WPARAM wParam, int top, int page, int last, int& to);
