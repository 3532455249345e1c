// CZynListCtrlCustom: a custom-drawn grid of fixed-size items in rows and columns (a plain
// child window, not a list-view control). It lays the items out by the client width,
// scrolls, hit-tests, keeps a selection, a focus item and a Shift anchor, and paints only the
// items under the update region; each item is drawn by the subclass (drawItem).
#pragma once

#include "platform/windows/Arrays.h"
#include "platform/windows/MessageMap.h"
#include "platform/windows/Wnd.h"

#include <cstdint>

class CDC;

class CZynListCtrlCustom : public CWnd {
    DECLARE_DYNAMIC(CZynListCtrlCustom)
public:
    // Bits of an item's state.
    static constexpr UINT kStateFocused = 0x1;
    static constexpr UINT kStateSelected = 0x2;
    // Bits of an item's redraw mask: what changed since it was last drawn.
    static constexpr UINT kRedrawFocus = 0x1;
    static constexpr UINT kRedrawSelection = 0x2;
    static constexpr UINT kRedrawContent = 0x4;
    static constexpr UINT kRedrawAll = 0x7;
    // Selection modes of SelectItem.
    enum { SELECT_CLEAR = 0, SELECT_SET = 1, SELECT_TOGGLE = 2 };

    // One item, owned by the grid.
    struct Item {
        UINT redrawMask = 0;
        UINT state = 0;
        std::int32_t data = 0;
    };

    CZynListCtrlCustom();
    ~CZynListCtrlCustom() override;

    BOOL Create(DWORD exStyle, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id);

    // Draws one item into its rectangle (client coordinates); nothing in the base.
    virtual void drawItem(CDC* dc, const RECT* itemRect, int index, Item* item);
    // Whether a Ctrl-click released over index (-1: no item) toggles the item pressed;
    // FALSE in the base.
    virtual BOOL acceptItemClick(int index, Item* item, int x, int y);

    void SetItemSize(int width, int height);
    void SetItemMargin(int x, int y);
    // Columns for a client width (-1: the window's).
    void RecalcColumns(int width = -1);
    // Content size and scroll bars for the items; scrolls back to the top left.
    void UpdateScrollBars();

    // The index used, -1 when the item could not be made; an index past the end appends.
    int InsertItem(int index, int data);
    int AppendItem(int data) { return InsertItem(GetItemCount(), data); }
    void DeleteAllItems();

    int GetItemCount() const { return static_cast<int>(items_.GetSize()); }
    bool IsValidIndex(int index) const { return index >= 0 && index < GetItemCount(); }
    // The state bits of mask; 0 for an invalid index.
    UINT GetItemState(int index, UINT mask) const;
    BOOL SetItemState(int index, UINT value, UINT mask);
    int GetItemData(int index) const { return IsValidIndex(index) ? items_[index]->data : 0; }
    BOOL SelectItem(int index, int mode);
    void SelectAllItems(int mode);
    // Moves the focus bit; an invalid index puts it on item 0 and answers FALSE.
    BOOL SetFocusItem(int index);
    int GetFocusItem() const { return focusItem_; }
    int GetAnchorItem() const { return anchorItem_; }
    // Applies mode to the rectangular block of the grid between the two items.
    void SelectBlock(int anchor, int index, int mode);

    // The item under a client point, -1 for none.
    int HitTest(int x, int y) const;
    BOOL GetItemRect(int index, RECT* rect) const;
    // Marks every item to be drawn whole at the next paint.
    void InvalidateAllItems();

    int GetColumns() const { return columns_; }
    CSize GetContentSize() const { return CSize(contentWidth_, contentHeight_); }
    // Whether the last paint drew with the toolkit's palette.
    bool isPaletteSelected() const { return paletteSelected_ != 0; }

protected:
    int cellWidth() const { return itemWidth_ + marginX_; }
    int cellHeight() const { return itemHeight_ + marginY_; }
    bool hasLayoutSizes() const { return itemWidth_ > 0 && itemHeight_ > 0 && marginX_ >= 0 && marginY_ >= 0; }
    // Moves a scroll bar to pos (clamped) and the window's contents with it.
    void scrollTo(int bar, int pos);

    void OnPaint();
    void OnSize(UINT type, int cx, int cy);
    void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    UINT OnGetDlgCode();
    void OnActivate(UINT state, CWnd* other, BOOL minimized);

    DECLARE_MESSAGE_MAP()

    int paletteSelected_ = 0;
    int itemWidth_ = -1;
    int itemHeight_ = -1;
    int marginX_ = -1;
    int marginY_ = -1;
    int columns_ = -1;
    int contentWidth_ = -1;
    int contentHeight_ = -1;
    int pressedItem_ = -1;
    int anchorItem_ = 0;
    int focusItem_ = 0;
    CTypedPtrArray<CPtrArray, Item*> items_;

private:
    void scrollBy(int bar, UINT code, UINT pos, int line);
};
