// The site-wide tracking-code runs: the decision per page (script form, image form for
// mobile-phone pages, the two switches), the site and folder walks (the site changer's paths
// left alone), the progress dialog from 20 pages on with its Cancel, the upload copy, pages
// open in the editor, and the monitor of the site's address and analysis ID.
#include "page_features/ZynAccessAnalysisDomUtil.h"
#include "page_features/ZynSiteUrlIDMonitor.h"

#include "controls/ZynProgressDlg.h"
#include "document/QelHTMLDocUtil.h"
#include "platform/dom/DOMImpl.h"
#include "platform/dom/Document.h"
#include "platform/files/FileStatus.h"
#include "platform/host/HostDocuments.h"
#include "platform/site/AccessAnalysisUtil.h"
#include "platform/site/SiteMgr50.h"
#include "platform/site/SiteMgrOperation.h"
#include "platform/site/SiteMonitor.h"
#include "platform/site/ZynSiteMgr.h"
#include "platform/toolkit/Engineers.h"
#include "platform/windows/ProcessState.h"
#include "platform/windows/Resources.h"
#include "platform/windows/Services.h"
#include "platform/windows/UiHandler.h"
#include "platform/windows/Wnd.h"
#include "support/OtherUser.h"
#include "support/RecordingHost.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The switch-off test compares the file with this text byte for byte, final line break included.
constexpr const char* kPage = "<html><head><title>t</title></head><body><p>x</p></body></html>\n";
// The DeviceType META is the one thing that sets this page apart from kPage, and it leads to the
// image form.
constexpr const char* kMobilePage =
    "<html><head><meta name=\"zezurerar:DeviceType\" content=\"i-mode 2.0\"><title>t</title></head>"
    "<body><p>x</p></body></html>\n";
// Looked for as plain text in the file. "tv.js" tells the script form, while the image name
// appears in both forms.
constexpr const char* kScriptMark = "tv.js";
constexpr const char* kImageMark = "track4ns.gif";

// A missing file reads as empty, so has() answers false for it.
std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Makes the parent folders first, so that names such as "sub/b.html" can be given directly. A file
// already there is replaced.
void writeBytes(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

CString native(const fs::path& path) { return CString::fromUtf8(path.string()); }

// The file's inode, 0 when there is none: a page written again is a new file.
ino_t inodeOf(const fs::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// The site manager of the tests: lists the site's files and records the notices.
class RecordingSiteMgr : public SiteMgr50 {
public:
    std::vector<std::string> saved;
    std::function<void()> onSave;
    int Save(const CString& path, Document*, int kind) override {
        EXPECT_EQ(kind, 1);
        // The path is recorded before the hook runs, so during the fifth page's notice the hook
        // already sees a size of 5.
        saved.push_back(path.toUtf8());
        if (onSave) onSave();
        return 1;
    }
};

// A scratch folder opened as a published site with an analysis ID, and a recording manager and
// message handler in place of the real ones. The tests then drive util against real files on disk.
class SiteRun : public testing::Test {
protected:
    void SetUp() override {
        CDOMEngineer::install();
        CZynTktDialogEngineer::install();
        CString error;
        ASSERT_TRUE(ZynResources::loadFile(CString::fromUtf8(ZYN_SOURCE_DIR "/resources/zynedit.xml"), &error));
        // This text is the caption of the progress dialog; the tests find the window by it.
        ZynResources::setString(CZynAccessAnalysisDomUtil::kProgressTitle, u"Access analysis");
        ZynUi::setHandler(&ui);
        folder = fs::temp_directory_path() / ("zyn_site_run_" + std::to_string(::getpid()));
        // Clears what an earlier run with the same process ID may have left.
        fs::remove_all(folder);
        fs::create_directories(folder);
        ASSERT_TRUE(ZynSiteMgr::openSite(native(folder) + u"/", u"http://www.example.jp/shop/", u"shop"));
        SITE_INFOEX profile;
        // The profile bears the name the site was opened under and supplies the site ID for the
        // code.
        profile.name = u"shop";
        profile.accessAnalysisSiteId = u"S-123";
        CZynSiteMgrOperation::setSiteProfile(profile);
        // From here on the notices for changed pages arrive in manager.saved.
        ZynSiteMgr::setSiteMgr(&manager);
    }
    void TearDown() override {
        // Posted messages are worked off while the state is still there; the process state is
        // reset next and the folder goes last.
        AfxPumpMessages();
        ZynProcessState::resetAll();
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    // A page file with its record: value 1 counts it in, 0 keeps it out, -1 no record.
    fs::path page(const std::string& name, int value, const char* markup = kPage) {
        const fs::path path = folder / name;
        writeBytes(path, markup);
        // Writing the page again under the same name also sets its record anew, which lets a loop
        // reuse one file name.
        if (value != -1) record(path, value, value != 0);
        return path;
    }
    // Sets the database entry alone; the file itself need not exist, which the test of the unread
    // page relies on.
    static void record(const fs::path& path, int value, bool takesPart) {
        CAccessAnalysisUrlset set;
        ASSERT_TRUE(CAccessAnalysisUtil::GetAccessAnalysisUrlset(native(path), value, set));
        ASSERT_TRUE(CAccessAnalysisUtil::saveSiteAccessAnalysisDB(set, takesPart));
    }
    static int recorded(const fs::path& path) {
        // Starts at -1, the number that page() uses for a page without a record.
        int value = -1;
        CAccessAnalysisUtil::isAnalysisObject(native(path), value);
        return value;
    }
    static bool has(const fs::path& path, const char* mark) { return readBytes(path).find(mark) != std::string::npos; }

    fs::path folder;
    RecordingSiteMgr manager;
    ZynScriptedUiHandler ui;
    CZynAccessAnalysisDomUtil util;
};

}  // namespace

TEST_F(SiteRun, DecisionPerPage) {
    struct Case {
        const char* name;
        int value;
        const char* markup;
        bool on;
        bool off;
        bool changed;
        const char* mark;  // the form the file carries afterwards, null for none
        int recordAfter;
    } cases[] = {
        {"counted in", 1, kPage, false, false, true, kScriptMark, 1},
        {"mobile-phone page", 1, kMobilePage, false, false, true, kImageMark, 1},
        {"switch-on page not counted in", 0, kPage, true, false, false, nullptr, 0},
        {"switch-on counted in", 1, kPage, true, false, true, kScriptMark, 1},
        {"not counted in", 0, kPage, false, false, false, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case rewrites the same file and record, so no code is carried over from the case
        // before.
        const fs::path path = page("p.html", c.value, c.markup);
        // The record decides here: 1 puts the code in with or without the switch-on flag, and 0
        // keeps the page out even with it.
        EXPECT_EQ(util.updateAccessAnalysisUrlset(native(path), c.on, c.off), c.changed);
        // The script form carries the image in its NOSCRIPT; the image form has no script.
        EXPECT_EQ(has(path, kScriptMark), c.mark == kScriptMark);
        EXPECT_EQ(has(path, kImageMark), c.mark != nullptr);
        EXPECT_EQ(recorded(path), c.recordAfter);
    }
}

TEST_F(SiteRun, SwitchOffRemovesBothFormsAndClearsTheRecord) {
    for (const char* markup : {kPage, kMobilePage}) {
        const fs::path path = page("p.html", 1, markup);
        // The code goes in first, so that the switch-off has something to remove in both the
        // script and the image form.
        ASSERT_TRUE(util.updateAccessAnalysisUrlset(native(path), false, false));
        EXPECT_TRUE(util.updateAccessAnalysisUrlset(native(path), false, true));
        EXPECT_FALSE(has(path, kScriptMark));
        EXPECT_FALSE(has(path, kImageMark));
        // Switching off also takes the page out of the count: the record was 1 before.
        EXPECT_EQ(recorded(path), 0);
        // Taking the code out gives back the page exactly as it was before the code went in.
        EXPECT_EQ(readBytes(path), markup);
    }
}

// A page file that cannot be read is never written (it would lose the page); its record is
// still set by the decision.
TEST_F(SiteRun, UnreadPageIsNotWritten) {
    const fs::path missing = folder / "missing.html";
    // A record of 1 without a file: the decision is to insert the code, but there is no page to
    // put it into.
    record(missing, 1, true);
    util.updateAccessAnalysisUrlset(native(missing), true, false);
    EXPECT_FALSE(fs::exists(missing));
    EXPECT_TRUE(manager.saved.empty());
    EXPECT_EQ(recorded(missing), 1);
    // The site menu way refuses the missing page as well and does not create it.
    EXPECT_FALSE(util.loadSiteMenu(native(missing), nullptr, u"http://www.example.jp/shop/missing.html", u""));
    EXPECT_FALSE(fs::exists(missing));
}

TEST_F(SiteRun, UploadCopyWithoutSwitchOnLosesItsCode) {
    const fs::path path = page("p.html", 1);
    ASSERT_TRUE(util.updateAccessAnalysisUrlset(native(path), false, false));
    // The copy starts with the code in it, as it is taken from the page after the first run.
    const fs::path copy = folder / "upload" / "p.html";
    writeBytes(copy, readBytes(path));
    // The first path names the page whose record is kept, the second the file that is changed. The
    // copy loses the code and the original keeps it, yet the original's record goes to 0.
    EXPECT_TRUE(util.updateAccessAnalysisUrlsetForFtpUploadFilter(native(path), native(copy), false, false));
    EXPECT_FALSE(has(copy, kScriptMark));
    EXPECT_TRUE(has(path, kScriptMark));
    EXPECT_EQ(recorded(path), 0);
    EXPECT_EQ(manager.saved.back(), copy.string());
    // With the switch-on flag the copy keeps (gets) it.
    EXPECT_TRUE(util.updateAccessAnalysisUrlsetForFtpUploadFilter(native(path), native(copy), true, false));
    EXPECT_TRUE(has(copy, kScriptMark));
    EXPECT_EQ(recorded(path), 1);
}

TEST_F(SiteRun, SitePagesSkipTheSiteChanger) {
    page("a.html", 1);
    page("__ZYN_SiteChanger/b.html", 1);
    page("ZynSitemenu/menu.html", 1);
    page("__ZYN_Recycled/old.html", 1);
    writeBytes(folder / "style.css", "p{}");
    CStringArray pages;
    // Three of the five files: a.html, the site menu page and the recycled page. The style sheet
    // is no page, and the site changer's page is skipped.
    ASSERT_EQ(util.collectSitePages(pages), 3);
    for (int i = 0; i < pages.GetSize(); ++i) EXPECT_EQ(pages[i].Find(u"__ZYN_SiteChanger"), -1);
    EXPECT_TRUE(util.updateSiteAccessAnalysisUrlset(true, false, false));
    EXPECT_FALSE(has(folder / "__ZYN_SiteChanger/b.html", kScriptMark));
    EXPECT_TRUE(has(folder / "ZynSitemenu/menu.html", kScriptMark));
    // The rebuild step follows a run that changed pages.
    ASSERT_EQ(ui.dialogs().GetSize(), 1);
    EXPECT_EQ(ui.dialogs()[0].kind, u"site-rebuild");
    // The handler saw the dialog and the rebuild was counted once, so the two belong to one step.
    EXPECT_EQ(CZynTktDialogEngineer::getInstance()->siteRebuilds, 1);
    // Without the show-rebuild flag there is no rebuild step.
    EXPECT_TRUE(util.updateSiteAccessAnalysisUrlset(false, false, false));
    EXPECT_EQ(ui.dialogs().GetSize(), 1);
}

TEST_F(SiteRun, FolderRunRemovesTheCodeEverywhere) {
    const fs::path a = page("a.html", 1);
    const fs::path b = page("sub/b.html", 1);
    page("__ZYN_SiteChanger/c.html", 1);
    // Puts the code into a.html and sub/b.html, so that the folder run has something to remove.
    ASSERT_TRUE(util.updateSiteAccessAnalysisUrlset(false, false, false));
    ASSERT_FALSE(has(folder / "__ZYN_SiteChanger/c.html", kScriptMark));
    CStringArray pages;
    // The folder walk goes into subfolders and leaves out the site changer's page, just as the
    // site walk does.
    EXPECT_EQ(util.collectFolderPages(pages, native(folder)), 2);
    EXPECT_TRUE(util.deleteTrackingCodeAllPagesInSite(native(folder)));
    EXPECT_FALSE(has(a, kScriptMark));
    EXPECT_FALSE(has(b, kScriptMark));
    EXPECT_EQ(recorded(b), 0);
}

// A hidden page and a page whose name is not UTF-8 are pages of both runs like any other; a
// folder that cannot be read is told to the caller (and, for the folder run, to the host),
// and the rest of the tree is collected.
TEST_F(SiteRun, RunsTakeEveryPageAndTellOfFoldersNotRead) {
    // No page gets a record here, since the test is about which files are collected and what is
    // reported.
    page(".draft.html", -1);
    page("a.html", -1);
    page("z\xff\xfe.html", -1);
    page("sub/.b.html", -1);
    page("locked/c.html", -1);
    // Hidden as well, but no page: it must not show up in either list.
    writeBytes(folder / ".htaccess", "Options -Indexes\n");
    const std::string top = folder.string() + "/";
    // The work runs with "locked" refused to it, and everything it sees goes into one text, which
    // is compared once it has come back.
    const auto text = zyntest::textWithFolderRefused(folder, folder / "locked", [&] {
        std::string out;
        for (const bool site : {true, false}) {
            CStringArray pages;
            std::vector<ZynWalkFailure> unread;
            const int count = site ? util.collectSitePages(pages, &unread) : util.collectFolderPages(pages, native(folder), &unread);
            out += std::string(site ? "site " : "folder ") + std::to_string(count) + "\n";
            // The path is turned back into its native bytes, so that the name with \xff\xfe can be
            // compared, and the folder in front is cut off.
            for (int i = 0; i < pages.GetSize(); ++i) out += zynNativePath(pages[i].GetString()).substr(top.size()) + "\n";
            for (const ZynWalkFailure& failure : unread)
                out += "! " + failure.path.substr(top.size()) + " " + std::to_string(failure.error) + "\n";
        }
        // Drops earlier messages, so that the warnings listed below come from the delete run
        // alone.
        ui.clear();
        util.deleteTrackingCodeAllPagesInSite(native(folder));
        for (int i = 0; i < ui.warnings().GetSize(); ++i) out += "warning: " + ui.warnings()[i].toUtf8() + "\n";
        return out;
    });
    // Root may read any folder, so the refusal cannot be brought about for that user.
    if (!text) GTEST_SKIP() << "needs a user who is not root";
    const std::string unread = "! locked " + std::to_string(EACCES) + "\n";
    // The two walks differ in order. The site walk lists the pages of a folder before those of its
    // subfolders, so z comes before sub/.b.html; the folder walk takes files and folders together
    // by name, so it comes after.
    EXPECT_EQ(*text, "site 4\n.draft.html\na.html\nz\xff\xfe.html\nsub/.b.html\n" + unread +
                         "folder 4\n.draft.html\na.html\nsub/.b.html\nz\xff\xfe.html\n" + unread +
                         "warning: The folder '" + top + "locked' could not be read: you do not have permission. "
                         "The pages in it were left as they are.\n");
}

// Under 20 pages the run shows the wait cursor; from 20 on the progress dialog.
TEST_F(SiteRun, ProgressFromTwentyPages) {
    for (int count : {19, 20}) {
        SCOPED_TRACE(count);
        // Both rounds start from an empty folder, so the second has just its own 20 pages, all
        // without the code.
        fs::remove_all(folder);
        fs::create_directories(folder);
        for (int i = 0; i < count; ++i) page("p" + std::to_string(100 + i) + ".html", 1);
        manager.saved.clear();
        int waitDepth = -1;
        CWnd* dialog = nullptr;
        // Runs in the middle of the site run, at each page's notice, and so sees the cursor and
        // the dialog while they are up. The values of the last page remain.
        manager.onSave = [&] {
            waitDepth = ZynPlatform::waitCursorDepth();
            dialog = CWnd::FindWindow(nullptr, u"Access analysis");
        };
        EXPECT_TRUE(util.updateSiteAccessAnalysisUrlset(false, false, false));
        EXPECT_EQ(static_cast<int>(manager.saved.size()), count);
        // At 19 pages the wait cursor is set once and there is no dialog; at 20 it is the other
        // way round.
        EXPECT_EQ(waitDepth, count < 20 ? 1 : 0);
        // The pointer is just compared with null, because the window is closed by now.
        EXPECT_EQ(dialog != nullptr, count >= 20);
        EXPECT_EQ(CWnd::FindWindow(nullptr, u"Access analysis"), nullptr);  // closed after the run
        EXPECT_EQ(ZynPlatform::waitCursorDepth(), 0);
    }
}

TEST_F(SiteRun, CancelKeepsThePagesDoneAndLeavesTheRest) {
    for (int i = 0; i < 25; ++i) page("p" + std::to_string(100 + i) + ".html", 1);
    manager.onSave = [&] {
        // Acts at the fifth notice alone. The click is posted, not sent: page five is finished,
        // and the run handles it before it starts the sixth page.
        if (manager.saved.size() != 5) return;
        CWnd* dialog = CWnd::FindWindow(nullptr, u"Access analysis");
        ASSERT_NE(dialog, nullptr);
        dialog->GetDlgItem(IDCANCEL)->PostMessage(BM_CLICK);
    };
    // A cancelled run that has changed pages still answers true.
    EXPECT_TRUE(util.updateSiteAccessAnalysisUrlset(false, false, false));
    EXPECT_EQ(manager.saved.size(), 5u);
    int withCode = 0;
    // Counts the files on disk, to show that they agree with the five notices.
    for (int i = 0; i < 25; ++i) withCode += has(folder / ("p" + std::to_string(100 + i) + ".html"), kScriptMark);
    EXPECT_EQ(withCode, 5);
}

namespace {

// An open page of the editor: a host document whose helper holds the page's tree.
class OpenPage : public CQelHTMLDoc {
public:
    explicit OpenPage(Document* tree) {
        // Without a tree the helper gets no adapter, which is how an open document without its
        // page looks to the run.
        host.document = tree;
        util.coreAdapter = tree ? &host : nullptr;
    }
    ~OpenPage() override { util.coreAdapter = nullptr; }
    CQelHTMLDocUtil* getQelHTMLDocUtil() override { return &util; }
    // Counts the requests and reports success, so that a test can tell a reload from a change made
    // on the tree.
    bool takeUpChangedFile() override {
        ++takenUp;
        return true;
    }
    zyntest::RecordingHost host;
    CQelHTMLDocUtil util;
    int takenUp = 0;
};

}  // namespace

TEST_F(SiteRun, OpenPageIsDecidedOnItsTree) {
    const fs::path path = page("p.html", 1);
    // The tree is built apart from the file, so code found in it can only have been put there by
    // the run.
    Document* tree = DOMImpl::createDocument(u"HTML");
    const std::u16string markup = CString::fromUtf8(kPage).str();
    tree->parse(markup.c_str(), int(markup.size()));
    OpenPage open(tree);
    // The list holds the path and a plain pointer; open stays alive on the stack for the whole
    // test.
    CZynAppEngineer::install().getOpenDocuments()->documents.emplace_back(native(path), &open);
    EXPECT_TRUE(util.updateAccessAnalysisUrlset(native(path), false, false));
    // The code goes into the tree the editor shows. The host is marked as modified and gets a
    // single update hint, and the document is not asked to take up the file.
    EXPECT_NE(tree->getSource().find(u"tv.js"), std::u16string::npos);
    EXPECT_TRUE(open.host.modified);
    EXPECT_EQ(open.host.hints(), std::vector<LPARAM>{0x10000004});
    EXPECT_EQ(open.takenUp, 0);
    // OpenPage does not delete the tree it is given, so the test does.
    DOMImpl::deleteDocument(tree);

    // A document without its tree takes up the changed file.
    const fs::path other = page("q.html", 1);
    OpenPage unloaded(nullptr);
    CZynAppEngineer::getInstance()->getOpenDocuments()->documents.emplace_back(native(other), &unloaded);
    EXPECT_TRUE(util.updateAccessAnalysisUrlset(native(other), false, false));
    EXPECT_EQ(unloaded.takenUp, 1);
}

namespace {

// Stands in for the questions to the user: an answer of 0 consents and -1 refuses. The counters
// tell which question was put and how often.
class Adapter : public CZynAccessAnalysisSiteAdapterIF {
public:
    int answer = 0;
    int clears = 0;
    int changes = 0;
    int confirmUrlIdClear() override {
        ++clears;
        return answer;
    }
    int confirmUrlIdChange() override {
        ++changes;
        return answer;
    }
};

// Adds the adapter and a single counted-in page to the site, so that one run of the monitor shows
// as exactly one notice.
class Monitor : public SiteRun {
protected:
    void SetUp() override {
        // The site is set up first; the record written for a.html below belongs to it.
        SiteRun::SetUp();
        CZynSiteMgrEngineer::install().accessAnalysisAdapter = &adapter;
        page("a.html", 1);
    }
    Adapter adapter;
    CZynSiteUrlIDMonitor monitor;
};

}  // namespace

TEST_F(Monitor, InitialValuesAndNoChange) {
    EXPECT_TRUE(monitor.isEnabled());
    // The third argument marks the initial values: they are taken over without a question and
    // without a run.
    EXPECT_TRUE(monitor.onSiteUrlIDChanged(u"http://a.jp/", u"S-1", true, false));
    EXPECT_FALSE(monitor.onSiteUrlIDChanged(u"http://a.jp/", u"S-1", false, false));
    // Address and ID are compared without regard to letter case, so this counts as no change.
    EXPECT_FALSE(monitor.onSiteUrlIDChanged(u"HTTP://A.JP/", u"s-1", false, false));
    EXPECT_TRUE(manager.saved.empty());
}

TEST_F(Monitor, AddressChangeWithoutSiteIdIsRememberedWithoutARun) {
    monitor.onSiteUrlIDChanged(u"http://a.jp/", u"", true, false);
    // Without a site ID there is no code to renew: the new address is stored, and neither a
    // question nor a run follows.
    EXPECT_TRUE(monitor.onSiteUrlIDChanged(u"http://b.jp/", u"", false, false));
    EXPECT_EQ(monitor.getAddress(), CString(u"http://b.jp/"));
    EXPECT_TRUE(monitor.onSiteUrlChanged(u"http://c.jp/", false, false));
    EXPECT_EQ(monitor.getAddress(), CString(u"http://c.jp/"));
    EXPECT_TRUE(manager.saved.empty());
    EXPECT_EQ(adapter.changes, 0);
}

TEST_F(Monitor, RefusalKeepsTheOldValues) {
    monitor.onSiteUrlIDChanged(u"http://a.jp/", u"S-1", true, false);
    adapter.answer = -1;
    // Both ways of reporting a new address ask for consent to the change, while the empty address
    // below asks for consent to the clearing. That makes two changes and one clear.
    EXPECT_FALSE(monitor.onSiteUrlIDChanged(u"http://b.jp/", u"S-1", false, false));
    EXPECT_FALSE(monitor.onSiteUrlChanged(u"http://b.jp/", false, false));
    EXPECT_FALSE(monitor.onSiteUrlIDChanged(u"", u"S-1", false, false));
    EXPECT_EQ(monitor.getAddress(), CString(u"http://a.jp/"));
    EXPECT_EQ(monitor.getSiteId(), CString(u"S-1"));
    EXPECT_EQ(adapter.changes, 2);
    EXPECT_EQ(adapter.clears, 1);
    EXPECT_TRUE(manager.saved.empty());
}

TEST_F(Monitor, ConsentedChangeRunsTheSite) {
    monitor.onSiteUrlIDChanged(u"http://a.jp/", u"S-1", true, false);
    EXPECT_TRUE(monitor.onSiteUrlIDChanged(u"http://b.jp/", u"S-1", false, false));
    // The one page of the site was updated, with the adapter's answer still at 0.
    EXPECT_EQ(manager.saved.size(), 1u);
    EXPECT_EQ(monitor.getAddress(), CString(u"http://b.jp/"));
    // A cleared address with consent forgets both values and runs nothing.
    EXPECT_TRUE(monitor.onSiteUrlIDChanged(u"", u"S-1", false, false));
    EXPECT_TRUE(monitor.getAddress().IsEmpty());
    EXPECT_TRUE(monitor.getSiteId().IsEmpty());
    EXPECT_EQ(manager.saved.size(), 1u);
}

TEST_F(Monitor, InstalledOnceUnlessReplaced) {
    EXPECT_FALSE(CZynAccessAnalysisDomUtil::setSiteUrlIDMonitor(false));  // no registry
    CZynSiteMonitorEngineer& registry = CZynSiteMonitorEngineer::install();
    // Now there is a registry with no monitor in it, so one is installed. The second call with
    // false finds it and leaves it in place.
    EXPECT_TRUE(CZynAccessAnalysisDomUtil::setSiteUrlIDMonitor(false));
    CZynSiteUrlIDMonitorIF* first = registry.getSiteUrlMonitorIF();
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(CZynAccessAnalysisDomUtil::setSiteUrlIDMonitor(false));
    EXPECT_EQ(registry.getSiteUrlMonitorIF(), first);
    EXPECT_TRUE(CZynAccessAnalysisDomUtil::setSiteUrlIDMonitor(true));
    // Only its presence is checked: the new monitor may lie at the very address of the one it
    // replaced.
    EXPECT_NE(registry.getSiteUrlMonitorIF(), nullptr);
}

// A page goes back in the charset it was read in.
TEST_F(SiteRun, PageIsWrittenInItsOwnCharset) {
    const std::string kanji = "\x8a\xbf\x8e\x9a";  // Shift_JIS
    // The META names the charset the bytes are in. The text is written as raw bytes, without
    // conversion.
    const std::string markup = "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">"
                               "<title>" + kanji + "</title></head><body><p>" + kanji + "</p></body></html>\n";
    const fs::path path = folder / "sjis.html";
    writeBytes(path, markup);
    // Set by hand, because the file was not made through page(); with a record of 1 the page gets
    // the code.
    record(path, 1, true);
    ASSERT_TRUE(util.updateAccessAnalysisUrlset(native(path), false, false));
    const std::string after = readBytes(path);
    // The same four bytes must still be there. Written as UTF-8 the two characters would take six
    // bytes and not be found.
    EXPECT_NE(after.find("<p>" + kanji + "</p>"), std::string::npos);
    EXPECT_NE(after.find(kScriptMark), std::string::npos);
}

// A run that puts back the code a page already carries leaves the page file as it is: the
// same file (no new one made and flushed per page), still counted and told to the site
// manager as before.
TEST_F(SiteRun, PageThatKeepsItsCodeIsNotWrittenAgain) {
    const fs::path path = page("p.html", 1);
    ASSERT_TRUE(util.updateAccessAnalysisUrlset(native(path), true, false));
    const std::string written = readBytes(path);
    // Taken after the first run, since that run really writes the page.
    const ino_t inode = inodeOf(path);
    // inodeOf gives 0 for a missing file, and two zeros would pass the comparison below.
    ASSERT_NE(inode, ino_t(0));
    // The answer is true although nothing is written, and the second notice reaches the site
    // manager all the same.
    EXPECT_TRUE(util.updateAccessAnalysisUrlset(native(path), true, false));
    EXPECT_EQ(inodeOf(path), inode);
    EXPECT_EQ(readBytes(path), written);
    EXPECT_EQ(manager.saved.size(), 2u);
}
