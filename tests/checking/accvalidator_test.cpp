// The outside accessibility validator: its settings and its binding to a page.
#include "checking/ExternAccValidator.h"

#include "AccValidatorFixture.h"
#include "editing/DomUtil.h"
#include "platform/dom/DomTestUtil.h"

namespace {

using zyntest::AccValidator;
namespace fs = std::filesystem;

// Nothing is installed here. A null page binds nothing; a real page is bound and gets its toolbox
// although the call returns false, so false speaks of the settings and not of the binding. No box
// is shown.
TEST_F(AccValidator, NotInstalledItBindsThePageButIsNotInitialised) {
    CExternAccValidator validator;
    EXPECT_FALSE(validator.isLoaded());
    EXPECT_FALSE(validator.initExternAccValidator(nullptr));
    EXPECT_EQ(validator.getDocument(), nullptr);
    EXPECT_EQ(validator.getDomUtil(), nullptr);

    zyntest::DocPtr doc = zyntest::parseDoc("<p>x</p>");
    EXPECT_FALSE(validator.initExternAccValidator(doc.get()));
    EXPECT_EQ(validator.getDocument(), doc.get());
    ASSERT_NE(validator.getDomUtil(), nullptr);
    EXPECT_EQ(validator.getDomUtil()->getDocument(), doc.get());
    EXPECT_FALSE(validator.isInitialised());
    EXPECT_EQ(ui.boxes().GetSize(), 0);
}

TEST_F(AccValidator, InstalledItReadsItsSettingsAndEachBindingMakesANewToolbox) {
    // The placeholder's name is "dummy_" plus the stamp's file name. It is written before the
    // validator is constructed, which then finds it beside the stamp.
    std::ofstream(folder / "stamp" / "dummy_Seal.png") << "x";
    install("保証画像使用有無=TRUE\r\nファイル名=" + (folder / "stamp" / "Seal.png").string() +
            "\r\n表示位置=top\r\n配置=Center\r\n");
    CExternAccValidator validator;
    ASSERT_TRUE(validator.isLoaded());
    EXPECT_EQ(validator.getIniPath(), path("conf/SLV.ini"));
    EXPECT_EQ(validator.getStampTextPath(), path("conf/stamp.txt"));
    // The words match in whatever case: TRUE, top and Center are taken, while the align text keeps
    // its spelling.
    EXPECT_EQ(validator.getStampUse(), CExternAccValidator::STAMP_USED);
    EXPECT_EQ(validator.getStampName(), u"Seal.png");
    EXPECT_EQ(validator.getDummyPath(), path("stamp/dummy_Seal.png"));
    EXPECT_TRUE(validator.isDummyBesideStamp());
    EXPECT_EQ(validator.getMaterialDummyPath(), path("material/dummy_Seal.png"));
    EXPECT_EQ(validator.getPosition(), CExternAccValidator::POSITION_TOP);
    EXPECT_EQ(validator.getAlign(), CExternAccValidator::ALIGN_CENTER);
    EXPECT_EQ(validator.getAlignText(), u"Center");

    zyntest::DocPtr first = zyntest::parseDoc("<p>1</p>");
    zyntest::DocPtr second = zyntest::parseDoc("<p>2</p>");
    EXPECT_TRUE(validator.initExternAccValidator(first.get()));
    EXPECT_TRUE(validator.isInitialised());
    // Fetch the toolbox again after a new binding, since this call makes one for the second page.
    EXPECT_TRUE(validator.initExternAccValidator(second.get()));
    EXPECT_EQ(validator.getDomUtil()->getDocument(), second.get());
}

// Words the settings don't know fall back: "elsewhere" to the bottom, "middle" to no alignment and
// an empty align text. The placeholder beside the stamp keeps the capitals of STAMP.GIF, the
// material one doesn't.
TEST_F(AccValidator, StampUseOtherWordsAndNames) {
    // "stamp.gif" in any case is the standard name: the material placeholder is the standard one.
    install("保証画像使用有無=condition\r\nファイル名=" + (folder / "stamp" / "STAMP.GIF").string() +
            "\r\n表示位置=elsewhere\r\n配置=middle\r\n");
    CExternAccValidator conditional;
    ASSERT_TRUE(conditional.isLoaded());
    EXPECT_EQ(conditional.getStampUse(), CExternAccValidator::STAMP_ON_CONDITION);
    EXPECT_EQ(conditional.getDummyPath(), path("stamp/dummy_STAMP.GIF"));
    EXPECT_FALSE(conditional.isDummyBesideStamp());
    EXPECT_EQ(conditional.getMaterialDummyPath(), path("material/dummy_stamp.gif"));
    EXPECT_EQ(conditional.getPosition(), CExternAccValidator::POSITION_BOTTOM);
    EXPECT_EQ(conditional.getAlign(), CExternAccValidator::ALIGN_NONE);
    EXPECT_TRUE(conditional.getAlignText().empty());

    // "yes" is not an accepted word and counts as no stamp, and then no file name is needed.
    install("保証画像使用有無=yes\r\n");
    CExternAccValidator none;
    ASSERT_TRUE(none.isLoaded());
    EXPECT_EQ(none.getStampUse(), CExternAccValidator::STAMP_NONE);
    EXPECT_TRUE(none.getStampPath().IsEmpty());
}

TEST_F(AccValidator, UsedStampWithoutFileNameIsReportedOnce) {
    install("保証画像使用有無=true\r\n");
    CExternAccValidator validator;
    // A used stamp requires a file name: without it the validator stays unloaded and one box
    // appears.
    EXPECT_FALSE(validator.isLoaded());
    ASSERT_EQ(ui.boxes().GetSize(), 1);
    EXPECT_EQ(ui.boxes()[0].text, u"保証画像ファイル名が設定されていません。");
}

TEST_F(AccValidator, LongSettingsNameSelectsTheSectionOfItsFirst255Characters) {
    // The general settings say "no" and the added section says "true", so a used stamp proves that
    // the name of 300 characters was cut to 255 to find the section. The stamp's path need not
    // exist.
    const std::string longName(300, 'n');
    install("保証画像使用有無=no\r\n", longName,
            "[設定情報_" + longName.substr(0, 255) + "]\r\n保証画像使用有無=true\r\nファイル名=/s/stamp.gif\r\n");
    CExternAccValidator validator;
    ASSERT_TRUE(validator.isLoaded());
    EXPECT_EQ(validator.getStampUse(), CExternAccValidator::STAMP_USED);
    EXPECT_EQ(validator.getStampPath(), u"/s/stamp.gif");
}

TEST_F(AccValidator, MissingMaterialFolderLeavesItUnloaded) {
    install("保証画像使用有無=false\r\n");
    // Taken away after install and before construction, when the settings are read. Even with the
    // stamp unused, the validator needs this folder to load.
    CHKLMRegistryBase(CExternAccValidator::kMaterialKey, 1).DeleteValue(u"Top");
    CExternAccValidator validator;
    EXPECT_FALSE(validator.isLoaded());
    zyntest::DocPtr doc = zyntest::parseDoc("<p>x</p>");
    EXPECT_FALSE(validator.initExternAccValidator(doc.get()));
    EXPECT_FALSE(validator.isInitialised());
}

}  // namespace
