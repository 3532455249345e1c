/*
 * Drives CZynSiteFiles through the CVykContentsPluginIF interface, as a plug-in with a single root
 * item, here under key 300. What the root shows depends on the site open in ZynSiteMgr, so the
 * same calls are made before and after openSite. A key other than the root's is turned down with
 * the caller's output left as it was. The plug-in also owns the provider it is given, which a
 * counting provider proves.
 */
#include "platform/site/ZynSiteFiles.h"
#include "platform/site/ZynSiteMgr.h"
#include "platform/windows/Resources.h"

#include "../files/TempFolder.h"

#include <gtest/gtest.h>

using zyntest::TempFolder;

namespace {

// Counts its own deletions in an int of the test, which must outlive the object. The other methods
// do nothing.
class CountedProvider : public CZynActiveDocProviderIF {
public:
    explicit CountedProvider(int* deleted) : deleted_(deleted) {}
    ~CountedProvider() override { ++*deleted_; }
    CZynCoreAdapterIF* createActiveAdapterIF() override { return nullptr; }
    void addViewMonitor(CZynActiveViewMonitorIF*) override {}
    void removeViewMonitor(CZynActiveViewMonitorIF*) override {}
    void addChildframeMonitor(CZynActiveChildframeMonitorIF*) override {}
    void removeChildframeMonitor(CZynActiveChildframeMonitorIF*) override {}
    int addBlogMonitor(CZynActiveBlogMonitorIF*) override { return 0; }
    int removeBlogMonitor(CZynActiveBlogMonitorIF*) override { return 0; }

private:
    int* deleted_;
};

}  // namespace

TEST(ZynSiteFiles, OneRootOverTheOpenSitesFolder) {
    ZynResources::setString(CZynSiteFiles::kTitleStringId, u"Site");
    int deleted = 0;
    auto* plugin = new CZynSiteFiles(300, nullptr, new CountedProvider(&deleted));
    CVykContentsPluginIF& p = *plugin;
    EXPECT_EQ(p.getTitle(), u"Site");
    EXPECT_EQ(p.getRootKey(), 300u);
    EXPECT_TRUE(p.isOwnItem(300));
    EXPECT_FALSE(p.isOwnItem(301));
    EXPECT_EQ(p.getItemKind(300), 7);
    EXPECT_EQ(p.getInsertionInfo().position, 2);

    // No site open: no folder, the depth left alone.
    int depth = 100;
    EXPECT_TRUE(p.getItemFolder(300, &depth).IsEmpty());
    EXPECT_EQ(depth, 100);

    TempFolder dir;
    ASSERT_TRUE(ZynSiteMgr::openSite(dir.path(), u"http://example.jp/"));
    EXPECT_EQ(p.getItemFolder(300, &depth), ZynSiteMgr::getSiteFolder());
    // For its own root the plug-in writes the depth, 10 here. The value is set back to 100 next so
    // that the call with the foreign key can be seen to leave it alone.
    EXPECT_EQ(depth, 10);
    depth = 100;
    EXPECT_TRUE(p.getItemFolder(301, &depth).IsEmpty());
    EXPECT_EQ(depth, 100);

    CUIntArray ids;
    p.getMenuCommands(301, &ids);
    EXPECT_EQ(ids.GetSize(), 0);
    p.getMenuCommands(300, &ids);
    ASSERT_EQ(ids.GetSize(), 1);
    EXPECT_EQ(ids[0], 5630u);
    bool refresh = false;
    // Both the item key and the command must match: first the key is wrong, then the command, and
    // neither call sets refresh.
    EXPECT_FALSE(p.execMenuCommand(301, 5630, &refresh));
    EXPECT_FALSE(p.execMenuCommand(300, 7734, &refresh));
    EXPECT_FALSE(refresh);
    EXPECT_TRUE(p.execMenuCommand(300, 5630, &refresh));
    EXPECT_TRUE(refresh);

    // Starts with an old entry to show that the list is emptied and not just left when there are
    // no children.
    std::vector<CVykContentsChildItem> children{{1, u"stale"}};
    EXPECT_EQ(p.getChildItems(300, children), 0);
    EXPECT_TRUE(children.empty());
    CStringList files;
    EXPECT_FALSE(p.getItemFiles(&files, 300, 0, 1));

    delete &p;  // through the interface, as the host does
    EXPECT_EQ(deleted, 1);
    ZynSiteMgr::closeSite();
}
