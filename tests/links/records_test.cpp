// URL records and node records: what a record holds from its URL, the kind rule of the
// HTML node records, and what deleting a record frees.
#include "links/NodeRec.h"
#include "links/UrlRec.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/dom/DomTestUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zyntest;

TEST(UrlRec, SplitsQueryAndFragmentFromTheUrl) {
    CUrlRec rec(u"file:///s/a.html?x=1#top", u"a.html?x=1#top", u"", true);
    EXPECT_EQ(rec.getUrl().toUtf8(), "file:///s/a.html");
    EXPECT_EQ(rec.getTargetUrl().toUtf8(), "file:///s/a.html");
    EXPECT_EQ(rec.getOrgUrl().toUtf8(), "file:///s/a.html");
    EXPECT_EQ(rec.getFragment().toUtf8(), "#top");
    EXPECT_EQ(rec.getParams().toUtf8(), "?x=1");
    EXPECT_EQ(rec.getWrittenText().toUtf8(), "a.html?x=1#top");
    EXPECT_TRUE(rec.getOwnerPath().IsEmpty());
    // The last constructor argument sets this: true gives 1 here, false gives 0 for the second
    // record.
    EXPECT_EQ(rec.copyFlag, 1);
    EXPECT_EQ(rec.docRootMark, 0);
    EXPECT_EQ(rec.flags, 0);
    EXPECT_EQ(rec.linkValue, 0);
    EXPECT_FALSE(rec.written);
    // A new record belongs to no element, has no node records and has no converted forms until the
    // rewriters set them.
    EXPECT_EQ(rec.element, nullptr);
    EXPECT_EQ(rec.nodeRecs.GetSize(), 0);
    EXPECT_TRUE(rec.getRootRelForm().IsEmpty());
    EXPECT_TRUE(rec.getDocRelForm().IsEmpty());
    EXPECT_TRUE(rec.getSiteForm().IsEmpty());

    CUrlRec plain(u"http://h/b.gif", u"/b.gif", u"file:///s/feed.rss", false);
    EXPECT_EQ(plain.getUrl().toUtf8(), "http://h/b.gif");
    EXPECT_TRUE(plain.getFragment().IsEmpty());
    EXPECT_TRUE(plain.getParams().IsEmpty());
    EXPECT_EQ(plain.getOwnerPath().toUtf8(), "file:///s/feed.rss");
    EXPECT_EQ(plain.copyFlag, 0);
}

TEST(UrlRec, TargetAndFormsChangeButTheFirstFoundUrlStays) {
    CUrlRec rec(u"file:///s/a.html", u"a.html", u"", true);
    rec.setTargetUrl(u"file:///d/a.html");
    rec.setUrl(u"file:///d/a.html");
    // One call fills all the forms with the same text. The original URL is set by the constructor
    // and is not moved by setUrl or setTargetUrl.
    rec.setForms(u"../d/a.html");
    EXPECT_EQ(rec.getOrgUrl().toUtf8(), "file:///s/a.html");
    EXPECT_EQ(rec.getRootRelForm().toUtf8(), "../d/a.html");
    EXPECT_EQ(rec.getSiteForm().toUtf8(), "../d/a.html");
}

// A record keeps its URL and target apart only when they differ; whatever order the
// rewriters set them in, each reads back as last set.
TEST(UrlRec, UrlAndTargetReadBackAsLastSetInAnyOrder) {
    // One setter call; a case is a sequence of them applied to a fresh record.
    struct Step {
        char what;  // 'u': setUrl, 't': setTargetUrl
        const char16_t* value;
    };
    const char* org = "file:///s/a.html";
    // The hard cases are those where the two values meet and then part again. After target d and
    // URL d they are equal; setting the target to e must leave the URL at d, not drag it along or
    // let it fall back to the original. The last case brings both back to the original URL.
    const struct {
        std::vector<Step> steps;
        const char* url;
        const char* target;
    } cases[] = {
        {{}, org, org},
        {{{'t', u"file:///d/a.html"}}, org, "file:///d/a.html"},
        {{{'u', u"file:///d/a.html"}}, "file:///d/a.html", org},
        {{{'u', u"file:///d/a.html"}, {'t', u"file:///d/a.html"}}, "file:///d/a.html", "file:///d/a.html"},
        {{{'t', u"file:///d/a.html"}, {'u', u"file:///d/a.html"}}, "file:///d/a.html", "file:///d/a.html"},
        // The URL followed the target; the target moves on and the URL stays.
        {{{'t', u"file:///d/a.html"}, {'u', u"file:///d/a.html"}, {'t', u"file:///e/a.html"}},
         "file:///d/a.html", "file:///e/a.html"},
        {{{'t', u"file:///d/a.html"}, {'u', u"file:///d/a.html"}, {'t', u"file:///s/a.html"}},
         "file:///d/a.html", org},
        {{{'t', u"file:///d/a.html"}, {'u', u"file:///d/a.html"}, {'u', u"file:///s/a.html"}},
         org, "file:///d/a.html"},
        {{{'u', u"file:///x/a.html"}, {'t', u"file:///d/a.html"}, {'t', u"file:///x/a.html"}},
         "file:///x/a.html", "file:///x/a.html"},
        {{{'u', u"file:///d/a.html"}, {'t', u"file:///d/a.html"}, {'u', u"file:///s/a.html"},
          {'t', u"file:///s/a.html"}},
         org, org},
    };
    for (const auto& c : cases) {
        // The fragment comes from the constructor. The values set later carry none, and it must
        // survive them all.
        CUrlRec rec(u"file:///s/a.html#top", u"a.html#top", u"", true);
        // The trail spells out the calls made so far, such as tut, and so names the failing case.
        std::string trail;
        for (const Step& step : c.steps) {
            trail += step.what;
            if (step.what == 'u') rec.setUrl(step.value);
            else rec.setTargetUrl(step.value);
        }
        EXPECT_EQ(rec.getUrl().toUtf8(), c.url) << trail;
        EXPECT_EQ(rec.getTargetUrl().toUtf8(), c.target) << trail;
        EXPECT_EQ(rec.getOrgUrl().toUtf8(), org) << trail;
        EXPECT_EQ(rec.getFragment().toUtf8(), "#top") << trail;
    }
}

TEST(UrlRec, FormsSetTogetherThenOneByOne) {
    CUrlRec rec(u"file:///s/a.html", u"a.html", u"", true);
    rec.setForms(u"../d/a.html");
    // A single setter changes its own form and leaves the other two with the text they share.
    rec.setDocRelForm(u"d/a.html");
    EXPECT_EQ(rec.getRootRelForm().toUtf8(), "../d/a.html");
    EXPECT_EQ(rec.getDocRelForm().toUtf8(), "d/a.html");
    EXPECT_EQ(rec.getSiteForm().toUtf8(), "../d/a.html");
    // Setting them together again replaces the document-relative form that was set on its own.
    rec.setForms(u"/d/a.html");
    EXPECT_EQ(rec.getDocRelForm().toUtf8(), "/d/a.html");
    // The site form parts from the other two, which keep /d/a.html.
    rec.setSiteForm(u"file:///d/a.html");
    EXPECT_EQ(rec.getRootRelForm().toUtf8(), "/d/a.html");
    EXPECT_EQ(rec.getDocRelForm().toUtf8(), "/d/a.html");
    EXPECT_EQ(rec.getSiteForm().toUtf8(), "file:///d/a.html");
}

TEST(HtmlNodeRec, KindIsTheFirstIndexThatIsNotNegative) {
    auto* e = reinterpret_cast<Element*>(0x10);  // only stored, never used
    auto* a = reinterpret_cast<Attr*>(0x20);
    // The index fields stand in the order in which they are tested. Zero counts as set and -1 as
    // not set, so target 0 already makes a roll-over. In the feed row the item type is 4, but feed
    // 0 comes first and decides the kind.
    struct Row {
        const char* name;
        int target, event, password, feed, item;
        int kind;
    } rows[] = {
        {"all negative: plain attribute", -1, -1, -1, -1, -1, NODE_ATTRIBUTE},
        {"rollover target", 0, -1, -1, -1, -1, NODE_ROLLOVER},
        {"target wins over event", 1, 2, 0, 0, 0, NODE_ROLLOVER},
        {"event before password", -1, 2, 0, -1, -1, NODE_EVENT},
        {"password", -1, -1, 0, -1, -1, NODE_PASSWORD},
        {"feed", -1, -1, -1, 0, 4, NODE_FEED},
        {"FLV item", -1, -1, -1, -1, 3, NODE_FLV_ITEM},
    };
    for (const Row& r : rows) {
        // The indices are stored as given, including those that lost: with target 1 and event 2
        // the kind is roll-over, yet eventIndex still reads 2.
        CHtmlNodeRec n(e, a, r.target, r.event, r.password, r.feed, r.item);
        EXPECT_EQ(n.kind, r.kind) << r.name;
        EXPECT_EQ(n.element, e) << r.name;
        EXPECT_EQ(n.attribute, a) << r.name;
        EXPECT_EQ(n.targetIndex, r.target) << r.name;
        EXPECT_EQ(n.eventIndex, r.event) << r.name;
        EXPECT_EQ(n.itemType, r.item) << r.name;
        EXPECT_EQ(n.objectIndex, 0u) << r.name;
        EXPECT_EQ(n.itemIndex, -1) << r.name;
    }

    // This form is for a URL in CSS. It has no element or attribute, its number goes to
    // objectIndex, and the flag picks between the two CSS kinds.
    CHtmlNodeRec first(5, true);
    EXPECT_EQ(first.kind, NODE_CSS_FIRST);
    EXPECT_EQ(first.objectIndex, 5u);
    EXPECT_EQ(first.targetIndex, -1);
    EXPECT_EQ(first.eventIndex, -1);
    EXPECT_EQ(first.itemType, -1);
    EXPECT_EQ(first.element, nullptr);
    EXPECT_EQ(first.attribute, nullptr);
    CHtmlNodeRec second(5, false);
    EXPECT_EQ(second.kind, NODE_CSS_SECOND);
}

TEST(NodeRec, ItemFormsKeepTheirFileAndIndex) {
    // These addresses are made up and must not be followed; the constructors just store them.
    auto* js = reinterpret_cast<CZynJsFile*>(0x30);
    auto* json = reinterpret_cast<CZynJsonFile*>(0x40);
    // The pointer's type picks the constructor, which fills one file pointer and leaves the other
    // null. The kind stays at plain attribute, so it does not tell an item record apart.
    CNodeRec a(3, js);
    EXPECT_EQ(a.itemIndex, 3);
    EXPECT_EQ(a.jsFile, js);
    EXPECT_EQ(a.jsonFile, nullptr);
    EXPECT_EQ(a.kind, NODE_ATTRIBUTE);
    CNodeRec b(4, json);
    EXPECT_EQ(b.jsonFile, json);
    EXPECT_EQ(b.jsFile, nullptr);
    CNodeRec empty;
    EXPECT_EQ(empty.element, nullptr);
    EXPECT_EQ(empty.itemIndex, -1);
}

TEST(UrlRec, DeletingARecordFreesItsNodeRecordsAndLeavesTheTree) {
    DocPtr doc = parseDoc("<html><body><a href=\"a.html\" title=\"t\">x</a>"
                          "<img src=\"a.html\"></body></html>");
    Element* link = first(doc.get(), EID_A);
    Element* img = first(doc.get(), EID_IMG);
    ASSERT_TRUE(link && img);
    // One URL used in several places is one record with a node record for each place. Here they
    // sit on two elements and are of two classes, and deleting the record has to free them all.
    auto* rec = new CUrlRec(u"file:///s/a.html", u"a.html", u"", true);
    rec->nodeRecs.Add(new CHtmlNodeRec(link, link->getAttributeNode(u"href"), -1, -1, -1, -1, -1));
    rec->nodeRecs.Add(new CHtmlNodeRec(img, img->getAttributeNode(u"src"), -1, -1, -1, -1, -1));
    rec->nodeRecs.Add(new CNodeRec(link, link->getAttributeNode(u"title")));
    delete rec;  // the sanitizer build finds a leak or a double free here
    // Node records point into the document without owning it, so the elements and attributes must
    // still be readable after the delete.
    EXPECT_EQ(link->getAttribute(u"href"), u"a.html");
    EXPECT_EQ(link->getAttribute(u"title"), u"t");
    EXPECT_EQ(img->getAttribute(u"src"), u"a.html");
}
