/*
 * Runs button controls as a message-driven model: each window's state sits in a ButtonModel
 * fetched through zynModel, and DefWindowProc reads or changes it in answer to BM_ and WM_
 * messages. Mouse and keyboard input use BM_SETSTATE for the pressed look and end in zynClick,
 * which updates the check by button type and then tells the parent. Owner-drawn buttons send
 * WM_DRAWITEM to the parent; when it is reflected back, DrawItem runs, and CBitmapButton copies
 * one of its pictures there. Messages to the parent are synchronous and may destroy the button, so
 * the order of the steps around them matters.
 */
#include "platform/windows/ButtonCtrl.h"

#include "platform/windows/PaintDC.h"

#include "platform/windows/Resources.h"
#include "platform/windows/Script.h"
#include "platform/windows/WindowRecord.h"

IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CBitmapButton, CButton)

namespace {
// The pushed and focused flags are kept apart from the check and merged into bits only when
// BM_GETSTATE answers. The icon and bitmap are bare handles that this code stores and hands back
// but does not delete.
struct ButtonModel {
    UINT check = BST_UNCHECKED;
    bool pushed = false;
    bool focused = false;
    HICON icon = nullptr;
    HBITMAP bitmap = nullptr;
};

// The type is a number in the low four bits, not a set of flags, so it must be masked and compared
// whole: BS_AUTORADIOBUTTON (9) shares a bit with BS_DEFPUSHBUTTON (1).
DWORD kind(const CWnd* w) { return w->GetStyle() & BS_TYPEMASK; }
bool isRadio(DWORD k) { return k == BS_RADIOBUTTON || k == BS_AUTORADIOBUTTON; }
bool isPush(DWORD k) { return k == BS_PUSHBUTTON || k == BS_DEFPUSHBUTTON; }
}  // namespace

BOOL CButton::Create(LPCTSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT nID) {
    return CreateEx(0, u"Button", caption, style | WS_CHILD, rect, parent, nID);
}

void CButton::zynNotify(UINT code) {
    CWnd* parent = GetParent();
    // The id goes in the low word and the code in the high word, so both are cut to 16 bits.
    if (parent) parent->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID()), static_cast<WORD>(code)), reinterpret_cast<LPARAM>(m_hWnd));
}

// The check changes before the parent is told, so a BN_CLICKED handler that calls GetCheck sees
// the new value. BS_CHECKBOX, BS_RADIOBUTTON and BS_3STATE reach the default case: a click leaves
// their check for the owner to set.
void CButton::zynClick() {
    ButtonModel& m = zynModel<ButtonModel>();
    DWORD k = kind(this);
    switch (k) {
    case BS_AUTOCHECKBOX:
        m.check = m.check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
        break;
    case BS_AUTO3STATE:
        // Cycles unchecked (0), checked (1), indeterminate (2), then back to 0.
        m.check = (m.check + 1) % 3;
        break;
    case BS_AUTORADIOBUTTON: {
        // The other radio buttons of the group are cleared.
        CWnd* parent = GetParent();
        if (parent) {
            // The walk ends when the group wraps round to this button. The WM_GETDLGCODE answer
            // picks out radio buttons, so a check box in the same group keeps its check.
            for (CWnd* c = parent->GetNextDlgGroupItem(this); c && c != this; c = parent->GetNextDlgGroupItem(c))
                if (c->SendMessage(WM_GETDLGCODE) & DLGC_RADIOBUTTON) c->SendMessage(BM_SETCHECK, BST_UNCHECKED);
        }
        m.check = BST_CHECKED;
        break;
    }
    default:
        break;
    }
    Invalidate();
    // Keep this last: the parent's handler may destroy the button.
    zynNotify(BN_CLICKED);
}

void CButton::zynDrawItem(UINT action) {
    if (kind(this) != BS_OWNERDRAW) return;
    CWnd* parent = GetParent();
    if (!parent) return;
    ButtonModel& m = zynModel<ButtonModel>();
    DRAWITEMSTRUCT dis;
    dis.CtlType = ODT_BUTTON;
    dis.CtlID = static_cast<UINT>(GetDlgCtrlID());
    dis.itemAction = action;
    // The state is read from the model, so callers must update pushed and focused before they ask
    // for a drawing.
    dis.itemState = (m.pushed ? ODS_SELECTED : 0) | (m.focused ? ODS_FOCUS : 0) | (IsWindowEnabled() ? 0 : ODS_DISABLED);
    dis.hwndItem = m_hWnd;
    GetClientRect(&dis.rcItem);
    // The owner draws on the button's own client area.
    CClientDC dc(this);
    // It starts with the control's font selected, as the owner expects.
    zynSelectWindowFont(dc, this);
    dis.hDC = dc.GetSafeHdc();
    // The structure and the context live in this stack frame, which works because SendMessage
    // returns only after the owner has drawn. A posted message would carry a dangling pointer.
    parent->SendMessage(WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
}

LRESULT CButton::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    ButtonModel& m = zynModel<ButtonModel>();
    DWORD k = kind(this);
    switch (message) {
    case BM_GETCHECK:
        return m.check;
    case BM_SETCHECK:
        if (isPush(k) || k == BS_GROUPBOX || k == BS_OWNERDRAW) return 0;
        // Out-of-range values become unchecked instead of being clamped: 3 gives 0, and so does
        // -1, which is huge once unsigned.
        m.check = static_cast<UINT>(wParam) > BST_INDETERMINATE ? BST_UNCHECKED : static_cast<UINT>(wParam);
        if (m.check == BST_INDETERMINATE && k != BS_3STATE && k != BS_AUTO3STATE) m.check = BST_CHECKED;
        Invalidate();
        return 0;
    case BM_GETSTATE:
        return m.check | (m.pushed ? BST_PUSHED : 0) | (m.focused ? BST_FOCUS : 0);
    case BM_SETSTATE:
        // Only a real change redraws, so the repeated WM_KEYDOWN of a held space bar gives one
        // ODA_SELECT drawing.
        if (m.pushed != (wParam != 0)) {
            m.pushed = wParam != 0;
            Invalidate();
            zynDrawItem(ODA_SELECT);
        }
        return 0;
    case BM_SETSTYLE:
        ModifyStyle(BS_TYPEMASK, static_cast<DWORD>(wParam) & BS_TYPEMASK);
        if (lParam) Invalidate();
        return 0;
    case BM_CLICK:
        if (IsWindowEnabled()) zynClick();
        return 0;
    case BM_SETIMAGE: {
        LRESULT old;
        if (wParam == IMAGE_ICON) {
            old = reinterpret_cast<LRESULT>(m.icon);
            m.icon = reinterpret_cast<HICON>(lParam);
        } else {
            old = reinterpret_cast<LRESULT>(m.bitmap);
            m.bitmap = reinterpret_cast<HBITMAP>(lParam);
        }
        Invalidate();
        return old;
    }
    case BM_GETIMAGE:
        return wParam == IMAGE_ICON ? reinterpret_cast<LRESULT>(m.icon) : reinterpret_cast<LRESULT>(m.bitmap);
    case WM_GETDLGCODE:
        if (k == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        if (k == BS_PUSHBUTTON || k == BS_OWNERDRAW) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        if (isRadio(k)) return DLGC_BUTTON | DLGC_RADIOBUTTON;
        if (k == BS_GROUPBOX) return DLGC_STATIC;
        return DLGC_BUTTON;
    case WM_NCHITTEST:
        // A group box only frames its buttons: the mouse goes through to them.
        if (k == BS_GROUPBOX) return HTTRANSPARENT;
        return CWnd::DefWindowProc(message, wParam, lParam);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        // The handle is copied so it can still be tested after the notification and SetFocus, both
        // of which can run handlers that destroy the window.
        HWND self = m_hWnd;
        if (message == WM_LBUTTONDBLCLK && (isRadio(k) || k == BS_OWNERDRAW || (GetStyle() & BS_NOTIFY))) {
            zynNotify(BN_DOUBLECLICKED);
            if (!IsWindow(self)) return 0;
        }
        SetFocus();
        if (!IsWindow(self)) return 0;
        SetCapture();
        SendMessage(BM_SETSTATE, TRUE);
        return 0;
    }
    case WM_LBUTTONUP: {
        // Read before ReleaseCapture, because the WM_CAPTURECHANGED that follows clears pushed and
        // the click would be lost.
        bool wasPushed = m.pushed;
        if (GetCapture() == this) ReleaseCapture();
        if (!IsWindow(m_hWnd)) return 0;
        SendMessage(BM_SETSTATE, FALSE);
        CRect r;
        GetClientRect(&r);
        // A press dragged off the button and released outside it is cancelled without a click.
        if (wasPushed && r.PtInRect(zynPointFromLParam(lParam))) zynClick();
        return 0;
    }
    case WM_CAPTURECHANGED:
        if (m.pushed) SendMessage(BM_SETSTATE, FALSE);
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_SPACE) SendMessage(BM_SETSTATE, TRUE);
        return 0;
    case WM_KEYUP:
        if (wParam == VK_SPACE && m.pushed) {
            SendMessage(BM_SETSTATE, FALSE);
            zynClick();
        }
        return 0;
    case WM_SETFOCUS:
        m.focused = true;
        Invalidate();
        zynDrawItem(ODA_FOCUS);
        if (GetStyle() & BS_NOTIFY) zynNotify(BN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        m.focused = false;
        // The key or mouse release may now go to another window, so the press is dropped here
        // without a click.
        if (m.pushed) m.pushed = false;
        Invalidate();
        zynDrawItem(ODA_FOCUS);
        if (GetStyle() & BS_NOTIFY) zynNotify(BN_KILLFOCUS);
        return 0;
    case WM_PAINT:
        CWnd::DefWindowProc(message, wParam, lParam);
        zynDrawItem(ODA_DRAWENTIRE);
        return 0;
    case WM_REFLECT_BASE + WM_DRAWITEM:
        DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        return TRUE;
    default:
        return CWnd::DefWindowProc(message, wParam, lParam);
    }
}

bool CButton::zynApplyStep(const ZynStep& s) {
    DWORD k = kind(this);
    switch (s.kind) {
    case ZynStepKind::ClickControl:
        if (k == BS_GROUPBOX) return false;
        zynClick();
        return true;
    case ZynStepKind::Tick: {
        if (isPush(k) || k == BS_GROUPBOX || k == BS_OWNERDRAW) return false;
        // A negative index means checked; other values are taken as the check itself, so 0 unticks
        // the box.
        UINT want = s.index < 0 ? BST_CHECKED : static_cast<UINT>(s.index);
        if (isRadio(k) && want == BST_CHECKED) {
            zynClick();
            // zynClick leaves the check of a BS_RADIOBUTTON alone, so it is set here, after the
            // parent has heard the click.
            if (k == BS_RADIOBUTTON) SendMessage(BM_SETCHECK, BST_CHECKED);
            return true;
        }
        // A check box ticked by the user: the check changes, then the parent hears the click.
        zynModel<ButtonModel>().check = want;
        Invalidate();
        zynNotify(BN_CLICKED);
        return true;
    }
    default:
        return CWnd::zynApplyStep(s);
    }
}

// Bitmap buttons.
BOOL CBitmapButton::LoadBitmaps(UINT up, UINT down, UINT focus, UINT disabled) {
    m_bitmapIds[0] = up;
    m_bitmapIds[1] = down;
    m_bitmapIds[2] = focus;
    m_bitmapIds[3] = disabled;
    CBitmap* pictures[4] = {&m_bitmap, &m_bitmapSel, &m_bitmapFocus, &m_bitmapDisabled};
    for (int i = 0; i < 4; ++i) {
        pictures[i]->DeleteObject();
        // An id of 0 leaves the picture empty after the delete, so a second load with fewer ids
        // drops the old pictures.
        if (m_bitmapIds[i]) pictures[i]->LoadBitmap(m_bitmapIds[i]);
    }
    return m_bitmap.GetSafeHandle() != nullptr;
}

BOOL CBitmapButton::AutoLoad(UINT nID, CWnd* parent) {
    if (!SubclassDlgItem(nID, parent)) return FALSE;
    // The bitmaps are named after the button's text: "<text>U", "D", "F", "X" in the
    // resources; here the resources give them by id, the text holding the up bitmap's.
    SizeToContent();
    return TRUE;
}

void CBitmapButton::SizeToContent() {
    const ZynImageResource* up = ZynResources::findImage(ZynImageResource::Bitmap, m_bitmapIds[0]);
    if (!up) return;
    SetWindowPos(nullptr, -1, -1, up->width, up->height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CBitmapButton::DrawItem(LPDRAWITEMSTRUCT dis) {
    if (!dis) return;
    UINT state = dis->itemState;
    int shown = 0;
    // Selected wins over focus and focus over disabled, but a state without a bitmap id falls to
    // the next test: a pressed, focused button with no down bitmap shows the focus one.
    if ((state & ODS_SELECTED) && m_bitmapIds[1]) shown = 1;
    else if ((state & ODS_FOCUS) && m_bitmapIds[2]) shown = 2;
    else if ((state & ODS_DISABLED) && m_bitmapIds[3]) shown = 3;
    CBitmap* pictures[4] = {&m_bitmap, &m_bitmapSel, &m_bitmapFocus, &m_bitmapDisabled};
    CBitmap* picture = pictures[shown];
    zynLastDrawn = m_bitmapIds[shown];
    zynLastAction = dis->itemAction;
    // Without a focus bitmap the focus shows as a frame inside the button.
    zynLastFocusFrame = (state & ODS_FOCUS) && !m_bitmapIds[2];
    CDC* dc = CDC::FromHandle(dis->hDC);
    if (!dc) return;
    // The chosen id may have failed to load; the up picture then stands in, while zynLastDrawn
    // keeps the chosen id.
    if (!picture->GetSafeHandle()) picture = &m_bitmap;
    if (const ZynRaster* pixels = picture->GetRaster()) {
        CDC memory;
        if (memory.CreateCompatibleDC(dc)) {
            CBitmap* old = memory.SelectObject(picture);
            dc->BitBlt(dis->rcItem.left, dis->rcItem.top, pixels->width(), pixels->height(), &memory, 0, 0, SRCCOPY);
            memory.SelectObject(old);
        }
    }
    if (zynLastFocusFrame) {
        CRect frame = dis->rcItem;
        frame.DeflateRect(3, 3);
        dc->DrawFocusRect(&frame);
    }
}
