// Names on the disk as the library's text and back, whatever their bytes; and a file carried
// into a write run under a new name.
#include "platform/files/FileRun.h"
#include "platform/files/FileRunCarry.h"
#include "platform/files/FileStatus.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

using zyntest::TempFolder;

namespace {

// Every name comes back as the same bytes; names in UTF-8 read as their characters, a byte
// that is no part of UTF-8 as U+DC00 plus the byte.
TEST(NativePath, EveryNameKeepsItsBytes) {
    struct Case {
        const char* name;
        std::string bytes;
        std::u16string text;
    };
    const Case cases[] = {
        {"ASCII", "/a/b.html", u"/a/b.html"},
        {"UTF-8 of every length", "/\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80", u"/\u00E9\u65E5\U0001F600"},
        {"Latin-1", "caf\xE9.html", u"caf\xDCE9.html"},
        {"Shift_JIS", "\x93\xFA\x96\x7B.html", u"\xDC93\xDCFA\xDC96\x7B.html"},
        {"overlong slash", "a\xC0\xAF", u"a\xDCC0\xDCAF"},
        {"encoded surrogate", "\xED\xA0\x80", u"\xDCED\xDCA0\xDC80"},
        {"cut short at the end", "x\xE6\x97", u"x\xDCE6\xDC97"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", u"\xDCF4\xDC90\xDC80\xDC80"},
        {"the replacement character itself", "\xEF\xBF\xBD", u"\uFFFD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CString text = zynFromNativePath(c.bytes);
        EXPECT_EQ(text.str(), c.text);
        EXPECT_EQ(zynNativePath(text.GetString()), c.bytes);
    }
    // A pair's low half is a character, not a byte.
    EXPECT_EQ(zynNativePath(u"\xD83D\xDE00"), "\xF0\x9F\x98\x80");
}

// A file carried into a run appears at its new name at commit, the same file as before (its
// mode kept, a FIFO as well); a run that fails leaves no second name behind.
TEST(FileRunCarry, CarriesAnyFileAsItIs) {
    TempFolder dir;
    dir.write("a/page.html", "bytes");
    ::chmod(dir.native("a/page.html").c_str(), 0640);
    ASSERT_EQ(::mkfifo(dir.native("a/pipe").c_str(), 0600), 0);
    std::filesystem::create_directories(dir.native("b"));
    {
        ZynFileRun run({dir.path()});
        EXPECT_EQ(zynCarryIntoRun(run, dir / "a/page.html", dir / "b/page.html"), 0);
        EXPECT_EQ(zynCarryIntoRun(run, dir / "a/pipe", dir / "b/pipe"), 0);
        EXPECT_FALSE(std::filesystem::exists(dir.native("b/page.html")));
        // Meanwhile each waits under a short name of the temporary files' own (".carry-"
        // and six letters), which a signal's clean-up knows.
        for (const std::string& name : dir.entries("b")) {
            EXPECT_EQ(name.rfind(".carry-", 0), 0u) << name;
            EXPECT_EQ(name.size(), 13u) << name;
        }
        EXPECT_EQ(dir.entries("b").size(), 2u);
        ASSERT_TRUE(run.commit());
    }
    struct stat before {}, after {};
    ASSERT_EQ(::stat(dir.native("a/page.html").c_str(), &before), 0);
    ASSERT_EQ(::stat(dir.native("b/page.html").c_str(), &after), 0);
    EXPECT_EQ(before.st_ino, after.st_ino);
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_TRUE(std::filesystem::is_fifo(dir.native("b/pipe")));

    dir.write("c/x", "x");
    {
        ZynFileRun run({dir.path()});
        EXPECT_EQ(zynCarryIntoRun(run, dir / "c/x", dir / "b/page.html"), EEXIST);
        EXPECT_EQ(zynCarryIntoRun(run, dir / "c/x", dir / "c/y"), 0);
        run.discard();
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.native("c")), {}), 1);
}

}  // namespace
