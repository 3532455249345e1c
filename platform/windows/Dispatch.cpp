// Message dispatch: the message maps of CCmdTarget and CWnd, command and notification
// routing (with reflection to the control that sent them), the default window procedure
// and synchronous, re-entrant SendMessage.
#include "platform/windows/WindowRecord.h"

#include "platform/windows/CDC.h"
#include "platform/windows/ScrollBarParts.h"
#include "platform/windows/Services.h"
#include "platform/windows/TextFieldEditing.h"

#include <algorithm>
#include <vector>

const CRuntimeClass CCmdTarget::classCCmdTarget = {"CCmdTarget", nullptr, nullptr};

// The root of the map chain: its single entry has no function, which ends the entry loop, and its
// null base ends the walk in zynDispatchEntry.
const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr, nullptr}};
    static const AFX_MSGMAP map = {nullptr, &entries[0]};
    return &map;
}

// Searches from the object's most derived map towards the root, and within a map from top to
// bottom, so a derived class's handler goes first. An entry that returns false does not end the
// search.
bool CCmdTarget::zynDispatchEntry(UINT message, ZynMsgCall& call, bool reflected) {
    for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->pfn; ++e) {
            if (e->pRegistered) {
                // A registered message gets its number at run time, so the entry points to a
                // variable holding it. Zero means it is not registered yet, and such an entry must
                // not match.
                if (reflected || *e->pRegistered == 0 || *e->pRegistered != message) continue;
            } else {
                bool entryReflected = (e->nMessage & ZYN_REFLECT) != 0;
                // Reflected and ordinary entries are kept apart, so a control's handler for its
                // own notifications is not run for those its children send it.
                if (entryReflected != reflected) continue;
                if ((e->nMessage & ~(ZYN_REFLECT | ZYN_ENTRY_EX)) != message) continue;
                if (message == WM_COMMAND || message == WM_NOTIFY) {
                    if (e->nCode != call.nCode) continue;
                    // The ids form an inclusive range: an entry from 100 to 104 takes 102. A
                    // reflected message skips this test because the control receiving it is the
                    // one it is about.
                    if (!reflected && (call.nID < e->nID || call.nID > e->nLastID)) continue;
                } else if (message == WM_CTLCOLOR && e->nCode != 0 && e->nCode != call.nCode) {
                    continue;
                }
            }
            if (e->pfn(this, call)) return true;
        }
    }
    return false;
}

// A notification arrives with its call already filled in by OnNotify, so the header and result
// pointer survive the trip. A plain command gets a new call built from its id and code.
BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, void*) {
    if (nCode == ZYN_CN_NOTIFY && pExtra) return zynDispatchEntry(WM_NOTIFY, *static_cast<ZynMsgCall*>(pExtra));
    ZynMsgCall call;
    call.message = WM_COMMAND;
    call.nID = nID;
    call.nCode = static_cast<UINT>(nCode);
    return zynDispatchEntry(WM_COMMAND, call);
}

namespace {
// Handlers may send further messages, so this is a stack: the last entry is the message being
// handled now.
std::vector<MSG>& currentMessages() {
    static std::vector<MSG> s;
    return s;
}

// Pairs the push with a pop on leaving, by exception too. After a nested send, GetCurrentMessage
// gives the outer handler its own message again.
struct CurrentMessageScope {
    CurrentMessageScope(HWND h, UINT m, WPARAM w, LPARAM l) {
        MSG msg;
        msg.hwnd = h;
        msg.message = m;
        msg.wParam = w;
        msg.lParam = l;
        msg.time = GetTickCount();
        currentMessages().push_back(msg);
    }
    ~CurrentMessageScope() { currentMessages().pop_back(); }
};
}  // namespace

// Outside any dispatch this gives an empty message instead of null. The pointer leads into the
// stack, so it should not be kept across another send, which may move the entries.
const MSG* CWnd::GetCurrentMessage() {
    static MSG none;
    return currentMessages().empty() ? &none : &currentMessages().back();
}

LRESULT CWnd::Default() {
    const MSG* m = GetCurrentMessage();
    // The fields are passed by value, so nested sends that grow the stack during the default
    // processing cannot disturb them.
    return DefWindowProc(m->message, m->wParam, m->lParam);
}

// The message is recorded before the maps are searched, because a handler calling Default() reads
// it from there. Only what no handler takes goes on to DefWindowProc.
LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    CurrentMessageScope scope(m_hWnd, message, wParam, lParam);
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
    return result;
}

// Commands and notifications pass through the virtual OnCommand and OnNotify, where a class can
// step in. Other messages go straight to the maps. FALSE means unhandled and leaves pResult
// untouched.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam)) return FALSE;
        *pResult = 1;
        return TRUE;
    }
    if (message == WM_NOTIFY) {
        if (!lParam) return FALSE;
        LRESULT r = 0;
        if (!OnNotify(wParam, lParam, &r)) return FALSE;
        *pResult = r;
        return TRUE;
    }
    ZynMsgCall call;
    call.message = message;
    call.wParam = wParam;
    call.lParam = lParam;
    UINT key = message;
    // The separate colour messages share one map entry, with the kind of control as its code:
    // WM_CTLCOLOREDIT, 0x0133, gives 1 and WM_CTLCOLORSTATIC, 0x0138, gives 6.
    if (message >= WM_CTLCOLOREDIT && message <= WM_CTLCOLORSTATIC) {
        key = WM_CTLCOLOR;
        call.nCode = message - 0x0132;
    }
    if (!zynDispatchEntry(key, call)) return FALSE;
    *pResult = call.result;
    return TRUE;
}

// Offers a message back to the control that sent it. Only a control with a permanent object can
// answer. The local result stands in when the caller wants none.
bool CWnd::zynReflect(HWND child, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    CWnd* c = FromHandlePermanent(child);
    if (!c) return false;
    LRESULT local = 0;
    return c->OnChildNotify(message, wParam, lParam, pResult ? pResult : &local) != 0;
}

// Runs on the control, not on the parent. Only commands and notifications are reflected by this
// path, and the last argument limits the search to reflected entries.
BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    ZynMsgCall call;
    call.message = message;
    call.wParam = wParam;
    call.lParam = lParam;
    call.pResult = pResult;
    if (message == WM_COMMAND) {
        call.nCode = HIWORD(wParam);
        call.nID = LOWORD(wParam);
    } else if (message == WM_NOTIFY) {
        call.pNMHDR = reinterpret_cast<NMHDR*>(lParam);
        call.nCode = call.pNMHDR->code;
        call.nID = static_cast<UINT>(call.pNMHDR->idFrom);
    } else {
        return FALSE;
    }
    return zynDispatchEntry(message, call, true);
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    UINT id = LOWORD(wParam);
    HWND control = reinterpret_cast<HWND>(lParam);
    // Without a control the command comes from a menu or an accelerator. The high word then holds
    // no notification code, so CN_COMMAND replaces it.
    int code = control ? HIWORD(wParam) : static_cast<int>(CN_COMMAND);
    // The control is asked first. If it handles its own notification, the parent's handlers do not
    // see it.
    if (control && zynReflect(control, WM_COMMAND, wParam, lParam, nullptr)) return TRUE;
    return OnCmdMsg(id, code, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    // The header is read without a test here because OnWndMsg has already turned away a zero
    // lParam.
    NMHDR* header = reinterpret_cast<NMHDR*>(lParam);
    if (header->hwndFrom && zynReflect(header->hwndFrom, WM_NOTIFY, wParam, lParam, pResult)) return TRUE;
    ZynMsgCall call;
    call.message = WM_NOTIFY;
    call.wParam = wParam;
    call.lParam = lParam;
    call.nID = static_cast<UINT>(header->idFrom);
    call.nCode = header->code;
    call.pNMHDR = header;
    call.pResult = pResult;
    // The code argument is only a marker telling OnCmdMsg to use the prepared call. The real
    // notification code is in call.nCode.
    return OnCmdMsg(call.nID, ZYN_CN_NOTIFY, &call, nullptr);
}

// What happens when no handler took the message, or when one called Default(). The handle is
// copied at the start because the sends below may run handlers that destroy the window.
LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    ZynWindow* w = ZynWindows::find(m_hWnd, true);
    if (!w) return 0;
    HWND self = m_hWnd;
    switch (message) {
    case WM_NCCREATE:
        return TRUE;
    case WM_SETTEXT:
        w->text = reinterpret_cast<LPCTSTR>(lParam);
        return TRUE;
    case WM_GETTEXT: {
        auto* buffer = reinterpret_cast<char16_t*>(lParam);
        int room = static_cast<int>(wParam);
        // The room includes the terminator: with room for 5, at most 4 units are copied and the
        // zero follows. The returned count leaves the zero out.
        if (!buffer || room <= 0) return 0;
        // A buffer too small ends before a pair rather than inside it.
        int n = zynWholeCharsWithin(w->text, room - 1);
        std::copy_n(w->text.GetString(), n, buffer);
        buffer[n] = 0;
        return n;
    }
    case WM_GETTEXTLENGTH:
        return w->text.GetLength();
    case WM_SETFONT:
        w->font = reinterpret_cast<HFONT>(wParam);
        if (lParam) InvalidateRect(nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(w->font);
    // Returns the icon that was replaced, so the caller can restore or release it.
    case WM_SETICON: {
        HICON& slot = wParam ? w->bigIcon : w->smallIcon;
        HICON old = slot;
        slot = reinterpret_cast<HICON>(lParam);
        return reinterpret_cast<LRESULT>(old);
    }
    case WM_GETICON:
        return reinterpret_cast<LRESULT>(wParam ? w->bigIcon : w->smallIcon);
    case WM_SETREDRAW:
        w->redraw = wParam != 0;
        return 0;
    case WM_CLOSE:
        DestroyWindow();
        return 0;
    case WM_SYSCOMMAND:
        // The system uses the low four bits itself, so they are masked off: 0xF032 still counts as
        // SC_MAXIMIZE, 0xF030.
        switch (wParam & 0xFFF0) {
        case SC_CLOSE:
            ::SendMessage(self, WM_CLOSE, 0, 0);
            break;
        case SC_MAXIMIZE:
            ShowWindow(SW_MAXIMIZE);
            break;
        case SC_MINIMIZE:
            ShowWindow(SW_MINIMIZE);
            break;
        case SC_RESTORE:
            ShowWindow(SW_RESTORE);
            break;
        }
        return 0;
    // The button's position is in client coordinates but WM_CONTEXTMENU carries screen
    // coordinates, hence the conversion before sending.
    case WM_RBUTTONUP: {
        CPoint p = zynPointFromLParam(lParam);
        ClientToScreen(&p);
        ::SendMessage(self, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(self), zynPointToLParam(p));
        return 0;
    }
    case WM_CONTEXTMENU:
    case WM_MOUSEWHEEL:
    case WM_HELP:
        // A child passes these to its parent, whose handlers or default processing go on in the
        // same way, so they climb until one is handled or a top-level window returns 0.
        if (w->isChild() && w->parent) return ::SendMessage(w->parent->hwnd, message, wParam, lParam);
        return 0;
    case WM_SYSKEYDOWN:
    case WM_KEYDOWN:
        // Shift+F10 and the menu key ask for a context menu without a mouse. Both coordinates are
        // then -1, by which a handler can tell that it must choose the place itself.
        if ((wParam == VK_F10 && (GetKeyState(VK_SHIFT) < 0)) || wParam == VK_APPS) {
            ::SendMessage(self, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(self), MAKELPARAM(0xFFFF, 0xFFFF));
        } else if (wParam == VK_F1 && message == WM_KEYDOWN) {
            HELPINFO info;
            info.iContextType = HELPINFO_WINDOW;
            info.iCtrlId = static_cast<int>(w->id);
            info.hItemHandle = self;
            GetCursorPos(&info.MousePos);
            ::SendMessage(self, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
        }
        return 0;
    case WM_SETCURSOR:
        // The parent is asked first and can settle the cursor by answering TRUE. Otherwise the
        // class cursor is used, but only over the client area.
        if (w->isChild() && w->parent && ::SendMessage(w->parent->hwnd, WM_SETCURSOR, wParam, lParam)) return TRUE;
        if (static_cast<int>(LOWORD(lParam)) == HTCLIENT && w->classCursor) {
            ::SetCursor(w->classCursor);
            return TRUE;
        }
        return FALSE;
    case WM_NCHITTEST: {
        CPoint p = zynPointFromLParam(lParam);
        CRect window = ZynWindows::screenRect(*w);
        if (!window.PtInRect(p)) return HTNOWHERE;
        CRect inset = ZynWindows::clientInset(*w);
        CPoint origin = ZynWindows::clientOrigin(*w);
        CRect client(origin.x, origin.y, window.right - inset.right, window.bottom - inset.bottom);
        if (client.PtInRect(p)) return HTCLIENT;
        // The bars lie outside the client area, so they are tested after it and before the caption
        // and border. Zero means the point is on neither bar.
        if (int bar = zynScrollBarHit(*w, p)) return bar;
        // A top inset larger than the left one means there is a caption above the client area.
        // With the window's top at 100, a left inset of 3 and the client starting at y = 122, the
        // caption runs from 103 to 121, and the rows above it are border.
        if (inset.top > inset.left && p.y < origin.y && p.y >= window.top + inset.left) return HTCAPTION;
        return HTBORDER;
    }
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
        // A press on the window's own scroll bar scrolls it; the selection and the rest of
        // the client area are left alone.
        if (wParam == HTVSCROLL || wParam == HTHSCROLL) zynTrackScrollBar(this, wParam == HTVSCROLL ? SB_VERT : SB_HORZ, zynPointFromLParam(lParam));
        return 0;
    case WM_ERASEBKGND: {
        // The class's brush, or the face colour for dialogs.
        HBRUSH brush = w->classBackground;
        if (!brush && w->className == u"#32770") brush = GetSysColorBrush(COLOR_3DFACE);
        CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam));
        // FALSE tells the sender that the background was not erased.
        if (!brush || !dc) return FALSE;
        CRect client;
        GetClientRect(&client);
        dc->FillRect(&client, CBrush::FromHandle(brush));
        return TRUE;
    }
    case WM_DRAWITEM: {
        // Owner drawing the parent leaves to the control itself.
        auto* dis = reinterpret_cast<LPDRAWITEMSTRUCT>(lParam);
        if (dis && dis->CtlType != ODT_MENU && dis->hwndItem) return ::SendMessage(dis->hwndItem, WM_REFLECT_BASE + WM_DRAWITEM, wParam, lParam);
        return FALSE;
    }
    case WM_MEASUREITEM: {
        auto* mis = reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam);
        // This message carries the control's id, not its handle, so the control is looked up among
        // the children. Menu items have no control and are left out.
        CWnd* item = mis && mis->CtlType != ODT_MENU ? GetDlgItem(static_cast<int>(mis->CtlID)) : nullptr;
        if (item) return item->SendMessage(WM_REFLECT_BASE + WM_MEASUREITEM, wParam, lParam);
        return FALSE;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // Beginning and ending the paint marks the window as up to date. Without the pair the
        // region would stay invalid and WM_PAINT would come again.
        BeginPaint(&ps);
        EndPaint(&ps);
        return 0;
    }
    case WM_WINDOWPOSCHANGED: {
        auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
        if (!pos) return 0;
        // Casting to WORD keeps a negative position within its half of lParam: -5 becomes 0xFFFB,
        // which the receiver reads back as a signed value.
        if (!(pos->flags & SWP_NOMOVE)) ::SendMessage(self, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(w->rect.left), static_cast<WORD>(w->rect.top)));
        // The WM_MOVE handler may have destroyed the window, so the record is looked up again
        // before its style is read for WM_SIZE.
        if (!(pos->flags & SWP_NOSIZE) && (w = ZynWindows::find(self, true))) {
            CRect c;
            GetClientRect(&c);
            UINT kind = (w->style & WS_MAXIMIZE) ? SIZE_MAXIMIZED : (w->style & WS_MINIMIZE) ? SIZE_MINIMIZED : SIZE_RESTORED;
            ::SendMessage(self, WM_SIZE, kind, MAKELPARAM(static_cast<WORD>(c.Width()), static_cast<WORD>(c.Height())));
        }
        return 0;
    }
    default:
        return 0;
    }
}

// Calls the window procedure directly and returns its answer, so handlers may send again from
// inside. A missing window, or one without an object, answers 0.
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    ZynWindow* w = ZynWindows::find(hwnd);
    if (!w || !w->wnd) return 0;
    // Left however the handler returns: a handler's exception leaves no window waiting for
    // its last message.
    struct Dispatching {
        Dispatching() { ZynWindows::enterDispatch(); }
        ~Dispatching() { ZynWindows::leaveDispatch(); }
        Dispatching(const Dispatching&) = delete;
        Dispatching& operator=(const Dispatching&) = delete;
    } dispatching;
    if (!w->filters.empty()) {
        // A filter may put or take off filters, or destroy the window, as it runs.
        const auto filters = w->filters;
        // Filters run in the order they were set, and the first to give an answer ends the send
        // before the window procedure sees the message.
        for (const auto& entry : filters)
            if (const std::optional<LRESULT> answered = entry.second(message, wParam, lParam)) return *answered;
        // The old record pointer may no longer be valid after the filters have run.
        w = ZynWindows::find(hwnd);
        if (!w || !w->wnd) return 0;
    }
    return w->wnd->WindowProc(message, wParam, lParam);
}

namespace ZynWindows {

void setFilter(HWND target, HWND setter, ZynMessageFilter filter) {
    ZynWindow* w = find(target);
    if (!w) return;
    // Each setter has at most one filter on a window. Setting another replaces the first and moves
    // it to the end of the order.
    removeFilter(target, setter);
    w->filters.emplace_back(setter, std::move(filter));
}

void removeFilter(HWND target, HWND setter) {
    ZynWindow* w = find(target, true);
    if (!w) return;
    std::erase_if(w->filters, [&](const auto& entry) { return entry.first == setter; });
}

}  // namespace ZynWindows

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::SendMessage(m_hWnd, message, wParam, lParam);
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep) {
    ZynWindow* w = ZynWindows::find(m_hWnd);
    if (!w) return;
    // The handles are collected first because a handler may create or destroy children, which
    // would upset a walk over the live list.
    std::vector<HWND> children;
    for (ZynWindow* c : w->children) children.push_back(c->hwnd);
    for (HWND h : children) {
        ::SendMessage(h, message, wParam, lParam);
        if (bDeep)
            if (CWnd* c = FromHandle(h)) c->SendMessageToDescendants(message, wParam, lParam, TRUE);
    }
}

// The default handlers hand the message on.
int CWnd::OnCreate(LPCREATESTRUCT) { return static_cast<int>(Default()); }
// Default() repeats the message as it was received. An override that changes its arguments before
// calling the base does not change what the default processing gets.
void CWnd::OnDestroy() { Default(); }
void CWnd::OnNcDestroy() { Default(); }
void CWnd::OnClose() { Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnMove(int, int) { Default(); }
void CWnd::OnPaint() { Default(); }
// The answer matters to the sender: TRUE says that the background has been painted.
BOOL CWnd::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnActivate(UINT, CWnd*, BOOL) { Default(); }
void CWnd::OnEnable(BOOL) { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
void CWnd::OnGetMinMaxInfo(MINMAXINFO*) { Default(); }
void CWnd::OnWindowPosChanging(WINDOWPOS*) { Default(); }
void CWnd::OnWindowPosChanged(WINDOWPOS*) { Default(); }
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return static_cast<BOOL>(Default()); }
LRESULT CWnd::OnNcHitTest(CPoint) { return Default(); }
void CWnd::OnContextMenu(CWnd*, CPoint) { Default(); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
// CWnd's default processing answers 0, so a plain window claims no keys and IsDialogMessage may
// use them for navigation.
UINT CWnd::OnGetDlgCode() { return static_cast<UINT>(Default()); }
void CWnd::OnMenuSelect(UINT, UINT, HMENU) { Default(); }
void CWnd::OnInitMenuPopup(CMenu*, UINT, BOOL) { Default(); }
void CWnd::OnHScroll(UINT, UINT, CScrollBar*) { Default(); }
void CWnd::OnVScroll(UINT, UINT, CScrollBar*) { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDblClk(UINT, CPoint) { Default(); }
// For a child window the default sends the wheel on to the parent, so an override that skips the
// base call stops it here.
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) { return static_cast<BOOL>(Default()); }
void CWnd::OnCaptureChanged(CWnd*) { Default(); }
void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT) { Default(); }
void CWnd::OnMeasureItem(int, LPMEASUREITEMSTRUCT) { Default(); }
BOOL CWnd::OnHelpInfo(HELPINFO*) { return static_cast<BOOL>(Default()); }
BOOL CWnd::OnQueryNewPalette() { return static_cast<BOOL>(Default()); }
void CWnd::OnPaletteChanged(CWnd*) { Default(); }
// CWnd::DefWindowProc has no case for the colour messages, so unless a class overrides it this
// gives a null brush.
HBRUSH CWnd::OnCtlColor(CDC*, CWnd*, UINT) { return reinterpret_cast<HBRUSH>(Default()); }
