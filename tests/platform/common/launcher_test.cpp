// Launching: the system launcher finds the desktop's opener on PATH and hands it the target
// as one argument; the shell service starts programs and opens everything else through the
// installed launcher, never composing a command line.
#include "platform/common/Launcher.h"
#include "platform/common/ShellSv.h"
#include "support/RecordingLauncher.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class LauncherTest : public testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("zyn_launch_" + std::to_string(::getpid()));
        fs::create_directories(folder / "bin");
        setenv("ZYN_STANDIN_OUTPUT", folder.c_str(), 1);
        const char* path = std::getenv("PATH");
        // Copied at once, because a later setenv may invalidate the pointer getenv returned.
        savedPath = path ? path : "";
    }
    void TearDown() override {
        setenv("PATH", savedPath.c_str(), 1);
        unsetenv("ZYN_STANDIN_OUTPUT");
        // The folder name depends on the process id alone, so tests of one run share it; a link
        // left behind would make the next create_symlink throw.
        fs::remove_all(folder);
    }
    // Waits (boundedly) for the stand-in to have written the expected arguments.
    std::string argsWhenWritten(const std::string& expected) const {
        std::string got;
        // The started program runs detached and cannot be waited for, so its output file is
        // polled, 2000 times 10 ms or about 20 seconds at most. A missing or half-written file
        // just differs from what is expected, and the last content read is returned so that a
        // failure shows it.
        for (int i = 0; i < 2000; ++i) {
            std::ifstream in(folder / "args.bin", std::ios::binary);
            got.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            if (got == expected) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return got;
    }
    fs::path folder;
    std::string savedPath;
};

TEST_F(LauncherTest, DesktopOpenerIsFoundOnAbsolutePathEntriesOnly) {
    const fs::path opener = folder / "bin" / "xdg-open";
    fs::create_symlink(ZYN_SLV_STANDIN, opener);
    // The search has to pass over a relative entry and an absolute folder without an opener before
    // it reaches the link.
    setenv("PATH", ("relative:" + (folder / "none").string() + ":" + (folder / "bin").string()).c_str(), 1);
    EXPECT_EQ(ZynSystemLauncher::desktopOpener(), CString::fromUtf8(opener.string()));
    setenv("PATH", "bin:.", 1);
    EXPECT_TRUE(ZynSystemLauncher::desktopOpener().IsEmpty());
    ZynSystemLauncher launcher;
    EXPECT_FALSE(launcher.open(u"https://example.org/"));  // no opener: nothing started
}

TEST_F(LauncherTest, OpenHandsTheTargetAsOneArgument) {
    fs::create_symlink(ZYN_SLV_STANDIN, folder / "bin" / "xdg-open");
    setenv("PATH", (folder / "bin").c_str(), 1);
    ZynSystemLauncher launcher;
    EXPECT_FALSE(launcher.open(u""));
    // Blanks, quotes, a semicolon and an ampersand would split the target or start another command
    // if a shell ever saw it.
    const std::string target = "https://example.org/a b?x=\"1\";rm -rf ~&y=2";
    ASSERT_TRUE(launcher.open(CString::fromUtf8(target)));
    EXPECT_EQ(argsWhenWritten("1\n" + std::to_string(target.size()) + ":" + target + "\n"),
              "1\n" + std::to_string(target.size()) + ":" + target + "\n");
}

TEST_F(LauncherTest, StartRunsOnDetachedAndRefusesWhatCannotStart) {
    ZynSystemLauncher launcher;
    EXPECT_FALSE(launcher.start(u"true", {}));  // no PATH look-up for programs
    EXPECT_FALSE(launcher.start(CString::fromUtf8((folder / "missing").string()), {}));
    ASSERT_TRUE(launcher.start(CString::fromUtf8(ZYN_SLV_STANDIN), {u"a \"b\""}));
    // The five bytes are a, a blank, a quote, b and a quote: the quotes arrive as part of the
    // argument.
    EXPECT_EQ(argsWhenWritten("1\n5:a \"b\"\n"), "1\n5:a \"b\"\n");
}

TEST_F(LauncherTest, ShellServiceStartsProgramsAndOpensTheRest) {
    zyntest::RecordingLauncher recorder;
    // Declared after the recorder, so it is destroyed first and the recorder is never the current
    // launcher once it is gone.
    ZynLauncherScope scope(recorder);
    const CString program = CString::fromUtf8(ZYN_SLV_STANDIN);
    const fs::path page = folder / "a page.html";
    // The temporary stream closes at the end of this statement, so the page is on disk before exec
    // is given its path.
    std::ofstream(page) << "<p>";
    const CString pagePath = CString::fromUtf8(page.string());

    EXPECT_EQ(CVykShellSv::exec(u""), 0);
    EXPECT_EQ(CVykShellSv::exec(program, {u"x y", u"\"z\""}), 1);
    EXPECT_EQ(CVykShellSv::exec(pagePath), 1);
    EXPECT_EQ(CVykShellSv::exec(u"https://example.org/?q=1&r=2"), 1);
    EXPECT_EQ(CVykShellSv::exec(pagePath, {u"--flag"}), 0);  // the opener takes the target alone
    // Five calls to exec leave three records: the empty target and the page with an argument are
    // refused before the launcher is reached.
    ASSERT_EQ(recorder.calls.size(), 3u);
    EXPECT_FALSE(recorder.calls[0].open);
    EXPECT_EQ(recorder.calls[0].program, program);
    EXPECT_EQ(recorder.calls[0].arguments, (std::vector<CString>{u"x y", u"\"z\""}));
    EXPECT_TRUE(recorder.calls[1].open);
    EXPECT_EQ(recorder.calls[1].program, pagePath);
    EXPECT_TRUE(recorder.calls[2].open);

    // A launcher that reports failure makes exec return 0 as well.
    recorder.answer = false;
    EXPECT_EQ(CVykShellSv::exec(pagePath), 0);
}

TEST_F(LauncherTest, ScopePutsThePreviousLauncherBack) {
    zyntest::RecordingLauncher outer, inner;
    // The launcher in place beforehand is remembered by address, and the checks compare identity:
    // each scope that ends must bring back the very object that was current when it began,
    // innermost first.
    ZynLauncher& system = ZynLauncher::current();
    {
        ZynLauncherScope a(outer);
        {
            ZynLauncherScope b(inner);
            EXPECT_EQ(&ZynLauncher::current(), &inner);
        }
        EXPECT_EQ(&ZynLauncher::current(), &outer);
    }
    EXPECT_EQ(&ZynLauncher::current(), &system);
}

}  // namespace
