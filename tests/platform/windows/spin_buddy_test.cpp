// Spins and their buddies in a dialog made from a template, driven as a person drives them:
// the buddy taken from the template's order (UDS_AUTOBUDDY) or given by the dialog, the number
// it shows read before each step and written after it (UDS_SETBUDDYINT, with thousands
// separators unless UDS_NOTHOUSANDS), Up and Down in the buddy stepping it (UDS_ARROWKEYS),
// always within the spin's range.
#include "platform/windows/CommonControls.h"
#include "platform/windows/ButtonCtrl.h"
#include "platform/windows/Dialog.h"
#include "platform/windows/EditCtrl.h"
#include "platform/windows/ProcessState.h"
#include "platform/windows/Resources.h"
#include "platform/windows/Script.h"
#include "platform/windows/Services.h"

#include "support/DialogItems.h"
#include "support/PersonSteps.h"
#include "support/TestPrint.h"
#include "support/ScriptSteps.h"

#include <gtest/gtest.h>

namespace {

using zyntest::dialogItem;

constexpr UINT kTemplate = 2461;
// A spin that takes the field before it and shows its number there, with Up and Down.
constexpr UINT kAutoField = 10, kAutoSpin = 11;
// A spin the template gives no buddy: the dialog gives it one.
constexpr UINT kGivenField = 12, kGivenSpin = 13;
// A spin with a number buddy that does not ask for the arrow keys.
constexpr UINT kQuietField = 14, kQuietSpin = 15;

void addSpinDialog() {
    ZynDialogTemplate t;
    t.id = kTemplate;
    t.caption = u"spins";
    t.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME;
    t.rect = CRect(0, 0, 200, 90);
    const DWORD field = WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
    t.items.push_back(dialogItem(kAutoField, u"Edit", field, CRect(5, 5, 60, 17)));
    t.items.push_back(dialogItem(kAutoSpin, u"msctls_updown32", UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ARROWKEYS, CRect(60, 5, 70, 17)));
    t.items.push_back(dialogItem(kGivenField, u"Edit", field, CRect(5, 25, 60, 37)));
    t.items.push_back(dialogItem(kGivenSpin, u"msctls_updown32", UDS_ARROWKEYS, CRect(60, 25, 70, 37)));
    t.items.push_back(dialogItem(kQuietField, u"Edit", field, CRect(5, 45, 60, 57)));
    t.items.push_back(dialogItem(kQuietSpin, u"msctls_updown32", UDS_AUTOBUDDY | UDS_SETBUDDYINT, CRect(60, 45, 70, 57)));
    t.items.push_back(dialogItem(IDOK, u"Button", BS_DEFPUSHBUTTON | WS_TABSTOP, CRect(140, 70, 190, 84), u"OK"));
    ZynResources::addDialog(t);
}

class SpinBuddy : public ::testing::Test {
protected:
    void SetUp() override {
        ZynProcessState::resetAll();
        addSpinDialog();
        ASSERT_TRUE(dlg.Create(kTemplate));
        dlg.ShowWindow(SW_SHOW);
        spin(kAutoSpin).SetRange32(-2000, 2000);
        for (UINT id : {kGivenSpin, kQuietSpin}) spin(id).SetRange32(0, 2000);
        spin(kGivenSpin).zynSetNumberBuddy(dlg.GetDlgItem(kGivenField));
    }
    void TearDown() override {
        EXPECT_TRUE(ZynScript::unapplied().IsEmpty()) << ZynScript::unapplied()[0].toUtf8();
        if (::IsWindow(dlg.m_hWnd)) dlg.DestroyWindow();
        ZynProcessState::resetAll();
    }
    CSpinButtonCtrl& spin(UINT id) { return *dynamic_cast<CSpinButtonCtrl*>(dlg.GetDlgItem(static_cast<int>(id))); }
    CString text(UINT id) {
        CString t;
        dlg.GetDlgItemText(static_cast<int>(id), t);
        return t;
    }
    // A click into the field, the number typed over its text, then the steps.
    void typeThen(UINT field, const CString& number, const std::function<void(ZynScriptBuilder&)>& then) {
        auto steps = ZynScript::steps();
        steps.clickIn(field, CPoint(4, 4)).key('A', ZYN_CONTROL).chars(number);
        then(steps);
        zyntest::runSteps(&dlg);
    }
    void clicks(UINT spinId, bool up, int times) {
        auto steps = ZynScript::steps();
        for (int i = 0; i < times; ++i) zyntest::clickSpin(steps, dlg, spinId, up);
        zyntest::runSteps(&dlg);
    }
    CDialog dlg;
};

TEST_F(SpinBuddy, TheBuddyIsTheControlBeforeTheSpinOrTheOneGiven) {
    EXPECT_EQ(spin(kAutoSpin).GetBuddy(), dlg.GetDlgItem(kAutoField));
    EXPECT_EQ(spin(kGivenSpin).GetBuddy(), dlg.GetDlgItem(kGivenField));
    EXPECT_EQ(spin(kQuietSpin).GetBuddy(), dlg.GetDlgItem(kQuietField));
}

// Each step starts from the number the field shows as typed; the field shows the result,
// with thousands separators where the style allows them; the ends of the range hold.
TEST_F(SpinBuddy, ClicksAndArrowKeysStepTheNumberTheFieldShows) {
    struct Case {
        const char* name;
        UINT field, spin;
        const char16_t* typed;
        bool byKey, up;
        int times;
        const char16_t* shown;
        int pos;
    };
    const Case cases[] = {
        {"click up past a thousand", kAutoField, kAutoSpin, u"998", false, true, 3, u"1,001", 1001},
        {"key down", kAutoField, kAutoSpin, u"1,001", true, false, 2, u"999", 999},
        {"key up at the range's top", kAutoField, kAutoSpin, u"1999", true, true, 3, u"2,000", 2000},
        {"click down at the range's bottom", kAutoField, kAutoSpin, u"-1,999", false, false, 2, u"-2,000", -2000},
        {"given buddy, click down at the range's bottom", kGivenField, kGivenSpin, u"1", false, false, 2, u"0", 0},
        {"given buddy, click up", kGivenField, kGivenSpin, u"1500", false, true, 1, u"1501", 1501},
        {"given buddy, key down", kGivenField, kGivenSpin, u"3", true, false, 1, u"2", 2},
        {"no arrow keys: the field keeps its number", kQuietField, kQuietSpin, u"7", true, true, 2, u"7", 0},
        {"no arrow keys, click", kQuietField, kQuietSpin, u"7", false, true, 2, u"9", 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        typeThen(c.field, c.typed, [&](ZynScriptBuilder& steps) {
            for (int i = 0; i < c.times; ++i)
                if (c.byKey) steps.key(c.up ? VK_UP : VK_DOWN);
        });
        if (!c.byKey) clicks(c.spin, c.up, c.times);
        EXPECT_EQ(text(c.field), c.shown);
        if (c.byKey && c.field == kQuietField) continue;  // its number was never read
        EXPECT_EQ(spin(c.spin).GetPos32(), c.pos);
    }
}

// A field that does not read as a number within the range is told as an error and leaves
// the position as it was; the next step starts from there.
TEST_F(SpinBuddy, AFieldThatIsNoNumberKeepsThePosition) {
    spin(kAutoSpin).SetPos32(40);
    for (const char16_t* typed : {u"abc", u" ", u"2001", u"-2,001", u"1,,0x"}) {
        SCOPED_TRACE(CString(typed).toUtf8());
        spin(kAutoSpin).SetPos32(40);
        typeThen(kAutoField, typed, [](ZynScriptBuilder&) {});
        BOOL error = FALSE;
        EXPECT_EQ(spin(kAutoSpin).GetPos32(&error), 40);
        EXPECT_TRUE(error);
        clicks(kAutoSpin, true, 1);
        EXPECT_EQ(text(kAutoField), u"41");
    }
    BOOL error = TRUE;
    spin(kAutoSpin).GetPos32(&error);
    EXPECT_FALSE(error);
}

// A buddy given up is a plain field again: its Up and Down step nothing.
TEST_F(SpinBuddy, AFieldNoLongerTheBuddyKeepsItsArrows) {
    spin(kAutoSpin).SetPos32(5);
    spin(kAutoSpin).SetBuddy(dlg.GetDlgItem(kGivenField));
    typeThen(kAutoField, u"5", [](ZynScriptBuilder& steps) { steps.key(VK_UP).key(VK_UP); });
    EXPECT_EQ(text(kAutoField), u"5");
    EXPECT_EQ(spin(kAutoSpin).GetPos32(), 5);
}

}  // namespace
