// The page rewriter's save list and conversion driver: which files travel with a page that
// is copied elsewhere, the site layer's outcome read back (roll-over images and the records
// found inside copied linked files included), and every place written for the new place.
#include "links/HtmlUrlManipulator.h"
#include "platform/common/ExtMaterial.h"
#include "platform/common/Registry.h"
#include "platform/common/VykCommon.h"
#include "platform/css/CCSSBaseEngineer.h"
#include "platform/dom/Attr.h"
#include "platform/dom/DomTestUtil.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/files/TempFolder.h"
#include "platform/site/UrlManSiteAdapter.h"
#include "platform/site/ZOZUtil.h"
#include "platform/windows/ProcessState.h"

#include "LinksTestUtil.h"

#include <gtest/gtest.h>

#include <string>

using namespace zyntest;

namespace {

// An adapter that holds nothing outside any site.
class NothingOutside : public CZynUrlManSiteAdapterIF {
public:
    // Answering false to all three questions claims no URL as inside a site or outside one, and
    // reports no open site.
    bool inSite(const char16_t*) const override { return false; }
    bool outSite(const char16_t*) const override { return false; }
    bool isSiteOpened() const override { return false; }
};

// A page at dir/<path> over the markup, scanned into records.
struct Page {
    // The adapter is passed on by reference, so one supplied by a test must outlive the page.
    // Without one, the page's own adapter serves.
    Page(TempFolder& dir, const char* path, const std::string& markup, CZynUrlManSiteAdapterIF* adapterIn = nullptr,
         SiteIF* site = nullptr)
        : doc(parseDoc(markup)),
          m(adapterIn ? *adapterIn : adapter, ZOZUtil::PCPathtoURL(dir / path), CString(), nullptr, doc.get(), 0) {
        // The scan is part of construction, so a test finds the records ready and can go straight
        // to the save list.
        m.enumNodeUrls(site, nullptr);
    }
    std::string attr(int id, const char16_t* name, int index = 0) const {
        return u8(nth(doc.get(), id, index)->getAttribute(name));
    }
    // The text is compared exactly as written in the markup and the first match is returned. A
    // text without a record gives null, which the callers do not test for.
    CUrlRec* record(const char* written) const {
        for (CUrlRec* r : m.getUrlRecs())
            if (r->getWrittenText().toUtf8() == written) return r;
        return nullptr;
    }
    // The items' path filled as the site layer would: each file put at dest/<its name>.
    void placeAll(SaveList& list, TempFolder& dir, const char* destFolder) {
        // The name is what follows the last slash, so a/o.gif goes to b/copy/o.gif. Just the path
        // is filled in and no file is copied. Two items with the same file name would get the same
        // path.
        for (SiteIFNS::URL_ITEM* item : list.list) {
            const std::string name = item->url.toUtf8().substr(item->url.toUtf8().find_last_of('/') + 1);
            item->path = ZOZUtil::PCPathtoURL(dir / (std::string(destFolder) + "/" + name).c_str());
        }
    }

    // Order matters here: the manipulator takes the adapter and the document when it is built, so
    // both must be declared before it, and they outlive it on destruction.
    CZynUrlManSiteAdapter adapter;
    DocPtr doc;
    CHtmlUrlManipulator m;
};

}  // namespace

TEST(SaveList, WithoutASiteTheFolderRulesDecide) {
    TempFolder dir;
    dir.write("a/a.gif", "GIF89a");
    dir.write("a/b.gif", "GIF89a");
    // The second image is written with its full file URL, which still points at the old folder
    // wherever the page goes.
    const std::string schemed = ZOZUtil::PCPathtoURL(dir / "a/b.gif").toUtf8();
    const std::string markup = "<html><body><img src=\"a.gif\"><img src=\"" + schemed + "\"></body></html>";
    {
        // Copied into its own folder: the plain relative link stays as it is.
        Page p(dir, "a/page.html", markup);
        SaveList list;
        // The copy lands in the folder the page came from, where a.gif still resolves, so its
        // record is marked as not copied and gets no item.
        p.m.GetSaveListMember(nullptr, list.list, ZOZUtil::PCPathtoURL(dir / "a/copy.html"), true);
        EXPECT_EQ(p.record("a.gif")->copyFlag, 0);
        // A written text with a scheme is never excluded.
        ASSERT_EQ(list.list.GetSize(), 1);
        EXPECT_EQ(ZOZUtil::CompareURLs(list.list[0]->url, ZOZUtil::PCPathtoURL(dir / "a/b.gif")), 0);
    }
    {
        Page p(dir, "a/page.html", markup);
        SaveList list;
        // From folder b neither image would be reached as a sibling, so both are listed. The
        // item's recordIndex leads back to its record, and action starts out as copy.
        EXPECT_EQ(p.m.GetSaveListMember(nullptr, list.list, ZOZUtil::PCPathtoURL(dir / "b/page.html"), true), 2);
        EXPECT_EQ(p.record("a.gif")->copyFlag, 1);
        EXPECT_EQ(list.list[0]->recordIndex, 0);
        EXPECT_EQ(list.list[0]->action, 1);
    }
    {
        // An adapter that keeps everything in place and a destination outside the product.
        NothingOutside keep;
        // The markup and destination are those of the block before, so the adapter alone brings
        // the list from two items to none.
        Page p(dir, "a/page.html", markup, &keep);
        SaveList list;
        EXPECT_EQ(p.m.GetSaveListMember(nullptr, list.list, ZOZUtil::PCPathtoURL(dir / "b/page.html"), true), 0);
    }
}

TEST(SaveList, AppletArchiveListIsOneItemUnlessAllOfItIsInTheSite) {
    TempFolder dir;
    SiteHolder holder(dir, "site");
    dir.write("site/lib/x.jar", "PK");
    dir.write("site/lib/y.jar", "PK");
    dir.write("out/lib/x.jar", "PK");
    dir.write("out/lib/y.jar", "PK");
    const std::string markup =
        "<html><body><applet code=\"M.class\" archive=\"lib/x.jar, lib/y.jar\"></applet></body></html>";
    const CString dest = ZOZUtil::PCPathtoURL(dir / "site/new/page.html");
    {
        // Page and jars are all inside the site, so nothing has to travel.
        Page p(dir, "site/page.html", markup, nullptr, holder.site);
        SaveList list;
        p.m.GetSaveListMember(holder.site, list.list, dest, true);
        EXPECT_EQ(list.list.GetSize(), 0);
    }
    Page p(dir, "out/page.html", markup, nullptr, holder.site);
    SaveList list;
    p.m.GetSaveListMember(holder.site, list.list, dest, true);
    ASSERT_EQ(list.list.GetSize(), 1);
    // The list becomes a single item that goes by the URL of its last jar, lib/y.jar; both jars
    // are in relatedFiles, so neither is lost.
    EXPECT_EQ(ZOZUtil::CompareURLs(list.list[0]->url, ZOZUtil::PCPathtoURL(dir / "out/lib/y.jar")), 0);
    EXPECT_EQ(list.list[0]->relatedFiles.GetSize(), 2);
}

TEST(SaveList, RolloverImageSharesTheItemOfItsRecordAndFollowsTheCopy) {
    TempFolder dir;
    dir.write("a/n.gif", "GIF89a");
    dir.write("a/o.gif", "GIF89a");
    Page p(dir, "a/page.html",
           "<html><head></head><body><a href=\"#\" onmouseover=\"zynRoSwap('ro', 'o.gif');\" "
           "onmouseout=\"zynRoSwap('ro', 'n.gif');\"><img src=\"n.gif\" name=\"ro\"></a><img src=\"o.gif\"></body></html>");
    SaveList list;
    const CString dest = ZOZUtil::PCPathtoURL(dir / "b/page.html");
    p.m.GetSaveListMember(nullptr, list.list, dest, true);
    // o.gif is used twice, as the hover image in the handler and as the src of the second image.
    // Both uses must share one item that has a record and a roll-over slot, or the file would be
    // listed twice.
    int itemsOfO = 0;
    for (SiteIFNS::URL_ITEM* item : list.list) {
        if (item->url.toUtf8().find("o.gif") == std::string::npos) continue;
        ++itemsOfO;
        EXPECT_GE(item->recordIndex, 0);
        ASSERT_EQ(item->rolloverSlots.GetSize(), 1);
        EXPECT_EQ(item->rolloverSlots[0], 16u);
    }
    EXPECT_EQ(itemsOfO, 1);

    // The order is fixed: collect the list, let the paths be filled in, read them back into the
    // records, convert, then write. Each step uses what the one before it left in the list or the
    // records.
    p.placeAll(list, dir, "b/copy");
    EXPECT_EQ(p.m.SetSaveListMember(nullptr, list.list), list.list.GetSize());
    p.m.ConvertAllUrl(nullptr, dest, false);
    p.m.UpdateUrls(nullptr, dest, false, false);
    // The page goes to b/page.html and the image to b/copy/o.gif, so the link is copy/o.gif. The
    // handler's argument must change along with src, or the hover image would still be looked for
    // at the old place.
    EXPECT_EQ(p.attr(EID_IMG, u"src", 1), "copy/o.gif");
    EXPECT_EQ(p.attr(EID_IMG, u"src", 0), "copy/n.gif");
    EXPECT_NE(p.attr(EID_A, u"onmouseover").find("'copy/o.gif'"), std::string::npos) << p.attr(EID_A, u"onmouseover");
}

TEST(SaveList, BadRolloverIndicesAreSkipped) {
    TempFolder dir;
    dir.write("a/n.gif", "GIF89a");
    Page p(dir, "a/page.html", "<html><body><img src=\"n.gif\"></body></html>");
    SaveList list;
    // The page has one record and no roll-over, so record index 7 and the slot, array and target
    // numbers all point past the end. The item still counts in the return value, but no record is
    // changed.
    SiteIFNS::URL_ITEM* item = list.add(ZOZUtil::PCPathtoURL(dir / "a/n.gif"), 1, 7);
    item->rolloverSlots.Add(8);
    item->rolloverArrays.Add(3);
    item->rolloverTargets.Add(9);
    EXPECT_EQ(p.m.SetSaveListMember(nullptr, list.list), 1);
    EXPECT_EQ(p.m.getUrlRecs()[0]->copyFlag, 1);  // untouched
}

TEST(SaveList, CopiedOrNotTheImageIsWrittenForTheNewPlace) {
    // The path is filled in both rounds, so action alone decides. When copied, the image is at
    // b/img/x.gif and the link stays img/x.gif; when not, the link leads from b back to the
    // original, ../a/img/x.gif.
    for (int action : {1, 0}) {
        TempFolder dir;
        dir.write("a/img/x.gif", "GIF89a");
        Page p(dir, "a/p.html", "<html><body><img src=\"img/x.gif\"></body></html>");
        SaveList list;
        const CString dest = ZOZUtil::PCPathtoURL(dir / "b/p.html");
        ASSERT_EQ(p.m.GetSaveListMember(nullptr, list.list, dest, true), 1);
        list.list[0]->path = ZOZUtil::PCPathtoURL(dir / "b/img/x.gif");
        list.list[0]->action = action;
        p.m.SetSaveListMember(nullptr, list.list);
        p.m.ConvertAllUrl(nullptr, dest, false);
        p.m.UpdateUrls(nullptr, dest, false, false);
        EXPECT_EQ(p.attr(EID_IMG, u"src"), action ? "img/x.gif" : "../a/img/x.gif") << action;
    }
}

TEST(SaveList, RecordsInsideACopiedFeedMoveWithIt) {
    TempFolder dir;
    dir.write("a/item.html", "<p>");
    // The feed is a linked file whose own links are scanned too. Their records name the feed as
    // owner, which sets them apart from the page's own link to item.html.
    dir.write("a/news.rss",
              "<?xml version=\"1.0\"?><rss version=\"2.0\"><channel><title>t</title><link>item.html</link>"
              "<item><title>i</title><link>item.html</link></item></channel></rss>");
    Page p(dir, "a/page.html", "<html><body><a href=\"news.rss\">feed</a><a href=\"item.html\">i</a></body></html>");
    const CString feed = ZOZUtil::PCPathtoURL(dir / "a/news.rss");
    const CString copy = ZOZUtil::PCPathtoURL(dir / "b/feeds/news.rss");
    int inside = 0;
    for (CUrlRec* r : p.m.getUrlRecs()) inside += ZOZUtil::CompareURLs(r->getOwnerPath(), feed) == 0;
    // Without this check the final comparison could pass as zero against zero.
    ASSERT_GT(inside, 0);
    SaveList list;
    // The feed's own record is the one that gets an item. The records found inside the feed have
    // none and must follow through their owner path.
    for (int i = 0; i < p.m.getUrlRecs().GetSize(); ++i)
        if (ZOZUtil::CompareURLs(p.m.getUrlRecs()[i]->getUrl(), feed) == 0) list.add(feed, 1, i)->path = copy;
    ASSERT_EQ(list.list.GetSize(), 1);
    p.m.SetSaveListMember(nullptr, list.list);
    int moved = 0;
    for (CUrlRec* r : p.m.getUrlRecs()) {
        // No record may go on naming the old feed as owner, and as many must name the copy as
        // named the feed before.
        EXPECT_NE(ZOZUtil::CompareURLs(r->getOwnerPath(), feed), 0) << r->getUrl().toUtf8();
        moved += ZOZUtil::CompareURLs(r->getOwnerPath(), copy) == 0;
    }
    EXPECT_EQ(moved, inside);
}

TEST(SaveList, RecordsMarkedToBeKeptAreNeitherConvertedNorWritten) {
    TempFolder dir;
    dir.write("a/x.gif", "GIF89a");
    Page p(dir, "a/page.html", "<html><body><img src=\"x.gif\"></body></html>");
    CUrlRec* r = p.record("x.gif");
    // The flags are set after the scan, so the record exists but is passed over at each later
    // step: no conversion is counted, no form is set, and updating the record directly returns -1.
    r->flags |= URLREC_ACCEPT_LATER | URLREC_KEEP_AS_IS;
    const CString dest = ZOZUtil::PCPathtoURL(dir / "b/page.html");
    EXPECT_EQ(p.m.ConvertAllUrl(nullptr, dest, false), 0);
    EXPECT_TRUE(r->getDocRelForm().IsEmpty());
    EXPECT_EQ(p.m.updateUrlRec(r, nullptr, dest, false), -1);
    p.m.UpdateUrls(nullptr, dest, false, false);
    EXPECT_EQ(p.attr(EID_IMG, u"src"), "x.gif");
}

TEST(SaveList, AbsoluteUrlsForThePageWhereItIs) {
    TempFolder dir;
    dir.write("a/x.gif", "GIF89a");
    const std::string markup = "<html><body><img src=\"x.gif\"><img src=\"/r.gif\"></body></html>";
    {
        // Without the CSS engineer nothing changes, not even the attributes.
        CCSSBaseEngineer::destroyInstance();
        // The page is scanned and its records are there, so the missing engineer is what makes the
        // call return 0 and leave src alone.
        Page p(dir, "a/page.html", markup);
        EXPECT_EQ(p.m.convAllUrlsToAbsUrl(ZOZUtil::PCPathtoURL(dir / "a/page.html"), nullptr), 0);
        EXPECT_EQ(p.attr(EID_IMG, u"src"), "x.gif");
    }
    CCSSBaseEngineer::getInstance(true);
    DocPtr doc = parseDoc(markup);
    CZynUrlManSiteAdapter adapter;
    const CString page = ZOZUtil::PCPathtoURL(dir / "a/page.html");
    // No scan is run by the test before the conversion this time, unlike in Page. The relative
    // image becomes a file URL, while the root-relative one, with no site given, stays as written.
    CHtmlUrlManipulator m(adapter, page, CString(), nullptr, doc.get(), 0);
    m.convAllUrlsToAbsUrl(page, nullptr);
    EXPECT_EQ(u8(nth(doc.get(), EID_IMG, 0)->getAttribute(u"src")), ZOZUtil::PCPathtoURL(dir / "a/x.gif").toUtf8());
    EXPECT_EQ(u8(nth(doc.get(), EID_IMG, 1)->getAttribute(u"src")), "/r.gif");
    // The engineer is shared by the whole process, so it is taken down again for the tests that
    // follow.
    CCSSBaseEngineer::destroyInstance();
}

TEST(SaveList, MaterialFolders) {
    TempFolder dir;
    // Product root and registry values are process-wide, so leftovers are cleared before this test
    // sets its own.
    ZynProcessState::resetAll();
    CVykCommon::setProductRoot(dir / "product");
    const CString materials = CVykCommon::getProductFolder(16);
    ASSERT_FALSE(materials.IsEmpty());
    // Besides the product's own folder, material folders are read from the registry: one value
    // under a theme's key and one under a user package's key.
    CRegistryBase theme(CZynExtMaterialTheme::themeKey() + u"\\Autumn");
    ASSERT_TRUE(theme.SetValueString(u"Top", dir / "themes/autumn"));
    CRegistryBase package(CZynExtMaterial::userKey() + u"\\Pack");
    ASSERT_TRUE(package.SetValueString(u"TemplateImageTop", dir / "pack/timg"));
    // The same file is accepted as a path and as a file URL. themes/autumnal starts with the same
    // letters as themes/autumn but is a different folder, so comparing prefixes has to stop at a
    // folder boundary. An empty path is not material.
    struct Case {
        CString path;
        bool material;
    } cases[] = {
        {materials + u"buttons/a.gif", true},
        {ZOZUtil::PCPathtoURL(materials + u"buttons/a.gif"), true},
        {dir / "themes/autumn/leaf.gif", true},
        {dir / "themes/autumnal/leaf.gif", false},
        {dir / "pack/timg/t.gif", true},
        {dir / "site/a.gif", false},
        {CString(), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CHtmlUrlManipulator::isMaterialFolderPath(c.path), c.material) << c.path.toUtf8();
    // Layout material is a narrower question: the button image that passed above as material is
    // not layout material.
    EXPECT_FALSE(CHtmlUrlManipulator::isLayoutMaterialPath(materials + u"buttons/a.gif"));
    // The root, theme and package registered here are dropped, since their temporary folder is
    // about to go.
    ZynProcessState::resetAll();
}
