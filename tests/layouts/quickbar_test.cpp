// The template quick bar: layout, genre and theme lists filled from the catalogues, the
// entries matching the site, and the choices handed to the template wizard.
#include "layouts/ZynQuickBarItem.h"
#include "layouts/ZynTmplWzIF.h"
#include "template_catalogue_fixture.h"

#include "platform/guicontrols/ZynTmplWzListBox.h"
#include "platform/common/ZynComboBoxEx.h"
#include "platform/site/SiteMgrOperation.h"
#include "platform/site/ZynSiteMgr.h"
#include "platform/windows/Resources.h"

#include <string>
#include <vector>

using namespace templates_test;
using CGenre = CZynThemeXmlData::CGenre;
using CSelection = CZynThemeXmlData::CSelection;
using CLayoutItem = CZynTmplWzLayoutXmlData::CLayoutItem;

namespace {

// What the recording wizard was asked, in order.
std::vector<std::string>& wizardCalls() {
    // A static local keeps the list alive beyond any single wizard, so a destructor can still add
    // its entry. It is also shared by the tests, which is why the fixture clears it before and
    // after each one.
    static std::vector<std::string> calls;
    return calls;
}

// Stands in for the real wizard and writes down each request. Its destructor writes an entry too,
// so the tests can see that the bar deletes a wizard after using it.
class RecordingWizard : public CZynTmplWzIF {
public:
    ~RecordingWizard() override { wizardCalls().push_back("deleted"); }
    bool changeLayout(CLayoutItem* l) override { return note("layout", nullptr, l); }
    bool changeTheme(CSelection* t, CLayoutItem* l) override { return note("theme", t, l); }
    bool changeLayoutAlt(CLayoutItem* l) override { return note("layoutAlt", nullptr, l); }
    bool changeThemeAlt(CSelection* t, CLayoutItem* l) override { return note("themeAlt", t, l); }

private:
    // Builds one entry from the request's name, then the theme id and the layout id when given:
    // changeThemeAlt with theme t1 and layout UnChange gives "themeAlt t1 UnChange". It answers
    // true so that the bar sees the change as done.
    bool note(const char* what, CSelection* t, CLayoutItem* l) {
        std::string call = what;
        if (t) call += " " + t->themeId.toUtf8();
        if (l) call += " " + l->id.toUtf8();
        wizardCalls().push_back(call);
        return true;
    }
};

// Hands a new wizard to the caller, who owns it.
CZynTmplWzIF* makeWizard() { return new RecordingWizard; }

// Puts the real list and combo controls on a small window. The window is declared before its
// children, so it is destroyed after them.
class QuickBar : public TemplateCatalogues {
protected:
    void SetUp() override {
        TemplateCatalogues::SetUp();
        wizardCalls().clear();
        // The label of the all-entry is read from the resources, so it must be set before a genre
        // list is filled.
        ZynResources::setString(CZynQuickBarItem::kAllGenresString, u"すべて");
        ASSERT_TRUE(top.CreateEx(0, u"ZynWnd", u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
        ASSERT_TRUE(layouts.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), &top, 1));
        ASSERT_TRUE(themes.Create(WS_CHILD | WS_VISIBLE, CRect(0, 100, 100, 200), &top, 2));
        ASSERT_TRUE(genres.Create(CBS_DROPDOWNLIST | WS_CHILD | WS_VISIBLE, CRect(100, 0, 200, 200), &top, 3));
    }
    void TearDown() override {
        wizardCalls().clear();
        TemplateCatalogues::TearDown();
    }
    // Tests that do not call this run the bar without a wizard. The factory is stored as an
    // untyped pointer, so its signature must stay the one the bar calls it with.
    void installWizard() {
        CZynDllFunctionEngineer::install().registerFunction(CZynTmplWzIF::kCreateFunction,
                                                           reinterpret_cast<void*>(&makeWizard));
    }
    // An empty css opens the site without setting a style sheet. A failed assertion leaves this
    // helper but does not end the calling test.
    void openSite(const std::string& css) {
        ASSERT_TRUE(ZynSiteMgr::openSite(CString::fromUtf8(root), u"http://example.jp/", u"s"));
        if (!css.empty()) ZynSiteMgr::setSiteCss(path(css));
    }
    // Reads the ids back from the record pointers stored as row data, in row order.
    static std::vector<std::string> ids(CZynTmplWzListBox& list) {
        std::vector<std::string> out;
        for (int i = 0; i < list.GetCount(); ++i) {
            auto* item = reinterpret_cast<CLayoutItem*>(list.GetData(i));
            out.push_back(item ? item->id.toUtf8() : "<null>");
        }
        return out;
    }
    static std::vector<std::string> themeIds(CZynTmplWzListBox& list) {
        std::vector<std::string> out;
        for (int i = 0; i < list.GetCount(); ++i)
            out.push_back(reinterpret_cast<CSelection*>(list.GetData(i))->themeId.toUtf8());
        return out;
    }
    static std::string genreName(CZynComboBoxEx& combo) {
        const int current = combo.GetCurSel();
        if (current < 0) return "<none>";
        auto* genre = reinterpret_cast<CGenre*>(combo.GetItemData(current));
        return genre ? genre->name.toUtf8() : "<all>";
    }

    CWnd top;
    CZynTmplWzListBox layouts;
    CZynTmplWzListBox themes;
    CZynComboBoxEx genres;
    CZynQuickBarItem bar;
};

}  // namespace

TEST_F(QuickBar, ConstructorFields) {
    EXPECT_EQ(bar.reservedWidth, 2000);
    EXPECT_EQ(bar.reservedHeight, 500);
    EXPECT_TRUE(bar.showAllEntry);
    EXPECT_EQ(bar.genreIndex, 0);
    EXPECT_EQ(bar.themeIndex, 0);
}

TEST_F(QuickBar, LayoutListHoldsLayoutsWithBothSwitchesOn) {
    writeBoth();
    EXPECT_EQ(bar.setLayoutList(&layouts), 2);
    EXPECT_EQ(ids(layouts), (std::vector<std::string>{"left", "top"}));
    EXPECT_EQ(layouts.GetSecondText(1).toUtf8(), "Top");
    // No current entry and no site layout: the first.
    EXPECT_EQ(layouts.GetCurSel(), 0);

    // The current entry survives a refill.
    layouts.SetCurSel(1);
    EXPECT_EQ(bar.setLayoutList(&layouts), 2);
    EXPECT_EQ(layouts.GetCurSel(), 1);

    // Without a current entry the site's layout id decides (case ignored); an unknown one
    // leaves the first current.
    struct Case {
        const char16_t* siteLayout;
        int current;
    } cases[] = {{u"TOP", 1}, {u"missing", 0}};
    // The current row is cleared on each pass, since a current entry would win over the site's
    // layout id.
    for (const Case& c : cases) {
        layouts.SetCurSel(-1);
        ZynSiteMgr::setCurrentLayoutId(c.siteLayout);
        EXPECT_EQ(bar.setLayoutList(&layouts), 2);
        EXPECT_EQ(layouts.GetCurSel(), c.current);
    }
    EXPECT_EQ(bar.setLayoutList(nullptr), 0);
}

TEST_F(QuickBar, LayoutListNeedsTheEngineerAndTheCatalogue) {
    // The two conditions are broken one at a time: first the catalogue is missing, then it is
    // there and the engineer is gone.
    EXPECT_EQ(bar.setLayoutList(&layouts), 0);  // no catalogue file
    writeBoth();
    CDOMEngineer::uninstall();
    EXPECT_EQ(bar.setLayoutList(&layouts), 0);
}

TEST_F(QuickBar, SelectingAndChangingTheLayout) {
    writeBoth();
    bar.setLayoutList(&layouts);
    EXPECT_EQ(bar.selectLayoutList(&layouts, u"TOP"), 1);
    EXPECT_EQ(bar.selectLayoutList(&layouts, u"half"), -1);  // not listed
    // The failed search for "half" has left the earlier choice, top, current.
    EXPECT_EQ(static_cast<CLayoutItem*>(bar.getLayout(&layouts))->id.toUtf8(), "top");

    // Without a wizard the site still takes the layout.
    EXPECT_TRUE(bar.changeLayout(&layouts, false));
    EXPECT_EQ(ZynSiteMgr::getCurrentLayoutId().toUtf8(), "top");
    installWizard();
    bar.selectLayoutList(&layouts, u"left");
    EXPECT_TRUE(bar.changeLayout(&layouts, true));
    EXPECT_TRUE(bar.changeLayout(&layouts, false));
    // The flag picks the wizard method: true calls the Alt one, false the plain one. Each change
    // creates its own wizard and deletes it afterwards.
    EXPECT_EQ(wizardCalls(), (std::vector<std::string>{"layoutAlt left", "deleted", "layout left", "deleted"}));

    // With no current row there is no layout to hand on, so the change is refused.
    layouts.SetCurSel(-1);
    EXPECT_EQ(bar.getLayout(&layouts), nullptr);
    EXPECT_FALSE(bar.changeLayout(&layouts, false));
}

TEST_F(QuickBar, GenreListOnAClosedSite) {
    writeBoth();
    // The special genre stands third: its place shows the all-entry.
    EXPECT_EQ(bar.setGenreList(&genres, true), 4);
    EXPECT_EQ(genreName(genres), "<all>");
    EXPECT_EQ(genres.GetCurSel(), 2);
    EXPECT_EQ(bar.genreIndex, 2);
    EXPECT_EQ(bar.themeIndex, 0);
    CString text;
    genres.GetLBText(2, text);
    EXPECT_EQ(text.toUtf8(), "すべて");
    // The all-entry lists the genres before the special one.
    EXPECT_EQ(bar.setThemeList(&themes, &genres), 4);
    EXPECT_EQ(themeIds(themes), (std::vector<std::string>{"t1", "t2", "t3", "t4"}));

    EXPECT_EQ(bar.setGenreList(&genres, false), 4);
    EXPECT_EQ(genreName(genres), "G1");
    EXPECT_EQ(bar.genreIndex, 0);
    // With G1 current the theme list shrinks from the four themes of both genres to G1's own two.
    EXPECT_EQ(bar.setThemeList(&themes, &genres), 2);
    EXPECT_EQ(themes.GetCurSel(), 0);

    EXPECT_EQ(bar.setGenreList(nullptr, true), 0);
}

TEST_F(QuickBar, GenreAndThemeOfTheSiteStyleSheet) {
    writeBoth();
    // G1 and G2 both hold a two.css, so the result has to be genre row 1 and, inside it, theme row
    // 1, which is t4.
    openSite("b/two.css");
    EXPECT_EQ(bar.setGenreList(&genres, true), 4);
    EXPECT_EQ(genreName(genres), "G2");
    EXPECT_EQ(bar.genreIndex, 1);
    EXPECT_EQ(bar.themeIndex, 1);
    // setGenreList has already stored the theme's row in themeIndex; filling the theme list makes
    // that row current. The genre list must therefore be filled first.
    EXPECT_EQ(bar.setThemeList(&themes, &genres), 2);
    EXPECT_EQ(themes.GetCurSel(), 1);
    EXPECT_EQ(static_cast<CSelection*>(bar.getTheme(&themes, &genres))->themeId.toUtf8(), "t4");
}

TEST_F(QuickBar, ThemeListKeepsAnEarlierChoiceWhenTheSiteMatchesNothing) {
    writeBoth();
    openSite("elsewhere/none.css");
    bar.setGenreList(&genres, true);
    EXPECT_EQ(genreName(genres), "<all>");
    // Set by hand as if chosen earlier. Row 3 is the last of the four listed themes, so it is
    // still valid after the refill.
    bar.themeIndex = 3;
    EXPECT_EQ(bar.setThemeList(&themes, &genres), 4);
    EXPECT_EQ(bar.themeIndex, 3);
    EXPECT_EQ(themes.GetCurSel(), 3);
    EXPECT_EQ(bar.setThemeList(nullptr, &genres), 0);
}

TEST_F(QuickBar, SelectThemeListByIdOrFileName) {
    writeBoth();
    // List mode (the all-entry): the first entry that matches.
    bar.setGenreList(&genres, true);
    bar.setThemeList(&themes, &genres);
    // The last argument says how the text is read: false compares theme ids, true compares CSS
    // file names. Both ignore case, so T3 finds row 2 and ONE.css finds row 0.
    EXPECT_EQ(bar.selectThemeList(&themes, &genres, u"T3", false), 2);
    EXPECT_EQ(bar.themeIndex, 2);
    // A CSS file of the same base name in another folder.
    EXPECT_EQ(bar.selectThemeList(&themes, &genres, u"/other/place/ONE.css", true), 0);
    EXPECT_EQ(bar.selectThemeList(&themes, &genres, u"nothing", false), -1);
    // Without a combo, list mode too.
    EXPECT_EQ(bar.selectThemeList(&themes, nullptr, u"t4", false), 3);
}

TEST_F(QuickBar, SelectThemeListInGenreModeRefillsTheList) {
    writeBoth();
    openSite("b/three.css");
    // With false the site's own genre is current, not the all-entry, which puts selectThemeList
    // into genre mode. The theme list is left unfilled here, so its rows below come from that
    // call.
    bar.setGenreList(&genres, false);
    EXPECT_EQ(genreName(genres), "G2");
    // "two.css" is in G1 and in G2: the last genre decides; the refill then makes the
    // site's theme current while the answer is the found theme's position.
    EXPECT_EQ(bar.selectThemeList(&themes, &genres, u"x/two.css", true), 1);
    EXPECT_EQ(genreName(genres), "G2");
    EXPECT_EQ(themeIds(themes), (std::vector<std::string>{"t3", "t4"}));
    // Row 0 is t3, the theme of the site's three.css, although the call answered 1 for t4. A
    // caller who wants the found theme current has to select the returned row itself.
    EXPECT_EQ(themes.GetCurSel(), 0);
    EXPECT_EQ(bar.selectThemeList(&themes, &genres, u"t9", false), -1);
}

TEST_F(QuickBar, GetThemeWithAGenreAndNoRow) {
    writeBoth();
    bar.setGenreList(&genres, false);
    bar.setThemeList(&themes, &genres);
    // A genre alone is not enough: getTheme needs a current row in the theme list.
    themes.SetCurSel(-1);
    EXPECT_EQ(bar.getTheme(&themes, &genres), nullptr);
    themes.SetCurSel(1);
    EXPECT_EQ(static_cast<CSelection*>(bar.getTheme(&themes, &genres))->themeId.toUtf8(), "t2");
}

TEST_F(QuickBar, ChangeThemeNeedsTheUnchangeLayout) {
    // This catalogue lacks the layout with the id UnChange, which changeTheme passes to the
    // wizard. The wizard is installed and the site has no style sheet, so an early effect on
    // either would show.
    writeBoth(kThemes, "<layouts><layout id=\"left\" wizard=\"yes\" quickBar=\"yes\"/></layouts>");
    installWizard();
    openSite("");
    bar.setGenreList(&genres, false);
    bar.setThemeList(&themes, &genres);
    EXPECT_FALSE(bar.changeTheme(&themes, &genres, false));
    EXPECT_TRUE(wizardCalls().empty());
    EXPECT_TRUE(ZynSiteMgr::getSiteCss().IsEmpty());
}

TEST_F(QuickBar, ChangeThemeAppliesTheStyleSheetAndCallsTheWizard) {
    writeBoth();
    openSite("");
    bar.setGenreList(&genres, false);
    bar.setThemeList(&themes, &genres);
    themes.SetCurSel(1);
    // Without a wizard: still applied.
    EXPECT_TRUE(bar.changeTheme(&themes, &genres, false));
    // The site takes the theme's CSS file even when no wizard is there to call: row 1 of G1 is t2,
    // with a/two.css.
    EXPECT_EQ(ZynSiteMgr::getSiteCss(), path("a/two.css"));
    installWizard();
    themes.SetCurSel(0);
    EXPECT_TRUE(bar.changeTheme(&themes, &genres, true));
    // The wizard receives the chosen theme together with the UnChange layout, whatever the layout
    // list shows.
    EXPECT_EQ(wizardCalls(), (std::vector<std::string>{"themeAlt t1 UnChange", "deleted"}));
    EXPECT_EQ(ZynSiteMgr::getSiteCss(), path("a/one.css"));
    themes.SetCurSel(-1);
    EXPECT_FALSE(bar.changeTheme(&themes, &genres, false));
}
