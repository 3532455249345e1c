// CCmdTarget and CWnd: the window tree and message dispatch of the headless window layer.
// A window's data (place in the tree, rectangles, styles, text, update area, scroll bars,
// a control's model) lives in a record the layer keeps per HWND; a CWnd object is a thin
// view of it, so one window can be taken over by another object (DDX_Control) and a
// window destroyed inside its own handler stays readable until the outermost call returns.
// WindowTree.cpp builds and destroys windows, MessageQueue.cpp sends and posts messages,
// Input.cpp holds focus, capture, keys, timers and the caret.
#pragma once

#include "platform/windows/CObject.h"
#include "platform/windows/CString.h"
#include "platform/windows/MessageMap.h"
#include "platform/windows/RuntimeClass.h"

#include <memory>
#include <typeinfo>

class CDataExchange;
class CBitmap;
class CFont;
struct ZynStep;

class CCmdTarget : public CObject {
public:
    static const CRuntimeClass classCCmdTarget;
    virtual const CRuntimeClass* GetRuntimeClass() const { return &classCCmdTarget; }
    bool IsKindOf(const CRuntimeClass* c) const { return GetRuntimeClass()->IsDerivedFrom(c); }

    // Routes a command or notification through this target's message map. A target may
    // override it to hand the command to another target first.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo);
    static const AFX_MSGMAP* GetThisMessageMap();

protected:
    virtual const AFX_MSGMAP* GetMessageMap() const { return GetThisMessageMap(); }
    // Finds the first entry of the map chain for a message (commands and notifications
    // by code and id) and calls it; false when none took it.
    bool zynDispatchEntry(UINT message, ZynMsgCall& call, bool reflected = false);
    friend class CWnd;
};

// A command's extra data for notifications routed through OnCmdMsg.
constexpr int ZYN_CN_NOTIFY = 0x4E0000;

class CWnd : public CCmdTarget {
    DECLARE_DYNCREATE(CWnd)
    DECLARE_MESSAGE_MAP()
public:
    CWnd();
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND m_hWnd = nullptr;
    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return m_hWnd; }

    // The object that represents a window (a temporary plain CWnd for a window made
    // without one), or null for no window.
    static CWnd* FromHandle(HWND hwnd);
    static CWnd* FromHandlePermanent(HWND hwnd);
    BOOL Attach(HWND hwnd);
    HWND Detach();
    // This object takes over a window that already exists (a dialog's control).
    BOOL SubclassWindow(HWND hwnd);
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
    HWND UnsubclassWindow();

    // Creation and destruction.
    virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                        CWnd* pParentWnd, UINT nID, void* pContext = nullptr);
    virtual BOOL CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                          const RECT& rect, CWnd* pParentWnd, UINT nID, void* lpParam = nullptr);
    BOOL CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, int x, int y,
                  int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, void* lpParam = nullptr);
    virtual BOOL DestroyWindow();
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    virtual void PostNcDestroy() {}
    virtual void PreSubclassWindow() {}

    // Dispatch.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0, BOOL bDeep = TRUE);
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    // PreTranslateMessage of the message's window and its parents up to hWndStop.
    static BOOL WalkPreTranslateTree(HWND hWndStop, MSG* pMsg);
    LRESULT Default();
    // The message being handled by the innermost WindowProc call.
    static const MSG* GetCurrentMessage();

    // Tree.
    CWnd* GetParent() const;
    CWnd* SetParent(CWnd* pWndNewParent);
    CWnd* GetOwner() const;
    void SetOwner(CWnd* pOwnerWnd);
    CWnd* GetSafeOwner(CWnd* pParent = nullptr) const { return GetSafeOwner_(pParent ? pParent : const_cast<CWnd*>(this)); }
    static CWnd* GetSafeOwner_(CWnd* pParent);
    CWnd* GetTopLevelParent() const;
    CWnd* GetParentOwner() const;
    CWnd* GetWindow(UINT nCmd) const;
    CWnd* GetNextWindow(UINT nFlag = GW_HWNDNEXT) const { return GetWindow(nFlag); }
    CWnd* GetTopWindow() const { return GetWindow(GW_CHILD); }
    BOOL IsChild(const CWnd* pWnd) const;
    CWnd* GetDlgItem(int nID) const;
    int GetDlgCtrlID() const;
    int SetDlgCtrlID(int nID);
    CWnd* ChildWindowFromPoint(CPoint point) const;
    static CWnd* WindowFromPoint(CPoint point);
    static CWnd* GetDesktopWindow();
    static CWnd* GetActiveWindow();
    CWnd* SetActiveWindow();
    static CWnd* GetForegroundWindow() { return GetActiveWindow(); }
    BOOL SetForegroundWindow() { SetActiveWindow(); return TRUE; }
    static CWnd* FindWindow(LPCTSTR lpszClassName, LPCTSTR lpszWindowName);

    // State.
    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    BOOL ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    LONG_PTR GetWindowLongPtr(int index) const;
    LONG_PTR SetWindowLongPtr(int index, LONG_PTR value);
    CString GetClassName() const;
    void SetWindowText(LPCTSTR lpszString);
    int GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const;
    void GetWindowText(CString& rString) const;
    int GetWindowTextLength() const;
    void SetFont(CFont* pFont, BOOL bRedraw = TRUE);
    CFont* GetFont() const;
    HICON SetIcon(HICON hIcon, BOOL bBigIcon);
    HICON GetIcon(BOOL bBigIcon) const;
    HMENU GetMenuHandle() const;
    BOOL SetMenuHandle(HMENU menu);
    BOOL IsWindowEnabled() const;
    BOOL EnableWindow(BOOL bEnable = TRUE);
    BOOL IsWindowVisible() const;
    BOOL ShowWindow(int nCmdShow);
    BOOL IsZoomed() const;
    BOOL IsIconic() const;
    friend BOOL IsWindow(HWND hwnd);

    // Geometry: window rectangles in screen coordinates, client rectangles from (0, 0).
    void GetWindowRect(LPRECT lpRect) const;
    void GetClientRect(LPRECT lpRect) const;
    void ClientToScreen(LPPOINT lpPoint) const;
    void ClientToScreen(LPRECT lpRect) const;
    void ScreenToClient(LPPOINT lpPoint) const;
    void ScreenToClient(LPRECT lpRect) const;
    void MapWindowPoints(CWnd* pwndTo, LPRECT lpRect) const;
    void MapWindowPoints(CWnd* pwndTo, LPPOINT lpPoint, UINT nCount) const;
    void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);
    void MoveWindow(LPCRECT lpRect, BOOL bRepaint = TRUE);
    BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
    void CenterWindow(CWnd* pAlternateOwner = nullptr);
    void MapDialogRect(LPRECT lpRect) const;
    void CalcWindowRect(LPRECT lpClientRect, UINT nAdjustType = 0);

    // Painting.
    void Invalidate(BOOL bErase = TRUE);
    void InvalidateRect(LPCRECT lpRect, BOOL bErase = TRUE);
    void ValidateRect(LPCRECT lpRect);
    BOOL GetUpdateRect(LPRECT lpRect, BOOL bErase = FALSE);
    void UpdateWindow();
    BOOL RedrawWindow(LPCRECT lpRectUpdate = nullptr, void* prgnUpdate = nullptr, UINT flags = RDW_INVALIDATE);
    HDC BeginPaint(PAINTSTRUCT* lpPaint);
    void EndPaint(PAINTSTRUCT* lpPaint);
    void SetRedraw(BOOL bRedraw = TRUE) { SendMessage(WM_SETREDRAW, bRedraw, 0); }
    void ScrollWindow(int xAmount, int yAmount, LPCRECT lpRect = nullptr, LPCRECT lpClipRect = nullptr);

    // Scroll bars of the window (SB_HORZ, SB_VERT).
    BOOL SetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, BOOL bRedraw = TRUE);
    BOOL GetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, UINT nMask = SIF_ALL) const;
    int SetScrollPos(int nBar, int nPos, BOOL bRedraw = TRUE);
    int GetScrollPos(int nBar) const;
    void SetScrollRange(int nBar, int nMinPos, int nMaxPos, BOOL bRedraw = TRUE);
    void GetScrollRange(int nBar, LPINT lpMinPos, LPINT lpMaxPos) const;
    int GetScrollLimit(int nBar) const;
    void ShowScrollBar(UINT nBar, BOOL bShow = TRUE);

    // Input.
    CWnd* SetFocus();
    static CWnd* GetFocus();
    CWnd* SetCapture();
    static CWnd* GetCapture();
    UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, void (*lpfnTimer)(HWND, UINT, UINT_PTR, DWORD) = nullptr);
    BOOL KillTimer(UINT_PTR nIDEvent);
    void CreateCaret(CBitmap* pBitmap);
    void CreateSolidCaret(int nWidth, int nHeight);
    void CreateGrayCaret(int nWidth, int nHeight);
    static void SetCaretPos(POINT point);
    static CPoint GetCaretPos();
    void ShowCaret();
    void HideCaret();

    // Dialog items.
    void SetDlgItemText(int nID, LPCTSTR lpszString);
    int GetDlgItemText(int nID, CString& rString) const;
    void SetDlgItemInt(int nID, UINT nValue, BOOL bSigned = TRUE);
    UINT GetDlgItemInt(int nID, BOOL* lpTrans = nullptr, BOOL bSigned = TRUE) const;
    LRESULT SendDlgItemMessage(int nID, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    void CheckDlgButton(int nIDButton, UINT nCheck);
    void CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton);
    UINT IsDlgButtonChecked(int nIDButton) const;
    int GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton);
    CWnd* GetNextDlgTabItem(CWnd* pWndCtl, BOOL bPrevious = FALSE) const;
    CWnd* GetNextDlgGroupItem(CWnd* pWndCtl, BOOL bPrevious = FALSE) const;
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
    virtual void DoDataExchange(CDataExchange* pDX) { (void)pDX; }
    BOOL IsDialogMessage(LPMSG lpMsg);
    void WinHelp(std::uintptr_t dwData, UINT nCmd = HELP_CONTEXT);
    virtual void OnHelp();

    // Menu tracking owner and update (the menu bar is a handle the host reads back).
    void DrawMenuBar() {}

    // Message handlers; each one's default hands the message on to DefWindowProc.
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnDestroy();
    void OnNcDestroy();
    void OnClose();
    void OnSize(UINT nType, int cx, int cy);
    void OnMove(int x, int y);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnSetFocus(CWnd* pOldWnd);
    void OnKillFocus(CWnd* pNewWnd);
    void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    void OnEnable(BOOL bEnable);
    void OnShowWindow(BOOL bShow, UINT nStatus);
    void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
    void OnWindowPosChanging(WINDOWPOS* lpwndpos);
    void OnWindowPosChanged(WINDOWPOS* lpwndpos);
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    LRESULT OnNcHitTest(CPoint point);
    void OnContextMenu(CWnd* pWnd, CPoint pos);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnSysKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnSysCommand(UINT nID, LPARAM lParam);
    UINT OnGetDlgCode();
    void OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu);
    void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnTimer(UINT_PTR nIDEvent);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnRButtonUp(UINT nFlags, CPoint point);
    void OnRButtonDblClk(UINT nFlags, CPoint point);
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    void OnCaptureChanged(CWnd* pWnd);
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    BOOL OnHelpInfo(HELPINFO* pHelpInfo);
    BOOL OnQueryNewPalette();
    void OnPaletteChanged(CWnd* pFocusWnd);
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);

    // The script's steps on a control by id: a control applies the ones it understands
    // (set text, pick, tick, click, pick a tab, notify) and answers false to the others.
    virtual bool zynApplyStep(const ZynStep& step);

    // The model a control keeps in its window's record, made on first use; it stays with
    // the window when another object takes the window over.
    template <typename Model>
    Model& zynModel() const {
        std::shared_ptr<void>& slot = zynModelSlot(typeid(Model));
        if (!slot) slot = std::make_shared<Model>();
        return *static_cast<Model*>(slot.get());
    }
    bool zynHasModel() const;

    static const CWnd wndTop;
    static const CWnd wndBottom;
    static const CWnd wndTopMost;
    static const CWnd wndNoTopMost;

protected:
    std::shared_ptr<void>& zynModelSlot(const std::type_info& type) const;
    // Reflects a child's WM_COMMAND or WM_NOTIFY back to the child; true when it took it.
    static bool zynReflect(HWND child, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
};

class CScrollBar : public CWnd {
    DECLARE_DYNAMIC(CScrollBar)
};


BOOL IsWindow(HWND hwnd);

// Window classes: a class name with its class styles, cursor and background brush.
struct WNDCLASS {
    UINT style = 0;
    void* lpfnWndProc = nullptr;
    int cbClsExtra = 0;
    int cbWndExtra = 0;
    HINSTANCE hInstance = nullptr;
    HICON hIcon = nullptr;
    HCURSOR hCursor = nullptr;
    HBRUSH hbrBackground = nullptr;
    LPCTSTR lpszMenuName = nullptr;
    LPCTSTR lpszClassName = nullptr;
};
ATOM RegisterClass(const WNDCLASS* lpWndClass);
BOOL GetClassInfo(HINSTANCE hInstance, LPCTSTR lpszClassName, WNDCLASS* lpWndClass);
// A class with these styles, cursor, brush and icon under a generated name "Zyn:<n>";
// the same values give the same name.
CString AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor = nullptr, HBRUSH hbrBackground = nullptr,
                            HICON hIcon = nullptr);

// Registered messages: the same name gives the same id, at or above 0xC000; 0 for an
// empty name.
UINT RegisterWindowMessage(LPCTSTR lpString);

// Sending and posting by handle.
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
void PostQuitMessage(int nExitCode);
BOOL PeekMessage(LPMSG lpMsg, HWND hwnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg);
// The next posted message; when nothing is queued and nothing can arrive (no timer is
// due, the script has no input) it answers as for WM_QUIT (0) instead of waiting forever.
BOOL GetMessage(LPMSG lpMsg, HWND hwnd, UINT wMsgFilterMin, UINT wMsgFilterMax);
BOOL TranslateMessage(const MSG* lpMsg);
LRESULT DispatchMessage(const MSG* lpMsg);
BOOL IsDialogMessage(HWND hDlg, LPMSG lpMsg);
BOOL AfxPreTranslateMessage(MSG* pMsg);
// Dispatches queued messages (and WM_PAINT for windows with an update area) until the
// queue is empty; returns how many were dispatched.
int AfxPumpMessages();

// The desktop: its work area (SPI_GETWORKAREA) is settable.
constexpr UINT SPI_GETWORKAREA = 0x0030;
constexpr UINT SPI_SETWORKAREA = 0x002F;
BOOL SystemParametersInfo(UINT uiAction, UINT uiParam, void* pvParam, UINT fWinIni);

// Focus, capture, keys, cursor, timers, keyboard layouts: Input.cpp.
HWND GetFocus();
HWND SetFocus(HWND hwnd);
HWND GetCapture();
HWND SetCapture(HWND hwnd);
BOOL ReleaseCapture();
SHORT GetKeyState(int nVirtKey);
SHORT GetAsyncKeyState(int nVirtKey);
BOOL GetCursorPos(LPPOINT lpPoint);
BOOL SetCursorPos(int x, int y);
HCURSOR SetCursor(HCURSOR hCursor);
HCURSOR GetCursor();
UINT GetDoubleClickTime();
UINT_PTR SetTimer(HWND hwnd, UINT_PTR nIDEvent, UINT uElapse, void (*lpTimerFunc)(HWND, UINT, UINT_PTR, DWORD));
BOOL KillTimer(HWND hwnd, UINT_PTR uIDEvent);
HKL LoadKeyboardLayout(LPCTSTR pwszKLID, UINT flags);
HKL ActivateKeyboardLayout(HKL hkl, UINT flags);
HKL GetKeyboardLayout(DWORD idThread);
BOOL EnableWindow(HWND hwnd, BOOL bEnable);

// Cursors and icons by resource id: the handle answers the id it was loaded with.
constexpr UINT_PTR IDC_ARROW = 32512;
constexpr UINT_PTR IDC_IBEAM = 32513;
constexpr UINT_PTR IDC_WAIT = 32514;
constexpr UINT_PTR IDC_CROSS = 32515;
constexpr UINT_PTR IDC_SIZEALL = 32646;
constexpr UINT_PTR IDC_SIZENWSE = 32642;
constexpr UINT_PTR IDC_SIZENESW = 32643;
constexpr UINT_PTR IDC_SIZEWE = 32644;
constexpr UINT_PTR IDC_SIZENS = 32645;
constexpr UINT_PTR IDC_NO = 32648;
constexpr UINT_PTR IDC_HAND = 32649;
constexpr UINT_PTR IDI_APPLICATION = 32512;
HCURSOR LoadCursor(HINSTANCE hInstance, UINT_PTR id);
HICON LoadIcon(HINSTANCE hInstance, UINT_PTR id);
HCURSOR AfxLoadCursor(UINT id);
// The id a cursor or icon handle was loaded with (0 for null).
UINT_PTR zynCursorId(HCURSOR cursor);

// The size in pixels of a dialog unit rectangle, with fixed base units.
constexpr int ZYN_DIALOG_BASE_X = 6;   // average character width of the dialog font
constexpr int ZYN_DIALOG_BASE_Y = 13;  // character height of the dialog font
