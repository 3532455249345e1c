// Link finders and link checks: file: links, links leaving a root, external links checked by
// their servers (a local server here; no test waits on the outside network) and broken links
// of every kind, with the table of broken URLs shared by the pages of a run.
#include "links/LinkCheckers.h"
#include "links/LinkFinders.h"
#include "platform/css/CCSSBaseEngineer.h"
#include "platform/css/CCSSDataManager.h"
#include "platform/dom/DomTestUtil.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/files/TempFolder.h"
#include "platform/site/UrlManSiteAdapter.h"
#include "platform/site/ZOZUtil.h"
#include "platform/toolkit/Engineers.h"
#include "platform/toolkit/ExtenUrlChecker.h"
#include "platform/toolkit/UrlEngineer.h"

#include "support/LocalHttpServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <utility>
#include <string>
#include <vector>

using namespace zyntest;

namespace {

// Uses the same path-to-URL conversion that gives the pages their own addresses, so an expected
// text matches wherever the temporary folder lies.
std::string fileUrl(const TempFolder& dir, const char* name) { return ZOZUtil::PCPathtoURL(dir / name).toUtf8(); }

// Lists the records in their own order and as the link was written, so a comparison checks order
// as well as content. A URL with several places in one record shows up once.
std::vector<std::string> written(const CUrlManipulator& m) {
    std::vector<std::string> out;
    for (CUrlRec* r : m.getUrlRecs()) out.push_back(r->getWrittenText().toUtf8());
    return out;
}

using Texts = std::vector<std::string>;

// Requests end quickly in tests.
void shortTimeouts(int ms = 300) { CUrlEngineer::install().setRequestTimeoutMs(ms); }

}  // namespace

// Each scan builds a page, runs a fresh finder over it and returns the number of records with the
// kinds of their places, so one comparison covers both the choice of links and the merging of
// equal URLs.
TEST(FileUrlFinder, KeepsOnlyLinksWrittenWithTheFileScheme) {
    TempFolder dir;
    dir.write("site/a.gif", "GIF");
    const std::string a = fileUrl(dir, "site/a.gif");
    CCSSBaseEngineer::getInstance(true);
    CZynUrlManSiteAdapter adapter;
    const auto scan = [&](const std::string& style, const std::string& body) {
        const std::string page = "<html><head><style>" + style + "</style></head><body>" + body + "</body></html>";
        dir.write("site/page.html", page);
        DocPtr doc = parseDoc(page);
        auto m = std::make_unique<CFileUrlUrlManipulator>(adapter, ZOZUtil::PCPathtoURL(dir / "site/page.html"),
                                                          CString(), nullptr, doc.get(), false);
        m->enumUrls(nullptr, m->getSrcPath(), nullptr);
        std::vector<int> kinds;
        for (CUrlRec* r : m->getUrlRecs()) {
            // Records must be of the finder's own class, which the checks on count and kind would
            // not show.
            EXPECT_NE(dynamic_cast<CFileUrlUrlRec*>(r), nullptr);
            // Kinds are gathered record by record, place by place, so the first expectation below
            // also fixes that markup places come before the style sheet's.
            for (CNodeRec* n : r->nodeRecs) kinds.push_back(n->kind);
        }
        return std::make_pair(m->getUrlRecs().GetSize(), kinds);
    };
    // The same file URL on two IMGs and in the style sheet: one record, tested once.
    EXPECT_EQ(scan("p { background: url(" + a + ") }", "<img src=\"" + a + "\"><p><img src=\"" + a + "\"></p>"),
              std::make_pair(1, std::vector<int>{NODE_ATTRIBUTE, NODE_ATTRIBUTE, NODE_CSS_FIRST}));
    // The same file written relative, in the markup or the style sheet: none.
    EXPECT_EQ(scan("p { background: url(a.gif) }", "<img src=\"a.gif\">"), std::make_pair(0, std::vector<int>{}));
    // A style sheet linked with a file: URL: its LINK and its place in the second set.
    dir.write("site/s.css", "p { color: red }");
    // The one record has two places, the HREF attribute and an entry in the second set of style
    // sheet places, so the count stays 1 while two kinds come back.
    EXPECT_EQ(scan("", "<link rel=\"stylesheet\" href=\"" + fileUrl(dir, "site/s.css") + "\">"),
              std::make_pair(1, std::vector<int>{NODE_ATTRIBUTE, NODE_CSS_SECOND}));
}

// The page lies in site/p/ and the root is site/. From there in.html stays inside as
// site/p/in.html, while ../../out.html climbs past site/ to a file beside it and is kept. The http
// link and the bare fragment are no local files outside the root, so they are left out.
TEST(ExtSiteFinder, KeepsLocalLinksThatLeaveTheRoot) {
    TempFolder dir;
    DocPtr doc = parseDoc("<html><body><a href=\"in.html\">i</a><a href=\"../../out.html\">o</a>"
                          "<a href=\"http://example.com/r.html\">r</a><a href=\"#top\">t</a></body></html>");
    CZynUrlManSiteAdapter adapter;
    CExtSiteUrlManipulator m(dir / "site/", adapter, ZOZUtil::PCPathtoURL(dir / "site/p/page.html"), CString(),
                             nullptr, doc.get(), false);
    m.enumNodeUrls(nullptr, nullptr);
    EXPECT_EQ(written(m), (Texts{"../../out.html"}));
    EXPECT_NE(dynamic_cast<CExtSiteUrlRec*>(m.getUrlRecs()[0]), nullptr);
}

// An entry is the URL together with the flag given to Add. Add returns true when it stores a new
// entry and false for one already held, without growing the table.
TEST(BrokenLinkTable, UniqueAddsAndLookUps) {
    CBrokenLinkTable table;
    EXPECT_FALSE(table.exists(u"http://h/a"));
    EXPECT_TRUE(table.Add(u"http://h/a", true));
    EXPECT_TRUE(table.exists(u"HTTP://H/a"));  // scheme and host without case
    // The path keeps its letter case, so /A is a different address from /a.
    EXPECT_FALSE(table.exists(u"http://h/A"));
    EXPECT_FALSE(table.Add(u"http://h/a", true));
    EXPECT_EQ(table.urls.GetSize(), 1);
    // The same URL with the other flag is an entry of its own, which takes the count from 1 to 2.
    EXPECT_TRUE(table.Add(u"http://h/a", false));
    EXPECT_EQ(table.urls.GetSize(), 2);
}

// The http, https and ftp links are kept; the mailto link and the relative one are passed over.
// The hosts end in .invalid, a reserved domain that does not resolve, so the result cannot depend
// on an answer.
TEST(ExternChecker, WithoutCheckingEveryExternalLinkIsKept) {
    DocPtr doc = parseDoc("<html><body><a href=\"http://example.invalid/a\">a</a>"
                          "<a href=\"https://example.invalid/b\">b</a><a href=\"ftp://example.invalid/c\">c</a>"
                          "<a href=\"mailto:x@example.invalid\">m</a><a href=\"local.html\">l</a></body></html>");
    CZynUrlManSiteAdapter adapter;
    CBrokenLinkTable table;
    // The sixth argument is the switch for checking, off here and on in
    // BrokenUrlIsAskedOncePerRun. The table is handed over all the same and must stay empty.
    CExternUrlManipulator m(adapter, u"/site/page.html", CString(), nullptr, doc.get(), false, &table, false);
    m.enumNodeUrls(nullptr, nullptr);
    EXPECT_EQ(written(m), (Texts{"http://example.invalid/a", "https://example.invalid/b", "ftp://example.invalid/c"}));
    EXPECT_EQ(table.urls.GetSize(), 0);
}

// Runs getLinkStatus against the cases in turn. A followed redirect reports the status of its
// goal, while a refused redirect, a silent server and a scheme that is not asked give -1, which
// isLinkError counts as broken.
TEST(ExternChecker, HeaderStatusesRedirectsAndTimeOut) {
    LocalHttpServer server;
    ASSERT_TRUE(server.running());
    // Must come before the loop: the silent server sends nothing, so it is the timeout that ends
    // that request.
    shortTimeouts();
    struct Case {
        const char* name;
        std::string url;
        int status;  // -1: no answer
    } cases[] = {
        {"ok", server.url("/ok"), 200},
        {"missing", server.url("/gone"), 404},
        {"server error", server.url("/error"), 500},
        {"redirect followed", server.url("/moved"), 200},
        {"redirect to another scheme refused", server.url("/toftp"), -1},
        {"no answer", server.silentUrl(), -1},
        {"scheme never asked", "file:///etc/passwd", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto started = std::chrono::steady_clock::now();
        EXPECT_EQ(CExternUrlRec::getLinkStatus(CString::fromUtf8(c.url), 60000), c.status);
        // Bounds the wait for each case; a 300 ms request timeout fits well within five seconds.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    }
    EXPECT_TRUE(CExtenUrlChecker::isLinkError(-1));
    EXPECT_TRUE(CExtenUrlChecker::isLinkError(404));
    EXPECT_FALSE(CExtenUrlChecker::isLinkError(302));
}

// Two pages share one table. Both link twice to /gone and once to /ok: the first page asks for
// both addresses, the second finds /gone in the table and asks just for /ok.
TEST(ExternChecker, BrokenUrlIsAskedOncePerRun) {
    LocalHttpServer server;
    ASSERT_TRUE(server.running());
    shortTimeouts();
    const std::string page = "<html><body><a href=\"" + server.url("/gone") + "\">g</a><a href=\"" +
                             server.url("/ok") + "\">o</a><a href=\"" + server.url("/gone") + "\">again</a></body></html>";
    CZynUrlManSiteAdapter adapter;
    CBrokenLinkTable table;
    // The stop flag is raised before the first page; the check after the construction in the loop
    // shows that a checking finder starts with it lowered.
    CUrlEngineer::getInstance()->setStopRequired(true);
    for (int pageNo = 0; pageNo < 2; ++pageNo) {
        SCOPED_TRACE(pageNo);
        DocPtr doc = parseDoc(page);
        CExternUrlManipulator m(adapter, u"/site/page.html", CString(), nullptr, doc.get(), true, &table, false);
        EXPECT_FALSE(CUrlEngineer::getInstance()->isStopRequired());
        m.enumNodeUrls(nullptr, nullptr);
        // An ASSERT, since the next line reads record 0.
        ASSERT_EQ(written(m), (Texts{server.url("/gone")}));
        // Both links to /gone are places of the one record.
        EXPECT_EQ(m.getUrlRecs()[0]->nodeRecs.GetSize(), 2);
    }
    // Four places on two pages point at /gone, yet the server sees a single request.
    EXPECT_EQ(server.requests("/gone"), 1);
    EXPECT_EQ(server.requests("/ok"), 2);  // good URLs are not remembered
    EXPECT_EQ(table.urls.GetSize(), 1);
}

// A usemap value that names a MAP of the same page is not reported, whatever the letter case of
// the attribute. The picture a.gif is reported in every variant, which shows that the element
// itself is still examined.
TEST(ExternChecker, ImageMapsOfThePageAreNoLinks) {
    CZynUrlManSiteAdapter adapter;
    for (const char* attr : {"usemap", "USEMAP"}) {
        SCOPED_TRACE(attr);
        DocPtr withMap = parseDoc(std::string("<html><body><img ") + attr +
                                  "=\"#nav\" src=\"a.gif\"><map name=\"nav\"></map></body></html>");
        CBrokenLinkUrlManipulator m(adapter, u"/site/page.html", CString(), nullptr, withMap.get(), nullptr, 0);
        m.enumNodeUrls(nullptr, nullptr);
        EXPECT_EQ(written(m), (Texts{"a.gif"}));
    }
    // The map now has another name, so #nav leads nowhere and is listed, before a.gif because
    // usemap is written before src.
    DocPtr noMap = parseDoc("<html><body><img usemap=\"#nav\" src=\"a.gif\"><map name=\"other\"></map></body></html>");
    CBrokenLinkUrlManipulator m(adapter, u"/site/page.html", CString(), nullptr, noMap.get(), nullptr, 0);
    m.enumNodeUrls(nullptr, nullptr);
    EXPECT_EQ(written(m), (Texts{"#nav", "a.gif"}));
}

// One page holds a link for each rule, and the expected list names those that count as broken.
// Letter case matters for file names (pic.gif against Pic.gif) and for ids (#id1 against ID1), but
// not for anchor names: #sec finds SEC and #HERE finds here.
TEST(BrokenLinkChecker, LocalFilesFoldersAndFragments) {
    TempFolder dir;
    dir.write("site/Pic.gif", "GIF");
    dir.write("site/target.html", "<html><body><a name=\"SEC\">s</a><p id=\"ID1\">i</p></body></html>");
    dir.write("site/sub/x.txt", "x");
    LocalHttpServer server;
    ASSERT_TRUE(server.running());
    shortTimeouts();
    const std::string page =
        "<html><body><a name=\"here\">h</a>"
        "<img src=\"Pic.gif\"><img src=\"pic.gif\"><img src=\"none.gif\">"
        "<a href=\"target.html#sec\">1</a><a href=\"target.html#id1\">2</a><a href=\"target.html#ID1\">3</a>"
        "<a href=\"target.html#nothing\">4</a><a href=\"sub/\">5</a><a href=\"nosub/\">6</a>"
        "<a href=\"#HERE\">7</a><a href=\"#gone\">8</a>"
        "<a href=\"https://127.0.0.1:1/x\">9</a><a href=\"ftp://127.0.0.1:1/x\">10</a>"
        "<a href=\"mailto:a@b\">11</a><a href=\"" + server.url("/gone") + "\">12</a>"
        "<a href=\"" + server.url("/ok") + "\">13</a><a href=\"" + fileUrl(dir, "site/Pic.gif") + "\">14</a>"
        "</body></html>";
    dir.write("site/page.html", page);
    // Installed before the setter below, which stores its value in the option engineer, where it
    // is read back as 1.
    COptionEngineer::install();
    CBrokenLinkUrlManipulator::setFileSchemeIsError(true);
    EXPECT_EQ(COptionEngineer::getInstance()->fileSchemeIsError, 1);
    DocPtr doc = parseDoc(page);
    CZynUrlManSiteAdapter adapter;
    CBrokenLinkTable table;
    CBrokenLinkUrlManipulator m(adapter, ZOZUtil::PCPathtoURL(dir / "site/page.html"), CString(), nullptr, doc.get(),
                                &table, 0);
    EXPECT_FALSE(m.isExistingFileOnly());
    m.enumNodeUrls(nullptr, nullptr);
    // The https, ftp and mailto links are absent, and so is the file: link to the existing
    // Pic.gif, even with the file scheme setting on. Of the two http links the one answered with
    // 404 is listed.
    EXPECT_EQ(written(m), (Texts{"pic.gif", "none.gif", "target.html#id1", "target.html#nothing", "nosub/", "#gone",
                                 server.url("/gone")}));
}

// Names that a link must escape: the file is found under its decoded name, and the
// fragment is then looked for in it.
TEST(BrokenLinkChecker, EscapedNamesAndTheirFragments) {
    TempFolder dir;
    dir.write("site/my file.html", "<html><body><a name=\"top\">t</a></body></html>");
    // These bytes are the ones the page writes as %E6%97%A5%E6%9C%AC, so the file is found when
    // the escapes are decoded as UTF-8.
    dir.write("site/\xE6\x97\xA5\xE6\x9C\xAC.html", "<html><body><p id=\"sec\">s</p></body></html>");
    const std::string page =
        "<html><body><a href=\"my%20file.html\">1</a><a href=\"my%20file.html#top\">2</a>"
        "<a href=\"my%20file.html#gone\">3</a><a href=\"%E6%97%A5%E6%9C%AC.html\">4</a>"
        "<a href=\"%E6%97%A5%E6%9C%AC.html#sec\">5</a><a href=\"%E6%97%A5%E6%9C%AC.html#none\">6</a>"
        "<a href=\"my%20file.html?q=1#top\">7</a><a href=\"no%20file.html\">8</a></body></html>";
    DocPtr doc = parseDoc(page);
    CZynUrlManSiteAdapter adapter;
    CBrokenLinkUrlManipulator m(adapter, ZOZUtil::PCPathtoURL(dir / "site/page.html"), CString(), nullptr, doc.get(),
                                nullptr, 0);
    m.enumNodeUrls(nullptr, nullptr);
    // Reported texts keep their escapes. Link 7 is not among them: its query ?q=1 is set aside
    // when the file and its fragment are looked up.
    EXPECT_EQ(written(m), (Texts{"my%20file.html#gone", "%E6%97%A5%E6%9C%AC.html#none", "no%20file.html"}));
}

// The anchor asked for does exist, but the file is one byte over the limit, so its fragments are
// not looked up and the link is reported. The plain link to the same file still counts as good.
TEST(BrokenLinkChecker, FragmentsOfLargeOrSpecialFilesNameNothing) {
    TempFolder dir;
    std::string big = "<html><body><a name=\"end\">e</a>";
    // Padding with spaces leaves the anchor intact at the start, so size is the one reason for not
    // finding it.
    big.resize(CBrokenLinkUrlManipulator::kMaxFragmentFileBytes + 1, ' ');
    dir.write("site/big.html", big);
    DocPtr doc = parseDoc("<html><body><a href=\"big.html#end\">b</a><a href=\"big.html\">c</a></body></html>");
    CZynUrlManSiteAdapter adapter;
    CBrokenLinkUrlManipulator m(adapter, ZOZUtil::PCPathtoURL(dir / "site/page.html"), CString(), nullptr, doc.get(),
                                nullptr, 0);
    m.enumNodeUrls(nullptr, nullptr);
    EXPECT_EQ(written(m), (Texts{"big.html#end"}));
}

TEST(BrokenLinkChecker, HelpFolderSetting) {
    EXPECT_FALSE(CBrokenLinkUrlManipulator::getHelpTopFolder().IsEmpty());
    // The setting is static and outlives the test, so the old value is kept here and put back at
    // the end for whatever runs next in the process.
    const CString before = CBrokenLinkUrlManipulator::getHelpTopFolder();
    CBrokenLinkUrlManipulator::setHelpTopFolder(u"/opt/help/");
    EXPECT_EQ(CBrokenLinkUrlManipulator::getHelpTopFolder().toUtf8(), "/opt/help/");
    CBrokenLinkUrlManipulator::setHelpTopFolder(before);
}
