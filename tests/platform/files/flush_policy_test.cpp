// Which mounts a write run makes lasting with one flush: judged from stand-ins of what the
// kernel reports of a mount (its line of /proc/self/mountinfo, and for ext4 its full list of
// options), never from the file system's magic number alone.
#include "platform/files/FlushPolicy.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/sysmacros.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <string>

namespace {

// A mountinfo of a few mounts; the one under test is device 8:1 with type and super options.
std::string mountinfo(const std::string& type, const std::string& superOptions) {
    return "21 27 0:20 / /proc rw,relatime - proc proc rw\n"
           "25 23 0:23 / /dev/shm rw,relatime - tmpfs tmpfs rw,size=24682076k\n"
           "27 1 8:1 / / rw,relatime shared:1 master:2 - " + type + " /dev/sda1 " + superOptions + "\n"
           "40 27 8:2 / /srv/my\\040site rw,relatime - xfs /dev/sda2 rw,attr2,inode64\n";
}

// /proc/fs/ext4/<device>/options as the kernel lists it, one option a line: with a journal the
// data mode is named, without one no data mode is.
std::string ext4Options(const std::string& dataMode) {
    return "rw\nbsddf\nnogrpid\nblock_validity\ndelalloc\nbarrier\nuser_xattr\nacl\nerrors=continue\ncommit=5\n" +
           (dataMode.empty() ? std::string() : dataMode + "\n") + "max_batch_time=15000\nstripe=0\n";
}

}  // namespace

TEST(FlushPolicyTest, OneFlushOnlyWhereTheMountsLogCommitsInOrder) {
    const struct Case {
        const char* name;
        std::string type, superOptions, ext4List;
        bool inOrder;
    } cases[] = {
        {"ext4 with a journal, ordered (the default, named only in the full list)", "ext4", "rw,discard",
         ext4Options("data=ordered"), true},
        {"ext4 with a journal, data=journal", "ext4", "rw,data=journal", ext4Options("data=journal"), true},
        {"ext4 with a journal, data=ordered named (not the file system's default)", "ext4", "rw,data=ordered", "", true},
        {"ext4 with a journal, data=writeback", "ext4", "rw,data=writeback", ext4Options("data=writeback"), false},
        {"ext4 without a journal", "ext4", "rw,discard", ext4Options(""), false},
        {"ext4 whose full list cannot be read", "ext4", "rw", "", false},
        {"ext4 mounted not to use its journal", "ext4", "ro,noload", ext4Options(""), false},
        {"ext4 with norecovery", "ext4", "ro,norecovery", ext4Options(""), false},
        {"ext3 (journaled, ordered)", "ext3", "rw", ext4Options("data=ordered"), true},
        {"ext3 in writeback mode", "ext3", "rw,data=writeback", ext4Options("data=writeback"), false},
        {"ext2", "ext2", "rw,errors=continue", ext4Options(""), false},
        {"ext2 whose list names a data mode all the same", "ext2", "rw", ext4Options("data=ordered"), false},
        {"XFS", "xfs", "rw,attr2,inode64,logbufs=8", "", true},
        {"XFS without log recovery", "xfs", "ro,norecovery", "", false},
        {"tmpfs", "tmpfs", "rw,size=1024k", "", false},
        {"btrfs", "btrfs", "rw,ssd,space_cache=v2", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(zynMountLogsInOrder(mountinfo(c.type, c.superOptions), makedev(8, 1), c.ext4List), c.inOrder);
    }
}

// The mount is the one of the file's device, by its major:minor field: another mount's type or
// options never decide, a device not listed answers one flush a file, and a mount point with an
// escaped space or a line without optional fields is read as well.
TEST(FlushPolicyTest, TheMountIsFoundByItsDevice) {
    const std::string info = mountinfo("ext2", "rw");
    EXPECT_FALSE(zynMountLogsInOrder(info, makedev(8, 1), ext4Options("data=ordered")));
    EXPECT_TRUE(zynMountLogsInOrder(info, makedev(8, 2), ""));
    EXPECT_FALSE(zynMountLogsInOrder(info, makedev(8, 3), ext4Options("data=ordered")));
    EXPECT_FALSE(zynMountLogsInOrder(info, makedev(0, 23), ""));
    EXPECT_FALSE(zynMountLogsInOrder("", makedev(8, 1), ext4Options("data=ordered")));
    // Device 18:1 is not 8:1 nor 8:11.
    EXPECT_FALSE(zynMountLogsInOrder("27 1 18:1 / / rw - xfs /dev/x rw\n30 1 8:11 / /y rw - xfs /dev/y rw\n",
                                     makedev(8, 1), ""));
    // A line cut short says nothing.
    EXPECT_FALSE(zynMountLogsInOrder("27 1 8:1 / / rw -\n", makedev(8, 1), ""));
}

// A folder of this machine on tmpfs, whose flushes write nothing lasting: the kernel's report
// of it sends each file its own flush, though nothing there is on a disk.
TEST(FlushPolicyTest, AFolderOnTmpfsIsFlushedFileByFile) {
    struct statfs fs {};
    if (::statfs("/dev/shm", &fs) != 0 || fs.f_type != TMPFS_MAGIC) GTEST_SKIP() << "no tmpfs at /dev/shm";
    const int fd = ::open("/dev/shm", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    EXPECT_FALSE(zynLogsInOrder(fd));
    ::close(fd);
    EXPECT_FALSE(zynLogsInOrder(-1));
}
