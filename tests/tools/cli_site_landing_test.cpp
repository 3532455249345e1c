// The moment a site run puts its files in place, as a process, through stand-ins preloaded into
// the program that act at a chosen file operation of the landing: a folder swapped for a
// symbolic link to a folder outside the site, a page edited or added.
#include "cli_landing_site.h"
#include "support/TreeSnapshot.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

using cli_test::RunResult;
using cli_test::sitePage;
namespace fs = std::filesystem;

namespace {

class CliSiteLandingTest : public cli_test::CliLandingSiteTest {
protected:
    std::vector<std::string> move() const { return {"--site", site().string(), "--move", "a", "--to", "b/c"}; }
};

// The files of a tree (folders left out) with their modes and bytes.
std::map<std::string, std::string> filesOf(const fs::path& root) {
    std::map<std::string, std::string> files = zyntest::treeSnapshot(root);
    std::erase_if(files, [](const auto& entry) { return entry.second.rfind("folder", 0) == 0; });
    return files;
}

std::string textOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

// Whoever may write beside a folder the run works in swaps it for a symbolic link to a folder
// outside the site holding files of the same names, at each step of a move's landing in turn:
// the steps are taken in the folders as the run opened them, so no file outside the site is
// touched; the run stops, names the folder and puts back what it had put in place (exit 1),
// or, swapped once every file was in place, it has moved every file.
TEST_F(CliSiteLandingTest, AFolderSwappedForALinkAtAnyStepTouchesNothingOutsideTheSite) {
    writeSite();
    ASSERT_EQ(run(move()).status, 0);
    const auto moved = filesOf(site());
    for (const std::string swapped : {"a", "b/c"}) {
        int undone = 0;
        for (long step = 1;; ++step) {
            SCOPED_TRACE("'" + swapped + "' swapped at step " + std::to_string(step));
            ASSERT_LT(step, 200);
            writeSite();
            fs::remove_all(dir / "victim");
            for (const char* name : {"index.html", "p1.html", "p2.html", "pic.gif", "c"}) write("victim/" + std::string(name), "VICTIM");
            const auto before = filesOf(site());
            const auto victim = zyntest::treeSnapshot(dir / "victim");
            fs::remove(dir / "swapped");
            const RunResult result = runWithLandingStandIn(move(), {"ZYN_SWAP_AT_LANDING_STEP=" + std::to_string(step),
                                                        "ZYN_SWAPPED_FOLDER=" + (site() / swapped).string(),
                                                        "ZYN_SWAP_LINK_TO=" + (dir / "victim").string(),
                                                        "ZYN_SWAP_DONE=" + (dir / "swapped").string()});
            if (!fs::exists(dir / "swapped")) {
                // No step left to swap it at: the run ended as it would.
                EXPECT_EQ(result.status, 0) << result.err;
                break;
            }
            EXPECT_EQ(zyntest::treeSnapshot(dir / "victim"), victim);
            // The folder back where the swap took it from: the site as before, or as moved.
            ASSERT_TRUE(fs::is_symlink(site() / swapped));
            fs::remove(site() / swapped);
            fs::rename(site() / (swapped + ".swapped"), site() / swapped);
            if (result.status == 1) {
                ++undone;
                EXPECT_NE(result.err.find("the folder '" + swapped + "' was swapped for a symbolic link"), std::string::npos)
                    << result.err;
                EXPECT_EQ(filesOf(site()), before);
            } else {
                EXPECT_EQ(result.status, 0) << result.err;
                EXPECT_EQ(filesOf(site()), moved);
            }
        }
        EXPECT_GT(undone, 3) << swapped;
    }
}

// A page edited in the last moment before the run replaces or removes it, at each step of the
// landing in turn and in each way an editor saves (in place, by renaming a new file over it,
// in place with its time put back): the edit is never lost. Either the run saw it, put the
// page back as the editor left it and stopped, naming it, with nothing else changed (exit 1),
// or the edit came after the page was in place and is in the page at its place.
TEST_F(CliSiteLandingTest, APageEditedInTheLastMomentIsKeptAndStopsTheRun) {
    for (const std::string kind : {"append", "rename", "time"}) {
        for (const std::string page : {"index.html", "a/p1.html"}) {
            int stopped = 0;
            for (long step = 1;; ++step) {
                SCOPED_TRACE(kind + " edit of " + page + " at step " + std::to_string(step));
                ASSERT_LT(step, 200);
                writeSite();
                const auto before = zyntest::treeSnapshot(site());
                fs::remove(dir / "edited");
                const RunResult result = runWithLandingStandIn(move(), {"ZYN_EDIT_AT_LANDING_STEP=" + std::to_string(step),
                                                            "ZYN_EDITED_FILE=" + (site() / page).string(),
                                                            "ZYN_EDIT_KIND=" + kind, "ZYN_EDIT_DONE=" + (dir / "edited").string()});
                if (!fs::exists(dir / "edited")) {
                    EXPECT_EQ(result.status, 0) << result.err;
                    break;
                }
                if (read("edited") != "edited") continue;  // the page had gone from there
                const std::string text = textOf(site() / page);
                const bool hasEdit = kind == "time" ? text.rfind("E!DOCTYPE", 0) == 0 : text.find("<!-- edited -->") != std::string::npos;
                EXPECT_TRUE(hasEdit) << result.status << "\n" << text;
                if (result.status != 1) {
                    EXPECT_EQ(result.status, 0) << result.err;
                    continue;
                }
                ++stopped;
                EXPECT_NE(result.err.find("'" + page + "' changed while the run worked on it"), std::string::npos) << result.err;
                auto expected = before;
                const auto after = zyntest::treeSnapshot(site());
                ASSERT_EQ(after.count(page), 1u);
                expected[page] = after.at(page);
                EXPECT_EQ(after, expected);
            }
            EXPECT_GT(stopped, 0) << kind << " " << page;
        }
    }
}

// A page added to the site while the files land (it may link to what moves) is seen: the run
// lists its folders once more when every step is taken and stops, naming the folder, with
// every file back as it was and the new page kept. Added after that look, when only the old
// names are left to take away, the run has done its work.
TEST_F(CliSiteLandingTest, APageAddedWhileTheFilesLandIsSeenOrTheRunIsUndone) {
    int stopped = 0;
    bool done = false;
    for (long step = 1;; ++step) {
        SCOPED_TRACE("added at step " + std::to_string(step));
        ASSERT_LT(step, 200);
        writeSite();
        const auto before = zyntest::treeSnapshot(site());
        fs::remove(dir / "edited");
        const RunResult result = runWithLandingStandIn(move(), {"ZYN_EDIT_AT_LANDING_STEP=" + std::to_string(step),
                                                    "ZYN_EDITED_FILE=" + (site() / "new.html").string(), "ZYN_EDIT_KIND=add",
                                                    "ZYN_EDIT_DONE=" + (dir / "edited").string()});
        if (!fs::exists(dir / "edited")) break;
        ASSERT_EQ(read("edited"), "edited");
        EXPECT_EQ(read("site/new.html"), "<!-- edited -->\n");
        if (result.status == 0) {
            done = true;
            continue;
        }
        // Once a run was done by the time the page came, every later step comes later still.
        EXPECT_FALSE(done);
        EXPECT_EQ(result.status, 1) << result.err;
        EXPECT_NE(result.err.find("changed while the run worked on it"), std::string::npos) << result.err;
        auto after = zyntest::treeSnapshot(site());
        after.erase("new.html");
        EXPECT_EQ(after, before);
        ++stopped;
    }
    EXPECT_GT(stopped, 3);
}
