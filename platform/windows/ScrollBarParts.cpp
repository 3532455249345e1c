/*
 * Lays out scroll bars as rectangles and turns a mouse press on one into scroll messages. Layout,
 * hit test and tracking work in window coordinates, with screen points converted on the way in. A
 * press on the thumb runs a nested message loop fed by the script until the button goes up, the
 * capture is lost or the input ends; a press elsewhere on the bar sends at most one step. Nothing
 * here changes the scroll position: the window hears the message and moves itself. As any message
 * sent may destroy the window, it is kept by handle and looked up again.
 */
#include "platform/windows/ScrollBarParts.h"

#include "platform/windows/Script.h"
#include "platform/windows/Services.h"
#include "platform/windows/WindowRecord.h"

#include <algorithm>

namespace {

// The thumb in a track: as long as the page's share of the range (8 pixels at least), placed
// by the position's share of the room it can move in.
CRect thumbIn(const SCROLLINFO& si, const CRect& track, bool vertical) {
    if (si.nMax <= si.nMin) return CRect();
    const int range = si.nMax - si.nMin + 1;
    const int length = vertical ? track.Height() : track.Width();
    const int page = static_cast<int>(si.nPage);
    // The minimum of 8 is applied before the cut to the track's length, so a track shorter than 8
    // pixels is filled by its thumb. A page larger than the range counts as the whole range.
    int size = page > 0 ? std::max(8, length * std::min(page, range) / range) : 8;
    size = std::min(size, length);
    if (size <= 0) return CRect();
    // The last position is nMax less page plus 1, a page of 0 counting as 1. For a range of 0 to
    // 99, a page of 10 and a track of 100, the thumb is 10 long and position 45 of 90 puts it 45
    // pixels in.
    const int room = range - std::max(page, 1);
    const int at = room > 0 ? (length - size) * std::clamp(si.nPos - si.nMin, 0, room) / room : 0;
    return vertical ? CRect(track.left, track.top + at, track.right, track.top + at + size)
                    : CRect(track.left + at, track.top, track.left + at + size, track.bottom);
}

// The position that puts the thumb's leading edge at `lead` pixels into the track (rounded
// to the nearest, within the range).
int positionForThumb(const SCROLLINFO& si, const ZynScrollBarParts& parts, int lead) {
    const int range = si.nMax - si.nMin + 1;
    const int room = range - std::max(static_cast<int>(si.nPage), 1);
    const int length = parts.vertical ? parts.track.Height() : parts.track.Width();
    const int size = parts.vertical ? parts.thumb.Height() : parts.thumb.Width();
    const int travel = length - size;
    // No room or no travel would mean a division by zero or a thumb that cannot move, so the
    // answer is the start of the range.
    if (room <= 0 || travel <= 0) return si.nMin;
    lead = std::clamp(lead, 0, travel);
    // Adding half the travel rounds to the nearest. With 91 pixels of travel and 10 positions of
    // room, a lead of 50 gives 545 / 91 = 5 and a lead of 51 gives 555 / 91 = 6.
    return si.nMin + (lead * room + travel / 2) / travel;
}

CPoint inWindow(const ZynWindow& w, const CPoint& screen) {
    const CRect window = ZynWindows::screenRect(w);
    return CPoint(screen.x - window.left, screen.y - window.top);
}

}  // namespace

ZynScrollBarParts zynScrollBarParts(const ZynWindow& w, int bar) {
    const bool vertical = bar == SB_VERT;
    const DWORD bit = vertical ? WS_VSCROLL : WS_HSCROLL;
    // A bar the window does not have gets empty rectangles, which contain no point, so the hit
    // test needs no check of its own.
    if (!(w.style & bit)) {
        ZynScrollBarParts none;
        none.vertical = vertical;
        return none;
    }
    const CRect inset = ZynWindows::clientInset(w);
    const CSize size = ZynWindows::screenRect(w).Size();
    // The left inset serves as the border's width at the right and bottom edges too. The other
    // insets only bound the bar's length.
    const int border = inset.left;
    if (vertical) {
        const int cx = GetSystemMetrics(SM_CXVSCROLL);
        return zynScrollBarLayout(CRect(size.cx - border - cx, inset.top, size.cx - border, size.cy - inset.bottom), w.scroll[bar], true);
    }
    const int cy = GetSystemMetrics(SM_CYHSCROLL);
    return zynScrollBarLayout(CRect(border, size.cy - border - cy, size.cx - inset.right, size.cy - border), w.scroll[bar], false);
}

ZynScrollBarParts zynScrollBarLayout(const CRect& b, const SCROLLINFO& si, bool vertical) {
    ZynScrollBarParts parts;
    parts.vertical = vertical;
    parts.bar = b;
    if (vertical) {
        // Arrows are square until the bar is too short for two of them, then they share it. A bar
        // 17 wide and 20 high gets arrows of 10 and an empty track, hence no thumb.
        const int side = std::min<int>(b.Width(), b.Height() / 2);
        parts.lineUp = CRect(b.left, b.top, b.right, b.top + side);
        parts.lineDown = CRect(b.left, b.bottom - side, b.right, b.bottom);
        parts.track = CRect(b.left, parts.lineUp.bottom, b.right, parts.lineDown.top);
    } else {
        const int side = std::min<int>(b.Height(), b.Width() / 2);
        parts.lineUp = CRect(b.left, b.top, b.left + side, b.bottom);
        parts.lineDown = CRect(b.right - side, b.top, b.right, b.bottom);
        parts.track = CRect(parts.lineUp.right, b.top, parts.lineDown.left, b.bottom);
    }
    parts.thumb = thumbIn(si, parts.track, vertical);
    return parts;
}

int zynScrollBarHit(const ZynWindow& w, const CPoint& screen) {
    const CPoint p = inWindow(w, screen);
    if (zynScrollBarParts(w, SB_VERT).bar.PtInRect(p)) return HTVSCROLL;
    if (zynScrollBarParts(w, SB_HORZ).bar.PtInRect(p)) return HTHSCROLL;
    return HTNOWHERE;
}

void zynTrackScrollBar(CWnd* wnd, int bar, const CPoint& screen) {
    ZynWindow* w = wnd ? ZynWindows::find(wnd->m_hWnd) : nullptr;
    if (!w) return;
    // The lambda captures the handle, not w, so that it answers null once the window is gone
    // during the drag.
    const HWND self = w->hwnd;
    zynTrackScrollBarParts(wnd, zynScrollBarParts(*w, bar), inWindow(*w, screen),
                           [self, bar]() -> SCROLLINFO* {
                               ZynWindow* now = ZynWindows::find(self);
                               return now ? &now->scroll[bar] : nullptr;
                           },
                           bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL);
}

void zynTrackScrollBarParts(CWnd* wnd, const ZynScrollBarParts& parts, const CPoint& p, const std::function<SCROLLINFO*()>& info,
                            UINT message) {
    ZynWindow* w = wnd ? ZynWindows::find(wnd->m_hWnd) : nullptr;
    SCROLLINFO* si = info();
    if (!w || !si) return;
    const HWND self = w->hwnd;
    // The position travels in the high word of wParam, which holds 16 bits; nTrackPos carries it
    // whole.
    auto send = [&](UINT code, int pos) { ::SendMessage(self, message, MAKEWPARAM(static_cast<WORD>(code), static_cast<WORD>(pos)), 0); };
    const auto along = [&](const CPoint& at) { return parts.vertical ? at.y : at.x; };
    if (!parts.bar.PtInRect(p)) return;
    if (!parts.thumb.IsRectEmpty() && parts.thumb.PtInRect(p)) {
        // The thumb follows the mouse, kept where it was grabbed, until the button is let go.
        const int grab = along(p) - along(parts.thumb.TopLeft());
        const int trackStart = along(parts.track.TopLeft());
        // A drag that ends before any movement reports the position it started from.
        int pos = si->nPos;
        const bool held = ::GetCapture() == self;
        if (!held) ::SetCapture(self);
        // The script's steps name their controls in the window's dialog.
        CWnd* top = wnd->GetTopLevelParent();
        // Kept as a handle because a script step may close the dialog; the loop then falls back to
        // the window itself.
        const HWND context = top ? top->m_hWnd : self;
        MSG ending;
        bool pending = false;
        for (;;) {
            MSG msg;
            // The window is tested after nextMessage, since applying a step or painting can
            // destroy it.
            if (!ZynScript::nextMessage(CWnd::FromHandle(IsWindow(context) ? context : self), msg) || !IsWindow(self)) break;
            const bool move = msg.message == WM_MOUSEMOVE || msg.message == WM_NCMOUSEMOVE;
            const bool up = msg.message == WM_LBUTTONUP || msg.message == WM_NCLBUTTONUP;
            if (move || up) {
                CPoint at = zynPointFromLParam(msg.lParam);
                // Client messages come in the window's client coordinates, the others on the screen.
                ZynWindow* now = ZynWindows::find(self);
                // Fetched anew for each movement, so a range changed during the drag counts at
                // once, while the rectangles stay those of the press.
                SCROLLINFO* live = now ? info() : nullptr;
                if (!live) break;
                if (msg.message == WM_MOUSEMOVE || msg.message == WM_LBUTTONUP) {
                    const CPoint origin = ZynWindows::clientOrigin(*now);
                    at.Offset(origin.x, origin.y);
                }
                pos = positionForThumb(*live, parts, along(inWindow(*now, at)) - grab - trackStart);
                // Stored before the send, so that a handler asking for the track position finds
                // the new one. The pointer is not used after the send, which may end the window.
                live->nTrackPos = pos;
                send(SB_THUMBTRACK, pos);
                if (up) break;
            } else if ((msg.message >= WM_LBUTTONDOWN && msg.message <= WM_MBUTTONDBLCLK) || msg.message == WM_NCLBUTTONDOWN ||
                       msg.message == WM_NCLBUTTONDBLCLK || (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE)) {
                // Another press or Escape ends the drag where the thumb is; the press is
                // still heard.
                ending = msg;
                // The press waits until the closing messages are out, so the window has finished
                // scrolling when it hears it. Escape is swallowed.
                pending = msg.message != WM_KEYDOWN;
                break;
            } else {
                DispatchMessage(&msg);
            }
            // A dispatched message or a handler may have passed the capture on; the button's
            // release would then go elsewhere.
            if (!IsWindow(self) || ::GetCapture() != self) break;
        }
        // Released only if it was taken here and is still held, so neither the caller's capture
        // nor another window's is dropped.
        if (!held && ::GetCapture() == self) ::ReleaseCapture();
        if (IsWindow(self)) send(SB_THUMBPOSITION, pos);
        if (IsWindow(self)) send(SB_ENDSCROLL, 0);
        if (pending && IsWindow(ending.hwnd)) DispatchMessage(&ending);
        return;
    }
    UINT code = SB_ENDSCROLL;
    // Arrows are tested before the thumb, so they answer even when there is none. The thumb's own
    // area was handled above, so a press not before its leading edge lies past it.
    if (parts.lineUp.PtInRect(p)) code = SB_LINEUP;
    else if (parts.lineDown.PtInRect(p)) code = SB_LINEDOWN;
    else if (!parts.thumb.IsRectEmpty()) code = along(p) < along(parts.thumb.TopLeft()) ? SB_PAGEUP : SB_PAGEDOWN;
    else return;  // a bar kept without a range scrolls nothing
    send(code, 0);
    if (IsWindow(self)) send(SB_ENDSCROLL, 0);
}

// The result is not limited to the range: a line up from 0 gives -1, and the caller must clamp it.
// For other codes, such as SB_ENDSCROLL, to is left untouched.
bool zynScrolledTop(WPARAM wParam, int top, int page, int last, int& to) {
    switch (LOWORD(wParam)) {
    case SB_LINEUP: to = top - 1; return true;
    case SB_LINEDOWN: to = top + 1; return true;
    case SB_PAGEUP: to = top - page; return true;
    case SB_PAGEDOWN: to = top + page; return true;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: to = static_cast<int>(HIWORD(wParam)); return true;
    case SB_TOP: to = 0; return true;
    case SB_BOTTOM: to = last; return true;
    default: return false;
    }
}
