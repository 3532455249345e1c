// The outside accessibility validator: its settings and its binding to a page.
#include "checking/ExternAccValidator.h"

#include "editing/DomUtil.h"
#include "platform/common/CodeConv.h"
#include "platform/common/Registry.h"
#include "platform/dom/DomTestUtil.h"
#include "platform/windows/UiHandler.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class AccValidator : public testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("zyn_accvalidator_" + std::to_string(::getpid()));
        fs::create_directories(folder / "conf");
        fs::create_directories(folder / "stamp");
        fs::create_directories(folder / "material");
        ZynUi::setHandler(&ui);
    }
    void TearDown() override { fs::remove_all(folder); }

    CString path(const std::string& relative) const { return CString::fromUtf8((folder / relative).string()); }

    // The validator installed: its registry keys and a settings file (Shift_JIS, as the
    // validator writes it) naming settings `name` with the given entries.
    void install(const std::string& entries, const std::string& name = "標準",
                 const std::string& moreSections = std::string()) {
        CHKLMRegistryBase settings(CExternAccValidator::kSettingsKey, 1);
        settings.SetValueString(u"link_url", u"https://validator.example/bf/validator/validator.php?ID=1");
        settings.SetValueString(u"configuration", path("conf"));
        CHKLMRegistryBase(CExternAccValidator::kMaterialKey, 1).SetValueString(u"Top", path("material"));
        std::string text =
            "[起動情報]\r\n設定情報=" + name + "\r\n[設定情報_" + name + "]\r\n" + entries + moreSections;
        CodeConv conv;
        std::u16string wide = CString::fromUtf8(text).str();
        const char* bytes = conv.Export(wide.c_str(), long(wide.size()), CodeConv::CHARSET_SHIFT_JIS);
        ASSERT_NE(bytes, nullptr);
        std::ofstream(folder / "conf" / "SLV.ini", std::ios::binary)
            << std::string(bytes, conv.GetExportLength());
    }

    fs::path folder;
    ZynScriptedUiHandler ui;
};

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
    std::ofstream(folder / "stamp" / "dummy_Seal.png") << "x";
    install("保証画像使用有無=TRUE\r\nファイル名=" + (folder / "stamp" / "Seal.png").string() +
            "\r\n表示位置=top\r\n配置=Center\r\n");
    CExternAccValidator validator;
    ASSERT_TRUE(validator.isLoaded());
    EXPECT_EQ(validator.getIniPath(), path("conf/SLV.ini"));
    EXPECT_EQ(validator.getStampTextPath(), path("conf/stamp.txt"));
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
    EXPECT_TRUE(validator.initExternAccValidator(second.get()));
    EXPECT_EQ(validator.getDomUtil()->getDocument(), second.get());
}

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

    install("保証画像使用有無=yes\r\n");
    CExternAccValidator none;
    ASSERT_TRUE(none.isLoaded());
    EXPECT_EQ(none.getStampUse(), CExternAccValidator::STAMP_NONE);
    EXPECT_TRUE(none.getStampPath().IsEmpty());
}

TEST_F(AccValidator, UsedStampWithoutFileNameIsReportedOnce) {
    install("保証画像使用有無=true\r\n");
    CExternAccValidator validator;
    EXPECT_FALSE(validator.isLoaded());
    ASSERT_EQ(ui.boxes().GetSize(), 1);
    EXPECT_EQ(ui.boxes()[0].text, u"保証画像ファイル名が設定されていません。");
}

TEST_F(AccValidator, LongSettingsNameSelectsTheSectionOfItsFirst255Characters) {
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
    CHKLMRegistryBase(CExternAccValidator::kMaterialKey, 1).DeleteValue(u"Top");
    CExternAccValidator validator;
    EXPECT_FALSE(validator.isLoaded());
    zyntest::DocPtr doc = zyntest::parseDoc("<p>x</p>");
    EXPECT_FALSE(validator.initExternAccValidator(doc.get()));
    EXPECT_FALSE(validator.isInitialised());
}

}  // namespace
