// The page rewriter: its construction, the three adders with the linked-file choice and the
// two filters, the applet marks, the style-sheet sets and the roll-over targets and names.
#include "links/HtmlUrlManipulator.h"
#include "links/ScriptUrlRecs.h"
#include "links/XmlUrlRecs.h"
#include "platform/css/CCSSBaseEngineer.h"
#include "platform/css/CCSSDataManager.h"
#include "platform/dom/Attr.h"
#include "platform/dom/DomTestUtil.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/files/TempFolder.h"
#include "platform/scriptdata/CZynRollOverSvc.h"
#include "platform/site/UrlManSiteAdapter.h"
#include "platform/site/ZOZUtil.h"
#include "platform/site/ZynSiteMgr.h"
#include "platform/toolkit/Engineers.h"

#include "LinksTestUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zyntest;

namespace {

// Runs the page rewriter over small parsed pages whose source is given as site/page.html in a
// temporary folder. A Page couples document and rewriter: add sends one attribute through
// addHtmlNodeUrl, and record finds the result by its absolute URL, after which the tests check
// counts, flags, node kinds and record types. Elements are picked by tag and position in document
// order. The open site, the option flags and the alternate-sheet switch are process-wide, so the
// order of steps matters in the tests that use them.
Element* nth(Document* doc, const char16_t* tag, int index = 0) {
    for (Node* n = doc->getFirstChild(); n; n = doc->findNextNode(n, nullptr, false, false))
        if (n->isElement() && CString(static_cast<Element*>(n)->getTagName()).CompareNoCase(tag) == 0 &&
            index-- == 0)
            return static_cast<Element*>(n);
    // Reached when fewer than index + 1 elements carry the tag; the index counts down only on a
    // matching tag, and the tag is compared without case.
    return nullptr;
}

// Gives the absolute form in which the rewriter stores local files, so that expectations can be
// compared with getUrl directly.
std::string fileUrl(const TempFolder& dir, const char* name) { return ZOZUtil::PCPathtoURL(dir / name).toUtf8(); }

// A page in dir/site/page.html with its rewriter.
struct Page {
    // The page's own file is not written here; only its URL is needed to resolve relative links. A
    // test that needs the file on disk writes it itself.
    Page(const TempFolder& dir, const std::string& markup, CCSSDataManager* css = nullptr)
        : doc(parseDoc(markup)), m(adapter, ZOZUtil::PCPathtoURL(dir / "site/page.html"), CString(), css, doc.get(), 0) {}

    // A text, when given, is recorded in place of the attribute's own value, so one element can
    // stand for many URLs. A missing element is passed on as null together with a null attribute.
    int add(const char16_t* tag, const char16_t* attr, int index = 0, const CString& docRoot = CString(),
            const char16_t* text = nullptr) {
        Element* e = nth(doc.get(), tag, index);
        return m.addHtmlNodeUrl(nullptr, e, e ? e->getAttributeNode(attr) : nullptr, docRoot, true, text, -1,
                                -1, -1, -1, -1);
    }
    // Returns the first record whose URL matches under CompareURLs, or null. The record stays the
    // rewriter's.
    CUrlRec* record(const std::string& url) const {
        for (CUrlRec* r : m.getUrlRecs())
            if (ZOZUtil::CompareURLs(r->getUrl(), CString::fromUtf8(url)) == 0) return r;
        return nullptr;
    }

    // The rewriter is built from the adapter and the parsed document, so both are declared before
    // it and outlive it.
    CZynUrlManSiteAdapter adapter;
    DocPtr doc;
    CHtmlUrlManipulator m;
};

}  // namespace

TEST(HtmlRewriter, SiteTopUrlOnlyWithAnOpenSiteAndTheFeedOption) {
    TempFolder dir;
    dir.write("site/index.html", "x");
    CZynUrlManSiteAdapter adapter;
    // Builds a new rewriter for each question, so the answer reflects the site and options at that
    // moment.
    const auto topUrl = [&] {
        return CHtmlUrlManipulator(adapter, u"/p.html", CString(), nullptr, nullptr, 0).getSiteTopUrl().toUtf8();
    };
    EXPECT_EQ(topUrl(), "");  // no option engineer, no site
    COptionEngineer::install().linkOptionFlags = kLinkOptionFeedUnderSiteTop;
    EXPECT_EQ(topUrl(), "");  // no site
    ASSERT_TRUE(ZynSiteMgr::openSite(dir / "site/", u"http://example.jp/top/"));
    EXPECT_EQ(topUrl(), ZynSiteMgr::getCurrentSiteTopUrl().toUtf8());
    EXPECT_FALSE(ZynSiteMgr::getCurrentSiteTopUrl().IsEmpty());
    // The site is still open here, so the empty answer comes from the option alone.
    COptionEngineer::getInstance()->linkOptionFlags = 0x1;
    EXPECT_EQ(topUrl(), "");  // the bit off
}

TEST(HtmlRewriter, FreshRewriterHoldsItsDefaultsAndNoScriptObjects) {
    CZynUrlManSiteAdapter adapter;
    CHtmlUrlManipulator m(adapter, u"/p.html", CString(), nullptr, nullptr, 0);
    // The existing-file filter is on from the start, so other tests either write their files or
    // switch it off.
    EXPECT_TRUE(m.isExistingFileOnly());
    EXPECT_EQ(m.getExcludeExternal(), 0);
    EXPECT_FALSE(m.isPageSizeMode());
    EXPECT_FALSE(m.follows(CHtmlUrlManipulator::FOLLOW_SCRIPTS));
    EXPECT_TRUE(m.follows(CHtmlUrlManipulator::FOLLOW_FEEDS));
    EXPECT_TRUE(m.follows(CHtmlUrlManipulator::FOLLOW_DOJO_JSON));
    // The roll-over objects do not exist until they are needed; enumRolloverUrls is one call after
    // which the service is there.
    EXPECT_EQ(m.getRollOverSvc(), nullptr);
    EXPECT_EQ(m.getRollOverStatus(), nullptr);
    EXPECT_EQ(m.getEventUrlParser(), nullptr);
    EXPECT_EQ(m.getSiteAdapter(), &adapter);
    EXPECT_TRUE(m.getmapfiles().empty());
}

TEST(HtmlRewriter, EmptyAndFragmentValuesAddNothingAndOneUrlIsOneRecord) {
    TempFolder dir;
    dir.write("site/a.gif", "GIF");
    Page p(dir, "<body><img src=\"\"><img src=\"#x\"><img src=\"a.gif\"><input type=image src=\"a.gif\"></body>");
    EXPECT_EQ(p.add(u"img", u"src", 0), 0);
    EXPECT_EQ(p.add(u"img", u"src", 1), 0);
    EXPECT_TRUE(p.m.getUrlRecs().IsEmpty());
    p.add(u"img", u"src", 2);
    // The result is 0 here as well, though the place was added. A return of 0 therefore does not
    // tell a refused value from one that joined a record; the node count does.
    EXPECT_EQ(p.add(u"input", u"src"), 0);  // joins the record
    ASSERT_EQ(p.m.getUrlRecs().GetSize(), 1);
    CUrlRec* r = p.m.getUrlRecs()[0];
    EXPECT_EQ(r->getUrl().toUtf8(), fileUrl(dir, "site/a.gif"));
    EXPECT_EQ(r->nodeRecs.GetSize(), 2);
    EXPECT_EQ(r->copyFlag, 1);
    EXPECT_EQ(r->nodeRecs[0]->kind, NODE_ATTRIBUTE);
}

// A missing file is dropped unless its URL lies under the document root. With the root at site/,
// img/none.gif resolves to site/img/none.gif and is kept; with the root at other/ it is dropped.
// The reference &#111; stands for the letter o, yet a text that contains one is dropped even under
// the root.
TEST(HtmlRewriter, ExistingFileOnlyDropsMissingFilesOutsideTheDocumentRoot) {
    TempFolder dir;
    const std::string root = fileUrl(dir, "site/");
    struct Case {
        const char* name;
        const char* src;
        std::string docRoot;
        bool existingOnly;
        bool kept;
    } cases[] = {
        {"missing, no root", "img/none.gif", "", true, false},
        {"missing under the root", "img/none.gif", root, true, true},
        {"root compared without case", "img/none.gif", CString::fromUtf8(root).MakeUpper().toUtf8(), true, true},
        {"character reference in the text", "img/n&#111;ne.gif", root, true, false},
        {"missing outside the root", "img/none.gif", fileUrl(dir, "other/"), true, false},
        {"filter off", "img/none.gif", "", false, true},
        {"full URL is never tested", "http://example.com/none.gif", "", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Page p(dir, "<img src=\"x\">");
        p.m.setExistingFileOnly(c.existingOnly);
        const CString text = CString::fromUtf8(c.src);
        // The case's text replaces the src value "x" in the markup, so one page layout serves the
        // whole table.
        p.add(u"img", u"src", 0, CString::fromUtf8(c.docRoot), text.GetString());
        EXPECT_EQ(p.m.getUrlRecs().GetSize(), c.kept ? 1 : 0);
    }
}

TEST(HtmlRewriter, AppletArchiveListIsOneRecordResolvedAgainstTheCodebase) {
    TempFolder dir;
    Page p(dir, "<applet code=\"Main.class\" codebase=\"lib/\" archive=\"a.jar, b.jar\"></applet>");
    p.add(u"applet", u"archive");
    ASSERT_EQ(p.m.getUrlRecs().GetSize(), 1);
    CUrlRec* r = p.m.getUrlRecs()[0];
    // The list is split, each part is resolved against codebase lib/, and the parts are joined
    // again with a bare comma, without the space of the markup. Neither jar exists, so the list is
    // kept although the existing-file filter is on.
    EXPECT_EQ(r->getUrl().toUtf8(), fileUrl(dir, "site/lib/a.jar") + "," + fileUrl(dir, "site/lib/b.jar"));
    EXPECT_TRUE(r->flags & 0x4);
    EXPECT_TRUE(r->flags & 0x1);
}

// The name is matched without case, as lumivox and Lumivox both get marks. Within the mask 0x600
// the record from the archive carries both bits, and the one from the code attribute only 0x200.
TEST(HtmlRewriter, MediaAppletMarksTellWhetherItsCodeIsTheFile) {
    TempFolder dir;
    dir.write("site/player.jar", "PK");
    dir.write("site/Player.class", "CA");
    Page p(dir, "<applet name=\"lumivox\" code=\"Player.class\" archive=\"player.jar\">"
                "<param name=\"LVXFILE\" value=\"media/show.lvx\"></applet>"
                "<applet name=\"Lumivox\" code=\"Player.class\"></applet>");
    p.add(u"applet", u"archive");
    p.add(u"applet", u"code", 1);
    CUrlRec* archive = p.record(fileUrl(dir, "site/player.jar"));
    ASSERT_NE(archive, nullptr);
    EXPECT_EQ(archive->flags & 0x600, 0x600);
    EXPECT_EQ(archive->element, nth(p.doc.get(), u"applet"));
    CUrlRec* code = p.record(fileUrl(dir, "site/Player.class"));
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(code->flags & 0x600, 0x200);
    EXPECT_EQ(code->element, nth(p.doc.get(), u"applet", 1));

    // The project-file PARAM: its parent applet goes into the slot.
    p.m.setExistingFileOnly(false);
    // The filter had to go off first, because neither of the two media files exists on disk.
    Element* param = nth(p.doc.get(), u"param");
    p.m.addHtmlNodeUrl(nullptr, param, param->getAttributeNode(u"value"), CString(), true, nullptr, -1, -1, -1, -1, -1);
    CUrlRec* lvx = p.record(fileUrl(dir, "site/media/show.lvx"));
    ASSERT_NE(lvx, nullptr);
    EXPECT_EQ(lvx->flags, 0x101);
    EXPECT_EQ(lvx->element, nth(p.doc.get(), u"applet"));
    // The same PARAM with a text passed in gives a second record, whose flags are those of the
    // first plus 0x400: 0x101 becomes 0x501.
    p.m.addHtmlNodeUrl(nullptr, param, param->getAttributeNode(u"value"), CString(), true, u"media/other.lvx", -1,
                       -1, -1, -1, -1);
    EXPECT_EQ(p.record(fileUrl(dir, "site/media/other.lvx"))->flags, 0x501);
}

TEST(HtmlRewriter, LinkedFilesAreChosenByElementAndKind) {
    TempFolder dir;
    dir.write("site/news.rss",
              "<?xml version=\"1.0\"?><rss version=\"2.0\"><channel><link>index.html</link>"
              "<item><link>n/a.html</link></item></channel></rss>");
    dir.write("site/s.js", "var a = 'x.gif';");
    dir.write("site/data.JSON", "{\"items\":[{\"url\":\"d/one.gif\"}]}");
    Page p(dir, "<a href=\"news.rss\">f</a><script src=\"s.js\"></script><div url=\"data.JSON\"></div>");
    // The pages and images named inside the linked files are not on disk, so the filter would drop
    // them.
    p.m.setExistingFileOnly(false);
    p.add(u"a", u"href");
    auto* feed = dynamic_cast<CRssUrlRec*>(p.record(fileUrl(dir, "site/news.rss")));
    ASSERT_NE(feed, nullptr);
    EXPECT_EQ(feed->getOwnerPath(), p.m.getSrcPath());
    // The feed's own links are in the list already, before the feed's record.
    CUrlRec* item = p.record(fileUrl(dir, "site/n/a.html"));
    ASSERT_NE(item, nullptr);
    // The feed is read while its own record is still being made, so what it links to is appended
    // first and the feed comes last.
    EXPECT_EQ(p.m.getUrlRecs()[p.m.getUrlRecs().GetSize() - 1], feed);

    p.add(u"script", u"src");
    CUrlRec* script = p.record(fileUrl(dir, "site/s.js"));
    ASSERT_NE(script, nullptr);
    // Following scripts is off by default, so the script gets a plain record and is not read for
    // URLs.
    EXPECT_EQ(dynamic_cast<CLinkedFileUrlRec*>(script), nullptr);

    // The attribute is url on a DIV, and the upper-case .JSON extension must still be recognised.
    p.add(u"div", u"url");
    EXPECT_NE(dynamic_cast<CDojoJsonUrlRec*>(p.record(fileUrl(dir, "site/data.JSON"))), nullptr);
}

TEST(HtmlRewriter, ExcludeExternalKeepsNoNewExternalRecord) {
    TempFolder dir;
    Page p(dir, "<img src=\"http://example.com/a.gif\"><img src=\"http://example.com/a.gif\">"
                "<a href=\"http://example.com/feed.rss\">f</a>");
    p.add(u"img", u"src", 0);  // recorded before the filter is set
    p.m.setExcludeExternal(1);
    // The filter stops new records only. This second use of a known URL still joins the record
    // made before, which then has two places.
    p.add(u"img", u"src", 1);
    ASSERT_EQ(p.m.getUrlRecs().GetSize(), 1);
    EXPECT_EQ(p.m.getUrlRecs()[0]->nodeRecs.GetSize(), 2);
    // A new external feed is dropped with everything it would have brought.
    EXPECT_EQ(p.add(u"a", u"href"), 0);
    EXPECT_EQ(p.m.getUrlRecs().GetSize(), 1);

    // The same image with the filter set first gives no record at all, so the order of the two
    // calls decides the result.
    Page fresh(dir, "<img src=\"http://example.com/a.gif\">");
    fresh.m.setExcludeExternal(1);
    EXPECT_EQ(fresh.add(u"img", u"src"), 0);
    EXPECT_TRUE(fresh.m.getUrlRecs().IsEmpty());
}

TEST(HtmlRewriter, SplitCommaList) {
    CStringArray out;
    out.Add(u"kept");
    EXPECT_EQ(CHtmlUrlManipulator::splitCommaList(nullptr, out), 0);
    EXPECT_EQ(CHtmlUrlManipulator::splitCommaList(u"", out), 0);
    // A null or empty list returns early and leaves the array as it was, so "kept" is still there.
    ASSERT_EQ(out.GetSize(), 1);
    // Any other text replaces the array's contents. The parts are trimmed and empty ones skipped:
    // " a.jar ,, b.jar " gives two entries.
    EXPECT_EQ(CHtmlUrlManipulator::splitCommaList(u" a.jar ,, b.jar ", out), 2);
    ASSERT_EQ(out.GetSize(), 2);
    EXPECT_EQ(out[0].toUtf8(), "a.jar");
    EXPECT_EQ(out[1].toUtf8(), "b.jar");
    // Blank parts only: the result is 0 as for an empty text, but this time the array is cleared.
    EXPECT_EQ(CHtmlUrlManipulator::splitCommaList(u" , ", out), 0);
    EXPECT_TRUE(out.IsEmpty());
}

TEST(HtmlRewriter, AlternateSheetsAreReadWhileTheSwitchIsOn) {
    TempFolder dir;
    const std::string markup =
        "<html><head><link rel=\"Alternate StyleSheet\" href=\"alt.css\">"
        "<style>body { background: url(bg.gif) }</style></head><body></body></html>";
    dir.write("site/page.html", markup);
    dir.write("site/alt.css", "p { background: url(alt.gif) }");
    CCSSBaseEngineer* engineer = CCSSBaseEngineer::getInstance(true);
    // The engineer is shared by the whole process, so the test first makes sure that the switch
    // starts off.
    ASSERT_FALSE(engineer->getAlternateStyleSheet());

    {  // Without a CSS manager the switch is not touched.
        Page p(dir, markup);
        p.m.enumCssUrls(p.m.getSrcPath());
        EXPECT_FALSE(engineer->getAlternateStyleSheet());
        // With the switch off the alternate sheet is not read, so its image is missing, while the
        // image of the page's own STYLE element is found.
        EXPECT_EQ(p.record(fileUrl(dir, "site/alt.gif")), nullptr);
        EXPECT_NE(p.record(fileUrl(dir, "site/bg.gif")), nullptr);
    }
    DocPtr doc = parseDoc(markup);
    // The manager works on a document of its own, parsed from the same markup, and is declared
    // before the rewriter that uses it so that it is destroyed later.
    CCSSDataManager css(doc.get(), ZOZUtil::PCPathtoURL(dir / "site/page.html"));
    Page p(dir, markup, &css);
    p.m.enumCssUrls(p.m.getSrcPath());
    // Enumerating turns the switch on and leaves it on, so restoreAlternateStyleSheet has to
    // follow or later users of the engineer would see it set.
    EXPECT_TRUE(engineer->getAlternateStyleSheet());
    CUrlRec* alt = p.record(fileUrl(dir, "site/alt.gif"));
    ASSERT_NE(alt, nullptr);
    // The two kinds separate what a sheet contains from the sheet itself: alt.gif is
    // NODE_CSS_FIRST with link value 0, and alt.css is NODE_CSS_SECOND with link value 1.
    EXPECT_EQ(alt->nodeRecs[0]->kind, NODE_CSS_FIRST);
    EXPECT_EQ(alt->linkValue, 0);
    CUrlRec* sheet = p.record(fileUrl(dir, "site/alt.css"));
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->nodeRecs[0]->kind, NODE_CSS_SECOND);
    EXPECT_EQ(sheet->linkValue, 1);
    p.m.restoreAlternateStyleSheet();
    EXPECT_FALSE(engineer->getAlternateStyleSheet());
}

namespace {

// Both roll-overs use the name 'ro', as when a block is pasted twice, and the third link names an
// image that the page does not have.
const char kTwoPastedRollovers[] =
    "<html><head></head><body>"
    "<a href=\"1.html\" onmouseover=\"zynRoSwap('ro', 'o1.gif');\" onmouseout=\"zynRoSwap('ro', 'n1.gif');\">"
    "<img src=\"n1.gif\" name=\"ro\"></a>"
    "<div><a href=\"2.html\" onmouseover=\"zynRoSwap('ro', 'o2.gif');\" onmouseout=\"zynRoSwap('ro', 'n2.gif');\">"
    "<img src=\"n2.gif\" name=\"ro\"></a></div>"
    "<a href=\"3.html\" onmouseover=\"zynRoSwap('gone', 'g.gif');\">x</a>"
    "</body></html>";

}  // namespace

TEST(HtmlRewriter, RolloverTargetsAndTheirImagesUnderAScope) {
    TempFolder dir;
    for (const char* f : {"site/n1.gif", "site/o1.gif", "site/n2.gif", "site/o2.gif"}) dir.write(f, "GIF");
    Page p(dir, kTwoPastedRollovers);
    // All three links count as targets, including the one whose image is absent.
    EXPECT_EQ(p.m.enumRolloverUrls(nullptr), 3);
    EXPECT_NE(p.m.getRollOverSvc(), nullptr);
    // Only the second roll-over lies in the DIV; its three images (n2 twice) give two records.
    p.m.enumRolloverUrlsEx(nullptr, nth(p.doc.get(), u"div"));
    ASSERT_EQ(p.m.getUrlRecs().GetSize(), 2);
    CUrlRec* normal = p.record(fileUrl(dir, "site/n2.gif"));
    ASSERT_NE(normal, nullptr);
    ASSERT_EQ(normal->nodeRecs.GetSize(), 2);
    EXPECT_EQ(normal->nodeRecs[0]->kind, NODE_ROLLOVER);
    EXPECT_EQ(static_cast<CHtmlNodeRec*>(normal->nodeRecs[1])->targetIndex, 2);
    EXPECT_NE(p.record(fileUrl(dir, "site/o2.gif")), nullptr);
    // A null scope means the whole page, so the first roll-over's images now join the list.
    p.m.enumRolloverUrlsEx(nullptr, nullptr);
    EXPECT_NE(p.record(fileUrl(dir, "site/o1.gif")), nullptr);
}

// o1.gif and O1.gif are equal to a comparison without case, so such a check would take the
// renaming for no change and leave the old name in place.
TEST(HtmlRewriter, RolloverImageRenamedInLetterCaseOnlyIsKept) {
    TempFolder dir;
    for (const char* f : {"site/n1.gif", "site/o1.gif", "site/n2.gif", "site/o2.gif"}) dir.write(f, "GIF");
    Page p(dir, kTwoPastedRollovers);
    p.m.enumRolloverUrls(nullptr);
    p.m.enumRolloverUrlsEx(nullptr, nullptr);
    CUrlRec* over = p.record(fileUrl(dir, "site/o1.gif"));
    ASSERT_NE(over, nullptr);
    CHtmlNodeRec* place = nullptr;
    // Picks a place that belongs to a roll-over target, because updateRollOverRec works on the
    // target and not on a plain attribute.
    for (CNodeRec* n : over->nodeRecs)
        if (static_cast<CHtmlNodeRec*>(n)->targetIndex >= 0) place = static_cast<CHtmlNodeRec*>(n);
    ASSERT_NE(place, nullptr);
    const CString renamed = ZOZUtil::PCPathtoURL(dir / "site/O1.gif");
    EXPECT_TRUE(p.m.updateRollOverRec(place, over->getUrl(), renamed));
    // The new URL must have reached one of the three image slots of a target. The comparison is
    // exact, so the old spelling would not pass.
    bool kept = false;
    for (RovrTargetArray* targets : p.m.getTargetArrays())
        for (int t = 0; t < targets->GetSize(); ++t)
            for (const CString* image : {&(*targets)[t].new1, &(*targets)[t].new2, &(*targets)[t].new3})
                if (*image == renamed) kept = true;
    EXPECT_TRUE(kept);
}

TEST(HtmlRewriter, PastedRolloversWithOneClashingNameShareTheNewName) {
    TempFolder dir;
    // The targets have to be enumerated first, since the renaming works on them. No image file is
    // written, so this does not depend on files on disk.
    Page p(dir, kTwoPastedRollovers);
    p.m.enumRolloverUrls(nullptr);
    // The array is both input and output: it starts with the names already taken, and the new
    // names are appended. One taken name and two renamed roll-overs make three entries, the last
    // two equal.
    CStringArray names;
    names.Add(u"ro");
    ASSERT_TRUE(p.m.assignRolloverNames(names));
    ASSERT_EQ(names.GetSize(), 3);
    const CString fresh = names[1];
    EXPECT_EQ(fresh.Left(12).toUtf8(), "ZYN_ROLLOVER");
    EXPECT_EQ(names[2], fresh);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(nth(p.doc.get(), u"img", i)->getAttribute(u"name"), fresh.str());
        // The script must follow the image's new NAME, or the swap would look for an image that no
        // longer exists.
        const std::u16string over = nth(p.doc.get(), u"a", i)->getAttribute(u"onmouseover");
        EXPECT_EQ(over.find(u"'ro'"), std::u16string::npos);
        // The name is called once, with the roll-over's own image.
        EXPECT_EQ(over, u"zynRoSwap('" + fresh.str() + u"', 'o" + (i == 0 ? u"1" : u"2") + u".gif');");
    }
    // The target without an image loses its events.
    EXPECT_FALSE(nth(p.doc.get(), u"a", 2)->hasAttribute(u"onmouseover"));
}

TEST(HtmlRewriter, WithoutRolloverServiceNamesOfRolloverImagesAreStripped) {
    TempFolder dir;
    Page p(dir, "<img src=\"a.gif\" name=\"r1\"><img src=\"b.gif\">");
    // No image is marked as a roll-over yet, so nothing changes. The array is a throwaway that
    // lasts until the end of the statement.
    EXPECT_FALSE(p.m.assignRolloverNames(*std::make_unique<CStringArray>()));
    nth(p.doc.get(), u"img", 1)->setRollOver(true);
    EXPECT_FALSE(p.m.assignRolloverNames(*std::make_unique<CStringArray>()));  // had no NAME
    // Now a marked image has a NAME to lose, so the call reports a change and removes the
    // attribute.
    nth(p.doc.get(), u"img", 0)->setRollOver(true);
    EXPECT_TRUE(p.m.assignRolloverNames(*std::make_unique<CStringArray>()));
    EXPECT_FALSE(nth(p.doc.get(), u"img")->hasAttribute(u"name"));
    // enumRolloverUrls was never called, and assigning names does not create the service either.
    EXPECT_EQ(p.m.getRollOverSvc(), nullptr);
}
