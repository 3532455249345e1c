// Conversion by policy: every URL of a page rewritten for another place in one call.
#include "links/UrlManipulator.h"
#include "platform/css/CCSSBaseEngineer.h"
#include "platform/css/CCSSControl.h"
#include "platform/css/CCSSDataManager.h"
#include "platform/dom/DomTestUtil.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/files/TempFolder.h"
#include "platform/site/ZOZUtil.h"
#include "platform/toolkit/ZynHttp.h"

#include "LinksTestUtil.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace zyntest;

namespace {

// A site with a page folder and an image, and a page in it whose links are rewritten.
struct PolicyFixture {
    // Members are built in this order and destroyed in reverse: the site needs the folder to exist
    // first, and the folder is the last to go.
    TempFolder dir;
    SiteHolder site;
    DocPtr doc;
    // The markup is parsed from memory and is not what page.html holds on disk. The tests tie the
    // two together by giving the manipulator the URL of site/doc/page.html, so relative links
    // resolve from site/doc.
    explicit PolicyFixture(const char* markup, const CString& publishedUrl = u"http://h/site/")
        : site(dir, "site", publishedUrl) {
        dir.write("site/doc/page.html", "<p>");
        dir.write("site/doc/dest.html", "<p>");
        dir.write("site/img/a.gif", "GIF");
        dir.write("outside/x.gif", "GIF");
        doc = parseDoc(markup);
    }
    CString url(const char* path) const { return ZOZUtil::PCPathtoURL(dir / path); }
    // The element found is used at once, so the markup must hold at least n + 1 elements of that
    // kind.
    CString attr(int elementId, const char16_t* name, int n = 0) const {
        return CString(nth(doc.get(), elementId, n)->getAttribute(name));
    }
};

}  // namespace

TEST(ConvPolicy, RootRelativeLeavesALinkWithoutSuchAFormAlone) {
    PolicyFixture f("<html><body><img src=\"../img/a.gif\"></body></html>");
    {
        // Without a document root no root-relative form exists.
        TestManipulator m(f.url("site/doc/page.html"), f.doc.get());
        // The scan has to come before the conversion, because it fills the records that
        // ConvAndUpdateURL converts and writes back.
        m.enumNodeUrls(f.site.site, nullptr);
        m.ConvAndUpdateURL(f.site.site, f.url("site/doc/dest.html"), nullptr,
                           CUrlManipulator::CONV_ROOT_RELATIVE, 0, CString(), 0);
        EXPECT_EQ(m.getUrlRecs()[0]->copyFlag, 0);
        EXPECT_EQ(f.attr(EID_IMG, u"src"), u"../img/a.gif");
    }
    // With the site's folder as document root.
    TestManipulator m(f.url("site/doc/page.html"), f.doc.get(), CString(), nullptr, 1);
    // The 1 is given to the manipulator and again to the conversion below. From site/doc,
    // ../img/a.gif is site/img/a.gif; with the site folder taken off as the root, /img/a.gif is
    // left.
    m.enumNodeUrls(f.site.site, nullptr);
    m.ConvAndUpdateURL(f.site.site, f.url("site/doc/dest.html"), nullptr,
                       CUrlManipulator::CONV_ROOT_RELATIVE, 1, CString(), 0);
    EXPECT_EQ(m.getUrlRecs()[0]->copyFlag, 1);
    EXPECT_EQ(f.attr(EID_IMG, u"src"), u"/img/a.gif");
}

TEST(ConvPolicy, AbsoluteWritesEveryLinkForARemoteDestination) {
    const char* page = "<html><body><img src=\"../img/a.gif\"><img src=\"../../outside/x.gif\">"
                       "<applet code=\"../../outside/x.gif\"></applet></body></html>";
    {
        PolicyFixture f(page);
        TestManipulator m(f.url("site/doc/page.html"), f.doc.get());
        m.enumNodeUrls(f.site.site, nullptr);
        // Although the destination is an http address, the links become the file URLs of the files
        // they point at, not addresses under the published URL. The image inside the site, the one
        // outside it and the applet's CODE are all written.
        m.ConvAndUpdateURL(f.site.site, u"http://h/site/doc/dest.html", nullptr,
                           CUrlManipulator::CONV_ABSOLUTE, 0, CString(), 0);
        EXPECT_EQ(f.attr(EID_IMG, u"src", 0), f.url("site/img/a.gif"));
        EXPECT_EQ(f.attr(EID_IMG, u"src", 1), f.url("outside/x.gif"));
        EXPECT_EQ(f.attr(EID_APPLET, u"code"), f.url("outside/x.gif"));
    }
    // A local destination: a link outside the site is written absolute, except a CODE.
    PolicyFixture f("<html><body><img src=\"../../outside/x.gif\">"
                    "<applet code=\"../../outside/y.class\"></applet></body></html>");
    TestManipulator m(f.url("site/doc/page.html"), f.doc.get());
    m.enumNodeUrls(f.site.site, nullptr);
    // The same policy with a destination on disk: the outside image still becomes a file URL, but
    // the CODE keeps its written text even though it too lies outside the site.
    m.ConvAndUpdateURL(f.site.site, f.url("site/doc/dest.html"), nullptr,
                       CUrlManipulator::CONV_ABSOLUTE, 0, CString(), 0);
    EXPECT_EQ(f.attr(EID_IMG, u"src"), f.url("outside/x.gif"));
    EXPECT_EQ(f.attr(EID_APPLET, u"code"), u"../../outside/y.class");
}

TEST(ConvPolicy, DocumentRelativeAndKeptForms) {
    PolicyFixture f("<html><body><img src=\"../img/a.gif?v=1#f\"><a href=\"/img/a.gif\">r</a>"
                    "</body></html>");
    TestManipulator m(f.url("site/doc/page.html"), f.doc.get(), CString(), nullptr, 1);
    m.enumNodeUrls(f.site.site, nullptr);
    // The destination is one folder higher than the page, so ../img/a.gif shortens to img/a.gif.
    // The query and fragment, split off when the record was made, have to be put back behind the
    // new path.
    m.ConvAndUpdateURL(f.site.site, f.url("site/dest.html"), nullptr,
                       CUrlManipulator::CONV_DOCUMENT_RELATIVE, 1, CString(), 0);
    EXPECT_EQ(f.attr(EID_IMG, u"src"), u"img/a.gif?v=1#f");
    // This policy also turns a root-relative link into a document-relative one; the kept form
    // below does not.
    EXPECT_EQ(f.attr(EID_A, u"href"), u"img/a.gif");

    PolicyFixture k("<html><body><img src=\"../img/a.gif\"><a href=\"/img/a.gif\">r</a></body></html>");
    TestManipulator keep(k.url("site/doc/page.html"), k.doc.get(), CString(), nullptr, 1);
    keep.enumNodeUrls(k.site.site, nullptr);
    // Keeping the form does not mean keeping the text: the relative link is worked out again for
    // the new folder, while the root-relative one is right from any folder and stays.
    keep.ConvAndUpdateURL(k.site.site, k.url("site/dest.html"), nullptr,
                          CUrlManipulator::CONV_KEEP_FORM, 1, CString(), 0);
    EXPECT_EQ(k.attr(EID_IMG, u"src"), u"img/a.gif");
    EXPECT_EQ(k.attr(EID_A, u"href"), u"/img/a.gif");
}

TEST(ConvPolicy, FileUrlsAndTheBaseOfTheDestination) {
    {
        // The destination is not below the site's published URL: as policy 4, BASE alone.
        PolicyFixture f("<html><body><img src=\"../img/a.gif\"></body></html>");
        TestManipulator m(f.url("site/doc/page.html"), f.doc.get());
        m.enumNodeUrls(f.site.site, nullptr);
        m.ConvAndUpdateURL(f.site.site, u"http://other/x.html", nullptr,
                           CUrlManipulator::CONV_FILE_URL_BASE, 0, CString(), 0);
        EXPECT_TRUE(m.baseHrefs.empty());
        EXPECT_EQ(f.attr(EID_IMG, u"src"), f.url("site/img/a.gif"));
    }
    {
        PolicyFixture f("<html><body><img src=\"../img/a.gif\"></body></html>");
        TestManipulator m(f.url("site/doc/page.html"), f.doc.get());
        m.enumNodeUrls(f.site.site, nullptr);
        // The destination is in the same folder as the page, where the relative link would still
        // work, yet this policy writes the file URL all the same.
        m.ConvAndUpdateURL(f.site.site, f.url("site/doc/dest.html"), nullptr,
                           CUrlManipulator::CONV_FILE_URL, 0, CString(), 0);
        EXPECT_EQ(f.attr(EID_IMG, u"src"), f.url("site/img/a.gif"));
        EXPECT_TRUE(m.baseHrefs.empty());
    }
    // A site without a published URL: the destination's own folder is the base, files
    // below it are written relative to it and BASE points at the destination.
    PolicyFixture f("<html><body><img src=\"a.gif\"><img src=\"../img/a.gif\"></body></html>", CString());
    // This puts one image beside the destination. The base folder is site/doc, so a.gif is below
    // it and stays relative, while site/img/a.gif is not and gets its file URL.
    f.dir.write("site/doc/a.gif", "GIF");
    TestManipulator m(f.url("site/doc/page.html"), f.doc.get());
    m.enumNodeUrls(f.site.site, nullptr);
    m.ConvAndUpdateURL(f.site.site, f.url("site/doc/dest.html"), nullptr,
                       CUrlManipulator::CONV_FILE_URL_BASE, 0, CString(), 0);
    EXPECT_EQ(f.attr(EID_IMG, u"src", 0), u"a.gif");
    EXPECT_EQ(f.attr(EID_IMG, u"src", 1), f.url("site/img/a.gif"));
    // The size is asserted because the next line reads the first entry.
    ASSERT_EQ(m.baseHrefs.size(), 1u);
    EXPECT_EQ(m.baseHrefs[0], f.url("site/doc/dest.html"));
}

TEST(ConvPolicy, WithoutTheCssEngineerStyleAndBaseStayAsTheyAre) {
    CCSSBaseEngineer::destroyInstance();
    PolicyFixture f("<html><head><style>body{background:url(../img/a.gif)}</style></head>"
                    "<body><img src=\"../img/a.gif\"></body></html>", CString());
    CCSSDataManager css(f.doc.get(), f.url("site/doc/page.html"));
    // The engineer is dropped a second time so that the conversion runs without one even if
    // building the fixture or the data manager brought one into being.
    CCSSBaseEngineer::destroyInstance();
    TestManipulator m(f.url("site/doc/page.html"), f.doc.get(), CString(), &css);
    m.enumNodeUrls(f.site.site, nullptr);
    m.ConvAndUpdateURL(f.site.site, f.url("site/doc/dest.html"), &css,
                       CUrlManipulator::CONV_FILE_URL_BASE, 0, CString(), 0);
    // Attributes do not depend on the engineer and are still rewritten. The BASE is missing
    // although the site has no published URL, the case that gives one in the test before.
    EXPECT_EQ(f.attr(EID_IMG, u"src"), f.url("site/img/a.gif"));
    EXPECT_TRUE(m.baseHrefs.empty());
    EXPECT_NE(source(f.doc.get()).find("url(../img/a.gif)"), std::string::npos);
}

TEST(ConvPolicy, LinksToTheDestinationItselfAndFragmentOnlyLinks) {
    PolicyFixture f("<html><body><a href=\"dest.html#top\">d</a><a href=\"b.html\">b</a></body></html>");
    f.dir.write("site/doc/b.html", "<p>");
    TestManipulator m(f.url("site/doc/page.html"), f.doc.get());
    m.enumNodeUrls(f.site.site, nullptr);
    // The text self.html is what a link to the destination itself is to be written as. The first
    // link resolves to dest.html, so it becomes self.html with its #top put back; the second
    // points at another file and follows the policy.
    m.ConvAndUpdateURL(f.site.site, f.url("site/doc/dest.html"), nullptr,
                       CUrlManipulator::CONV_ABSOLUTE, 0, u"self.html", 0);
    EXPECT_EQ(f.attr(EID_A, u"href", 0), u"self.html#top");
    EXPECT_EQ(f.attr(EID_A, u"href", 1), f.url("site/doc/b.html"));

    // A page without a source path: "#top" points at the destination with pageLinkMode 1.
    for (int mode : {0, 1}) {
        DocPtr doc = parseDoc("<html><body><a href=\"#top\">t</a></body></html>");
        // With an empty source path there is no page to resolve #top against, yet the scan still
        // makes one record for it. The mode then decides: 0 leaves the text, 1 puts the
        // destination's URL in front.
        TestManipulator fresh(CString(), doc.get());
        fresh.enumNodeUrls(f.site.site, nullptr);
        ASSERT_EQ(fresh.getUrlRecs().GetSize(), 1);
        fresh.ConvAndUpdateURL(f.site.site, f.url("site/doc/dest.html"), nullptr,
                               CUrlManipulator::CONV_ABSOLUTE, 0, CString(), mode);
        const CString href(first(doc.get(), EID_A)->getAttribute(u"href"));
        if (mode == 1)
            EXPECT_EQ(href, f.url("site/doc/dest.html") + u"#top");
        else
            EXPECT_EQ(href, u"#top");
    }
}

TEST(ConvPolicy, CssObjectsOfTheDestination) {
    PolicyFixture f("<html><body></body></html>", CString());
    TestManipulator m(f.url("site/doc/page.html"), f.doc.get());
    const CString dest = f.url("site/doc/dest.html");
    // The objects made here differ in their owner alone, so any difference in the outcome comes
    // from the owner path.
    auto object = [&](const CString& owner) {
        CCSSUrlObject o;
        o.absUrl = f.url("site/img/a.gif");
        o.writtenUrl = u"../img/a.gif";
        o.ownerPath = owner;
        return o;
    };
    // The results come back in the objects themselves: the new relative and absolute URLs, and the
    // action to be taken on each. An object is handled when its owner is the destination, so the
    // second one keeps action_nop.
    std::vector<CCSSUrlObject> set{object(dest), object(f.url("site/other.css"))};
    m.convUrlByPolicy(f.site.site, dest, CString(), CString(), CString(),
                      CUrlManipulator::CONV_DOCUMENT_RELATIVE, 0, set);
    EXPECT_EQ(set[0].newRelUrl, u"../img/a.gif");
    EXPECT_EQ(set[0].newUrl, f.url("site/img/a.gif"));
    EXPECT_EQ(set[0].action, CCSSControl::action_change);
    EXPECT_EQ(set[1].action, CCSSControl::action_nop);  // another owner's
    std::vector<CCSSUrlObject> kept{object(dest)};
    m.convUrlByPolicy(f.site.site, dest, CString(), CString(), CString(),
                      CUrlManipulator::CONV_KEEP_FORM, 0, kept);
    // Keeping the form asks for a different action than a change of form does, though the object
    // is the same.
    EXPECT_EQ(kept[0].action, CCSSControl::action_auto_updatenow);

    // A remote destination read from the HTTP cache: the cached copy's references are its.
    CZynHttp::setCacheFolder(f.dir / "cache");
    const CString remote = u"http://h/site/doc/dest.html";
    // The cache folder must be set before the path is asked for, since the path is where the copy
    // of the remote page is kept.
    const CString cached = CZynHttp::getCachePath(remote, true);
    ASSERT_FALSE(cached.IsEmpty());
    // The temporary stream closes at the end of this statement, so the copy is complete on disk
    // before the conversion runs.
    std::ofstream(cached.toUtf8()) << "body{}";
    CCSSUrlObject rooted = object(ZOZUtil::PCPathtoURL(cached));
    rooted.writtenUrl = u"/img/b.gif";
    rooted.absUrl.Empty();
    std::vector<CCSSUrlObject> remoteSet{rooted, object(f.url("site/other.css"))};
    // This one is root-relative too but belongs to another file, so its new URL stays empty.
    remoteSet[1].writtenUrl = u"/img/c.gif";
    m.convUrlByPolicy(f.site.site, remote, CString(), CString(), CString(),
                      CUrlManipulator::CONV_ABSOLUTE, 0, remoteSet);
    EXPECT_EQ(remoteSet[0].newUrl, u"http://h/img/b.gif");
    EXPECT_EQ(remoteSet[0].action, CCSSControl::action_change);
    EXPECT_TRUE(remoteSet[1].newUrl.IsEmpty());
    // The cache folder is a process-wide setting and the folder it names goes away with the
    // fixture, so it is unset here.
    CZynHttp::setCacheFolder(CString());
}
