#include "platform/windows/ComboBoxCtrl.h"

#include "platform/windows/Script.h"
#include "platform/windows/StringItemList.h"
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
};
CString& windowText(const CWnd* w) {
    static CString none;
    ZynWindow* r = ZynWindows::find(w->m_hWnd, true);
    return r ? r->text : none;
}
}  // namespace

int zynComboClosedHeight(CWnd* combo) {
    ZynWindow* w = combo ? ZynWindows::find(combo->m_hWnd) : nullptr;
    if (!w) return 0;
    // The selection field holds one item with its border around it.
    int item = static_cast<int>(combo->SendMessage(CB_GETITEMHEIGHT, static_cast<WPARAM>(-1)));
    if (item <= 0) item = static_cast<int>(combo->SendMessage(CB_GETITEMHEIGHT, 0));
    int closed = std::max(item, 14) + 6;
    return std::min<int>(closed, w->rect.Height());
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
        Invalidate();
    };
    bool removedCurrent = false;
    if (const std::optional<LRESULT> answered = m.answer(kMessages, message, wParam, lParam, (GetStyle() & CBS_SORT) != 0, hasStrings, removedCurrent)) {
        // The field shows no item once its item is gone (and is emptied with the list).
        if (removedCurrent || message == CB_RESETCONTENT) select(-1);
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
    case CB_SHOWDROPDOWN:
        if (m.dropped != (wParam != 0)) {
            m.dropped = wParam != 0;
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
    case WM_SETTEXT: {
        if ((GetStyle() & 0x3) == CBS_DROPDOWNLIST) {
            // A fixed field shows only an item: the text picks the item that has it.
            int found = m.findText(-1, lParam, true, true);
            select(found);
            return found >= 0;
        }
        CString t = text(lParam);
        if (m.limit > 0) t = t.Left(m.limit);
        windowText(this) = t;
        Invalidate();
        return TRUE;
    }
    case WM_CHAR: {
        if ((GetStyle() & 0x3) == CBS_DROPDOWNLIST) return 0;
        CString& t = windowText(this);
        if (wParam == 0x08) t = t.Left(std::max(0, t.GetLength() - 1));
        else if (wParam >= 0x20 && (m.limit <= 0 || t.GetLength() < m.limit)) t += static_cast<char16_t>(wParam);
        else return 0;
        zynNotify(CBN_EDITUPDATE);
        zynNotify(CBN_EDITCHANGE);
        return 0;
    }
    case WM_KEYDOWN: {
        int count = static_cast<int>(m.items.size());
        if (wParam == VK_DOWN && m.extendedUi && !m.dropped && (GetStyle() & 0x3) != CBS_SIMPLE) {
            SendMessage(CB_SHOWDROPDOWN, TRUE);
            return 0;
        }
        if (count == 0 || (wParam != VK_DOWN && wParam != VK_UP)) return 0;
        int at = std::clamp(m.current + (wParam == VK_DOWN ? 1 : -1), 0, count - 1);
        if (at != m.current) {
            select(at);
            zynNotify(CBN_SELCHANGE);
        }
        return 0;
    }
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
        zynNotify(CBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        zynNotify(CBN_KILLFOCUS);
        return 0;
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
        zynNotify(CBN_EDITUPDATE);
        zynNotify(CBN_EDITCHANGE);
        return true;
    } else {
        return CWnd::zynApplyStep(s);
    }
    if (at < 0 || at >= GetCount()) return false;
    // The user's pick: the list drops, the item is chosen, the list closes.
    ZynDispatchScope scope;
    HWND self = m_hWnd;
    ShowDropDown(TRUE);
    if (!IsWindow(self)) return true;
    SetCurSel(at);
    zynNotify(CBN_SELCHANGE);
    if (!IsWindow(self)) return true;
    ShowDropDown(FALSE);
    if (IsWindow(self)) zynNotify(CBN_SELENDOK);
    return true;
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
