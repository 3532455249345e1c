// CZynFileInsert over style data, style sheets, event handlers and whole markup files:
// which URLs are converted, which keep their text, and what an inserted file brings along.
#include "insertion/ZynFileInsert.h"

#include "platform/common/VykCommon.h"
#include "platform/dom/DomTestUtil.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/files/TempFolder.h"
#include "platform/site/FileProperty.h"
#include "platform/site/SiteIF.h"
#include "platform/site/UrlManSiteAdapter.h"
#include "platform/site/ZOZUtil.h"
#include "platform/toolkit/Engineers.h"
#include "platform/toolkit/ZynHttp.h"
#include "platform/windows/ProcessState.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace zyntest;

namespace {

// Its folder is dir/, one level below the server's root; relative URLs in handlers and style data
// resolve there.
const CString kSrc(u"http://h.example/dir/x.html");

// Keeps the test's files, the cache and the inserted pages in one temporary folder. Here every
// fetch fails after being recorded, so a test can tell whether a picture was asked for while the
// markup keeps its remote address.
class FileInsertMarkup : public ::testing::Test {
protected:
    void SetUp() override {
        ZynProcessState::resetAll();
        COptionEngineer::install();
        CDOMEngineer::install();
        CZynHttp::setCacheFolder(dir / "cache");
        CZynHttp::setFetcher([this](const CString& url, const CZynHttp::Limits&, bool, CZynHttp::Response& r) {
            fetched.push_back(url.toUtf8());
            r.error = u"offline";
            return false;
        });
    }
    // Puts back the process-wide state, which includes what a test itself uninstalled or
    // registered, before the next one begins.
    void TearDown() override { ZynProcessState::resetAll(); }

    // The document is passed in because several tests compare more than one. The element must
    // exist, since the result of nth is dereferenced unchecked.
    std::string attr(const DocPtr& doc, int id, const char16_t* name, int n = 0) {
        return CString(nth(doc.get(), id, n)->getAttribute(name)).toUtf8();
    }
    // The file address of a name in the temporary folder; the file need not exist.
    std::string url(const char* name) { return ZOZUtil::PCPathtoURL(dir / name).toUtf8(); }

    TempFolder dir;
    std::vector<std::string> fetched;
    CZynUrlManSiteAdapter adapter;
    CZynFileInsert insert{adapter, nullptr};
};

}  // namespace

TEST_F(FileInsertMarkup, EventHandlersFromTheFirstScriptOnUnlessThePageHasTheLibrary) {
    // Three handlers around one script: a.html before it, b.html and c.html after it. The links'
    // own "#" never converts, so it adds nothing to the counts.
    const std::string body =
        "<a href=\"#\" onclick=\"zynOpen('a.html')\">1</a><script>var x;</script>"
        "<a href=\"#\" onclick=\"zynOpen('b.html'); return false\">2</a>"
        "<p onmouseover=\"zynOpen('http://other.example/c.html')\">p</p>";
    DocPtr plain = parseDoc("<html><body>" + body + "</body></html>");
    // The first link stands before the SCRIPT and is passed over. The count of 2 is b.html, which
    // changes, and the absolute c.html, which is counted although its text stays the same.
    EXPECT_EQ(insert.convertEventUrls(kSrc, plain.get(), nullptr, true, nullptr), 2);
    EXPECT_EQ(attr(plain, EID_A, u"onclick", 0), "zynOpen('a.html')");
    EXPECT_EQ(attr(plain, EID_A, u"onclick", 1), "zynOpen('http://h.example/dir/b.html'); return false");
    EXPECT_EQ(attr(plain, EID_P, u"onmouseover"), "zynOpen('http://other.example/c.html')");  // counted, as it was

    // With the library's own script every handler is its business.
    DocPtr library = parseDoc("<html><head><script id=\"ZYN_RO\">x()</script></head><body>" + body + "</body></html>");
    // This time a script stands in the HEAD, ahead of all three handlers, and a.html is converted
    // with the others: 3.
    EXPECT_EQ(insert.convertEventUrls(kSrc, library.get(), nullptr, true, nullptr), 3);
    EXPECT_EQ(attr(library, EID_A, u"onclick", 0), "zynOpen('http://h.example/dir/a.html')");

    // Through the document conversion the found URLs add to the count.
    DocPtr again = parseDoc("<html><body>" + body + "</body></html>");
    EXPECT_EQ(insert.convertPath(true, again.get(), nullptr, kSrc, nullptr, false, true, false), 2);
    // With the event flag off the handlers are not looked at. They still hold two URLs that would
    // count, so 0 comes from the flag and not from the pass before.
    EXPECT_EQ(insert.convertPath(true, again.get(), nullptr, kSrc, nullptr, false, false, false), 0);
}

TEST_F(FileInsertMarkup, StyleDataOfTheDocument) {
    DocPtr doc = parseDoc(
        "<html><head><style>p { background: url(img/a.gif) }</style>"
        "<link rel=\"stylesheet\" href=\"s.css\"></head>"
        "<body><p style=\"background: url('b.gif')\">x</p><div style=\"background: url(HTTP://H.example/dir/c.gif)\">"
        "</div></body></html>");
    // The two are img/a.gif in the STYLE element and b.gif in the paragraph's attribute. The third
    // reference differs from its converted form only in the case of scheme and host and is not
    // counted.
    EXPECT_EQ(insert.convertCssPath(doc.get(), kSrc, true), 2);
    // The result is checked in the document's source text, so the conversion has to reach that
    // text and not just the parsed attributes.
    const std::string source = CString(doc->getSource()).toUtf8();
    EXPECT_NE(source.find("url(http://h.example/dir/img/a.gif)"), std::string::npos) << source;
    EXPECT_NE(source.find("http://h.example/dir/b.gif"), std::string::npos) << source;
    // A URL that converts to its own text in another case keeps its text.
    EXPECT_NE(source.find("url(HTTP://H.example/dir/c.gif)"), std::string::npos) << source;
    // The LINK is left to the linked style sheets' conversion.
    EXPECT_EQ(attr(doc, EID_LINK, u"href"), "s.css");
    EXPECT_EQ(insert.convertCssPath(nullptr, kSrc, true), 0);
}

TEST_F(FileInsertMarkup, OneStyleSheetForADestination) {
    // From css/ the reference means img/x.gif at the top of the temporary folder. No picture is
    // needed there, as the test looks only at the text that is written.
    dir.write("css/a.css", "p { background: url(../img/x.gif) }\n");
    const CString sheet = dir / "css/a.css";
    // For a destination that is no page the references keep pointing where they did.
    EXPECT_EQ(insert.convertCssEx(sheet, dir / "other/b.css", false), 1);
    EXPECT_NE(dir.read("css/a.css").find("img/x.gif"), std::string::npos) << dir.read("css/a.css");
    EXPECT_EQ(dir.read("css/a.css").find("file:"), std::string::npos) << dir.read("css/a.css");
    // For a page the references are written as the page reads them.
    EXPECT_EQ(insert.convertCssEx(sheet, dir / "pages/deep/p.html", false), 1);
    EXPECT_NE(dir.read("css/a.css").find(url("pages/img/x.gif")), std::string::npos) << dir.read("css/a.css");
}

TEST_F(FileInsertMarkup, MarkupFilesWholeOrBodyConvertedOrNot) {
    const CString page = dir.write("src/page.html",
                                   "<html><head><title>T</title></head><body><img src=\"a.gif\">"
                                   "<p style=\"background: url(b.gif)\">x</p>"
                                   "<img src=\"http://r.example/c.gif\"></body></html>");
    FileProperty file(nullptr, ZOZUtil::PCPathtoURL(page));
    CString out;
    // The third argument asks for the file as it stands: the HEAD with its title is included and
    // relative URLs keep their text.
    ASSERT_EQ(insert.ml_get_file(&file, out, true, false), 1);
    EXPECT_NE(out.Find(u"<title>T</title>"), -1) << out.toUtf8();
    EXPECT_NE(out.Find(u"src=\"a.gif\""), -1) << out.toUtf8();
    EXPECT_NE(out.Find(u"url(b.gif)"), -1) << out.toUtf8();

    // Emptied so that a title left over from the whole-file read cannot be mistaken for this
    // call's output.
    out.Empty();
    // Yields the body's content with URLs converted, in SRC and in style data alike, to addresses
    // in the source file's own folder, because the receiving page may lie anywhere.
    ASSERT_EQ(insert.ml_insert_file(&file, out, false), 1);
    EXPECT_EQ(out.Find(u"<title>"), -1) << out.toUtf8();
    EXPECT_NE(out.Find(CString::fromUtf8("src=\"" + url("src/a.gif") + "\"")), -1) << out.toUtf8();
    EXPECT_NE(out.Find(CString::fromUtf8(url("src/b.gif"))), -1) << out.toUtf8();
    // The remote picture was asked for; unfetched, it keeps its address.
    EXPECT_EQ(fetched, std::vector<std::string>{"http://r.example/c.gif"});
    EXPECT_NE(out.Find(u"http://r.example/c.gif"), -1) << out.toUtf8();

    // Nothing to read: nothing done.
    FileProperty missing(nullptr, ZOZUtil::PCPathtoURL(dir / "src/none.html"));
    out = u"kept";
    // On failure the output is not touched, so a caller's text survives; the marker set above
    // proves it here and again below.
    EXPECT_EQ(insert.ml_insert_file(&missing, out, false), 0);
    EXPECT_EQ(out.toUtf8(), "kept");
    EXPECT_EQ(insert.ml_insert_file(nullptr, out, false), 0);
    // The markup has to be parsed, so without a DOM engineer even a file that exists gives 0. The
    // fixture's SetUp installs it again for the next test.
    CDOMEngineer::uninstall();
    EXPECT_EQ(insert.ml_get_file(&file, out, false, false), 0);
    EXPECT_EQ(out.toUtf8(), "kept");
}

TEST_F(FileInsertMarkup, TheProductsOwnPagesAreNotFetchedFrom) {
    const std::string markup = "<html><body><img src=\"http://r.example/c.gif\"></body></html>";
    // The rule holds for the folder registered under either number, so each is tried alone.
    for (int folder : {69, 70}) {
        SCOPED_TRACE(folder);
        ZynProcessState::resetAll();
        // Run again in each round because the reset also takes away the engineers, the cache
        // folder and the fetcher. The product folder has to be registered after it, since SetUp
        // begins with a reset of its own.
        SetUp();
        CVykCommon::setProductFolder(folder, dir / "product/parts/");
        FileProperty own(nullptr, dir.write("product/parts/p.html", markup));
        CString out;
        ASSERT_EQ(insert.ml_insert_file(&own, out, false), 1);
        // The same remote picture in an ordinary file causes a request, as
        // MarkupFilesWholeOrBodyConvertedOrNot shows; here the insertion succeeds without one.
        EXPECT_TRUE(fetched.empty());
    }
}

TEST_F(FileInsertMarkup, SiteMenuTableFile) {
    // Lies one folder above the table file. The menu folder has no page.html, so a link resolved
    // there would lead nowhere.
    dir.write("site/page.html", "<html><body>p</body></html>");
    const CString table = dir.write(
        "site/menu/table.html",
        "<html><head><title>Menu</title></head><body><table id=\"zynsitemenutable\"><tr><td>"
        "<a href=\"page.html\">p</a></td></tr></table><table id=\"zynsitemenutable\"></table></body></html>");
    FileProperty file(nullptr, ZOZUtil::PCPathtoURL(table));
    CString out;
    // The last argument treats the file as a site menu table: the document's title is added to the
    // first table's id, giving "zynsitemenutable:Menu", and links are resolved one level up.
    ASSERT_EQ(insert.ml_get_file(&file, out, false, true), 1);
    EXPECT_NE(out.Find(u"id=\"zynsitemenutable:Menu\""), -1) << out.toUtf8();
    EXPECT_NE(out.Find(u"id=\"zynsitemenutable\""), -1) << out.toUtf8();  // the second table is not the menu's
    // Its links are written for the pages one folder up.
    EXPECT_NE(out.Find(CString::fromUtf8("href=\"" + url("site/page.html") + "\"")), -1) << out.toUtf8();
}

TEST_F(FileInsertMarkup, LinkedFilesCopiedToTheDestinationOnlyWebResources) {
    // Three linked files, one for each outcome: a picture that is copied, a text file that is no
    // web resource, and a picture that is refused because its folder's name starts with a dot.
    dir.write("outside/img/a.gif", "GIF89a");
    dir.write("outside/notes.txt", "private");
    dir.write("outside/.hidden/b.gif", "GIF89a");
    const CString page = dir.write(
        "outside/page.html",
        "<html><body><img src=\"img/a.gif\"><a href=\"notes.txt\">n</a><img src=\".hidden/b.gif\"></body></html>");
    // The destination folder is created beforehand; new.html itself is not, as only its address is
    // used.
    std::filesystem::create_directories(dir.native("site/pages"));
    SiteIF* site = new SiteIF(dir / "site/", u"http://example.jp/");
    // The test keeps its own reference to the site until the release at the end. The inner block
    // makes sure that inSite, which was given the pointer, is destroyed before that.
    site->addRef();
    {
        CZynFileInsert inSite(adapter, site);
        FileProperty file(nullptr, ZOZUtil::PCPathtoURL(page));
        CString out;
        ASSERT_EQ(inSite.ml_insert_file_ex(&file, out, false, ZOZUtil::PCPathtoURL(dir / "site/pages/new.html")), 1);
        // The copy lands directly beside the new page: the img/ folder of the source is dropped,
        // and SRC is rewritten to match.
        EXPECT_TRUE(std::filesystem::exists(dir.native("site/pages/a.gif")));
        EXPECT_FALSE(std::filesystem::exists(dir.native("site/pages/notes.txt")));
        EXPECT_FALSE(std::filesystem::exists(dir.native("site/pages/b.gif")));
        EXPECT_NE(out.Find(CString::fromUtf8("src=\"" + url("site/pages/a.gif") + "\"")), -1) << out.toUtf8();
        // A link whose file was not copied keeps working by pointing at the original in full.
        EXPECT_NE(out.Find(CString::fromUtf8(url("outside/notes.txt"))), -1) << out.toUtf8();
    }
    site->release();
}
