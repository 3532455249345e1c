// A style sheet a site run rewrites at its own name (the picture it names moves), in a folder
// that is swapped for a symbolic link to a folder outside the site for the moment of one look
// at the sheet (its status, the check that it may be written, its extended attributes;
// tests/tools/standin/swapped_read.cpp): the sheet outside, of the same name, has another mode,
// owner and value of the same attribute, none of which the rewritten sheet may take.
#include "cli_fixture.h"
#include "cli_pages.h"
#include "support/TreeSnapshot.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

using cli_test::RunResult;
using cli_test::sitePage;
namespace fs = std::filesystem;

namespace {

constexpr uid_t kOutsideOwner = 54321;

// The value of the attribute user.zyn of the file at path, or empty.
std::string zynAttribute(const fs::path& path) {
    char value[64];
    const ssize_t size = ::lgetxattr(path.c_str(), "user.zyn", value, sizeof value);
    return size > 0 ? std::string(value, std::size_t(size)) : std::string();
}

class CliSiteRewriteSwapTest : public cli_test::CliTest {
protected:
    fs::path site() const { return dir / "site"; }
    fs::path outside() const { return dir / "outside"; }
    fs::path sheet() const { return site() / "css" / "s.css"; }
    fs::path outsideSheet() const { return outside() / "css" / "s.css"; }

    // False when the file system keeps no extended attributes.
    bool writeTrees() const {
        for (const fs::path& tree : {site(), outside()}) fs::remove_all(tree);
        write("site/index.html", sitePage("<a href=\"a/p1.html\">home</a>\n"));
        write("site/a/p1.html", sitePage("<link rel=\"stylesheet\" href=\"../css/s.css\">\n<p>page</p>\n"));
        write("site/a/bg.png", "PNG");
        write("site/css/s.css", "body { background: url(../a/bg.png) }\n");
        fs::permissions(sheet(), fs::perms(0644));
        write("outside/css/s.css", "body { background: url(../a/bg.png) } /* OUTSIDE */\n");
        fs::permissions(outsideSheet(), fs::perms(0640));
        if (::geteuid() == 0 && ::chown(outsideSheet().c_str(), kOutsideOwner, kOutsideOwner) != 0) return false;
        return ::lsetxattr(sheet().c_str(), "user.zyn", "inside", 6, 0) == 0 &&
               ::lsetxattr(outsideSheet().c_str(), "user.zyn", "outside", 7, 0) == 0;
    }

    // swapped: "css" (the sheet's folder) or "css/s.css" (the sheet itself), swapped for a link
    // to the same name outside.
    RunResult moveSwapping(const std::string& swapped, const std::string& call, long at, bool back) const {
        return run({"--site", site().string(), "--move", "a", "--to", "b/c"},
                   {std::string("LD_PRELOAD=") + ZYN_SWAPPED_READ, "ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0",
                    "ZYN_READ_FILE=s.css", "ZYN_READ_CALL=" + call, "ZYN_SWAP_AT_READ=" + std::to_string(at),
                    "ZYN_SWAPPED_FOLDER=" + (site() / swapped).string(),
                    "ZYN_SWAP_LINK_TO=" + (outside() / swapped).string(), std::string("ZYN_SWAP_BACK=") + (back ? "1" : "0"),
                    "ZYN_SWAP_DONE=" + (dir / "swapped").string()});
    }

    void putBack(const std::string& swapped) const {
        const fs::path path = site() / swapped;
        if (!fs::is_symlink(path)) return;
        fs::remove(path);
        fs::rename(site() / (swapped + ".swapped"), path);
    }
};

}  // namespace

// The sheet's folder, or the sheet itself, swapped at each look at the sheet of each kind, for
// a moment or from then on: the sheet rewritten (or left as it was, the run stopped with exit 1
// naming it) keeps its own mode, owner and attributes, and the folder outside stays as it was.
TEST_F(CliSiteRewriteSwapTest, ASheetRewrittenInPlaceTakesNothingFromASheetBehindALink) {
    if (!writeTrees()) GTEST_SKIP() << "the file system keeps no extended attributes here";
    // Unswapped, the move rewrites the sheet at its own name.
    const RunResult plain = run({"--site", site().string(), "--move", "a", "--to", "b/c"});
    ASSERT_EQ(plain.status, 0) << plain.err;
    ASSERT_NE(zyntest::treeSnapshot(site())["css/s.css"].find("b/c/bg.png"), std::string::npos);

    int runs = 0;
    std::string taken;
    for (const std::string swapped : {"css", "css/s.css"}) {
        for (const bool back : {true, false}) {
            for (const std::string call : {"open", "stat", "access", "listxattr", "getxattr"}) {
                for (long at = 1;; ++at) {
                    const std::string what = "'" + swapped + "' swapped at " + call + " " + std::to_string(at) +
                                             " of s.css" + (back ? " and put back" : "");
                    SCOPED_TRACE(what);
                    ASSERT_LT(at, 60);
                    ASSERT_TRUE(writeTrees());
                    const auto outsideBefore = zyntest::treeSnapshot(outside());
                    fs::remove(dir / "swapped");
                    const RunResult result = moveSwapping(swapped, call, at, back);
                    putBack(swapped);
                    if (!fs::exists(dir / "swapped")) break;
                    ++runs;
                    EXPECT_TRUE(result.status == 0 || result.status == 1) << result.err;
                    struct stat st {};
                    ASSERT_EQ(::lstat(sheet().c_str(), &st), 0);
                    const std::string attribute = zynAttribute(sheet());
                    if ((st.st_mode & 07777) != 0644 || st.st_uid != ::geteuid() || attribute != "inside")
                        taken += "  " + what + ": mode " + std::to_string(st.st_mode & 07777) + ", owner " +
                                 std::to_string(st.st_uid) + ", user.zyn '" + attribute + "' (exit " +
                                 std::to_string(result.status) + ")\n";
                    if (result.status == 1) {
                        EXPECT_NE(result.err.find("css"), std::string::npos) << result.err;
                        EXPECT_EQ(zyntest::treeSnapshot(site())["css/s.css"], "file 0644: body { background: url(../a/bg.png) }\n");
                    }
                    EXPECT_EQ(zyntest::treeSnapshot(outside()), outsideBefore);
                    EXPECT_EQ(zynAttribute(outsideSheet()), "outside");
                    ASSERT_EQ(::lstat(outsideSheet().c_str(), &st), 0);
                    EXPECT_EQ(st.st_mode & 07777, 0640u);
                }
            }
        }
    }
    EXPECT_GT(runs, 4);
    EXPECT_TRUE(taken.empty()) << "the rewritten sheet took what the sheet outside has:\n" << taken;
    std::cout << "[ swept    ] " << runs << " runs\n";
}
