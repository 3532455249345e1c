// A FIFO at a name a run or a save reads, as a process: put there before the program starts,
// or at the moment any of the program's opens of the name is made (a stand-in preloaded into
// the program, tests/tools/standin/fifo_read.cpp). No open waits on it: every run ends, and a
// signal sent at such a step ends it as well. Each program is given a time to end in; one that
// outlives it is killed and the test fails.
#include "cli_fixture.h"
#include "cli_pages.h"
#include "support/TreeSnapshot.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

using cli_test::sitePage;
namespace fs = std::filesystem;

namespace {

// How a program started by the test ended.
struct Ending {
    bool timedOut = false;
    int status = -1;   // the exit status; -1 when it did not exit
    int signal = 0;    // the signal that ended it, when one did
    std::string err;
};

const std::string kFeed = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rss version=\"2.0\"><channel><title>news</title>"
                          "<link>p.html</link></channel></rss>\n";

class CliSiteFifoTest : public cli_test::CliTest {
protected:
    static constexpr int kSecondsToEnd = 10;

    fs::path site() const { return dir / "site"; }
    fs::path copy() const { return dir / "copy"; }

    // A page linking a feed and an XML file that is one, in the folder that moves.
    void writeSite() const {
        zyntest::removeTree(site());
        zyntest::removeTree(copy());
        write("site/index.html", sitePage("<link rel=\"alternate\" type=\"application/rss+xml\" href=\"a/feed.rss\">\n"
                                          "<link rel=\"alternate\" type=\"application/rss+xml\" href=\"a/news.xml\">\n"
                                          "<a href=\"a/p.html\">p</a>\n"));
        write("site/a/p.html", sitePage("<a href=\"../index.html\">top</a>\n<a href=\"feed.rss\">feed</a>\n"
                                        "<a href=\"news.xml\">news</a>\n"));
        write("site/a/feed.rss", kFeed);
        write("site/a/news.xml", kFeed);
    }

    // Starts zynedit in the scratch folder with env besides the test's own; its errors go to
    // a file of its own.
    pid_t start(const std::vector<std::string>& args, const std::vector<std::string>& env) const {
        startsTheProgram();
        const pid_t child = ::fork();
        if (child == 0) {
            if (::chdir(dir.c_str()) != 0) ::_exit(126);
            const int out = ::open("/dev/null", O_WRONLY);
            const int err = ::open((dir / ".fifo-err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (out < 0 || err < 0) ::_exit(126);
            ::dup2(out, 1);
            ::dup2(err, 2);
            for (const std::string& setting : env) {
                const std::size_t equals = setting.find('=');
                ::setenv(setting.substr(0, equals).c_str(), setting.substr(equals + 1).c_str(), 1);
            }
            cli_test::execZynedit(args);
        }
        return child;
    }

    // Waits for the child's end, kSecondsToEnd at most (then it is killed). When it stops
    // itself first, `signal` is sent to it and it is let go on.
    Ending finish(pid_t child, int signal = 0) const {
        Ending ending;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kSecondsToEnd);
        int status = 0;
        for (;;) {
            const pid_t got = ::waitpid(child, &status, WNOHANG | WUNTRACED);
            if (got == child && WIFSTOPPED(status)) {
                if (signal) ::kill(child, signal);
                ::kill(child, SIGCONT);
                continue;
            }
            if (got == child) break;
            if (std::chrono::steady_clock::now() > deadline) {
                ending.timedOut = true;
                ::kill(child, SIGKILL);
                ::waitpid(child, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (!ending.timedOut && WIFEXITED(status)) ending.status = WEXITSTATUS(status);
        if (!ending.timedOut && WIFSIGNALED(status)) ending.signal = WTERMSIG(status);
        ending.err = read(".fifo-err");
        fs::remove(dir / ".fifo-err");
        return ending;
    }

    std::vector<std::string> preloading(const std::string& file, const std::string& fifoAt, const std::string& stopAt) const {
        return {std::string("LD_PRELOAD=") + ZYN_FIFO_READ, "ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0",
                "ZYN_READ_FILE=" + file, "ZYN_FIFO_AT_READ=" + fifoAt, "ZYN_STOP_AT_READ=" + stopAt,
                "ZYN_READ_REACHED=" + (dir / "reached").string()};
    }
};

// Names a run leaves when it is cut or does not clean up: temporary files, second names and
// its journal.
std::vector<std::string> leftovers(const fs::path& root) {
    std::vector<std::string> found;
    if (!fs::exists(root)) return found;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string name = entry.path().filename().string();
        for (const char* made : {".tmp-", ".carry-", ".old-", ".zyn-run-"})
            if (name.rfind(made, 0) == 0) found.push_back(entry.path().string());
    }
    return found;
}

const std::vector<std::string> kMove = {"--site", "site", "--move", "a", "--to", "b/c"};
const std::vector<std::string> kCopy = {"--site", "site", "--copy-site", "copy"};

}  // namespace

// A FIFO at the feed's name and at the XML file's when the run starts: the move and the copy
// end, the FIFO carried by the move (a copy leaves it out), the page's links pointed at the new
// places.
TEST_F(CliSiteFifoTest, AFifoAtAFeedsNameFromTheStartHoldsNoRun) {
    for (const bool copying : {false, true}) {
        SCOPED_TRACE(copying ? "copy" : "move");
        writeSite();
        for (const char* name : {"site/a/feed.rss", "site/a/news.xml"}) {
            fs::remove(dir / name);
            ASSERT_EQ(::mkfifo((dir / name).c_str(), 0644), 0);
        }
        const Ending ending = finish(start(copying ? kCopy : kMove, {}));
        ASSERT_FALSE(ending.timedOut) << "the run waited on the FIFO";
        EXPECT_EQ(ending.status, 0) << ending.err;
        EXPECT_TRUE(leftovers(site()).empty());
        EXPECT_TRUE(leftovers(copy()).empty());
        if (copying) {
            EXPECT_FALSE(fs::exists(copy() / "a/feed.rss"));
        } else {
            EXPECT_TRUE(fs::is_fifo(fs::symlink_status(site() / "b/c/feed.rss")));
            EXPECT_NE(read("site/index.html").find("href=\"b/c/feed.rss\""), std::string::npos);
        }
    }
}

// At each open of the feed and of the XML file in turn, in a move and in a copy, the file is
// put aside and a FIFO made at its name just before the open: every run ends, either having
// done its work (the FIFO refused as no file) or stopped with the site as the swap left it,
// and nothing of the run is left.
TEST_F(CliSiteFifoTest, AFifoPutAtAFeedsNameAtAnyOpenEndsTheRun) {
    int runs = 0, waited = 0;
    std::string which;
    for (const std::string file : {"feed.rss", "news.xml"}) {
        for (const bool copying : {false, true}) {
            for (long open = 1;; ++open) {
                SCOPED_TRACE((copying ? "copy, " : "move, ") + file + " a FIFO at open " + std::to_string(open));
                ASSERT_LT(open, 40);
                writeSite();
                fs::remove(dir / "reached");
                const Ending ending = finish(start(copying ? kCopy : kMove, preloading(file, std::to_string(open), "0")));
                if (!fs::exists(dir / "reached")) break;
                ++runs;
                if (ending.timedOut) {
                    ++waited;
                    which += std::string("  ") + (copying ? "copy, " : "move, ") + file + " at open " +
                             std::to_string(open) + "\n";
                    continue;
                }
                EXPECT_TRUE(ending.status == 0 || ending.status == 1 || ending.status == 3) << ending.err;
                EXPECT_TRUE(leftovers(site()).empty());
                EXPECT_TRUE(leftovers(copy()).empty());
                if (ending.status == 1) {
                    EXPECT_TRUE(fs::exists(site() / "a/p.html")) << ending.err;
                    EXPECT_FALSE(fs::exists(copy())) << ending.err;
                }
            }
        }
    }
    EXPECT_GT(runs, 4);
    EXPECT_EQ(waited, 0) << "of " << runs << " runs, these waited on the FIFO until killed:\n" << which;
    std::cout << "[ swept    ] " << runs << " runs, " << waited << " waited on the FIFO\n";
}

// Ctrl-C and SIGTERM at the step where a run first opens the feed, or the XML file (the program
// stopped there, a FIFO put at the name or not): the run ends by the signal, with the site as it
// was.
TEST_F(CliSiteFifoTest, ASignalAtAReadEndsTheRun) {
    for (const int signal : {SIGINT, SIGTERM}) {
        for (const std::string file : {"feed.rss", "news.xml"}) {
            for (const bool fifo : {false, true}) {
                for (const bool copying : {false, true}) {
                    SCOPED_TRACE(std::string(strsignal(signal)) + " at " + file + (fifo ? ", a FIFO put there" : "") +
                                 (copying ? ", copy" : ", move"));
                    writeSite();
                    const auto before = zyntest::treeSnapshot(site());
                    fs::remove(dir / "reached");
                    const Ending ending =
                        finish(start(copying ? kCopy : kMove, preloading(file, fifo ? "1" : "0", "1")), signal);
                    ASSERT_TRUE(fs::exists(dir / "reached"));
                    ASSERT_FALSE(ending.timedOut) << "the run did not end at the signal";
                    EXPECT_EQ(ending.signal, signal) << ending.err;
                    EXPECT_TRUE(leftovers(site()).empty());
                    EXPECT_FALSE(fs::exists(copy()));
                    if (fifo) {
                        fs::remove(site() / "a" / file);
                        fs::rename(site() / "a" / (file + ".aside"), site() / "a" / file);
                    }
                    EXPECT_EQ(zyntest::treeSnapshot(site()), before);
                }
            }
        }
    }
}

// A lone save whose page links a FIFO as its feed: the save reads the feed's kind only from a
// regular file, and ends with the page saved.
TEST_F(CliSiteFifoTest, ASaveAsWhosePageLinksAFifoAsItsFeedEnds) {
    write("index.html", sitePage("<link rel=\"alternate\" type=\"application/rss+xml\" href=\"a/feed.rss\">\n"
                                 "<link rel=\"alternate\" type=\"application/rss+xml\" href=\"a/news.xml\">\n"));
    fs::create_directories(dir / "a");
    fs::create_directories(dir / "OTHER");
    ASSERT_EQ(::mkfifo((dir / "a/feed.rss").c_str(), 0644), 0);
    ASSERT_EQ(::mkfifo((dir / "a/news.xml").c_str(), 0644), 0);
    const Ending ending = finish(start({"index.html", "--save-as", "OTHER/index.html"}, {}));
    ASSERT_FALSE(ending.timedOut) << "the save waited on the FIFO";
    EXPECT_EQ(ending.status, 0) << ending.err;
    EXPECT_NE(read("OTHER/index.html").find("feed.rss"), std::string::npos);
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(dir / "a/feed.rss")));
}
