// An editable combo box's open list left with Tab or Shift+Tab keeps the item chosen and types
// no tab into the field; no one-line field takes a tab by any key, a multi-line box does. A
// wide list of a box near the screen's right edge moves left to stay on the screen, drawn and
// clicked where it shows.
#include "platform/windows/ComboBoxCtrl.h"
#include "platform/windows/ButtonCtrl.h"
#include "platform/windows/Dialog.h"
#include "platform/windows/EditCtrl.h"
#include "platform/windows/PaintDC.h"
#include "platform/windows/ProcessState.h"
#include "platform/windows/Raster.h"
#include "platform/windows/Resources.h"
#include "platform/windows/Script.h"
#include "platform/windows/Services.h"
#include "platform/windows/WindowRecord.h"

#include "support/DialogItems.h"
#include "support/PersonSteps.h"
#include "support/TestPrint.h"
#include "support/ScriptSteps.h"

#include <gtest/gtest.h>

namespace {

using zyntest::dialogItem;

constexpr UINT kTemplate = 2462;
constexpr UINT kBefore = 10, kBox = 11, kAfter = 12, kNotes = 13;

void addTabDialog() {
    ZynDialogTemplate t;
    t.id = kTemplate;
    t.caption = u"tabs";
    t.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME;
    t.rect = CRect(0, 0, 200, 100);
    // The box at the dialog's right, as far as it can be from the dialog's left edge.
    t.items.push_back(dialogItem(kBefore, u"Edit", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, CRect(5, 5, 95, 17)));
    t.items.push_back(dialogItem(kBox, u"ComboBox", CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP, CRect(105, 5, 195, 70)));
    t.items.push_back(dialogItem(kAfter, u"Edit", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, CRect(5, 22, 95, 34)));
    t.items.push_back(dialogItem(kNotes, u"Edit", WS_BORDER | WS_TABSTOP | ES_MULTILINE | ES_WANTRETURN, CRect(5, 40, 95, 75)));
    t.items.push_back(dialogItem(IDOK, u"Button", BS_DEFPUSHBUTTON | WS_TABSTOP, CRect(145, 80, 195, 94), u"OK"));
    ZynResources::addDialog(t);
}

class ComboTab : public ::testing::Test {
protected:
    void SetUp() override {
        ZynProcessState::resetAll();
        addTabDialog();
        ASSERT_TRUE(dlg.Create(kTemplate));
        dlg.ShowWindow(SW_SHOW);
        for (const char16_t* item : {u"serif", u"sans-serif", u"monospace"}) box().AddString(item);
        dlg.SetDlgItemText(kBefore, u"before");
        dlg.SetDlgItemText(kAfter, u"after");
    }
    void TearDown() override {
        EXPECT_TRUE(ZynScript::unapplied().IsEmpty()) << ZynScript::unapplied()[0].toUtf8();
        if (::IsWindow(dlg.m_hWnd)) dlg.DestroyWindow();
        ZynProcessState::resetAll();
    }
    CComboBox& box() { return *static_cast<CComboBox*>(dlg.GetDlgItem(kBox)); }
    CString text(UINT id) {
        CString t;
        dlg.GetDlgItemText(static_cast<int>(id), t);
        return t;
    }
    CDialog dlg;
};

TEST_F(ComboTab, TabAndShiftTabTakeTheItemAndTypeNoTab) {
    for (bool back : {false, true}) {
        SCOPED_TRACE(back ? "Shift+Tab" : "Tab");
        box().SetWindowText(u"");
        box().SetCurSel(-1);
        auto steps = ZynScript::steps();
        zyntest::tabOutOfList(steps, kBox, 2, back);
        zyntest::runSteps(&dlg);
        EXPECT_EQ(text(kBox), u"sans-serif");
        EXPECT_EQ(box().GetCurSel(), 1);
        EXPECT_FALSE(box().GetDroppedState());
        EXPECT_EQ(CWnd::GetFocus(), dlg.GetDlgItem(back ? kBefore : kAfter));
        EXPECT_EQ(text(kBefore), u"before");
        EXPECT_EQ(text(kAfter), u"after");
    }
}

// Tab characters sent as typed: refused by one-line fields, kept by a multi-line box.
TEST_F(ComboTab, OnlyAMultiLineBoxTakesATabCharacter) {
    for (UINT id : {kBefore, kBox, kNotes}) {
        SCOPED_TRACE(id);
        dlg.SetDlgItemText(static_cast<int>(id), u"");
        auto steps = ZynScript::steps();
        steps.clickIn(id, CPoint(4, 4)).chars(u"a\tb");
        zyntest::runSteps(&dlg);
        EXPECT_EQ(text(id), id == kNotes ? u"a\tb" : u"ab");
    }
}

// The box's list as wide as 300 pixels, the dialog moved so that the box stands near the
// screen's right edge: the list ends at the edge, and its rows take their clicks there.
TEST_F(ComboTab, AWideListNearTheScreensRightEdgeMovesLeft) {
    box().SetDroppedWidth(300);
    const CRect& screen = ZynWindows::workArea();
    CRect field;
    box().GetWindowRect(&field);
    for (int room : {400, 200}) {
        SCOPED_TRACE(room);
        CRect at;
        dlg.GetWindowRect(&at);
        dlg.SetWindowPos(nullptr, at.left + (screen.right - room) - field.left, at.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        box().GetWindowRect(&field);
        auto steps = ZynScript::steps();
        steps.clickIn(kBox, CPoint(4, 4)).key(VK_F4);
        zyntest::runSteps(&dlg);
        ASSERT_TRUE(box().GetDroppedState());
        CRect list = zynComboListRect(&box());
        EXPECT_EQ(list.Width(), 300);
        list.OffsetRect(field.left, field.top);
        if (room >= 300) EXPECT_EQ(list.left, field.left) << "under the field where it fits";
        else EXPECT_EQ(list.right, screen.right) << "ends at the screen's edge";
        // The picture holds the list where it shows: it grows the dialog's picture no further
        // than the screen.
        const ZynRaster picture = zynRenderWindowPicture(&dlg);
        CRect dialog;
        dlg.GetWindowRect(&dialog);
        CRect whole;
        whole.UnionRect(dialog, list);
        EXPECT_EQ(picture.width(), whole.Width());
        EXPECT_LE(whole.right, screen.right);
        // A click on the last row, at the list's left end, takes its item.
        const int h = box().GetItemHeight(0);
        CPoint last(list.left + 5, list.top + 1 + 2 * h + h / 2);
        auto click = ZynScript::steps();
        click.clickAt(last);
        zyntest::runSteps(&dlg);
        EXPECT_EQ(text(kBox), u"monospace");
        EXPECT_FALSE(box().GetDroppedState());
        box().SetCurSel(-1);
    }
}

}  // namespace
