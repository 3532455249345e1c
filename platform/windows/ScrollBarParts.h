// A window's own scroll bars (WS_VSCROLL, WS_HSCROLL) as the mouse and the picture meet them:
// the arrow at each end, the track between them and the thumb in it, sized by the page's
// share of the range and placed at the position. A press on a bar scrolls the window by the
// messages it would hear from the platform (WM_VSCROLL or WM_HSCROLL to itself): a line at
// an arrow, a page in the track before or after the thumb, and SB_THUMBTRACK while the thumb
// is dragged, SB_THUMBPOSITION where it is let go; SB_ENDSCROLL ends each.
#pragma once

#include "platform/windows/Wnd.h"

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

// The hit-test code of a screen point on one of the window's bars (HTVSCROLL, HTHSCROLL),
// HTNOWHERE elsewhere.
int zynScrollBarHit(const ZynWindow& w, const CPoint& screen);

// The mouse pressed on a bar at a screen point: scrolls as the part under it asks; on the
// thumb, follows the mouse until the button is let go (the script's steps feed the drag).
void zynTrackScrollBar(CWnd* wnd, int bar, const CPoint& screen);
