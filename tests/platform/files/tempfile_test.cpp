/*
 * Exercises the naming helpers of ZynTempFile against real folders on disk: choosing a free name,
 * cutting a path down to its last part, finding a file with equal bytes, reserving a name and
 * making private temporary folders. Each test owns a TempFolder, puts the files that should be in
 * the way into it and compares the answered path with the expected one. The order of calls within
 * a test matters, because a file made for one check decides the name the next one gets.
 */
#include "TempFolder.h"

#include "platform/files/FileStatus.h"
#include "platform/files/ZynTempFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

using zyntest::TempFolder;

TEST(ZynTempFile, NumbersTheNameUntilItIsFreeOrHoldsTheSameBytes) {
    TempFolder dir;
    EXPECT_EQ(ZynTempFile::makeUniquePath(u"a.gif", dir.path(), 0, u""), dir / "a.gif");
    dir.write("a.gif", "one");
    dir.write("a1.gif", "two");
    EXPECT_EQ(ZynTempFile::makeUniquePath(u"a.gif", dir.path(), 0, u""), dir / "a2.gif");
    // The third argument is a file whose bytes may be shared: a.gif holds "one" and is passed
    // over, a1.gif holds "two" like the source, so its path is given again instead of a2.gif.
    CString same = dir.write("source/a.gif", "two");
    EXPECT_EQ(ZynTempFile::makeUniquePath(u"a.gif", dir.path(), 0, same), dir / "a1.gif");
    dir.write(".htaccess", "x");
    // The dot at the start does not begin an ending, so the number goes after the whole name and
    // not in front of the dot.
    EXPECT_EQ(ZynTempFile::makeUniquePath(u".htaccess", dir.path(), 0, u""), dir / ".htaccess1");
    EXPECT_EQ(ZynTempFile::makeUniquePath(u"noext", dir.path(), 0, u""), dir / "noext");
}

TEST(ZynTempFile, NamesNeverLeaveTheFolder) {
    // plain is what must be left of name; an empty one means that no usable file name remains.
    // Slashes, backslashes and a drive prefix without any separator are all cut.
    struct Case {
        const char16_t* name;
        const char16_t* plain;
    } cases[] = {
        {u"../../etc/passwd", u"passwd"}, {u"/abs/path/x.css", u"x.css"}, {u"C:\\win\\y.gif", u"y.gif"},
        {u"C:z.gif", u"z.gif"},           {u"..", u""},                  {u".", u""},
        {u"dir/", u""},                   {u"", u""},                    {u"ok.png", u"ok.png"},
    };
    TempFolder dir;
    for (const auto& c : cases) {
        EXPECT_EQ(ZynTempFile::plainName(c.name), CString(c.plain)) << CString(c.name).toUtf8();
        CString path = ZynTempFile::makeUniquePath(c.name, dir.path(), 0, u"");
        if (*c.plain) EXPECT_EQ(path, dir.path() + c.plain);
        else EXPECT_TRUE(path.IsEmpty());
    }
}

TEST(ZynTempFile, Variants) {
    TempFolder dir;
    CString work = dir / "work", other = dir / "other";
    // makeUniquePath3 may make the folder first.
    EXPECT_EQ(ZynTempFile::makeUniquePath3(u"p.jpg", work, true, 0, u""), work + u"/p.jpg");
    EXPECT_TRUE(zynIsFolder(work.GetString()));
    // makeUniquePath4 keeps the name free in both folders.
    dir.write("other/p.jpg", "x");
    // The work folder is still empty here, so the number 1 comes only from the p.jpg in the other
    // folder.
    EXPECT_EQ(ZynTempFile::makeUniquePath4(u"p.jpg", work, other, 0), work + u"/p1.jpg");
    EXPECT_TRUE(ZynTempFile::makeUniquePath(u"p.jpg", CString(), 0, u"").IsEmpty());

    CString unique = ZynTempFile::createUniqueFile(work, u"tmp", u"html");
    ASSERT_FALSE(unique.IsEmpty());
    EXPECT_TRUE(zynIsRegularFile(unique.GetString()));
    EXPECT_EQ(unique.Right(5), u".html");
    // The first call left its file on disk, which is why the same arguments must now give another
    // name.
    EXPECT_NE(ZynTempFile::createUniqueFile(work, u"tmp", u"html"), unique);
}

TEST(ZynTempFile, FindSameFilePrefersTheNamedOne) {
    TempFolder dir;
    CString f = dir.write("src/logo.gif", "LOGO");
    dir.write("site/a.gif", "LOGO");
    dir.write("site/logo.gif", "LOGO");
    dir.write("site/b.gif", "OTHER");
    // a.gif and logo.gif both match; with no name given, the one called like the source wins.
    EXPECT_EQ(ZynTempFile::findSameFile(f, u"", dir / "site"), dir / "site/logo.gif");
    // The named b.gif has other bytes, so the name does not help it and a matching file is
    // answered.
    EXPECT_EQ(ZynTempFile::findSameFile(f, u"b.gif", dir / "site"), dir / "site/a.gif");
    CString lonely = dir.write("src/none.gif", "NONE");
    EXPECT_TRUE(ZynTempFile::findSameFile(lonely, u"", dir / "site").IsEmpty());
}

TEST(ZynTempFile, ReservedNamesAreTakenAtOnce) {
    TempFolder dir;
    CString work = dir / "work", other = dir / "other";
    dir.write("other/p.gif", "x");
    // The folder is made; the name is free in both folders and now holds an empty file.
    CString first = ZynTempFile::reserveUniquePath(u"../x/p.gif", work, other, true);
    EXPECT_EQ(first, work + u"/p1.gif");
    EXPECT_TRUE(zynIsRegularFile(first.GetString()));
    // Asked again before anything is written there, the next name is given.
    EXPECT_EQ(ZynTempFile::reserveUniquePath(u"p.gif", work, other, false), work + u"/p2.gif");
    EXPECT_EQ(ZynTempFile::reserveUniquePath(u"p.gif", dir / "missing", CString(), false), u"");
    EXPECT_EQ(ZynTempFile::reserveUniquePath(u"..", work, CString(), false), u"");
}

// A private folder of the caller's own under the system's temporary folder: a new one each
// time, only its user's (mode 0700), named with the prefix's last part; $TMPDIR when it names a
// folder, else /tmp.
TEST(ZynTempFile, PrivateTempFoldersAreNewAndOnlyTheUsers) {
    TempFolder dir;
    const char* was = std::getenv("TMPDIR");
    // A copy is kept because the setenv calls below may invalidate the pointer from getenv;
    // afterwards was only tells whether the variable existed.
    const std::string saved = was ? was : "";
    ::setenv("TMPDIR", dir.path().toUtf8().c_str(), 1);
    const CString one = ZynTempFile::createPrivateTempFolder(u"../preview");
    const CString two = ZynTempFile::createPrivateTempFolder(u"../preview");
    ::setenv("TMPDIR", (dir.path().toUtf8() + "/missing").c_str(), 1);
    const CString fallback = ZynTempFile::createPrivateTempFolder(u"preview");
    if (was) ::setenv("TMPDIR", saved.c_str(), 1);
    else ::unsetenv("TMPDIR");

    for (const CString& made : {one, two}) {
        ASSERT_FALSE(made.IsEmpty());
        ASSERT_EQ(made.Right(1), u"/");
        // The path ends in a slash, so parent_path takes off just that slash and leaves the folder
        // itself.
        const std::filesystem::path folder = std::filesystem::path(made.toUtf8()).parent_path();
        EXPECT_TRUE(std::filesystem::equivalent(folder.parent_path(), dir.path().toUtf8())) << made.toUtf8();
        EXPECT_EQ(folder.filename().string().rfind("preview-", 0), 0u) << made.toUtf8();
        // "preview-" has 8 characters, and 8 + 6 = 14.
        EXPECT_EQ(folder.filename().string().size(), 14u) << "six random letters";
        struct stat info {};
        ASSERT_EQ(::lstat(made.toUtf8().c_str(), &info), 0);
        EXPECT_TRUE(S_ISDIR(info.st_mode));
        EXPECT_EQ(info.st_mode & 0777, 0700u);
    }
    EXPECT_NE(one, two);
    ASSERT_FALSE(fallback.IsEmpty());
    EXPECT_EQ(fallback.Left(5), u"/tmp/");
    // This folder lies in /tmp, outside dir, so it has to be removed by hand.
    std::filesystem::remove_all(fallback.toUtf8());
}
