// The cell-count dialog, driven through the window layer's script: its set-up from the
// constructor's values, the icon buttons switching the choice groups, and the count's
// checks and confirmation on OK.
#include "tables_layers/CZynTblFreeDlg.h"

#include "platform/windows/PaintDC.h"
#include "platform/windows/ProcessState.h"
#include "platform/windows/Resources.h"
#include "platform/windows/Script.h"

#include "support/DialogProbe.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using zyntest::Probed;

// Runs the dialog modally under scripted input and compares its controls and result fields with
// what was passed in or typed. Each test starts from reset process state, the loaded resource file
// and an empty script, queues steps for the dialog's id with ZynScript::when, and only then calls
// DoModal. Checks that need live controls sit in the beforeOk callback of the Probed wrapper,
// while the result members are read after DoModal returns. The script and its record of message
// boxes are shared, so a test that opens several dialogs clears them between runs.
class TblFreeDialog : public ::testing::Test {
protected:
    void SetUp() override {
        ZynProcessState::resetAll();
        CString error;
        // A fatal assertion in SetUp keeps the test body from running, so a resource file that
        // fails to load shows up here with the loader's message.
        ASSERT_TRUE(ZynResources::loadFile(CString::fromUtf8(ZYN_SOURCE_DIR "/resources/zynedit.xml"), &error))
            << error.toUtf8();
        ZynScript::clear();
        ZynScript::ui().clear();
    }
    void TearDown() override { ZynProcessState::resetAll(); }
    // Needs an open dialog and the id of a control it has. Comparing with FALSE lets any nonzero
    // BOOL count as enabled.
    static bool enabled(CWnd& dlg, UINT id) { return dlg.GetDlgItem(id)->IsWindowEnabled() != FALSE; }
};

TEST_F(TblFreeDialog, OpensWithTheChosenModeIconsAndCaption) {
    // The first argument picks the caption, the second the mode and the third the choice within
    // that mode. Here the two false values open the second mode with its second choice checked.
    Probed<CZynTblFreeDlg> dlg(true, false, false, 5);
    // Set inside the callback, so the test fails if the callback never ran and its expectations
    // were skipped.
    bool seen = false;
    dlg.beforeOk = [&](CZynTblFreeDlg& d) {
        seen = true;
        CString caption;
        d.GetWindowText(caption);
        EXPECT_EQ(caption, CString(u"行・列の数"));
        EXPECT_NE(d.m_firstModeButton.GetIcon(), nullptr);
        EXPECT_NE(d.m_secondModeButton.GetIcon(), d.m_firstModeButton.GetIcon());
        EXPECT_EQ(d.m_firstModeButton.GetIconSize(), CSize(32, 32));
        int lo = 0, hi = 0;
        // The spin's range is narrower than what OK accepts: CountChecksOnOk types 9999 and still
        // gets IDOK.
        d.m_spin.GetRange32(lo, hi);
        EXPECT_EQ(lo, 1);
        EXPECT_EQ(hi, 1000);
        // The second mode: its button pressed and its choices enabled.
        EXPECT_TRUE(d.m_secondModeButton.IsPushed());
        EXPECT_FALSE(d.m_firstModeButton.IsPushed());
        EXPECT_FALSE(enabled(d, CZynTblFreeDlg::kFirstModeChoice1Id));
        EXPECT_TRUE(enabled(d, CZynTblFreeDlg::kSecondModeChoice2Id));
        EXPECT_EQ(static_cast<CButton*>(d.GetDlgItem(CZynTblFreeDlg::kSecondModeChoice2Id))->GetCheck(), BST_CHECKED);
    };
    ZynScript::when(CZynTblFreeDlg::IDD).ok();
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(seen);
    // Nothing was edited, so OK hands back the constructor's values.
    EXPECT_FALSE(dlg.m_bFirstMode);
    EXPECT_FALSE(dlg.m_bOption);
    EXPECT_EQ(dlg.m_nCount, 5);
}

TEST_F(TblFreeDialog, IconButtonsSwitchTheChoiceGroups) {
    // Opens in the second mode, so the scripted click on the first mode's button has to flip both
    // the pressed state and the enabled groups before the callback looks at them.
    Probed<CZynTblFreeDlg> dlg(false, false, true, 7);
    dlg.beforeOk = [&](CZynTblFreeDlg& d) {
        EXPECT_TRUE(d.m_firstModeButton.IsPushed());
        EXPECT_FALSE(d.m_secondModeButton.IsPushed());
        EXPECT_TRUE(enabled(d, CZynTblFreeDlg::kFirstModeChoice1Id));
        EXPECT_TRUE(enabled(d, CZynTblFreeDlg::kFirstModeChoice2Id));
        EXPECT_FALSE(enabled(d, CZynTblFreeDlg::kSecondModeChoice1Id));
        EXPECT_FALSE(enabled(d, CZynTblFreeDlg::kSecondModeChoice2Id));
        CString caption;
        d.GetWindowText(caption);
        EXPECT_EQ(caption, CString(u"セル数"));
    };
    // The order matters: the first group's choices are disabled while the second mode is on, so
    // its mode button is clicked before the choice.
    ZynScript::when(CZynTblFreeDlg::IDD)
        .click(CZynTblFreeDlg::kFirstModeId)
        .click(CZynTblFreeDlg::kFirstModeChoice2Id)
        .setText(CZynTblFreeDlg::kCountId, u"12")
        .ok();
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(dlg.m_bFirstMode);
    // The option went in as true; picking the second choice turns it to false.
    EXPECT_FALSE(dlg.m_bOption);
    EXPECT_EQ(dlg.m_nCount, 12);
    EXPECT_TRUE(ZynScript::unapplied().IsEmpty());
}

// The two mode buttons show their icons (a table with a row chosen, a table with a column
// chosen) on their faces, the chosen one pressed, where a picture of the dialog has them.
TEST_F(TblFreeDialog, TheModeButtonsShowTheirIconsInThePicture) {
    Probed<CZynTblFreeDlg> dlg(false, true, true, 3);
    ZynRaster picture;
    CRect first, second;
    dlg.beforeOk = [&](CZynTblFreeDlg& d) {
        // The picture and rectangles are taken here because the window must still exist; the
        // comparison runs after DoModal.
        picture = zynRenderWindowPicture(&d);
        CRect window;
        d.GetWindowRect(&window);
        d.m_firstModeButton.GetWindowRect(&first);
        d.m_secondModeButton.GetWindowRect(&second);
        // Turns screen coordinates into picture coordinates. With the window at (100, 50), a
        // button at (110, 90) lands at (10, 40).
        first.OffsetRect(-window.left, -window.top);
        second.OffsetRect(-window.left, -window.top);
    };
    ZynScript::when(CZynTblFreeDlg::IDD).ok();
    ASSERT_EQ(dlg.DoModal(), IDOK);
    const struct {
        const char* name;
        UINT icon;
        const CRect& part;
    } buttons[] = {{"first", CZynTblFreeDlg::kFirstModeIcon, first}, {"second", CZynTblFreeDlg::kSecondModeIcon, second}};
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.name);
        const ZynImageResource* icon = ZynResources::findImage(ZynImageResource::Icon, b.icon);
        ASSERT_NE(icon, nullptr);
        ASSERT_TRUE(icon->hasPixels());
        // Every opaque pixel of the icon, at the place where the button centres it.
        int matched = 0, opaque = 0;
        // Tries up to 25 offsets, two pixels either way from the centre, and stops at the first
        // full match.
        for (int dy = -2; dy <= 2 && matched == 0; ++dy)
            for (int dx = -2; dx <= 2 && matched == 0; ++dx) {
                // For a button 40 wide and an icon 32 wide, the centred icon starts (40 - 32) / 2
                // = 4 pixels in, before dx is added.
                const CPoint at(b.part.left + (b.part.Width() - icon->width) / 2 + dx, b.part.top + (b.part.Height() - icon->height) / 2 + dy);
                int same = 0;
                opaque = 0;
                for (int y = 0; y < icon->height; ++y)
                    for (int x = 0; x < icon->width; ++x) {
                        // White in the mask marks a transparent pixel, where the button's face
                        // shows through, so it is not compared.
                        if (icon->mask.at(x, y) == RGB(255, 255, 255)) continue;
                        ++opaque;
                        same += picture.pixel(at.x + x, at.y + y) == icon->image.at(x, y);
                    }
                // A partial match leaves matched at 0, and the search goes on.
                if (same == opaque) matched = same;
            }
        // Without this, an icon with no opaque pixels would give 0 for both counters and pass the
        // next check.
        EXPECT_GT(opaque, 200);
        EXPECT_EQ(matched, opaque) << "the icon is drawn whole on the button";
    }
    // The first mode is chosen: its button is pressed (dark top-left edge), the other raised.
    EXPECT_NE(picture.pixel(first.left, first.top), RGB(255, 255, 255));
    EXPECT_EQ(picture.pixel(second.left, second.top), RGB(255, 255, 255));
}

TEST_F(TblFreeDialog, CountChecksOnOk) {
    struct Case {
        const char* name;
        const char16_t* count;
        int answer;  // to the question, 0 when none is expected
        // IDCANCEL marks a dialog that OK did not close; no case clicks Cancel itself.
        INT_PTR result;
        bool asked;
        bool refused;  // told the range
    } cases[] = {
        {"999 closes at once", u"999", 0, IDOK, false, false},
        {"1000 asks; Yes closes", u"1000", IDYES, IDOK, true, false},
        {"1000 asks; No keeps it open", u"1000", IDNO, IDCANCEL, true, false},
        {"9999 asks", u"9999", IDYES, IDOK, true, false},
        {"0 keeps it open", u"0", 0, IDCANCEL, false, true},
        {"10000 keeps it open", u"10000", 0, IDCANCEL, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Boxes recorded for the previous case would otherwise be counted for this one.
        ZynScript::clear();
        ZynScript::ui().clear();
        // Queued before DoModal because the question comes up while it runs.
        if (c.answer) ZynScript::ui().queueAnswer(c.answer);
        CZynTblFreeDlg dlg(false, true, true, 1);
        ZynScript::when(CZynTblFreeDlg::IDD).setText(CZynTblFreeDlg::kCountId, c.count).ok();
        EXPECT_EQ(dlg.DoModal(), c.result);
        bool asked = false, refused = false;
        for (int i = 0; i < ZynScript::ui().boxes().GetSize(); ++i) {
            const ZynMessageBoxRequest& box = ZynScript::ui().boxes()[i];
            // Both messages are matched by their exact text, so a reworded one counts as not
            // shown.
            if (box.text == CString(u"セルの数が 1000 以上になります。作成してもよろしいですか？")) {
                asked = true;
                EXPECT_EQ(box.type, MB_YESNO | MB_ICONQUESTION);
            }
            if (box.text == CString(u"1 から 9999 までの整数を入力してください。")) refused = true;
        }
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(refused, c.refused) << "the shipped range message";
    }
}

}  // namespace
