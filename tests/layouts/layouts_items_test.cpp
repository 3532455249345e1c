// The CSS catalogue's items: the layouts of a catalogue file listed for the chooser with the
// page that shows each (its folder's own page, or a temporary one), and the layout of a page
// or of the open site's top page filed as a new item.
#include "layouts/ZynCSSLayoutEngineer.h"
#include "platform/common/PathFunctions.h"
#include "platform/common/VykCommon.h"
#include "platform/site/ZynSiteMgr.h"
#include "platform/toolkit/Engineers.h"
#include "platform/dom/DOMImpl.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/host/HostDocuments.h"

#include "support/RecordingHost.h"

#include "../platform/files/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using zyntest::TempFolder;

namespace {

// As with the HTML catalogue, the product root is set and files are written before the first
// getInstance, which reads them.
struct CssItems : ::testing::Test {
    TempFolder dir;
    void SetUp() override {
        CVykCommon::setProductRoot(dir / "product");
        CDOMEngineer::install();
    }
    // The file URL of a path in the temporary folder, in the form a temporary page uses for its
    // style sheet links.
    std::string url(const char* name) { return cat_file_colon((dir / name).GetString()).toUtf8(); }
    // A catalogue with theme t / design d / layout "lay" (two style sheets), in folder 86.
    void catalogue(const char* name = "Base") {
        // Both style sheets get an id in the catalogue, main and sub. A page counts as wearing the
        // layout only if it links both of these ids.
        dir.write("product/folder86/css/a.css", "a{}");
        dir.write("product/folder86/css/b.css", "b{}");
        dir.write("product/folder86/c.cly",
                  std::string("<csslayout><theme id=\"t\"><design id=\"d\"><layout id=\"lay\"><name>") + name +
                      "</name><css cssid=\"main\">css/a.css</css><css cssid=\"sub\">css/b.css</css>"
                      "</layout></design></theme></csslayout>");
    }
    // The default body id is in capitals while the catalogue has "lay", so each test that relies
    // on it also checks that the layout is found regardless of case.
    CString sitePage(const char* name, const std::string& head, const char* bodyId = "LAY") {
        return dir.write(name, "<html><head>" + head + "</head><body id=\"" + bodyId + "\"></body></html>");
    }
};

}  // namespace

TEST_F(CssItems, ChooserItemsWithTheirPages) {
    dir.write("cat/own/p.png", "png");
    dir.write("cat/own/csslayout.html", "<html></html>");
    dir.write("cat/own/htmllayout.html", "<html></html>");
    dir.write("cat/html/p.png", "png");
    dir.write("cat/html/htmllayout.html", "<html></html>");
    dir.write("cat/none/p.png", "png");
    dir.write("cat/s.css", "s{}");
    std::filesystem::create_directories(dir.native("product/work"));  // the host makes it
    // Three of seven layouts are listed: own, html and none. The others fall out for a preview
    // that does not exist, a layout without id, a style sheet without cssid and a style sheet file
    // that does not exist. An empty style sheet path, as with e, is no reason to refuse.
    const CString file = dir.write("cat/list.cly",
        "<csslayout><theme id=\"t\"><design id=\"d\">"
        "<layout id=\"own\"><name>Own</name><preview>own/p.png</preview></layout>"
        "<layout id=\"html\"><description>D</description><preview>html/p.png</preview></layout>"
        "<layout id=\"none\"><preview>none/p.png</preview><css cssid=\"m\">s.css</css><css cssid=\"e\"></css></layout>"
        "<layout id=\"nopreview\"><preview>gone.png</preview></layout>"
        "<layout><preview>own/p.png</preview></layout>"
        "<layout id=\"nocssid\"><preview>own/p.png</preview><css>s.css</css></layout>"
        "<layout id=\"missingcss\"><preview>own/p.png</preview><css cssid=\"m\">gone.css</css></layout>"
        "</design></theme></csslayout>");
    CZynCSSLayoutEngineer* c = CZynCSSLayoutEngineer::getInstance();
    CStdLayoutUserItemArray items;
    ASSERT_TRUE(c->getItems(file, items));
    ASSERT_EQ(items.GetSize(), 3);
    // The page is looked for in the preview's folder. Here both csslayout.html and htmllayout.html
    // are present and the first wins; the next item has only htmllayout.html and uses that.
    EXPECT_EQ(items.GetAt(0)->getHTMLFilePath(), dir / "cat/own/csslayout.html");
    EXPECT_EQ(items.GetAt(0)->getTitle(), CString(u"Own"));
    EXPECT_EQ(items.GetAt(1)->getHTMLFilePath(), dir / "cat/html/htmllayout.html");
    EXPECT_EQ(items.GetAt(1)->getTitle(), CString(u"D"));
    EXPECT_EQ(items.GetAt(1)->getPreviewFilePath(), dir / "cat/html/p.png");

    // The third has a temporary page in the work folder, a new one on every call.
    const CString temp = items.GetAt(2)->getHTMLFilePath();
    EXPECT_EQ(getBasePath(temp.GetString()), dir / "product/work/");
    // The read takes a path relative to the temporary folder, so that folder's own path is cut
    // from the front.
    const std::string page = dir.read(temp.toUtf8().substr(dir.path().toUtf8().size()).c_str());
    EXPECT_NE(page.find("<html lang=\"ja\">"), std::string::npos);
    EXPECT_NE(page.find("charset=Shift_JIS"), std::string::npos);
    // The search is on raw bytes, so the title is accepted in either of two encodings: the bytes
    // spelled out here, or the UTF-8 form of the wide text.
    const bool titleSjis = page.find("<title>\x83\x65\x83\x58\x83\x67\x83\x66\x81\x5b\x83\x5e</title>") != std::string::npos;
    const bool titleUtf8 = page.find("<title>" + CString(u"テストデータ").toUtf8() + "</title>") != std::string::npos;
    EXPECT_TRUE(titleSjis || titleUtf8);
    EXPECT_NE(page.find("id=\"none\""), std::string::npos);
    EXPECT_NE(page.find("ID=\"m\""), std::string::npos);
    EXPECT_NE(page.find("HREF=\"" + url("cat/s.css") + "\""), std::string::npos);
    // The style sheet with an empty path still gets its link in the page.
    EXPECT_NE(page.find("ID=\"e\""), std::string::npos);
    // Passing the filled array again replaces its items. A page is made anew on each call and the
    // earlier one is not deleted, so temporary pages add up in the work folder.
    ASSERT_TRUE(c->getItems(file, items));
    EXPECT_NE(items.GetAt(2)->getHTMLFilePath(), temp);
    EXPECT_TRUE(is_file(temp.GetString()));  // the old one stays
    EXPECT_EQ(c->getThemeArray()->GetSize(), 0);  // the catalogue is untouched
    // A failed call empties the array too, so no items of the previous file remain in it.
    EXPECT_FALSE(c->getItems(dir / "cat/missing.cly", items));
    EXPECT_EQ(items.GetSize(), 0);
}

TEST_F(CssItems, PageItems) {
    // The bracketed ending is there to be replaced: filing the page with " [サイト]" has to give
    // "Base [サイト]", not both endings in a row.
    catalogue("Base [ページ]");
    CZynCSSLayoutEngineer* c = CZynCSSLayoutEngineer::getInstance();
    // The zynparts link is reported separately and is not one of the layout's style sheets. The
    // other two links cover a relative address and a file URL, and neither target exists on disk.
    const std::string links = "<link id=\"zynparts\" href=\"parts/zynparts.css\">"
                              "<link id=\"main\" href=\"s/a.css\" media=\"screen\">"
                              "<link id=\"sub\" href=\"file:///abs/b.css\" charset=\"UTF-8\">";
    const CString full = sitePage("site/full.html", links);
    const CString partial = sitePage("site/partial.html", "<link id=\"main\" href=\"s/a.css\">");
    const CString unknown = sitePage("site/unknown.html", links, "other");

    // Starts with a value so that the check after the refused call can show that the id is
    // cleared.
    CString layoutId = u"x", parts;
    EXPECT_FALSE(c->loadPageItem(unknown, u"", layoutId, parts, false, STDLAYOUT_SITE, u"", u"", u""));
    EXPECT_TRUE(layoutId.IsEmpty());
    EXPECT_EQ(c->getPresentLayoutItem(), nullptr);
    EXPECT_EQ(parts, dir / "site/parts/zynparts.css");  // read whatever the outcome

    CCSSLayoutDesign* d = c->getThemeItem(u"t")->designs.GetAt(0);
    // The body id is known, but the page links only main and lacks sub, so nothing is filed.
    EXPECT_FALSE(c->loadPageItem(partial, u"", layoutId, parts, false, STDLAYOUT_SITE, u"", u"", u""));
    EXPECT_EQ(d->layouts.GetSize(), 1);

    // With the fifth argument true the page is only tested: the id is reported in the catalogue's
    // spelling, "lay" for "LAY", and no layout is added.
    EXPECT_TRUE(c->loadPageItem(full, u" [サイト]", layoutId, parts, true, STDLAYOUT_SITE, u"", u"", u""));
    EXPECT_EQ(layoutId, CString(u"lay"));
    EXPECT_EQ(d->layouts.GetSize(), 1);  // only checked

    ASSERT_TRUE(c->loadPageItem(full, u" [サイト]", layoutId, parts, false, STDLAYOUT_SITE, u"p.png", u"", u""));
    ASSERT_EQ(d->layouts.GetSize(), 2);
    CCSSLayoutLayout* item = d->layouts.GetAt(0);  // at the front
    EXPECT_EQ(item->name, CString(u"Base [サイト]"));
    // The preview path is stored as passed, neither made absolute nor checked for a file.
    EXPECT_EQ(item->previewPath, CString(u"p.png"));
    EXPECT_EQ(item->getLayoutType(), STDLAYOUT_SITE);
    ASSERT_EQ(item->cssFiles.GetSize(), 2);
    EXPECT_EQ(item->getCSSPathByCssId(u"main"), dir / "site/s/a.css");
    EXPECT_EQ(item->cssFiles.GetAt(0)->media, CString(u"screen"));
    EXPECT_EQ(item->getCSSPathByCssId(u"sub"), CString(u"/abs/b.css"));
    EXPECT_EQ(item->cssFiles.GetAt(1)->charset, CString(u"UTF-8"));
    // Taken away again with the site items.
    EXPECT_TRUE(c->garbageClear(STDLAYOUT_SITE));
    EXPECT_EQ(d->layouts.GetSize(), 1);
}

// Takes away one obstacle at a time: program options, the site manager switch, then an open site.
// Each of the first three calls has to fail for the one still left.
TEST_F(CssItems, SiteItemNeedsTheSiteManagerAndAnOpenSite) {
    catalogue();
    const CString top = sitePage("site/index.html", "<link id=\"main\" href=\"a.css\"><link id=\"sub\" href=\"b.css\">");
    CZynCSSLayoutEngineer* c = CZynCSSLayoutEngineer::getInstance();
    CString layoutId, parts;
    EXPECT_FALSE(c->loadSiteItem(layoutId, parts, false));  // no program options
    CProgOptionEngineer& options = CProgOptionEngineer::install();
    EXPECT_FALSE(c->loadSiteItem(layoutId, parts, false));  // site manager off
    options.siteManagerEnabled = 1;
    EXPECT_FALSE(c->loadSiteItem(layoutId, parts, false));  // no site open
    ASSERT_TRUE(ZynSiteMgr::openSite(dir / "site/", u"http://example.jp/"));
    ZynSiteMgr::SITE_INFO info;
    ASSERT_TRUE(ZynSiteMgr::getCurrentSiteInfo(info));
    // The item is made from the site's top page, so the rest means something only if the site
    // manager chose the page written above.
    if (info.strArray[ZynSiteMgr::SITE_INFO::TOP_PAGE] != top) GTEST_SKIP() << "site top page is not index.html";
    ASSERT_TRUE(c->loadSiteItem(layoutId, parts, false));
    EXPECT_EQ(layoutId, CString(u"lay"));
    CCSSLayoutLayout* item = c->getThemeItem(u"t")->designs.GetAt(0)->layouts.GetAt(0);
    // The caller passes no ending for the name; loadSiteItem adds " [サイト]" itself.
    EXPECT_EQ(item->name, CString(u"Base [サイト]"));
    EXPECT_EQ(item->getLayoutType(), STDLAYOUT_SITE);
}

namespace {

// A page open in the editor: its host document answers the live DOM.
struct OpenHostPage : CQelHTMLDoc {
    // The host is held by value, so the adapter pointer returned below is valid only as long as
    // this object lives.
    zyntest::RecordingHost host;
    CZynCoreAdapterIF* getCoreAdapter() override { return &host; }
};

}  // namespace

TEST_F(CssItems, AnOpenPageIsReadFromTheEditorNotFromItsFile) {
    catalogue();
    // On disk the page wears no layout; in the editor it has been given one.
    const CString path = sitePage("site/open.html", "", "none");
    const std::u16string live = u"<html><head><link id=\"main\" href=\"a.css\"><link id=\"sub\" href=\"b.css\">"
                                u"</head><body id=\"lay\"></body></html>";
    Document* doc = DOMImpl::createDocument(u"HTML");
    doc->parse(live.c_str(), int(live.size()));
    OpenHostPage open;
    open.host.document = doc;
    CZynAppEngineer& app = CZynAppEngineer::install();
    // The page is registered under its file URL, while loadPageItem is given the plain path. The
    // entry points to a local object, so it has to be cleared before the test ends.
    app.getOpenDocuments()->documents.push_back({cat_file_colon(path.GetString()), &open});

    CZynCSSLayoutEngineer* c = CZynCSSLayoutEngineer::getInstance();
    CString layoutId, parts;
    EXPECT_TRUE(c->loadPageItem(path, u" [ページ]", layoutId, parts, true, STDLAYOUT_USER_CSS, u"", u"", u""));
    EXPECT_EQ(layoutId, CString(u"lay"));
    // The live document stays the editor's.
    EXPECT_EQ(doc->getBODYElement(nullptr, true)->getAttribute(u"id"), std::u16string(u"lay"));

    // Closed again: the file is read.
    app.getOpenDocuments()->documents.clear();
    // The same call now fails, which shows that the earlier result did not come from the file and
    // that nothing of the live page was kept.
    EXPECT_FALSE(c->loadPageItem(path, u"", layoutId, parts, true, STDLAYOUT_USER_CSS, u"", u"", u""));
    // The test made this document and deletes it, once no open page refers to it. The catalogue
    // must not have freed it when it read the page.
    DOMImpl::deleteDocument(doc);
}
