/*
 * Checks how references in STYLE elements, style attributes, LINK elements and style-sheet files
 * are listed, turned into full addresses and rewritten. Most cases parse a page, build a manager
 * on it, take a list from GetUrls, mark entries with an action and a new address, and pass the
 * same list to SetUrls. The outcome is read back from the document source and from the files in a
 * temporary folder. The remaining cases drive the style adapter on plain text or a document, and
 * the address resolver with a table of inputs.
 */
#include "CssTestPage.h"

#include "platform/css/CCSSControl.h"
#include "platform/css/CCSSDataManager.h"
#include "platform/css/CCSSStyleAdapter.h"
#include "platform/css/CssLocation.h"

#include <map>

using csstest::Page;
using csstest::TempFolder;

namespace {

std::string narrow(const std::u16string& s) { return CString(s).toUtf8(); }

class CssUrlTest : public testing::Test {
protected:
    // The counts in the tests rest on these two files: site.css gives two listed url() references
    // and one @import, parts.css gives one url(). The index.html in location is not written here;
    // it serves as the base that relative references start from, and a test that needs the file
    // itself writes it.
    CssUrlTest() {
        folder.write("css/site.css", "@import \"parts.css\";\nbody { background: url(../img/bg.png) }\n"
                                     "p { list-style: url('li.gif') } x { y: url(data:image/png;base64,AA) }\n");
        folder.write("css/parts.css", ".p { background-image: url(img/p.png) }\n");
        location = folder.file("index.html");
    }
    // Lives as long as the fixture, so the files outlast the Page and the manager, which are
    // locals of the test body.
    TempFolder folder;
    CString location;
    CCSSControl control;
};

// The blanks inside url( img/d.png ) are deliberate: they are not part of the listed URL, and a
// rewrite replaces them together with the address.
const std::u16string kPage =
    u"<html><head><link rel=\"stylesheet\" href=\"css/site.css\">"
    u"<style>h1 { background: url(img/h1.png) } @import 'late.css';</style></head>"
    u"<body><div id=\"d\" style=\"background-image: url( img/d.png )\">x</div></body></html>";

}  // namespace

TEST_F(CssUrlTest, ListsTheTwoSets) {
    Page p(kPage);
    CCSSDataManager m(p.doc(), location);
    // The two numbers choose the sets: 0, 1 gives the url() references, 1, 0 the LINK and @import
    // addresses, and 1, 1 both.
    const auto urls = control.GetUrls(&m, location, 0, 1, CString());
    const CString site = folder.file("css/site.css"), parts = folder.file("css/parts.css");
    // Two from the page itself, two from site.css and one from parts.css, in that order: the page
    // first, then the linked sheet, then the sheet it imports.
    ASSERT_EQ(urls.size(), 5u);
    EXPECT_EQ(urls[0].writtenUrl, u"img/h1.png");
    EXPECT_EQ(urls[0].ownerPath, location);
    EXPECT_EQ(urls[0].absUrl, folder.file("img/h1.png"));
    EXPECT_EQ(urls[0].type, CCSSControl::Type_Url);
    EXPECT_EQ(urls[1].writtenUrl, u"img/d.png");
    EXPECT_EQ(urls[1].type, CCSSControl::Type_StyleAttr);
    EXPECT_EQ(urls[2].writtenUrl, u"../img/bg.png");
    EXPECT_EQ(urls[2].ownerPath, site);
    // A reference is resolved from the file that holds it, not from the page: css/site.css with
    // ../img/bg.png gives img/bg.png in the folder.
    EXPECT_EQ(urls[2].absUrl, folder.file("img/bg.png"));
    EXPECT_EQ(urls[3].writtenUrl, u"li.gif");  // the data: URL names no file
    EXPECT_EQ(urls[4].writtenUrl, u"img/p.png");
    EXPECT_EQ(urls[4].ownerPath, parts);
    EXPECT_EQ(urls[4].absUrl, folder.file("css/img/p.png"));
    // Entries start out as action_nop, so a caller marks just those it wants changed and can hand
    // back the whole list.
    for (const auto& o : urls) EXPECT_EQ(o.action, CCSSControl::action_nop);

    // The second set: the LINK and the @import of the linked sheet (the @import after a rule
    // in the STYLE element does not count).
    const auto links = control.GetUrls(&m, location, 1, 0, CString());
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[0].type, CCSSControl::Type_Link);
    EXPECT_EQ(links[0].absUrl, site);
    EXPECT_EQ(links[0].linkValue, 1);
    EXPECT_EQ(links[1].type, CCSSControl::Type_Import);
    EXPECT_EQ(links[1].ownerPath, site);
    EXPECT_EQ(links[1].absUrl, parts);

    // The page's own data only.
    EXPECT_EQ(control.miniGetUrls(&m, 0, 1).size(), 2u);
    // miniGetUrls does not go into the linked sheets, so the @import of site.css is absent and the
    // LINK alone remains.
    EXPECT_EQ(control.miniGetUrls(&m, 1, 0).size(), 1u);
    // With neither a manager nor an address there is nothing to read, and the answer is an empty
    // list.
    EXPECT_TRUE(control.GetUrls(nullptr, CString(), 0, 1, CString()).empty());
}

TEST_F(CssUrlTest, ChangesReachThePageAndTheFiles) {
    Page p(kPage);
    CCSSDataManager m(p.doc(), location);
    auto urls = control.GetUrls(&m, location, 0, 1, CString());
    ASSERT_EQ(urls.size(), 5u);
    // newRelUrl is the text to be written, taken as it stands.
    urls[0].action = CCSSControl::action_change;
    urls[0].newRelUrl = u"images/h1.png";
    // newUrl is a full address. It is written relative to the owner, here the page, so pics/d.png
    // of the folder becomes url(pics/d.png).
    urls[1].action = CCSSControl::action_auto_updatenow;
    urls[1].newUrl = folder.file("pics/d.png");
    urls[2].action = CCSSControl::action_change;
    // An address on another host has no relative form from a local sheet and is written whole.
    urls[2].newUrl = u"http://cdn.example/bg.png";
    urls[4].action = CCSSControl::action_auto_updatelater;
    // Relative to parts.css, which lies in css, this comes out as img/p2.png and not
    // css/img/p2.png.
    urls[4].newUrl = folder.file("css/img/p2.png");
    // The result counts the references rewritten. urls[3] is still action_nop, so four of the five
    // count.
    EXPECT_EQ(control.SetUrls(nullptr, &m, location, urls, 0, 0, 0, 0), 4);

    const std::string src = narrow(p.source());
    EXPECT_NE(src.find("h1 { background: url(images/h1.png) }"), std::string::npos) << src;
    EXPECT_NE(src.find("style=\"background-image: url(pics/d.png)\""), std::string::npos) << src;
    // The whole file is compared to show that just the one address changed; quotes, line breaks
    // and the data: URL stay byte for byte.
    EXPECT_EQ(folder.read("css/site.css"),
              "@import \"parts.css\";\nbody { background: url(http://cdn.example/bg.png) }\n"
              "p { list-style: url('li.gif') } x { y: url(data:image/png;base64,AA) }\n");
    EXPECT_EQ(folder.read("css/parts.css"), ".p { background-image: url(img/p2.png) }\n");

    // A second SetUrls with the old objects finds nothing where they were.
    EXPECT_EQ(control.SetUrls(nullptr, &m, location, urls, 0, 0, 0, 0), 0);
}

TEST_F(CssUrlTest, AMovedSheetIsWrittenAtItsNewPlace) {
    Page p(kPage);
    CCSSDataManager m(p.doc(), location);
    auto urls = control.GetUrls(&m, location, 0, 1, CString());
    const CString moved = folder.file("new/site.css");
    // The target folder is made first, so the test does not depend on SetUrls making it.
    std::filesystem::create_directories(folder.path() / "new");
    for (auto& o : urls) {
        // Entries of other owners stay action_nop; p.png belongs to parts.css, which does not
        // move.
        if (o.ownerPath != folder.file("css/site.css")) continue;
        o.newOwnerPath = moved;
        o.action = CCSSControl::action_changepath;
    }
    // bg.png is reached the same way from the new place; li.gif is not.
    EXPECT_EQ(control.SetUrls(nullptr, &m, location, urls, 0, 0, 0, 0), 1);
    // li.gif lay in css, which from new is ../css/li.gif, while ../img/bg.png means the same file
    // from both folders and is not counted. The @import keeps its text because the list holds the
    // url() set alone.
    EXPECT_EQ(folder.read("new/site.css"),
              "@import \"parts.css\";\nbody { background: url(../img/bg.png) }\n"
              "p { list-style: url('../css/li.gif') } x { y: url(data:image/png;base64,AA) }\n");
    // The sheet at the old place and in the manager keep their text.
    EXPECT_EQ(folder.read("css/site.css").find("../css/li.gif"), std::string::npos);
    EXPECT_EQ(m.FindRules(u"p")[0]->GetPropertyValue(0), u"url('li.gif')");
}

TEST_F(CssUrlTest, ExternalReferencesCanBeLeftAlone) {
    // Replaces the fixture's sheet before the manager reads it. Without its @import, parts.css is
    // no longer reached, which leaves three references: two in the page and this one.
    folder.write("css/site.css", "a { background: url(http://example.invalid/a.png) }");
    Page p(kPage);
    CCSSDataManager m(p.doc(), location);
    auto urls = control.GetUrls(&m, location, 0, 1, CString());
    ASSERT_EQ(urls.size(), 3u);
    for (auto& o : urls) {
        o.action = CCSSControl::action_change;
        o.newUrl = u"x.png";
    }
    // The second of the four numbers is 1 here and 0 in the other tests. With it set, the entry
    // that points to another host is skipped although it is marked, so two of three are written.
    EXPECT_EQ(control.SetUrls(nullptr, &m, location, urls, 0, 1, 0, 0), 2);
    EXPECT_EQ(folder.read("css/site.css"), "a { background: url(http://example.invalid/a.png) }");
}

TEST_F(CssUrlTest, WorksOnAStyleSheetFileWithoutManager) {
    const CString site = folder.file("css/site.css");
    // The address is itself a style sheet, so it is read from disk. The three entries are its own
    // two and the one of the imported parts.css.
    auto urls = control.GetUrls(nullptr, site, 0, 1, CString());
    ASSERT_EQ(urls.size(), 3u);
    EXPECT_EQ(urls[0].ownerPath, site);
    urls[1].action = CCSSControl::action_change;
    urls[1].newRelUrl = u"icons/li.gif";
    // No manager is given, so the change goes straight into the file; the single quotes around the
    // address are kept.
    EXPECT_EQ(control.SetUrls(nullptr, nullptr, site, urls, 0, 0, 0, 0), 1);
    EXPECT_NE(folder.read("css/site.css").find("url('icons/li.gif')"), std::string::npos);

    const auto links = control.GetUrls(nullptr, site, 1, 0, CString());
    // There is no page and so no LINK; the @import is the one address in this set.
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0].writtenUrl, u"parts.css");
}

TEST(CssStyleAdapter, ListsAndRewritesUrlsOfText) {
    // url(x y) has a bare blank inside, which CSS does not allow without quotes, so it is not
    // counted and its text must survive the rewrite.
    const CString text = u"@import 'a.css';\np { background: url(img/x.png) } q { b: url(x y) }";
    CCSSStyleAdapter adapter(text, nullptr, u"/site/css/s.css", CString());
    ASSERT_EQ(adapter.GetCount(), 2);
    EXPECT_EQ(adapter.GetKind(0), CCSSControl::Type_Import);
    EXPECT_EQ(adapter.GetUrl(1), u"img/x.png");
    EXPECT_EQ(adapter.GetAbsUrl(1), u"/site/css/img/x.png");
    // Two entries have the indexes 0 and 1, so 2 is past the end and is refused. Nothing is
    // pending after that, and Update returns 0.
    EXPECT_FALSE(adapter.SetNewUrl(2, u"z"));
    EXPECT_EQ(adapter.Update(), 0);
    EXPECT_EQ(adapter.GetResult(), text);
    ASSERT_TRUE(adapter.SetNewUrl(1, u"x.png"));
    EXPECT_EQ(adapter.Update(), 1);
    EXPECT_EQ(adapter.GetResult(), u"@import 'a.css';\np { background: url(x.png) } q { b: url(x y) }");
    // Update also refreshes the list, so the entry now reports the new address.
    EXPECT_EQ(adapter.GetUrl(1), u"x.png");
}

TEST(CssStyleAdapter, ListsAndRewritesUrlsOfADocument) {
    Page p(kPage);
    CCSSStyleAdapter adapter(p.doc(), nullptr, u"/site/index.html");
    // LINK, STYLE element and style attribute, in that order. References inside the linked sheet
    // are not among them.
    ASSERT_EQ(adapter.GetCount(), 3);
    EXPECT_EQ(adapter.GetKind(0), CCSSControl::Type_Link);
    EXPECT_EQ(adapter.GetKind(1), CCSSControl::Type_Url);
    EXPECT_EQ(adapter.GetKind(2), CCSSControl::Type_StyleAttr);
    ASSERT_TRUE(adapter.SetNewUrl(1, u"/abs/h1.png"));
    ASSERT_TRUE(adapter.SetNewUrl(2, u"/abs/d.png"));
    // Update writes into the document itself, so the source shows both changes at once. The LINK
    // had no SetNewUrl and keeps its href.
    EXPECT_EQ(adapter.Update(), 2);
    const std::string src = narrow(p.source());
    EXPECT_NE(src.find("url(/abs/h1.png)"), std::string::npos);
    EXPECT_NE(src.find("url(/abs/d.png)"), std::string::npos);
    EXPECT_NE(src.find("href=\"css/site.css\""), std::string::npos);
}

TEST_F(CssUrlTest, APageFileWithoutManagerHasItsSheetsRewritten) {
    // The page on disk, read for the call; its own references are listed but not written.
    const CString pagePath = folder.write("index.html", CString(kPage).toUtf8());
    // The page is read from the file at this address, which gives the same five entries as a
    // manager would.
    auto urls = control.GetUrls(nullptr, pagePath, 0, 1, CString());
    ASSERT_EQ(urls.size(), 5u);
    for (auto& o : urls) {
        o.action = CCSSControl::action_change;
        o.newRelUrl = u"moved/" + o.writtenUrl;
    }
    // All five are marked but three count: bg.png and li.gif in site.css and p.png in parts.css.
    // The address given is that of a copy, yet the sheets are written at their own paths.
    EXPECT_EQ(control.SetUrls(nullptr, nullptr, folder.file("copy/index.html"), urls, 0, 0, 0, 0), 3);
    EXPECT_EQ(folder.read("css/parts.css"), ".p { background-image: url(moved/img/p.png) }\n");
    // newRelUrl is not tidied: the dot segments stay as they were put in.
    EXPECT_NE(folder.read("css/site.css").find("url(moved/../img/bg.png)"), std::string::npos);
    EXPECT_EQ(folder.read("index.html"), CString(kPage).toUtf8());
}

TEST_F(CssUrlTest, AnExtraSheetIsListedWithoutChangingTheManager) {
    folder.write("css/extra.css", "i { background: url(e.png) }");
    Page p(kPage);
    CCSSDataManager m(p.doc(), location);
    const int linked = m.GetLinkedManagerCount();
    // The last argument names a further sheet, relative to the page. Its reference is added after
    // the usual five.
    const auto urls = control.GetUrls(&m, location, 0, 1, u"css/extra.css");
    ASSERT_EQ(urls.size(), 6u);
    EXPECT_EQ(urls[5].writtenUrl, u"e.png");
    EXPECT_EQ(urls[5].ownerPath, folder.file("css/extra.css"));
    EXPECT_EQ(m.GetLinkedManagerCount(), linked);
}

// Root-relative references ("/img/a.png") are read from the site's folder the page names as
// its document root, as the site's server reads them; "/.." does not climb out of it. Without
// a root they are read as the page's own address reads them.
TEST(CssLocation, RootRelativeReferencesStartFromTheDocumentRoot) {
    // One call of resolveAddress: the reference, the file that holds it, the document root and the
    // address it must give.
    struct Case {
        const char* name;
        const char16_t* href;
        const char16_t* base;
        const char16_t* root;
        const char16_t* expected;
    };
    for (const Case& c : {
             Case{"local root", u"/img/a.png", u"/srv/site/pages/p.html", u"/srv/site/", u"/srv/site/img/a.png"},
             Case{"root without a final slash", u"/img/a.png", u"/srv/site/p.html", u"/srv/site", u"/srv/site/img/a.png"},
             Case{"root as a file URL", u"/img/a.png", u"/srv/site/p.html", u"file:///srv/site/", u"/srv/site/img/a.png"},
             Case{"escapes decoded", u"/my%20img/a.png?v=1", u"/srv/site/p.html", u"/srv/site/", u"/srv/site/my img/a.png"},
             Case{"dot segments stay inside", u"/../../etc/a.png", u"/srv/site/p.html", u"/srv/site/", u"/srv/site/etc/a.png"},
             Case{"relative ignores the root", u"../img/a.png", u"/srv/site/pages/p.html", u"/srv/site/", u"/srv/site/img/a.png"},
             Case{"web root", u"/img/a.png", u"http://example.jp/sub/p.html", u"http://example.jp/sub/",
                  u"http://example.jp/sub/img/a.png"},
             Case{"no root", u"/img/a.png", u"/srv/site/pages/p.html", u"", u"/img/a.png"},
         }) {
        SCOPED_TRACE(c.name);
        // Compared as UTF-8 so that a failure prints readable text.
        EXPECT_EQ(zyncss::resolveAddress(c.href, c.base, c.root).toUtf8(), CString(c.expected).toUtf8());
    }
    // A reference to another machine ("//host/...") is no root-relative one.
    EXPECT_EQ(zyncss::resolveAddress(u"//cdn.example/a.png", u"/srv/site/p.html", u"/srv/site/"),
              zyncss::resolveAddress(u"//cdn.example/a.png", u"/srv/site/p.html"));
}

// The page's manager reads every root-relative reference from its document root: url() in
// STYLE elements and attributes, the LINK and @import addresses, and those inside the sheets.
TEST_F(CssUrlTest, RootRelativeUrlsOfThePageAndItsSheetsResolveInTheSite) {
    folder.write("css/root.css", "@import \"/css/parts.css\";\nbody { background: url(/img/bg.png) }\n");
    Page p(u"<html><head><link rel=\"stylesheet\" href=\"/css/root.css\">"
           u"<style>@import '/css/site.css'; h1 { background: url(/img/h1.png) }</style></head>"
           u"<body><div style=\"background: url(/img/d.png)\">x</div></body></html>");
    const CString page = folder.file("pages/p.html");
    // The page lies in pages while the root is the folder above, so a reference resolved from the
    // page's own folder would give a different path and fail. file("") ends in a slash.
    CCSSDataManager m(p.doc(), page, CString(), folder.file(""));
    const CCSSDataManager* linked = m.GetManagerByAddress(folder.file("css/root.css"));
    ASSERT_NE(linked, nullptr);
    // The linked sheet's manager has the same root; its own @import and url() need it to resolve
    // in the site.
    EXPECT_EQ(linked->docRoot().toUtf8(), folder.file("").toUtf8());
    // Keyed by the written text, so the order of the list does not matter. Looking up a missing
    // key gives an empty address, which shows as a mismatch.
    std::map<std::string, CString> found;
    for (const auto& o : control.GetUrls(&m, page, 1, 1, CString())) found[narrow(o.writtenUrl.str())] = o.absUrl;
    EXPECT_EQ(found["/img/h1.png"].toUtf8(), folder.file("img/h1.png").toUtf8());
    EXPECT_EQ(found["/img/d.png"].toUtf8(), folder.file("img/d.png").toUtf8());
    EXPECT_EQ(found["/img/bg.png"].toUtf8(), folder.file("img/bg.png").toUtf8());
    EXPECT_EQ(found["/css/root.css"].toUtf8(), folder.file("css/root.css").toUtf8());
    EXPECT_EQ(found["/css/site.css"].toUtf8(), folder.file("css/site.css").toUtf8());
    EXPECT_EQ(found["/css/parts.css"].toUtf8(), folder.file("css/parts.css").toUtf8());
    // The imported sheets were read: their own references are listed too.
    EXPECT_EQ(found["img/p.png"].toUtf8(), folder.file("css/img/p.png").toUtf8());
}

// A sheet written to a new place with one set and then the other keeps both rewrites: the
// second call goes on from what the first wrote.
TEST_F(CssUrlTest, AMovedSheetKeepsTheRewritesOfBothSets) {
    Page p(kPage);
    CCSSDataManager m(p.doc(), location);
    const CString moved = folder.file("new/site.css");
    std::filesystem::create_directories(folder.path() / "new");
    // Both sets are taken before the first write, so the entries of both still name the old place
    // as owner.
    std::vector<CCSSUrlObject> sets[2] = {control.GetUrls(&m, location, 0, 1, CString()),
                                          control.GetUrls(&m, location, 1, 0, CString())};
    for (auto& set : sets)
        for (auto& o : set) {
            if (o.ownerPath != folder.file("css/site.css")) continue;
            o.newOwnerPath = moved;
            o.action = CCSSControl::action_changepath;
        }
    EXPECT_EQ(control.SetUrls(nullptr, &m, location, sets[0], 0, 0, 0, 0), 1);
    // The first number is 1 for the LINK and @import set, as in GetUrls. One change counts:
    // parts.css seen from new is ../css/parts.css.
    EXPECT_EQ(control.SetUrls(nullptr, &m, location, sets[1], 1, 0, 0, 0), 1);
    EXPECT_EQ(folder.read("new/site.css"),
              "@import \"../css/parts.css\";\nbody { background: url(../img/bg.png) }\n"
              "p { list-style: url('../css/li.gif') } x { y: url(data:image/png;base64,AA) }\n");
}
