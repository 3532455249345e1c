/*
 * Implements the list control's four views over one model per window: rows, columns, selection,
 * scroll position, pictures and colours. Clicks and keys reach zynClickRow and zynMoveTo, which
 * change rows through SetItemState, where the parent is asked and told by WM_NOTIFY. A row's state
 * bits and the model's selected set and focused index say the same thing and are changed together.
 * Layout is not stored: gridOf works it out again for each request. A notification can destroy the
 * window or change its rows, so code that goes on afterwards checks the handle and fetches the
 * model anew.
 */
#include "platform/windows/ListCtrl.h"

#include "platform/windows/FontMetrics.h"
#include "platform/windows/ImageList.h"
#include "platform/windows/NoCaseMatch.h"
#include "platform/windows/ScrollBarParts.h"
#include "platform/windows/Services.h"
#include "platform/windows/Script.h"
#include "platform/windows/WindowRecord.h"

#include <algorithm>
#include <numeric>

IMPLEMENT_DYNAMIC(CListCtrl, CWnd)

namespace {

// One row. The first text is the label and the others belong to the sub-items. InsertItem puts a
// label in even when none is given, and searching, sorting and measuring read texts[0] without a
// check because of that.
struct Row {
    std::vector<CString> texts;
    std::uintptr_t data = 0;
    // The LVIS_* bits, with the check box in the state image bits. This copy travels with the row,
    // so SortItems can rebuild the selection from it.
    UINT state = 0;
    int image = 0;
    int indent = 0;
};

struct Column {
    CString text;
    int fmt = LVCFMT_LEFT;
    // The width in pixels of a column inserted without LVCF_WIDTH.
    int width = 60;
    int subItem = 0;
};

struct ListModel {
    std::vector<Row> rows;
    std::vector<Column> columns;
    // Indexes of the rows whose state has LVIS_SELECTED. Being ordered, the set gives the next
    // selected row with upper_bound instead of a walk over all rows.
    std::set<int> selected;
    int focused = -1;
    // The row last newly selected, or whatever SetSelectionMark stored; -1 for none.
    int mark = -1;
    // A line of the grid, not a row: in an icon view with 4 items to a line, a top of 2 means item
    // 8 comes first.
    int top = 0;
    int left = 0;   // a report scrolled sideways, in pixels
    // Indexed by the LVSIL_* type. The pointers are borrowed: nothing here deletes the lists, so
    // each has to live as long as it is set.
    CImageList* images[3] = {nullptr, nullptr, nullptr};
    DWORD extended = 0;
    COLORREF bk = RGB(255, 255, 255);
    COLORREF text = RGB(0, 0, 0);
    COLORREF textBk = RGB(255, 255, 255);

    bool valid(int i) const { return i >= 0 && i < static_cast<int>(rows.size()); }
    // Row indexes from at on move by delta (an insertion or removal at at).
    void shift(int at, int delta) {
        // Built as a second set, so a moved index cannot collide with one still waiting to move.
        // An insertion at 2 turns {1, 4} into {1, 5}, and a focus on 4 follows to 5.
        std::set<int> moved;
        for (int s : selected)
            if (s >= at) moved.insert(s + delta);
            else moved.insert(s);
        selected.swap(moved);
        if (focused >= at) focused += delta;
        if (mark >= at) mark += delta;
    }
};

}  // namespace

BOOL CListCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT nID) {
    return CreateEx(0, u"SysListView32", u"", style | WS_CHILD, rect, parent, nID);
}

// Sends one WM_NOTIFY about a row and returns the parent's answer, or 0 without a parent. For some
// codes the answer decides what happens next: it refuses a state change, silences the row by row
// deletion or stops the context menu.
LRESULT CListCtrl::zynNotify(UINT code, int item, UINT newState, UINT oldState, UINT changed, CPoint pt) {
    CWnd* parent = GetParent();
    if (!parent) return 0;
    ListModel& m = zynModel<ListModel>();
    NMITEMACTIVATE n;  // NMLISTVIEW's fields, with the key flags the click notifications add
    n.hdr.hwndFrom = m_hWnd;
    n.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    n.hdr.code = code;
    n.iItem = item;
    n.uNewState = newState;
    n.uOldState = oldState;
    n.uChanged = changed;
    n.ptAction = pt;
    // The row's data goes along, so the parent can tell which object is meant without asking back.
    // An item of -1, meaning the whole list or empty space, gets 0.
    n.lParam = m.valid(item) ? static_cast<LPARAM>(m.rows[static_cast<size_t>(item)].data) : 0;
    if (GetKeyState(VK_SHIFT) < 0) n.uKeyFlags |= 0x4;
    if (GetKeyState(VK_CONTROL) < 0) n.uKeyFlags |= 0x1;
    return parent->SendMessage(WM_NOTIFY, n.hdr.idFrom, reinterpret_cast<LPARAM>(&n));
}

// Columns.
int CListCtrl::InsertColumn(int nCol, LPCTSTR heading, int format, int width, int subItem) {
    LVCOLUMN c;
    // A negative width or sub-item leaves its bit out of the mask, and the column then gets the
    // defaults: 60 pixels, and nCol as its sub-item.
    c.mask = LVCF_TEXT | LVCF_FMT | (width >= 0 ? LVCF_WIDTH : 0) | (subItem >= 0 ? LVCF_SUBITEM : 0);
    c.pszText = const_cast<LPTSTR>(heading);
    c.fmt = format;
    c.cx = width;
    c.iSubItem = subItem;
    return InsertColumn(nCol, &c);
}

int CListCtrl::InsertColumn(int nCol, const LVCOLUMN* c) {
    if (!m_hWnd || !c) return -1;
    ListModel& m = zynModel<ListModel>();
    Column col;
    if (c->mask & LVCF_TEXT) col.text = c->pszText ? CString(c->pszText) : CString();
    if (c->mask & LVCF_FMT) col.fmt = c->fmt;
    if (c->mask & LVCF_WIDTH) col.width = c->cx;
    col.subItem = (c->mask & LVCF_SUBITEM) ? c->iSubItem : nCol;
    // A position past the end appends: nCol 100 in a list of 3 columns gives 3, which is also the
    // return value.
    int at = std::clamp(nCol, 0, static_cast<int>(m.columns.size()));
    m.columns.insert(m.columns.begin() + at, col);
    Invalidate();
    zynUpdateScrollBars();
    return at;
}

BOOL CListCtrl::DeleteColumn(int nCol) {
    ListModel& m = zynModel<ListModel>();
    if (nCol < 0 || nCol >= static_cast<int>(m.columns.size())) return FALSE;
    // Only the column goes. The rows keep their texts, so a text stays under the same sub-item
    // number.
    m.columns.erase(m.columns.begin() + nCol);
    Invalidate();
    zynUpdateScrollBars();
    return TRUE;
}

int CListCtrl::GetColumnWidth(int nCol) const {
    ListModel& m = zynModel<ListModel>();
    return nCol >= 0 && nCol < static_cast<int>(m.columns.size()) ? m.columns[static_cast<size_t>(nCol)].width : 0;
}

BOOL CListCtrl::SetColumnWidth(int nCol, int cx) {
    ListModel& m = zynModel<ListModel>();
    if (nCol < 0 || nCol >= static_cast<int>(m.columns.size())) return FALSE;
    m.columns[static_cast<size_t>(nCol)].width = std::max(cx, 0);
    Invalidate();
    zynUpdateScrollBars();
    return TRUE;
}

BOOL CListCtrl::GetColumn(int nCol, LVCOLUMN* c) const {
    ListModel& m = zynModel<ListModel>();
    if (!c || nCol < 0 || nCol >= static_cast<int>(m.columns.size())) return FALSE;
    const Column& col = m.columns[static_cast<size_t>(nCol)];
    if (c->mask & LVCF_FMT) c->fmt = col.fmt;
    if (c->mask & LVCF_WIDTH) c->cx = col.width;
    if (c->mask & LVCF_SUBITEM) c->iSubItem = col.subItem;
    if ((c->mask & LVCF_TEXT) && c->pszText && c->cchTextMax > 0) {
        // One place is kept for the terminating zero: with cchTextMax 4, the heading Name comes
        // back as Nam.
        int n = std::min(c->cchTextMax - 1, col.text.GetLength());
        std::copy_n(col.text.GetString(), n, c->pszText);
        c->pszText[n] = 0;
    }
    return TRUE;
}

BOOL CListCtrl::SetColumn(int nCol, const LVCOLUMN* c) {
    ListModel& m = zynModel<ListModel>();
    if (!c || nCol < 0 || nCol >= static_cast<int>(m.columns.size())) return FALSE;
    Column& col = m.columns[static_cast<size_t>(nCol)];
    if (c->mask & LVCF_FMT) col.fmt = c->fmt;
    if (c->mask & LVCF_WIDTH) col.width = c->cx;
    if (c->mask & LVCF_TEXT) col.text = c->pszText ? CString(c->pszText) : CString();
    Invalidate();
    // The other fields cannot change what fits in the width, so the bars are worked out again only
    // for a new width.
    if (c->mask & LVCF_WIDTH) zynUpdateScrollBars();
    return TRUE;
}

int CListCtrl::zynColumnCount() const { return static_cast<int>(zynModel<ListModel>().columns.size()); }

int CListCtrl::zynScrolledSideways() const { return m_hWnd ? zynModel<ListModel>().left : 0; }

// Rows.
int CListCtrl::InsertItem(int nItem, LPCTSTR text) { return InsertItem(LVIF_TEXT, nItem, text, 0, 0, 0, 0); }

int CListCtrl::InsertItem(int nItem, LPCTSTR text, int image) { return InsertItem(LVIF_TEXT | LVIF_IMAGE, nItem, text, 0, 0, image, 0); }

int CListCtrl::InsertItem(UINT mask, int nItem, LPCTSTR text, UINT state, UINT stateMask, int image, LPARAM lParam) {
    LVITEM item;
    item.mask = mask;
    item.iItem = nItem;
    item.pszText = const_cast<LPTSTR>(text);
    item.state = state;
    item.stateMask = stateMask;
    item.iImage = image;
    item.lParam = lParam;
    return InsertItem(&item);
}

int CListCtrl::InsertItem(const LVITEM* item) {
    // A row is created by its label alone; texts of other sub-items are added later with
    // SetItemText.
    if (!m_hWnd || !item || item->iSubItem != 0) return -1;
    ZynDispatchScope scope;
    HWND self = m_hWnd;
    ListModel& m = zynModel<ListModel>();
    Row row;
    row.texts.push_back((item->mask & LVIF_TEXT) && item->pszText ? CString(item->pszText) : CString());
    if (item->mask & LVIF_PARAM) row.data = static_cast<std::uintptr_t>(item->lParam);
    if (item->mask & LVIF_IMAGE) row.image = item->iImage;
    if (item->mask & LVIF_INDENT) row.indent = item->iIndent;
    int count = static_cast<int>(m.rows.size());
    int at = std::clamp(item->iItem, 0, count);
    DWORD style = GetStyle();
    if (style & (LVS_SORTASCENDING | LVS_SORTDESCENDING)) {
        bool ascending = (style & LVS_SORTASCENDING) != 0;
        // In a sorted list the requested position is ignored. upper_bound places the row after its
        // equals: bob added to Ann, Bob, Cid goes to index 2. It needs the rows to be in this
        // order already.
        auto pos = std::upper_bound(m.rows.begin(), m.rows.end(), row.texts[0], [&](const CString& t, const Row& r) {
            int c = t.CompareNoCase(r.texts[0]);
            return ascending ? c < 0 : c > 0;
        });
        at = static_cast<int>(pos - m.rows.begin());
    }
    // Selection, focus and mark at or after the new row move up by one together with their rows.
    // An append moves none.
    if (at < count) m.shift(at, 1);
    m.rows.insert(m.rows.begin() + at, std::move(row));
    Invalidate();
    zynUpdateScrollBars();
    zynNotify(LVN_INSERTITEM, at);
    // The state is applied last and through SetItemState, so the single selection and single focus
    // rules and the change notifications work for a new row as for an old one. The parent may have
    // closed the window while hearing of the insertion.
    if ((item->mask & LVIF_STATE) && item->stateMask && IsWindow(self)) SetItemState(at, item->state, item->stateMask);
    return at;
}

BOOL CListCtrl::DeleteItem(int nItem) {
    if (!m_hWnd) return FALSE;
    ZynDispatchScope scope;
    HWND self = m_hWnd;
    if (!zynModel<ListModel>().valid(nItem)) return FALSE;
    // Announced while the row is still there, so the parent can read its text and data, for
    // example to free an object kept in the data. Its handler may also delete rows, hence the
    // second check of the index.
    zynNotify(LVN_DELETEITEM, nItem);
    if (!IsWindow(self)) return TRUE;
    ListModel& m = zynModel<ListModel>();
    if (!m.valid(nItem)) return FALSE;
    // The row's own entries have to go before the shift. Otherwise, with only row 3 selected,
    // deleting it would leave index 3 in the set, which by then is the next row.
    m.selected.erase(nItem);
    if (m.focused == nItem) m.focused = -1;
    if (m.mark == nItem) m.mark = -1;
    m.rows.erase(m.rows.begin() + nItem);
    m.shift(nItem + 1, -1);
    Invalidate();
    zynUpdateScrollBars();
    return TRUE;
}

BOOL CListCtrl::DeleteAllItems() {
    if (!m_hWnd) return FALSE;
    ZynDispatchScope scope;
    HWND self = m_hWnd;
    // The parent may answer LVN_DELETEALLITEMS with TRUE to hear of no row on its own.
    bool each = !zynNotify(LVN_DELETEALLITEMS, -1);
    // The condition reads the window and the rows on every pass, because each notification may
    // close the window or change the list.
    while (IsWindow(self) && !zynModel<ListModel>().rows.empty()) {
        ListModel& m = zynModel<ListModel>();
        int last = static_cast<int>(m.rows.size()) - 1;
        if (each) {
            // Rows go from the first, as the platform's list does.
            zynNotify(LVN_DELETEITEM, 0);
            if (!IsWindow(self)) break;
            ListModel& again = zynModel<ListModel>();
            if (again.rows.empty()) break;
            again.rows.erase(again.rows.begin());
            // Keeps the indexes in step after every single row, so a handler that asks for the
            // selection halfway sees the rows that remain.
            again.selected.erase(0);
            again.shift(1, -1);
        } else {
            // With no one listening row by row, taking them from the end saves moving the others.
            // The selection is cleared once after the loop.
            m.rows.erase(m.rows.begin() + last);
        }
    }
    if (IsWindow(self)) {
        ListModel& m = zynModel<ListModel>();
        m.selected.clear();
        m.focused = m.mark = -1;
        m.top = 0;
        Invalidate();
        zynUpdateScrollBars();
    }
    return TRUE;
}

int CListCtrl::GetItemCount() const { return m_hWnd ? static_cast<int>(zynModel<ListModel>().rows.size()) : 0; }

BOOL CListCtrl::SetItemText(int nItem, int nSubItem, LPCTSTR text) {
    ListModel& m = zynModel<ListModel>();
    if (!m.valid(nItem) || nSubItem < 0 || nSubItem > 255) return FALSE;
    auto& texts = m.rows[static_cast<size_t>(nItem)].texts;
    // The row grows on demand: setting sub-item 3 of a row that has only its label makes 4 texts,
    // with 1 and 2 empty. The limit of 255 above bounds that growth.
    if (static_cast<int>(texts.size()) <= nSubItem) texts.resize(static_cast<size_t>(nSubItem) + 1);
    texts[static_cast<size_t>(nSubItem)] = text ? CString(text) : CString();
    Invalidate();
    return TRUE;
}

CString CListCtrl::GetItemText(int nItem, int nSubItem) const {
    ListModel& m = zynModel<ListModel>();
    if (!m.valid(nItem) || nSubItem < 0) return CString();
    const auto& texts = m.rows[static_cast<size_t>(nItem)].texts;
    // A sub-item that was never set reads as an empty string, just like a row that does not exist.
    return nSubItem < static_cast<int>(texts.size()) ? texts[static_cast<size_t>(nSubItem)] : CString();
}

int CListCtrl::GetItemText(int nItem, int nSubItem, LPTSTR buffer, int length) const {
    CString s = GetItemText(nItem, nSubItem);
    if (!buffer || length <= 0) return 0;
    // Cuts the text to leave room for the terminating zero, which the returned length does not
    // count. Without a buffer or with no length, nothing is written and the result is 0.
    int n = std::min(length - 1, s.GetLength());
    std::copy_n(s.GetString(), n, buffer);
    buffer[n] = 0;
    return n;
}

BOOL CListCtrl::SetItemData(int nItem, std::uintptr_t data) {
    ListModel& m = zynModel<ListModel>();
    if (!m.valid(nItem)) return FALSE;
    m.rows[static_cast<size_t>(nItem)].data = data;
    return TRUE;
}

std::uintptr_t CListCtrl::GetItemData(int nItem) const {
    ListModel& m = zynModel<ListModel>();
    return m.valid(nItem) ? m.rows[static_cast<size_t>(nItem)].data : 0;
}

// The one place where selection, focus and check state change. Only the bits in mask are touched.
// The parent can refuse by answering LVN_ITEMCHANGING with nonzero, which gives FALSE, and hears
// LVN_ITEMCHANGED once the change is made. A row already in the wanted state returns TRUE with no
// notification.
BOOL CListCtrl::SetItemState(int nItem, UINT state, UINT mask) {
    if (!m_hWnd) return FALSE;
    ZynDispatchScope scope;
    HWND self = m_hWnd;
    if (nItem == -1) {
        // Every row.
        for (int i = 0; IsWindow(self) && i < GetItemCount(); ++i) SetItemState(i, state, mask);
        return TRUE;
    }
    if (!zynModel<ListModel>().valid(nItem)) return FALSE;
    // Reads the model anew at every call, so it stays right after notifications have run; the
    // index has to be checked before each use.
    auto current = [&]() -> UINT { return zynModel<ListModel>().rows[static_cast<size_t>(nItem)].state; };
    UINT old = current();
    // With a row selected and focused, state 0 and mask LVIS_SELECTED clear the selection and keep
    // the focus.
    UINT now = (old & ~mask) | (state & mask);
    if (now == old) return TRUE;
    // One selected row in single-selection lists and one focused row in every list: the
    // others lose the state first, each change heard on its own.
    if ((now & LVIS_SELECTED) && !(old & LVIS_SELECTED) && (GetStyle() & LVS_SINGLESEL)) {
        // A copy, because the nested calls below remove entries from the set while this loop runs.
        std::vector<int> others(zynModel<ListModel>().selected.begin(), zynModel<ListModel>().selected.end());
        for (int o : others)
            if (o != nItem && IsWindow(self) && zynModel<ListModel>().valid(o)) SetItemState(o, 0, LVIS_SELECTED);
    }
    if ((now & LVIS_FOCUSED) && !(old & LVIS_FOCUSED) && IsWindow(self)) {
        int f = zynModel<ListModel>().focused;
        if (f != nItem && zynModel<ListModel>().valid(f)) SetItemState(f, 0, LVIS_FOCUSED);
    }
    if (!IsWindow(self) || !zynModel<ListModel>().valid(nItem)) return FALSE;
    // Taking the state from other rows has notified the parent, whose handler may have changed
    // this row too, so both values are worked out again.
    old = current();
    now = (old & ~mask) | (state & mask);
    if (now == old) return TRUE;
    if (zynNotify(LVN_ITEMCHANGING, nItem, now, old, LVIF_STATE)) return FALSE;
    if (!IsWindow(self) || !zynModel<ListModel>().valid(nItem)) return FALSE;
    ListModel& m = zynModel<ListModel>();
    // The same once more after LVN_ITEMCHANGING: the bits outside the mask are taken from the row
    // as it is now, not as it was before the handler ran.
    old = m.rows[static_cast<size_t>(nItem)].state;
    now = (old & ~mask) | (state & mask);
    if (now == old) return TRUE;
    m.rows[static_cast<size_t>(nItem)].state = now;
    // The set and the focused index follow the bits before the parent is told, so a handler of
    // LVN_ITEMCHANGED that asks for the selection gets the new one.
    if (now & LVIS_SELECTED) m.selected.insert(nItem);
    else m.selected.erase(nItem);
    if (now & LVIS_FOCUSED) m.focused = nItem;
    else if (m.focused == nItem) m.focused = -1;
    if ((now & LVIS_SELECTED) && !(old & LVIS_SELECTED)) m.mark = nItem;
    Invalidate();
    zynNotify(LVN_ITEMCHANGED, nItem, now, old, LVIF_STATE);
    return TRUE;
}

BOOL CListCtrl::SetItemState(int nItem, LVITEM* item) { return item ? SetItemState(nItem, item->state, item->stateMask) : FALSE; }

UINT CListCtrl::GetItemState(int nItem, UINT mask) const {
    ListModel& m = zynModel<ListModel>();
    return m.valid(nItem) ? m.rows[static_cast<size_t>(nItem)].state & mask : 0;
}

BOOL CListCtrl::SetItem(const LVITEM* item) {
    if (!item) return FALSE;
    ListModel& m = zynModel<ListModel>();
    if (!m.valid(item->iItem)) return FALSE;
    if (item->mask & LVIF_TEXT) SetItemText(item->iItem, item->iSubItem, item->pszText);
    // For a sub-item only the text applies; data, picture, indent and state belong to the whole
    // row.
    if (item->iSubItem == 0) {
        Row& r = zynModel<ListModel>().rows[static_cast<size_t>(item->iItem)];
        if (item->mask & LVIF_PARAM) r.data = static_cast<std::uintptr_t>(item->lParam);
        if (item->mask & LVIF_IMAGE) r.image = item->iImage;
        if (item->mask & LVIF_INDENT) r.indent = item->iIndent;
        // Comes last because SetItemState runs the parent's handlers, after which the reference r
        // may no longer point to a row.
        if (item->mask & LVIF_STATE) return SetItemState(item->iItem, item->state, item->stateMask);
    }
    return TRUE;
}

BOOL CListCtrl::GetItem(LVITEM* item) const {
    if (!item) return FALSE;
    ListModel& m = zynModel<ListModel>();
    if (!m.valid(item->iItem)) return FALSE;
    const Row& r = m.rows[static_cast<size_t>(item->iItem)];
    if (item->mask & LVIF_TEXT) GetItemText(item->iItem, item->iSubItem, item->pszText, item->cchTextMax);
    if (item->mask & LVIF_PARAM) item->lParam = static_cast<LPARAM>(r.data);
    if (item->mask & LVIF_IMAGE) item->iImage = r.image;
    if (item->mask & LVIF_INDENT) item->iIndent = r.indent;
    // The caller has to fill stateMask as well as the mask, since only the bits named there are
    // returned.
    if (item->mask & LVIF_STATE) item->state = r.state & item->stateMask;
    return TRUE;
}

int CListCtrl::GetNextItem(int nItem, int flags) const {
    ListModel& m = zynModel<ListModel>();
    int count = static_cast<int>(m.rows.size());
    // Above and below look only at the neighbouring row, whatever the other flags ask, and give -1
    // at either end of the list.
    if (flags & LVNI_ABOVE) return nItem > 0 && nItem < count ? nItem - 1 : -1;
    if (flags & LVNI_BELOW) return nItem + 1 < count && nItem >= 0 ? nItem + 1 : -1;
    UINT want = (flags & LVNI_SELECTED ? LVIS_SELECTED : 0) | (flags & LVNI_FOCUSED ? LVIS_FOCUSED : 0);
    // Selection alone is answered from the ordered set. An nItem of -1 gives the first selected
    // row, since every index is greater.
    if (want == LVIS_SELECTED) {
        auto it = m.selected.upper_bound(nItem);
        return it == m.selected.end() ? -1 : *it;
    }
    // With no state asked for, want is 0 and every row matches, so this steps through the list: -1
    // gives row 0, 0 gives row 1.
    for (int i = std::max(nItem + 1, 0); i < count; ++i)
        if ((m.rows[static_cast<size_t>(i)].state & want) == want) return i;
    return -1;
}

POSITION CListCtrl::GetFirstSelectedItemPosition() const {
    ListModel& m = zynModel<ListModel>();
    if (m.selected.empty()) return nullptr;
    // A position is the row's index plus 1, so that row 0 differs from nullptr, which means the
    // end of the walk.
    return reinterpret_cast<POSITION>(static_cast<std::uintptr_t>(*m.selected.begin()) + 1);
}

int CListCtrl::GetNextSelectedItem(POSITION& pos) const {
    int item = static_cast<int>(reinterpret_cast<std::uintptr_t>(pos)) - 1;
    ListModel& m = zynModel<ListModel>();
    // The next position is found before the current row is returned, so the caller may deselect
    // that row and go on. Deleting it shifts the later rows, and the position then no longer names
    // the intended one.
    auto next = m.selected.upper_bound(item);
    pos = next == m.selected.end() ? nullptr : reinterpret_cast<POSITION>(static_cast<std::uintptr_t>(*next) + 1);
    return item;
}

UINT CListCtrl::GetSelectedCount() const { return static_cast<UINT>(zynModel<ListModel>().selected.size()); }

int CListCtrl::GetSelectionMark() const { return zynModel<ListModel>().mark; }

int CListCtrl::SetSelectionMark(int index) {
    ListModel& m = zynModel<ListModel>();
    int old = m.mark;
    m.mark = index;
    return old;
}

int CListCtrl::FindItem(LVFINDINFO* info, int start) const {
    if (!info) return -1;
    ListModel& m = zynModel<ListModel>();
    int count = static_cast<int>(m.rows.size());
    // The search begins after start, and any negative start means from the first row.
    int first = start < 0 ? 0 : start + 1;
    CString wanted = (info->flags & (LVFI_STRING | LVFI_PARTIAL)) && info->psz ? CString(info->psz) : CString();
    auto matches = [&](const Row& r) {
        // The first flag that applies decides, in this order: data, beginning of the label, whole
        // label. The two text forms ignore case. With none of them set, no row matches.
        if (info->flags & LVFI_PARAM) return r.data == static_cast<std::uintptr_t>(info->lParam);
        if (info->flags & LVFI_PARTIAL) return beginsWithNoCase(r.texts[0], wanted);
        if (info->flags & LVFI_STRING) return r.texts[0].CompareNoCase(wanted) == 0;
        return false;
    };
    for (int i = first; i < count; ++i)
        if (matches(m.rows[static_cast<size_t>(i)])) return i;
    // Goes round to the beginning and ends with the start row itself: with 5 rows and a start of 2
    // the order is 3, 4, 0, 1, 2. The min keeps a start past the end within the rows.
    if (info->flags & LVFI_WRAP)
        for (int i = 0; i < std::min(first, count); ++i)
            if (matches(m.rows[static_cast<size_t>(i)])) return i;
    return -1;
}

BOOL CListCtrl::SortItems(int (*compare)(LPARAM, LPARAM, LPARAM), std::uintptr_t data) {
    if (!compare) return FALSE;
    ListModel& m = zynModel<ListModel>();
    // The callback is given the data of the rows, not their indexes, and rows it calls equal keep
    // their order. It has to order the values consistently, as std::stable_sort requires.
    std::stable_sort(m.rows.begin(), m.rows.end(), [&](const Row& a, const Row& b) {
        return compare(static_cast<LPARAM>(a.data), static_cast<LPARAM>(b.data), static_cast<LPARAM>(data)) < 0;
    });
    // The old indexes mean nothing after the sort. The state bits moved along with their rows, so
    // the set and the focus are rebuilt from them.
    m.selected.clear();
    m.focused = -1;
    for (int i = 0; i < static_cast<int>(m.rows.size()); ++i) {
        if (m.rows[static_cast<size_t>(i)].state & LVIS_SELECTED) m.selected.insert(i);
        if (m.rows[static_cast<size_t>(i)].state & LVIS_FOCUSED) m.focused = i;
    }
    Invalidate();
    return TRUE;
}

// Geometry. Every view lays its items out in a grid of equal cells, in lines scrolled as
// a whole: a report in rows under its header, the icon views in rows of as many cells as
// the width holds, a list view in columns of as many cells as the height holds (scrolled
// sideways). The model's top is the first line shown.
namespace {
DWORD viewOf(const CWnd* w) { return w->GetStyle() & LVS_TYPEMASK; }
int headerHeight(const CWnd* w) {
    return viewOf(w) == LVS_REPORT && !(w->GetStyle() & LVS_NOCOLUMNHEADER) ? ZYN_LIST_HEADER_HEIGHT : 0;
}
// The full width of a report's rows in pixels: the sum of the column widths, or the client width
// in a list without columns.
int rowsWidth(const ListModel& m, const CWnd* w) {
    if (m.columns.empty()) {
        CRect c;
        w->GetClientRect(&c);
        return c.Width();
    }
    int total = 0;
    for (const Column& c : m.columns) total += c.width;
    return total;
}

// The size of a list's pictures; large icons are the system's size without a list.
CSize imageSize(const ListModel& m, int type) {
    int cx = 0, cy = 0;
    if (m.images[type] && m.images[type]->GetIconSize(cx, cy)) return CSize(cx, cy);
    return type == LVSIL_NORMAL ? CSize(GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON)) : CSize(0, 0);
}

LOGFONT labelFont(const CWnd* w) {
    LOGFONT lf;
    CFont* font = w->GetFont();
    // A control that was given no font is measured with the default GUI font.
    if (!font) font = CFont::FromHandle(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
    if (font) font->GetLogFont(&lf);
    return lf;
}

struct Grid {
    DWORD view = LVS_REPORT;
    CSize cell;
    CSize image;             // the pictures drawn beside (or above) the labels
    int top = 0;             // header height
    int perLine = 1;         // cells in a line
    bool columns = false;    // the lines are columns (a list view)
    int visibleLines = 1;    // whole lines the client area shows
    // Rounds up, so a line that is only partly filled counts: 10 items at 4 to a line make 3
    // lines.
    int lines(int items) const { return items <= 0 ? 0 : (items - 1) / perLine + 1; }
};

// Works out the layout from the style, the pictures, the labels and the present client area. The
// result is a snapshot: once rows, pictures, font or size change, or a bar comes or goes, it has
// to be fetched again.
Grid gridOf(const CListCtrl* w, const ListModel& m) {
    CRect c;
    w->GetClientRect(&c);
    Grid g;
    g.view = viewOf(w);
    g.top = headerHeight(w);
    if (g.view == LVS_ICON) {
        g.image = imageSize(m, LVSIL_NORMAL);
        g.cell = CSize(std::max<int>(ZYN_LIST_ICON_SPACING, g.image.cx + 16),
                       2 + g.image.cy + ZYN_LIST_ICON_LABEL_GAP + ZYN_LIST_ICON_LABEL_LINES * ZYN_LIST_LABEL_LINE_HEIGHT + 2);
    } else if (g.view == LVS_SMALLICON || g.view == LVS_LIST) {
        g.image = imageSize(m, LVSIL_SMALL);
        const LOGFONT lf = labelFont(w);
        int widest = 0;
        // One width serves all cells, so every label is measured, and the cost of each call in
        // these views grows with the number of rows.
        for (const Row& r : m.rows) widest = std::max(widest, ZynGdi::textWidth(lf, r.texts[0].str()));
        // The same margins as iconPart and labelPart use: with a picture 16 wide and a widest
        // label of 70, the cell is 100 wide and the label starts at 22, leaving 78. All three have
        // to change together.
        const int wanted = 2 + g.image.cx + 4 + widest + 8;
        g.cell = CSize(std::max(1, std::min<int>(wanted, std::max<LONG>(c.Width(), 1))), std::max<int>(ZYN_LIST_ROW_HEIGHT, g.image.cy + 1));
    } else {
        g.image = m.images[LVSIL_SMALL] ? CSize(16, 16) : CSize(0, 0);
        g.cell = CSize(rowsWidth(m, w), ZYN_LIST_ROW_HEIGHT);
    }
    // The width is a divisor here and in hit testing, and columns that are all 0 wide would make
    // it 0.
    g.cell.cx = std::max<LONG>(g.cell.cx, 1);
    if (g.view == LVS_LIST) {
        g.columns = true;
        // In a list view the items run down first, so a line is a column: its length comes from
        // the height and the number of lines from the width. Only whole cells count, but never
        // fewer than 1.
        g.perLine = std::max<int>(1, c.Height() / g.cell.cy);
        g.visibleLines = std::max<int>(1, c.Width() / g.cell.cx);
    } else {
        g.perLine = g.view == LVS_REPORT ? 1 : std::max<int>(1, c.Width() / g.cell.cx);
        // Whole rows below the header. A row cut off at the bottom is not counted, so
        // EnsureVisible scrolls until it shows in full.
        g.visibleLines = std::max<int>(1, (c.Height() - g.top) / g.cell.cy);
    }
    return g;
}

// The cell of an item as the list is scrolled (client coordinates).
CRect cellOf(const Grid& g, int topLine, int item) {
    const int line = item / g.perLine - topLine, at = item % g.perLine;
    const CPoint p = g.columns ? CPoint(line * g.cell.cx, at * g.cell.cy) : CPoint(at * g.cell.cx, g.top + line * g.cell.cy);
    return CRect(p, g.cell);
}

// The picture's and the label's parts of a cell in the icon views and list views.
CRect iconPart(const Grid& g, const CRect& cell) {
    if (g.view == LVS_ICON)
        return CRect(CPoint(cell.left + (cell.Width() - g.image.cx) / 2, cell.top + 2), g.image);
    return CRect(cell.left + 2, cell.top, cell.left + 2 + g.image.cx, cell.bottom);
}
CRect labelPart(const Grid& g, const CRect& cell) {
    if (g.view == LVS_ICON)
        return CRect(cell.left + 2, cell.top + 2 + g.image.cy + ZYN_LIST_ICON_LABEL_GAP, cell.right - 2, cell.bottom - 2);
    // The 4 pixels between picture and label fall away when there is no picture.
    return CRect(cell.left + 2 + g.image.cx + (g.image.cx ? 4 : 0), cell.top, cell.right, cell.bottom);
}

// Whether a report's columns are wider than the list shows.
bool tooWide(const CWnd* w, const ListModel& m) {
    if (viewOf(w) != LVS_REPORT || m.columns.empty()) return false;
    CRect c;
    w->GetClientRect(&c);
    // Columns exactly as wide as the client area still fit and need no bar.
    return rowsWidth(m, w) > c.Width();
}

// The item a navigation key moves the focus to from `at` (the first item when none has it),
// or -1 for another key. The grid's lines are rows of the icon views (Right and Left along
// a row, Down and Up to the same place in the next or previous one), the columns of a list
// view (Down and Up through the items in order, Right and Left to the same place in the next
// or previous column) and a report's rows; PgDn and PgUp go a page of lines on in the same
// place (a report to the last or first row shown first, as the platform's lists do), Home and
// End to the first and last item.
int keyTarget(const Grid& g, int top, int count, int at, UINT key) {
    const bool navigation = key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN || key == VK_PRIOR || key == VK_NEXT ||
                            key == VK_HOME || key == VK_END;
    if (!navigation || count <= 0) return -1;
    // With no focused item, or one out of range, any navigation key starts at the first item.
    if (key == VK_HOME || at < 0 || at >= count) return 0;
    if (key == VK_END) return count - 1;
    const int per = std::max(1, g.perLine), page = std::max(1, g.visibleLines);
    const int line = at / per, place = at % per;
    // The last line that has an item at this place.
    const int lastLine = (count - 1 - place) / per;
    // Holds an item index, despite its name. It may fall outside the list, as with Up on the first
    // row of a report, and is clamped at the end.
    const int lineAt = [&] {
        if (g.view == LVS_REPORT) {
            const int shownFirst = top, shownLast = top + page - 1;
            // With a top of 10 and 6 rows shown, PgDn takes row 12 to 15, the last one shown, and
            // from 15 it goes on to 20. PgUp does the same the other way: 12 to 10, then 5.
            if (key == VK_NEXT) return at < shownLast ? shownLast : at + page - 1;
            if (key == VK_PRIOR) return at > shownFirst ? shownFirst : at - (page - 1);
            return key == VK_DOWN ? at + 1 : key == VK_UP ? at - 1 : at;
        }
        // Moves along a line, and moves to another line (the items of a list view's
        // column follow each other, so Down and Up go through them in order).
        const bool alongIsNext = g.columns ? key == VK_DOWN : key == VK_RIGHT;
        const bool alongIsPrevious = g.columns ? key == VK_UP : key == VK_LEFT;
        const bool acrossIsNext = g.columns ? key == VK_RIGHT : key == VK_DOWN;
        const bool acrossIsPrevious = g.columns ? key == VK_LEFT : key == VK_UP;
        if (alongIsNext) return g.columns ? at + 1 : (place + 1 < per ? at + 1 : at);
        if (alongIsPrevious) return g.columns ? at - 1 : (place > 0 ? at - 1 : at);
        // Stays put when the next line has no item at this place. With 10 items at 4 to a line,
        // lastLine is 1 for place 3, so Down from item 7 does not move, while item 5 goes on to 9.
        if (acrossIsNext) return line + 1 <= lastLine ? at + per : at;
        if (acrossIsPrevious) return line > 0 ? at - per : at;
        if (key == VK_NEXT) return std::min(line + page, lastLine) * per + place;
        // What is left here is PgUp, as the other navigation keys have returned by now.
        return std::max(line - page, 0) * per + place;
    }();
    return std::clamp(lineAt, 0, count - 1);
}
}  // namespace

BOOL CListCtrl::GetItemRect(int nItem, LPRECT rect, UINT code) const {
    ListModel& m = zynModel<ListModel>();
    if (!rect || !m.valid(nItem)) return FALSE;
    const Grid g = gridOf(this, m);
    if (g.view != LVS_REPORT) {
        const CRect cell = cellOf(g, m.top, nItem);
        switch (code) {
        case LVIR_ICON: *rect = iconPart(g, cell); break;
        case LVIR_LABEL: *rect = labelPart(g, cell); break;
        default: *rect = cell; break;
        }
        return TRUE;
    }
    // Relative to the first row shown, so a row scrolled off above gets a rectangle over the
    // header or with negative coordinates.
    int y = g.top + (nItem - m.top) * ZYN_LIST_ROW_HEIGHT;
    int icon = m.images[LVSIL_SMALL] ? 16 : 0;
    int first = m.columns.empty() ? rowsWidth(m, this) : m.columns[0].width;
    switch (code) {
    case LVIR_ICON:
        *rect = CRect(0, y, icon, y + ZYN_LIST_ROW_HEIGHT);
        break;
    case LVIR_LABEL:
        *rect = CRect(icon, y, std::max(icon, first), y + ZYN_LIST_ROW_HEIGHT);
        break;
    case LVIR_SELECTBOUNDS:
        *rect = CRect(0, y, (m.extended & LVS_EX_FULLROWSELECT) ? rowsWidth(m, this) : first, y + ZYN_LIST_ROW_HEIGHT);
        break;
    default:
        *rect = CRect(0, y, rowsWidth(m, this), y + ZYN_LIST_ROW_HEIGHT);
        break;
    }
    // The columns as they are scrolled sideways.
    rect->left -= m.left;
    rect->right -= m.left;
    return TRUE;
}

int CListCtrl::GetCountPerPage() const {
    const Grid g = gridOf(this, zynModel<ListModel>());
    // Counts items, not lines: 3 whole lines of 4 icons give 12, and a report gives its whole
    // rows.
    return g.visibleLines * g.perLine;
}

int CListCtrl::GetTopIndex() const {
    ListModel& m = zynModel<ListModel>();
    return m.top * gridOf(this, m).perLine;
}

void CListCtrl::zynScrollTo(int line) {
    ListModel& m = zynModel<ListModel>();
    const Grid g = gridOf(this, m);
    // The last top that still fills the view: 30 lines with 10 shown stop at 20. If everything
    // fits, the limit is 0.
    const int limit = std::max(0, g.lines(static_cast<int>(m.rows.size())) - g.visibleLines);
    line = std::clamp(line, 0, limit);
    if (line == m.top) return;
    m.top = line;
    SetScrollPos(g.columns ? SB_HORZ : SB_VERT, line);
    Invalidate();
}

void CListCtrl::zynUpdateScrollBars() {
    if (!m_hWnd || (GetStyle() & LVS_NOSCROLL)) return;
    // A bar shown takes room from the client area, which may call for the other bar or
    // make the first needless: settled in a few rounds.
    for (int round = 0; round < 3; ++round) {
        ListModel& m = zynModel<ListModel>();
        const Grid g = gridOf(this, m);
        const bool more = g.lines(static_cast<int>(m.rows.size())) > g.visibleLines;
        const bool vertical = !g.columns && more, horizontal = (g.columns && more) || tooWide(this, m);
        const DWORD style = GetStyle();
        // Both bars match what the layout asks for, so no further round is needed. The fixed
        // number of rounds also ends the case where each bar's room keeps calling the other in and
        // out.
        if (((style & WS_VSCROLL) != 0) == vertical && ((style & WS_HSCROLL) != 0) == horizontal) break;
        if (((style & WS_VSCROLL) != 0) != vertical) ShowScrollBar(SB_VERT, vertical);
        if (((style & WS_HSCROLL) != 0) != horizontal) ShowScrollBar(SB_HORZ, horizontal);
    }
    ListModel& m = zynModel<ListModel>();
    const Grid g = gridOf(this, m);
    const int lines = g.lines(static_cast<int>(m.rows.size()));
    // Lines may have gone since the last time: with 8 lines left and 5 shown, a top of 10 comes
    // back to 3.
    m.top = std::clamp(m.top, 0, std::max(0, lines - g.visibleLines));
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0;
    // The bar's last position is nMax - nPage + 1, so 30 lines with 10 shown end at 29 - 10 + 1 =
    // 20, the limit zynScrollTo uses.
    si.nMax = std::max(lines - 1, 0);
    si.nPage = static_cast<UINT>(g.visibleLines);
    si.nPos = m.top;
    SetScrollInfo(g.columns ? SB_HORZ : SB_VERT, &si, TRUE);
    // A report's columns: scrolled sideways in pixels while they are wider than the list.
    if (g.view != LVS_REPORT) return;
    ListModel& again = zynModel<ListModel>();
    CRect c;
    GetClientRect(&c);
    const int width = rowsWidth(again, this);
    // A list that has grown wide enough for its columns goes back to 0; otherwise the offset is
    // held so that no empty room shows right of the last column.
    again.left = tooWide(this, again) ? std::clamp(again.left, 0, std::max(0, width - static_cast<int>(c.Width()))) : 0;
    if (!tooWide(this, again)) return;
    SCROLLINFO side;
    side.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    side.nMin = 0;
    // Columns 500 wide in a client area of 200 give a last position of 499 - 200 + 1 = 300, the
    // largest offset allowed above.
    side.nMax = width - 1;
    side.nPage = static_cast<UINT>(std::max<LONG>(c.Width(), 1));
    side.nPos = again.left;
    SetScrollInfo(SB_HORZ, &side, TRUE);
}

void CListCtrl::zynScrollSideways(int left) {
    ListModel& m = zynModel<ListModel>();
    CRect c;
    GetClientRect(&c);
    left = std::clamp(left, 0, std::max(0, rowsWidth(m, this) - static_cast<int>(c.Width())));
    if (!tooWide(this, m)) left = 0;
    if (left == m.left) return;
    m.left = left;
    SetScrollPos(SB_HORZ, left);
    Invalidate();
}

BOOL CListCtrl::EnsureVisible(int nItem, BOOL) {
    ListModel& m = zynModel<ListModel>();
    if (!m.valid(nItem)) return FALSE;
    const Grid g = gridOf(this, m);
    const int line = nItem / g.perLine;
    int top = m.top;
    if (line < top) top = line;
    else if (line >= top + g.visibleLines) top = line - g.visibleLines + 1;
    zynScrollTo(top);
    return TRUE;
}

BOOL CListCtrl::Scroll(CSize size) {
    ListModel& m = zynModel<ListModel>();
    const Grid g = gridOf(this, m);
    if (g.view == LVS_REPORT && size.cx) zynScrollSideways(m.left + size.cx);
    // Pixels become whole lines by a division that drops the rest, so a move smaller than one cell
    // does not scroll.
    zynScrollTo(zynModel<ListModel>().top + (g.columns ? size.cx / g.cell.cx : size.cy / g.cell.cy));
    return TRUE;
}

int CListCtrl::HitTest(CPoint pt, UINT* flags) const {
    LVHITTESTINFO info;
    info.pt = pt;
    int r = HitTest(&info);
    if (flags) *flags = info.flags;
    return r;
}

// Finds the item under a client point and returns its index or -1, with the part hit in flags. It
// is the reverse of cellOf and has to use the same grid and top. The sub-item is filled only in a
// report that has columns.
int CListCtrl::HitTest(LVHITTESTINFO* info) const {
    if (!info) return -1;
    ListModel& m = zynModel<ListModel>();
    info->iItem = -1;
    info->flags = LVHT_NOWHERE;
    const Grid g = gridOf(this, m);
    if (g.view != LVS_REPORT) {
        CRect c;
        GetClientRect(&c);
        // Tested before dividing, because integer division rounds towards zero: with cells 60
        // wide, x = -5 would give 0 and hit the first cell.
        if (info->pt.x < 0 || info->pt.y < 0) {
            info->flags = info->pt.y < 0 ? LVHT_ABOVE : LVHT_NOWHERE;
            return -1;
        }
        const int across = g.columns ? info->pt.y / g.cell.cy : info->pt.x / g.cell.cx;
        const int along = g.columns ? info->pt.x / g.cell.cx : info->pt.y / g.cell.cy;
        // The strip beside the last whole cell belongs to no item: at a width of 200 with cells 60
        // wide, x = 190 gives 3, one past the last place.
        if (across >= g.perLine) return -1;
        // With a top line of 1 and 3 cells to a line, the third cell of the second line shown is
        // (1 + 1) * 3 + 2 = 8.
        const int item = (m.top + along) * g.perLine + across;
        if (!m.valid(item)) return -1;
        // The whole cell GetItemRect gives as the item's bounds is the item's: the picture and
        // the room around and under it count as the picture, the rest as the label.
        const CRect cell = cellOf(g, m.top, item);
        if (!cell.PtInRect(info->pt)) return -1;
        const CRect label = labelPart(g, cell);
        const bool onPicture = g.view == LVS_ICON ? info->pt.y < label.top : info->pt.x < label.left;
        info->flags = onPicture ? LVHT_ONITEMICON : LVHT_ONITEMLABEL;
        info->iItem = item;
        return item;
    }
    int header = g.top;
    if (info->pt.y < header) {
        info->flags = info->pt.y < 0 ? LVHT_ABOVE : LVHT_NOWHERE;
        return -1;
    }
    int row = m.top + (info->pt.y - header) / ZYN_LIST_ROW_HEIGHT;
    if (row >= static_cast<int>(m.rows.size())) {
        info->flags = LVHT_NOWHERE;
        return -1;
    }
    // Where the point falls in the columns as they are scrolled sideways.
    const int along = info->pt.x + m.left;
    if (info->pt.x < 0 || along >= rowsWidth(m, this)) return -1;
    // With check boxes and small pictures, 0 to 15 is the box, 16 to 31 the picture and the rest
    // the label. These zones move with the columns, as they are compared with the scrolled
    // position.
    int box = (m.extended & LVS_EX_CHECKBOXES) ? 16 : 0;
    int icon = box + (m.images[LVSIL_SMALL] ? 16 : 0);
    info->flags = along < box ? LVHT_ONITEMSTATEICON : along < icon ? LVHT_ONITEMICON : LVHT_ONITEMLABEL;
    int x = 0;
    // x runs along the right edges of the columns: for widths 60 and 80 the position 75 is past 60
    // but before 140, so it is column 1.
    for (size_t c = 0; c < m.columns.size(); ++c) {
        x += m.columns[c].width;
        if (along < x) {
            info->iSubItem = static_cast<int>(c);
            break;
        }
    }
    info->iItem = row;
    return row;
}

BOOL CListCtrl::RedrawItems(int, int) {
    Invalidate();
    return TRUE;
}

BOOL CListCtrl::Update(int) {
    Invalidate();
    return TRUE;
}

CImageList* CListCtrl::SetImageList(CImageList* list, int type) {
    if (type < 0 || type > 2) return nullptr;
    ListModel& m = zynModel<ListModel>();
    CImageList* old = m.images[type];
    // The list is not copied or taken over; the previous one is handed back to the caller. A
    // different picture size changes the cells, so the bars are worked out again.
    m.images[type] = list;
    Invalidate();
    zynUpdateScrollBars();
    return old;
}

CImageList* CListCtrl::GetImageList(int type) const { return type >= 0 && type <= 2 ? zynModel<ListModel>().images[type] : nullptr; }

DWORD CListCtrl::SetExtendedStyle(DWORD style) {
    ListModel& m = zynModel<ListModel>();
    DWORD old = m.extended;
    m.extended = style;
    return old;
}

BOOL CListCtrl::SetCheck(int nItem, BOOL bCheck) {
    // The check box is a state image number kept from bit 12 up: 1 is unchecked and 2 is checked,
    // so checked is 0x2000. Going through SetItemState lets the parent hear of the change or
    // refuse it.
    return SetItemState(nItem, (bCheck ? 2u : 1u) << 12, LVIS_STATEIMAGEMASK);
}

BOOL CListCtrl::GetCheck(int nItem) const {
    // A row whose box was never set has image 0 and reads as unchecked.
    return ((GetItemState(nItem, LVIS_STATEIMAGEMASK) >> 12) == 2) ? TRUE : FALSE;
}

DWORD CListCtrl::GetExtendedStyle() const { return zynModel<ListModel>().extended; }
BOOL CListCtrl::SetBkColor(COLORREF c) {
    zynModel<ListModel>().bk = c;
    return TRUE;
}
COLORREF CListCtrl::GetBkColor() const { return zynModel<ListModel>().bk; }
BOOL CListCtrl::SetTextColor(COLORREF c) {
    zynModel<ListModel>().text = c;
    return TRUE;
}
COLORREF CListCtrl::GetTextColor() const { return zynModel<ListModel>().text; }
BOOL CListCtrl::SetTextBkColor(COLORREF c) {
    zynModel<ListModel>().textBk = c;
    return TRUE;
}

// Input.
void CListCtrl::zynColumnClick(int x) {
    ListModel& m = zynModel<ListModel>();
    int column = -1;
    // Starts at minus the sideways offset, so the edges are in client coordinates: scrolled by 50,
    // columns of 60 and 80 end at 10 and 90, and x = 20 is column 1. A click right of the last
    // column is not reported.
    for (int c = 0, right = -m.left; c < static_cast<int>(m.columns.size()); ++c) {
        right += m.columns[static_cast<size_t>(c)].width;
        if (x < right) {
            column = c;
            break;
        }
    }
    CWnd* parent = GetParent();
    if (column < 0 || !parent) return;
    NMLISTVIEW n;
    n.hdr.hwndFrom = m_hWnd;
    n.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    n.hdr.code = LVN_COLUMNCLICK;
    n.iItem = -1;
    n.iSubItem = column;
    parent->SendMessage(WM_NOTIFY, n.hdr.idFrom, reinterpret_cast<LPARAM>(&n));
}

// Makes one row the only selected and the focused one, then scrolls it into view. Every step may
// run the parent's handlers, so the window is checked before each.
void CListCtrl::zynMoveTo(int item) {
    HWND self = m_hWnd;
    // Copied first, since each SetItemState below takes its row out of the set being read.
    std::vector<int> others(zynModel<ListModel>().selected.begin(), zynModel<ListModel>().selected.end());
    for (int o : others)
        if (o != item && IsWindow(self)) SetItemState(o, 0, LVIS_SELECTED);
    if (IsWindow(self)) SetItemState(item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    if (IsWindow(self)) EnsureVisible(item, FALSE);
}

void CListCtrl::zynClickRow(int row, UINT button, CPoint pt, bool twice) {
    HWND self = m_hWnd;
    if (row >= 0) {
        // Ctrl with the left button keeps the other selected rows and adds this one. A right press
        // selects its row alone even with Ctrl held.
        if (!(GetKeyState(VK_CONTROL) < 0) || button != MK_LBUTTON) {
            // A plain click leaves that row alone selected.
            std::vector<int> others(zynModel<ListModel>().selected.begin(), zynModel<ListModel>().selected.end());
            for (int o : others)
                if (o != row && IsWindow(self)) SetItemState(o, 0, LVIS_SELECTED);
        }
        if (IsWindow(self)) SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        // Only a single left press changes the box, so the second press of a double click does not
        // turn it back. The hit is tested again because the handlers that ran meanwhile may have
        // moved the rows.
        if (IsWindow(self) && button == MK_LBUTTON && !twice && (GetExtendedStyle() & LVS_EX_CHECKBOXES)) {
            UINT flags = 0;
            if (HitTest(pt, &flags) == row && (flags & LVHT_ONITEMSTATEICON)) SetCheck(row, !GetCheck(row));
        }
    } else if (button == MK_LBUTTON && !(GetStyle() & LVS_SHOWSELALWAYS && false)) {
        // A left press on empty room drops the whole selection; a right press there keeps it.
        if (IsWindow(self)) SetItemState(-1, 0, LVIS_SELECTED);
    }
    if (!IsWindow(self)) return;
    UINT code = button == MK_RBUTTON ? (twice ? NM_RDBLCLK : NM_RCLICK) : (twice ? NM_DBLCLK : NM_CLICK);
    // Sent after the selection has changed, so the parent's handler finds the clicked row
    // selected. A click on empty room is reported too, with -1 as its row.
    LRESULT handled = zynNotify(code, row, 0, 0, 0, pt);
    if (!IsWindow(self)) return;
    if (twice && button == MK_LBUTTON && row >= 0) zynNotify(LVN_ITEMACTIVATE, row, 0, 0, 0, pt);
    // A nonzero answer to NM_RCLICK means that the parent has dealt with the click, and no context
    // menu message follows.
    if (button == MK_RBUTTON && !twice && !handled && IsWindow(self)) {
        // The list's own context menu follows its right click, at the screen point.
        CPoint screen = pt;
        ClientToScreen(&screen);
        SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_hWnd), zynPointToLParam(screen));
    }
}

LRESULT CListCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Kept in a local because a handler can destroy the window while a message is being worked on;
    // later steps ask about this handle.
    HWND self = m_hWnd;
    switch (message) {
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK: {
        SetFocus();
        if (!IsWindow(self)) return 0;
        CPoint pt = zynPointFromLParam(lParam);
        bool right = message == WM_RBUTTONDOWN || message == WM_RBUTTONDBLCLK;
        bool twice = message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDBLCLK;
        // The header takes no window of its own here, so its strip is told apart by height.
        // Without this test a press there would count as empty room and clear the selection.
        if (pt.y >= 0 && pt.y < headerHeight(this)) {
            // The header is the columns', not the rows': the choice stays, and a left press on
            // a column's heading is the column's click (unless the headings are not buttons).
            if (!right && !(GetStyle() & LVS_NOSORTHEADER)) zynColumnClick(pt.x);
            return 0;
        }
        zynClickRow(HitTest(pt), right ? MK_RBUTTON : MK_LBUTTON, pt, twice);
        return 0;
    }
    case WM_RBUTTONUP:
        // The context menu came with the press.
        return 0;
    case WM_VSCROLL:
    case WM_HSCROLL: {
        // The bar of the lines: rows, or the columns of a list view.
        ListModel& m = zynModel<ListModel>();
        const Grid g = gridOf(this, m);
        if (g.view == LVS_REPORT && message == WM_HSCROLL) {
            // A report's columns, in pixels.
            CRect c;
            GetClientRect(&c);
            int left = m.left;
            switch (LOWORD(wParam)) {
            case SB_LINELEFT: left -= ZYN_LIST_SIDE_STEP; break;
            case SB_LINERIGHT: left += ZYN_LIST_SIDE_STEP; break;
            case SB_PAGELEFT: left -= c.Width(); break;
            case SB_PAGERIGHT: left += c.Width(); break;
            case SB_THUMBPOSITION:
            case SB_THUMBTRACK: left = static_cast<int>(HIWORD(wParam)); break;
            case SB_LEFT: left = 0; break;
            case SB_RIGHT: left = rowsWidth(m, this); break;
            default: return 0;
            }
            // The steps above may overshoot either end, as SB_RIGHT does with the full width;
            // zynScrollSideways brings the value back into range.
            zynScrollSideways(left);
            return 0;
        }
        // Each view scrolls its lines along one axis only; a message from the other bar is
        // ignored.
        if (g.columns != (message == WM_HSCROLL)) return 0;
        const int lines = g.lines(static_cast<int>(m.rows.size()));
        int top = 0;
        if (!zynScrolledTop(wParam, m.top, g.visibleLines, lines, top)) return 0;
        zynScrollTo(top);
        return 0;
    }
    case WM_SIZE:
    case WM_SETFONT: {
        // The base class goes first, so the bars are worked out with the new size or font. A font
        // matters because the label widths set the cell width in the small icon and list views.
        LRESULT r = CWnd::DefWindowProc(message, wParam, lParam);
        if (IsWindow(self)) zynUpdateScrollBars();
        return r;
    }
    case WM_KEYDOWN: {
        NMLVKEYDOWN k;
        k.hdr.hwndFrom = m_hWnd;
        k.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
        k.hdr.code = LVN_KEYDOWN;
        k.wVKey = static_cast<WORD>(wParam);
        k.flags = static_cast<UINT>(HIWORD(static_cast<std::uintptr_t>(lParam)));
        if (CWnd* parent = GetParent()) parent->SendMessage(WM_NOTIFY, k.hdr.idFrom, reinterpret_cast<LPARAM>(&k));
        // The parent hears of the key before the list acts on it and may close the window in
        // answer, for example on Enter or Escape.
        if (!IsWindow(self)) return 0;
        if (wParam == VK_APPS) return CWnd::DefWindowProc(message, wParam, lParam);
        ListModel& m = zynModel<ListModel>();
        const Grid g = gridOf(this, m);
        if (g.view == LVS_REPORT && (wParam == VK_LEFT || wParam == VK_RIGHT)) {
            // Across a report the keys scroll its columns.
            zynScrollSideways(m.left + (wParam == VK_LEFT ? -ZYN_LIST_SIDE_STEP : ZYN_LIST_SIDE_STEP));
            return 0;
        }
        // -1 is a key that does not navigate, which the list then leaves without effect. Otherwise
        // the move selects the target alone.
        const int at = keyTarget(g, m.top, static_cast<int>(m.rows.size()), m.focused, static_cast<UINT>(wParam));
        if (at >= 0) zynMoveTo(at);
        return 0;
    }
    case WM_DESTROY: {
        // Every row still there is announced as deleted, as the platform's list does.
        bool each = !zynNotify(LVN_DELETEALLITEMS, -1);
        // Uses the window table as well as IsWindow, so the rows are still counted if the handle
        // no longer passes as a window at this stage.
        int count = IsWindow(self) || ZynWindows::find(self) ? static_cast<int>(zynModel<ListModel>().rows.size()) : 0;
        // Nothing is removed while the rows are announced, so i names each row as the parent knew
        // it and its data can still be read. The size is tested again in case a handler deletes
        // rows itself.
        for (int i = 0; each && i < count && ZynWindows::find(self); ++i) {
            if (i >= static_cast<int>(zynModel<ListModel>().rows.size())) break;
            zynNotify(LVN_DELETEITEM, i);
        }
        if (ZynWindows::find(self, true)) {
            ListModel& m = zynModel<ListModel>();
            // Emptied only after the last announcement and before the base class goes on with the
            // destruction.
            m.rows.clear();
            m.selected.clear();
        }
        return CWnd::DefWindowProc(message, wParam, lParam);
    }
    default:
        return CWnd::DefWindowProc(message, wParam, lParam);
    }
}

// Plays a scripted pick by index or whole label as a real left click, so selection, checks and
// notifications follow the same path. Other steps go to the base class, and false means that no
// such row exists.
bool CListCtrl::zynApplyStep(const ZynStep& s) {
    int row = -1;
    if (s.kind == ZynStepKind::Pick) {
        row = s.index;
    } else if (s.kind == ZynStepKind::PickText) {
        LVFINDINFO f;
        f.flags = LVFI_STRING;
        f.psz = s.text;
        row = FindItem(&f);
    } else {
        return CWnd::zynApplyStep(s);
    }
    if (!zynModel<ListModel>().valid(row)) return false;
    ZynDispatchScope scope;
    EnsureVisible(row, FALSE);
    CRect r;
    // Taken after the scrolling, because the rectangle depends on the first line shown.
    GetItemRect(row, &r, LVIR_LABEL);
    zynClickRow(row, MK_LBUTTON, r.CenterPoint(), false);
    return true;
}
