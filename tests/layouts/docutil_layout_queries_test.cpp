// The per-document helper's page-effect and CSS-layout queries, answered from the layout
// catalogue.
#include "../document/docutil_fixture.h"

#include "layouts/ZynCSSLayoutEngineer.h"

using docutil_test::DocUtilTest;

TEST_F(DocUtilTest, PageEffectAndCssLayoutOfThePage) {
    load(u"<html><head><link rel=\"stylesheet\" id=\"zyn9tm_sky\" href=\"sky.css\"></head>"
         u"<body id=\"two_columns\"></body></html>");
    // The id of the style sheet LINK is what marks the effect, so it is found although no layout
    // has been added to the catalogue.
    EXPECT_TRUE(util.isPageEffectApplied());
    EXPECT_FALSE(util.isPageEffectAppliedLight());  // the host's cached answer stays

    // The BODY id alone is not enough: until the catalogue holds a layout of that id, the page has
    // no CSS layout.
    EXPECT_FALSE(util.isCssLayoutApplied());
    auto* theme = new CCSSLayoutTheme();
    theme->themeId = u"simple";
    auto* design = new CCSSLayoutDesign(STDLAYOUT_PRODUCT_CSS);
    design->themeId = u"simple";
    auto* layout = new CCSSLayoutLayout(STDLAYOUT_PRODUCT_CSS);
    // Spelled with other capitals than the BODY id, to show that the match ignores case and
    // returns this spelling.
    layout->layoutId = u"Two_Columns";
    layout->themeId = u"simple";
    design->layouts.Add(layout);
    theme->designs.Add(design);
    CZynCSSLayoutEngineer::getInstance()->getThemeArray()->Add(theme);

    EXPECT_TRUE(util.isCssLayoutApplied());
    EXPECT_EQ(util.getCssLayoutLayoutId(), CString(u"Two_Columns"));
    EXPECT_EQ(util.getCssLayoutThemeId(), CString(u"simple"));
    EXPECT_FALSE(util.isCssLayoutAppliedLight());
    // The light query reads a stored answer that was still false after the layout had been found.
    // This call refreshes it.
    util.updateCSSLayoutStatus();
    EXPECT_TRUE(util.isCssLayoutAppliedLight());
}
