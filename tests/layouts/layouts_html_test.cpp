// The HTML-layout catalogue: its "hly" files read, merged and written back (pages kept in
// file order, missing ones too), the chooser's items, and pages filed as new layouts under
// the HTML twin of their CSS layout's theme.
#include "layouts/ZynCSSLayoutEngineer.h"
#include "layouts/ZynHTMLLayoutEngineer.h"
#include "platform/common/ExtMaterial.h"
#include "platform/common/Registry.h"
#include "platform/common/VykCommon.h"
#include "platform/toolkit/Engineers.h"

#include "../platform/files/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using zyntest::TempFolder;

namespace {

// Gives the body an htmllayout root with no version attribute, so these files say nothing about
// how a version is treated.
std::string hly(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<htmllayout>" + body + "</htmllayout>\n";
}

// Each test works in its own product root inside a temporary folder. Files that the catalogue
// should pick up by itself have to be written before the first getInstance.
struct HtmlCatalogue : ::testing::Test {
    TempFolder dir;
    void SetUp() override {
        CVykCommon::setProductRoot(dir / "product");
        CDOMEngineer::install();
    }
    // The folder number decides the source of what is read: layouts from 88 come out as product
    // ones, layouts from 87 as the user's. The returned path is the one of the file just written.
    CString put(int folder, const std::string& name, const std::string& text) {
        return dir.write(("product/folder" + std::to_string(folder) + "/" + name).c_str(), text);
    }
    // Lists the stored paths in array order without looking at the disk, so one comparison checks
    // number, order and the presence of pages that do not exist.
    static std::vector<std::string> pages(CHTMLLayoutLayout* layout) {
        std::vector<std::string> out;
        for (int i = 0; i < layout->htmlFiles.GetSize(); ++i) out.push_back(layout->htmlFiles.GetAt(i)->path.toUtf8());
        return out;
    }
};

}  // namespace

// Follows a product file and a user file of the same theme through load, save, reload and removal
// of the user's part. Only the user's entries may reach the written file.
TEST_F(HtmlCatalogue, ReadWriteAndReadBack) {
    dir.write("product/folder87/p/a.html", "<html></html>");
    dir.write("product/folder87/p/c.html", "<html></html>");
    dir.write("product/folder87/d.html", "<html></html>");
    put(88, "p.hly", hly("<theme id=\"t\"><name>Product</name><design id=\"d\"><HTML>gone.html</HTML>"
                         "<layout id=\"P\"><HTML>x.html</HTML></layout></design></theme>"));
    // Theme t and design d are already known from the product file, so U joins P in d while e
    // becomes a second design. The theme has a description but no name here, and the description
    // then replaces the name "Product".
    put(87, "u.hly", hly("<theme id=\"t\"><description>TD</description><grouplabel>G</grouplabel>"
                         "<share partsid=\"menu\" type=\"nav\"><name>Menu</name></share>"
                         "<design id=\"d\"><layout id=\"U\"><name>User</name>"
                         "<HTML>p/a.html</HTML><HTML>p/b.html</HTML><HTML>p/c.html</HTML></layout></design>"
                         "<design id=\"e\"><HTML>d.html</HTML><layout id=\"V\"><HTML>gone/v.html</HTML></layout></design>"
                         "</theme>"));
    CZynHTMLLayoutEngineer* c = CZynHTMLLayoutEngineer::getInstance();
    // The theme was declared as "t", so the lookup by id ignores case.
    CHTMLLayoutTheme* t = c->getThemeItem(u"T");
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->designs.GetSize(), 2);
    CHTMLLayoutDesign* d = t->designs.GetAt(0);
    // A design keeps the source of the file that first declared it: d stays a product design
    // although a user layout has joined it.
    EXPECT_EQ(d->getLayoutType(), STDLAYOUT_PRODUCT_HTML);
    EXPECT_TRUE(d->getHTMLFilePath().IsEmpty());  // names a missing page
    EXPECT_EQ(t->designs.GetAt(1)->getHTMLFilePath(), dir / "product/folder87/d.html");
    ASSERT_EQ(d->layouts.GetSize(), 2);
    // Folder 88 is read before 87, so P has index 0 and the user's U index 1. The same index is
    // used again after the reload.
    CHTMLLayoutLayout* user = d->layouts.GetAt(1);
    EXPECT_EQ(user->getLayoutType(), STDLAYOUT_USER_HTML);
    // Three pages in file order, the missing one too.
    EXPECT_EQ(pages(user), (std::vector<std::string>{(dir / "product/folder87/p/a.html").toUtf8(),
                                                     (dir / "product/folder87/p/b.html").toUtf8(),
                                                     (dir / "product/folder87/p/c.html").toUtf8()}));

    ASSERT_TRUE(c->saveAppData(u"user.hly", CVykCommon::getProductFolder(87, 0)));
    const std::string text = dir.read("product/folder87/user.hly");
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n", 0), 0u);
    EXPECT_NE(text.find("<htmllayout>"), std::string::npos);
    // Gives the position of the first match. A text that is not found gives npos, the largest
    // position, so an order check fails if its left text is absent.
    const auto at = [&](const char* s) { return text.find(s); };
    // Theme texts in the order description, name, grouplabel (the user file's description
    // also became the name).
    EXPECT_LT(at("<description>TD</description>"), at("<name>TD</name>"));
    EXPECT_LT(at("<name>TD</name>"), at("<grouplabel>G</grouplabel>"));
    EXPECT_LT(at("<HTML>p/a.html</HTML>"), at("<HTML>p/b.html</HTML>"));
    EXPECT_LT(at("<HTML>p/b.html</HTML>"), at("<HTML>p/c.html</HTML>"));
    // This differs from the CSS catalogue, where a user layout whose style sheet has gone is left
    // out of the saved file.
    EXPECT_NE(at("<HTML>gone/v.html</HTML>"), std::string::npos);  // written though its page is gone
    EXPECT_NE(at("<HTML/>"), std::string::npos);  // design d: no page of its own
    EXPECT_NE(at("<HTML>d.html</HTML>"), std::string::npos);
    // The quotes restrict the search to a whole attribute value, here the id of the product
    // layout.
    EXPECT_EQ(at("\"P\""), std::string::npos);
    // The save has removed u.hly, the file the user's entries came from. If it stayed, the next
    // start would read its layouts as well as those in user.hly.
    EXPECT_EQ(dir.entries("product/folder87"), (std::vector<std::string>{"d.html", "p", "user.hly"}));

    // Dropping the catalogue makes the next getInstance read the folders again, now with user.hly
    // in place of u.hly. Both c and t are fetched anew because the earlier pointers belong to the
    // dropped catalogue.
    CZynHTMLLayoutEngineer::clean();
    c = CZynHTMLLayoutEngineer::getInstance();
    t = c->getThemeItem(u"t");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(pages(t->designs.GetAt(0)->layouts.GetAt(1)).size(), 3u);
    ASSERT_EQ(t->sharedItems.GetSize(), 1);
    EXPECT_EQ(t->sharedItems.GetAt(0)->getShareType(), CString(u"nav"));

    // Nothing of the user's: the file goes; present records removed are forgotten.
    ASSERT_TRUE(c->setPresentLayoutId(u"V", false));
    // V is a user layout and was made present just before, so the clean-up has to forget it as
    // well as remove it.
    EXPECT_TRUE(c->garbageClear(STDLAYOUT_USER_MASK));
    EXPECT_EQ(c->getPresentLayoutItem(), nullptr);
    // With nothing to write the result is false, yet the old file is deleted. A false result
    // therefore does not mean that the previous file still stands.
    EXPECT_FALSE(c->saveAppData(u"user.hly", CVykCommon::getProductFolder(87, 0)));
    EXPECT_FALSE(std::filesystem::exists(dir.native("product/folder87/user.hly")));
}

TEST_F(HtmlCatalogue, ChooserItemsNeedAPageOnly) {
    dir.write("cat/a.html", "<html></html>");
    dir.write("cat/a.png", "png");
    // Of three layouts two are listed. A skips none.html, which does not exist, and takes a.html,
    // the first page that does. The second needs neither id nor preview. C has no existing page
    // and is left out.
    const CString file = dir.write("cat/list.hly", hly(
        "<theme id=\"t\"><design id=\"d\">"
        "<layout id=\"A\"><name>With preview</name><preview>a.png</preview><HTML>none.html</HTML><HTML>a.html</HTML></layout>"
        "<layout><description>No id, no preview</description><HTML>a.html</HTML></layout>"
        "<layout id=\"C\"><HTML>missing.html</HTML></layout>"
        "</design></theme>"));
    CZynHTMLLayoutEngineer* c = CZynHTMLLayoutEngineer::getInstance();
    CStdLayoutUserItemArray items;
    ASSERT_TRUE(c->getItems(file, items));
    ASSERT_EQ(items.GetSize(), 2);
    EXPECT_EQ(items.GetAt(0)->getHTMLFilePath(), dir / "cat/a.html");
    EXPECT_EQ(items.GetAt(0)->getPreviewFilePath(), dir / "cat/a.png");
    EXPECT_EQ(items.GetAt(1)->getTitle(), CString(u"No id, no preview"));
    EXPECT_TRUE(items.GetAt(1)->getPreviewFilePath().IsEmpty());
    // No page anywhere: true and nothing listed; no temporary page is made.
    const CString none = dir.write("cat/none.hly", hly("<theme id=\"t\"><design id=\"d\"><layout id=\"X\">"
                                                       "<HTML>nowhere.html</HTML></layout></design></theme>"));
    // The result tells whether the file could be read, not whether it had items: this call gives
    // true with an empty list. The two items of the earlier call are replaced, so the same array
    // can be passed again.
    EXPECT_TRUE(c->getItems(none, items));
    EXPECT_EQ(items.GetSize(), 0);
    EXPECT_FALSE(std::filesystem::exists(dir.native("product/work")));
    EXPECT_FALSE(c->getItems(dir / "cat/missing.hly", items));
    c->clearItems(items);
}

// A page's body id names a CSS layout, that layout's theme id names the HTML theme, and the page
// is filed in a design there. The refused pages each break this chain at a different place.
TEST_F(HtmlCatalogue, PagesAreFiledUnderTheCssThemesTwin) {
    // The CSS catalogue knows the page's layout in theme "Ta".
    dir.write("product/folder86/c.cly", "<csslayout><theme id=\"Ta\"><design id=\"cd\">"
                                        "<layout id=\"css1\"/></design></theme>"
                                        "<theme id=\"lonely\"><design id=\"x\"><layout id=\"css2\"/></design></theme>"
                                        "<theme id=\"bare\"><design id=\"y\"><layout id=\"css3\"/></design></theme>"
                                        "</csslayout>");
    // TA is the twin of the CSS theme Ta, as case does not count. Nothing here answers to
    // "lonely", and "bare" has a design but no layout in it.
    put(88, "h.hly", hly("<theme id=\"TA\"><design id=\"D\"><layout id=\"D-00App\"><name>T</name></layout>"
                         "<layout id=\"d-01app\"><name>Template</name><description>TD</description></layout>"
                         "</design><design id=\"D2\"/></theme><theme id=\"bare\"><design id=\"y\"/></theme>"));
    const CString page = dir.write("site/p.html", "<html><body id=\"css1\"></body></html>");
    const CString noLayout = dir.write("site/q.html", "<html><body></body></html>");
    const CString lonely = dir.write("site/r.html", "<html><body id=\"css2\"></body></html>");
    const CString bare = dir.write("site/s.html", "<html><body id=\"css3\"></body></html>");

    CZynHTMLLayoutEngineer* c = CZynHTMLLayoutEngineer::getInstance();
    CZynCSSLayoutEngineer* css = CZynCSSLayoutEngineer::getInstance();
    // Set beforehand so that the check further down can show that filing a page leaves the HTML
    // catalogue's present layout alone.
    ASSERT_TRUE(c->setPresentLayoutId(u"D-00App", false));
    ASSERT_TRUE(c->loadPageItem(page, u"", STDLAYOUT_USER_HTML, u"", u"mine"));
    CHTMLLayoutDesign* d = c->getThemeItem(u"TA")->designs.GetAt(0);
    // The new layout goes to the end, at index 2. Numbers 00 and 01 are in use, the latter in
    // lower case as d-01app, so the new id is D-02App. Name and description have separate origins:
    // the description passed in replaces the template's TD.
    ASSERT_EQ(d->layouts.GetSize(), 3);
    CHTMLLayoutLayout* added = d->layouts.GetAt(2);
    EXPECT_EQ(added->layoutId, CString(u"D-02App"));
    EXPECT_EQ(added->name, CString(u"Template"));  // from the last layout
    EXPECT_EQ(added->desc, CString(u"mine"));
    EXPECT_EQ(added->getLayoutType(), STDLAYOUT_USER_HTML);
    EXPECT_EQ(pages(added), (std::vector<std::string>{page.toUtf8()}));
    // The CSS catalogue's present layout moved, the HTML one did not.
    EXPECT_EQ(css->getPresentLayoutId(), CString(u"css1"));
    EXPECT_EQ(c->getPresentLayoutId(), CString(u"D-00App"));

    // In turn: a body without an id, a CSS theme with no HTML twin, a twin whose only design holds
    // no layout, and a page that does not exist.
    for (const CString& refused : {noLayout, lonely, bare, dir / "site/missing.html"}) {
        SCOPED_TRACE(refused.toUtf8());
        EXPECT_FALSE(c->loadPageItem(refused, u"", STDLAYOUT_USER_HTML, u"", u""));
    }
    EXPECT_EQ(d->layouts.GetSize(), 3);

    // Every number taken: refused rather than a second layout of one id.
    for (int n = 3; n <= 999; ++n) {
        auto* l = new CHTMLLayoutLayout(STDLAYOUT_PRODUCT_HTML);
        l->layoutId.Format(n <= 99 ? u"D-%02dApp" : u"D-%dApp", n);
        d->layouts.Add(l);
    }
    EXPECT_FALSE(c->loadPageItem(page, u"", STDLAYOUT_USER_HTML, u"", u""));
    EXPECT_EQ(d->layouts.GetSize(), 1000);
}

// A package may name pages under its HTML folder or its standard folder. A single page elsewhere
// costs the whole layout, not just that page.
TEST_F(HtmlCatalogue, PackagePagesStayInsideThePackage) {
    dir.write("pkg/html/own.html", "<html></html>");
    dir.write("pkg/std/shared.html", "<html></html>");
    dir.write("secret/x.html", "<html></html>");
    // From pkg/html, "../std/shared.html" leads to pkg/std and is accepted, while
    // "../../secret/x.html" leaves the package. The secret page exists, so Out and Abs are refused
    // for where the page lies, not because it is absent.
    dir.write("pkg/html/e.hly", hly("<theme id=\"ext\"><design id=\"d\">"
                                    "<layout id=\"In\"><HTML>own.html</HTML><HTML>../std/shared.html</HTML></layout>"
                                    "<layout id=\"Out\"><HTML>own.html</HTML><HTML>../../secret/x.html</HTML></layout>"
                                    "<layout id=\"Abs\"><HTML>" + dir.native("secret/x.html") + "</HTML></layout>"
                                    "</design></theme>"));
    // The registry entry tells the catalogue of the package and its two folders, so it has to be
    // written before getInstance.
    CRegistryBase reg(CZynExtMaterial::machineKey() + u"\\pkg", HKEY_LOCAL_MACHINE, 1, 1);
    reg.SetValueString(u"Name", u"pkg");
    reg.SetValueString(u"HTMLLayoutTop", dir / "pkg/html");
    reg.SetValueString(u"StdLayoutTop", dir / "pkg/std");
    // The product's own files may name any page.
    put(88, "p.hly", hly("<theme id=\"prod\"><design id=\"d\"><layout id=\"Far\">"
                         "<HTML>../../secret/x.html</HTML></layout></design></theme>"));

    CZynHTMLLayoutEngineer* c = CZynHTMLLayoutEngineer::getInstance();
    ASSERT_NE(c->getThemeItem(u"ext"), nullptr);
    CHTMLLayoutDesign* ext = c->getThemeItem(u"ext")->designs.GetAt(0);
    EXPECT_EQ(ext->getLayoutType(), STDLAYOUT_EXTERNAL_HTML);
    ASSERT_EQ(ext->layouts.GetSize(), 1);
    EXPECT_EQ(ext->layouts.GetAt(0)->layoutId, CString(u"In"));
    ASSERT_NE(c->getThemeItem(u"prod"), nullptr);
    // Far names the same outside page by the same relative path as Out and is kept, since the
    // limit applies to packages and not to the product's files.
    EXPECT_EQ(c->getThemeItem(u"prod")->designs.GetAt(0)->layouts.GetSize(), 1);
}
