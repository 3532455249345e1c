// Starting outside programs: only an executable given by full path starts, the arguments
// arrive as given, and a child that runs too long is ended. The program is the tests' own
// stand-in (tests/checking/standin).
#include "platform/common/ChildProcess.h"
#include "platform/files/FileStatus.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

CString standin() { return CString::fromUtf8(ZYN_SLV_STANDIN); }

class ChildProcessTest : public testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("zyn_child_" + std::to_string(::getpid()));
        fs::create_directories(folder);
        setenv("ZYN_STANDIN_OUTPUT", folder.c_str(), 1);
    }
    void TearDown() override {
        unsetenv("ZYN_STANDIN_OUTPUT");
        unsetenv("ZYN_STANDIN_HANG");
        fs::remove_all(folder);
    }
    std::string args() const {
        std::ifstream in(folder / "args.bin", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    fs::path folder;
};

TEST_F(ChildProcessTest, ArgumentsArriveApart) {
    ZynChildProcess child;
    ASSERT_TRUE(child.start(standin(), {u"a b", u"", u"\"q\" \\x"}));
    EXPECT_TRUE(child.isRunning());
    EXPECT_EQ(child.wait(20000), ZynChildProcess::EXITED);
    EXPECT_EQ(child.exitCode(), 0);
    EXPECT_FALSE(child.isRunning());
    EXPECT_EQ(args(), "3\n3:a b\n0:\n6:\"q\" \\x\n");
    EXPECT_EQ(child.wait(0), ZynChildProcess::NOT_STARTED);
}

// A file name whose bytes are not UTF-8 (an old Latin-1 name) is handed over as those bytes.
TEST_F(ChildProcessTest, AFileNameArrivesAsItsOwnBytes) {
    ZynChildProcess child;
    ASSERT_TRUE(child.start(standin(), {zynFromNativePath("/tmp/caf\xE9.html")}));
    EXPECT_EQ(child.wait(20000), ZynChildProcess::EXITED);
    EXPECT_EQ(args(), "1\n14:/tmp/caf\xE9.html\n");
}

TEST_F(ChildProcessTest, OnlyAnExecutableByFullPathStarts) {
    const fs::path plain = folder / "plain.txt";
    std::ofstream(plain) << "x";
    ZynChildProcess child;
    EXPECT_FALSE(child.start(u"true", {}));                      // no PATH look-up
    EXPECT_FALSE(child.start(u"./standin", {}));                 // no relative path
    EXPECT_FALSE(child.start(CString::fromUtf8(plain.string()), {}));  // not executable
    EXPECT_FALSE(child.start(CString::fromUtf8(folder.string()), {}));  // a folder
    EXPECT_FALSE(child.start(standin(), {CString(u"a\0b", 3)}));  // cut short by a null
    EXPECT_FALSE(child.isRunning());
}

TEST_F(ChildProcessTest, EndedOnTimeOutOrCancel) {
    setenv("ZYN_STANDIN_HANG", "1", 1);
    ZynChildProcess child;
    ASSERT_TRUE(child.start(standin(), {}));
    EXPECT_EQ(child.wait(50), ZynChildProcess::TIMED_OUT);
    EXPECT_FALSE(child.isRunning());
    ASSERT_TRUE(child.start(standin(), {}));
    EXPECT_EQ(child.wait(-1, [] { return true; }), ZynChildProcess::CANCELLED);
    // A child left running ends with its owner.
    {
        ZynChildProcess left;
        ASSERT_TRUE(left.start(standin(), {}));
    }
    // Without its output folder the stand-in fails with status 2.
    unsetenv("ZYN_STANDIN_HANG");
    unsetenv("ZYN_STANDIN_OUTPUT");
    ASSERT_TRUE(child.start(standin(), {}));
    EXPECT_EQ(child.wait(20000), ZynChildProcess::EXITED);
    EXPECT_EQ(child.exitCode(), 2);
}

}  // namespace
