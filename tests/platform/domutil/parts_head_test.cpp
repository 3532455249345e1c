/*
 * Checks the helper that reads and edits what belongs to a page's head: META, TITLE, DOCTYPE,
 * BASE, ISINDEX, and feed and icon links. Tests mostly parse a small page, build a CVozAdoUtHead
 * over it, change something and confirm it through the getters, the count of elements or the
 * serialised source. Setters for elements return the element they made or updated, and null when
 * they refuse or have removed it; setPI and setIcon return a bool. The element argument many calls
 * take is a scope, where null stands for the helper's own document.
 */
#include "platform/domutil/VozAdoUtHead.h"

#include "platform/dom/DomTestUtil.h"
#include "platform/dom/ElementIDDef.h"

#include <gtest/gtest.h>

using namespace zyntest;

namespace {

// Walks the descendants of root in document order, without counting root itself. The tests use it
// to show that an edit neither left a duplicate behind nor wrote where it should not. The element
// check has to come before the cast, because the walk also passes text nodes.
int countOf(const Node* root, int id) {
    int n = 0;
    for (Node* k = root->getFirstChild(); k; k = k->nextInTree(root))
        if (k->isElement() && static_cast<Element*>(k)->getElementID() == id) ++n;
    return n;
}

// Serialises the document as UTF-8, for before and after comparisons and for details that
// attribute lookups hide, such as the case of names.
std::string src(const DocPtr& doc) { return u8(doc->getSource()); }

// ---- META ---------------------------------------------------------------------------------

TEST(PartsHead, MetaIsFoundByNameOrHttpEquivIgnoringCase) {
    DocPtr doc = parseDoc(
        "<html><head><meta name=\"Keywords\" content=\"a,b\">"
        "<meta http-equiv=\"content-type\" content=\"text/html; charset=UTF-8\"></head><body></body></html>");
    CVozAdoUtHead head(doc.get());
    // Both the attribute name and the key are matched ignoring case, while the content comes back
    // as written.
    EXPECT_EQ(head.getMeta(u"NAME", u"keywords", nullptr), u"a,b");
    EXPECT_EQ(head.getMeta(u"name", u"KEYWORDS", nullptr), u"a,b");
    EXPECT_EQ(head.getMeta(u"HTTP-EQUIV", u"Content-Type", nullptr), u"text/html; charset=UTF-8");
    // The key must sit in the attribute asked for.
    EXPECT_EQ(head.getMeta(u"HTTP-EQUIV", u"keywords", nullptr), u"");
    EXPECT_EQ(head.getMeta(u"NAME", u"author", nullptr), u"");
    // An empty attribute name or key matches nothing; it does not fall through to the first META.
    EXPECT_EQ(head.getMeta(u"", u"keywords", nullptr), u"");
    EXPECT_EQ(head.getMeta(u"NAME", u"", nullptr), u"");
}

TEST(PartsHead, SetMetaCreatesUpdatesAndEmptyContentRemoves) {
    DocPtr doc = parseDoc("<html><head><title>t</title></head><body>x</body></html>");
    CVozAdoUtHead head(doc.get());
    Element* meta = head.setMeta(u"NAME", u"author", u"me", nullptr);
    ASSERT_NE(meta, nullptr);
    EXPECT_EQ(meta->getParentNode(), doc->getHEADElement());
    EXPECT_EQ(head.getMeta(u"NAME", u"Author", nullptr), u"me");

    // Updating keeps the one META.
    EXPECT_EQ(head.setMeta(u"NAME", u"AUTHOR", u"you", nullptr), meta);
    EXPECT_EQ(countOf(doc.get(), EID_META), 1);
    EXPECT_EQ(meta->getAttribute(u"content"), u"you");

    // An empty content removes it (and any duplicate).
    ASSERT_NE(head.setMeta(u"HTTP-EQUIV", u"X-UA-Compatible", u"IE=edge", nullptr), nullptr);
    // Added straight through the DOM, since setMeta would update the first author META and never
    // make a second. It has no CONTENT, so it can be found by its name alone.
    Element* duplicate = doc->createDefElement(EID_META);
    duplicate->setAttribute(u"NAME", u"author");
    doc->getHEADElement()->appendChild(duplicate);
    // Null is the expected result of a removal here, not a failure. meta and duplicate must not be
    // used after this call.
    EXPECT_EQ(head.setMeta(u"NAME", u"author", u"", nullptr), nullptr);
    EXPECT_EQ(head.getMeta(u"NAME", u"author", nullptr), u"");
    // The one META left is X-UA-Compatible, so removing by NAME did not touch entries with other
    // keys.
    EXPECT_EQ(countOf(doc.get(), EID_META), 1);
    EXPECT_EQ(head.getMeta(u"HTTP-EQUIV", u"x-ua-compatible", nullptr), u"IE=edge");

    // Removing what is not there changes nothing.
    std::string before = src(doc);
    // The same null comes back when there was nothing to remove, so only the unchanged source
    // tells the two cases apart.
    EXPECT_EQ(head.setMeta(u"NAME", u"robots", u"", nullptr), nullptr);
    EXPECT_EQ(src(doc), before);
}

TEST(PartsHead, NewMetaGoesAfterTheLastMetaOrFirst) {
    DocPtr doc = parseDoc(
        "<html><head><title>t</title><meta name=a content=1><link rel=stylesheet href=s.css>"
        "</head><body></body></html>");
    CVozAdoUtHead head(doc.get());
    // The existing META stands between TITLE and LINK, so "after the last META" differs from the
    // end of the HEAD.
    Element* b = head.setMeta(u"NAME", u"b", u"2", nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(b->getPreviousSibling(), nullptr);
    EXPECT_EQ(static_cast<Element*>(b->getPreviousSibling())->getAttribute(u"name"), u"a");

    DocPtr bare = parseDoc("<html><head><title>t</title></head><body></body></html>");
    CVozAdoUtHead head2(bare.get());
    // With no META to follow, the new one becomes the first child, ahead of the TITLE.
    Element* first = head2.setMeta(u"HTTP-EQUIV", u"Content-Type", u"text/html", nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getParentNode()->getFirstChild(), first);
}

TEST(PartsHead, SetMetaExMovesTheMetaToTheFront) {
    DocPtr doc = parseDoc(
        "<html><head><title>t</title><meta http-equiv=Content-Type content=old></head><body></body></html>");
    CVozAdoUtHead head(doc.get());
    // The old META stands behind the TITLE. One call rewrites its content and moves it to the
    // front, and the count of 1 below shows that no copy stayed at the old place.
    Element* meta = head.setMetaEx(u"HTTP-EQUIV", u"content-type", u"text/html; charset=UTF-8", true, nullptr, true);
    ASSERT_NE(meta, nullptr);
    EXPECT_EQ(doc->getHEADElement()->getFirstChild(), meta);
    EXPECT_EQ(meta->getAttribute(u"CONTENT"), u"text/html; charset=UTF-8");
    EXPECT_EQ(countOf(doc.get(), EID_META), 1);
}

TEST(PartsHead, MetaOnAPageWithoutHead) {
    // newDoc gives a document without a HEAD, which the null check below confirms.
    DocPtr doc = newDoc();
    CVozAdoUtHead head(doc.get());
    // Without permission to make the HEAD nothing happens.
    EXPECT_EQ(head.setMetaEx(u"NAME", u"robots", u"none", false, nullptr, false), nullptr);
    // A refused call must not leave an empty HEAD behind.
    EXPECT_EQ(doc->getHEADElement(), nullptr);
    // setMeta takes no such flag and makes the missing HEAD by itself.
    Element* meta = head.setMeta(u"NAME", u"robots", u"none", nullptr);
    ASSERT_NE(meta, nullptr);
    EXPECT_NE(doc->getHEADElement(), nullptr);
    EXPECT_EQ(head.getMeta(u"NAME", u"robots", nullptr), u"none");
}

TEST(PartsHead, WellFormedPagesGetLowerCaseAttributeNames) {
    DocPtr doc = parseDoc(
        "<?xml version=\"1.0\"?><!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
        "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">"
        "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>t</title></head><body></body></html>");
    // Asserted because the lower-case names expected below depend on the page counting as well
    // formed.
    ASSERT_TRUE(doc->isWellFormed());
    CVozAdoUtHead head(doc.get());
    // The names are passed in upper case on purpose. XHTML is case-sensitive and defines its
    // attributes in lower case, so they have to be converted when written.
    ASSERT_NE(head.setMeta(u"NAME", u"description", u"d", nullptr), nullptr);
    ASSERT_NE(head.setBase(u"http://example.com/", u"HREF", nullptr), nullptr);
    std::string s = src(doc);
    // The source is searched because attribute lookups ignore case and would pass with either
    // spelling.
    EXPECT_NE(s.find("name=\"description\""), std::string::npos) << s;
    EXPECT_NE(s.find("content=\"d\""), std::string::npos) << s;
    EXPECT_NE(s.find("href=\"http://example.com/\""), std::string::npos) << s;
    EXPECT_EQ(s.find("NAME="), std::string::npos) << s;
}

TEST(PartsHead, NullDocumentAndForeignScopeAreRefused) {
    CVozAdoUtHead none(nullptr);
    // Without a document each call gives its normal "nothing" answer: null, false or an empty
    // string.
    EXPECT_EQ(none.setMeta(u"NAME", u"a", u"b", nullptr), nullptr);
    EXPECT_EQ(none.getMeta(u"NAME", u"a", nullptr), u"");
    // Holds text beforehand, so the check below shows that the output is cleared even when there
    // is no document.
    CString out = u"x";
    EXPECT_EQ(none.getDocumentTitle(out, false, nullptr), nullptr);
    EXPECT_TRUE(out.IsEmpty());
    EXPECT_FALSE(none.setPI(u"<!DOCTYPE html>", u"HTML"));
    EXPECT_EQ(none.getPI(), u"");
    EXPECT_FALSE(none.setIcon(3, u"a.ico"));

    DocPtr a = parseDoc("<html><head></head><body></body></html>");
    DocPtr b = parseDoc("<html><head></head><body></body></html>");
    CVozAdoUtHead head(a.get());
    // head belongs to a, so the HEAD of b is refused as scope. The counts on b below confirm that
    // nothing was written there before the refusal.
    EXPECT_EQ(head.setMeta(u"NAME", u"k", u"v", b->getHEADElement()), nullptr);
    EXPECT_EQ(head.setDocumentTitle(u"t", true, b->getHEADElement()), nullptr);
    EXPECT_EQ(countOf(b.get(), EID_META), 0);
    EXPECT_EQ(countOf(b.get(), EID_TITLE), 0);
}

// ---- keywords, description, robots ----------------------------------------------------------

TEST(PartsHead, KeywordListsRoundTripAndSplitJapaneseCommas) {
    // The content mixes the ideographic comma, the full-width comma and the plain one, with spaces
    // around words and one blank item. Splitting at all three, trimming and dropping the blank
    // leaves four words.
    DocPtr doc = parseDoc(
        u8(u"<html><head><meta name=keywords content=\" 旅行、温泉，宿 , ,hotel \"></head><body></body></html>"));
    CVozAdoUtHead head(doc.get());
    std::vector<std::u16string> words = head.getMetaKeyWords();
    EXPECT_EQ(words, (std::vector<std::u16string>{u"旅行", u"温泉", u"宿", u"hotel"}));

    // Writing tidies in the same way: " b " is trimmed and the empty word is dropped, which gives
    // a,b,c.
    ASSERT_NE(head.setMetaKeyWords({u"a", u" b ", u"", u"c"}), nullptr);
    EXPECT_EQ(head.getMeta(u"NAME", u"keywords", nullptr), u"a,b,c");
    EXPECT_EQ(countOf(doc.get(), EID_META), 1);
    // An empty list amounts to an empty content, so the META is removed and null is returned.
    EXPECT_EQ(head.setMetaKeyWords({}), nullptr);
    EXPECT_TRUE(head.getMetaKeyWords().empty());
    EXPECT_EQ(countOf(doc.get(), EID_META), 0);
}

TEST(PartsHead, DescriptionAndRobots) {
    DocPtr doc = parseDoc("<html><head><meta name=ROBOTS content=\"noindex, nofollow\"></head><body></body></html>");
    CVozAdoUtHead head(doc.get());
    // The blank after the comma is trimmed off nofollow.
    EXPECT_EQ(head.getMetaRobotLists(), (std::vector<std::u16string>{u"noindex", u"nofollow"}));
    ASSERT_NE(head.setMetaRobotLists({u"index", u"follow", u"noarchive"}), nullptr);
    // The words are joined with a comma and no blank.
    EXPECT_EQ(head.getMeta(u"NAME", u"robots", nullptr), u"index,follow,noarchive");
    // The string form of the setter follows the same rule: empty text removes the META.
    EXPECT_EQ(head.setMetaRobots(u""), nullptr);
    EXPECT_TRUE(head.getMetaRobotLists().empty());

    EXPECT_EQ(head.getMetaDescription(), u"");
    ASSERT_NE(head.setMetaDescription(u"説明"), nullptr);
    EXPECT_EQ(head.getMetaDescription(), u"説明");
}

// ---- TITLE ----------------------------------------------------------------------------------

TEST(PartsHead, TitleReadWithAndWithoutCompaction) {
    DocPtr doc = parseDoc("<html><head><title>  My \n  page &amp; more </title></head><body></body></html>");
    CVozAdoUtHead head(doc.get());
    CString text;
    Element* title = head.getDocumentTitle(text, false, nullptr);
    ASSERT_NE(title, nullptr);
    // Without compaction the blanks and the line break stay exactly as in the page; only the
    // entity is decoded, so &amp; reads as &.
    EXPECT_EQ(text, u"  My \n  page & more ");
    // Compaction trims both ends and turns each run of white space into one blank, so the break
    // between My and page becomes a single space.
    EXPECT_EQ(head.getDocumentTitle(text, true, nullptr), title);
    EXPECT_EQ(text, u"My page & more");

    DocPtr none = parseDoc("<p>x</p>");
    CVozAdoUtHead head2(none.get());
    text = u"stale";
    // A missing TITLE gives null and clears the text. An existing but empty TITLE would give an
    // element, so the pointer tells the two apart.
    EXPECT_EQ(head2.getDocumentTitle(text, false, nullptr), nullptr);
    EXPECT_TRUE(text.IsEmpty());
}

TEST(PartsHead, SetTitleOverwritesOnlyWhenAsked) {
    DocPtr doc = parseDoc("<html><head><title>Old</title></head><body></body></html>");
    CVozAdoUtHead head(doc.get());
    CString text;
    // false means do not overwrite. The existing TITLE is returned and its text stays, although
    // the new text is empty.
    Element* title = head.setDocumentTitle(u"", false, nullptr);
    ASSERT_NE(title, nullptr);
    head.getDocumentTitle(text, false, nullptr);
    EXPECT_EQ(text, u"Old");  // the dressing's "make sure there is a TITLE" keeps it

    // With true the text is replaced inside the same element, so pointers to the TITLE remain
    // good.
    EXPECT_EQ(head.setDocumentTitle(u"New <one> & more", true, nullptr), title);
    head.getDocumentTitle(text, false, nullptr);
    EXPECT_EQ(text, u"New <one> & more");
    EXPECT_NE(src(doc).find("<title>New &lt;one"), std::string::npos) << src(doc);  // markup stays text
    EXPECT_EQ(countOf(doc.get(), EID_TITLE), 1);

    // Unlike META, an emptied TITLE stays in the page; only its text goes.
    EXPECT_EQ(head.setDocumentTitle(u"", true, nullptr), title);
    EXPECT_FALSE(title->hasChildNodes());
}

TEST(PartsHead, MissingTitleIsMadeInTheHead) {
    DocPtr doc = parseDoc("<html><head><meta name=a content=b><script>x</script></head><body></body></html>");
    CVozAdoUtHead head(doc.get());
    // Although overwriting is off, the text is written, because there was no earlier title to
    // keep.
    Element* title = head.setDocumentTitle(u"T", false, nullptr);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getParentNode(), doc->getHEADElement());
    // The TITLE goes after the META and before the SCRIPT, not simply to the end of the HEAD.
    EXPECT_EQ(static_cast<Element*>(title->getPreviousSibling())->getElementID(), EID_META);
    CString text;
    head.getDocumentTitle(text, false, nullptr);
    EXPECT_EQ(text, u"T");
}

TEST(PartsHead, TitleProposals) {
    // The first row shows that a heading wins over a paragraph that comes earlier, and that the B
    // inside it adds only its text. The second falls back to the first paragraph and skips the
    // script. The third has only a no-break space and a picture, so there is nothing to propose.
    struct Case {
        const char* page;
        const char16_t* proposal;
    } cases[] = {
        {"<body><script>var a;</script><p>  first   words </p><h2> The <b>heading</b> </h2></body>", u"The heading"},
        {"<body><script>var a;</script><p>\n  first \n  words </p></body>", u"first words"},
        {"<body><p>&nbsp;</p><p><img src=a.gif></p></body>", u""},
    };
    for (const Case& c : cases) {
        DocPtr doc = parseDoc(c.page);
        CString out = u"stale";
        bool ok = CVozAdoUtHead(doc.get()).createTitleString(out, nullptr);
        EXPECT_EQ(out, c.proposal) << c.page;
        // The return value is true exactly when a proposal was found.
        EXPECT_EQ(ok, !out.IsEmpty()) << c.page;
    }
    // Long texts are cut, never in the middle of a surrogate pair.
    std::u16string longText(CVozAdoUtHead::kMaxProposedTitle - 1, u'a');
    // The emoji takes two UTF-16 units and starts at index kMaxProposedTitle - 1. A plain cut at
    // the limit would keep its first half only, so the cut moves one unit back and the result is
    // one shorter than the limit.
    longText += u"\U0001F600tail";
    DocPtr doc = parseDoc("<body><p>" + u8(longText) + "</p></body>");
    CString out;
    ASSERT_TRUE(CVozAdoUtHead(doc.get()).createTitleString(out, nullptr));
    EXPECT_EQ(out.GetLength(), CVozAdoUtHead::kMaxProposedTitle - 1);
}

// ---- DOCTYPE --------------------------------------------------------------------------------

TEST(PartsHead, DoctypeIsReadReplacedAndRemoved) {
    DocPtr doc = parseDoc("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\">\n<html><body>x</body></html>");
    CVozAdoUtHead head(doc.get());
    EXPECT_EQ(head.getPI(), u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\">");
    // A complete declaration is taken as it stands: the lower-case html stays although the root
    // name passed is HTML.
    EXPECT_TRUE(head.setPI(u"<!DOCTYPE html>", u"HTML"));
    EXPECT_EQ(head.getPI(), u"<!DOCTYPE html>");
    // rfind with position 0 tests whether the source starts with this text. The line break behind
    // the old DOCTYPE is kept.
    EXPECT_EQ(src(doc).rfind("<!DOCTYPE html>\n<html>", 0), 0u) << src(doc);

    // Only what follows the root name.
    EXPECT_TRUE(head.setPI(u"PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\"", u"HTML"));
    // Here the root name is used: the text given is wrapped as <!DOCTYPE, HTML, the text and a
    // closing bracket.
    EXPECT_EQ(head.getPI(), u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">");

    // Empty text removes the declaration and counts as success, so the node is gone as well.
    EXPECT_TRUE(head.setPI(u"", u"HTML"));
    EXPECT_EQ(head.getPI(), u"");
    EXPECT_EQ(doc->getDoctypeNode(), nullptr);
}

TEST(PartsHead, NewDoctypeGoesAfterTheXmlDeclaration) {
    DocPtr doc = parseDoc("<?xml version=\"1.0\"?>\n<html><body>x</body></html>");
    CVozAdoUtHead head(doc.get());
    EXPECT_EQ(head.getPI(), u"");
    ASSERT_TRUE(head.setPI(u"<!DOCTYPE html>", u"HTML"));
    std::string s = src(doc);
    // An XML declaration has to be the very first thing in its document, so the DOCTYPE may not go
    // in front of it. It lands behind the line break, directly before the HTML tag.
    EXPECT_EQ(s.rfind("<?xml version=\"1.0\"?>\n<!DOCTYPE html><html>", 0), 0u) << s;
}

TEST(PartsHead, TextThatIsNoSingleDoctypeIsRefused) {
    DocPtr doc = parseDoc("<!DOCTYPE html><html><body>x</body></html>");
    CVozAdoUtHead head(doc.get());
    std::string before = src(doc);
    // In turn: markup after a complete declaration, a declaration without its closing bracket, a
    // bare text whose own > would end the declaration early and let a paragraph follow, and one >
    // too many.
    for (const char16_t* bad : {u"<!DOCTYPE html><script>alert(1)</script>", u"<!DOCTYPE html",
                                u"html><p>x</p", u"<!DOCTYPE a>>"}) {
        EXPECT_FALSE(head.setPI(bad, u"HTML")) << u8(bad);
        // The source must match in full, so the text has to be checked before the old DOCTYPE is
        // touched.
        EXPECT_EQ(src(doc), before);
    }
}

TEST(PartsHead, DoctypeChangeIsOneUndoStep) {
    DocPtr doc = parseDoc("<!DOCTYPE old><html><body>x</body></html>");
    CVozAdoUtHead head(doc.get());
    ASSERT_TRUE(head.setPI(u"<!DOCTYPE html>", u"HTML"));
    // Closes the step so that the undo below has a finished one to take back. That single undo
    // must restore the whole old declaration, so removal and insertion may not end up in separate
    // steps.
    doc->closeUndoStep();
    ASSERT_TRUE(doc->undo());
    EXPECT_EQ(head.getPI(), u"<!DOCTYPE old>");
}

// ---- BASE -----------------------------------------------------------------------------------

TEST(PartsHead, BaseAttributesAndRemoval) {
    DocPtr doc = parseDoc(
        "<html><head><title>t</title><link rel=stylesheet href=a.css></head><body></body></html>");
    CVozAdoUtHead head(doc.get());
    CString out = u"stale";
    // The page has no BASE yet: the call fails and the old text in out is cleared.
    EXPECT_FALSE(head.getBase(out, u"HREF", nullptr));
    EXPECT_TRUE(out.IsEmpty());

    Element* base = head.setBase(u"http://example.com/dir/", u"HREF", nullptr);
    ASSERT_NE(base, nullptr);
    // Before the LINK, whose URL it governs.
    EXPECT_EQ(base->getNextSibling()->isElement(), true);
    // The TITLE needs no address, so the BASE may follow it, but a.css is relative and has to come
    // after.
    EXPECT_EQ(static_cast<Element*>(base->getNextSibling())->getElementID(), EID_LINK);
    // A second attribute goes onto the same BASE and makes no new element.
    EXPECT_EQ(head.setBase(u"_top", u"TARGET", nullptr), base);
    EXPECT_TRUE(head.getBase(out, u"href", nullptr));
    EXPECT_EQ(out, u"http://example.com/dir/");
    EXPECT_TRUE(head.getBase(out, u"TARGET", nullptr));
    EXPECT_EQ(out, u"_top");

    // Empty text removes just the named attribute. TARGET is still there, so the element is kept
    // and returned.
    EXPECT_EQ(head.setBase(u"", u"HREF", nullptr), base);  // TARGET is left
    EXPECT_FALSE(head.getBase(out, u"HREF", nullptr));
    EXPECT_EQ(head.setBase(u"", u"TARGET", nullptr), nullptr);  // nothing left: BASE goes
    EXPECT_EQ(countOf(doc.get(), EID_BASE), 0);
    // Without an attribute name there is nothing to set, and the call is refused.
    EXPECT_EQ(head.setBase(u"x", u"", nullptr), nullptr);
}

TEST(PartsHead, BaseOfAPastedFragmentIsFoundWhereverItStands) {
    // A pasted piece of markup: the BASE may end up outside any HEAD.
    for (const char* page : {"<base href=\"http://a.example/d/\"><p>x</p>",
                             "<p>x</p><div><base href=\"http://a.example/d/\"></div>"}) {
        // In one page the BASE comes first, in the other it stands inside a DIV after a paragraph.
        // A lookup limited to the HEAD would miss the second.
        DocPtr doc = parseDoc(page);
        CString out;
        EXPECT_TRUE(CVozAdoUtHead(doc.get()).getBase(out, u"HREF", nullptr)) << page;
        EXPECT_EQ(out, u"http://a.example/d/") << page;
    }
}

// ---- ISINDEX, feeds, icons ------------------------------------------------------------------

TEST(PartsHead, IsIndexPrompt) {
    DocPtr doc = parseDoc("<html><head></head><body></body></html>");
    CVozAdoUtHead head(doc.get());
    Element* index = head.setIsIndex(u"Search:", nullptr);
    ASSERT_NE(index, nullptr);
    EXPECT_EQ(index->getAttribute(u"PROMPT"), u"Search:");
    // An empty prompt drops the attribute but keeps the ISINDEX, unlike BASE, which goes with its
    // last attribute.
    EXPECT_EQ(head.setIsIndex(u"", nullptr), index);
    EXPECT_FALSE(index->hasAttribute(u"PROMPT"));
    EXPECT_EQ(countOf(doc.get(), EID_ISINDEX), 1);
}

TEST(PartsHead, FeedLinks) {
    DocPtr doc = parseDoc(
        "<html><head><link rel=stylesheet href=a.css>"
        "<link rel=alternate type=application/atom+xml href=atom.xml></head><body></body></html>");
    CVozAdoUtHead head(doc.get());
    // Empty address and title match anything, but an empty type stands for RSS, so the Atom link
    // does not count.
    EXPECT_FALSE(head.hasRssLink(u"", u"", u"", nullptr));
    EXPECT_TRUE(head.hasRssLink(u"atom.xml", u"", u"application/atom+xml", nullptr));

    // The empty type is filled in as application/rss+xml, and the link is placed after the last
    // feed and not after the stylesheet.
    Element* feed = head.setRssLink(u"rss.xml", u"News", u"", false, nullptr);
    ASSERT_NE(feed, nullptr);
    EXPECT_EQ(feed->getAttribute(u"TYPE"), u"application/rss+xml");
    EXPECT_EQ(feed->getAttribute(u"REL"), u"alternate");
    EXPECT_EQ(static_cast<Element*>(feed->getPreviousSibling())->getAttribute(u"href"), u"atom.xml");
    EXPECT_TRUE(head.hasRssLink(u"rss.xml", u"News", u"", nullptr));
    // A title that is given has to match too, even when the address does.
    EXPECT_FALSE(head.hasRssLink(u"rss.xml", u"Other", u"", nullptr));

    // The same feed again is no second link; with replace another feed takes its place.
    EXPECT_EQ(head.setRssLink(u"rss.xml", u"", u"", false, nullptr), feed);
    // With replace the existing link is rewritten. Only HREF changes: the empty title leaves News
    // as it was.
    EXPECT_EQ(head.setRssLink(u"new.xml", u"", u"", true, nullptr), feed);
    EXPECT_EQ(feed->getAttribute(u"HREF"), u"new.xml");
    EXPECT_EQ(feed->getAttribute(u"TITLE"), u"News");
    // A feed without an address is refused.
    EXPECT_EQ(head.setRssLink(u"", u"", u"", false, nullptr), nullptr);

    // The empty type means RSS here too, so the removal spares the Atom link. The two LINKs
    // counted below are the stylesheet and Atom.
    EXPECT_TRUE(head.removeRssLink(u"", u"", u"", nullptr));
    EXPECT_FALSE(head.hasRssLink(u"", u"", u"", nullptr));
    EXPECT_TRUE(head.hasRssLink(u"", u"", u"application/atom+xml", nullptr));
    EXPECT_EQ(countOf(doc.get(), EID_LINK), 2);
    // Nothing matches any more, and the result reports whether something was removed.
    EXPECT_FALSE(head.removeRssLink(u"", u"", u"", nullptr));
}

TEST(PartsHead, IconLinks) {
    DocPtr doc = parseDoc("<html><head><link rel=\"SHORTCUT ICON\" href=old.ico></head><body></body></html>");
    CVozAdoUtHead head(doc.get());
    EXPECT_EQ(head.getIcon(CVozAdoUtHead::ICON_SHORTCUT), u"old.ico");
    // The first argument is a set of kinds, and 3 covers both. The existing shortcut link, found
    // despite its upper-case REL, is updated and a plain icon link is added, which makes two
    // LINKs.
    EXPECT_TRUE(head.setIcon(3, u"new.ico"));
    EXPECT_EQ(countOf(doc.get(), EID_LINK), 2);
    EXPECT_EQ(head.getIcon(CVozAdoUtHead::ICON_SHORTCUT), u"new.ico");
    EXPECT_EQ(head.getIcon(CVozAdoUtHead::ICON_PLAIN), u"new.ico");
    // An empty address removes the link of the named kind only, so the shortcut link remains.
    EXPECT_TRUE(head.setIcon(CVozAdoUtHead::ICON_PLAIN, u""));
    EXPECT_EQ(head.getIcon(CVozAdoUtHead::ICON_PLAIN), u"");
    EXPECT_EQ(countOf(doc.get(), EID_LINK), 1);
    // 0 selects no kind, so there is nothing to set and the call fails.
    EXPECT_FALSE(head.setIcon(0, u"x.ico"));
}

}  // namespace
