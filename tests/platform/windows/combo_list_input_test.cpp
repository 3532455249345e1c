// An open combo list that holds more items than it shows, driven as a person drives it: its
// scroll bar's arrows, track and thumb scroll it by mouse without choosing, the wheel scrolls
// it, the keys that move the choice keep it in view (Home, End, PgUp and PgDn too), and any
// item is then chosen by a click at its row; Tab takes the marked item and moves on, Escape
// puts back the choice and text the box had when its list opened. The list is drawn whole,
// past the dialog's edge, below its field or above it at the screen's bottom, and every row
// drawn takes its click.
#include "platform/windows/ButtonCtrl.h"
#include "platform/windows/ComboBoxCtrl.h"
#include "platform/windows/Dialog.h"
#include "platform/windows/PaintDC.h"
#include "platform/windows/ProcessState.h"
#include "platform/windows/Raster.h"
#include "platform/windows/Script.h"
#include "platform/windows/Services.h"

#include "support/DialogItems.h"
#include "support/ScriptSteps.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using zyntest::dialogItem;

constexpr UINT kTemplate = 2452;
constexpr UINT kFixed = 10;   // a fixed field near the dialog's bottom: its list reaches past it
constexpr UINT kNext = 11;    // the control after it in the Tab order
constexpr UINT kEdit = 12;    // an edit field with a list
constexpr int kItems = 30;

void addListDialog() {
    ZynDialogTemplate t;
    t.id = kTemplate;
    t.caption = u"lists";
    t.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME;
    t.rect = CRect(0, 0, 200, 80);
    t.items.push_back(dialogItem(kFixed, u"ComboBox", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, CRect(5, 50, 95, 200)));
    t.items.push_back(dialogItem(kNext, u"Edit", WS_BORDER | WS_TABSTOP, CRect(5, 30, 95, 42)));
    t.items.push_back(dialogItem(kEdit, u"ComboBox", CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP, CRect(105, 5, 195, 100)));
    t.items.push_back(dialogItem(IDOK, u"Button", BS_DEFPUSHBUTTON | WS_TABSTOP, CRect(105, 60, 145, 74), u"OK"));
    ZynResources::addDialog(t);
}

CString itemName(int i) {
    CString s;
    s.Format(u"face %d", i);
    return s;
}

// Both combos hold kItems items; what they tell it is noted.
class ListDialog : public CDialog {
public:
    static constexpr UINT kLook = 40001;
    ListDialog() : CDialog(kTemplate) {}
    std::vector<std::pair<UINT, UINT>> heard;  // (control, code)
    std::function<void()> look;                // run at command kLook
    int* chosen = nullptr;                     // the fixed field's choice, noted at OK

    CComboBox& combo(UINT id) { return *static_cast<CComboBox*>(GetDlgItem(static_cast<int>(id))); }

protected:
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        for (UINT id : {kFixed, kEdit})
            for (int i = 0; i < kItems; ++i) combo(id).AddString(itemName(i));
        combo(kFixed).SetCurSel(0);
        return TRUE;
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        const UINT id = LOWORD(wParam), code = HIWORD(wParam);
        if (id == kLook && look) look();
        if (id == IDOK && chosen) *chosen = combo(kFixed).GetCurSel();
        if (lParam && (id == kFixed || id == kEdit) && code != CBN_SETFOCUS && code != CBN_KILLFOCUS && code != CBN_EDITUPDATE &&
            code != CBN_EDITCHANGE)
            heard.emplace_back(id, code);
        return CDialog::OnCommand(wParam, lParam);
    }
};

// Points of an open list in the box's client coordinates (its window's: the box has no
// border): the middle of an item's row as the list now shows it, and its bar's parts.
CPoint rowPoint(CComboBox& c, int index) {
    const CRect list = zynComboListRect(&c);
    const ZynScrollBarParts bar = zynComboListBar(&c);
    const int right = bar.bar.IsRectEmpty() ? list.right - 1 : bar.bar.left;
    const int h = c.GetItemHeight(0);
    return CPoint((list.left + right) / 2, list.top + 1 + (index - c.GetTopIndex()) * h + h / 2);
}

CPoint onScreen(CWnd& w, CPoint p) {
    w.ClientToScreen(&p);
    return p;
}

class ComboList : public ::testing::Test {
protected:
    void SetUp() override {
        ZynProcessState::resetAll();
        ZynPlatform::setTickCount(10000);
        addListDialog();
        ASSERT_TRUE(dlg.Create(kTemplate));
        dlg.ShowWindow(SW_SHOW);
    }
    void TearDown() override {
        EXPECT_TRUE(ZynScript::unapplied().IsEmpty()) << ZynScript::unapplied()[0].toUtf8();
        if (::IsWindow(dlg.m_hWnd)) dlg.DestroyWindow();
        ZynProcessState::resetAll();
    }
    // The steps given as a person gives them, each followed by the messages it posted; the
    // next press is a click of its own.
    void run(ZynScriptBuilder&) {
        zyntest::runSteps(&dlg);
        ZynPlatform::advanceTickCount(2000);
    }
    // Opens a box's list by a click on its arrow.
    void open(UINT id) {
        CComboBox& c = dlg.combo(id);
        CRect r;
        c.GetWindowRect(&r);
        run(ZynScript::steps().clickIn(id, CPoint(r.Width() - 6, zynComboClosedHeight(&c) / 2)));
        ASSERT_TRUE(c.GetDroppedState());
    }
    ListDialog dlg;
};

// The bar's arrows, its track and a drag of its thumb scroll the list, which stays open with
// its choice; the last item is then chosen by a click at its row.
TEST_F(ComboList, TheBarScrollsTheListAndTheLastItemIsChosenByMouse) {
    CComboBox& c = dlg.combo(kFixed);
    open(kFixed);
    const int rows = zynComboListRows(&c);
    ASSERT_GT(rows, 3);
    ASSERT_LT(rows, kItems);
    ZynScrollBarParts bar = zynComboListBar(&c);
    ASSERT_FALSE(bar.bar.IsRectEmpty()) << "a list holding more items than it shows has a bar";
    EXPECT_EQ(c.GetTopIndex(), 0);
    dlg.heard.clear();

    run(ZynScript::steps().clickIn(kFixed, bar.lineDown.CenterPoint()));
    EXPECT_EQ(c.GetTopIndex(), 1) << "the down arrow";
    run(ZynScript::steps().clickIn(kFixed, CPoint(bar.track.CenterPoint().x, bar.track.bottom - 2)));
    EXPECT_EQ(c.GetTopIndex(), 1 + rows) << "the track below the thumb";
    run(ZynScript::steps().clickIn(kFixed, bar.lineUp.CenterPoint()));
    EXPECT_EQ(c.GetTopIndex(), rows) << "the up arrow";
    // The thumb dragged to the track's end.
    bar = zynComboListBar(&c);
    const CPoint grab = bar.thumb.CenterPoint();
    run(ZynScript::steps()
            .press(onScreen(c, grab))
            .mouseMove(onScreen(c, CPoint(grab.x, grab.y + 40)), MK_LBUTTON)
            .mouseMove(onScreen(c, CPoint(grab.x, bar.track.bottom + 30)), MK_LBUTTON)
            .release(onScreen(c, CPoint(grab.x, bar.track.bottom + 30))));
    EXPECT_EQ(c.GetTopIndex(), kItems - rows) << "the thumb at the end";
    EXPECT_TRUE(c.GetDroppedState()) << "the bar's clicks keep the list open";
    EXPECT_EQ(c.GetCurSel(), 0) << "a click on the bar chooses nothing";
    EXPECT_TRUE(dlg.heard.empty());
    EXPECT_EQ(::GetCapture(), c.m_hWnd) << "the open list still holds the mouse";

    run(ZynScript::steps().clickIn(kFixed, rowPoint(c, kItems - 1)));
    EXPECT_EQ(c.GetCurSel(), kItems - 1);
    EXPECT_FALSE(c.GetDroppedState());
    using V = std::vector<std::pair<UINT, UINT>>;
    EXPECT_EQ(dlg.heard, (V{{kFixed, CBN_SELCHANGE}, {kFixed, CBN_CLOSEUP}, {kFixed, CBN_SELENDOK}}));
    EXPECT_EQ(::GetCapture(), nullptr);
}

// In a modal dialog, whose loop takes the steps keyed to it, the thumb's drag takes its
// moves from the same steps, and the last item is chosen and kept by OK.
TEST_F(ComboList, TheThumbIsDraggedInAModalDialog) {
    // The points, from the modeless dialog of the same template.
    CComboBox& probe = dlg.combo(kFixed);
    open(kFixed);
    const ZynScrollBarParts bar = zynComboListBar(&probe);
    const int rows = zynComboListRows(&probe);
    CRect box;
    probe.GetWindowRect(&box);
    const CPoint arrow(box.Width() - 6, zynComboClosedHeight(&probe) / 2), grab = bar.thumb.CenterPoint();
    const CPoint end(grab.x, bar.track.bottom + 20);
    const CPoint last = rowPoint(probe, rows - 1);  // the last row shown, once scrolled to the end
    probe.ShowDropDown(FALSE);
    dlg.DestroyWindow();

    ListDialog modal;
    int chosen = -1, top = -1;
    ZynScript::when(kTemplate)
        .clickIn(kFixed, arrow)
        .wait(2000)
        .pressIn(kFixed, grab)
        .mouseMoveIn(kFixed, CPoint(grab.x, grab.y + 30), MK_LBUTTON)
        .mouseMoveIn(kFixed, end, MK_LBUTTON)
        .releaseIn(kFixed, end)
        .command(ListDialog::kLook)
        .wait(2000)
        .clickIn(kFixed, last)
        .ok();
    modal.look = [&] { top = modal.combo(kFixed).GetTopIndex(); };
    modal.chosen = &chosen;
    EXPECT_EQ(modal.DoModal(), IDOK);
    EXPECT_EQ(top, kItems - rows) << "the thumb dragged to the end";
    EXPECT_EQ(chosen, kItems - 1);
    EXPECT_EQ(::GetCapture(), nullptr);
}

// A notch of the wheel scrolls the open list three rows; the closed box's choice stays.
TEST_F(ComboList, TheWheelScrollsTheOpenList) {
    CComboBox& c = dlg.combo(kFixed);
    open(kFixed);
    const CPoint at = rowPoint(c, 2);
    run(ZynScript::steps().wheelIn(kFixed, at, -WHEEL_DELTA).wheelIn(kFixed, at, -WHEEL_DELTA));
    EXPECT_EQ(c.GetTopIndex(), 6);
    run(ZynScript::steps().wheelIn(kFixed, at, WHEEL_DELTA));
    EXPECT_EQ(c.GetTopIndex(), 3);
    run(ZynScript::steps().wheelIn(kFixed, at, -20 * WHEEL_DELTA));
    EXPECT_EQ(c.GetTopIndex(), kItems - zynComboListRows(&c));
    EXPECT_EQ(c.GetCurSel(), 0);
    EXPECT_TRUE(c.GetDroppedState());
    run(ZynScript::steps().clickIn(kFixed, rowPoint(c, kItems - 2)));
    EXPECT_EQ(c.GetCurSel(), kItems - 2);
}

// Home, End, PgUp and PgDn move the choice of a fixed field closed and open, and of an edit
// field's open list; the list keeps the choice in view. Closed, an edit field's Home and End
// are its caret's.
TEST_F(ComboList, PageKeysMoveTheChoiceAndKeepItInView) {
    CComboBox& c = dlg.combo(kFixed);
    const int rows = zynComboListRows(&c);
    run(ZynScript::steps().clickIn(kNext, CPoint(4, 4)));
    dlg.GotoDlgCtrl(&c);
    run(ZynScript::steps().key(VK_END));
    EXPECT_EQ(c.GetCurSel(), kItems - 1) << "End, closed";
    run(ZynScript::steps().key(VK_HOME));
    EXPECT_EQ(c.GetCurSel(), 0) << "Home, closed";
    run(ZynScript::steps().key(VK_NEXT));
    EXPECT_EQ(c.GetCurSel(), rows - 1) << "PgDn to the last row shown";
    run(ZynScript::steps().key(VK_NEXT));
    EXPECT_EQ(c.GetCurSel(), 2 * rows - 2) << "PgDn a page on";
    run(ZynScript::steps().key(VK_PRIOR));
    EXPECT_EQ(c.GetCurSel(), rows - 1) << "PgUp to the first row shown";
    run(ZynScript::steps().key(VK_F4).key(VK_END));
    EXPECT_EQ(c.GetCurSel(), kItems - 1) << "End, open";
    EXPECT_EQ(c.GetTopIndex(), kItems - rows) << "the choice in view";
    run(ZynScript::steps().key(VK_HOME));
    EXPECT_EQ(c.GetTopIndex(), 0);
    run(ZynScript::steps().key(VK_DOWN, ZYN_ALT));
    EXPECT_FALSE(c.GetDroppedState());
    // Down past the last row shown scrolls.
    run(ZynScript::steps().key(VK_F4));
    for (int i = 0; i < rows; ++i) run(ZynScript::steps().key(VK_DOWN));
    EXPECT_EQ(c.GetCurSel(), rows);
    EXPECT_EQ(c.GetTopIndex(), 1);
    run(ZynScript::steps().key(VK_RETURN));

    CComboBox& e = dlg.combo(kEdit);
    dlg.GotoDlgCtrl(&e);
    run(ZynScript::steps().chars(u"ab").key(VK_HOME).chars(u"x"));
    CString text;
    e.GetWindowText(text);
    EXPECT_EQ(text, u"xab") << "Home, closed, is the caret's";
    EXPECT_EQ(e.GetCurSel(), -1);
    run(ZynScript::steps().key(VK_F4).key(VK_END));
    EXPECT_EQ(e.GetCurSel(), kItems - 1) << "End in an open list";
    run(ZynScript::steps().key(VK_PRIOR).key(VK_RETURN));
    e.GetWindowText(text);
    EXPECT_EQ(e.GetCurSel(), kItems - zynComboListRows(&e));
    EXPECT_EQ(text, itemName(kItems - zynComboListRows(&e)));
}

// Escape after the keys moved the choice closes the list with the choice and text it opened
// with, and the parent hears the choice put back; Tab takes the marked item and moves on.
TEST_F(ComboList, EscapePutsBackTheChoiceAndTabTakesIt) {
    using V = std::vector<std::pair<UINT, UINT>>;
    CComboBox& c = dlg.combo(kFixed);
    dlg.GotoDlgCtrl(&c);
    c.SetCurSel(4);
    dlg.heard.clear();
    run(ZynScript::steps().key(VK_F4).key(VK_DOWN).key(VK_DOWN).key(VK_ESCAPE));
    EXPECT_EQ(c.GetCurSel(), 4);
    EXPECT_FALSE(c.GetDroppedState());
    EXPECT_EQ(dlg.heard, (V{{kFixed, CBN_DROPDOWN}, {kFixed, CBN_SELCHANGE}, {kFixed, CBN_SELCHANGE}, {kFixed, CBN_SELCHANGE},
                            {kFixed, CBN_CLOSEUP}, {kFixed, CBN_SELENDCANCEL}}));
    EXPECT_TRUE(dlg.IsWindowVisible()) << "Escape closed the list, not the dialog";

    // An edit field gets back the text typed before the list opened.
    CComboBox& e = dlg.combo(kEdit);
    dlg.GotoDlgCtrl(&e);
    run(ZynScript::steps().chars(u"bold").key(VK_F4).key(VK_DOWN).key(VK_DOWN).key(VK_ESCAPE));
    CString text;
    e.GetWindowText(text);
    EXPECT_EQ(text, u"bold");
    EXPECT_EQ(e.GetCurSel(), -1);

    // Tab: the marked item chosen, the focus on the next control.
    dlg.GotoDlgCtrl(&c);
    dlg.heard.clear();
    run(ZynScript::steps().key(VK_F4).key(VK_DOWN).key(VK_TAB));
    EXPECT_EQ(c.GetCurSel(), 5);
    EXPECT_FALSE(c.GetDroppedState());
    EXPECT_EQ(CWnd::GetFocus(), dlg.GetDlgItem(kNext));
    EXPECT_EQ(dlg.heard, (V{{kFixed, CBN_DROPDOWN}, {kFixed, CBN_SELCHANGE}, {kFixed, CBN_CLOSEUP}, {kFixed, CBN_SELENDOK}}));
    CString next;
    dlg.GetDlgItemText(kNext, next);
    EXPECT_EQ(next, u"") << "the Tab typed nothing";
}

// The row the mouse moves over is marked (drawn highlighted, the choice left as it is); Enter
// chooses it, and the keys move on from it.
TEST_F(ComboList, TheRowUnderTheMouseIsMarkedAndChosenByEnter) {
    using V = std::vector<std::pair<UINT, UINT>>;
    CComboBox& c = dlg.combo(kFixed);
    open(kFixed);
    dlg.heard.clear();
    run(ZynScript::steps().mouseMoveIn(kFixed, rowPoint(c, 3)));
    EXPECT_EQ(zynComboMarkedItem(&c), 3);
    EXPECT_EQ(c.GetCurSel(), 0);
    EXPECT_TRUE(dlg.heard.empty());
    CRect box, dialog;
    c.GetWindowRect(&box);
    dlg.GetWindowRect(&dialog);
    const ZynRaster picture = zynRenderWindowPicture(&dlg);
    const CRect list = zynComboListRect(&c);
    auto rowColour = [&](int i) {
        const CPoint p = rowPoint(c, i);
        return picture.pixel(box.left - dialog.left + list.left + 3, box.top - dialog.top + p.y);
    };
    EXPECT_EQ(rowColour(3), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(rowColour(0), GetSysColor(COLOR_WINDOW));
    run(ZynScript::steps().key(VK_RETURN));
    EXPECT_EQ(c.GetCurSel(), 3);
    EXPECT_FALSE(c.GetDroppedState());
    EXPECT_EQ(dlg.heard, (V{{kFixed, CBN_SELCHANGE}, {kFixed, CBN_CLOSEUP}, {kFixed, CBN_SELENDOK}}));

    open(kFixed);
    run(ZynScript::steps().mouseMoveIn(kFixed, rowPoint(c, 6)).key(VK_DOWN));
    EXPECT_EQ(c.GetCurSel(), 7) << "Down from the row marked";
    run(ZynScript::steps().mouseMoveIn(kFixed, rowPoint(c, 1)).key(VK_ESCAPE));
    EXPECT_EQ(c.GetCurSel(), 3) << "Escape: the choice the list opened with";
}

TEST_F(ComboList, TheTopIndexIsAnsweredAndSet) {
    CComboBox& c = dlg.combo(kFixed);
    const int rows = zynComboListRows(&c);
    EXPECT_EQ(c.GetTopIndex(), 0);
    EXPECT_EQ(c.SetTopIndex(5), CB_OKAY);
    EXPECT_EQ(c.GetTopIndex(), 5);
    EXPECT_EQ(c.SetTopIndex(kItems), CB_ERR);
    EXPECT_EQ(c.SetTopIndex(kItems - 1), CB_OKAY);
    EXPECT_EQ(c.GetTopIndex(), kItems - rows) << "the last page at most";
    // Opening shows the choice at the top when it lies outside the rows shown.
    c.SetTopIndex(0);
    c.SetCurSel(20);
    c.ShowDropDown(TRUE);
    EXPECT_EQ(c.GetTopIndex(), std::min(20, kItems - rows));
    c.ShowDropDown(FALSE);
    c.ResetContent();
    EXPECT_EQ(c.GetTopIndex(), 0);
}

// The list reaching past the dialog's bottom is drawn whole: the picture grows to hold it,
// its rows and bar drawn there, and a click at its last row chooses that item. At the
// screen's bottom it opens above its field, drawn and clicked there.
TEST_F(ComboList, TheListIsDrawnWholeBelowOrAboveAndEveryRowTakesItsClick) {
    CComboBox& c = dlg.combo(kFixed);
    for (bool atScreenBottom : {false, true}) {
        SCOPED_TRACE(atScreenBottom ? "above" : "below");
        CRect dialog;
        dlg.GetWindowRect(&dialog);
        if (atScreenBottom) dlg.SetWindowPos(nullptr, 300, GetSystemMetrics(SM_CYSCREEN) - dialog.Height(), 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        dlg.GetWindowRect(&dialog);
        c.SetCurSel(3);
        open(kFixed);
        CRect box;
        c.GetWindowRect(&box);
        CRect list = zynComboListRect(&c);
        list.OffsetRect(box.left, box.top);
        if (atScreenBottom) {
            EXPECT_LT(list.bottom, box.top + zynComboClosedHeight(&c)) << "above the field";
            EXPECT_LT(list.top, dialog.top) << "past the dialog's top";
        } else {
            EXPECT_EQ(list.top, box.top + zynComboClosedHeight(&c)) << "below the field";
            EXPECT_GT(list.bottom, dialog.bottom) << "past the dialog's bottom";
        }
        CRect whole;
        whole.UnionRect(dialog, list);
        const ZynRaster picture = zynRenderWindowPicture(&dlg);
        ASSERT_EQ(picture.width(), whole.Width());
        ASSERT_EQ(picture.height(), whole.Height());
        // Each row shown: the window's colour at its right end (the choice highlighted), ink
        // of its text at its left.
        const int rows = zynComboListRows(&c), h = c.GetItemHeight(0);
        const ZynScrollBarParts bar = zynComboListBar(&c);
        for (int i = 0; i < rows; ++i) {
            const CPoint mid = onScreen(c, rowPoint(c, i)) - whole.TopLeft();
            const int right = box.left + bar.bar.left - whole.left - 3;
            EXPECT_EQ(picture.pixel(right, mid.y), GetSysColor(i == c.GetCurSel() ? COLOR_HIGHLIGHT : COLOR_WINDOW)) << "row " << i;
            int ink = 0;
            for (int y = mid.y - h / 2 + 1; y < mid.y + h / 2; ++y)
                for (int x = box.left - whole.left + 3; x < box.left - whole.left + 40; ++x)
                    if (picture.pixel(x, y) != GetSysColor(COLOR_WINDOW) && picture.pixel(x, y) != GetSysColor(COLOR_HIGHLIGHT)) ++ink;
            EXPECT_GT(ink, 5) << "row " << i;
        }
        // The bar's arrows and thumb in the face colour, its track lighter.
        CRect thumb = bar.thumb;
        thumb.OffsetRect(box.left - whole.left, box.top - whole.top);
        EXPECT_EQ(picture.pixel(thumb.CenterPoint().x, thumb.CenterPoint().y), GetSysColor(COLOR_3DFACE));
        CRect down = bar.lineDown;
        down.OffsetRect(box.left - whole.left, box.top - whole.top);
        EXPECT_EQ(picture.pixel(down.left + 3, down.top + 3), GetSysColor(COLOR_3DFACE));
        // The row farthest from the field, outside the dialog, takes its click.
        const int farthest = atScreenBottom ? 0 : rows - 1;
        const CPoint far = onScreen(c, rowPoint(c, farthest));
        EXPECT_FALSE(dialog.PtInRect(far));
        run(ZynScript::steps().clickAt(far));
        EXPECT_EQ(c.GetCurSel(), farthest);
        EXPECT_FALSE(c.GetDroppedState());
        // Closed, the picture is the dialog's again.
        const ZynRaster shut = zynRenderWindowPicture(&dlg);
        EXPECT_EQ(shut.width(), dialog.Width());
        EXPECT_EQ(shut.height(), dialog.Height());
    }
}

}  // namespace
