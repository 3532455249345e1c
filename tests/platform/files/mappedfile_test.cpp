/*
 * Opens real files through MappedFile, where open answers 0 or an error number, and checks the
 * bytes, the size and the state after a close or a refusal.
 */
#include "TempFolder.h"

#include "platform/files/MappedFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

using zyntest::TempFolder;

TEST(MappedFile, GivesTheBytesOfARegularFile) {
    TempFolder dir;
    // The length is given because the literal holds a null byte, at which the string would
    // otherwise end after "a".
    std::string bytes("a\0b\xff", 4);
    CString path = dir.write("bin.dat", bytes);
    MappedFile file;
    ASSERT_EQ(file.open(path.GetString(), 0), 0);
    ASSERT_EQ(file.getSize(), 4u);
    EXPECT_EQ(std::memcmp(file.getData(), bytes.data(), 4), 0);
    file.close();
    EXPECT_EQ(file.getData(), nullptr);
    EXPECT_FALSE(file.isOpen());
}

TEST(MappedFile, EmptyFileGivesAnEmptyBlock) {
    TempFolder dir;
    MappedFile file;
    ASSERT_EQ(file.open(dir.write("empty.html", "").GetString(), 0), 0);
    EXPECT_EQ(file.getSize(), 0u);
    // A non-null pointer tells an open empty file from a closed one, whose data is null.
    ASSERT_NE(file.getData(), nullptr);
}

TEST(MappedFile, RefusesWhatIsNoRegularFile) {
    TempFolder dir;
    MappedFile file;
    EXPECT_EQ(file.open((dir / "missing.html").GetString(), 0), ENOENT);
    EXPECT_EQ(file.open(dir.path().GetString(), 0), EINVAL);
    // Opening a FIFO for reading normally waits for a writer, and none comes here.
    ASSERT_EQ(::mkfifo(dir.native("pipe").c_str(), 0600), 0);
    EXPECT_EQ(file.open((dir / "pipe").GetString(), 0), EINVAL);  // and does not hang
    EXPECT_NE(file.open(u"", 0), 0);
    EXPECT_NE(file.open(dir.write("x", "x").GetString(), 1), 0);  // only mode 0 exists
    EXPECT_FALSE(file.isOpen());
}
