// Input state of the headless window layer: focus and the active window, mouse capture,
// the key-state table (updated as input messages are taken from the queue), the cursor
// and its position, timers on the simulated clock, the caret and keyboard layouts.
#include "platform/windows/Input.h"

#include "platform/windows/Services.h"
#include "platform/windows/ClockListener.h"
#include "platform/windows/WindowRecord.h"

#include <array>
#include <map>

namespace {

struct Timer {
    // The period in milliseconds; due is the tick at which the next WM_TIMER is posted.
    UINT elapse = 0;
    DWORD due = 0;
    void (*proc)(HWND, UINT, UINT_PTR, DWORD) = nullptr;
    // True from the posting of a WM_TIMER until it is taken from the queue, so a slow reader finds
    // one message per timer and not a backlog.
    bool pending = false;
};

// All input state sits in this one value, so resetInput can replace it whole.
struct InputState {
    HWND focus = nullptr;
    HWND active = nullptr;
    HWND capture = nullptr;
    std::array<BYTE, 256> keys{};
    CPoint cursorPos;
    HCURSOR cursor = nullptr;
    // Keyed by window index and timer id, so two windows may use the same id; index 0 holds timers
    // without a window.
    std::map<std::pair<std::uintptr_t, UINT_PTR>, Timer> timers;
    ZynCaretState caret;
    HKL layout = nullptr;
    CArray<HKL> activations;
};

InputState& input() {
    static InputState s;
    return s;
}

// Unsigned subtraction keeps this right when the tick count wraps: now 5 and due 0xFFFFFFFB differ
// by 10, so it is due, while due = now + 1 gives 0xFFFFFFFF and is not. It holds while the two lie
// less than 2^31 apart.
bool isDue(DWORD now, DWORD due) { return static_cast<DWORD>(now - due) < 0x80000000u; }

void onClock() { ZynWindows::postDueTimers(); }

}  // namespace

namespace ZynWindows {

void postDueTimers() {
    DWORD now = GetTickCount();
    for (auto& [key, t] : input().timers) {
        if (t.pending || !isDue(now, t.due)) continue;
        t.pending = true;
        // Counted from now and not from the old due time, so missed periods are not made up. With
        // elapse 100 and due 100, a clock that jumps to 350 posts one message and sets due to 450.
        t.due = now + t.elapse;
        HWND hwnd = zynHandleFromIndex<HWND>(key.first);
        // postRaw does not wake timers; a post that did would come back into this loop.
        postRaw(hwnd, WM_TIMER, key.second, reinterpret_cast<LPARAM>(t.proc));
    }
}

// Lets the timer post again once its message has left the queue. The timer may have been killed
// meanwhile, so a missing entry is normal.
void timerTaken(HWND hwnd, UINT_PTR id) {
    auto it = input().timers.find({zynIndexFromHandle(hwnd), id});
    if (it != input().timers.end()) it->second.pending = false;
}

void noteInputTaken(const MSG& m) {
    auto& k = input().keys;
    // Bit 0x80 means down, bit 0x01 is the toggle. From 0x00, press gives 0x81, release 0x01, the
    // next press 0x80 and release 0x00.
    auto set = [&](UINT vk, bool down) {
        if (down) {
            // The low bit toggles on each press, as Caps Lock's does.
            k[vk & 0xff] = static_cast<BYTE>(0x80 | ((k[vk & 0xff] & 1) ^ 1));
        } else {
            k[vk & 0xff] &= 0x01;
        }
    };
    switch (m.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        set(static_cast<UINT>(m.wParam), true);
        break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        set(static_cast<UINT>(m.wParam), false);
        break;
    case WM_LBUTTONDOWN:
    // The second press of a double-click arrives as its own message and must count as a press, or
    // the button would read as up while held.
    case WM_LBUTTONDBLCLK:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
        set(VK_LBUTTON, true);
        break;
    case WM_LBUTTONUP:
    case WM_NCLBUTTONUP:
        set(VK_LBUTTON, false);
        break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
        set(VK_RBUTTON, true);
        break;
    case WM_RBUTTONUP:
        set(VK_RBUTTON, false);
        break;
    case WM_MBUTTONDOWN:
        set(VK_MBUTTON, true);
        break;
    case WM_MBUTTONUP:
        set(VK_MBUTTON, false);
        break;
    default:
        break;
    }
}

// Removes each reference to the window without sending focus, activation or capture messages.
void forgetInput(HWND hwnd) {
    InputState& s = input();
    if (s.focus == hwnd) s.focus = nullptr;
    if (s.active == hwnd) s.active = nullptr;
    if (s.capture == hwnd) s.capture = nullptr;
    if (s.caret.owner == hwnd) s.caret = ZynCaretState();
    for (auto it = s.timers.begin(); it != s.timers.end();) {
        // erase answers the next position; advancing the erased iterator would be invalid.
        if (it->first.first == zynIndexFromHandle(hwnd)) it = s.timers.erase(it);
        else ++it;
    }
}

void resetInput() {
    input() = InputState();
    ZynPlatform::setClockListener(&onClock);
}

}  // namespace ZynWindows

HWND GetFocus() { return input().focus; }

// Works in the order activate, store the new focus, WM_KILLFOCUS, WM_SETFOCUS. Handlers run inside
// each SendMessage and may move the focus themselves, so the state is checked again after them.
// Answers the former focus, or null when the window is unknown or being destroyed. A null hwnd
// clears the focus and leaves the active window alone.
HWND SetFocus(HWND hwnd) {
    InputState& s = input();
    HWND old = s.focus;
    if (hwnd == old) return old;
    if (hwnd) {
        ZynWindow* w = ZynWindows::find(hwnd);
        if (!w || w->destroying) return nullptr;
        // Focusing a window activates its top-level window first.
        ZynWindow* top = w;
        while (top->isChild() && top->parent && top->parent != ZynWindows::desktop()) top = top->parent;
        if (s.active != top->hwnd) {
            if (CWnd* t = CWnd::FromHandle(top->hwnd)) {
                HWND prevActive = s.active;
                // Stored before the messages go out, so a handler that asks for the active window
                // sees the new one.
                s.active = top->hwnd;
                if (prevActive) ::SendMessage(prevActive, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(top->hwnd));
                (void)t;
                ::SendMessage(top->hwnd, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(prevActive));
            }
        }
        if (s.focus != old) return old;  // the activation moved the focus already
    }
    s.focus = hwnd;
    // The old window is looked up again because an activation handler may have destroyed it.
    if (old && ZynWindows::find(old)) ::SendMessage(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    // A WM_KILLFOCUS handler chose another window, so this one must not be told that it has the
    // focus.
    if (s.focus != hwnd) return old;
    if (hwnd) ::SendMessage(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    return old;
}

CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
CWnd* CWnd::GetFocus() { return FromHandle(::GetFocus()); }

CWnd* CWnd::GetActiveWindow() { return FromHandle(input().active); }

CWnd* CWnd::SetActiveWindow() {
    InputState& s = input();
    ZynWindow* w = ZynWindows::find(m_hWnd);
    if (!w) return nullptr;
    while (w->isChild() && w->parent && w->parent != ZynWindows::desktop()) w = w->parent;
    HWND old = s.active;
    if (old == w->hwnd) return FromHandle(old);
    s.active = w->hwnd;
    if (old) ::SendMessage(old, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(w->hwnd));
    ::SendMessage(w->hwnd, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(old));
    ZynWindow* focus = ZynWindows::find(s.focus);
    // Looked up afresh, since the handlers may have destroyed the window or activated another.
    // Focus moves only when it is not already inside the active window; SetFocus then finds that
    // window active and sends no second WM_ACTIVATE.
    if ((w = ZynWindows::find(s.active)) && (!focus || !ZynWindows::isAncestorOf(w, focus))) ::SetFocus(w->hwnd);
    return FromHandle(old);
}

HWND GetCapture() { return input().capture; }

HWND SetCapture(HWND hwnd) {
    InputState& s = input();
    HWND old = s.capture;
    // An unknown window changes nothing and the current holder is answered; a null hwnd passes and
    // releases the capture.
    if (hwnd && !ZynWindows::find(hwnd)) return old;
    s.capture = hwnd;
    if (old && old != hwnd && ZynWindows::find(old))
        ::SendMessage(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
    return old;
}

BOOL ReleaseCapture() {
    HWND old = input().capture;
    // Cleared before the message, so a WM_CAPTURECHANGED handler already sees no capture.
    input().capture = nullptr;
    if (old && ZynWindows::find(old)) ::SendMessage(old, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

CWnd* CWnd::SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }
CWnd* CWnd::GetCapture() { return FromHandle(::GetCapture()); }

SHORT GetKeyState(int vk) {
    BYTE b = input().keys[static_cast<size_t>(vk) & 0xff];
    // Bit 0x80 becomes the sign bit, so callers can test for < 0: 0x81 gives 0x8001, down and
    // toggled.
    return static_cast<SHORT>(((b & 0x80) ? 0x8000 : 0) | (b & 1));
}

SHORT GetAsyncKeyState(int vk) { return GetKeyState(vk); }

void zynSetKeyDown(UINT vk, bool down) {
    BYTE& b = input().keys[vk & 0xff];
    // Unlike a key message, this leaves the toggle bit alone: 0x01 becomes 0x81 when pressed and
    // 0x01 again when released.
    b = static_cast<BYTE>(down ? (b | 0x80) : (b & 0x01));
}

BOOL GetCursorPos(LPPOINT p) {
    if (!p) return FALSE;
    *p = input().cursorPos;
    return TRUE;
}

BOOL SetCursorPos(int x, int y) {
    input().cursorPos = CPoint(x, y);
    return TRUE;
}

HCURSOR SetCursor(HCURSOR cursor) {
    HCURSOR old = input().cursor;
    input().cursor = cursor;
    return old;
}

HCURSOR GetCursor() { return input().cursor; }

UINT GetDoubleClickTime() { return 500; }

// Cursor and icon handles carry the id they were loaded with, tagged so that a null id
// stays distinct from the null handle.
HCURSOR LoadCursor(HINSTANCE, UINT_PTR id) { return zynHandleFromIndex<HCURSOR>(id | (UINT_PTR{1} << 30)); }
HICON LoadIcon(HINSTANCE, UINT_PTR id) { return zynHandleFromIndex<HICON>(id | (UINT_PTR{1} << 30)); }
HCURSOR AfxLoadCursor(UINT id) { return LoadCursor(nullptr, id); }
// Clears the tag bit that LoadCursor sets, so id 5 goes to 0x40000005 and back to 5. An id must
// not use bit 30 itself.
UINT_PTR zynCursorId(HCURSOR cursor) { return zynIndexFromHandle(cursor) & ~(UINT_PTR{1} << 30); }

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, void (*proc)(HWND, UINT, UINT_PTR, DWORD)) {
    if (hwnd && !ZynWindows::find(hwnd)) return 0;
    ZynPlatform::setClockListener(&onClock);
    // Creates the timer or reuses the one with this key. pending is left as it is, so a message
    // still queued holds back the next one until it is taken.
    Timer& t = input().timers[{zynIndexFromHandle(hwnd), id}];
    // At least 1, since a period of 0 would be due again at once on each clock notice.
    t.elapse = std::max<UINT>(elapse, 1);
    t.due = GetTickCount() + t.elapse;
    t.proc = proc;
    // A timer set again starts over; a WM_TIMER already queued stays queued.
    return id ? id : 1;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
    auto it = input().timers.find({zynIndexFromHandle(hwnd), id});
    if (it == input().timers.end()) return FALSE;
    input().timers.erase(it);
    // Without this, a WM_TIMER posted earlier would still reach the window after the timer is
    // gone.
    ZynWindows::dropQueued(hwnd, WM_TIMER, id);
    return TRUE;
}

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapse, void (*proc)(HWND, UINT, UINT_PTR, DWORD)) {
    return m_hWnd ? ::SetTimer(m_hWnd, id, elapse, proc) : 0;
}

BOOL CWnd::KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }

// The caret.
const ZynCaretState& zynCaret() { return input().caret; }

void CWnd::CreateCaret(CBitmap* bitmap) {
    ZynCaretState c;
    c.owner = m_hWnd;
    c.bitmap = bitmap;
    // A new caret starts hidden once, so it needs one ShowCaret to appear. It replaces any former
    // caret, position included.
    c.hideCount = 1;
    input().caret = c;
}

void CWnd::CreateSolidCaret(int width, int height) {
    ZynCaretState c;
    c.owner = m_hWnd;
    c.size = CSize(width, height);
    c.hideCount = 1;
    input().caret = c;
}

void CWnd::CreateGrayCaret(int width, int height) {
    CreateSolidCaret(width, height);
    // Set afterwards, because CreateSolidCaret replaces the whole state.
    input().caret.gray = true;
}

void CWnd::SetCaretPos(POINT point) {
    if (input().caret.owner) input().caret.pos = point;
}

CPoint CWnd::GetCaretPos() { return input().caret.pos; }

void CWnd::ShowCaret() {
    ZynCaretState& c = input().caret;
    // Stops at 0, so extra calls are not saved up, but two hides need two shows. A window that
    // does not own the caret changes nothing.
    if (c.owner == m_hWnd && c.hideCount > 0) --c.hideCount;
}

void CWnd::HideCaret() {
    ZynCaretState& c = input().caret;
    if (c.owner == m_hWnd) ++c.hideCount;
}

BOOL DestroyCaret() {
    input().caret = ZynCaretState();
    return TRUE;
}

// Keyboard layouts: a layout id in hexadecimal names the handle; activation is recorded.
HKL LoadKeyboardLayout(LPCTSTR klid, UINT flags) {
    if (!klid) return nullptr;
    CString text(klid);
    unsigned long value = 0;
    for (int i = 0; i < text.GetLength(); ++i) {
        char16_t ch = text[i];
        int digit = ch >= u'0' && ch <= u'9' ? ch - u'0' : ch >= u'a' && ch <= u'f' ? ch - u'a' + 10 : ch >= u'A' && ch <= u'F' ? ch - u'A' + 10 : -1;
        // At most 8 digits, which keeps the value within 32 bits; any other character refuses the
        // whole text.
        if (digit < 0 || i >= 8) return nullptr;
        value = value * 16 + static_cast<unsigned long>(digit);
    }
    if (value == 0) return nullptr;
    unsigned long language = value & 0xffff;
    // The low word fills both halves: "00000409" gives 0x04090409, and "00010409" gives the same
    // handle because its high word is dropped.
    HKL hkl = zynHandleFromIndex<HKL>((language << 16) | language);
    if (flags & KLF_ACTIVATE) ActivateKeyboardLayout(hkl, flags);
    return hkl;
}

HKL ActivateKeyboardLayout(HKL hkl, UINT) {
    HKL old = input().layout;
    if (!hkl) return nullptr;
    input().layout = hkl;
    // Activating the current layout again is recorded too, and the focus window is told again.
    input().activations.Add(hkl);
    if (HWND f = input().focus) ::SendMessage(f, WM_INPUTLANGCHANGE, 0, reinterpret_cast<LPARAM>(hkl));
    // With no layout activated before, answers the same default that GetKeyboardLayout reports;
    // the two values must stay equal.
    return old ? old : zynHandleFromIndex<HKL>(0x04110411);
}

HKL GetKeyboardLayout(DWORD) { return input().layout ? input().layout : zynHandleFromIndex<HKL>(0x04110411); }

const CArray<HKL>& zynKeyboardActivations() { return input().activations; }
