// A resource file found and loaded when the resources are first asked for: nothing is read
// before, the host's own entries set after it stay over the file's, and a file that cannot be
// loaded is reported once as a warning, as is a resource asked for with no file loaded at all.
#include "platform/windows/Dialog.h"
#include "platform/windows/ProcessState.h"
#include "platform/windows/Resources.h"
#include "platform/windows/UiHandler.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

class ResourceLoadLater : public testing::Test {
protected:
    void SetUp() override {
        ZynProcessState::resetAll();
        ZynUi::setHandler(&ui);
        file = std::filesystem::temp_directory_path() / ("zyn_later_" + std::to_string(::getpid()) + ".xml");
        std::ofstream(file) << "<resources><string id=\"7001\">from the file</string>"
                               "<string id=\"7002\">the file's own</string></resources>";
    }
    void TearDown() override {
        ZynUi::setHandler(nullptr);
        ZynProcessState::resetAll();
        std::filesystem::remove(file);
    }
    CString path() const { return CString::fromUtf8(file.string()); }

    ZynScriptedUiHandler ui;
    std::filesystem::path file;
};

TEST_F(ResourceLoadLater, TheFileIsReadWhenFirstAskedAndTheHostsTextsStayOverIt) {
    int after = 0;
    ZynResources::loadFileWhenFirstAsked(path(), [&] {
        ++after;
        ZynResources::setString(7002, u"the host's own");
    });
    // Read only when asked: the file changed until then is read as it is at the first ask.
    std::ofstream(file) << "<resources><string id=\"7001\">changed before the first ask</string>"
                           "<string id=\"7002\">the file's own</string></resources>";
    EXPECT_EQ(after, 0);
    ASSERT_NE(ZynResources::findString(7001), nullptr);
    EXPECT_EQ(*ZynResources::findString(7001), CString(u"changed before the first ask"));
    EXPECT_EQ(ZynResources::getString(7002), CString(u"the host's own"));
    EXPECT_EQ(after, 1);
    ZynResources::getString(7001);
    EXPECT_EQ(after, 1);  // once
    EXPECT_EQ(ui.warnings().GetSize(), 0);
}

// The host's own texts come in all the same: a damaged file must not turn its messages into
// resource numbers.
TEST_F(ResourceLoadLater, AFileThatCannotBeLoadedIsReportedOnceAndAddsNothingOfItsOwn) {
    std::ofstream(file) << "<resources><string id=\"7001\">cut off";
    ZynResources::setString(7003, u"before");
    ZynResources::loadFileWhenFirstAsked(path(), [] { ZynResources::setString(7002, u"the host's own"); });
    EXPECT_EQ(ZynResources::findString(7001), nullptr);
    EXPECT_EQ(ZynResources::getString(7003), CString(u"before"));
    EXPECT_EQ(ZynResources::getString(7002), CString(u"the host's own"));
    ASSERT_EQ(ui.warnings().GetSize(), 1);
    EXPECT_NE(ui.warnings()[0].Find(u"cannot be loaded"), -1);
}

// A host that finds its file only when a resource is first asked for: nothing is looked for
// before, and without a file the host's own texts still come in then.
TEST_F(ResourceLoadLater, TheFileIsLookedForOnlyWhenFirstAsked) {
    struct Case {
        const char* name;
        bool hasFile;
    };
    for (const Case& c : {Case{"a file found", true}, Case{"no file", false}}) {
        SCOPED_TRACE(c.name);
        ZynProcessState::resetAll();
        int looked = 0;
        ZynResources::findFileWhenFirstAsked(
            [&] {
                ++looked;
                return c.hasFile ? path() : CString();
            },
            [] { ZynResources::setString(7002, u"the host's own"); });
        EXPECT_EQ(looked, 0);
        EXPECT_EQ(ZynResources::getString(7002), CString(u"the host's own"));
        EXPECT_EQ(ZynResources::findString(7001) != nullptr, c.hasFile);
        ZynResources::getString(7001);
        EXPECT_EQ(looked, 1);
    }
    EXPECT_EQ(ui.warnings().GetSize(), 0);
}

TEST_F(ResourceLoadLater, ClearingForgetsTheFileNotYetLoaded) {
    ZynResources::loadFileWhenFirstAsked(path());
    ZynResources::clear();
    EXPECT_EQ(ZynResources::findString(7001), nullptr);
}

// With no resource file loaded, a dialog cannot open and a message shows its number: the host
// hears it once, naming the file it loads.
TEST_F(ResourceLoadLater, NoResourceFileLoadedIsToldOnce) {
    for (int round = 0; round < 2; ++round) {
        CDialog dialog(1463);
        EXPECT_EQ(dialog.DoModal(), -1);
        AfxMessageBox(2121u, MB_OK);
    }
    ASSERT_EQ(ui.warnings().GetSize(), 1);
    EXPECT_NE(ui.warnings()[0].Find(u"no resource file is loaded, so dialog 1463 cannot open"), -1) << ui.warnings()[0].toUtf8();
    EXPECT_NE(ui.warnings()[0].Find(u"zynedit.xml"), -1);
    ASSERT_EQ(ui.boxes().GetSize(), 2);
    EXPECT_EQ(ui.boxes()[0].text, CString(u"#2121"));
}

// The shipped resource file without one dialog template and one string, as a damaged or old
// copy would be: it loads, the dialog does not open and the message shows the string's number,
// and the host hears of each once, naming the file and the id; what the file holds is used as
// before and told of by nothing.
TEST_F(ResourceLoadLater, AResourceFileLackingATemplateOrAStringIsToldOnceForEach) {
    pugi::xml_document xml;
    ASSERT_TRUE(xml.load_file(ZYN_SOURCE_DIR "/resources/zynedit.xml"));
    pugi::xml_node resources = xml.child("resources");
    ASSERT_TRUE(resources.remove_child(resources.find_child_by_attribute("dialog", "id", "1463")));
    ASSERT_TRUE(resources.remove_child(resources.find_child_by_attribute("string", "id", "2121")));
    // Beside the pictures it names, as installed.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("zyn_lacking_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::filesystem::copy(ZYN_SOURCE_DIR "/resources/bitmaps", folder / "bitmaps");
    const std::filesystem::path copy = folder / "zynedit.xml";
    ASSERT_TRUE(xml.save_file(copy.c_str()));
    const CString copyPath = CString::fromUtf8(copy.string());
    CString error;
    ASSERT_TRUE(ZynResources::loadFile(copyPath, &error)) << error.toUtf8();
    std::filesystem::remove_all(folder);
    ASSERT_NE(ZynResources::findString(2128), nullptr);

    for (int round = 0; round < 2; ++round) {
        CDialog lacking(1463);
        EXPECT_EQ(lacking.DoModal(), -1);
        AfxMessageBox(2121u, MB_OK);
        EXPECT_EQ(ZynResources::getString(2121), CString(u"#2121"));
        // Held entries: a dialog that opens (and is cancelled by the empty script), a message.
        CDialog held(1340);
        EXPECT_EQ(held.DoModal(), IDCANCEL);
        AfxMessageBox(2128u, MB_OK);
    }
    ASSERT_EQ(ui.warnings().GetSize(), 2);
    for (const char16_t* told : {u"has no dialog template 1463, so dialog 1463 cannot open",
                                 u"has no string 2121, so message 2121 shows as #2121"}) {
        bool found = false;
        for (int i = 0; i < ui.warnings().GetSize(); ++i) {
            const CString& warning = ui.warnings()[i];
            if (warning.Find(told) < 0) continue;
            found = true;
            EXPECT_NE(warning.Find(copyPath), -1) << warning.toUtf8();
        }
        EXPECT_TRUE(found) << CString(told).toUtf8();
    }
    ASSERT_EQ(ui.boxes().GetSize(), 4);
    EXPECT_EQ(ui.boxes()[0].text, CString(u"#2121"));
    EXPECT_EQ(ui.boxes()[1].text, *ZynResources::findString(2128));
}

}  // namespace
