// A page written at its name while a move has it aside (renamed to a second name of the run's
// before the last look at it), through the landing stand-in: whatever step the writing comes
// at, the page's text is at its own name or at a name the run prints, never only under a
// name of the run's, and the run's last line says which files it left changed.
#include "cli_landing_site.h"
#include "support/TreeSnapshot.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using cli_test::RunResult;
namespace fs = std::filesystem;

namespace {

class CliSiteAsideTest : public cli_test::CliLandingSiteTest {};

bool isRunMadeName(const std::string& path) {
    const std::string name = fs::path(path).filename().string();
    for (const char* made : {".tmp-", ".carry-", ".old-", ".zyn-run-"})
        if (name.rfind(made, 0) == 0) return true;
    return false;
}

// Each way a writer that does not look whether the page is there writes it (appending as the
// shell's >> does, writing it anew as > does, renaming a new file to its name), for a page the
// move takes away from its name and one it rewrites in place, at each step of the landing.
TEST_F(CliSiteAsideTest, APageWrittenWhileItsNameIsAsideKeepsItsText) {
    const std::vector<std::string> move = {"--site", site().string(), "--move", "a", "--to", "b/c"};
    for (const std::string kind : {"append-create", "write-anew", "rename-anew"}) {
        for (const std::string page : {"a/p2.html", "index.html"}) {
            int keptApart = 0;
            for (long step = 1;; ++step) {
                SCOPED_TRACE(kind + " of " + page + " at step " + std::to_string(step));
                ASSERT_LT(step, 200);
                writeSite();
                const auto before = zyntest::treeSnapshot(site());
                fs::remove(dir / "edited");
                const RunResult result = runWithLandingStandIn(move, {"ZYN_EDIT_AT_LANDING_STEP=" + std::to_string(step),
                                                                      "ZYN_EDITED_FILE=" + (site() / page).string(),
                                                                      "ZYN_EDIT_KIND=" + kind,
                                                                      "ZYN_EDIT_DONE=" + (dir / "edited").string()});
                if (!fs::exists(dir / "edited")) {
                    EXPECT_EQ(result.status, 0) << result.err;
                    break;
                }
                if (read("edited") != "edited") continue;  // its folder had gone
                const auto after = zyntest::treeSnapshot(site());
                for (const auto& [path, what] : after) EXPECT_FALSE(isRunMadeName(path)) << path;
                // The writing is at the page's name in every case.
                ASSERT_EQ(after.count(page), 1u);
                EXPECT_NE(after.at(page).find("<!-- edited -->"), std::string::npos) << after.at(page);
                if (result.status == 0) continue;
                ASSERT_EQ(result.status, 1) << result.err;
                auto expected = before;
                expected[page] = after.at(page);
                const std::string kept = page + ".kept";
                if (after.count(kept)) {
                    // The page as the run set it aside, at the name the run's last line gives.
                    ++keptApart;
                    expected[kept] = before.at(page);
                    EXPECT_NE(result.err.find("'" + page + "' was written while the run had it aside, and the text it "
                                              "had is kept in '" + kept + "' (nothing else changed)"),
                              std::string::npos)
                        << result.err;
                    EXPECT_EQ(result.err.find("(nothing changed)"), std::string::npos) << result.err;
                } else {
                    EXPECT_NE(result.err.find("(nothing changed)"), std::string::npos) << result.err;
                }
                EXPECT_EQ(after, expected) << result.err;
            }
            // A page the move takes away is renamed aside before its last look: a writer comes
            // to an empty name there.
            if (page == "a/p2.html") {
                EXPECT_GT(keptApart, 0);
            }
        }
    }
}

}  // namespace
