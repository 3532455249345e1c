// The base link rewriter: records found and made, the save list both ways, the converted
// forms and the plain attribute writer.
#include "links/UrlManipulator.h"
#include "platform/dom/DomTestUtil.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/files/TempFolder.h"
#include "platform/site/SiteIF.h"
#include "platform/site/ZOZUtil.h"
#include "platform/toolkit/Engineers.h"
#include "platform/toolkit/TktUtil.h"

#include "LinksTestUtil.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using namespace zyntest;

// addNodeUrl returns the index of the record it found or made. The first and third links both name
// a.html#a and share record 0, while #b makes record 1 although the file is the same.
TEST(UrlManipulator, OneRecordPerUrlQueryAndFragment) {
    DocPtr doc = parseDoc("<html><body><a href=\"a.html#a\">1</a><a href=\"a.html#b\">2</a>"
                          "<a href=\"a.html#a\">3</a></body></html>");
    TestManipulator m(u"/s/page.html", doc.get());
    Element* a1 = nth(doc.get(), EID_A, 0);
    Element* a2 = nth(doc.get(), EID_A, 1);
    Element* a3 = nth(doc.get(), EID_A, 2);
    EXPECT_EQ(m.addNodeUrl(nullptr, a1, a1->getAttributeNode(u"href"), CString(), true, nullptr), 0);
    EXPECT_EQ(m.addNodeUrl(nullptr, a2, a2->getAttributeNode(u"href"), CString(), true, nullptr), 1);
    EXPECT_EQ(m.addNodeUrl(nullptr, a3, a3->getAttributeNode(u"href"), CString(), true, nullptr), 0);
    ASSERT_EQ(m.getUrlRecs().GetSize(), 2);
    const CUrlRec* first = m.getUrlRecs()[0];
    // URL and fragment are held apart: getUrl stops before the "#", and getFragment keeps the "#"
    // with the name.
    EXPECT_EQ(first->getUrl().toUtf8(), "file:///s/a.html");
    EXPECT_EQ(first->getFragment().toUtf8(), "#a");
    ASSERT_EQ(first->nodeRecs.GetSize(), 2);
    EXPECT_EQ(first->nodeRecs[1]->element, a3);
    EXPECT_EQ(m.getUrlRecs()[1]->getFragment().toUtf8(), "#b");
    EXPECT_EQ(m.getUrlRecs()[1]->nodeRecs.GetSize(), 1);
    // Null element, attribute or an empty text records nothing.
    EXPECT_EQ(m.addNodeUrl(nullptr, nullptr, a1->getAttributeNode(u"href"), CString(), true, nullptr), 0);
    EXPECT_EQ(m.addNodeUrl(nullptr, a1, a1->getAttributeNode(u"href"), CString(), true, u""), 0);
    // The 0 returned for nothing recorded is also the index of the first record, so only the
    // unchanged count shows that no record was made.
    EXPECT_EQ(m.getUrlRecs().GetSize(), 2);
    // The written text given wins over the attribute's value; the doc-root mark follows it.
    EXPECT_EQ(m.addNodeUrl(nullptr, a1, a1->getAttributeNode(u"href"), u"/s/", true, u"/img/x.gif"), 2);
    // The root "/s/" joined with "/img/x.gif" gives /s/img/x.gif; without a root the leading "/"
    // would lead to /img/x.gif.
    EXPECT_EQ(m.getUrlRecs()[2]->getUrl().toUtf8(), "file:///s/img/x.gif");
    EXPECT_EQ(m.getUrlRecs()[2]->docRootMark, 1);
}

// The third argument of add names the owner of a record. One owned by feed.rss stays hidden from
// the manipulator of page.html with either value of ownerOnly, and is found by the manipulator
// whose own URL is feed.rss.
TEST(UrlManipulator, RecordsOfLinkedFilesBelongToTheirOwner) {
    TestManipulator page(u"file:///s/page.html", nullptr);
    page.add(u"file:///s/img/a.gif", u"img/a.gif", u"file:///s/feed.rss", true);
    EXPECT_EQ(page.findUrlRec(u"file:///s/img/a.gif", false), nullptr);
    EXPECT_EQ(page.findUrlRec(u"file:///s/img/a.gif", true), nullptr);

    TestManipulator feed(u"file:///s/feed.rss", nullptr);
    feed.add(u"file:///s/img/a.gif", u"img/a.gif", u"file:///s/feed.rss", true);
    EXPECT_NE(feed.findUrlRec(u"file:///s/img/a.gif", false), nullptr);
    // A plain local path finds the same record as its file URL, also when only owned records are
    // asked for.
    EXPECT_NE(feed.findUrlRec(u"/s/img/a.gif", true), nullptr);
    // A record of the page itself is found only without ownerOnly.
    feed.add(u"file:///s/b.gif", u"b.gif", u"", true);
    EXPECT_NE(feed.findUrlRec(u"file:///s/b.gif", false), nullptr);
    EXPECT_EQ(feed.findUrlRec(u"file:///s/b.gif", true), nullptr);
    // Query and fragment are compared with case.
    feed.add(u"file:///s/c.html?Q=1#Top", u"c.html?Q=1#Top", u"", true);
    EXPECT_NE(feed.findUrlRec(u"file:///s/c.html?Q=1#Top", false), nullptr);
    EXPECT_EQ(feed.findUrlRec(u"file:///s/c.html?q=1#Top", false), nullptr);
    EXPECT_EQ(feed.findUrlRec(u"file:///s/c.html?Q=1#top", false), nullptr);
}

// A record is found by any spelling of its file, at its own anchor only; without a scheme
// a "#" belongs to the file's name.
TEST(UrlManipulator, FindsARecordByAnySpellingOfItsFile) {
    // The two records differ in kind on purpose: index 0 has an anchor and an escaped blank, index
    // 1 has neither, so a hit on the wrong record shows as well as a miss.
    TestManipulator m(u"file:///s/page.html", nullptr);
    m.add(u"file:///s/dir/a%20b.html#x", u"dir/a b.html#x", u"", true);
    m.add(u"file:///s/c.html", u"c.html", u"", true);
    struct Case {
        const char* name;
        const char16_t* url;
        int found;  // index of the record, -1 for none
    };
    // "%62" is an escaped "b", so "a%20%62.html" is the same file as "a%20b.html". The plain path
    // "/s/dir/a b.html#x" names a file whose name ends in "#x", so it must not match the record at
    // anchor x.
    const Case cases[] = {
        {"as made", u"file:///s/dir/a%20b.html#x", 0},
        {"localhost", u"file://localhost/s/dir/a%20b.html#x", 0},
        {"dot segments", u"file:///s/dir/../dir/./a%20b.html#x", 0},
        {"escaped otherwise", u"file:///s/dir/a%20%62.html#x", 0},
        {"other anchor", u"file:///s/dir/a%20b.html#y", -1},
        {"no anchor", u"file:///s/dir/a%20b.html", -1},
        {"local path with a sharp", u"/s/dir/a b.html#x", -1},
        {"local path", u"/s/c.html", 1},
        {"local path with dot segments", u"/s/dir/../c.html", 1},
        {"file URL", u"file:///s/c.html", 1},
        {"with a query", u"file:///s/c.html?q", -1},
    };
    for (const Case& c : cases) {
        const CUrlRec* found = m.findUrlRec(c.url, false);
        EXPECT_EQ(found, c.found < 0 ? nullptr : m.getUrlRecs()[c.found]) << c.name;
    }
}

// More files than the look-up keeps keys for, each at several anchors and spellings,
// asked for in an order that keeps none of them in reach: each still finds its record.
TEST(UrlManipulator, FindsEveryRecordOfAPageOfManyFiles) {
    TestManipulator m(u"file:///s/page.html", nullptr);
    constexpr int files = 300;
    // Each file adds three records in the order no anchor, "#a", "#b", so file i holds the indexes
    // i * 3 to i * 3 + 2. For file 7 these are 21, 22 and 23.
    for (int i = 0; i < files; ++i)
        for (const char* anchor : {"", "#a", "#b"})
            m.add(CString::fromUtf8("file:///s/f" + std::to_string(i) + ".html" + anchor),
                  CString::fromUtf8("f" + std::to_string(i) + ".html" + anchor), u"", true);
    ASSERT_EQ(m.getUrlRecs().GetSize(), files * 3);
    for (int round = 0; round < 2; ++round)
        for (int k = 0; k < files; ++k) {
            // 7 and 300 have no common factor, so a round visits each file exactly once: 0, 7, 14
            // and so on. The second round starts at 131 and meets the files in another sequence.
            const int i = (k * 7 + round * 131) % files;
            const std::string name = "f" + std::to_string(i) + ".html";
            EXPECT_EQ(m.findUrlRec(CString::fromUtf8("file:///s/" + name + "#b"), false), m.getUrlRecs()[i * 3 + 2]);
            EXPECT_EQ(m.findUrlRec(CString::fromUtf8("file:///s/x/../" + name), false), m.getUrlRecs()[i * 3]);
            EXPECT_EQ(m.findUrlRec(CString::fromUtf8("/s/" + name), false), m.getUrlRecs()[i * 3]);
            // The file is known at three anchors but not at this one; a match on the file alone
            // would wrongly return one of them.
            EXPECT_EQ(m.findUrlRec(CString::fromUtf8("file:///s/" + name + "#c"), false), nullptr);
        }
}

TEST(UrlManipulator, FindsARecordAgainAfterItsTargetMoved) {
    TestManipulator m(u"file:///s/page.html", nullptr);
    m.add(u"file:///s/a.gif", u"a.gif", u"", true);
    m.add(u"file:///s/b.gif", u"b.gif", u"", true);
    // This look-up has to come before the move: it gives the look-up a chance to remember a.gif
    // under its old URL, which must no longer answer afterwards.
    ASSERT_NE(m.findUrlRec(u"file:///s/a.gif", false), nullptr);
    m.getUrlRecs()[0]->setTargetUrl(u"file:///d/a.gif");
    EXPECT_EQ(m.findUrlRec(u"file:///s/a.gif", false), nullptr);
    EXPECT_EQ(m.findUrlRec(u"file:///d/a.gif", false), m.getUrlRecs()[0]);
    // After the records are gone, a look-up that still held the old key would return a pointer to
    // a removed record.
    m.cleanup();
    EXPECT_EQ(m.findUrlRec(u"file:///d/a.gif", false), nullptr);
    EXPECT_EQ(m.getUrlRecs().GetSize(), 0);
}

// The first switch shuts out .php and .cgi, the second .asp and .aspx, and neither touches the
// other's kinds. An .html page is not copyable even with both off, and a .gif is copyable even
// with both on.
TEST(UrlManipulator, CopyableFilesByKindAndSwitches) {
    CProgOptionEngineer& options = CProgOptionEngineer::install();
    struct Row {
        const char16_t* path;
        bool first, second;
        bool copyable;
    } rows[] = {
        {u"p.html", false, false, false},
        {u"x.php", false, false, true},  {u"x.php", true, false, false},  {u"x.php", false, true, true},
        {u"x.cgi", false, false, true},  {u"x.cgi", true, false, false},
        {u"x.asp", false, false, true},  {u"x.asp", false, true, false},  {u"x.asp", true, false, true},
        {u"x.aspx", false, false, true}, {u"x.aspx", false, true, false},
        {u"a.gif", true, true, true},
    };
    for (const Row& r : rows) {
        options.excludeScriptPagesFromCopy = r.first;
        options.excludeServerPagesFromCopy = r.second;
        EXPECT_EQ(CUrlManipulator::isCopyableFile(r.path), r.copyable)
            << CString(r.path).toUtf8() << " " << r.first << r.second;
    }
    // The last check needs the options gone, so the uninstall comes before it.
    CProgOptionEngineer::uninstall();
    EXPECT_TRUE(CUrlManipulator::isCopyableFile(u"x.php"));  // no options: nothing excluded
}

// Three records cover the three outcomes: in.gif already lies in the site and needs no copy,
// out.gif lies outside and is listed, and kept.gif lies outside too but was added with false and
// is left out.
TEST(UrlManipulator, SaveListTakesFilesFromOutsideTheSite) {
    TempFolder dir;
    SiteHolder site(dir, "site");
    dir.write("site/doc/page.html", "<p>");
    dir.write("site/img/in.gif", "IN");
    dir.write("outside/out.gif", "OUT");
    TestManipulator m(ZOZUtil::PCPathtoURL(dir / "src/page.html"), nullptr);
    m.add(ZOZUtil::PCPathtoURL(dir / "site/img/in.gif"), u"in.gif", u"", true);
    m.add(ZOZUtil::PCPathtoURL(dir / "outside/out.gif"), u"out.gif", u"", true);
    m.add(ZOZUtil::PCPathtoURL(dir / "outside/kept.gif"), u"kept.gif", u"", false);
    SaveList list;
    const CString dest = ZOZUtil::PCPathtoURL(dir / "site/doc/page.html");
    // The result is the number of items put in the list. The call also sets the copy flags on the
    // records, which the checks below and getAllMember rely on.
    EXPECT_EQ(m.GetSaveListMember(site.site, list.list, dest, true), 1);
    ASSERT_EQ(list.list.GetSize(), 1);
    EXPECT_EQ(list.list[0]->url, ZOZUtil::PCPathtoURL(dir / "outside/out.gif"));
    EXPECT_EQ(list.list[0]->action, 1);
    // The item's place in the list is 0 but its record is 1; recordIndex is what leads back from
    // the item to its record.
    EXPECT_EQ(list.list[0]->recordIndex, 1);
    EXPECT_EQ(m.getUrlRecs()[0]->copyFlag, 0);
    EXPECT_EQ(m.getUrlRecs()[1]->copyFlag, 1);
    EXPECT_EQ(m.getUrlRecs()[2]->copyFlag, 0);

    // getAllMember lists every record with its copy flag as action.
    SaveList all;
    // No site is given and nothing is filtered, so all three records appear in record order. The
    // actions mirror the flags left by GetSaveListMember, so this must run after it.
    EXPECT_EQ(m.getAllMember(all.list, nullptr), 3);
    EXPECT_EQ(all.list[2]->url, ZOZUtil::PCPathtoURL(dir / "outside/kept.gif"));
    EXPECT_EQ(all.list[0]->action, 0);
    EXPECT_EQ(all.list[1]->action, 1);
    EXPECT_EQ(all.list[2]->recordIndex, 2);
}

// Items are applied one by one, so those before the bad one stay applied after the throw. Item 0
// moves record 0 to its path, item 1 has action 0 and leaves record 1 where it was, and item 2
// asks for record 7 of two and throws.
TEST(UrlManipulator, SaveListReadBackStopsAtAnItemWithoutRecord) {
    TestManipulator m(u"file:///s/page.html", nullptr);
    m.add(u"file:///o/a.gif", u"a.gif", u"", true);
    m.add(u"file:///o/b.gif", u"b.gif", u"", true);
    SaveList list;
    list.add(u"file:///o/a.gif", 1, 0)->path = u"file:///s/a.gif";
    list.add(u"file:///o/b.gif", 0, 1);
    list.add(u"file:///o/c.gif", 1, 7)->path = u"file:///s/c.gif";
    list.add(u"file:///o/b.gif", 1, 1)->path = u"file:///s/b.gif";  // after the bad item: not reached
    EXPECT_THROW(m.SetSaveListMember(list.list), std::invalid_argument);
    EXPECT_EQ(m.getUrlRecs()[0]->getUrl().toUtf8(), "file:///s/a.gif");
    EXPECT_EQ(m.getUrlRecs()[0]->getTargetUrl().toUtf8(), "file:///s/a.gif");
    EXPECT_EQ(m.getUrlRecs()[0]->copyFlag, 1);
    EXPECT_EQ(m.getUrlRecs()[1]->getTargetUrl().toUtf8(), "file:///o/b.gif");
    EXPECT_EQ(m.getUrlRecs()[1]->copyFlag, 0);

    SaveList negative;
    // A negative index is refused like one past the end, instead of being used to reach into the
    // array.
    negative.add(u"file:///o/a.gif", 1, -1);
    EXPECT_THROW(m.SetSaveListMember(negative.list), std::invalid_argument);
}

TEST(UrlManipulator, ConvertedFormsForADestination) {
    DocPtr doc = parseDoc("<html><body><img src=\"/img/a.gif?v=2\"><a href=\"b.html\">b</a>"
                          "</body></html>");
    TestManipulator m(u"/s/doc/page.html", doc.get());
    m.enumNodeUrls(nullptr, nullptr);
    ASSERT_EQ(m.getUrlRecs().GetSize(), 2);
    CUrlRec* img = m.getUrlRecs()[0];
    CUrlRec* link = m.getUrlRecs()[1];
    // The query "?v=2" is not part of the record's URL; it is kept aside and comes back when the
    // attribute is written.
    EXPECT_EQ(img->getUrl().toUtf8(), "file:///img/a.gif");
    // An earlier target change of a record not to copy is undone.
    link->setTargetUrl(u"file:///elsewhere/b.html");
    link->copyFlag = 0;
    // The result counts both records, including the link that is not to be copied.
    EXPECT_EQ(m.ConvertAllUrl(nullptr, u"/d/sub/new.html", false), 2);
    EXPECT_EQ(img->getRootRelForm().toUtf8(), "/img/a.gif");
    EXPECT_EQ(link->getTargetUrl().toUtf8(), "file:///s/doc/b.html");
    // From /d/sub/ two steps up reach the root, then s/doc/b.html leads down to the unmoved file.
    EXPECT_EQ(link->getDocRelForm().toUtf8(), "../../s/doc/b.html");
    EXPECT_EQ(link->getSiteForm().toUtf8(), "file:///s/doc/b.html");

    // Written back with the query before the fragment.
    m.UpdateUrls(u"/d/sub/new.html");
    Element* e = first(doc.get(), EID_IMG);
    // The old value began with "/", so the root-relative form is chosen; the relative href below
    // gets the document-relative one.
    EXPECT_EQ(e->getAttribute(u"src"), u"/img/a.gif?v=2");
    EXPECT_EQ(first(doc.get(), EID_A)->getAttribute(u"href"), u"../../s/doc/b.html");
}

// The forms are set by hand and ConvertAllUrl is not called, so only the writer's choice is
// tested: an old value starting with "/" takes the root form, one with scheme and host the site
// form, and a relative one the document form.
TEST(UrlManipulator, AttributeWriterChoosesTheFormOfTheOldValue) {
    DocPtr doc = parseDoc("<html><body><a href=\"/x/b.html\">1</a><a href=\"http://h/x/b.html\">2</a>"
                          "<a href=\"b.html\">3</a><a href=\"B.HTML\">4</a><a href=\"HTTP://H/x/c.html\">5</a>"
                          "</body></html>");
    TestManipulator m(u"file:///s/page.html", doc.get());
    // The forms set below carry no query or fragment; the writer adds "?x=1#top" from the record
    // to whichever form it picks.
    CUrlRec* r = m.add(u"file:///s/b.html?x=1#top", u"b.html?x=1#top", u"", true);
    r->setRootRelForm(u"/n/b.html");
    r->setDocRelForm(u"n/b.html");
    r->setSiteForm(u"http://h/n/b.html");
    CUrlRec* plain = m.add(u"file:///s/c.html", u"c.html", u"", true);
    plain->setForms(u"b.html");
    plain->setSiteForm(u"http://h/x/c.html");
    // In the order of the first three links, whose old values are root-relative, full and
    // document-relative.
    const char* expected[] = {"/n/b.html?x=1#top", "http://h/n/b.html?x=1#top", "n/b.html?x=1#top"};
    for (int i = 0; i < 3; ++i) {
        Element* a = nth(doc.get(), EID_A, i);
        r->nodeRecs.Add(new CNodeRec(a, a->getAttributeNode(u"href")));
    }
    // A target that differs only in letter case names another file and is written; one that
    // differs only in the case of scheme and host is the same and left alone.
    Element* a4 = nth(doc.get(), EID_A, 3);
    Element* a5 = nth(doc.get(), EID_A, 4);
    plain->nodeRecs.Add(new CNodeRec(a4, a4->getAttributeNode(u"href")));
    plain->nodeRecs.Add(new CNodeRec(a5, a5->getAttributeNode(u"href")));
    // Only plain attribute places are the base's to write.
    auto* css = new CHtmlNodeRec(5, true);
    plain->nodeRecs.Add(css);
    m.UpdateUrls(nullptr, u"/s/page.html", false);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(u8(nth(doc.get(), EID_A, i)->getAttribute(u"href")), expected[i]) << i;
    EXPECT_EQ(a4->getAttribute(u"href"), u"b.html");
    EXPECT_EQ(a5->getAttribute(u"href"), u"HTTP://H/x/c.html");
}

// The folder may be given with or without its closing "/", but the match must end at a path step:
// "/a" covers "/a/b.html" and not "/ab.html". Scheme and host are compared without case.
TEST(UrlManipulator, FolderUrls) {
    struct Row {
        const char16_t* folder;
        const char16_t* url;
        bool under;
    } rows[] = {
        {u"http://h/a/", u"http://h/a/b.html", true},
        {u"http://h/a", u"http://h/a/b.html", true},
        {u"http://h/a", u"http://h/ab.html", false},
        {u"http://h/a/", u"http://h/a/", true},  // the folder's own URL ends in its "/"
        {u"http://h/a/", u"http://h/a", false},
        {u"HTTP://H/a/", u"http://h/a/x/y.gif", true},
    };
    for (const Row& r : rows)
        EXPECT_EQ(CUrlManipulator::isUnderFolderUrl(r.folder, r.url), r.under)
            << CString(r.folder).toUtf8() << " " << CString(r.url).toUtf8();
}
