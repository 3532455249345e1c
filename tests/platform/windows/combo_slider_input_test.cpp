// Combo boxes and sliders driven by the mouse and the keys as a person drives them: a press in
// a combo's field focuses it and places the caret, a press on its arrow (F4, Alt+Down) opens
// its list, a click on an item chooses it, a click elsewhere or Escape closes it unchanged,
// and the closed box leaves the place of its list to the controls below it; a press on a
// slider's channel moves it a page toward the press, a drag of its thumb follows the mouse.
// The same in a modal and in a modeless dialog, and the open list as drawn.
#include "platform/windows/ButtonCtrl.h"
#include "platform/windows/ComboBoxCtrl.h"
#include "platform/windows/CommonControls.h"
#include "platform/windows/Dialog.h"
#include "platform/windows/EditCtrl.h"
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

ZynRaster zynRenderWindowPicture(CWnd* wnd);

namespace {

using zyntest::dialogItem;

constexpr UINT kTemplate = 2451;
constexpr UINT kCombo = 10;    // an edit field with a list
constexpr UINT kBelow = 11;    // an edit under the combo's field, where its list drops
constexpr UINT kButton = 12;   // a button there too
constexpr UINT kFixed = 13;    // a fixed field with a list

// Dialog 2451: a combo box whose template height reaches over an edit and a button below
// its field, and a fixed combo box beside it.
void addComboDialog() {
    ZynDialogTemplate t;
    t.id = kTemplate;
    t.caption = u"combo";
    t.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME;
    t.rect = CRect(0, 0, 200, 120);
    t.items.push_back(dialogItem(kCombo, u"ComboBox", CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP, CRect(5, 5, 95, 90)));
    t.items.push_back(dialogItem(kBelow, u"Edit", WS_BORDER | WS_TABSTOP, CRect(5, 25, 95, 37)));
    t.items.push_back(dialogItem(kButton, u"Button", WS_TABSTOP, CRect(5, 42, 60, 56), u"under"));
    t.items.push_back(dialogItem(kFixed, u"ComboBox", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, CRect(105, 5, 195, 90)));
    t.items.push_back(dialogItem(IDOK, u"Button", BS_DEFPUSHBUTTON | WS_TABSTOP, CRect(105, 100, 145, 114), u"OK"));
    t.items.push_back(dialogItem(IDCANCEL, u"Button", WS_TABSTOP, CRect(150, 100, 195, 114), u"Cancel"));
    ZynResources::addDialog(t);
}

const char16_t* const kColours[] = {u"赤", u"緑", u"青", u"黄"};

// Fills both combos and records what its controls tell it; command kProbe records which
// control has the focus, kState the combos' state.
class ComboDialog : public CDialog {
public:
    static constexpr UINT kProbe = 40001;
    ComboDialog() : CDialog(kTemplate) {}
    std::vector<std::pair<UINT, UINT>> heard;  // (control, code) of the combos and the button
    std::vector<int> focus;
    CString text, below;
    int chosen = -1;
    int fixedChosen = -1;
    bool dropped = false;

    CComboBox& combo(UINT id) { return *static_cast<CComboBox*>(GetDlgItem(static_cast<int>(id))); }
    void note() {
        combo(kCombo).GetWindowText(text);
        GetDlgItem(kBelow)->GetWindowText(below);
        chosen = combo(kCombo).GetCurSel();
        fixedChosen = combo(kFixed).GetCurSel();
        dropped = combo(kCombo).GetDroppedState() || combo(kFixed).GetDroppedState();
    }

protected:
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        for (UINT id : {kCombo, kFixed})
            for (const char16_t* c : kColours) combo(id).AddString(c);
        combo(kFixed).SetCurSel(0);
        return TRUE;
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        const UINT id = LOWORD(wParam), code = HIWORD(wParam);
        if (id == kProbe) {
            CWnd* f = CWnd::GetFocus();
            focus.push_back(f ? f->GetDlgCtrlID() : 0);
            return TRUE;
        }
        if (id == IDOK || id == IDCANCEL) note();
        if (lParam && (id == kCombo || id == kFixed || id == kButton) && code != CBN_SETFOCUS && code != CBN_KILLFOCUS &&
            code != CBN_EDITUPDATE)
            heard.emplace_back(id, code);
        return CDialog::OnCommand(wParam, lParam);
    }
};

// Points of a combo box in its client coordinates: its field, its arrow, an item of its list.
struct ComboPoints {
    CPoint field, arrow;
    std::vector<CPoint> items;
};

ComboPoints pointsOf(CComboBox& combo) {
    // The box has no border: its client area starts at its window's corner.
    CRect r;
    combo.GetWindowRect(&r);
    const int closed = zynComboClosedHeight(&combo);
    const int item = combo.GetItemHeight(0);
    ComboPoints p;
    p.field = CPoint(12, closed / 2);
    p.arrow = CPoint(r.Width() - 6, closed / 2);
    for (int i = 0; i < combo.GetCount(); ++i) p.items.emplace_back(r.Width() / 2, closed + 1 + i * item + item / 2);
    return p;
}

class ComboInput : public ::testing::Test {
protected:
    void SetUp() override {
        ZynProcessState::resetAll();
        ZynPlatform::setTickCount(10000);
        addComboDialog();
        // The points, taken from a dialog of the same template.
        ComboDialog probe;
        ASSERT_TRUE(probe.Create(kTemplate));
        points = pointsOf(probe.combo(kCombo));
        fixedPoints = pointsOf(probe.combo(kFixed));
        probe.DestroyWindow();
    }
    void TearDown() override { ZynProcessState::resetAll(); }
    ComboPoints points, fixedPoints;
};

// One row: steps given to the dialog, then what it holds. Each row runs in a modal dialog
// (its script ends with OK, which must end it) and in a modeless one.
struct Row {
    const char* name;
    std::function<void(ZynScriptBuilder&, const ComboPoints&, const ComboPoints&)> steps;
    std::function<void(const ComboDialog&)> check;
};

std::vector<Row> rows() {
    using V = std::vector<std::pair<UINT, UINT>>;
    return {
        {"a press in the field focuses it and takes what is typed",
         [](ZynScriptBuilder& b, const ComboPoints& p, const ComboPoints&) {
             b.clickIn(kBelow, CPoint(4, 4)).wait(2000).clickIn(kCombo, p.field).command(ComboDialog::kProbe).chars(u"山田");
         },
         [](const ComboDialog& d) {
             EXPECT_EQ(d.focus, std::vector<int>{static_cast<int>(kCombo)});
             EXPECT_EQ(d.text, u"山田");
             EXPECT_EQ(d.below, u"");
         }},
        {"a press on the arrow opens the list, a click on an item chooses it and closes it",
         [](ZynScriptBuilder& b, const ComboPoints& p, const ComboPoints&) {
             b.clickIn(kCombo, p.arrow).command(ComboDialog::kProbe).wait(2000).clickIn(kCombo, p.items[2]);
         },
         [](const ComboDialog& d) {
             EXPECT_EQ(d.focus, std::vector<int>{static_cast<int>(kCombo)});
             EXPECT_EQ(d.chosen, 2);
             EXPECT_EQ(d.text, u"青");
             EXPECT_FALSE(d.dropped);
             EXPECT_EQ(d.heard, (V{{kCombo, CBN_DROPDOWN}, {kCombo, CBN_SELCHANGE}, {kCombo, CBN_CLOSEUP}, {kCombo, CBN_SELENDOK}}));
         }},
        {"a fixed field opens anywhere and its item is chosen",
         [](ZynScriptBuilder& b, const ComboPoints&, const ComboPoints& f) { b.clickIn(kFixed, f.field).wait(2000).clickIn(kFixed, f.items[3]); },
         [](const ComboDialog& d) {
             EXPECT_EQ(d.fixedChosen, 3);
             EXPECT_EQ(d.heard, (V{{kFixed, CBN_DROPDOWN}, {kFixed, CBN_SELCHANGE}, {kFixed, CBN_CLOSEUP}, {kFixed, CBN_SELENDOK}}));
         }},
        {"a click outside the open list closes it unchanged and goes no further; the closed box lets clicks through",
         [](ZynScriptBuilder& b, const ComboPoints& p, const ComboPoints& f) {
             b.clickIn(kCombo, p.arrow).wait(2000).clickIn(kFixed, f.field).wait(2000).clickIn(kButton, CPoint(5, 5));
         },
         [](const ComboDialog& d) {
             EXPECT_EQ(d.chosen, -1);
             EXPECT_FALSE(d.dropped);
             EXPECT_EQ(d.heard, (V{{kCombo, CBN_DROPDOWN}, {kCombo, CBN_CLOSEUP}, {kCombo, CBN_SELENDCANCEL}, {kButton, BN_CLICKED}}));
         }},
        {"the closed combo leaves the place of its list to the edit below",
         [](ZynScriptBuilder& b, const ComboPoints&, const ComboPoints&) {
             b.clickIn(kBelow, CPoint(6, 6)).command(ComboDialog::kProbe).chars(u"下");
         },
         [](const ComboDialog& d) {
             EXPECT_EQ(d.focus, std::vector<int>{static_cast<int>(kBelow)});
             EXPECT_EQ(d.below, u"下");
             EXPECT_EQ(d.text, u"");
         }},
        {"Escape closes the open list and leaves the dialog open",
         [](ZynScriptBuilder& b, const ComboPoints& p, const ComboPoints&) {
             b.clickIn(kCombo, p.arrow).key(VK_DOWN).key(VK_ESCAPE).command(ComboDialog::kProbe);
         },
         [](const ComboDialog& d) {
             EXPECT_FALSE(d.dropped);
             EXPECT_EQ(d.focus, std::vector<int>{static_cast<int>(kCombo)});
             EXPECT_EQ(d.heard.back(), std::make_pair(kCombo, static_cast<UINT>(CBN_SELENDCANCEL)));
         }},
        {"F4 and Alt+Down open the list, Enter chooses the item the keys moved to",
         [](ZynScriptBuilder& b, const ComboPoints& p, const ComboPoints&) {
             b.clickIn(kCombo, p.field).key(VK_F4).key(VK_F4).key(VK_DOWN, ZYN_ALT).key(VK_DOWN).key(VK_RETURN);
         },
         [](const ComboDialog& d) {
             EXPECT_FALSE(d.dropped);
             EXPECT_EQ(d.chosen, 0);
             EXPECT_EQ(d.heard, (V{{kCombo, CBN_DROPDOWN}, {kCombo, CBN_CLOSEUP}, {kCombo, CBN_SELENDCANCEL}, {kCombo, CBN_DROPDOWN},
                                   {kCombo, CBN_SELCHANGE}, {kCombo, CBN_CLOSEUP}, {kCombo, CBN_SELENDOK}}));
         }},
        {"Ctrl+A selects the field's text, so that typing replaces it",
         [](ZynScriptBuilder& b, const ComboPoints& p, const ComboPoints&) {
             b.clickIn(kCombo, p.field).chars(u"青色").key(VK_HOME).key(u'A', ZYN_CONTROL).chars(u"赤");
         },
         [](const ComboDialog& d) { EXPECT_EQ(d.text, u"赤"); }},
        {"a press in the field places the caret where it is",
         [](ZynScriptBuilder& b, const ComboPoints& p, const ComboPoints&) {
             b.clickIn(kCombo, p.field).chars(u"ab").wait(2000).clickIn(kCombo, CPoint(2, p.field.y)).chars(u"x");
         },
         [](const ComboDialog& d) { EXPECT_EQ(d.text, u"xab"); }},
    };
}

TEST_F(ComboInput, MouseAndKeysInAModalDialog) {
    for (const Row& r : rows()) {
        SCOPED_TRACE(r.name);
        ComboDialog dlg;
        ZynScriptBuilder b = ZynScript::when(kTemplate);
        r.steps(b, points, fixedPoints);
        b.ok();
        EXPECT_EQ(dlg.DoModal(), IDOK);
        r.check(dlg);
        EXPECT_TRUE(ZynScript::unapplied().IsEmpty()) << ZynScript::unapplied()[0].toUtf8();
        EXPECT_EQ(::GetCapture(), nullptr);
        ZynScript::clear();
        ZynPlatform::advanceTickCount(2000);
    }
}

TEST_F(ComboInput, MouseAndKeysInAModelessDialog) {
    for (const Row& r : rows()) {
        SCOPED_TRACE(r.name);
        ComboDialog dlg;
        ASSERT_TRUE(dlg.Create(kTemplate));
        dlg.ShowWindow(SW_SHOW);
        ZynScriptBuilder b = ZynScript::steps();
        r.steps(b, points, fixedPoints);
        zyntest::runSteps(&dlg);
        dlg.note();
        r.check(dlg);
        EXPECT_TRUE(ZynScript::unapplied().IsEmpty()) << ZynScript::unapplied()[0].toUtf8();
        EXPECT_EQ(::GetCapture(), nullptr);
        dlg.DestroyWindow();
        ZynScript::clear();
        ZynPlatform::advanceTickCount(2000);
    }
}

// Closed, a combo box answers the mouse over its field only; open, over its list too.
TEST_F(ComboInput, TheClosedBoxIsItsFieldToTheMouse) {
    ComboDialog dlg;
    ASSERT_TRUE(dlg.Create(kTemplate));
    dlg.ShowWindow(SW_SHOW);
    CComboBox& combo = dlg.combo(kCombo);
    CRect r;
    combo.GetWindowRect(&r);
    const CPoint field(r.left + 10, r.top + 5), list(r.left + 10, r.bottom - 4);
    EXPECT_EQ(CWnd::WindowFromPoint(field), &combo);
    EXPECT_NE(CWnd::WindowFromPoint(list), &combo);
    combo.ShowDropDown(TRUE);
    EXPECT_EQ(CWnd::WindowFromPoint(list), &combo);
    EXPECT_EQ(::GetCapture(), combo.m_hWnd);
    combo.ShowDropDown(FALSE);
    EXPECT_EQ(::GetCapture(), nullptr);
    dlg.DestroyWindow();
}

// The open list is drawn over the controls below the field: its rows in the window's colour
// with the chosen one highlighted, where the closed box shows the dialog's controls.
TEST_F(ComboInput, TheOpenListIsDrawnOverTheControlsBelow) {
    ComboDialog dlg;
    ASSERT_TRUE(dlg.Create(kTemplate));
    dlg.ShowWindow(SW_SHOW);
    CComboBox& combo = dlg.combo(kCombo);
    combo.SetCurSel(1);
    CRect box, dialog, button;
    combo.GetWindowRect(&box);
    dlg.GetWindowRect(&dialog);
    dlg.GetDlgItem(kButton)->GetWindowRect(&button);
    box.OffsetRect(-dialog.left, -dialog.top);
    button.OffsetRect(-dialog.left, -dialog.top);
    const int closed = zynComboClosedHeight(&combo), item = combo.GetItemHeight(0);
    // The middle of each row, at its right end (clear of the text).
    auto rowPoint = [&](int i) { return CPoint(box.right - 6, box.top + closed + 1 + i * item + item / 2); };
    const ZynRaster shut = zynRenderWindowPicture(&dlg);
    EXPECT_NE(shut.pixel(button.left + 3, button.top + 3), GetSysColor(COLOR_WINDOW)) << "the button shows while the list is closed";
    combo.ShowDropDown(TRUE);
    const ZynRaster open = zynRenderWindowPicture(&dlg);
    EXPECT_EQ(open.pixel(rowPoint(0).x, rowPoint(0).y), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(open.pixel(rowPoint(1).x, rowPoint(1).y), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(open.pixel(rowPoint(2).x, rowPoint(2).y), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(open.pixel(button.left + 3, button.top + 3), GetSysColor(COLOR_WINDOW)) << "the list lies over the button";
    // Each row holds ink of its text.
    for (int i = 0; i < combo.GetCount(); ++i) {
        int ink = 0;
        const CPoint mid = rowPoint(i);
        for (int y = mid.y - item / 2 + 1; y < mid.y + item / 2; ++y)
            for (int x = box.left + 2; x < box.left + 30; ++x) {
                const COLORREF c = open.pixel(x, y);
                if (c != GetSysColor(COLOR_WINDOW) && c != GetSysColor(COLOR_HIGHLIGHT)) ++ink;
            }
        EXPECT_GT(ink, 5) << "row " << i;
    }
    combo.ShowDropDown(FALSE);
    dlg.DestroyWindow();
}

// ---- Sliders ---------------------------------------------------------------------------------

constexpr UINT kSlider = 30;

class SliderHost : public CWnd {
public:
    CSliderCtrl slider;
    std::vector<std::pair<UINT, int>> heard;  // (code, position) of WM_HSCROLL and WM_VSCROLL

    void make(bool vertical) {
        ASSERT_TRUE(CreateEx(0, u"ZynWnd", u"", WS_POPUP | WS_VISIBLE, CRect(100, 100, 500, 500), nullptr, 0));
        const CRect place = vertical ? CRect(10, 10, 40, 226) : CRect(10, 10, 226, 40);
        ASSERT_TRUE(slider.Create(WS_VISIBLE | WS_TABSTOP | (vertical ? TBS_VERT : 0), place, this, kSlider));
        slider.SetRange(0, 100);
        slider.SetPageSize(10);
    }
    // A point of the slider's client area at a place along its channel.
    CPoint at(int place) const { return (slider.GetStyle() & TBS_VERT) ? CPoint(10, place) : CPoint(place, 10); }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_HSCROLL || message == WM_VSCROLL) heard.emplace_back(LOWORD(wParam), static_cast<SHORT>(HIWORD(wParam)));
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

TEST(SliderInput, APressOnTheChannelMovesAPageAndADragFollowsTheMouse) {
    for (bool vertical : {false, true}) {
        SCOPED_TRACE(vertical ? "vertical" : "horizontal");
        ZynProcessState::resetAll();
        ZynPlatform::setTickCount(10000);
        SliderHost host;
        host.make(vertical);
        CSliderCtrl& s = host.slider;
        const UINT down = TB_PAGEDOWN;
        struct Case {
            const char* name;
            std::function<void(ZynScriptBuilder&)> steps;
            int pos;
            std::vector<std::pair<UINT, int>> heard;
        };
        auto place = [&](int v) { return zynSliderPlace(&s, v); };
        const Case cases[] = {
            {"a press at the far end moves one page toward it", [&](ZynScriptBuilder& b) { b.clickIn(kSlider, host.at(place(100) + 2)); }, 10,
             {{down, 10}, {TB_ENDTRACK, 10}}},
            {"again, another page", [&](ZynScriptBuilder& b) { b.clickIn(kSlider, host.at(place(100))); }, 20, {{down, 20}, {TB_ENDTRACK, 20}}},
            {"a press before the thumb moves a page back", [&](ZynScriptBuilder& b) { b.clickIn(kSlider, host.at(place(0))); }, 10,
             {{TB_PAGEUP, 10}, {TB_ENDTRACK, 10}}},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            host.heard.clear();
            ZynScriptBuilder b = ZynScript::steps();
            c.steps(b);
            b.wait(2000);
            zyntest::runSteps(&host);
            EXPECT_EQ(s.GetPos(), c.pos);
            EXPECT_EQ(host.heard, c.heard);
        }
        EXPECT_EQ(::GetFocus(), s.m_hWnd) << "a press focuses the slider";
        // The thumb grabbed two pixels off its middle and dragged: the value follows the mouse
        // all the way, is told as it moves and once more where it is let go.
        host.heard.clear();
        CPoint grab = host.at(place(10) + 2), middle = host.at(place(60) + 2), end = host.at(place(100) + 40);
        for (CPoint* p : {&grab, &middle, &end}) s.ClientToScreen(p);
        ZynScript::steps().press(grab).mouseMove(middle, MK_LBUTTON).mouseMove(end, MK_LBUTTON).release(end).wait(2000);
        zyntest::runSteps(&host);
        EXPECT_EQ(s.GetPos(), 100);
        EXPECT_EQ(host.heard, (std::vector<std::pair<UINT, int>>{{TB_THUMBTRACK, 60}, {TB_THUMBTRACK, 100}, {TB_THUMBPOSITION, 100}, {TB_ENDTRACK, 100}}));
        EXPECT_EQ(::GetCapture(), nullptr);
        EXPECT_TRUE(ZynScript::unapplied().IsEmpty());
        host.DestroyWindow();
    }
}

}  // namespace
