// The HTTP cache's file names: one file per URL inside the cache folder, whatever the URL.
#include "platform/toolkit/ZynHttp.h"

#include "../files/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

using zyntest::TempFolder;

TEST(ZynHttp, CacheFilesAreNamedByTheHashOfTheirUrl) {
    TempFolder dir;
    const CString folder = dir / "cache/http";
    CZynHttp::setCacheFolder(folder);
    EXPECT_EQ(CZynHttp::getCacheFolder(), folder + u"/");
    const CString gif = CZynHttp::getCachePath(u"http://h/a/b.gif", false);
    EXPECT_EQ(gif, folder + u"/4cfcdc953c579a8790ebac095a5f826702c3e8da5e1119d79ae375d88ace92ec.gif");
    EXPECT_FALSE(std::filesystem::exists(dir.native("cache/http")));  // not asked to make it
    // The fragment never reaches the server: the same file.
    EXPECT_EQ(CZynHttp::getCachePath(u"http://h/a/b.gif#top", false), gif);
    // The query is part of the resource; the extension is the path's.
    const CString php = CZynHttp::getCachePath(u"https://h/x.php?q=1", true);
    EXPECT_EQ(php.Right(4), u".php");
    EXPECT_NE(php, CZynHttp::getCachePath(u"https://h/x.php?q=2", false));
    EXPECT_TRUE(std::filesystem::is_directory(dir.native("cache/http")));

    struct Row {
        const char16_t* url;
        bool cached;
    } rows[] = {
        {u"http://h/../../../etc/passwd", true},
        {u"http://h/a/..%2f..%2fx", true},
        {u"http://h/dir.d/name", true},
        {u"http://h/a.verylongextension", true},
        {u"file:///etc/passwd", false},
        {u"ftp://h/a.gif", false},
        {u"/etc/passwd", false},
        {u"", false},
    };
    for (const Row& r : rows) {
        const CString path = CZynHttp::getCachePath(r.url, false);
        EXPECT_EQ(!path.IsEmpty(), r.cached) << CString(r.url).toUtf8();
        if (path.IsEmpty()) continue;
        // Always a plain file name right inside the folder.
        const CString name = path.Mid(folder.GetLength() + 1);
        EXPECT_EQ(path.Left(folder.GetLength() + 1), folder + u"/") << CString(r.url).toUtf8();
        EXPECT_EQ(name.Find(u'/'), -1) << CString(r.url).toUtf8();
        EXPECT_GE(name.GetLength(), 64) << CString(r.url).toUtf8();
        EXPECT_LE(name.GetLength(), 64 + 9) << CString(r.url).toUtf8();
    }
    EXPECT_EQ(CZynHttp::getCachePath(u"http://h/dir.d/name", false).GetLength(), folder.GetLength() + 1 + 64);
    CZynHttp::setCacheFolder(CString());
}
