// A folder of the site swapped for a symbolic link to a folder outside it before the run first
// holds it, at each of the first calls of the program that name it (the folder that moves, one
// below it, a folder whose page links into it), with a stand-in preloaded into the program
// (tests/tools/standin/swapped_folder.cpp) that also notes every descriptor the program opens
// outside the site: the run follows no link, so it opens nothing outside, gives no file
// outside a second name and takes no byte from there; and it says "nothing outside the site
// was read or touched" only where that is so. (bench/scripts/folder_swap_sweep.py makes the
// same sweep over every call, for figures.)
#include "cli_swap_site.h"
#include "support/TreeSnapshot.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <iostream>
#include <string>
#include <vector>

using cli_test::RunResult;
namespace fs = std::filesystem;

namespace {

// The first calls naming the folder swapped at, each in a run of its own: the run holds each
// folder within these (the walk opens every folder of the site early).
constexpr long kFirstCalls = 30;

class CliSiteFolderSwapTest : public cli_test::CliSwapSiteTest {
protected:
    fs::path openedLog() const { return dir / "opened.log"; }

    // The site's files, and the same names outside it with other bytes, marked "OUTSIDE".
    void writeTrees() const {
        for (const fs::path& tree : {site(), outside(), copy()}) zyntest::removeTree(tree);
        fs::remove(openedLog());
        fs::remove(dir / "swapped");
        for (const std::string& tree : {std::string("site"), std::string("outside")}) {
            const std::string mark = tree == "site" ? "inside" : "OUTSIDE";
            writeSmallSite(tree, mark);
            // An XML file whose kind (feed or other XML) its first bytes tell, looked into at the walk.
            write(tree + "/a/news.xml", "<?xml version=\"1.0\"?>\n<rss version=\"2.0\"><channel><title>" + mark +
                                            "</title><link>p1.html</link></channel></rss>\n");
        }
    }

    RunResult runSwapping(const std::vector<std::string>& args, const std::string& folder, long call) const {
        return run(args, {std::string("LD_PRELOAD=") + ZYN_SWAPPED_FOLDER_STANDIN,
                          "ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0",
                          "ZYN_SWAPPED_FOLDER=" + (site() / folder).string(), "ZYN_SWAP_AT_CALL=" + std::to_string(call),
                          "ZYN_SWAP_LINK_TO=" + (outside() / folder).string(), "ZYN_SWAP_DONE=" + (dir / "swapped").string(),
                          "ZYN_OUTSIDE=" + outside().string(), "ZYN_OPEN_LOG=" + openedLog().string()});
    }

    // Every file outside with more than one name.
    std::vector<std::string> linkedOutside() const {
        std::vector<std::string> linked;
        for (const auto& entry : fs::recursive_directory_iterator(outside())) {
            struct stat st {};
            if (::lstat(entry.path().c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink != 1)
                linked.push_back(entry.path().string());
        }
        return linked;
    }
};

}  // namespace

// A move of 'a' and a copy of the site, with 'a', 'a/img' or 'other' swapped at each of the
// first calls naming it: no run opens a descriptor outside the site or gives a file there a
// second name, the tree outside stays as it was, and neither the site nor the copy holds its
// bytes. A run that did its work did it on the site's own files (the swapped folder carried as
// the link it had become, or left out); a run that stopped changed nothing and, saying nothing
// outside was read or touched, said what is so.
TEST_F(CliSiteFolderSwapTest, AFolderSwappedBeforeItIsFirstHeldHasNothingOutsideOpenedOrLinked) {
    int runs = 0, reached = 0;
    std::string which;
    for (const bool copying : {false, true}) {
        std::vector<std::string> args = {"--site", site().string(), "--move", "a", "--to", "b/c"};
        if (copying) args = {"--site", site().string(), "--copy-site", copy().string()};
        for (const std::string folder : {"a", "a/img", "other"}) {
            for (long call = 1; call <= kFirstCalls; ++call) {
                const std::string what =
                    (copying ? "copy, '" : "move, '") + folder + "' swapped at call " + std::to_string(call);
                SCOPED_TRACE(what);
                writeTrees();
                const auto outsideBefore = zyntest::treeSnapshot(outside());
                const RunResult result = runSwapping(args, folder, call);
                if (!fs::exists(dir / "swapped")) break;
                ++runs;
                const std::string opened = fs::exists(openedLog()) ? read("opened.log") : std::string();
                const std::vector<std::string> linked = linkedOutside();
                if (!opened.empty() || !linked.empty()) {
                    ++reached;
                    which += "  " + what + " (exit " + std::to_string(result.status) + ")\n";
                }
                EXPECT_EQ(opened, "") << "descriptors opened outside the site";
                EXPECT_TRUE(linked.empty()) << linked.front() << " was given a second name";
                EXPECT_EQ(zyntest::treeSnapshot(outside()), outsideBefore);
                EXPECT_FALSE(zyntest::treeHolds(site(), "OUTSIDE"));
                EXPECT_FALSE(zyntest::treeHolds(copy(), "OUTSIDE"));
                EXPECT_TRUE(result.status == 0 || result.status == 1) << result.err;
                if (result.status == 1) {
                    EXPECT_FALSE(fs::exists(copy() / "index.html")) << result.err;
                    EXPECT_TRUE(fs::exists(site() / "a.swapped" / "p1.html") || fs::exists(site() / "a" / "p1.html") ||
                                folder != "a")
                        << result.err;
                }
            }
        }
    }
    EXPECT_GT(runs, 30);
    EXPECT_EQ(reached, 0) << "of " << runs << " runs:\n" << which;
    std::cout << "[ swept    ] " << runs << " runs, " << reached << " opened or linked a file outside the site\n";
}

// A symbolic link of the site ('a/up', to the folder 'other') is read in the folder the walk
// holds as it meets it: with 'a' swapped at each of the first calls naming it for a link to a
// folder outside where 'up' is a folder, no run takes 'up' for a link it "cannot read" (the run
// follows no link: it carries the link it met, or stops naming 'a'), and none opens anything
// outside. A copy that did its work holds the link as it stood.
TEST_F(CliSiteFolderSwapTest, ALinkOfTheSiteIsReadInTheFolderTheWalkHolds) {
    int runs = 0;
    for (const bool copying : {false, true}) {
        std::vector<std::string> args = {"--site", site().string(), "--move", "a", "--to", "b/c"};
        if (copying) args = {"--site", site().string(), "--copy-site", copy().string()};
        for (long call = 1; call <= kFirstCalls; ++call) {
            SCOPED_TRACE((copying ? "copy, 'a' swapped at call " : "move, 'a' swapped at call ") + std::to_string(call));
            writeTrees();
            fs::create_directory_symlink("../other", site() / "a" / "up");
            fs::create_directories(outside() / "a" / "up");
            const RunResult result = runSwapping(args, "a", call);
            if (!fs::exists(dir / "swapped")) break;
            ++runs;
            EXPECT_EQ(result.out.find("cannot be read"), std::string::npos) << result.out;
            EXPECT_FALSE(fs::exists(openedLog())) << read("opened.log");
            EXPECT_TRUE(result.status == 0 || result.status == 1) << result.err;
            if (copying && result.status == 0 && fs::is_symlink(copy() / "a" / "up")) {
                EXPECT_EQ(fs::read_symlink(copy() / "a" / "up"), "../other");
            }
        }
    }
    EXPECT_GT(runs, 5);
}

// A folder that is a link for the moment the walk looks at it ('a/img' swapped for a link and
// put back at once, tests/tools/standin/swapped_read.cpp): the link's text is read in the
// folder the walk holds, and when it is no link any more by then, the listing says the run
// follows no link and left it where it is, not that a link "cannot be read".
TEST_F(CliSiteFolderSwapTest, AFolderThatWasALinkForTheWalkIsListedAsTheRunLeftIt) {
    bool listed = false;
    for (long look = 1; look <= 3; ++look) {
        SCOPED_TRACE("swapped at look " + std::to_string(look));
        writeTrees();
        const RunResult result =
            run({"--site", site().string(), "--copy-site", copy().string()},
                {std::string("LD_PRELOAD=") + ZYN_SWAPPED_READ, "ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0",
                 "ZYN_READ_FILE=img", "ZYN_READ_CALL=stat", "ZYN_SWAP_AT_READ=" + std::to_string(look),
                 "ZYN_SWAPPED_FOLDER=" + (site() / "a" / "img").string(),
                 "ZYN_SWAP_LINK_TO=" + (outside() / "a" / "img").string(), "ZYN_SWAP_BACK=1"});
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out.find("cannot be read"), std::string::npos) << result.out;
        EXPECT_FALSE(zyntest::treeHolds(copy(), "OUTSIDE"));
        if (result.out.find("refused: a/img: a symbolic link, which the run does not follow") != std::string::npos) {
            listed = true;
            EXPECT_FALSE(fs::exists(copy() / "a" / "img"));
        }
    }
    EXPECT_TRUE(listed);
}
