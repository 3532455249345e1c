// The page rewriter's writers: each record's new text written into every kind of place (the
// value rule, wrappers, event handlers, protected links, feed LINKs, FLV items, absolute
// mode) once and only once, and the page's BASE.
#include "links/HtmlUrlManipulator.h"
#include "platform/common/PathFunctions.h"
#include "platform/common/Registry.h"
#include "platform/common/VykCommon.h"
#include "platform/dom/Attr.h"
#include "platform/dom/DomTestUtil.h"
#include "platform/css/CCSSBaseEngineer.h"
#include "platform/css/CCSSControl.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/files/FileStatus.h"
#include "platform/files/TempFolder.h"
#include "platform/scriptdata/ZynBPassword.h"
#include "platform/site/UrlManSiteAdapter.h"
#include "platform/site/ZOZUtil.h"
#include "platform/windows/ProcessState.h"
#include "support/OtherUser.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <string>

using namespace zyntest;

namespace {

// The rewriter with the site top URL a test chooses.
struct Writer : CHtmlUrlManipulator {
    using CHtmlUrlManipulator::CHtmlUrlManipulator;
    // Sets the inherited field directly, so a test can choose the site top without building a
    // site. Call it before write(), because the feed LINK writer joins this address to the
    // record's root form.
    void setSiteTop(const CString& url) { siteTopUrl_ = url; }
};

// A page at srcPath scanned into records; convert() gives every record its forms as a
// conversion would, write() runs the five-argument writer over every place.
struct Page {
    // The constructor already runs the scan, so a test gets its records ready and has only to set
    // their forms. The markup is parsed from memory; srcPath is just the address that relative
    // links are resolved against.
    Page(const std::string& markup, const CString& srcPath = u"/site/a/page.html")
        : doc(parseDoc(markup)), m(adapter, srcPath, CString(), nullptr, doc.get(), 0) {
        // Must come before the scan: pages here name files such as b.html that exist nowhere on
        // disk, and they still need records.
        m.setExistingFileOnly(false);
        m.enumNodeUrls(nullptr, nullptr);
    }
    // Finds a record by the exact text the page holds, parameters and fragment included, so
    // "b.html" would miss "b.html?x=1#top". The first match wins and an unknown text gives null,
    // which the tests dereference unchecked.
    CUrlRec* record(const char* written) const {
        for (CUrlRec* r : m.getUrlRecs())
            if (r->getWrittenText().toUtf8() == written) return r;
        return nullptr;
    }
    // Gives one record its three candidate texts; the writers choose among them by the kind of
    // place. The fatal assertion returns from this helper only, so after an unknown text the
    // calling test still runs on.
    void forms(const char* written, const char16_t* root, const char16_t* docRel, const char16_t* site) {
        CUrlRec* r = record(written);
        ASSERT_NE(r, nullptr) << written;
        r->setRootRelForm(root);
        r->setDocRelForm(docRel);
        r->setSiteForm(site);
    }
    // The default destination lies one folder deeper than the default source, which is why most
    // document forms here begin with ../../: from /site/b/c/ the text ../../a/b.html leads back to
    // /site/a/b.html.
    void write(bool absMode = false, const CString& destPath = u"/site/b/c/page.html") {
        // Goes through each record's places too, since one record can stand for several elements
        // that name the same URL.
        for (CUrlRec* r : m.getUrlRecs())
            for (CNodeRec* n : r->nodeRecs) m.updateNodeRec(n, r, destPath, CString(), absMode);
    }
    // Takes the index-th element with this ID, counted from 0. The element must exist, as the
    // result of nth() is dereferenced at once.
    std::string attr(int id, const char16_t* name, int index = 0) const {
        return u8(nth(doc.get(), id, index)->getAttribute(name));
    }

    // The order of these three members matters: m is built from the adapter and the document,
    // members are initialised in the order declared, and they are destroyed in reverse, so m goes
    // before the document it was given.
    CZynUrlManSiteAdapter adapter;
    DocPtr doc;
    Writer m;
};

// Each link keeps its own style. A relative text gets the document form, a root-relative text the
// root form, and an absolute address outside the site the site form.
TEST(HtmlWriters, ValueRuleWithParametersBeforeFragment) {
    Page p("<html><body><a href=\"b.html?x=1#top\">1</a><img src=\"/img/a.gif\"><img src=\"/img/keep.gif\">"
           "<a href=\"file:///elsewhere/f.html\">2</a></body></html>");
    // The forms carry neither parameters nor fragment. The writer takes ?x=1#top from the written
    // text and puts it after the new path, so the result is ../../a/b.html?x=1#top.
    p.forms("b.html?x=1#top", u"/a/b.html", u"../../a/b.html", u"file:///site/a/b.html");
    p.forms("/img/a.gif", u"/img2/a.gif", u"../../img/a.gif", u"");
    // A document form is on offer here, yet it must not stand in for the empty root form: that
    // would turn a root-relative link into a relative one.
    p.forms("/img/keep.gif", u"", u"../../img/keep.gif", u"");
    p.forms("file:///elsewhere/f.html", u"", u"../../../elsewhere/f.html", u"file:///elsewhere/g.html");
    p.write();
    EXPECT_EQ(p.attr(EID_A, u"href"), "../../a/b.html?x=1#top");
    EXPECT_EQ(p.attr(EID_IMG, u"src"), "/img2/a.gif");
    EXPECT_EQ(p.attr(EID_IMG, u"src", 1), "/img/keep.gif");  // no root form: the text stays
    EXPECT_EQ(p.attr(EID_A, u"href", 1), "file:///elsewhere/g.html");  // outside the site: site form
    // The mark tells whether a place really received new text, so the picture that kept its text
    // leaves it false.
    EXPECT_TRUE(p.record("b.html?x=1#top")->written);
    EXPECT_FALSE(p.record("/img/keep.gif")->written);

    // A second run writes nothing.
    for (CUrlRec* r : p.m.getUrlRecs()) r->written = false;
    // The marks were cleared just above and the whole document is compared as source. A run that
    // added ../../ a second time would change the source, and one that rewrote equal text would
    // still set a mark.
    const std::string once = source(p.doc.get());
    p.write();
    EXPECT_EQ(source(p.doc.get()), once);
    for (CUrlRec* r : p.m.getUrlRecs()) EXPECT_FALSE(r->written) << r->getWrittenText().toUtf8();
}

// A reader of a feed has no page to resolve a relative link against, so a place owned by the feed
// gets the full published address, while the page's own link stays relative.
TEST(HtmlWriters, LinkedFeedPlacesGetTheSiteForm) {
    Page p("<html><body><a href=\"item.html\">1</a><a href=\"x.html\">2</a></body></html>");
    p.forms("item.html", u"/item.html", u"../../item.html", u"http://example.test/item.html");
    p.forms("x.html", u"/x.html", u"../../x.html", u"http://example.test/x.html");
    // This owner path, which differs from the page's own path, is what makes item.html a feed
    // link. The record of x.html keeps the owner it got from the scan and so serves as the
    // contrast.
    p.record("item.html")->setOwnerPath(u"/site/news.rss");
    p.write();
    EXPECT_EQ(p.attr(EID_A, u"href"), "http://example.test/item.html");
    EXPECT_EQ(p.attr(EID_A, u"href", 1), "../../x.html");
}

// A place of a linked feed that is an element's text is written as an attribute is; where
// the site has no published place (its site form only a local file URL) the place gets the
// document form. An element of mixed content, and an element text of the page itself, stay.
TEST(HtmlWriters, LinkedFeedTextsAndUnpublishedSites) {
    Page p("<html><body><a href=\"item.html\">1</a><p>item.html</p><div><b>x</b>item.html</div>"
           "<span>item.html</span></body></html>");
    // The same setup with an http site form would write that form. A file URL is of no use to a
    // feed's readers, so the writer falls back to ../../item.html.
    p.forms("item.html", u"/item.html", u"../../item.html", u"file:///site/item.html");
    CUrlRec* r = p.record("item.html");
    r->setOwnerPath(u"/site/news.rss");
    Element* text = nth(p.doc.get(), EID_P, 0);
    Element* mixed = nth(p.doc.get(), EID_DIV, 0);
    Element* own = nth(p.doc.get(), EID_SPAN, 0);
    for (Element* e : {text, mixed, own}) {
        // The places are added by hand with a null attribute node, which marks the element's text,
        // and not an attribute, as what is to be written.
        auto* place = new CNodeRec(e, nullptr);
        // The SPAN's place gets no owner path although its record belongs to the feed. The owner
        // is therefore judged for the place as well as for the record, and the page's own text
        // stays.
        if (e != own) place->ownerPath = u"/site/news.rss";
        r->nodeRecs.Add(place);
    }
    p.write();
    EXPECT_EQ(p.attr(EID_A, u"href"), "../../item.html");
    EXPECT_EQ(u8(text->getText()), "../../item.html");
    // The DIV holds a B element beside its text. Replacing its whole text would lose that child,
    // so the content is left as it is: x from the B, then item.html.
    EXPECT_EQ(u8(mixed->getText()), "xitem.html");
    EXPECT_EQ(u8(own->getText()), "item.html");
    EXPECT_TRUE(r->written);
}

TEST(HtmlWriters, WrappersKeepTheirCallAndEscapeTheScriptString) {
    // Here the URL is just a part of the attribute value: behind a name and equals sign in
    // FLASHVARS, and as the first argument of a call in ONLOAD. Everything around it must survive.
    Page p("<html><body><embed src=\"m.swf\" flashvars=\"zynflcconfig=data/x.xml\">"
           "<img src=\"i.gif\" onload=\"zyniptitle('t.xml', this)\"></body></html>");
    p.forms("data/x.xml", u"/d/x.xml", u"../../data/x.xml", u"");
    // The apostrophe is deliberate. The text lands inside a single-quoted script string, where a
    // bare apostrophe would end the string early, so it has to be written as \'.
    p.forms("t.xml", u"/t.xml", u"../../it's.xml", u"");
    p.write();
    EXPECT_EQ(p.attr(EID_EMBED, u"flashvars"), "zynflcconfig=../../data/x.xml");
    EXPECT_EQ(p.attr(EID_IMG, u"onload"), "zyniptitle('../../it\\'s.xml', this)");
    const std::string once = source(p.doc.get());
    // This run meets values that already hold the new text, one of them with an escaped
    // apostrophe. Neither the folder steps nor the backslash may be added twice.
    p.write();
    EXPECT_EQ(source(p.doc.get()), once);
}

TEST(HtmlWriters, EventHandlerUrlsRewrittenInPlace) {
    Page p("<html><head><script id=\"ZYN_RO_SCRIPT\"></script></head>"
           "<body><p onclick=\"zynOpen('a.html', 'b.gif')\">x</p></body></html>");
    // Both addresses sit in one attribute but are written by separate calls. The first grows by
    // the six characters of ../../ and pushes 'b.gif' along, so the second write has to hit the
    // shifted text.
    p.forms("a.html", u"/n/a.html", u"../../a.html", u"");
    p.forms("b.gif", u"/n/b.gif", u"../../b.gif", u"");
    p.write();
    EXPECT_EQ(p.attr(EID_P, u"onclick"), "zynOpen('../../a.html', '../../b.gif')");
    EXPECT_TRUE(p.record("b.gif")->written);
}

TEST(HtmlWriters, FeedLinkUnderTheSiteTopKeepsTheWrittenMark) {
    Page p("<html><head><link rel=\"alternate\" type=\"application/rss+xml\" href=\"news.rss\"></head></html>");
    p.m.setSiteTop(u"http://example.test/top/");
    p.forms("news.rss", u"/feeds/news.rss", u"../../feeds/news.rss", u"");
    p.write();
    EXPECT_EQ(p.attr(EID_LINK, u"href"), "http://example.test/top/feeds/news.rss");
    // Unlike ordinary places, a feed LINK gets its new HREF without the record being marked, so
    // callers cannot take the mark as proof that nothing was written.
    EXPECT_FALSE(p.record("news.rss")->written);
}

// Absolute mode looks at the disk. A relative link becomes a full file URL if its file exists and
// keeps its text if it does not, while a root-relative link gets its root form.
TEST(HtmlWriters, AbsoluteModeUsesTheFirstFoundUrlOfExistingFiles) {
    TempFolder dir;
    dir.write("site/a/here.gif", "GIF89a");
    const std::string page = "<html><body><img src=\"here.gif?v=2#f\"><img src=\"gone.gif\"><img src=\"/r.gif\">"
                             "</body></html>";
    // The page's address is a file URL in the temporary folder, so here.gif resolves to the file
    // just written there and gone.gif to nothing.
    Page p(page, ZOZUtil::PCPathtoURL(dir / "site/a/page.html"));
    // The document and site forms are set to x so that using either of them in this mode shows up
    // at once in the result.
    p.forms("here.gif?v=2#f", u"/a/here.gif", u"x", u"x");
    p.forms("gone.gif", u"/a/gone.gif", u"x", u"x");
    p.forms("/r.gif", u"/root/r.gif", u"x", u"x");
    p.write(true);
    EXPECT_EQ(p.attr(EID_IMG, u"src"), ZOZUtil::PCPathtoURL(dir / "site/a/here.gif").toUtf8() + "?v=2#f");
    EXPECT_EQ(p.attr(EID_IMG, u"src", 1), "gone.gif");
    EXPECT_EQ(p.attr(EID_IMG, u"src", 2), "/root/r.gif");
}

// The shorter overload still writes through the wrapper, keeping the call around the URL, but it
// leaves the record's written mark alone, in contrast to the writer that Page::write() uses.
TEST(HtmlWriters, FourArgumentWriterWrapsButSetsNoMark) {
    Page p("<html><body><img src=\"i.gif\" onload=\"zyniptitle('t.xml', this)\"></body></html>");
    p.forms("t.xml", u"/t.xml", u"../t.xml", u"");
    CUrlRec* r = p.record("t.xml");
    // The destination is one folder below the site here, so the document form has a single ../
    // step.
    for (CNodeRec* n : r->nodeRecs) p.m.updateNodeRec(nullptr, n, r, CString(u"/site/b/page.html"));
    EXPECT_EQ(p.attr(EID_IMG, u"onload"), "zyniptitle('../t.xml', this)");
    EXPECT_FALSE(r->written);
}

TEST(HtmlWriters, ProtectedLinkReencipheredForItsNewText) {
    TempFolder dir;
    // The product root and what hangs on it are process-wide. They are reset before the test, and
    // again at its end so that later tests do not inherit a root inside a deleted temporary
    // folder.
    ZynProcessState::resetAll();
    CVykCommon::setProductRoot(dir / "product");
    CRegistryBase key(CVykCommon::getHKCUDedazorSettings() + CZynBPassword::kSettingsSubKey);
    // The count is set through the settings so that this test does not depend on whatever value is
    // the default.
    ASSERT_TRUE(key.SetValueInt(CZynBPassword::kIterationsValue, 1000));
    const std::string script = "file://" + (dir / "tmp/CheckPassword80.js").toUtf8();
    CString keyRecord;
    const CString enciphered = CZynBPassword::EncryptURL(u"../secret/a.html", u"pw", &keyRecord);
    // The key record is filed under the link's full target. From /site/a/page.html the text
    // ../secret/a.html leads to /site/secret/a.html, and that is the address under which the scan
    // can look it up.
    ASSERT_TRUE(CZynBPassword::AppendSideRecord(CString::fromUtf8(script), u"/site/secret/a.html", keyRecord));
    Page p("<html><head><script src=\"" + script + "\"></script></head><body><a href=\"x.html\" onclick=\"" +
           CZynBPassword::MakeHandler(enciphered, false).toUtf8() + "\">x</a></body></html>");
    // The record is found by its deciphered text. This works only if the scan has opened the
    // handler, so the line also checks the reading side.
    p.forms("../secret/a.html", u"/secret/a.html", u"../../secret/a.html", u"");
    p.forms("x.html", u"/a/x.html", u"../../a/x.html", u"");
    p.write();
    CString first, text, target;
    // The new handler is read back and deciphered with the same password. A new text cannot simply
    // be pasted into the enciphered one, so the writer has to encipher the whole address again.
    ASSERT_TRUE(CZynBPassword::GetTargetAndPasswordFromHtml(CString::fromUtf8(p.attr(EID_A, u"onclick")), first, text));
    ASSERT_TRUE(CZynBPassword::DecryptURL(text, u"pw", target));
    EXPECT_EQ(target, u"../../secret/a.html");
    EXPECT_EQ(p.attr(EID_A, u"href"), "../../a/x.html");
    ZynProcessState::resetAll();
}

TEST(HtmlWriters, AppletArchiveCodebaseAndCode) {
    // Archives moved: CODEBASE follows the first archive, ARCHIVE is relative to it.
    Page archived("<html><body><applet code=\"M.class\" codebase=\"lib/\" archive=\"a.jar, b.jar\"></applet></body></html>");
    for (CUrlRec* r : archived.m.getUrlRecs())
        if (r->getWrittenText() == u"a.jar, b.jar") {
            // The folder of the first archive, ../../jars/, becomes the CODEBASE, and both names
            // are then written relative to it. The space after the comma in the old list is not
            // kept.
            r->setDocRelForm(u"../../jars/a.jar,../../jars/b.jar");
            r->setRootRelForm(u"/jars/a.jar,/jars/b.jar");
        }
    archived.write();
    EXPECT_EQ(archived.attr(EID_APPLET, u"codebase"), "../../jars/");
    EXPECT_EQ(archived.attr(EID_APPLET, u"archive"), "a.jar,b.jar");
    EXPECT_EQ(archived.attr(EID_APPLET, u"code"), "M.class");

    // Without CODEBASE the converted list goes into ARCHIVE.
    Page bare("<html><body><applet code=\"M.class\" archive=\"a.jar, b.jar\"></applet></body></html>");
    // With no CODEBASE to move, the list is written as it stands, and the attribute must not be
    // created along the way.
    for (CUrlRec* r : bare.m.getUrlRecs())
        if (r->getWrittenText() == u"a.jar, b.jar") r->setDocRelForm(u"../../a/a.jar,../../a/b.jar");
    bare.write();
    EXPECT_EQ(bare.attr(EID_APPLET, u"archive"), "../../a/a.jar,../../a/b.jar");
    EXPECT_FALSE(nth(bare.doc.get(), EID_APPLET)->hasAttribute(u"codebase"));

    // Code and code base moved into the page's own folder: CODEBASE goes, CODE is a file name.
    Page code("<html><body><applet code=\"P.class\" codebase=\"lib/\"></applet></body></html>");
    for (CUrlRec* r : code.m.getUrlRecs()) {
        // The new document form has no folder part, as /b/c/ is the destination page's own folder.
        // An old CODEBASE of lib/ would then point to the wrong place, so it has to be removed.
        r->setDocRelForm(u"P.class");
        r->setRootRelForm(u"/b/c/P.class");
    }
    code.write();
    EXPECT_FALSE(nth(code.doc.get(), EID_APPLET)->hasAttribute(u"codebase"));
    EXPECT_EQ(code.attr(EID_APPLET, u"code"), "P.class");
}

TEST(HtmlWriters, MediaAppletGetsACodebaseAndABareDataFileName) {
    Page p("<html><body><applet name=\"Lumivox\" code=\"P.class\"><param name=\"LVXFILE\" value=\"s.lvx\">"
           "</applet></body></html>");
    // Every file moves into one media folder and keeps its base name. The applet has no CODEBASE,
    // so the writer must add one for that folder and leave the bare file name in CODE.
    for (CUrlRec* r : p.m.getUrlRecs()) r->setDocRelForm(u"../../media/" + getBaseName(r->getUrl().GetString()));
    p.write();
    EXPECT_EQ(p.attr(EID_APPLET, u"codebase"), "../../media/");
    EXPECT_EQ(p.attr(EID_APPLET, u"code"), "P.class");
}

// A file renamed only in its letter case is another name on this file system: the applet
// writers write the new name (a PARAM's data file, the CODEBASE folder) like any other.
TEST(HtmlWriters, CaseOnlyRenamesOfAppletFilesAreWritten) {
    Page param("<html><body><applet name=\"Lumivox\" code=\"P.class\" codebase=\"media/\">"
               "<param name=\"LVXFILE\" value=\"Song.lvx\"></applet></body></html>");
    Element* data = nth(param.doc.get(), EID_PARAM);
    // The record is built by hand, with the old name in its URL and text. Its new form differs in
    // one letter's case, and a comparison that ignored case would take the file as unchanged.
    CUrlRec song(u"file:///site/a/media/Song.lvx", u"Song.lvx", CString(), true);
    song.flags = URLREC_APPLET_FILE | URLREC_APPLET_CODE;
    song.setDocRelForm(u"media/song.lvx");
    song.nodeRecs.Add(new CHtmlNodeRec(data, data->getAttributeNode(u"value"), -1, -1, -1, -1, -1));
    // Calls the PARAM writer directly. The folder in media/song.lvx is already given by the
    // CODEBASE, so the value becomes the bare name.
    param.m.updateAppletParamRec(song.nodeRecs[0], &song, u"/site/b/c/page.html", CString(), false);
    EXPECT_EQ(param.attr(EID_PARAM, u"value"), "song.lvx");

    Page codebase("<html><body><applet code=\"P.class\" codebase=\"Lib/\"></applet></body></html>");
    for (CUrlRec* r : codebase.m.getUrlRecs()) r->setDocRelForm(u"lib/P.class");
    codebase.write();
    EXPECT_EQ(codebase.attr(EID_APPLET, u"codebase"), "lib/");
    EXPECT_EQ(codebase.attr(EID_APPLET, u"code"), "P.class");
}

TEST(HtmlWriters, AppletFolderListedOnlyInsideTheProductsAppletFolder) {
    TempFolder dir;
    ZynProcessState::resetAll();
    CVykCommon::setProductRoot(dir / "product");
    const CString applets = CVykCommon::getProductFolder(CHtmlUrlManipulator::kAppletFolder);
    dir.write("product/folder18/clock/Clock.class", "x");
    dir.write("product/folder18/clock/face.gif", "x");
    dir.write("elsewhere/secret.txt", "x");
    // Three code bases are tried in turn: a folder inside the product's applet folder, an existing
    // folder outside it, and a relative path that climbs upwards.
    for (const std::string& codebase : {ZOZUtil::PCPathtoURL(applets + u"clock/").toUtf8(),
                                        ZOZUtil::PCPathtoURL(dir / "elsewhere/").toUtf8(), std::string("../../../../../etc/")}) {
        Page p("<html><body><applet code=\"Clock.class\" codebase=\"" + codebase + "\"></applet></body></html>",
               ZOZUtil::PCPathtoURL(dir / "site/page.html"));
        // The record names the product's class file in all three rounds, so the CODEBASE in the
        // page is the one thing that can change the outcome.
        CUrlRec record(ZOZUtil::PCPathtoURL(applets + u"clock/Clock.class"), u"Clock.class", CString(), true);
        record.flags = URLREC_APPLET_ARCHIVE;
        record.nodeRecs.Add(new CHtmlNodeRec(nth(p.doc.get(), EID_APPLET), nullptr, -1, -1, -1, -1, -1));
        // The return value is 1 in every round, so it does not tell whether a folder was listed.
        // The collected files do: Clock.class and face.gif in the first round, none in the others.
        EXPECT_EQ(p.m.getAppletFolderMember(nullptr, &record, dir / "out/page.html", CString()), 1);
        const bool product = codebase.find("folder18") != std::string::npos;
        EXPECT_EQ(p.m.getAppletFiles().size(), product ? 2u : 0u) << codebase;
    }
    ZynProcessState::resetAll();
}

// The applet folder's files come all, hidden ones and names that are not UTF-8 (their bytes
// kept), in name order; its subfolders do not. An applet folder that cannot be read is told
// to the caller, once however many applets name it.
TEST(HtmlWriters, AppletFolderFilesAllListedAndAnUnreadFolderTold) {
    TempFolder dir;
    ZynProcessState::resetAll();
    CVykCommon::setProductRoot(dir / "product");
    const CString applets = CVykCommon::getProductFolder(CHtmlUrlManipulator::kAppletFolder);
    dir.write("product/folder18/clock/Clock.class", "x");
    dir.write("product/folder18/clock/.face.gif", "x");
    dir.write("product/folder18/clock/z\xff\xfe.gif", "x");
    dir.write("product/folder18/clock/sub/inner.gif", "x");
    dir.write("product/folder18/locked/Lock.class", "x");
    // This prefix is cut from each path below so that the expected text does not depend on the
    // temporary folder. It ends in a slash, so what remains begins with clock/ or locked/.
    const std::string top = zynNativePath(applets.GetString());
    // All results are gathered into one text, and that text is compared after the helper has
    // returned. The helper gives no text where the folder cannot be refused, as for root, who may
    // read any folder.
    const auto text = zyntest::textWithFolderRefused(dir.native(""), top + "locked", [&] {
        std::string out;
        Page p("<html><body><applet code=\"Clock.class\" codebase=\"" + ZOZUtil::PCPathtoURL(applets + u"clock/").toUtf8() +
                   "\"></applet><applet code=\"Lock.class\" codebase=\"" + ZOZUtil::PCPathtoURL(applets + u"locked/").toUtf8() +
                   "\"></applet><applet code=\"Lock.class\" codebase=\"" + ZOZUtil::PCPathtoURL(applets + u"locked/").toUtf8() +
                   "\"></applet></body></html>",
               ZOZUtil::PCPathtoURL(dir / "site/page.html"));
        CUrlRec record(ZOZUtil::PCPathtoURL(applets + u"clock/Clock.class"), u"Clock.class", CString(), true);
        record.flags = URLREC_APPLET_ARCHIVE;
        // The second and third applets name the same locked folder, so a failure told per applet
        // would appear twice in the text.
        for (int i = 0; i < 3; ++i)
            record.nodeRecs.Add(new CHtmlNodeRec(nth(p.doc.get(), EID_APPLET, i), nullptr, -1, -1, -1, -1, -1));
        p.m.getAppletFolderMember(nullptr, &record, dir / "out/page.html", CString());
        // Files come first and failures after them, each failure with an exclamation mark and its
        // error number. In byte order the dot sorts before C and C before z, which gives the
        // expected sequence.
        for (const CString& url : p.m.getAppletFiles()) out += zynNativePath(ZOZUtil::URLtoPCPath(url).GetString()).substr(top.size()) + "\n";
        for (const ZynWalkFailure& failure : p.m.getUnreadAppletFolders())
            out += "! " + failure.path.substr(top.size()) + " " + std::to_string(failure.error) + "\n";
        return out;
    });
    // Has to come before the skip, which leaves the test at once.
    ZynProcessState::resetAll();
    if (!text) GTEST_SKIP() << "needs a user who is not root";
    EXPECT_EQ(*text, "clock/.face.gif\nclock/Clock.class\nclock/z\xff\xfe.gif\n! locked/ " + std::to_string(EACCES) + "\n");
}

TEST(HtmlWriters, RolloverImagesMadeAbsolute) {
    Page p("<html><head></head><body>"
           "<a href=\"1.html\" onmouseover=\"zynRoSwap('ro', 'o1.gif');\" onmouseout=\"zynRoSwap('ro', 'n1.gif');\">"
           "<img src=\"n1.gif\" name=\"ro\"></a></body></html>",
           u"file:///site/a/page.html");
    // Three picture addresses are counted: one in each mouse handler and the IMG's own SRC. The
    // link to 1.html would be a fourth.
    const int count = p.m.convRolloverUrlsToAbsUrl(nullptr);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(p.attr(EID_IMG, u"src"), "file:///site/a/n1.gif");
    EXPECT_NE(p.attr(EID_A, u"onmouseover").find("file:///site/a/o1.gif"), std::string::npos);
}

TEST(HtmlWriters, CssObjectsMarkedForTheirOwners) {
    Page p("<html><body></body></html>", u"file:///site/a/page.html");
    auto object = [](const char16_t* abs, const char16_t* owner) {
        CCSSUrlObject o;
        o.absUrl = abs;
        o.ownerPath = owner;
        return o;
    };
    // The first set holds two pictures, one used by the page and one by the sheet s.css; the
    // second set holds the sheet itself. Owner paths tie them together.
    p.m.getFirstCssSet() = {object(u"file:///site/a/bg.gif", u"file:///site/a/page.html"),
                            object(u"file:///site/a/img/x.gif", u"file:///site/a/s.css")};
    p.m.getSecondCssSet() = {object(u"file:///site/a/s.css", u"file:///site/a/page.html")};
    // The number is an index into the set chosen by kind, so 1 means x.gif in the first set, and 0
    // below means s.css in the second.
    CHtmlNodeRec inSheet(1u, true);
    inSheet.kind = NODE_CSS_FIRST;
    ASSERT_TRUE(p.m.updateCssRec(&inSheet, u"file:///site/a/img/x.gif", u"file:///site/new/img/x.gif"));
    CHtmlNodeRec sheet(0u, false);
    sheet.kind = NODE_CSS_SECOND;
    ASSERT_TRUE(p.m.updateCssRec(&sheet, u"file:///site/a/s.css", u"file:///site/new/s.css"));
    // The reference inside the sheet learned the sheet's new place.
    EXPECT_EQ(p.m.getFirstCssSet()[1].newOwnerPath, u"file:///site/new/s.css");
    EXPECT_EQ(p.m.getFirstCssSet()[1].action, CCSSControl::action_auto_updatelater);
    EXPECT_EQ(p.m.getFirstCssSet()[1].newUrl, u"file:///site/new/img/x.gif");
    // Index 7 lies beyond the two objects of the set, so the update must refuse it and not touch
    // memory past the end.
    CHtmlNodeRec outside(7u, true);
    outside.kind = NODE_CSS_FIRST;
    EXPECT_FALSE(p.m.updateCssRec(&outside, u"x", u"y"));

    // The page moves: the sets are handed to the CSS library and emptied; with no objects
    // left the update hands over nothing.
    ASSERT_NE(CCSSBaseEngineer::getInstance(true), nullptr);
    // All three objects are handed over, bg.gif too, although no update marked it: its page moves,
    // so its relative address may change.
    EXPECT_EQ(p.m.updateCssUrls(nullptr, u"file:///site/b/page.html", false, false), 3);
    EXPECT_TRUE(p.m.getFirstCssSet().empty() && p.m.getSecondCssSet().empty());
    EXPECT_EQ(p.m.updateCssUrls(nullptr, u"file:///site/b/page.html", false, false), 0);
    CCSSBaseEngineer::destroyInstance();
}

// An empty new address takes HREF away, and the BASE goes as well unless another attribute still
// needs it. A missing BASE is created inside HEAD.
TEST(HtmlWriters, BaseHref) {
    struct Case {
        const char* name;
        const char* page;
        const char16_t* href;
        const char* after;  // the BASE's HREF, "none" without BASE
    } cases[] = {
        {"only HREF, emptied", "<html><head><base href=\"http://a/\"></head></html>", u"", "none"},
        {"another attribute stays", "<html><head><base href=\"http://a/\" target=\"_top\"></head></html>", u"", ""},
        {"replaced", "<html><head><base href=\"http://a/\"></head></html>", u"http://x/", "http://x/"},
        {"added to HEAD", "<html><head><title>t</title></head></html>", u"http://x/", "http://x/"},
    };
    for (const Case& c : cases) {
        Page p(c.page);
        p.m.updateBaseHref(nullptr, c.href, nullptr);
        Element* base = first(p.doc.get(), EID_BASE);
        // Tells a removed BASE, "none", from one that remains without an address, which reads as
        // an empty string.
        EXPECT_EQ(base ? u8(base->getAttribute(u"href")) : std::string("none"), c.after) << c.name;
        if (base) {
            EXPECT_EQ(base->getParentNode()->getNodeName(), u"HEAD") << c.name;
        }
    }
    // This document has no HEAD to put a BASE into, so the call must leave it without one and must
    // not fail.
    DocPtr headless = newDoc();
    CZynUrlManSiteAdapter adapter;
    Writer w(adapter, u"/p.html", CString(), nullptr, headless.get(), 0);
    w.updateBaseHref(nullptr, u"http://x/", nullptr);
    EXPECT_EQ(first(headless.get(), EID_BASE), nullptr);
}

}  // namespace
