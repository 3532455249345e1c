/*
 * Checks message boxes, dialog requests and the simulated system services without showing any
 * window. A scripted handler set on ZynUi answers from queues that the test fills beforehand and
 * records each request; with no handler, a message box gets its default button and a dialog is
 * cancelled. Handler and services are shared state, so the last test relies on the reset between
 * tests.
 */
#include "platform/windows/Resources.h"
#include "platform/windows/Services.h"
#include "platform/windows/UiHandler.h"

#include <gtest/gtest.h>

TEST(MessageBox, RecordedAndAnsweredFromScript) {
    ZynScriptedUiHandler ui;
    ZynUi::setHandler(&ui);
    ZynResources::setString(2073, u"保存しますか？");
    ui.queueAnswer(IDYES);
    EXPECT_EQ(AfxMessageBox(2073u, MB_YESNO), IDYES);
    // The one queued answer is used up, so MB_DEFBUTTON2 decides, and the second button of a
    // yes/no box is No.
    EXPECT_EQ(AfxMessageBox(u"続行しますか？", MB_YESNO | MB_DEFBUTTON2), IDNO);  // queue empty: default
    ASSERT_EQ(ui.boxes().GetSize(), 2);
    EXPECT_EQ(ui.boxes()[0].id, 2073u);
    EXPECT_EQ(ui.boxes()[0].type, MB_YESNO);
    EXPECT_EQ(ui.boxes()[0].text, u"保存しますか？");
    // A box given its text directly has no string id and is recorded with 0.
    EXPECT_EQ(ui.boxes()[1].id, 0u);
}

// The default button is counted among those the box shows, so the third of yes/no/cancel is
// Cancel.
TEST(MessageBox, WithoutHandlerAnswersDefaultButton) {
    struct Case {
        UINT type;
        int want;
    };
    for (auto c : {Case{MB_OK, IDOK}, Case{MB_YESNO, IDYES}, Case{MB_YESNO | MB_DEFBUTTON2, IDNO},
                   Case{MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL}, Case{MB_OKCANCEL | MB_ICONQUESTION, IDOK}})
        EXPECT_EQ(AfxMessageBox(u"x", c.type), c.want);
}

TEST(Dialogs, HandlerFillsResults) {
    ZynDialogRequest r;
    r.kind = u"file-open";
    // The same request runs twice: cancelled first, then filled from the queue.
    EXPECT_EQ(ZynUi::runDialog(r), IDCANCEL);
    ZynScriptedUiHandler ui;
    ZynUi::setHandler(&ui);
    ui.queueDialog(IDOK, {{u"path", u"/tmp/a.gif"}});
    EXPECT_EQ(ZynUi::runDialog(r), IDOK);
    EXPECT_EQ(r.out[u"path"], u"/tmp/a.gif");
    EXPECT_EQ(ui.dialogs()[0].kind, u"file-open");
}

TEST(PlatformServices, SettableAndResetBetweenTests) {
    ZynPlatform::setTickCount(1000);
    ZynPlatform::advanceTickCount(55);
    EXPECT_EQ(GetTickCount(), 1055u);
    ZynPlatform::setInsertKeyToggled(true);
    MessageBeep(0);
    {
        CWaitCursor wait;
        EXPECT_EQ(ZynPlatform::waitCursorDepth(), 1);
    }
    EXPECT_EQ(ZynPlatform::waitCursorDepth(), 0);
    EXPECT_EQ(ZynPlatform::beepCount(), 1);
    EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), 17);
}

// Runs after the test above (same suite order): the listener reset every service.
TEST(PlatformServices, FreshAfterReset) {
    EXPECT_FALSE(ZynPlatform::insertKeyToggled());
    EXPECT_EQ(ZynPlatform::beepCount(), 0);
    EXPECT_EQ(ZynUi::handler(), nullptr);
}
