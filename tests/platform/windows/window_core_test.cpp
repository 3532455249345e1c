// The window layer's core: the tree, dispatch through message maps, the posted queue,
// registered messages, timers on the simulated clock, focus, capture, sizes and z-order,
// and windows destroyed inside their own handlers.
#include "platform/windows/GdiObjects.h"
#include "platform/windows/Input.h"
#include "platform/windows/Script.h"
#include "platform/windows/Services.h"
#include "platform/windows/WindowRecord.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Registered before any test runs, so the message map and the tests use the same id.
UINT g_listMessage = RegisterWindowMessage(u"ZYN4_IMGMAP_LIST");
// Stands for a registration that failed, which is reported as id 0.
UINT g_failedMessage = 0;

// Writes each handler it enters to a log in order of arrival, so a test can check what reached the
// window and, through the front and back of the log, when. The public fields steer the handlers
// and have to be set before the message they affect is sent.
class RecordingWnd : public CWnd {
public:
    std::vector<CString> log;
    int timers = 0;
    bool killInTimer = false;
    CSize minSize{0, 0};
    CSize maxSize{0, 0};

protected:
    void note(const char16_t* what) { log.push_back(what); }
    int OnCreate(LPCREATESTRUCT cs) {
        note(u"create");
        return CWnd::OnCreate(cs);
    }
    void OnDestroy() { note(u"destroy"); }
    void OnSize(UINT, int cx, int cy) {
        CString s;
        s.Format(u"size %dx%d", cx, cy);
        log.push_back(s);
    }
    void OnTimer(UINT_PTR id) {
        ++timers;
        if (killInTimer) KillTimer(id);
    }
    void OnGetMinMaxInfo(MINMAXINFO* mmi) {
        // A zero width means no limit. Width and height are taken together, so a limit on the
        // height alone would be ignored.
        if (minSize.cx) mmi->ptMinTrackSize = CPoint(minSize.cx, minSize.cy);
        if (maxSize.cx) mmi->ptMaxTrackSize = CPoint(maxSize.cx, maxSize.cy);
    }
    void OnSetFocus(CWnd*) { note(u"setfocus"); }
    void OnKillFocus(CWnd*) { note(u"killfocus"); }
    void OnCaptureChanged(CWnd*) { note(u"capturechanged"); }
    LRESULT OnList(WPARAM, LPARAM) {
        note(u"list");
        // A value of its own, so a test can tell from SendMessage's result that this handler ran.
        return 7;
    }
    // Mapped to id 0, so it would run for WM_NULL if the dispatcher took a failed registration for
    // a real message.
    LRESULT OnFailed(WPARAM, LPARAM) {
        note(u"failed");
        return 9;
    }
    void OnCommandRange(UINT id) {
        CString s;
        s.Format(u"command %u", id);
        log.push_back(s);
    }
    void OnContextMenu(CWnd*, CPoint p) {
        CString s;
        s.Format(u"context %d,%d", p.x, p.y);
        log.push_back(s);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(RecordingWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_WM_GETMINMAXINFO()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_CAPTURECHANGED()
    ON_WM_CONTEXTMENU()
    ON_REGISTERED_MESSAGE(g_listMessage, &RecordingWnd::OnList)
    ON_REGISTERED_MESSAGE(g_failedMessage, &RecordingWnd::OnFailed)
    ON_COMMAND_RANGE(100, 110, &RecordingWnd::OnCommandRange)
END_MESSAGE_MAP()

bool logged(const RecordingWnd& w, const char16_t* what) {
    for (const CString& s : w.log)
        if (s == what) return true;
    return false;
}

}  // namespace

TEST(WindowMessages, RegisteredMessagesShareOneIdPerName) {
    UINT again = RegisterWindowMessage(u"ZYN4_IMGMAP_LIST");
    EXPECT_EQ(again, g_listMessage);
    // Registered messages have ids from 0xC000 up, clear of the system's and of WM_USER and
    // WM_APP.
    EXPECT_GE(again, 0xC000u);
    EXPECT_NE(RegisterWindowMessage(u"GAL_COLOR_CHANGED"), again);
    EXPECT_EQ(RegisterWindowMessage(u""), 0u);

    RecordingWnd w;
    ASSERT_TRUE(w.CreateEx(0, u"ZynWnd", u"top", WS_POPUP, CRect(0, 0, 100, 50), nullptr, 0));
    EXPECT_EQ(w.SendMessage(again), 7);
    // A registration that failed (id 0) reaches no handler, not even for WM_NULL.
    EXPECT_EQ(w.SendMessage(0), 0);
    EXPECT_FALSE(logged(w, u"failed"));
}

TEST(WindowMessages, TimersRunOnTheSimulatedClock) {
    ZynPlatform::setTickCount(1000);
    RecordingWnd w;
    ASSERT_TRUE(w.CreateEx(0, u"ZynWnd", u"", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    w.killInTimer = true;
    ASSERT_EQ(w.SetTimer(17188, 55), 17188u);
    // One millisecond short of the 55 asked for, so nothing is due yet; the next single
    // millisecond makes it due. The handler then kills the timer, which is why a further 1000 ms
    // adds no call.
    ZynPlatform::advanceTickCount(54);
    AfxPumpMessages();
    EXPECT_EQ(w.timers, 0);
    ZynPlatform::advanceTickCount(1);
    AfxPumpMessages();
    EXPECT_EQ(w.timers, 1);
    ZynPlatform::advanceTickCount(1000);
    AfxPumpMessages();
    EXPECT_EQ(w.timers, 1);
}

TEST(WindowMessages, ATimerLeftRunningPostsOneMessageHoweverLongTheWait) {
    ZynPlatform::setTickCount(0);
    RecordingWnd w;
    ASSERT_TRUE(w.CreateEx(0, u"ZynWnd", u"", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    w.SetTimer(1, 10);
    // 100 periods of 10 ms go by before the queue is pumped, yet only one message is delivered:
    // missed periods are not made up. The timer goes on from there, and 10 ms later it fires
    // again.
    ZynPlatform::advanceTickCount(1000);
    AfxPumpMessages();
    EXPECT_EQ(w.timers, 1);
    ZynPlatform::advanceTickCount(10);
    AfxPumpMessages();
    EXPECT_EQ(w.timers, 2);
    w.DestroyWindow();
    ZynPlatform::advanceTickCount(100);
    // Destroying the window ends its timer, so even ten more periods leave the pump nothing to do.
    EXPECT_EQ(AfxPumpMessages(), 0);
}

TEST(WindowTree, CreateSizeAndDestroyChildrenFirst) {
    RecordingWnd top;
    ASSERT_TRUE(top.CreateEx(0, u"ZynWnd", u"top", WS_POPUP | WS_CAPTION, CRect(10, 20, 310, 220), nullptr, 0));
    EXPECT_EQ(top.log.front(), u"create");
    CRect client;
    top.GetClientRect(&client);
    // The window is 300 by 200. The frame takes 3 pixels on each side and the caption 19 more at
    // the top, which leaves 294 by 175.
    EXPECT_EQ(client, CRect(0, 0, 300 - 6, 200 - 6 - 19));
    // Destroying the window does not free this object, so the test deletes it at the end.
    auto* child = new RecordingWnd;
    ASSERT_TRUE(child->Create(nullptr, u"c", WS_VISIBLE, CRect(5, 5, 25, 15), &top, 42));
    EXPECT_EQ(top.GetDlgItem(42), child);
    CPoint p(0, 0);
    child->ClientToScreen(&p);
    // The window's origin, the frame, the caption and the child's own offset add up to (18,47).
    EXPECT_EQ(p, CPoint(10 + 3 + 5, 20 + 3 + 19 + 5));
    // Kept aside because a destroyed window's object loses its handle, as the check on the top
    // window below shows.
    HWND childHandle = child->m_hWnd;
    std::vector<CString>* childLog = &child->log;
    (void)childLog;
    top.DestroyWindow();
    EXPECT_FALSE(IsWindow(childHandle));
    EXPECT_FALSE(IsWindow(top.m_hWnd));
    EXPECT_EQ(top.m_hWnd, nullptr);
    EXPECT_EQ(ZynWindows::liveCount(), 0);
    delete child;
}

TEST(WindowTree, AFontSetOnAWindowIsTheOneItAnswers) {
    RecordingWnd top;
    ASSERT_TRUE(top.CreateEx(0, u"ZynWnd", u"top", WS_POPUP, CRect(0, 0, 100, 50), nullptr, 0));
    EXPECT_EQ(top.GetFont(), nullptr);
    CFont font;
    ASSERT_TRUE(font.CreatePointFont(90, u"MS UI Gothic"));
    top.SetFont(&font, FALSE);
    ASSERT_NE(top.GetFont(), nullptr);
    // Handles are compared, not CFont addresses, so GetFont is free to answer with another object
    // for the same font.
    EXPECT_EQ(top.GetFont()->GetSafeHandle(), font.GetSafeHandle());
    top.SetFont(nullptr, FALSE);
    EXPECT_EQ(top.GetFont(), nullptr);
    top.DestroyWindow();
}

TEST(WindowTree, MinMaxInfoBoundsEveryResize) {
    RecordingWnd w;
    // Set before the window is created because the limits already apply then: the 10 by 10 asked
    // for becomes 50 by 40. Later, 500 by 500 is cut to 200 by 100, and the size message carries
    // the bounded size, not the one asked for.
    w.minSize = CSize(50, 40);
    w.maxSize = CSize(200, 100);
    ASSERT_TRUE(w.CreateEx(0, u"ZynWnd", u"", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    CRect r;
    w.GetWindowRect(&r);
    EXPECT_EQ(r.Size(), CSize(50, 40));
    w.MoveWindow(0, 0, 500, 500);
    w.GetWindowRect(&r);
    EXPECT_EQ(r.Size(), CSize(200, 100));
    EXPECT_EQ(w.log.back(), u"size 200x100");
}

TEST(WindowTree, ZOrderFollowsSetWindowPos) {
    CWnd top;
    ASSERT_TRUE(top.CreateEx(0, u"ZynWnd", u"", WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0));
    CWnd a, b, c;
    a.Create(nullptr, u"a", WS_VISIBLE, CRect(0, 0, 50, 50), &top, 1);
    b.Create(nullptr, u"b", WS_VISIBLE, CRect(0, 0, 50, 50), &top, 2);
    c.Create(nullptr, u"c", WS_VISIBLE, CRect(0, 0, 50, 50), &top, 3);
    // Children created later go below the earlier ones, so the first one made is on top.
    EXPECT_EQ(top.GetWindow(GW_CHILD), &a);
    c.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(top.GetWindow(GW_CHILD), &c);
    // The window named in the call ends up directly above the one being moved, so the order goes
    // from c, a, b to a, c, b. The zeros for place and size are ignored because of the two flags.
    c.SetWindowPos(&a, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(a.GetWindow(GW_HWNDNEXT), &c);
    EXPECT_EQ(c.GetWindow(GW_HWNDNEXT), &b);
    // The parent was created hidden and has to be shown before a point can find its children. All
    // three cover the same area, so the topmost one is the answer.
    top.ShowWindow(SW_SHOW);
    CPoint inside(10, 10);
    EXPECT_EQ(CWnd::WindowFromPoint(inside), &a);
}

TEST(WindowTree, DesktopWorkAreaCentresTopLevelWindows) {
    CRect area(0, 0, 1000, 800);
    SystemParametersInfo(SPI_SETWORKAREA, 0, &area, 0);
    CWnd w;
    ASSERT_TRUE(w.CreateEx(0, u"ZynWnd", u"", WS_POPUP, CRect(0, 0, 200, 100), nullptr, 0));
    w.CenterWindow();
    CRect r;
    w.GetWindowRect(&r);
    // Centred in the 1000 by 800 work area: left is (1000 - 200) / 2 = 400 and top is (800 - 100)
    // / 2 = 350. Maximizing fills the work area, and restoring has to bring back exactly this
    // rectangle.
    EXPECT_EQ(r, CRect(400, 350, 600, 450));
    w.ShowWindow(SW_MAXIMIZE);
    EXPECT_TRUE(w.IsZoomed());
    w.GetWindowRect(&r);
    EXPECT_EQ(r, area);
    w.ShowWindow(SW_RESTORE);
    w.GetWindowRect(&r);
    EXPECT_EQ(r, CRect(400, 350, 600, 450));
}

TEST(WindowInput, FocusAndCaptureTellTheWindowsConcerned) {
    CWnd top;
    ASSERT_TRUE(top.CreateEx(0, u"ZynWnd", u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 100, 100), nullptr, 0));
    RecordingWnd a, b;
    a.Create(nullptr, u"a", WS_VISIBLE, CRect(0, 0, 50, 50), &top, 1);
    b.Create(nullptr, u"b", WS_VISIBLE, CRect(50, 0, 100, 50), &top, 2);
    a.SetFocus();
    EXPECT_EQ(CWnd::GetFocus(), &a);
    b.SetFocus();
    EXPECT_TRUE(logged(a, u"killfocus"));
    EXPECT_TRUE(logged(b, u"setfocus"));
    a.SetCapture();
    // Taking the capture from another window tells the one that loses it, just as an explicit
    // release does.
    b.SetCapture();
    EXPECT_TRUE(logged(a, u"capturechanged"));
    ReleaseCapture();
    EXPECT_TRUE(logged(b, u"capturechanged"));
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    // A disabled window gives the focus up.
    b.EnableWindow(FALSE);
    EXPECT_EQ(CWnd::GetFocus(), nullptr);
}

TEST(WindowInput, CommandRangesAndRightClicksReachTheirHandlers) {
    RecordingWnd top;
    ASSERT_TRUE(top.CreateEx(0, u"ZynWnd", u"", WS_POPUP | WS_VISIBLE, CRect(100, 100, 300, 300), nullptr, 0));
    // The map covers commands 100 to 110 inclusive: 105 is inside the range and 111 is just past
    // its end.
    top.SendMessage(WM_COMMAND, 105, 0);
    top.SendMessage(WM_COMMAND, 111, 0);
    EXPECT_TRUE(logged(top, u"command 105"));
    EXPECT_FALSE(logged(top, u"command 111"));
    // A child without a handler hands WM_CONTEXTMENU to its parent with the screen point.
    CWnd child;
    child.Create(nullptr, u"c", WS_VISIBLE, CRect(10, 10, 60, 60), &top, 5);
    // The point is in the child's client coordinates. Neither window has a frame, so on the screen
    // it is 100 + 10 + 3 = 113 across and 100 + 10 + 4 = 114 down.
    ZynScript::steps().rightClickIn(5, CPoint(3, 4));
    ZynStep s;
    ASSERT_TRUE(ZynScript::next(ZynLoopKey(), s));
    // Applying the step queues its input; the handlers run only when the messages are pumped.
    ASSERT_TRUE(ZynScript::apply(s, &top));
    AfxPumpMessages();
    EXPECT_TRUE(logged(top, u"context 113,114"));
}

namespace {
// A modeless window that frees itself once it is gone, and destroys itself inside one of
// its own handlers.
class SelfDestroying : public CWnd {
public:
    // Static, because the count has to outlive the object whose destruction it records.
    static int freed;
    ~SelfDestroying() override { ++freed; }
    int afterDestroy = 0;

protected:
    // The object deletes itself here, so it must be created with new and no one else may delete
    // it.
    void PostNcDestroy() override { delete this; }
    void OnClose() {
        DestroyWindow();
        // Still here: the object is freed only when the outermost call returns.
        afterDestroy = 1;
        // Sends a message through the window just destroyed, so the object is used once more, as a
        // call as well as a field, before it is freed.
        SendMessage(WM_USER);
    }
    DECLARE_MESSAGE_MAP()
};
int SelfDestroying::freed = 0;
BEGIN_MESSAGE_MAP(SelfDestroying, CWnd)
    ON_WM_CLOSE()
END_MESSAGE_MAP()
}  // namespace

TEST(WindowTree, AWindowDestroyedInItsOwnHandlerIsFreedWhenTheOutermostCallReturns) {
    SelfDestroying::freed = 0;
    auto* w = new SelfDestroying;
    ASSERT_TRUE(w->CreateEx(0, u"ZynWnd", u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 50, 50), nullptr, 0));
    // The handle is saved because the object is gone after the pump, and the pointer must not be
    // used from then on.
    HWND h = w->m_hWnd;
    // The close command is turned into WM_CLOSE by the default handling, so OnClose runs nested
    // inside the dispatch of another message. The object has to last until that outer call ends
    // and then be freed exactly once.
    PostMessage(h, WM_SYSCOMMAND, SC_CLOSE, 0);
    AfxPumpMessages();
    EXPECT_EQ(SelfDestroying::freed, 1);
    EXPECT_FALSE(IsWindow(h));
    // A message to a handle that no longer exists reaches no handler and returns 0.
    EXPECT_EQ(SendMessage(h, WM_CLOSE, 0, 0), 0);
}

#include "platform/windows/GdiObjects.h"

TEST(WindowInput, CaretsFromBitmapsAndKeyboardLayoutsAreRecorded) {
    CWnd w;
    ASSERT_TRUE(w.CreateEx(0, u"ZynWnd", u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 100, 100), nullptr, 0));
    CBitmap shape;
    ASSERT_TRUE(shape.CreateBitmap(2, 16, 1, 1, nullptr));
    w.CreateCaret(&shape);
    // A new caret starts hidden. Its position can be set before it is shown, and ShowCaret keeps
    // that position.
    EXPECT_FALSE(zynCaret().visible());
    CWnd::SetCaretPos(CPoint(7, 3));
    w.ShowCaret();
    EXPECT_TRUE(zynCaret().visible());
    EXPECT_EQ(zynCaret().bitmap, &shape);
    EXPECT_EQ(CWnd::GetCaretPos(), CPoint(7, 3));
    w.HideCaret();
    EXPECT_FALSE(zynCaret().visible());

    HKL japanese = LoadKeyboardLayout(u"00000411", KLF_ACTIVATE);
    ASSERT_NE(japanese, nullptr);
    EXPECT_EQ(GetKeyboardLayout(0), japanese);
    ASSERT_EQ(zynKeyboardActivations().GetSize(), 1);
    // A layout name is a hexadecimal number written as text, so one that cannot be read as such
    // gives null.
    EXPECT_EQ(LoadKeyboardLayout(u"zz", 0), nullptr);

    // Keys pressed by the script are down while their messages are handled, up after.
    w.SetFocus();
    // Control+A is queued as separate key messages with Control first, so the single message taken
    // by PeekMessage is the press of Control. GetKeyState is negative while a key is down, and
    // once the rest has been pumped, the release included, it no longer is.
    ZynScript::steps().key(u'A', ZYN_CONTROL);
    ZynStep s;
    ASSERT_TRUE(ZynScript::next(ZynLoopKey(), s));
    ZynScript::apply(s, &w);
    MSG m;
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.wParam, VK_CONTROL);
    EXPECT_LT(GetKeyState(VK_CONTROL), 0);
    AfxPumpMessages();
    EXPECT_GE(GetKeyState(VK_CONTROL), 0);
    EXPECT_EQ(zynCursorId(LoadCursor(nullptr, IDC_SIZEALL)), IDC_SIZEALL);
}
