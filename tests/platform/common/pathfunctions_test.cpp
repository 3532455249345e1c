/*
 * Feeds literal paths and URLs to the free path functions and compares the strings or answers they
 * give. The functions take local paths and URLs alike, and much of what is checked is where the
 * two differ: queries, escapes, backslashes and host names. Some functions change the CString they
 * are given as well as returning it, so those tests look at both. Only the last test needs real
 * files, which it makes in a temporary folder.
 */
#include "platform/common/PathFunctions.h"

#include "../files/TempFolder.h"

#include <gtest/gtest.h>

// In a URL the query and fragment are cut off before the path is split, so the slash in ?x=/y does
// not count. In a local path # and ? are characters of the name. The extension starts at the last
// dot, b.tar.gz giving gz and b.tar, but a leading dot as in .htaccess starts none.
TEST(PathFunctions, PiecesOfPathsAndUrls) {
    struct Row {
        const char16_t* in;
        const char16_t* basePath;
        const char16_t* baseName;
        const char16_t* ext;
        const char16_t* fname;
    } rows[] = {
        {u"/a/b/c.html", u"/a/b/", u"c.html", u"html", u"c"},
        {u"http://h/a/b.tar.gz?x=/y#z", u"http://h/a/", u"b.tar.gz", u"gz", u"b.tar"},
        {u"/local/odd#name?.txt", u"/local/", u"odd#name?.txt", u"txt", u"odd#name?"},
        {u"name", u"", u"name", u"", u"name"},
        {u"/a/.htaccess", u"/a/", u".htaccess", u"", u".htaccess"},
        {u"/a/folder/", u"/a/folder/", u"", u"", u""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(CString(r.in).toUtf8());
        EXPECT_EQ(getBasePath(r.in), r.basePath);
        EXPECT_EQ(getBaseName(r.in), r.baseName);
        EXPECT_EQ(getBaseExt(r.in), r.ext);
        EXPECT_EQ(getBaseFname(r.in), r.fname);
    }
    EXPECT_EQ(get_base_url(u"http://h/a/b.html?x=/y"), u"http://h/a/");
    // The join has exactly one slash, whether both sides bring one or neither does.
    EXPECT_EQ(concat_path(u"/a/", u"/b"), u"/a/b");
    EXPECT_EQ(concat_path(u"/a", u"b"), u"/a/b");
    EXPECT_EQ(concat_path(u"/", u"b"), u"/b");
    // An empty folder adds no slash, which would turn a relative name into an absolute path.
    EXPECT_EQ(concat_path(u"", u"b"), u"b");
    EXPECT_EQ(modifyExtention(u"/a/b.gif", u"png"), u"/a/b.png");
    // The dot in the folder a.d is not taken for an extension, so .jpg is appended to b; the new
    // extension may come with or without its dot.
    EXPECT_EQ(modifyExtention(u"/a.d/b", u".jpg"), u"/a.d/b.jpg");
}

TEST(PathFunctions, TestsOfKinds) {
    EXPECT_TRUE(is_docroot_path(u"/css/x.css"));
    // Two leading slashes start a host name, not a path from the document root.
    EXPECT_FALSE(is_docroot_path(u"//cdn/x.css"));
    EXPECT_FALSE(is_docroot_path(u"css/x.css"));
    EXPECT_TRUE(is_full_path(u"/home/u/a.html"));
    EXPECT_FALSE(is_full_path(u"a.html"));
    EXPECT_TRUE(is_full_url(u"mailto:x@y"));
    // A single letter before the colon is a drive, not a scheme.
    EXPECT_FALSE(is_full_url(u"C:/x"));
    EXPECT_TRUE(is_protocol(u"FILE:///x", u"file"));
    // The whole scheme has to match; http is only a prefix of https.
    EXPECT_FALSE(is_protocol(u"https://x", u"http"));
    EXPECT_TRUE(is_protocol(u"https://x"));
    EXPECT_FALSE(is_protocol(u"/x"));
    EXPECT_TRUE(is_net(u"//server/share"));
    EXPECT_FALSE(is_net(u"/local"));
}

TEST(PathFunctions, YenMarksWorkOnTheLocalSeparator) {
    CString p = u"/a/b";
    EXPECT_FALSE(hasEndYenMark(p.GetString()));
    // The argument itself is changed as well as returned, and a second call adds no second slash.
    EXPECT_EQ(addLastYenMark(p), u"/a/b/");
    EXPECT_EQ(p, u"/a/b/");
    EXPECT_EQ(addLastYenMark(p), u"/a/b/");
    EXPECT_EQ(remove_end_yen_mark(p), u"/a/b");
    CString root = u"/";
    // The root keeps its slash, since without it the path would be empty.
    EXPECT_EQ(remove_end_yen_mark(root), u"/");
    // The copying form leaves its argument alone.
    const CString folder = u"/a/b//";
    EXPECT_EQ(without_end_yen_mark(folder), u"/a/b");
    EXPECT_EQ(folder, u"/a/b//");
    EXPECT_EQ(without_end_yen_mark(u"//"), u"/");
    EXPECT_EQ(without_end_yen_mark(nullptr), u"");
    CString empty;
    // An empty path stays empty; a slash added here would make it the root.
    EXPECT_EQ(addLastYenMark(empty), u"");
    CString mixed = u"img\\sub\\a.gif";
    EXPECT_EQ(conv_pc_path(mixed), u"img/sub/a.gif");
    EXPECT_EQ(mixed, u"img/sub/a.gif");
    EXPECT_EQ(conv_std_path(CString(u"a\\b")), u"a/b");
}

TEST(PathFunctions, FileColon) {
    // Going from URL to path decodes the escapes and cat_file_colon puts them back, so the two
    // undo each other; links of other schemes pass through both unchanged.
    EXPECT_EQ(strip_file_colon(u"file:///a/b%20c.html"), u"/a/b c.html");
    EXPECT_EQ(strip_file_colon(u"file://localhost/a"), u"/a");
    EXPECT_EQ(strip_file_colon(u"file:rel/a.gif"), u"rel/a.gif");
    EXPECT_EQ(strip_file_colon(u"http://h/a"), u"http://h/a");
    EXPECT_EQ(cat_file_colon(u"/a/b c.html"), u"file:///a/b%20c.html");
    EXPECT_EQ(cat_file_colon(u"http://h/"), u"http://h/");
    EXPECT_EQ(cat_file_colon(strip_file_colon(u"file:///x/y.gif").GetString()), u"file:///x/y.gif");
}

// In a local path a backslash is a character of a name: it is written "%5C" in the path's
// URL, and the forms computed from local paths keep it where they hold the path itself. Text
// typed Windows-style is still read with "/" for it.
TEST(PathFunctions, BackslashesOfLocalNames) {
    EXPECT_EQ(cat_file_colon(u"/a/b\\c.html"), u"file:///a/b%5Cc.html");
    EXPECT_EQ(cat_file_colon(u"rel\\a.gif"), u"file:rel%5Ca.gif");
    EXPECT_EQ(strip_file_colon(cat_file_colon(u"/a/b\\c.html").GetString()), u"/a/b\\c.html");
    EXPECT_EQ(strip_file_colon(u"file:///a/b%5Cc.html"), u"/a/b\\c.html");
    EXPECT_EQ(make_fullurl(u"x.html", u"/s/a\\b/", nullptr), u"/s/a\\b/x.html");
    EXPECT_EQ(make_fullurl(u"img\\x.gif", u"/s/a\\b/", nullptr), u"/s/a\\b/img/x.gif");
    // The backslash of this relative folder is read as a separator, while the one in the absolute
    // folder /s/a\b/ above is part of a name.
    EXPECT_EQ(make_fullurl(u"x.html", u"docs\\sub", nullptr), u"docs/sub/x.html");
    EXPECT_EQ(relative_path(u"/s/a\\b/p.html", u"/s/c\\d.png"), u"../c\\d.png");
    EXPECT_EQ(relative_path(u"/s/a/p.html", u"/s/a\\b/c.png"), u"../a\\b/c.png");
    // The result is a URL, so the backslash is escaped; relative_path above returns a path and
    // keeps it raw.
    EXPECT_EQ(relative_url(u"file:///s/a/", u"/s/a/x\\y.gif"), u"x%5Cy.gif");
    EXPECT_EQ(getBaseName(u"/s/a\\b.gif"), u"a\\b.gif");
    EXPECT_TRUE(under_root_p(u"/s/a\\b/c.html", u"/s/a\\b"));
    // a\b is one folder name beside a, not a folder b inside it.
    EXPECT_FALSE(under_root_p(u"/s/a\\b/c.html", u"/s/a"));
}

TEST(PathFunctions, RootsFoldersAndRelativeForms) {
    EXPECT_TRUE(under_root_p(u"/site/doc/a.html", u"/site"));
    EXPECT_TRUE(under_root_p(u"file:///site/doc/a.html", u"/site/"));
    EXPECT_TRUE(under_root_p(u"/site", u"/site/"));
    // The root has to end at a folder boundary; a shared prefix of characters is not enough.
    EXPECT_FALSE(under_root_p(u"/sitemap/a.html", u"/site"));
    // The .. is resolved before comparing: the path is really /etc/passwd.
    EXPECT_FALSE(under_root_p(u"/site/../etc/passwd", u"/site"));
    EXPECT_TRUE(under_root_p(u"http://H/a/b", u"http://h/a/"));
    // A URL is never under a local root, even where the path parts agree.
    EXPECT_FALSE(under_root_p(u"http://h/a/b", u"/a"));
    EXPECT_FALSE(under_root_p(u"", u"/"));
    EXPECT_TRUE(is_different_dir(u"/a/x.html", u"/b/x.html"));
    EXPECT_FALSE(is_different_dir(u"/a/x.html", u"file:///a/y.html"));

    EXPECT_EQ(relative_url(u"http://h/a/b/", u"http://h/a/img/x.gif?v=1#t"), u"../img/x.gif?v=1#t");
    // Another host cannot be reached by a relative link, so the full URL comes back.
    EXPECT_EQ(relative_url(u"http://h/a/", u"http://other/a/x.gif"), u"http://other/a/x.gif");
    EXPECT_EQ(relative_url(u"file:///s/a/", u"file:///s/a/x.gif"), u"x.gif");
    // The first argument may name a file; its folder /s/css/ is the starting point. The blank
    // stays raw because the result is a path.
    EXPECT_EQ(relative_path(u"/s/css/site.css", u"/s/img/a b.gif"), u"../img/a b.gif");
    EXPECT_EQ(relative_path(u"/s/css/", u"/s/css/x.gif"), u"x.gif");
    EXPECT_EQ(relative_path(u"file:///s/a/p.html", u"file:///s/b/c.gif"), u"../b/c.gif");
    EXPECT_EQ(make_fullurl(u"../img/a.gif", u"/s/doc/", nullptr), u"/s/img/a.gif");
    EXPECT_EQ(make_fullurl(u"img/a.gif", u"http://h/d/p.html", nullptr), u"http://h/d/img/a.gif");
    EXPECT_EQ(make_fullurl(u"http://x/", u"/s/", nullptr), u"http://x/");
}

TEST(PathFunctions, FileAndFolderTests) {
    zyntest::TempFolder dir;
    CString file = dir.write("a b.html", "x");
    EXPECT_TRUE(is_file(file.GetString()));
    // The file URL holds a%20b.html, so is_file has to decode it before looking on the disk.
    EXPECT_TRUE(is_file(cat_file_colon(file.GetString()).GetString()));
    EXPECT_FALSE(is_file(dir.path().GetString()));
    EXPECT_TRUE(is_directory(dir.path().GetString()));
    EXPECT_FALSE(is_directory(file.GetString()));
    EXPECT_FALSE(is_file(u""));
}
