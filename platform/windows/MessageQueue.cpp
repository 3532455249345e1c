// The posted-message queue: PostMessage, PeekMessage, GetMessage, TranslateMessage and
// DispatchMessage, the pre-translation walk, registered messages, mouse input with
// double-clicks for classes that ask for them (on a window's own scroll bar, the frame's
// WM_NC* messages with the screen point), and the pump tests and modal loops use.
#include "platform/windows/Input.h"
#include "platform/windows/Services.h"
#include "platform/windows/WindowRecord.h"

#include <cstdlib>
#include <deque>

namespace {

// The quit request is a flag beside the deque, not a message in it, so PeekMessage can report it
// only once no queued message matches the caller's filter.
struct Queue {
    std::deque<MSG> messages;
    bool quit = false;
    int quitCode = 0;
    // The last button press, for double-clicks.
    UINT lastDown = 0;
    // Cleared by forgetQueued along with the window's messages, so a later press cannot pair with
    // one on a forgotten window.
    HWND lastDownWindow = nullptr;
    DWORD lastDownTime = 0;
    CPoint lastDownPoint;
    // Keeps a third quick press from pairing with the second: four quick presses read as down,
    // double, down, double.
    bool lastWasDouble = false;
};

Queue& queue() {
    static Queue q;
    return q;
}

// Upper-cased name to message number. Entries are never removed, because RegisterWindowMessage
// derives the next number from the size of the map.
std::map<CString, UINT>& registered() {
    static std::map<CString, UINT> m;
    return m;
}

// A filter window also lets through the messages of its descendants. If either window can no
// longer be found, the message does not match.
bool matches(const MSG& m, HWND hwnd, UINT first, UINT last) {
    if (hwnd && m.hwnd != hwnd) {
        ZynWindow* w = ZynWindows::find(m.hwnd);
        ZynWindow* filter = ZynWindows::find(hwnd);
        if (!w || !filter || !ZynWindows::isAncestorOf(filter, w)) return false;
    }
    // Zero for both ends means no range at all; otherwise both ends are included.
    if (first == 0 && last == 0) return true;
    return m.message >= first && m.message <= last;
}

bool isMouseMessage(UINT m) { return m >= WM_MOUSEFIRST && m <= WM_MOUSELAST; }

// What the window under the mouse hears before the mouse message itself.
void announceMouse(const MSG& m) {
    // Under capture the mouse goes to the capture window wherever it is, so neither a hit test nor
    // a cursor message is sent.
    if (::GetCapture() || !ZynWindows::find(m.hwnd)) return;
    if (m.message != WM_MOUSEMOVE && m.message != WM_LBUTTONDOWN && m.message != WM_RBUTTONDOWN &&
        m.message != WM_MBUTTONDOWN && m.message != WM_LBUTTONDBLCLK && m.message != WM_RBUTTONDBLCLK)
        return;
    // The hit code goes on in the low word of the WM_SETCURSOR lParam, with the mouse message in
    // the high word. Both messages are sent, not posted, so their handlers have run before
    // PeekMessage returns.
    LRESULT hit = ::SendMessage(m.hwnd, WM_NCHITTEST, 0, zynPointToLParam(m.pt));
    ::SendMessage(m.hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(m.hwnd), MAKELPARAM(static_cast<WORD>(hit), static_cast<WORD>(m.message)));
}

}  // namespace

namespace ZynWindows {

// Queues without checking the window; PostMessage makes that check first. The time and the cursor
// position are those of posting, not of reading.
void postRaw(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG m;
    m.hwnd = hwnd;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = GetTickCount();
    GetCursorPos(&m.pt);
    queue().messages.push_back(m);
}

// The lParam is not compared, so messages that differ only there all go.
void dropQueued(HWND hwnd, UINT message, WPARAM wParam) {
    auto& q = queue().messages;
    for (auto it = q.begin(); it != q.end();) {
        if (it->hwnd == hwnd && it->message == message && it->wParam == wParam) it = q.erase(it);
        else ++it;
    }
}

void forgetQueued(HWND hwnd) {
    auto& q = queue().messages;
    for (auto it = q.begin(); it != q.end();) {
        if (it->hwnd == hwnd) it = q.erase(it);
        else ++it;
    }
    if (queue().lastDownWindow == hwnd) queue().lastDownWindow = nullptr;
}

// Drops messages, a pending quit and the double-click state at once. Registered message numbers
// live outside Queue and stay valid.
void resetQueue() {
    Queue fresh;
    queue() = fresh;
}

void reset() {
    // The tree goes before the queue, so that anything posted while it is reset is dropped as
    // well.
    resetTree();
    resetQueue();
    resetInput();
}

int queuedCount() { return static_cast<int>(queue().messages.size()); }

}  // namespace ZynWindows

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // A null window is accepted and queues a message that belongs to no window; a handle that is
    // not found is refused.
    if (hwnd && !ZynWindows::find(hwnd)) return FALSE;
    ZynWindows::postRaw(hwnd, message, wParam, lParam);
    return TRUE;
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::PostMessage(m_hWnd, message, wParam, lParam);
}

void PostQuitMessage(int code) {
    queue().quit = true;
    queue().quitCode = code;
}

BOOL PeekMessage(LPMSG out, HWND hwnd, UINT first, UINT last, UINT remove) {
    // Due timers are queued before the search, so that this same call can already find them.
    ZynWindows::postDueTimers();
    auto& q = queue().messages;
    for (auto it = q.begin(); it != q.end(); ++it) {
        if (!matches(*it, hwnd, first, last)) continue;
        // Copied before the erase, which invalidates the iterator. Handlers run by announceMouse
        // may post and so change the deque; the loop returns without touching it again.
        MSG m = *it;
        if (remove & PM_REMOVE) {
            q.erase(it);
            // Timer and input bookkeeping happen on removal only; a look without PM_REMOVE leaves
            // them as they are.
            if (m.message == WM_TIMER) ZynWindows::timerTaken(m.hwnd, m.wParam);
            ZynWindows::noteInputTaken(m);
            if (isMouseMessage(m.message)) announceMouse(m);
        }
        if (out) *out = m;
        return TRUE;
    }
    // The window filter plays no part here, since a quit belongs to no window.
    if (queue().quit && (first == 0 || (WM_QUIT >= first && WM_QUIT <= last))) {
        if (out) {
            *out = MSG();
            out->message = WM_QUIT;
            out->wParam = static_cast<WPARAM>(queue().quitCode);
        }
        // A removed quit is reported once; a loop that wants an outer loop to see it must post it
        // again, as AfxPumpMessages does.
        if (remove & PM_REMOVE) queue().quit = false;
        return TRUE;
    }
    return FALSE;
}

// Never waits for input. It takes a queued message, else paints what is pending and looks again,
// since paint handlers may have posted something. With nothing left it answers WM_QUIT and FALSE,
// which ends the caller's loop.
BOOL GetMessage(LPMSG out, HWND hwnd, UINT first, UINT last) {
    MSG m;
    if (PeekMessage(&m, hwnd, first, last, PM_REMOVE)) {
        if (out) *out = m;
        return m.message != WM_QUIT;
    }
    if (ZynWindows::paintPending() > 0 && PeekMessage(&m, hwnd, first, last, PM_REMOVE)) {
        if (out) *out = m;
        return m.message != WM_QUIT;
    }
    if (out) {
        *out = MSG();
        out->message = WM_QUIT;
    }
    return FALSE;
}

BOOL TranslateMessage(const MSG* m) {
    if (!m || (m->message != WM_KEYDOWN && m->message != WM_SYSKEYDOWN)) return FALSE;
    UINT vk = static_cast<UINT>(m->wParam);
    bool shift = GetKeyState(VK_SHIFT) < 0;
    bool control = GetKeyState(VK_CONTROL) < 0;
    char16_t ch = 0;
    if (vk >= 'A' && vk <= 'Z') {
        // With Control, C gives 67 - 65 + 1 = 3, the control character; without Shift it gives 67
        // - 65 + 97 = 99, the small c.
        if (control) ch = static_cast<char16_t>(vk - 'A' + 1);
        else ch = static_cast<char16_t>(shift ? vk : vk - 'A' + 'a');
    } else if (vk >= '0' && vk <= '9') {
        ch = static_cast<char16_t>(vk);
    } else if (vk == VK_SPACE) {
        ch = u' ';
    } else if (vk == VK_RETURN) {
        ch = u'\r';
    } else if (vk == VK_ESCAPE) {
        ch = 0x1B;
    } else if (vk == VK_TAB) {
        ch = u'\t';
    } else if (vk == VK_BACK) {
        ch = 0x08;
    }
    if (!ch) return FALSE;
    // The copy keeps the window, lParam, time and point of the key press.
    MSG c = *m;
    c.message = m->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
    c.wParam = ch;
    // Put at the front so that the character is read before keys queued earlier: with A and B both
    // waiting, the character of A comes ahead of the press of B.
    queue().messages.push_front(c);
    return TRUE;
}

LRESULT DispatchMessage(const MSG* m) {
    if (!m) return 0;
    // A timer message with a nonzero lParam carries the address of its callback, which runs in
    // place of the window's own handling.
    if (m->message == WM_TIMER && m->lParam) {
        auto proc = reinterpret_cast<void (*)(HWND, UINT, UINT_PTR, DWORD)>(m->lParam);
        proc(m->hwnd, WM_TIMER, m->wParam, GetTickCount());
        return 0;
    }
    return ::SendMessage(m->hwnd, m->message, m->wParam, m->lParam);
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

// Asks the message's window, then its parents, until one answers TRUE. The stop window is itself
// asked before the walk ends, and a window without a permanent CWnd is passed over.
BOOL CWnd::WalkPreTranslateTree(HWND stop, MSG* m) {
    for (HWND h = m ? m->hwnd : nullptr; h;) {
        CWnd* w = FromHandlePermanent(h);
        if (w && w->PreTranslateMessage(m)) return TRUE;
        if (h == stop) break;
        // Looked up only after the handler ran, because it may have destroyed the window; the walk
        // then ends. It also ends at a window that is no child, so a popup's owner is not asked.
        ZynWindow* r = ZynWindows::find(h);
        if (!r || !r->isChild() || !r->parent) break;
        h = r->parent->hwnd;
    }
    return FALSE;
}

BOOL AfxPreTranslateMessage(MSG* m) {
    if (!m || !m->hwnd) return FALSE;
    CWnd* w = CWnd::FromHandlePermanent(m->hwnd);
    CWnd* top = w ? w->GetTopLevelParent() : nullptr;
    return CWnd::WalkPreTranslateTree(top ? top->m_hWnd : nullptr, m);
}

int AfxPumpMessages() {
    // A handler that posts itself for ever must not hang a test: the pump stops after
    // this many messages.
    constexpr int kLimit = 1 << 22;
    int n = 0;
    while (n < kLimit) {
        MSG m;
        if (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
            if (m.message == WM_QUIT) {
                // PeekMessage has just cleared the quit flag; setting it again lets the loop
                // outside this pump end too.
                PostQuitMessage(static_cast<int>(m.wParam));
                break;
            }
            if (!AfxPreTranslateMessage(&m)) {
                TranslateMessage(&m);
                DispatchMessage(&m);
            }
            ++n;
            continue;
        }
        // Painting waits until the queue is empty. Its count goes into n, so windows that keep
        // invalidating themselves also reach the limit.
        int painted = ZynWindows::paintPending();
        if (painted == 0) break;
        n += painted;
    }
    return n;
}

UINT RegisterWindowMessage(LPCTSTR name) {
    if (!name || !*name) return 0;
    CString key(name);
    key.MakeUpper();
    auto& m = registered();
    auto it = m.find(key);
    if (it != m.end()) return it->second;
    // Numbers are consecutive: the first name gets the base, the third the base plus 2. A number
    // above 16 bits is refused with 0 and nothing is stored.
    UINT id = ZYN_FIRST_REGISTERED_MESSAGE + static_cast<UINT>(m.size());
    if (id > 0xFFFF) return 0;
    m[key] = id;
    return id;
}

// Mouse input: the target is the capture window, else the window under the point; a
// second press of a button soon and near enough on a class with CS_DBLCLKS becomes a
// double-click.
bool zynPostMouse(UINT message, const CPoint& screen, UINT keys) {
    // Must come before postRaw, which stamps the message with the cursor position; announceMouse
    // later hit-tests that point.
    SetCursorPos(screen.x, screen.y);
    ZynWindow* target = ZynWindows::find(::GetCapture());
    const bool captured = target != nullptr;
    if (!target) target = ZynWindows::windowFromPoint(screen);
    if (!target) return false;
    Queue& q = queue();
    if (!captured && message >= WM_MOUSEMOVE && message <= WM_RBUTTONDBLCLK) {
        // On a window's own scroll bar the mouse is the frame's, not the client area's.
        const LRESULT hit = ::SendMessage(target->hwnd, WM_NCHITTEST, 0, zynPointToLParam(screen));
        if ((hit == HTVSCROLL || hit == HTHSCROLL) && (target = ZynWindows::find(target->hwnd))) {
            // A double-click on the bar is delivered as a plain press. Middle-button messages lie
            // above the range tested and never get here.
            const UINT frame = message == WM_MOUSEMOVE     ? WM_NCMOUSEMOVE
                               : message == WM_LBUTTONUP   ? WM_NCLBUTTONUP
                               : message == WM_RBUTTONUP   ? WM_NCRBUTTONUP
                               : message == WM_RBUTTONDOWN || message == WM_RBUTTONDBLCLK ? WM_NCRBUTTONDOWN
                                                                                           : WM_NCLBUTTONDOWN;
            // A press on the bar breaks the pairing, so the next client-area press cannot complete
            // a double-click begun before it.
            if (frame == WM_NCLBUTTONDOWN || frame == WM_NCRBUTTONDOWN) q.lastDownWindow = nullptr;
            ZynWindows::postRaw(target->hwnd, frame, static_cast<WPARAM>(hit), zynPointToLParam(screen));
            return true;
        }
        if (!target) return false;
    }
    if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN) {
        DWORD now = GetTickCount();
        // The unsigned subtraction survives the tick counter's wrap: from 0xFFFFFFF0 to 0x10 is 32
        // ms. After a press at (100, 100), one at (102, 98) is near enough, one at (103, 100) is
        // not.
        bool again = q.lastDown == message && q.lastDownWindow == target->hwnd && !q.lastWasDouble &&
                     now - q.lastDownTime <= GetDoubleClickTime() &&
                     std::abs(screen.x - q.lastDownPoint.x) <= 2 && std::abs(screen.y - q.lastDownPoint.y) <= 2;
        if (again && (target->classStyle & CS_DBLCLKS)) {
            // The step is the same for the three buttons: left 0x0201 to 0x0203, right 0x0204 to
            // 0x0206, middle 0x0207 to 0x0209.
            message += WM_LBUTTONDBLCLK - WM_LBUTTONDOWN;
            q.lastWasDouble = true;
        } else {
            q.lastWasDouble = false;
        }
        // Kept as the plain press even when it has just become a double-click, since the test
        // above compares plain presses.
        q.lastDown = message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDBLCLK || message == WM_MBUTTONDBLCLK
                         ? message - (WM_LBUTTONDBLCLK - WM_LBUTTONDOWN) : message;
        q.lastDownWindow = target->hwnd;
        q.lastDownTime = now;
        q.lastDownPoint = screen;
    }
    // Client messages carry client coordinates: screen (110, 70) with the client origin at (100,
    // 50) is posted as (10, 20).
    CPoint client = screen;
    CPoint origin = ZynWindows::clientOrigin(*target);
    client.Offset(-origin.x, -origin.y);
    ZynWindows::postRaw(target->hwnd, message, keys, zynPointToLParam(client));
    return true;
}
