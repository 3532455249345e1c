// The contents plug-in provider: which plug-in each type makes with which arguments, who
// owns the host's provider object afterwards, and the bookmark dialog it opens.
#include "browsers/ContentsBMDlg.h"
#include "browsers/ContentsBookmarkFilters.h"
#include "browsers/ZynActiveDocFiles.h"
#include "browsers/ZynBlogFiles.h"
#include "browsers/ZynContentsPluginProvider.h"
#include "platform/common/Registry.h"
#include "platform/site/ZynSiteFiles.h"
#include "platform/windows/ProcessState.h"
#include "platform/windows/Resources.h"
#include "platform/windows/Script.h"

#include "ContentsPluginHost.h"

#include <gtest/gtest.h>

#include <memory>

using namespace zyntest;

namespace {

using Log = std::vector<std::string>;

std::vector<UINT> menuOf(CVykContentsPluginIF& plugin, DWORD key) {
    CUIntArray ids;
    plugin.getMenuCommands(key, &ids);
    std::vector<UINT> out;
    for (int i = 0; i < ids.GetSize(); ++i) out.push_back(ids[i]);
    return out;
}

}  // namespace

TEST(ContentsPluginProvider, UnknownTypesMakeNothingAndLeaveTheProvider) {
    const CZynContentsPluginProvider factory;
    Log log;
    bool deleted = false;
    auto* provider = new RecordingProvider(&log, &deleted);
    CountingUpdater updater;
    for (UINT type : {0u, 5u, 99u})
        EXPECT_EQ(factory.getIF(type, provider, 10, true, true, true, true, &updater), nullptr) << type;
    EXPECT_FALSE(deleted);
    EXPECT_TRUE(log.empty());
    delete provider;  // still the caller's: deleted once, here
    EXPECT_TRUE(deleted);
}

TEST(ContentsPluginProvider, FileListingTypesGetTheirArgumentsAndOwnTheProvider) {
    const CZynContentsPluginProvider factory;
    struct Case {
        const char* name;
        UINT type;
        bool following;
        std::vector<UINT> menu;
        Log teardown;  // what the plug-in's destruction tells the provider, after following on
    } cases[] = {
        {"active document, may follow", 1, true, {5630, 7734}, {"removeView", "removeChildframe", "deleted"}},
        {"active document, may not", 1, false, {5630}, {"deleted"}},
        {"blog, may follow", 4, true, {5630, 7734}, {"removeView", "removeChildframe", "removeBlog", "deleted"}},
        {"site files", 2, true, {5630}, {"deleted"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log log;
        bool deleted = false;
        CountingUpdater updater;
        std::unique_ptr<CVykContentsPluginIF> p(
            factory.getIF(c.type, new RecordingProvider(&log, &deleted), 4000, c.following, false, false, false, &updater));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->getRootKey(), 4000u);
        EXPECT_EQ(menuOf(*p, 4000), c.menu);
        bool refresh = false;
        p->execMenuCommand(4000, ContentsCommand::StartFollowing, &refresh);
        if (c.type != 2) {
            // The updater reached the plug-in.
            EXPECT_TRUE(p->execMenuCommand(4000, ContentsCommand::Refresh, &refresh));
            EXPECT_EQ(updater.requests, 1);
        }
        log.clear();
        p.reset();
        EXPECT_TRUE(deleted);
        EXPECT_EQ(log, c.teardown);
    }
    // The kinds are what they claim.
    std::unique_ptr<CVykContentsPluginIF> doc(factory.getIF(1, nullptr, 1, false, false, false, false, nullptr));
    std::unique_ptr<CVykContentsPluginIF> site(factory.getIF(2, nullptr, 1, false, false, false, false, nullptr));
    std::unique_ptr<CVykContentsPluginIF> blog(factory.getIF(4, nullptr, 1, false, false, false, false, nullptr));
    EXPECT_NE(dynamic_cast<CZynActiveDocFiles*>(doc.get()), nullptr);
    EXPECT_NE(dynamic_cast<CZynSiteFiles*>(site.get()), nullptr);
    EXPECT_NE(dynamic_cast<CZynBlogFiles*>(blog.get()), nullptr);
}

class ProviderBookmarkDialog : public ::testing::Test {
protected:
    void SetUp() override {
        ZynProcessState::resetAll();
        CString error;
        ASSERT_TRUE(ZynResources::loadFile(CString::fromUtf8(ZYN_SOURCE_DIR "/resources/zynedit.xml"), &error))
            << error.toUtf8();
        ZynScript::ui();
    }
    void TearDown() override { ZynProcessState::resetAll(); }
    static std::string storedEntry(int n) {
        CRegistryBase entry(contentsBookmarkEntryKey(n));
        return entry.GetValueString(u"Title").toUtf8() + "|" + entry.GetValueString(u"Path").toUtf8() + "|" +
               std::to_string(entry.GetValueInt(u"Filter"));
    }
};

TEST_F(ProviderBookmarkDialog, OpensWithThePathAndKindAndAnswersTheResult) {
    // The proposed folder and kind are in the edits and the filter: Add takes them as they are.
    ZynScript::when(CContentsBMDlg::IDD).click(CContentsBMDlg::kAddId).ok();
    EXPECT_EQ(CZynContentsPluginProvider::showContentsBMDlg(u"/data/pics", 1), IDOK);
    EXPECT_EQ(storedEntry(1), "/data/pics|/data/pics|0");

    // Empty and kind 0: nothing to add, and Cancel leaves the list alone.
    ZynScript::when(CContentsBMDlg::IDD).click(CContentsBMDlg::kAddId).cancel();
    EXPECT_EQ(CZynContentsPluginProvider::showContentsBMDlg(CString(), 0), IDCANCEL);
    EXPECT_EQ(storedEntry(1), "/data/pics|/data/pics|0");
    EXPECT_TRUE(CRegistryBase(contentsBookmarkEntryKey(2)).GetValueString(u"Path").IsEmpty());
}
