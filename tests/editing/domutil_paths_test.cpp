// The toolbox's static string and path functions.
#include "editing/DomUtil.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/FileStatusCache.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace fs = std::filesystem;

namespace {

std::u16string u16(const std::string& s) { return CString::fromUtf8(s).str(); }

// A scratch folder with a few files, removed at the end of the test.
struct Tree {
    Tree() {
        char pattern[] = "/tmp/zyn_checkpath_XXXXXX";
        root = mkdtemp(pattern);
        fs::create_directories(root + "/Sub/Deep");
        std::ofstream(root + "/Page.html") << "x";
        std::ofstream(root + "/Sub/Deep/a.txt") << "x";
        fs::create_directories(root + "_outside");
        std::ofstream(root + "_outside/x.html") << "x";
    }
    ~Tree() {
        std::error_code ec;
        fs::remove_all(root, ec);
        fs::remove_all(root + "_outside", ec);
    }
    std::u16string base() const { return u16(root + "/"); }
    std::string root;
};

}  // namespace

TEST(DomUtilStrings, CaseMappingCoversLettersBeyondAscii) {
    struct Case {
        std::u16string in, upper, lower;
    } cases[] = {
        {u"abcXYZ09_", u"ABCXYZ09_", u"abcxyz09_"},
        {u"äöüéñ", u"ÄÖÜÉÑ", u"äöüéñ"},
        {u"αβγ кириллица", u"ΑΒΓ КИРИЛЛИЦА", u"αβγ кириллица"},
        {u"ａｂｃ", u"ＡＢＣ", u"ａｂｃ"},    // full-width letters
        {u"かな漢字", u"かな漢字", u"かな漢字"},  // no case
        {u"\U00010428x", u"\U00010400X", u"\U00010428x"},  // a pair of surrogates
        {u"[`{@", u"[`{@", u"[`{@"},  // neighbours of the ASCII letters stay
    };
    for (const Case& c : cases) {
        std::u16string s = c.in;
        EXPECT_EQ(DomUtil::MakeUpper(s), 0);
        EXPECT_EQ(s, c.upper);
        EXPECT_EQ(DomUtil::MakeLower(s), 0);
        EXPECT_EQ(s, c.lower);
    }
}

TEST(DomUtilStrings, LastCharYenAndSharp) {
    EXPECT_EQ(DomUtil::LastYen(u"a\\b\\c"), 3u);
    EXPECT_EQ(DomUtil::LastYen(u"abcde"), DomUtil::npos);
    EXPECT_EQ(DomUtil::LastYen(u""), DomUtil::npos);
    EXPECT_EQ(DomUtil::LastYen(u"a/b/c"), DomUtil::npos);
    EXPECT_EQ(DomUtil::LastSharp(u"a.html#top#2"), 10u);
    EXPECT_EQ(DomUtil::LastChar(u"a/b/c", u'/'), 3u);
    EXPECT_EQ(DomUtil::npos, std::u16string::npos);
}

TEST(DomUtilPaths, CheckPathWantsExactCaseBelowTheRoot) {
    Tree tree;
    const std::u16string base = tree.base();
    EXPECT_TRUE(DomUtil::checkPath(base + u"Page.html", base));
    EXPECT_TRUE(DomUtil::checkPath(base + u"Sub/Deep/a.txt", base));
    EXPECT_TRUE(DomUtil::checkPath(base + u"Sub/Deep/", base));
    // The file system spells it differently, or it does not exist.
    EXPECT_FALSE(DomUtil::checkPath(base + u"page.html", base));
    EXPECT_FALSE(DomUtil::checkPath(base + u"sub/Deep/a.txt", base));
    EXPECT_FALSE(DomUtil::checkPath(base + u"Sub/Deep/A.txt", base));
    EXPECT_FALSE(DomUtil::checkPath(base + u"missing.html", base));
    EXPECT_FALSE(DomUtil::checkPath(u"", base));
    // The root part is compared ignoring case; a root without its separator is the same.
    std::u16string upperBase = base;
    DomUtil::MakeUpper(upperBase);
    EXPECT_TRUE(DomUtil::checkPath(upperBase + u"Page.html", base));
    EXPECT_TRUE(DomUtil::checkPath(base + u"Page.html", base.substr(0, base.size() - 1)));
}

TEST(DomUtilPaths, CheckPathRefusesPathsOutsideTheRoot) {
    Tree tree;
    const std::u16string base = tree.base();
    const std::u16string outside = u16(tree.root + "_outside/x.html");
    // An existing file whose components all match, but in another folder.
    EXPECT_FALSE(DomUtil::checkPath(outside, base));
    EXPECT_FALSE(DomUtil::checkPath(u16(tree.root + "_outside/"), base));
    // Climbing out with "..", the root itself, and a shorter path.
    EXPECT_FALSE(DomUtil::checkPath(base + u"Sub/../../" + u16(fs::path(tree.root + "_outside").filename().string()) +
                                        u"/x.html",
                                    base));
    EXPECT_FALSE(DomUtil::checkPath(base + u"./Page.html", base));
    EXPECT_FALSE(DomUtil::checkPath(base, base));
    EXPECT_FALSE(DomUtil::checkPath(u"/tmp", base));
    EXPECT_FALSE(DomUtil::checkPath(base + u"Sub//Deep/a.txt", base));
}

// A rewrite or a check keeps a file-status cache: the answers stay those of the disk, with
// exact spelling (letter case and Unicode form), and a file the run itself writes is found.
TEST(DomUtilPaths, CheckPathUnderAFileStatusCache) {
    Tree tree;
    const std::u16string base = tree.base();
    std::ofstream(tree.root + "/Sub/e\xCC\x81t\xC3\xA9.html") << "x";  // "e" + U+0301, then U+00E9
    for (bool cached : {false, true}) {
        SCOPED_TRACE(cached ? "cached" : "uncached");
        std::optional<ZynFileStatusCacheRun> run;
        if (cached) run.emplace();
        EXPECT_TRUE(DomUtil::checkPath(base + u"Sub/e\u0301t\u00E9.html", base));
        EXPECT_FALSE(DomUtil::checkPath(base + u"Sub/\u00E9t\u00E9.html", base));
        EXPECT_FALSE(DomUtil::checkPath(base + u"Sub/E\u0301t\u00E9.html", base));
        EXPECT_FALSE(DomUtil::checkPath(base + u"page.html", base));
        EXPECT_TRUE(DomUtil::checkPath(base + u"Page.html", base));
        const std::u16string made = base + u"Sub/Deep/Made" + (cached ? u"1" : u"0") + u".html";
        EXPECT_FALSE(DomUtil::checkPath(made, base));
        ASSERT_TRUE(zynWriteFileAtomic(made.c_str(), "x", 1));
        EXPECT_TRUE(DomUtil::checkPath(made, base));
        EXPECT_FALSE(DomUtil::checkPath(base + u"Sub/deep/Made1.html", base));
    }
}
