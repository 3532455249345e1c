// CWnd's members over the window's record: creation and destruction, the tree, state,
// text, geometry with z-order and the SWP_* flags, painting areas and scroll bars, and
// the dialog-item helpers every window has.
#include "platform/windows/WindowRecord.h"

#include "platform/windows/GdiObjects.h"
#include "platform/windows/ProcessState.h"
#include "platform/windows/Services.h"

#include <algorithm>
#include <climits>

// Carries out window operations on records looked up by handle in the window tree, so style, text,
// rectangle, update area and scroll data live in the record and the object holds the handle to it.
// Creation goes from CreateEx through ZynWindows::create into a fixed run of messages, and moves,
// sizing and z-order changes funnel into SetWindowPos. Invalidation only grows the record's update
// area, and WM_PAINT follows later or through UpdateWindow. A message handler may destroy the
// window, so the long sequences (CreateEx, ShowWindow, SetWindowPos) fetch the record again after
// sending.
IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)
IMPLEMENT_DYNAMIC(CScrollBar, CWnd)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

const CWnd CWnd::wndTop;
const CWnd CWnd::wndBottom;
const CWnd CWnd::wndTopMost;
const CWnd CWnd::wndNoTopMost;

namespace {
// Finds the record until it waits for its final message. While WM_DESTROY is handled, the window
// is still found this way.
ZynWindow* rec(const CWnd* w) { return w ? ZynWindows::find(w->m_hWnd) : nullptr; }
// Also finds a record that waits for WM_NCDESTROY, so style, class name and geometry can still be
// read in that last handler.
ZynWindow* recAny(const CWnd* w) { return w ? ZynWindows::find(w->m_hWnd, true) : nullptr; }

// The four special objects are recognised by address, so callers must pass those very objects.
// Another CWnd without a window yields a null handle, which is the same as HWND_TOP.
HWND insertAfterHandle(const CWnd* after) {
    if (after == &CWnd::wndTop || !after) return HWND_TOP;
    if (after == &CWnd::wndBottom) return HWND_BOTTOM;
    if (after == &CWnd::wndTopMost) return HWND_TOPMOST;
    if (after == &CWnd::wndNoTopMost) return HWND_NOTOPMOST;
    return after->m_hWnd;
}

// Multiplies in 64 bits and rounds halves away from zero: 7 * 6 / 4 is (42 + 2) / 4 = 11, and -7
// gives -11. The rounding sign comes from a alone, so b and c must be positive.
int mulDiv(int a, int b, int c) { return static_cast<int>((static_cast<long long>(a) * b + (a >= 0 ? c / 2 : -c / 2)) / c); }
}  // namespace

CWnd::CWnd() = default;

// The derived part of the object is already gone here, so overrides in a derived class do not see
// the messages sent from this destructor. A class that needs them must destroy its window earlier.
CWnd::~CWnd() {
    if (!m_hWnd) return;
    ZynWindow* w = ZynWindows::find(m_hWnd, true);
    // A record that another object has taken over is left alone. Otherwise the death of an old
    // wrapper would take down a window it no longer represents.
    if (w && w->wnd == this) {
        // With no dispatch running, destroy finishes at once and clears m_hWnd, so the second
        // lookup finds nothing. Inside a dispatch the record waits in pendingFinal, and finish
        // would call WindowProc on a dead object if wnd still pointed here.
        if (!w->destroying) ZynWindows::destroy(w);
        // The record may outlive this object until the outermost call returns.
        if ((w = ZynWindows::find(m_hWnd, true)) && w->wnd == this) w->wnd = nullptr;
    }
    m_hWnd = nullptr;
}

// Creates nothing: a record whose object is gone gives null here, where FromHandle would make a
// plain object for it.
CWnd* CWnd::FromHandlePermanent(HWND hwnd) {
    ZynWindow* w = ZynWindows::find(hwnd, true);
    return w ? w->wnd : nullptr;
}

CWnd* CWnd::FromHandle(HWND hwnd) {
    ZynWindow* w = ZynWindows::find(hwnd, true);
    if (!w) return nullptr;
    // wnd must still be null when ownedObject is replaced. An older plain object freed by the
    // assignment would otherwise find itself in the record and destroy the window from its
    // destructor.
    if (!w->wnd) {
        // A window whose object is gone answers through a plain object of the layer's.
        w->ownedObject = std::make_unique<CWnd>();
        // The record owns this object, so callers must neither delete it nor keep the pointer past
        // the window's life. finish clears the handle before the record goes, which makes the
        // object's destructor return at once.
        w->ownedObject->m_hWnd = hwnd;
        w->wnd = w->ownedObject.get();
    }
    return w->wnd;
}

// Fails when this object already has a window or the handle is unknown. No message is sent and
// PreSubclassWindow is not called, unlike in SubclassWindow.
BOOL CWnd::Attach(HWND hwnd) {
    ZynWindow* w = ZynWindows::find(hwnd);
    if (!w || m_hWnd) return FALSE;
    m_hWnd = hwnd;
    w->wnd = this;
    return TRUE;
}

// The window itself lives on. A plain object made earlier by FromHandle takes over again, and
// without one the record has no object until FromHandle is next asked.
HWND CWnd::Detach() {
    HWND h = m_hWnd;
    ZynWindow* w = ZynWindows::find(h, true);
    if (w && w->wnd == this) {
        w->wnd = nullptr;
        if (w->ownedObject) w->wnd = w->ownedObject.get();
    }
    m_hWnd = nullptr;
    return h;
}

BOOL CWnd::SubclassWindow(HWND hwnd) {
    ZynWindow* w = ZynWindows::find(hwnd);
    if (!w || m_hWnd) return FALSE;
    // The previous object loses its handle, so its destructor cannot destroy a window that now
    // belongs to this one. The record's own plain object keeps its handle, because Detach may hand
    // the window back to it.
    if (w->wnd && w->wnd != w->ownedObject.get() && w->wnd != this) w->wnd->m_hWnd = nullptr;
    m_hWnd = hwnd;
    w->wnd = this;
    // Called after both links are set, so an override can already use the window through this
    // object.
    PreSubclassWindow();
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent) {
    CWnd* item = pParent ? pParent->GetDlgItem(static_cast<int>(nID)) : nullptr;
    return item ? SubclassWindow(item->m_hWnd) : FALSE;
}

HWND CWnd::UnsubclassWindow() { return Detach(); }

BOOL CWnd::PreCreateWindow(CREATESTRUCT&) { return TRUE; }

// WS_CHILD is forced, so CreateEx fails unless the parent has a live window. The last argument is
// not passed on.
BOOL CWnd::Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT nID, void*) {
    return CreateEx(0, className, windowName, style | WS_CHILD, rect, parent, nID, nullptr);
}

// The order of messages is WM_GETMINMAXINFO, WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, and then
// showing. PreCreateWindow runs before there is a record, so an override can still change class,
// style, place and parent, or refuse without anything to undo.
BOOL CWnd::CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, int x, int y, int cx, int cy,
                    HWND parent, HMENU idOrMenu, void* lpParam) {
    if (m_hWnd) return FALSE;
    ZynProcessState::registerReset(&ZynWindows::reset);
    CString classText = className ? CString(className) : CString(u"ZynWnd");
    CString nameText = windowName ? CString(windowName) : CString();
    CREATESTRUCT cs;
    cs.lpCreateParams = lpParam;
    cs.hMenu = idOrMenu;
    cs.hwndParent = parent;
    cs.x = x;
    cs.y = y;
    cs.cx = cx;
    cs.cy = cy;
    cs.style = static_cast<LONG>(style);
    cs.dwExStyle = exStyle;
    cs.lpszClass = classText;
    cs.lpszName = nameText;
    if (!PreCreateWindow(cs)) return FALSE;
    // An override may have pointed these fields at its own buffers. Copying the text into the
    // locals and pointing the fields back at them keeps it alive for WM_NCCREATE and WM_CREATE. A
    // null class keeps the earlier name, while a null title becomes empty.
    classText = cs.lpszClass ? CString(cs.lpszClass) : classText;
    nameText = cs.lpszName ? CString(cs.lpszName) : CString();
    cs.lpszClass = classText;
    cs.lpszName = nameText;
    ZynWindow* parentRec = ZynWindows::find(cs.hwndParent);
    bool child = (static_cast<DWORD>(cs.style) & WS_CHILD) != 0;
    if (child && !parentRec) return FALSE;
    ZynWindow* owner = nullptr;
    // A window without WS_CHILD never gets the given window as parent, only as owner, and the
    // owner is moved up to the nearest window that is not a child. A popup created with a button
    // as parent is thus owned by the button's frame.
    if (!child && parentRec) {
        owner = parentRec;
        while (owner->isChild() && owner->parent) owner = owner->parent;
        parentRec = nullptr;
    }
    ZynWindow* w = ZynWindows::create(this, cs, child ? parentRec : nullptr, owner);
    // Set before the first message goes out, so handlers can already call members that look up the
    // record. The local copy self stays usable even if a handler destroys the window and m_hWnd is
    // cleared.
    m_hWnd = w->hwnd;
    HWND self = m_hWnd;
    PreSubclassWindow();

    MINMAXINFO mmi;
    // In effect no upper limit unless the handler sets one. A quarter of INT_MAX leaves room to
    // add the left or top coordinate.
    mmi.ptMaxTrackSize = CPoint(INT_MAX / 4, INT_MAX / 4);
    mmi.ptMaxSize = mmi.ptMaxTrackSize;
    ::SendMessage(self, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    if ((w = ZynWindows::find(self))) {
        w->rect.right = w->rect.left + std::clamp<LONG>(w->rect.Width(), mmi.ptMinTrackSize.x, mmi.ptMaxTrackSize.x);
        w->rect.bottom = w->rect.top + std::clamp<LONG>(w->rect.Height(), mmi.ptMinTrackSize.y, mmi.ptMaxTrackSize.y);
    }
    // WM_CREATE goes out only if WM_NCCREATE answered non-zero. The two report failure
    // differently: zero for the first, -1 for the second.
    if (!::SendMessage(self, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs)) ||
        ::SendMessage(self, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        if ((w = ZynWindows::find(self))) ZynWindows::destroy(w);
        m_hWnd = nullptr;
        return FALSE;
    }
    // WM_CREATE may succeed and still have destroyed the window, in which case creation counts as
    // failed.
    if (!(w = ZynWindows::find(self))) return FALSE;
    CRect client;
    GetClientRect(&client);
    ::SendMessage(self, WM_SIZE, SIZE_RESTORED, MAKELPARAM(static_cast<WORD>(client.Width()), static_cast<WORD>(client.Height())));
    if ((w = ZynWindows::find(self)))
        ::SendMessage(self, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(w->rect.left), static_cast<WORD>(w->rect.top)));
    // The wish to be visible is read from cs because ZynWindows::create strips WS_VISIBLE from the
    // record. The window therefore gets its first WM_SIZE and WM_MOVE while hidden, and ShowWindow
    // sees a real change.
    if (static_cast<DWORD>(cs.style) & WS_VISIBLE) {
        if (static_cast<DWORD>(cs.style) & WS_MAXIMIZE) ShowWindow(SW_MAXIMIZE);
        else ShowWindow(SW_SHOW);
    }
    return ZynWindows::find(self) != nullptr;
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& r, CWnd* parent,
                    UINT nID, void* lpParam) {
    // The control ID travels in the menu slot. ZynWindows::create reads it back as an ID for a
    // child, but takes the same value as a menu handle for a window without WS_CHILD.
    return CreateEx(exStyle, className, windowName, style, r.left, r.top, r.Width(), r.Height(),
                    parent ? parent->m_hWnd : nullptr, zynHandleFromIndex<HMENU>(nID), lpParam);
}

BOOL CWnd::DestroyWindow() {
    ZynWindow* w = rec(this);
    if (!w || w->destroying) return FALSE;
    // With no dispatch running this also sends WM_NCDESTROY and calls PostNcDestroy, where a class
    // may delete its object. No member may be touched after this call.
    ZynWindows::destroy(w);
    return TRUE;
}

// Slots are keyed by the address of the type_info and live in the record, so a control's data
// survives a change of the CWnd object in front of the window and is still there during
// WM_NCDESTROY.
std::shared_ptr<void>& CWnd::zynModelSlot(const std::type_info& type) const {
    ZynWindow* w = recAny(this);
    if (!w) {
        // A control object without a window keeps nothing; each call starts afresh.
        static std::shared_ptr<void> scratch;
        // All objects without a window share this one slot, and the next such call empties it. A
        // caller must not hold on to the reference.
        scratch.reset();
        return scratch;
    }
    return w->models[&type];
}

bool CWnd::zynHasModel() const {
    ZynWindow* w = recAny(this);
    return w && !w->models.empty();
}

// Tree.
CWnd* CWnd::GetParent() const {
    // WS_CHILD decides which link is followed. A top-level window has the desktop as parent in its
    // record, but the answer here is its owner, or null if it has none.
    ZynWindow* w = rec(this);
    if (!w) return nullptr;
    if (w->isChild()) return w->parent ? FromHandle(w->parent->hwnd) : nullptr;
    return w->owner ? FromHandle(w->owner->hwnd) : nullptr;
}

CWnd* CWnd::SetParent(CWnd* newParent) {
    ZynWindow* w = rec(this);
    if (!w) return nullptr;
    CWnd* old = GetParent();
    ZynWindow* np = newParent ? rec(newParent) : ZynWindows::desktop();
    // Refuses a window as its own parent or as a child of its own descendant, since a loop would
    // make walks up the tree endless. isAncestorOf counts the window itself, so one test covers
    // both cases.
    if (!np || ZynWindows::isAncestorOf(w, np)) return nullptr;
    if (w->parent) {
        auto& c = w->parent->children;
        c.erase(std::remove(c.begin(), c.end(), w), c.end());
    }
    w->parent = np;
    // The front of the list is the top of the z-order. The rectangle and WS_CHILD stay as they
    // were, so the same coordinates now count from the new parent.
    np->children.insert(np->children.begin(), w);
    return old;
}

CWnd* CWnd::GetOwner() const {
    ZynWindow* w = rec(this);
    if (!w) return nullptr;
    if (w->owner) return FromHandle(w->owner->hwnd);
    return GetParent();
}

void CWnd::SetOwner(CWnd* owner) {
    // A null owner, or one without a window, clears the link. The link also decides lifetime,
    // since ZynWindows::destroy takes owned windows first.
    if (ZynWindow* w = rec(this)) w->owner = rec(owner);
}

CWnd* CWnd::GetSafeOwner_(CWnd* parent) {
    // The top-level window of the given one, else the active window.
    CWnd* w = parent;
    if (w && rec(w)) {
        CWnd* top = w->GetTopLevelParent();
        if (top) return top;
    }
    return GetActiveWindow();
}

// Climbs parent links only and stops just below the desktop, so a WS_CHILD window placed directly
// on the desktop is its own top level.
CWnd* CWnd::GetTopLevelParent() const {
    ZynWindow* w = rec(this);
    if (!w) return nullptr;
    while (w->isChild() && w->parent && w->parent != ZynWindows::desktop()) w = w->parent;
    return FromHandle(w->hwnd);
}

CWnd* CWnd::GetParentOwner() const {
    ZynWindow* w = rec(this);
    if (!w) return nullptr;
    while (w->isChild() && w->parent && w->parent != ZynWindows::desktop()) w = w->parent;
    return FromHandle(w->hwnd);
}

CWnd* CWnd::GetWindow(UINT cmd) const {
    ZynWindow* w = rec(this);
    if (!w) return nullptr;
    if (cmd == GW_CHILD) return w->children.empty() ? nullptr : FromHandle(w->children.front()->hwnd);
    if (cmd == GW_OWNER) return w->owner ? FromHandle(w->owner->hwnd) : nullptr;
    if (!w->parent) return nullptr;
    // Siblings are kept in z-order with the topmost first, so GW_HWNDNEXT goes one down and
    // GW_HWNDPREV one up.
    auto& s = w->parent->children;
    auto it = std::find(s.begin(), s.end(), w);
    if (it == s.end()) return nullptr;
    switch (cmd) {
    case GW_HWNDFIRST: return FromHandle(s.front()->hwnd);
    case GW_HWNDLAST: return FromHandle(s.back()->hwnd);
    case GW_HWNDNEXT: return it + 1 == s.end() ? nullptr : FromHandle((*(it + 1))->hwnd);
    case GW_HWNDPREV: return it == s.begin() ? nullptr : FromHandle((*(it - 1))->hwnd);
    }
    return nullptr;
}

BOOL CWnd::IsChild(const CWnd* other) const {
    ZynWindow* w = rec(this);
    ZynWindow* o = rec(other);
    // Descendants at any depth count. isAncestorOf also accepts the window itself, hence the
    // separate test for o != w.
    return w && o && o != w && ZynWindows::isAncestorOf(w, o);
}

CWnd* CWnd::GetDlgItem(int nID) const {
    ZynWindow* w = rec(this);
    if (!w) return nullptr;
    // Looks at direct children only. If two share an ID, the one higher in the z-order wins, so a
    // z-order change can change the answer.
    for (ZynWindow* c : w->children)
        if (c->id == static_cast<UINT>(nID) && !c->destroying) return FromHandle(c->hwnd);
    return nullptr;
}

int CWnd::GetDlgCtrlID() const {
    ZynWindow* w = rec(this);
    return w ? static_cast<int>(w->id) : 0;
}

int CWnd::SetDlgCtrlID(int nID) {
    ZynWindow* w = rec(this);
    if (!w) return 0;
    int old = static_cast<int>(w->id);
    w->id = static_cast<UINT>(nID);
    return old;
}

// The point is in client coordinates, as are the children's rectangles. Hidden and disabled
// children count too and no hit test is sent. A point outside the client area gives null, and one
// on no child gives this window.
CWnd* CWnd::ChildWindowFromPoint(CPoint point) const {
    ZynWindow* w = rec(this);
    if (!w) return nullptr;
    CRect client;
    GetClientRect(&client);
    if (!client.PtInRect(point)) return nullptr;
    for (ZynWindow* c : w->children)
        if (c->rect.PtInRect(point)) return FromHandle(c->hwnd);
    return const_cast<CWnd*>(this);
}

CWnd* CWnd::WindowFromPoint(CPoint point) {
    ZynWindow* w = ZynWindows::windowFromPoint(point);
    return w ? FromHandle(w->hwnd) : nullptr;
}

CWnd* CWnd::GetDesktopWindow() { return FromHandle(ZynWindows::desktop()->hwnd); }

// Searches top-level windows from the top down and returns the first match. A null argument
// matches anything.
CWnd* CWnd::FindWindow(LPCTSTR className, LPCTSTR windowName) {
    for (ZynWindow* c : ZynWindows::desktop()->children) {
        if (className && c->className != className) continue;
        if (windowName && c->text != windowName) continue;
        return FromHandle(c->hwnd);
    }
    return nullptr;
}

// State.
DWORD CWnd::GetStyle() const {
    ZynWindow* w = recAny(this);
    return w ? w->style : 0;
}

DWORD CWnd::GetExStyle() const {
    ZynWindow* w = recAny(this);
    return w ? w->exStyle : 0;
}

// A bit in both remove and add ends up set. With flags of zero the style changes silently, while
// other flags go through SetWindowPos, where SWP_FRAMECHANGED brings a repaint.
BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT flags) {
    ZynWindow* w = rec(this);
    if (!w) return FALSE;
    DWORD old = w->style;
    w->style = (w->style & ~remove) | add;
    if (flags) SetWindowPos(nullptr, 0, 0, 0, 0, flags | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return old != w->style;
}

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT flags) {
    ZynWindow* w = rec(this);
    if (!w) return FALSE;
    DWORD old = w->exStyle;
    w->exStyle = (w->exStyle & ~remove) | add;
    if (flags) SetWindowPos(nullptr, 0, 0, 0, 0, flags | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return old != w->exStyle;
}

LONG_PTR CWnd::GetWindowLongPtr(int index) const {
    ZynWindow* w = rec(this);
    if (!w) return 0;
    switch (index) {
    case GWL_STYLE: return static_cast<LONG_PTR>(w->style);
    case GWL_EXSTYLE: return static_cast<LONG_PTR>(w->exStyle);
    case GWL_ID: return static_cast<LONG_PTR>(w->id);
    case GWLP_USERDATA: return w->userData;
    }
    return 0;
}

LONG_PTR CWnd::SetWindowLongPtr(int index, LONG_PTR value) {
    ZynWindow* w = rec(this);
    if (!w) return 0;
    LONG_PTR old = GetWindowLongPtr(index);
    // These writes go straight into the record: no message is sent and nothing is repainted. An
    // index not listed changes nothing.
    switch (index) {
    case GWL_STYLE: w->style = static_cast<DWORD>(value); break;
    case GWL_EXSTYLE: w->exStyle = static_cast<DWORD>(value); break;
    case GWL_ID: w->id = static_cast<UINT>(value); break;
    case GWLP_USERDATA: w->userData = value; break;
    }
    return old;
}

CString CWnd::GetClassName() const {
    ZynWindow* w = recAny(this);
    return w ? w->className : CString();
}

void CWnd::SetWindowText(LPCTSTR text) { SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : u"")); }

int CWnd::GetWindowText(LPTSTR buffer, int maxCount) const {
    return static_cast<int>(SendMessage(WM_GETTEXT, static_cast<WPARAM>(std::max(maxCount, 0)), reinterpret_cast<LPARAM>(buffer)));
}

void CWnd::GetWindowText(CString& out) const {
    int n = GetWindowTextLength();
    // One extra place is for the terminator. The final resize trims the buffer to what the handler
    // reports, which may be shorter than the announced length.
    std::u16string buffer(static_cast<size_t>(n) + 1, u'\0');
    int got = GetWindowText(buffer.data(), n + 1);
    buffer.resize(static_cast<size_t>(std::max(got, 0)));
    out = CString(std::move(buffer));
}

int CWnd::GetWindowTextLength() const { return static_cast<int>(SendMessage(WM_GETTEXTLENGTH)); }

HICON CWnd::SetIcon(HICON icon, BOOL big) {
    return reinterpret_cast<HICON>(SendMessage(WM_SETICON, big ? 1 : 0, reinterpret_cast<LPARAM>(icon)));
}

HICON CWnd::GetIcon(BOOL big) const { return reinterpret_cast<HICON>(SendMessage(WM_GETICON, big ? 1 : 0)); }

HMENU CWnd::GetMenuHandle() const {
    ZynWindow* w = rec(this);
    return w ? w->menu : nullptr;
}

BOOL CWnd::SetMenuHandle(HMENU menu) {
    ZynWindow* w = rec(this);
    // A child has no menu, since its menu slot carries the control ID at creation.
    if (!w || w->isChild()) return FALSE;
    w->menu = menu;
    return TRUE;
}

BOOL CWnd::IsWindowEnabled() const {
    ZynWindow* w = rec(this);
    return w && w->enabled();
}

// Returns whether the window was disabled before, not whether the call succeeded. If the state
// already matches, no WM_ENABLE is sent and nothing is repainted.
BOOL CWnd::EnableWindow(BOOL enable) {
    ZynWindow* w = rec(this);
    if (!w) return FALSE;
    BOOL wasDisabled = !w->enabled();
    if (enable == !wasDisabled) return wasDisabled;
    if (enable) w->style &= ~WS_DISABLED;
    else w->style |= WS_DISABLED;
    HWND self = m_hWnd;
    if (!enable) {
        // A disabled window keeps neither the focus nor the capture.
        ZynWindow* focus = ZynWindows::find(::GetFocus());
        if (focus && ZynWindows::isAncestorOf(w, focus)) ::SetFocus(nullptr);
        ZynWindow* capture = ZynWindows::find(::GetCapture());
        if (capture && ZynWindows::isAncestorOf(w, capture)) ::ReleaseCapture();
    }
    ::SendMessage(self, WM_ENABLE, enable ? TRUE : FALSE, 0);
    InvalidateRect(nullptr, TRUE);
    return wasDisabled;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    CWnd* w = CWnd::FromHandle(hwnd);
    return w ? w->EnableWindow(enable) : FALSE;
}

BOOL CWnd::IsWindowVisible() const {
    // A child is visible only if its ancestors are too, up to and including the first window
    // without WS_CHILD. The walk ends there, so a hidden owner does not hide its popup.
    for (ZynWindow* w = rec(this); w; w = w->parent) {
        if (w == ZynWindows::desktop()) return TRUE;
        if (!w->visible()) return FALSE;
        if (!w->isChild()) return TRUE;
    }
    return FALSE;
}

BOOL CWnd::IsZoomed() const {
    ZynWindow* w = rec(this);
    return w && (w->style & WS_MAXIMIZE);
}

BOOL CWnd::IsIconic() const {
    ZynWindow* w = rec(this);
    return w && (w->style & WS_MINIMIZE);
}

// Returns the earlier visibility, not success. Minimising, maximising and restoring end in
// SetWindowPos, so the window gets the usual size messages.
BOOL CWnd::ShowWindow(int cmd) {
    ZynWindow* w = rec(this);
    if (!w) return FALSE;
    HWND self = m_hWnd;
    BOOL wasVisible = w->visible();
    bool show = cmd != SW_HIDE;
    if (show != static_cast<bool>(wasVisible)) {
        ::SendMessage(self, WM_SHOWWINDOW, show, 0);
        // WM_SHOWWINDOW goes out before the style bit changes, so the handler still sees the old
        // state, and it may destroy the window.
        if (!(w = rec(this))) return wasVisible;
        if (show) w->style |= WS_VISIBLE;
        else w->style &= ~WS_VISIBLE;
        if (!show) {
            ZynWindow* focus = ZynWindows::find(::GetFocus());
            // Focus must not stay inside a hidden window. A hidden child passes it to its parent,
            // while a top-level window simply drops it.
            if (focus && ZynWindows::isAncestorOf(w, focus)) ::SetFocus(w->isChild() && w->parent ? w->parent->hwnd : nullptr);
        }
    }
    if (cmd == SW_MAXIMIZE || cmd == SW_MINIMIZE || cmd == SW_SHOWMINIMIZED || cmd == SW_RESTORE || cmd == SW_SHOWMINNOACTIVE) {
        bool maximize = cmd == SW_MAXIMIZE;
        bool minimize = cmd == SW_MINIMIZE || cmd == SW_SHOWMINIMIZED || cmd == SW_SHOWMINNOACTIVE;
        bool wasSized = (w->style & (WS_MAXIMIZE | WS_MINIMIZE)) != 0;
        // Saved only when leaving the normal state. Maximising, then minimising, then restoring
        // thus returns to the normal rectangle and not to the maximised one.
        if (!wasSized && (maximize || minimize)) w->restoreRect = w->rect;
        w->style &= ~(WS_MAXIMIZE | WS_MINIMIZE);
        CRect target = w->rect;
        if (maximize) {
            w->style |= WS_MAXIMIZE;
            if (w->isChild() && w->parent) {
                ZynWindow* p = w->parent;
                CRect pc(0, 0, p->rect.Width(), p->rect.Height());
                CRect in = ZynWindows::clientInset(*p);
                // A maximised child fills its parent's client area. For a 200 by 100 parent with a
                // caption and a plain 3-pixel frame the insets are 3, 22, 3 and 3, which leaves
                // 194 by 75.
                target = CRect(0, 0, pc.Width() - in.left - in.right, pc.Height() - in.top - in.bottom);
            } else {
                target = ZynWindows::workArea();
            }
        } else if (minimize) {
            w->style |= WS_MINIMIZE;
            target = CRect(w->rect.left, w->rect.top, w->rect.left + 160, w->rect.top + 24);
        } else if (wasSized) {
            // Reached only by SW_RESTORE on a maximised or minimised window. Restoring a normal
            // window keeps its present rectangle.
            target = w->restoreRect;
        }
        SetWindowPos(nullptr, target.left, target.top, target.Width(), target.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (show && cmd != SW_SHOWNA && cmd != SW_SHOWNOACTIVATE && cmd != SW_SHOWMINNOACTIVE && (w = rec(this)) && !w->isChild())
        SetActiveWindow();
    if ((w = rec(this)) && show) InvalidateRect(nullptr, TRUE);
    return wasVisible;
}

// Geometry.
void CWnd::GetWindowRect(LPRECT r) const {
    ZynWindow* w = recAny(this);
    if (!r) return;
    *r = w ? ZynWindows::screenRect(*w) : CRect();
}

void CWnd::GetClientRect(LPRECT r) const {
    ZynWindow* w = recAny(this);
    if (!r) return;
    if (!w) {
        *r = CRect();
        return;
    }
    // The client area starts at 0, 0. A window smaller than its frame gets an empty area: a width
    // of 4 with insets of 3 on both sides gives 0, not -2.
    CRect in = ZynWindows::clientInset(*w);
    *r = CRect(0, 0, std::max<LONG>(0, w->rect.Width() - in.left - in.right), std::max<LONG>(0, w->rect.Height() - in.top - in.bottom));
}

void CWnd::ClientToScreen(LPPOINT p) const {
    ZynWindow* w = recAny(this);
    if (!w || !p) return;
    CPoint o = ZynWindows::clientOrigin(*w);
    p->Offset(o.x, o.y);
}

void CWnd::ClientToScreen(LPRECT r) const {
    ZynWindow* w = recAny(this);
    if (!w || !r) return;
    CPoint o = ZynWindows::clientOrigin(*w);
    r->OffsetRect(o.x, o.y);
}

void CWnd::ScreenToClient(LPPOINT p) const {
    ZynWindow* w = recAny(this);
    if (!w || !p) return;
    CPoint o = ZynWindows::clientOrigin(*w);
    p->Offset(-o.x, -o.y);
}

void CWnd::ScreenToClient(LPRECT r) const {
    ZynWindow* w = recAny(this);
    if (!w || !r) return;
    CPoint o = ZynWindows::clientOrigin(*w);
    r->OffsetRect(-o.x, -o.y);
}

// Goes through screen coordinates. A null target leaves the result in screen coordinates.
void CWnd::MapWindowPoints(CWnd* to, LPRECT r) const {
    if (!r) return;
    ClientToScreen(r);
    if (to) to->ScreenToClient(r);
}

void CWnd::MapWindowPoints(CWnd* to, LPPOINT p, UINT count) const {
    for (UINT i = 0; p && i < count; ++i) {
        ClientToScreen(&p[i]);
        if (to) to->ScreenToClient(&p[i]);
    }
}

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint) {
    SetWindowPos(nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

void CWnd::MoveWindow(LPCRECT r, BOOL repaint) {
    if (r) MoveWindow(r->left, r->top, r->Width(), r->Height(), repaint);
}

// Asks the window first, then writes the record, then reports. The handler of WM_WINDOWPOSCHANGING
// may rewrite pos, so the steps after it read pos.flags and not the flags argument.
BOOL CWnd::SetWindowPos(const CWnd* after, int x, int y, int cx, int cy, UINT flags) {
    ZynWindow* w = rec(this);
    if (!w) return FALSE;
    HWND self = m_hWnd;
    WINDOWPOS pos;
    pos.hwnd = self;
    pos.hwndInsertAfter = insertAfterHandle(after);
    pos.x = x;
    pos.y = y;
    pos.cx = cx;
    pos.cy = cy;
    pos.flags = flags;
    // With SWP_NOMOVE or SWP_NOSIZE the caller's numbers mean nothing, so the present ones are
    // filled in for the handler and for the new rectangle below.
    if (flags & SWP_NOMOVE) {
        pos.x = w->rect.left;
        pos.y = w->rect.top;
    }
    if (flags & SWP_NOSIZE) {
        pos.cx = w->rect.Width();
        pos.cy = w->rect.Height();
    }
    if (!(flags & SWP_NOSENDCHANGING)) ::SendMessage(self, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
    if (!(pos.flags & SWP_NOSIZE)) {
        // The window is asked its bounds before every resize; the answer bounds the size.
        MINMAXINFO mmi;
        mmi.ptMaxTrackSize = CPoint(INT_MAX / 4, INT_MAX / 4);
        mmi.ptMaxSize = mmi.ptMaxTrackSize;
        ::SendMessage(self, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
        // std::clamp needs a lower bound no greater than the upper one. The inner max ensures
        // that, and the minimum wins if the two conflict.
        pos.cx = std::clamp<int>(pos.cx, mmi.ptMinTrackSize.x, std::max(mmi.ptMinTrackSize.x, mmi.ptMaxTrackSize.x));
        pos.cy = std::clamp<int>(pos.cy, mmi.ptMinTrackSize.y, std::max(mmi.ptMinTrackSize.y, mmi.ptMaxTrackSize.y));
    }
    if (!(w = rec(this))) return FALSE;
    CRect old = w->rect;
    CRect now(pos.x, pos.y, pos.x + std::max(pos.cx, 0), pos.y + std::max(pos.cy, 0));
    bool moved = now.TopLeft() != old.TopLeft();
    bool sized = now.Size() != old.Size();
    w->rect = now;
    if (!(pos.flags & SWP_NOZORDER)) ZynWindows::moveInZOrder(w, pos.hwndInsertAfter);
    if (pos.flags & SWP_SHOWWINDOW) ShowWindow(SW_SHOWNA);
    if (pos.flags & SWP_HIDEWINDOW) ShowWindow(SW_HIDE);
    if (!(w = rec(this))) return TRUE;
    WINDOWPOS changed = pos;
    // WM_WINDOWPOSCHANGED reports what really changed: a move to the same place arrives with
    // SWP_NOMOVE set, even if the caller asked for a move.
    if (!moved) changed.flags |= SWP_NOMOVE;
    if (!sized) changed.flags |= SWP_NOSIZE;
    if (!(pos.flags & SWP_NOREDRAW) && (moved || sized || (pos.flags & SWP_FRAMECHANGED))) {
        InvalidateRect(nullptr, TRUE);
        // The parent must repaint both the place the child left and the one it now covers. Both
        // rectangles are already in the parent's client coordinates.
        if (w->parent && w->isChild()) {
            if (CWnd* p = FromHandle(w->parent->hwnd)) {
                p->InvalidateRect(&old, TRUE);
                p->InvalidateRect(&now, TRUE);
            }
        }
    }
    ::SendMessage(self, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&changed));
    return TRUE;
}

void CWnd::CenterWindow(CWnd* alternateOwner) {
    ZynWindow* w = rec(this);
    if (!w) return;
    CRect area;
    // A child is centred in client coordinates of its parent, a top-level window in screen
    // coordinates. A hidden or minimised owner is no use as a reference, so the work area takes
    // its place.
    CWnd* center = alternateOwner ? alternateOwner : (w->isChild() ? GetParent() : GetOwner());
    if (w->isChild()) {
        if (center) center->GetClientRect(&area);
    } else if (center && rec(center) && center->IsWindowVisible() && !center->IsIconic()) {
        center->GetWindowRect(&area);
    } else {
        area = ZynWindows::workArea();
    }
    CRect me;
    GetWindowRect(&me);
    int x = area.left + (area.Width() - me.Width()) / 2;
    int y = area.top + (area.Height() - me.Height()) / 2;
    if (!w->isChild()) {
        // A top-level window stays inside the work area.
        CRect work = ZynWindows::workArea();
        // The outer max comes last, so a window larger than the work area keeps its top left
        // corner in view. With a work area from 0 to 1000 and a width of 1200, min gives at most
        // -200 and max brings it back to 0.
        x = std::max(work.left, std::min(x, work.right - me.Width()));
        y = std::max(work.top, std::min(y, work.bottom - me.Height()));
    }
    SetWindowPos(nullptr, x, y, -1, -1, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWnd::MapDialogRect(LPRECT r) const {
    if (!r) return;
    // Horizontal dialog units are quarters of the base width, vertical ones eighths of the base
    // height. Edges are rounded one by one, so equal widths in units may differ by a pixel
    // depending on where they start.
    r->left = mulDiv(r->left, ZYN_DIALOG_BASE_X, 4);
    r->right = mulDiv(r->right, ZYN_DIALOG_BASE_X, 4);
    r->top = mulDiv(r->top, ZYN_DIALOG_BASE_Y, 8);
    r->bottom = mulDiv(r->bottom, ZYN_DIALOG_BASE_Y, 8);
}

void CWnd::CalcWindowRect(LPRECT r, UINT) {
    ZynWindow* w = rec(this);
    if (!w || !r) return;
    // Grows a client rectangle to the window rectangle around it, using the insets of the window's
    // present styles, scroll bars included. Styles must be set before the call.
    CRect in = ZynWindows::clientInset(*w);
    r->left -= in.left;
    r->top -= in.top;
    r->right += in.right;
    r->bottom += in.bottom;
}

// Painting.
void CWnd::Invalidate(BOOL erase) { InvalidateRect(nullptr, erase); }

void CWnd::InvalidateRect(LPCRECT r, BOOL erase) {
    ZynWindow* w = rec(this);
    if (!w) return;
    CRect client;
    GetClientRect(&client);
    CRect area = client;
    if (r && !area.IntersectRect(client, *r)) return;
    // Only one bounding rectangle is kept: marking (0, 0, 10, 10) and then (90, 90, 100, 100)
    // makes the whole of (0, 0, 100, 100) due for painting. No message is sent here.
    w->update.UnionRect(w->update, area);
    // Once asked for, erasing stays due. A later call with erase false does not take it back.
    if (erase) w->eraseBackground = true;
}

void CWnd::ValidateRect(LPCRECT r) {
    ZynWindow* w = rec(this);
    if (!w) return;
    if (!r) {
        w->update.SetRectEmpty();
        w->eraseBackground = false;
        return;
    }
    // Rectangles only: a validated rectangle that covers the area whole empties it, one
    // that spans a full side trims it.
    CRect u = w->update;
    // With (0, 0, 100, 50) pending, validating (0, 0, 100, 20) leaves (0, 20, 100, 50). Validating
    // (10, 10, 20, 20) changes nothing, because the rest would not be a rectangle.
    if (r->left <= u.left && r->right >= u.right) {
        if (r->top <= u.top && r->bottom >= u.bottom) u.SetRectEmpty();
        else if (r->top <= u.top && r->bottom > u.top) u.top = r->bottom;
        else if (r->bottom >= u.bottom && r->top < u.bottom) u.bottom = r->top;
    } else if (r->top <= u.top && r->bottom >= u.bottom) {
        if (r->left <= u.left && r->right > u.left) u.left = r->right;
        else if (r->right >= u.right && r->left < u.right) u.right = r->left;
    }
    if (u.IsRectEmpty()) u.SetRectEmpty();
    w->update = u;
}

BOOL CWnd::GetUpdateRect(LPRECT r, BOOL) {
    ZynWindow* w = rec(this);
    if (!w) return FALSE;
    if (r) *r = w->update;
    return !w->update.IsRectEmpty();
}

void CWnd::UpdateWindow() {
    ZynWindow* w = rec(this);
    if (w && w->visible() && !w->update.IsRectEmpty()) {
        HWND self = m_hWnd;
        SendMessage(WM_PAINT);
        // Cleared even if the handler validated nothing, so the same area is not painted again by
        // the next pass. The handler may have destroyed the window, hence the new lookup.
        if ((w = ZynWindows::find(self))) w->update.SetRectEmpty();
    }
}

BOOL CWnd::RedrawWindow(LPCRECT r, void*, UINT flags) {
    if (!rec(this)) return FALSE;
    if (flags & RDW_INVALIDATE) InvalidateRect(r, (flags & RDW_ERASE) != 0);
    if (flags & RDW_VALIDATE) ValidateRect(r);
    // Children are treated whole, not just under r, and the flag is passed on to reach deeper
    // levels. RDW_UPDATENOW is taken out, so only this window paints at once and the children wait
    // for the next paint pass.
    if (flags & RDW_ALLCHILDREN)
        for (CWnd* c = GetWindow(GW_CHILD); c; c = c->GetWindow(GW_HWNDNEXT)) c->RedrawWindow(nullptr, nullptr, flags & ~RDW_UPDATENOW);
    if (flags & RDW_UPDATENOW) UpdateWindow();
    return TRUE;
}



void CWnd::ScrollWindow(int dx, int dy, LPCRECT r, LPCRECT) {
    ZynWindow* w = rec(this);
    if (!w) return;
    // No pixels are copied: the area is repainted instead. Children shift only when the whole
    // window scrolls, and they get no move messages.
    if (!r)
        for (ZynWindow* c : w->children) c->rect.OffsetRect(dx, dy);
    InvalidateRect(r, TRUE);
}

// Scroll bars.
namespace {
int clampPos(const SCROLLINFO& si, int pos) {
    // The last position is the one where the final page just fits: for 0 to 99 with a page of 10
    // it is 99 - 9 = 90, so 95 becomes 90. A page of 0 or 1 allows positions up to nMax.
    int top = si.nMax - std::max(static_cast<int>(si.nPage) - 1, 0);
    return std::max(si.nMin, std::min(pos, std::max(top, si.nMin)));
}
}  // namespace

BOOL CWnd::SetScrollInfo(int bar, LPSCROLLINFO in, BOOL redraw) {
    ZynWindow* w = rec(this);
    if (!w || !in || bar < SB_HORZ || bar > SB_VERT) return FALSE;
    SCROLLINFO& si = w->scroll[bar];
    if (in->fMask & SIF_RANGE) {
        si.nMin = in->nMin;
        si.nMax = in->nMax;
    }
    // The range is stored first because the page is capped to the number of positions in it. For 0
    // to 9 a page of 25 becomes 10.
    if (in->fMask & SIF_PAGE) si.nPage = std::min<UINT>(in->nPage, static_cast<UINT>(std::max(si.nMax - si.nMin + 1, 0)));
    if (in->fMask & SIF_POS) si.nPos = in->nPos;
    // Runs even when only the range or page changed, so a shrinking range pulls the old position
    // back inside.
    si.nPos = clampPos(si, si.nPos);
    // For 0 to 9, a page of 9 leaves one step to scroll, while a page of 10 shows everything and
    // needs no bar.
    const bool needed = si.nMax > si.nMin && static_cast<int>(si.nPage) <= si.nMax - si.nMin;
    w->scrollShown[bar] = needed;
    const int pos = si.nPos;
    // A new range or page shows the bar while there is something to scroll and hides it
    // when there is nothing (kept, as disabled, with SIF_DISABLENOSCROLL).
    if (in->fMask & (SIF_RANGE | SIF_PAGE)) {
        const bool show = needed || (in->fMask & SIF_DISABLENOSCROLL);
        const DWORD bit = bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL;
        if (show != ((w->style & bit) != 0)) ShowScrollBar(static_cast<UINT>(bar), show);
    }
    if (redraw) InvalidateRect(nullptr, FALSE);
    return pos;
}

BOOL CWnd::GetScrollInfo(int bar, LPSCROLLINFO out, UINT mask) const {
    ZynWindow* w = rec(this);
    if (!w || !out || bar < SB_HORZ || bar > SB_VERT) return FALSE;
    const SCROLLINFO& si = w->scroll[bar];
    // A mask set in the structure wins over the argument. Fields not asked for keep what the
    // caller had in them.
    UINT m = out->fMask ? out->fMask : mask;
    if (m & SIF_RANGE) {
        out->nMin = si.nMin;
        out->nMax = si.nMax;
    }
    if (m & SIF_PAGE) out->nPage = si.nPage;
    if (m & SIF_POS) out->nPos = si.nPos;
    if (m & SIF_TRACKPOS) out->nTrackPos = si.nTrackPos;
    return TRUE;
}

int CWnd::SetScrollPos(int bar, int pos, BOOL redraw) {
    ZynWindow* w = rec(this);
    if (!w || bar < SB_HORZ || bar > SB_VERT) return 0;
    int old = w->scroll[bar].nPos;
    SCROLLINFO si;
    si.fMask = SIF_POS;
    si.nPos = pos;
    // With SIF_POS alone the bar is neither shown nor hidden. The stored position may differ from
    // pos, since SetScrollInfo clamps it.
    SetScrollInfo(bar, &si, redraw);
    return old;
}

int CWnd::GetScrollPos(int bar) const {
    ZynWindow* w = rec(this);
    return w && bar >= SB_HORZ && bar <= SB_VERT ? w->scroll[bar].nPos : 0;
}

void CWnd::SetScrollRange(int bar, int minPos, int maxPos, BOOL redraw) {
    SCROLLINFO si;
    si.fMask = SIF_RANGE;
    si.nMin = minPos;
    si.nMax = maxPos;
    SetScrollInfo(bar, &si, redraw);
}

void CWnd::GetScrollRange(int bar, LPINT minPos, LPINT maxPos) const {
    SCROLLINFO si;
    si.fMask = SIF_RANGE;
    GetScrollInfo(bar, &si);
    if (minPos) *minPos = si.nMin;
    if (maxPos) *maxPos = si.nMax;
}

int CWnd::GetScrollLimit(int bar) const {
    ZynWindow* w = rec(this);
    if (!w || bar < SB_HORZ || bar > SB_VERT) return 0;
    const SCROLLINFO& si = w->scroll[bar];
    // The same upper bound that clampPos uses. The two must stay in step, or callers would aim for
    // positions that get clamped.
    return std::max(si.nMin, si.nMax - std::max(static_cast<int>(si.nPage) - 1, 0));
}

void CWnd::ShowScrollBar(UINT bar, BOOL show) {
    ZynWindow* w = rec(this);
    if (!w) return;
    // A window's own bars are its WS_HSCROLL and WS_VSCROLL styles: a bar shown takes its
    // room from the client area, a bar hidden gives it back.
    DWORD bits = 0;
    if (bar == static_cast<UINT>(SB_HORZ) || bar == static_cast<UINT>(SB_BOTH)) {
        w->scrollShown[SB_HORZ] = show;
        bits |= WS_HSCROLL;
    }
    if (bar == static_cast<UINT>(SB_VERT) || bar == static_cast<UINT>(SB_BOTH)) {
        w->scrollShown[SB_VERT] = show;
        bits |= WS_VSCROLL;
    }
    const DWORD old = w->style;
    w->style = show ? (w->style | bits) : (w->style & ~bits);
    // The client area changes with the bar, so all of it is repainted, but only if a style bit
    // really changed.
    if (w->style != old) InvalidateRect(nullptr, TRUE);
}

// Dialog items.
void CWnd::SetDlgItemText(int id, LPCTSTR text) {
    if (CWnd* c = GetDlgItem(id)) c->SetWindowText(text);
}

int CWnd::GetDlgItemText(int id, CString& out) const {
    // Emptied first, so a missing item gives an empty text and a length of 0.
    out.Empty();
    if (CWnd* c = GetDlgItem(id)) c->GetWindowText(out);
    return out.GetLength();
}

void CWnd::SetDlgItemInt(int id, UINT value, BOOL isSigned) {
    CString text;
    if (isSigned) text.Format(u"%d", static_cast<int>(value));
    else text.Format(u"%u", value);
    SetDlgItemText(id, text);
}

// Zero may be a real value or a failure, and only translated tells them apart. It is set to TRUE
// only after the whole trimmed text has passed, so "12a" fails rather than giving 12.
UINT CWnd::GetDlgItemInt(int id, BOOL* translated, BOOL isSigned) const {
    if (translated) *translated = FALSE;
    CString text;
    if (!GetDlgItem(id)) return 0;
    GetDlgItemText(id, text);
    text.Trim();
    std::string s = text.toUtf8();
    if (s.empty()) return 0;
    size_t i = 0;
    bool negative = false;
    // Without isSigned a sign is not skipped, and the digit test below rejects it. A sign with
    // nothing after it also fails.
    if (isSigned && (s[0] == '-' || s[0] == '+')) {
        negative = s[0] == '-';
        i = 1;
    }
    if (i >= s.size()) return 0;
    long long v = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return 0;
        v = v * 10 + (s[i] - '0');
        // Checked after each digit, so a very long number is refused before v can overflow.
        if (v > 0xFFFFFFFFLL) return 0;
    }
    if (negative) v = -v;
    // A signed value must fit an int: -2147483648 passes and 2147483648 fails, though the latter
    // is accepted as unsigned. A negative result comes back as its UINT bit pattern and must be
    // cast to int.
    if (isSigned && (v < INT_MIN || v > INT_MAX)) return 0;
    if (translated) *translated = TRUE;
    return static_cast<UINT>(v);
}

LRESULT CWnd::SendDlgItemMessage(int id, UINT message, WPARAM wParam, LPARAM lParam) const {
    CWnd* c = GetDlgItem(id);
    // A missing item gives 0, which cannot be told from a handler that answered 0.
    return c ? c->SendMessage(message, wParam, lParam) : 0;
}

// The font goes through WM_SETFONT and WM_GETFONT, so a window class that answers them
// itself sees the member calls too.
void CWnd::SetFont(CFont* pFont, BOOL bRedraw) {
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(pFont ? pFont->GetSafeHandle() : nullptr), bRedraw);
}

CFont* CWnd::GetFont() const {
    HFONT font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    return font ? CFont::FromHandle(font) : nullptr;
}
