// What a file written in place of another keeps of it, and which files are not replaced:
// its mode, owner and group, its hard links and extended attributes; a file its user may
// not write, a folder its user may not write in. The name of the temporary file fits
// wherever the target's fits, and a failure is told in this program's words.
#include "support/OtherUser.h"
#include "TempFolder.h"

#include "platform/files/AtomicFile.h"
#include "platform/files/FileError.h"
#include "platform/files/FileOps.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

using zyntest::TempFolder;

namespace {

struct stat statusOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st;
}

// A folder the other user may reach (the test's own is its owner's only).
void openToAll(const TempFolder& dir) { ::chmod(dir.native("").c_str(), 0755); }

}  // namespace

// The replaced file's mode (with its special bits), owner and group stay; the owner and
// group only where the writer may give them, which root may.
TEST(AtomicFileReplace, KeepsModeOwnerAndGroupOfTheReplacedFile) {
    const bool root = ::geteuid() == 0;
    const struct {
        const char* name;
        mode_t mode;
        uid_t owner;  // 0: the writer's own
        gid_t group;
    } cases[] = {
        {"private page", 0600, 0, 0},
        {"group page", 0640, 0, 0},
        {"set-group and sticky", 03664, 0, 0},
        {"another user's page", 0644, 1234, 2345},
        {"another user's private page", 0600, 1234, 2345},
        // A change of owner clears these two bits: they are given after it.
        {"another user's set-group-ID file", 02775, 1234, 2345},
        {"another user's set-user-ID file", 04755, 1234, 2345},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.owner && !root) continue;
        TempFolder dir;
        dir.write("page.html", "old");
        const std::string page = dir.native("page.html");
        if (c.owner) {
            ASSERT_EQ(::chown(page.c_str(), c.owner, c.group), 0);
        }
        ASSERT_EQ(::chmod(page.c_str(), c.mode), 0);
        const struct stat was = statusOf(page);
        ASSERT_TRUE(zynWriteFileAtomic((dir / "page.html").GetString(), "new", 3));
        EXPECT_EQ(dir.read("page.html"), "new");
        const struct stat is = statusOf(page);
        EXPECT_EQ(is.st_mode & 07777, c.mode) << std::oct << (is.st_mode & 07777);
        EXPECT_EQ(is.st_uid, was.st_uid);
        EXPECT_EQ(is.st_gid, was.st_gid);
        EXPECT_EQ(dir.entries(), std::vector<std::string>{"page.html"});
    }
}

// A file the writer may not write is refused, as an editor refuses it, though its folder
// would let a rename replace it: the user's own read-only file, and another user's file in
// the user's folder (whose owner would have become the writer). Nothing changes, and the
// reason is said in words.
TEST(AtomicFileReplace, RefusesAFileItsUserMayNotWrite) {
    if (!zyntest::canBecomeOtherUser()) GTEST_SKIP() << "needs root to act as another user";
    TempFolder dir;
    openToAll(dir);
    ASSERT_EQ(::mkdir(dir.native("home").c_str(), 0755), 0);
    ASSERT_EQ(::chown(dir.native("home").c_str(), zyntest::kOtherUser, zyntest::kOtherGroup), 0);
    dir.write("home/mine.html", "mine");
    ASSERT_EQ(::chown(dir.native("home/mine.html").c_str(), zyntest::kOtherUser, zyntest::kOtherGroup), 0);
    ASSERT_EQ(::chmod(dir.native("home/mine.html").c_str(), 0444), 0);
    dir.write("home/theirs.html", "theirs");
    ASSERT_EQ(::chown(dir.native("home/theirs.html").c_str(), zyntest::kThirdUser, zyntest::kThirdUser), 0);
    ASSERT_EQ(::chmod(dir.native("home/theirs.html").c_str(), 0644), 0);

    const struct {
        const char* name;
        const char* why;
    } cases[] = {
        {"home/mine.html", "the file is read-only (mode 444); nothing was changed"},
        {"home/theirs.html", "the file belongs to another user and you may not write it; nothing was changed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CString path = dir / c.name;
        const std::string why = c.why;
        const int answer = zyntest::asOtherUser([&] {
            CZynAtomicFile file(path);
            if (file.isOpen() || file.write("new", 3) || file.commit()) return 1;
            return file.failure() == why ? 0 : 2;
        });
        EXPECT_EQ(answer, 0);
    }
    EXPECT_EQ(dir.read("home/mine.html"), "mine");
    EXPECT_EQ(dir.read("home/theirs.html"), "theirs");
    EXPECT_EQ(statusOf(dir.native("home/theirs.html")).st_uid, zyntest::kThirdUser);
    EXPECT_EQ(dir.entries("home"), (std::vector<std::string>{"mine.html", "theirs.html"}));
}

// A file without any write permission is read-only to root too, whom the system would let
// write it: refused in the words its owner gets, whoever owns it.
TEST(AtomicFileReplace, RefusesAFileWithoutWritePermissionToRootToo) {
    const bool root = ::geteuid() == 0;
    TempFolder dir;
    const struct {
        const char* name;
        mode_t mode;
        uid_t owner;  // 0: the writer's own
        const char* why;
    } cases[] = {
        {"mine.html", 0444, 0, "the file is read-only (mode 444); nothing was changed"},
        {"private.html", 0400, 0, "the file is read-only (mode 400); nothing was changed"},
        {"theirs.html", 0444, 1234, "the file is read-only (mode 444); nothing was changed"},
    };
    std::vector<std::string> written;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.owner && !root) continue;
        dir.write(c.name, "old");
        written.push_back(c.name);
        if (c.owner) {
            ASSERT_EQ(::chown(dir.native(c.name).c_str(), c.owner, c.owner), 0);
        }
        ASSERT_EQ(::chmod(dir.native(c.name).c_str(), c.mode), 0);
        CZynAtomicFile file(dir / c.name);
        EXPECT_FALSE(file.isOpen());
        EXPECT_FALSE(file.write("new", 3));
        EXPECT_FALSE(file.commit());
        EXPECT_EQ(file.failure(), c.why);
        EXPECT_EQ(file.error(), EACCES);
        EXPECT_EQ(dir.read(c.name), "old");
    }
    EXPECT_EQ(dir.entries(), written);  // no temporary file
}

// A file marked immutable or append-only is refused whatever its mode and whoever writes (root
// too), and the reason names the mark, not the mode.
TEST(AtomicFileReplace, AFileMarkedImmutableIsNamedSo) {
    TempFolder dir;
    const struct {
        int flag;
        const char* why;
    } cases[] = {
        {FS_IMMUTABLE_FL, "the file is marked immutable, which no one may change; nothing was changed"},
        {FS_APPEND_FL, "the file is marked append-only, which no one may change; nothing was changed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        dir.write("page.html", "old");
        ASSERT_EQ(::chmod(dir.native("page.html").c_str(), 0644), 0);
        const int fd = ::open(dir.native("page.html").c_str(), O_RDONLY);
        ASSERT_GE(fd, 0);
        int flags = 0;
        const bool marked = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 &&
                            (flags |= c.flag, ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
        if (!marked) {
            ::close(fd);
            GTEST_SKIP() << "the file system or this user cannot mark a file so";
        }
        std::string why;
        {
            CZynAtomicFile file(dir / "page.html");
            EXPECT_FALSE(file.isOpen());
            EXPECT_FALSE(file.commit());
            why = file.failure();
        }
        flags &= ~c.flag;
        ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
        ::close(fd);
        EXPECT_EQ(why, c.why);
        EXPECT_EQ(dir.read("page.html"), "old");
    }
}

// A page the user may write in a folder the user may not write in cannot be replaced whole
// (the new file is made beside it first): the reason names the folder.
TEST(AtomicFileReplace, ARefusedFolderIsNamed) {
    if (!zyntest::canBecomeOtherUser()) GTEST_SKIP() << "needs root to act as another user";
    TempFolder dir;
    openToAll(dir);
    dir.write("locked/page.html", "old");
    ASSERT_EQ(::chown(dir.native("locked/page.html").c_str(), zyntest::kOtherUser, zyntest::kOtherGroup), 0);
    ASSERT_EQ(::chown(dir.native("locked").c_str(), zyntest::kOtherUser, zyntest::kOtherGroup), 0);
    ASSERT_EQ(::chmod(dir.native("locked").c_str(), 0555), 0);
    const CString path = dir / "locked/page.html";
    const std::string why = "you may not make files in the folder '" + dir.native("locked") +
                            "', where the new file is written first";
    EXPECT_EQ(zyntest::asOtherUser([&] {
        CZynAtomicFile file(path);
        if (file.isOpen() || file.commit()) return 1;
        return file.failure() == why ? 0 : 2;
    }), 0);
    EXPECT_EQ(dir.read("locked/page.html"), "old");
}

// Where a rename would lose what the file has, the new bytes go into the file itself once
// they are whole on the disk: a second hard link sees them, the extended attributes stay,
// and a group-writable file of another user keeps its owner.
TEST(AtomicFileReplace, KeepsHardLinksAttributesAndOwnersARenameWouldLose) {
    TempFolder dir;
    dir.write("page.html", "old bytes");
    ASSERT_EQ(::link(dir.native("page.html").c_str(), dir.native("second.html").c_str()), 0);
    ASSERT_TRUE(zynWriteFileAtomic((dir / "page.html").GetString(), "new", 3));
    EXPECT_EQ(dir.read("page.html"), "new");
    EXPECT_EQ(dir.read("second.html"), "new");
    EXPECT_EQ(statusOf(dir.native("page.html")).st_ino, statusOf(dir.native("second.html")).st_ino);
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"page.html", "second.html"}));

    dir.write("tagged.html", "old");
    const std::string tagged = dir.native("tagged.html");
    if (::setxattr(tagged.c_str(), "user.zyn.note", "kept", 4, 0) == 0) {
        ASSERT_TRUE(zynWriteFileAtomic((dir / "tagged.html").GetString(), "new", 3));
        EXPECT_EQ(dir.read("tagged.html"), "new");
        char value[16] = {};
        EXPECT_EQ(::getxattr(tagged.c_str(), "user.zyn.note", value, sizeof value), 4);
        EXPECT_STREQ(value, "kept");
    } else {
        EXPECT_EQ(errno, ENOTSUP);  // the test folder's file system has none
    }

    if (!zyntest::canBecomeOtherUser()) return;
    openToAll(dir);
    dir.write("shared/page.html", "old");
    ASSERT_EQ(::chown(dir.native("shared").c_str(), zyntest::kThirdUser, zyntest::kSharedGroup), 0);
    ASSERT_EQ(::chmod(dir.native("shared").c_str(), 0775), 0);
    ASSERT_EQ(::chown(dir.native("shared/page.html").c_str(), zyntest::kThirdUser, zyntest::kSharedGroup), 0);
    ASSERT_EQ(::chmod(dir.native("shared/page.html").c_str(), 0664), 0);
    const CString page = dir / "shared/page.html";
    EXPECT_EQ(zyntest::asOtherUser([&] { return zynWriteFileAtomic(page.GetString(), "new", 3) ? 0 : 1; },
                                   {zyntest::kSharedGroup}),
              0);
    EXPECT_EQ(dir.read("shared/page.html"), "new");
    const struct stat is = statusOf(dir.native("shared/page.html"));
    EXPECT_EQ(is.st_uid, zyntest::kThirdUser);
    EXPECT_EQ(is.st_gid, zyntest::kSharedGroup);
    EXPECT_EQ(is.st_mode & 07777, 0664u);
    EXPECT_EQ(dir.entries("shared"), std::vector<std::string>{"page.html"});
}

// A name as long as the file system allows (255 bytes) can be written and replaced: the
// temporary file's name is short, whatever the target's.
TEST(AtomicFileReplace, ANameOfTheLongestLengthCanBeWritten) {
    TempFolder dir;
    for (std::size_t length : {244u, 250u, 255u}) {
        SCOPED_TRACE(length);
        const std::string name = std::string(length - 5, 'n') + ".html";
        const CString path = dir / name.c_str();
        ASSERT_TRUE(zynWriteFileAtomic(path.GetString(), "first", 5));
        ASSERT_TRUE(zynWriteFileAtomic(path.GetString(), "second", 6));
        EXPECT_EQ(dir.read(name.c_str()), "second");
        ASSERT_EQ(ZynCopyFile(path.GetString(), (dir / ("c" + name.substr(1)).c_str()).GetString(), 0, 0), TRUE);
    }
    EXPECT_EQ(dir.entries().size(), 6u);
}

// Each error number a file operation meets is told in this program's words, never in the
// system's alone.
TEST(AtomicFileReplace, ErrorsAreToldInTheProgramsWords) {
    const struct {
        int error;
        const char* text;
    } cases[] = {
        {ENOSPC, "the disk is full"},
        {ENAMETOOLONG, "the name is longer than the file system allows"},
        {ENXIO, "it is a socket, or a device that nothing answers on"},
        {EROFS, "the file system is read-only"},
        {EACCES, "you do not have permission"},
        {EDQUOT, "the disk quota is used up"},
        {ENOLCK, "the file system keeps no locks"},
        {ENOENT, "there is no such file or folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(zynFileErrorText(c.error), c.text);
        EXPECT_EQ(zynFileErrorText(c.error).find(std::strerror(c.error)), std::string::npos);
    }
    // One without words of its own still says it is the system's.
    EXPECT_EQ(zynFileErrorText(ECHILD).rfind("the system reports error ", 0), 0u);
}
