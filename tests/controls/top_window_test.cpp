// The top-level window base: the active view and its activation, commands and printing
// handed to it, the title and the tracker, the preview copy and saving.
#include "controls/QelTopWndBase.h"

#include "platform/host/HostDocuments.h"
#include "platform/host/HostViews.h"
#include "platform/site/SiteIF.h"
#include "platform/toolkit/Engineers.h"
#include "platform/toolkit/TopWindowTracker.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {

// Document that really writes its content to the given path, so a test can read the copy back, and
// notes who asked for it. The two save operations only return what the test has set.
struct Doc : CQelDoc {
    std::string content = "<p>now</p>";
    int writes = 0;
    CString writtenTo;
    SiteIF* writtenFor = nullptr;
    int fileSaveResult = 0;
    bool saveResult = false;
    bool writeCurrentContent(const CString& path, SiteIF* site, bool) override {
        // Counted before the file is opened, so a failed write counts as well.
        ++writes;
        writtenTo = path;
        writtenFor = site;
        std::ofstream out(path.toUtf8(), std::ios::binary);
        out << content;
        // If the path cannot be opened the stream is already in a failed state, so this gives
        // false without a separate check. Flushing first also brings out errors that buffering
        // would hide.
        return static_cast<bool>(out.flush());
    }
    int DoFileSave() override { return fileSaveResult; }
    bool DoSave() override { return saveResult; }
};

// View that records what the window passes on to it. Its answers to commands and to OnPrepareDC
// are set by the test.
struct View : CQelView {
    CQelDoc* doc = nullptr;
    std::vector<bool> told;
    // Runs inside activateView, after the notice is recorded, so a test can call back into the
    // window while a switch is still under way.
    std::function<void(bool)> onActivate;
    std::vector<std::string> prints;
    UINT handles = 0;
    bool prepares = true;
    CQelDoc* GetDocument() const override { return doc; }
    void activateView(bool on) override {
        told.push_back(on);
        if (onActivate) onActivate(on);
    }
    BOOL OnCmdMsg(UINT id, int, void*, void*) override { return id == handles; }
    void OnBeginPrinting(CDC*, CPrintInfo*) override { prints.push_back("begin"); }
    void OnEndPrinting(CDC*, CPrintInfo*) override { prints.push_back("end"); }
    void OnPrint(CDC*, CPrintInfo*) override { prints.push_back("print"); }
    bool OnPrepareDC(CDC*, CPrintInfo*) override {
        prints.push_back("prepare");
        return prepares;
    }
};

// getCurrentView() returns a field of its own, separate from the active view. The preview and
// saving tests set current, while commands, printing and titles are tested through
// setActiveView(), so setting one does not stand in for the other.
struct Window : CQelTopWndBase {
    CQelView* current = nullptr;
    bool onCreate(CQelDoc* d) override { return CQelTopWndBase::onCreate(d); }
    CQelView* getCurrentView() override { return current; }
    bool closeView(CQelView*) override { return true; }
    void refreshWindow() override {}
};

struct TopWindow : testing::Test {
    std::filesystem::path temp;
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's folder,
        // which TearDown deletes with all its contents.
        temp = std::filesystem::temp_directory_path() / ("zyn-topwnd-" + std::to_string(::getpid()));
        std::filesystem::create_directories(temp);
    }
    void TearDown() override { std::filesystem::remove_all(temp); }
};

}  // namespace

TEST_F(TopWindow, ActivatingTellsTheViewsInTurn) {
    Window w;
    View a, b;
    w.setActiveView(&a, true);
    EXPECT_EQ(a.told, (std::vector<bool>{true}));
    w.setActiveView(&a, true);  // already active: nothing told
    EXPECT_EQ(a.told, (std::vector<bool>{true}));

    // Has the same effect as setActiveView with notify: the old view is told to stop, then the new
    // one to start.
    w.viewActivated(b);
    EXPECT_EQ(a.told, (std::vector<bool>{true, false}));
    EXPECT_EQ(b.told, (std::vector<bool>{true}));
    EXPECT_EQ(w.getQelInsideActiveView(), &b);

    w.setActiveView(&a, false);  // without notify the new view is not told
    EXPECT_EQ(a.told, (std::vector<bool>{true, false}));
    // Leaving out notify silences only the start notice; the view being left is still told to
    // stop.
    EXPECT_EQ(b.told, (std::vector<bool>{true, false}));

    w.setActiveView(nullptr, true);
    EXPECT_EQ(a.told, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(w.getQelInsideActiveView(), nullptr);

    // A view that, told to stop, makes another one active: that one wins.
    View c;
    w.setActiveView(&a, true);
    a.onActivate = [&](bool on) {
        if (!on) w.setActiveView(&c, true);
    };
    // The window tells a to stop, and a's callback makes c active in a nested call. Back in the
    // outer call, b must not be put in c's place or told to start, or two views would believe they
    // are active.
    w.setActiveView(&b, true);
    EXPECT_EQ(w.getQelInsideActiveView(), &c);
    EXPECT_EQ(c.told, (std::vector<bool>{true}));
    EXPECT_EQ(b.told, (std::vector<bool>{true, false}));  // b was never told to start again

    w.viewDestroyed(b);  // not the active one
    EXPECT_EQ(w.getQelInsideActiveView(), &c);
    w.viewDestroyed(c);
    EXPECT_EQ(w.getQelInsideActiveView(), nullptr);
    // A view being destroyed is dropped without a stop notice, so c still has only its start.
    EXPECT_EQ(c.told, (std::vector<bool>{true}));
}

TEST_F(TopWindow, CommandsAndPrintingGoToTheActiveView) {
    Window w;
    View v;
    v.handles = 32771;
    CDC* dc = nullptr;
    CPrintInfo info;
    // Without an active view this has nowhere to go and leaves no entry in v.prints, while the two
    // calls after it answer false.
    w.OnBeginPrinting(dc, &info);
    EXPECT_FALSE(w.OnPrepareDC(dc, &info));
    EXPECT_FALSE(w.OnCmdMsg(32771, 0, nullptr, nullptr));

    // Activation without notify is enough: routing depends on which view is active, not on whether
    // it was told.
    w.setActiveView(&v, false);
    EXPECT_TRUE(w.OnCmdMsg(32771, 0, nullptr, nullptr));
    EXPECT_FALSE(w.OnCmdMsg(32772, 0, nullptr, nullptr));
    w.OnBeginPrinting(dc, &info);
    EXPECT_TRUE(w.OnPrepareDC(dc, &info));
    w.OnPrint(dc, &info);
    w.OnEndPrinting(dc, &info);
    v.prepares = false;
    EXPECT_FALSE(w.OnPrepareDC(dc, &info));
    // The first "begin" comes from the call after activation. The last "prepare" is the refused
    // one: the view was asked, and its false was passed back.
    EXPECT_EQ(v.prints, (std::vector<std::string>{"begin", "prepare", "print", "end", "prepare"}));
    EXPECT_TRUE(w.canCloseView(&v, true, false));
}

TEST_F(TopWindow, TitleFromTheDocumentAndTheTracker) {
    CTWTrend& tracker = CTWTrend::install();
    // Declared outside the block below, so it outlives the document that is given its address.
    struct Listener : CQelDocTitleListener {
        std::vector<CString> titles;
        void titleChanged(CQelDoc&, const CString& t) override { titles.push_back(t); }
    } listener;
    {
        Window w;
        EXPECT_EQ(w.getTitleText(0), u"");
        w.doUpdateTitle(0);  // no view: the tracker hears nothing
        EXPECT_EQ(tracker.titleChangeCount(), 0);

        View v;
        w.setActiveView(&v, false);
        EXPECT_EQ(w.getTitleText(0), u"");
        w.doUpdateTitle(0);  // a view without a document still tells the tracker
        // Counts updates passed on, not changes of text: the title is empty both before and after.
        EXPECT_EQ(tracker.titleChangeCount(), 1);

        Doc d;
        d.SetPathName(u"/site/pages/index.html");
        d.setTitleListener(&listener);
        v.doc = &d;
        // The title is the last part of the path, with " *" added while the document is modified.
        EXPECT_EQ(w.getTitleText(0), u"index.html");
        d.SetModifiedFlag(true);
        EXPECT_EQ(w.getTitleText(0), u"index.html *");
        w.doUpdateTitle(3);
        EXPECT_EQ(d.GetTitle(), u"index.html *");
        // A single entry: setting the modified flag told the listener nothing, and the title
        // reached it only through doUpdateTitle.
        EXPECT_EQ(listener.titles, (std::vector<CString>{u"index.html *"}));
        EXPECT_EQ(tracker.titleChangeCount(), 2);
        EXPECT_TRUE(tracker.isTracked(&w));
    }
    EXPECT_TRUE(tracker.windows().empty());  // the window's end is told
}

TEST_F(TopWindow, PreviewCopyOfAModifiedDocument) {
    Window w;
    View v;
    Doc d;
    CStringArray files;
    files.Add(u"stale");
    EXPECT_EQ(w.createPreviewFiles(files, false), u"");
    // The list is emptied even when there is no view to preview, so entries of an earlier call
    // cannot remain.
    EXPECT_EQ(files.GetSize(), 0);

    w.current = &v;
    v.doc = &d;
    const CString page = CString::fromUtf8((temp / "page.html").string());
    d.SetPathName(page);
    // An unmodified document is previewed from its own file, so nothing is written and no
    // temporary file is listed.
    EXPECT_EQ(w.createPreviewFiles(files, false), page);
    EXPECT_EQ(files.GetSize(), 0);
    EXPECT_EQ(d.writes, 0);

    d.SetModifiedFlag(true);
    EXPECT_EQ(w.createPreviewFiles(files, false), u"");  // no parameter engineer: no copy
    ASSERT_EQ(files.GetSize(), 1);
    EXPECT_EQ(files[0], u"");

    // A folder apart from the page's own, because the copy keeps the name page.html and would
    // otherwise overwrite the original.
    std::filesystem::create_directories(temp / "tmp");
    CParamEngineer::install().tempDirectory = CString::fromUtf8((temp / "tmp").string() + "/");
    const CString copy = CString::fromUtf8((temp / "tmp" / "page.html").string());
    EXPECT_EQ(w.createPreviewFiles(files, true), copy);
    ASSERT_EQ(files.GetSize(), 1);
    EXPECT_EQ(files[0], copy);
    EXPECT_EQ(d.writes, 1);
    EXPECT_NE(d.writtenFor, nullptr);  // the outstanding site
    std::ifstream in((temp / "tmp" / "page.html").string());
    std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(written, "<p>now</p>");
    // Writing the copy must not move the document to the temporary path, or a later save would go
    // there.
    EXPECT_EQ(d.GetPathName(), page);

    // The copy cannot be written: an empty result, listed once.
    CParamEngineer::getInstance()->tempDirectory = CString::fromUtf8((temp / "missing").string() + "/");
    EXPECT_EQ(w.createPreviewFiles(files, false), u"");
    ASSERT_EQ(files.GetSize(), 1);
    EXPECT_EQ(files[0], u"");
}

TEST_F(TopWindow, SavingThroughTheDocumentsChosenOperation) {
    Window w;
    EXPECT_EQ(w.FileSave(), 0);
    View v;
    w.current = &v;
    EXPECT_EQ(w.FileSave(), 0);
    Doc d;
    v.doc = &d;
    // The two operations get different results, so the return value shows which one ran: DoSave's
    // true becomes 1, while DoFileSave's 7 comes back unchanged.
    d.fileSaveResult = 7;
    d.saveResult = true;
    EXPECT_EQ(w.FileSave(), 1);
    d.m_bSaveByFile = true;
    EXPECT_EQ(w.FileSave(), 7);
    d.m_bSaveByFile = false;
    d.saveResult = false;
    EXPECT_EQ(w.FileSave(), 0);
}
