// The journal of a write run: what a run killed outright left is taken away by the next, and
// only what the journal names; a journal this user's run on the folder did not write is left
// alone and named, and nothing it names is touched.
#include "platform/files/RunJournal.h"
#include "platform/files/TempRegistry.h"

#include "TempFolder.h"
#include "support/OtherUser.h"
#include "support/TreeSnapshot.h"

#include <gtest/gtest.h>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

using zyntest::TempFolder;

namespace {

// A run that makes a folder and a temporary file in it, and sets a replaced file aside, then
// dies without a word (its journal and files stay, as after SIGKILL).
void killedRun(const std::string& site, const std::string& made = "made") {
    const pid_t child = ::fork();
    if (child == 0) {
        ZynRunJournal journal(site);
        if (!journal.started()) ::_exit(2);
        if (::mkdir((site + "/" + made).c_str(), 0755) != 0) ::_exit(3);
        ZynRunJournal::noteFolder(site + "/" + made);
        ZynTempMark mark;
        const std::string temp = zynMakeBeside(site + "/" + made + "/page.html", "tmp", [](const std::string& path) {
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

// The one journal in a folder.
std::string journalIn(const std::string& folder) {
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (ZynRunJournal::isJournalName(entry.path().filename().string())) return entry.path().string();
    return {};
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

// A journal holds a path on one line: the tabs, line ends and backslashes of a name are read
// back as they were, so that what the killed run made there is found and taken away.
TEST(RunJournal, ANameWithTabsLineEndsAndBackslashesIsClearedAsNamed) {
    TempFolder dir;
    const std::string site = dir.native("site");
    dir.write("site/old.html", "OLD");
    const std::string made = "a\tb\nc\\d\\";
    killedRun(site, made);
    ASSERT_EQ(dir.entries(("site/" + made).c_str()).size(), 1u);
    const std::vector<ZynRunJournal::Cleared> cleared = ZynRunJournal::clearLeftovers(site);
    ASSERT_EQ(cleared.size(), 3u);
    EXPECT_EQ(std::filesystem::path(cleared[0].path).parent_path().string(), site + "/" + made);
    EXPECT_EQ(cleared[2].path, site + "/" + made);
    EXPECT_EQ(dir.read("site/old.html"), "OLD");
    EXPECT_EQ(dir.entries("site"), std::vector<std::string>{"old.html"});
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

// A journal is believed only when this user's run on this very folder wrote it, and only the
// run's own names are in it, inside the folder, reached without a symbolic link: any other is
// left alone and named, and neither it nor anything it names is touched, outside the site
// least of all (a root-only folder there, with a file named as a run names its files).
TEST(RunJournal, AJournalThisRunDidNotWriteIsLeftAloneAndNamed) {
    struct Case {
        const char* name;
        // Changes the journal of a killed run on the site; false: skip (needs root).
        std::function<bool(const std::string& journal, const std::string& root)> plant;
        const char* why;
    };
    const auto append = [](const std::string& journal, const std::string& line) {
        std::ofstream(journal, std::ios::app | std::ios::binary) << line;
    };
    const std::vector<Case> cases = {
        {"naming files outside the site", [&](const std::string& journal, const std::string& root) {
             append(journal, "F\t" + root + "/victim/.tmp-abcdef\t" + root + "/victim/target.txt\n");
             append(journal, "F\t" + root + "/victim/.old-BBBBBB\t" + root + "/victim/gone.txt\n");
             return true;
         }, "lies outside the folder"},
        {"naming a folder outside the site", [&](const std::string& journal, const std::string& root) {
             struct stat st {};
             ::lstat((root + "/victim/empty").c_str(), &st);
             append(journal, "D\t" + root + "/victim/empty\t" + std::to_string(st.st_dev) + "\t" +
                                 std::to_string(st.st_ino) + "\n");
             return true;
         }, "lies outside the folder"},
        {"naming a plain file of the site", [&](const std::string& journal, const std::string& root) {
             append(journal, "F\t" + root + "/site/page.html\t" + root + "/site/page.html\n");
             return true;
         }, "which is not a name a run makes"},
        {"naming a path through a symbolic link", [&](const std::string& journal, const std::string& root) {
             std::filesystem::create_directory_symlink(root + "/victim", root + "/site/through");
             append(journal, "F\t" + root + "/site/through/.tmp-abcdef\t" + root + "/site/through/target.txt\n");
             return true;
         }, "is reached through a symbolic link"},
        {"writable by the group", [](const std::string& journal, const std::string&) {
             return ::chmod(journal.c_str(), 0620) == 0;
         }, "other users may write it"},
        {"a symbolic link to a journal", [](const std::string& journal, const std::string& root) {
             std::filesystem::rename(journal, root + "/victim/journal");
             std::filesystem::create_symlink(root + "/victim/journal", journal);
             return true;
         }, "it is a symbolic link"},
        {"planted by another user", [&](const std::string& journal, const std::string& root) {
             if (::geteuid() != 0) return false;
             append(journal, "F\t" + root + "/victim/.tmp-abcdef\t" + root + "/victim/target.txt\n");
             return ::chown(journal.c_str(), zyntest::kOtherUser, zyntest::kOtherGroup) == 0;
         }, "it belongs to another user"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        const std::string root = dir.native("");
        const std::string site = dir.native("site");
        dir.write("site/old.html", "OLD");
        dir.write("site/page.html", "PAGE");
        dir.write("victim/target.txt", "VICTIM");
        dir.write("victim/.tmp-abcdef", "KEPT");
        dir.write("victim/.old-BBBBBB", "ASIDE");
        std::filesystem::create_directory(root + "victim/empty");
        ASSERT_EQ(::chmod((root + "victim").c_str(), 0700), 0);
        killedRun(site);
        const std::string journal = journalIn(site);
        ASSERT_FALSE(journal.empty());
        if (!c.plant(journal, root.substr(0, root.size() - 1))) {
            SCOPED_TRACE("needs root");
            continue;
        }
        const auto before = zyntest::treeSnapshot(root);
        const std::vector<ZynRunJournal::Cleared> cleared = ZynRunJournal::clearLeftovers(site);
        ASSERT_EQ(cleared.size(), 1u);
        EXPECT_EQ(cleared[0].what, ZynRunJournal::Cleared::LeftAlone);
        EXPECT_EQ(cleared[0].path, journal);
        EXPECT_NE(cleared[0].target.find(c.why), std::string::npos) << cleared[0].target;
        EXPECT_EQ(zyntest::treeSnapshot(root), before);
    }
}

// A site copied whole (cp -a) while a killed run's journal was in it: the copy's journal names
// the first site's files, and was made for another folder; it is left alone, and the first
// site's files are not touched. The site's own journal is still believed there.
TEST(RunJournal, AJournalCopiedWithItsSiteIsNotBelievedInTheCopy) {
    TempFolder dir;
    const std::string site = dir.native("site");
    dir.write("site/old.html", "OLD");
    killedRun(site);
    std::filesystem::copy(site, dir.native("copy"), std::filesystem::copy_options::recursive);
    const auto before = zyntest::treeSnapshot(site);
    const std::vector<ZynRunJournal::Cleared> cleared = ZynRunJournal::clearLeftovers(dir.native("copy"));
    ASSERT_EQ(cleared.size(), 1u);
    EXPECT_EQ(cleared[0].what, ZynRunJournal::Cleared::LeftAlone);
    EXPECT_EQ(cleared[0].target, "it was made by a run on another folder");
    EXPECT_EQ(zyntest::treeSnapshot(site), before);
    EXPECT_FALSE(journalIn(dir.native("copy")).empty());
    EXPECT_EQ(ZynRunJournal::clearLeftovers(site).size(), 3u);
    EXPECT_EQ(dir.read("site/old.html"), "OLD");
}

// A folder the killed run made is taken away only while it is that folder: one made anew at its
// name since is someone else's.
TEST(RunJournal, AFolderMadeAgainAtItsNameStays) {
    TempFolder dir;
    const std::string site = dir.native("site");
    dir.write("site/old.html", "OLD");
    killedRun(site);
    struct stat old {};
    ASSERT_EQ(::stat((site + "/made").c_str(), &old), 0);
    std::filesystem::remove_all(site + "/made");
    // Made anew with another inode: a folder that gets the old one's back is the folder the
    // run met as far as anyone can tell, so it is moved aside (keeping that inode taken) and
    // the folder made again.
    for (int i = 0;; ++i) {
        std::filesystem::create_directory(site + "/made");
        struct stat made {};
        ASSERT_EQ(::stat((site + "/made").c_str(), &made), 0);
        if (made.st_ino != old.st_ino) break;
        std::filesystem::rename(site + "/made", site + "/other" + std::to_string(i));
    }
    for (const ZynRunJournal::Cleared& c : ZynRunJournal::clearLeftovers(site))
        EXPECT_NE(c.what, ZynRunJournal::Cleared::RemovedFolder) << c.path;
    EXPECT_TRUE(std::filesystem::is_directory(site + "/made"));
    EXPECT_EQ(journalIn(site), "");
}
