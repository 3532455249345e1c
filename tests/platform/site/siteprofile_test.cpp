// Site profiles of the site manager, its access-analysis record of pages and the
// application's outstanding site and the site that holds a file.
#include "platform/site/AccessAnalysisUtil.h"
#include "platform/site/SiteMgrOperation.h"
#include "platform/site/SiteIF.h"
#include "platform/site/ZOZUtil.h"
#include "platform/site/ZynSiteMgr.h"
#include "platform/toolkit/Engineers.h"
#include "../files/TempFolder.h"
#include "platform/windows/ProcessState.h"

#include <gtest/gtest.h>

namespace {

// A failed lookup, by an unknown or an empty name, must leave the caller's structure as it was;
// the "untouched" value shows that it does.
TEST(SiteProfile, StoredAndReadByName) {
    CZynSiteMgrOperation operation;
    SITE_INFOEX out;
    out.accessAnalysisSiteId = u"untouched";
    EXPECT_FALSE(operation.getSiteProfile(u"shop", out));
    EXPECT_FALSE(operation.getSiteProfile(CString(), out));
    EXPECT_EQ(out.accessAnalysisSiteId, u"untouched");

    SITE_INFOEX profile;
    profile.accessAnalysisSiteId = u"S-1";
    EXPECT_FALSE(CZynSiteMgrOperation::setSiteProfile(profile));  // no name
    profile.name = u"shop";
    EXPECT_TRUE(CZynSiteMgrOperation::setSiteProfile(profile));
    ASSERT_TRUE(operation.getSiteProfile(u"shop", out));
    EXPECT_EQ(out.accessAnalysisSiteId, u"S-1");
    CZynSiteMgrOperation::removeSiteProfile(u"shop");
    EXPECT_FALSE(operation.getSiteProfile(u"shop", out));
}

// The page is stored under a cleaned-up key: "/site/./a.html" loses its "./", so the record is
// found again through the file URL of "/site/a.html".
TEST(AccessAnalysisRecord, KeyedByTheCanonicalPage) {
    CAccessAnalysisUrlset set;
    EXPECT_FALSE(CAccessAnalysisUtil::GetAccessAnalysisUrlset(CString(), 1, set));
    // Succeeds before anything has been saved: this call only fills the set, and the record exists
    // after saveSiteAccessAnalysisDB.
    ASSERT_TRUE(CAccessAnalysisUtil::GetAccessAnalysisUrlset(u"/site/./a.html", 1, set));
    EXPECT_EQ(set.value, 1);
    ASSERT_TRUE(CAccessAnalysisUtil::saveSiteAccessAnalysisDB(set, true));
    int value = 0;
    EXPECT_TRUE(CAccessAnalysisUtil::isAnalysisObject(ZOZUtil::PCPathtoURL(CString(u"/site/a.html")), value));
    EXPECT_EQ(value, 1);
    EXPECT_FALSE(CAccessAnalysisUtil::isAnalysisObject(u"/site/b.html", value));
    // For a page without a record the value is overwritten with -1, so the 1 from the earlier
    // lookup cannot be mistaken for this page's.
    EXPECT_EQ(value, -1);
    // A set that was never filled names no page and is not saved.
    EXPECT_FALSE(CAccessAnalysisUtil::saveSiteAccessAnalysisDB(CAccessAnalysisUrlset(), true));
}

// Asks for the page the test above saved, so it proves the clean-up only when it runs after that
// test in the same process.
TEST(AccessAnalysisRecord, NothingOutlivesTheTest) {
    int value = 0;
    EXPECT_FALSE(CAccessAnalysisUtil::isAnalysisObject(u"/site/a.html", value));
}

TEST(OutstandingSite, HandedOutWithTheCallersReference) {
    CZynAppEngineer& app = CZynAppEngineer::install();
    EXPECT_EQ(app.getOutStandingSiteIF(nullptr), nullptr);
    SiteIF* site = OutSMgr::findOutSite();
    app.outStandingSite = site;
    // Each call adds a reference for the caller, who must release it. The count is now 2, which is
    // why the release below returns 1.
    SiteIF* mine = app.getOutStandingSiteIF(nullptr);
    EXPECT_EQ(mine, site);
    EXPECT_EQ(mine->release(), 1);  // the engineer's copy stays alive with the first reference
    // Cleared before the last release, because the engineer would otherwise keep a pointer to a
    // site that no longer exists.
    app.outStandingSite = nullptr;
    EXPECT_EQ(site->release(), 0);
}

TEST(MySite, TheOpenSiteHoldingTheFile) {
    zyntest::TempFolder dir;
    dir.write("site/a.html", "x");
    dir.write("other/b.html", "x");
    CZynAppEngineer& app = CZynAppEngineer::install();
    EXPECT_EQ(app.getMySiteIF(ZOZUtil::PCPathtoURL(dir / "site/a.html")), nullptr);  // no site open
    ASSERT_TRUE(ZynSiteMgr::openSite(dir / "site", u"http://example.jp/"));
    // The file may be named by URL or by plain path. Each hit gives the caller a reference,
    // released inside the loop.
    for (const CString& held : {ZOZUtil::PCPathtoURL(dir / "site/a.html"), dir / "site/a.html"}) {
        SiteIF* site = app.getMySiteIF(held);
        ASSERT_NE(site, nullptr) << held.toUtf8();
        EXPECT_FALSE(site->isNullSite());
        site->release();
    }
    // None of these is a file held by the site: a local file in a sibling folder, a page's
    // published URL even though its host is the site's own, and an empty string.
    for (const CString& not_held : {ZOZUtil::PCPathtoURL(dir / "other/b.html"), CString(u"http://example.jp/a.html"),
                                    CString()})
        EXPECT_EQ(app.getMySiteIF(not_held), nullptr) << not_held.toUtf8();
    ZynProcessState::resetAll();
}

}  // namespace
