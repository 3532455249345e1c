// Drop menus, answered through the window layer's script: which commands each menu offers
// where (removed, greyed), what the chosen command does, the plug-ins' entries, dismissing
// a menu, and the pruning of the host's colour-drop menu.
#include "insertion/ZynCopyPaste.h"

#include "document/QelHTMLDocUtil.h"
#include "editing/DomUtil.h"
#include "platform/common/VykCommon.h"
#include "platform/dom/DOMImpl.h"
#include "platform/dom/Document.h"
#include "platform/dom/DocumentType.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/site/ZOZUtil.h"
#include "platform/toolkit/Engineers.h"
#include "platform/toolkit/TktUtil.h"
#include "platform/toolkit/ToolkitDropFeatures.h"
#include "platform/toolkit/ZynExtPlugin.h"
#include "platform/windows/Menu.h"
#include "platform/windows/ProcessState.h"
#include "platform/windows/Resources.h"
#include "platform/windows/Script.h"
#include "support/HostedPage.h"
#include "support/RecordingHost.h"
#include "DropTestEnvironment.h"

#include "../platform/files/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using zyntest::TempFolder;

namespace {

using Dropped = CZynCopyPaste::DroppedFile;

// A plug-in that offers one entry and records what it was asked.
struct MenuPlugin : CZynExtPlugin {
    // Calls are kept in the order they arrive, each as a word followed by its arguments, so a test
    // can check both what was asked and in which order.
    std::vector<std::string> log;
    void dropMenuEntries(const CString& url, CStringArray& labels) override {
        log.push_back("entries " + url.toUtf8());
        // This is the single label the plug-in adds. The tests pick it from the menu as command
        // 56001 and expect it back in runDropMenuEntry as entry 0.
        labels.Add(u"Send to gallery");
    }
    bool runDropMenuEntry(int entry, const CString& url, CZynPluginDocAdapterIF*, bool) override {
        log.push_back("run " + std::to_string(entry) + " " + url.toUtf8());
        return true;
    }
    bool doDrop(const CString& url, CZynPluginDocAdapterIF*, bool) override {
        // A drop is logged too, so a menu that fell through to doDrop after running the entry
        // would make the log longer than the two lines the test expects.
        log.push_back("drop " + url.toUtf8());
        return false;
    }
};

// Fixture for the drop menus. A test loads a page, queues the user's answer in ZynScript::steps(),
// and then calls a menu method, which takes that answer. After the call, shown, offered and greyed
// read the menu last tracked, while the page and the host's records show what the command did. The
// answer has to be queued before the call.
class DropMenus : public ::testing::Test {
protected:
    void SetUp() override {
        zyntest::installDropEnvironment(dir);
        // A fatal failure inside a helper function ends just that helper, so SetUp has to ask for
        // it and stop by itself.
        if (HasFatalFailure()) return;
        ZynResources::setString(2949, u"Not in a site page.");
        ASSERT_TRUE(view.CreateEx(0, u"ZynWnd", u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
        host.view = &view;
        // Message boxes are counted and indexed from 0 in the tests, so the record has to start
        // empty.
        ZynScript::ui().clear();
    }
    void TearDown() override {
        // GoogleTest runs TearDown even after SetUp failed fatally, so this can be reached with
        // doc still null and no page hosted.
        zyntest::releasePage(doc, domUtil, util);
        view.DestroyWindow();
        ZynScript::clear();
        ZynProcessState::resetAll();
    }
    void load(const std::u16string& body, const std::u16string& type = u"HTML", int jsp = DOMImpl::JSP_NONE) {
        // The default type leaves the engineer's DTD as it is; another type is looked up and set
        // before the page is built. Since a plain load does not set the DTD back, a test that
        // needs both kinds has to load the plain pages first.
        if (type != u"HTML") {
            DocumentType* checked = zynFindDocumentType(type);
            ASSERT_NE(checked, nullptr);
            CDOMEngineer::getInstance()->setTagChkDtd(checked);
        }
        const std::u16string html = u"<html><body>" + body + u"</body></html>";
        zyntest::hostPage(doc, domUtil, util, host, html, jsp);
        // The page lives in the site folder, while file() puts dropped files directly under dir
        // unless the name has a folder. That keeps the page's folder and the dropped file's folder
        // apart.
        host.pathName = dir / "site/page.html";
        host.absUrl = ZOZUtil::PCPathtoURL(host.pathName);
        // Pages with a paragraph start with the caret in the first one. A page made only of a
        // table gets no caret here, and the test places it itself where it matters.
        if (count(EID_P) > 0) caretIn(EID_P);
    }
    // Neither the index nor the cast is checked, so the page must hold at least n + 1 elements of
    // this id. Tests that depend on a newly made element assert count() first.
    Element* element(int id, int n = 0) { return static_cast<Element*>(doc->getFamilyElementsByID(id).item(n)); }
    int count(int id) { return doc->getFamilyElementsByID(id).getLength(); }
    std::string body() { return CString(doc->getBODYElement(nullptr, true)->getMarkup()).toUtf8(); }
    // The caret goes to offset 0 of the first child, so the element needs content, such as the x
    // in <p>x</p>. For an image, which has no child, the test sets the cursor on the element
    // itself.
    void caretIn(int id) { domUtil->setLayoutCursor(element(id)->getFirstChild(), 0); }
    // Builds just the description of a dropped file; nothing is written to disk. Flags such as
    // remote, isFolder and hasShortcut keep their defaults until a test sets them.
    Dropped file(const char* name, int kind) {
        Dropped d;
        d.path = dir / name;
        d.url = ZOZUtil::PCPathtoURL(d.path);
        d.kind = kind;
        return d;
    }
    // The commands of the menu last shown, and which of them were greyed.
    static std::vector<UINT> shown() {
        std::vector<UINT> ids;
        // Separators and entries with id 0 are not commands. Counting them would let a menu
        // without any command pass the checks that shown() is not empty.
        for (const auto& item : zynLastTrackedMenu().items)
            if (item.id != 0 && !(item.flags & MF_SEPARATOR)) ids.push_back(item.id);
        return ids;
    }
    // A greyed command still counts as offered; false means it was removed from the menu.
    static bool offered(UINT id) {
        const std::vector<UINT> ids = shown();
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    }
    // The answer is false both for an enabled command and for one that is not in the menu, so a
    // test that cares about the difference also asks offered().
    static bool greyed(UINT id) {
        for (const auto& item : zynLastTrackedMenu().items)
            if (item.id == id) return (item.flags & MF_GRAYED) != 0;
        return false;
    }
    std::shared_ptr<MenuPlugin> installPlugin() {
        auto plugin = std::make_shared<MenuPlugin>();
        CZynExtPluginEngineer::install().getLoader()->registerPlugin(plugin);
        return plugin;
    }

    // Members are destroyed in reverse order, so the folder, declared first, outlives the window,
    // the page helpers and the service.
    TempFolder dir;
    CWnd view;
    Document* doc = nullptr;
    std::unique_ptr<DomUtil> domUtil;
    CQelHTMLDocUtil util;
    zyntest::ViewHost host;
    CZynCopyPaste service{false};
};

}  // namespace

TEST_F(DropMenus, TheImageMenuOffersReplaceOverAnImageAndInsertElsewhere) {
    load(u"<p>text<img src=\"old.gif\"></p><table><tr><td>cell</td></tr></table>");
    domUtil->setLayoutCursor(element(EID_IMG), 0);
    ZynScript::steps().menuCancel();
    EXPECT_FALSE(service.imageMenu(file("a.gif", TKT_IMAGE), CPoint(10, 20), true, &host));
    EXPECT_TRUE(offered(53877));
    EXPECT_FALSE(offered(53386));
    EXPECT_FALSE(greyed(53877));
    // Outside a table the table's, row's and cell's commands are gone; without a layout DIV
    // its command too.
    for (UINT id : {53390u, 53391u, 53392u, 53393u, 53898u}) EXPECT_FALSE(offered(id)) << id;
    EXPECT_EQ(zynLastTrackedMenu().point, CPoint(10, 20));
    EXPECT_EQ(zynLastTrackedMenu().flags, 0x182u);
    // Dismissed: only the redraw.
    EXPECT_EQ(count(EID_IMG), 1);
    EXPECT_EQ(host.updates.size(), 1u);

    // The same page and file are used again with the caret in the cell. Now inserting replaces the
    // replace command, and the table's, row's and cell's commands are back.
    caretIn(EID_TD);
    ZynScript::steps().menuCancel();
    service.imageMenu(file("a.gif", TKT_IMAGE), CPoint(), false, &host);
    EXPECT_TRUE(offered(53386));
    EXPECT_FALSE(offered(53877));
    for (UINT id : {53390u, 53391u, 53392u}) EXPECT_TRUE(offered(id)) << id;
}

TEST_F(DropMenus, ABackgroundForATableCellIsSetAndTheHostsWarningShown) {
    load(u"<table><tr><td>cell</td></tr></table>");
    caretIn(EID_TD);
    // With this answer the host's check leads to message box 2552. The background is still set in
    // the same call, so the warning does not stop the change.
    host.backgroundTargetAnswer = true;
    const Dropped dropped = file("bg.gif", TKT_IMAGE);
    ZynScript::steps().menuPick(53391);
    EXPECT_TRUE(service.imageMenu(dropped, CPoint(), true, &host));
    EXPECT_EQ(CString(element(EID_TD)->getAttribute(u"BACKGROUND")), dropped.url);
    ASSERT_EQ(ZynScript::ui().boxes().GetSize(), 1);
    EXPECT_EQ(ZynScript::ui().boxes()[0].id, 2552u);
    ASSERT_FALSE(host.calls.empty());
    EXPECT_EQ(host.calls[0].name, "checkBackgroundTarget");
    EXPECT_EQ(host.calls[0].element, element(EID_TD));
}

TEST_F(DropMenus, TheDocumentTypeGreysWhatItCannotHold) {
    load(u"<p>x</p>", u"HTML 4.01 Strict");
    // A small menu is registered as a resource and loaded back, so disablePopupMenu can be tested
    // on known commands without showing a menu.
    ZynMenuTemplate colors;
    colors.id = 1399;
    ZynMenuTemplateItem popup;
    popup.flags = MF_POPUP;
    for (UINT id : {53389u, 53396u, 53408u, 53411u, 53386u}) {
        ZynMenuTemplateItem item;
        item.id = id;
        item.text = u"x";
        popup.children.push_back(item);
    }
    colors.items.push_back(popup);
    ZynResources::addMenu(colors);
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(1399));
    service.disablePopupMenu(&menu, &host);
    // The commands sit one level down in the pop-up while the query goes to the outer menu, so the
    // lookup by id has to reach into sub-menus.
    auto state = [&](UINT id) { return menu.GetMenuState(id, MF_BYCOMMAND) & MF_GRAYED; };
    EXPECT_TRUE(state(53389));
    EXPECT_TRUE(state(53396));
    EXPECT_TRUE(state(53411)) << "no EMBED in a strict page";
    EXPECT_FALSE(state(53408));
    EXPECT_FALSE(state(53386));
}

TEST_F(DropMenus, CopyingAnAccessFileIsGreyedWhereThePageFolderHasOne) {
    load(u"<p>x</p>");
    const Dropped dropped = file("other/.htaccess", TKT_ACCESS_CONTROL);
    dir.write("other/.htaccess", "Require all granted\n");
    ZynScript::steps().menuCancel();
    service.accessFileMenu(dropped, CPoint(), false, &host);
    // So far the page's folder, site, has no access file. The second half changes nothing but
    // that, which ties the greying to the page's folder and not to the dropped file's own.
    EXPECT_FALSE(greyed(53438));
    dir.write("site/.htaccess", "Require all denied\n");
    ZynScript::steps().menuCancel();
    service.accessFileMenu(dropped, CPoint(), false, &host);
    EXPECT_TRUE(greyed(53438));
}

TEST_F(DropMenus, PlugInEntriesAreListedAndRunThroughTheirPlugIn) {
    load(u"<p>x</p>");
    auto plugin = installPlugin();
    const Dropped dropped = file("notes.txt", TKT_TEXT);
    ZynScript::steps().menuPick(56001);
    EXPECT_TRUE(service.pageMenu(dropped, CPoint(), true, &host));
    EXPECT_TRUE(offered(56001));
    // One line for listing the entries and one for running the chosen one. The plug-in took the
    // command over, so the page gets no link.
    ASSERT_EQ(plugin->log.size(), 2u);
    EXPECT_EQ(plugin->log[1], "run 0 " + dropped.url.toUtf8());
    EXPECT_EQ(count(EID_A), 0);

    // Every menu lists them.
    ZynScript::steps().menuPick(56001);
    service.javaMenu(u"Foo.class", file("Foo.class", TKT_JAVA_CLASS).url, false, CPoint(), false, &host);
    // The search is pinned to position 0, which makes it a test for the prefix. The log still
    // holds the page menu's lines, hence the look at the last one.
    EXPECT_EQ(plugin->log.back().rfind("run 0", 0), 0u);
    EXPECT_EQ(count(EID_APPLET), 0);
}

TEST_F(DropMenus, DismissingTheOfficeMenuLinksTheDocument) {
    load(u"<p>x</p>");
    const Dropped dropped = file("report.doc", TKT_WORD);
    ZynScript::steps().menuCancel();
    // Unlike the other menus, a cancelled office menu returns true and leaves a link in the page.
    EXPECT_TRUE(service.officeMenu(dropped, CPoint(), true, &host));
    EXPECT_FALSE(offered(53410));
    ASSERT_EQ(count(EID_A), 1);
    EXPECT_EQ(CString(element(EID_A)->getAttribute(u"HREF")), dropped.url);
    EXPECT_EQ(host.updates.size(), 1u);

    // Inserting the content goes to the toolkit's dialog; without one nothing happens.
    ZynScript::steps().menuPick(53403);
    EXPECT_FALSE(service.officeMenu(dropped, CPoint(), true, &host));
    // The one link is still the one made by the dismissal above; the failed insertion added none.
    EXPECT_EQ(count(EID_A), 1);
}

TEST_F(DropMenus, DismissingAnyOtherMenuChangesNothing) {
    load(u"<p>x</p><script>var a;</script>");
    // Taken once, as all cases share the page: a case that changed the body would make the later
    // ones fail as well.
    const std::string before = body();
    using Menu = bool (CZynCopyPaste::*)(const Dropped&, CPoint, bool, CZynCoreAdapterIF*);
    // The table holds menus that share one signature. javaMenu takes other arguments, and
    // officeMenu is tested apart because dismissing it makes a link.
    struct Case {
        const char* label;
        Menu menu;
        Dropped dropped;
    } cases[] = {
        {"image", &CZynCopyPaste::imageMenu, file("a.gif", TKT_IMAGE)},
        {"sound", &CZynCopyPaste::soundMenu, file("a.wav", TKT_SOUND)},
        {"video", &CZynCopyPaste::videoMenu, file("a.mpg", TKT_VIDEO)},
        {"page", &CZynCopyPaste::pageMenu, file("a.html", TKT_HTML)},
        {"link", &CZynCopyPaste::linkMenu, file("a.zip", TKT_ARCHIVE)},
        {"script", &CZynCopyPaste::scriptMenu, file("a.js", TKT_SCRIPT)},
        {"feed", &CZynCopyPaste::feedMenu, file("a.rss", TKT_FEED)},
        {"access file", &CZynCopyPaste::accessFileMenu, file(".htaccess", TKT_ACCESS_CONTROL)},
        {"style sheet", &CZynCopyPaste::styleSheetMenu, file("a.css", TKT_STYLE_SHEET)},
        {"toolkit dialog", &CZynCopyPaste::toolkitDialogMenu, file("a.xyz", 25)},
    };
    for (const Case& c : cases) {
        ZynScript::steps().menuCancel();
        (service.*c.menu)(c.dropped, CPoint(), false, &host);
        EXPECT_FALSE(shown().empty()) << c.label;
        EXPECT_EQ(body(), before) << c.label;
    }
    // shown() could still be reading the previous case's menu if one case showed none. An empty
    // script proves that each queued cancel was used up by a menu.
    EXPECT_TRUE(ZynScript::empty());
}

TEST_F(DropMenus, TheLinkMenuOffersWhatTheFileCanBe) {
    load(u"<p>x</p>");
    ZynScript::steps().menuCancel();
    service.linkMenu(file("movie.swf", TKT_FLASH), CPoint(), false, &host);
    EXPECT_TRUE(offered(53409));
    EXPECT_TRUE(offered(53403));
    ZynScript::steps().menuCancel();
    // The description starts as a local file and keeps that path; the URL, the remote flag and the
    // kind are then overwritten. The link below must therefore come from the URL.
    Dropped remote = file("a.zip", TKT_ARCHIVE);
    remote.url = u"http://h.example/a.bin";
    remote.remote = true;
    remote.kind = 0;
    service.linkMenu(remote, CPoint(), false, &host);
    EXPECT_FALSE(offered(53409));
    EXPECT_FALSE(offered(53403));
    EXPECT_TRUE(offered(53411));

    ZynScript::steps().menuPick(53408);
    EXPECT_TRUE(service.linkMenu(remote, CPoint(), true, &host));
    EXPECT_EQ(CString(element(EID_A)->getAttribute(u"HREF")).toUtf8(), "http://h.example/a.bin");
}

TEST_F(DropMenus, AFolderWithNoCommandLeftIsLinkedWithoutAMenu) {
    load(u"<p>x</p>");
    // A host whose link menu offers only what a folder cannot be.
    ZynMenuTemplate links;
    // The registered link menu holds three commands, none of which suits a folder, so pruning
    // leaves nothing to choose.
    links.id = 1308;
    ZynMenuTemplateItem popup;
    popup.flags = MF_POPUP;
    for (UINT id : {53403u, 53409u, 53411u}) {
        ZynMenuTemplateItem item;
        item.id = id;
        item.text = u"x";
        popup.children.push_back(item);
    }
    links.items.push_back(popup);
    ZynResources::addMenu(links);
    Dropped folder = file("docs/", 0);
    folder.isFolder = true;
    // This cancel is a tell-tale. A menu would use it up, so finding it still in the script
    // afterwards shows that no menu came up and the link was made directly.
    ZynScript::steps().menuCancel();
    EXPECT_TRUE(service.linkMenu(folder, CPoint(), true, &host));
    EXPECT_FALSE(ZynScript::empty()) << "a menu was shown";
    ASSERT_EQ(count(EID_A), 1);
    EXPECT_EQ(CString(element(EID_A)->getAttribute(u"HREF")), folder.url);
}

TEST_F(DropMenus, TheScriptMenuImportsOnlyWhatIsAFile) {
    load(u"<p>x</p>");
    Dropped script = file("lib.js", TKT_SCRIPT);
    ZynScript::steps().menuPick(53407);
    EXPECT_TRUE(service.scriptMenu(script, CPoint(), true, &host));
    EXPECT_TRUE(offered(53404));
    // Command 53407 makes a SCRIPT element that refers to the file through SRC.
    ASSERT_EQ(count(EID_SCRIPT), 1) << body();
    EXPECT_EQ(CString(element(EID_SCRIPT)->getAttribute(u"SRC")), script.url);

    // The same file, now marked as having a shortcut, loses 53404 and 53405 but keeps 53406.
    script.hasShortcut = true;
    ZynScript::steps().menuCancel();
    service.scriptMenu(script, CPoint(), false, &host);
    EXPECT_FALSE(offered(53404));
    EXPECT_FALSE(offered(53405));
    EXPECT_TRUE(offered(53406));
}

TEST_F(DropMenus, SiteModeRefusesItsMenusWithAMessage) {
    load(u"<p>x</p>");
    CZynCopyPaste siteService(true);
    // No answer is queued for these two calls, as the refusal comes in place of the menu. Each
    // refusal adds one message box and leaves the host without an update.
    EXPECT_FALSE(siteService.styleSheetMenu(file("a.css", TKT_STYLE_SHEET), CPoint(), true, &host));
    EXPECT_FALSE(siteService.soundMenu(file("a.wav", TKT_SOUND), CPoint(), true, &host));
    ASSERT_EQ(ZynScript::ui().boxes().GetSize(), 2);
    EXPECT_EQ(ZynScript::ui().boxes()[0].id, 2949u);
    EXPECT_TRUE(host.updates.empty());
    // The page and video menus are not refused.
    ZynScript::steps().menuCancel();
    siteService.pageMenu(file("a.html", TKT_HTML), CPoint(), false, &host);
    EXPECT_FALSE(shown().empty());
}

TEST_F(DropMenus, TheJavaMenuFollowsTheJspVersion) {
    struct Case {
        const char* label;
        int jsp;
        std::vector<UINT> offeredIds;
        std::vector<UINT> absentIds;
    } cases[] = {
        {"no JSP", DOMImpl::JSP_NONE, {53387, 53408}, {53388, 53412, 53413}},
        {"JSP 0.91", DOMImpl::JSP_091, {53387, 53388, 53412, 53408}, {53413}},
        {"JSP 1.0", DOMImpl::JSP_100, {53387, 53413, 53408}, {53388, 53412}},
    };
    for (const Case& c : cases) {
        load(u"<p>x</p>", u"HTML", c.jsp);
        ZynScript::steps().menuCancel();
        EXPECT_FALSE(service.javaMenu(u"Foo.class", u"file:///x/Foo.class", false, CPoint(), false, &host));
        for (UINT id : c.offeredIds) EXPECT_TRUE(offered(id)) << c.label << " " << id;
        for (UINT id : c.absentIds) EXPECT_FALSE(offered(id)) << c.label << " " << id;
        // Each case loads its own page because the JSP version is given at load time. The page is
        // released here since TearDown releases just the one loaded last.
        zyntest::releasePage(doc, domUtil, util);
    }
    load(u"<p>x</p>", u"HTML 4.01 Strict");
    // The pick names a command that the strict type greys. The menu call returns false and no
    // APPLET appears, while the link command picked next still works.
    ZynScript::steps().menuPick(53387);
    EXPECT_FALSE(service.javaMenu(u"Foo.class", u"file:///x/Foo.class", false, CPoint(), false, &host));
    EXPECT_TRUE(greyed(53387));
    EXPECT_FALSE(greyed(53408));
    EXPECT_EQ(count(EID_APPLET), 0);
    ZynScript::steps().menuPick(53408);
    EXPECT_TRUE(service.javaMenu(u"Foo.class", u"file:///x/Foo.class", false, CPoint(), false, &host));
    EXPECT_EQ(count(EID_A), 1);
}

TEST_F(DropMenus, TheColourDropMenuLosesTheCommandsOfWhatIsNotThere) {
    load(u"<table><tr><td>cell</td></tr></table>");
    ZynMenuTemplate colors;
    colors.id = 1398;
    ZynMenuTemplateItem popup;
    popup.flags = MF_POPUP;
    for (UINT id : {53398u, 53399u, 53401u, 53400u, 53390u, 53391u, 53392u, 53393u, 53397u}) {
        ZynMenuTemplateItem item;
        item.id = id;
        item.text = u"x";
        popup.children.push_back(item);
    }
    // An inner pop-up whose sole entry is the cell's command 53399, which also stands in the outer
    // list. Removing it has to empty this pop-up, so that its own removal can be seen.
    ZynMenuTemplateItem inner;
    inner.flags = MF_POPUP;
    inner.text = u"cell";
    ZynMenuTemplateItem cellOnly;
    cellOnly.id = 53399;
    cellOnly.text = u"x";
    inner.children.push_back(cellOnly);
    popup.children.push_back(inner);
    colors.items.push_back(popup);
    ZynResources::addMenu(colors);

    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(1398));
    // Pruning works on the pop-up itself, not on the menu that holds it, so the count below is of
    // the pop-up's direct entries.
    CMenu* colorsMenu = menu.GetSubMenu(0);
    // Outside a cell: the cell's and row's commands go, and the pop-up left empty with them.
    service.dropColorPopup(colorsMenu, nullptr, nullptr, element(EID_TABLE), nullptr, &host);
    auto present = [&](UINT id) { return colorsMenu->GetMenuState(id, MF_BYCOMMAND) != ZYN_MENU_NO_ITEM; };
    for (UINT id : {53399u, 53391u, 53401u, 53392u, 53393u, 53397u}) EXPECT_FALSE(present(id)) << id;
    for (UINT id : {53398u, 53390u, 53400u}) EXPECT_TRUE(present(id)) << id;
    // The pop-up began with nine commands and the inner pop-up, ten entries. Six commands and the
    // emptied pop-up are gone, which leaves three; a pop-up left behind would make it four.
    EXPECT_EQ(colorsMenu->GetMenuItemCount(), 3);
    // Without a menu there is nothing to remove, and the call reports that with false.
    EXPECT_FALSE(CZynCopyPaste::removeMenuItem(nullptr, 0, MF_BYPOSITION));
}
