// CSS mirroring: where the page's style sheets define the property that overrides a
// presentational attribute, the formatting commands write that property into the element's
// inline style as well (COptionEngineer::mirrorAttrToCss).
#include "format_fixture.h"

#include "platform/css/CCSSDataManager.h"
#include "platform/toolkit/Engineers.h"

using namespace format_test;

namespace {

class CssMirroring : public FormatTest {
protected:
    // The page with its style data bound to the toolbox; mirroring as asked.
    void loadStyled(std::string_view markup, bool mirror) {
        load(markup);
        css = std::make_unique<CCSSDataManager>(doc.get(), u"/site/index.html");
        tb->setCssMgr(css.get());
        COptionEngineer::install().mirrorAttrToCss = mirror ? 1 : 0;
    }
    void TearDown() override {
        tb.reset();
        css.reset();
    }
    std::unique_ptr<CCSSDataManager> css;
    Node* found = nullptr;
};

const char* const kSheet =
    "<html><head><style>p { text-align: left } font { font-size: 12px; color: blue }</style></head>"
    "<body><p id=p>text</p><p><font id=f size=\"+1\">x</font></p></body></html>";

TEST_F(CssMirroring, AlignmentWritesTextAlign) {
    loadStyled(kSheet, true);
    EXPECT_TRUE(tb->chgAlignLocal(text("text"), DomUtil::ALIGN_CENTER, false, &found, true, false));
    EXPECT_EQ(attr(byId(u"p"), u"ALIGN"), "center");
    EXPECT_EQ(attr(byId(u"p"), u"STYLE"), "text-align: center");
    // Pressed again: both go, and the sheet's value counts again.
    EXPECT_TRUE(tb->chgAlignLocal(text("text"), DomUtil::ALIGN_CENTER, false, &found, true, false));
    EXPECT_FALSE(byId(u"p")->hasAttribute(u"ALIGN"));
    EXPECT_FALSE(byId(u"p")->hasAttribute(u"STYLE"));
    // With noToggle both stay.
    EXPECT_TRUE(tb->chgAlignLocal(text("text"), DomUtil::ALIGN_RIGHT, false, &found, true, true));
    EXPECT_TRUE(tb->chgAlignLocal(text("text"), DomUtil::ALIGN_RIGHT, false, &found, true, true));
    EXPECT_EQ(attr(byId(u"p"), u"ALIGN"), "right");
    EXPECT_EQ(attr(byId(u"p"), u"STYLE"), "text-align: right");
}

TEST_F(CssMirroring, OnlyWithTheOptionAndAnOverridingRule) {
    loadStyled(kSheet, false);
    EXPECT_TRUE(tb->chgAlignLocal(text("text"), DomUtil::ALIGN_CENTER, false, &found, true, false));
    EXPECT_EQ(attr(byId(u"p"), u"ALIGN"), "center");
    EXPECT_FALSE(byId(u"p")->hasAttribute(u"STYLE"));

    loadStyled("<html><head><style>h1 { text-align: left }</style></head><body><p id=p>text</p></body></html>",
               true);
    EXPECT_TRUE(tb->chgAlignLocal(text("text"), DomUtil::ALIGN_CENTER, false, &found, true, false));
    EXPECT_FALSE(byId(u"p")->hasAttribute(u"STYLE"));

    // No style data bound: the attribute alone.
    loadStyled(kSheet, true);
    tb->setCssMgr(nullptr);
    EXPECT_TRUE(tb->chgAlignLocal(text("text"), DomUtil::ALIGN_CENTER, false, &found, true, false));
    EXPECT_FALSE(byId(u"p")->hasAttribute(u"STYLE"));
}

TEST_F(CssMirroring, FontSizeWritesAPercentage) {
    loadStyled(kSheet, true);
    EXPECT_EQ(tb->setFontSize(byId(u"f"), 1, true), 5);
    EXPECT_EQ(attr(byId(u"f"), u"SIZE"), "+2");
    EXPECT_EQ(attr(byId(u"f"), u"STYLE"), "font-size: 150%");
    // Back to neutral: SIZE and the property go.
    EXPECT_EQ(tb->setFontSize(byId(u"f"), -2, true), 3);
    EXPECT_FALSE(byId(u"f")->hasAttribute(u"SIZE"));
    EXPECT_FALSE(byId(u"f")->hasAttribute(u"STYLE"));
}

TEST_F(CssMirroring, ModifyFontWritesTheModelsStyle) {
    loadStyled(kSheet, true);
    Element* model = tb->createElementbyId(EID_FONT);
    model->setAttribute(u"COLOR", u"#ff0000");
    model->setAttribute(u"SIZE", u"+1");
    model->setAttribute(u"FACE", u"serif");  // no rule gives font-family: not mirrored
    // No selection: nothing is changed in the page, but the model carries the style that
    // the selection's elements would take.
    EXPECT_FALSE(tb->modifyFont(model, nullptr));
    EXPECT_EQ(attr(model, u"STYLE"), "color: #ff0000; font-size: 117%");
    tb->deleteNodes(model);
}

}  // namespace
