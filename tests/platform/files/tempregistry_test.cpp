// A signal that stops the program while it writes leaves no temporary file or folder and
// no target changed: the program, a child here, ends with the signal's own status.
#include "TempFolder.h"

#include "platform/files/AtomicFile.h"
#include "platform/files/FileOps.h"
#include "platform/files/FileRun.h"
#include "platform/files/FileRunCarry.h"
#include "platform/files/TempRegistry.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <functional>
#include <set>
#include <string>
#include <vector>

using zyntest::TempFolder;

namespace {

// Runs fn in a child that asked for the clean-up, then sends it the signal; answers how the
// child ended: the signal that ended it, or -1.
int signalledDuring(int signal, const std::function<void()>& fn) {
    const pid_t child = ::fork();
    if (child == 0) {
        zynRemoveTempsOnSignals();
        fn();
        ::kill(::getpid(), signal);
        ::_exit(0);  // the signal did not end it
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) return -1;
    return WIFSIGNALED(status) ? WTERMSIG(status) : -1;
}

}  // namespace

TEST(TempRegistry, ASignalDuringAWriteRemovesItsTemporaryFile) {
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        TempFolder dir;
        dir.write("page.html", "old");
        EXPECT_EQ(signalledDuring(signal, [&] {
            // Left open, as a write is when the signal comes.
            auto* file = new CZynAtomicFile(dir / "page.html");
            file->write("new bytes", 9);
            auto* fresh = new CZynAtomicFile(dir / "new.html");
            fresh->write("new", 3);
        }), signal);
        EXPECT_EQ(dir.entries(), std::vector<std::string>{"page.html"});
        EXPECT_EQ(dir.read("page.html"), "old");
    }
}

// A write run's files wait beside their targets, in folders the run made: a signal removes
// the files and the folders, and leaves the site as it was.
TEST(TempRegistry, ASignalDuringAWriteRunRemovesItsFilesAndFolders) {
    TempFolder dir;
    dir.write("site/index.html", "index");
    dir.write("site/moved.html", "moved");
    EXPECT_EQ(signalledDuring(SIGTERM, [&] {
        auto* run = new ZynFileRun({dir / "site"});
        new ZynFileRunScope(*run);
        createFolderPath((dir / "site/new/deeper").GetString());
        zynWriteFileAtomic((dir / "site/new/deeper/page.html").GetString(), "page", 4);
        zynWriteFileAtomic((dir / "site/index.html").GetString(), "changed", 7);
        run->linkAtEnd(dir / "site/link.html", "index.html");
        zynCarryIntoRun(*run, dir / "site/moved.html", dir / "site/new/moved.html");
    }), SIGTERM);
    EXPECT_EQ(dir.entries("site"), (std::vector<std::string>{"index.html", "moved.html"}));
    EXPECT_EQ(dir.read("site/index.html"), "index");
}

// A run that does not commit takes away the folders it made, and only those.
TEST(TempRegistry, ARunThatFailsRemovesTheFoldersItMade) {
    TempFolder dir;
    dir.write("site/old/keep.html", "keep");
    {
        ZynFileRun run({dir / "site"});
        ZynFileRunScope scope(run);
        ASSERT_EQ(createFolderPath((dir / "site/old/new/deeper").GetString()), TRUE);
        zynWriteFileAtomic((dir / "site/old/new/deeper/page.html").GetString(), "page", 4);
        run.fail();
        EXPECT_FALSE(run.commit());
    }
    EXPECT_EQ(dir.entries("site/old"), std::vector<std::string>{"keep.html"});
    {
        ZynFileRun run({dir / "site"});
        ZynFileRunScope scope(run);
        ASSERT_EQ(createFolderPath((dir / "site/made").GetString()), TRUE);
        zynWriteFileAtomic((dir / "site/made/page.html").GetString(), "page", 4);
        EXPECT_TRUE(run.commit());
    }
    EXPECT_EQ(dir.read("site/made/page.html"), "page");
}

// A folder made like another has its mode (with the set-group bit) and, for root, its owner.
TEST(TempRegistry, AFolderMadeLikeAnotherKeepsItsModeAndOwner) {
    TempFolder dir;
    ASSERT_EQ(::mkdir(dir.native("old").c_str(), 0700), 0);
    ASSERT_EQ(::chmod(dir.native("old").c_str(), 02770), 0);
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(dir.native("old").c_str(), 1234, 2345), 0);
    }
    ASSERT_EQ(zynMakeFolderLike((dir / "a/new").GetString(), (dir / "old").GetString()), TRUE);
    struct stat st {};
    ASSERT_EQ(::stat(dir.native("a/new").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 02770u);
    if (root) {
        EXPECT_EQ(st.st_uid, 1234u);
        EXPECT_EQ(st.st_gid, 2345u);
    }
}

// A temporary name is ".tmp-" and six letters, each drawn anew: many names made in a row
// are all different, and a name found taken is given up for another until one is free.
TEST(TempRegistry, TemporaryNamesAreShortDifferentAndTriedAgainWhenTaken) {
    const std::string target = "/nowhere/page.html";
    std::set<std::string> names;
    for (int i = 0; i < 2000; ++i) {
        ZynTempMark mark;
        const std::string path = zynMakeBeside(target, "tmp", [](const std::string&) { return 0; }, mark);
        mark.forget();
        ASSERT_EQ(path.rfind("/nowhere/.tmp-", 0), 0u) << path;
        const std::string letters = path.substr(std::string("/nowhere/.tmp-").size());
        ASSERT_EQ(letters.size(), 6u) << path;
        for (char c : letters) ASSERT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << path;
        names.insert(path);
    }
    EXPECT_EQ(names.size(), 2000u);

    std::vector<std::string> tried;
    ZynTempMark mark;
    const std::string made = zynMakeBeside(target, "tmp", [&](const std::string& path) {
        tried.push_back(path);
        return tried.size() < 4 ? EEXIST : 0;
    }, mark);
    mark.forget();
    ASSERT_EQ(tried.size(), 4u);
    EXPECT_EQ(made, tried.back());
    EXPECT_EQ(std::set<std::string>(tried.begin(), tried.end()).size(), 4u);

    // Every name taken: nothing is made, and the reason is told.
    ZynTempMark none;
    EXPECT_TRUE(zynMakeBeside(target, "tmp", [](const std::string&) { return EEXIST; }, none).empty());
    EXPECT_EQ(errno, EEXIST);
    EXPECT_FALSE(none.marked());
}
