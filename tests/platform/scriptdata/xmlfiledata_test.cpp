// The linked XML files: read only when well formed, small enough and in a charset written
// back exactly; saved as they were read apart from the values changed.
#include "platform/scriptdata/CZynRssAbstract.h"
#include "platform/dom/Attr.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/files/FileStatus.h"

#include "platform/files/TempFolder.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using zyntest::TempFolder;

namespace {

// Holds details that a serializer tends to normalise: CRLF line ends, a comment, both kinds of
// quotes, a CDATA section, entities, and a space before one of the closing slashes. A byte
// comparison notices if one of them is rewritten.
const char kRss2[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<!-- a feed -->\r\n"
    "<rss version=\"2.0\" xmlns:atom=\"http://www.w3.org/2005/Atom\">\r\n"
    "  <channel>\r\n"
    "    <title>News &amp; more</title>\r\n"
    "    <link>http://example.jp/</link>\r\n"
    "    <atom:link href='feed.rss' rel=\"self\"/>\r\n"
    "    <item><title><![CDATA[<b>one</b>]]></title><link>news/a.html?x=1&amp;y=2</link>\r\n"
    "      <enclosure url=\"media/a.mp3\" length=\"1\" type=\"audio/mpeg\" /></item>\r\n"
    "  </channel>\r\n"
    "</rss>\r\n";

// Walks the tree in document order and returns the first element of that name, or null. Names are
// compared exactly, with case and prefix, so link does not match atom:link.
Element* firstNamed(Document* doc, const char16_t* name) {
    for (Node* n = doc->getFirstChild(); n; n = doc->findNextNode(n, nullptr, false, false))
        if (n->isElement() && static_cast<Element*>(n)->getTagName() == name) return static_cast<Element*>(n);
    return nullptr;
}

}  // namespace

TEST(XmlFileData, ReadAndSavedUnchangedByteForByte) {
    TempFolder dir;
    CZynRssXmlData feed(dir.write("feed.rss", kRss2), nullptr);
    ASSERT_TRUE(feed.IsOK()) << feed.getError().toUtf8();
    ASSERT_NE(feed.getDocument(), nullptr);
    // Saves under a new name, so the result comes from the document in memory and the source file
    // stays as it was.
    ASSERT_TRUE(feed.Save(dir / "copy.rss"));
    EXPECT_EQ(dir.read("copy.rss"), kRss2);
}

TEST(XmlFileData, ChangedValuesAreTheOnlyDifference) {
    TempFolder dir;
    CZynRssXmlData feed(dir.write("feed.rss", kRss2), nullptr);
    ASSERT_TRUE(feed.IsOK());
    Element* enclosure = firstNamed(feed.getDocument(), u"enclosure");
    ASSERT_NE(enclosure, nullptr);
    // The DOM takes the plain character. Saving has to turn the & into &amp;, as the expected
    // bytes below show.
    enclosure->setAttribute(u"url", u"../media/a&b.mp3");
    // A text place: its text node takes the new URL; markup characters are escaped.
    Element* item = firstNamed(feed.getDocument(), u"item");
    Node* linkText = item->getChildNodeByTagName(u"link")->getFirstChild();
    // The casts below are only valid on a text node, so the type is checked first.
    ASSERT_EQ(linkText->getNodeType(), Node::TEXT_NODE);
    // The file has &amp; here, but the node gives the decoded text.
    EXPECT_EQ(static_cast<Text*>(linkText)->getData(), u"news/a.html?x=1&y=2");
    static_cast<Text*>(linkText)->setData(u"../news/a.html?x=1&y=<2>");
    ASSERT_TRUE(feed.Save(dir / "changed.rss"));
    std::string expected = kRss2;
    // The expected bytes are the original with two spans exchanged: media/a.mp3 is 11 bytes long,
    // and the link text with its &amp; is 23. The rest, such as the single quotes around feed.rss,
    // must stay as it is.
    expected.replace(expected.find("media/a.mp3"), 11, "../media/a&amp;b.mp3");
    expected.replace(expected.find("news/a.html?x=1&amp;y=2"), 23, "../news/a.html?x=1&amp;y=&lt;2>");  // ">" needs no escape in text
    EXPECT_EQ(dir.read("changed.rss"), expected);
}

TEST(XmlFileData, DeclaredCharsetIsKeptAndUnmappableBecomesReference) {
    TempFolder dir;
    const std::string sjis =
        "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n<CHANNEL HREF=\"a.html\">"
        "<TITLE>\x83\x65\x83\x58\x83\x67</TITLE><ITEM HREF=\"b.html\"/></CHANNEL>\n";
    CZynCdfXmlData cdf(dir.write("c.cdf", sjis));
    ASSERT_TRUE(cdf.IsOK()) << cdf.getError().toUtf8();
    ASSERT_TRUE(cdf.Save(dir / "same.cdf"));
    EXPECT_EQ(dir.read("same.cdf"), sjis);
    // U+00E9 has no place in Shift_JIS, so it is saved as a decimal reference: hexadecimal E9 is
    // 233, hence &#233;. The file keeps its declared charset and does not switch to another.
    firstNamed(cdf.getDocument(), u"ITEM")->setAttribute(u"HREF", u"\u00e9.html");
    ASSERT_TRUE(cdf.Save(dir / "ref.cdf"));
    std::string expected = sjis;
    expected.replace(expected.find("b.html"), 6, "&#233;.html");
    EXPECT_EQ(dir.read("ref.cdf"), expected);
}

// A file that fails to read gives no document, reports an error text and refuses to save, so a
// damaged file cannot be replaced by a partial one. The byte FF never occurs in UTF-8. The large
// case is well formed, but its tags put it 11 bytes over the limit, so size alone is the reason.
TEST(XmlFileData, FilesThatAreNotOkAreNeverSaved) {
    TempFolder dir;
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"malformed", "<rss><channel><link>a.html</channel></rss>"},
        {"no element", "<?xml version=\"1.0\"?>"},
        {"unknown charset", "<?xml version=\"1.0\" encoding=\"x-unknown\"?><rss/>"},
        {"undecodable", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><rss>\xFF</rss>"},
        {"too large", "<rss>" + std::string(CZynXmlFileData::kMaxFileSize, ' ') + "</rss>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CZynRdfXmlData feed(dir.write("bad.rdf", c.bytes), nullptr);
        EXPECT_FALSE(feed.IsOK());
        EXPECT_EQ(feed.getDocument(), nullptr);
        EXPECT_FALSE(feed.getError().IsEmpty());
        EXPECT_FALSE(feed.Save(dir / "out.rdf"));
    }
    CZynFlashContentsXmlData missing(dir / "missing.xml");
    EXPECT_FALSE(missing.IsOK());
    // A folder exists but is no regular file, and has to fail like a missing one.
    CZynFlashContentsXmlData folder(dir.path());
    EXPECT_FALSE(folder.IsOK());
    // Save returning false is not enough: none of the refused saves may have left a file behind,
    // not even an empty one.
    EXPECT_FALSE(zynIsRegularFile((dir / "out.rdf").GetString()));
}

TEST(XmlFileData, NoDtdOrExternalEntityIsRead) {
    TempFolder dir;
    dir.write("secret.txt", "SECRET");
    const std::string withEntity =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE rss [<!ENTITY x SYSTEM \"" + dir.native("secret.txt") +
        "\">]>\n<rss><channel><link>&x;</link></channel></rss>\n";
    CZynRssXmlData feed(dir.write("e.rss", withEntity), nullptr);
    // Refusing such a file is as good as reading it. If it is read, the saved copy must still hold
    // the reference &x; and not the text it stands for.
    if (feed.IsOK()) {
        ASSERT_TRUE(feed.Save(dir / "out.rss"));
        const std::string out = dir.read("out.rss");
        // The search is for capitals, so the name secret.txt in the DOCTYPE does not count as a
        // match.
        EXPECT_EQ(out.find("SECRET"), std::string::npos);
        EXPECT_EQ(out, withEntity);
    }
}

TEST(XmlFileData, FixUpPairsOfEachKind) {
    // Looks for an element and attribute pair. An empty attribute name stands for the text inside
    // the element, as with link in a feed.
    auto has = [](const ZynFixUpAttrs& list, const char16_t* element, const char16_t* attr) {
        for (const auto& p : list)
            if (p.first == element && p.second == attr) return true;
        return false;
    };
    ZynFixUpAttrs rdf, rss, itunes, cdf, flash;
    CZynRdfXmlData::addFixUpAttrs(rdf);
    CZynRssXmlData::addFixUpAttrs(rss);
    CZyniTuneXmlData::addFixUpAttrs(itunes);
    CZynCdfXmlData::addFixUpAttrs(cdf);
    CZynFlashContentsXmlData::addFixUpAttrs(flash);
    EXPECT_TRUE(has(rdf, u"item", u"rdf:about"));
    EXPECT_TRUE(has(rdf, u"link", u""));
    EXPECT_TRUE(has(rss, u"enclosure", u"url"));
    EXPECT_TRUE(has(rss, u"url", u""));
    EXPECT_TRUE(has(rss, u"source", u"url"));
    // The iTunes pair belongs to the iTunes list alone, while that list also has the plain RSS
    // pairs such as enclosure with url.
    EXPECT_FALSE(has(rss, u"itunes:image", u"href"));
    EXPECT_TRUE(has(itunes, u"itunes:image", u"href"));
    EXPECT_TRUE(has(itunes, u"enclosure", u"url"));
    // The names are in capitals and the comparison is exact, so lower case entries would not pass.
    for (const char16_t* e : {u"CHANNEL", u"ITEM", u"LOGO", u"A"}) EXPECT_TRUE(has(cdf, e, u"HREF"));
    EXPECT_TRUE(has(flash, u"image", u"src"));
}

// What the movie loads itself, such as item src or the text of file, is copied along. Targets of
// links, such as item link, link href or the text of url, are not.
TEST(XmlFileData, FlashContentsCopiesWhatItPlaysNotWhatItLinks) {
    TempFolder dir;
    CZynFlashContentsXmlData data(dir.write("part.xml",
        "<contents><item src=\"a.jpg\" link=\"b.html\"/><link href=\"c.html\"/><url>d.html</url>"
        "<file>e.swf</file></contents>"));
    ASSERT_TRUE(data.IsOK());
    Element* item = firstNamed(data.getDocument(), u"item");
    EXPECT_TRUE(CZynFlashContentsXmlData::isNeedCopyFixUpAttr(item, item->getAttributeNode(u"src")));
    EXPECT_FALSE(CZynFlashContentsXmlData::isNeedCopyFixUpAttr(item, item->getAttributeNode(u"link")));
    Element* link = firstNamed(data.getDocument(), u"link");
    EXPECT_FALSE(CZynFlashContentsXmlData::isNeedCopyFixUpAttr(link, link->getAttributeNode(u"href")));
    // A null attribute asks about the text of the element, so the element name alone decides: url
    // is a link, file is played.
    EXPECT_FALSE(CZynFlashContentsXmlData::isNeedCopyFixUpAttr(firstNamed(data.getDocument(), u"url"), nullptr));
    EXPECT_TRUE(CZynFlashContentsXmlData::isNeedCopyFixUpAttr(firstNamed(data.getDocument(), u"file"), nullptr));
    // No element at all gives false instead of failing.
    EXPECT_FALSE(CZynFlashContentsXmlData::isNeedCopyFixUpAttr(nullptr, nullptr));
}

// Real feeds in Japanese charsets: every one the class takes comes back byte for byte.
TEST(XmlFileData, RealFeedsRoundTrip) {
    const auto root = zyntest::testdataDir() / "charset-ja";
    ZYN_REQUIRE_TESTDATA(root);
    TempFolder dir;
    int ok = 0, all = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".xml") continue;
        ++all;
        const CString path = CString::fromUtf8(entry.path().string());
        CZynRssXmlData feed(path, nullptr);
        // A refused feed is not an error by itself, but it is already counted in all and so weighs
        // on the ratio at the end.
        if (!feed.IsOK()) continue;
        ++ok;
        SCOPED_TRACE(entry.path().string());
        ASSERT_TRUE(feed.Save(dir / "out.xml"));
        std::ifstream in(entry.path(), std::ios::binary);
        EXPECT_EQ(dir.read("out.xml"), std::string(std::istreambuf_iterator<char>(in), {}));
    }
    // With no feeds at all the ratio below would read 0 >= 0 and pass, so at least one must have
    // been found.
    EXPECT_GT(all, 0);
    // At least nine of ten feeds must be read, worked out in whole numbers: of 20 feeds 18 pass
    // with 180 >= 180, while 17 give 170 and fail.
    EXPECT_GE(ok * 10, all * 9) << ok << " of " << all << " feeds read";
}
