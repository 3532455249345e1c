// A site holding the files of a killed run whose journal the next run does not follow: a copy
// of the site made with cp -a (its journal made for the other folder), a journal that is a
// symbolic link, another user's journal this user may not read. The run's own files (".tmp-",
// ".old-"...) travel with nothing: a move leaves them and their folder where they are, a copy
// leaves them out; and a copy that cannot tell the site whole stops before writing anything.
#include "cli_landing_site.h"
#include "support/OtherUser.h"
#include "support/TreeSnapshot.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

using cli_test::RunResult;
namespace fs = std::filesystem;

namespace {

class CliSiteUnfollowedJournalTest : public cli_test::CliLandingSiteTest {
protected:
    // A move of the site killed at the step-th file operation of its landing: its journal and
    // files stay in the site.
    void killMove(long step) const {
        writeSite();
        const RunResult result =
            runWithLandingStandIn({"--site", site().string(), "--move", "a", "--to", "b/c"},
                                  {"ZYN_KILL_AT_LANDING_STEP=" + std::to_string(step)});
        ASSERT_EQ(result.status, -1) << result.err;
    }

    // The names a run makes for its own files under root, and the journals, by path from root.
    static std::set<std::string> runFiles(const fs::path& root) {
        std::set<std::string> found;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            const std::string name = entry.path().filename().string();
            for (const char* made : {".tmp-", ".carry-", ".old-", ".zyn-run-"})
                if (name.rfind(made, 0) == 0) found.insert(entry.path().lexically_relative(root).string());
        }
        return found;
    }
    static std::string journalOf(const fs::path& root) {
        for (const std::string& path : runFiles(root))
            if (fs::path(path).filename().string().rfind(".zyn-run-", 0) == 0) return path;
        return {};
    }

    // A move of `a` in `copy` leaves every file of the killed run where it is: none travels,
    // and a folder holding one stays, said in a note.
    void expectMoveLeavesThem(const fs::path& copy, uid_t user = 0) const {
        const std::set<std::string> before = runFiles(copy);
        const RunResult result = run({"--site", copy.string(), "--move", "a", "--to", "moved"}, {}, user);
        EXPECT_EQ(runFiles(copy), before) << result.out << result.err;
        if (result.status != 0) return;  // a half-landed site may stop the move: nothing moved then
        bool inA = false;
        for (const std::string& path : before) inA = inA || path.rfind("a/", 0) == 0;
        if (inA) {
            EXPECT_NE(result.out.find("note: the folder 'a' stays where it was, holding files of the run whose journal '"),
                      std::string::npos)
                << result.out;
        }
    }

    // A copy of `copy` either stops before writing anything, naming the journal and what to
    // do, or holds none of the killed run's files and says so.
    void expectCopy(const fs::path& copy, bool stops, const std::string& why, uid_t user = 0) const {
        const fs::path dest = dir / "dest";
        fs::remove_all(dest);
        const std::string journal = journalOf(copy);
        const RunResult result = run({"--site", copy.string(), "--copy-site", dest.string()}, {}, user);
        if (stops) {
            EXPECT_EQ(result.status, 1) << result.out;
            EXPECT_NE(result.err.find("the run journal '" + journal + "' cannot be followed (" + why + ")"), std::string::npos)
                << result.err;
            EXPECT_NE(result.err.find("Nothing was copied: let the user whose run it was start a move in the site"),
                      std::string::npos)
                << result.err;
            EXPECT_FALSE(fs::exists(dest));
            return;
        }
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_TRUE(runFiles(dest).empty());
        if (runFiles(copy).size() > 1) {
            const std::size_t note = result.out.find("of the run whose journal '" + journal + "' was left alone");
            EXPECT_NE(note, std::string::npos) << result.out;
            EXPECT_NE(result.out.find("left out of the copy", note), std::string::npos) << result.out;
        }
    }
};

// A site copied with cp -a while it held a run killed at each step of its landing: the
// journal names the other folder, so neither run follows it. A copy of a site whose landing was
// cut (the journal begun the landing, not ended it) stops; of one whose landing ended, it leaves
// the run's old names out.
TEST_F(CliSiteUnfollowedJournalTest, ACopyOfASiteHoldingAKilledRunIsNotTakenForWhole) {
    int stopped = 0, copied = 0;
    for (long step = 1;; ++step) {
        SCOPED_TRACE("killed at step " + std::to_string(step));
        ASSERT_LT(step, 200);
        writeSite();
        const RunResult killed = runWithLandingStandIn({"--site", site().string(), "--move", "a", "--to", "b/c"},
                                                       {"ZYN_KILL_AT_LANDING_STEP=" + std::to_string(step)});
        if (killed.status == 0) break;
        ASSERT_EQ(killed.status, -1) << killed.err;
        const fs::path copy = dir / "copy";
        fs::remove_all(copy);
        ASSERT_EQ(std::system(("cp -a '" + site().string() + "' '" + copy.string() + "'").c_str()), 0);
        const std::string journal = read("copy/" + journalOf(copy));
        const bool cut = journal.find("\nL\n") != std::string::npos && journal.find("\nC\n") == std::string::npos;
        expectCopy(copy, cut, "it was made by a run on another folder");
        (cut ? stopped : copied) += 1;
        expectMoveLeavesThem(copy);
    }
    EXPECT_GT(stopped, 0);
    EXPECT_GT(copied, 0);
}

// A journal made a symbolic link to itself elsewhere, and another user's journal that this user
// may not read: what the run did, and whether it was cut while it landed, cannot be told.
TEST_F(CliSiteUnfollowedJournalTest, AJournalThatCannotBeReadStopsACopyAndHoldsBackItsRunsFiles) {
    killMove(3);
    const fs::path journal = site() / journalOf(site());
    ASSERT_FALSE(runFiles(site()).size() < 2);
    const fs::path elsewhere = dir / "elsewhere";
    fs::rename(journal, elsewhere);
    fs::create_symlink(elsewhere, journal);
    expectCopy(site(), true, "it is a symbolic link");
    expectMoveLeavesThem(site());

    if (!zyntest::canBecomeOtherUser()) GTEST_SKIP() << "no other user to run as";
    killMove(3);
    // The site is the other user's but for the journal of the killed run, which is root's own
    // and private.
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        if (entry.path().filename().string().rfind(".zyn-run-", 0) != 0) {
            ASSERT_EQ(::lchown(entry.path().c_str(), zyntest::kOtherUser, zyntest::kOtherGroup), 0);
        }
    ASSERT_EQ(::lchown(dir.c_str(), zyntest::kOtherUser, zyntest::kOtherGroup), 0);
    expectCopy(site(), true, "it cannot be read (you do not have permission)", zyntest::kOtherUser);
    expectMoveLeavesThem(site(), zyntest::kOtherUser);
}

}  // namespace
