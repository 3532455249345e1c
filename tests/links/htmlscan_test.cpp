// The page rewriter's element scan: which attributes of which elements become records, with
// their copy decisions and node kinds, and the URLs read out of values that wrap them.
#include "links/HtmlUrlManipulator.h"
#include "page_features/DomUtIPTitle.h"
#include "platform/dom/Attr.h"
#include "platform/dom/DomTestUtil.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/common/Registry.h"
#include "platform/common/VykCommon.h"
#include "platform/files/TempFolder.h"
#include "platform/scriptdata/ZynBPassword.h"
#include "platform/site/UrlManSiteAdapter.h"
#include "platform/site/ZOZUtil.h"
#include "platform/toolkit/Engineers.h"
#include "platform/windows/ProcessState.h"

#include "support/TestData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace zyntest;

namespace {

// Every relative URL in these tests resolves against this path: ../secret/a.html goes up from
// /site/p/ and becomes /site/secret/a.html, and P.class becomes /site/p/P.class. Changing the
// folder changes those expected results too.
constexpr const char* kSrc = "/site/p/page.html";

// A page at /site/p/page.html scanned without the existing-file filter.
struct Scan {
    // The manipulator takes the adapter and the raw document pointer, so the initialisers depend
    // on both members being built before m. The source path is the only location given; the other
    // string is left empty.
    explicit Scan(const std::string& markup, bool existingOnly = false)
        : doc(parseDoc(markup)), m(adapter, CString::fromUtf8(kSrc), CString(), nullptr, doc.get(), 0) {
        // With the filter off, a name gives a record although no such file exists on disk, which
        // lets the tests use invented names such as b.gif.
        m.setExistingFileOnly(existingOnly);
    }
    // Returning the object lets a test scan and read the places in one expression. A null scope
    // scans the whole document, and a node limits the scan to what lies inside it. The same
    // manipulator may be run again, but not all of its results start afresh: the rollover test
    // sees its target arrays grow from one to two.
    Scan& run(Node* scope = nullptr) {
        m.enumNodeUrls(nullptr, scope);
        return *this;
    }
    // Every place, in record order: "written copy kind", with ":n" for an FLV item type or an
    // event index.
    std::vector<std::string> places() const {
        // One URL record can hold several node records, so the list has one line per node record.
        // The copy flag belongs to the URL record and is repeated for each of its nodes, while the
        // kind belongs to the node. For example "b.gif 1 0" is the text b.gif, copy flag 1 and
        // kind 0.
        std::vector<std::string> out;
        for (CUrlRec* r : m.getUrlRecs())
            for (CNodeRec* n : r->nodeRecs) {
                // The written text is the value as the page spells it, not the resolved address,
                // so expectations keep forms such as ../ch01.html and d.html#x.
                std::string s = r->getWrittenText().toUtf8() + " " + std::to_string(r->copyFlag) + " " +
                                std::to_string(n->kind);
                // The cast is unchecked and relies on an HTML manipulator producing only HTML node
                // records. The item type and event index are printed just for the kinds that use
                // them, so the other lines carry no suffix.
                auto* h = static_cast<CHtmlNodeRec*>(n);
                if (n->kind == NODE_FLV_ITEM) s += ":" + std::to_string(h->itemType);
                if (n->kind == NODE_EVENT) s += ":" + std::to_string(h->eventIndex);
                out.push_back(s);
            }
        return out;
    }
    // Gives one resolved URL per record, not per place. An index here matches the same index in
    // places() only while each earlier record holds a single node.
    std::vector<std::string> urls() const {
        std::vector<std::string> out;
        for (CUrlRec* r : m.getUrlRecs()) out.push_back(r->getUrl().toUtf8());
        return out;
    }

    // The declaration order matters: members are built top to bottom and destroyed in reverse, so
    // the adapter and the document exist before m and outlive it.
    CZynUrlManSiteAdapter adapter;
    DocPtr doc;
    CHtmlUrlManipulator m;
};

using Places = std::vector<std::string>;

}  // namespace

// The rows show that the copy decision depends on more than the element: the sound extension
// element is copied while flash and movie are not, and a link to x.gif is copied while links to
// .html pages in other tests are not. Kind 10 marks one URL out of a value that can hold several,
// such as the two archives of "a.jar  b.jar". A local code base replaces the records of the files
// under it, whereas one on another machine gives none and leaves m.swf to stand for itself.
TEST(HtmlScan, FixedRowsGiveTheirAttributesCopyFlagsAndKinds) {
    struct Case {
        const char* name;
        const char* body;
        // Whole lists are compared, so a missing place, an extra one or a changed order fails the
        // row. An empty list demands that nothing is recorded.
        Places places;
    } cases[] = {
        {"BODY", "<body background=\"b.gif\"></body>", {"b.gif 1 0"}},
        {"TABLE, TR, TH, TD",
         "<table background=\"t.gif\" imgsrc=\"ti.gif\"><tr background=\"r.gif\"><th background=\"h.gif\">"
         "<td background=\"d.gif\"></table>",
         {"t.gif 1 0", "ti.gif 1 0", "r.gif 1 0", "h.gif 1 0", "d.gif 1 0"}},
        {"DIV url", "<div url=\"data.txt\"></div>", {"data.txt 1 0"}},
        {"FORM", "<form action=\"cgi/post.cgi\"></form>", {"cgi/post.cgi 1 0"}},
        {"IFRAME is never copied", "<iframe src=\"f.gif\" longdesc=\"d.txt\"></iframe>", {"f.gif 0 0", "d.txt 0 0"}},
        {"INPUT, SCRIPT", "<input type=image src=\"i.gif\"><script src=\"s.js\"></script>", {"i.gif 1 0", "s.js 1 0"}},
        {"OL, UL", "<ol imgsrc=\"o.gif\"></ol><ul imgsrc=\"u.gif\"></ul>", {"o.gif 1 0", "u.gif 1 0"}},
        {"extension elements", "<zyn:flash file=\"f.swf\"></zyn:flash><zyn:movie file=\"m.mpg\"></zyn:movie>"
                               "<zyn:sound file=\"s.wav\"></zyn:sound>",
         {"f.swf 0 0", "m.mpg 0 0", "s.wav 1 0"}},
        {"BGSOUND", "<bgsound src=\"loop.mid\">", {"loop.mid 1 0"}},
        {"unknown element", "<foo src=\"x.gif\" background=\"y.gif\"></foo>", {}},
        {"A and AREA", "<a href=\"x.gif\">x</a><map><area href=\"y.gif\"></map>", {"x.gif 1 0", "y.gif 1 0"}},
        {"fragment-only link", "<a href=\"#top\">x</a>", {}},
        {"quotations and changes cite their sources, never copied",
         "<blockquote cite=\"a.html\">a</blockquote><q cite=\"b.html\">b</q><del cite=\"c.html\">c</del>"
         "<ins cite=\"d.html#x\">d</ins>",
         {"a.html 0 0", "b.html 0 0", "c.html 0 0", "d.html#x 0 0"}},
        {"form actions of buttons", "<button formaction=\"f.cgi\">b</button><input type=submit formaction=\"g.cgi\">",
         {"f.cgi 1 0", "g.cgi 1 0"}},
        {"HTML5 media by tag name",
         "<video src=\"v.mp4\" poster=\"p.jpg\"><source src=\"v.webm\"><track src=\"t.vtt\"></video>"
         "<audio src=\"a.mp3\"></audio>",
         {"v.mp4 1 0", "p.jpg 1 0", "v.webm 1 0", "t.vtt 1 0", "a.mp3 1 0"}},
        {"SRCSET, one place per candidate", "<img src=\"a.gif\" srcset=\"a.gif 1x, b.gif 2x\">"
         "<picture><source srcset=\"c.gif 100w,d.gif\"></picture>",
         {"a.gif 1 0", "a.gif 1 10", "b.gif 1 10", "c.gif 1 10", "d.gif 1 10"}},
        {"OBJECT data, classid and archive; usemap a fragment",
         "<object data=\"m.swf\" classid=\"w.bin\" archive=\"a.jar  b.jar\" usemap=\"#m\"></object>",
         {"m.swf 1 0", "w.bin 1 0", "a.jar 1 10", "b.jar 1 10"}},
        {"OBJECT classid naming a class", "<object classid=\"clsid:D27CDB6E-AE6D-11cf-96B8-444553540000\" "
                                          "data=\"m.swf\"></object><object classid=\"java:A.class\"></object>",
         {"m.swf 1 0"}},
        {"OBJECT files under its code base travel with it",
         "<object codebase=\"lib/\" data=\"m.swf\" archive=\"a.jar\"></object>", {"lib/ 0 0"}},
        {"OBJECT code base on another machine is no base",
         "<object codebase=\"http://example.com/cab#v=1\" data=\"m.swf\"></object>", {"m.swf 1 0"}},
    };
    // Each row gets its own document and manipulator, so no state passes between rows. The wrapper
    // already opens a BODY, which means the BODY row writes a second one and still expects its
    // background to be found.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Scan(std::string("<html><body>") + c.body + "</body></html>").run().places(), c.places);
    }
}

// The attribute sits on the HTML element itself, which the table above cannot reach because its
// rows are placed inside the body.
TEST(HtmlScan, ManifestOfTheRootElement) {
    EXPECT_EQ(Scan("<html manifest=\"app.appcache\"><body></body></html>").run().places(), (Places{"app.appcache 1 0"}));
}

TEST(HtmlScan, FrameSourcesAreKeptOnceAndNeverCopied) {
    Scan s("<html><frameset><frame src=\"a.html\"><frame src=\"a.html\"><frame src=\"b.html\"></frameset></html>");
    s.run();
    // Three frames name two different pages, so the frame sources hold two entries. This check is
    // fatal because the next line indexes the list.
    ASSERT_EQ(s.m.getFrameSources().size(), 2u);
    // Frame sources are kept as absolute URLs, hence the comparison with a.html resolved against
    // the page.
    EXPECT_EQ(s.m.getFrameSources()[0], ZOZUtil::getAbsUrl(CString(u"a.html"), CString::fromUtf8(kSrc), CString(), CString()));
    // Only the list of frame sources drops duplicates; the second a.html still has its own place,
    // since each attribute must be found again when the page is rewritten.
    EXPECT_EQ(s.places(), (Places{"a.html 0 0", "a.html 0 0", "b.html 0 0"}));
}

// The link has both a rollover handler and a password handler. The rollover wins: no place of kind
// 5 appears in either scan, and the target picture's n.gif is not recorded either.
TEST(HtmlScan, RolloverSourceIsNoProtectedLinkAndPageSizeModeLastsOneScan) {
    const char* page =
        "<html><body><a href=\"x.html\" onmouseover=\"zynRoSwap('ro', 'o.gif');\" "
        "onclick=\"return _ZynPwdWnd(this,'abc');\"><img src=\"n.gif\" name=\"ro\"></a></body></html>";
    Scan s(page);
    s.m.enumPageSizeMemberMode(true);
    s.run();
    EXPECT_TRUE(s.places().empty());  // the target IMG gives nothing, the source is left out
    // The rollover target is noted even in page size mode, where the link itself gives no place.
    EXPECT_EQ(s.m.getTargetArrays().GetSize(), 1);
    // The scan itself switches the mode off, so a caller has to set it again before each scan that
    // needs it.
    EXPECT_FALSE(s.m.isPageSizeMode());
    s.run();
    EXPECT_EQ(s.places(), (Places{"x.html 0 0"}));
    // The second scan adds its target to the first one's instead of replacing it, 1 + 1 = 2,
    // although the page has a single rollover.
    EXPECT_EQ(s.m.getTargetArrays().GetSize(), 2);
}

// A link protected with a password, its pair in the side file of the page's checking script.
struct ProtectedLinkScan : ::testing::Test {
    TempFolder dir;
    // The same URL names the SCRIPT source in the page and the place where the side record is
    // stored. The two must agree, or the scan would not find the link's pair.
    std::string script;
    std::string handler;
    // A fatal failure here makes the test framework skip the test body, so a scan never runs on a
    // half-built fixture. The state is cleared first, since clearing it later could undo the
    // product root set on the next line.
    void SetUp() override {
        ZynProcessState::resetAll();
        CVykCommon::setProductRoot(dir / "product");
        CRegistryBase key(CVykCommon::getHKCUDedazorSettings() + CZynBPassword::kSettingsSubKey);
        // The iteration count is set before the first enciphering below, so the link is made with
        // this setting.
        ASSERT_TRUE(key.SetValueInt(CZynBPassword::kIterationsValue, 1000));
        script = "file://" + (dir / "tmp/CheckPassword80.js").toUtf8();
        CString keyRecord;
        // The link is enciphered in its relative form, while the side record below is filed under
        // the absolute path /site/secret/a.html, which is the same target seen from /site/p/. The
        // call also fills keyRecord, so it has to come before the record is appended.
        const CString enciphered = CZynBPassword::EncryptURL(u"../secret/a.html", u"pw", &keyRecord);
        ASSERT_TRUE(CZynBPassword::AppendSideRecord(CString::fromUtf8(script), u"/site/secret/a.html", keyRecord));
        // The tests paste this text into an onclick attribute written in double quotes, so it may
        // not contain a bare double quote.
        handler = CZynBPassword::MakeHandler(enciphered, false).toUtf8();
    }
    // The fixture changes process-wide state, so it is reset here as well as in SetUp to keep
    // later tests in the same process independent of it.
    void TearDown() override { ZynProcessState::resetAll(); }
    // The page has to load the checking script for its side file to be consulted. The script's own
    // source is therefore the first place in the expected lists.
    std::string page(const std::string& body) const {
        return "<html><head><script src=\"" + script + "\"></script></head><body>" + body + "</body></html>";
    }
};

TEST_F(ProtectedLinkScan, ProtectedLinkRecordsItsTargetUnlessItIsARollOverSource) {
    Scan s(page("<a href=\"x.html\" onclick=\"" + handler + "\">x</a><a href=\"y.html\" onclick=\"go()\">y</a>"));
    s.run();
    // The protected link gives two places: its plain href, and the deciphered target with kind 5
    // that is never copied. The second link's go() is no password handler and adds nothing.
    EXPECT_EQ(s.places(), (Places{script + " 1 0", "x.html 0 0", "../secret/a.html 0 5", "y.html 0 0"}));
    // Index 2 is the protected target because each place before it has a record of its own. The
    // relative ../secret/a.html comes out as a full file URL.
    EXPECT_EQ(s.urls()[2], "file:///site/secret/a.html");

    Scan rollover(page("<a href=\"x.html\" onmouseover=\"zynRoSwap('ro', 'o.gif');\" onclick=\"" + handler +
                       "\"><img src=\"n.gif\" name=\"ro\"></a>"));
    rollover.run();
    // Only the absence of kind 5 is required here; which other places the page gives is left open.
    for (const std::string& place : rollover.places()) EXPECT_EQ(place.find(" 5"), std::string::npos) << place;

    Scan sized(page("<a href=\"x.html\" onclick=\"" + handler + "\">x</a>"));
    sized.m.enumPageSizeMemberMode(true);
    sized.run();
    // Page size mode silences both the link's href and its protected target, but not the script
    // that the page loads.
    EXPECT_EQ(sized.places(), (Places{script + " 1 0"}));  // the A gives nothing
}

// A feed gets kind 6 only when the alternate relation comes with a feed type; alternate with
// text/html stays kind 0. In these rows the .html targets are recorded without copying and the
// other files are copied. A relation that names just a host to contact gives no place at all.
TEST(HtmlScan, LinkRelations) {
    struct Case {
        const char* name;
        const char* attrs;
        Places places;
    } cases[] = {
        {"style sheet", "rel=\"StyleSheet\" href=\"a.css\"", {"a.css 1 0"}},
        {"alternate style sheet", "rel=\"alternate stylesheet\" href=\"a.css\"", {"a.css 1 0"}},
        {"token among others", "rel=\"Next start\" href=\"s.gif\"", {"s.gif 1 0"}},
        {"tokens compare without case", "rel=\"NEXT\" href=\"n.gif\"", {"n.gif 1 0"}},
        {"alternate page", "rel=\"alternate\" type=\"text/html\" href=\"m.gif\"", {"m.gif 1 0"}},
        {"alternate feed", "rel=\"alternate\" type=\"application/atom+xml\" href=\"f.atom\"", {"f.atom 1 6"}},
        {"shortcut icon", "rel=\"shortcut icon\" href=\"favicon.ico\"", {"favicon.ico 1 0"}},
        {"any relation naming a file", "rel=\"author\" href=\"me.gif\"", {"me.gif 1 0"}},
        {"alternate icon", "rel=\"alternate icon\" href=\"i.ico\"", {"i.ico 1 0"}},
        {"feed among other tokens", "rel=\"Alternate\" type=\"application/rss+xml\" href=\"f.rss\"", {"f.rss 1 6"}},
        {"a host to reach early", "rel=\"dns-prefetch preconnect\" href=\"//cdn.example.com\"", {}},
        {"preload with pictures by width", "rel=\"preload\" as=\"image\" href=\"a.gif\" imagesrcset=\"a.gif 1x, b.gif 2x\"",
         {"a.gif 1 0", "a.gif 1 10", "b.gif 1 10"}},
        {"home page of a book", "rel=\"home\" href=\"index.html\"", {"index.html 0 0"}},
        {"page one level up", "rel=\"up\" href=\"../ch01.html\"", {"../ch01.html 0 0"}},
        {"first page", "rel=\"first\" href=\"p1.html\"", {"p1.html 0 0"}},
        {"last page", "rel=\"last\" href=\"p9.html\"", {"p9.html 0 0"}},
        {"up among others", "rel=\"nofollow up\" href=\"u.html\"", {"u.html 0 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Scan(std::string("<html><head><link ") + c.attrs + "></head><body></body></html>").run().places(),
                  c.places);
    }
    // A missing rel attribute arrives as null and must count as having no token.
    EXPECT_FALSE(CHtmlUrlManipulator::hasRelToken(nullptr, L"next", L"next"));
}

TEST(HtmlScan, ImagesRecordTheirPlacesAndTitleFiles) {
    Scan s("<html><body><img usemap=\"#m\" mapfile=\"maps/m.map\" src=\"a.gif\" longdesc=\"d.txt\">"
           "<a href=\"x.html\" onmouseover=\"zynRoSwap('ro', 'o.gif');\">"
           "<img src=\"n.gif\" name=\"ro\" onload=\"zyniptitle('t.xml', this)\"></a></body></html>");
    s.run();
    // The fragment-only usemap gives no place, and neither does n.gif, because its picture is a
    // rollover target. That picture's title file t.xml is still recorded.
    EXPECT_EQ(s.places(), (Places{"maps/m.map 1 0", "a.gif 1 0", "d.txt 0 0", "x.html 0 0", "t.xml 1 0"}));
    // The map file is also kept in a separate list, whose entries begin with the absolute URL.
    ASSERT_EQ(s.m.getmapfiles().size(), 1u);
    EXPECT_EQ(s.m.getmapfiles()[0].first, ZOZUtil::getAbsUrl(CString(u"maps/m.map"), CString::fromUtf8(kSrc),
                                                              CString(), CString()));
    Scan map("<html><body><img usemap=\"m.html#x\" src=\"a.gif\"></body></html>");
    // A usemap that names another page is a real reference, so it is recorded with its fragment
    // but not copied.
    EXPECT_EQ(map.run().places(), (Places{"m.html#x 0 0", "a.gif 1 0"}));
}

// The whole attribute value must be one call with a string as its first argument. Blanks, either
// quote style and a trailing semicolon are accepted. A second statement after the call, a variable
// in place of the string, or the name in other letter case gives no record.
TEST(HtmlScan, TitleCallIsParsedNotCut) {
    struct Case {
        const char* name;
        const char* onload;
        const char* file;  // null: no record
    } cases[] = {
        {"plain", "zyniptitle('t.xml', this)", "t.xml"},
        {"blanks and double quotes", "zyniptitle( \"d/t.xml\" ,this );", "d/t.xml"},
        {"escaped quote", "zyniptitle('it\\'s.xml', this)", "it's.xml"},
        {"short value", "zyniptitle", nullptr},
        {"longer call", "zyniptitle('t.xml', this); other('x.xml')", nullptr},
        {"no string argument", "zyniptitle(name, this)", nullptr},
        {"other case", "ZYNIPTITLE('t.xml', this)", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scan s("<html><body><img onload=\"\"></body></html>");
        Element* img = first(s.doc.get(), EID_IMG);
        // The handler is set through the DOM because one row contains double quotes, which would
        // end the attribute if pasted into the markup.
        img->setAttribute(u"onload", u16(c.onload));
        s.run();
        // The record holds the unescaped name: the script text it\'s.xml is expected as it's.xml.
        if (c.file) EXPECT_EQ(s.places(), (Places{std::string(c.file) + " 1 0"}));
        else EXPECT_TRUE(s.places().empty());
    }
    CString path;
    // Writing a call and reading it back must return the same path, even with a quote, a backslash
    // and a line break in it, so the writer and reader have to agree on every escape.
    EXPECT_TRUE(DomUtIPTitle::readTitleCall(DomUtIPTitle::writeTitleCall(u"a'b\\c\nd.xml"), path));
    EXPECT_EQ(path.toUtf8(), "a'b\\c\nd.xml");
}

// An FLV embed can name files in both src and flashvars, and each item found in either gives its
// own record. Here src holds the player (item 0) and the video (item 1), while flashvars holds the
// video (item 1) and the picture (item 2).
TEST(HtmlScan, FlvEmbedAndFlashContentsSettings) {
    Scan flv("<html><body><embed type=\"video/x-flv\" src=\"player.swf?file=v.flv\" "
             "flashvars=\"file=v.flv&image=i.jpg\"></body></html>");
    flv.run();
    Places kinds;
    for (CUrlRec* r : flv.m.getUrlRecs())
        for (CNodeRec* n : r->nodeRecs) {
            auto* h = static_cast<CHtmlNodeRec*>(n);
            // The attribute name shows which value an item was found in. It is lowered so that the
            // letter case kept by the DOM does not matter.
            kinds.push_back(CString(n->attribute->getName()).MakeLower().toUtf8() + ":" + std::to_string(h->itemType));
        }
    // Sorting removes the record order from the comparison and puts the flashvars entries before
    // the src ones.
    std::sort(kinds.begin(), kinds.end());
    // Items the value does not hold give no record; those it holds are all kind 7.
    EXPECT_EQ(kinds, (Places{"flashvars:1", "flashvars:2", "src:0", "src:1"}));

    Scan flc("<html><body><embed src=\"m.swf\" flashvars=\"zynflcconfig=data/x.xml\"></body></html>");
    // Without the FLV type the embed gives ordinary places of kind 0, and the file named by
    // zynflcconfig is read out of flashvars.
    EXPECT_EQ(flc.run().places(), (Places{"m.swf 1 0", "data/x.xml 1 0"}));
}

TEST(HtmlScan, FlashObjectMovieUnderItsBase) {
    Scan s("<html><body><object classid=\"clsid:D27CDB6E-AE6D-11cf-96B8-444553540000\">"
           "<param name=\"base\" value=\"media\"><param name=\"movie\" value=\"a.swf\">"
           "<param name=\"previewimage\" value=\"p.gif\"></object></body></html>");
    s.run();
    // The movie is joined to the base parameter, so its text is media/a.swf, not the a.swf of the
    // page. The base is recorded uncopied, and the preview picture is not placed under it.
    EXPECT_EQ(s.places(), (Places{"media 0 0", "media/a.swf 1 0", "p.gif 1 0"}));
}

// With an empty code the class name comes from the last folder of the code base: lib/classes has
// the leaf classes, giving lib/classes/classes.class. The code base x has no separator, so its
// leaf is empty and the result is x/.class. An ordinary applet with an archive keeps its class as
// an uncopied place, while a media applet drops it.
TEST(HtmlScan, Applets) {
    struct Case {
        const char* name;
        const char* applet;
        Places places;
    } cases[] = {
        {"code from the code base folder", "<applet code=\"\" codebase=\"lib/classes\"></applet>",
         {"lib/classes 0 0", "lib/classes/classes.class 1 0"}},
        {"code base without a folder", "<applet code=\"\" codebase=\"x\"></applet>", {"x 0 0", "x/.class 1 0"}},
        {"archive: the class is not copied", "<applet code=\"M.class\" archive=\"a.jar\"></applet>",
         {"M.class 0 0", "a.jar 1 0"}},
        {"media applet with archive has no code",
         "<applet name=\"Lumivox\" code=\"P.class\" archive=\"p.jar\"><param name=\"lvxfile\" value=\"s.lvx\"></applet>",
         {"p.jar 1 0"}},
        {"media applet without archive", "<applet name=\"Lumivox\" code=\"P.class\"><param name=\"LVXFILE\" value=\"s.lvx\"></applet>",
         {"/site/p/P.class 1 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Scan(std::string("<html><body>") + c.applet + "</body></html>").run().places(), c.places);
    }
    // Backslashes separate folders too, and a trailing separator is ignored, so the leaf is c and
    // not an empty string.
    EXPECT_EQ(CHtmlUrlManipulator::getCodebaseLeaf(u"a\\b\\c\\").toUtf8(), "c");
    EXPECT_EQ(CHtmlUrlManipulator::getCodebaseLeaf(u"x").toUtf8(), "");
}

namespace {

// Stands in for the project reader and returns names that stay in the folder, climb out of it, are
// absolute or carry a host. The last one looks local but ends one level up, because sub/ cancels
// only the first of its two climbs.
int listProjectFiles(const char16_t*, CStringArray& names) {
    for (const char16_t* n : {u"clip.dat", u"sub/more.dat", u"../../etc/passwd", u"/etc/shadow", u"http://h/x.dat",
                              u"sub/../../up.dat"})
        names.Add(n);
    return 1;
}

// Fills entries 1 and 2 and leaves entry 0 and the second array untouched.
int fileParts(const char16_t*, CStringArray& parts, CStringArray&) {
    parts[1] = u"extra.class";
    parts[2] = u"../outside.class";
    return 1;
}

}  // namespace

TEST(HtmlScan, MediaProjectNamesThatLeaveTheirFolderAreRefused) {
    CZynDllFunctionEngineer& functions = CZynDllFunctionEngineer::install();
    // The functions are registered by number as untyped pointers, so the compiler cannot check
    // their signatures. Each must match exactly the type through which it is called.
    functions.registerDialog(107, reinterpret_cast<void*>(&listProjectFiles));
    functions.registerDialog(108, reinterpret_cast<void*>(&fileParts));
    Scan s("<html><body><applet name=\"Lumivox\" code=\"P.class\" codebase=\"m/\">"
           "<param name=\"LVXFILE\" value=\"s.lvx\"></applet></body></html>");
    s.run();
    // Names that stay inside are placed under the code base by file name alone, so sub/more.dat
    // becomes m/more.dat. The four other project names and ../outside.class leave no place.
    EXPECT_EQ(s.places(), (Places{"m/ 0 0", "m/clip.dat 1 0", "m/more.dat 1 0", "m/P.class 1 0", "m/extra.class 1 0"}));
}

// The same body is scanned twice, and only the head differs.
TEST(HtmlScan, EventHandlersOnlyOnPagesOfTheScriptLibrary) {
    const std::string body = "<body><p onclick=\"zynOpen('a.html', 'b.gif')\">x</p>"
                             "<zyn:mobile img=\"m.gif\" onclick=\"zynOpen('c.gif')\"></zyn:mobile>"
                             "<foo onclick=\"zynOpen('d.gif')\"></foo></body>";
    // Without the library's script element the handlers are ignored, yet the img attribute of the
    // extension element is still recorded.
    EXPECT_EQ(Scan("<html><head></head>" + body + "</html>").run().places(), (Places{"m.gif 1 0"}));
    Scan lib("<html><head><script id=\"ZYN_RO_SCRIPT\"></script></head>" + body + "</html>");
    // The number after kind 4 is the position of the string in the call: a.html is 0 and b.gif is
    // 1. Handlers on the extension element and on the unknown element are passed over even here,
    // so c.gif and d.gif are missing.
    EXPECT_EQ(lib.run().places(), (Places{"a.html 0 4:0", "b.gif 1 4:1", "m.gif 1 0"}));
}

TEST(HtmlScan, ScopeOwnAttributesAreNotExamined) {
    Scan s("<html><body><div id=\"d\" url=\"own.txt\"><img src=\"in.gif\"></div><img src=\"out.gif\"></body></html>");
    // The scan starts below the DIV: own.txt on the DIV itself is left out, in.gif inside it is
    // found, and out.gif lies outside the scope.
    s.run(s.doc->getElementByID(u"d"));
    EXPECT_EQ(s.places(), (Places{"in.gif 1 0"}));
}

TEST(HtmlScan, DeepTablesScanWithoutRecursion) {
    std::string markup = "<html><body>";
    // Each round opens three elements, so the picture lies under 9000 of them. A walk that called
    // itself once per level could exhaust the stack here.
    const int depth = 3000;
    for (int i = 0; i < depth; ++i) markup += "<table><tr><td>";
    markup += "<img src=\"deep.gif\">";
    for (int i = 0; i < depth; ++i) markup += "</td></tr></table>";
    markup += "</body></html>";
    Scan s(markup);
    EXPECT_EQ(s.run().places(), (Places{"deep.gif 1 0"}));
}

TEST(HtmlScan, RealPageScans) {
    const auto path = testdataDir() / "pages" / "debref-ch01.ja.utf-8.html";
    ZYN_REQUIRE_TESTDATA(path);
    // Binary mode hands the parser the file's bytes without line-end translation.
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    Scan s(bytes.str());
    s.run();
    // No exact list is fixed for this large page; the test asks only for some records, each with a
    // URL that is not empty.
    EXPECT_FALSE(s.m.getUrlRecs().IsEmpty());
    for (CUrlRec* r : s.m.getUrlRecs()) EXPECT_FALSE(r->getUrl().IsEmpty());
}

// The other places a file is named: a refresh's URL, a head's profiles, a link's pings, a
// low-resolution picture, the HREF or XLINK:HREF of an SVG picture, of a symbol of another file
// and of a filter's picture, a tile's METAs, and the movie PARAM of an object that names its
// TYPE and no CLASSID.
TEST(HtmlScan, RefreshesProfilesPingsAndPictures) {
    const auto inBody = [](const std::string& markup) { return "<html><head></head><body>" + markup + "</body></html>"; };
    struct Case {
        const char* name;
        // A string object is needed because inBody returns a temporary, to which a plain pointer
        // would be left dangling. Rows hold whole pages because several of them test the head.
        std::string html;
        Places places;
    } cases[] = {
        {"refresh", "<html><head><meta http-equiv=\"Refresh\" content=\"0; URL=next.html\"></head><body></body></html>",
         {"next.html 0 10"}},
        {"refresh of the page itself", "<html><head><meta http-equiv=\"refresh\" content=\"30\"></head></html>", {}},
        {"head profiles", "<html><head profile=\"p1.html p2.html\"></head><body></body></html>",
         {"p1.html 0 10", "p2.html 0 10"}},
        {"pings", inBody("<a href=\"x.html\" ping=\"count.cgi\">x</a>"), {"x.html 0 0", "count.cgi 0 10"}},
        {"low-resolution picture", inBody("<img src=\"a.gif\" lowsrc=\"lo.gif\">"), {"a.gif 1 0", "lo.gif 1 0"}},
        {"SVG pictures", inBody("<svg><image href=\"s.gif\"/><image xlink:href=\"x.gif\"/></svg>"),
         {"s.gif 1 0", "x.gif 1 0"}},
        {"SVG symbols of other files and a filter's picture",
         inBody("<svg><use href=\"i.svg#a\"/><use xlink:href=\"j.svg#b\"/><use href=\"#c\"/>"
                "<filter id=\"f\"><feImage href=\"f.png\"/></filter></svg>"),
         {"i.svg#a 1 0", "j.svg#b 1 0", "f.png 1 0"}},
        {"tile picture and tile settings",
         "<html><head><meta name=\"msapplication-TileImage\" content=\"tile.png\">"
         "<meta name=\"MSApplication-Config\" content=\"browserconfig.xml\">"
         "<meta name=\"msapplication-config\" content=\" none \"><meta name=\"description\" content=\"d.png\">"
         "</head><body></body></html>",
         {"tile.png 1 0", "browserconfig.xml 1 0"}},
        {"typed object's movie", inBody("<object type=\"application/x-director\"><param name=\"movie\" value=\"m.dcr\"></object>"),
         {"m.dcr 1 0"}},
        {"class object's movie", inBody("<object classid=\"clsid:166B1BCA-3F9C-11CF-8075-444553540000\">"
                                      "<param name=\"movie\" value=\"m.dcr\"></object>"),
         {}},
    };
    // Kind 10 appears again for URLs taken out of a longer value, as in "0; URL=next.html", where
    // the recorded text is just next.html. A refresh with only a delay, a use of #c in the same
    // file and a tile setting of none, blanks around it included, name no file. A movie is
    // recorded for the object with a type, but not for the one whose class is unrelated to Flash.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Scan(c.html).run().places(), c.places);
    }
}
