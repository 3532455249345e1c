// The text that stands for a link.
#include "editing/DomUtil.h"

#include "platform/dom/DomTestUtil.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/site/ZynSiteMgr.h"
#include "platform/toolkit/Engineers.h"
#include "platform/windows/Resources.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace zyntest;
namespace fs = std::filesystem;

namespace {

// The link text of an A with that HREF.
CString linkText(const std::u16string& href, unsigned codePage = 65001) {
    DocPtr doc = parseDoc("<body><a>x</a></body>");
    Element* a = first(doc.get(), EID_A);
    a->setAttribute(u"href", href);
    return DomUtil(doc.get()).get_href_value_as_link_text_basetag(a, codePage);
}

class LinkText : public testing::Test {
protected:
    void SetUp() override { ZynResources::setString(1694, u"[%s]"); }
};

// A folder holding a page with a title, removed at the end of the test.
struct PageFolder {
    PageFolder() {
        char pattern[] = "/tmp/zyn_linktext_XXXXXX";
        folder = mkdtemp(pattern);
        std::ofstream(folder + "/page.html") << "<html><head><title>My Page</title></head><body>x</body></html>";
    }
    ~PageFolder() {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    std::u16string url() const { return CString::fromUtf8("file://" + folder + "/page.html").str(); }
    std::string folder;
};

}  // namespace

TEST_F(LinkText, MailtoGivesTheDecodedSubjectOrTheAddress) {
    EXPECT_EQ(linkText(u"mailto:x@example.jp?subject=%E3%81%8A%E7%9F%A5%E3%82%89%E3%81%9B"),
              CString(u"お知らせ"));
    EXPECT_EQ(linkText(u"mailto:x@example.jp?subject=%82%A0", 932), CString(u"あ"));
    EXPECT_EQ(linkText(u"mailto:x@example.jp"), CString(u"x@example.jp"));
}

TEST_F(LinkText, WebAddressesAndOtherHrefs) {
    EXPECT_EQ(linkText(u"http://example.jp/a.html?q=1"), CString(u"[http://example.jp/a.html?q=1]"));
    EXPECT_EQ(linkText(u"HTTPS://example.jp/"), CString(u"[HTTPS://example.jp/]"));
    EXPECT_EQ(linkText(u"ftp://example.jp/f.zip"), CString(u"[ftp://example.jp/f.zip]"));
    EXPECT_EQ(linkText(u""), CString());
    // A relative page: the title the site records, else the file name.
    EXPECT_EQ(linkText(u"sub/news.html"), CString(u"[news.html]"));
    ZynSiteMgr::setTitle(u"sub/news.html", u"News");
    EXPECT_EQ(linkText(u"sub/news.html"), CString(u"News"));
    // Without the host's text the HREF itself stands.
    ZynResources::clear();
    EXPECT_EQ(linkText(u"http://example.jp/"), CString(u"http://example.jp/"));
}

TEST_F(LinkText, FilePagesAreReadOnlyInsideTheOpenSite) {
    CDOMEngineer::install();
    PageFolder pages;
    // No site: the page is not opened; its file name stands for it.
    EXPECT_EQ(linkText(pages.url()), CString(u"[page.html]"));
    // Another site: still not opened.
    char pattern[] = "/tmp/zyn_linktext_site_XXXXXX";
    std::string elsewhere = mkdtemp(pattern);
    ASSERT_TRUE(ZynSiteMgr::openSite(CString::fromUtf8(elsewhere + "/"), u"http://example.jp/"));
    EXPECT_EQ(linkText(pages.url()), CString(u"[page.html]"));
    ZynSiteMgr::closeSite();
    fs::remove_all(elsewhere);
    // Its own site: the page's title.
    ASSERT_TRUE(ZynSiteMgr::openSite(CString::fromUtf8(pages.folder + "/"), u"http://example.jp/"));
    EXPECT_EQ(linkText(pages.url()), CString(u"My Page"));
    // A missing page of the site: the file name.
    EXPECT_EQ(linkText(CString::fromUtf8("file://" + pages.folder + "/gone.html").str()), CString(u"[gone.html]"));
    // A page whose name holds a backslash, linked by its name: its title.
    std::ofstream(pages.folder + "/my\\page.html") << "<html><head><title>Named</title></head><body>x</body></html>";
    EXPECT_EQ(linkText(CString::fromUtf8("file://" + pages.folder + "/my%5Cpage.html").str()), CString(u"Named"));
}
