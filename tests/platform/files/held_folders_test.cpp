// The folders a write run holds: reached from its roots one folder at a time without following
// a link, a bounded number held at once, and a folder let go and asked for again checked to be
// the folder first held.
#include "platform/files/FolderHandle.h"

#include "TempFolder.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using zyntest::TempFolder;
namespace fs = std::filesystem;

namespace {

// Held folders made under a file limit of `limit` (a quarter of it, at least 16, are held at
// once); the process's own limit is given back at once.
std::unique_ptr<ZynHeldFolders> heldUnderLimit(const std::string& root, rlim_t limit) {
    rlimit was {};
    EXPECT_EQ(::getrlimit(RLIMIT_NOFILE, &was), 0);
    rlimit lowered = was;
    lowered.rlim_cur = limit;
    EXPECT_EQ(::setrlimit(RLIMIT_NOFILE, &lowered), 0);
    auto held = std::make_unique<ZynHeldFolders>(std::vector<std::string>{root});
    EXPECT_EQ(::setrlimit(RLIMIT_NOFILE, &was), 0);
    return held;
}

}  // namespace

// More folders asked for than the run may hold (16 under a limit of 64 files): the longest
// unused is let go. Swapped meanwhile for another folder of the same name (not a link, so only
// its identity tells), it is not taken when asked for again: the swap is named, and the look
// before a landing finds it too.
TEST(HeldFoldersTest, AFolderLetGoAndSwappedIsRefusedWhenAskedForAgain) {
    TempFolder dir;
    const std::string root = dir.native("site");
    for (int i = 0; i < 20; ++i) dir.write(("site/d" + std::to_string(i) + "/page.html").c_str(), "INSIDE");
    dir.write("elsewhere/page.html", "ELSEWHERE");
    const auto held = heldUnderLimit(root, 64);
    std::string name;
    for (int i = 0; i < 20; ++i) ASSERT_GE(held->holder(root + "/d" + std::to_string(i) + "/page.html", name), 0) << i;
    EXPECT_TRUE(held->allReached());
    fs::rename(root + "/d0", root + "/d0.aside");
    fs::rename(dir.native("elsewhere"), root + "/d0");
    EXPECT_EQ(held->holder(root + "/d0/page.html", name), -1);
    EXPECT_EQ(held->swapped(), root + "/d0");
    EXPECT_FALSE(held->allReached());
}

// The same folder put back before it is asked for again is taken: the check is of identity,
// not of a name seen once changed.
TEST(HeldFoldersTest, AFolderLetGoAndLeftAsItWasIsTakenAgain) {
    TempFolder dir;
    const std::string root = dir.native("site");
    for (int i = 0; i < 20; ++i) dir.write(("site/d" + std::to_string(i) + "/page.html").c_str(), "INSIDE");
    const auto held = heldUnderLimit(root, 64);
    std::string name;
    for (int i = 0; i < 20; ++i) ASSERT_GE(held->holder(root + "/d" + std::to_string(i) + "/page.html", name), 0) << i;
    fs::rename(root + "/d0", root + "/d0.aside");
    fs::rename(root + "/d0.aside", root + "/d0");
    EXPECT_GE(held->holder(root + "/d0/page.html", name), 0);
    EXPECT_TRUE(held->swapped().empty());
    EXPECT_TRUE(held->allReached());
}
