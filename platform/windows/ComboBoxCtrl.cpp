#include "platform/windows/ComboBoxCtrl.h"

#include "platform/windows/EditCtrl.h"
#include "platform/windows/Input.h"
#include "platform/windows/PaintDC.h"
#include "platform/windows/Script.h"
#include "platform/windows/Services.h"
#include "platform/windows/StringItemList.h"
#include "platform/windows/TextFieldEditing.h"
#include "platform/windows/WindowRecord.h"

#include <algorithm>
#include <vector>

IMPLEMENT_DYNAMIC(CComboBox, CWnd)
IMPLEMENT_DYNAMIC(CComboBoxEx, CComboBox)

namespace {
struct Item : ZynStringItem {
    int image = 0;
    int selectedImage = 0;
    int overlay = 0;
    int indent = 0;
};
constexpr ZynItemMessages kMessages = {CB_ADDSTRING, CB_INSERTSTRING, CB_DELETESTRING, CB_RESETCONTENT, CB_GETCOUNT, CB_GETLBTEXT,
                                       CB_GETLBTEXTLEN, CB_GETITEMDATA, CB_SETITEMDATA, CB_FINDSTRING, CB_FINDSTRINGEXACT, CB_ERR};
// The current item is the one the field shows.
struct ComboModel : ZynStringItemList<Item> {
    bool dropped = false;
    int limit = 0;
    int itemHeight = 16;
    int droppedWidth = 0;
    bool extendedUi = false;
    CImageList* images = nullptr;
    // The edit field: its selection, the keys, the clipboard and undo.
    ZynTextField field;
    // The list's first item shown (kept within the items when read), the wheel's turn not yet
    // a whole line, and the bar's state as the thumb's drag reads it.
    int top = 0;
    int wheel = 0;
    SCROLLINFO bar;
    // How far the edit field's text is scrolled sideways (pixels, at a character's edge).
    int fieldLeft = 0;
    // The choice and field text when the list opened, which Escape puts back.
    int openedWith = -1;
    CString openedText;
    // The item the open list marks: the choice, or the row the mouse last moved over, which
    // Enter and Tab choose.
    int marked = -1;
};
CString& windowText(const CWnd* w) {
    static CString none;
    ZynWindow* r = ZynWindows::find(w->m_hWnd, true);
    return r ? r->text : none;
}

// Where a point of a combo box lies: its field, the arrow at the field's right, an item of the
// list (while the list shows), the list's scroll bar or the rest of the list (its border, the
// room below its last item), or elsewhere.
enum class ComboPart { Field, Arrow, Item, Bar, List, Outside };
struct ComboHit {
    ComboPart part = ComboPart::Outside;
    int item = -1;
};

// The point given in the box's client coordinates, in its window's.
CPoint windowPoint(CWnd* w, LPARAM lParam) {
    CPoint p = zynPointFromLParam(lParam);
    w->ClientToScreen(&p);
    CRect r;
    w->GetWindowRect(&r);
    return CPoint(p.x - r.left, p.y - r.top);
}

ComboHit hitTest(CWnd* w, const ComboModel& m, const CPoint& p, bool listShown) {
    CRect r;
    w->GetWindowRect(&r);
    const int closed = zynComboClosedHeight(w);
    ComboHit hit;
    if (listShown) {
        const CRect list = zynComboListRect(w);
        if (list.PtInRect(p)) {
            hit.part = zynComboListBar(w).bar.PtInRect(p) ? ComboPart::Bar : ComboPart::List;
            if (hit.part == ComboPart::Bar || p.y <= list.top || p.y >= list.bottom - 1) return hit;
            // The rows as they are drawn: one item high each from the first shown, inside the
            // list's one-pixel border.
            const int row = static_cast<int>(w->SendMessage(CB_GETTOPINDEX)) + (p.y - list.top - 1) / std::max(1, m.itemHeight);
            if (m.valid(row)) {
                hit.part = ComboPart::Item;
                hit.item = row;
            }
            return hit;
        }
    }
    if (p.x < 0 || p.x >= r.Width() || p.y < 0 || p.y >= std::min<int>(closed, r.Height())) return hit;
    const bool simple = (w->GetStyle() & 0x3) == CBS_SIMPLE;
    hit.part = !simple && p.x >= r.Width() - 2 - GetSystemMetrics(SM_CXVSCROLL) ? ComboPart::Arrow : ComboPart::Field;
    return hit;
}

// The edit field's place between whole characters nearest to x (in the window's
// coordinates), measured in the box's own font as the field is drawn: its text starts four
// pixels in.
int charAt(CWnd* w, const CString& text, int x) {
    CClientDC dc(w);
    zynSelectWindowFont(dc, w);
    return zynNearestCharBoundary(text, 0, text.GetLength(), x,
                                  [&](int at) { return 4 + static_cast<int>(dc.GetTextExtent(text.Left(at)).cx); });
}

// The width the edit field shows its text in: from four pixels in to the arrow (a simple
// box's border).
int fieldWidth(CWnd* w, bool simple) {
    CRect r;
    w->GetWindowRect(&r);
    const int right = simple ? r.Width() - 2 : r.Width() - 3 - GetSystemMetrics(SM_CXVSCROLL);
    return std::max(1, right - 4);
}

// The field's text scrolled sideways so that its caret shows, as the platform's edit field
// scrolls: a quarter of the field's width beyond the caret, from a character's edge.
void followFieldCaret(CWnd* w, ComboModel& m, bool simple) {
    const CString& text = windowText(w);
    CClientDC dc(w);
    zynSelectWindowFont(dc, w);
    auto xOf = [&](int at) { return static_cast<int>(dc.GetTextExtent(text.Left(at)).cx); };
    const int width = fieldWidth(w, simple);
    const int x = xOf(m.field.caret());
    int left = m.fieldLeft;
    if (x < left) left = std::max(0, x - width / 4);
    else if (x >= left + width) left = x - width + width / 4;
    int at = 0;
    while (at < text.GetLength() && xOf(at) < left) at = zynNextChar(text, at);
    m.fieldLeft = xOf(at);
}
}  // namespace

int zynComboFieldScrolled(CWnd* combo) {
    auto* box = dynamic_cast<CComboBox*>(combo);
    if (!box || !ZynWindows::find(combo->m_hWnd)) return 0;
    return box->zynModel<ComboModel>().fieldLeft;
}

int zynComboClosedHeight(CWnd* combo) {
    ZynWindow* w = combo ? ZynWindows::find(combo->m_hWnd) : nullptr;
    if (!w) return 0;
    // The selection field holds one item with its border around it.
    int item = static_cast<int>(combo->SendMessage(CB_GETITEMHEIGHT, static_cast<WPARAM>(-1)));
    if (item <= 0) item = static_cast<int>(combo->SendMessage(CB_GETITEMHEIGHT, 0));
    int closed = std::max(item, 14) + 6;
    return std::min<int>(closed, w->rect.Height());
}

int zynComboMarkedItem(CWnd* combo) {
    auto* box = dynamic_cast<CComboBox*>(combo);
    if (!box || !ZynWindows::find(combo->m_hWnd)) return -1;
    const ComboModel& m = box->zynModel<ComboModel>();
    return m.dropped && m.valid(m.marked) ? m.marked : m.current;
}

BOOL CComboBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT nID) {
    return CreateEx(0, u"ComboBox", u"", style | WS_CHILD, rect, parent, nID);
}

void CComboBox::GetLBText(int index, CString& out) const { zynFetchItemText(*this, CB_GETLBTEXTLEN, CB_GETLBTEXT, index, out); }

void CComboBox::zynNotify(UINT code) {
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID()), static_cast<WORD>(code)), reinterpret_cast<LPARAM>(m_hWnd));
}

LRESULT CComboBox::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    ComboModel& m = zynModel<ComboModel>();
    int index = static_cast<int>(static_cast<std::intptr_t>(wParam));
    auto text = [&](LPARAM l) { return l ? CString(reinterpret_cast<LPCTSTR>(l)) : CString(); };
    const bool hasStrings = !(GetStyle() & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) || (GetStyle() & CBS_HASSTRINGS);
    auto select = [&](int i) {
        m.current = m.valid(i) ? i : -1;
        // The field shows the selected item's text.
        windowText(this) = m.current >= 0 ? m.items[static_cast<size_t>(m.current)].text : CString();
        m.fieldLeft = 0;
        m.field.textReplaced(windowText(this));
        m.field.selectAll(windowText(this));
        Invalidate();
    };
    const bool simple = (GetStyle() & 0x3) == CBS_SIMPLE;
    const bool fixed = (GetStyle() & 0x3) == CBS_DROPDOWNLIST;
    // The list closes, told as a choice made or given up.
    auto closeList = [&](bool chosen) {
        HWND self = m_hWnd;
        SendMessage(CB_SHOWDROPDOWN, FALSE);
        if (IsWindow(self)) zynNotify(chosen ? CBN_SELENDOK : CBN_SELENDCANCEL);
    };
    // The list's first item shown, within the items; scrolling keeps it there.
    auto shownTop = [&] {
        const int rows = zynComboListRows(this);
        return std::clamp(m.top, 0, std::max(0, static_cast<int>(m.items.size()) - rows));
    };
    auto scrollTo = [&](int top) {
        const int was = shownTop();
        m.top = top;
        m.top = shownTop();
        if (m.top != was) Invalidate();
    };
    auto toggleList = [&] {
        if (simple) return;
        if (m.dropped) closeList(false);
        else SendMessage(CB_SHOWDROPDOWN, TRUE);
    };
    // What the edit field did: the parent hears of a change of its text.
    auto told = [&](const ZynFieldChange& c) {
        if (c.refused) MessageBeep(0);
        if (c.textChanged || c.selectionMoved) {
            followFieldCaret(this, m, simple);
            Invalidate();
        }
        if (!c.textChanged) return;
        HWND self = m_hWnd;
        zynNotify(CBN_EDITUPDATE);
        if (IsWindow(self)) zynNotify(CBN_EDITCHANGE);
    };
    ZynFieldRules fieldRules;
    fieldRules.limit = m.limit;
    bool removedCurrent = false;
    if (const std::optional<LRESULT> answered = m.answer(kMessages, message, wParam, lParam, (GetStyle() & CBS_SORT) != 0, hasStrings, removedCurrent)) {
        // The field shows no item once its item is gone (and is emptied with the list).
        if (removedCurrent || message == CB_RESETCONTENT) select(-1);
        if (message == CB_RESETCONTENT) m.top = 0;
        return *answered;
    }
    switch (message) {
    case CB_GETCURSEL:
        return m.current;
    case CB_SETCURSEL:
        select(index);
        return m.valid(index) ? index : CB_ERR;
    case CB_SELECTSTRING: {
        int found = m.findText(index, lParam, false, hasStrings);
        if (found >= 0) select(found);
        return found;
    }
    case CB_LIMITTEXT:
        m.limit = index;
        return TRUE;
    case CB_GETTOPINDEX:
        return shownTop();
    case CB_SETTOPINDEX:
        if (!m.valid(index)) return CB_ERR;
        scrollTo(index);
        return CB_OKAY;
    case CB_SHOWDROPDOWN:
        if (m.dropped != (wParam != 0)) {
            m.dropped = wParam != 0;
            if (m.dropped) {
                m.openedWith = m.current;
                m.marked = m.current;
                m.openedText = windowText(this);
                // The choice shows at the list's top when it lies outside the rows shown.
                const int top = shownTop();
                if (m.current >= 0 && (m.current < top || m.current >= top + zynComboListRows(this))) scrollTo(m.current);
            }
            // The open list holds the mouse, so that a click anywhere else closes it.
            if (m.dropped && !simple && IsWindowVisible()) SetCapture();
            else if (!m.dropped && ::GetCapture() == m_hWnd) ReleaseCapture();
            Invalidate();
            zynNotify(m.dropped ? CBN_DROPDOWN : CBN_CLOSEUP);
        }
        return TRUE;
    case CB_GETDROPPEDSTATE:
        return m.dropped;
    case CB_SETDROPPEDWIDTH:
        m.droppedWidth = index;
        return index;
    case CB_GETDROPPEDWIDTH: {
        CRect r;
        GetClientRect(&r);
        return std::max<int>(m.droppedWidth, r.Width());
    }
    case CB_SETITEMHEIGHT:
        m.itemHeight = static_cast<int>(lParam);
        return 0;
    case CB_GETITEMHEIGHT:
        return m.itemHeight;
    case CB_SETEXTENDEDUI:
        m.extendedUi = wParam != 0;
        return CB_OKAY;
    case CB_GETEXTENDEDUI:
        return m.extendedUi;
    case CB_GETEDITSEL: {
        if (fixed) return CB_ERR;
        const int a = m.field.selectionStart(), b = m.field.selectionEnd();
        if (wParam) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(a);
        if (lParam) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(b);
        return MAKELRESULT(static_cast<WORD>(a), static_cast<WORD>(b));
    }
    case CB_SETEDITSEL: {
        if (fixed) return CB_ERR;
        const int length = windowText(this).GetLength();
        const int a = static_cast<SHORT>(LOWORD(static_cast<std::uintptr_t>(lParam)));
        const int b = static_cast<SHORT>(HIWORD(static_cast<std::uintptr_t>(lParam)));
        // A start of -1 takes the selection away; an end of -1 runs to the text's end.
        if (a < 0) m.field.select(windowText(this), m.field.caret(), m.field.caret());
        else m.field.select(windowText(this), a, b < 0 ? length : b);
        Invalidate();
        return TRUE;
    }
    case WM_SETTEXT: {
        if (fixed) {
            // A fixed field shows only an item: the text picks the item that has it.
            int found = m.findText(-1, lParam, true, true);
            select(found);
            return found >= 0;
        }
        CString t = text(lParam);
        if (m.limit > 0) t = t.Left(zynWholeCharsWithin(t, m.limit));
        windowText(this) = t;
        m.fieldLeft = 0;
        m.field.textReplaced(t);
        m.field.selectAll(t);
        Invalidate();
        return TRUE;
    }
    case WM_CHAR:
        if (!fixed) told(m.field.character(windowText(this), fieldRules, static_cast<char16_t>(wParam), m_hWnd));
        return 0;
    case WM_CUT:
    case WM_COPY:
    case WM_PASTE:
    case WM_CLEAR:
    case WM_UNDO: {
        if (fixed) return 0;
        CString& t = windowText(this);
        const bool couldUndo = m.field.canUndo();
        told(message == WM_CUT    ? m.field.cut(t, fieldRules, m_hWnd)
             : message == WM_COPY ? m.field.copy(t, fieldRules, m_hWnd)
             : message == WM_PASTE ? m.field.paste(t, fieldRules, m_hWnd)
             : message == WM_CLEAR ? m.field.clear(t, fieldRules)
                                   : m.field.undo(t, fieldRules));
        return message == WM_UNDO && couldUndo ? TRUE : FALSE;
    }
    case WM_SYSKEYDOWN:
        // Alt+Down or Alt+Up opens or closes the list.
        if (wParam == VK_DOWN || wParam == VK_UP) {
            toggleList();
            return 0;
        }
        return CWnd::DefWindowProc(message, wParam, lParam);
    case WM_KEYDOWN: {
        int count = static_cast<int>(m.items.size());
        if (wParam == VK_F4) {
            toggleList();
            return 0;
        }
        if (m.dropped && wParam == VK_ESCAPE) {
            // The list closes with the choice and the field text it had when it opened; the
            // parent hears of the choice put back before the list closes.
            HWND self = m_hWnd;
            const bool changed = m.current != m.openedWith;
            if (changed) select(m.openedWith);
            if (!fixed) {
                windowText(this) = m.openedText;
                m.field.textReplaced(windowText(this));
                m.field.selectAll(windowText(this));
                Invalidate();
            }
            if (changed) zynNotify(CBN_SELCHANGE);
            if (IsWindow(self)) closeList(false);
            return 0;
        }
        if (m.dropped && (wParam == VK_RETURN || wParam == VK_TAB)) {
            // Enter and Tab take the item marked; Tab then moves on as it does in the dialog.
            HWND self = m_hWnd;
            if (m.valid(m.marked) && m.marked != m.current) {
                select(m.marked);
                zynNotify(CBN_SELCHANGE);
                if (!IsWindow(self)) return 0;
            }
            closeList(true);
            CWnd* parent = IsWindow(self) ? GetParent() : nullptr;
            if (wParam == VK_TAB && parent) parent->SendMessage(WM_NEXTDLGCTL, GetKeyState(VK_SHIFT) < 0 ? 1 : 0, 0);
            return 0;
        }
        if (wParam == VK_DOWN && m.extendedUi && !m.dropped && !simple) {
            SendMessage(CB_SHOWDROPDOWN, TRUE);
            return 0;
        }
        // Home and End are the edit field's while its list is closed, the list's while it is open.
        const bool homeOrEnd = wParam == VK_HOME || wParam == VK_END;
        if (!fixed && ZynTextField::takesKey(static_cast<UINT>(wParam)) && !(homeOrEnd && m.dropped)) {
            // The edit field's caret, Delete and the clipboard keys.
            told(m.field.key(windowText(this), fieldRules, static_cast<UINT>(wParam), GetKeyState(VK_SHIFT) < 0,
                             GetKeyState(VK_CONTROL) < 0, m_hWnd));
            return 0;
        }
        // The arrows move the choice in any list; Home, End, PgUp and PgDn in a fixed field's
        // list, open or closed, and in any open list. PgDn goes to the last item shown, or
        // from there a page on; PgUp likewise upwards.
        const bool pageKey = homeOrEnd || wParam == VK_PRIOR || wParam == VK_NEXT;
        if (count == 0 || (wParam != VK_DOWN && wParam != VK_UP && !(pageKey && (fixed || m.dropped)))) return 0;
        // An open list moves on from the item it marks.
        const int top = shownTop(), rows = zynComboListRows(this);
        const int at = zynItemForKey(static_cast<UINT>(wParam), m.dropped && m.valid(m.marked) ? m.marked : m.current, top, rows, count);
        scrollTo(zynTopShowing(at, top, rows));
        if (m.marked != at) Invalidate();
        m.marked = at;
        if (at != m.current) {
            select(at);
            zynNotify(CBN_SELCHANGE);
        }
        return 0;
    }
    case WM_GETDLGCODE:
        // While its list is open, Enter and Escape are the list's, not the dialog's.
        return DLGC_WANTARROWS | DLGC_WANTCHARS | (m.dropped ? DLGC_WANTALLKEYS : 0);
    case WM_NCHITTEST: {
        const CPoint p = zynPointFromLParam(lParam);
        CRect r;
        GetWindowRect(&r);
        if (!r.PtInRect(p)) return HTNOWHERE;
        // Closed, the box is its field: below it, the mouse goes to what lies there.
        if (!simple && !m.dropped && p.y >= r.top + zynComboClosedHeight(this)) return HTTRANSPARENT;
        return HTCLIENT;
    }
    case WM_MOUSEWHEEL: {
        // The wheel scrolls a list that shows, three lines a notch; a closed box's is its
        // parent's.
        if (!m.dropped && !simple) return CWnd::DefWindowProc(message, wParam, lParam);
        m.wheel += static_cast<SHORT>(HIWORD(static_cast<std::uintptr_t>(wParam)));
        const int lines = m.wheel / (WHEEL_DELTA / 3);
        m.wheel -= lines * (WHEEL_DELTA / 3);
        if (lines) scrollTo(shownTop() - lines);
        return 0;
    }
    case WM_VSCROLL: {
        // The list's own bar (a bar control of its own would name itself).
        if (lParam) return CWnd::DefWindowProc(message, wParam, lParam);
        const int top = shownTop(), rows = zynComboListRows(this);
        switch (LOWORD(static_cast<std::uintptr_t>(wParam))) {
        case SB_LINEUP: scrollTo(top - 1); break;
        case SB_LINEDOWN: scrollTo(top + 1); break;
        case SB_PAGEUP: scrollTo(top - rows); break;
        case SB_PAGEDOWN: scrollTo(top + rows); break;
        case SB_TOP: scrollTo(0); break;
        case SB_BOTTOM: scrollTo(static_cast<int>(m.items.size())); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: scrollTo(HIWORD(static_cast<std::uintptr_t>(wParam))); break;
        default: break;
        }
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        const CPoint p = windowPoint(this, lParam);
        const ComboHit hit = hitTest(this, m, p, m.dropped || simple);
        if (hit.part == ComboPart::Bar) {
            // The list's bar scrolls it as a window's own bar scrolls the window; the list
            // stays open and keeps the mouse.
            HWND self = m_hWnd;
            zynTrackScrollBarParts(this, zynComboListBar(this), p,
                                   [this, self]() -> SCROLLINFO* {
                                       if (!IsWindow(self)) return nullptr;
                                       ComboModel& now = zynModel<ComboModel>();
                                       now.bar.nMin = 0;
                                       now.bar.nMax = std::max(0, static_cast<int>(now.items.size()) - 1);
                                       now.bar.nPage = static_cast<UINT>(zynComboListRows(this));
                                       now.bar.nPos = static_cast<int>(SendMessage(CB_GETTOPINDEX));
                                       return &now.bar;
                                   },
                                   WM_VSCROLL);
            return 0;
        }
        if (m.dropped) {
            // An item is chosen when the button is let go over it; a press in the list's
            // border or below its last item does nothing, a press outside the list closes it
            // unchanged.
            if (hit.part != ComboPart::Item && hit.part != ComboPart::List) closeList(false);
            return 0;
        }
        HWND self = m_hWnd;
        if (::GetFocus() != self) SetFocus();
        if (!IsWindow(self) || hit.part == ComboPart::Outside) return 0;
        if (hit.part == ComboPart::Item) {
            // A simple combo box's list is always shown: a click picks at once.
            if (hit.item != m.current) {
                select(hit.item);
                zynNotify(CBN_SELCHANGE);
            }
            if (IsWindow(self) && message == WM_LBUTTONDBLCLK) zynNotify(CBN_DBLCLK);
            return 0;
        }
        if (!simple && (fixed || hit.part == ComboPart::Arrow)) {
            SendMessage(CB_SHOWDROPDOWN, TRUE);
            return 0;
        }
        const int at = charAt(this, windowText(this), p.x + m.fieldLeft);
        m.field.select(windowText(this), at, at);
        followFieldCaret(this, m, simple);
        Invalidate();
        return 0;
    }
    case WM_MOUSEMOVE:
        if (m.dropped) {
            // The row under the mouse is marked, the field left as it is until a choice.
            const ComboHit hit = hitTest(this, m, windowPoint(this, lParam), true);
            if (hit.part == ComboPart::Item && hit.item != m.marked) {
                m.marked = hit.item;
                Invalidate();
            }
        }
        return CWnd::DefWindowProc(message, wParam, lParam);
    case WM_LBUTTONUP: {
        if (!m.dropped) return CWnd::DefWindowProc(message, wParam, lParam);
        const ComboHit hit = hitTest(this, m, windowPoint(this, lParam), true);
        if (hit.part == ComboPart::Item) zynChoose(hit.item);
        return 0;
    }
    case WM_CAPTURECHANGED:
        // Another window took the mouse: the list closes as if given up.
        if (m.dropped && reinterpret_cast<HWND>(lParam) != m_hWnd) closeList(false);
        return CWnd::DefWindowProc(message, wParam, lParam);
    case WM_SETFOCUS:
        m.field.selectAll(windowText(this));
        zynNotify(CBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS: {
        HWND self = m_hWnd;
        if (m.dropped) closeList(false);
        if (IsWindow(self)) zynNotify(CBN_KILLFOCUS);
        return 0;
    }
    case WM_REFLECT_BASE + WM_DRAWITEM:
        DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        return TRUE;
    case WM_REFLECT_BASE + WM_MEASUREITEM:
        MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
        return TRUE;
    default:
        return CWnd::DefWindowProc(message, wParam, lParam);
    }
}

bool CComboBox::zynApplyStep(const ZynStep& s) {
    int at = -1;
    if (s.kind == ZynStepKind::Pick) {
        at = s.index;
    } else if (s.kind == ZynStepKind::PickText) {
        at = FindStringExact(-1, s.text);
    } else if (s.kind == ZynStepKind::SetText && (GetStyle() & 0x3) != CBS_DROPDOWNLIST) {
        // Typed into the field.
        ZynDispatchScope scope;
        windowText(this) = s.text;
        ComboModel& m = zynModel<ComboModel>();
        m.field.textReplaced(s.text);
        m.field.select(s.text, s.text.GetLength(), s.text.GetLength());
        followFieldCaret(this, m, (GetStyle() & 0x3) == CBS_SIMPLE);
        zynNotify(CBN_EDITUPDATE);
        zynNotify(CBN_EDITCHANGE);
        return true;
    } else {
        return CWnd::zynApplyStep(s);
    }
    if (at < 0 || at >= GetCount()) return false;
    zynChoose(at);
    return true;
}

void CComboBox::zynChoose(int at) {
    ZynDispatchScope scope;
    HWND self = m_hWnd;
    ShowDropDown(TRUE);
    if (!IsWindow(self)) return;
    SetCurSel(at);
    zynNotify(CBN_SELCHANGE);
    if (!IsWindow(self)) return;
    ShowDropDown(FALSE);
    if (IsWindow(self)) zynNotify(CBN_SELENDOK);
}

// Extended combo box.
BOOL CComboBoxEx::Create(DWORD style, const RECT& rect, CWnd* parent, UINT nID) {
    return CreateEx(0, u"ComboBoxEx32", u"", style | WS_CHILD, rect, parent, nID);
}

int CComboBoxEx::InsertItem(const COMBOBOXEXITEM* item) {
    if (!item) return CB_ERR;
    int at = InsertString(static_cast<int>(item->iItem), (item->mask & CBEIF_TEXT) && item->pszText ? item->pszText : u"");
    if (at < 0) return at;
    COMBOBOXEXITEM rest = *item;
    rest.iItem = at;
    rest.mask &= ~CBEIF_TEXT;
    SetItem(&rest);
    return at;
}

BOOL CComboBoxEx::GetItem(COMBOBOXEXITEM* item) {
    if (!item) return FALSE;
    ComboModel& m = zynModel<ComboModel>();
    int i = static_cast<int>(item->iItem);
    if (i == -1) i = m.current;
    if (!m.valid(i)) return FALSE;
    const Item& it = m.items[static_cast<size_t>(i)];
    if ((item->mask & CBEIF_TEXT) && item->pszText && item->cchTextMax > 0) {
        int n = std::min(item->cchTextMax - 1, it.text.GetLength());
        std::copy_n(it.text.GetString(), n, item->pszText);
        item->pszText[n] = 0;
    }
    if (item->mask & CBEIF_IMAGE) item->iImage = it.image;
    if (item->mask & CBEIF_SELECTEDIMAGE) item->iSelectedImage = it.selectedImage;
    if (item->mask & CBEIF_OVERLAY) item->iOverlay = it.overlay;
    if (item->mask & CBEIF_INDENT) item->iIndent = it.indent;
    if (item->mask & CBEIF_LPARAM) item->lParam = static_cast<LPARAM>(it.data);
    return TRUE;
}

BOOL CComboBoxEx::SetItem(const COMBOBOXEXITEM* item) {
    if (!item) return FALSE;
    ComboModel& m = zynModel<ComboModel>();
    int i = static_cast<int>(item->iItem);
    if (!m.valid(i)) return FALSE;
    Item& it = m.items[static_cast<size_t>(i)];
    if (item->mask & CBEIF_TEXT) it.text = item->pszText ? CString(item->pszText) : CString();
    if (item->mask & CBEIF_IMAGE) it.image = item->iImage;
    if (item->mask & CBEIF_SELECTEDIMAGE) it.selectedImage = item->iSelectedImage;
    if (item->mask & CBEIF_OVERLAY) it.overlay = item->iOverlay;
    if (item->mask & CBEIF_INDENT) it.indent = item->iIndent;
    if (item->mask & CBEIF_LPARAM) it.data = static_cast<std::uintptr_t>(item->lParam);
    Invalidate();
    return TRUE;
}

CImageList* CComboBoxEx::SetImageList(CImageList* list) {
    CImageList* old = zynModel<ComboModel>().images;
    zynModel<ComboModel>().images = list;
    return old;
}

CImageList* CComboBoxEx::GetImageList() const { return zynModel<ComboModel>().images; }
