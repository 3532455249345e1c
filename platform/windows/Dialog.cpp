// CDialog: creation from templates, the modal loop with its owner disabled, the default
// button, keyboard handling of IsDialogMessage (Tab, arrows, Enter, Escape, asking the
// focused control with WM_GETDLGCODE first), moving the focus, and help.
#include "platform/windows/Dialog.h"

#include "platform/windows/ControlFactory.h"
#include "platform/windows/GdiObjects.h"
#include "platform/windows/Services.h"
#include "platform/windows/WindowRecord.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_MESSAGE(WM_INITDIALOG, &CDialog::HandleInitDialog)
    ON_COMMAND(IDOK, &CDialog::OnOK)
    ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
    ON_COMMAND(ID_HELP, &CWnd::OnHelp)
    ON_COMMAND(IDHELP, &CWnd::OnHelp)
END_MESSAGE_MAP()

namespace {
// The list is a function-local static, so it exists by the first call whatever the order of
// start-up. WinHelp appends to it, and zynHelpRequests hands it out read-only.
CArray<ZynHelpRequest>& helpRequests() {
    static CArray<ZynHelpRequest> r;
    return r;
}

// A button's kind sits in the low four bits of its style, so the other bits are masked off before
// comparing: 0x50010001 & 0xF is 1, a default push button.
constexpr DWORD kButtonTypeMask = 0xF;
constexpr DWORD kPushButton = 0x0;
constexpr DWORD kDefPushButton = 0x1;

// Asks the control for its dialog code instead of looking at its class, so any control that
// answers as a push button counts. A null window does not.
bool isPushButton(CWnd* w) {
    if (!w) return false;
    UINT code = static_cast<UINT>(w->SendMessage(WM_GETDLGCODE));
    return (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

// dialogControls lists hidden and disabled controls too. This test is what keeps the Tab key off
// them.
bool tabbable(CWnd* w) { return w && (w->GetStyle() & WS_TABSTOP) && w->IsWindowVisible() && w->IsWindowEnabled(); }
}  // namespace

const CArray<ZynHelpRequest>& zynHelpRequests() { return helpRequests(); }

// Opens no help viewer. The request is stored for zynHelpRequests to show.
void CWnd::WinHelp(std::uintptr_t data, UINT command) {
    ZynHelpRequest r;
    r.hwnd = m_hWnd;
    r.command = command;
    r.data = data;
    helpRequests().Add(r);
}

// The top-level window decides the topic, so help asked in a control or a child page gives the
// outer dialog's. An explicit help id goes before the template's: template 130 with no help id
// asks for 0x20000 + 130 = 0x20082. A window that is not a dialog asks with id 0.
void CWnd::OnHelp() {
    CWnd* top = GetTopLevelParent();
    UINT id = 0;
    if (auto* dialog = dynamic_cast<CDialog*>(top ? top : this)) id = dialog->m_nIDHelp ? dialog->m_nIDHelp : dialog->m_nIDTemplate;
    WinHelp(0x20000 + id, HELP_CONTEXT);
}

CDialog::CDialog() = default;

CDialog::CDialog(UINT nIDTemplate, CWnd* parent) : m_pParentWnd(parent), m_nIDHelp(nIDTemplate), m_nIDTemplate(nIDTemplate) {}

// The public pointer is taken from the member copy, not from the argument, so the caller's string
// may go away after the call.
CDialog::CDialog(LPCTSTR name, CWnd* parent) : m_pParentWnd(parent) {
    m_templateName = name ? CString(name) : CString();
    m_lpszTemplateName = m_templateName;
}

// The window must go while the CDialog part still exists. In the base destructor, messages sent by
// the destruction would no longer reach CDialog's overrides.
CDialog::~CDialog() {
    if (m_hWnd) DestroyWindow();
}

// A name goes before the number, which is why Create by number empties the name first. A missing
// template is reported here, and the callers turn the null into FALSE or -1.
const ZynDialogTemplate* CDialog::zynFindTemplate() const {
    const ZynDialogTemplate* t = !m_templateName.IsEmpty() ? ZynResources::findDialog(m_templateName) : ZynResources::findDialog(m_nIDTemplate);
    if (!t) {
        CString what, consequence;
        if (!m_templateName.IsEmpty()) {
            what = u"dialog template " + m_templateName;
            consequence = u"dialog " + m_templateName + u" cannot open";
        } else {
            what.Format(u"dialog template %u", m_nIDTemplate);
            consequence.Format(u"dialog %u cannot open", m_nIDTemplate);
        }
        ZynResources::warnOfMissing(what, consequence);
    }
    return t;
}

// The class name is part of the key because the id alone may not tell dialogs apart: one
// constructed by name has template id 0 until a template supplies one.
ZynLoopKey CDialog::zynLoopKey() const {
    ZynLoopKey k;
    k.templateId = m_nIDTemplate;
    k.className = CString::fromUtf8(GetRuntimeClass()->m_lpszClassName);
    return k;
}

// Builds in a fixed order: frame window, controls, font, centring, WM_INITDIALOG, showing, focus.
// Messages sent on the way run handlers that may destroy the dialog, so the saved handle is tested
// again after such steps. A dialog that already has a window is refused.
BOOL CDialog::zynCreateFromTemplate(const ZynDialogTemplate& t, CWnd* parent, bool asChild) {
    if (m_hWnd) return FALSE;
    // Left out so that the window does not appear before its controls exist and WM_INITDIALOG has
    // run. The template's own flag is read again further down to decide on showing it.
    DWORD style = t.style & ~WS_VISIBLE;
    // As a page inside another window it loses its popup style and frame. Otherwise it becomes a
    // popup unless the template itself asks for a child.
    if (asChild) style = (style & ~(WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_SYSMENU)) | WS_CHILD;
    else if (!(style & WS_CHILD)) style |= WS_POPUP;
    CRect client = t.rect;
    MapDialogRect(&client);
    // The template gives the client area, but CreateEx takes the whole window. A temporary record
    // with only the styles is enough to ask for the frame's insets: a 200 x 100 client with insets
    // of 3 left, right and below and 22 above needs a 206 x 125 window.
    ZynWindow probe;
    probe.style = style;
    probe.exStyle = t.exStyle;
    CRect inset = ZynWindows::clientInset(probe);
    CRect frame(client.left, client.top, client.right + inset.left + inset.right, client.bottom + inset.top + inset.bottom);
    // A popup is placed in screen coordinates while the template counts from the parent's client
    // area. A child stays in parent coordinates and must not be shifted.
    if (!asChild && parent && !(t.style & WS_CHILD)) {
        CPoint origin;
        parent->ClientToScreen(&origin);
        frame.OffsetRect(origin.x, origin.y);
    }
    // CWnd::DefWindowProc recognises this class name and erases such a window with the face colour
    // when its class has no brush.
    CString className = t.className.IsEmpty() ? CString(u"#32770") : t.className;
    // A dialog inside another (DS_CONTROL) lends its controls to the outer one's Tab order.
    const DWORD exStyle = t.exStyle | ((t.style & DS_CONTROL) ? WS_EX_CONTROLPARENT : 0);
    if (!CreateEx(exStyle, className, t.caption, style, frame, parent, 0)) return FALSE;
    HWND self = m_hWnd;
    m_defId = 0;
    for (const ZynDialogItem& item : t.items) {
        std::unique_ptr<CWnd> control = zynCreateControlObject(item.className);
        CRect r = item.rect;
        MapDialogRect(&r);
        CWnd* raw = control.get();
        // One control that cannot be made takes the whole dialog down, so no caller gets a dialog
        // with some of its controls missing.
        if (!raw->CreateEx(item.exStyle, item.className, item.text, item.style | WS_CHILD, r, this, item.id)) {
            DestroyWindow();
            return FALSE;
        }
        // The window's record takes over the control object, so the object lives as long as the
        // record keeps it. From here on only raw may be used, since control is empty after the
        // move.
        if (ZynWindow* w = ZynWindows::find(raw->m_hWnd, true)) w->ownedObject = std::move(control);
        // The first button with the default style wins and later ones are ignored. With none, the
        // id becomes IDOK below, so Enter still sends a command.
        if (!m_defId && item.className.CompareNoCase(u"Button") == 0 &&
            (item.style & kButtonTypeMask) == kDefPushButton)
            m_defId = item.id;
        if (!IsWindow(self)) return FALSE;
    }
    if (!m_defId) m_defId = IDOK;
    // The dialog's font, the stock GUI font, goes to the dialog and every control.
    HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
    // FALSE keeps this to the direct children, the controls just made. They get the font before
    // WM_INITDIALOG, so handlers measuring text there see the final one.
    SendMessageToDescendants(WM_SETFONT, reinterpret_cast<WPARAM>(font), 0, FALSE);
    if (!IsWindow(self)) return FALSE;
    if (t.style & DS_CENTER) CenterWindow();
    CWnd* first = GetNextDlgTabItem(nullptr);
    // The answer is OnInitDialog's: nonzero asks for the focus to go to the first tab stop, zero
    // means the handler has placed it itself.
    LRESULT focusFirst = SendMessage(WM_INITDIALOG, reinterpret_cast<WPARAM>(first ? first->m_hWnd : nullptr), 0);
    if (!IsWindow(self)) return FALSE;
    if (t.style & WS_VISIBLE) ShowWindow(SW_SHOWNORMAL);
    // The first tab stop is looked up again because OnInitDialog may have hidden, disabled or
    // added controls. A modeless dialog that stays hidden does not take the focus.
    if (focusFirst && (first = GetNextDlgTabItem(nullptr)) && (m_bModal || (t.style & WS_VISIBLE))) GotoDlgCtrl(first);
    return IsWindow(self);
}

// Counted before the virtual call, so a set-up that throws is counted too. The return value
// travels back as the result of WM_INITDIALOG.
LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) {
    ++m_initCount;
    return OnInitDialog();
}

// Moves the members' values into the controls. An override that skips this base call leaves them
// unfilled.
BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

// The name is cleared because zynFindTemplate would prefer it to the new number. A help id set
// earlier is kept.
BOOL CDialog::Create(UINT nIDTemplate, CWnd* parent) {
    m_nIDTemplate = nIDTemplate;
    if (!m_nIDHelp) m_nIDHelp = nIDTemplate;
    m_templateName.Empty();
    m_lpszTemplateName = nullptr;
    if (parent) m_pParentWnd = parent;
    const ZynDialogTemplate* t = zynFindTemplate();
    return t ? CreateIndirect(*t, m_pParentWnd) : FALSE;
}

BOOL CDialog::Create(LPCTSTR name, CWnd* parent) {
    m_templateName = name ? CString(name) : CString();
    m_lpszTemplateName = m_templateName;
    if (parent) m_pParentWnd = parent;
    const ZynDialogTemplate* t = zynFindTemplate();
    return t ? CreateIndirect(*t, m_pParentWnd) : FALSE;
}

// Being modeless matters later: EndDialog then only hides the window, and destroying it is left to
// the owner of the dialog. A dialog opened by name takes its id from the template here.
BOOL CDialog::CreateIndirect(const ZynDialogTemplate& t, CWnd* parent) {
    m_bModal = false;
    if (!m_nIDTemplate) m_nIDTemplate = t.id;
    return zynCreateFromTemplate(t, parent, false);
}

// The loop ends once EndDialog has run or the window is gone. If it stops with the dialog still
// open, the dialog is cancelled. A window destroyed without EndDialog leaves the result at -1.
INT_PTR CDialog::zynRunModal(const ZynLoopKey& key) {
    HWND self = m_hWnd;
    bool done = ZynScript::runLoop(this, key, [&] { return m_bEnded || !IsWindow(self); });
    if (!done && !m_bEnded && IsWindow(self)) EndDialog(IDCANCEL);
    return m_nModalResult;
}

// The owner is kept as a handle so that its end during the run can be noticed. An owner already
// disabled, as by an outer modal run, is left alone here and at the end. Resetting the flag and
// result lets the same object run again.
CDialog::ModalScope::ModalScope(CDialog& dialog, CWnd* owner) : dialog_(dialog), owner_(owner ? owner->m_hWnd : nullptr) {
    if (owner && owner->IsWindowEnabled()) {
        owner->EnableWindow(FALSE);
        ownerDisabled_ = true;
    }
    dialog_.m_bModal = true;
    dialog_.m_bEnded = false;
    dialog_.m_nModalResult = -1;
}

// The owner is enabled before the dialog is hidden. In the other order the system would find the
// owner disabled and could activate some other window. The owner is activated only if the dialog's
// window still exists at this point.
CDialog::ModalScope::~ModalScope() {
    const bool open = dialog_.m_hWnd && IsWindow(dialog_.m_hWnd);
    if (ownerDisabled_ && IsWindow(owner_)) {
        CWnd* owner = CWnd::FromHandle(owner_);
        owner->EnableWindow(TRUE);
        if (open) owner->SetActiveWindow();
    }
    if (open) {
        dialog_.ShowWindow(SW_HIDE);
        dialog_.DestroyWindow();
    }
    dialog_.m_bModal = false;
}

INT_PTR CDialog::DoModal() {
    const ZynDialogTemplate* t = zynFindTemplate();
    if (!t || m_hWnd) return -1;
    // The owner is the parent's top-level window (or the active one).
    BOOL created = FALSE;
    {
        CWnd* owner = GetSafeOwner_(m_pParentWnd);
        ModalScope modal(*this, owner);
        // The style is changed on a copy, since the template belongs to the resources. A modal
        // dialog has to show even if its template is not marked visible.
        ZynDialogTemplate copy = *t;
        copy.style |= WS_VISIBLE;
        created = zynCreateFromTemplate(copy, owner, false);
        // OnInitDialog may already have called EndDialog. The loop is then skipped and that result
        // is returned.
        if (created && !m_bEnded) zynRunModal(zynLoopKey());
    }
    return created ? m_nModalResult : -1;
}

// In a modal run this only sets the result and the flag. The window lives until ModalScope ends,
// so a handler may still read its controls after calling this.
void CDialog::EndDialog(int result) {
    m_nModalResult = result;
    if (m_bModal) m_bEnded = true;
    else if (m_hWnd) ShowWindow(SW_HIDE);
}

// When UpdateData refuses a value the dialog stays open and no result is set.
void CDialog::OnOK() {
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

// The low word holds the id and the high word DC_HASDEFID, so callers must take LOWORD before
// comparing with a control id.
DWORD CDialog::GetDefID() const {
    LRESULT r = SendMessage(DM_GETDEFID);
    return static_cast<DWORD>(r);
}

void CDialog::SetDefID(UINT id) { SendMessage(DM_SETDEFID, id); }

// With lParam 0, wParam gives the direction: 0 forward, anything else back. With lParam set, as in
// GotoDlgCtrl, wParam is the window to focus.
void CDialog::NextDlgCtrl() const { SendMessage(WM_NEXTDLGCTL, 0, 0); }
void CDialog::PrevDlgCtrl() const { SendMessage(WM_NEXTDLGCTL, 1, 0); }

void CDialog::GotoDlgCtrl(CWnd* control) {
    if (control) SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control->m_hWnd), TRUE);
}

LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case DM_GETDEFID:
        return m_defId ? MAKELRESULT(static_cast<WORD>(m_defId), DC_HASDEFID) : 0;
    case DM_SETDEFID: {
        UINT old = m_defId;
        m_defId = static_cast<UINT>(wParam);
        // The buttons' look follows: the old default becomes a plain push button.
        CWnd* previous = old ? GetDlgItem(static_cast<int>(old)) : nullptr;
        // The test keeps BM_SETSTYLE away from a control of another kind that happens to have this
        // id. Setting the same id again ends with the default look, as the old button is reset
        // before the new one is marked.
        if (previous && isPushButton(previous)) previous->SendMessage(BM_SETSTYLE, kPushButton, TRUE);
        CWnd* now = m_defId ? GetDlgItem(static_cast<int>(m_defId)) : nullptr;
        if (now && isPushButton(now)) now->SendMessage(BM_SETSTYLE, kDefPushButton, TRUE);
        return TRUE;
    }
    case WM_NEXTDLGCTL: {
        CWnd* target = nullptr;
        if (lParam) {
            target = CWnd::FromHandle(reinterpret_cast<HWND>(wParam));
        } else {
            CWnd* focus = CWnd::GetFocus();
            // When the focus is outside the dialog the search starts from null, which gives the
            // first tab stop, or the last when going back.
            target = GetNextDlgTabItem(focus && IsChild(focus) ? focus : nullptr, wParam != 0);
        }
        // The focus is not moved to a window that is not inside this dialog.
        if (target && IsChild(target)) {
            target->SetFocus();
            // Arriving at an edit field selects its whole text, so typing replaces it.
            if (target->SendMessage(WM_GETDLGCODE) & DLGC_HASSETSEL) target->SendMessage(EM_SETSEL, 0, -1);
        }
        return 0;
    }
    case WM_CLOSE: {
        // Closing a dialog is its Cancel: the command goes out as the button would send it.
        CWnd* cancel = GetDlgItem(IDCANCEL);
        // A disabled Cancel button also blocks closing the window. Without such a button the
        // command still goes out, with a null control, and reaches OnCancel.
        if (cancel && !cancel->IsWindowEnabled()) {
            MessageBeep(0);
            return 0;
        }
        SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel ? cancel->m_hWnd : nullptr));
        return 0;
    }
    case WM_HELP:
        // A dialog used as a child leaves the message to CWnd, which passes it to the parent, so
        // the outermost dialog answers.
        if (!(GetStyle() & WS_CHILD)) {
            SendMessage(WM_COMMAND, ID_HELP, 0);
            return TRUE;
        }
        break;
    case WM_GETDLGCODE:
        return 0;
    default:
        break;
    }
    return CWnd::DefWindowProc(message, wParam, lParam);
}

// Only keyboard messages are offered to the dialog handling. FALSE leaves the others to the
// caller.
BOOL CDialog::PreTranslateMessage(MSG* m) {
    if (!m || !m_hWnd) return FALSE;
    if ((m->message >= WM_KEYFIRST && m->message <= WM_KEYLAST)) return IsDialogMessage(m);
    return FALSE;
}

namespace {

// The controls of a dialog in tab order: its children in z-order, where a visible and
// enabled child that is a control parent (a property page, a child dialog with DS_CONTROL)
// stands for its own controls rather than for itself.
void dialogControls(const CWnd* parent, std::vector<CWnd*>& out) {
    for (CWnd* c = parent->GetWindow(GW_CHILD); c; c = c->GetWindow(GW_HWNDNEXT)) {
        // A hidden or disabled control parent is added as a plain item, which keeps its inner
        // controls out of the order. tabbable() then drops the item itself.
        if ((c->GetExStyle() & WS_EX_CONTROLPARENT) && c->IsWindowVisible() && c->IsWindowEnabled()) dialogControls(c, out);
        else out.push_back(c);
    }
}

bool isRadio(CWnd* c) { return (c->SendMessage(WM_GETDLGCODE) & DLGC_RADIOBUTTON) != 0; }

// The siblings of c's group: from the group's first control (WS_GROUP) to the next group's.
std::vector<CWnd*> groupOf(CWnd* c) {
    std::vector<CWnd*> items;
    CWnd* parent = c->GetParent();
    if (!parent) return {c};
    for (CWnd* o = parent->GetWindow(GW_CHILD); o; o = o->GetWindow(GW_HWNDNEXT)) items.push_back(o);
    auto at = std::find(items.begin(), items.end(), c);
    if (at == items.end()) return {c};
    auto first = at;
    while (first != items.begin() && !((*first)->GetStyle() & WS_GROUP)) --first;
    // Starts after c, because a control that itself has WS_GROUP would otherwise end its own group
    // at once. With A (WS_GROUP), B, C, D (WS_GROUP), the group of B is A, B, C.
    auto last = at + 1;
    while (last != items.end() && !((*last)->GetStyle() & WS_GROUP)) ++last;
    return std::vector<CWnd*>(first, last);
}

bool inGroup(const std::vector<CWnd*>& group, CWnd* c) { return std::find(group.begin(), group.end(), c) != group.end(); }

// Tabbing into a group of radio buttons lands on the one that is checked.
CWnd* checkedInGroup(CWnd* c) {
    // Other controls pass through unchanged, and so does a radio button whose group has none
    // checked.
    if (!isRadio(c) || c->SendMessage(BM_GETCHECK) == BST_CHECKED) return c;
    for (CWnd* o : groupOf(c))
        if (o->IsWindowVisible() && o->IsWindowEnabled() && isRadio(o) && o->SendMessage(BM_GETCHECK) == BST_CHECKED) return o;
    return c;
}

}  // namespace

// Tab order: the dialog's controls with WS_TABSTOP, visible and enabled, wrapping round. A
// group of radio buttons is one stop, whichever of them has the focus.
CWnd* CWnd::GetNextDlgTabItem(CWnd* control, BOOL previous) const {
    std::vector<CWnd*> items;
    dialogControls(this, items);
    if (items.empty()) return nullptr;
    auto at = std::find(items.begin(), items.end(), control);
    int n = static_cast<int>(items.size());
    // An unknown or null control starts just outside the list, so the first step lands on an end.
    // With five items, forward gives (4 + 1) % 5 = 0 and back gives (0 - 1 + 10) % 5 = 4.
    int start = at == items.end() ? (previous ? 0 : n - 1) : static_cast<int>(at - items.begin());
    // The control's own radio group is skipped below, so that Tab leaves the group instead of
    // visiting its other buttons.
    const std::vector<CWnd*> own = control && isRadio(control) ? groupOf(control) : std::vector<CWnd*>();
    // The last of the n steps returns to the starting item, so a sole tab stop finds itself unless
    // it is a radio button.
    for (int step = 1; step <= n; ++step) {
        int i = previous ? (start - step + n * 2) % n : (start + step) % n;
        CWnd* c = items[static_cast<size_t>(i)];
        if (!tabbable(c) || (isRadio(c) && inGroup(own, c))) continue;
        return checkedInGroup(c);
    }
    return nullptr;
}

// Group order: from the group's first control (WS_GROUP) to the next group's.
CWnd* CWnd::GetNextDlgGroupItem(CWnd* control, BOOL previous) const {
    // Unlike the Tab order this looks at direct children only. A control that is not among them
    // gives null.
    std::vector<CWnd*> items;
    for (CWnd* c = GetWindow(GW_CHILD); c; c = c->GetWindow(GW_HWNDNEXT)) items.push_back(c);
    auto at = std::find(items.begin(), items.end(), control);
    if (at == items.end()) return nullptr;
    size_t first = static_cast<size_t>(at - items.begin());
    while (first > 0 && !(items[first]->GetStyle() & WS_GROUP)) --first;
    size_t last = first + 1;
    while (last < items.size() && !(items[last]->GetStyle() & WS_GROUP)) ++last;
    size_t n = last - first;
    size_t pos = static_cast<size_t>(at - items.begin()) - first;
    for (size_t step = 1; step <= n; ++step) {
        // The indices are unsigned, so the length is added before subtracting: in a group of
        // three, going back from position 0 gives (0 + 6 - 1) % 3 = 2. The nth step reaches the
        // control itself.
        size_t i = previous ? (pos + n * 2 - step) % n : (pos + step) % n;
        CWnd* c = items[first + i];
        if (c->IsWindowVisible() && c->IsWindowEnabled()) return c;
    }
    return nullptr;
}

BOOL IsDialogMessage(HWND dialog, LPMSG m) {
    CWnd* d = CWnd::FromHandlePermanent(dialog);
    return d ? d->IsDialogMessage(m) : FALSE;
}

// TRUE means the message has been dealt with, dispatched or swallowed, and the caller must not
// dispatch it again.
BOOL CWnd::IsDialogMessage(LPMSG m) {
    if (!m || !m_hWnd || (m->hwnd != m_hWnd && !IsChild(CWnd::FromHandle(m->hwnd)))) return FALSE;
    HWND self = m_hWnd;
    auto dispatch = [&] {
        TranslateMessage(m);
        DispatchMessage(m);
        return TRUE;
    };
    if (m->message != WM_KEYDOWN && m->message != WM_CHAR && m->message != WM_SYSKEYDOWN) return dispatch();
    CWnd* target = CWnd::FromHandle(m->hwnd);
    // The message itself goes along in lParam, so a control can claim single keys and leave the
    // rest to the dialog.
    UINT code = target ? static_cast<UINT>(target->SendMessage(WM_GETDLGCODE, m->wParam, reinterpret_cast<LPARAM>(m))) : 0;
    if (!IsWindow(self)) return TRUE;
    if (code & (DLGC_WANTALLKEYS | DLGC_WANTMESSAGE)) return dispatch();
    if (m->message == WM_CHAR) {
        // Enter, Escape and Tab were handled as keys; their characters go nowhere.
        if ((m->wParam == u'\r' || m->wParam == 0x1B || m->wParam == u'\t') && !(code & DLGC_WANTCHARS)) return TRUE;
        return dispatch();
    }
    // Keys pressed with Alt skip the navigation below and go to the window procedure.
    if (m->message == WM_SYSKEYDOWN) return dispatch();
    switch (m->wParam) {
    case VK_TAB:
        if (code & DLGC_WANTTAB) return dispatch();
        // A negative key state means Shift is held, which turns the step backwards.
        SendMessage(WM_NEXTDLGCTL, GetKeyState(VK_SHIFT) < 0 ? 1 : 0, 0);
        return TRUE;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
        if (code & DLGC_WANTARROWS) return dispatch();
        if (target && target != this && target->GetParent()) {
            // The group is the focused control's own, in a property page as in the dialog.
            CWnd* next = target->GetParent()->GetNextDlgGroupItem(target, m->wParam == VK_LEFT || m->wParam == VK_UP);
            if (next && next != target) {
                next->SetFocus();
                // An arrow also clicks the radio button it reaches, so the choice and its
                // notification follow the focus. Other controls only receive the focus.
                if (next->SendMessage(WM_GETDLGCODE) & DLGC_RADIOBUTTON) next->SendMessage(BM_CLICK);
            }
        }
        return TRUE;
    case VK_ESCAPE: {
        CWnd* cancel = GetDlgItem(IDCANCEL);
        if (cancel && !cancel->IsWindowEnabled()) {
            MessageBeep(0);
            return TRUE;
        }
        SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel ? cancel->m_hWnd : nullptr));
        return TRUE;
    }
    case VK_RETURN: {
        // A focused push button is pressed; otherwise the default button.
        UINT id = 0;
        // A set button bit implies that target is not null, because code is 0 without a target.
        if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
            id = static_cast<UINT>(target->GetDlgCtrlID());
        } else {
            LRESULT def = SendMessage(DM_GETDEFID);
            id = HIWORD(static_cast<std::uintptr_t>(def)) == DC_HASDEFID ? LOWORD(static_cast<std::uintptr_t>(def)) : IDOK;
        }
        CWnd* button = GetDlgItem(static_cast<int>(id));
        // A disabled button swallows Enter with a beep, and no other button is tried.
        if (button && !button->IsWindowEnabled()) {
            MessageBeep(0);
            return TRUE;
        }
        SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), reinterpret_cast<LPARAM>(button ? button->m_hWnd : nullptr));
        return TRUE;
    }
    default:
        return dispatch();
    }
}

void CWnd::CheckDlgButton(int id, UINT check) { SendDlgItemMessage(id, BM_SETCHECK, check); }

// Both ends are included. A checked id outside the range clears all the buttons in it.
void CWnd::CheckRadioButton(int first, int last, int checked) {
    for (int id = first; id <= last; ++id) SendDlgItemMessage(id, BM_SETCHECK, id == checked ? BST_CHECKED : BST_UNCHECKED);
}

UINT CWnd::IsDlgButtonChecked(int id) const { return static_cast<UINT>(SendDlgItemMessage(id, BM_GETCHECK)); }

// Gives the first checked id in the range, or 0 when none is.
int CWnd::GetCheckedRadioButton(int first, int last) {
    for (int id = first; id <= last; ++id)
        if (IsDlgButtonChecked(id) == BST_CHECKED) return id;
    return 0;
}
