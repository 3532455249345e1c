/*
 * Runs folder listing against real files in temporary folders, from the wildcard match, through
 * the finder and the one-call list of names, down to the sort of 64-bit key pairs. The finder is
 * driven in a fixed order: FindFile opens the search, and FindNextFile must load an entry before
 * the getters are read. The disk tests compare whole lists, so a name too many, missing or out of
 * place fails them.
 */
#include "TempFolder.h"

#include "platform/files/FileStatus.h"
#include "platform/files/FolderListing.h"
#include "support/OtherUser.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

using zyntest::TempFolder;

// A pattern has to cover the whole name, so "*.css" refuses "site.css.bak". A "?" takes exactly
// one character and a "*" may take none, which is why "a?c" refuses "ac" while "*" matches the
// empty name. In "xxaYYbzz" the three stars of "*a*b*" take "xx", "YY" and "zz".
TEST(FolderListing, WildcardsMatchWithoutCase) {
    struct Case {
        const char16_t* pattern;
        const char16_t* name;
        bool match;
    } cases[] = {
        {u"*.css", u"site.CSS", true}, {u"*.css", u"site.css.bak", false}, {u"a?c", u"abc", true},
        {u"a?c", u"ac", false},        {u"*", u"", true},                  {u"*a*b*", u"xxaYYbzz", true},
        {u"*.EAL", u"mobile.eal", true}, {u"ab", u"abc", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(zynMatchWildcard(c.pattern, c.name), c.match)
            << CString(c.pattern).toUtf8() << " / " << CString(c.name).toUtf8();
}

TEST(FolderListing, FinderWalksMatchesInNameOrder) {
    TempFolder dir;
    dir.write("b.css", "");
    dir.write("a.css", "12345");
    dir.write("c.txt", "");
    std::filesystem::create_directory(dir.native("sub.css"));
    CVykFileFind find;
    ASSERT_TRUE(find.FindFile((dir / "*.css").GetString()));
    std::vector<CString> names;
    BOOL more = TRUE;
    // FindNextFile loads an entry and answers whether another follows, so the last match comes
    // together with FALSE. The name is therefore read before the answer is tested; stopping first
    // would lose "sub.css".
    while (more) {
        more = find.FindNextFile();
        names.push_back(find.GetFileName());
        if (find.GetFileName() == u"a.css") {
            EXPECT_EQ(find.GetLength(), 5);
            EXPECT_EQ(find.GetFilePath(), dir / "a.css");
            EXPECT_EQ(find.GetFileTitle(), u"a");
        }
        if (find.GetFileName() == u"sub.css") {
            EXPECT_TRUE(find.IsDirectory());
        }
    }
    EXPECT_EQ(names, (std::vector<CString>{u"a.css", u"b.css", u"sub.css"}));
    // A folder without a match and a folder that does not exist both fail already at FindFile.
    EXPECT_FALSE(find.FindFile((dir / "*.none").GetString()));
    EXPECT_FALSE(find.FindFile((dir / "missing/*").GetString()));
}

TEST(FolderListing, ListFolderChoosesKinds) {
    TempFolder dir;
    dir.write("x.gif", "");
    dir.write("y.GIF", "");
    std::filesystem::create_directory(dir.native("images"));
    EXPECT_EQ(zynListFolder(dir.path().GetString(), u"*.gif"), (std::vector<CString>{u"x.gif", u"y.GIF"}));
    // The third argument asks for files and the fourth for folders, so both pictures stay out
    // although "*" matches them.
    EXPECT_EQ(zynListFolder(dir.path().GetString(), u"*", false, true), std::vector<CString>{u"images"});
    EXPECT_TRUE(zynListFolder((dir / "none").GetString(), u"*").empty());
}

// A name whose bytes are not UTF-8 comes so that its path names the file again; a folder that
// cannot be read is told by its error number, and the finder of a readable one says 0.
TEST(FolderListing, ByteNamesAndFoldersThatCannotBeRead) {
    TempFolder dir;
    dir.write("z\xff\xfe.gif", "GIF89a");
    dir.write("locked/a.gif", "GIF89a");
    // Starts at -1 so that the 0 expected below shows that a successful listing writes the error
    // too.
    int error = -1;
    const std::vector<CString> names = zynListFolder(dir.path().GetString(), u"*.gif", true, false, &error);
    // The list does not go down into subfolders: "locked/a.gif" fits the pattern and is not
    // counted.
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(zynNativePath((dir.path() + names[0]).GetString()), dir.native("z\xff\xfe.gif"));
    EXPECT_EQ(error, 0);
    CVykFileFind find;
    ASSERT_TRUE(find.FindFile((dir / "*.gif").GetString()));
    find.FindNextFile();
    EXPECT_TRUE(zynIsRegularFile(find.GetFilePath().GetString()));
    EXPECT_EQ(find.GetLength(), 6);
    EXPECT_EQ(find.readError(), 0);
    zynListFolder((dir / "none").GetString(), u"*", true, false, &error);
    EXPECT_EQ(error, ENOENT);
    const auto text = zyntest::textWithFolderRefused(dir.native(""), dir.native("locked"), [&] {
        int refused = -1;
        zynListFolder((dir / "locked").GetString(), u"*", true, false, &refused);
        CVykFileFind locked;
        const BOOL found = locked.FindFile((dir / "locked/*").GetString());
        return std::to_string(refused) + " " + std::to_string(found) + " " + std::to_string(locked.readError());
    });
    // Root passes the permission checks, so the refusal cannot be brought about for that user.
    if (!text) GTEST_SKIP() << "needs a user who is not root";
    EXPECT_EQ(*text, std::to_string(EACCES) + " 0 " + std::to_string(EACCES));
}

// The finder's order is code unit order, also for names alike in their first eight units,
// names that are the start of others and units above one byte.
TEST(FolderListing, NameOrderBeyondTheKey) {
    TempFolder dir;
    for (const char* name : {"abcdefgh2", "\xE6\x97\xA5\xE6\x9C\xAC", "abcdefgh10", "zeta", "Zeta", "abcdefgh1", "\xC3\xA9" "a", "ea"})
        dir.write(name, "");
    // Capitals come before small letters, and "abcdefgh10" falls between "abcdefgh1", which it
    // extends, and "abcdefgh2". Comparing low bytes alone would put U+65E5 before U+00E9, as 0xE5
    // is below 0xE9.
    EXPECT_EQ(zynListFolder(dir.path().GetString(), u"*"),
              (std::vector<CString>{u"Zeta", u"abcdefgh1", u"abcdefgh10", u"abcdefgh2", u"ea", u"zeta", u"\u00E9a",
                                    u"\u65E5\u672C"}));
}

// The key sort gives what a stable sort on the two numbers gives: every byte of both may
// decide, equal keys keep their order.
TEST(FolderListing, NameKeysSortStably) {
    // The index numbers the keys as they are added, which makes the order of equal keys visible
    // after sorting.
    std::vector<ZynNameKey> keys;
    const std::uint64_t values[] = {0, 1, 0xFF, 0x100, 0xFFFF0000, 0x0001000000000000ull, 0xFF00000000000000ull, ~0ull};
    std::uint32_t index = 0;
    for (std::uint64_t high : values)
        for (std::uint64_t low : values) keys.push_back({high, low, index++});
    // Pseudo-random keys with many repeats, so that runs of equal keys are common.
    std::uint64_t seed = 12345;
    // The fixed seed gives the same keys on each run, and the unsigned product wraps by
    // definition. Eight high and seven low values make at most 56 different pairs for 500 keys.
    for (int i = 0; i < 500; ++i) {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        keys.push_back({values[(seed >> 33) % 8], (seed >> 40) % 7, index++});
    }
    // In the reversed input equal keys come with falling indexes, so a sort that settled ties by
    // index would pass on the first input and fail here.
    std::vector<ZynNameKey> reverse(keys.rbegin(), keys.rend());
    for (auto input : {keys, reverse}) {
        std::vector<ZynNameKey> expected = input;
        std::stable_sort(expected.begin(), expected.end(), [](const ZynNameKey& a, const ZynNameKey& b) {
            return a.high != b.high ? a.high < b.high : a.low < b.low;
        });
        zynSortNameKeys(input);
        ASSERT_EQ(input.size(), expected.size());
        for (std::size_t i = 0; i < input.size(); ++i) EXPECT_EQ(input[i].index, expected[i].index) << i;
    }
    std::vector<ZynNameKey> none, one{{5, 5, 0}};
    zynSortNameKeys(none);
    zynSortNameKeys(one);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(one[0].index, 0u);
    // Folded keys order names without case; the tie order then decides.
    const char16_t* names[] = {u"Bx", u"a", u"bX", u"A"};
    std::vector<ZynNameKey> folded;
    for (std::uint32_t k = 0; k < 4; ++k) folded.push_back(zynMakeNameKey(names[k], static_cast<int>(std::char_traits<char16_t>::length(names[k])), k, true));
    // The comparison may settle only ties between equal folded keys. "A" and "a" share a key, as
    // do "Bx" and "bX", giving 3, 1, 0, 2; used on all four names, it would put "Bx" before "a".
    zynSortNameKeys(folded, [&](const ZynNameKey& a, const ZynNameKey& b) { return CString(names[a.index]) < CString(names[b.index]); });
    std::vector<std::uint32_t> order;
    for (const ZynNameKey& k : folded) order.push_back(k.index);
    EXPECT_EQ(order, (std::vector<std::uint32_t>{3, 1, 0, 2}));
}
