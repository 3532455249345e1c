/*
 * Keeps the tabs in a per-control model and works out their rectangles from the text widths
 * whenever they are needed, so no stored geometry can go stale. Clicks, arrow keys and script
 * steps meet in zynUserSelect, which asks the parent before it changes the model and reports
 * afterwards, while TCM_SETCURSEL writes the model directly. Handlers run by a focus change or by
 * the parent's first notification may destroy the window, so both places check it again before
 * going on.
 */
#include "platform/windows/TabCtrl.h"

#include "platform/windows/FontMetrics.h"
#include "platform/windows/Script.h"
#include "platform/windows/WindowRecord.h"

#include <algorithm>
#include <vector>

IMPLEMENT_DYNAMIC(CTabCtrl, CWnd)

namespace {
// An image of -1 means none; data is the caller's own value, stored and handed back unread.
struct Tab {
    CString text;
    int image = -1;
    LPARAM data = 0;
    DWORD state = 0;
};
// Both indices are -1 for none. The image list is borrowed: it is never deleted here, so it must
// outlive its use by the control.
struct TabModel {
    std::vector<Tab> tabs;
    int current = -1;
    int focus = -1;
    CImageList* images = nullptr;
    bool valid(int i) const { return i >= 0 && i < static_cast<int>(tabs.size()); }
};

// The font the tabs' texts are drawn with: the control's own, else the dialogs' font.
LOGFONT tabFont(const CWnd* tabs) {
    // Starts zeroed and stays so when no CFont is found for the handle, so the caller gets a
    // defined value either way.
    LOGFONT font{};
    HFONT handle = reinterpret_cast<HFONT>(tabs->SendMessage(WM_GETFONT));
    if (!handle) handle = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    if (CFont* f = CFont::FromHandle(handle)) f->GetLogFont(&font);
    return font;
}

// A tab is as wide as its text in that font, with 6 pixels either side; 40 at least.
int tabWidth(const LOGFONT& font, const CString& text) {
    // A text 50 pixels wide gives a tab of 62; one of 20 gives 32, which is raised to 40.
    return std::max(40, ZynGdi::textWidth(font, text.str()) + 12);
}
}  // namespace

BOOL CTabCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT nID) {
    return CreateEx(0, u"SysTabControl32", u"", style | WS_CHILD, rect, parent, nID);
}

// Swaps the pointer in the model without sending a message or asking for a repaint; the old list
// is returned, null if there was none.
CImageList* CTabCtrl::SetImageList(CImageList* list) {
    CImageList* old = zynModel<TabModel>().images;
    zynModel<TabModel>().images = list;
    return old;
}

CImageList* CTabCtrl::GetImageList() const { return zynModel<TabModel>().images; }

CString CTabCtrl::zynItemText(int nItem) const {
    TabModel& m = zynModel<TabModel>();
    return m.valid(nItem) ? m.tabs[static_cast<size_t>(nItem)].text : CString();
}

LRESULT CTabCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    TabModel& m = zynModel<TabModel>();
    // Going through the signed type brings an index of -1 back as -1, so the range checks below
    // can reject it.
    int index = static_cast<int>(static_cast<std::intptr_t>(wParam));
    CRect client;
    GetClientRect(&client);
    // Adds up the widths of the tabs before i: after tabs of 40 and 62 pixels the third starts at
    // x = 102. The index must be valid, which the callers see to. With TCS_BOTTOM and a client
    // area 200 high, the row starts at 180.
    auto itemRect = [&](int i) {
        const LOGFONT font = tabFont(this);
        int x = 0;
        for (int k = 0; k < i; ++k) x += tabWidth(font, m.tabs[static_cast<size_t>(k)].text);
        int w = tabWidth(font, m.tabs[static_cast<size_t>(i)].text);
        int top = (GetStyle() & TCS_BOTTOM) ? client.bottom - ZYN_TAB_HEIGHT : 0;
        return CRect(x, top, x + w, top + ZYN_TAB_HEIGHT);
    };
    switch (message) {
    case TCM_INSERTITEM: {
        auto* t = reinterpret_cast<TCITEM*>(lParam);
        if (!t || index < 0) return -1;
        Tab tab;
        if ((t->mask & TCIF_TEXT) && t->pszText) tab.text = t->pszText;
        if (t->mask & TCIF_IMAGE) tab.image = t->iImage;
        if (t->mask & TCIF_PARAM) tab.data = t->lParam;
        // An index past the end appends: with three tabs, 9 becomes 3.
        int at = std::min(index, static_cast<int>(m.tabs.size()));
        m.tabs.insert(m.tabs.begin() + at, tab);
        // The current tab keeps its place in the choice when one goes in before it: current 1
        // becomes 2 after an insertion at 0. When none was current, the first tab becomes so,
        // without a notification.
        if (m.current >= at) ++m.current;
        if (m.current < 0) m.current = 0;
        Invalidate();
        return at;
    }
    case TCM_DELETEITEM:
        if (!m.valid(index)) return FALSE;
        m.tabs.erase(m.tabs.begin() + index);
        // Removing the current tab leaves none chosen; no neighbour takes over and the parent is
        // not told.
        if (m.current == index) m.current = -1;
        else if (m.current > index) --m.current;
        Invalidate();
        return TRUE;
    case TCM_DELETEALLITEMS:
        m.tabs.clear();
        m.current = m.focus = -1;
        Invalidate();
        return TRUE;
    case TCM_GETITEMCOUNT:
        return static_cast<LRESULT>(m.tabs.size());
    case TCM_GETCURSEL:
        return m.current;
    case TCM_SETCURSEL: {
        // Selecting by program tells nobody.
        if (!m.valid(index)) return -1;
        int old = m.current;
        m.current = index;
        Invalidate();
        return old;
    }
    // Falls back to the current tab as long as no focus was set.
    case TCM_GETCURFOCUS:
        return m.focus >= 0 ? m.focus : m.current;
    case TCM_SETCURFOCUS:
        if (m.valid(index)) m.focus = index;
        return 0;
    case TCM_GETITEM: {
        auto* t = reinterpret_cast<TCITEM*>(lParam);
        if (!t || !m.valid(index)) return FALSE;
        const Tab& tab = m.tabs[static_cast<size_t>(index)];
        // cchTextMax counts the terminator, so a buffer of 8 receives at most 7 characters and
        // longer text is cut.
        if ((t->mask & TCIF_TEXT) && t->pszText && t->cchTextMax > 0) {
            int n = std::min(t->cchTextMax - 1, tab.text.GetLength());
            std::copy_n(tab.text.GetString(), n, t->pszText);
            t->pszText[n] = 0;
        }
        if (t->mask & TCIF_IMAGE) t->iImage = tab.image;
        if (t->mask & TCIF_PARAM) t->lParam = tab.data;
        return TRUE;
    }
    case TCM_SETITEM: {
        auto* t = reinterpret_cast<TCITEM*>(lParam);
        if (!t || !m.valid(index)) return FALSE;
        Tab& tab = m.tabs[static_cast<size_t>(index)];
        // A null text with TCIF_TEXT set clears the tab's text; fields whose mask bit is missing
        // stay as they are.
        if (t->mask & TCIF_TEXT) tab.text = t->pszText ? CString(t->pszText) : CString();
        if (t->mask & TCIF_IMAGE) tab.image = t->iImage;
        if (t->mask & TCIF_PARAM) tab.data = t->lParam;
        Invalidate();
        return TRUE;
    }
    case TCM_GETITEMRECT:
        if (!lParam || !m.valid(index)) return FALSE;
        *reinterpret_cast<CRect*>(lParam) = itemRect(index);
        return TRUE;
    case TCM_HITTEST: {
        auto* h = reinterpret_cast<TCHITTESTINFO*>(lParam);
        if (!h) return -1;
        h->flags = TCHT_NOWHERE;
        // A point on the border between two tabs belongs to the right one, as PtInRect leaves out
        // the right and bottom edges.
        for (int i = 0; i < static_cast<int>(m.tabs.size()); ++i)
            if (itemRect(i).PtInRect(h->pt)) {
                h->flags = TCHT_ONITEM;
                return i;
            }
        return -1;
    }
    case TCM_ADJUSTRECT: {
        auto* r = reinterpret_cast<CRect*>(lParam);
        if (!r) return 0;
        // The display area lies inside a 2-pixel frame, beside the row of tabs.
        bool bottom = (GetStyle() & TCS_BOTTOM) != 0;
        // Nonzero wParam turns a display area into the whole control's rectangle, zero does the
        // reverse. With tabs on top, (0,0,200,100) shrinks to (2,22,198,98), and enlarging that
        // gives the first back.
        if (wParam) {
            r->InflateRect(2, 2);
            if (bottom) r->bottom += ZYN_TAB_HEIGHT;
            else r->top -= ZYN_TAB_HEIGHT;
        } else {
            r->DeflateRect(2, 2);
            if (bottom) r->bottom -= ZYN_TAB_HEIGHT;
            else r->top += ZYN_TAB_HEIGHT;
        }
        return 0;
    }
    case WM_LBUTTONDOWN: {
        TCHITTESTINFO h;
        h.pt = zynPointFromLParam(lParam);
        int hit = static_cast<int>(DefWindowProc(TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&h)));
        if (hit < 0) return 0;
        // Taken before SetFocus, whose handlers may destroy the window; the local copy can still
        // be tested then.
        HWND self = m_hWnd;
        if (!(GetStyle() & TCS_FOCUSNEVER) && ::GetFocus() != self) SetFocus();
        if (IsWindow(self)) zynUserSelect(hit);
        return 0;
    }
    case WM_GETDLGCODE:
        // Without this a dialog would use the arrow keys to move between its controls.
        return DLGC_WANTARROWS;
    case WM_KEYDOWN:
        if ((wParam == VK_LEFT || wParam == VK_RIGHT) && !m.tabs.empty()) {
            // Clamping stops at the ends instead of wrapping: Left on tab 0 gives 0 again, so
            // nothing is sent. With no current tab either key leads to tab 0.
            int next = std::clamp(m.current + (wParam == VK_LEFT ? -1 : 1), 0, static_cast<int>(m.tabs.size()) - 1);
            if (next != m.current) zynUserSelect(next);
        }
        return 0;
    default:
        return CWnd::DefWindowProc(message, wParam, lParam);
    }
}

// Also false for a bad index or the tab already current, in which case the parent hears nothing.
bool CTabCtrl::zynUserSelect(int item) {
    ZynDispatchScope scope;
    HWND self = m_hWnd;
    if (!zynModel<TabModel>().valid(item) || item == zynModel<TabModel>().current) return false;
    CWnd* parent = GetParent();
    NMHDR n;
    n.hwndFrom = m_hWnd;
    n.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    n.code = TCN_SELCHANGING;
    // A nonzero answer to TCN_SELCHANGING refuses the change, and the model is still untouched at
    // this point.
    if (parent && parent->SendMessage(WM_NOTIFY, n.idFrom, reinterpret_cast<LPARAM>(&n))) return false;
    // The parent's handler may have destroyed the window or removed tabs, so both are checked
    // again and the model is fetched anew.
    if (!IsWindow(self) || !zynModel<TabModel>().valid(item)) return false;
    zynModel<TabModel>().current = item;
    zynModel<TabModel>().focus = item;
    Invalidate();
    n.code = TCN_SELCHANGE;
    // Sent after the model is updated, so a handler that asks for the current tab gets the new
    // one.
    if ((parent = GetParent())) parent->SendMessage(WM_NOTIFY, n.idFrom, reinterpret_cast<LPARAM>(&n));
    return true;
}

// True means the step found its tab, even if that tab was already current or the parent refused
// it.
bool CTabCtrl::zynApplyStep(const ZynStep& s) {
    if (s.kind == ZynStepKind::PickTab || s.kind == ZynStepKind::Pick) {
        if (!zynModel<TabModel>().valid(s.index)) return false;
        zynUserSelect(s.index);
        return true;
    }
    if (s.kind == ZynStepKind::PickText) {
        TabModel& m = zynModel<TabModel>();
        // Among tabs with equal texts the first one is picked.
        for (int i = 0; i < static_cast<int>(m.tabs.size()); ++i)
            if (m.tabs[static_cast<size_t>(i)].text == s.text) {
                zynUserSelect(i);
                return true;
            }
        return false;
    }
    return CWnd::zynApplyStep(s);
}
