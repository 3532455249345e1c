// Input as a person gives it to dialogs, through the script: clicks by screen point that
// pass through labels and group boxes to the controls beneath, Tab, Shift+Tab and the arrow
// keys moving the focus in property pages and radio groups, the drag loop every tracker
// runs, and the combo box's extended user interface.
#include "platform/windows/ButtonCtrl.h"
#include "platform/windows/ComboBoxCtrl.h"
#include "platform/windows/Dialog.h"
#include "platform/windows/PropertySheet.h"
#include "platform/windows/Script.h"
#include "platform/windows/StaticCtrl.h"
#include "platform/windows/WindowRecord.h"

#include "support/DialogItems.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using zyntest::dialogItem;

// Records the notifications of its controls; command kProbe records the focused control.
class RecordingDialog : public CDialog {
public:
    // The script sends this id as a command between other steps, so the focus is read at that
    // exact point in the sequence. It must not equal a control id in these dialogs, because
    // OnCommand swallows it.
    static constexpr UINT kProbe = 40001;
    explicit RecordingDialog(UINT id) : CDialog(id) {}
    std::vector<std::pair<UINT, UINT>> notes;  // (control, code)
    std::vector<int> focus;
    // The radio button, 102 or 101, that was checked when IDCANCEL arrived, or 0 for neither. It
    // is kept here because the controls can no longer be asked once DoModal has returned.
    UINT checked = 0;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        if (LOWORD(wParam) == kProbe) {
            CWnd* f = CWnd::GetFocus();
            // Having no focused window is recorded as 0, so a lost focus shows up as a mismatch in
            // the expected list instead of a null dereference.
            focus.push_back(f ? f->GetDlgCtrlID() : 0);
            return TRUE;
        }
        // A control's notification carries its window in lParam, while a plain command has zero
        // there. Leaving out IDCANCEL keeps the closing step from appearing among the notes.
        if (lParam && LOWORD(wParam) != IDCANCEL) notes.emplace_back(LOWORD(wParam), HIWORD(wParam));
        // This has to run before the base class handles IDCANCEL and ends the dialog, while the
        // buttons can still be queried.
        if (LOWORD(wParam) == IDCANCEL) checked = IsDlgButtonChecked(102) == BST_CHECKED ? 102 : IsDlgButtonChecked(101) == BST_CHECKED ? 101 : 0;
        return CDialog::OnCommand(wParam, lParam);
    }
};

// Dialog 2201: two radio buttons inside a group box declared before them (so lying over
// them), a push button under a plain label, and one under a label that notifies.
void addRoutingDialog() {
    ZynDialogTemplate t;
    t.id = 2201;
    t.caption = u"routing";
    t.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME;
    t.rect = CRect(0, 0, 140, 130);
    t.items.push_back(dialogItem(100, u"Button", BS_GROUPBOX, CRect(5, 5, 125, 60), u"group"));
    t.items.push_back(dialogItem(101, u"Button", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, CRect(10, 15, 100, 25), u"one"));
    t.items.push_back(dialogItem(102, u"Button", BS_AUTORADIOBUTTON, CRect(10, 35, 100, 45), u"two"));
    // WS_GROUP here closes the radio group opened by 101, so the group is just 101 and 102. The
    // label spans y 65 to 90 and so covers the whole of button 201 at 70 to 85.
    t.items.push_back(dialogItem(200, u"Static", SS_LEFT | WS_GROUP, CRect(5, 65, 125, 90), u"label"));
    t.items.push_back(dialogItem(201, u"Button", WS_TABSTOP, CRect(10, 70, 60, 85), u"under"));
    // This label also covers the button declared after it, but SS_NOTIFY makes it take clicks
    // itself instead of letting them through.
    t.items.push_back(dialogItem(300, u"Static", SS_NOTIFY, CRect(5, 95, 125, 120), u"link"));
    t.items.push_back(dialogItem(301, u"Button", WS_TABSTOP, CRect(10, 100, 60, 115), u"hidden"));
    ZynResources::addDialog(t);
}

TEST(MouseRouting, ClicksByScreenPointPassThroughLabelsAndGroupBoxes) {
    addRoutingDialog();
    struct {
        const char* name;
        // This control supplies the screen point and need not be the one that hears the click: the
        // last case aims at 301 and expects 300 to answer.
        UINT clicked;  // the control under the point
        std::pair<UINT, UINT> heard;
        UINT checked;
    } cases[] = {
        {"radio button inside a group box", 102, {102, BN_CLICKED}, 102},
        {"button under a plain label", 201, {201, BN_CLICKED}, 0},
        {"label that notifies", 301, {300, STN_CLICKED}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new dialog for each case keeps the check set on 102 in the first case from showing in
        // the later ones, which expect 0.
        RecordingDialog dlg(2201);
        // The steps are queued first because DoModal consumes them and returns only when the
        // dialog ends. The closing cancel is also what makes OnCommand fill in the checked field.
        ZynScript::when(2201u).clickIn(c.clicked, CPoint(4, 4)).cancel();
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        // Stops the test here if nothing was heard, since front() on an empty vector is undefined.
        ASSERT_FALSE(dlg.notes.empty());
        EXPECT_EQ(dlg.notes.front(), c.heard);
        EXPECT_EQ(dlg.checked, c.checked);
        EXPECT_TRUE(ZynScript::unapplied().IsEmpty());
        ZynScript::clear();
    }
}

TEST(MouseRouting, HitTestsOfLabelsAndGroupBoxes) {
    CWnd top;
    // A borderless popup at the origin makes the children's client coordinates equal to screen
    // coordinates, which the literal points at the end of this test rely on.
    ASSERT_TRUE(top.CreateEx(0, u"ZynWnd", u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 200), nullptr, 0));
    CStatic plain, notifying;
    CButton group, push;
    ASSERT_TRUE(plain.Create(u"a", WS_VISIBLE, CRect(0, 0, 50, 50), &top, 1));
    ASSERT_TRUE(notifying.Create(u"b", WS_VISIBLE | SS_NOTIFY, CRect(50, 0, 100, 50), &top, 2));
    ASSERT_TRUE(group.Create(u"c", WS_VISIBLE | BS_GROUPBOX, CRect(100, 0, 150, 50), &top, 3));
    ASSERT_TRUE(push.Create(u"d", WS_VISIBLE, CRect(150, 0, 200, 50), &top, 4));
    struct {
        CWnd* wnd;
        LRESULT hit;
    } cases[] = {{&plain, HTTRANSPARENT}, {&notifying, HTCLIENT}, {&group, HTTRANSPARENT}, {&push, HTCLIENT}};
    for (const auto& c : cases) {
        CRect r;
        // WM_NCHITTEST takes its point in screen coordinates, so the centre comes from the window
        // rectangle and not the client one.
        c.wnd->GetWindowRect(&r);
        EXPECT_EQ(c.wnd->SendMessage(WM_NCHITTEST, 0, zynPointToLParam(r.CenterPoint())), c.hit) << c.wnd->GetDlgCtrlID();
    }
    // Nothing beneath the plain label but the window itself.
    EXPECT_EQ(CWnd::WindowFromPoint(CPoint(25, 25)), &top);
    EXPECT_EQ(CWnd::WindowFromPoint(CPoint(75, 25)), &notifying);
}

// A page 2301 of a sheet: an edit, a group of three radio buttons, another edit.
void addKeysPage() {
    ZynDialogTemplate t;
    t.id = 2301;
    t.caption = u"keys";
    t.style = WS_CHILD | DS_CONTROL;
    t.rect = CRect(0, 0, 150, 100);
    t.items.push_back(dialogItem(10, u"Edit", WS_TABSTOP | WS_BORDER, CRect(5, 5, 100, 17)));
    // WS_GROUP on 11 and again on edit 14 bounds the radio group to 11, 12 and 13. Only 11 starts
    // as a tab stop.
    t.items.push_back(dialogItem(11, u"Button", BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP, CRect(5, 20, 100, 30), u"one"));
    t.items.push_back(dialogItem(12, u"Button", BS_AUTORADIOBUTTON, CRect(5, 32, 100, 42), u"two"));
    t.items.push_back(dialogItem(13, u"Button", BS_AUTORADIOBUTTON, CRect(5, 44, 100, 54), u"three"));
    t.items.push_back(dialogItem(14, u"Edit", WS_TABSTOP | WS_BORDER | WS_GROUP, CRect(5, 60, 100, 72)));
    ZynResources::addDialog(t);
}

// Probes are taken on the sheet because the focus may be in the page or on the sheet's own tabs
// and buttons. GetFocus finds it in either place.
class ProbedSheet : public CPropertySheet {
public:
    ProbedSheet() : CPropertySheet(u"sheet") {}
    std::vector<int> focus;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        if (LOWORD(wParam) == RecordingDialog::kProbe) {
            CWnd* f = CWnd::GetFocus();
            focus.push_back(f ? f->GetDlgCtrlID() : 0);
            return TRUE;
        }
        return CPropertySheet::OnCommand(wParam, lParam);
    }
};

TEST(DialogKeys, TabShiftTabAndArrowsMoveTheFocusInsideAPropertyPage) {
    addKeysPage();
    CPropertyPage page(2301);
    ProbedSheet sheet;
    sheet.AddPage(&page);
    const UINT probe = RecordingDialog::kProbe;
    ZynScript::steps()
        .command(probe)                       // the page's first control
        .key(VK_TAB).command(probe)           // into the radio group
        .key(VK_DOWN).command(probe)          // the next radio button, now checked
        .key(VK_DOWN).command(probe)
        .key(VK_UP).command(probe)
        .key(VK_TAB).command(probe)           // the group is one stop
        .key(VK_TAB, ZYN_SHIFT).command(probe)  // back to the group's checked button
        .key(VK_TAB, ZYN_SHIFT).command(probe)
        .key(VK_TAB).key(VK_TAB).key(VK_TAB).command(probe)  // out of the page: the tabs
        .key(VK_TAB).command(probe)           // OK
        .cancel();
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    // One entry per probe. The three Tabs in a row go from 10 to 12, to 14 and then to the tab
    // control, and only the last of these is probed.
    EXPECT_EQ(sheet.focus, (std::vector<int>{10, 11, 12, 13, 12, 14, 12, 10, static_cast<int>(AFX_IDC_TAB_CONTROL), IDOK}));
    EXPECT_TRUE(ZynScript::unapplied().IsEmpty());
    ZynScript::clear();
}

TEST(DialogKeys, TabbingIntoARadioGroupLandsOnItsCheckedButton) {
    addRoutingDialog();
    struct Checking : RecordingDialog {
        using RecordingDialog::RecordingDialog;
        BOOL OnInitDialog() override {
            RecordingDialog::OnInitDialog();
            // Button 102 has no WS_TABSTOP in the template while 101 has, so landing on 102 shows
            // that the check decides and not the template's style.
            CheckRadioButton(101, 102, 102);
            // Starting on the last control makes Tab wrap round to the radio group, and Shift+Tab
            // wrap back to 301.
            GotoDlgCtrl(GetDlgItem(301));
            // FALSE keeps the focus just set; TRUE would let the dialog put it on its first
            // control.
            return FALSE;
        }
    } dlg(2201);
    const UINT probe = RecordingDialog::kProbe;
    ZynScript::when(2201u).key(VK_TAB).command(probe).key(VK_TAB, ZYN_SHIFT).command(probe).cancel();
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.focus, (std::vector<int>{102, 301}));
    ZynScript::clear();
}

// The drag loop every tracker runs.
TEST(DragLoop, EndsByReleaseCancelOrAsOnALossOfCapture) {
    CWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, u"ZynWnd", u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 200), nullptr, 0));
    using End = ZynScript::DragEnd;
    struct {
        const char* name;
        void (*script)();
        End end;
        // How often the callback runs. A release counts as a step, so move plus release gives 2,
        // while Escape and the right button end the loop without being reported.
        int mouseSteps;
    } cases[] = {
        {"release", [] { ZynScript::steps().mouseMove(CPoint(10, 10), MK_LBUTTON).release(CPoint(20, 20)); }, End::Released, 2},
        {"escape", [] { ZynScript::steps().mouseMove(CPoint(10, 10), MK_LBUTTON).key(VK_ESCAPE); }, End::Cancelled, 1},
        {"right button", [] { ZynScript::steps().mouseMove(CPoint(10, 10), MK_LBUTTON).rightClickAt(CPoint(10, 10)); }, End::Cancelled, 1},
        {"script runs out", [] { ZynScript::steps().mouseMove(CPoint(10, 10), MK_LBUTTON); }, End::CaptureLost, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        wnd.SetFocus();
        c.script();
        int steps = 0;
        wnd.SetCapture();
        EXPECT_EQ(ZynScript::runDrag(&wnd, [&](const MSG&) { ++steps; }), c.end);
        ReleaseCapture();
        EXPECT_EQ(steps, c.mouseSteps);
        // Leftover steps are dropped and pending messages pumped so that the next case starts with
        // nothing from this one.
        ZynScript::clear();
        AfxPumpMessages();
    }
    // Capture taken by another window ends it too.
    CWnd other;
    ASSERT_TRUE(other.CreateEx(0, u"ZynWnd", u"", WS_POPUP | WS_VISIBLE, CRect(300, 0, 310, 10), nullptr, 0));
    // The first move's callback hands the capture to the other window, so the loop stops before it
    // reaches the release; otherwise the result would be Released.
    ZynScript::steps().mouseMove(CPoint(10, 10), MK_LBUTTON).mouseMove(CPoint(12, 12), MK_LBUTTON).release(CPoint(12, 12));
    wnd.SetCapture();
    EXPECT_EQ(ZynScript::runDrag(&wnd, [&](const MSG&) { other.SetCapture(); }), End::CaptureLost);
    ReleaseCapture();
    ZynScript::clear();
}

TEST(ComboBox, TheExtendedUserInterfaceIsKeptAndDownThenOpensTheList) {
    CWnd top;
    ASSERT_TRUE(top.CreateEx(0, u"ZynWnd", u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 200), nullptr, 0));
    for (bool extended : {false, true}) {
        SCOPED_TRACE(extended ? "extended" : "standard");
        CComboBox combo;
        ASSERT_TRUE(combo.Create(WS_VISIBLE | CBS_DROPDOWNLIST, CRect(0, 0, 100, 100), &top, 5));
        combo.AddString(u"a");
        combo.AddString(u"b");
        combo.SetCurSel(0);
        EXPECT_FALSE(combo.GetExtendedUI());
        EXPECT_EQ(combo.SetExtendedUI(extended), CB_OKAY);
        EXPECT_EQ(combo.GetExtendedUI() != FALSE, extended);
        combo.SendMessage(WM_KEYDOWN, VK_DOWN);
        EXPECT_EQ(combo.GetDroppedState() != FALSE, extended);
        // In the standard interface Down moves the selection from 0 to 1 with the list closed. In
        // the extended one the same key opens the list and leaves entry 0 selected.
        EXPECT_EQ(combo.GetCurSel(), extended ? 0 : 1);
        combo.DestroyWindow();
    }
}

}  // namespace
