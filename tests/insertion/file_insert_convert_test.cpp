// CZynFileInsert's URL conversion: one URL (absolute and relative,
// fragments, remote player items), one attribute, a document by element kind with the
// program's own encodings inside values, and remote pictures fetched into the HTTP cache.
#include "insertion/ZynFileInsert.h"

#include "platform/common/ZynFlvItemParser.h"
#include "platform/dom/DomTestUtil.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/files/TempFolder.h"
#include "platform/site/UrlManSiteAdapter.h"
#include "platform/site/ZOZUtil.h"
#include "platform/toolkit/Engineers.h"
#include "platform/toolkit/ZynHttp.h"
#include "platform/windows/ProcessState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zyntest;

namespace {

// A 1 x 1 GIF.
const std::string kGif("GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff\x21\xf9\x04\x01\x00\x00\x00\x00"
                       "\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x01\x44\x00\x3b",
                       42);

// The source address for most tests: relative URLs resolve against its folder dir/sub/, so one
// step up lands in dir/ and a leading slash goes back to the server's root.
const CString kSrc(u"http://h.example/dir/sub/x.html");

// Each test starts from a reset process state with fresh option and DOM engineers. load() parses
// markup into doc, a conversion through insert rewrites its attributes in place, and attr() reads
// them back. The fetcher records each requested address in fetched, which lets a test check that
// nothing was asked for.
class FileInsertConvert : public ::testing::Test {
protected:
    void SetUp() override {
        ZynProcessState::resetAll();
        COptionEngineer::install();
        CDOMEngineer::install();
        // The HTTP cache lives inside the test's temporary folder, so cached pictures can be read
        // back from disk through the cache member.
        CZynHttp::setCacheFolder(cache / "http");
        // No test reaches the network: every fetch is answered here.
        CZynHttp::setFetcher([this](const CString& url, const CZynHttp::Limits&, bool, CZynHttp::Response& r) {
            // Recorded before the answer is chosen, so refused requests are listed too. The lambda
            // holds a pointer to this fixture and must not be called once the fixture is gone.
            fetched.push_back(url.toUtf8());
            if (url.Find(u"missing") >= 0) {
                r.error = u"refused";
                return false;
            }
            r.status = 200;
            // The address picks the answer: "missing" fails outright above, "page" succeeds with
            // status 200 but with HTML for a body, and anything else gets the GIF.
            r.body = url.Find(u"page") >= 0 ? std::string("<html>not a picture</html>") : kGif;
            return true;
        });
    }
    void TearDown() override { ZynProcessState::resetAll(); }

    // Replaces the previous document, so element pointers taken from it must not be used after
    // another load().
    Document* load(const std::string& html) {
        doc = parseDoc(html);
        return doc.get();
    }
    // The n-th element of that kind, counted from 0. A missing one is not caught here, and attr()
    // dereferences the result, so the markup has to contain it.
    Element* element(int id, int n = 0) { return nth(doc.get(), id, n); }
    CString attr(int id, const char16_t* name, int n = 0) { return CString(element(id, n)->getAttribute(name)); }

    TempFolder cache;
    std::vector<std::string> fetched;
    // Stands before insert because members are initialised in order of declaration and insert's
    // initialiser uses it.
    CZynUrlManSiteAdapter adapter;
    CZynFileInsert insert{adapter, nullptr};
    DocPtr doc;
};

}  // namespace

TEST_F(FileInsertConvert, OneUrl) {
    struct Case {
        const char* name;
        const char16_t* url;
        bool absolute;
        bool converted;
        const char16_t* out;
    };
    const Case cases[] = {
        {"fragment only", u"#top", true, false, u"unchanged"},
        {"fragment only, relative", u"#top", false, false, u"unchanged"},
        {"empty", u"", true, false, u"unchanged"},
        {"absolute", u"img/a.gif", true, true, u"http://h.example/dir/sub/img/a.gif"},
        {"absolute, climbing", u"../a.gif", true, true, u"http://h.example/dir/a.gif"},
        {"root-relative against the remote server", u"/x/a.gif", true, true, u"http://h.example/x/a.gif"},
        {"an escape stays an escape", u"a%20b.gif", true, true, u"http://h.example/dir/sub/a%20b.gif"},
        {"an escaped climb is no climb", u"%2e%2e%2fa.gif", true, true, u"http://h.example/dir/sub/%2e%2e%2fa.gif"},
        {"root-relative stays, relative mode", u"/x/a.gif", false, true, u"/x/a.gif"},
        {"with a scheme", u"mailto:a@b.example", true, true, u"mailto:a@b.example"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A marker to show that a refused URL leaves the output alone: for "#top" and the empty
        // URL convertUrl returns false and the marker must survive.
        CString out = u"unchanged";
        EXPECT_EQ(insert.convertUrl(kSrc, CString(), c.url, out, c.absolute), c.converted);
        EXPECT_EQ(out.toUtf8(), CString(c.out).toUtf8());
    }
    // The BASE of the holding document wins over the source.
    CString out;
    // With a BASE given, b.gif lands in the base's folder a/ and nothing of kSrc is left in the
    // result.
    ASSERT_TRUE(insert.convertUrl(kSrc, u"http://cdn.example/a/", u"b.gif", out, true));
    EXPECT_EQ(out.toUtf8(), "http://cdn.example/a/b.gif");
}

TEST_F(FileInsertConvert, RelativeModeWritesDocumentRelativeUrls) {
    TempFolder dir;
    dir.write("site/img/a.gif", kGif);
    // The page itself is never written; only its address matters. Its folder is site/parts/, so
    // "../img/a.gif" means the file written to site/img above.
    const CString page = ZOZUtil::PCPathtoURL(dir / "site/parts/x.html");
    CString out;
    ASSERT_TRUE(insert.convertUrl(page, CString(), u"../img/a.gif", out, false));
    EXPECT_EQ(out.toUtf8(), "../img/a.gif");
    ASSERT_TRUE(insert.convertUrl(page, CString(), u"img/b.gif", out, false));
    // The name is 9 characters long, so its first occurrence has to be the very end of the result.
    // What stands before it is left open, except that no file: address may appear.
    EXPECT_EQ(out.Find(u"img/b.gif"), out.GetLength() - 9) << out.toUtf8();
    EXPECT_EQ(out.Find(u"file:"), -1) << out.toUtf8();
}

TEST_F(FileInsertConvert, RootRelativePlayerItemsTakeTheRemoteSourcesServer) {
    // The mode makes no difference here: even a relative conversion writes the server's full
    // address, because a root-relative item would otherwise point at the server of the page it is
    // inserted into.
    for (bool absolute : {true, false}) {
        SCOPED_TRACE(absolute);
        CZynFlvItemParser withPort(u"file=/v.flv");
        CString out;
        // The URL argument is empty and the parser supplies the items instead. The port belongs to
        // the server, so 8080 has to show up in the result.
        ASSERT_TRUE(insert.convertPath(u"http://h:8080/p/x.html", CString(), CString(), out, absolute, &withPort));
        EXPECT_EQ(out.toUtf8(), "file=http://h:8080/v.flv");
        CZynFlvItemParser noPort(u"file=/v.flv");
        ASSERT_TRUE(insert.convertPath(u"http://h/p/x.html", CString(), CString(), out, absolute, &noPort));
        EXPECT_EQ(out.toUtf8(), "file=http://h/v.flv");
    }
    // Every item of a player string, the player first.
    CZynFlvItemParser all(u"pl.swf?file=v.flv&image=/i.jpg&skin=s.swf");
    CString out;
    // Each item follows its own form: pl.swf, v.flv and s.swf are relative and get the folder
    // dir/sub/, while /i.jpg gets the server alone. The names and the separators between the items
    // stay.
    ASSERT_TRUE(insert.convertPath(kSrc, CString(), CString(), out, true, &all));
    EXPECT_EQ(out.toUtf8(), "http://h.example/dir/sub/pl.swf?file=http://h.example/dir/sub/v.flv&image=http://"
                            "h.example/i.jpg&skin=http://h.example/dir/sub/s.swf");
    // A local source leaves them.
    CZynFlvItemParser local(u"file=/v.flv");
    // Reset first, because out still holds the previous result and the check below needs to see
    // that it was not written.
    out = u"unchanged";
    EXPECT_FALSE(insert.convertPath(u"file:///home/u/x.html", CString(), CString(), out, true, &local));
    EXPECT_EQ(out.toUtf8(), "unchanged");
}

TEST_F(FileInsertConvert, AttributesAndTheMissingFolderRule) {
    load("<body><a href=\"#\">a</a><img src=\"img/a.gif\"><a href=\"sub/\">m</a></body>");
    // This overload works on a single attribute of a node and returns the number of conversions, 1
    // or 0. A text node or a null node gives 0 instead of failing.
    EXPECT_EQ(insert.convertPath(true, element(EID_IMG), u"SRC", kSrc, nullptr), 1);
    EXPECT_EQ(attr(EID_IMG, u"SRC").toUtf8(), "http://h.example/dir/sub/img/a.gif");
    EXPECT_EQ(insert.convertPath(true, element(EID_A)->getFirstChild(), u"HREF", kSrc, nullptr), 0);  // text
    EXPECT_EQ(insert.convertPath(true, nullptr, u"HREF", kSrc, nullptr), 0);
    // A file: result naming a folder that is not there, written with its separator.
    EXPECT_EQ(insert.convertPath(true, element(EID_A, 1), u"HREF", u"file:///nonexistent-zyn/x.html", nullptr), 0);
    EXPECT_EQ(attr(EID_A, u"HREF", 1).toUtf8(), "sub/");
    // conv in relative mode leaves a root-relative value alone.
    element(EID_IMG)->setAttribute(u"SRC", u"/abs.gif");
    // Unlike convertUrl, which reports true for a root-relative URL in relative mode and hands
    // back the same text, conv returns false here.
    EXPECT_FALSE(insert.conv(element(EID_IMG), false, kSrc, u"SRC", false));
    EXPECT_EQ(attr(EID_IMG, u"SRC").toUtf8(), "/abs.gif");
    EXPECT_FALSE(insert.conv(element(EID_IMG), true, kSrc, u"ALT", false));  // no value
    // A player attribute.
    element(EID_IMG)->setAttribute(u"DATA", u"pl.swf?file=v.flv");
    // The value is taken apart into player and items, each is converted by itself, and the string
    // is put together again. The file is therefore resolved against the source page, not against
    // the player's address.
    EXPECT_TRUE(insert.convertFlvAttr(element(EID_IMG), true, kSrc, u"DATA"));
    EXPECT_EQ(attr(EID_IMG, u"DATA").toUtf8(), "http://h.example/dir/sub/pl.swf?file=http://h.example/dir/sub/v.flv");
    // Its items are form data: a plus written "%2B" stays "%2B" (a "+" would be a blank).
    element(EID_IMG)->setAttribute(u"DATA", u"pl.swf?file=media/a%2Bb.flv");
    EXPECT_TRUE(insert.convertFlvAttr(element(EID_IMG), true, kSrc, u"DATA"));
    EXPECT_EQ(attr(EID_IMG, u"DATA").toUtf8(),
              "http://h.example/dir/sub/pl.swf?file=http://h.example/dir/sub/media/a%2Bb.flv");
}

TEST_F(FileInsertConvert, DocumentByElementKind) {
    // One document with a sample of each element kind. Values that must convert stand beside ones
    // that must not, so the attribute checks and the total count support each other.
    load("<body background=\"bg.gif\">"
         "<a href=\"#\">x</a><a href=\"#top\">y</a><a href=\"p.html\">z</a>"
         "<applet name=\"lumivox\" code=\"L.class\"></applet>"
         "<applet code=\"M.class\" codebase=\"cls/\" archive=\"m.jar\"></applet>"
         "<img src=\"ro.gif\" usemap=\"#m\" longdesc=\"d.html\">"
         "<img src=\"t.gif\" onload=\"zyniptitle('t.xml', this)\">"
         "<img src=\"u.gif\" onload=\"zyniptitle('t.xml', this); more()\">"
         "<img src=\"w.gif\" onload=\"zyniptitle( &quot;a\\&quot;b.xml&quot; ,this );\">"
         "<object><param name=\"FLASHVARS\" value=\"zynflcconfig=#x\"><param name=\"movie\" value=\"pl.swf?file=v.flv\">"
         "<param name=\"FlashVars\" value=\"zynflcconfig=c.xml\"><param name=\"PreviewImage\" value=\"pv.jpg\">"
         "<param name=\"other\" value=\"o.gif\"></object>"
         "<embed src=\"m.swf\" pluginspage=\"get/flash.html\">"
         "<embed src=\"pl.swf?file=v.flv\" flashvars=\"image=i.jpg\">"
         "<form action=\"go.cgi\"></form><script src=\"s.js\"></script>"
         "<blockquote cite=\"q.html\">q</blockquote><iframe src=\"f.html\"></iframe>"
         "</body>");
    // A flag on the element, not something the markup says, so it has to be set after parsing and
    // before the conversion. It protects SRC only; LONGDESC of the same image still converts.
    element(EID_IMG, 0)->setRollOver(true);
    // Null for the attribute name and for the scope element means the whole document with the
    // attributes each element kind calls for. The last two flags, for event handlers and for
    // fetching pictures, are off.
    const int count = insert.convertPath(true, doc.get(), nullptr, kSrc, nullptr, false, false, false);
    const std::string d = "http://h.example/dir/sub/";
    EXPECT_EQ(attr(EID_BODY, u"BACKGROUND").toUtf8(), d + "bg.gif");
    EXPECT_EQ(attr(EID_A, u"HREF", 0).toUtf8(), "#");
    EXPECT_EQ(attr(EID_A, u"HREF", 1).toUtf8(), "#top");
    EXPECT_EQ(attr(EID_A, u"HREF", 2).toUtf8(), d + "p.html");
    // The first applet has no CODEBASE. It gets one naming the source folder, since without it the
    // class would be looked for beside the page it is inserted into.
    EXPECT_EQ(attr(EID_APPLET, u"CODEBASE").toUtf8(), d);
    EXPECT_EQ(attr(EID_APPLET, u"CODEBASE", 1).toUtf8(), d + "cls/");
    // Resolved against the source document like any other URL, not against the applet's own
    // CODEBASE, which would have given cls/m.jar.
    EXPECT_EQ(attr(EID_APPLET, u"ARCHIVE", 1).toUtf8(), d + "m.jar");
    EXPECT_EQ(attr(EID_IMG, u"SRC", 0).toUtf8(), "ro.gif");  // a roll-over image keeps its SRC
    EXPECT_EQ(attr(EID_IMG, u"USEMAP", 0).toUtf8(), "#m");   // a place in the page
    EXPECT_EQ(attr(EID_IMG, u"LONGDESC", 0).toUtf8(), d + "d.html");
    EXPECT_EQ(attr(EID_IMG, u"ONLOAD", 1).toUtf8(), "zyniptitle('" + d + "t.xml', this)");
    // The handler is rewritten only when the call is all there is. With more() behind it the text
    // stays, although SRC of the same image converts and is counted.
    EXPECT_EQ(attr(EID_IMG, u"ONLOAD", 2).toUtf8(), "zyniptitle('t.xml', this); more()");  // not the bare call
    // The call's string literal escapes both quotes.
    EXPECT_EQ(attr(EID_IMG, u"ONLOAD", 3).toUtf8(), "zyniptitle('" + d + "a\\\"b.xml', this)");
    EXPECT_EQ(attr(EID_PARAM, u"VALUE", 0).toUtf8(), "zynflcconfig=#x");  // nothing to convert: as it was
    EXPECT_EQ(attr(EID_PARAM, u"VALUE", 1).toUtf8(), d + "pl.swf?file=" + d + "v.flv");
    EXPECT_EQ(attr(EID_PARAM, u"VALUE", 2).toUtf8(), "zynflcconfig=" + d + "c.xml");
    EXPECT_EQ(attr(EID_PARAM, u"VALUE", 3).toUtf8(), d + "pv.jpg");
    // A PARAM is converted by its name: "other" is not one that holds a URL, however much the
    // value looks like one.
    EXPECT_EQ(attr(EID_PARAM, u"VALUE", 4).toUtf8(), "o.gif");
    EXPECT_EQ(attr(EID_EMBED, u"SRC").toUtf8(), d + "m.swf");
    EXPECT_EQ(attr(EID_EMBED, u"PLUGINSPAGE").toUtf8(), d + "get/flash.html");
    // A player EMBED: its FLASHVARS follows the player rule without a file item of its own.
    EXPECT_EQ(attr(EID_EMBED, u"SRC", 1).toUtf8(), d + "pl.swf?file=" + d + "v.flv");
    EXPECT_EQ(attr(EID_EMBED, u"FLASHVARS", 1).toUtf8(), "image=" + d + "i.jpg");
    EXPECT_EQ(attr(EID_FORM, u"ACTION").toUtf8(), d + "go.cgi");
    EXPECT_EQ(attr(EID_SCRIPT, u"SRC").toUtf8(), d + "s.js");
    EXPECT_EQ(attr(EID_BLOCKQUOTE, u"CITE").toUtf8(), d + "q.html");
    EXPECT_EQ(attr(EID_IFRAME, u"SRC").toUtf8(), d + "f.html");
    // BODY 1, A 1, APPLET 3, IMG 6, PARAM 3, EMBED 4, and one each for FORM, SCRIPT, BLOCKQUOTE
    // and IFRAME make 22. A player string counts once however many items it holds, and the added
    // CODEBASE counts as a conversion.
    EXPECT_EQ(count, 22);
    EXPECT_TRUE(fetched.empty());
}

TEST_F(FileInsertConvert, TheMobileElementOnlyWithTheMobileWebModule) {
    for (bool installed : {false, true}) {
        SCOPED_TRACE(installed);
        // Set before the markup is parsed and converted, so the whole round runs under the
        // setting. SetUp has installed the option engineer that getInstance returns here.
        COptionEngineer::getInstance()->mwInstalled = installed ? 1 : 0;
        load("<body><zyn:mobile img=\"m.gif\"></zyn:mobile></body>");
        insert.convertPath(true, doc.get(), nullptr, kSrc, nullptr, false, false, false);
        EXPECT_EQ(attr(EID_ZYN_MOBILE, u"IMG").toUtf8(), installed ? "http://h.example/dir/sub/m.gif" : "m.gif");
    }
}

TEST_F(FileInsertConvert, OnlyTheScopeIsConverted) {
    load("<body><div><img src=\"in.gif\"></div><img src=\"out.gif\"></body>");
    // The scope element limits the walk to what lies inside the DIV, hence the count of 1 for two
    // images that would both convert otherwise.
    EXPECT_EQ(insert.convertPath(true, doc.get(), nullptr, kSrc, nth(doc.get(), EID_DIV), true, false, false), 1);
    EXPECT_EQ(attr(EID_IMG, u"SRC", 0).toUtf8(), "http://h.example/dir/sub/in.gif");
    EXPECT_EQ(attr(EID_IMG, u"SRC", 1).toUtf8(), "out.gif");
}

TEST_F(FileInsertConvert, RemotePicturesFetchedIntoTheCache) {
    load("<body><img src=\"http://r.example/a.gif\"><img src=\"http://r.example/missing.gif\">"
         "<img src=\"http://r.example/page.gif\"><input type=\"image\" src=\"b.gif\"></body>");
    // The last argument asks for the picture to be fetched. On success SRC becomes the file
    // address of the cached copy instead of the remote one.
    EXPECT_TRUE(insert.conv(element(EID_IMG, 0), true, kSrc, u"SRC", true));
    const CString cached = CZynHttp::getCachePath(u"http://r.example/a.gif", false);
    EXPECT_EQ(attr(EID_IMG, u"SRC", 0), ZOZUtil::PCPathtoURL(cached));
    // The cached file's bare name, since the temporary folder reads by relative path and SetUp put
    // the cache under "http" in it.
    const std::string name = cached.Mid(cached.ReverseFind(u'/') + 1).toUtf8();
    EXPECT_EQ(cache.read(("http/" + name).c_str()), kGif);
    // A fetch that fails keeps the remote address; so does an answer that is no picture.
    EXPECT_TRUE(insert.conv(element(EID_IMG, 1), true, kSrc, u"SRC", true));
    EXPECT_EQ(attr(EID_IMG, u"SRC", 1).toUtf8(), "http://r.example/missing.gif");
    EXPECT_TRUE(insert.conv(element(EID_IMG, 2), true, kSrc, u"SRC", true));
    EXPECT_EQ(attr(EID_IMG, u"SRC", 2).toUtf8(), "http://r.example/page.gif");
    // The document conversion fetches an INPUT's picture too, once converted.
    fetched.clear();
    insert.convertPath(true, doc.get(), nullptr, kSrc, nullptr, false, false, true);
    // The first 25 characters of kSrc are its folder up to and including the slash after "sub", so
    // this is the address b.gif converts to. The fetch has to use that address, which is why the
    // conversion comes first.
    EXPECT_EQ(attr(EID_INPUT, u"SRC"), ZOZUtil::PCPathtoURL(CZynHttp::getCachePath(kSrc.Left(25) + u"b.gif", false)));
    // Relative mode never fetches.
    fetched.clear();
    load("<body><img src=\"http://r.example/c.gif\"></body>");
    // Fetching is asked for by the last flag, yet relative mode, the first argument, overrules it.
    // The picture has not been requested before, so an earlier cached copy cannot explain the
    // empty list.
    insert.convertPath(false, doc.get(), nullptr, kSrc, nullptr, false, false, true);
    EXPECT_TRUE(fetched.empty());
}
