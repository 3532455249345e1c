/*
 * Lays out owned items as a scrolling grid of equal cells, filled row by row, and handles
 * selection, focus and painting for it. RecalcColumns derives the column count from the client
 * width, and scroll ranges, hit testing, item rectangles and block selection depend on it, so
 * columns are recomputed before scroll bars. State changes collect in an item's redrawMask, which
 * is there for drawItem to read and which OnPaint clears afterwards. Scroll positions link client
 * and content coordinates: HitTest adds them and GetItemRect subtracts them.
 */
#include "controls/ZynListCtrlCustom.h"

#include "platform/toolkit/Engineers.h"
#include "platform/windows/GdiObjects.h"
#include "platform/windows/PaintDC.h"

#include <algorithm>
#include <new>

IMPLEMENT_DYNAMIC(CZynListCtrlCustom, CWnd)

BEGIN_MESSAGE_MAP(CZynListCtrlCustom, CWnd)
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_KEYDOWN()
    ON_WM_GETDLGCODE()
    ON_WM_ACTIVATE()
END_MESSAGE_MAP()

CZynListCtrlCustom::CZynListCtrlCustom() = default;

CZynListCtrlCustom::~CZynListCtrlCustom() {
    for (int i = 0; i < items_.GetSize(); ++i) delete items_[i];
    items_.RemoveAll();
}

BOOL CZynListCtrlCustom::Create(DWORD exStyle, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                                UINT id) {
    const CString className = AfxRegisterWndClass(CS_DBLCLKS, nullptr, GetSysColorBrush(COLOR_WINDOW), nullptr);
    return CreateEx(exStyle, className.GetString(), windowName, style, rect, parent, id);
}

void CZynListCtrlCustom::drawItem(CDC*, const RECT*, int, Item*) {}

// OnLButtonUp toggles an item only on a nonzero answer, so with this version a Ctrl click changes
// no selection.
BOOL CZynListCtrlCustom::acceptItemClick(int, Item*, int, int) { return FALSE; }

void CZynListCtrlCustom::SetItemSize(int width, int height) {
    itemWidth_ = width;
    itemHeight_ = height;
    RecalcColumns(-1);
    UpdateScrollBars();
}

void CZynListCtrlCustom::SetItemMargin(int x, int y) {
    marginX_ = x;
    marginY_ = y;
    RecalcColumns(-1);
    UpdateScrollBars();
}

void CZynListCtrlCustom::RecalcColumns(int width) {
    if (cellWidth() <= 0) return;
    // -1 means measure the client area, which needs a window; without one the old count stays, and
    // OnPaint tries again while it is 0. A width of 350 with cells of 100 gives 3 columns, a width
    // of 80 gives 0, and with 0 columns nothing is drawn or hit.
    if (width == -1) {
        if (!GetSafeHwnd()) return;
        CRect client;
        GetClientRect(&client);
        width = client.Width();
    }
    columns_ = width / cellWidth();
}

void CZynListCtrlCustom::UpdateScrollBars() {
    if (columns_ <= 0) return;
    // Rounds up so that a partly filled row counts: 7 items in 3 columns give (7 + 2) / 3 = 3
    // rows, 6 give 2, and none give 0.
    const int rows = (GetItemCount() + columns_ - 1) / columns_;
    contentWidth_ = cellWidth() * columns_ + marginX_;
    contentHeight_ = cellHeight() * rows + marginY_;
    if (!GetSafeHwnd()) return;

    CRect client;
    GetClientRect(&client);
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    info.nMax = contentWidth_;
    info.nPage = static_cast<UINT>(std::max(0, static_cast<int>(client.Width())));
    info.nPos = 0;
    SetScrollInfo(SB_HORZ, &info, TRUE);
    // The horizontal bar may have taken height from the client area.
    GetClientRect(&client);
    info.nMax = contentHeight_;
    info.nPage = static_cast<UINT>(std::max(0, static_cast<int>(client.Height())));
    info.nPos = 0;
    SetScrollInfo(SB_VERT, &info, TRUE);
}

int CZynListCtrlCustom::InsertItem(int index, int data) {
    Item* item = new (std::nothrow) Item;
    if (!item) return -1;
    item->data = data;
    // Positions out of range are pulled in: with 3 items, -4 inserts at 0 and 10 appends at 3. The
    // position used is returned.
    if (index < 0) index = 0;
    if (index > GetItemCount()) index = GetItemCount();
    items_.InsertAt(index, item);
    UpdateScrollBars();
    return index;
}

void CZynListCtrlCustom::DeleteAllItems() {
    for (int i = 0; i < items_.GetSize(); ++i) delete items_[i];
    items_.RemoveAll();
    UpdateScrollBars();
    anchorItem_ = 0;
    SetFocusItem(0);
}

UINT CZynListCtrlCustom::GetItemState(int index, UINT mask) const {
    return IsValidIndex(index) ? (items_[index]->state & mask) : 0;
}

BOOL CZynListCtrlCustom::SetItemState(int index, UINT value, UINT mask) {
    if (!IsValidIndex(index)) return FALSE;
    Item* item = items_[index];
    const UINT old = item->state;
    // Bits outside mask survive: state 5 with value 2 and mask 3 becomes 2 | 4 = 6.
    item->state = (value & mask) | (old & ~mask);
    if (mask & kStateFocused) item->redrawMask |= kRedrawFocus;
    if (mask & kStateSelected) item->redrawMask |= kRedrawSelection;
    CRect rect;
    if (item->state != old && GetSafeHwnd() && GetItemRect(index, &rect)) InvalidateRect(&rect, FALSE);
    return TRUE;
}

BOOL CZynListCtrlCustom::SelectItem(int index, int mode) {
    switch (mode) {
    case SELECT_CLEAR: return SetItemState(index, 0, kStateSelected);
    case SELECT_SET: return SetItemState(index, kStateSelected, kStateSelected);
    case SELECT_TOGGLE:
        return SetItemState(index, GetItemState(index, kStateSelected) ? 0 : kStateSelected, kStateSelected);
    default: return FALSE;
    }
}

void CZynListCtrlCustom::SelectAllItems(int mode) {
    for (int i = 0; i < GetItemCount(); ++i) SelectItem(i, mode);
}

BOOL CZynListCtrlCustom::SetFocusItem(int index) {
    SetItemState(focusItem_, 0, kStateFocused);
    if (SetItemState(index, kStateFocused, kStateFocused)) {
        focusItem_ = index;
        return TRUE;
    }
    // A refused index still moves the focus: the old item has lost it already, so item 0 takes it
    // and the caller gets FALSE.
    SetItemState(0, kStateFocused, kStateFocused);
    focusItem_ = 0;
    return FALSE;
}

void CZynListCtrlCustom::SelectBlock(int anchor, int index, int mode) {
    if (columns_ <= 0) return;
    // The two items are opposite corners of a rectangle, in either order. With 4 columns, anchor 1
    // and index 10 span rows 0 to 2 and columns 1 to 2, so items 1, 2, 5, 6, 9 and 10 change and
    // the others are left alone.
    const int rowFrom = std::min(anchor / columns_, index / columns_);
    const int rowTo = std::max(anchor / columns_, index / columns_);
    const int colFrom = std::min(anchor % columns_, index % columns_);
    const int colTo = std::max(anchor % columns_, index % columns_);
    for (int i = 0; i < GetItemCount(); ++i) {
        const int row = i / columns_, col = i % columns_;
        if (row >= rowFrom && row <= rowTo && col >= colFrom && col <= colTo) SelectItem(i, mode);
    }
}

int CZynListCtrlCustom::HitTest(int x, int y) const {
    if (columns_ <= 0) return -1;
    const int left = x + (GetSafeHwnd() ? GetScrollPos(SB_HORZ) : 0);
    const int top = y + (GetSafeHwnd() ? GetScrollPos(SB_VERT) : 0);
    // Division truncates toward zero, so a slightly negative position would otherwise land in
    // column or row 0.
    if (left < 0 || top < 0) return -1;
    const int column = left / cellWidth();
    const int row = top / cellHeight();
    // Without this test a point right of the grid would be taken for the next row's start: with 3
    // columns, column 3 of row 0 is index 3.
    if (column >= columns_) return -1;
    const int index = row * columns_ + column;
    return index < GetItemCount() ? index : -1;
}

BOOL CZynListCtrlCustom::GetItemRect(int index, RECT* rect) const {
    if (columns_ <= 0 || !IsValidIndex(index) || !rect) return FALSE;
    const int hpos = GetSafeHwnd() ? GetScrollPos(SB_HORZ) : 0;
    const int vpos = GetSafeHwnd() ? GetScrollPos(SB_VERT) : 0;
    const int row = index / columns_, column = index % columns_;
    // The item starts after its cell's margin: column 1 with cells 110 wide, margin 10 and scroll
    // position 30 begins at 110 + 10 - 30 = 90.
    rect->left = column * cellWidth() + marginX_ - hpos;
    rect->right = rect->left + itemWidth_;
    rect->top = row * cellHeight() + marginY_ - vpos;
    rect->bottom = rect->top + itemHeight_;
    return TRUE;
}

void CZynListCtrlCustom::InvalidateAllItems() {
    // This only marks items to be drawn in full; it invalidates no part of the window, so the
    // paint has to be caused elsewhere.
    for (int i = 0; i < items_.GetSize(); ++i) items_[i]->redrawMask = kRedrawAll;
}

void CZynListCtrlCustom::OnPaint() {
    CRect update;
    // Must come before CPaintDC, whose BeginPaint validates the update region and would leave an
    // empty rectangle here. The CPaintDC is made ahead of the early returns because a region left
    // unvalidated brings WM_PAINT again.
    GetUpdateRect(&update, FALSE);
    CPaintDC dc(this);
    if (!IsWindowEnabled()) {
        CRect client;
        GetClientRect(&client);
        dc.FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
        return;
    }
    if (!hasLayoutSizes()) return;
    if (columns_ <= 0) {
        RecalcColumns(-1);
        UpdateScrollBars();
    }
    if (columns_ <= 0) return;

    // Only the items from the first to the last under the update rectangle are drawn.
    update.OffsetRect(GetScrollPos(SB_HORZ), GetScrollPos(SB_VERT));
    // With 3 columns, an update rectangle from column 1 to column 2 of row 1 gives items 4 to 5.
    // When it spans several rows, items beside it are drawn too.
    const int first = std::max(0, (update.top / cellHeight()) * columns_ + update.left / cellWidth());
    const int last = std::min(GetItemCount(), (update.bottom / cellHeight()) * columns_ + update.right / cellWidth());

    CPalette* oldPalette = nullptr;
    CPalEngineer* palettes = CPalEngineer::getInstance();
    CPalette* palette = palettes ? palettes->getPalette() : nullptr;
    if (palette) {
        oldPalette = dc.SelectPalette(palette, FALSE);
        dc.RealizePalette();
        paletteSelected_ = 1;
    } else {
        paletteSelected_ = 0;
    }
    for (int i = first; i <= last; ++i) {
        CRect rect;
        // last can equal the item count, one past the end; GetItemRect refuses that index before
        // items_ is read.
        if (!GetItemRect(i, &rect)) continue;
        Item* item = items_[i];
        // An empty mask means no state change asked for this paint, as when the window is
        // uncovered, so the whole item is drawn.
        if (item->redrawMask == 0) item->redrawMask = kRedrawAll;
        drawItem(&dc, &rect, i, item);
        item->redrawMask = 0;
    }
    if (palette) dc.SelectPalette(oldPalette, TRUE);
}

void CZynListCtrlCustom::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    if (!hasLayoutSizes()) return;
    RecalcColumns(cx);
    UpdateScrollBars();
}

void CZynListCtrlCustom::scrollTo(int bar, int pos) {
    const int old = GetScrollPos(bar);
    SetScrollPos(bar, pos, TRUE);
    // The position is read back because SetScrollPos limits it to the range. The window then moves
    // by the real difference: going from 40 to 60 shifts it by -20, and at the limit by 0.
    const int now = GetScrollPos(bar);
    if (bar == SB_VERT) ScrollWindow(0, old - now);
    else ScrollWindow(old - now, 0);
    InvalidateAllItems();
    UpdateWindow();
}

void CZynListCtrlCustom::scrollBy(int bar, UINT code, UINT pos, int line) {
    int target = GetScrollPos(bar);
    switch (code) {
    case SB_LINEUP:
    // A page step is as large as a line step, and codes not listed keep the position.
    case SB_PAGEUP: target -= line; break;
    case SB_LINEDOWN:
    case SB_PAGEDOWN: target += line; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: target = static_cast<int>(pos); break;
    default: break;
    }
    scrollTo(bar, target);
}

void CZynListCtrlCustom::OnHScroll(UINT code, UINT pos, CScrollBar*) { scrollBy(SB_HORZ, code, pos, itemWidth_); }

void CZynListCtrlCustom::OnVScroll(UINT code, UINT pos, CScrollBar*) { scrollBy(SB_VERT, code, pos, itemHeight_); }

void CZynListCtrlCustom::OnLButtonDown(UINT flags, CPoint point) {
    CWnd::OnLButtonDown(flags, point);
    const int index = HitTest(point.x, point.y);
    if (flags & MK_SHIFT) {
        if (!(flags & MK_CONTROL)) SelectAllItems(SELECT_CLEAR);
        // The anchor stays where it was, so further Shift clicks stretch the block from the same
        // item. With Ctrl as well, the earlier selection is kept and the block is added to it.
        if (IsValidIndex(index)) {
            SelectBlock(anchorItem_, index, SELECT_SET);
            SetFocusItem(index);
        }
    } else if (flags & MK_CONTROL) {
        // Ctrl alone is decided on release; the capture brings the release here even when the
        // pointer has left the window.
        pressedItem_ = index;
        SetCapture();
    } else {
        SelectAllItems(SELECT_CLEAR);
        if (IsValidIndex(index)) {
            SelectItem(index, SELECT_SET);
            anchorItem_ = index;
            SetFocusItem(index);
        }
    }
}

void CZynListCtrlCustom::OnLButtonUp(UINT flags, CPoint point) {
    CWnd::OnLButtonUp(flags, point);
    if (GetCapture() == this) ReleaseCapture();
    if (IsValidIndex(pressedItem_)) {
        const int index = HitTest(point.x, point.y);
        Item* item = IsValidIndex(index) ? items_[index] : nullptr;
        // acceptItemClick is asked first, even when the button came up outside the items, where it
        // gets -1 and a null item. The toggle also needs the release to be on the pressed item.
        if (acceptItemClick(index, item, point.x, point.y) && index == pressedItem_) {
            SelectItem(index, SELECT_TOGGLE);
            anchorItem_ = index;
            SetFocusItem(index);
        }
    }
    pressedItem_ = -1;
}

void CZynListCtrlCustom::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    // Ctrl with the letter A selects all, and so does Ctrl with the keypad's 1 (0x61),
    // which the grid always took for it.
    if ((key == 0x41 || key == 0x61) && GetKeyState(VK_CONTROL) < 0) SelectAllItems(SELECT_SET);
    CWnd::OnKeyDown(key, repeat, flags);
}

// Claims arrow keys and characters for the grid; a dialog would otherwise use the arrows to move
// between controls.
UINT CZynListCtrlCustom::OnGetDlgCode() { return DLGC_WANTARROWS | DLGC_WANTCHARS; }

void CZynListCtrlCustom::OnActivate(UINT state, CWnd* other, BOOL minimized) {
    CWnd::OnActivate(state, other, minimized);
    InvalidateAllItems();
}
