// Refusal of framesets whose frames load each other in a circle. The frame pages are files
// of a site folder, loaded by the test host when the helper asks for them.
#include "docutil_fixture.h"

#include "platform/dom/ElementIDDef.h"
#include "platform/site/SiteIF.h"
#include "platform/site/ZOZUtil.h"
#include "platform/windows/Resources.h"

#include <algorithm>

#include <unistd.h>

using docutil_test::DocUtilTest;
using docutil_test::narrow;
using docutil_test::readFile;
using docutil_test::u16;
using docutil_test::writeFile;
namespace fs = std::filesystem;

namespace {
std::string frameset(std::initializer_list<const char*> sources) {
    std::string page = "<html><frameset cols=\"50%,50%\">";
    for (const char* src : sources) page += std::string("<frame src=\"") + src + "\">";
    return page + "</frameset></html>";
}
}  // namespace

class FrameLoopTest : public DocUtilTest {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("docutil_frames_" + std::to_string(::getpid()) + "_" +
                                            testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "site" / "sub");
        fs::create_directories(root / "outside");
        useScriptedUi();
        ZynResources::setString(1642, u"%s|%s|%s|%s");
        host.keepLoaded = true;
    }
    void TearDown() override {
        if (site) site->release();
        DocUtilTest::TearDown();
        fs::remove_all(root);
    }
    void page(const std::string& relative, const std::string& html) { writeFile(root / relative, html); }
    CString url(const std::string& relative) {
        return ZOZUtil::PCPathtoURL(u16((root / relative).lexically_normal().string()));
    }
    // Opens a page of the folder as the host's document, within the site when `inSite`.
    void open(const std::string& relative, bool inSite = true) {
        load(readFile(root / relative));
        host.pathName = u16((root / relative).string());
        host.absUrl = url(relative);
        if (inSite && !site) {
            site = new SiteIF(u16((root / "site").string() + "/"), CString());
            site->addRef();
        }
        host.site = inSite ? site : nullptr;
    }
    bool loaded(const CString& u) const {
        return std::find(host.loads.begin(), host.loads.end(), narrow(u.str())) != host.loads.end();
    }
    Element* firstFrame(Document* d) { return static_cast<Element*>(d->getFamilyElementsByID(EID_FRAME).item(0)); }

    fs::path root;
    SiteIF* site = nullptr;
};

TEST_F(FrameLoopTest, TwoPagesLoadingEachOtherAreRefused) {
    page("site/a.html", frameset({"b.html"}));
    page("site/b.html", frameset({"a.html"}));
    open("site/a.html");
    CString a = url("site/a.html"), b = url("site/b.html");

    EXPECT_TRUE(util.checkInfinityLoop(a, doc));
    ASSERT_EQ(ui.boxes().GetSize(), 1);
    EXPECT_EQ(ui.boxes()[0].text, b + u"|" + a + u"|" + b + u"|" + a);
    // The looping SRC is cleared in B's copy; the page itself keeps its frame.
    ASSERT_EQ(host.loaded.size(), 1u);
    EXPECT_EQ(firstFrame(host.loaded[0])->getAttribute(u"SRC"), u"");
    EXPECT_EQ(firstFrame(doc)->getAttribute(u"SRC"), u"b.html");
    // The copy the helper loaded was released again: only the test's reference is left.
    EXPECT_EQ(host.loaded[0]->getRefCount(), 1);
}

TEST_F(FrameLoopTest, FrameLoadingItsOwnPageIsALoop) {
    page("site/self.html", frameset({"self.html"}));
    open("site/self.html");
    CString self = url("site/self.html");
    EXPECT_TRUE(util.checkInfinityLoop(self, doc));
    ASSERT_EQ(ui.boxes().GetSize(), 1);
    EXPECT_EQ(ui.boxes()[0].text, self + u"|" + self + u"|" + self + u"|" + self);
    EXPECT_EQ(firstFrame(doc)->getAttribute(u"SRC"), u"");
    EXPECT_TRUE(host.loads.empty());

    // Known to the host under no URL yet, the page is still on its own path.
    page("site/self2.html", frameset({"self2.html"}));
    open("site/self2.html");
    host.absUrl.Empty();
    EXPECT_TRUE(util.checkInfinityLoop(url("site/self2.html"), doc));
}

TEST_F(FrameLoopTest, LoopBelowTheFirstOfTwoFramesIsFound) {
    page("site/top.html", frameset({"sub/left.html", "right.html"}));
    page("site/sub/left.html", frameset({"../top.html"}));
    page("site/right.html", "<html><body>clean</body></html>");
    open("site/top.html");
    EXPECT_TRUE(util.checkInfinityLoop(url("site/top.html"), doc));
    EXPECT_FALSE(loaded(url("site/right.html")));  // the search ended at the loop
}

TEST_F(FrameLoopTest, FramesWithoutLoopPass) {
    page("site/top.html", frameset({"left.html", "right.html"}));
    page("site/left.html", frameset({"leaf.html"}));
    page("site/right.html", frameset({"leaf.html"}));
    page("site/leaf.html", "<html><body>leaf</body></html>");
    open("site/top.html");
    EXPECT_FALSE(util.checkInfinityLoop(url("site/top.html"), doc));
    EXPECT_EQ(ui.boxes().GetSize(), 0);
    EXPECT_TRUE(loaded(url("site/leaf.html")));
    for (Document* d : host.loaded) EXPECT_EQ(d->getRefCount(), 1);  // every copy released
}

// Only local files of the site are opened: a frame page elsewhere on the disk, or on the
// network, is never asked for, even when it would close a loop.
TEST_F(FrameLoopTest, OnlyLocalFilesOfTheSiteAreOpened) {
    page("site/top.html", frameset({"../outside/away.html", "http://example.com/x.html", "missing.html"}));
    page("outside/away.html", frameset({"../site/top.html"}));
    open("site/top.html");
    EXPECT_FALSE(util.checkInfinityLoop(url("site/top.html"), doc));
    EXPECT_TRUE(host.loads.empty());
}

TEST_F(FrameLoopTest, WithoutSiteOnlyThePagesFolderIsSearched) {
    page("site/top.html", frameset({"sub/in.html", "../outside/away.html"}));
    page("site/sub/in.html", "<html><body>in</body></html>");
    page("outside/away.html", frameset({"../site/top.html"}));
    open("site/top.html", false);
    EXPECT_FALSE(util.checkInfinityLoop(url("site/top.html"), doc));
    EXPECT_TRUE(loaded(url("site/sub/in.html")));
    EXPECT_FALSE(loaded(url("outside/away.html")));
}

TEST_F(FrameLoopTest, IframesAreNotFollowed) {
    page("site/top.html", "<html><body><iframe src=\"top.html\"></iframe></body></html>");
    open("site/top.html");
    EXPECT_FALSE(util.checkInfinityLoop(url("site/top.html"), doc));
}

// Without the page's document the page itself is loaded under the same rule.
TEST_F(FrameLoopTest, PageWithoutDocumentIsLoadedFromTheSite) {
    page("site/a.html", frameset({"b.html"}));
    page("site/b.html", frameset({"a.html"}));
    open("site/a.html");
    EXPECT_TRUE(util.checkInfinityLoop(url("site/a.html"), nullptr));
    EXPECT_TRUE(loaded(url("site/a.html")));
    // A page on the network is not fetched.
    host.loads.clear();
    EXPECT_FALSE(util.checkInfinityLoop(u"http://example.com/a.html", nullptr));
    EXPECT_TRUE(host.loads.empty());
}

// An empty NOFRAMES body of a frameset gets a paragraph with the shipped resource's text.
TEST(NoframesText, AnEmptyNoframesBodyGetsTheShippedText) {
    ZynResources::clear();
    CString error;
    ASSERT_TRUE(ZynResources::loadFile(CString::fromUtf8(ZYN_SOURCE_DIR "/resources/zynedit.xml"), &error)) << error.toUtf8();
    const CString* shipped = ZynResources::findString(2270);
    ASSERT_NE(shipped, nullptr);
    Document* doc = docutil_test::parsePage(u"<html><frameset cols=\"*,*\"><frame src=a><noframes><body></body></noframes></frameset></html>");
    ASSERT_NE(doc, nullptr);
    {
        DomUtil toolbox(doc);
        docutil_test::LoadingHost host;
        host.document = doc;
        host.domUtil = &toolbox;
        CQelHTMLDocUtil util;
        util.coreAdapter = &host;
        EXPECT_TRUE(util.setNoframes(nullptr, false));
        util.coreAdapter = nullptr;
    }
    Element* body = doc->getBODYElement();
    ASSERT_NE(body, nullptr);
    Node* p = body->getFirstChild();
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(p->isElement());
    EXPECT_EQ(static_cast<Element*>(p)->getElementID(), EID_P);
    ASSERT_NE(p->getFirstChild(), nullptr);
    const CString text(p->getFirstChild()->getNodeValue().c_str());
    EXPECT_EQ(text, *shipped);
    EXPECT_NE(text.Left(1), u"#") << "a resource number instead of the text";
    DOMImpl::deleteDocument(doc);
    ZynResources::clear();
}
