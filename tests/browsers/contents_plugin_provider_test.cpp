// The contents plug-in provider: which plug-in each type makes with which arguments, who
// owns the host's provider object afterwards, and the bookmark dialog it opens.
#include "browsers/ContentsBMDlg.h"
#include "browsers/ContentsBookmarkFilters.h"
#include "browsers/ZynActiveDocFiles.h"
#include "browsers/ZynBlogFiles.h"
#include "browsers/ZynContentsFolder.h"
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

}  // namespace

// For a type it does not know, getIF returns null and takes no ownership, so on null the caller
// still has to delete the provider.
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

// Each row takes one plug-in from creation to destruction. Once following is on, the destructor
// has to withdraw from the provider, view first, then child frame, then blog where there is one,
// and only then delete it. Without following, the deletion is all the provider sees.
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
        // The log and the flag are declared before the plug-in and so outlive it. The provider
        // still writes to them during teardown, even when an assertion ends the test early.
        Log log;
        bool deleted = false;
        CountingUpdater updater;
        std::unique_ptr<CVykContentsPluginIF> p(
            factory.getIF(c.type, new RecordingProvider(&log, &deleted), 4000, c.following, false, false, false, &updater));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->getRootKey(), 4000u);
        // The second id appears only where the type can follow and the flag allows it: site files
        // get the flag as true and still offer one command.
        EXPECT_EQ(menuOf(*p, 4000), c.menu);
        bool refresh = false;
        // Sent for every row, with the answer left unchecked. For rows that cannot follow, the
        // proof is the teardown log, which then holds no remove calls.
        p->execMenuCommand(4000, ContentsCommand::StartFollowing, &refresh);
        if (c.type != 2) {
            // The updater reached the plug-in.
            EXPECT_TRUE(p->execMenuCommand(4000, ContentsCommand::Refresh, &refresh));
            EXPECT_EQ(updater.requests, 1);
        }
        // Forgets what the commands wrote, so that only the destructor's calls are compared.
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

// Type 3 differs in ownership: a plug-in is returned, yet the provider stays with the caller, who
// deletes it at the end. The commands sent before that give the plug-in occasion to use the
// provider or the updater; the empty log and the zero requests show that it uses neither.
TEST(ContentsPluginProvider, ContentsFolderIgnoresProviderUpdaterAndFollowing) {
    const CZynContentsPluginProvider factory;
    Log log;
    bool deleted = false;
    auto* provider = new RecordingProvider(&log, &deleted);
    CountingUpdater updater;
    // Product folders off, bookmark root on, Videdaru off: the root's children are the
    // external-material root and the bookmark root only.
    std::unique_ptr<CVykContentsPluginIF> p(factory.getIF(3, provider, 2000, true, true, false, false, &updater));
    auto* folder = dynamic_cast<CZynContentsFolder*>(p.get());
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(p->getRootKey(), 2000u);
    std::vector<CVykContentsChildItem> children;
    p->getChildItems(2000, children);
    ASSERT_FALSE(children.empty());
    // The bookmark root comes last as long as no external materials are listed; their root would
    // follow it.
    EXPECT_EQ(children.back().key, folder->getBookmarkRootKey());
    bool refresh = false;
    p->execMenuCommand(folder->getBookmarkRootKey(), ContentsCommand::Refresh, &refresh);
    p->execMenuCommand(2000, ContentsCommand::StartFollowing, &refresh);
    p.reset();
    EXPECT_FALSE(deleted);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(updater.requests, 0);
    delete provider;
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
    // Joins title, path and filter of entry n into one string, such as Pics|/pics/|1. The last
    // part is the stored filter index, not the kind passed to the dialog.
    static std::string storedEntry(int n) {
        CRegistryBase entry(contentsBookmarkEntryKey(n));
        return entry.GetValueString(u"Title").toUtf8() + "|" + entry.GetValueString(u"Path").toUtf8() + "|" +
               std::to_string(entry.GetValueInt(u"Filter"));
    }
};

TEST_F(ProviderBookmarkDialog, OpensWithThePathAndKindAndAnswersTheResult) {
    // The proposed folder and kind are in the edits and the filter: Add takes them as they are.
    ZynScript::when(CContentsBMDlg::IDD).click(CContentsBMDlg::kAddId).ok();
    // Kind 1 is stored as filter 0, because the entry keeps the index of the filter chosen for the
    // kind and not the kind itself. The path also serves as the proposed title.
    EXPECT_EQ(CZynContentsPluginProvider::showContentsBMDlg(u"/data/pics", 1), IDOK);
    EXPECT_EQ(storedEntry(1), "/data/pics|/data/pics|0");

    // Empty and kind 0: nothing to add, and Cancel leaves the list alone.
    ZynScript::when(CContentsBMDlg::IDD).click(CContentsBMDlg::kAddId).cancel();
    EXPECT_EQ(CZynContentsPluginProvider::showContentsBMDlg(CString(), 0), IDCANCEL);
    EXPECT_EQ(storedEntry(1), "/data/pics|/data/pics|0");
    EXPECT_TRUE(CRegistryBase(contentsBookmarkEntryKey(2)).GetValueString(u"Path").IsEmpty());
}

TEST_F(ProviderBookmarkDialog, EmptyOpeningIsTheBookmarkRootsEditCommand) {
    // The same answers given to the bookmark root's edit command and to the provider's
    // dialog opened with no folder and no kind have the same outcome.
    auto answer = [](bool ok) {
        ZynScriptBuilder script = ZynScript::when(CContentsBMDlg::IDD);
        script.setText(CContentsBMDlg::kTitleEditId, u"Pics")
            .setText(CContentsBMDlg::kPathEditId, u"/pics/")
            .pick(CContentsBMDlg::kFilterComboId, 1)
            .click(CContentsBMDlg::kAddId);
        if (ok) script.ok();
        else script.cancel();
    };
    for (bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        CZynContentsFolder folder(1000, false, true, false);
        answer(ok);
        bool refresh = false;
        EXPECT_EQ(folder.execMenuCommand(folder.getBookmarkRootKey(), ContentsCommand::EditBookmarks, &refresh), ok);
        // Read before the reset below, so that the second route can start afresh and its own entry
        // 1 be compared with this one.
        const std::string viaCommand = storedEntry(1);
        ZynProcessState::resetAll();
        SetUp();

        answer(ok);
        EXPECT_EQ(CZynContentsPluginProvider::showContentsBMDlg(CString(), 0), ok ? IDOK : IDCANCEL);
        EXPECT_EQ(storedEntry(1), viaCommand);
        // Equality alone would also hold if both routes stored nothing, so the OK round checks the
        // entry itself, with the picked filter index 1 at its end.
        if (ok) {
            EXPECT_EQ(viaCommand, "Pics|/pics/|1");
        }
        ZynProcessState::resetAll();
        SetUp();
    }
}
