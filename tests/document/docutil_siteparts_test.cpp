// Site parts filled from and refreshed after their files in the site's ZynSitemenu folder,
// links into layout-template folders neutralised, and file: URLs found in a page.
#include "document/QelHTMLDocUtil.h"
#include "document/QelHTMLDocUtilSiteMenu.h"

#include "editing/DomUtil.h"
#include "platform/common/VykCommon.h"
#include "platform/dom/DomTestUtil.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/host/ViewHints.h"
#include "platform/windows/ProcessState.h"
#include "support/RecordingHost.h"

#include "../platform/files/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zyntest;

namespace {

// Walks the whole tree in document order and gives the first element whose id matches exactly, or
// null. The tests use it to see which id a filled part ended up with.
Element* byId(Document* doc, const std::u16string& id) {
    for (Node* n = doc->getFirstChild(); n; n = n->nextInTree(doc))
        if (n->isElement() && static_cast<Element*>(n)->getAttribute(u"id") == id) return static_cast<Element*>(n);
    return nullptr;
}

// Builds a menu file. The title matters as well as the table: it becomes the part of the new id
// after the colon. A paragraph stands before the table, so the table is not the first thing in
// BODY.
std::string menuFile(const char* id, const char* title, const char* entry) {
    return std::string("<html><head><title>") + title + "</title></head><body><p>x</p><table id=\"" + id +
           "\"><tr><td>" + entry + "</td></tr></table></body></html>";
}

// Builds a link part file. The part is the DIV with the id, and a second DIV follows it, so BODY
// holds more than the part.
std::string partFile(const char* id, const char* text) {
    return std::string("<html><head><title>p</title></head><body><div id=\"") + id + "\">" + text +
           "</div><div>second</div></body></html>";
}

// A page in a temporary site folder with a recording host. The fixture owns the page and the
// toolbox; the host holds plain pointers to them.
class SiteParts : public ::testing::Test {
protected:
    // Some settings, such as the product folder set in the last test, belong to the process and
    // not to the object, so they are reset before and after each test.
    void SetUp() override { ZynProcessState::resetAll(); }
    void TearDown() override {
        // The helper lets go of the host before the process state is reset, so it cannot reach the
        // host during its own destruction.
        util.coreAdapter = nullptr;
        ZynProcessState::resetAll();
    }
    // Opens the page (markup of BODY) as site/page.html of the temporary folder.
    void open(const std::string& body) {
        doc = parseDoc("<html><head><title>t</title></head><body>" + body + "</body></html>");
        domUtil = std::make_unique<DomUtil>(doc.get());
        host.document = doc.get();
        host.domUtil = domUtil.get();
        // Both addresses point to the page in site/, so that a part's file is looked up in
        // site/ZynSitemenu/ beside it.
        host.absUrl = folder / "site/page.html";
        host.pathName = folder / "site/page.html";
        util.coreAdapter = &host;
    }
    std::string html() const { return source(doc.get()); }

    TempFolder folder;
    DocPtr doc;
    std::unique_ptr<DomUtil> domUtil;
    RecordingHost host;
    // Declared last and so destroyed first, while the host and the document still exist.
    CQelHTMLDocUtil util;
};

}  // namespace

// The file is found by the part of the id before the colon, menu01 for "menu01:Main links". The
// new id joins the id of the file's table and the file's title, which gives "m1:Main".
TEST_F(SiteParts, ReloadedMenusTakeTheFileTableAndTitle) {
    folder.write("site/ZynSitemenu/menu01.html", menuFile("m1", "Main", "new one"));
    folder.write("site/ZynSitemenu/menu02.html", menuFile("m2", "Side", "new two"));
    open("<table id=\"menu01:Main links\" class=\"zyn-vmenu1\"><tr><td>old one</td></tr></table>"
         "<table id=\"menu02\" class=\"zyn-hmenu1\"><tr><td>old two</td></tr></table>");
    // Taken before the reload and compared after the step is closed: refreshing the menus must not
    // leave anything to undo.
    const int steps = doc->getUndoStepCount();
    EXPECT_TRUE(util.reloadSiteMenu());
    ASSERT_NE(byId(doc.get(), u"m1:Main"), nullptr);
    EXPECT_EQ(u8(byId(doc.get(), u"m1:Main")->getText()), "new one");
    ASSERT_NE(byId(doc.get(), u"m2:Side"), nullptr);
    EXPECT_EQ(html().find("old"), std::string::npos);
    // One content hint for each of the two menus.
    EXPECT_EQ(host.hints(), (std::vector<LPARAM>{VIEWHINT_CONTENT, VIEWHINT_CONTENT}));
    doc->closeUndoStep();
    EXPECT_EQ(doc->getUndoStepCount(), steps);
}

// Ids that do not give a plain file name must leave their DIV alone, while the two proper parts on
// the same page are still refreshed.
TEST_F(SiteParts, ReloadedLinkPartsAndRefusedNames) {
    open("<p>no parts</p>");
    EXPECT_FALSE(util.reloadSiteLinkParts());
    EXPECT_TRUE(host.updates.empty());

    // Each file carries its own text, so the checks below can tell that both parts were read, not
    // one file twice.
    folder.write("site/ZynSitemenu/ZYNSITELINKPARTS1.html", partFile("ZYNSITELINKPARTS1", "first file"));
    folder.write("site/ZynSitemenu/ZYNSITELINKPARTS2.html", partFile("ZYNSITELINKPARTS2", "second file"));
    // What ids climbing out of the folder would read.
    folder.write("site/secret.html", partFile("s", "secret"));
    folder.write("secret.html", partFile("s", "secret"));
    open("<div id=\"ZYNSITELINKPARTS1\">old</div><div id=\"ZYNSITELINKPARTS2\">old</div>"
         "<div id=\"ZYNSITELINKPARTS/../../secret\">kept</div><div id=\"ZYNSITELINKPARTS\\..\\..\\secret\">kept</div>"
         "<div id=\"ZYNSITELINKPARTSx:/secret\">kept</div>");
    EXPECT_TRUE(util.reloadSiteLinkParts());
    // Exactly two hints for five DIVs: the refused ones must not cause a refresh.
    EXPECT_EQ(host.hints(), (std::vector<LPARAM>{VIEWHINT_CONTENT, VIEWHINT_CONTENT}));
    const std::string page = html();
    EXPECT_NE(page.find("first file"), std::string::npos);
    EXPECT_NE(page.find("second file"), std::string::npos);
    // The refused ids contain the word "secret" themselves, so a search for the bare word would
    // always hit. These patterns match it only as the content of an element.
    EXPECT_EQ(page.find("secret\">secret"), std::string::npos);
    EXPECT_EQ(page.find(">secret<"), std::string::npos) << page;
}

// One call fills the menu blocks and then the link parts. A menu DIV is replaced by the file's
// table, whose id gets the title added, so ZYNSITEMENUTABLE01 becomes "ZYNSITEMENUTABLE01:Top
// menu".
TEST_F(SiteParts, LoadFillsMenuBlocksAndThenLinkParts) {
    folder.write("site/ZynSitemenu/ZYNSITEMENUTABLE01.html", menuFile("ZYNSITEMENUTABLE01", "Top menu", "entry"));
    folder.write("site/ZynSitemenu/ZYNSITELINKPARTS1.html", partFile("ZYNSITELINKPARTS1", "links"));
    open("<div id=\"ZYNSITEMENUTABLE01\">place</div><div id=\"ZYNSITEMENUTABLE02\">missing file</div>"
         "<div id=\"ZYNSITELINKPARTS1\">old</div>");
    EXPECT_TRUE(util.loadSiteMenu());
    Element* menu = byId(doc.get(), u"ZYNSITEMENUTABLE01:Top menu");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getElementID(), EID_TABLE);
    // The second block has no file, so its DIV keeps its content, and the call still answers true
    // because of the first one.
    EXPECT_NE(html().find("missing file"), std::string::npos);
    EXPECT_NE(html().find(">links<"), std::string::npos);
    // No menu block left: the link parts filled again (the DIV keeps its id) do not count.
    EXPECT_FALSE(util.loadSiteMenu());
    // Asked for directly, the link parts do count: their DIV still has its id and can be filled
    // again.
    EXPECT_TRUE(util.loadSiteLinkParts());

    CQelHTMLDocUtilSiteMenu other(nullptr, folder / "site/page.html", CString());
    EXPECT_FALSE(other.loadSiteMenu(nullptr));
}

// Without a base, the page's own folder is used, so page.html gives way to menu.html. A fragment
// after a file name is kept, but one on its own gives nothing.
TEST_F(SiteParts, AbsoluteUrlsOfPartReferences) {
    CQelHTMLDocUtilSiteMenu menu(nullptr, u"http://h/a/page.html", CString());
    EXPECT_EQ(menu.getAbsUrl(u"#sec"), CString());
    EXPECT_EQ(menu.getAbsUrl(u""), CString());
    EXPECT_EQ(menu.getAbsUrl(u"menu.html#sec"), CString(u"http://h/a/menu.html#sec"));
    CQelHTMLDocUtilSiteMenu based(nullptr, u"http://h/a/page.html", u"http://h/b/");
    EXPECT_EQ(based.getAbsUrl(u"ZynSitemenu/m.html"), CString(u"http://h/b/ZynSitemenu/m.html"));
    // Each entry breaks the rule in its own way: empty, the parent folder, a slash, a backslash, a
    // colon and a control character.
    for (const char16_t* bad : {u"", u"..", u"a/b.html", u"a\\b.html", u"c:x.html", u"a\tb.html"})
        EXPECT_FALSE(CQelHTMLDocUtilSiteMenu::isPlainFileName(bad)) << u8(bad);
    EXPECT_TRUE(CQelHTMLDocUtilSiteMenu::isPlainFileName(u"menu01.html"));
}

// Five links, of which only the third leads into the layout folder. That one must become "#",
// while a fragment, an empty reference and a link to another file stay as they were.
TEST_F(SiteParts, LinksIntoLayoutFoldersBecomeFragments) {
    // Registers the temporary site/layouts/ as a product folder, which makes layouts/a.html a
    // layout file when resolved against the page.
    CVykCommon::setProductFolder(87, folder / "site/layouts/");
    folder.write("site/layouts/a.html", "<html></html>");
    open("<a href=\"#top\">f</a><a href=\"\">e</a><a href=\"layouts/a.html\">l</a><a href=\"other.html\">o</a>"
         "<a>none</a>");
    EXPECT_TRUE(util.removeStdLayoutLinks());
    EXPECT_EQ(u8(nth(doc.get(), EID_A, 0)->getAttribute(u"href")), "#top");
    EXPECT_EQ(u8(nth(doc.get(), EID_A, 1)->getAttribute(u"href")), "");
    EXPECT_EQ(u8(nth(doc.get(), EID_A, 2)->getAttribute(u"href")), "#");
    EXPECT_EQ(u8(nth(doc.get(), EID_A, 3)->getAttribute(u"href")), "other.html");
    // A helper without a host has no page to change, and this counts as success.
    CQelHTMLDocUtil none;
    EXPECT_TRUE(none.removeStdLayoutLinks());
}
