// The style sheets a page of a site run names (by a LINK and by an @import of its own style
// data), in a folder of their own that is swapped for a symbolic link to a folder outside
// the site at the moment a sheet is opened to be read (tests/tools/standin/swapped_read.cpp,
// which also notes where each open of the sheet led): no read of a move or a copy reaches
// the folder outside, however the page is loaded.
#include "cli_fixture.h"
#include "cli_pages.h"
#include "support/TreeSnapshot.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

using cli_test::RunResult;
using cli_test::sitePage;
namespace fs = std::filesystem;

namespace {

class CliSiteSheetSwapTest : public cli_test::CliTest {
protected:
    fs::path site() const { return dir / "site"; }
    fs::path outside() const { return dir / "outside"; }
    fs::path copy() const { return dir / "copy"; }
    fs::path log() const { return dir / "reads.log"; }

    // The page in "a" names the sheets in "css", which refer to nothing that moves (so that
    // every open of a sheet is a read); the same names outside the site hold other bytes,
    // marked "OUTSIDE".
    void writeTrees() const {
        for (const fs::path& tree : {site(), outside(), copy()}) fs::remove_all(tree);
        for (const std::string& tree : {std::string("site"), std::string("outside")}) {
            const std::string mark = tree == "site" ? "inside" : "OUTSIDE";
            write(tree + "/a/p1.html", sitePage("<link rel=\"stylesheet\" href=\"../css/s.css\">\n"
                                                "<style>@import \"../css/i.css\";</style>\n"
                                                "<a href=\"../index.html\">" + mark + "</a>\n"));
            write(tree + "/index.html", sitePage("<a href=\"a/p1.html\">" + mark + "</a>\n"));
            write(tree + "/css/s.css", "body { background: url(bg.png) } /* " + mark + " */\n");
            write(tree + "/css/i.css", "p { background: url(bg.png) } /* " + mark + " */\n");
            write(tree + "/css/bg.png", "PNG " + mark);
        }
    }

    RunResult runSwapping(const std::vector<std::string>& args, const std::string& sheet, long read, bool back) const {
        return run(args, {std::string("LD_PRELOAD=") + ZYN_SWAPPED_READ,
                          "ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0", "ZYN_READ_FILE=" + sheet,
                          "ZYN_SWAP_AT_READ=" + std::to_string(read), "ZYN_SWAPPED_FOLDER=" + (site() / "css").string(),
                          "ZYN_SWAP_LINK_TO=" + (outside() / "css").string(),
                          std::string("ZYN_SWAP_BACK=") + (back ? "1" : "0"), "ZYN_SWAP_DONE=" + (dir / "swapped").string(),
                          "ZYN_READ_LOG=" + log().string()});
    }

    void putBack() const {
        const fs::path folder = site() / "css";
        if (!fs::is_symlink(folder)) return;
        fs::remove(folder);
        fs::rename(site() / "css.swapped", folder);
    }

    // The reads the log holds that reached the folder outside.
    std::vector<std::string> readsOutside() const {
        std::vector<std::string> found;
        const std::string prefix = fs::canonical(outside()).string() + "/";
        std::ifstream in(log());
        for (std::string line; std::getline(in, line);)
            if (line.rfind(prefix, 0) == 0) found.push_back(line);
        return found;
    }
};

}  // namespace

// At each read of each sheet, of a move of the page's folder and of a copy of the site, the
// sheets' folder is swapped for the link, for the moment of the read or from then on: every
// read of a sheet is made in the folder the run holds, so none reaches the outside folder,
// and nothing from it lands in the site or the copy.
TEST_F(CliSiteSheetSwapTest, ASheetsFolderSwappedAtAnyReadIsNeverReadThroughTheLink) {
    int runs = 0;
    std::string outsideReads;
    for (const bool back : {true, false}) {
        for (const bool copying : {false, true}) {
            std::vector<std::string> args = {"--site", site().string(), "--move", "a", "--to", "b/c"};
            if (copying) args = {"--site", site().string(), "--copy-site", copy().string()};
            for (const std::string sheet : {"s.css", "i.css"}) {
                for (long read = 1;; ++read) {
                    const std::string what = std::string(copying ? "copy" : "move") + ", 'css' swapped at read " +
                                             std::to_string(read) + " of " + sheet + (back ? " and put back" : "");
                    SCOPED_TRACE(what);
                    ASSERT_LT(read, 20);
                    writeTrees();
                    const auto outsideBefore = zyntest::treeSnapshot(outside());
                    fs::remove(dir / "swapped");
                    fs::remove(log());
                    const RunResult result = runSwapping(args, sheet, read, back);
                    putBack();
                    if (!fs::exists(dir / "swapped")) break;
                    ++runs;
                    for (const std::string& path : readsOutside())
                        outsideReads += "  " + what + ": " + path + " (exit " + std::to_string(result.status) + ")\n";
                    EXPECT_TRUE(result.status == 0 || result.status == 1) << result.err;
                    EXPECT_FALSE(zyntest::treeHolds(site(), "OUTSIDE") || zyntest::treeHolds(copy(), "OUTSIDE")) << result.err;
                    EXPECT_EQ(zyntest::treeSnapshot(outside()), outsideBefore);
                }
            }
        }
    }
    EXPECT_GT(runs, 4);
    EXPECT_TRUE(outsideReads.empty()) << "reads that reached the folder outside the site:\n" << outsideReads;
    std::cout << "[ swept    ] " << runs << " runs\n";
}
