// Lists driven by the mouse and the keys as a person drives them, in each view of the list
// view: a click or double-click anywhere in an item's bounds picks it, a press on a scroll
// bar scrolls and leaves the choice alone, the keys move across the view's own layout, and a
// report wider than the list scrolls sideways. List boxes scroll on their bar and keys too.
#include "platform/windows/ListBoxCtrl.h"
#include "platform/windows/ListCtrl.h"
#include "platform/windows/ProcessState.h"
#include "platform/windows/Script.h"
#include "platform/windows/ScrollBarParts.h"
#include "platform/windows/Services.h"
#include "platform/windows/WindowRecord.h"

#include "support/ScriptSteps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr UINT kListId = 77;

class ListHost : public CWnd {
public:
    CListCtrl list;
    std::vector<std::pair<UINT, int>> heard;  // NM_CLICK and NM_DBLCLK with their items, LVN_COLUMNCLICK with its column

    // A list of `items` items in a view, at the top-left of a parent on the screen.
    void make(DWORD view, int items, const CSize& size = CSize(330, 180)) {
        ASSERT_TRUE(CreateEx(0, u"ZynWnd", u"", WS_POPUP | WS_VISIBLE, CRect(100, 100, 600, 500), nullptr, 0));
        ASSERT_TRUE(list.Create(view | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_VISIBLE | WS_TABSTOP, CRect(CPoint(10, 10), size), this, kListId));
        if (view == LVS_REPORT) list.InsertColumn(0, u"名前", LVCFMT_LEFT, 150);
        for (int i = 0; i < items; ++i) list.InsertItem(i, CString::fromUtf8("item " + std::to_string(i)));
    }
    int selected() const { return list.GetNextItem(-1, LVNI_SELECTED); }

protected:
    void OnClick(NMHDR* h, LRESULT*) { heard.emplace_back(NM_CLICK, reinterpret_cast<NMITEMACTIVATE*>(h)->iItem); }
    void OnDoubleClick(NMHDR* h, LRESULT*) { heard.emplace_back(NM_DBLCLK, reinterpret_cast<NMITEMACTIVATE*>(h)->iItem); }
    void OnColumnClick(NMHDR* h, LRESULT*) { heard.emplace_back(LVN_COLUMNCLICK, reinterpret_cast<NMLISTVIEW*>(h)->iSubItem); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ListHost, CWnd)
    ON_NOTIFY(NM_CLICK, kListId, &ListHost::OnClick)
    ON_NOTIFY(NM_DBLCLK, kListId, &ListHost::OnDoubleClick)
    ON_NOTIFY(LVN_COLUMNCLICK, kListId, &ListHost::OnColumnClick)
END_MESSAGE_MAP()

// The middle of a part of a window's scroll bar, on the screen.
CPoint onBar(CWnd& w, int bar, CRect ZynScrollBarParts::*part) {
    const ZynWindow* rec = ZynWindows::find(w.m_hWnd);
    const ZynScrollBarParts parts = zynScrollBarParts(*rec, bar);
    CRect window;
    w.GetWindowRect(&window);
    CPoint p = (parts.*part).CenterPoint();
    p.Offset(window.left, window.top);
    return p;
}

// The items in a line of a list view: the index of the first item of the second line.
int lineLength(CListCtrl& list) {
    CRect first, other;
    list.GetItemRect(0, &first, LVIR_BOUNDS);
    int n = 1;
    for (; n < list.GetItemCount(); ++n) {
        list.GetItemRect(n, &other, LVIR_BOUNDS);
        if ((list.GetStyle() & LVS_TYPEMASK) == LVS_LIST ? other.left != first.left : other.top != first.top) break;
    }
    return n;
}

struct View {
    const char* label;
    DWORD style;
};
const View kViews[] = {{"icon", LVS_ICON}, {"small icon", LVS_SMALLICON}, {"list", LVS_LIST}, {"report", LVS_REPORT}};

class ListInput : public ::testing::Test {
protected:
    void SetUp() override {
        ZynProcessState::resetAll();
        ZynPlatform::setTickCount(10000);
    }
    void TearDown() override { ZynProcessState::resetAll(); }
    // Far enough on that the next press starts a click of its own.
    static void later() { ZynPlatform::advanceTickCount(2000); }
};

}  // namespace

// Every point of an item's bounds (GetItemRect with LVIR_BOUNDS) is the item's: its middle,
// its corners and, in the icon view, the room between the picture and the label, where a
// click once found nothing. A click there selects the item, a double-click is heard on it.
TEST_F(ListInput, EveryPointOfAnItemsBoundsIsClickedAndDoubleClicked) {
    for (const View& v : kViews) {
        SCOPED_TRACE(v.label);
        ListHost host;
        host.make(v.style, 5);
        for (int item : {0, 1, 4}) {
            CRect bounds, icon, label;
            ASSERT_TRUE(host.list.GetItemRect(item, &bounds, LVIR_BOUNDS));
            host.list.GetItemRect(item, &icon, LVIR_ICON);
            host.list.GetItemRect(item, &label, LVIR_LABEL);
            struct Point {
                const char* label;
                CPoint at;
            };
            std::vector<Point> points = {
                {"middle", bounds.CenterPoint()},
                {"top left", bounds.TopLeft()},
                {"top right", CPoint(bounds.right - 1, bounds.top)},
                {"bottom left", CPoint(bounds.left, bounds.bottom - 1)},
                {"bottom right", CPoint(bounds.right - 1, bounds.bottom - 1)},
            };
            if (v.style == LVS_ICON) points.push_back({"between picture and label", CPoint(icon.CenterPoint().x, (icon.bottom + label.top) / 2)});
            for (const Point& p : points) {
                SCOPED_TRACE(std::to_string(item) + " " + p.label);
                UINT flags = 0;
                EXPECT_EQ(host.list.HitTest(p.at, &flags), item);
                EXPECT_TRUE(flags & LVHT_ONITEM);
                host.list.SetItemState(-1, 0, LVIS_SELECTED);
                host.heard.clear();
                later();
                ZynScript::steps().clickIn(kListId, p.at);
                zyntest::runSteps(&host);
                EXPECT_EQ(host.selected(), item);
                later();
                ZynScript::steps().doubleClickIn(kListId, p.at);
                zyntest::runSteps(&host);
                EXPECT_EQ(host.heard, (std::vector<std::pair<UINT, int>>{{NM_CLICK, item}, {NM_CLICK, item}, {NM_DBLCLK, item}}));
            }
        }
        // Past the last item of a line, and below the last line, there is no item.
        CRect last;
        host.list.GetItemRect(4, &last, LVIR_BOUNDS);
        const CPoint beyond = v.style == LVS_LIST || v.style == LVS_REPORT ? CPoint(last.left + 2, last.bottom + 2) : CPoint(last.right + 2, last.top + 2);
        EXPECT_EQ(host.list.HitTest(beyond), -1);
    }
}

// A press on a list's scroll bar scrolls it (a line at an arrow, a page beside the thumb, the
// thumb dragged to where it is let go) and never changes the item chosen; a click in the
// list itself still does.
TEST_F(ListInput, TheScrollBarScrollsAndLeavesTheChoiceAlone) {
    struct Case {
        const char* label;
        DWORD style;
        int bar;
    };
    const Case cases[] = {
        {"icon", LVS_ICON, SB_VERT},
        {"small icon", LVS_SMALLICON, SB_VERT},
        {"list", LVS_LIST, SB_HORZ},
        {"report", LVS_REPORT, SB_VERT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ListHost host;
        host.make(c.style, 200);
        ASSERT_TRUE(host.list.GetStyle() & (c.bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL));
        host.list.SetItemState(2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        const int perPage = host.list.GetCountPerPage();
        const int perLine = lineLength(host.list);
        auto press = [&](CRect ZynScrollBarParts::*part) {
            later();
            ZynScript::steps().clickAt(onBar(host.list, c.bar, part));
            zyntest::runSteps(&host);
        };
        press(&ZynScrollBarParts::lineDown);
        EXPECT_EQ(host.list.GetTopIndex(), perLine) << "the arrow scrolls a line";
        press(&ZynScrollBarParts::lineUp);
        EXPECT_EQ(host.list.GetTopIndex(), 0);
        press(&ZynScrollBarParts::lineUp);
        EXPECT_EQ(host.list.GetTopIndex(), 0) << "nothing above the first line";
        // The track after the thumb: its far end.
        later();
        {
            const ZynWindow* rec = ZynWindows::find(host.list.m_hWnd);
            const ZynScrollBarParts parts = zynScrollBarParts(*rec, c.bar);
            CRect window;
            host.list.GetWindowRect(&window);
            CPoint end = c.bar == SB_VERT ? CPoint(parts.track.CenterPoint().x, parts.track.bottom - 2) : CPoint(parts.track.right - 2, parts.track.CenterPoint().y);
            end.Offset(window.left, window.top);
            ZynScript::steps().clickAt(end);
            zyntest::runSteps(&host);
        }
        EXPECT_EQ(host.list.GetTopIndex(), perPage) << "the track scrolls a page";
        // The thumb dragged to the end of the track shows the last line, the item chosen kept.
        const CPoint grab = onBar(host.list, c.bar, &ZynScrollBarParts::thumb);
        const CPoint far = c.bar == SB_VERT ? CPoint(grab.x, grab.y + 400) : CPoint(grab.x + 400, grab.y);
        later();
        ZynScript::steps().press(grab).mouseMove(far).release(far);
        zyntest::runSteps(&host);
        CRect last, client;
        host.list.GetItemRect(199, &last, LVIR_BOUNDS);
        host.list.GetClientRect(&client);
        EXPECT_TRUE(CRect().IntersectRect(last, client)) << "the last item is shown";
        EXPECT_EQ(::GetCapture(), nullptr);
        // Dragged back to the start.
        const CPoint again = onBar(host.list, c.bar, &ZynScrollBarParts::thumb);
        const CPoint start = c.bar == SB_VERT ? CPoint(again.x, again.y - 400) : CPoint(again.x - 400, again.y);
        later();
        ZynScript::steps().press(again).mouseMove(start).release(start);
        zyntest::runSteps(&host);
        EXPECT_EQ(host.list.GetTopIndex(), 0);
        EXPECT_EQ(host.selected(), 2) << "the bar never changes the choice";
        EXPECT_EQ(host.list.GetSelectedCount(), 1u);
        EXPECT_TRUE(host.heard.empty()) << "the list heard no click";
        // A click on an item still picks it.
        CRect third;
        host.list.GetItemRect(3, &third, LVIR_BOUNDS);
        later();
        ZynScript::steps().clickIn(kListId, third.CenterPoint());
        zyntest::runSteps(&host);
        EXPECT_EQ(host.selected(), 3);
    }
}

// The keys move the focus, and the choice with it, along the view's own layout. The lists are
// 330 x 180 with twenty items: the icon view shows three cells of 100 in a row (two rows of
// 69 whole) beside its bar, the list view ten items in a column, the report nine rows under
// its header; the small-icon view's rows are as long as its labels let them be.
TEST_F(ListInput, KeysMoveAcrossEachViewsLayout) {
    constexpr int kNextRow = -2;  // the item below, a row's length on
    struct Case {
        const char* label;
        DWORD style;
        int from;
        UINT key;
        int to;
    };
    const Case cases[] = {
        {"icon: right to the neighbour", LVS_ICON, 4, VK_RIGHT, 5},
        {"icon: right stops at the row's end", LVS_ICON, 5, VK_RIGHT, 5},
        {"icon: left to the neighbour", LVS_ICON, 4, VK_LEFT, 3},
        {"icon: left stops at the row's start", LVS_ICON, 3, VK_LEFT, 3},
        {"icon: down to the same column", LVS_ICON, 1, VK_DOWN, 4},
        {"icon: up to the same column", LVS_ICON, 4, VK_UP, 1},
        {"icon: up stops at the first row", LVS_ICON, 1, VK_UP, 1},
        {"icon: down stops at the last row", LVS_ICON, 19, VK_DOWN, 19},
        {"icon: down where the last row is short", LVS_ICON, 17, VK_DOWN, 17},
        {"icon: a page of rows down", LVS_ICON, 1, VK_NEXT, 7},
        {"icon: a page of rows up", LVS_ICON, 10, VK_PRIOR, 4},
        {"icon: a page down stops at the last row", LVS_ICON, 13, VK_NEXT, 19},
        {"icon: a page up stops at the first row", LVS_ICON, 5, VK_PRIOR, 2},
        {"icon: home", LVS_ICON, 10, VK_HOME, 0},
        {"icon: end", LVS_ICON, 1, VK_END, 19},
        {"small icon: right", LVS_SMALLICON, 0, VK_RIGHT, 1},
        {"small icon: down to the same place in the next row", LVS_SMALLICON, 1, VK_DOWN, kNextRow},
        {"list: down to the next item", LVS_LIST, 0, VK_DOWN, 1},
        {"list: down goes on into the next column", LVS_LIST, 9, VK_DOWN, 10},
        {"list: right to the same row of the next column", LVS_LIST, 2, VK_RIGHT, 12},
        {"list: left to the previous column", LVS_LIST, 12, VK_LEFT, 2},
        {"report: down", LVS_REPORT, 0, VK_DOWN, 1},
        {"report: up", LVS_REPORT, 3, VK_UP, 2},
        {"report: a page down goes to the last row shown first", LVS_REPORT, 0, VK_NEXT, 8},
        {"report: then a page on", LVS_REPORT, 8, VK_NEXT, 16},
        {"report: a page up from the last row shown goes to the first", LVS_REPORT, 8, VK_PRIOR, 0},
        {"report: a page up from the first row shown goes a page back", LVS_REPORT, 16, VK_PRIOR, 8},
        {"report: end", LVS_REPORT, 0, VK_END, 19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ListHost host;
        host.make(c.style, 20);
        const int to = c.to == kNextRow ? c.from + lineLength(host.list) : c.to;
        host.list.SetFocus();
        host.list.SetItemState(c.from, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        host.list.EnsureVisible(c.from, FALSE);
        ZynScript::steps().key(c.key);
        zyntest::runSteps(&host);
        EXPECT_EQ(host.list.GetNextItem(-1, LVNI_FOCUSED), to);
        EXPECT_EQ(host.selected(), to);
        EXPECT_EQ(host.list.GetSelectedCount(), 1u);
        CRect r, client;
        host.list.GetItemRect(to, &r, LVIR_BOUNDS);
        host.list.GetClientRect(&client);
        EXPECT_TRUE(r.top >= client.top && r.bottom <= client.bottom && r.left >= client.left) << "scrolled into view";
    }
}

// A report whose columns are wider than the list shows a horizontal bar whose range is the
// columns' width; the bar, Right and Left scroll them sideways, and items are found where
// they are drawn.
TEST_F(ListInput, AReportWiderThanTheListScrollsSideways) {
    ListHost host;
    host.make(LVS_REPORT, 5, CSize(473, 180));
    CRect client;
    host.list.GetClientRect(&client);
    EXPECT_FALSE(host.list.GetStyle() & WS_HSCROLL) << "one column of 150 fits";
    for (int width : {160, 150, 166}) host.list.InsertColumn(host.list.zynColumnCount(), u"列", LVCFMT_LEFT, width);
    ASSERT_TRUE(host.list.GetStyle() & WS_HSCROLL) << "626 pixels of columns in " << client.Width();
    host.list.GetClientRect(&client);
    SCROLLINFO si;
    si.fMask = SIF_ALL;
    host.list.GetScrollInfo(SB_HORZ, &si);
    EXPECT_EQ(si.nMax, 625);
    EXPECT_EQ(static_cast<int>(si.nPage), client.Width());
    // An arrow of the bar, then the keys.
    later();
    ZynScript::steps().clickAt(onBar(host.list, SB_HORZ, &ZynScrollBarParts::lineDown));
    zyntest::runSteps(&host);
    EXPECT_EQ(host.list.zynScrolledSideways(), ZYN_LIST_SIDE_STEP);
    host.list.SetFocus();
    ZynScript::steps().key(VK_RIGHT).key(VK_RIGHT).key(VK_LEFT);
    zyntest::runSteps(&host);
    EXPECT_EQ(host.list.zynScrolledSideways(), 2 * ZYN_LIST_SIDE_STEP);
    EXPECT_EQ(host.list.GetScrollPos(SB_HORZ), 2 * ZYN_LIST_SIDE_STEP);
    CRect row;
    host.list.GetItemRect(1, &row, LVIR_BOUNDS);
    EXPECT_EQ(row.left, -2 * ZYN_LIST_SIDE_STEP);
    LVHITTESTINFO hit;
    hit.pt = CPoint(client.right - 10, row.CenterPoint().y);
    EXPECT_EQ(host.list.HitTest(&hit), 1);
    EXPECT_EQ(hit.iSubItem, 3) << "the last column, scrolled into the list";
    // The bar's far end shows the last column's right edge at the list's.
    host.list.SendMessage(WM_HSCROLL, SB_RIGHT);
    EXPECT_EQ(host.list.zynScrolledSideways(), 626 - client.Width());
    host.list.GetItemRect(1, &row, LVIR_BOUNDS);
    EXPECT_EQ(row.right, client.right);
    // Narrowed to fit, the bar goes and the columns come back.
    host.list.SetColumnWidth(3, 10);
    EXPECT_FALSE(host.list.GetStyle() & WS_HSCROLL);
    EXPECT_EQ(host.list.zynScrolledSideways(), 0);
}

// A press on a report's header clicks the column under it, scrolled sideways or not, and
// leaves the rows' choice alone.
TEST_F(ListInput, APressOnAReportsHeaderClicksTheColumnAndKeepsTheChoice) {
    ListHost host;
    host.make(LVS_REPORT, 5, CSize(300, 180));
    host.list.InsertColumn(1, u"大きさ", LVCFMT_LEFT, 200);
    host.list.SetItemState(2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ZynScript::steps().clickIn(kListId, CPoint(20, 5));
    later();
    ZynScript::steps().clickIn(kListId, CPoint(160, 5));
    zyntest::runSteps(&host);
    // Scrolled 50 pixels sideways, the first column's heading ends at 100.
    host.list.SendMessage(WM_HSCROLL, SB_RIGHT);
    ASSERT_EQ(host.list.zynScrolledSideways(), 50);
    later();
    ZynScript::steps().clickIn(kListId, CPoint(120, 5));
    zyntest::runSteps(&host);
    EXPECT_EQ(host.heard, (std::vector<std::pair<UINT, int>>{{LVN_COLUMNCLICK, 0}, {LVN_COLUMNCLICK, 1}, {LVN_COLUMNCLICK, 1}}));
    EXPECT_EQ(host.selected(), 2);
    EXPECT_EQ(host.list.GetSelectedCount(), 1u);
}

// A list box scrolls on its bar without changing its choice, and its keys move the choice a
// page at a time, keeping it in view.
TEST_F(ListInput, AListBoxScrollsOnItsBarAndPagesWithTheKeys) {
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, u"ZynWnd", u"", WS_POPUP | WS_VISIBLE, CRect(100, 100, 500, 400), nullptr, 0));
    CListBox box;
    ASSERT_TRUE(box.Create(LBS_NOTIFY | WS_VSCROLL | WS_VISIBLE | WS_TABSTOP, CRect(10, 10, 200, 10 + 16 * 6), &parent, kListId));
    for (int i = 0; i < 30; ++i) box.AddString(CString::fromUtf8("line " + std::to_string(i)));
    ASSERT_TRUE(box.GetStyle() & WS_VSCROLL);
    box.SetCurSel(1);
    later();
    ZynScript::steps().clickAt(onBar(box, SB_VERT, &ZynScrollBarParts::lineDown));
    zyntest::runSteps(&parent);
    EXPECT_EQ(box.GetTopIndex(), 1);
    const CPoint grab = onBar(box, SB_VERT, &ZynScrollBarParts::thumb);
    later();
    ZynScript::steps().press(grab).mouseMove(CPoint(grab.x, grab.y + 300)).release(CPoint(grab.x, grab.y + 300));
    zyntest::runSteps(&parent);
    EXPECT_EQ(box.GetTopIndex(), 30 - 6) << "the thumb at the end shows the last page";
    EXPECT_EQ(box.GetCurSel(), 1) << "the bar never changes the choice";
    box.SetFocus();
    ZynScript::steps().key(VK_HOME).key(VK_NEXT);
    zyntest::runSteps(&parent);
    EXPECT_EQ(box.GetTopIndex(), 0);
    EXPECT_EQ(box.GetCurSel(), 5) << "the last line shown";
    ZynScript::steps().key(VK_NEXT);
    zyntest::runSteps(&parent);
    EXPECT_EQ(box.GetCurSel(), 10) << "a page on";
    EXPECT_EQ(box.GetTopIndex(), 5);
    ZynScript::steps().key(VK_PRIOR);
    zyntest::runSteps(&parent);
    EXPECT_EQ(box.GetCurSel(), 5);
}
