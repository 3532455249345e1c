/*
 * Checks the contract between a host and a contents plug-in, and the mapping between file kinds
 * and list types. A small plug-in owning the keys base to base + 2 is driven through its
 * interfaces: children are asked for by key, commands are sent to a key, and a flag tells whether
 * the item has to be read again. The mapping test runs tables through both functions, including
 * values without a partner of their own.
 */
#include "platform/host/VykContentsPluginIF.h"
#include "platform/host/ActiveDocProviderIF.h"
#include "platform/host/ContentsPluginUpdaterIF.h"

#include <gtest/gtest.h>

namespace {

// A plug-in with two children under its root and a refresh command on the root.
class TwoChildPlugin : public CVykContentsPluginIF, public CZynActiveViewMonitorIF {
public:
    explicit TwoChildPlugin(DWORD base) : base_(base) {}
    CVykContentsInsertionInfo getInsertionInfo() override { return {CString(), 2}; }
    CString getTitle() override { return u"Root"; }
    int getChildItems(DWORD key, std::vector<CVykContentsChildItem>& out) override {
        // The caller's vector is replaced, not extended, and is emptied for a key without children
        // as well.
        out.clear();
        if (key == base_) {
            out.push_back({base_ + 1, u"one"});
            out.push_back({base_ + 2, u"two"});
        }
        return static_cast<int>(out.size());
    }
    CString getItemFolder(DWORD, int*) override { return CString(); }
    bool getItemFiles(CStringList*, DWORD, BYTE, BYTE) override { return false; }
    bool isOwnItem(DWORD key) override { return key >= base_ && key <= base_ + 2; }
    DWORD getRootKey() override { return base_; }
    int getItemKind(DWORD) override { return CONTENTS_LIST_OTHER; }
    void getMenuCommands(DWORD key, CUIntArray* ids) override {
        if (key == base_) ids->Add(ContentsCommand::Refresh);
    }
    bool execMenuCommand(DWORD key, UINT command, bool* refresh) override {
        // A refusal leaves refresh as the caller set it; the test relies on this.
        if (key != base_ || command != ContentsCommand::Refresh) return false;
        *refresh = true;
        return true;
    }
    void onActiveViewChanged() override { ++viewChanges; }
    int viewChanges = 0;

private:
    DWORD base_;
};

}  // namespace

TEST(ContentsPlugin, ProtocolThroughTheInterface) {
    TwoChildPlugin plugin(1000);
    CVykContentsPluginIF& p = plugin;
    // Three old entries against two new ones: neither appending nor overwriting without shrinking
    // would pass.
    std::vector<CVykContentsChildItem> children{{7, u"stale"}, {8, u"older"}, {9, u"oldest"}};
    EXPECT_EQ(p.getChildItems(1000, children), 2);
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(children[0].key, 1001u);
    EXPECT_EQ(children[1].caption, u"two");
    EXPECT_EQ(p.getChildItems(5, children), 0);
    EXPECT_TRUE(children.empty());

    bool refresh = false;
    EXPECT_FALSE(p.execMenuCommand(1001, ContentsCommand::Refresh, &refresh));
    EXPECT_FALSE(refresh);
    EXPECT_TRUE(p.execMenuCommand(1000, ContentsCommand::Refresh, &refresh));
    EXPECT_TRUE(refresh);

    CZynActiveViewMonitorIF& monitor = plugin;
    monitor.onActiveViewChanged();
    monitor.onViewNotification6(1, 2, 3);  // default body: nothing happens
    EXPECT_EQ(plugin.viewChanges, 1);

    CVykContentsInsertionInfo info = p.getInsertionInfo();
    CVykContentsInsertionInfo copy = info;
    // Changing the copy must not reach the original.
    copy.reference = u"changed";
    EXPECT_TRUE(info.reference.IsEmpty());
    EXPECT_EQ(copy.position, CVykContentsInsertionInfo::POSITION_LAST);
}

TEST(ContentsPlugin, ListKindsAndFileKindsMapBothWays) {
    // The mapping is not one to one: 2, 18 and 23 all give list type 2. From 25 to 30 the type is
    // the kind less 17, so 25 gives 8 and 30 gives 13.
    struct Case {
        int fileKind;
        int listType;
    } cases[] = {{1, 1}, {2, 2}, {18, 2}, {23, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {25, 8},
                 {26, 9}, {27, 10}, {28, 11}, {29, 12}, {30, 13}, {7, 7}, {22, 7}, {24, 7}, {0, 7}};
    for (const auto& c : cases) EXPECT_EQ(contentsListTypeOfFileKind(c.fileKind), c.listType) << c.fileKind;
    // List types without a file kind, here 0, 14 and -1, fall back to 7.
    struct Back {
        int listType;
        int fileKind;
    } back[] = {{1, 1}, {6, 6}, {8, 25}, {9, 26}, {13, 30}, {0, 7}, {7, 7}, {14, 7}, {-1, 7}};
    for (const auto& b : back) EXPECT_EQ(fileKindOfContentsListType(b.listType), b.fileKind) << b.listType;
}
