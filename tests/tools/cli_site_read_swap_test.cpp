// What a site run reads, as a process, with a stand-in preloaded into the program that swaps a
// folder of the site for a symbolic link to a folder outside it at the moment a file is opened
// to be read (tests/tools/standin/swapped_read.cpp): the outside folder holds files of the same
// names, which no move and no copy may take for the site's.
#include "cli_swap_site.h"
#include "support/TreeSnapshot.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

#include <iostream>
#include <map>
#include <string>
#include <vector>

using cli_test::RunResult;
using cli_test::sitePage;
namespace fs = std::filesystem;

namespace {

class CliSiteReadSwapTest : public cli_test::CliSwapSiteTest {
protected:

    // The site's files, and the same names outside it with other bytes, marked "OUTSIDE".
    void writeTrees() const {
        fs::remove_all(site());
        fs::remove_all(outside());
        fs::remove_all(copy());
        for (const std::string& tree : {std::string("site"), std::string("outside")}) {
            const std::string mark = tree == "site" ? "inside" : "OUTSIDE";
            writeSmallSite(tree, mark);
            write(tree + "/a/feed.rss", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rss version=\"2.0\"><channel><title>" +
                                            mark + "</title><link>../other/o1.html</link></channel></rss>\n");
        }
    }

    RunResult runSwapping(const std::vector<std::string>& args, const std::string& folder, const std::string& file,
                          long read, bool back) const {
        return run(args, {std::string("LD_PRELOAD=") + ZYN_SWAPPED_READ,
                          "ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0", "ZYN_READ_FILE=" + file,
                          "ZYN_SWAP_AT_READ=" + std::to_string(read), "ZYN_SWAPPED_FOLDER=" + (site() / folder).string(),
                          "ZYN_SWAP_LINK_TO=" + (outside() / folder).string(),
                          std::string("ZYN_SWAP_BACK=") + (back ? "1" : "0"), "ZYN_SWAP_DONE=" + (dir / "swapped").string()});
    }

    // The folder back in place when the swap left the link there.
    void putBack(const std::string& folder) const {
        if (!fs::is_symlink(site() / folder)) return;
        fs::remove(site() / folder);
        fs::rename(site() / (folder + ".swapped"), site() / folder);
    }
};

}  // namespace

// At each read of each file of a move and of a copy in turn, a folder holding the file (its
// own, or one above it) is swapped for a link to the outside folder, for the moment of the
// read or from then on: no run takes a file from outside the site. Every run either did its work from the
// site's own files (exit 0), or stopped with nothing changed (exit 1); no copy links back into
// the site.
TEST_F(CliSiteReadSwapTest, AFolderSwappedAtAnyReadGivesTheRunNoFileFromOutside) {
    const std::vector<std::pair<std::string, std::string>> swaps = {
        {"a", "p1.html"}, {"a", "s.css"}, {"a", "feed.rss"}, {"a", "x.png"}, {"a/img", "x.png"}, {"other", "o1.html"}};
    int runs = 0, tookOutside = 0;
    std::string took;
    for (const bool back : {true, false}) {
        for (const bool copying : {false, true}) {
            std::vector<std::string> args = {"--site", site().string(), "--move", "a", "--to", "b/c"};
            if (copying) args = {"--site", site().string(), "--copy-site", copy().string()};
            for (const auto& [folder, file] : swaps) {
                for (long read = 1;; ++read) {
                    const std::string what = (copying ? "copy, '" : "move, '") + folder + "' swapped at read " +
                                             std::to_string(read) + " of " + file + (back ? " and put back" : "");
                    SCOPED_TRACE(what);
                    ASSERT_LT(read, 50);
                    writeTrees();
                    const auto before = zyntest::treeSnapshot(site());
                    const auto outsideBefore = zyntest::treeSnapshot(outside());
                    fs::remove(dir / "swapped");
                    const RunResult result = runSwapping(args, folder, file, read, back);
                    putBack(folder);
                    if (!fs::exists(dir / "swapped")) break;
                    ++runs;
                    if (zyntest::treeHolds(site(), "OUTSIDE") || zyntest::treeHolds(copy(), "OUTSIDE")) {
                        ++tookOutside;
                        took += "  " + what + " (exit " + std::to_string(result.status) + ")\n";
                    }
                    EXPECT_EQ(zyntest::treeSnapshot(outside()), outsideBefore);
                    EXPECT_FALSE(zyntest::treeHolds(copy(), "site/")) << "a link of the copy leads back into the site";
                    if (result.status == 1) {
                        EXPECT_EQ(zyntest::treeSnapshot(site()), before) << result.err;
                        EXPECT_FALSE(fs::exists(copy())) << result.err;
                    } else {
                        EXPECT_EQ(result.status, 0) << result.err;
                    }
                }
            }
        }
    }
    EXPECT_GT(runs, 10);
    EXPECT_EQ(tookOutside, 0) << "of " << runs << " runs:\n" << took;
    std::cout << "[ swept    ] " << runs << " runs, " << tookOutside << " took a file from outside the site\n";
}

// The folder a page moves into, swapped for a link to a folder outside the site once the run
// has planned (as the page is read) and before the run first holds it: the run opens it
// without following the link, stops naming it, and makes nothing where the link leads, not
// even a temporary file it would take away again.
TEST_F(CliSiteReadSwapTest, AFolderSwappedBeforeItIsFirstHeldGetsNothingMadeWhereItsLinkLeads) {
    writeTrees();
    // "b" is there with a folder in it (the run knows it as a folder of the site from the walk).
    write("site/b/sub/keep.html", sitePage("<p>keep</p>\n"));
    write("outside/b/sub/keep.html", sitePage("<p>OUTSIDE</p>\n"));
    const auto before = zyntest::treeSnapshot(site());
    const auto outsideBefore = zyntest::treeSnapshot(outside());
    // Any name made or taken away in it would show in its time.
    const struct utimbuf old {1000000000, 1000000000};
    ASSERT_EQ(::utime((outside() / "b").c_str(), &old), 0);
    const RunResult result =
        runSwapping({"--site", site().string(), "--move", "a/p1.html", "--to", "b"}, "b", "p1.html", 1, false);
    ASSERT_TRUE(fs::exists(dir / "swapped"));
    struct stat st {};
    ASSERT_EQ(::stat((outside() / "b").c_str(), &st), 0);
    EXPECT_EQ(st.st_mtime, 1000000000) << "names were made in the folder outside the site";
    EXPECT_EQ(zyntest::treeSnapshot(outside()), outsideBefore);
    EXPECT_EQ(result.status, 1) << result.err;
    EXPECT_NE(result.err.find("the folder 'b' was swapped for a symbolic link"), std::string::npos) << result.err;
    putBack("b");
    EXPECT_EQ(zyntest::treeSnapshot(site()), before);
}
