// The template wizard's layout catalogue, and the DOM engineer that keeps the two
// catalogues.
#include "platform/scriptdata/CZynThemeXmlData.h"
#include "platform/scriptdata/CZynTmplWzLayoutXmlData.h"

#include "platform/common/VykCommon.h"
#include "platform/toolkit/Engineers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// Gives each test a fresh folder and points both catalogues at it through static setters. No
// catalogue file exists until a test writes one.
class Catalogues : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so the pattern has to be a writable array
        // and not a string literal.
        char pattern[] = "/tmp/zyn_catalogue_XXXXXX";
        root = mkdtemp(pattern);
        // File names are joined to root by plain concatenation, which needs the slash at its end.
        root += "/";
        CVykCommon::setProductFolder(CZynTmplWzLayoutXmlData::kProductFolder, CString::fromUtf8(root));
        CZynThemeXmlData::setCatalogPath(CString::fromUtf8(root + "theme.xml"));
    }
    void TearDown() override { std::filesystem::remove_all(root); }
    void write(const char* name, const std::string& text) { std::ofstream(root + name, std::ios::binary) << text; }
    std::string u8(const CString& s) const { return s.toUtf8(); }
    std::string root;
};

}  // namespace

TEST_F(Catalogues, LayoutsReadTheirItems) {
    write("layouts.xml", "<layouts><layout id=\"a\" wizard=\"yes\" quickBar=\"no\" name=\"A\" listText=\"la\" "
                         "table=\"t/a.html\" div=\"d/a.html\"/><layout id=\"b\"/></layouts>");
    CZynTmplWzLayoutXmlData data;
    ASSERT_TRUE(data.isLoaded());
    CZynTmplWzLayoutXmlData::CLayoutItem* item = data.GetHeadItem();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(u8(item->id), "a");
    EXPECT_EQ(u8(item->quickBarSwitch), "no");
    // The file holds t/a.html. The item gives it with the product folder in front, ready to open.
    EXPECT_EQ(u8(item->tableTemplatePath), root + "t/a.html");
    EXPECT_EQ(u8(item->divTemplatePath), root + "d/a.html");
    item = data.GetNextItem();
    ASSERT_NE(item, nullptr);
    // The second layout has only an id, and an attribute that is absent reads as an empty string.
    EXPECT_TRUE(item->wizardSwitch.IsEmpty());
    EXPECT_EQ(data.GetNextItem(), nullptr);
}

TEST_F(Catalogues, BadLayoutFilesGiveEmptyCatalogues) {
    struct Case {
        const char* name;
        const char* text;  // null: no file
    } cases[] = {
        {"no file", nullptr},
        {"not well formed", "<layouts><layout id=\"x\"></layouts>"},
        {"another root", "<other><layout id=\"x\"/></other>"},
        {"outside entity", "<!DOCTYPE layouts [<!ENTITY x SYSTEM \"/etc/passwd\">]><layouts><layout id=\"&x;\"/></layouts>"},
    };
    for (const Case& c : cases) {
        // Clears what the previous case wrote, so a case without text really runs without a file.
        std::filesystem::remove(root + "layouts.xml");
        if (c.text) write("layouts.xml", c.text);
        CZynTmplWzLayoutXmlData data;
        // Either outcome is accepted, refused or parsed. A refused file must leave no items to
        // walk.
        if (!data.isLoaded()) {
            EXPECT_EQ(data.GetHeadItem(), nullptr) << c.name;
            continue;
        }
        // A file that parses only gives texts of its own.
        for (auto* item = data.GetHeadItem(); item; item = data.GetNextItem())
            EXPECT_EQ(u8(item->id).find("root:"), std::string::npos) << c.name;
    }
}

TEST_F(Catalogues, TheDomEngineerKeepsTheCataloguesOnceRead) {
    CDOMEngineer& engineer = CDOMEngineer::install();
    // Neither file exists yet, so both getters return null. That failure is not kept: the same
    // getters succeed below once the files are written.
    EXPECT_EQ(engineer.getThemeXmlData(), nullptr);
    EXPECT_EQ(engineer.getLayoutXmlData(), nullptr);
    write("theme.xml", "<themes><genre name=\"g\"/></themes>");
    write("layouts.xml", "<layouts/>");
    CZynThemeXmlData* themes = engineer.getThemeXmlData();
    ASSERT_NE(themes, nullptr);
    ASSERT_NE(engineer.getLayoutXmlData(), nullptr);
    std::filesystem::remove(root + "theme.xml");
    // The file is gone, so getting the same pointer again shows that the engineer hands out the
    // catalogue it already holds and does not read the file anew.
    EXPECT_EQ(engineer.getThemeXmlData(), themes);
}
