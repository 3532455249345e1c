// The journal of a write run: what a run killed outright left is taken away by the next, and
// only what the journal names.
#include "platform/files/RunJournal.h"
#include "platform/files/TempRegistry.h"

#include "TempFolder.h"
#include "support/OtherUser.h"

#include <gtest/gtest.h>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

using zyntest::TempFolder;

namespace {

// A run that makes a folder and a temporary file in it, and sets a replaced file aside, then
// dies without a word (its journal and files stay, as after SIGKILL).
void killedRun(const std::string& site) {
    const pid_t child = ::fork();
    if (child == 0) {
        ZynRunJournal journal(site);
        if (!journal.started()) ::_exit(2);
        ZynRunJournal::noteFolder(site + "/made");
        if (::mkdir((site + "/made").c_str(), 0755) != 0) ::_exit(3);
        ZynTempMark mark;
        const std::string temp = zynMakeBeside(site + "/made/page.html", "tmp", [](const std::string& path) {
            const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
            if (fd < 0) return errno;
            ::close(fd);
            return 0;
        }, mark);
        const std::string old = site + "/old.html";
        const std::string kept = zynMakeBeside(old, "old", [&old](const std::string& path) {
            return ::rename(old.c_str(), path.c_str()) == 0 ? 0 : errno;
        }, mark);
        ::_exit(temp.empty() || kept.empty() ? 4 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace

TEST(RunJournal, TheNextRunTakesAwayWhatAKilledRunLeftAndOnlyThat) {
    TempFolder dir;
    const std::string site = dir.native("site");
    dir.write("site/old.html", "OLD");
    dir.write("site/.tmp-mine01", "a file of the user's");
    killedRun(site);
    ASSERT_FALSE(std::filesystem::exists(site + "/old.html"));
    ASSERT_EQ(dir.entries("site/made").size(), 1u);

    const std::vector<ZynRunJournal::Cleared> cleared = ZynRunJournal::clearLeftovers(site);
    std::vector<std::string> said;
    for (const ZynRunJournal::Cleared& c : cleared) {
        const std::string name = std::filesystem::path(c.path).filename().string();
        said.push_back(std::to_string(int(c.what)) + " " + (name.rfind(".tmp-", 0) == 0   ? std::string(".tmp-")
                                                            : name.rfind(".old-", 0) == 0 ? std::string(".old-")
                                                                                          : name));
    }
    // The temporary file, the file set aside put back where it was, the folder made.
    EXPECT_EQ(said, (std::vector<std::string>{"0 .tmp-", "2 .old-", "1 made"}));
    EXPECT_EQ(dir.read("site/old.html"), "OLD");
    EXPECT_EQ(dir.read("site/.tmp-mine01"), "a file of the user's");
    EXPECT_EQ(dir.entries("site"), (std::vector<std::string>{".tmp-mine01", "old.html"}));
    EXPECT_TRUE(ZynRunJournal::clearLeftovers(site).empty());
}

// A folder that cannot be listed is told: what a killed run left there may still be there.
TEST(RunJournal, TellsOfAFolderItCouldNotList) {
    TempFolder dir;
    dir.write("site/page.html", "P");
    int error = -1;
    EXPECT_TRUE(ZynRunJournal::clearLeftovers(dir.native("site"), &error).empty());
    EXPECT_EQ(error, 0);
    EXPECT_TRUE(ZynRunJournal::clearLeftovers(dir.native("none"), &error).empty());
    EXPECT_EQ(error, ENOENT);
    const auto text = zyntest::textWithFolderRefused(dir.native(""), dir.native("site"), [&] {
        int refused = -1;
        ZynRunJournal::clearLeftovers(dir.native("site"), &refused);
        return std::to_string(refused);
    });
    if (!text) GTEST_SKIP() << "needs a user who is not root";
    EXPECT_EQ(*text, std::to_string(EACCES));
}

// A run that ends as a program sees it takes its journal away.
TEST(RunJournal, ARunThatEndsLeavesNoJournal) {
    TempFolder dir;
    dir.write("site/page.html", "P");
    {
        ZynRunJournal journal(dir.native("site"));
        ASSERT_TRUE(journal.started());
        EXPECT_EQ(dir.entries("site").size(), 2u);
    }
    EXPECT_EQ(dir.entries("site"), std::vector<std::string>{"page.html"});
}
