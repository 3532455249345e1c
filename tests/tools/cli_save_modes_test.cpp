// The permissions of what zynedit's --save writes: the temporary file is only its owner's
// from the moment it is made, whatever the page's mode; a replaced page of another owner
// keeps its owner, group and every mode bit, the set-user-ID and set-group-ID bits too; a
// page without any write permission is refused to root as well.
#include "cli_fixture.h"
#include "cli_pages.h"
#include "support/OtherUser.h"

#include <signal.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

using cli_test::CliTest;
using cli_test::kUtf8Page;
using cli_test::RunResult;
using cli_test::statusOf;
namespace fs = std::filesystem;

namespace {

// The paths of the save's temporary files in the folder.
std::vector<fs::path> temporaries(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().rfind(".tmp-", 0) == 0) found.push_back(entry.path());
    return found;
}

}  // namespace

// Stopped right after it makes its temporary file (a stand-in preloaded into the program
// stops it there), a save of a page of mode 600 and one of 644 has a file of mode 600 that no
// other user can open: one who opened it then could read the new text as it is written, for
// the file keeps what it was opened with.
TEST_F(CliTest, ASavesTemporaryFileIsItsOwnersOnlyFromTheStart) {
    startsTheProgram();
    for (mode_t mode : {0600, 0644}) {
        SCOPED_TRACE(mode == 0600 ? "a page of mode 600" : "a page of mode 644");
        write("page.html", kUtf8Page);
        ASSERT_EQ(::chmod((dir / "page.html").c_str(), mode), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            if (::chdir(dir.c_str()) != 0) ::_exit(126);
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 1);
            ::dup2(null, 2);
            // With the usual mask, a file made readable by all would be so.
            ::umask(022);
            ::setenv("LD_PRELOAD", ZYN_HELD_SAVE, 1);
            ::setenv("ASAN_OPTIONS", "verify_asan_link_order=0:detect_leaks=0", 1);
            std::string program = cli_test::zyneditProgram();
            std::vector<std::string> words{program, "page.html", "--select", "text", "--bold", "--save"};
            std::vector<char*> argv;
            for (std::string& w : words) argv.push_back(w.data());
            argv.push_back(nullptr);
            cli_test::defaultSignalsForChild();
            ::execv(program.c_str(), argv.data());
            ::_exit(127);
        }
        ASSERT_GT(child, 0);
        // A failed check leaves no program stopped behind.
        struct Reaper {
            pid_t child;
            bool done = false;
            ~Reaper() {
                if (done) return;
                ::kill(child, SIGKILL);
                ::waitpid(child, nullptr, 0);
            }
        } reaper{child};
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, WUNTRACED), child);
        ASSERT_TRUE(WIFSTOPPED(status)) << "the save made no temporary file (status " << status << ")";
        const std::vector<fs::path> made = temporaries(dir);
        EXPECT_EQ(made.size(), 1u);
        for (const fs::path& temp : made) {
            EXPECT_EQ(statusOf(temp).st_mode & 07777, 0600u) << std::oct << (statusOf(temp).st_mode & 07777);
            if (zyntest::canBecomeOtherUser()) {
                const int opened = zyntest::asOtherUser([&] {
                    const int fd = ::open(temp.c_str(), O_RDONLY);
                    if (fd < 0) return errno == EACCES ? 0 : 2;
                    ::close(fd);
                    return 1;
                });
                EXPECT_EQ(opened, 0) << "1: another user opened the temporary file; 2: it failed otherwise";
            }
        }
        ::kill(child, SIGCONT);
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        reaper.done = true;
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        EXPECT_NE(read("page.html").find("<b>text</b>"), std::string::npos) << read("page.html");
        EXPECT_EQ(statusOf(dir / "page.html").st_mode & 07777, mode) << std::oct << statusOf(dir / "page.html").st_mode;
        EXPECT_TRUE(temporaries(dir).empty());
    }
}

// As root, a page of another owner and group with the set-group-ID or the set-user-ID bit is
// replaced with its owner, group and mode as they were: the bits go on after the owner, whose
// change would clear them.
TEST_F(CliTest, ASavedPageOfAnotherOwnerKeepsItsSpecialModeBits) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root gives a file another owner";
    for (mode_t mode : {02775, 04755}) {
        SCOPED_TRACE(mode == 02775 ? "mode 2775" : "mode 4755");
        write("page.html", kUtf8Page);
        ASSERT_EQ(::chown((dir / "page.html").c_str(), 1234, 2345), 0);
        ASSERT_EQ(::chmod((dir / "page.html").c_str(), mode), 0);
        const RunResult result = run({"page.html", "--select", "text", "--bold", "--save"});
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_NE(read("page.html").find("<b>text</b>"), std::string::npos) << read("page.html");
        const struct stat is = statusOf(dir / "page.html");
        EXPECT_EQ(is.st_mode & 07777, mode) << std::oct << (is.st_mode & 07777);
        EXPECT_EQ(is.st_uid, 1234u);
        EXPECT_EQ(is.st_gid, 2345u);
    }
}

// A page without any write permission is refused to root too, as to its owner, in the same
// words, whoever owns it; nothing changes.
TEST_F(CliTest, APageWithoutWritePermissionIsRefusedToEveryUser) {
    const bool root = ::geteuid() == 0;
    const struct {
        const char* page;
        mode_t mode;
        uid_t owner;  // 0: the test's own user
    } cases[] = {
        {"mine.html", 0444, 0},
        {"private.html", 0400, 0},
        {"theirs.html", 0444, 1234},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        if (c.owner && !root) continue;
        write(c.page, kUtf8Page);
        if (c.owner) {
            ASSERT_EQ(::chown((dir / c.page).c_str(), c.owner, c.owner), 0);
        }
        ASSERT_EQ(::chmod((dir / c.page).c_str(), c.mode), 0);
        const struct stat was = statusOf(dir / c.page);
        const RunResult result = run({c.page, "--select", "text", "--bold", "--save"});
        EXPECT_EQ(result.status, 1) << result.err << result.out;
        char mode[8];
        std::snprintf(mode, sizeof mode, "%03o", unsigned(c.mode));
        EXPECT_NE(result.err.find("cannot write '" + std::string(c.page) + "': the file is read-only (mode " + mode +
                                  "); nothing was changed"),
                  std::string::npos)
            << result.err;
        EXPECT_EQ(read(c.page), kUtf8Page);
        const struct stat is = statusOf(dir / c.page);
        EXPECT_EQ(is.st_ino, was.st_ino);
        EXPECT_EQ(is.st_mode & 07777, c.mode);
    }
    EXPECT_TRUE(temporaries(dir).empty());
}
