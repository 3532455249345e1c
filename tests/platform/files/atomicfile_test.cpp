#include "TempFolder.h"

#include "platform/files/AtomicFile.h"
#include "platform/files/FileRun.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <unistd.h>

#include <climits>
#include <string>
#include <vector>

using zyntest::TempFolder;

namespace {

// What was flushed and renamed, in order, while a test listens: "flush PATH" for the path
// each flushed descriptor names, "rename TO" for each rename.
std::vector<std::string>* flushed = nullptr;

}  // namespace

// Stand in for the system's fsync and rename in this test program (the library is linked
// in statically, so its calls come here) and note what is flushed and renamed.
extern "C" int fsync(int fd) {
    if (flushed) {
        char path[PATH_MAX];
        const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof path);
        flushed->push_back("flush " + (n > 0 ? std::string(path, std::size_t(n)) : std::string("?")));
    }
    return static_cast<int>(::syscall(SYS_fsync, fd));
}

extern "C" int rename(const char* from, const char* to) {
    if (flushed) flushed->push_back(std::string("rename ") + to);
    return static_cast<int>(::syscall(SYS_renameat, AT_FDCWD, from, AT_FDCWD, to));
}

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

// A save reported done survives a power cut: the new file's bytes are flushed before the
// rename, and its folder after it, so that the rename itself is on the disk.
TEST(AtomicFile, FlushesTheFileBeforeTheRenameAndTheFolderAfter) {
    TempFolder dir;
    dir.write("page.html", "old");
    std::vector<std::string> seen;
    flushed = &seen;
    const bool written = zynWriteFileAtomic((dir / "page.html").GetString(), "new", 3);
    flushed = nullptr;
    ASSERT_TRUE(written);
    EXPECT_EQ(dir.read("page.html"), "new");
    const std::string folder = dir.native("");
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].rfind("flush " + folder + ".tmp-", 0), 0u) << seen[0];
    EXPECT_EQ(seen[1], "rename " + folder + "page.html");
    EXPECT_EQ(seen[2] + "/", "flush " + folder);
}

// Only a regular file, a link to one, or a new name is written: a device, FIFO or socket
// never becomes a file, and a link to nothing is not given a file at whatever it names.
// Each is refused with what it is, and left as it was, with no temporary file beside it.
TEST(AtomicFile, RefusesEverythingButARegularFileOrANewName) {
    TempFolder dir;
    dir.write("real.txt", "real");
    ASSERT_EQ(::mkfifo(dir.native("fifo").c_str(), 0644), 0);
    ASSERT_EQ(::symlink("nowhere.txt", dir.native("dangling").c_str()), 0);
    ASSERT_EQ(::symlink("/dev/null", dir.native("to-device").c_str()), 0);
    ASSERT_EQ(::symlink("fifo", dir.native("to-fifo").c_str()), 0);
    std::filesystem::create_directory(dir.native("folder"));
    ASSERT_EQ(::symlink("folder", dir.native("to-folder").c_str()), 0);
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const std::string socketPath = dir.native("socket");
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    socketPath.copy(address.sun_path, socketPath.size());
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    const std::vector<std::string> before = dir.entries();

    const struct {
        const char* name;
        const char* what;
    } cases[] = {
        {"fifo", "a FIFO"},
        {"socket", "a socket"},
        {"dangling", "a symbolic link that leads nowhere"},
        {"to-device", "a symbolic link to a character device"},
        {"to-fifo", "a symbolic link to a FIFO"},
        {"to-folder", "a symbolic link to a folder"},
        {"folder", "a folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CString path = dir / c.name;
        EXPECT_EQ(zynUnwritableTarget(path.GetString()), c.what);
        struct stat was {};
        ASSERT_EQ(::lstat(dir.native(c.name).c_str(), &was), 0);
        EXPECT_FALSE(zynWriteFileAtomic(path.GetString(), "page", 4));
        {
            CZynAtomicFile file(path);
            EXPECT_FALSE(file.isOpen());
            EXPECT_EQ(file.refusedTarget(), c.what);
            EXPECT_FALSE(file.commit());
        }
        {
            // In a write run the run fails and nothing lands.
            ZynFileRun run;
            {
                ZynFileRunScope scope(run);
                EXPECT_FALSE(zynWriteFileAtomic(path.GetString(), "page", 4));
            }
            EXPECT_FALSE(run.commit());
        }
        struct stat is {};
        ASSERT_EQ(::lstat(dir.native(c.name).c_str(), &is), 0);
        EXPECT_EQ(is.st_mode, was.st_mode);
        EXPECT_EQ(is.st_ino, was.st_ino);
    }
    ::close(sock);
    EXPECT_EQ(dir.entries(), before);
    EXPECT_FALSE(std::filesystem::exists(dir.native("nowhere.txt")));

    // What stays writable: a regular file, a link to one, a new name.
    for (const char* name : {"real.txt", "new.txt"}) EXPECT_EQ(zynUnwritableTarget((dir / name).GetString()), "");
    ASSERT_EQ(::symlink("real.txt", dir.native("to-real").c_str()), 0);
    EXPECT_TRUE(zynWriteFileAtomic((dir / "to-real").GetString(), "through", 7));
    EXPECT_EQ(dir.read("real.txt"), "through");
}
