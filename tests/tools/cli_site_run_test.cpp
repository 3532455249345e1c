// A site run and the work of others, as a process on a small site: an edit saved while the
// run works (the program stopped between its reading of a page and its end by a stand-in of
// the disk, so that the test changes the site at a known point), a folder holding another
// user's file, files replaced without what only they had, the signals that end a run.
#include "cli_fixture.h"
#include "cli_pages.h"
#include "support/OtherUser.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstring>
#include <functional>
#include <map>

using cli_test::CliTest;
using cli_test::RunResult;
using cli_test::sitePage;
namespace fs = std::filesystem;

namespace {

// Every entry under a folder (hidden ones too) with its bytes, or "<folder>".
std::map<std::string, std::string> snapshot(const fs::path& root) {
    std::map<std::string, std::string> entries;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const std::string name = fs::relative(it->path(), root).string();
        if (it->is_directory()) {
            entries[name] = "<folder>";
            continue;
        }
        std::ifstream in(it->path(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        entries[name] = bytes.str();
    }
    return entries;
}

class CliSiteRunTest : public CliTest {
protected:
    fs::path site() const { return dir / "site"; }
    void put(const std::string& name, const std::string& bytes) const { write("site/" + name, bytes); }

    // The folder `a` moves into `deep/`: its page is rewritten (its link climbs one folder
    // more), and so is the page linking into it. The run reads a/page.html first.
    void writeSite() const {
        put("index.html", sitePage("<a href=\"a/page.html\">a</a>\n"));
        put("a/page.html", sitePage("<a href=\"../index.html\">top</a>\n"));
    }

    // Overwrites a/page.html in place with as many bytes ("top" becomes "TOP") and puts its
    // access and modification times back: only the bytes and the change time tell the edit.
    void overwritePageKeepingItsTimes() const {
        const fs::path path = site() / "a/page.html";
        struct stat before {};
        ASSERT_EQ(::stat(path.c_str(), &before), 0);
        std::string bytes = read("site/a/page.html");
        bytes.replace(bytes.find("top"), 3, "TOP");
        const int fd = ::open(path.c_str(), O_WRONLY);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), ssize_t(bytes.size()));
        const timespec times[2] = {before.st_atim, before.st_mtim};
        ASSERT_EQ(::futimens(fd, times), 0);
        ::close(fd);
    }

    // Starts zynedit with the arguments, stopped by the stopping disk at its first write of a
    // temporary file: every page before it in the run has been read, none put in place.
    // `ignored`: signals it starts with ignored, as nohup and a script's background job start it.
    pid_t startStopped(const std::vector<std::string>& args, const std::vector<int>& ignored = {}) const {
        startsTheProgram();
        const pid_t child = ::fork();
        if (child == 0) {
            // Files of its own: the test may run the program once more meanwhile.
            const int out = ::open((dir / ".stopped-out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int err = ::open((dir / ".stopped-err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(out, 1);
            ::dup2(err, 2);
            ::setenv("LD_PRELOAD", ZYN_STOPPING_DISK, 1);
            ::setenv("ASAN_OPTIONS", "verify_asan_link_order=0:detect_leaks=0", 1);
            cli_test::execZynedit(args, ignored);
        }
        int status = 0;
        EXPECT_EQ(::waitpid(child, &status, WUNTRACED), child);
        EXPECT_TRUE(WIFSTOPPED(status)) << "the run ended before it wrote anything";
        return child;
    }

    // Starts a move of 'a' with a/page.html's modification time moved by `seconds`, makes `edit`
    // while the run is stopped and lets it go on: it must stop (exit 1) naming `named`, leave the
    // site as the edit left it (less what the run had made) and nothing of its own.
    void expectTheEditStopsTheRun(long seconds, const std::function<void()>& edit, const std::string& named) const;

    // Lets the stopped program go on (after `signal`, when one is sent) and waits for its end.
    RunResult finish(pid_t child, int signal = 0, int* endedBy = nullptr) const {
        if (signal) ::kill(child, signal);
        ::kill(child, SIGCONT);
        int status = 0;
        RunResult result;
        EXPECT_EQ(::waitpid(child, &status, 0), child);
        if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
        if (endedBy) *endedBy = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
        result.out = read(".stopped-out");
        result.err = read(".stopped-err");
        fs::remove(dir / ".stopped-out");
        fs::remove(dir / ".stopped-err");
        return result;
    }
};

// Names a cut run leaves: temporary files and second names.
std::vector<std::string> leftovers(const fs::path& root) {
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(".tmp-", 0) == 0 || name.rfind(".carry-", 0) == 0 || name.rfind(".old-", 0) == 0)
            found.push_back(entry.path().string());
    }
    return found;
}

void CliSiteRunTest::expectTheEditStopsTheRun(long seconds, const std::function<void()>& edit,
                                              const std::string& named) const {
    timespec times[2] = {{0, UTIME_OMIT}, {0, 0}};
    ::clock_gettime(CLOCK_REALTIME, &times[1]);
    times[1].tv_sec += seconds;
    ASSERT_EQ(::utimensat(AT_FDCWD, (site() / "a/page.html").c_str(), times, 0), 0);
    const pid_t child = startStopped({"--site", site().string(), "--move", "a", "--to", "deep/a"});
    edit();
    // The site as the edit left it, without what the stopped run has made so far.
    auto edited = snapshot(site());
    std::erase_if(edited, [](const auto& entry) {
        return entry.first.rfind("deep", 0) == 0 || entry.first.rfind(".zyn-run-", 0) == 0;
    });
    const RunResult result = finish(child);
    EXPECT_EQ(result.status, 1) << result.out << result.err;
    EXPECT_NE(result.err.find("'" + named + "' changed while the run worked on it"), std::string::npos) << result.err;
    EXPECT_EQ(snapshot(site()), edited);
    EXPECT_TRUE(leftovers(site()).empty());
}

// An edit saved to a page after the run read it, in every way an editor saves: the run stops
// before anything lands, naming the page (or the folder that gained a file), exit 1, and the
// edit is there as it was saved. The run put nothing of its own in place.
TEST_F(CliSiteRunTest, AnEditSavedWhileTheRunWorksStopsIt) {
    struct Case {
        const char* name;
        std::function<void()> edit;
        const char* named;  // what the message names
    };
    const std::vector<Case> cases = {
        {"appended to", [this] {
             std::ofstream(site() / "a/page.html", std::ios::app) << "<!-- more -->\n";
         }, "a/page.html"},
        {"replaced by a rename", [this] {
             put("new.html", sitePage("<p>rewritten</p>\n"));
             fs::rename(site() / "new.html", site() / "a/page.html");
         }, "a/page.html"},
        {"overwritten with as many bytes and its time set back", [this] {
             // Nothing but the bytes tells this edit: the same file, size and time.
             overwritePageKeepingItsTimes();
         }, "a/page.html"},
        {"saved by zynedit", [this] {
             const RunResult saved = run({"site/a/page.html", "--select", "top", "--bold", "--save"});
             ASSERT_EQ(saved.status, 0) << saved.err;
         }, "a/page.html"},
        {"a file added to the folder that moves", [this] {
             put("a/added.html", sitePage("<p>new</p>\n"));
         }, "a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(site());
        writeSite();
        // The page's time an hour ahead, as a clock running ahead leaves it: too recent for its
        // time to tell an edit, however slowly the run starts.
        expectTheEditStopsTheRun(3600, c.edit, c.named);
    }
    // A page the run had not read yet when it was saved: the run reads the edit and keeps it.
    fs::remove_all(site());
    writeSite();
    const pid_t child = startStopped({"--site", site().string(), "--move", "a", "--to", "deep/a"});
    put("index.html", sitePage("<p>added</p> <a href=\"a/page.html\">a</a>\n"));
    const RunResult result = finish(child);
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(read("site/index.html"), sitePage("<p>added</p> <a href=\"deep/a/page.html\">a</a>\n"));
}

// Edits no stamp but the change time tells, and pages added outside what moves: a page older
// than any clock tick overwritten with as many bytes and its modification time put back (a
// restore, rsync --inplace -t), a page linking into the folder that moves saved into another
// folder of the site. Either stops the run before anything lands, named (exit 1).
TEST_F(CliSiteRunTest, EditsOnlyTheChangeTimeOrANewPageTellsStopTheRun) {
    struct Case {
        const char* name;
        std::function<void()> edit;
        std::string named;
    };
    const std::vector<Case> cases = {
        {"an old page overwritten, its time put back", [this] { overwritePageKeepingItsTimes(); }, "a/page.html"},
        {"a page added in another folder", [this] { put("b/new.html", sitePage("<a href=\"../a/page.html\">a</a>\n")); },
         "b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(site());
        writeSite();
        put("b/old.html", sitePage("<p>old</p>\n"));
        // An hour old: too old for the bytes to be read again, only the stamp tells.
        expectTheEditStopsTheRun(-3600, c.edit, c.named);
    }
}

// Signals that were ignored when the run started (nohup; a script's background job ignores
// SIGINT and SIGQUIT) stay ignored: the run that gets them finishes its work, exit 0.
TEST_F(CliSiteRunTest, SignalsIgnoredAtTheStartStayIgnored) {
    writeSite();
    const pid_t child =
        startStopped({"--site", site().string(), "--move", "a", "--to", "deep/a"}, {SIGHUP, SIGINT, SIGQUIT});
    for (const int signal : {SIGHUP, SIGINT, SIGQUIT}) ::kill(child, signal);
    int endedBy = 0;
    const RunResult result = finish(child, 0, &endedBy);
    EXPECT_EQ(endedBy, 0);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(read("site/index.html"), sitePage("<a href=\"deep/a/page.html\">a</a>\n"));
    EXPECT_EQ(read("site/deep/a/page.html"), sitePage("<a href=\"../../index.html\">top</a>\n"));
    EXPECT_TRUE(leftovers(site()).empty());
}

// The signals a user sends from a terminal besides Ctrl-C (Ctrl-\ sends SIGQUIT) and SIGUSR1
// end a run as SIGTERM does: nothing of it is left, the site is as it was.
TEST_F(CliSiteRunTest, QuitAndUserSignalsLeaveTheSiteAsItWas) {
    for (int signal : {SIGQUIT, SIGUSR1}) {
        SCOPED_TRACE(strsignal(signal));
        fs::remove_all(site());
        writeSite();
        const auto before = snapshot(site());
        const pid_t child = startStopped({"--site", site().string(), "--move", "a", "--to", "deep/a"});
        int endedBy = 0;
        finish(child, signal, &endedBy);
        EXPECT_EQ(endedBy, signal);
        EXPECT_EQ(snapshot(site()), before);
        EXPECT_TRUE(leftovers(site()).empty());
    }
}

// A folder holding a file of another user moves as a rename moves it, though the kernel's
// protected hard links let the user make no second name for that file: the same file, its
// owner kept, at the new place.
TEST_F(CliSiteRunTest, AFolderHoldingAnotherUsersFileMoves) {
    if (!zyntest::canBecomeOtherUser()) GTEST_SKIP() << "no other user to run as";
    writeSite();
    put("a/upload.dat", "uploaded by the server");
    // A page of that user too, rewritten for its new place: its old name is taken away as the
    // run lands, though no second name may be made for it meanwhile.
    put("a/third.html", sitePage("<a href=\"../index.html\">top</a>\n"));
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        ASSERT_EQ(::lchown(entry.path().c_str(), zyntest::kOtherUser, zyntest::kOtherGroup), 0);
    ASSERT_EQ(::lchown(dir.c_str(), zyntest::kOtherUser, zyntest::kOtherGroup), 0);
    const fs::path upload = site() / "a/upload.dat";
    for (const fs::path& path : {upload, site() / "a/third.html"}) {
        ASSERT_EQ(::lchown(path.c_str(), zyntest::kThirdUser, zyntest::kThirdUser), 0);
        ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    }
    struct stat before {};
    ASSERT_EQ(::stat(upload.c_str(), &before), 0);

    const RunResult result = run({"--site", site().string(), "--move", "a", "--to", "deep/a"}, {}, zyntest::kOtherUser);
    ASSERT_EQ(result.status, 0) << result.err << result.out;
    struct stat after {};
    ASSERT_EQ(::stat((site() / "deep/a/upload.dat").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_uid, zyntest::kThirdUser);
    EXPECT_FALSE(fs::exists(site() / "a"));
    EXPECT_EQ(read("site/index.html"), sitePage("<a href=\"deep/a/page.html\">a</a>\n"));
    EXPECT_EQ(read("site/deep/a/third.html"), sitePage("<a href=\"../../index.html\">top</a>\n"));
    EXPECT_TRUE(leftovers(site()).empty());
}

// A page a run rewrites in place is a new file: its other hard link keeps the old page, and a
// line says so.
TEST_F(CliSiteRunTest, APageReplacedWithoutItsOtherHardLinkIsNamed) {
    writeSite();
    fs::create_hard_link(site() / "index.html", dir / "index-copy.html");
    // A page moved and written anew for its new place leaves its other name too.
    fs::create_hard_link(site() / "a/page.html", dir / "page-copy.html");
    const RunResult result = run({"--site", site().string(), "--move", "a", "--to", "deep/a"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("note: 'index.html' was replaced without its other hard links"), std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find("note: 'a/page.html' was moved without its other hard links"), std::string::npos)
        << result.out;
    EXPECT_EQ(read("page-copy.html"), sitePage("<a href=\"../index.html\">top</a>\n"));
    EXPECT_EQ(read("site/index.html"), sitePage("<a href=\"deep/a/page.html\">a</a>\n"));
}

// A target written with a closing slash is a folder, as for mv: a missing one is made, and
// said; the page keeps its name; a file of that name is no folder and stops the run.
TEST_F(CliSiteRunTest, ATargetEndingInASlashIsAFolder) {
    writeSite();
    RunResult result = run({"--site", site().string(), "--move", "index.html", "--to", "archive/"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(fs::is_regular_file(site() / "archive/index.html"));
    EXPECT_NE(result.out.find("note: the folder 'archive' is made for 'index.html'"), std::string::npos) << result.out;
    EXPECT_EQ(read("site/a/page.html"), sitePage("<a href=\"../archive/index.html\">top</a>\n"));

    put("file", "a file");
    const auto before = snapshot(site());
    result = run({"--site", site().string(), "--move", "archive/index.html", "--to", "file/"});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("'file' is not a folder"), std::string::npos) << result.err;
    EXPECT_EQ(snapshot(site()), before);
}

// The lock covers the site's whole tree: a run on a folder inside a site another run holds is
// refused, and so is a run on the folder above a run's site.
TEST_F(CliSiteRunTest, TheLockCoversTheWholeTree) {
    writeSite();
    const auto before = snapshot(site());
    const int fd = ::open(site().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    RunResult result = run({"--site", (site() / "a").string(), "--copy-site", (dir / "copy").string()});
    ::close(fd);
    EXPECT_EQ(result.status, 1) << result.out;
    EXPECT_NE(result.err.find("another run is moving or copying the folder '" + site().string() + "'"),
              std::string::npos)
        << result.err;
    EXPECT_FALSE(fs::exists(dir / "copy"));

    // A run inside the site, stopped while it writes: a run on the whole site waits for it,
    // and is told which folder's run holds the lock.
    const pid_t inside = startStopped({"--site", (site() / "a").string(), "--copy-site", (dir / "inner").string()});
    result = run({"--site", site().string(), "--move", "a", "--to", "b"});
    EXPECT_EQ(result.status, 1) << result.out;
    EXPECT_NE(result.err.find("another run is moving or copying the folder 'a' of the site '" + site().string() + "'"),
              std::string::npos)
        << result.err;
    EXPECT_EQ(finish(inside).status, 0);
    EXPECT_EQ(snapshot(site()), before);
}

// The words of a run: a copy into a folder holding files says it joins them; CFML and JSPX
// pages are server pages, listed as not checked; one file, one link are said so; a reason
// that says nothing was changed is not followed by a second ending, and a file marked
// immutable is called so.
TEST_F(CliSiteRunTest, TheRunSaysWhatHappenedInWords) {
    writeSite();
    put("app/list.cfm", "<cfoutput><a href=\"../a/page.html\">a</a></cfoutput>");
    put("app/view.jspx", "<jsp:root><a href=\"../a/page.html\">a</a></jsp:root>");
    write("copy/own.txt", "own");
    RunResult result = run({"--site", site().string(), "--copy-site", (dir / "copy").string()});
    EXPECT_EQ(result.status, 3) << result.err;
    EXPECT_NE(result.out.find("holds files already: the copy joins them"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("not checked: app/list.cfm: a CFML page"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("not checked: app/view.jspx: a JSP page"), std::string::npos) << result.out;
    EXPECT_EQ(read("copy/own.txt"), "own");

    fs::remove_all(site() / "app");
    result = run({"--site", site().string(), "--move", "a/page.html", "--to", "b/page.html"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("rewrote: index.html (1 link to a moved file)"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("  1 file placed, 1 rewritten\n"), std::string::npos) << result.out;

    // A page linking one style sheet, saved into another folder: one link, whatever the sheet names.
    put("css/s.css", "a { background: url(a.gif); } b { background: url(b.gif); } i { background: url(c.gif); }\n");
    put("styled.html", "<!DOCTYPE html>\n<html><head><meta charset=\"UTF-8\"><title>t</title>"
                       "<link rel=\"stylesheet\" href=\"css/s.css\"></head><body><p>x</p></body></html>\n");
    result = run({"site/styled.html", "--site", site().string(), "--save-as", "site/b/styled.html"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("  links: 1 written for the new place\n"), std::string::npos) << result.out;

    // A page the move must rewrite, marked immutable.
    const int fd = ::open((site() / "index.html").c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    int flags = 0;
    if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0 || (flags |= FS_IMMUTABLE_FL, ::ioctl(fd, FS_IOC_SETFLAGS, &flags)) != 0) {
        ::close(fd);
        GTEST_SKIP() << "the file system or this user cannot mark a file immutable";
    }
    result = run({"--site", site().string(), "--move", "b", "--to", "c"});
    flags &= ~FS_IMMUTABLE_FL;
    ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
    ::close(fd);
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("the file is marked immutable"), std::string::npos) << result.err;
    EXPECT_EQ(result.err.find("read-only"), std::string::npos) << result.err;
    EXPECT_EQ(result.err.find("(nothing changed)"), std::string::npos) << result.err;
    EXPECT_EQ(cli_test::lineCount(result.err), 1) << result.err;
}

// A run killed outright (SIGKILL) while it writes leaves its temporary files and the folders it
// made; the next run on the site takes away what the killed run's journal names, says so, and
// does its work. A file of the user's with a name like a temporary one stays.
TEST_F(CliSiteRunTest, TheNextRunClearsWhatAKilledRunLeft) {
    writeSite();
    put(".tmp-user01", "mine");
    const pid_t child = startStopped({"--site", site().string(), "--move", "a", "--to", "deep/a"});
    int endedBy = 0;
    finish(child, SIGKILL, &endedBy);
    ASSERT_EQ(endedBy, SIGKILL);
    ASSERT_EQ(leftovers(site()).size(), 2u) << "the killed run left no temporary file";
    ASSERT_TRUE(fs::exists(site() / "deep/a"));

    const RunResult again = run({"--site", site().string(), "--move", "a", "--to", "deep/a"});
    ASSERT_EQ(again.status, 0) << again.err << again.out;
    EXPECT_NE(again.out.find("cleared: removed 'deep/a/.tmp-"), std::string::npos) << again.out;
    EXPECT_NE(again.out.find("', left by a run on this site that was killed\n"), std::string::npos) << again.out;
    EXPECT_NE(again.out.find("cleared: removed the empty folder 'deep/a'"), std::string::npos) << again.out;
    EXPECT_EQ(leftovers(site()), std::vector<std::string>{(site() / ".tmp-user01").string()});
    EXPECT_EQ(read("site/.tmp-user01"), "mine");
    EXPECT_EQ(read("site/index.html"), sitePage("<a href=\"deep/a/page.html\">a</a>\n"));
    EXPECT_EQ(read("site/deep/a/page.html"), sitePage("<a href=\"../../index.html\">top</a>\n"));
    for (const auto& entry : fs::recursive_directory_iterator(site()))
        EXPECT_EQ(entry.path().filename().string().rfind(".zyn-run-", 0), std::string::npos) << entry.path();
}

}  // namespace
