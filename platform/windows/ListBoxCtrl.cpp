/*
 * Implements the list box and the drag list box over a model kept for each window: items, choice,
 * caret, first item shown and the state of the scroll bars. The methods mostly send LB_* messages,
 * which DefWindowProc first offers to the shared string list and then completes with what only a
 * list box has: heights, selection and scrolling. Clicks and keys change the same model and then
 * tell the parent through zynNotify. Owner-drawn items go to the parent by zynDraw and come back
 * as reflected messages. The drag list box adds a cycle of press, move and drop.
 */
#include "platform/windows/ListBoxCtrl.h"

#include "platform/windows/PaintDC.h"
#include "platform/windows/ScrollBarParts.h"
#include "platform/windows/Script.h"
#include "platform/windows/StringItemList.h"
#include "platform/windows/WindowRecord.h"

#include <algorithm>
#include <vector>

IMPLEMENT_DYNAMIC(CListBox, CWnd)
IMPLEMENT_DYNAMIC(CDragListBox, CListBox)

namespace {
// One entry of the shared list with the list box's own additions. The height is used only with
// LBS_OWNERDRAWVARIABLE and is filled when the item is added; other styles use the model's
// itemHeight.
struct Item : ZynStringItem {
    bool selected = false;
    int height = 0;
};
// Filled by position, so the order has to follow ZynItemMessages: two constants swapped would make
// one message do the other's work.
constexpr ZynItemMessages kMessages = {LB_ADDSTRING, LB_INSERTSTRING, LB_DELETESTRING, LB_RESETCONTENT, LB_GETCOUNT, LB_GETTEXT,
                                       LB_GETTEXTLEN, LB_GETITEMDATA, LB_SETITEMDATA, LB_FINDSTRING, LB_FINDSTRINGEXACT, LB_ERR};
// The current item is the one selected in a single-selection box.
struct ListBoxModel : ZynStringItemList<Item> {
    // -1 until an item is chosen or made the caret. Multiple-selection boxes answer LB_GETCURSEL
    // with it, and ODS_FOCUS is drawn on it.
    int caret = -1;
    // Index of the first item shown. Item rectangles are counted from it, so they all move when it
    // changes.
    int top = 0;
    int itemHeight = 16;
    int extent = 0;
    bool focused = false;
    // Whether the box was made with a horizontal bar (WS_HSCROLL), which it shows only while
    // the extent is wider than the box; -1 until it is made or the extent is first set.
    int horizontalBar = -1;
    // Whether it was made with a vertical bar (WS_VSCROLL) that comes and goes with the items
    // (not with LBS_DISABLENOSCROLL, which keeps it); -1 until it is made.
    int verticalBar = -1;
};
}  // namespace

BOOL CListBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT nID) {
    return CreateEx(0, u"ListBox", u"", style | WS_CHILD, rect, parent, nID);
}

void CListBox::GetText(int index, CString& out) const { zynFetchItemText(*this, LB_GETTEXTLEN, LB_GETTEXT, index, out); }

// The answer packs two values: the index in the low word, so at most 65535, and a nonzero high
// word when the point hits no item. The index counts as a hit only when outside is FALSE.
UINT CListBox::ItemFromPoint(CPoint pt, BOOL& outside) const {
    LRESULT r = SendMessage(LB_ITEMFROMPOINT, 0, zynPointToLParam(pt));
    outside = HIWORD(static_cast<std::uintptr_t>(r)) != 0;
    return LOWORD(static_cast<std::uintptr_t>(r));
}

// Sends WM_COMMAND with the control's id in the low word and the code in the high word. The
// parent's handler may change or destroy the list, so callers do this as their last work on it.
void CListBox::zynNotify(UINT code) {
    if (!(GetStyle() & LBS_NOTIFY)) return;
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID()), static_cast<WORD>(code)), reinterpret_cast<LPARAM>(m_hWnd));
}

// Asks the owner to paint one item. An item out of range, such as -1 for no choice, is ignored,
// which LB_SETCURSEL relies on. The state is read from the model here, so selection, caret and
// focus have to be updated before the call.
void CListBox::zynDraw(int item, UINT action) {
    if (!(GetStyle() & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE))) return;
    CWnd* parent = GetParent();
    ListBoxModel& m = zynModel<ListBoxModel>();
    if (!parent || !m.valid(item)) return;
    DRAWITEMSTRUCT dis;
    dis.CtlType = ODT_LISTBOX;
    dis.CtlID = static_cast<UINT>(GetDlgCtrlID());
    dis.itemID = static_cast<UINT>(item);
    dis.itemAction = action;
    const Item& it = m.items[static_cast<size_t>(item)];
    dis.itemState = (it.selected ? ODS_SELECTED : 0) | (m.focused && m.caret == item ? ODS_FOCUS : 0) | (IsWindowEnabled() ? 0 : ODS_DISABLED);
    dis.hwndItem = m_hWnd;
    dis.itemData = it.data;
    SendMessage(LB_GETITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&dis.rcItem));
    // The owner draws on the list's own client area.
    CClientDC dc(this);
    // It starts with the control's font selected, as the owner expects.
    zynSelectWindowFont(dc, this);
    dis.hDC = dc.GetSafeHdc();
    parent->SendMessage(WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
}

// Whole items that fit the client height, at least 1 even in a tiny box: 100 pixels at 16 each
// give 6.
int CListBox::zynPageItems() const {
    CRect client;
    GetClientRect(&client);
    return std::max(1, static_cast<int>(client.Height()) / std::max(1, zynModel<ListBoxModel>().itemHeight));
}

void CListBox::zynScrollTo(int top) {
    ListBoxModel& m = zynModel<ListBoxModel>();
    // Keeps the last page full: 20 items with 6 shown stop at 14, and a list shorter than the box
    // stays at 0.
    top = std::clamp(top, 0, std::max(0, static_cast<int>(m.items.size()) - zynPageItems()));
    if (top == m.top) return;
    m.top = top;
    if (GetStyle() & WS_VSCROLL) SetScrollPos(SB_VERT, top);
    Invalidate();
}

void CListBox::zynUpdateVerticalBar() {
    ListBoxModel& m = zynModel<ListBoxModel>();
    if (m.verticalBar != 1) return;
    const bool variable = (GetStyle() & LBS_OWNERDRAWVARIABLE) != 0;
    int content = 0;
    for (const Item& it : m.items) content += variable ? it.height : m.itemHeight;
    CRect client;
    GetClientRect(&client);
    const bool needed = content > client.Height();
    // Compared with the present style first, because showing a bar changes the client area and
    // WM_SIZE leads back into this method.
    if (((GetStyle() & WS_VSCROLL) != 0) != needed) ShowScrollBar(SB_VERT, needed);
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0;
    // The range counts items, not pixels. With 20 items and a page of 6 the bar's last position is
    // 19 - 6 + 1 = 14, the same limit zynScrollTo applies.
    si.nMax = std::max(static_cast<int>(m.items.size()) - 1, 0);
    si.nPage = static_cast<UINT>(std::max(1, static_cast<int>(client.Height()) / std::max(1, m.itemHeight)));
    si.nPos = m.top;
    SetScrollInfo(SB_VERT, &si, FALSE);
}

LRESULT CListBox::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    ListBoxModel& m = zynModel<ListBoxModel>();
    // Goes through a signed type, since a caller's -1 arrives as a huge WPARAM and has to become
    // -1 again for the range checks.
    int index = static_cast<int>(static_cast<std::intptr_t>(wParam));
    bool multiple = (GetStyle() & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
    bool hasStrings = !(GetStyle() & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) || (GetStyle() & LBS_HASSTRINGS);
    bool removedCurrent = false;
    // Runs before the switch for every message. Adding and deleting below rely on it for the
    // result, and a message the switch does not name returns this answer if there is one.
    const std::optional<LRESULT> answered = m.answer(kMessages, message, wParam, lParam, (GetStyle() & LBS_SORT) != 0, hasStrings, removedCurrent);
    switch (message) {
    case LB_ADDSTRING:
    case LB_INSERTSTRING: {
        const int at = static_cast<int>(*answered);
        if (GetStyle() & LBS_OWNERDRAWVARIABLE) {
            MEASUREITEMSTRUCT mis;
            mis.CtlType = ODT_LISTBOX;
            mis.CtlID = static_cast<UINT>(GetDlgCtrlID());
            mis.itemID = static_cast<UINT>(at);
            // Preset to the common height, which stays if the owner does not change it.
            mis.itemHeight = static_cast<UINT>(m.itemHeight);
            mis.itemData = m.items[static_cast<size_t>(at)].data;
            if (CWnd* parent = GetParent()) parent->SendMessage(WM_MEASUREITEM, mis.CtlID, reinterpret_cast<LPARAM>(&mis));
            // The owner's handler has run in between and may have changed the list, so the model
            // is fetched and the index checked again before the height is stored.
            ListBoxModel& again = zynModel<ListBoxModel>();
            if (again.valid(at)) again.items[static_cast<size_t>(at)].height = static_cast<int>(mis.itemHeight);
        }
        Invalidate();
        zynUpdateVerticalBar();
        return at;
    }
    case LB_DELETESTRING:
        if (*answered == LB_ERR) return LB_ERR;
        Invalidate();
        zynUpdateVerticalBar();
        return *answered;
    case LB_RESETCONTENT:
        m.caret = -1;
        m.top = 0;
        Invalidate();
        zynUpdateVerticalBar();
        return 0;
    case WM_CREATE: {
        // Made with its bars, it shows them only while there is something to scroll.
        m.verticalBar = (GetStyle() & WS_VSCROLL) && !(GetStyle() & LBS_DISABLENOSCROLL) ? 1 : 0;
        // Keeps the value if LB_SETHORIZONTALEXTENT settled it earlier. Afterwards the style bit
        // tells only whether the bar is showing at the moment.
        if (m.horizontalBar < 0) m.horizontalBar = (GetStyle() & WS_HSCROLL) ? 1 : 0;
        CRect client;
        GetClientRect(&client);
        if (m.horizontalBar && m.extent <= client.Width()) ShowScrollBar(SB_HORZ, FALSE);
        zynUpdateVerticalBar();
        return CWnd::DefWindowProc(message, wParam, lParam);
    }
    case WM_SIZE: {
        LRESULT r = CWnd::DefWindowProc(message, wParam, lParam);
        zynUpdateVerticalBar();
        return r;
    }
    case LB_GETCURSEL:
        if (multiple) return m.caret;
        return m.current;
    case LB_SETCURSEL: {
        if (multiple) return LB_ERR;
        int old = m.current;
        if (m.valid(old)) m.items[static_cast<size_t>(old)].selected = false;
        // An index out of range, -1 included, clears the choice and answers LB_ERR, while the
        // caret stays where it was.
        m.current = m.valid(index) ? index : -1;
        if (m.current >= 0) {
            m.items[static_cast<size_t>(index)].selected = true;
            m.caret = index;
        }
        Invalidate();
        // Drawn once the model holds the new choice: going from 2 to 5, item 2 is painted
        // unselected and item 5 selected. The parent gets no LBN_SELCHANGE from here; the input
        // code sends it.
        if (old != m.current) {
            zynDraw(old, ODA_SELECT);
            zynDraw(m.current, ODA_SELECT);
        }
        return m.current >= 0 ? m.current : (index == -1 ? LB_ERR : LB_ERR);
    }
    case LB_GETSEL:
        return m.valid(index) ? (m.items[static_cast<size_t>(index)].selected ? 1 : 0) : LB_ERR;
    case LB_SETSEL: {
        if (!multiple) return LB_ERR;
        // The item is in lParam and the new state in wParam, unlike the messages that carry the
        // item in wParam. -1 sets every item and leaves the caret alone.
        int which = static_cast<int>(lParam);
        if (which == -1) {
            for (Item& it : m.items) it.selected = wParam != 0;
        } else if (m.valid(which)) {
            m.items[static_cast<size_t>(which)].selected = wParam != 0;
            m.caret = which;
        } else {
            return LB_ERR;
        }
        Invalidate();
        return LB_OKAY;
    }
    case LB_GETSELCOUNT: {
        if (!multiple) return LB_ERR;
        return std::count_if(m.items.begin(), m.items.end(), [](const Item& it) { return it.selected; });
    }
    case LB_GETSELITEMS: {
        auto* out = reinterpret_cast<int*>(lParam);
        if (!multiple || !out) return LB_ERR;
        int n = 0;
        // wParam is the room in the caller's array. With items 1, 3 and 4 selected and room for 2,
        // it writes 1 and 3 and returns 2.
        for (int i = 0; i < static_cast<int>(m.items.size()) && n < index; ++i)
            if (m.items[static_cast<size_t>(i)].selected) out[n++] = i;
        return n;
    }
    case LB_SELECTSTRING: {
        int found = m.findText(index, lParam, false, hasStrings);
        // Only a single-selection box moves its choice; a multiple one just returns the index
        // found.
        if (found >= 0 && !multiple) DefWindowProc(LB_SETCURSEL, static_cast<WPARAM>(found), 0);
        return found;
    }
    case LB_GETTOPINDEX:
        return m.top;
    case LB_SETTOPINDEX:
        if (!m.valid(index) && index != 0) return LB_ERR;
        m.top = std::max(index, 0);
        if (GetStyle() & WS_VSCROLL) SetScrollPos(SB_VERT, m.top);
        Invalidate();
        return LB_OKAY;
    case WM_VSCROLL: {
        // The bar scrolls the items by whole items, a page being the items the box shows.
        const int count = static_cast<int>(m.items.size());
        const int page = zynPageItems();
        int top = 0;
        if (!zynScrolledTop(wParam, m.top, page, count, top)) return 0;
        zynScrollTo(top);
        return 0;
    }
    case LB_GETITEMRECT: {
        auto* r = reinterpret_cast<CRect*>(lParam);
        if (!r || (!m.valid(index) && index != 0)) return LB_ERR;
        CRect client;
        GetClientRect(&client);
        int y = 0;
        bool variable = (GetStyle() & LBS_OWNERDRAWVARIABLE) != 0;
        // Adds up the heights between the top and the item, with a minus for items scrolled off
        // above. With a top of 3 and items of 16 pixels, item 5 starts at 32 and item 1 at -32.
        for (int i = m.top; i < index; ++i) y += variable ? m.items[static_cast<size_t>(i)].height : m.itemHeight;
        for (int i = index; i < m.top; ++i) y -= variable ? m.items[static_cast<size_t>(i)].height : m.itemHeight;
        int h = variable && m.valid(index) ? m.items[static_cast<size_t>(index)].height : m.itemHeight;
        *r = CRect(0, y, std::max<LONG>(client.right, m.extent), y + h);
        return LB_OKAY;
    }
    case LB_ITEMFROMPOINT: {
        CPoint p = zynPointFromLParam(lParam);
        CRect client;
        GetClientRect(&client);
        int y = 0;
        // Walks down from the top because heights may differ. With a top of 3 and items of 16
        // pixels, y = 40 lies in the third row shown, item 5.
        for (int i = m.top; i < static_cast<int>(m.items.size()); ++i) {
            int h = (GetStyle() & LBS_OWNERDRAWVARIABLE) ? m.items[static_cast<size_t>(i)].height : m.itemHeight;
            if (p.y >= y && p.y < y + h) return MAKELRESULT(static_cast<WORD>(i), client.PtInRect(p) ? 0 : 1);
            y += h;
        }
        return MAKELRESULT(static_cast<WORD>(std::max<int>(0, static_cast<int>(m.items.size()) - 1)), 1);
    }
    case LB_GETITEMHEIGHT:
        if ((GetStyle() & LBS_OWNERDRAWVARIABLE) && m.valid(index)) return m.items[static_cast<size_t>(index)].height;
        return m.itemHeight;
    case LB_SETITEMHEIGHT:
        if (lParam <= 0 || lParam > 255) return LB_ERR;
        if ((GetStyle() & LBS_OWNERDRAWVARIABLE) && m.valid(index)) m.items[static_cast<size_t>(index)].height = static_cast<int>(lParam);
        else m.itemHeight = static_cast<int>(lParam);
        Invalidate();
        zynUpdateVerticalBar();
        return LB_OKAY;
    case LB_GETHORIZONTALEXTENT:
        return m.extent;
    case LB_SETHORIZONTALEXTENT: {
        m.extent = std::max(index, 0);
        CRect client;
        GetClientRect(&client);
        // The horizontal bar shows once the extent is wider than the box.
        if (m.horizontalBar < 0) m.horizontalBar = (GetStyle() & WS_HSCROLL) ? 1 : 0;
        if (m.horizontalBar) {
            ShowScrollBar(SB_HORZ, m.extent > client.Width());
            // Measured again, since a bar that comes or goes changes the client height, which can
            // bring in the vertical bar and so change the width.
            GetClientRect(&client);
        }
        if (!m.horizontalBar) return 0;
        SCROLLINFO si;
        si.fMask = SIF_RANGE | SIF_PAGE;
        si.nMin = 0;
        // An extent of 300 in a box 200 wide gives a last position of 299 - 200 + 1 = 100, the
        // part that does not fit.
        si.nMax = std::max(m.extent - 1, 0);
        si.nPage = static_cast<UINT>(client.Width());
        SetScrollInfo(SB_HORZ, &si, TRUE);
        return 0;
    }
    case LB_GETCARETINDEX:
        return m.caret;
    case LB_SETCARETINDEX:
        if (!m.valid(index)) return LB_ERR;
        m.caret = index;
        return LB_OKAY;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        m.focused = message == WM_SETFOCUS;
        zynDraw(m.caret >= 0 ? m.caret : m.current, ODA_FOCUS);
        zynNotify(message == WM_SETFOCUS ? LBN_SETFOCUS : LBN_KILLFOCUS);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        HWND self = m_hWnd;
        SetFocus();
        // Taking the focus runs handlers that may destroy this window or change its items; hence
        // this check and the model fetched anew below.
        if (!IsWindow(self)) return 0;
        BOOL outside = FALSE;
        UINT hit = ItemFromPoint(zynPointFromLParam(lParam), outside);
        ListBoxModel& mm = zynModel<ListBoxModel>();
        if (outside || !mm.valid(static_cast<int>(hit))) return 0;
        // A double click reports only itself: the press before it has already made the choice.
        if (message == WM_LBUTTONDBLCLK) {
            zynNotify(LBN_DBLCLK);
            return 0;
        }
        if (multiple) {
            Item& it = mm.items[hit];
            it.selected = !it.selected;
            mm.caret = static_cast<int>(hit);
            Invalidate();
        } else if (mm.current != static_cast<int>(hit)) {
            DefWindowProc(LB_SETCURSEL, hit, 0);
        }
        // Sent even when the click hits the item already chosen, whereas the keys report only a
        // real change.
        zynNotify(LBN_SELCHANGE);
        return 0;
    }
    case WM_KEYDOWN: {
        int count = static_cast<int>(m.items.size());
        if (count == 0 || multiple) return 0;
        const int page = zynPageItems();
        const int at = zynItemForKey(static_cast<UINT>(wParam), m.current, m.top, page, count);
        if (at < 0) return 0;
        // The item the keys move to is scrolled into view.
        zynScrollTo(zynTopShowing(at, m.top, page));
        // The scrolling comes first, so the items that LB_SETCURSEL draws get their rectangles
        // from the new top.
        if (at != zynModel<ListBoxModel>().current) {
            DefWindowProc(LB_SETCURSEL, static_cast<WPARAM>(at), 0);
            zynNotify(LBN_SELCHANGE);
        }
        return 0;
    }
    case WM_PAINT: {
        CWnd::DefWindowProc(message, wParam, lParam);
        // The count is read on each pass, since the owner's drawing code can change the list.
        for (int i = m.top; i < static_cast<int>(zynModel<ListBoxModel>().items.size()); ++i) zynDraw(i, ODA_DRAWENTIRE);
        return 0;
    }
    case WM_REFLECT_BASE + WM_DRAWITEM:
        DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        return TRUE;
    case WM_REFLECT_BASE + WM_MEASUREITEM:
        MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
        return TRUE;
    default:
        return answered ? *answered : CWnd::DefWindowProc(message, wParam, lParam);
    }
}

// Performs a scripted choice by index or exact text and leaves other steps to the base class.
// SetSel and SetCurSel do not notify the parent, so that is done here by hand. Returns false when
// there is no such item.
bool CListBox::zynApplyStep(const ZynStep& s) {
    int at = -1;
    if (s.kind == ZynStepKind::Pick) at = s.index;
    else if (s.kind == ZynStepKind::PickText) at = FindStringExact(-1, s.text);
    else return CWnd::zynApplyStep(s);
    if (at < 0 || at >= GetCount()) return false;
    ZynDispatchScope scope;
    if (GetStyle() & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) SetSel(at, TRUE);
    else SetCurSel(at);
    zynNotify(LBN_SELCHANGE);
    return true;
}

// Drag list box.
int CDragListBox::ItemFromPt(CPoint pt, BOOL) const {
    ScreenToClient(&pt);
    CRect client;
    GetClientRect(&client);
    if (!client.PtInRect(pt)) return -1;
    BOOL outside = FALSE;
    UINT item = ItemFromPoint(pt, outside);
    return outside ? -1 : static_cast<int>(item);
}

// Accepts every drag. An override that returns FALSE leaves the press an ordinary click, as the
// caller then takes no capture.
BOOL CDragListBox::BeginDrag(CPoint pt) {
    m_nLast = -1;
    DrawInsert(ItemFromPt(pt));
    return TRUE;
}

void CDragListBox::CancelDrag(CPoint) { DrawInsert(-1); }

UINT CDragListBox::Dragging(CPoint pt) {
    int item = ItemFromPt(pt);
    DrawInsert(item);
    return item >= 0 ? DL_MOVECURSOR : DL_STOPCURSOR;
}

void CDragListBox::Dropped(int src, CPoint pt) {
    DrawInsert(-1);
    int dest = ItemFromPt(pt);
    // Dropping an item on itself or on the one after it would leave the order as it is.
    if (src < 0 || dest < 0 || dest == src || dest == src + 1) return;
    CString text;
    GetText(src, text);
    std::uintptr_t data = GetItemData(src);
    DeleteString(static_cast<UINT>(src));
    // The removal moved later items up by one. When item 1 is dropped on item 4, the destination
    // becomes 3, right before what used to be item 4.
    if (src < dest) --dest;
    int at = InsertString(dest, text);
    SetItemData(at, data);
    SetCurSel(at);
}

void CDragListBox::DrawInsert(int item) { m_nLast = item; }

LRESULT CDragListBox::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_LBUTTONDOWN: {
        // The base class handles the press first, so the item is chosen before the drag begins.
        LRESULT r = CListBox::DefWindowProc(message, wParam, lParam);
        CPoint screen = zynPointFromLParam(lParam);
        ClientToScreen(&screen);
        int item = ItemFromPt(screen);
        if (item >= 0 && BeginDrag(screen)) {
            m_dragging = item;
            SetCapture();
        }
        return r;
    }
    case WM_MOUSEMOVE:
        if (m_dragging >= 0) {
            CPoint screen = zynPointFromLParam(lParam);
            ClientToScreen(&screen);
            Dragging(screen);
        }
        return 0;
    case WM_LBUTTONUP:
        if (m_dragging >= 0) {
            int source = m_dragging;
            // Cleared before the capture is released, because the release brings
            // WM_CAPTURECHANGED, which would otherwise cancel the drag that is about to be
            // dropped.
            m_dragging = -1;
            ReleaseCapture();
            CPoint screen = zynPointFromLParam(lParam);
            ClientToScreen(&screen);
            Dropped(source, screen);
        }
        return 0;
    case WM_CAPTURECHANGED:
        // Losing the capture mid-drag cancels it.
        if (m_dragging >= 0) {
            m_dragging = -1;
            CPoint p;
            GetCursorPos(&p);
            CancelDrag(p);
        }
        return 0;
    default:
        return CListBox::DefWindowProc(message, wParam, lParam);
    }
}
