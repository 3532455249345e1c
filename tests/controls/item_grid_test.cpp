// The item grid: layout by the client width, hit testing, block selection, focus, the
// scroll position after a relayout, painting only the items under the update region, and
// the mouse and keys of the grid.
#include "controls/ZynListCtrlCustom.h"

#include "platform/windows/Input.h"
#include "platform/windows/PaintDC.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// A grid that notes which items it drew and accepts Ctrl-clicks when asked to.
struct Grid : CZynListCtrlCustom {
    std::vector<int> drawn;
    bool accept = false;
    void drawItem(CDC*, const RECT*, int index, Item* item) override {
        drawn.push_back(index);
        EXPECT_EQ(item->redrawMask, kRedrawAll);
    }
    BOOL acceptItemClick(int, Item*, int, int) override { return accept; }
};

struct GridTest : testing::Test {
    CWnd top;
    Grid grid;
    void SetUp() override {
        ASSERT_TRUE(top.CreateEx(0, u"ZynWnd", u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 500, 400), nullptr, 0));
    }
    void TearDown() override { zynSetKeyDown(VK_CONTROL, false); }
    void make(int width, int items, DWORD extra = 0) {
        ASSERT_TRUE(grid.Create(0, u"", WS_CHILD | WS_VISIBLE | extra, CRect(0, 0, width, 300), &top, 100));
        grid.SetItemSize(95, 100);
        grid.SetItemMargin(5, 5);
        for (int i = 0; i < items; ++i) grid.AppendItem(1000 + i);
    }
    std::set<int> selected() const {
        std::set<int> out;
        for (int i = 0; i < grid.GetItemCount(); ++i)
            if (grid.GetItemState(i, CZynListCtrlCustom::kStateSelected)) out.insert(i);
        return out;
    }
    void click(int x, int y, UINT keys = 0) {
        grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | keys, MAKELPARAM(x, y));
        grid.SendMessage(WM_LBUTTONUP, keys, MAKELPARAM(x, y));
    }
};

}  // namespace

TEST_F(GridTest, LayoutAndHitTesting) {
    make(350, 10);
    EXPECT_EQ(grid.GetColumns(), 3);
    EXPECT_EQ(grid.GetContentSize(), CSize(305, 425));  // 4 rows
    struct Case {
        const char* name;
        int x, y, hit;
    } cases[] = {
        {"first item", 10, 10, 0},       {"margin before the first item", 2, 2, 0},
        {"second row, second column", 150, 150, 4}, {"band right of the last column", 320, 10, -1},
        {"beyond the last item", 150, 350, -1},     {"left of the client", -5, 10, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(grid.HitTest(c.x, c.y), c.hit);
    }
    CRect rect;
    ASSERT_TRUE(grid.GetItemRect(4, &rect));
    EXPECT_EQ(rect, CRect(105, 110, 200, 210));
    EXPECT_FALSE(grid.GetItemRect(10, &rect));
    EXPECT_EQ(grid.SendMessage(WM_GETDLGCODE), 0x81);
}

TEST_F(GridTest, AControlNarrowerThanACellHasNoColumns) {
    make(90, 4);
    EXPECT_EQ(grid.GetColumns(), 0);
    EXPECT_EQ(grid.HitTest(10, 10), -1);
    CRect rect;
    EXPECT_FALSE(grid.GetItemRect(0, &rect));
    grid.Invalidate();
    grid.UpdateWindow();
    EXPECT_TRUE(grid.drawn.empty());
    click(10, 10);
    EXPECT_TRUE(selected().empty());
}

TEST_F(GridTest, SelectionBlocksAndFocus) {
    make(350, 10);
    grid.SelectBlock(1, 8, CZynListCtrlCustom::SELECT_SET);
    EXPECT_EQ(selected(), (std::set<int>{1, 2, 4, 5, 7, 8}));
    grid.SelectBlock(8, 1, CZynListCtrlCustom::SELECT_TOGGLE);
    EXPECT_TRUE(selected().empty());

    EXPECT_FALSE(grid.SelectItem(3, 7));
    EXPECT_FALSE(grid.SelectItem(10, CZynListCtrlCustom::SELECT_SET));
    EXPECT_FALSE(grid.SetItemState(-1, 2, 2));

    EXPECT_TRUE(grid.SetFocusItem(5));
    EXPECT_EQ(grid.GetFocusItem(), 5);
    EXPECT_FALSE(grid.SetFocusItem(42));
    EXPECT_EQ(grid.GetFocusItem(), 0);
    EXPECT_EQ(grid.GetItemState(0, CZynListCtrlCustom::kStateFocused), CZynListCtrlCustom::kStateFocused);
    EXPECT_EQ(grid.GetItemState(5, CZynListCtrlCustom::kStateFocused), 0u);

    EXPECT_EQ(grid.InsertItem(99, 7), 10);  // past the end: appended
    EXPECT_EQ(grid.GetItemData(10), 7);
    grid.DeleteAllItems();
    EXPECT_EQ(grid.GetItemCount(), 0);
    EXPECT_EQ(grid.GetFocusItem(), 0);
}

TEST_F(GridTest, ARelayoutScrollsBackToTheTopLeft) {
    make(350, 30, WS_VSCROLL);
    grid.SendMessage(WM_VSCROLL, SB_LINEDOWN);
    grid.SendMessage(WM_VSCROLL, SB_LINEDOWN);
    EXPECT_EQ(grid.GetScrollPos(SB_VERT), 200);
    EXPECT_EQ(grid.HitTest(10, 10), 6);  // the third row is at the top now
    grid.SendMessage(WM_VSCROLL, SB_THUMBPOSITION | (5000 << 16));
    EXPECT_LT(grid.GetScrollPos(SB_VERT), 5000);  // held at the range
    grid.AppendItem(5);
    EXPECT_EQ(grid.GetScrollPos(SB_VERT), 0);
}

TEST_F(GridTest, PaintingDrawsTheItemsUnderTheUpdateRegionOnly) {
    make(350, 12);
    grid.UpdateWindow();
    // From the first to the last item under the update rectangle, in reading order.
    EXPECT_EQ(grid.drawn, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));

    grid.drawn.clear();
    CRect rect;
    ASSERT_TRUE(grid.GetItemRect(4, &rect));
    grid.InvalidateRect(&rect, FALSE);
    grid.UpdateWindow();
    EXPECT_EQ(grid.drawn, (std::vector<int>{4, 5, 6, 7, 8}));  // rows 1-2 up to column 2

    // A disabled grid shows the button face and no item.
    grid.drawn.clear();
    grid.EnableWindow(FALSE);
    grid.Invalidate();
    grid.UpdateWindow();
    EXPECT_TRUE(grid.drawn.empty());
}

TEST_F(GridTest, MouseAndKeys) {
    make(350, 9);
    click(150, 150);  // item 4
    EXPECT_EQ(selected(), (std::set<int>{4}));
    EXPECT_EQ(grid.GetAnchorItem(), 4);
    EXPECT_EQ(grid.GetFocusItem(), 4);

    click(250, 250, MK_SHIFT);  // item 8: the block from the anchor
    EXPECT_EQ(selected(), (std::set<int>{4, 5, 7, 8}));
    EXPECT_EQ(grid.GetAnchorItem(), 4);
    EXPECT_EQ(grid.GetFocusItem(), 8);

    // Ctrl-click toggles only when the grid accepts it, and only over the item pressed.
    click(10, 10, MK_CONTROL);
    EXPECT_EQ(selected(), (std::set<int>{4, 5, 7, 8}));
    grid.accept = true;
    click(10, 10, MK_CONTROL);
    EXPECT_EQ(selected(), (std::set<int>{0, 4, 5, 7, 8}));
    grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, MAKELPARAM(10, 10));
    EXPECT_EQ(CWnd::GetCapture(), &grid);
    grid.SendMessage(WM_LBUTTONUP, MK_CONTROL, MAKELPARAM(150, 10));
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    EXPECT_EQ(selected(), (std::set<int>{0, 4, 5, 7, 8}));

    click(320, 10);  // nothing there: a plain click clears
    EXPECT_TRUE(selected().empty());

    struct Case {
        const char* name;
        UINT key;
        bool control;
        bool all;
    } cases[] = {{"Ctrl+A", 0x41, true, true}, {"Ctrl+keypad 1", 0x61, true, true}, {"A alone", 0x41, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid.SelectAllItems(CZynListCtrlCustom::SELECT_CLEAR);
        zynSetKeyDown(VK_CONTROL, c.control);
        grid.SendMessage(WM_KEYDOWN, c.key);
        EXPECT_EQ(selected().size(), c.all ? 9u : 0u);
    }
}
