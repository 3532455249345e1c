/*
 * Pins down how ZOZUtil converts between local paths, file URLs, published URLs and the links
 * written in pages. getAbsUrl turns a link into an absolute URL, using the page, an optional base
 * and the document root; getRelUrl and convUrl go the other way, to the form wanted in a
 * destination page. CompareURLs, InSite and IsExternal judge the results. Most conversions work on
 * the text alone and need no files, but InSite and getPropertyIF look at the disk, so their tests
 * write the files first.
 */
#include "platform/site/FileProperty.h"
#include "platform/site/SiteIF.h"
#include "platform/site/ZOZUtil.h"
#include "platform/site/ZynSiteMgr.h"

#include "../files/TempFolder.h"

#include <gtest/gtest.h>

using zyntest::TempFolder;

TEST(ZOZUtil, AbsoluteUrlsOfLinksInALocalPage) {
    const CString src = u"/site/doc/sub/page.html";
    const CString docRoot = u"/site/doc/";
    // The page's folder is /site/doc/sub/; "../" leads to /site/doc/, and img/a.gif is added to
    // that.
    EXPECT_EQ(ZOZUtil::getAbsUrl(u"../img/a.gif", src, u"", docRoot), u"file:///site/doc/img/a.gif");
    // A leading slash means the document root, so the link lands in /site/doc/ and not at the top
    // of the file system.
    EXPECT_EQ(ZOZUtil::getAbsUrl(u"/css/x.css", src, u"", docRoot), u"file:///site/doc/css/x.css");
    EXPECT_EQ(ZOZUtil::getAbsUrl(u"b.html?x=1#top", src, u"", docRoot),
              u"file:///site/doc/sub/b.html?x=1#top");
    EXPECT_EQ(ZOZUtil::getAbsUrl(u"/css/x.css?v=2", src, u"", docRoot), u"file:///site/doc/css/x.css?v=2");
    // Without a document root a root-relative link is taken from the page's server, here
    // the file system's root.
    EXPECT_EQ(ZOZUtil::getAbsUrl(u"/css/x.css", src, u"", u""), u"file:///css/x.css");
    // A base URL wins over the page's place; a relative base is taken from the page.
    EXPECT_EQ(ZOZUtil::getAbsUrl(u"a.gif", src, u"http://example.jp/base/", u""), u"http://example.jp/base/a.gif");
    // The base is resolved first: "../other/" from /site/doc/sub/ gives /site/doc/other/, and the
    // link is then taken from there.
    EXPECT_EQ(ZOZUtil::getAbsUrl(u"a.gif", src, u"../other/", u""), u"file:///site/doc/other/a.gif");
    EXPECT_EQ(ZOZUtil::getAbsUrl(u"http://x/y", src, u"", docRoot), u"http://x/y");
    EXPECT_EQ(ZOZUtil::getAbsUrl(u"", src, u"", docRoot), u"");
    // Spaces around the link are trimmed and a backslash in it is read as a folder separator.
    EXPECT_EQ(ZOZUtil::getAbsUrl(u" img\\b.gif ", src, u"", u""), u"file:///site/doc/sub/img/b.gif");
    EXPECT_EQ(ZOZUtil::getAbsUrl(std::u16string(u"c.gif"), u"http://h/a/p.html", u"", u""), u"http://h/a/c.gif");
    // A page that is itself relative gives no absolute place to start from, so the link comes back
    // unchanged.
    EXPECT_EQ(ZOZUtil::getAbsUrl(u"c.gif", u"relative/page.html", u"", u""), u"c.gif");
}

// Both sides are brought to one form before they are compared: plain paths become file URLs, dot
// segments are resolved, scheme and host lose their case, the default port is dropped and an
// international host name equals its "xn--" form. The case of the path still counts, as does the
// difference between http and https.
TEST(ZOZUtil, CompareIgnoresParametersAndFragments) {
    struct Row {
        const char16_t* a;
        const char16_t* b;
        bool same;
    } rows[] = {
        {u"file:///s/a.html#top", u"file:///s/a.html?x=1", true},
        {u"/s/a b.html", u"file:///s/a%20b.html", true},
        {u"file:///s/./x/../a.html", u"file:///s/a.html", true},
        {u"HTTP://Example.JP:80/a", u"http://example.jp/a#f", true},
        {u"http://日本.jp/", u"http://xn--wgv71a.jp", true},
        {u"file:///s/A.html", u"file:///s/a.html", false},
        {u"http://h/a", u"https://h/a", false},
        {u"a.html", u"a.html#x", true},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(ZOZUtil::CompareURLs(r.a, r.b) == 0, r.same)
            << CString(r.a).toUtf8() << " / " << CString(r.b).toUtf8();
    }
    // Swapping the arguments must negate the result, as an ordering needs.
    EXPECT_EQ(ZOZUtil::CompareURLs(u"http://h/a", u"http://h/b"), -ZOZUtil::CompareURLs(u"http://h/b", u"http://h/a"));
}

TEST(ZOZUtil, LocalPathsAndFileUrls) {
    CString url;
    EXPECT_EQ(ZOZUtil::PCPathtoURL(url, u"/site/a b.html"), 1);
    EXPECT_EQ(url, u"file:///site/a%20b.html");
    // On failure the output is emptied, so the URL from the call before does not remain in it.
    EXPECT_EQ(ZOZUtil::PCPathtoURL(url, u"relative.html"), 0);
    EXPECT_EQ(url, u"");
    EXPECT_EQ(ZOZUtil::URLtoPCPath(u"file:///site/a%20b.html"), u"/site/a b.html");
    EXPECT_EQ(ZOZUtil::URLtoPCPath(u"http://example.jp/a.html"), u"");

    TempFolder dir;
    ASSERT_TRUE(ZynSiteMgr::openSite(dir.path(), u"http://example.jp/"));
    // A published URL of the open site maps to its file.
    EXPECT_EQ(ZOZUtil::URLtoPCPath(u"http://example.jp/news/a.html?x=1"), dir / "news/a.html");
    // The URL's own ".." cannot climb above the server's root, so both are dropped and the result
    // stays below the site's folder.
    EXPECT_EQ(ZOZUtil::URLtoPCPath(u"http://example.jp/../../etc/passwd"), dir / "etc/passwd");
    // The same climb with its dots percent-encoded is not resolved but refused with an empty path.
    EXPECT_EQ(ZOZUtil::URLtoPCPath(u"http://example.jp/%2e%2e/%2e%2e/etc/passwd"), u"");
}

// A file whose name holds a backslash: its URL writes it "%5C", and links written for a
// destination lead to it by that name.
TEST(ZOZUtil, BackslashesOfLocalNames) {
    // A raw backslash in a link is read as a separator, so one that belongs to a file name has to
    // be escaped; otherwise the URL would name a file in a folder "dir".
    EXPECT_EQ(ZOZUtil::PCPathtoURL(u"/site/dir\\name.html"), u"file:///site/dir%5Cname.html");
    EXPECT_EQ(ZOZUtil::URLtoPCPath(u"file:///site/dir%5Cname.html"), u"/site/dir\\name.html");
    const CString dest = ZOZUtil::PCPathtoURL(u"/site/my\\pages/page.html");
    EXPECT_EQ(dest, u"file:///site/my%5Cpages/page.html");
    // "my%5Cpages" is a single folder, so one "../" is enough to leave it.
    EXPECT_EQ(ZOZUtil::getRelUrl(u"./dummy", u"/site/pic\\1.png", dest, u"", u""), u"../pic%5C1.png");
    EXPECT_EQ(ZOZUtil::getAbsUrl(u"../pic%5C1.png", dest, u"", u""), u"file:///site/pic%5C1.png");
    EXPECT_EQ(ZOZUtil::CompareURLs(u"/site/a\\b.html", u"file:///site/a%5Cb.html"), 0);
    EXPECT_NE(ZOZUtil::CompareURLs(u"/site/a\\b.html", u"file:///site/a/b.html"), 0);
}

// The first argument is only a sample of the form wanted: "./dummy" asks for a link relative to
// the page and "/dummy" for one relative to the document root. Its name does not appear in the
// results.
TEST(ZOZUtil, RelativeFormsForADestination) {
    const CString dest = u"file:///site/doc/sub/page.html";
    const CString root = u"file:///site/doc/";
    EXPECT_EQ(ZOZUtil::getRelUrl(u"./dummy", u"file:///site/doc/img/a.gif", dest, u"", root), u"../img/a.gif");
    EXPECT_EQ(ZOZUtil::getRelUrl(u"/dummy", u"file:///site/doc/img/a.gif", dest, u"", root), u"/img/a.gif");
    EXPECT_EQ(ZOZUtil::getRelUrl(u"./dummy", u"file:///site/doc/sub/page.html#top", dest, u"", root), u"page.html#top");
    EXPECT_EQ(ZOZUtil::getRelUrl(u"./dummy", u"file:///site/doc/sub/b.html?q=1", dest, u"", root), u"b.html?q=1");
    // A file outside the root has no root-relative form, so the absolute URL is kept. The same
    // happens next, where no root is given for a local page.
    EXPECT_EQ(ZOZUtil::getRelUrl(u"/dummy", u"file:///elsewhere/a.gif", dest, u"", root), u"file:///elsewhere/a.gif");
    EXPECT_EQ(ZOZUtil::getRelUrl(u"/dummy", u"file:///site/doc/a.gif", dest, u"", u""), u"file:///site/doc/a.gif");
    EXPECT_EQ(ZOZUtil::getRelUrl(u"./dummy", u"http://other/a.gif", dest, u"", root), u"http://other/a.gif");
    EXPECT_EQ(ZOZUtil::getRelUrl(u"./dummy", u"/site/doc/img/a.gif", u"/site/doc/page.html", u"", u""), u"img/a.gif");
    // Relative to the BASE when there is one.
    EXPECT_EQ(ZOZUtil::getRelUrl(u"./dummy", u"file:///site/doc/img/a.gif", dest, u"file:///site/doc/", root), u"img/a.gif");
    // On a web server the server's root is the document root.
    EXPECT_EQ(ZOZUtil::getRelUrl(u"/dummy", u"http://h/a/b.gif", u"http://h/x/p.html", u"", u""), u"/a/b.gif");
    // The port is part of the server's root and is kept, while the page's path is dropped.
    EXPECT_EQ(ZOZUtil::getSiteDocRoot(nullptr, u"https://h:8443/x/p.html", 0), u"https://h:8443/");
}

TEST(ZOZUtil, SiteDocRootInSiteAndExternalLinks) {
    TempFolder dir;
    SiteIF* site = new SiteIF(dir / "site", u"http://example.jp/");
    site->addRef();
    dir.write("site/doc/page.html", "<html></html>");
    dir.write("site/img/a.gif", "GIF89a");
    CString page = dir / "site/doc/page.html";
    CString root = ZOZUtil::getSiteDocRoot(site, page, 1);
    EXPECT_EQ(root, ZOZUtil::PCPathtoURL(dir / "site/"));
    // With the last argument 0 a local page gets no root at all; with 1 it gets one only if it
    // lies in the site.
    EXPECT_EQ(ZOZUtil::getSiteDocRoot(site, page, 0), u"");
    EXPECT_EQ(ZOZUtil::getSiteDocRoot(site, dir / "outside.html", 1), u"");
    EXPECT_EQ(ZOZUtil::getAbsUrl(site, u"/img/a.gif", page, u"", 1), ZOZUtil::PCPathtoURL(dir / "site/img/a.gif"));

    EXPECT_EQ(ZOZUtil::InSite(site, u"../img/a.gif", page), 1);
    // The link leads into the site's folder, but no such file exists, and InSite counts only files
    // that are there.
    EXPECT_EQ(ZOZUtil::InSite(site, u"../img/none.gif", page), 0);
    EXPECT_EQ(ZOZUtil::InSite(site, u"/img/a.gif", page), 1);  // root-relative: the site's root
    EXPECT_EQ(ZOZUtil::InSite(site, u"http://example.jp/img/a.gif", page, nullptr, true), 1);
    // The last argument decides whether the site's published URL is accepted as a name for its
    // local file.
    EXPECT_EQ(ZOZUtil::InSite(site, u"http://example.jp/img/a.gif", page, nullptr, false), 0);
    EXPECT_EQ(ZOZUtil::InSite(nullptr, u"../img/a.gif", page), 0);

    EXPECT_EQ(ZOZUtil::IsExternal(u"http://other/x.gif", root), 1);
    EXPECT_EQ(ZOZUtil::IsExternal(u"img/a.gif", root), 0);
    EXPECT_EQ(ZOZUtil::IsExternal(ZOZUtil::PCPathtoURL(dir / "site/img/a.gif"), root), 0);
    EXPECT_EQ(ZOZUtil::IsExternal(u"file:///etc/hosts", root), 1);
    // Without a root there is nothing to measure a local file against, so it is not reported as
    // external.
    EXPECT_EQ(ZOZUtil::IsExternal(u"file:///etc/hosts", u""), 0);

    EXPECT_EQ(ZOZUtil::normalizeURL(site, u"http://example.jp/img/../img/a.gif#x"),
              ZOZUtil::PCPathtoURL(dir / "site/img/a.gif") + u"#x");
    // A URL of another host is not mapped to a file, only tidied: scheme and host in lower case,
    // and the default port removed.
    EXPECT_EQ(ZOZUtil::normalizeURL(site, u"HTTP://Other.JP:80/a"), u"http://other.jp/a");
    EXPECT_EQ(ZOZUtil::normalizeURL(site, u"rel.html"), u"rel.html");
    EXPECT_EQ(ZOZUtil::isNullSite(site), 0);
    site->release();
}

// The second argument is the link as it was written, and only CONV_KEEP_FORM is seen to depend on
// it here: a leading slash gives a root-relative link, a scheme an absolute one, and anything else
// a link relative to the page. No file is written, so the results come from the paths alone.
TEST(ZOZUtil, ConversionPolicies) {
    TempFolder dir;
    SiteIF* site = new SiteIF(dir / "site", u"");
    site->addRef();
    CString target = ZOZUtil::PCPathtoURL(dir / "site/img/a.gif");
    CString dest = dir / "site/doc/page.html";
    EXPECT_EQ(ZOZUtil::convUrl(site, u"x", target, dest, u"", ZOZUtil::CONV_ABSOLUTE), target);
    EXPECT_EQ(ZOZUtil::convUrl(site, u"x", target, dest, u"", ZOZUtil::CONV_DOC_RELATIVE), u"../img/a.gif");
    EXPECT_EQ(ZOZUtil::convUrl(site, u"x", target, dest, u"", ZOZUtil::CONV_ROOT_RELATIVE), u"/img/a.gif");
    EXPECT_EQ(ZOZUtil::convUrl(site, u"/img/a.gif", target, dest, u"", ZOZUtil::CONV_KEEP_FORM), u"/img/a.gif");
    EXPECT_EQ(ZOZUtil::convUrl(site, u"file:///x", target, dest, u"", ZOZUtil::CONV_KEEP_FORM), target);
    EXPECT_EQ(ZOZUtil::convUrl(site, u"img/a.gif", target, dest, u"", ZOZUtil::CONV_KEEP_FORM), u"../img/a.gif");
    EXPECT_EQ(ZOZUtil::convUrl(site, u"x", target, dest, u"", ZOZUtil::CONV_FILE_URL), target);
    // The site form of a link with a scheme is its normalised absolute URL.
    EXPECT_EQ(ZOZUtil::convUrl(site, target, target, dest, u"", CString(u""), nullptr), target);
    site->release();
}

TEST(ZOZUtil, PropertiesOfExistingFiles) {
    TempFolder dir;
    CString page = dir.write("doc/page.html", "<p>x</p>");
    dir.write("doc/img/a.gif", "GIF89a..");
    // Returns null unless the link leads to an existing plain file; otherwise the caller receives
    // an object to release().
    BasePropertyIF* p = ZOZUtil::getPropertyIF(nullptr, u"img/a.gif", page);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getFullPCPath(), dir / "doc/img/a.gif");
    EXPECT_EQ(p->getSize(), 8u);
    char* data = p->getData();
    ASSERT_NE(data, nullptr);
    // The length is passed explicitly because the data is raw bytes, which need not end in a zero.
    // The array is the caller's to free with delete[].
    EXPECT_EQ(std::string(data, 8), "GIF89a..");
    delete[] data;
    EXPECT_EQ(p->getUrl(), ZOZUtil::PCPathtoURL(dir / "doc/img/a.gif"));
    p->release();
    EXPECT_EQ(ZOZUtil::getPropertyIF(nullptr, u"img/none.gif", page), nullptr);
    EXPECT_EQ(ZOZUtil::getPropertyIF(nullptr, u"img", page), nullptr);  // a folder is no file
    EXPECT_EQ(ZOZUtil::getPropertyIF(nullptr, u"http://example.jp/a.gif", page), nullptr);
    // The base "img/" is taken from the page's folder, so "a.gif" is looked for in doc/img.
    // Without it the lookup would go to doc/a.gif, which does not exist, and return null.
    BasePropertyIF* q = ZOZUtil::getPropertyIF(nullptr, u"a.gif", ZOZUtil::PCPathtoURL(page), u"img/", nullptr);
    ASSERT_NE(q, nullptr);
    q->release();
}
