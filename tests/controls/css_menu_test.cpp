// Editing an element's CSS from the panels: when the CSS dialogs may open, the direct edits,
// the rules that style an element, and the element's CSS menu with what its picks do.
#include "controls/DolDomUtilStyle.h"

#include "document/QelHTMLDocUtil.h"
#include "editing/DomUtil.h"
#include "platform/css/CCSSBaseEngineer.h"
#include "platform/css/CCSSDataManager.h"
#include "platform/css/CCSSFileManager.h"
#include "platform/css/CCSSParser.h"
#include "platform/css/CRule.h"
#include "platform/dom/DocumentType.h"
#include "platform/dom/DomTestUtil.h"
#include "platform/domutil/DomUtBase.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/host/HostViews.h"
#include "platform/toolkit/Engineers.h"
#include "platform/toolkit/ViewManager.h"
#include "platform/windows/Menu.h"
#include "platform/windows/Script.h"
#include "platform/windows/UiHandler.h"
#include "support/RecordingHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace CDolDomUtilBase;

// The sheet holds pairs that differ only in case (#main and #Main, .Big and .big) to show where
// case counts. Paragraph main lies outside the region div and inner lies inside it, which the
// region tests rely on.
const char* const kPage =
    "<html><head><style>#main{border:1px solid} #Main{color:blue} .Big{font-size:2em} .big{padding:1px} p{margin:0}"
    " a{color:black} a:link{color:red} a:visited{color:gray} a:hover{color:green} a:active{color:blue}</style></head>"
    "<body><p id=\"main\" class=\"big x\" style=\"color:red\">t</p><a href=\"x.html\">l</a>"
    "<div id=\"region\"><p id=\"inner\">i</p></div></body></html>";

// Each test gets a parsed page, a CSS manager built on it, and a recording host that points to
// both. Answers are prepared before the call under test: ZynScript supplies the menu pick or
// cancel, and ui supplies the dialog results. The test then reads back the menu shown last, the
// dialog requests, the host's calls and hints, and the changed element. Tests that hang their own
// local objects on the host or the engineers must take them off again before they return.
class CssEditing : public testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("zyn_cssmenu_" + std::to_string(::getpid()));
        fs::create_directories(folder);
        ZynUi::setHandler(&ui);
        CZynAppEngineer::install();
        COptionEngineer::install();
        CCSSFileManager::Instance(true);
        ASSERT_TRUE(parent.CreateEx(0, u"ZynWnd", u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 300), nullptr, 0));
        // A WS_CHILD window needs an existing parent, so the parent is created first.
        ASSERT_TRUE(panel.CreateEx(0, u"ZynWnd", u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), &parent, 5));
        load(kPage);
    }
    void TearDown() override {
        // Drops steps a test left unused, such as the pick of a menu that was never shown, so that
        // they cannot answer a menu in the next test.
        ZynScript::clear();
        CZynAppEngineer::uninstall();
        COptionEngineer::uninstall();
        CCSSBaseEngineer::destroyInstance();
        CCSSFileManager::destroyInstance();
        // The manager was built on the document's raw pointer, so it goes before the document.
        css.reset();
        doc.reset();
        fs::remove_all(folder);
    }
    // Can be called again within a test to change the page. The same markup goes into the document
    // and into a file, because the manager also takes the page's path; a linked sheet such as
    // style.php lies beside that file and must be written before this call.
    void load(const std::string& html) {
        // The old manager must not outlive the document that the next line replaces.
        css.reset();
        doc = zyntest::parseDoc(html);
        std::ofstream(folder / "page.html") << html;
        css = std::make_unique<CCSSDataManager>(doc.get(), CString::fromUtf8((folder / "page.html").string()));
        // The host keeps raw pointers, so they are set anew on each load; otherwise they would
        // point to the freed document and manager.
        host.document = doc.get();
        host.docUtil = &util;
        host.cssManager = css.get();
        util.coreAdapter = &host;
    }
    // Walks the whole tree in document order and returns the first element with this id, or null.
    // Most tests use the result without a check, so the id has to be in the loaded page.
    Element* byId(const char16_t* id) {
        for (Node* n = doc.get(); n; n = n->nextInTree(nullptr))
            if (n->isElement() && static_cast<Element*>(n)->getAttribute(u"id") == id) return static_cast<Element*>(n);
        return nullptr;
    }
    // Null when no dialog was requested since the last clear. The pointer leads into the handler's
    // list, so read it before the next request or clear.
    const ZynDialogRequest* lastDialog() const {
        return ui.dialogs().GetSize() ? &ui.dialogs()[ui.dialogs().GetSize() - 1] : nullptr;
    }
    // The ids of the menu shown last (sub-menu items included), separators as 0.
    static std::vector<UINT> shownIds() {
        std::vector<UINT> ids;
        // The entry that opens a sub-menu is left out while its items stay, so the list is flat.
        // As separators become 0, a last value other than 0 means the menu does not end in a
        // separator.
        for (const auto& item : zynLastTrackedMenu().items)
            if (!(item.flags & MF_POPUP)) ids.push_back(item.flags & MF_SEPARATOR ? 0 : item.id);
        return ids;
    }
    // Separators and sub-menu openers are passed over, so a match on their id field cannot be
    // taken for a command. The pointer is good only until the next menu is shown.
    static const ZynTrackedMenu::Item* shownItem(UINT id) {
        for (const auto& item : zynLastTrackedMenu().items)
            if (item.id == id && !(item.flags & (MF_SEPARATOR | MF_POPUP))) return &item;
        return nullptr;
    }
    static bool shown(UINT id) { return shownItem(id) != nullptr; }
    // Queue the menu step before calling this: showPopupMenu takes the pick or cancel from the
    // script while it runs, and a picked command has done its work on return.
    void menu(Element* element, bool cssItems = true, CCSSDataManager* manager = nullptr) {
        showPopupMenu(CPoint(10, 10), element, manager ? manager : css.get(), &host, cssItems, true, true, false,
                      &panel);
    }

    fs::path folder;
    zyntest::DocPtr doc;
    std::unique_ptr<CCSSDataManager> css;
    zyntest::RecordingHost host;
    CQelHTMLDocUtil util;
    ZynScriptedUiHandler ui;
    // Members are destroyed in reverse order, so the child panel goes before its parent.
    CWnd parent, panel;
};

// The region element itself is refused, and so is a call without an element; only inner, a
// descendant of the region, passes. The refusals must also leave no dialog behind, which is why
// the count is checked before the accepted call.
TEST_F(CssEditing, RegionModeAllowsOnlyElementsStrictlyInsideARegion) {
    host.regionEditMode = true;
    Element* region = byId(u"region");
    host.editableRegions = {region};
    EXPECT_FALSE(showCssIndicator(css.get(), &host, false, nullptr));
    EXPECT_FALSE(showCssIndicator(css.get(), &host, true, region));
    EXPECT_EQ(ui.dialogs().GetSize(), 0);
    EXPECT_TRUE(showCssIndicator(css.get(), &host, true, byId(u"inner")));
    ASSERT_NE(lastDialog(), nullptr);
    EXPECT_EQ(lastDialog()->kind, u"CCSSDataManager::ShowRuleEditorDlg");
    EXPECT_FALSE(isInEditableRegion(&host, byId(u"main")));
}

TEST_F(CssEditing, ADocumentTypeWithoutStyleOpensNoCssDialog) {
    DocumentType* mobile = zynFindDocumentType(u"i-mode");
    // The test needs a document type that lacks STYLE; if the tables offer none under this name,
    // it is skipped rather than failed.
    if (!mobile || DomUtBase::isTagDefined(mobile, u"STYLE")) GTEST_SKIP() << "no document type without STYLE";
    CDOMEngineer::install().setTagChkDtd(mobile);
    DomUtil toolbox(doc.get());
    host.domUtil = &toolbox;
    bool confirmed = true;
    unsigned kind = 0;
    EXPECT_FALSE(showCssIndicator(css.get(), &host, true, byId(u"main")));
    EXPECT_TRUE(createRuleDialog(css.get(), &host, byId(u"main"), true, confirmed, kind, 0).IsEmpty());
    EXPECT_TRUE(exportStyleDialog(css.get(), &host, byId(u"main"), false, true, confirmed, kind, 2).IsEmpty());
    EXPECT_EQ(ui.dialogs().GetSize(), 0);
    // The host outlives the local toolbox, so the pointer is cleared here. This engineer is also
    // removed by hand, since TearDown does not do it and the document type would stay in force for
    // later tests.
    host.domUtil = nullptr;
    CDOMEngineer::uninstall();
}

// The prefix is added only where it is missing: "main" and "#main" both give "#main", "note" and
// ".note" both give ".note". An empty id or a class name with a space makes no edit and opens no
// dialog.
TEST_F(CssEditing, IdAndClassEditsNameTheirSelector) {
    Element* p = byId(u"main");
    struct Case {
        const char16_t* name;
        bool isId;
        const char16_t* selector;  // null: no edit
    } cases[] = {
        {u"main", true, u"#main"}, {u"#main", true, u"#main"}, {u"", true, nullptr},
        {u"note", false, u".note"}, {u".note", false, u".note"}, {u"a b", false, nullptr},
    };
    int round = 0;
    for (const Case& c : cases) {
        // Without this, the check for zero dialogs would count the requests of earlier cases.
        ui.clear();
        // A new value each time, so that every edit is a change.
        ui.queueDialog(IDOK, {{u"style", CString::fromUtf8("z-index: " + std::to_string(++round))}});
        bool changed = c.isId ? editIdStyle(p, c.name, css.get()) : editClassStyle(p, c.name, css.get());
        if (!c.selector) {
            EXPECT_FALSE(changed) << zyntest::u8(c.name);
            EXPECT_EQ(ui.dialogs().GetSize(), 0) << zyntest::u8(c.name);
            continue;
        }
        EXPECT_TRUE(changed) << zyntest::u8(c.name);
        ASSERT_NE(lastDialog(), nullptr);
        EXPECT_EQ(lastDialog()->in.at(u"selector"), c.selector);
        EXPECT_EQ(lastDialog()->in.at(u"advanced"), u"1");
        // The request carried advanced as 1, yet the manager's flag must read 0 once the edit is
        // over.
        EXPECT_EQ(css->GetAdvancedStyleSettingFlag(), 0);
    }
}

// The result is 2 when the element or the host is missing, 0 when there are no options or the user
// cancels, and 1 when the dialog ends with OK.
TEST_F(CssEditing, AdvancedStylePageUpdatesTheViewsAndKeepsThePage) {
    EXPECT_EQ(OpenAdvancedPropPage(nullptr, &host, nullptr), 2);
    EXPECT_EQ(OpenAdvancedPropPage(byId(u"main"), nullptr, nullptr), 2);
    COptionEngineer::uninstall();
    EXPECT_EQ(OpenAdvancedPropPage(byId(u"main"), &host, nullptr), 0);
    // The old options object is gone after uninstall, so the reference has to come from this new
    // one.
    COptionEngineer& options = COptionEngineer::install();

    // The page the user was on is remembered even on Cancel: 3 is stored here and offered again in
    // the next request.
    ui.queueDialog(IDCANCEL, {{u"page", u"3"}});
    EXPECT_EQ(OpenAdvancedPropPage(byId(u"main"), &host, nullptr), 0);
    EXPECT_EQ(options.advancedStylePage, 3);
    ui.queueDialog(IDOK, {{u"style", u"color: olive"}});
    EXPECT_EQ(OpenAdvancedPropPage(byId(u"main"), &host, nullptr), 1);
    EXPECT_EQ(lastDialog()->in.at(u"page"), u"3");
    // The hints are read only at the end, so these two are all that the calls of this test sent,
    // the cancelled one included.
    EXPECT_EQ(host.hints(), (std::vector<LPARAM>{0x2000, 0x10002000}));
}

TEST_F(CssEditing, RulesOfLinkedSheetsAreEditedOnlyWhereTheHostAllows) {
    // Written before load so that the link in the page finds the sheet.
    std::ofstream(folder / "style.php") << ".linked { color: red }";
    load("<html><head><link rel=\"stylesheet\" href=\"style.php\"><style>.own{color:blue}</style></head>"
         "<body><p class=\"linked own\">x</p></body></html>");
    // Refuses every sheet it is asked about. The rule in the page's style element can still be
    // edited, which shows that this answer does not govern it.
    struct Refusing : CCSSZynAdapterIF {
        bool canEditCssFile(const CString&, int) override { return false; }
    } refusing;
    CCSSBaseEngineer::getInstance(true)->setAdapter(&refusing);
    auto linked = css->FindRules(u".linked");
    auto own = css->FindRules(u".own");
    ASSERT_EQ(linked.size(), 1u);
    ASSERT_EQ(own.size(), 1u);

    EXPECT_FALSE(editRule(nullptr, css.get(), true));
    EXPECT_FALSE(editRule(linked[0], css.get(), true));
    EXPECT_EQ(ui.dialogs().GetSize(), 0);
    // The page's own sheet: true even when the user cancels.
    EXPECT_TRUE(editRule(own[0], css.get(), true));
    EXPECT_EQ(lastDialog()->kind, u"CCSSDataManager::EditRuleDlg");
    // The engineer lives until TearDown but the adapter only until the end of this test, so it is
    // detached here.
    CCSSBaseEngineer::getInstance()->setAdapter(nullptr);
}

TEST_F(CssEditing, InheritedRulesAreSortedByKindOnce) {
    std::vector<CRule*> ids, classes, types;
    // A rule for p does not belong among the id rules, so its place afterwards shows whether the
    // list was kept or emptied.
    CRule* sentinel = css->FindRules(u"p").at(0);
    ids.push_back(sentinel);
    queryAllInheritedStyle(css.get(), byId(u"main"), ids, classes, types, false);
    // The defined style gives a rule per property: appended, the sentinel kept.
    ASSERT_GE(ids.size(), 2u);
    EXPECT_EQ(ids[0], sentinel);
    const CCSSParser parser(false);
    EXPECT_EQ(parser.GetSelectorString(ids[1]), u"#main");
    // The element's classes are big and x. No rule exists for x, and .Big differs in case, so .big
    // alone is left.
    ASSERT_EQ(classes.size(), 1u);
    EXPECT_EQ(parser.GetSelectorString(classes[0]), u".big");

    // The fallback empties the lists whatever clear says.
    ids.assign(1, sentinel);
    queryRulesBySelector(css.get(), byId(u"main"), ids, classes, types);
    EXPECT_TRUE(std::find(ids.begin(), ids.end(), sentinel) == ids.end());
    // The p rule is found again, now in the list where it belongs, because the element is a p.
    EXPECT_TRUE(std::find(types.begin(), types.end(), sentinel) != types.end());
    for (CRule* rule : ids) EXPECT_TRUE(parser.IsValidSelector(parser.GetSelectorString(rule), CCSSParser::SELECTOR_ID));
}

TEST_F(CssEditing, WithoutAdapterNoMenuIsShown) {
    ZynScript::steps().menuPick(kCssMenuManager);
    // Only the host is null here; element, manager and panel are valid, so the missing host alone
    // keeps the menu away.
    showPopupMenu(CPoint(1, 1), byId(u"main"), css.get(), nullptr, true, true, true, false, &panel);
    EXPECT_FALSE(ZynScript::empty());  // the pick was never asked for
}

TEST_F(CssEditing, MenuOffersByModeAndPermission) {
    // The host offers all six commands throughout, so what is absent from a menu below was held
    // back by the menu code.
    host.cssMenuOffered = {54302, 54303, 54304, 49193, 49411, 49436};
    // cssItems clear: the host commands that do not depend on CSS.
    ZynScript::steps().menuCancel();
    menu(byId(u"main"), false);
    // 49436 is offered but left out, and each 0 marks a separator between groups, with none at the
    // end.
    EXPECT_EQ(shownIds(), (std::vector<UINT>{54302, 54303, 54304, 0, 49193, 0, 49411}));

    // Region mode, inside a region: 49436, the style attribute and classes without "new".
    host.regionEditMode = true;
    host.editableRegions = {byId(u"region")};
    Element* inner = byId(u"inner");
    // The page gives inner no style attribute, so one is set before the style item is looked for.
    inner->setAttribute(u"style", u"color:red");
    ZynScript::steps().menuCancel();
    menu(inner);
    std::vector<UINT> ids = shownIds();
    EXPECT_TRUE(shown(49436));
    EXPECT_TRUE(shown(kCssMenuStyleAttribute));
    EXPECT_TRUE(shown(kCssMenuClassNone));
    EXPECT_FALSE(shown(kCssMenuClassNew));
    EXPECT_FALSE(shown(kCssMenuIdNew));
    EXPECT_FALSE(shown(kCssMenuManager));
    EXPECT_FALSE(shown(kCssMenuNewRule));
    EXPECT_NE(ids.back(), 0u);

    // Outside every region: the host commands other than 49436.
    ZynScript::steps().menuCancel();
    menu(byId(u"main"));
    // The CSS items were asked for this time, yet the list equals the one with them switched off:
    // outside a region the mode overrides the argument.
    EXPECT_EQ(shownIds(), (std::vector<UINT>{54302, 54303, 54304, 0, 49193, 0, 49411}));
}

TEST_F(CssEditing, IdAndClassSubmenusMarkAndToggle) {
    host.cssMenuOffered = {49436};
    Element* p = byId(u"main");
    ZynScript::steps().menuCancel();
    menu(p);
    // Style-sheet ids main and Main: only the exact one is checked; class Big matches big.
    const ZynTrackedMenu::Item* main = nullptr;
    const ZynTrackedMenu::Item* Main = nullptr;
    // Items are found by text because their ids are handed out when the menu is built. Names
    // appear as the sheet spells them, so the element's class big is looked up as Big.
    for (const auto& item : zynLastTrackedMenu().items) {
        if (item.text == u"main") main = &item;
        if (item.text == u"Main") Main = &item;
    }
    ASSERT_TRUE(main && Main);
    EXPECT_TRUE(main->flags & MF_CHECKED);
    EXPECT_FALSE(Main->flags & MF_CHECKED);
    const ZynTrackedMenu::Item* big = nullptr;
    for (const auto& item : zynLastTrackedMenu().items)
        if (item.text == u"Big") big = &item;
    ASSERT_TRUE(big);
    EXPECT_TRUE(big->flags & MF_CHECKED);
    EXPECT_NE(shownIds().back(), 0u);
    // The same number has to mean Big in the three menus that follow; between them only the
    // element's class changes, not the sheet.
    const UINT bigId = big->id;  // the shown menu is replaced by the next one

    // Choosing Big takes off every case-insensitive equal.
    ZynScript::steps().menuPick(bigId);
    menu(p);
    // "big x" loses big, although the item is spelled Big, and keeps x.
    EXPECT_EQ(p->getAttribute(u"class"), u"x");
    // Removing the last class removes the attribute.
    p->setAttribute(u"class", u"BIG");
    ZynScript::steps().menuPick(bigId);
    menu(p);
    EXPECT_FALSE(p->hasAttribute(u"class"));
    // And choosing it again adds it as the sheet spells it.
    ZynScript::steps().menuPick(bigId);
    menu(p);
    EXPECT_EQ(p->getAttribute(u"class"), u"Big");
}

TEST_F(CssEditing, ExportingTheStyleUnderAnIdReplacesStyleClassAndId) {
    host.cssMenuOffered = {49436};
    Element* p = byId(u"main");
    // The pick and the dialog it opens both run inside the menu call, so both answers are queued
    // beforehand.
    ui.queueDialog(IDOK, {{u"selector", u"#hero"}});
    ZynScript::steps().menuPick(kCssMenuExportStyle);
    menu(p);
    // The new id takes the place of main, and class and style go from the element once the
    // exported rule exists under #hero.
    EXPECT_EQ(p->getAttribute(u"id"), u"hero");
    EXPECT_FALSE(p->hasAttribute(u"class"));
    EXPECT_FALSE(p->hasAttribute(u"style"));
    EXPECT_EQ(css->FindRules(u"#hero").size(), 1u);
}

TEST_F(CssEditing, LinkTypeItemsEndWithThePseudoClassesInOrder) {
    host.cssMenuOffered = {49436};
    host.cssManager = css.get();
    ZynScript::steps().menuCancel();
    menu(zyntest::first(doc.get(), EID_A));
    std::vector<CString> types;
    // The type items occupy the ids from kCssMenuTypeRule up to, but not including,
    // kCssMenuIdRule.
    for (const auto& item : zynLastTrackedMenu().items)
        if (item.id >= kCssMenuTypeRule && item.id < kCssMenuIdRule) types.push_back(item.text);
    // Stops the test before end() - 4 could reach in front of the list. More than four are
    // allowed, as the sheet also has a plain rule for a.
    ASSERT_GE(types.size(), 4u);
    // The order matters in CSS: with equal specificity the later rule wins, so hover must follow
    // link and visited, and active must follow hover, to take effect.
    const std::vector<CString> last(types.end() - 4, types.end());
    EXPECT_EQ(last, (std::vector<CString>{u"タグ (a:link)のスタイルを編集...", u"タグ (a:visited)のスタイルを編集...",
                                          u"タグ (a:hover)のスタイルを編集...", u"タグ (a:active)のスタイルを編集..."}));
}

TEST_F(CssEditing, AChangeMovesTheLayoutCursorThenMarksAndRefreshes) {
    host.cssMenuOffered = {49436};
    CQelView view;
    CZynViewManager views;
    // Registers the view as a layout view; made the active view below, it lets the change move the
    // layout cursor.
    views.kinds[&view] = CZynViewManager::VIEW_LAYOUT;
    CZynAppEngineer::getInstance()->viewManager = &views;
    CZynTktDialogEngineer::install().activeView = &view;
    const int menusBefore = zynLiveMenuCount();

    Element* p = byId(u"main");
    ZynScript::steps().menuPick(kCssMenuIdNone);
    menu(p);
    EXPECT_FALSE(p->hasAttribute(u"id"));
    EXPECT_EQ(host.cssModifiedCalls, 1);
    EXPECT_EQ(host.cssModifiedAtUpdate, 0u);
    EXPECT_EQ(host.hints(), (std::vector<LPARAM>{0x10000004}));
    EXPECT_EQ(doc->getLayoutCursor(), p);

    // A dismissed menu changes nothing; no menu outlives its call.
    ZynScript::steps().menuCancel();
    menu(p);
    // The count is still the 1 from the first menu, so the cancel reported no change.
    EXPECT_EQ(host.cssModifiedCalls, 1);
    EXPECT_EQ(zynLiveMenuCount(), menusBefore);
    // The engineers hold pointers to the local view and view manager, so both are detached before
    // these go out of scope.
    CZynTktDialogEngineer::uninstall();
    CZynAppEngineer::getInstance()->viewManager = nullptr;
}

// A picked host command is passed to the host together with the panel as its parent window. The
// menu code sends no update of its own afterwards, so the list of updates stays empty.
TEST_F(CssEditing, HostCommandsRunWithThePanel) {
    host.cssMenuOffered = {54302, 54304};
    ZynScript::steps().menuPick(54302);
    menu(byId(u"main"));
    ZynScript::steps().menuPick(54304);
    menu(byId(u"main"));
    ASSERT_EQ(host.calls.size(), 2u);
    EXPECT_EQ(host.calls[0].name, "runCssMenu54302");
    EXPECT_EQ(host.calls[0].parent, &panel);
    EXPECT_EQ(host.calls[1].name, "runCssMenu54304");
    EXPECT_TRUE(host.updates.empty());
}

}  // namespace
