/*
 * Gives the spin, progress, slider, animation and tool tip controls their behaviour. Each keeps
 * its state in a model struct that zynModel hands out. The first four answer their window messages
 * in DefWindowProc by reading and changing that model, while the tool tip's methods work on its
 * model directly. What the user does reaches the parent as WM_VSCROLL or WM_HSCROLL for spin and
 * slider, with a WM_NOTIFY question first for the spin; the animation reports with WM_COMMAND. A
 * parent's handler may destroy the control, so code that goes on after telling it checks a saved
 * handle with IsWindow first.
 */
#include "platform/windows/CommonControls.h"

#include "platform/windows/NameBytes.h"
#include "platform/windows/DibPixels.h"

#include "platform/windows/Resources.h"
#include "platform/windows/Script.h"
#include "platform/windows/WindowRecord.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>

IMPLEMENT_DYNAMIC(CSpinButtonCtrl, CWnd)
IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)
IMPLEMENT_DYNAMIC(CSliderCtrl, CWnd)
IMPLEMENT_DYNAMIC(CAnimateCtrl, CWnd)
IMPLEMENT_DYNAMIC(CToolTipCtrl, CWnd)

namespace {
// The position travels in 16 bits of wParam, so 70000 arrives as 4464; a handler that needs the
// whole number has to ask the control, whose handle is in lParam. Without a parent nothing is
// sent.
void scrollParent(CWnd* w, bool vertical, UINT code, int pos) {
    if (CWnd* parent = w->GetParent())
        parent->SendMessage(vertical ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(static_cast<WORD>(code), static_cast<WORD>(pos)),
                            reinterpret_cast<LPARAM>(w->m_hWnd));
}
}  // namespace

// Spin.
namespace {
// The ends are kept as they were given, not sorted, so code that clamps must take their min and
// max first.
struct SpinModel {
    int lower = 100;  // the platform's spin starts with its range reversed: 100 down to 0
    int upper = 0;
    int pos = 0;
    // A key filter sits on this window as long as it is the buddy, so whoever changes this field
    // must move or remove the filter too.
    HWND buddy = nullptr;
};

// The position as the buddy shows it: "-1234", or "-1,234" unless UDS_NOTHOUSANDS.
CString buddyText(int pos, bool thousands) {
    // Widened before the sign is changed, since the magnitude of INT_MIN does not fit an int.
    const long long magnitude = pos < 0 ? -static_cast<long long>(pos) : pos;
    CString digits;
    digits.Format(u"%lld", magnitude);
    CString out;
    for (int i = 0; i < digits.GetLength(); ++i) {
        // A separator goes in where the digits left are a multiple of three: for 1234 at i = 1
        // three are left, giving 1,234. The test on i keeps 123 from starting with a comma.
        if (thousands && i > 0 && (digits.GetLength() - i) % 3 == 0) out += u',';
        out += digits[i];
    }
    return pos < 0 ? CString(u"-") + out : out;
}

// The number a buddy's text reads as, blanks around it allowed and, unless UDS_NOTHOUSANDS,
// thousands separators; none for any other text or a number past an int.
std::optional<int> buddyNumber(CString text, bool thousands) {
    text.Trim();
    int i = 0;
    const bool negative = !text.IsEmpty() && text[0] == u'-';
    if (!text.IsEmpty() && (text[0] == u'-' || text[0] == u'+')) i = 1;
    long long value = 0;
    bool digits = false;
    for (; i < text.GetLength(); ++i) {
        const char16_t c = text[i];
        // Once a digit has been read, commas are skipped wherever they stand, so 1,2,3 reads as
        // 123; a comma before the first digit is refused.
        if (c == u',' && thousands && digits) continue;
        if (c < u'0' || c > u'9') return std::nullopt;
        value = value * 10 + (c - u'0');
        digits = true;
        // Checked at each digit so that a long text cannot overflow the long long. 2147483648
        // itself passes here because it is the magnitude of INT_MIN; the range check after the
        // loop refuses it when there is no minus sign.
        if (value > 0x80000000LL) return std::nullopt;
    }
    // Empty text or a lone sign ends up here.
    if (!digits) return std::nullopt;
    value = negative ? -value : value;
    if (value > INT_MAX || value < INT_MIN) return std::nullopt;
    return static_cast<int>(value);
}
}  // namespace

BOOL CSpinButtonCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT nID) {
    return CreateEx(0, u"msctls_updown32", u"", style | WS_CHILD, rect, parent, nID);
}

// UDS_SETBUDDYINT is what makes UDM_SETPOS32 write the number into the buddy and UDM_GETPOS32 read
// it back. Taking a buddy writes no text, so the number first appears with the next position set.
void CSpinButtonCtrl::zynSetNumberBuddy(CWnd* buddy) {
    ModifyStyle(0, UDS_SETBUDDYINT | UDS_NOTHOUSANDS);
    SetBuddy(buddy);
}

LRESULT CSpinButtonCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    SpinModel& m = zynModel<SpinModel>();
    // std::clamp needs its low bound first, and the range may be reversed, as it is at the start.
    auto clampPos = [&](int p) { return std::clamp(p, std::min(m.lower, m.upper), std::max(m.lower, m.upper)); };
    const bool thousands = !(GetStyle() & UDS_NOTHOUSANDS);
    switch (message) {
    case WM_CREATE:
        // The control made just before it is its buddy.
        if (GetStyle() & UDS_AUTOBUDDY)
            if (CWnd* before = GetWindow(GW_HWNDPREV)) SendMessage(UDM_SETBUDDY, reinterpret_cast<WPARAM>(before->m_hWnd));
        return CWnd::DefWindowProc(message, wParam, lParam);
    case WM_DESTROY:
        // The filter is registered under this window's handle on the buddy, which may live on
        // after the spin.
        if (m.buddy) ZynWindows::removeFilter(m.buddy, m_hWnd);
        return CWnd::DefWindowProc(message, wParam, lParam);
    case UDM_SETRANGE32:
        m.lower = static_cast<int>(static_cast<std::intptr_t>(wParam));
        m.upper = static_cast<int>(lParam);
        // The position is pulled into the new range without a word to the buddy, whose text stays
        // as it was.
        m.pos = clampPos(m.pos);
        return 0;
    case UDM_GETRANGE32:
        // Either pointer may be null when the caller wants just one end.
        if (wParam) *reinterpret_cast<int*>(wParam) = m.lower;
        if (lParam) *reinterpret_cast<int*>(lParam) = m.upper;
        return 0;
    case UDM_SETPOS32: {
        int old = m.pos;
        // Out of range positions are clamped, not refused, and the answer is the position held
        // before.
        m.pos = clampPos(static_cast<int>(lParam));
        if ((GetStyle() & UDS_SETBUDDYINT) && m.buddy)
            ::SendMessage(m.buddy, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(buddyText(m.pos, thousands).GetString()));
        return old;
    }
    case UDM_GETPOS32: {
        // A number buddy's text is the position when it reads as a number within the range;
        // any other text is told as an error, the position kept.
        bool error = false;
        if ((GetStyle() & UDS_SETBUDDYINT) && m.buddy) {
            CString text;
            if (CWnd* buddy = CWnd::FromHandle(m.buddy)) buddy->GetWindowText(text);
            const std::optional<int> shown = buddyNumber(text, thousands);
            // With the range 0 to 100, a text of 250 reads as a number but clamps to 100, so it
            // counts as an error and the old position is returned.
            error = !shown || clampPos(*shown) != *shown;
            if (!error) m.pos = *shown;
        }
        if (lParam) *reinterpret_cast<BOOL*>(lParam) = error ? TRUE : FALSE;
        return m.pos;
    }
    case UDM_SETBUDDY: {
        HWND old = m.buddy;
        // Removed before the new one is set, so the old buddy's arrow keys stop stepping this spin
        // and naming the same buddy again still leaves one filter in place.
        if (old) ZynWindows::removeFilter(old, m_hWnd);
        m.buddy = reinterpret_cast<HWND>(wParam);
        if (m.buddy) {
            // Up and Down in the buddy step the spin while it asks for the arrow keys.
            HWND self = m_hWnd, buddy = m.buddy;
            // The filter captures handles rather than the object, and looks the spin up at each
            // key, so it does not depend on a C++ object that may be gone. It takes the key only
            // while the spin still names this window as its buddy.
            ZynWindows::setFilter(buddy, self, [self, buddy](UINT msg, WPARAM key, LPARAM l) -> std::optional<LRESULT> {
                if (msg != WM_KEYDOWN || (key != VK_UP && key != VK_DOWN) || !::IsWindow(self)) return std::nullopt;
                CWnd* spin = CWnd::FromHandle(self);
                if (!spin || !(spin->GetStyle() & UDS_ARROWKEYS) || reinterpret_cast<HWND>(spin->SendMessage(UDM_GETBUDDY)) != buddy)
                    return std::nullopt;
                return ::SendMessage(self, WM_KEYDOWN, key, l);
            });
        }
        return reinterpret_cast<LRESULT>(old);
    }
    case UDM_GETBUDDY:
        return reinterpret_cast<LRESULT>(m.buddy);
    case WM_KEYDOWN:
        if ((GetStyle() & UDS_ARROWKEYS) && (wParam == VK_UP || wParam == VK_DOWN)) {
            // A disabled spin still consumes the key but does not step.
            if (IsWindowEnabled()) zynStep(wParam == VK_UP ? 1 : -1);
            return 0;
        }
        return CWnd::DefWindowProc(message, wParam, lParam);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        // A quick second click steps again.
        CRect r;
        GetClientRect(&r);
        CPoint p = zynPointFromLParam(lParam);
        bool horizontal = (GetStyle() & UDS_HORZ) != 0;
        // The upper half steps up, or the right half when horizontal. In a control 21 high the
        // half is 10, so y = 9 steps up and y = 10 steps down.
        bool up = horizontal ? p.x >= r.Width() / 2 : p.y < r.Height() / 2;
        zynStep(up ? 1 : -1);
        return 0;
    }
    default:
        return CWnd::DefWindowProc(message, wParam, lParam);
    }
}

// One step by the user: the position is refreshed from the buddy, the parent is asked, the
// position is set, and the parent is told by scroll messages. False means that the parent refused
// or the window went away before the step was made; a step held at the end of the range still
// answers true.
bool CSpinButtonCtrl::zynStep(int delta) {
    ZynDispatchScope scope;
    HWND self = m_hWnd;
    // A number buddy's number, as edited, is where the step starts from.
    SendMessage(UDM_GETPOS32);
    if (!IsWindow(self)) return false;
    // With the starting range of 100 down to 0, an up step turns into -1 and takes 50 to 49.
    SpinModel& m = zynModel<SpinModel>();
    // Up moves toward the upper end of the range, whichever way round it is.
    int direction = m.upper >= m.lower ? delta : -delta;
    NMUPDOWN n;
    n.hdr.hwndFrom = m_hWnd;
    n.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    n.hdr.code = UDN_DELTAPOS;
    n.iPos = m.pos;
    n.iDelta = direction;
    CWnd* parent = GetParent();
    // A nonzero answer forbids the step. The handler may also write another iDelta into the
    // structure, and the addition further down uses what it left there.
    if (parent && parent->SendMessage(WM_NOTIFY, n.hdr.idFrom, reinterpret_cast<LPARAM>(&n))) return false;
    if (!IsWindow(self)) return false;
    // Fetched again because the handler may have changed the range or the position.
    SpinModel& again = zynModel<SpinModel>();
    int lo = std::min(again.lower, again.upper), hi = std::max(again.lower, again.upper);
    int next = again.pos + n.iDelta;
    // In a range of 0 to 100, one step up from 100 gives 101, which becomes 0 with UDS_WRAP and
    // stays 100 without it. The result is already in range, so the next test leaves it alone.
    if (next > hi) next = (GetStyle() & UDS_WRAP) ? lo : hi;
    if (next < lo) next = (GetStyle() & UDS_WRAP) ? hi : lo;
    // The position is set before the parent hears of it, so a handler that asks the spin gets the
    // new number.
    SetPos32(next);
    if (IsWindow(self)) scrollParent(this, !(GetStyle() & UDS_HORZ), SB_THUMBPOSITION, next);
    if (IsWindow(self)) scrollParent(this, !(GetStyle() & UDS_HORZ), SB_ENDSCROLL, next);
    return true;
}

// A Pick steps up for an index of zero or more and down for a negative one; a ClickControl steps
// up. The step counts as handled even if the parent refused it.
bool CSpinButtonCtrl::zynApplyStep(const ZynStep& s) {
    if (s.kind == ZynStepKind::Pick || s.kind == ZynStepKind::ClickControl) {
        zynStep(s.kind == ZynStepKind::Pick ? (s.index >= 0 ? 1 : -1) : 1);
        return true;
    }
    return CWnd::zynApplyStep(s);
}

// Progress.
namespace {
struct ProgressModel {
    int lower = 0;
    int upper = 100;
    int pos = 0;
    int step = 10;
};
}  // namespace

BOOL CProgressCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT nID) {
    return CreateEx(0, u"msctls_progress32", u"", style | WS_CHILD, rect, parent, nID);
}

// Both ends are given in the order they were set, so lower may be the greater one.
void CProgressCtrl::GetRange(int& lower, int& upper) const {
    ProgressModel& m = zynModel<ProgressModel>();
    lower = m.lower;
    upper = m.upper;
}

LRESULT CProgressCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    ProgressModel& m = zynModel<ProgressModel>();
    // Every change of position goes through here: it clamps to the range whichever way round that
    // is, repaints, and returns the former position, which the position messages pass on as their
    // answer.
    auto set = [&](int p) {
        int old = m.pos;
        m.pos = std::clamp(p, std::min(m.lower, m.upper), std::max(m.lower, m.upper));
        Invalidate();
        return old;
    };
    switch (message) {
    case PBM_SETRANGE: {
        // The former range must be packed before the fields are overwritten.
        LRESULT old = MAKELRESULT(static_cast<WORD>(m.lower), static_cast<WORD>(m.upper));
        // The cast to SHORT brings back the sign: a word of 0xFFF6 means -10, not 65526.
        m.lower = static_cast<SHORT>(LOWORD(static_cast<std::uintptr_t>(lParam)));
        m.upper = static_cast<SHORT>(HIWORD(static_cast<std::uintptr_t>(lParam)));
        set(m.pos);
        return old;
    }
    case PBM_SETRANGE32: {
        // The answer has just 16 bits for each end, so a former end of 70000 comes back as 4464.
        // PBM_GETRANGE gives an end whole.
        LRESULT old = MAKELRESULT(static_cast<WORD>(m.lower), static_cast<WORD>(m.upper));
        m.lower = static_cast<int>(static_cast<std::intptr_t>(wParam));
        m.upper = static_cast<int>(lParam);
        set(m.pos);
        return old;
    }
    case PBM_GETRANGE:
        return wParam ? m.lower : m.upper;
    case PBM_SETPOS:
        return set(static_cast<int>(static_cast<std::intptr_t>(wParam)));
    case PBM_DELTAPOS:
        // A negative amount moves back. Unlike PBM_STEPIT, this stops at the ends.
        return set(m.pos + static_cast<int>(static_cast<std::intptr_t>(wParam)));
    case PBM_SETSTEP: {
        int old = m.step;
        m.step = static_cast<int>(static_cast<std::intptr_t>(wParam));
        return old;
    }
    case PBM_STEPIT: {
        // Stepping past the end starts again from the beginning, as the platform's bar does.
        int next = m.pos + m.step;
        // From 95 in a range of 0 to 100, a step of 10 gives 105, and the 5 beyond the end become
        // position 5. Landing exactly on 100 stays there, and a negative step is merely clamped at
        // the low end.
        if (next > std::max(m.lower, m.upper)) next = std::min(m.lower, m.upper) + (next - std::max(m.lower, m.upper));
        return set(next);
    }
    case PBM_GETPOS:
        return m.pos;
    default:
        return CWnd::DefWindowProc(message, wParam, lParam);
    }
}

// Slider.
namespace {
// Positions are clamped between lower and the greater of the two ends. That keeps std::clamp's
// bounds in order, and a range whose upper end lies below its lower one holds the position at
// lower.
struct SliderModel {
    int lower = 0;
    int upper = 100;
    int pos = 0;
    int page = 20;
    int line = 1;
    std::vector<int> tics;
    // While the thumb is held: how far from its middle the mouse took it.
    bool dragging = false;
    // If the thumb's middle is at 60 and the press at 63, this is 3, and a mouse at 83 later
    // stands for place 80.
    int grab = 0;
};

// The channel's ends leave room for half the thumb and a little more.
constexpr int kSliderMargin = 8;

int sliderAlong(CWnd* slider) {
    CRect c;
    slider->GetClientRect(&c);
    return (slider->GetStyle() & TBS_VERT) ? c.Height() : c.Width();
}
}  // namespace

// Maps a value to the thumb's middle, in pixels along the channel. A slider 216 long has a span of
// 200, so 25 in a range of 0 to 100 lies at 8 + 50 = 58. The span and range are held at 1 or more
// to keep the division valid for tiny windows and empty ranges.
int zynSliderPlace(CWnd* slider, int value) {
    const int lower = static_cast<int>(slider->SendMessage(TBM_GETRANGEMIN));
    const int upper = static_cast<int>(slider->SendMessage(TBM_GETRANGEMAX));
    const int span = std::max(1, sliderAlong(slider) - 2 * kSliderMargin);
    const long range = std::max(1L, static_cast<long>(upper) - lower);
    return kSliderMargin + static_cast<int>((static_cast<long>(std::clamp(value, lower, std::max(lower, upper))) - lower) * span / range);
}

// The way back from zynSliderPlace, rounded to the nearest value by adding half the span. With the
// same 216 pixels and range, place 59 gives (51 * 100 + 100) / 200 = 26. Places beyond the channel
// give its end values, and an empty range gives lower.
int zynSliderValueAt(CWnd* slider, int place) {
    const int lower = static_cast<int>(slider->SendMessage(TBM_GETRANGEMIN));
    const int upper = static_cast<int>(slider->SendMessage(TBM_GETRANGEMAX));
    const long span = std::max(1, sliderAlong(slider) - 2 * kSliderMargin);
    const long range = std::max(0L, static_cast<long>(upper) - lower);
    const long offset = std::clamp<long>(place - kSliderMargin, 0, span);
    return lower + static_cast<int>((offset * range + span / 2) / span);
}

BOOL CSliderCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT nID) {
    return CreateEx(0, u"msctls_trackbar32", u"", style | WS_CHILD, rect, parent, nID);
}

LRESULT CSliderCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    SliderModel& m = zynModel<SliderModel>();
    int value = static_cast<int>(lParam);
    switch (message) {
    case TBM_GETPOS:
        return m.pos;
    case TBM_SETPOS:
        m.pos = std::clamp(value, m.lower, std::max(m.lower, m.upper));
        Invalidate();
        return 0;
    case TBM_GETRANGEMIN:
        return m.lower;
    case TBM_GETRANGEMAX:
        return m.upper;
    case TBM_SETRANGE:
        m.lower = static_cast<SHORT>(LOWORD(static_cast<std::uintptr_t>(lParam)));
        m.upper = static_cast<SHORT>(HIWORD(static_cast<std::uintptr_t>(lParam)));
        m.pos = std::clamp(m.pos, m.lower, std::max(m.lower, m.upper));
        return 0;
    case TBM_SETRANGEMIN:
        // Setting the ends one at a time may pass through a reversed range: going from 0..100 to
        // 200..300, the minimum comes first and puts the position at 200, where the new maximum
        // leaves it.
        m.lower = value;
        m.pos = std::clamp(m.pos, m.lower, std::max(m.lower, m.upper));
        return 0;
    case TBM_SETRANGEMAX:
        m.upper = value;
        m.pos = std::clamp(m.pos, m.lower, std::max(m.lower, m.upper));
        return 0;
    case TBM_SETPAGESIZE: {
        int old = m.page;
        m.page = value;
        return old;
    }
    case TBM_GETPAGESIZE:
        return m.page;
    case TBM_SETLINESIZE: {
        int old = m.line;
        m.line = value;
        return old;
    }
    case TBM_GETLINESIZE:
        return m.line;
    case TBM_SETTIC:
        // Ticks are checked against the range of this moment; a later change of range does not
        // drop those already stored.
        if (value < m.lower || value > m.upper) return FALSE;
        m.tics.push_back(value);
        return TRUE;
    case TBM_CLEARTICS:
        m.tics.clear();
        return 0;
    case WM_GETDLGCODE:
        // Asks the dialog's key handling to leave the arrow keys to the slider instead of moving
        // the focus with them.
        return DLGC_WANTARROWS;
    case WM_KEYDOWN: {
        int next = m.pos;
        // Set by each key that gets past the switch, since other keys return from it.
        UINT code;
        switch (wParam) {
        case VK_LEFT: case VK_UP: next -= m.line; code = TB_LINEUP; break;
        case VK_RIGHT: case VK_DOWN: next += m.line; code = TB_LINEDOWN; break;
        case VK_PRIOR: next -= m.page; code = TB_PAGEUP; break;
        case VK_NEXT: next += m.page; code = TB_PAGEDOWN; break;
        case VK_HOME: next = m.lower; code = TB_TOP; break;
        case VK_END: next = m.upper; code = TB_BOTTOM; break;
        default: return 0;
        }
        // The parent is told even when the clamp leaves the position where it was, for instance at
        // Home pressed twice.
        m.pos = std::clamp(next, m.lower, std::max(m.lower, m.upper));
        Invalidate();
        HWND self = m_hWnd;
        scrollParent(this, (GetStyle() & TBS_VERT) != 0, code, m.pos);
        if (IsWindow(self)) scrollParent(this, (GetStyle() & TBS_VERT) != 0, TB_ENDTRACK, m.pos);
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        const bool vertical = (GetStyle() & TBS_VERT) != 0;
        const CPoint p = zynPointFromLParam(lParam);
        const int along = vertical ? p.y : p.x;
        HWND self = m_hWnd;
        // Taking the focus runs other windows' handlers, which may destroy this one or change its
        // model; hence the check and the fresh fetch that follow.
        if (::GetFocus() != self) SetFocus();
        if (!IsWindow(self)) return 0;
        SliderModel& now = zynModel<SliderModel>();
        const int thumb = zynSliderPlace(this, now.pos);
        // A press on the thumb only begins a drag: the position stays, and the parent hears
        // nothing until a move changes the value.
        if (along >= thumb - kZynSliderThumbHalf && along <= thumb + kZynSliderThumbHalf) {
            now.dragging = true;
            now.grab = along - thumb;
            // The capture keeps the moves coming while the mouse is outside the slider, and its
            // loss is what ends the drag.
            SetCapture();
            return 0;
        }
        // Beside the thumb: a page toward the press.
        const bool before = along < thumb;
        now.pos = std::clamp(now.pos + (before ? -now.page : now.page), now.lower, std::max(now.lower, now.upper));
        Invalidate();
        // Copied so that the second message reports the same position whatever the handler of the
        // first one does.
        const int pos = now.pos;
        scrollParent(this, vertical, before ? TB_PAGEUP : TB_PAGEDOWN, pos);
        if (IsWindow(self)) scrollParent(this, vertical, TB_ENDTRACK, pos);
        return 0;
    }
    case WM_MOUSEMOVE: {
        if (!m.dragging) return CWnd::DefWindowProc(message, wParam, lParam);
        const CPoint p = zynPointFromLParam(lParam);
        // Taking off the grab distance keeps the thumb from jumping its middle to the mouse at the
        // first move.
        const int value = zynSliderValueAt(this, ((GetStyle() & TBS_VERT) ? p.y : p.x) - m.grab);
        // Several pixels can stand for one value, so moves that do not change it are not reported.
        if (value == m.pos) return 0;
        m.pos = value;
        Invalidate();
        scrollParent(this, (GetStyle() & TBS_VERT) != 0, TB_THUMBTRACK, value);
        return 0;
    }
    case WM_LBUTTONUP:
        if (!m.dragging) return CWnd::DefWindowProc(message, wParam, lParam);
        // Releasing the capture brings WM_CAPTURECHANGED, which finishes the drag. The flag must
        // still be set then, or that case would pass the message on and the parent would never
        // hear of the end.
        ReleaseCapture();
        return 0;
    case WM_CAPTURECHANGED: {
        // Let go (or the mouse taken away): the thumb stays where it is, told as a drag's end.
        if (!m.dragging) return CWnd::DefWindowProc(message, wParam, lParam);
        // Cleared before the parent is told, so that another capture change during its handler
        // does not report the end twice.
        m.dragging = false;
        const int pos = m.pos;
        HWND self = m_hWnd;
        scrollParent(this, (GetStyle() & TBS_VERT) != 0, TB_THUMBPOSITION, pos);
        if (IsWindow(self)) scrollParent(this, (GetStyle() & TBS_VERT) != 0, TB_ENDTRACK, pos);
        return 0;
    }
    default:
        return CWnd::DefWindowProc(message, wParam, lParam);
    }
}

// Plays a whole drag in one call, with the codes a parent sees from the mouse: track, final
// position, end. The clamped position is copied first, so all three messages carry the same
// number.
void CSliderCtrl::zynDragTo(int pos) {
    ZynDispatchScope scope;
    HWND self = m_hWnd;
    SliderModel& m = zynModel<SliderModel>();
    m.pos = std::clamp(pos, m.lower, std::max(m.lower, m.upper));
    int now = m.pos;
    bool vertical = (GetStyle() & TBS_VERT) != 0;
    Invalidate();
    scrollParent(this, vertical, TB_THUMBTRACK, now);
    if (IsWindow(self)) scrollParent(this, vertical, TB_THUMBPOSITION, now);
    if (IsWindow(self)) scrollParent(this, vertical, TB_ENDTRACK, now);
}

bool CSliderCtrl::zynApplyStep(const ZynStep& s) {
    if (s.kind == ZynStepKind::Pick) {
        zynDragTo(s.index);
        return true;
    }
    return CWnd::zynApplyStep(s);
}

// Animation.
namespace {

// The timer that steps a playing clip.
constexpr UINT_PTR kAnimationTimer = 0x414E;

// An empty opened means that no clip is open, and ACM_PLAY relies on that. A resource leaves
// frames at 0 while opened is set.
struct AnimateModel {
    CString opened;
    bool playing = false;
    UINT frames = 0;
    // The decoded frames of an uncompressed clip (none for another one), the frame shown and
    // the play's range and repeats left (-1: for ever).
    std::vector<ZynRaster> pictures;
    // Counts on through the clip even when there are no decoded pictures to show.
    UINT shown = 0;
    UINT from = 0, to = 0;
    int repeatsLeft = 0;
    UINT msPerFrame = 100;
};

// Built byte by byte, so neither alignment nor the machine's byte order matters: 10 27 00 00 gives
// 10000. Each byte is widened first because shifting a high byte by 24 could overflow an int.
std::uint32_t le32(const unsigned char* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

// When readAvi returns, pictures is either empty or holds exactly one picture for each frame.
struct AviClip {
    UINT frames = 0;
    UINT msPerFrame = 100;
    std::vector<ZynRaster> pictures;
};

// The chunks of a RIFF list's body (from `at` to `end`): calls visit(fourcc, body, size) for
// each whole chunk, and stops early when visit answers false.
template <class Visit>
void forEachChunk(const unsigned char* data, std::size_t at, std::size_t end, Visit visit) {
    while (at + 8 <= end) {
        const std::size_t size = le32(data + at + 4);
        // Compared by subtraction, so a huge size in the file cannot wrap the sum; a chunk that
        // runs past the end finishes the walk.
        if (size > end - at - 8) return;
        if (!visit(data + at, at + 8, size)) return;
        // Chunks are padded to an even length: a body of 5 bytes moves on by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
}

// A RIFF AVI file: its frame count and frame time from the main header (avih in the hdrl
// list) and, for an uncompressed video stream, its frames (the movi list's "##db" and
// "##dc" chunks). False for any other file.
bool readAvi(const CString& path, AviClip& clip) {
    // Reset first, so that a failure leaves nothing of an earlier clip.
    clip = AviClip();
    std::FILE* f = std::fopen(zynUtf16ToNameBytes(path.GetString()).c_str(), "rb");
    if (!f) return false;
    // An animation control's clip is small: frames past this many bytes are not decoded, and
    // decoding stops before the frames' pixels pass kMaxPixels.
    constexpr std::size_t kMaxBytes = 16u << 20;
    constexpr std::size_t kMaxPixels = 8u << 20;
    std::vector<unsigned char> file;
    if (std::fseek(f, 0, SEEK_END) == 0) {
        // A failed ftell gives -1 and so an empty buffer, which is then refused as not being an
        // AVI. In a file over the byte limit, a movi list reaching past the cut is no whole chunk,
        // so the clip opens without pictures.
        const long size = std::ftell(f);
        file.resize(size > 0 ? std::min<std::size_t>(std::size_t(size), kMaxBytes) : 0);
    }
    std::rewind(f);
    // All later bounds use the count really read, not the size asked for.
    const std::size_t n = file.empty() ? 0 : std::fread(file.data(), 1, file.size(), f);
    std::fclose(f);
    const unsigned char* data = file.data();
    if (n < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "AVI ", 4) != 0) return false;
    bool header = false;
    ZynDibFormat format;
    bool decodable = false;
    forEachChunk(data, 12, n, [&](const unsigned char* id, std::size_t body, std::size_t size) {
        // A list's body starts with its four-byte type, so its own chunks begin at body + 4.
        if (std::memcmp(id, "LIST", 4) != 0 || size < 4) return true;
        if (std::memcmp(data + body, "hdrl", 4) == 0) {
            forEachChunk(data, body + 4, body + size, [&](const unsigned char* in, std::size_t inner, std::size_t length) {
                // The fields used lie at offset 0 and at 16 to 19, hence the 20 bytes.
                if (std::memcmp(in, "avih", 4) == 0 && length >= 20) {
                    header = true;
                    clip.frames = le32(data + inner + 16);
                    // The header gives microseconds: 66667 becomes 66 ms, and a time of 0 is
                    // raised to 10 ms.
                    clip.msPerFrame = std::clamp<UINT>(le32(data + inner) / 1000, 10, 10000);
                } else if (std::memcmp(in, "LIST", 4) == 0 && length >= 4 && std::memcmp(data + inner, "strl", 4) == 0) {
                    // The first stream's format: a BITMAPINFOHEADER for a video stream.
                    forEachChunk(data, inner + 4, inner + length, [&](const unsigned char* s, std::size_t sb, std::size_t sl) {
                        if (std::memcmp(s, "strf", 4) != 0) return true;
                        decodable = zynReadDibFormat(data + sb, sl, format);
                        return false;
                    });
                }
                return true;
            });
            return true;
        }
        // The frames need the count and the format from the hdrl list, so a movi list that comes
        // before it is passed over.
        if (header && decodable && std::memcmp(data + body, "movi", 4) == 0) {
            forEachChunk(data, body + 4, body + size, [&](const unsigned char* in, std::size_t inner, std::size_t length) {
                if (clip.pictures.size() >= clip.frames) return false;
                // At 320 by 240 a frame is 76800 pixels, so 109 frames fit. A clip of 110 stops
                // here and, being incomplete, ends up with no pictures at all.
                if ((clip.pictures.size() + 1) * std::size_t(format.width) * std::size_t(format.height) > kMaxPixels) return false;
                if (in[2] == 'd' && (in[3] == 'b' || in[3] == 'c')) {
                    ZynRaster picture;
                    // Stopping at a bad frame leaves the count short, which clears the pictures
                    // below.
                    if (!zynDecodeDibPixels(format, format.height, data + inner, length, picture)) return false;
                    clip.pictures.push_back(std::move(picture));
                }
                return true;
            });
            return false;
        }
        return true;
    });
    // Frames that could not all be decoded are not shown at all.
    if (clip.pictures.size() != clip.frames) clip.pictures.clear();
    // The main header alone decides success, so a clip with no decodable frames still opens and
    // can be played, without a picture.
    return header;
}
}  // namespace

BOOL CAnimateCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT nID) {
    return CreateEx(0, u"SysAnimate32", u"", style | WS_CHILD, rect, parent, nID);
}

CString CAnimateCtrl::zynOpened() const { return zynModel<AnimateModel>().opened; }
UINT CAnimateCtrl::zynFrameCount() const { return zynModel<AnimateModel>().frames; }
bool CAnimateCtrl::zynPlaying() const { return zynModel<AnimateModel>().playing; }
UINT CAnimateCtrl::zynShownFrame() const { return zynModel<AnimateModel>().shown; }
// The pointer leads into the model's own vector and holds only until ACM_OPEN clears it. Null
// means that the shown frame has no decoded picture.
const ZynRaster* CAnimateCtrl::zynFramePicture() const {
    const AnimateModel& m = zynModel<AnimateModel>();
    return m.shown < m.pictures.size() ? &m.pictures[m.shown] : nullptr;
}

LRESULT CAnimateCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    AnimateModel& m = zynModel<AnimateModel>();
    auto notify = [&](UINT code) {
        if (CWnd* parent = GetParent())
            parent->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID()), static_cast<WORD>(code)), reinterpret_cast<LPARAM>(m_hWnd));
    };
    switch (message) {
    case ACM_OPEN: {
        HWND self = m_hWnd;
        if (m.playing) {
            // Cleared before the parent is told, so an ACM_STOP sent from its handler does not
            // report a second stop.
            m.playing = false;
            KillTimer(kAnimationTimer);
            notify(ACN_STOP);
            if (!IsWindow(self)) return FALSE;
        }
        AnimateModel& again = zynModel<AnimateModel>();
        // The old clip goes before the new one is tried, so a failed open leaves the control with
        // nothing open. A null lParam uses this as the way to close a clip.
        again.opened.Empty();
        again.frames = 0;
        again.pictures.clear();
        again.shown = 0;
        Invalidate();
        if (!lParam) return TRUE;
        // A small number names a resource; anything else is a file name, which opens only
        // when it is an AVI. The first frame shows.
        if (static_cast<std::uintptr_t>(lParam) < 0x10000) {
            again.opened.Format(u"#%u", static_cast<UINT>(lParam));
        } else {
            CString path = reinterpret_cast<LPCTSTR>(lParam);
            AviClip clip;
            if (!readAvi(path, clip)) return FALSE;
            again.opened = path;
            again.frames = clip.frames;
            again.msPerFrame = clip.msPerFrame;
            again.pictures = std::move(clip.pictures);
        }
        // Plays from frame 0 to the last one, for ever.
        if (GetStyle() & ACS_AUTOPLAY) SendMessage(ACM_PLAY, static_cast<WPARAM>(-1), MAKELPARAM(0, 0xFFFF));
        return TRUE;
    }
    case ACM_PLAY: {
        if (m.opened.IsEmpty()) return FALSE;
        // From and to (0xFFFF: the last frame) and the repeats (-1: for ever, 0: none).
        const UINT last = m.frames ? m.frames - 1 : 0;
        // Both ends are held within the clip: with 10 frames, 3 to 20 becomes 3 to 9, and an end
        // before the start becomes the start.
        m.from = std::min<UINT>(LOWORD(lParam), last);
        m.to = HIWORD(lParam) == 0xFFFF ? last : std::clamp<UINT>(HIWORD(lParam), m.from, last);
        m.repeatsLeft = static_cast<int>(wParam) < 0 ? -1 : static_cast<int>(wParam);
        if (m.repeatsLeft == 0) return TRUE;
        m.shown = m.from;
        Invalidate();
        // A clip of one frame, or one with no known count, gets no timer; it counts as playing
        // until it is stopped or another clip is opened.
        if (m.frames > 1) SetTimer(kAnimationTimer, m.msPerFrame);
        // Playing again during a play restarts the range without a second ACN_START.
        if (!m.playing) {
            m.playing = true;
            notify(ACN_START);
        }
        return TRUE;
    }
    case WM_TIMER:
        if (wParam != kAnimationTimer) break;
        if (!m.playing) {
            KillTimer(kAnimationTimer);
            return 0;
        }
        // The next frame; past the range's end, the next repeat or the end of the play.
        if (m.shown < m.to) {
            ++m.shown;
        } else if (m.repeatsLeft < 0 || --m.repeatsLeft > 0) {
            // The counter drops at the end of each pass: with 2 repeats the first pass leaves 1
            // and starts over, the second leaves 0 and stops on the last frame. A negative count
            // is never decremented.
            m.shown = m.from;
        } else {
            KillTimer(kAnimationTimer);
            // The timer and flag are settled before the notice, so the parent's handler can open
            // or play a clip at once; nothing here touches the model after it.
            m.playing = false;
            notify(ACN_STOP);
            return 0;
        }
        Invalidate();
        return 0;
    case ACM_STOP:
        if (m.playing) {
            m.playing = false;
            KillTimer(kAnimationTimer);
            notify(ACN_STOP);
        }
        return TRUE;
    default:
        break;
    }
    return CWnd::DefWindowProc(message, wParam, lParam);
}

// Tool tips.
namespace {
struct ToolTipModel {
    std::vector<ZynToolTipTool> tools;
    bool active = true;
    int relayed = 0;
    int maxWidth = -1;
    UINT delay = 500;
};
}  // namespace

BOOL CToolTipCtrl::Create(CWnd* parent, DWORD style) {
    return CreateEx(WS_EX_TOPMOST, u"tooltips_class32", u"", WS_POPUP | style, CRect(0, 0, 0, 0), parent, 0);
}

// Without an id the window's handle serves as one and the flag says so; findTool builds its key
// the same way. The rectangle is fixed now: without one it is the client area at this moment,
// which does not follow a later resize.
BOOL CToolTipCtrl::AddTool(CWnd* wnd, LPCTSTR text, LPCRECT rect, UINT_PTR id) {
    if (!m_hWnd || !wnd) return FALSE;
    ZynToolTipTool t;
    t.window = wnd->m_hWnd;
    t.id = id ? id : reinterpret_cast<UINT_PTR>(wnd->m_hWnd);
    t.flags = id ? 0 : TTF_IDISHWND;
    if (text) t.text = text;
    if (rect) t.rect = *rect;
    else wnd->GetClientRect(&t.rect);
    // Duplicates are not looked for. If the same window and id are added twice, lookups find the
    // first, and deleting it uncovers the second.
    zynModel<ToolTipModel>().tools.push_back(t);
    return TRUE;
}

BOOL CToolTipCtrl::AddTool(CWnd* wnd, UINT textId, LPCRECT rect, UINT_PTR id) {
    CString text = ZynResources::getString(textId);
    return AddTool(wnd, text, rect, id);
}

namespace {
// Both window and id must match, so two windows may use the same id. The pointer leads into the
// vector and is good only until a tool is added or removed.
ZynToolTipTool* findTool(std::vector<ZynToolTipTool>& tools, CWnd* wnd, UINT_PTR id) {
    if (!wnd) return nullptr;
    UINT_PTR key = id ? id : reinterpret_cast<UINT_PTR>(wnd->m_hWnd);
    for (ZynToolTipTool& t : tools)
        if (t.window == wnd->m_hWnd && t.id == key) return &t;
    return nullptr;
}
}  // namespace

void CToolTipCtrl::DelTool(CWnd* wnd, UINT_PTR id) {
    auto& tools = zynModel<ToolTipModel>().tools;
    // The distance from the vector's start is the tool's index. A tool that is not found is
    // quietly ignored.
    if (ZynToolTipTool* t = findTool(tools, wnd, id)) tools.erase(tools.begin() + (t - tools.data()));
}

void CToolTipCtrl::UpdateTipText(LPCTSTR text, CWnd* wnd, UINT_PTR id) {
    // A null text empties the tip but keeps the tool.
    if (ZynToolTipTool* t = findTool(zynModel<ToolTipModel>().tools, wnd, id)) t->text = text ? CString(text) : CString();
}

void CToolTipCtrl::GetText(CString& out, CWnd* wnd, UINT_PTR id) const {
    ZynToolTipTool* t = findTool(zynModel<ToolTipModel>().tools, wnd, id);
    // An unknown tool empties the caller's string rather than leaving its old text.
    out = t ? t->text : CString();
}

// Before the window is made the count is 0, without asking for the model.
int CToolTipCtrl::GetToolCount() const { return m_hWnd ? static_cast<int>(zynModel<ToolTipModel>().tools.size()) : 0; }
void CToolTipCtrl::Activate(BOOL active) { zynModel<ToolTipModel>().active = active != FALSE; }
// Only counts the relayed messages; the message itself is not read.
void CToolTipCtrl::RelayEvent(LPMSG) { ++zynModel<ToolTipModel>().relayed; }
void CToolTipCtrl::SetMaxTipWidth(int width) { zynModel<ToolTipModel>().maxWidth = width; }
void CToolTipCtrl::SetDelayTime(UINT delay) { zynModel<ToolTipModel>().delay = delay; }
// This is the live list, not a copy, so AddTool and DelTool change it under whoever holds the
// reference.
const std::vector<ZynToolTipTool>& CToolTipCtrl::zynTools() const { return zynModel<ToolTipModel>().tools; }
bool CToolTipCtrl::zynActive() const { return zynModel<ToolTipModel>().active; }
int CToolTipCtrl::zynRelayed() const { return zynModel<ToolTipModel>().relayed; }
