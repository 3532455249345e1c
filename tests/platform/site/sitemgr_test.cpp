/*
 * Checks the open site that ZynSiteMgr keeps as shared state, and the classes that answer from it
 * or from a given SiteIF: the URL manager's adapter, the site that stands for no site, file
 * properties and content types. Tests open a site over a temporary folder and then ask how paths
 * and URLs relate to it. Some first expect that no site is open, so they need that state to be
 * reset between tests. SiteIF objects are reference-counted and released, while the SiteInfoIF and
 * SiteTimeIF objects they create are deleted by the caller.
 */
#include "platform/site/FileProperty.h"
#include "platform/site/SiteIF.h"
#include "platform/site/SiteIFNS.h"
#include "platform/site/UrlManSiteAdapter.h"
#include "platform/site/ZOZUtil.h"
#include "platform/site/ZynSiteMgr.h"

#include "../files/TempFolder.h"

#include <gtest/gtest.h>

using zyntest::TempFolder;

TEST(ZynSiteMgr, OpenSiteAndItsInformation) {
    TempFolder dir;
    EXPECT_FALSE(ZynSiteMgr::isSiteOpened());
    ZynSiteMgr::SITE_INFO info;
    EXPECT_FALSE(ZynSiteMgr::getCurrentSiteInfo(info));
    EXPECT_FALSE(ZynSiteMgr::openSite(dir / "missing", u"http://example.jp/"));
    // The URL is given without its closing slash; the top URL read back below has one, so that
    // file names can be appended to it.
    ASSERT_TRUE(ZynSiteMgr::openSite(dir.path(), u"http://example.jp", u"サイト"));
    // A folder also gets its closing slash when read back as FOLDER_1.
    ZynSiteMgr::setSiteFolders(dir / "images", u"");
    EXPECT_TRUE(ZynSiteMgr::isSiteOpened());
    EXPECT_EQ(ZynSiteMgr::getCurrentSiteTopUrl(), u"http://example.jp/");
    ASSERT_TRUE(ZynSiteMgr::getCurrentSiteInfo(info));
    EXPECT_EQ(info.strArray[ZynSiteMgr::SITE_INFO::PUBLISHED_URL], u"http://example.jp/");
    EXPECT_EQ(info.strArray[ZynSiteMgr::SITE_INFO::TOP_PAGE], dir / "index.html");
    EXPECT_EQ(info.strArray[ZynSiteMgr::SITE_INFO::LOCAL_FOLDER], dir.path());
    EXPECT_EQ(info.strArray[ZynSiteMgr::SITE_INFO::FOLDER_1], dir / "images/");
    EXPECT_EQ(ZynSiteMgr::getCurrentSiteName(), u"サイト");
    // The part below the site's folder, "news/a b.html", is appended to the top URL with the space
    // written as %20. A file outside the folder has no published URL and gives an empty string.
    EXPECT_EQ(ZynSiteMgr::getMySiteUrl(nullptr, dir / "news/a b.html"), u"http://example.jp/news/a%20b.html");
    EXPECT_EQ(ZynSiteMgr::getMySiteUrl(nullptr, u"/elsewhere/a.html"), u"");
    // Until a folder is set for this kind, the open site's folder is the answer.
    EXPECT_EQ(ZynSiteMgr::getInitDir(2), dir.path());
    ZynSiteMgr::setInitDir(u"/pictures/", 2);
    EXPECT_EQ(ZynSiteMgr::getInitDir(2), u"/pictures/");
    ZynSiteMgr::closeSite();
    EXPECT_FALSE(ZynSiteMgr::isSiteOpened());
    EXPECT_EQ(ZynSiteMgr::getSiteFolder(), u"");
}

// The test above leaves "/pictures/" as the folder for kind 2 and never resets it, so the empty
// value here shows the clean-up between tests. This only says something when both run in one
// process, in this order.
TEST(ZynSiteMgr, StateIsPutBackAfterEachTest) {
    EXPECT_FALSE(ZynSiteMgr::isSiteOpened());
    EXPECT_EQ(ZynSiteMgr::getInitDir(2), u"");
    EXPECT_EQ(ZynSiteMgr::getCurrentLayoutId(), u"");
    ZynSiteMgr::setCurrentLayoutId(u"layout1");
    ZynSiteMgr::setTitle(u"file:///a/b.html", u"題名");
    // Stored under the file URL and found by the plain path: both forms lead to one entry.
    EXPECT_EQ(ZynSiteMgr::getTitle(u"/a/b.html"), u"題名");
}

TEST(SiteAdapter, TellsWhatBelongsToTheOpenSite) {
    TempFolder dir;
    CZynUrlManSiteAdapter adapter;
    EXPECT_FALSE(adapter.isSiteOpened());
    EXPECT_FALSE(adapter.inSite((dir / "a.html").GetString()));
    EXPECT_TRUE(adapter.outSite((dir / "a.html").GetString()));
    // An empty path is not counted as outside, so outSite is not simply the opposite of inSite.
    EXPECT_FALSE(adapter.outSite(u""));
    ASSERT_TRUE(ZynSiteMgr::openSite(dir / "", u""));
    // The adapter was made before the site was opened, so it must look up the current site on each
    // call and not keep the one from its construction.
    EXPECT_TRUE(adapter.isSiteOpened());
    EXPECT_TRUE(adapter.inSite((dir / "doc/a.html").GetString()));
    EXPECT_TRUE(adapter.inSite(ZOZUtil::PCPathtoURL(dir / "doc/a.html").GetString()));
    EXPECT_FALSE(adapter.inSite(u"/elsewhere/a.html"));
    EXPECT_TRUE(adapter.outSite(u"/elsewhere/a.html"));
    // The text starts with the site's folder, but once ".." is resolved the file lies beside it.
    // Comparing prefixes without resolving would give the wrong answer.
    EXPECT_FALSE(adapter.inSite((dir / "../x.html").GetString()));

    SiteIF* other = new SiteIF(u"/elsewhere", u"");
    CZynUrlManSiteAdapter fixed(other);  // keeps its own reference
    // An adapter made with a site answers from that site alone, even while another one is open.
    EXPECT_TRUE(fixed.inSite(u"/elsewhere/a.html"));
    EXPECT_FALSE(fixed.inSite((dir / "doc/a.html").GetString()));
}

TEST(SiteIF, OutstandingSiteStandsForNoSite) {
    SiteIF* none = OutSMgr::findOutSite();
    ASSERT_NE(none, nullptr);
    EXPECT_TRUE(none->isNullSite());
    EXPECT_EQ(ZOZUtil::isNullSite(none), 1);
    EXPECT_EQ(ZOZUtil::isNullSite(nullptr), 1);
    EXPECT_EQ(none->localPathOf(u"file:///a/b"), u"/a/b");
    EXPECT_EQ(none->localPathOf(u"http://h/a"), u"");
    SiteInfoIF* info = none->createSiteInfo(0);
    EXPECT_EQ(info->getBaseUrl(0), u"");
    delete info;
    SiteTimeIF* time = none->createSiteTime(1700000000, 0);
    EXPECT_EQ(time->getTime(), 1700000000);
    delete time;
    none->release();
}

TEST(FileProperty, ReadsWritesAndMarksFilesOpenForEditing) {
    TempFolder dir;
    ASSERT_TRUE(ZynSiteMgr::openSite(dir.path(), u"http://example.jp/"));
    // Hands the caller a reference, which is given back by the release() at the end of the test.
    SiteIF* site = ZynSiteMgr::getCurrentSite();
    dir.write("map/photo.map", "rect x 0,0 1,1\n");
    // The published URL is mapped to the local file, and getUrl() then reports the file URL, not
    // the one passed in.
    FileProperty file(site, u"http://example.jp/map/photo.map");
    EXPECT_EQ(file.getFullPCPath(), dir / "map/photo.map");
    EXPECT_EQ(file.getUrl(), ZOZUtil::PCPathtoURL(dir / "map/photo.map"));
    EXPECT_TRUE(file.exists());
    // 14 characters of text and the line end make 15 bytes.
    EXPECT_EQ(file.getSize(), 15u);
    SiteTimeIF* time = file.lastModified();
    ASSERT_NE(time, nullptr);
    EXPECT_GT(time->getTime(), 0);
    delete time;
    EXPECT_EQ(file.getCT(), SiteIFNS::CT_BY_FILE);
    EXPECT_EQ(file.isEdited(), 0);
    EXPECT_EQ(file.checkout(), 1);
    // A second object, made from the plain path and without a site, sees the mark as well. The
    // mark therefore belongs to the file and not to the FileProperty that set it.
    EXPECT_EQ(FileProperty(nullptr, dir / "map/photo.map").isEdited(), 1);
    EXPECT_EQ(file.storeData("new", 3, 1), 1);
    EXPECT_EQ(dir.read("map/photo.map"), "new");
    EXPECT_EQ(file.checkin(), 1);
    EXPECT_EQ(file.isEdited(), 0);

    FileProperty missing(site, u"http://example.jp/none.gif");
    EXPECT_FALSE(missing.exists());
    EXPECT_EQ(missing.getData(), nullptr);
    EXPECT_EQ(missing.getSize(), 0u);
    EXPECT_EQ(missing.lastModified(), nullptr);
    // There is no content to look at, so the type comes from the name.
    EXPECT_EQ(missing.getCT(), SiteIFNS::CT_GIF);
    FileProperty remote(site, u"http://other.jp/x.png");
    // A URL on another host has no local path, so storing to it fails.
    EXPECT_EQ(remote.getFullPCPath(), u"");
    EXPECT_EQ(remote.storeData("x", 1, 0), 0);
    site->release();
}

TEST(OutSUtil, ContentTypeFromTheFileItself) {
    TempFolder dir;
    // The content wins where it is recognised: PNG bytes make a .dat file a PNG. The text in x.jpg
    // is no known picture, so its extension decides, and a missing file without an extension stays
    // unknown.
    EXPECT_EQ(OutSUtil::GetCT(dir.write("pic.dat", "\x89PNG\r\n\x1a\nrest")), SiteIFNS::CT_PNG);
    EXPECT_EQ(OutSUtil::GetCT(dir.write("real.gif", "GIF89a")), SiteIFNS::CT_GIF);
    EXPECT_EQ(OutSUtil::GetCT(dir.write("x.jpg", "not really")), SiteIFNS::CT_JPEG);
    EXPECT_EQ(OutSUtil::GetCT(dir / "none"), SiteIFNS::CT_UNKNOWN);
}
