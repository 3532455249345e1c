// A site run killed outright, as a process: killed at each step of putting its files in place
// (a stand-in preloaded into the program kills it at a chosen step), then the next run and the
// retry; what a killed run left in a folder inside the site, and in a copy's destination; a
// run journal this user's run did not write.
#include "cli_landing_site.h"
#include "support/OtherUser.h"
#include "support/TreeSnapshot.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <map>
#include <string>
#include <vector>

using cli_test::RunResult;
using cli_test::sitePage;
namespace fs = std::filesystem;

namespace {

class CliSiteKilledTest : public cli_test::CliLandingSiteTest {
protected:
    // zynedit killed at the step-th file operation of its landing (run as `user`, when not 0);
    // the status it ended with.
    RunResult runKilledAt(long step, const std::vector<std::string>& args, uid_t user = 0) const {
        return runWithLandingStandIn(args, {"ZYN_KILL_AT_LANDING_STEP=" + std::to_string(step)}, user);
    }
};

// The names a killed run leaves: temporary files, second names, journals.
std::vector<std::string> leftovers(const fs::path& root) {
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string name = entry.path().filename().string();
        for (const char* made : {".tmp-", ".carry-", ".old-", ".zyn-run-"})
            if (name.rfind(made, 0) == 0) found.push_back(entry.path().string());
    }
    return found;
}

std::vector<std::string> linesWith(const std::string& text, const std::string& part) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.find(part) != std::string::npos) lines.push_back(line);
    return lines;
}

// A move killed at every step of its landing in turn, until one ends by itself: the next run
// (the same command again) undoes a landing that was cut, or finishes one whose every file was
// in place, in one line; the site is then whole, as before the move or as after it, never the
// moved folder beside the old one; after an undo the same command moves the folder.
TEST_F(CliSiteKilledTest, ARunKilledWhileItsFilesLandIsUndoneOrFinishedWhole) {
    const std::vector<std::string> move = {"--site", site().string(), "--move", "a", "--to", "b/c"};
    writeSite();
    RunResult result = run(move);
    ASSERT_EQ(result.status, 0) << result.err;
    const auto after = zyntest::treeSnapshot(site());

    int undone = 0, finished = 0;
    for (long step = 1;; ++step) {
        SCOPED_TRACE("killed at step " + std::to_string(step));
        writeSite();
        result = runKilledAt(step, move);
        if (result.status == 0) break;  // no step left to kill it at
        ASSERT_EQ(result.status, -1) << result.err;
        ASSERT_LT(step, 200);

        result = run(move);
        const std::vector<std::string> cleared = linesWith(result.out, "cleared:");
        ASSERT_EQ(cleared.size(), 1u) << result.out;
        if (cleared[0].find("cleared: undid a run on this site that was killed while it put its files in place") !=
            std::string::npos) {
            ++undone;
            // The retry itself: it found the site as it was and moved the folder.
            EXPECT_EQ(result.status, 0) << result.err;
        } else {
            EXPECT_NE(cleared[0].find("cleared: finished a run on this site that was killed after it had put every "
                                      "file in place"),
                      std::string::npos)
                << cleared[0];
            ++finished;
            // The move was done: the retry finds nothing at 'a'.
            EXPECT_EQ(result.status, 1) << result.out;
            EXPECT_NE(result.err.find("'a' is no folder or file of the site"),
                      std::string::npos)
                << result.err;
        }
        EXPECT_EQ(zyntest::treeSnapshot(site()), after);
        EXPECT_TRUE(leftovers(site()).empty());
    }
    EXPECT_GT(undone, 3);
    EXPECT_GT(finished, 0);
}

// A page saved while the files land, after the run last looked at it as a whole: each page is
// looked at once more just before it is replaced or removed, so the run stops, puts back what
// had landed and names the page (exit 1); the edit is there, nothing else changed.
TEST_F(CliSiteKilledTest, APageSavedWhileTheFilesLandStopsTheRun) {
    for (const std::string page : {"index.html", "a/p1.html"}) {
        SCOPED_TRACE(page);
        writeSite();
        const auto before = zyntest::treeSnapshot(site());
        const RunResult result =
            runWithLandingStandIn({"--site", site().string(), "--move", "a", "--to", "b/c"},
                                  {"ZYN_EDIT_AT_LANDING_STEP=1", "ZYN_EDITED_FILE=" + (site() / page).string()});
        EXPECT_EQ(result.status, 1) << result.out;
        EXPECT_NE(result.err.find("'" + page + "' changed while the run worked on it"), std::string::npos) << result.err;
        const auto after = zyntest::treeSnapshot(site());
        ASSERT_EQ(after.count(page), 1u);
        EXPECT_NE(after.at(page).find("<!-- edited -->"), std::string::npos);
        auto expected = before;
        expected[page] = after.at(page);
        EXPECT_EQ(after, expected);
    }
}

// What a run killed at any step of its landing in a folder inside the site left (its journal
// there) is left alone by a copy, which writes nothing in the site: the copy holds none of it,
// and holds the site as it was before that run (a landing that was cut is copied as its undoing
// leaves it), or as after it when every file was in place. A copy keeps its own journal in its
// destination, so that a copy of a site this user may only read is cleared too, by the next
// copy into that folder, which names it as a copy into that folder.
TEST_F(CliSiteKilledTest, WhatAKilledRunLeftInsideTheSiteIsLeftOutOfACopy) {
    const auto writeNested = [this] {
        writeSite();
        put("top/sub/page.html", sitePage("<a href=\"deep/x.html\">x</a>\n"));
        put("top/sub/deep/x.html", sitePage("<p>x</p>\n"));
    };
    const std::vector<std::string> move = {"--site", (site() / "top/sub").string(), "--move", "deep", "--to", "moved"};
    writeNested();
    const auto before = zyntest::treeSnapshot(site());
    ASSERT_EQ(run(move).status, 0);
    const auto moved = zyntest::treeSnapshot(site());
    int cut = 0;
    RunResult result;
    for (long step = 1;; ++step) {
        SCOPED_TRACE("killed at step " + std::to_string(step));
        writeNested();
        result = runKilledAt(step, move);
        if (result.status == 0) break;
        ASSERT_EQ(result.status, -1) << result.err;
        ASSERT_LT(step, 200);
        ASSERT_FALSE(leftovers(site() / "top/sub").empty());
        const auto held = zyntest::treeSnapshot(site());
        fs::remove_all(dir / "copy");
        result = run({"--site", site().string(), "--copy-site", (dir / "copy").string()});
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out.find("cleared:"), std::string::npos) << result.out;
        EXPECT_NE(result.out.find("note: what a run on 'top/sub' that was killed left ("), std::string::npos) << result.out;
        EXPECT_EQ(zyntest::treeSnapshot(site()), held) << "the copy wrote in the site";
        EXPECT_TRUE(leftovers(dir / "copy").empty());
        const auto copy = zyntest::treeSnapshot(dir / "copy");
        EXPECT_TRUE(copy == before || copy == moved) << result.out;
        cut += copy == before && held.count("top/sub/moved") > 0;
    }
    EXPECT_GT(cut, 0) << "no landing was cut after the moved folder was made";
    writeSite();

    // A copy killed while its files land: its journal and files are in the destination, none
    // in the site, whose folders it may not write.
    fs::remove_all(dir / "copy");
    for (const auto& entry : fs::recursive_directory_iterator(site()))
        if (entry.is_directory()) fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::remove);
    fs::permissions(site(), fs::perms::owner_write, fs::perm_options::remove);
    const auto readOnly = zyntest::treeSnapshot(site());
    result = runKilledAt(2, {"--site", site().string(), "--copy-site", (dir / "copy").string()});
    ASSERT_EQ(result.status, -1) << result.err;
    EXPECT_EQ(zyntest::treeSnapshot(site()), readOnly);
    std::vector<std::string> journals = leftovers(dir / "copy");
    ASSERT_GT(journals.size(), 1u);
    std::erase_if(journals, [](const std::string& path) { return path.find("/.zyn-run-") == std::string::npos; });
    ASSERT_EQ(journals.size(), 1u);
    EXPECT_EQ(fs::path(journals[0]).parent_path(), dir / "copy");

    result = run({"--site", site().string(), "--copy-site", (dir / "copy").string()});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("cleared: undid a copy into '" + (dir / "copy").string() + "' that was killed"),
              std::string::npos)
        << result.out;
    EXPECT_TRUE(leftovers(dir / "copy").empty());
    EXPECT_EQ(read("copy/a/p2.html"), sitePage("<a href=\"p1.html\">one</a>\n"));
    fs::permissions(site(), fs::perms::owner_write, fs::perm_options::add);
    for (const auto& entry : fs::recursive_directory_iterator(site()))
        if (entry.is_directory()) fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add);
}

// A copy killed at each step of its landing, then given again: the clearing names the run as a
// copy into that folder, its files from the copy, counts its steps in words that agree ("1
// step"), and a copy that was whole already says so rather than only that a file is there.
TEST_F(CliSiteKilledTest, ACopyKilledAndGivenAgainSaysWhatItFound) {
    writeSite();
    const std::string copy = (dir / "copy").string();
    const std::vector<std::string> args = {"--site", site().string(), "--copy-site", copy};
    bool oneStep = false, whole = false;
    for (long step = 1;; ++step) {
        SCOPED_TRACE("killed at step " + std::to_string(step));
        fs::remove_all(dir / "copy");
        RunResult result = runKilledAt(step, args);
        if (result.status == 0) break;
        ASSERT_EQ(result.status, -1) << result.err;
        ASSERT_LT(step, 200);
        result = run(args);
        for (const std::string& line : linesWith(result.out, "cleared:")) {
            EXPECT_NE(line.find("a copy into '" + copy + "'"), std::string::npos) << line;
            EXPECT_EQ(line.find(copy + "/"), std::string::npos) << line;
            EXPECT_EQ(line.find(" 1 steps"), std::string::npos) << line;
            EXPECT_EQ(line.find("(1 steps"), std::string::npos) << line;
            oneStep = oneStep || line.find("(1 step taken back)") != std::string::npos;
        }
        if (result.out.find("cleared: finished a copy into '" + copy + "'") != std::string::npos) {
            whole = true;
            EXPECT_EQ(result.status, 1) << result.out;
            EXPECT_EQ(cli_test::lineCount(result.err), 1) << result.err;
            EXPECT_NE(result.err.find("the copy in '" + copy + "' is whole"), std::string::npos) << result.err;
        } else {
            EXPECT_EQ(result.status, 0) << result.err;
        }
        EXPECT_TRUE(leftovers(dir / "copy").empty());
        EXPECT_EQ(zyntest::treeSnapshot(dir / "copy"), zyntest::treeSnapshot(site()));
    }
    EXPECT_TRUE(oneStep);
    EXPECT_TRUE(whole);
}

// A site this user may only read, holding the files of a run of this user's killed while they
// landed: a copy reads the journal only to leave out what it names (it could not clear it), and
// holds the site as it was before that run; the site's bytes and listing stay as they were.
TEST_F(CliSiteKilledTest, ACopyOfASiteTheUserMayOnlyReadTakesNoneOfAKilledRunsFiles) {
    if (!zyntest::canBecomeOtherUser()) GTEST_SKIP() << "no other user to run as";
    writeSite();
    const auto before = zyntest::treeSnapshot(site());
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        ASSERT_EQ(::lchown(entry.path().c_str(), zyntest::kOtherUser, zyntest::kOtherGroup), 0);
    ASSERT_EQ(::lchown(dir.c_str(), zyntest::kOtherUser, zyntest::kOtherGroup), 0);
    RunResult result = runKilledAt(3, {"--site", site().string(), "--move", "a", "--to", "b/c"}, zyntest::kOtherUser);
    ASSERT_EQ(result.status, -1) << result.err;
    ASSERT_FALSE(leftovers(site()).empty());
    for (const auto& entry : fs::recursive_directory_iterator(site()))
        if (entry.is_directory()) fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::remove);
    fs::permissions(site(), fs::perms::owner_write, fs::perm_options::remove);
    const auto held = zyntest::treeSnapshot(site());

    result = run({"--site", site().string(), "--copy-site", (dir / "copy").string()}, {}, zyntest::kOtherUser);
    EXPECT_EQ(result.status, 0) << result.err << result.out;
    EXPECT_NE(result.out.find("note: what a run on this site that was killed left ("), std::string::npos) << result.out;
    EXPECT_EQ(zyntest::treeSnapshot(site()), held);
    // (Its folders with their modes: the site's, as the user left them.)
    auto expected = before;
    expected["a"] = "folder 0555";
    EXPECT_EQ(zyntest::treeSnapshot(dir / "copy"), expected);
    fs::permissions(site(), fs::perms::owner_write, fs::perm_options::add);
    for (const auto& entry : fs::recursive_directory_iterator(site()))
        if (entry.is_directory()) fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add);
}

// A journal the run does not believe (others may write it) that names files of the site a run
// makes: they travel with nothing. A move leaves them, and the folder holding them, where they
// are (a note says so); a copy leaves them out.
TEST_F(CliSiteKilledTest, WhatAJournalLeftAloneNamesStaysWhereItIs) {
    const auto plant = [this] {
        writeSite();
        put("a/.tmp-abcdef", "HALF");
        put("a/.old-ghijkl", "OLD");
        struct stat st {};
        ASSERT_EQ(::stat((site() / "a").c_str(), &st), 0);
        const std::string a = (site() / "a").string();
        put("a/.zyn-run-OTHERS", "R\t" + std::to_string(st.st_dev) + "\t" + std::to_string(st.st_ino) + "\nF\t" + a +
                                      "/.tmp-abcdef\t" + a + "/p1.html\nF\t" + a + "/.old-ghijkl\t" + a + "/p2.html\n");
        fs::permissions(site() / "a/.zyn-run-OTHERS", fs::perms(0666), fs::perm_options::replace);
    };
    plant();
    RunResult result = run({"--site", site().string(), "--copy-site", (dir / "copy").string()});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("note: 2 files of the run whose journal 'a/.zyn-run-OTHERS' was left alone are left out "
                              "of the copy"),
              std::string::npos)
        << result.out;
    EXPECT_TRUE(leftovers(dir / "copy").empty());
    EXPECT_EQ(read("copy/a/p1.html"), read("site/a/p1.html"));
    EXPECT_EQ(read("site/a/.tmp-abcdef"), "HALF");

    result = run({"--site", site().string(), "--move", "a", "--to", "b"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("note: the run journal 'a/.zyn-run-OTHERS' was left alone, and nothing it names was "
                              "touched: other users may write it"),
              std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find("note: the folder 'a' stays where it was, holding files of the run whose journal "
                              "'a/.zyn-run-OTHERS' was left alone, which do not move"),
              std::string::npos)
        << result.out;
    EXPECT_EQ(read("site/a/.tmp-abcdef"), "HALF");
    EXPECT_EQ(read("site/a/.old-ghijkl"), "OLD");
    EXPECT_TRUE(fs::exists(site() / "a/.zyn-run-OTHERS"));
    EXPECT_FALSE(fs::exists(site() / "a/p1.html"));
    EXPECT_FALSE(fs::exists(site() / "b/.tmp-abcdef"));
    EXPECT_FALSE(fs::exists(site() / "b/.old-ghijkl"));
    EXPECT_EQ(read("site/b/p1.html"), sitePage("<a href=\"../index.html\">top</a>\n"));
}

// A journal another user put in the site, naming a file outside the site in a folder only this
// user may enter: the run leaves it and what it names alone, says so in a note, and does its work.
TEST_F(CliSiteKilledTest, AJournalPlantedByAnotherUserIsLeftAloneAndNamed) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root, to plant a file of another user";
    writeSite();
    write("victim/target.txt", "VICTIM");
    write("victim/.tmp-abcdef", "KEPT");
    fs::permissions(dir / "victim", fs::perms::owner_all, fs::perm_options::replace);
    struct stat st {};
    ASSERT_EQ(::stat(site().c_str(), &st), 0);
    const std::string journal = (site() / ".zyn-run-PLANTD").string();
    write("site/.zyn-run-PLANTD", "R\t" + std::to_string(st.st_dev) + "\t" + std::to_string(st.st_ino) + "\nF\t" +
                                       (dir / "victim/.tmp-abcdef").string() + "\t" +
                                       (dir / "victim/target.txt").string() + "\n");
    ASSERT_EQ(::chown(journal.c_str(), zyntest::kOtherUser, zyntest::kOtherGroup), 0);
    const auto victim = zyntest::treeSnapshot(dir / "victim");

    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--site", site().string(), "--copy-site", (dir / "copy").string()},
          std::vector<std::string>{"--site", site().string(), "--move", "a", "--to", "b"}}) {
        const RunResult result = run(args);
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_NE(result.out.find("note: the run journal '.zyn-run-PLANTD' was left alone, and nothing it names was "
                                  "touched: it belongs to another user"),
                  std::string::npos)
            << result.out;
        EXPECT_EQ(zyntest::treeSnapshot(dir / "victim"), victim);
        EXPECT_TRUE(fs::exists(journal));
    }
    EXPECT_FALSE(fs::exists(dir / "copy/.zyn-run-PLANTD"));
    EXPECT_EQ(read("site/b/p1.html"), sitePage("<a href=\"../index.html\">top</a>\n"));
}

}  // namespace
