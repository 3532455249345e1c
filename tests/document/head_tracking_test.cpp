// The access-analysis tracking code written into and removed from a page, and the site's
// record of analysed pages.
#include "head_fixture.h"
#include "document/ZynAccessAnalysisTrackingCode.h"
#include "platform/site/SiteMgrOperation.h"
#include "platform/site/ZOZUtil.h"
#include "platform/site/ZynSiteMgr.h"

#include <filesystem>

#include <unistd.h>

namespace {

using head_test::HeadTest;
using head_test::u16;
using head_test::u8;

// Tests look for this as a substring of an image's src, so the host before it and the query after
// it are free to vary.
constexpr const char* kImagePath = "/tvan_tracker/track4ns.gif";

// A site open over a scratch folder, with an access-analysis site ID in its profile.
class TrackingTest : public HeadTest {
protected:
    void SetUp() override {
        // The base fixture comes first, since the tests use its document, core and options as well
        // as the site opened here.
        HeadTest::SetUp();
        // The process ID keeps test programs running at the same time out of each other's folder.
        // Tests within one process share the name, so TearDown has to delete the folder.
        folder_ = std::filesystem::temp_directory_path() / ("zyn_head_tracking_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        // A fatal failure here makes GoogleTest skip the test body but still run TearDown, so
        // TearDown must cope with a site that did not open.
        ASSERT_TRUE(ZynSiteMgr::openSite(CString::fromUtf8(folder_.string() + "/"), u"http://www.example.jp/shop/",
                                         u"shop"));
        setSiteId(u"S-123");
    }
    void TearDown() override {
        // The site stays open until the base fixture is done and is closed before its folder goes.
        // The error_code overload keeps a failed delete from throwing out of TearDown.
        HeadTest::TearDown();
        ZynSiteMgr::closeSite();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    // The profile is stored under "shop", the name given to openSite, and
    // removeSiteProfile(u"shop") takes it away again. Only the name and the ID are filled in.
    static void setSiteId(const char16_t* id) {
        SITE_INFOEX profile;
        profile.name = u"shop";
        profile.accessAnalysisSiteId = id;
        CZynSiteMgrOperation::setSiteProfile(profile);
    }
    // The single paragraph lets a test tell code placed before the content from code placed after
    // it.
    void loadPage() { load("<html><head><title>Top</title></head><body><p>x</p></body></html>"); }
    // The first flag picks the form, false for script and true for image. The second asks for code
    // already there to be replaced.
    bool setScriptForm() { return core->setTrackingCode(false, false, u"http://www.example.jp/shop/a.html", u"UTF-8"); }
    // The index is zero-based and counts text nodes too. An index past the last child, or a child
    // that is no element, gives null.
    Element* bodyChild(int index) const {
        Node* n = doc->getBODYElement()->getFirstChild();
        for (int i = 0; n && i < index; ++i) n = n->getNextSibling();
        return n && n->isElement() ? static_cast<Element*>(n) : nullptr;
    }

    std::filesystem::path folder_;
};

TEST_F(TrackingTest, ScriptFormAtTheEndOfTheBody) {
    loadPage();
    ASSERT_TRUE(setScriptForm());
    // One script holds the configuration and the other loads tv.js. The NOSCRIPT holds the image.
    ASSERT_EQ(countOf(EID_SCRIPT), 2);
    ASSERT_EQ(countOf(EID_NOSCRIPT), 1);
    std::vector<Element*> scripts = elements(EID_SCRIPT);
    EXPECT_EQ(u8(scripts[0]->getAttribute(u"type")), "text/javascript");
    const std::string config = u8(scripts[0]->getCDATA());
    // rfind with position 0 can match only at the very start, so this is a "starts with" check.
    EXPECT_EQ(config.rfind("<!--\r\n", 0), 0u) << config;
    EXPECT_NE(config.find("'siteid': 'S-123'"), std::string::npos) << config;
    EXPECT_NE(config.find("// -->\r\n"), std::string::npos);
    EXPECT_NE(u8(scripts[1]->getAttribute(u"src")).find("/js/tv.js"), std::string::npos);
    Element* img = elements(EID_IMG)[0];
    EXPECT_EQ(img->getParentNode(), elements(EID_NOSCRIPT)[0]);
    EXPECT_EQ(u8(img->getAttribute(u"width")), "1");
    EXPECT_NE(u8(img->getAttribute(u"src")).find(kImagePath), std::string::npos);
    // The paragraph is still the first child, so the code went in after it.
    EXPECT_EQ(bodyChild(0)->getElementID(), EID_P);

    // Asking again finds the whole code and adds nothing.
    EXPECT_TRUE(setScriptForm());
    EXPECT_EQ(countOf(EID_SCRIPT), 2);
    EXPECT_EQ(countOf(EID_NOSCRIPT), 1);
}

TEST_F(TrackingTest, ImageFormReplacesTheScriptFormByOneImageFirstInTheBody) {
    loadPage();
    ASSERT_TRUE(setScriptForm());
    // The replace flag is false, yet the script form still has to go, because the two forms must
    // not stand side by side.
    ASSERT_TRUE(core->setTrackingCode(true, false, u"http://www.example.jp/shop/a.html", u"UTF-8"));
    EXPECT_EQ(countOf(EID_SCRIPT), 0);
    EXPECT_EQ(countOf(EID_NOSCRIPT), 0);
    ASSERT_EQ(countOf(EID_IMG), 1);
    Element* img = bodyChild(0);
    ASSERT_NE(img, nullptr);
    ASSERT_EQ(img->getElementID(), EID_IMG);
    EXPECT_EQ(u8(img->getAttribute(u"width")), "1");
    EXPECT_EQ(u8(img->getAttribute(u"height")), "1");
    // Presence is asked separately from the value, so an alt that is there but empty is not
    // confused with a missing one.
    EXPECT_TRUE(img->hasAttribute(u"alt"));
    EXPECT_EQ(u8(img->getAttribute(u"alt")), "");
    EXPECT_NE(u8(img->getAttribute(u"src")).find("sid=S-123"), std::string::npos);

    // Present already: nothing more.
    EXPECT_TRUE(core->setTrackingCode(true, false, u"http://www.example.jp/shop/a.html", u"UTF-8"));
    EXPECT_EQ(countOf(EID_IMG), 1);
}

TEST_F(TrackingTest, ValuesAreEscapedForTheScriptAndEncodedForTheUrl) {
    // The quote would end the JavaScript string early, and the </script> would end the element
    // itself in the middle of the configuration.
    setSiteId(u"a'b</script>c");
    loadPage();
    ASSERT_TRUE(core->setTrackingCode(false, false, u"http://www.example.jp/shop/日本 語.html", u"UTF-8"));
    const std::string text = source();
    // The whole page source is searched, so the raw ID may not turn up in the script, the image
    // URL or anywhere else.
    EXPECT_EQ(text.find("a'b</script>"), std::string::npos) << text;
    const std::string config = u8(elements(EID_SCRIPT)[0]->getCDATA());
    EXPECT_NE(config.find("a\\'b"), std::string::npos) << config;
    const std::string src = u8(elements(EID_IMG)[0]->getAttribute(u"src"));
    EXPECT_EQ(src.find(' '), std::string::npos) << src;
    EXPECT_EQ(src.find("日本"), std::string::npos) << src;
    // These are the UTF-8 bytes of the two characters: U+65E5 gives E6 97 A5 and U+672C gives E6
    // 9C AC.
    EXPECT_NE(src.find("%E6%97%A5%E6%9C%AC"), std::string::npos) << src;
}

TEST_F(TrackingTest, WellFormedPageScriptIsWrappedUnlessTheOptionSaysOtherwise) {
    load(std::string(head_test::kXhtmlDoctype) +
         "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>t</title></head><body><p>x</p></body></html>");
    ASSERT_TRUE(doc->isWellFormed());
    ASSERT_TRUE(setScriptForm());
    EXPECT_EQ(u8(elements(EID_SCRIPT)[0]->getCDATA()).rfind("<!--", 0), 0u);

    // A fresh page is needed: with the code from the first half still in place, the next call
    // would find it whole and write nothing.
    load(std::string(head_test::kXhtmlDoctype) +
         "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>t</title></head><body><p>x</p></body></html>");
    options->commentWrapOff = 1;
    ASSERT_TRUE(setScriptForm());
    // With the option set, the script text begins directly with the variable, with no comment
    // opener before it.
    EXPECT_EQ(u8(elements(EID_SCRIPT)[0]->getCDATA()).rfind("var _TalvAnalyticsConfig", 0), 0u);
}

TEST_F(TrackingTest, AnIncompleteScriptFormIsReplacedByAWholeOne) {
    load("<html><head><title>t</title></head><body><p>x</p>"
         "<script type=\"text/javascript\">var _TalvAnalyticsConfig = {};</script></body></html>");
    // The page has the configuration script but neither the tv.js script nor the NOSCRIPT, so this
    // must not count as code already present.
    ASSERT_TRUE(setScriptForm());
    // Two scripts and not three: the old fragment was taken out before the whole form went in.
    EXPECT_EQ(countOf(EID_SCRIPT), 2);
    EXPECT_EQ(countOf(EID_NOSCRIPT), 1);
    // The old script had no site ID, so finding it here proves that the configuration was written
    // anew.
    EXPECT_NE(u8(elements(EID_SCRIPT)[0]->getCDATA()).find("S-123"), std::string::npos);
}

TEST_F(TrackingTest, NothingIsInsertedWithoutASiteId) {
    // This undoes the profile that SetUp stored, while the site itself stays open.
    CZynSiteMgrOperation::removeSiteProfile(u"shop");
    loadPage();
    EXPECT_FALSE(setScriptForm());
    EXPECT_FALSE(core->setTrackingCode(true, false, u"http://www.example.jp/shop/a.html", u"UTF-8"));
    EXPECT_EQ(countOf(EID_SCRIPT) + countOf(EID_IMG), 0);

    // With replace, the answer says whether old code went.
    setSiteId(u"S-1");
    ASSERT_TRUE(setScriptForm());
    CZynSiteMgrOperation::removeSiteProfile(u"shop");
    // No image can be added without an ID, so true here can only stand for the removal of the
    // script form.
    EXPECT_TRUE(core->setTrackingCode(true, true, u"http://www.example.jp/shop/a.html", u"UTF-8"));
    EXPECT_EQ(countOf(EID_SCRIPT) + countOf(EID_IMG) + countOf(EID_NOSCRIPT), 0);
}

TEST_F(TrackingTest, ReplaceSwapsTheForm) {
    loadPage();
    ASSERT_TRUE(core->setTrackingCode(true, false, u"http://www.example.jp/shop/a.html", u"UTF-8"));
    ASSERT_TRUE(core->setTrackingCode(false, true, u"http://www.example.jp/shop/a.html", u"UTF-8"));
    EXPECT_EQ(countOf(EID_SCRIPT), 2);
    // The image form also had one image, so the count alone proves little. The parent checked next
    // shows that this one belongs to the script form.
    ASSERT_EQ(countOf(EID_IMG), 1);
    EXPECT_EQ(elements(EID_IMG)[0]->getParentNode()->getNodeName(), u"NOSCRIPT");
}

TEST_F(TrackingTest, RemoveTakesEveryPieceOfTheForm) {
    loadPage();
    // A page without tracking code answers false for both forms, so true further down means that
    // something was really removed.
    EXPECT_FALSE(core->removeTrackingCode(false));
    EXPECT_FALSE(core->removeTrackingCode(true));
    ASSERT_TRUE(setScriptForm());
    EXPECT_TRUE(core->removeTrackingCode(false));
    EXPECT_EQ(countOf(EID_SCRIPT) + countOf(EID_IMG) + countOf(EID_NOSCRIPT), 0);
    // The source must equal the text loadPage gave, character for character, so removal may leave
    // no blank or line break behind.
    EXPECT_EQ(source(), "<html><head><title>Top</title></head><body><p>x</p></body></html>");
}

TEST(HeadAnalysisRecord, StoredPerPageAndReadBack) {
    CQelDocUtilCore core(nullptr, nullptr);
    // The odd start value shows that the call writes its output even when it returns false.
    int value = 7;
    EXPECT_FALSE(core.isAnalysisObject(u"/site/a.html", value));
    EXPECT_EQ(value, -1);
    EXPECT_TRUE(core.saveIsAnalysisObject(u"/site/a.html", 1, true));
    // The record was saved under a path and is looked up by URL, so both spellings must lead to
    // one entry.
    EXPECT_TRUE(core.isAnalysisObject(ZOZUtil::PCPathtoURL(CString(u"/site/a.html")), value));  // same page
    EXPECT_EQ(value, 1);
    EXPECT_TRUE(core.saveIsAnalysisObject(u"/site/a.html", 0, false));
    EXPECT_FALSE(core.isAnalysisObject(u"/site/a.html", value));
    // The return value is false both for an unknown page and for one recorded as 0. Only the
    // output tells them apart, -1 against 0.
    EXPECT_EQ(value, 0);
    // An empty page path cannot serve as a key, so the save is refused.
    EXPECT_FALSE(core.saveIsAnalysisObject(CString(), 1, true));
}

}  // namespace
