// Member-file collection: the members of an open page and of the pages it names, the depth
// limit, the pages handed back to the opener, and the URL lists of site documents.
#include "links/ZynDocUtilBase.h"

#include "document/QelHTMLDocUtil.h"
#include "editing/DomUtil.h"
#include "platform/dom/DomTestUtil.h"
#include "platform/site/ZOZUtil.h"
#include "platform/site/ZynSiteDocBase.h"
#include "platform/site/ZynSiteMgr.h"
#include "platform/toolkit/Engineers.h"
#include "platform/files/FileStatus.h"
#include "platform/windows/ProcessState.h"
#include "support/OtherUser.h"
#include "support/RecordingHost.h"

#include "../platform/files/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace zyntest;

namespace {

// A host page: opening a URL reads the local file into a document of its own.
class PageHost : public RecordingHost {
public:
    // Borrowed log of the URLs opened; null for pages the test opens itself through openHome, so
    // those are not counted.
    std::vector<std::string>* opened = nullptr;
    // Page and helper are owned here, while document and domUtil are plain pointers to them that
    // the utility reads. A file that cannot be read gives an empty text, and the result is still
    // 1.
    int onOpenDocumentByUrl(const CString& url, const CString&) override {
        if (opened) opened->push_back(url.toUtf8());
        std::ifstream in(ZOZUtil::URLtoPCPath(url).toUtf8(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        page = parseDoc(text.str());
        domUtilOwned = std::make_unique<DomUtil>(page.get());
        document = page.get();
        domUtil = domUtilOwned.get();
        absUrl = url;
        return 1;
    }
    // Declared before the helper that points into it, so the helper is destroyed first.
    DocPtr page;
    std::unique_ptr<DomUtil> domUtilOwned;
};

// The utility holds a plain pointer to the host beside it. The destructor clears that pointer
// before either member goes, so the utility's own destructor sees no host.
struct OpenPage {
    PageHost host;
    CQelHTMLDocUtil util;
    OpenPage() { util.coreAdapter = &host; }
    ~OpenPage() { util.coreAdapter = nullptr; }
};

// Kept outside the opener so that a test can still read it when the opener is gone. A page leaves
// live either by being handed back or by dying with the opener: with two made and one handed back,
// live still ends at 0. Only made == handedBack shows that each page was returned.
struct OpenerLog {
    std::vector<std::string> opened;
    int made = 0;
    int handedBack = 0;
    int live = 0;
};

class TestOpener : public CZynDocOpener {
public:
    TestOpener(OpenerLog& log, std::map<std::string, CQelHTMLDocUtil*>& open) : log_(log), open_(open) {}
    // Pages never handed back are destroyed with the opener, so they leave the live count here
    // without counting as handed back.
    ~TestOpener() override { log_.live -= int(pages_.size()); }
    // The opener keeps ownership; the pointer returned is good until releaseDocUtil or the
    // opener's end. Each page has its own heap block, so growth of the vector does not move it.
    CQelHTMLDocUtil* createDocUtil(const CString&) override {
        auto page = std::make_unique<OpenPage>();
        page->host.opened = &log_.opened;
        CQelHTMLDocUtil* util = &page->util;
        pages_.push_back(std::move(page));
        ++log_.made;
        ++log_.live;
        return util;
    }
    // Matches the exact UTF-8 text of the URL. Utilities found this way are not in pages_ and
    // change no counter.
    CQelHTMLDocUtil* findDocUtil(const CString& url) override {
        auto at = open_.find(url.toUtf8());
        return at == open_.end() ? nullptr : at->second;
    }
    // A utility that this opener did not make, such as one from findDocUtil, is ignored and no
    // counter moves. For one of its own, the erase destroys the utility, so the pointer is dead
    // afterwards.
    void releaseDocUtil(CQelHTMLDocUtil* util) override {
        for (auto it = pages_.begin(); it != pages_.end(); ++it)
            if (&(*it)->util == util) {
                pages_.erase(it);
                ++log_.handedBack;
                --log_.live;
                return;
            }
    }

private:
    OpenerLog& log_;
    std::map<std::string, CQelHTMLDocUtil*>& open_;
    std::vector<std::unique_ptr<OpenPage>> pages_;
};

// Replaces the two sources the collection reads from: openers that log into one shared record, and
// site documents made from the siteDocs table, whose entries keep the order in which the test
// lists them.
class Collector : public CZynDocUtilBase {
public:
    using CZynDocUtilBase::_collectDocMember;
    OpenerLog log;
    std::map<std::string, CQelHTMLDocUtil*> alreadyOpen;
    std::map<std::string, std::vector<std::pair<int, std::string>>> siteDocs;
    bool withOpener = true;

    CZynDocOpener* createDocOpener() override { return withOpener ? new TestOpener(log, alreadyOpen) : nullptr; }
    // A path that is not in the table gives null, so only the paths a test lists have URLs to
    // follow. A new document is built on each call.
    CZynSiteDocBase* openSiteDoc(const CString& path) override {
        auto at = siteDocs.find(path.toUtf8());
        if (at == siteDocs.end()) return nullptr;
        auto* doc = new CZynSiteDocBase(path);
        for (const auto& [kind, url] : at->second) doc->addURL(kind, CString::fromUtf8(url));
        return doc;
    }
    // Reduces each member to its last path part, in collection order. Without a slash, npos + 1
    // wraps to 0 and the whole string stays, as with "x.js".
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (int i = 0; i < members.GetSize(); ++i) {
            std::string m = members[i].toUtf8();
            out.push_back(m.substr(m.find_last_of('/') + 1));
        }
        return out;
    }
};

// The open site and the engineers are process-wide, so the state is reset on both sides of each
// test. The site covers the temporary folder, which makes the pages written there eligible for
// opening.
class Members : public ::testing::Test {
protected:
    void SetUp() override {
        ZynProcessState::resetAll();
        CZynAppEngineer::install();
        ASSERT_TRUE(ZynSiteMgr::openSite(folder.path(), u"http://example.jp/"));
    }
    void TearDown() override { ZynProcessState::resetAll(); }
    std::string page(const char* name, const std::string& body) {
        folder.write(name, "<html><head><title>t</title></head><body>" + body + "</body></html>");
        return folder.native(name);
    }
    // The utility of the page at the path, opened as the host would.
    std::unique_ptr<OpenPage> openHome(const std::string& path) {
        // The host's opened log stays null, so opening the starting page does not appear in the
        // collector's log.
        auto home = std::make_unique<OpenPage>();
        home->host.onOpenDocumentByUrl(ZOZUtil::PCPathtoURL(CString::fromUtf8(path)), CString());
        return home;
    }
    TempFolder folder;
};

}  // namespace

TEST_F(Members, LinkedPagesAreVisitedOnceAndHandedBack) {
    folder.write("a.gif", "GIF89a");
    folder.write("b.gif", "GIF89a");
    const std::string home = page("home.html", "<img src=\"a.gif\"><a href=\"home.html\">me</a>"
                                               "<a href=\"next.html\">n</a><a href=\"http://example.com/x.html\">x</a>");
    page("next.html", "<img src=\"b.gif\"><a href=\"home.html\">back</a>");
    auto open = openHome(home);
    Collector c;
    EXPECT_EQ(c._collectDocMember(&open->util, 0, true, true), 0);
    // Each page comes before its own images, and a linked page follows with its images: home.html,
    // a.gif, then next.html, b.gif. The links back to home.html add nothing.
    EXPECT_EQ(c.names(), (std::vector<std::string>{"home.html", "a.gif", "next.html", "b.gif"}));
    // Only next.html was opened: the page itself was a member before its links were
    // followed, and a network URL is never opened.
    ASSERT_EQ(c.log.opened.size(), 1u);
    EXPECT_NE(c.log.opened[0].find("next.html"), std::string::npos);
    // This is the check that pages were handed back; live would also reach 0 if the opener's
    // destructor had dropped them.
    EXPECT_EQ(c.log.made, c.log.handedBack);
    EXPECT_EQ(c.log.live, 0);
}

// n.gif is named twice, by the image's src and by the mouseout script, and must still be listed
// once.
TEST_F(Members, RolloverImagesAreMembersOnce) {
    folder.write("n.gif", "GIF89a");
    folder.write("o.gif", "GIF89a");
    const std::string home =
        page("home.html", "<a href=\"#\" onmouseover=\"zynRoSwap('ro', 'o.gif');\" onmouseout=\"zynRoSwap('ro', 'n.gif');\">"
                          "<img src=\"n.gif\" name=\"ro\"></a>");
    auto open = openHome(home);
    Collector c;
    c._collectDocMember(&open->util, 0, true, false);
    EXPECT_EQ(c.names(), (std::vector<std::string>{"home.html", "n.gif", "o.gif"}));
}

// A page a site of the site manager does not hold is not opened for its members.
TEST_F(Members, PagesOutsideTheOpenSiteAreNotOpened) {
    // A second temporary folder lies outside the one that SetUp opened as a site.
    TempFolder elsewhere;
    elsewhere.write("far.html", "<html><body><img src=\"x.gif\"></body></html>");
    const std::string home = page("home.html", "<a href=\"" + ZOZUtil::PCPathtoURL(elsewhere / "far.html").toUtf8() + "\">f</a>");
    auto open = openHome(home);
    Collector c;
    c._collectDocMember(&open->util, 0, true, true);
    EXPECT_TRUE(c.log.opened.empty());
    // The counts are compared with each other and not with 0, so making a utility and returning it
    // unopened is allowed.
    EXPECT_EQ(c.log.made, c.log.handedBack);
}

// Each page frames the next one, f0 to f12, so a page is reached only through the one before it.
// The default limit lets ten pages contribute their image, f0.gif to f9.gif, and the deeper ones
// are cut off.
TEST_F(Members, FramePagesStopAtTheDepthLimit) {
    for (int i = 0; i <= 12; ++i) {
        const std::string img = "f" + std::to_string(i) + ".gif";
        folder.write(img.c_str(), "GIF89a");
        page(("f" + std::to_string(i) + ".html").c_str(),
             "<img src=\"" + img + "\"><iframe src=\"f" + std::to_string(i + 1) + ".html\"></iframe>");
    }
    auto open = openHome(folder.native("f0.html"));
    Collector c;
    c._collectDocMember(&open->util, 0, false, false);
    int images = 0;
    for (const std::string& name : c.names()) images += name.find(".gif") != std::string::npos;
    EXPECT_EQ(images, 10);
    EXPECT_EQ(c.log.live, 0);

    Collector limited;
    // Depth 0 already meets a limit of 0, so the call returns -1 before even the starting page
    // becomes a member.
    limited.depthLimit = 0;
    EXPECT_EQ(limited._collectDocMember(&open->util, 0, true, true), -1);
    EXPECT_EQ(limited.members.GetSize(), 0);
}

TEST_F(Members, OpenDocumentsAreReadAndLeftOpen) {
    folder.write("c.gif", "GIF89a");
    const std::string home = page("home.html", "<a href=\"open.html\">o</a>");
    const std::string other = page("open.html", "<img src=\"c.gif\">");
    auto open = openHome(home);
    auto already = openHome(other);
    Collector c;
    // The key has to be the page's URL in the form PCPathtoURL gives, because findDocUtil compares
    // exact text.
    c.alreadyOpen[ZOZUtil::PCPathtoURL(CString::fromUtf8(other)).toUtf8()] = &already->util;
    c._collectDocMember(&open->util, 0, true, true);
    EXPECT_TRUE(c.log.opened.empty());
    EXPECT_EQ(c.log.made, 0);
    EXPECT_TRUE(c.isMember(CString::fromUtf8(folder.native("c.gif"))));
    // The document found open belongs to the test, and the collection must not have closed it.
    EXPECT_NE(already->host.document, nullptr);
}

// Of the folder only the direct files count, so deep.gif is left out. Of the two
// URL_MEMBER_IF_KIND entries doc.docx is taken and .htaccess is not, and the unknown kind 99 adds
// nothing.
TEST_F(Members, SiteDocumentKinds) {
    folder.write("dir/one.gif", "GIF89a");
    folder.write("dir/two.css", "p{}");
    folder.write("dir/sub/deep.gif", "GIF89a");
    folder.write("doc.docx", "x");
    folder.write(".htaccess", "x");
    folder.write("list.html", "x");
    folder.write("more.html", "x");
    Collector c;
    c.siteDocs[folder.native("list.html")] = {
        {CZynSiteDocBase::URL_FOLDER, folder.native("dir")},
        {CZynSiteDocBase::URL_MEMBER_IF_KIND, folder.native(".htaccess")},
        {CZynSiteDocBase::URL_MEMBER_IF_KIND, folder.native("doc.docx")},
        {CZynSiteDocBase::URL_MEMBER, "http://example.jp/m.png"},
        {CZynSiteDocBase::URL_PAGE, folder.native("more.html")},
        {99, "ignored.gif"},
    };
    // A page entry is itself looked up as a site document, so this list is followed in turn; its
    // URL is kept as written, without a folder.
    c.siteDocs[folder.native("more.html")] = {{CZynSiteDocBase::URL_MEMBER_OTHER, "x.js"}};
    CStringList urls;
    urls.AddTail(CString::fromUtf8(folder.native("list.html")));
    EXPECT_EQ(c.CollectDocMember2(urls, 0), 0);
    EXPECT_EQ(c.names(), (std::vector<std::string>{"list.html", "one.gif", "two.css", "doc.docx", "m.png",
                                                   "more.html", "x.js"}));
    EXPECT_EQ(c.log.opened.size(), 0u);

    Collector empty;
    EXPECT_EQ(empty.CollectDocMember2(CStringList(), 0), 0);
    EXPECT_EQ(empty.members.GetSize(), 0);
    empty.depthLimit = 3;
    // Depth 3 has reached the limit of 3 and is refused, while depth 0 below passes the same
    // limit.
    EXPECT_EQ(empty.CollectDocMember2(urls, 3), -1);
    // Without an opener the call still returns 0 but collects nothing, not even list.html.
    empty.withOpener = false;
    EXPECT_EQ(empty.CollectDocMember2(urls, 0), 0);
    EXPECT_EQ(empty.members.GetSize(), 0);
}

// A site document's folder gives all its files, hidden ones, links to files and names that are
// not UTF-8 (their bytes kept), in name order, not its subfolders; a folder that cannot be
// read is noted for the caller, and the rest is collected.
TEST_F(Members, SiteDocumentFolderListsEveryFileAndNotesAnUnreadOne) {
    folder.write("dir/.hidden.gif", "GIF89a");
    folder.write("dir/one.gif", "GIF89a");
    // The bytes FF and FE never occur in valid UTF-8, so the name survives only if its raw bytes
    // are carried through.
    folder.write("dir/z\xff\xfe.gif", "GIF89a");
    folder.write("dir/sub/deep.gif", "GIF89a");
    std::filesystem::create_symlink("one.gif", folder.native("dir/link.gif"));
    folder.write("locked/inner.gif", "GIF89a");
    folder.write("list.html", "x");
    const std::string top = folder.native("");
    // The collection runs while the locked folder is refused, and its outcome comes back as one
    // text. An empty result means the refusal could not be arranged, and the test is skipped.
    const auto text = textWithFolderRefused(top, top + "locked", [&] {
        Collector c;
        c.siteDocs[folder.native("list.html")] = {
            {CZynSiteDocBase::URL_FOLDER, folder.native("dir")},
            {CZynSiteDocBase::URL_FOLDER, folder.native("locked")},
            {CZynSiteDocBase::URL_MEMBER, folder.native("list.html")},
        };
        CStringList urls;
        urls.AddTail(CString::fromUtf8(folder.native("list.html")));
        c.CollectDocMember2(urls, 0);
        std::string out;
        // Members are turned back into native paths, which restores the raw bytes of the odd name,
        // and the temporary prefix is cut off.
        for (int i = 0; i < c.members.GetSize(); ++i) out += zynNativePath(c.members[i].GetString()).substr(top.size()) + "\n";
        for (const ZynWalkFailure& failure : c.unreadFolders)
            out += "! " + failure.path.substr(top.size()) + " " + std::to_string(failure.error) + "\n";
        return out;
    });
    if (!text) GTEST_SKIP() << "needs a user who is not root";
    // The dot sorts before the letters, so .hidden.gif leads. The list.html entry in its own list
    // adds no second line, and the refused folder is reported with its error number after the
    // members.
    EXPECT_EQ(*text, "list.html\ndir/.hidden.gif\ndir/link.gif\ndir/one.gif\ndir/z\xff\xfe.gif\n! locked " +
                         std::to_string(EACCES) + "\n");
}

TEST(SiteDoc, ReadsAndChangesItsUrls) {
    CZynSiteDocBase doc(u"/s/list.html");
    doc.addURL(1, u"/s/a.gif");
    doc.addURL(3, u"/s/b.html");
    // The first argument must name this document; with another path the URL stays as it is and the
    // result is false.
    EXPECT_TRUE(doc.ChangeURL(u"/s/list.html", u"/s/a.gif", u"/s/c.gif"));
    EXPECT_FALSE(doc.ChangeURL(u"/s/other.html", u"/s/b.html", u"/s/d.html"));
    char16_t buffer[16];
    EXPECT_EQ(doc.GetNextURL(buffer, 16), 1);
    EXPECT_EQ(CString(buffer), CString(u"/s/c.gif"));
    // Room for 5 holds four characters and the terminator, so "/s/b.html" is cut to "/s/b". The
    // cut entry still counts as read: the next call finds the end and returns 0.
    EXPECT_EQ(doc.GetNextURL(buffer, 5), 3);
    EXPECT_EQ(CString(buffer), CString(u"/s/b"));
    EXPECT_EQ(doc.GetNextURL(buffer, 16), 0);
    EXPECT_EQ(doc.GetNextURL(nullptr, 16), 0);
}
