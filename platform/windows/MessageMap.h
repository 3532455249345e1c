// Message maps: each window class lists the messages, commands and notifications it
// handles; dispatch walks the class's map, then its base class's, and calls the first
// entry that matches. Entries are made by the ON_* macros below between
// BEGIN_MESSAGE_MAP(Class, Base) and END_MESSAGE_MAP(). Handlers of commands and
// notifications are named as member pointers: ON_COMMAND(ID_X, &CMyDlg::OnX).
#pragma once

#include "platform/windows/WindowMessages.h"

// Declarations are enough for the structures here, but several ON_WM_* macros call
// CWnd::FromHandle, CDC::FromHandle or CMenu::FromHandle, so a source file that uses those needs
// the full classes.
class CCmdTarget;
class CWnd;
class CDC;
class CMenu;
class CScrollBar;

// One message being dispatched: the handler reads its parameters and leaves its result.
struct ZynMsgCall {
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    // Entries for handlers that return nothing leave this as it was, 0 by default; drawing and
    // measuring entries set it to TRUE themselves.
    LRESULT result = 0;
    UINT nID = 0;       // command or control id (WM_COMMAND, WM_NOTIFY)
    // ON_WM_CTLCOLOR also reads this, passing it to OnCtlColor as its last argument.
    UINT nCode = 0;     // notification code
    NMHDR* pNMHDR = nullptr;
    // ON_NOTIFY handlers answer through this pointer, not through result. It is handed on
    // unchecked, so it must be set before a notification is dispatched.
    LRESULT* pResult = nullptr;
};

// One row of a map. A row for a single id holds it in both nID and nLastID, so single ids and
// ranges have the same form; rows that do not depend on an id hold 0 in both.
struct AFX_MSGMAP_ENTRY {
    UINT nMessage;
    UINT nCode;
    UINT nID;
    UINT nLastID;
    // The address is stored, not the value, because the rows are built once and the id may be
    // registered later.
    const UINT* pRegistered;  // ON_REGISTERED_MESSAGE: the variable holding the id
    // True says that the handler took the message. The macros fill this with lambdas that capture
    // nothing, as only those convert to a plain function pointer, so whatever a handler needs has
    // to travel in the ZynMsgCall.
    bool (*pfn)(CCmdTarget*, ZynMsgCall&);
};

struct AFX_MSGMAP {
    // A function instead of a pointer to the base's map, so the base's map is made when first
    // asked for and initialization order between source files does not matter.
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    // Has no stored length: the row added by END_MESSAGE_MAP marks the end.
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// Marks an entry whose handler answers TRUE when it took the notification (the _EX forms).
constexpr UINT ZYN_ENTRY_EX = 0x80000000;
// Added to the message number so that a reflected entry differs from an ordinary one: WM_NOTIFY,
// 0x4E, becomes 0x4000004E. Message numbers on the platform fit in 16 bits, which leaves the high
// bits free.
constexpr UINT ZYN_REFLECT = 0x40000000;

// The static function gives the map of the class that names it, the virtual one the map of the
// object's actual class. The macro ends in a protected section, so members declared after it are
// protected unless another access specifier follows.
#define DECLARE_MESSAGE_MAP()                          \
protected:                                             \
    static const AFX_MSGMAP* GetThisMessageMap();      \
    const AFX_MSGMAP* GetMessageMap() const override;

// Opens a member function and, inside it, the array of rows, so it must be closed by
// END_MESSAGE_MAP. Because the rows' lambdas stand inside a member function, they can call
// handlers that are protected or private. It defines members outside the class without inline, so
// it belongs in one source file, not in a header.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                   \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const AFX_MSGMAP* theClass::GetThisMessageMap() {                            \
        using ThisClass [[maybe_unused]] = theClass;                             \
        using TheBaseClass [[maybe_unused]] = baseClass;                         \
        static const AFX_MSGMAP_ENTRY entries[] = {

// The last row has a null pfn. A nMessage of 0 does not mark the end by itself, since rows for
// registered messages have it too. The extra row also keeps the array valid when a map lists no
// entries. The base's function is stored here, not called.
#define END_MESSAGE_MAP()                                                          \
    {0, 0, 0, 0, nullptr, nullptr}};                                               \
    static const AFX_MSGMAP map = {&TheBaseClass::GetThisMessageMap, &entries[0]}; \
    return &map;                                                                   \
    }

// Unchecked cast: the target must really be an object of the class whose map this is, which holds
// when the map is reached through that object's own GetMessageMap. It works only inside a row's
// lambda, where zynTarget is the parameter, and between the BEGIN and END macros, where ThisClass
// is defined.
#define ZYN_THIS static_cast<ThisClass*>(zynTarget)
// A row matched by message alone that always reports the message as taken. The body may be several
// statements separated by semicolons, but a comma outside parentheses would split it into another
// macro argument.
#define ZYN_ENTRY(msg, body) \
    {msg, 0, 0, 0, nullptr, [](CCmdTarget* zynTarget, [[maybe_unused]] ZynMsgCall& m) -> bool { body; return true; }},

// Commands and control notifications.
#define ON_COMMAND(id, fn) \
    {WM_COMMAND, CN_COMMAND, static_cast<UINT>(id), static_cast<UINT>(id), nullptr, \
     [](CCmdTarget* zynTarget, ZynMsgCall&) -> bool { (ZYN_THIS->*(fn))(); return true; }},
// The handler decides: it gets the command id, and a return of 0 makes the row report the command
// as not taken. The row looks like an ON_COMMAND row, with no flag bit in nMessage.
#define ON_COMMAND_EX(id, fn) \
    {WM_COMMAND, CN_COMMAND, static_cast<UINT>(id), static_cast<UINT>(id), nullptr, \
     [](CCmdTarget* zynTarget, ZynMsgCall& m) -> bool { return (ZYN_THIS->*(fn))(m.nID) != 0; }},
// Both ends belong to the range, and the handler gets the actual id: for 100 to 109, command 105
// calls fn(105).
#define ON_COMMAND_RANGE(id, idLast, fn) \
    {WM_COMMAND, CN_COMMAND, static_cast<UINT>(id), static_cast<UINT>(idLast), nullptr, \
     [](CCmdTarget* zynTarget, ZynMsgCall& m) -> bool { (ZYN_THIS->*(fn))(m.nID); return true; }},
// Shares WM_COMMAND with ON_COMMAND and is told apart by nCode, which holds the control's
// notification code instead of CN_COMMAND.
#define ON_CONTROL(code, id, fn) \
    {WM_COMMAND, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(id), nullptr, \
     [](CCmdTarget* zynTarget, ZynMsgCall&) -> bool { (ZYN_THIS->*(fn))(); return true; }},
#define ON_CONTROL_RANGE(code, id, idLast, fn) \
    {WM_COMMAND, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(idLast), nullptr, \
     [](CCmdTarget* zynTarget, ZynMsgCall& m) -> bool { (ZYN_THIS->*(fn))(m.nID); return true; }},
// The handler returns nothing that counts here: the row always reports the notification as taken,
// and any answer goes through pResult.
#define ON_NOTIFY(code, id, fn) \
    {WM_NOTIFY, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(id), nullptr, \
     [](CCmdTarget* zynTarget, ZynMsgCall& m) -> bool { (ZYN_THIS->*(fn))(m.pNMHDR, m.pResult); return true; }},
// Unlike ON_NOTIFY, the handler takes the control's id as its first argument, to tell the controls
// of the range apart.
#define ON_NOTIFY_RANGE(code, id, idLast, fn) \
    {WM_NOTIFY, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(idLast), nullptr, \
     [](CCmdTarget* zynTarget, ZynMsgCall& m) -> bool { (ZYN_THIS->*(fn))(m.nID, m.pNMHDR, m.pResult); return true; }},
// Takes the id as well, even though the row covers a single control, so an ON_NOTIFY handler does
// not fit here without a change of signature.
#define ON_NOTIFY_EX(code, id, fn) \
    {WM_NOTIFY, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(id), nullptr, \
     [](CCmdTarget* zynTarget, ZynMsgCall& m) -> bool { return (ZYN_THIS->*(fn))(m.nID, m.pNMHDR, m.pResult) != 0; }},
// Notifications a control handles itself, reflected from its parent.
#define ON_NOTIFY_REFLECT(code, fn) \
    {WM_NOTIFY | ZYN_REFLECT, static_cast<UINT>(code), 0, 0, nullptr, \
     [](CCmdTarget* zynTarget, ZynMsgCall& m) -> bool { (ZYN_THIS->*(fn))(m.pNMHDR, m.pResult); return true; }},
// No id is passed and the row's ids are 0, because the map belongs to the control that sent the
// notification. A handler that returns 0 reports it as not taken.
#define ON_NOTIFY_REFLECT_EX(code, fn) \
    {WM_NOTIFY | ZYN_REFLECT | ZYN_ENTRY_EX, static_cast<UINT>(code), 0, 0, nullptr, \
     [](CCmdTarget* zynTarget, ZynMsgCall& m) -> bool { return (ZYN_THIS->*(fn))(m.pNMHDR, m.pResult) != 0; }},
// The handler has no arguments; the control is the object it is called on.
#define ON_CONTROL_REFLECT(code, fn) \
    {WM_COMMAND | ZYN_REFLECT, static_cast<UINT>(code), 0, 0, nullptr, \
     [](CCmdTarget* zynTarget, ZynMsgCall&) -> bool { (ZYN_THIS->*(fn))(); return true; }},
#define ON_CONTROL_REFLECT_EX(code, fn) \
    {WM_COMMAND | ZYN_REFLECT | ZYN_ENTRY_EX, static_cast<UINT>(code), 0, 0, nullptr, \
     [](CCmdTarget* zynTarget, ZynMsgCall&) -> bool { return (ZYN_THIS->*(fn))() != 0; }},

// Button, edit, list-box and combo-box notifications.
#define ON_BN_CLICKED(id, fn) ON_CONTROL(BN_CLICKED, id, fn)
// These shorthands are ON_CONTROL with the code filled in: one control id and a handler without
// arguments. For a run of controls, use ON_CONTROL_RANGE with the same code.
#define ON_BN_DOUBLECLICKED(id, fn) ON_CONTROL(BN_DOUBLECLICKED, id, fn)
#define ON_BN_SETFOCUS(id, fn) ON_CONTROL(BN_SETFOCUS, id, fn)
#define ON_BN_KILLFOCUS(id, fn) ON_CONTROL(BN_KILLFOCUS, id, fn)
#define ON_EN_CHANGE(id, fn) ON_CONTROL(EN_CHANGE, id, fn)
#define ON_EN_UPDATE(id, fn) ON_CONTROL(EN_UPDATE, id, fn)
#define ON_EN_SETFOCUS(id, fn) ON_CONTROL(EN_SETFOCUS, id, fn)
#define ON_EN_KILLFOCUS(id, fn) ON_CONTROL(EN_KILLFOCUS, id, fn)
#define ON_EN_MAXTEXT(id, fn) ON_CONTROL(EN_MAXTEXT, id, fn)
#define ON_LBN_SELCHANGE(id, fn) ON_CONTROL(LBN_SELCHANGE, id, fn)
#define ON_LBN_DBLCLK(id, fn) ON_CONTROL(LBN_DBLCLK, id, fn)
#define ON_LBN_SETFOCUS(id, fn) ON_CONTROL(LBN_SETFOCUS, id, fn)
#define ON_LBN_KILLFOCUS(id, fn) ON_CONTROL(LBN_KILLFOCUS, id, fn)
#define ON_LBN_SELCANCEL(id, fn) ON_CONTROL(LBN_SELCANCEL, id, fn)
// Combo-box codes share numbers with list-box codes: on the platform LBN_SELCANCEL and
// CBN_SETFOCUS are both 3. The row holds just the number, so the macro must fit the kind of
// control behind the id.
#define ON_CBN_SELCHANGE(id, fn) ON_CONTROL(CBN_SELCHANGE, id, fn)
#define ON_CBN_SELENDOK(id, fn) ON_CONTROL(CBN_SELENDOK, id, fn)
#define ON_CBN_SELENDCANCEL(id, fn) ON_CONTROL(CBN_SELENDCANCEL, id, fn)
#define ON_CBN_EDITCHANGE(id, fn) ON_CONTROL(CBN_EDITCHANGE, id, fn)
#define ON_CBN_EDITUPDATE(id, fn) ON_CONTROL(CBN_EDITUPDATE, id, fn)
#define ON_CBN_DROPDOWN(id, fn) ON_CONTROL(CBN_DROPDOWN, id, fn)
#define ON_CBN_CLOSEUP(id, fn) ON_CONTROL(CBN_CLOSEUP, id, fn)
#define ON_CBN_KILLFOCUS(id, fn) ON_CONTROL(CBN_KILLFOCUS, id, fn)
#define ON_CBN_SETFOCUS(id, fn) ON_CONTROL(CBN_SETFOCUS, id, fn)
#define ON_CBN_DBLCLK(id, fn) ON_CONTROL(CBN_DBLCLK, id, fn)

// Raw and registered messages: LRESULT fn(WPARAM, LPARAM). A registered message whose
// registration failed (id 0) matches nothing.
#define ON_MESSAGE(msg, fn) \
    {static_cast<UINT>(msg), 0, 0, 0, nullptr, [](CCmdTarget* zynTarget, ZynMsgCall& m) -> bool { \
         m.result = (ZYN_THIS->*(fn))(m.wParam, m.lParam); return true; }},
// Keeps the address of msgVar, so it has to be a UINT variable that outlives the map, such as a
// global or a static, not a constant or a local.
#define ON_REGISTERED_MESSAGE(msgVar, fn) \
    {0, 0, 0, 0, &(msgVar), [](CCmdTarget* zynTarget, ZynMsgCall& m) -> bool { \
         m.result = (ZYN_THIS->*(fn))(m.wParam, m.lParam); return true; }},

// The window messages, each decoded as the platform packs it.
#define ON_WM_CREATE() ZYN_ENTRY(WM_CREATE, m.result = ZYN_THIS->OnCreate(reinterpret_cast<LPCREATESTRUCT>(m.lParam)))
#define ON_WM_DESTROY() ZYN_ENTRY(WM_DESTROY, ZYN_THIS->OnDestroy())
#define ON_WM_NCDESTROY() ZYN_ENTRY(WM_NCDESTROY, ZYN_THIS->OnNcDestroy())
#define ON_WM_CLOSE() ZYN_ENTRY(WM_CLOSE, ZYN_THIS->OnClose())
#define ON_WM_SIZE() ZYN_ENTRY(WM_SIZE, ZYN_THIS->OnSize(static_cast<UINT>(m.wParam), GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)))
// The coordinates are signed, since a window can lie left of or above the primary screen: a low
// word of 0xFFF6 means -10, where LOWORD would give 65526.
#define ON_WM_MOVE() ZYN_ENTRY(WM_MOVE, ZYN_THIS->OnMove(GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)))
#define ON_WM_PAINT() ZYN_ENTRY(WM_PAINT, ZYN_THIS->OnPaint())
// The handler's answer becomes the message's result; on the platform nonzero says the background
// has been erased.
#define ON_WM_ERASEBKGND() ZYN_ENTRY(WM_ERASEBKGND, m.result = ZYN_THIS->OnEraseBkgnd(CDC::FromHandle(reinterpret_cast<HDC>(m.wParam))))
#define ON_WM_SETFOCUS() ZYN_ENTRY(WM_SETFOCUS, ZYN_THIS->OnSetFocus(CWnd::FromHandle(reinterpret_cast<HWND>(m.wParam))))
#define ON_WM_KILLFOCUS() ZYN_ENTRY(WM_KILLFOCUS, ZYN_THIS->OnKillFocus(CWnd::FromHandle(reinterpret_cast<HWND>(m.wParam))))
// The handler's order differs from the packing: the state from the low word, then the other
// window, then the minimized flag from the high word.
#define ON_WM_ACTIVATE() ZYN_ENTRY(WM_ACTIVATE, ZYN_THIS->OnActivate(LOWORD(m.wParam), CWnd::FromHandle(reinterpret_cast<HWND>(m.lParam)), HIWORD(m.wParam)))
#define ON_WM_ENABLE() ZYN_ENTRY(WM_ENABLE, ZYN_THIS->OnEnable(static_cast<BOOL>(m.wParam)))
#define ON_WM_SHOWWINDOW() ZYN_ENTRY(WM_SHOWWINDOW, ZYN_THIS->OnShowWindow(static_cast<BOOL>(m.wParam), static_cast<UINT>(m.lParam)))
// The handler gets the sender's own structure and changes the limits in place, so there is no
// result to set.
#define ON_WM_GETMINMAXINFO() ZYN_ENTRY(WM_GETMINMAXINFO, ZYN_THIS->OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(m.lParam)))
#define ON_WM_WINDOWPOSCHANGING() ZYN_ENTRY(WM_WINDOWPOSCHANGING, ZYN_THIS->OnWindowPosChanging(reinterpret_cast<WINDOWPOS*>(m.lParam)))
#define ON_WM_WINDOWPOSCHANGED() ZYN_ENTRY(WM_WINDOWPOSCHANGED, ZYN_THIS->OnWindowPosChanged(reinterpret_cast<WINDOWPOS*>(m.lParam)))
#define ON_WM_SETCURSOR() ZYN_ENTRY(WM_SETCURSOR, m.result = ZYN_THIS->OnSetCursor(CWnd::FromHandle(reinterpret_cast<HWND>(m.wParam)), LOWORD(m.lParam), HIWORD(m.lParam)))
#define ON_WM_NCHITTEST() ZYN_ENTRY(WM_NCHITTEST, m.result = ZYN_THIS->OnNcHitTest(zynPointFromLParam(m.lParam)))
#define ON_WM_CONTEXTMENU() ZYN_ENTRY(WM_CONTEXTMENU, ZYN_THIS->OnContextMenu(CWnd::FromHandle(reinterpret_cast<HWND>(m.wParam)), zynPointFromLParam(m.lParam)))
// The low word is the repeat count, the high word the key flags: an lParam of 0x40000001 arrives
// as count 1 and flags 0x4000, a key that was already down.
#define ON_WM_KEYDOWN() ZYN_ENTRY(WM_KEYDOWN, ZYN_THIS->OnKeyDown(static_cast<UINT>(m.wParam), LOWORD(m.lParam), HIWORD(m.lParam)))
#define ON_WM_KEYUP() ZYN_ENTRY(WM_KEYUP, ZYN_THIS->OnKeyUp(static_cast<UINT>(m.wParam), LOWORD(m.lParam), HIWORD(m.lParam)))
#define ON_WM_SYSKEYDOWN() ZYN_ENTRY(WM_SYSKEYDOWN, ZYN_THIS->OnSysKeyDown(static_cast<UINT>(m.wParam), LOWORD(m.lParam), HIWORD(m.lParam)))
#define ON_WM_SYSKEYUP() ZYN_ENTRY(WM_SYSKEYUP, ZYN_THIS->OnSysKeyUp(static_cast<UINT>(m.wParam), LOWORD(m.lParam), HIWORD(m.lParam)))
#define ON_WM_CHAR() ZYN_ENTRY(WM_CHAR, ZYN_THIS->OnChar(static_cast<UINT>(m.wParam), LOWORD(m.lParam), HIWORD(m.lParam)))
#define ON_WM_SYSCOMMAND() ZYN_ENTRY(WM_SYSCOMMAND, ZYN_THIS->OnSysCommand(static_cast<UINT>(m.wParam), m.lParam))
#define ON_WM_GETDLGCODE() ZYN_ENTRY(WM_GETDLGCODE, m.result = ZYN_THIS->OnGetDlgCode())
// When CMenu::TrackPopupMenu closes a menu, this arrives as id 0, flags 0xFFFF and a null menu, so
// handlers must expect a null handle.
#define ON_WM_MENUSELECT() ZYN_ENTRY(WM_MENUSELECT, ZYN_THIS->OnMenuSelect(LOWORD(m.wParam), HIWORD(m.wParam), reinterpret_cast<HMENU>(m.lParam)))
// The menu passed is the wrapper kept by the menu itself; the handler may change its items but
// must not delete it or store it beyond the menu's life.
#define ON_WM_INITMENUPOPUP() ZYN_ENTRY(WM_INITMENUPOPUP, ZYN_THIS->OnInitMenuPopup(CMenu::FromHandle(reinterpret_cast<HMENU>(m.wParam)), LOWORD(m.lParam), HIWORD(m.lParam)))
// The reinterpret_cast compiles even where CScrollBar is only declared, and it does not adjust or
// check the pointer. On the platform lParam is 0 when the message comes from the window's own
// scroll bar, not from a control.
#define ON_WM_HSCROLL() ZYN_ENTRY(WM_HSCROLL, ZYN_THIS->OnHScroll(LOWORD(m.wParam), HIWORD(m.wParam), reinterpret_cast<CScrollBar*>(CWnd::FromHandle(reinterpret_cast<HWND>(m.lParam)))))
#define ON_WM_VSCROLL() ZYN_ENTRY(WM_VSCROLL, ZYN_THIS->OnVScroll(LOWORD(m.wParam), HIWORD(m.wParam), reinterpret_cast<CScrollBar*>(CWnd::FromHandle(reinterpret_cast<HWND>(m.lParam)))))
#define ON_WM_TIMER() ZYN_ENTRY(WM_TIMER, ZYN_THIS->OnTimer(static_cast<UINT_PTR>(m.wParam)))
#define ON_WM_MOUSEMOVE() ZYN_ENTRY(WM_MOUSEMOVE, ZYN_THIS->OnMouseMove(static_cast<UINT>(m.wParam), zynPointFromLParam(m.lParam)))
#define ON_WM_LBUTTONDOWN() ZYN_ENTRY(WM_LBUTTONDOWN, ZYN_THIS->OnLButtonDown(static_cast<UINT>(m.wParam), zynPointFromLParam(m.lParam)))
#define ON_WM_LBUTTONUP() ZYN_ENTRY(WM_LBUTTONUP, ZYN_THIS->OnLButtonUp(static_cast<UINT>(m.wParam), zynPointFromLParam(m.lParam)))
#define ON_WM_LBUTTONDBLCLK() ZYN_ENTRY(WM_LBUTTONDBLCLK, ZYN_THIS->OnLButtonDblClk(static_cast<UINT>(m.wParam), zynPointFromLParam(m.lParam)))
#define ON_WM_RBUTTONDOWN() ZYN_ENTRY(WM_RBUTTONDOWN, ZYN_THIS->OnRButtonDown(static_cast<UINT>(m.wParam), zynPointFromLParam(m.lParam)))
#define ON_WM_RBUTTONUP() ZYN_ENTRY(WM_RBUTTONUP, ZYN_THIS->OnRButtonUp(static_cast<UINT>(m.wParam), zynPointFromLParam(m.lParam)))
#define ON_WM_RBUTTONDBLCLK() ZYN_ENTRY(WM_RBUTTONDBLCLK, ZYN_THIS->OnRButtonDblClk(static_cast<UINT>(m.wParam), zynPointFromLParam(m.lParam)))
// The cast to SHORT restores the sign of the wheel movement: a high word of 0xFF88 is -120, one
// notch towards the user, and not 65416.
#define ON_WM_MOUSEWHEEL() ZYN_ENTRY(WM_MOUSEWHEEL, m.result = ZYN_THIS->OnMouseWheel(LOWORD(m.wParam), static_cast<SHORT>(HIWORD(m.wParam)), zynPointFromLParam(m.lParam)))
#define ON_WM_CAPTURECHANGED() ZYN_ENTRY(WM_CAPTURECHANGED, ZYN_THIS->OnCaptureChanged(CWnd::FromHandle(reinterpret_cast<HWND>(m.lParam))))
// The result is set after the handler has run, because OnDrawItem itself gives none and the sender
// is told here that the item was drawn.
#define ON_WM_DRAWITEM() ZYN_ENTRY(WM_DRAWITEM, ZYN_THIS->OnDrawItem(static_cast<int>(m.wParam), reinterpret_cast<LPDRAWITEMSTRUCT>(m.lParam)); m.result = TRUE)
#define ON_WM_MEASUREITEM() ZYN_ENTRY(WM_MEASUREITEM, ZYN_THIS->OnMeasureItem(static_cast<int>(m.wParam), reinterpret_cast<LPMEASUREITEMSTRUCT>(m.lParam)); m.result = TRUE)
#define ON_WM_HELPINFO() ZYN_ENTRY(WM_HELP, m.result = ZYN_THIS->OnHelpInfo(reinterpret_cast<HELPINFO*>(m.lParam)))
#define ON_WM_QUERYNEWPALETTE() ZYN_ENTRY(WM_QUERYNEWPALETTE, m.result = ZYN_THIS->OnQueryNewPalette())
#define ON_WM_PALETTECHANGED() ZYN_ENTRY(WM_PALETTECHANGED, ZYN_THIS->OnPaletteChanged(CWnd::FromHandle(reinterpret_cast<HWND>(m.wParam))))
// The device context and the control come from wParam and lParam, the kind of control from nCode.
// What OnCtlColor returns, a brush handle on the platform, becomes the result.
#define ON_WM_CTLCOLOR() \
    ZYN_ENTRY(WM_CTLCOLOR, m.result = reinterpret_cast<LRESULT>(ZYN_THIS->OnCtlColor(CDC::FromHandle(reinterpret_cast<HDC>(m.wParam)), CWnd::FromHandle(reinterpret_cast<HWND>(m.lParam)), m.nCode)))
