/*
 * Exercises the manager that gathers a page's STYLE elements, linked sheets and imports, from
 * reading them to editing, saving and working out the style of an element. The fixture writes the
 * linked files to a temporary folder; a test composes a page from head and body markup, builds a
 * manager on it and checks the rules it finds. Edits run between EditStart and one of the EditEnd
 * calls: changes to embedded sheets then show in the document source, while linked sheets reach
 * the disk through Save on their own manager. Tests with dialogs install a scripted handler that
 * answers them.
 */
#include "CssTestPage.h"

#include "platform/css/CCSSBaseEngineer.h"
#include "platform/css/CCSSDataManager.h"
#include "platform/css/CCSSFileManager.h"
#include "platform/css/CCSSParser.h"
#include "platform/css/CCSSStyleAttribute.h"
#include "platform/css/CZynDocumentAdapter.h"
#include "platform/windows/UiHandler.h"

using csstest::Page;
using csstest::TempFolder;

namespace {

std::string narrow(const std::u16string& s) { return CString(s).toUtf8(); }

// One property of a table, with the rule that gives it.
struct Property {
    // Receives what CPropertyTable::Get hands out: the winning rule, the value as text or as
    // number and unit, its kind, and whether it was marked important.
    CRule* rule = nullptr;
    CString text;
    double number = 0;
    int kind = 0;
    bool important = false;
};

// A template because the table is asked both by property number and by name.
template <class Key>
bool get(CPropertyTable* table, Key key, Property& out) {
    return table->Get(key, &out.rule, out.text, out.number, out.kind, out.important);
}

// Holds on purpose an at-rule that is not known, with a nested block, and a declaration without a
// value. Both must get through reading and saving unharmed.
const char* kSiteCss =
    "@import url(base.css);\n"
    "@three-dee { @background-lighting { azimuth: 30deg; } }\n"
    "h1 { color: red; color: ; font-weight: bold }\n"
    ".note { background: url(../img/note.png) no-repeat }\n"
    "#main p { margin: 0 }\n";

class CssDataManagerTest : public testing::Test {
protected:
    CssDataManagerTest() {
        folder.write("css/site.css", kSiteCss);
        folder.write("css/base.css", "body { color: #333; font-size: 12px } p { line-height: 1.5 }\n");
        folder.write("css/print.css", "p { color: black }\n");
        folder.write("css/alt.css", "p { color: green }\n");
        // index.html is not written to disk; its address is the base for the relative href values.
        location = folder.file("index.html");
    }

    std::u16string page(const std::u16string& head, const std::u16string& body) {
        return u"<html><head>" + head + u"</head><body>" + body + u"</body></html>";
    }

    TempFolder folder;
    CString location;
};

// One sheet for each way of being linked: plain, for print and alternate. The STYLE text sits
// between HTML comment marks, which an edit must leave in place.
const std::u16string kHead =
    u"<link rel=\"stylesheet\" href=\"css/site.css\">"
    u"<link rel=\"stylesheet\" media=\"print\" href=\"css/print.css\">"
    u"<link rel=\"alternate stylesheet\" href=\"css/alt.css\">"
    u"<style type=\"text/css\">\n<!--\np.lead { color: blue }\n#main { width: 100px }\n-->\n</style>";
// The colour of p1 is set in several places: by p.lead, by the plain p rules and by its own style
// attribute.
const std::u16string kBody =
    u"<div id=\"main\" class=\"box\"><h1 id=\"h\">T</h1><p id=\"p1\" class=\"lead note\" style=\"color: navy\">a</p>"
    u"<p id=\"p2\">b</p></div>";

}  // namespace

TEST_F(CssDataManagerTest, ReadsEmbeddedLinkedAndImportedSheets) {
    Page p(page(kHead, kBody));
    CCSSDataManager m(p.doc(), location);
    EXPECT_EQ(m.GetStyleSheetCount(), 1);
    // site.css, its import base.css and print.css; the alternate sheet is left out.
    ASSERT_EQ(m.GetLinkedManagerCount(), 3);
    CCSSDataManager* site = m.GetManagerByAddress(folder.file("css/site.css"));
    ASSERT_NE(site, nullptr);
    EXPECT_EQ(site->GetParentManager(), &m);
    EXPECT_TRUE(site->IsLoaded());
    EXPECT_NE(m.GetManagerByAddress(folder.file("css/base.css")), nullptr);
    EXPECT_EQ(m.GetManagerByAddress(folder.file("css/alt.css")), nullptr);
    // The manager's own address leads back to the manager itself, so a caller can look up any
    // rule's owner in the same way.
    EXPECT_EQ(m.GetManagerByAddress(location), &m);

    // Rules of the linked sheet carry its address, rules of the page the page's.
    const auto h1 = m.FindRules(u"h1");
    ASSERT_EQ(h1.size(), 1u);
    ASSERT_NE(h1[0]->GetAddressName(), nullptr);
    // The pointers are compared, not the text: a rule shares the address object of the manager
    // that owns it.
    EXPECT_EQ(h1[0]->GetAddressName(), site->GetAddressName());
    EXPECT_NE(h1[0]->GetAddressName(), m.GetAddressName());
    EXPECT_EQ(m.FindRules(u"p.lead")[0]->GetAddressName(), m.GetAddressName());

    // The alternate sheet counts once the engineer's switch is on.
    CCSSBaseEngineer::getInstance(true)->setAlternateStyleSheet(true);
    m.Update(1);
    EXPECT_NE(m.GetManagerByAddress(folder.file("css/alt.css")), nullptr);
}

TEST_F(CssDataManagerTest, UnknownAtRuleAndBrokenDeclarationAreKeptOnSave) {
    Page p(page(kHead, kBody));
    CCSSDataManager m(p.doc(), location);
    CCSSDataManager* site = m.GetManagerByAddress(folder.file("css/site.css"));
    ASSERT_NE(site, nullptr);
    CRule* h1 = m.FindRules(u"h1")[0];
    EXPECT_EQ(h1->GetPropertyCount(), 2);  // "color: ;" is no declaration

    // A change to a linked sheet goes through its own manager in this order: start the edit,
    // change, end it, then Save. Before Save the file on disk keeps its old text.
    site->EditStart();
    // The property is named by its number, looked up from the name. The rule itself comes back on
    // success and nullptr when the change is refused.
    ASSERT_EQ(site->ChangeRuleValue(h1, CCSSBaseEngineer::getInstance(true)->GetPropertyId(u"font-weight"), u"normal",
                                    0.0, CSSVALUE_TEXT),
              h1);
    ASSERT_TRUE(site->EditEndOk(0, nullptr, false));
    ASSERT_TRUE(site->Save(nullptr));
    // Just the one value differs. The unknown at-rule and the empty colour declaration come out as
    // they were read, which shows that saving edits the text and does not build it anew.
    EXPECT_EQ(folder.read("css/site.css"),
              "@import url(base.css);\n"
              "@three-dee { @background-lighting { azimuth: 30deg; } }\n"
              "h1 { color: red; color: ; font-weight: normal }\n"
              ".note { background: url(../img/note.png) no-repeat }\n"
              "#main p { margin: 0 }\n");
    EXPECT_FALSE(site->IsModified());
}

TEST_F(CssDataManagerTest, ChangeRuleValueOnlyTouchesRulesOfItsOwnSheets) {
    Page p(page(kHead, kBody));
    CCSSDataManager m(p.doc(), location);
    CRule* note = m.FindRules(u".note")[0];
    EXPECT_EQ(m.ChangeRuleValue(note, 11, u"x.png", 0, CSSVALUE_TEXT), nullptr);  // a linked sheet's rule
    // How to find the manager that may change a rule: take the address from the rule and ask the
    // page's manager for it.
    CCSSDataManager* site = m.GetManagerByAddress(note->GetAddressName()->GetAddressName());
    ASSERT_NE(site, nullptr);
    // A property number that is not known changes nothing and gives nullptr.
    EXPECT_EQ(site->ChangeRuleValue(note, 9999, u"x", 0, CSSVALUE_TEXT), nullptr);
    // 11 is background-image, so the bare path is wrapped in url(). The blank in the file name
    // makes quotes necessary.
    ASSERT_EQ(site->ChangeRuleValue(note, 11, u"../img/new note.png", 0, CSSVALUE_TEXT), note);
    CString value;
    ASSERT_TRUE(note->GetProperty(u"background-image", value));
    EXPECT_EQ(value, u"url(\"../img/new note.png\")");
    // For CSSVALUE_NUMBER the text is the unit and the number comes separately: 12.5 and px give
    // 12.5px.
    ASSERT_EQ(site->ChangeRuleValue(note, CCSSBaseEngineer::getInstance(true)->GetPropertyId(u"width"), u"px", 12.5,
                                    CSSVALUE_NUMBER),
              note);
    ASSERT_TRUE(note->GetProperty(u"width", value));
    EXPECT_EQ(value, u"12.5px");
}

TEST_F(CssDataManagerTest, EmbeddedEditsGoIntoTheStyleElementAndCancelPutsThemBack) {
    Page p(page(kHead, kBody));
    CCSSDataManager m(p.doc(), location);
    CRule* lead = m.FindRules(u"p.lead")[0];
    m.EditStart();
    ASSERT_TRUE(lead->SetProperty(u"color", u"maroon"));
    m.EditEndCancel(0);
    EXPECT_NE(narrow(p.source()).find("p.lead { color: blue }"), std::string::npos);
    // Looked up again so that the check does not rest on the old pointer outliving the cancel.
    lead = m.FindRules(u"p.lead")[0];
    EXPECT_EQ(lead->GetPropertyValue(0), u"blue");

    m.EditStart();
    // Property 1 is color.
    ASSERT_NE(m.ChangeRuleValue(lead, 1, u"maroon", 0, CSSVALUE_TEXT), nullptr);
    ASSERT_TRUE(m.EditEndOk(0, nullptr, true));
    const std::string src = narrow(p.source());
    // The comment marks, the line breaks and the neighbouring rule stay; only blue became maroon.
    EXPECT_NE(src.find("<style type=\"text/css\">\n<!--\np.lead { color: maroon }\n#main { width: 100px }\n-->\n</style>"),
              std::string::npos)
        << src;
}

TEST_F(CssDataManagerTest, AStyleElementChangedElsewhereIsNotOverwritten) {
    Page p(page(u"<style id=\"s\">p { color: red }</style>", kBody));
    CCSSDataManager m(p.doc(), location);
    CRule* rule = m.FindRules(u"p")[0];
    // The manager remembers the element's content as it was read, and ending the edit compares
    // against it.
    m.EditStart();
    rule->SetProperty(u"color", u"blue");
    // Someone else rewrites the element before the edit ends.
    Element* style = p.byId(u"s");
    ASSERT_NE(style, nullptr);
    // Swaps the text node behind the manager's back. EditEndOk then finds other content than it
    // knew, returns false and leaves green in the page.
    style->removeChild(style->getFirstChild());
    style->appendChild(p.doc()->createTextNode(u"p { color: green }"));
    EXPECT_FALSE(m.EditEndOk(0, nullptr, true));
    EXPECT_NE(narrow(p.source()).find("p { color: green }"), std::string::npos);
}

TEST_F(CssDataManagerTest, AddRuleMakesAStyleElementWhenThePageHasNone) {
    Page p(page(u"<title>t</title>", kBody));
    CCSSDataManager m(p.doc(), location);
    EXPECT_EQ(m.GetStyleSheetCount(), 0);
    // The selector cannot be read, so no rule is made and nullptr comes back.
    EXPECT_EQ(m.AddRule(u"p[", u""), nullptr);
    CRule* rule = m.AddRule(u"#main", u"width: 200px");
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(m.GetStyleSheetCount(), 1);
    const std::string src = narrow(p.source());
    // A new rule is laid out with one declaration to a line, a tab before it and a closing
    // semicolon, even though the text passed in had none.
    EXPECT_NE(src.find("#main {\n\twidth: 200px;\n}"), std::string::npos) << src;
    EXPECT_LT(src.find("<style"), src.find("<body"));
    // Removing the rule takes its text out of the page source at once, without an edit being open.
    ASSERT_TRUE(m.RemoveRule(rule));
    EXPECT_EQ(narrow(p.source()).find("#main {"), std::string::npos);
}

TEST_F(CssDataManagerTest, DefinedStyleFollowsTheCascade) {
    // The second STYLE element adds the strongest claim on the colour of p1: olive, marked
    // important, through .box p.
    Page p(page(kHead + u"<style>.box p { color: olive !important } p { width: 1px }</style>", kBody));
    CCSSDataManager m(p.doc(), location);
    CPropertyTable* table = nullptr;
    CRule* style = m.getDefinedStyle(p.byId(u"p1"), &table);
    ASSERT_NE(style, nullptr);
    ASSERT_NE(table, nullptr);
    Property got;
    // !important beats the inline style.
    ASSERT_TRUE(get(table, 1, got));
    EXPECT_EQ(got.text, u"olive");
    EXPECT_TRUE(got.important);
    EXPECT_EQ(CCSSParser(false).GetSelectorString(got.rule), u".box p");
    // The background shorthand gives background-image, from the linked sheet.
    ASSERT_TRUE(get(table, 11, got));
    // The value is given as the sheet writes it; it is not turned into a full address.
    EXPECT_EQ(got.text, u"url(../img/note.png)");
    EXPECT_EQ(got.rule->GetSelectorText(), u".note");
    // Numbers come as number and unit.
    ASSERT_TRUE(get(table, u"line-height", got));
    EXPECT_EQ(got.kind, CSSVALUE_NUMBER);
    EXPECT_EQ(got.number, 1.5);

    // The inline style is a rule with an empty selector.
    ASSERT_TRUE(p.byId(u"p2"));
    // The h1 has no style attribute, so the value comes from the linked sheet.
    style = m.getDefinedStyle(p.byId(u"h"), &table);
    ASSERT_NE(style, nullptr);
    ASSERT_TRUE(get(table, u"color", got));
    EXPECT_EQ(got.text, u"red");
    // Without an element there is no style, and the table pointer is set back to null, so no table
    // from an earlier call is left in it.
    EXPECT_EQ(m.getDefinedStyle(nullptr, &table), nullptr);
    EXPECT_EQ(table, nullptr);
}

TEST_F(CssDataManagerTest, SheetsForOtherMediaDoNotCount) {
    // Three places set something for p, each under another medium: the linked print sheet, @media
    // print inside a screen sheet, and @media all.
    Page p(page(u"<link rel=stylesheet media=\"print\" href=\"css/print.css\">"
                u"<style media=\"screen\">@media print { p { width: 1px } } @media all { p { height: 2px } }</style>",
                u"<p id=\"p\">x</p>"));
    CCSSDataManager m(p.doc(), location);
    CPropertyTable* table = nullptr;
    CRule* style = m.getDefinedStyle(p.byId(u"p"), &table);
    ASSERT_NE(style, nullptr);
    // A single property remains: the height from @media all. The colour of the print sheet and the
    // width must both be gone.
    ASSERT_EQ(style->GetPropertyCount(), 1);
    EXPECT_EQ(style->GetPropertyName(0), u"height");
}

TEST_F(CssDataManagerTest, ResolvedStyleInheritsFromAncestors) {
    // The SPAN has no rule of its own; what it gets comes from the DIV around it and from BODY.
    Page p(page(kHead, u"<div style=\"font-size: 20px; width: 5px\"><span id=\"s\">x</span></div>"));
    CCSSDataManager m(p.doc(), location);
    CRule* style = m.QueryStyle(u"", p.byId(u"s"), 0);
    ASSERT_NE(style, nullptr);
    CString value;
    EXPECT_TRUE(style->GetProperty(u"font-size", value));
    EXPECT_EQ(value, u"20px");  // from the DIV, nearer than BODY's 12px
    EXPECT_TRUE(style->GetProperty(u"color", value));
    // From the body rule in base.css, which is reached only through the @import of site.css.
    EXPECT_EQ(value, u"#333");
    EXPECT_FALSE(style->GetProperty(u"width", value));  // not inherited

    CPropertyTable table;
    std::vector<CRule*> rules;
    // Collects the rules that pass something on to the element, the nearest ancestor first: the
    // DIV's style attribute, with its empty selector, and then body.
    ASSERT_TRUE(m.QueryAllInheritedStyle(p.byId(u"s"), table, rules));
    std::vector<std::u16string> selectors;
    for (CRule* r : rules) selectors.push_back(r->GetSelectorText().str());
    EXPECT_EQ(selectors, (std::vector<std::u16string>{u"", u"body"}));
}

TEST_F(CssDataManagerTest, AttributesAndTheirOverridingProperties) {
    Page p(page(u"<style>td.x { background-color: #ff0000 }</style>",
                u"<table><tr><td id=\"a\" class=\"x\" bgcolor=\"blue\">1</td><td id=\"b\">2</td></tr></table>"
                u"<font id=\"f\" size=\"3\" style=\"font-size: 10pt\">x</font>"));
    CCSSDataManager m(p.doc(), location);
    // Gives the property that stands in for an attribute, whatever the case of its name. The
    // IfStyleDefined form also asks that a rule sets it: cell a matches td.x, cell b matches
    // nothing and gets an empty name.
    EXPECT_EQ(m.GetOverwritePropertyName(p.byId(u"a"), u"BGCOLOR"), u"background-color");
    EXPECT_EQ(m.GetOverwritePropertyNameIfStyleDefined(p.byId(u"a"), u"BGCOLOR"), u"background-color");
    EXPECT_EQ(m.GetOverwritePropertyNameIfStyleDefined(p.byId(u"b"), u"BGCOLOR"), u"");
    CString name, value;
    ASSERT_TRUE(m.GetOverwritePropertyNameAndValueIfStyleDefined(p.byId(u"a"), u"bgcolor", name, value));
    EXPECT_EQ(value, u"#ff0000");
    // Colours are compared without regard to case, so #FF0000 equals the #ff0000 of the sheet.
    EXPECT_TRUE(m.IsOverwritePropertyDefined(p.byId(u"a"), u"background-color", u"#FF0000"));
    EXPECT_TRUE(m.IsOverwritePropertyDefined(p.byId(u"f"), u"SIZE", u"10pt"));
    // What is compared is the value of the property, 10pt, and not the value 3 of the attribute it
    // overrides.
    EXPECT_FALSE(m.IsOverwritePropertyDefined(p.byId(u"f"), u"SIZE", u"3"));
}

TEST_F(CssDataManagerTest, ListsClassAndIdNames) {
    Page p(page(kHead, kBody));
    CCSSDataManager m(p.doc(), location);
    // The order is that in which the sheets count: .note from the linked sheet comes before .lead
    // from the STYLE element.
    EXPECT_EQ(m.GetClasses(), (std::vector<std::u16string>{u".note", u".lead"}));
    // #main appears in site.css and again in the STYLE element but is listed once.
    EXPECT_EQ(m.GetIds(), (std::vector<std::u16string>{u"#main"}));
    const CStringArray* ids = m.GetIdArray();
    ASSERT_NE(ids, nullptr);
    ASSERT_EQ(ids->GetSize(), 1);
    EXPECT_EQ(ids->GetAt(0), u"#main");
    CClassArray* classes = m.GetClassArrayPointer();
    ASSERT_NE(classes, nullptr);
    ASSERT_EQ(classes->GetClassList().size(), 2u);
    EXPECT_EQ(classes->GetClassList()[1].name, u".lead");
}

TEST_F(CssDataManagerTest, UpdateKeepsOrRereadsLinkedSheets) {
    Page p(page(kHead, kBody));
    CCSSDataManager m(p.doc(), location);
    CRule* h1 = m.FindRules(u"h1")[0];
    ASSERT_TRUE(h1->SetProperty(u"color", u"teal"));
    // With 0 the linked sheets already in memory are kept. With 1, below, they are read from disk
    // again and the unsaved teal is lost.
    m.Update(0);
    EXPECT_EQ(m.FindRules(u"h1")[0]->GetPropertyValue(0), u"teal");  // the unsaved change stays
    m.Update(1);
    EXPECT_EQ(m.FindRules(u"h1")[0]->GetPropertyValue(0), u"red");
}

TEST_F(CssDataManagerTest, ImportLoopsAndMissingFilesAreHarmless) {
    folder.write("css/a.css", "@import 'b.css'; a { color: red }");
    folder.write("css/b.css", "@import 'a.css'; b { color: blue }");
    Page p(page(u"<link rel=stylesheet href=\"css/a.css\"><link rel=stylesheet href=\"css/none.css\">"
                u"<link rel=stylesheet href=\"http://example.invalid/x.css\">",
                u"<a id=\"x\">x</a>"));
    CCSSDataManager m(p.doc(), location);
    // a.css, b.css, the missing file and the remote address. That b.css imports a.css again adds
    // no fifth manager, and each of their rules is found once.
    EXPECT_EQ(m.GetLinkedManagerCount(), 4);
    EXPECT_EQ(m.FindRules(u"a").size(), 1u);
    EXPECT_EQ(m.FindRules(u"b").size(), 1u);
    CCSSDataManager* none = m.GetManagerByAddress(folder.file("css/none.css"));
    ASSERT_NE(none, nullptr);
    // A sheet that cannot be read still gets a manager, so the link stays known; IsLoaded tells
    // the two cases apart.
    EXPECT_FALSE(none->IsLoaded());
    CCSSDataManager* remote = m.GetManagerByAddress(u"http://example.invalid/x.css");
    ASSERT_NE(remote, nullptr);
    EXPECT_FALSE(remote->Save(nullptr));  // never written: no local file
}

TEST_F(CssDataManagerTest, BaseHrefDecidesWhereLinkedSheetsAre) {
    folder.write("other/css/site.css", "h2 { color: red }");
    Page p(page(u"<link rel=stylesheet href=\"css/site.css\">", u""));
    // The third argument is the base address, so css/site.css is looked for under other. The
    // fixture's own css/site.css has no h2 rule, which makes a wrong base show. The adapter is
    // declared before the manager because the manager keeps a pointer to it.
    CZynPlainDocumentAdapter adapter(p.doc(), location, u"other/");
    CCSSDataManager m(&adapter);
    EXPECT_EQ(m.FindRules(u"h2").size(), 1u);
    EXPECT_EQ(m.GetAdapter(), &adapter);
}

TEST_F(CssDataManagerTest, InlineEditorAppliesWhatTheDialogAnswers) {
    Page p(page(kHead, kBody));
    CCSSDataManager m(p.doc(), location);
    ZynScriptedUiHandler ui;
    // The handler is global and points to a local object, so it is set back to nullptr before the
    // test ends.
    ZynUi::setHandler(&ui);
    // Answers are queued before the call that opens the dialog: the button pressed and the fields
    // it returns.
    ui.queueDialog(IDOK, {{u"style", u"color: green; left: 3px"}});
    EXPECT_EQ(m.DoEdit(p.byId(u"p1"), CCSSDataManager::Edit_Attrib, u"", u"", false, -1),
              CCSSDataManager::COMPLETE_DATACHANGED);
    EXPECT_EQ(p.byId(u"p1")->getAttribute(u"style"), u"color: green; left: 3px");
    ASSERT_EQ(ui.dialogs().GetSize(), 1);
    EXPECT_EQ(ui.dialogs().GetAt(0).kind, u"CCSSDataManager::DoEdit");
    // The dialog was shown the style as it stood before the edit.
    EXPECT_EQ(ui.dialogs().GetAt(0).in.at(u"style"), u"color: navy");

    ui.queueDialog(IDCANCEL);
    EXPECT_EQ(m.DoEdit(p.byId(u"p1"), CCSSDataManager::Edit_Attrib, u"", u"", false, -1),
              CCSSDataManager::COMPLETE_CANCEL);

    // An id rule that does not exist yet is made in the page.
    ui.queueDialog(IDOK, {{u"style", u"border: 1px solid"}});
    EXPECT_EQ(m.DoEdit(p.byId(u"p2"), CCSSDataManager::Edit_ID, u"#p2", u"", true, -1),
              CCSSDataManager::COMPLETE_DATACHANGED);
    EXPECT_EQ(m.FindRules(u"#p2").size(), 1u);
    int count = 0;
    // count receives the number of matching rules, here the one #p2 rule just made.
    EXPECT_NE(m.getEditRule(count, p.byId(u"p2"), CCSSDataManager::Edit_ID, u"", false, true), nullptr);
    EXPECT_EQ(count, 1);
    // The h1 rule stands in a linked sheet. With the last argument false it is not found; with
    // true it is.
    EXPECT_EQ(m.getEditRule(count, p.byId(u"h"), CCSSDataManager::Edit_Element, u"", false, false), nullptr);
    EXPECT_EQ(m.getEditRule(count, p.byId(u"h"), CCSSDataManager::Edit_Element, u"", false, true),
              m.FindRules(u"h1")[0]);
    ZynUi::setHandler(nullptr);
}

TEST_F(CssDataManagerTest, ExportMovesTheInlineStyleIntoAClassRule) {
    // The empty STYLE element gives the new rule a sheet to go into.
    Page p(page(u"<style></style>", u"<p id=\"q\" class=\"a\" style=\"color: red; margin: 0\">x</p>"));
    CCSSDataManager m(p.doc(), location);
    ZynScriptedUiHandler ui;
    ZynUi::setHandler(&ui);
    // The answer has no dot; the call makes it .warn for the rule and plain warn for the class
    // attribute.
    ui.queueDialog(IDOK, {{u"selector", u"warn"}});
    // Starts at a value different from the expected one, so the check below proves that the call
    // sets it.
    unsigned kind = 9;
    bool confirmed = false;
    EXPECT_EQ(m.exportStyleAttrDlg(kind, 2, confirmed, p.byId(u"q"), true), u".warn");
    EXPECT_TRUE(confirmed);
    EXPECT_EQ(kind, 2u);
    EXPECT_FALSE(p.byId(u"q")->hasAttribute(u"style"));
    // The new class is added after the existing one, so rules for .a still apply.
    EXPECT_EQ(p.byId(u"q")->getAttribute(u"class"), u"a warn");
    ASSERT_EQ(m.FindRules(u".warn").size(), 1u);
    // Each declaration gets its own line, and the last one a semicolon it did not have in the
    // attribute.
    EXPECT_EQ(m.FindRules(u".warn")[0]->GetDeclarationsText(), u"\n\tcolor: red;\n\tmargin: 0;\n");
    ZynUi::setHandler(nullptr);
}

TEST_F(CssDataManagerTest, FileManagerForgetsAManagerThatGoesAway) {
    // Without an argument Instance only looks and does not create. The check holds as long as
    // nothing earlier in the same process has made the object.
    EXPECT_EQ(CCSSFileManager::Instance(), nullptr);
    CCSSFileManager* files = CCSSFileManager::Instance(true);
    ASSERT_NE(files, nullptr);
    Page p(page(kHead, kBody));
    {
        CCSSDataManager m(p.doc(), location);
        // The file manager holds a bare pointer. When the block ends and the manager is destroyed,
        // that pointer must be cleared or it would dangle.
        files->SetCurrentObject(&m);
        // Paired with the Release below, so the count is back where it was before the block ends.
        files->AddRef();
        EXPECT_EQ(CCSSFileManager::Instance()->GetCurrentObject(), &m);
        files->Release();
    }
    EXPECT_EQ(files->GetCurrentObject(), nullptr);
}

// The page's STYLE and LINK sheets count in the order the page holds them, the one nearest
// its end winning a tie, however the two kinds are interleaved.
TEST_F(CssDataManagerTest, StyleAndLinkSheetsCountInThePagesOrder) {
    folder.write("css/red.css", "p { color: red }\n");
    folder.write("css/teal.css", "p { color: teal }\n");
    const std::u16string red = u"<link rel=\"stylesheet\" href=\"css/red.css\">";
    const std::u16string teal = u"<link rel=\"stylesheet\" href=\"css/teal.css\">";
    const std::u16string blue = u"<style>p { color: blue }</style>";
    const std::u16string green = u"<style>p { color: green }</style>";
    // The selectors are all a plain p, so the weights are equal and position alone decides. In
    // blue, red, green the last STYLE wins over the LINK before it; in red, blue, teal the last
    // LINK wins. Reading one kind before the other would fail at least one row.
    const struct {
        std::u16string head;
        const char16_t* color;
    } cases[] = {
        {blue + red + green, u"green"},
        {red + blue + teal, u"teal"},
        {blue + green + red, u"red"},
        {red + teal + blue, u"blue"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(narrow(c.head));
        // Page and manager are made anew for each row, so no sheet is carried over from the row
        // before.
        Page p(page(c.head, u"<p id=\"p\">x</p>"));
        CCSSDataManager m(p.doc(), location);
        CPropertyTable* table = nullptr;
        ASSERT_NE(m.getDefinedStyle(p.byId(u"p"), &table), nullptr);
        ASSERT_NE(table, nullptr);
        Property got;
        ASSERT_TRUE(get(table, u"color", got));
        EXPECT_EQ(got.text, c.color);
    }
}
