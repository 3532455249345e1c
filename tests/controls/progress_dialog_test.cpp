// The modeless progress window of long runs: delayed show, the disabled owner, Cancel, the
// bounded pump and the percentage, elapsed and remaining-time texts.
#include "controls/ZynProgressDlg.h"
#include "support/DialogPicture.h"
#include "platform/windows/ProcessState.h"
#include "platform/windows/Resources.h"
#include "platform/windows/Services.h"
#include "platform/windows/Wnd.h"

#include <gtest/gtest.h>

namespace {

// Counts the messages it is sent, to see how many the pump handled.
class Counter : public CWnd {
public:
    // Goes up for WM_USER + 7 alone, so enabling, painting and timer messages handled by the same
    // pump do not disturb the count.
    int seen = 0;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_USER + 7) ++seen;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class ProgressDialog : public ::testing::Test {
protected:
    // Two clocks are set by hand: the tick count drives the delayed show, while setNow drives the
    // elapsed and remaining texts. A test advances the one it needs and nothing waits in real
    // time.
    void SetUp() override {
        CString error;
        ASSERT_TRUE(ZynResources::loadFile(CString::fromUtf8(ZYN_SOURCE_DIR "/resources/zynedit.xml"), &error))
            << error.toUtf8();
        ZynPlatform::setTickCount(1000);
        ZynPlatform::setNow(1'000'000);
        // The owner starts visible and enabled, which is the state the tests expect the dialog to
        // give back.
        ASSERT_TRUE(owner.CreateEx(0, u"STATIC", u"owner", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 200), nullptr, 0));
    }
    // Runs even when SetUp stopped at the resource load, hence the check for a window. The owner
    // goes first, then the queue is drained, and the process state is reset last.
    void TearDown() override {
        if (owner.m_hWnd) owner.DestroyWindow();
        AfxPumpMessages();
        ZynProcessState::resetAll();
    }
    CString text(CZynProgressDlg& dlg, UINT id) {
        CString s;
        dlg.GetDlgItemText(static_cast<int>(id), s);
        return s;
    }
    Counter owner;
};

// The second argument true asks for the delayed show: Create succeeds with the window hidden, yet
// the owner is disabled from that moment on.
TEST_F(ProgressDialog, DelayedShowAndTheOwnersState) {
    CZynProgressDlg dlg;
    ASSERT_TRUE(dlg.Create(&owner, true));
    EXPECT_FALSE(dlg.IsWindowVisible());
    EXPECT_FALSE(owner.IsWindowEnabled());
    // 2999 ticks and then one more pin the delay to 3000. Advancing the clock alone shows nothing;
    // the window appears when CheckCancel pumps the timer message.
    ZynPlatform::advanceTickCount(2999);
    dlg.CheckCancel();
    EXPECT_FALSE(dlg.IsWindowVisible());
    ZynPlatform::advanceTickCount(1);
    dlg.CheckCancel();
    EXPECT_TRUE(dlg.IsWindowVisible());
    // The timer was killed: hiding it again and waiting long does not bring it back.
    dlg.ShowWindow(SW_HIDE);
    ZynPlatform::advanceTickCount(10000);
    dlg.CheckCancel();
    EXPECT_FALSE(dlg.IsWindowVisible());
    dlg.DestroyWindow();
    EXPECT_TRUE(owner.IsWindowEnabled());
}

TEST_F(ProgressDialog, AShortRunNeverShowsAndEnablesTheOwner) {
    {
        CZynProgressDlg dlg;
        ASSERT_TRUE(dlg.Create(&owner, true));
        // 2000 ticks stay below the delay of 3000. SetPos pumps as well, so a timer that was due
        // too early would show the window here.
        ZynPlatform::advanceTickCount(2000);
        dlg.SetPos(50);
        EXPECT_FALSE(dlg.IsWindowVisible());
        dlg.DestroyWindow();
        EXPECT_TRUE(owner.IsWindowEnabled());
        // 2000 + 5000 ticks lie well past the delay, so a timer that outlived the window would
        // fire in this pump.
        ZynPlatform::advanceTickCount(5000);
        AfxPumpMessages();  // no timer left behind for a gone window
    }
    {
        // Destroyed with the object: the owner comes back as well.
        CZynProgressDlg dlg;
        // With false there is no delay: the window is visible when Create returns, without any
        // pump.
        ASSERT_TRUE(dlg.Create(&owner, false));
        EXPECT_TRUE(dlg.IsWindowVisible());
        EXPECT_FALSE(owner.IsWindowEnabled());
    }
    // No DestroyWindow was called in the block above, so it is the destructor that enabled the
    // owner.
    EXPECT_TRUE(owner.IsWindowEnabled());
}

// The dialog has to remember whether the owner was enabled before Create. Enabling it without that
// check would unlock a window that someone else had disabled.
TEST_F(ProgressDialog, AnOwnerDisabledBeforeStaysDisabled) {
    owner.EnableWindow(FALSE);
    CZynProgressDlg dlg;
    ASSERT_TRUE(dlg.Create(&owner, false));
    dlg.DestroyWindow();
    EXPECT_FALSE(owner.IsWindowEnabled());
}

TEST_F(ProgressDialog, AFailedCreateEnablesTheOwnerAgain) {
    // Without the template Create fails. By then the owner may already be disabled, so the failure
    // path has to leave it enabled as well.
    ZynResources::clear();  // no template 1492
    CZynProgressDlg dlg;
    EXPECT_FALSE(dlg.Create(&owner, true));
    EXPECT_TRUE(owner.IsWindowEnabled());
    // A run whose window could not be made goes on reporting: the setters must cope without a
    // window, CheckCancel answers 0 and DestroyWindow answers FALSE.
    dlg.SetMessage(u"x");
    dlg.SetRange(0, 10);
    dlg.SetPos(5);
    EXPECT_EQ(dlg.CheckCancel(), 0);
    EXPECT_FALSE(dlg.DestroyWindow());
}

TEST_F(ProgressDialog, CancelIsReportedOnceAndNeverCloses) {
    CZynProgressDlg dlg;
    ASSERT_TRUE(dlg.Create(&owner, false));
    CWnd* cancel = dlg.GetDlgItem(IDCANCEL);
    ASSERT_NE(cancel, nullptr);
    // Posted, not sent: the click waits in the queue until CheckCancel pumps it. That call returns
    // 1 and clears the flag, so the next one returns 0.
    cancel->PostMessage(BM_CLICK);
    EXPECT_EQ(dlg.CheckCancel(), 1);
    EXPECT_EQ(dlg.CheckCancel(), 0);

    // Enter changes nothing; Escape raises the flag; the dialog stays open either way.
    HWND bar = dlg.GetDlgItem(CZynProgressDlg::kProgressBar)->m_hWnd;
    // The keys go to the bar, a child control, so they have to be routed to the dialog as keyboard
    // input before they can count as Enter or Escape.
    PostMessage(bar, WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(dlg.CheckCancel(), 0);
    PostMessage(bar, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(dlg.CheckCancel(), 1);
    // Closing through the system menu counts as Cancel too. The window stays until the run itself
    // calls DestroyWindow.
    dlg.PostMessage(WM_SYSCOMMAND, SC_CLOSE);
    EXPECT_EQ(dlg.CheckCancel(), 1);
    EXPECT_TRUE(::IsWindow(dlg.m_hWnd));
    EXPECT_TRUE(dlg.IsWindowVisible());
    dlg.DestroyWindow();
}

TEST_F(ProgressDialog, EachReportHandlesAtMost400Messages) {
    CZynProgressDlg dlg;
    ASSERT_TRUE(dlg.Create(&owner, false));
    // Empties the queue first, so that messages left over from Create do not use up part of the
    // 400 counted below.
    AfxPumpMessages();
    // Posted messages reach the disabled owner; only input is blocked.
    for (int i = 0; i < 1000; ++i) owner.PostMessage(WM_USER + 7);
    // SetRange does not pump: the count is still 0 afterwards.
    dlg.SetRange(0, 100);
    EXPECT_EQ(owner.seen, 0);
    // The 1000 messages are used up as 400 by SetPos, 400 by SetMessage and the last 200 by
    // CheckCancel. The limit keeps a flooded queue from holding up the run.
    dlg.SetPos(10);
    EXPECT_EQ(owner.seen, 400);
    dlg.SetMessage(u"page.html");
    EXPECT_EQ(owner.seen, 800);
    EXPECT_EQ(dlg.CheckCancel(), 0);
    EXPECT_EQ(owner.seen, 1000);
    EXPECT_EQ(text(dlg, CZynProgressDlg::kMessageText), u"page.html");
    dlg.DestroyWindow();
}

TEST_F(ProgressDialog, PercentageOfTheRange) {
    CZynProgressDlg dlg;
    ASSERT_TRUE(dlg.Create(&owner, false));
    auto* bar = static_cast<CProgressCtrl*>(dlg.GetDlgItem(CZynProgressDlg::kProgressBar));
    ASSERT_NE(bar, nullptr);
    // The percentage is cut, not rounded (1 of 3 is 33%), and not limited to 100. An empty or
    // reversed range gives 0% instead of a division by zero. 29 is a value that 0.29 * 100 in
    // doubles, cut to an integer, would turn into 28. The widest range spans 4294967294, more than
    // an int holds, with position 0 at its middle.
    struct Case {
        int lower, upper, pos;
        const char16_t* shown;
    } cases[] = {
        {0, 100, 0, u"0%"},    {0, 100, 29, u"29%"}, {0, 100, 50, u"50%"}, {0, 100, 100, u"100%"},
        {0, 100, 150, u"150%"}, {10, 10, 10, u"0%"},  {50, 10, 30, u"0%"},  {0, 3, 1, u"33%"},
        {-2147483647, 2147483647, 0, u"50%"}, {-2147483647, 2147483647, 2147483647, u"100%"},
    };
    for (const Case& c : cases) {
        dlg.SetRange(c.lower, c.upper);
        dlg.SetPos(c.pos);
        EXPECT_EQ(text(dlg, CZynProgressDlg::kPercentText), c.shown) << c.lower << ".." << c.upper << " @" << c.pos;
        // The bar keeps its own position within its range; it is given the position as it is.
        if (c.pos >= c.lower && c.pos <= c.upper) {
            EXPECT_EQ(bar->GetPos(), c.pos);
        }
    }
    dlg.DestroyWindow();
}

TEST_F(ProgressDialog, ElapsedAndRemainingTime) {
    CZynProgressDlg dlg;
    ASSERT_TRUE(dlg.Create(&owner, false));
    dlg.SetRange(0, 100);
    // The clock stood at 1'000'000 through Create and SetRange, so this is one second into the
    // run.
    ZynPlatform::setNow(1'000'001);
    dlg.SetPos(10);  // one second: too early for an estimate
    EXPECT_EQ(text(dlg, CZynProgressDlg::kRemainingText), u"");
    EXPECT_EQ(text(dlg, CZynProgressDlg::kElapsedText), u"1秒");
    ZynPlatform::setNow(1'000'005);
    // An estimate divides by the work done, so position 0 must leave the text empty however much
    // time has passed.
    dlg.SetPos(0);  // late enough, but nothing done yet
    EXPECT_EQ(text(dlg, CZynProgressDlg::kRemainingText), u"");
    ZynPlatform::setNow(1'000'010);
    // 25% took 10 seconds, so the whole takes 40 and 30 remain.
    dlg.SetPos(25);
    EXPECT_EQ(text(dlg, CZynProgressDlg::kRemainingText), u"30秒");
    EXPECT_EQ(text(dlg, CZynProgressDlg::kElapsedText), u"10秒");
    ZynPlatform::setNow(1'000'011);
    // A new estimate would be 11 seconds, since half is done after 11. The last one is a single
    // second old, so 30 stays and the text does not jump about.
    dlg.SetPos(50);  // within two seconds of the last estimate: kept
    EXPECT_EQ(text(dlg, CZynProgressDlg::kRemainingText), u"30秒");
    dlg.DestroyWindow();
}

// What a person sees while a run goes on: the message, the bar filled as far as the run
// went, the percentage and Cancel, following SetPos and SetMessage.
TEST_F(ProgressDialog, ThePictureFollowsTheRun) {
    CZynProgressDlg dlg;
    ASSERT_TRUE(dlg.Create(&owner, false));
    // With 200 as the upper end, position and percentage differ: 50 is 25% and 150 is 75%.
    dlg.SetRange(0, 200);
    for (UINT id : {CZynProgressDlg::kMessageText, CZynProgressDlg::kProgressBar, CZynProgressDlg::kPercentText,
                    CZynProgressDlg::kElapsedText, CZynProgressDlg::kRemainingText, static_cast<UINT>(IDCANCEL)})
        EXPECT_TRUE(dlg.GetDlgItem(static_cast<int>(id))->IsWindowVisible()) << id;
    // Turns a control's screen rectangle into one relative to the dialog's top-left corner, where
    // the picture begins.
    auto part = [&](UINT id) {
        CRect top, r;
        dlg.GetWindowRect(&top);
        dlg.GetDlgItem(static_cast<int>(id))->GetWindowRect(&r);
        r.OffsetRect(-top.left, -top.top);
        return r;
    };
    const CRect bar = part(CZynProgressDlg::kProgressBar), message = part(CZynProgressDlg::kMessageText);
    auto shoot = [&](const std::string& name) {
        return zyntest::readPng(zyntest::writeDialogPng(&dlg, name));
    };
    // Counts the pixels that are not the dialog's face colour; an empty text control gives 0.
    auto ink = [](const ZynRaster& picture, const CRect& r) {
        return r.Width() * r.Height() - picture.countPixels(GetSysColor(COLOR_3DFACE), &r);
    };
    dlg.SetMessage(u"");
    std::vector<int> filled;
    ZynRaster last;
    for (int pos : {0, 50, 150}) {
        dlg.SetPos(pos);
        last = shoot("progress-1492-" + std::to_string(pos));
        ASSERT_FALSE(last.isEmpty());
        filled.push_back(last.countPixels(GetSysColor(COLOR_HIGHLIGHT), &bar));
    }
    EXPECT_EQ(filled[0], 0);
    EXPECT_GT(filled[1], 0);
    // 150 is three times 50. Asking for more than twice leaves room for the bar's edges and for
    // rounding.
    EXPECT_GT(filled[2], 2 * filled[1]);
    EXPECT_EQ(ink(last, message), 0) << "no message yet";
    dlg.SetMessage(u"index.html");
    const ZynRaster told = shoot("progress-1492-message");
    EXPECT_GT(ink(told, message), 20) << "the message";
    // Reading the text back needs OCR support, so it is skipped where ocrMissing names something;
    // the pixel counts above hold without it.
    if (zyntest::ocrMissing().empty()) {
        const std::u16string read = zyntest::ocrLine(told, message);
        EXPECT_NE(read.find(u"index"), std::u16string::npos) << CString(read).toUtf8();
        EXPECT_NE(zyntest::ocrLine(told, zyntest::controlPart(&dlg, IDCANCEL)).find(u"キャンセル"), std::u16string::npos);
        EXPECT_NE(zyntest::ocrLine(told, part(CZynProgressDlg::kPercentText)).find(u"75%"), std::u16string::npos);
    }
    dlg.DestroyWindow();
}

TEST(ProgressDialogDurations, HoursMinutesSeconds) {
    // Small templates stand in for the resource file, so the expected texts do not depend on its
    // language. Hours use a 64-bit format.
    ZynResources::loadXml("<resources><string id='7517'>%I64dh</string><string id='7518'>%dm</string>"
                          "<string id='7520'>%ds</string></resources>",
                          nullptr);
    // Parts that are zero are left out, so 3600 is 1h and not 1h0m0s; zero and negative durations
    // give an empty text. 10'000'000'000 seconds are 2777777 hours with 2800 seconds over, which
    // is 46m40s.
    struct Case {
        std::int64_t seconds;
        const char16_t* shown;
    } cases[] = {{0, u""}, {59, u"59s"}, {60, u"1m"}, {3600, u"1h"}, {3661, u"1h1m1s"}, {-5, u""},
                 {-3661, u""}, {10'000'000'000LL, u"2777777h46m40s"}};
    for (const Case& c : cases) EXPECT_EQ(CZynProgressDlg::FormatDuration(c.seconds), c.shown) << c.seconds;
    // This test has no fixture, so it drops the templates itself before another test runs.
    ZynProcessState::resetAll();
}

}  // namespace
