// The parse-error check with its correction, the structure questions of a load and the
// CSS edit-mode question.
#include "docutil_fixture.h"

#include "platform/toolkit/Engineers.h"

using docutil_test::DocUtilTest;

namespace {
// A complete page without parse errors, the counterpart to the two faulty ones below.
constexpr const char16_t* kClean = u"<html><head><title>t</title></head><body><p>x</p></body></html>";
constexpr const char16_t* kFatal = u"<html><body><td>x</td></body></html>";     // a cell outside a table
constexpr const char16_t* kNonFatal = u"<html><body><li>x</li></body></html>";  // an item outside a list
}  // namespace

// The check can speak to the user in two ways, and the fixture records both: the dialog engineer
// counts how often the error dialog is shown, and the scripted UI keeps the message boxes.
class DocCheckTest : public DocUtilTest {
protected:
    void SetUp() override {
        // The engineer is a precondition, not just a counter: without it checkDocument does
        // nothing, as the last of these tests shows.
        dialogs = &CZynTktDialogEngineer::install();
        useScriptedUi();
    }
    CZynTktDialogEngineer* dialogs = nullptr;
};

TEST_F(DocCheckTest, CleanPageIsNeverCorrected) {
    load(kClean);
    // All six pairs of report and mode are tried, since none of them may correct or show anything
    // on a clean page.
    for (bool report : {false, true}) {
        for (int mode : {0, 1, 2}) {
            bool fatal = true;  // kept as the caller gave it
            EXPECT_FALSE(util.checkDocument(report, mode, fatal));
            EXPECT_TRUE(fatal);
        }
    }
    EXPECT_EQ(dialogs->errorDlgShowCount, 0);
    EXPECT_EQ(ui.boxes().GetSize(), 0);
}

TEST_F(DocCheckTest, FatalErrorIsCorrectedWithMessageInModeZero) {
    load(kFatal);
    EXPECT_TRUE(util.isFatalErrorExist());
    bool fatal = false;
    // True means that the page was corrected. The flag stays false, so the return value is the
    // only sign that there was a fatal error.
    EXPECT_TRUE(util.checkDocument(false, 0, fatal));
    EXPECT_FALSE(fatal);
    EXPECT_FALSE(util.isFatalErrorExist());
    ASSERT_EQ(ui.boxes().GetSize(), 1);
    // Mode 0 tells the user about the correction with this one message box and leaves the error
    // dialog closed.
    EXPECT_EQ(ui.boxes()[0].id, 1631u);
    EXPECT_EQ(dialogs->errorDlgShowCount, 0);
}

TEST_F(DocCheckTest, FatalErrorIsCorrectedSilentlyInModeTwo) {
    load(kFatal);
    bool fatal = false;
    // The same correction as in mode 0, but without the message box.
    EXPECT_TRUE(util.checkDocument(false, 2, fatal));
    EXPECT_FALSE(util.isFatalErrorExist());
    EXPECT_EQ(ui.boxes().GetSize(), 0);
}

TEST_F(DocCheckTest, NonFatalErrorsAreLeftAlone) {
    load(kNonFatal);
    std::u16string before = doc->getSource();
    bool fatal = true;
    EXPECT_FALSE(util.checkDocument(false, 0, fatal));
    // Here the flag is really written: it goes from true to false, whereas a clean page leaves it
    // as it was.
    EXPECT_FALSE(fatal);
    EXPECT_EQ(doc->getSource(), before);
    EXPECT_EQ(ui.boxes().GetSize(), 0);
}

// With report the page is never changed; the error dialog comes when the mode asks for it.
TEST_F(DocCheckTest, ReportedErrorsShowTheDialogByMode) {
    // Mode 0 shows the dialog for fatal errors only, mode 1 for both kinds, and mode 2 for
    // neither.
    struct Case {
        const char16_t* page;
        int mode;
        bool dialog;
    };
    const Case cases[] = {
        {kFatal, 0, true},     {kFatal, 1, true},     {kFatal, 2, false},
        {kNonFatal, 0, false}, {kNonFatal, 1, true},  {kNonFatal, 2, false},
    };
    for (const Case& c : cases) {
        load(c.page);
        // Both values are reset for every row, because a dialog still marked as open would be
        // refreshed even in mode 2 and spoil the count.
        dialogs->errorDlgShown = false;
        dialogs->errorDlgShowCount = 0;
        bool fatal = false;
        // False even for the fatal page: the result reports a correction, and the flag reports the
        // error.
        EXPECT_FALSE(util.checkDocument(true, c.mode, fatal));
        // This compares pointers, not text, which works because the rows hold the constants
        // themselves.
        EXPECT_EQ(fatal, c.page == kFatal);
        EXPECT_EQ(dialogs->errorDlgShowCount, c.dialog ? 1 : 0) << c.mode;
        EXPECT_EQ(util.isFatalErrorExist(), c.page == kFatal);  // not corrected
    }
    // An open error dialog is brought up to date whatever the mode, unless the product has
    // none.
    load(kNonFatal);
    dialogs->errorDlgShown = true;
    dialogs->errorDlgShowCount = 0;
    bool fatal = false;
    util.checkDocument(true, 2, fatal);
    EXPECT_EQ(dialogs->errorDlgShowCount, 1);
    // With the product option off the count stays at 1, although mode 1 and the open dialog would
    // each have raised it.
    CProgOptionEngineer::install().errorDialogEnabled = 0;
    util.checkDocument(true, 1, fatal);
    EXPECT_EQ(dialogs->errorDlgShowCount, 1);
}

TEST_F(DocCheckTest, WithoutDialogEngineerNothingIsChecked) {
    load(kFatal);
    CZynTktDialogEngineer::uninstall();
    bool fatal = false;
    EXPECT_FALSE(util.checkDocument(false, 0, fatal));
    // The faulty cell is still there, and this question is answered without the engineer.
    EXPECT_TRUE(util.isFatalErrorExist());
}

TEST_F(DocUtilTest, FrameDocumentHasFrameOrFrameset) {
    load(u"<html><frameset cols=\"50%,50%\"><frame src=\"a.html\"><frame src=\"b.html\"></frameset></html>");
    EXPECT_TRUE(util.isFrameDocument());
    load(kClean);
    EXPECT_FALSE(util.isFrameDocument());
    // The question goes through the host's toolbox, and without one the answer is false.
    host.domUtil = nullptr;
    EXPECT_FALSE(util.isFrameDocument());
}

// Two bits of cssEditFlags matter here: 0x8 asks the user each time, and 0x4 chooses the style
// sheet. isCssEditMode returns true for the sheet and false for inline.
class CssEditModeTest : public DocUtilTest {
protected:
    void SetUp() override {
        options = &COptionEngineer::install();
        useScriptedUi();
    }
    COptionEngineer* options = nullptr;
};

TEST_F(CssEditModeTest, CancelledQuestionLeavesTheOptionsAlone) {
    // The extra bit 0x100 shows that the whole value is kept, not just the two bits the dialog
    // deals with.
    options->cssEditFlags = 0x8 | 0x4 | 0x100;
    ui.queueDialog(IDCANCEL);
    bool canceled = false;
    // Cancelling also returns false, the same as choosing inline, so a caller must look at
    // canceled before acting on the result.
    EXPECT_FALSE(util.isCssEditMode(canceled, u"p.note"));
    EXPECT_TRUE(canceled);
    EXPECT_EQ(options->cssEditFlags, DWORD(0x8 | 0x4 | 0x100));
    ASSERT_EQ(ui.dialogs().GetSize(), 1);
    const ZynDialogRequest& asked = ui.dialogs()[0];
    EXPECT_EQ(asked.kind, CString(u"CZynCssEditMethodDlg"));
    // The dialog opens on the current choice: 0x4 is set, so it is preset to 23934, the style
    // sheet.
    EXPECT_EQ(asked.in.at(u"editType"), CString(u"23934"));
    EXPECT_EQ(asked.in.at(u"selector"), CString(u"p.note"));
}

TEST_F(CssEditModeTest, AnsweredQuestionUpdatesTheOptions) {
    // Inline chosen, ask no more: bits 0x4 and 0x8 both go.
    options->cssEditFlags = 0x8 | 0x4;
    // 23935 stands for inline and clears 0x4, and a showFlag of 0 clears 0x8, so 0xC becomes 0.
    ui.queueDialog(IDOK, {{u"editType", u"23935"}, {u"showFlag", u"0"}});
    bool canceled = true;
    EXPECT_FALSE(util.isCssEditMode(canceled, u"p"));
    EXPECT_FALSE(canceled);
    EXPECT_EQ(options->cssEditFlags, DWORD(0));

    // Style sheet chosen, keep asking: 0x4 set, 0x8 kept; the dialog was preset to inline.
    options->cssEditFlags = 0x8;
    ui.queueDialog(IDOK, {{u"editType", u"23934"}, {u"showFlag", u"1"}});
    EXPECT_TRUE(util.isCssEditMode(canceled, u"p"));
    // 0x8 stays and 0x4 is added, which makes 0xC.
    EXPECT_EQ(options->cssEditFlags, DWORD(0xC));
    EXPECT_EQ(ui.dialogs()[1].in.at(u"editType"), CString(u"23935"));
}

TEST_F(CssEditModeTest, WithoutTheQuestionTheOptionDecides) {
    // Starts as true to show that the call resets it even when no question is asked.
    bool canceled = true;
    options->cssEditFlags = 0x4;
    EXPECT_TRUE(util.isCssEditMode(canceled, u"p"));
    EXPECT_FALSE(canceled);
    options->cssEditFlags = 0;
    EXPECT_FALSE(util.isCssEditMode(canceled, u"p"));
    COptionEngineer::uninstall();
    // Without the option engineer the answer is inline.
    EXPECT_FALSE(util.isCssEditMode(canceled, u"p"));
    // With 0x8 clear in both settings, and then with no options at all, no dialog may have opened.
    EXPECT_EQ(ui.dialogs().GetSize(), 0);
}
