#include "TempFolder.h"

#include "platform/files/FolderListing.h"

#include <gtest/gtest.h>

using zyntest::TempFolder;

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
    EXPECT_FALSE(find.FindFile((dir / "*.none").GetString()));
    EXPECT_FALSE(find.FindFile((dir / "missing/*").GetString()));
}

TEST(FolderListing, ListFolderChoosesKinds) {
    TempFolder dir;
    dir.write("x.gif", "");
    dir.write("y.GIF", "");
    std::filesystem::create_directory(dir.native("images"));
    EXPECT_EQ(zynListFolder(dir.path().GetString(), u"*.gif"), (std::vector<CString>{u"x.gif", u"y.GIF"}));
    EXPECT_EQ(zynListFolder(dir.path().GetString(), u"*", false, true), std::vector<CString>{u"images"});
    EXPECT_TRUE(zynListFolder((dir / "none").GetString(), u"*").empty());
}
