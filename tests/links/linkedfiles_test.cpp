// Linked files: feeds, channel, Flash-contents, script and JSON files whose URLs join the
// page rewriter's records, are rewritten in memory and are saved only at the copy the
// current write run made of them.
#include "links/FeedUrlManipulators.h"
#include "links/ScriptUrlRecs.h"
#include "links/XmlUrlRecs.h"
#include "platform/common/JsFile.h"
#include "platform/common/JsonFile.h"
#include "platform/dom/Attr.h"
#include "platform/dom/DomTestUtil.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/files/FileOps.h"
#include "platform/files/FileRun.h"
#include "platform/files/TempFolder.h"
#include "platform/scriptdata/CZynRssAbstract.h"
#include "platform/site/UrlManSiteAdapter.h"
#include "platform/site/ZOZUtil.h"
#include "platform/toolkit/Engineers.h"

#include "LinksTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace zyntest;

namespace {

// A page rewriter that follows its links as the page rewriter does: a feed, channel file,
// Dojo store or script gets its linked-file record, whose URLs join this rewriter's records
// before the record itself. Only the page's own links are followed (one level).
class FollowingPage : public TestManipulator {
public:
    FollowingPage(const CString& srcPath, Document* doc) : TestManipulator(srcPath, doc) {}

    // Chooses the record class by the kind of file the URL names, lets the new record add its own
    // URLs to this rewriter, and returns it afterwards. That is why a linked-file record stands
    // behind the records of its URLs. URLs of no known kind get the base class's record.
    CUrlRec* createUrlRec(const CString& url, const CString& written, const CString& owner,
                          bool copy) override {
        // While a linked file is being read its URLs come back through this method; with the flag
        // up they get plain records, so a feed named inside a feed is not opened.
        if (following_) return TestManipulator::createUrlRec(url, written, owner, copy);
        CLinkedFileUrlRec* r = nullptr;
        const std::string u = url.toUtf8();
        const auto endsWith = [&](const char* ext) {
            const std::string e(ext);
            // The length test has to come first: the sizes are unsigned, and a URL shorter than
            // the ending would make the subtraction wrap round. An ending with nothing before it
            // does not match.
            return u.size() > e.size() && u.compare(u.size() - e.size(), e.size(), e) == 0;
        };
        // The first matching test wins, so the feed and channel kinds are tried before the general
        // .xml ending.
        if (CRssUrlRec::isRssFileUrl(url.GetString())) r = new CRssUrlRec(adapter, url, written, owner, copy);
        else if (CCdfUrlRec::isCdfFileUrl(url.GetString())) r = new CCdfUrlRec(adapter, url, written, owner, copy);
        else if (endsWith(".xml")) r = new CFlashContentsUrlRec(adapter, url, written, owner, copy);
        else if (CJsonUrlRec::isJsonFileUrl(url.GetString())) r = new CDojoJsonUrlRec(adapter, url, written, owner, copy);
        else if (CJsUrlRec::isJsFileUrl(url.GetString())) r = new CJsUrlRec(adapter, url, written, owner, copy);
        if (!r) return TestManipulator::createUrlRec(url, written, owner, copy);
        // Set before the file's URLs are read, so the record already knows the page that holds it.
        r->setOwnerPath(getSrcPath());
        // Raised just for the call below and lowered right after it, so the page's next link is
        // followed again.
        following_ = true;
        r->enumLinkedUrls(this, nullptr, nullptr);
        following_ = false;
        return r;
    }

    // Returns the first record whose full URL is exactly the given text, or null. Where script or
    // store items give several records for one URL, use records instead.
    CUrlRec* record(const char* url) {
        for (CUrlRec* r : getUrlRecs())
            if (r->getUrl().toUtf8() == url) return r;
        return nullptr;
    }
    // Keeps record order, so with script items the position in the result follows the position in
    // the file.
    std::vector<CUrlRec*> records(const char* url) {
        std::vector<CUrlRec*> found;
        for (CUrlRec* r : getUrlRecs())
            if (r->getUrl().toUtf8() == url) found.push_back(r);
        return found;
    }

    CZynUrlManSiteAdapter adapter;

private:
    // True while a linked file's URLs are being added; createUrlRec reads it to stop at one level.
    bool following_ = false;
};

// Expected URLs come from the same conversion as the page addresses, so the two can be compared as
// text.
std::string fileUrl(const TempFolder& dir, const char* name) { return ZOZUtil::PCPathtoURL(dir / name).toUtf8(); }

// A global because feedKindFunction is registered as a plain address and can carry no state of its
// own. The value stays until the next installFeedKind.
int feedKindAnswer = 1;
// Ignores the path and hands back the chosen answer through the pointer, so a test decides the
// feed kind without regard to the file's content.
void feedKindFunction(const char16_t* /*path*/, int* kind) { *kind = feedKindAnswer; }

// The cast to void* drops the signature, so the compiler will not notice if feedKindFunction stops
// matching what the caller expects; change both together.
void installFeedKind(int answer) {
    feedKindAnswer = answer;
    CZynDllFunctionEngineer::install().registerFunction(kFeedKindFunction,
                                                        reinterpret_cast<void*>(&feedKindFunction));
}

// Holds three different URLs: index.html, news/a.html in both items, and img/a.gif. The empty url
// of the second item's source is there to show that it adds no record.
const char kRssFeed[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<rss version=\"2.0\"><channel><link>index.html</link>\n"
    "<item><link>news/a.html</link><enclosure url=\"img/a.gif\" length=\"1\"/></item>\n"
    "<item><link>news/a.html</link><source url=\"\">none</source></item>\n"
    "</channel></rss>\n";

// A document of plain markup, as the XML data classes make.
DocPtr xmlDoc(const char16_t* markup) {
    DocPtr doc = newDoc(u"XML");
    doc->createNodes(markup, -1, nullptr, false);
    return doc;
}

// Walks the document in order and returns the match with the given index, or null. The index is
// counted down after the name has matched, so other elements do not use it up. Names are compared
// with their letter case, which lets the tests tell e from E.
Element* named(Document* doc, const char16_t* name, int index = 0) {
    for (Node* n = doc->getFirstChild(); n; n = doc->findNextNode(n, nullptr, false, false))
        if (n->isElement() && static_cast<Element*>(n)->getTagName() == name && index-- == 0)
            return static_cast<Element*>(n);
    return nullptr;
}

// An XML rewriter with a fix-up list of the test's own.
class PairsManipulator : public CXmlUrlManipulator {
public:
    // The list is replaced after the base constructor has run, so nothing that constructor may
    // have put there remains by the time enumUrls reads it.
    PairsManipulator(CZynUrlManSiteAdapterIF& adapter, const CString& src, Document* doc,
                     const ZynFixUpAttrs& pairs)
        : CXmlUrlManipulator(adapter, src, CString(), doc, 0, false) {
        fixUpAttrs = pairs;
    }
};

}  // namespace

// The page is read in document order: the picture gets its record first, then the link to the feed
// brings in the feed's URLs, and those already known join the existing records.
TEST(LinkedFiles, FeedOfKindRssJoinsThePageRecords) {
    TempFolder dir;
    dir.write("site/feed.rss", kRssFeed);
    // Has to be in place before the links are read, because the feed record settles its kind when
    // it is made.
    installFeedKind(1);
    DocPtr page = parseDoc("<html><body><img src=\"img/a.gif\"><a href=\"feed.rss\">f</a></body></html>");
    FollowingPage m(ZOZUtil::PCPathtoURL(dir / "site/page.html"), page.get());
    m.enumNodeUrls(nullptr, nullptr);

    auto* feed = dynamic_cast<CRssUrlRec*>(m.record(fileUrl(dir, "site/feed.rss").c_str()));
    ASSERT_NE(feed, nullptr);
    ASSERT_NE(feed->subManipulator, nullptr);
    EXPECT_EQ(feed->subManipulator->feedKind, FEED_RSS);
    ZynFixUpAttrs rss;
    CZynRssXmlData::addFixUpAttrs(rss);
    // The whole list is compared, so the places looked at in the feed are exactly those the RSS
    // data class names.
    EXPECT_EQ(feed->subManipulator->getFixUpAttrs(), rss);
    EXPECT_EQ(feed->getOwnerPath(), m.getSrcPath());

    // The item link found twice in the feed: one record, two node records, owned by the feed.
    CUrlRec* news = m.record(fileUrl(dir, "site/news/a.html").c_str());
    ASSERT_NE(news, nullptr);
    EXPECT_EQ(news->getOwnerPath().toUtf8(), fileUrl(dir, "site/feed.rss"));
    EXPECT_EQ(news->nodeRecs.GetSize(), 2);
    EXPECT_EQ(news->nodeRecs[0]->ownerPath.toUtf8(), fileUrl(dir, "site/feed.rss"));
    // The enclosure the page shows as well joins the page's record.
    CUrlRec* picture = m.record(fileUrl(dir, "site/img/a.gif").c_str());
    ASSERT_NE(picture, nullptr);
    // The owner stays that of the first finder: the page made this record, and joining it from the
    // feed does not change it.
    EXPECT_TRUE(picture->getOwnerPath().IsEmpty());
    ASSERT_EQ(picture->nodeRecs.GetSize(), 2);
    EXPECT_TRUE(picture->nodeRecs[0]->ownerPath.IsEmpty());
    EXPECT_EQ(picture->nodeRecs[1]->element->getTagName(), u"enclosure");
    // The linked-file record stands after the records of its URLs; an empty url adds nothing.
    EXPECT_EQ(m.getUrlRecs()[m.getUrlRecs().GetSize() - 1], feed);
    EXPECT_EQ(m.getUrlRecs().GetSize(), 4);  // picture, index.html, news, feed
}

// The same file is opened under different answers. Its markup is RSS throughout, yet without a
// function, or with the unknown answer 5, it is read as RDF, and answer 2 selects the iTunes data
// class. The answer decides, not the content.
TEST(LinkedFiles, OtherFeedKindAnswersAndNoFunctionReadRdf) {
    TempFolder dir;
    dir.write("feed.rss", kRssFeed);
    CZynUrlManSiteAdapter adapter;
    const CString url = ZOZUtil::PCPathtoURL(dir / "feed.rss");
    {
        CRssUrlRec noFunction(adapter, url, u"feed.rss", CString(), true);
        // The rewriter is there straight after construction, so the record has already loaded the
        // file and chosen the kind.
        ASSERT_NE(noFunction.subManipulator, nullptr);
        EXPECT_EQ(noFunction.subManipulator->feedKind, FEED_RDF);
    }
    installFeedKind(5);
    CRssUrlRec five(adapter, url, u"feed.rss", CString(), true);
    ASSERT_NE(five.subManipulator, nullptr);
    EXPECT_EQ(five.subManipulator->feedKind, FEED_RDF);
    ZynFixUpAttrs rdf;
    CZynRdfXmlData::addFixUpAttrs(rdf);
    EXPECT_EQ(five.subManipulator->getFixUpAttrs(), rdf);
    EXPECT_NE(dynamic_cast<CZynRdfXmlData*>(five.fileData), nullptr);
    installFeedKind(2);
    CRssUrlRec itunes(adapter, url, u"feed.rss", CString(), true);
    EXPECT_NE(dynamic_cast<CZyniTuneXmlData*>(itunes.fileData), nullptr);
}

TEST(LinkedFiles, FixUpPairsChooseThePlaces) {
    DocPtr doc = xmlDoc(u"<r><e a=\"x.gif\" b=\"y.gif\" c=\"\">t.html<sub>deep.html</sub>u</e>"
                        u"<E a=\"x.gif\"/><e/><other a=\"z.gif\"/></r>");
    CZynUrlManSiteAdapter adapter;
    // An empty attribute name stands for the element's own text. The pair for c meets an empty
    // value and the one for missing meets no attribute; neither adds a record.
    PairsManipulator m(adapter, u"file:///s/data.xml", doc.get(),
                       {{u"e", u"b"}, {u"e", u"a"}, {u"e", u""}, {u"e", u"c"}, {u"e", u"missing"}});
    // The result is a sum of indices, not a count: y.gif is record 0, x.gif 1 and the text 2. The
    // second element's x.gif joins an existing record and adds nothing. That the sum equals the
    // number of records here is chance.
    EXPECT_EQ(m.enumUrls(nullptr, CString(), nullptr), 1 + 2);  // indices of new records
    const UrlRecArray& recs = m.getUrlRecs();
    ASSERT_EQ(recs.GetSize(), 3);
    // In fix-up order: b, a, then the direct text (text inside a child is not taken).
    EXPECT_EQ(recs[0]->getUrl().toUtf8(), "file:///s/y.gif");
    EXPECT_EQ(recs[1]->getUrl().toUtf8(), "file:///s/x.gif");
    // The pieces before and after the child, t.html and u, are joined without a gap.
    EXPECT_EQ(recs[2]->getUrl().toUtf8(), "file:///s/t.htmlu");
    // The second element matches by name ignoring case and joins x.gif's record.
    ASSERT_EQ(recs[1]->nodeRecs.GetSize(), 2);
    EXPECT_EQ(recs[1]->nodeRecs[1]->element, named(doc.get(), u"E"));
    // A null attribute marks the place as the element's text.
    EXPECT_EQ(recs[2]->nodeRecs[0]->attribute, nullptr);
    CStringArray names;
    EXPECT_TRUE(m.isFixUpElement(named(doc.get(), u"e"), names));
    // Five pairs name the element, but three names come back, in list order: b, a and the empty
    // name for the text. The empty c and the absent attribute are dropped.
    ASSERT_EQ(names.GetSize(), 3);
    EXPECT_EQ(names[0], u"b");
    EXPECT_TRUE(names[2].IsEmpty());
    EXPECT_FALSE(m.isFixUpElement(nullptr, names));
    EXPECT_EQ(CXmlUrlManipulator::getXmlElementText(nullptr), CString());
    EXPECT_EQ(m.addXmlNodeUrl(&m, nullptr, nullptr, nullptr, CString(), true, nullptr), 0);
}

// Calls the writer directly on single places, with the record's forms set by hand instead of by
// ConvertAllUrl, so each step shows which form is taken for which kind of place.
TEST(LinkedFiles, FeedWriterPointsIntoThePublishedSite) {
    DocPtr doc = xmlDoc(u"<rss><link>news/a.html</link><image><url><b>x</b>img.gif</url></image>"
                        u"<enclosure url=\"file:///s/m.mp3\"/></rss>");
    CZynUrlManSiteAdapter adapter;
    CRssUrlManipulator m(adapter, u"file:///s/feed.rss", CString(), doc.get(), u"http://example.jp/",
                         CString(), FEED_RSS, 0, false);
    Element* link = named(doc.get(), u"link");
    CUrlRec rec(u"file:///s/news/a.html", u"news/a.html", CString(), true);
    // The three forms are given different texts so that the written result tells them apart.
    rec.setRootRelForm(u"/news/a.html");
    rec.setDocRelForm(u"../news/a.html");
    rec.setSiteForm(u"file:///t/news/a.html");
    CNodeRec text(link, nullptr);
    m.updateNodeRec(nullptr, &text, &rec, CString());
    // The published URL ends in a slash and the root form begins with one; the joined address has
    // a single slash between them.
    EXPECT_EQ(link->getText(), u"http://example.jp/news/a.html");
    // Writing into the document does not set the record's flag.
    EXPECT_FALSE(rec.written);

    // A root form that already is an http URL is written as it stands.
    rec.setRootRelForm(u"http://other.jp/a.html");
    m.updateNodeRec(nullptr, &text, &rec, CString());
    EXPECT_EQ(link->getText(), u"http://other.jp/a.html");

    // Without a published URL: no scheme gets the site form, a file URL the document form.
    m.siteUrl.Empty();
    // The choice below depends on the text now in the place. The last write left an http URL
    // there, so a text without a scheme is put back first.
    static_cast<Text*>(link->getFirstChild())->setData(u"news/a.html");
    m.updateNodeRec(nullptr, &text, &rec, CString());
    // A site form that is only a local file URL: the document form.
    EXPECT_EQ(link->getText(), u"../news/a.html");
    Element* enclosure = named(doc.get(), u"enclosure");
    CNodeRec attr(enclosure, enclosure->getAttributeNode(u"url"));
    m.updateNodeRec(nullptr, &attr, &rec, CString());
    EXPECT_EQ(enclosure->getAttribute(u"url"), u"../news/a.html");

    // A text place whose element does not begin with a text is left alone.
    Element* url = named(doc.get(), u"url");
    CNodeRec notFirst(url, nullptr);
    m.updateNodeRec(nullptr, &notFirst, &rec, CString());
    // The element begins with the b child, so its text stays as it was: x from the child followed
    // by img.gif.
    EXPECT_EQ(url->getText(), u"ximg.gif");
    // Null and non-plain places do nothing.
    CNodeRec item(0, static_cast<CZynJsonFile*>(nullptr));
    // An item place belongs to a JSON file and not to this markup, so the feed writer returns 0
    // for it.
    item.kind = NODE_JSON_ITEM;
    EXPECT_EQ(m.updateNodeRec(nullptr, &item, &rec, CString()), 0);
    EXPECT_EQ(m.updateNodeRec(nullptr, nullptr, &rec, CString()), 0);
}

// Runs the channel rewriter by itself, without a page or a write run: read the URLs, convert them
// for the new place, then write them into the document.
TEST(LinkedFiles, ChannelDrivenDirectlyWritesRelativeToItsNewPlace) {
    TempFolder dir;
    const CString src = ZOZUtil::PCPathtoURL(dir / "src/chan.cdf");
    DocPtr doc = xmlDoc(u"<CHANNEL HREF=\"index.html\"><ITEM HREF=\"img/a.gif#t\"/>"
                        u"<LOGO HREF=\"http://Example.JP/logo.gif\"/></CHANNEL>");
    CZynUrlManSiteAdapter adapter;
    CCdfUrlManipulator m(adapter, src, CString(), doc.get(), 0, false);
    EXPECT_EQ(m.enumUrls(nullptr, CString(), nullptr), 0 + 1 + 2);
    // Works out the forms for the new place and has to precede UpdateUrls, which writes them. Both
    // get the same target.
    m.ConvertAllUrl(nullptr, ZOZUtil::PCPathtoURL(dir / "dest/sub/chan.cdf"), false);
    m.UpdateUrls(nullptr, ZOZUtil::PCPathtoURL(dir / "dest/sub/chan.cdf"), false);
    // From dest/sub/ two steps up reach the temporary folder, and src/index.html leads down again.
    // The ITEM below keeps its fragment #t after the same conversion.
    EXPECT_EQ(named(doc.get(), u"CHANNEL")->getAttribute(u"HREF"), u"../../src/index.html");
    EXPECT_EQ(named(doc.get(), u"ITEM")->getAttribute(u"HREF"), u"../../src/img/a.gif#t");
    // Only the letter case of scheme and host differs: left as written.
    EXPECT_EQ(named(doc.get(), u"LOGO")->getAttribute(u"HREF"), u"http://Example.JP/logo.gif");
}

// Follows a channel file through a whole run: the page is read, the channel is copied, the save
// list says where the copy is, the URLs are converted and written, and the run is committed. Page
// and channel each end up with links relative to their own new place.
TEST(LinkedFiles, MovedChannelIsSavedAtTheRunsCopyRelativeToItself) {
    TempFolder dir;
    const std::string channel =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<CHANNEL HREF=\"index.html\">\n"
        "  <LOGO HREF=\"img/logo.gif\"/>\n</CHANNEL>\n";
    dir.write("src/chan.cdf", channel);
    // Creates dest/sub, so the folder for the copy exists before the run starts.
    dir.write("dest/sub/.keep", "");
    DocPtr page = parseDoc("<html><body><a href=\"chan.cdf\">c</a></body></html>");
    FollowingPage m(ZOZUtil::PCPathtoURL(dir / "src/page.html"), page.get());
    m.enumNodeUrls(nullptr, nullptr);
    auto* cdf = dynamic_cast<CCdfUrlRec*>(m.record(fileUrl(dir, "src/chan.cdf").c_str()));
    ASSERT_NE(cdf, nullptr);
    ASSERT_NE(cdf->subManipulator, nullptr);

    ZynFileRun run({dir / "dest"});
    {
        ZynFileRunScope scope(run);
        // The site layer's copy of the channel file, made in this run.
        ASSERT_TRUE(ZynCopyFile((dir / "src/chan.cdf").GetString(), (dir / "dest/sub/chan.cdf").GetString(), 1, 0));
        SaveList list;
        // The save list refers to the channel by its index among the page's records. The search
        // ends because cdf was taken from that same list.
        int index = 0;
        while (m.getUrlRecs()[index] != cdf) ++index;
        list.add(cdf->getUrl(), 1, index)->path = ZOZUtil::PCPathtoURL(dir / "dest/sub/chan.cdf");
        // Has to be set before ConvertAllUrl, which needs the channel's new place to work out both
        // the page's link and the channel's own links.
        m.SetSaveListMember(list.list);
        const CString dest = ZOZUtil::PCPathtoURL(dir / "dest/page.html");
        m.ConvertAllUrl(nullptr, dest, false);
        m.UpdateUrls(nullptr, dest, false);
        // The page's link is relative to the page, the channel's to the channel's copy.
        EXPECT_EQ(static_cast<Element*>(nth(page.get(), EID_A, 0))->getAttribute(u"href"), u"sub/chan.cdf");
        // Done while the scope is open, since a linked file is saved only under a current write
        // run.
        m.cleanup();
    }
    // Commit follows the end of the scope; the contents of dest are compared after that.
    ASSERT_TRUE(run.commit());
    // Besides the two HREF values nothing differs from the source text: declaration, line breaks
    // and indentation are kept.
    EXPECT_EQ(dir.read("dest/sub/chan.cdf"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<CHANNEL HREF=\"../../src/index.html\">\n"
              "  <LOGO HREF=\"../../src/img/logo.gif\"/>\n</CHANNEL>\n");
    EXPECT_EQ(dir.read("src/chan.cdf"), channel);
    EXPECT_TRUE(run.refused().empty());
}

// Tries to save a changed store at three targets, none of them a copy made by the run. Each
// attempt must be recorded as refused and leave the files on disk as they were.
TEST(LinkedFiles, SavesOutsideTheRunsCopiesAreRefused) {
    TempFolder dir;
    const std::string json = "{\"items\": [{\"url\": \"a.html\"}]}";
    dir.write("src/store.json", json);
    dir.write("dest/store.json", "old");
    CZynUrlManSiteAdapter adapter;
    const CString src = ZOZUtil::PCPathtoURL(dir / "src/store.json");
    const std::vector<CString> targets = {
        src,                                              // not moved, but written
        ZOZUtil::PCPathtoURL(dir / "dest/store.json"),    // a file that was there before
        ZOZUtil::PCPathtoURL(dir / "elsewhere/x.json"),   // nothing the run made
    };
    for (const CString& target : targets) {
        SCOPED_TRACE(target.toUtf8());
        // The run covers the whole temporary folder, so all three targets lie within it; lying
        // there is not enough for a save to be accepted.
        ZynFileRun run({dir.path()});
        {
            ZynFileRunScope scope(run);
            // Made with new so that the record can be deleted while the scope is still open.
            auto* r = new CDojoJsonUrlRec(adapter, src, u"store.json", CString(), true);
            TestManipulator page(ZOZUtil::PCPathtoURL(dir / "src/page.html"), nullptr);
            // The 0 is the index of the single new record and does not mean that nothing was
            // found; the count on the next line tells the two apart.
            EXPECT_EQ(r->enumLinkedUrls(&page, nullptr, nullptr), 0);
            ASSERT_EQ(page.getUrlRecs().GetSize(), 1);
            // Changes the data in memory, so a save that did go through would show in the file
            // comparisons below.
            r->subManipulator->jsonFile->setValue(0, u"../a.html");
            r->written = true;
            r->setTargetUrl(target);
            // Deleting the record is what sets off the save, with the changed value, the flag and
            // the target all in place.
            delete r;
        }
        EXPECT_EQ(run.refused().size(), 1u);
        ASSERT_TRUE(run.commit());
        EXPECT_EQ(dir.read("src/store.json"), json);
        EXPECT_EQ(dir.read("dest/store.json"), "old");
    }
    // Without a write run nothing is saved at all.
    dir.write("dest/new/.keep", "");
    auto* r = new CJsonUrlRec(adapter, src, u"store.json", CString(), true);
    r->setTargetUrl(ZOZUtil::PCPathtoURL(dir / "dest/new/store.json"));
    r->written = true;
    delete r;
    EXPECT_EQ(dir.entries("dest/new"), std::vector<std::string>{".keep"});
}

// The channel lacks its end tag and the JSON stops in the middle of a list. Both give no URLs, and
// the copies made in the run must keep their damaged text instead of being overwritten from
// half-read data.
TEST(LinkedFiles, FilesNotOkGiveNoUrlsAndAreNeverSaved) {
    TempFolder dir;
    dir.write("bad.cdf", "<CHANNEL HREF=\"a.html\">");
    dir.write("bad.json", "{\"items\": [");
    dir.write("out/.keep", "");
    CZynUrlManSiteAdapter adapter;
    TestManipulator page(ZOZUtil::PCPathtoURL(dir / "page.html"), nullptr);
    ZynFileRun run({dir.path()});
    {
        ZynFileRunScope scope(run);
        // The copies are made in the run, so their places are ones where a save would be allowed;
        // a refusal cannot explain the unchanged files.
        ASSERT_TRUE(ZynCopyFile((dir / "bad.cdf").GetString(), (dir / "out/bad.cdf").GetString(), 1, 0));
        ASSERT_TRUE(ZynCopyFile((dir / "bad.json").GetString(), (dir / "out/bad.json").GetString(), 1, 0));
        CCdfUrlRec cdf(adapter, ZOZUtil::PCPathtoURL(dir / "bad.cdf"), u"bad.cdf", CString(), true);
        // A channel that does not parse gets no rewriter, whereas the JSON record further down has
        // one that reports not loaded. Code using subManipulator has to allow for both.
        EXPECT_EQ(cdf.subManipulator, nullptr);
        EXPECT_EQ(cdf.enumLinkedUrls(&page, nullptr, nullptr), 0);
        cdf.setTargetUrl(ZOZUtil::PCPathtoURL(dir / "out/bad.cdf"));
        CJsonUrlRec json(adapter, ZOZUtil::PCPathtoURL(dir / "bad.json"), u"bad.json", CString(), true);
        EXPECT_EQ(json.enumLinkedUrls(&page, nullptr, nullptr), 0);
        EXPECT_NE(json.subManipulator, nullptr);  // made all the same; its file did not load
        EXPECT_FALSE(json.subManipulator->isLoaded());
        json.setTargetUrl(ZOZUtil::PCPathtoURL(dir / "out/bad.json"));
        CFlashContentsUrlRec missing(adapter, ZOZUtil::PCPathtoURL(dir / "none.xml"), u"none.xml", CString(), true);
        EXPECT_EQ(missing.enumLinkedUrls(&page, nullptr, nullptr), 0);
    }
    // A return of 0 could also mean one new record at index 0, so the page's record list is
    // checked as well.
    EXPECT_EQ(page.getUrlRecs().GetSize(), 0);
    ASSERT_TRUE(run.commit());
    // The copies stand as the site layer made them.
    EXPECT_EQ(dir.read("out/bad.cdf"), "<CHANNEL HREF=\"a.html\">");
    EXPECT_EQ(dir.read("out/bad.json"), "{\"items\": [");
}

// Script strings and store values get a record each, even for equal URLs, unless the page already
// has a record of its own for the URL; then the item joins that one.
TEST(LinkedFiles, ScriptAndJsonItemsGetARecordEach) {
    TempFolder dir;
    // Two equal URLs in different quotes, and a third that the page shows itself. They resolve
    // against the script's folder, which turns img/a.gif into js/img/a.gif.
    dir.write("js/app.js", "var a = 'img/a.gif'; var b = \"img/a.gif\"; var c = 'x.png';");
    dir.write("data/store.json",
              "{\"identifier\": \"url\", \"items\": [{\"url\": \"p/one.html\", \"name\": \"x.gif\"},"
              " {\"url\": \"p/one.html\"}]}");
    DocPtr page = parseDoc("<html><body><img src=\"js/x.png\"><script src=\"js/app.js\"></script>"
                           "<div><a href=\"data/store.json\">d</a></div></body></html>");
    FollowingPage m(ZOZUtil::PCPathtoURL(dir / "page.html"), page.get());
    m.enumNodeUrls(nullptr, nullptr);
    const std::string js = fileUrl(dir, "js/app.js");
    const std::string json = fileUrl(dir, "data/store.json");
    // One record per script item even for the same URL.
    std::vector<CUrlRec*> gifs = m.records(fileUrl(dir, "js/img/a.gif").c_str());
    ASSERT_EQ(gifs.size(), 2u);
    for (int i : {0, 1}) {
        EXPECT_EQ(gifs[i]->getOwnerPath().toUtf8(), js);
        ASSERT_EQ(gifs[i]->nodeRecs.GetSize(), 1);
        EXPECT_EQ(gifs[i]->nodeRecs[0]->kind, NODE_SCRIPT_ITEM);
        // The index counts the script's items in file order, and the writer uses it to find the
        // string to replace.
        EXPECT_EQ(gifs[i]->nodeRecs[0]->itemIndex, i);
        EXPECT_NE(gifs[i]->nodeRecs[0]->jsFile, nullptr);
    }
    // A URL the page holds itself: the item joins the page's record.
    std::vector<CUrlRec*> png = m.records(fileUrl(dir, "js/x.png").c_str());
    ASSERT_EQ(png.size(), 1u);
    // The IMG comes before the script in the page, so this record was made by the page and keeps
    // the empty owner.
    EXPECT_TRUE(png[0]->getOwnerPath().IsEmpty());
    ASSERT_EQ(png[0]->nodeRecs.GetSize(), 2);
    EXPECT_EQ(png[0]->nodeRecs[1]->kind, NODE_SCRIPT_ITEM);
    // The Dojo store's items/url values only, each a kind-9 place owned by the store.
    std::vector<CUrlRec*> pages = m.records(fileUrl(dir, "data/p/one.html").c_str());
    ASSERT_EQ(pages.size(), 2u);
    for (CUrlRec* r : pages) {
        EXPECT_EQ(r->getOwnerPath().toUtf8(), json);
        EXPECT_EQ(r->nodeRecs[0]->kind, NODE_JSON_ITEM);
        EXPECT_NE(r->nodeRecs[0]->jsonFile, nullptr);
    }
    // The store does hold x.gif, but under name and not under url, so it is no link.
    EXPECT_EQ(m.record(fileUrl(dir, "data/x.gif").c_str()), nullptr);
    auto* store = dynamic_cast<CDojoJsonUrlRec*>(m.record(json.c_str()));
    ASSERT_NE(store, nullptr);
    EXPECT_NE(dynamic_cast<CDojoJsonUrlManipulator*>(store->subManipulator), nullptr);
}

TEST(LinkedFiles, PlacesInAMovedStoreAreConvertedForTheStoresNewPlace) {
    TempFolder dir;
    // From src/data/ this leads to src/p/one.html, the same file as the page's link, so both
    // places share one record.
    dir.write("src/data/store.json", "{\"items\": [{\"url\": \"../p/one.html\"}]}");
    DocPtr page = parseDoc("<html><body><a href=\"p/one.html\">1</a><div><a href=\"data/store.json\">d</a>"
                           "</div></body></html>");
    FollowingPage m(ZOZUtil::PCPathtoURL(dir / "src/page.html"), page.get());
    m.enumNodeUrls(nullptr, nullptr);
    CUrlRec* one = m.record(fileUrl(dir, "src/p/one.html").c_str());
    ASSERT_NE(one, nullptr);
    ASSERT_EQ(one->nodeRecs.GetSize(), 2);  // the page's link and the store's item
    CUrlRec* store = m.record(fileUrl(dir, "src/data/store.json").c_str());
    ASSERT_NE(store, nullptr);
    SaveList list;
    int index = 0;
    while (m.getUrlRecs()[index] != store) ++index;
    // Puts the store at a depth different from the page's, so that the two places of the shared
    // record need different relative forms.
    list.add(store->getUrl(), 1, index)->path = ZOZUtil::PCPathtoURL(dir / "dest/a/b/store.json");
    m.SetSaveListMember(list.list);
    // Conversion alone is enough here: the forms are read per place with docFormOf, and nothing is
    // written.
    m.ConvertAllUrl(nullptr, ZOZUtil::PCPathtoURL(dir / "dest/page.html"), false);
    // The page's place: relative to the page; the store's: relative to the store's copy.
    EXPECT_EQ(CUrlManipulator::docFormOf(one->nodeRecs[0], one).toUtf8(), "../src/p/one.html");
    // The store's copy is in dest/a/b/, three folders below the common one, against a single
    // folder for the page in dest/.
    EXPECT_EQ(CUrlManipulator::docFormOf(one->nodeRecs[1], one).toUtf8(), "../../../src/p/one.html");
    EXPECT_EQ(one->nodeRecs[1]->kind, NODE_JSON_ITEM);
}

// Writes script items directly. Without a published URL an item with no scheme takes the site form
// and a file: item the document form; once siteUrl is set, the published address is used.
TEST(LinkedFiles, ItemWriterUsesTheSiteFormOrThePublishedUrl) {
    TempFolder dir;
    dir.write("app.js", "go('a.html'); go('file:///x/b.html');");
    CZynUrlManSiteAdapter adapter;
    CJSUrlManipulator m(adapter, ZOZUtil::PCPathtoURL(dir / "app.js"), CString(), CString(), CString(), 0, false);
    ASSERT_TRUE(m.isLoaded());
    m.enumUrls(nullptr, CString(), nullptr);
    ASSERT_EQ(m.getUrlRecs().GetSize(), 2);
    CUrlRec* a = m.getUrlRecs()[0];
    CUrlRec* b = m.getUrlRecs()[1];
    // Sets the forms first; the single setters afterwards give one form a text of its own, so the
    // result shows which was picked.
    a->setForms(u"SITE");
    a->setRootRelForm(u"/root/a.html");
    b->setForms(u"site-b");
    b->setDocRelForm(u"doc-b");
    m.updateNodeRec(nullptr, a->nodeRecs[0], a, CString());
    m.updateNodeRec(nullptr, b->nodeRecs[0], b, CString());
    EXPECT_EQ(m.jsFile->getValue(0), u"SITE");
    EXPECT_EQ(m.jsFile->getValue(1), u"doc-b");
    m.siteUrl = u"http://example.jp/";
    m.updateNodeRec(nullptr, a->nodeRecs[0], a, CString());
    // The root form /root/a.html is joined to the published URL with a single slash.
    EXPECT_EQ(m.jsFile->getValue(0), u"http://example.jp/root/a.html");
    EXPECT_FALSE(a->written);
    // A node made from a text (item -1) is never written; the rewriter's own kind only.
    EXPECT_EQ(m.addNodeUrl(nullptr, nullptr, nullptr, CString(), true, u"c.html"), 2);
    // The 2 returned above is this record's index, after those of the two script items.
    CUrlRec* c = m.getUrlRecs()[2];
    EXPECT_EQ(c->nodeRecs[0]->itemIndex, -1);
    EXPECT_EQ(m.updateNodeRec(nullptr, c->nodeRecs[0], c, CString()), 0);
    // The added record did not add an item to the script file.
    EXPECT_EQ(m.jsFile->getNumValues(), 2);
}

// The rewriter is missing until openLinkedFile makes it. From then on it finds no URLs, whether
// asked through the record or directly, and the page gets no records.
TEST(LinkedFiles, HtaccessPairFindsNothing) {
    CZynUrlManSiteAdapter adapter;
    CHtaccessUrlRec r(adapter, u"file:///s/.htaccess", u".htaccess", CString(), true);
    EXPECT_EQ(r.getSubManipulator(), nullptr);
    r.openLinkedFile(u"file:///s/.htaccess");
    ASSERT_NE(r.subManipulator, nullptr);
    TestManipulator page(u"file:///s/page.html", nullptr);
    EXPECT_EQ(r.enumLinkedUrls(&page, nullptr, nullptr), 0);
    EXPECT_EQ(r.subManipulator->enumUrls(nullptr, CString(), nullptr), 0);
    EXPECT_EQ(page.getUrlRecs().GetSize(), 0);
}

// The ending must match as a whole, so .js and .json do not pass for one another. Letter case does
// not matter, as store.JSON shows, and a null URL is simply not a JSON file.
TEST(LinkedFiles, FileKindTests) {
    EXPECT_TRUE(CRssUrlRec::isRssFileUrl(u"file:///s/feed.rdf"));
    EXPECT_FALSE(CRssUrlRec::isRssFileUrl(u"file:///s/chan.cdf"));
    EXPECT_TRUE(CCdfUrlRec::isCdfFileUrl(u"file:///s/chan.cdf"));
    EXPECT_TRUE(CJsUrlRec::isJsFileUrl(u"file:///s/a.js"));
    EXPECT_FALSE(CJsUrlRec::isJsFileUrl(u"file:///s/a.json"));
    EXPECT_TRUE(CJsonUrlRec::isJsonFileUrl(u"http://h/d/store.JSON"));
    EXPECT_FALSE(CJsonUrlRec::isJsonFileUrl(u"http://h/d/store.js"));
    EXPECT_FALSE(CJsonUrlRec::isJsonFileUrl(nullptr));
}
