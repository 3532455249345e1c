#include "TempFolder.h"

#include "platform/files/AtomicFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using zyntest::TempFolder;

TEST(AtomicFile, WritesNewFileAndReplacesOldOneKeepingItsPermissions) {
    TempFolder dir;
    CString path = dir / "page.html";
    ASSERT_TRUE(zynWriteFileAtomic(path.GetString(), "first", 5));
    EXPECT_EQ(dir.read("page.html"), "first");
    ::chmod(dir.native("page.html").c_str(), 0640);
    ASSERT_TRUE(zynWriteFileAtomic(path.GetString(), "second!", 7));
    EXPECT_EQ(dir.read("page.html"), "second!");
    struct stat st {};
    ::stat(dir.native("page.html").c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"page.html"});  // no temporary left
}

TEST(AtomicFile, AbandonedWriteLeavesOldContentAndNoTemporaryFile) {
    TempFolder dir;
    dir.write("data.txt", "old");
    {
        CZynAtomicFile file(dir / "data.txt");
        ASSERT_TRUE(file.isOpen());
        EXPECT_TRUE(file.write("new content", 11));
        // No commit: the object ends here.
    }
    EXPECT_EQ(dir.read("data.txt"), "old");
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"data.txt"});
}

TEST(AtomicFile, PiecewiseWriteAppearsOnlyAtCommit) {
    TempFolder dir;
    CZynAtomicFile file(dir / "out.csv");
    file.write("a,b\r\n", 5);
    file.write("1,2\r\n", 5);
    EXPECT_FALSE(std::filesystem::exists(dir.native("out.csv")));
    ASSERT_TRUE(file.commit());
    EXPECT_EQ(dir.read("out.csv"), "a,b\r\n1,2\r\n");
}

TEST(AtomicFile, RefusesWhatCannotBeWrittenWhole) {
    TempFolder dir;
    std::filesystem::create_directory(dir.native("folder"));
    EXPECT_FALSE(zynWriteFileAtomic((dir / "missing/x.txt").GetString(), "x", 1));
    EXPECT_FALSE(zynWriteFileAtomic((dir / "folder").GetString(), "x", 1));
    EXPECT_FALSE(zynWriteFileAtomic(u"", "x", 1));
    EXPECT_FALSE(zynWriteFileAtomic(nullptr, "x", 1));
    dir.write("kept.txt", "kept");
    EXPECT_FALSE(zynWriteNewFileAtomic((dir / "kept.txt").GetString(), "other", 5));
    EXPECT_EQ(dir.read("kept.txt"), "kept");
    EXPECT_TRUE(zynWriteNewFileAtomic((dir / "fresh.txt").GetString(), "", 0));
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"folder", "fresh.txt", "kept.txt"}));
}

// A page kept as a symbolic link: the file it leads to gets the bytes, the link stays, and
// the real file keeps its permissions and owner.
TEST(AtomicFile, WritingThroughASymbolicLinkReplacesTheFileItLeadsTo) {
    TempFolder dir;
    dir.write("real/page.html", "old");
    ::chmod(dir.native("real/page.html").c_str(), 0640);
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(dir.native("real/page.html").c_str(), 1234, 2345), 0);
    }
    dir.write("pages/.keep", "");
    ASSERT_EQ(::symlink("../real/page.html", dir.native("pages/page.html").c_str()), 0);

    ASSERT_TRUE(zynWriteFileAtomic((dir / "pages/page.html").GetString(), "new!", 4));
    struct stat st {};
    ASSERT_EQ(::lstat(dir.native("pages/page.html").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(dir.read("real/page.html"), "new!");
    ASSERT_EQ(::stat(dir.native("real/page.html").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    if (root) {
        EXPECT_EQ(st.st_uid, 1234u);
        EXPECT_EQ(st.st_gid, 2345u);
    }
    EXPECT_EQ(dir.entries("real"), std::vector<std::string>{"page.html"});
    EXPECT_EQ(dir.entries("pages"), (std::vector<std::string>{".keep", "page.html"}));
}
