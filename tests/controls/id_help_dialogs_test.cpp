// The ID-kind dialog (preselection, hidden choices, the radio rule, the answers and the
// warning for an ID in use), the annotation dialogs' Help and the help-information link.
#include "controls/AnnotDlgs.h"
#include "controls/ZynHIMDlg.h"
#include "controls/ZynIdTypeDlg.h"

#include "platform/toolkit/Engineers.h"
#include "platform/windows/PaintDC.h"
#include "platform/windows/Resources.h"
#include "platform/windows/Script.h"
#include "platform/windows/Services.h"
#include "support/DialogProbe.h"
#include "support/RecordingLauncher.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Loads the dialog templates before each test; a failed load is fatal in SetUp, so the test body
// does not run. The two IDs stand for those already in use on the page. Dialogs receive the list
// by pointer, and as a fixture member it outlives them.
class DialogsTest : public testing::Test {
protected:
    void SetUp() override {
        CString error;
        ASSERT_TRUE(ZynResources::loadFile(CString::fromUtf8(ZYN_SOURCE_DIR "/resources/zynedit.xml"), &error))
            << error.toUtf8();
        ids.Add(u"main");
        ids.Add(u"nav");
    }
    CStringArray ids;
};

// What the ID-kind dialog shows once it is open.
struct IdProbe : CZynIdTypeDlg {
    using CZynIdTypeDlg::CZynIdTypeDlg;
    // No case expects 0, so a dialog that never reached OnInitDialog fails the comparison.
    UINT checked = 0;
    bool ownVisible = true, boxEnabled = true, cancelVisible = true, okOnCancelsPlace = false;
    CString boxText, message;
    BOOL OnInitDialog() override {
        // The base class comes first because it makes the preselection and hides controls; reading
        // earlier would show the bare template.
        BOOL r = CZynIdTypeDlg::OnInitDialog();
        checked = GetCheckedRadioButton(kRemoveId, kOwnId);
        // The style bit is read instead of asking IsWindowVisible, which also depends on the
        // parent and answers false while the dialog itself is not shown yet.
        ownVisible = (GetDlgItem(kOwnId)->GetStyle() & WS_VISIBLE) != 0;
        boxEnabled = GetDlgItem(kIdBoxId)->IsWindowEnabled();
        cancelVisible = (GetDlgItem(IDCANCEL)->GetStyle() & WS_VISIBLE) != 0;
        CRect ok, cancel;
        GetDlgItem(IDOK)->GetWindowRect(&ok);
        GetDlgItem(IDCANCEL)->GetWindowRect(&cancel);
        okOnCancelsPlace = ok == cancel;
        GetDlgItemText(kIdBoxId, boxText);
        GetDlgItemText(kMessageId, message);
        return r;
    }
};

TEST_F(DialogsTest, IdKindPreselectsByKindAndHidesWhatIsNotOffered) {
    // Kinds 0x1000, 0x2000 and 0x4000 select radios 60046, 60047 and 60048. If an own ID is not
    // allowed, 0x4000 falls back to keeping (60047). A value that is not exactly one kind, such as
    // 0x3000, falls back to removing (60046).
    struct Case {
        const char* name;
        int kind;
        bool own;
        UINT radio;
    } cases[] = {{"remove", 0x1000, true, 60046}, {"keep", 0x2000, true, 60047}, {"own", 0x4000, true, 60048},
                 {"own not allowed", 0x4000, false, 60047}, {"not a kind", 0x3000, true, 60046}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IdProbe dlg(c.kind, u"同じID（main）が設定されています。", false, c.own, u"main", &ids, nullptr);
        // Nothing is scripted for these dialogs, and an unscripted dialog ends with IDCANCEL once
        // OnInitDialog has run.
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_EQ(dlg.checked, c.radio);
        EXPECT_EQ(dlg.ownVisible, c.own);
        // The ID box can be used only with the third choice, so here it is enabled in the "own"
        // case alone.
        EXPECT_EQ(dlg.boxEnabled, c.radio == 60048u);
        EXPECT_TRUE(dlg.cancelVisible);
        EXPECT_EQ(dlg.boxText, u"main");
        EXPECT_EQ(dlg.message, u"同じID（main）が設定されています。");
    }
    // The first true leaves Cancel out, and OK then takes its place. The list of used IDs may be
    // null.
    IdProbe noCancel(0x1000, u"", true, true, u"x", nullptr, nullptr);
    ZynScript::when(CZynIdTypeDlg::IDD).ok();
    EXPECT_EQ(noCancel.DoModal(), IDOK);
    EXPECT_FALSE(noCancel.cancelVisible);
    EXPECT_TRUE(noCancel.okOnCancelsPlace);
    EXPECT_EQ(noCancel.message, u"同じIDが設定されています。");  // the template's text stays
}

TEST_F(DialogsTest, IdKindAnswersAndTheRadioRule) {
    ZynScript::when(CZynIdTypeDlg::IDD).click(60046).ok();
    // Opened on another kind than the one clicked, so the result has to come from the click and
    // not from the preselection.
    CZynIdTypeDlg remove(0x2000, u"", true, true, u"main", &ids, nullptr);
    ASSERT_EQ(remove.DoModal(), IDOK);
    EXPECT_EQ(remove.getIdKind(), 0x1000);
    // Removing answers an empty ID, although the dialog was given "main".
    EXPECT_TRUE(remove.GetID().IsEmpty());

    ZynScript::when(CZynIdTypeDlg::IDD).click(60047).ok();
    CZynIdTypeDlg keep(0x1000, u"", true, true, u"main", &ids, nullptr);
    ASSERT_EQ(keep.DoModal(), IDOK);
    EXPECT_EQ(keep.getIdKind(), 0x2000);
    EXPECT_EQ(keep.GetID(), u"main");

    // The box opens with the third choice only; an ID in use in another case is no clash.
    ZynScript::when(CZynIdTypeDlg::IDD).setText(60050, u"x").click(60048).setText(60050, u"MAIN").ok();
    // The dialog opens on 0x1000 with the box disabled, so the first setText cannot be applied and
    // is counted below. After the click on 60048 the second one reaches the box.
    CZynIdTypeDlg own(0x1000, u"", true, true, u"main", &ids, nullptr);
    ASSERT_EQ(own.DoModal(), IDOK);
    EXPECT_EQ(own.getIdKind(), 0x4000);
    EXPECT_EQ(own.GetID(), u"MAIN");
    // The count covers all three dialogs: keeping "main", which is in the list, raises no question
    // either.
    EXPECT_EQ(ZynScript::ui().boxes().GetSize(), 0);
    EXPECT_EQ(ZynScript::unapplied().GetSize(), 1);  // the box was disabled
}

// Shown without Cancel, the dialog is not ended by Escape or by closing its window: the
// user chooses what becomes of the ID. With Cancel, both are Cancel.
TEST_F(DialogsTest, WithoutCancelEscapeAndClosingDoNothing) {
    struct Case {
        const char* name;
        bool noCancel;
        bool escape;  // else the window is closed
        // In the cases without Cancel, IDOK comes from the OK step scripted after Escape or
        // closing, which shows that the dialog was still open.
        INT_PTR result;
    } cases[] = {
        {"escape, no cancel", true, true, IDOK},
        {"close, no cancel", true, false, IDOK},
        {"escape, cancel", false, true, IDCANCEL},
        {"close, cancel", false, false, IDCANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases with Cancel end before their last steps are used; without clearing, those
        // would be played into the next case's dialog.
        ZynScript::clear();
        // Kind 0x4000 opens with the ID box enabled, so the click below can give it the focus and
        // Escape is pressed from inside the box.
        CZynIdTypeDlg dlg(0x4000, u"", c.noCancel, true, u"main", &ids, nullptr);
        ZynScriptBuilder steps = ZynScript::when(CZynIdTypeDlg::IDD);
        steps.clickIn(60050, CPoint(5, 5));  // the focus in the ID box
        if (c.escape) steps.key(VK_ESCAPE);
        else steps.close();
        steps.click(60046).ok();
        EXPECT_EQ(dlg.DoModal(), c.result);
        if (c.result == IDOK) {
            EXPECT_EQ(dlg.getIdKind(), 0x1000) << "the choice made after it";
            EXPECT_TRUE(ZynScript::empty());
        }
    }
    // The last case also leaves steps behind, which must not reach the next test.
    ZynScript::clear();
}

TEST_F(DialogsTest, AnIdInUseAsksAndNoKeepsTheDialogAsEntered) {
    struct Probe : CZynIdTypeDlg {
        using CZynIdTypeDlg::CZynIdTypeDlg;
        std::vector<CString> seenAtOk;
        // Notes the text before the base class handles OK, so there is one entry for each press,
        // whether or not the dialog then closes.
        void OnOK() override {
            CString text;
            GetDlgItemText(kIdBoxId, text);
            seenAtOk.push_back(text);
            CZynIdTypeDlg::OnOK();
        }
    } dlg(0x4000, u"", true, true, u"main", &ids, nullptr);
    // Each answer is queued before the OK that needs it, because the question opens while that OK
    // is being handled. No returns to the dialog and Yes accepts the ID.
    ZynScript::when(CZynIdTypeDlg::IDD).setText(60050, u"nav").answerBox(IDNO).ok().answerBox(IDYES).ok();
    ASSERT_EQ(dlg.DoModal(), IDOK);
    // Two presses with the same text: answering No left the typed ID in the box.
    EXPECT_EQ(dlg.seenAtOk, (std::vector<CString>{u"nav", u"nav"}));
    ASSERT_EQ(ZynScript::ui().boxes().GetSize(), 2);
    EXPECT_EQ(ZynScript::ui().boxes()[0].text, u"IDが重なりますが続行しますか？");
    EXPECT_EQ(dlg.getIdKind(), 0x4000);
    EXPECT_EQ(dlg.GetID(), u"nav");
}

TEST_F(DialogsTest, AnnotationTextAndItsHelp) {
    CAnnotGenDlg gen;
    gen.setAnnotText(u"old");
    ZynScript::when(CAnnotGenDlg::IDD).setText(23923, u"新しい注釈").ok();
    ASSERT_EQ(gen.DoModal(), IDOK);
    EXPECT_EQ(gen.getAnnotText(), u"新しい注釈");

    // Without the program option: the ordinary help.
    ZynScript::when(CAnnotTextRepDlg::IDD).command(ID_HELP).cancel();
    CAnnotTextRepDlg plain;
    EXPECT_EQ(plain.DoModal(), IDCANCEL);
    EXPECT_EQ(zynHelpRequests().GetSize(), 1);

    // With it: the help-information dialog of area 3 on template 1489.
    zyntest::RecordingLauncher launcher;
    // Declared after the launcher, so the scope ends before the launcher it refers to is
    // destroyed.
    ZynLauncherScope scope(launcher);
    CProgOptionEngineer::install().helpInfoDialog = 1;
    COptionEngineer::install().helpInfoUrls[3] = u"https://example.org/help/annot";
    // Both scripts must be ready before DoModal: the help command opens the dialog on 1489 from
    // within the first one, whose cancel step is played after the inner dialog has ended.
    ZynScript::when(CAnnotTextRepDlg::IDD).command(ID_HELP).cancel();
    ZynScript::when(1489u).command(CZynHIMDlg::kOpenCommand);
    CAnnotTextRepDlg rep;
    EXPECT_EQ(rep.DoModal(), IDCANCEL);
    // Still the one request from the first dialog: the help-information dialog replaces the
    // ordinary help and does not come on top of it.
    EXPECT_EQ(zynHelpRequests().GetSize(), 1);
    ASSERT_EQ(launcher.calls.size(), 1u);
    EXPECT_TRUE(launcher.calls[0].open);
    EXPECT_EQ(launcher.calls[0].program, u"https://example.org/help/annot");
}

class HelpInfoTest : public DialogsTest {
protected:
    void SetUp() override {
        DialogsTest::SetUp();
        COptionEngineer::install().helpInfoUrls[3] = address;
    }
    // The client point of the link field over the n-th character, on a line.
    static CPoint overChar(int n, int line = 0) {
        return CPoint(1 + n * ZYN_EDIT_CHAR_WIDTH + 2, 3 + line * ZYN_EDIT_LINE_HEIGHT);
    }
    // The ampersand and the quotation marks would show up any splitting or quoting on the way to
    // the launcher, since the tests compare the whole string.
    const CString address = u"https://example.org/help?a=1&b=\"2\"";
    zyntest::RecordingLauncher launcher;
    // Members are destroyed in reverse order, so the scope must stay below the launcher it uses.
    ZynLauncherScope scope{launcher};
};

TEST_F(HelpInfoTest, TheLinkIsBlueAndUnderlinedAndAClickOnItOpensIt) {
    struct Probe : CZynHIMDlg {
        using CZynHIMDlg::CZynHIMDlg;
        CHARFORMAT format;
        BOOL OnInitDialog() override {
            BOOL r = CZynHIMDlg::OnInitDialog();
            // Read after the base class has run, since the format is looked for as the dialog sets
            // it up.
            static_cast<CRichEditCtrl*>(GetDlgItem(kLinkId))->GetDefaultCharFormat(format);
            return r;
        }
    };
    // The address goes on to a second line in the field, and a click there has to open the same
    // whole address.
    for (int line : {0, 1}) {
        SCOPED_TRACE(line);
        // Both rounds share the fixture's launcher, so the first round's call is dropped before
        // counting again.
        launcher.calls.clear();
        ZynScript::when(1489u).clickIn(CZynHIMDlg::kLinkId, overChar(3, line));
        Probe dlg(COptionEngineer::HELP_INFO_ANNOTATION, 1489, nullptr);
        // No OK is scripted: opening the link itself ends the dialog with IDOK.
        EXPECT_EQ(dlg.DoModal(), IDOK);
        // A COLORREF holds blue in its high byte, so 0xFF0000 is blue and not red.
        EXPECT_EQ(dlg.format.crTextColor, COLORREF(0xFF0000));
        // Compared as a whole: were CFE_AUTOCOLOR set too, the control would ignore crTextColor
        // and draw in the system text colour.
        EXPECT_EQ(dlg.format.dwEffects, DWORD(CFE_UNDERLINE));
        ASSERT_EQ(launcher.calls.size(), 1u);
        EXPECT_EQ(launcher.calls[0].program, address);  // the whole address, one argument
    }
}

// As a person sees it: the link is drawn in its format, blue and underlined.
TEST_F(HelpInfoTest, TheLinkIsDrawnBlueAndUnderlined) {
    zyntest::Probed<CZynHIMDlg> dlg(COptionEngineer::HELP_INFO_ANNOTATION, 1489, nullptr);
    ZynRaster picture;
    CRect link;
    // The picture is taken while the dialog is open, because its windows no longer exist once
    // DoModal returns.
    dlg.beforeOk = [&](CZynHIMDlg& d) {
        picture = zynRenderWindowPicture(&d);
        CRect window;
        d.GetWindowRect(&window);
        d.GetDlgItem(CZynHIMDlg::kLinkId)->GetWindowRect(&link);
        // Both rectangles are in screen coordinates, and the picture starts at the dialog's top
        // left corner, so that corner is subtracted.
        link.OffsetRect(-window.left, -window.top);
    };
    ZynScript::when(1489u).ok();
    dlg.DoModal();
    ASSERT_FALSE(picture.isEmpty());
    const COLORREF blue = RGB(0, 0, 255);
    EXPECT_GT(picture.countPixels(blue, &link), 40) << "the address in blue";
    EXPECT_EQ(picture.countPixels(RGB(0, 0, 0), &link), 0) << "no black text";
    // The underline: a run of blue under the text as long as many characters.
    int longest = 0;
    for (int y = link.top; y < link.bottom; ++y) {
        int run = 0;
        for (int x = link.left; x < link.right; ++x) {
            // Any pixel that is not blue sets the run back to 0, and each row starts anew. Strokes
            // of letters give only short runs, so one of more than 100 pixels must be the
            // underline.
            run = picture.pixel(x, y) == blue ? run + 1 : 0;
            longest = std::max(longest, run);
        }
    }
    EXPECT_GT(longest, 100) << "underlined";
}

TEST_F(HelpInfoTest, ADragSelectionOrAClickBesideTheTextOpensNothing) {
    struct Selecting : CZynHIMDlg {
        using CZynHIMDlg::CZynHIMDlg;
        BOOL OnInitDialog() override {
            BOOL r = CZynHIMDlg::OnInitDialog();
            // Characters 2 to 8 are selected before the click, which then falls on character 4,
            // inside the selection.
            static_cast<CRichEditCtrl*>(GetDlgItem(kLinkId))->SetSel(2, 9);
            return r;
        }
    } selecting(COptionEngineer::HELP_INFO_ANNOTATION, 1489, nullptr);
    ZynScript::when(1489u).clickIn(CZynHIMDlg::kLinkId, overChar(4));
    EXPECT_EQ(selecting.DoModal(), IDCANCEL);

    // Three characters beyond the address's length; the second click, at x = 0, is left of the
    // first character.
    const int past = address.GetLength() + 3;
    ZynScript::when(1489u).clickIn(CZynHIMDlg::kLinkId, overChar(past)).clickIn(CZynHIMDlg::kLinkId, CPoint(0, 3));
    CZynHIMDlg beside(COptionEngineer::HELP_INFO_ANNOTATION, 1489, nullptr);
    EXPECT_EQ(beside.DoModal(), IDCANCEL);
    EXPECT_TRUE(launcher.calls.empty());
}

// Without an address 開く is off, and the host hears once which setting is missing.
TEST_F(HelpInfoTest, WithoutAnAddressNothingShowsOrOpensAndHelpBeeps) {
    COptionEngineer::install().helpInfoUrls.clear();
    // Earlier warnings are dropped here, so that the count at the end covers only the two rounds.
    ZynScript::ui().clear();
    // The beep counter runs on across tests, so only the difference is checked.
    const int beeps = ZynPlatform::beepCount();
    struct Probe : CZynHIMDlg {
        using CZynHIMDlg::CZynHIMDlg;
        // Starts as text that is not empty, and the flag below as true, so that passing needs
        // values really read from the dialog.
        CString shown = u"?";
        bool openEnabled = true;
        BOOL OnInitDialog() override {
            BOOL r = CZynHIMDlg::OnInitDialog();
            GetDlgItemText(kLinkId, shown);
            openEnabled = GetDlgItem(kOpenCommand)->IsWindowEnabled() != FALSE;
            SendMessage(WM_HELP, 0, 0);
            return r;
        }
    };
    // Opened twice to tell the two signals apart: the beep comes with each help request, the
    // warning only the first time.
    for (int round = 0; round < 2; ++round) {
        Probe dlg(COptionEngineer::HELP_INFO_ANNOTATION, 1489, nullptr);
        ZynScript::when(1489u).clickIn(CZynHIMDlg::kLinkId, overChar(0)).click(CZynHIMDlg::kOpenCommand);
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_TRUE(dlg.shown.IsEmpty());
        EXPECT_FALSE(dlg.openEnabled) << "開く with nothing to open";
        // Steps left when a dialog ends must not be played into the next round.
        ZynScript::clear();
    }
    EXPECT_TRUE(launcher.calls.empty());
    EXPECT_EQ(ZynPlatform::beepCount(), beeps + 2);
    ASSERT_EQ(ZynScript::ui().warnings().GetSize(), 1);
    EXPECT_NE(ZynScript::ui().warnings()[0].Find(u"no help information address is set"), -1) << ZynScript::ui().warnings()[0].toUtf8();
}

}  // namespace

namespace {

TEST_F(HelpInfoTest, OverTheTextTheLinkCursorShowsElseTheArrow) {
    struct Probe : CZynHIMDlg {
        using CZynHIMDlg::CZynHIMDlg;
        std::vector<UINT_PTR> cursors;
        BOOL OnInitDialog() override {
            BOOL r = CZynHIMDlg::OnInitDialog();
            CWnd* link = GetDlgItem(kLinkId);
            CPoint at = overChar(2);
            link->ClientToScreen(&at);
            // WM_SETCURSOR carries no coordinates, only the window, the hit code and the mouse
            // message, so the cursor has to be over the text before the message is sent.
            SetCursorPos(at.x, at.y);
            link->SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(link->m_hWnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
            cursors.push_back(zynCursorId(GetCursor()));
            return r;
        }
    };
    // A host whose resources hold the template but not the link cursor.
    const ZynImageResource* shipped = ZynResources::findImage(ZynImageResource::Cursor, CZynRichEditCtrl::kLinkCursor);
    ASSERT_NE(shipped, nullptr) << "the shipped resources hold the link cursor";
    // Copied by value, as is the template below, because clearing the resources would leave the
    // pointers dangling.
    const ZynImageResource hand = *shipped;
    const ZynDialogTemplate helpInfo = *ZynResources::findDialog(1489);
    ZynResources::clear();
    ZynResources::addDialog(helpInfo);
    // With the template but no cursor image the dialog still works and falls back to the arrow.
    // The image is added only afterwards, so both outcomes come from the same template.
    Probe arrow(COptionEngineer::HELP_INFO_ANNOTATION, 1489, nullptr);
    arrow.DoModal();
    ZynResources::addImage(hand);
    Probe link(COptionEngineer::HELP_INFO_ANNOTATION, 1489, nullptr);
    link.DoModal();
    EXPECT_EQ(arrow.cursors, std::vector<UINT_PTR>{IDC_ARROW});
    EXPECT_EQ(link.cursors, std::vector<UINT_PTR>{CZynRichEditCtrl::kLinkCursor});
}

}  // namespace
