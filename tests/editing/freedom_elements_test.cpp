/*
 * Checks the eDom functions that create, place, swap, search and destroy elements. Tests build
 * small pages from markup, make a call and compare either what it returns or the printed shape of
 * the tree, which shows order as well as content. The elements are plain pointers into a document,
 * so they hold only while that document lives and until the element is destroyed. Null arguments
 * are tried throughout and must change nothing or give an empty result.
 */
#include "editing/FreeDom.h"

#include "wrap_fixture.h"

using namespace wraptest;
namespace eDom = Zovede::eDom;

namespace {

Element* byId(Document* doc, const char16_t* id) { return doc->getElementByID(id); }

// ---- making, placing and swapping ---------------------------------------------------------

TEST(FreeDomElements, CreateAddAndDestroy) {
    DocPtr doc = page("<ul id=\"l\"><li>b</li></ul>");
    // A null document and the element id 0 both give null, so the result has to be checked before
    // use.
    EXPECT_EQ(eDom::CreateElement(nullptr, EID_LI), nullptr);
    EXPECT_EQ(eDom::CreateElement(doc.get(), 0), nullptr);
    Element* list = byId(doc.get(), u"l");
    // A new element has no place in the page until one of the Add calls gives it one, so its text
    // can be put in first.
    Element* first = eDom::CreateElement(doc.get(), EID_LI);
    Element* last = eDom::CreateElement(doc.get(), EID_LI);
    ASSERT_TRUE(first && last);
    first->appendChild(doc->createTextNode(u"a"));
    last->appendChild(doc->createTextNode(u"c"));
    eDom::AddElementAsFirstChild(list, first);
    eDom::AddElementAsLastChild(list, last);
    EXPECT_EQ(zyntest::shape(list), "LI(\"a\") LI(\"b\") LI(\"c\")");
    // Destroying also unlinks the element from its parent, which would otherwise keep a pointer to
    // a dead child. The variable must not be used after this.
    eDom::DestroyElement(first);
    EXPECT_EQ(zyntest::shape(list), "LI(\"b\") LI(\"c\")");
    // A list without children takes the first child at its start.
    Element* empty = eDom::CreateElement(doc.get(), EID_UL);
    Element* item = eDom::CreateElement(doc.get(), EID_LI);
    eDom::AddElementAsFirstChild(empty, item);
    EXPECT_EQ(empty->getFirstChild(), item);
    // Null arguments do nothing.
    eDom::AddElementAsFirstChild(nullptr, item);
    eDom::AddElementAsLastChild(list, nullptr);
    eDom::DestroyElement(nullptr);
}

TEST(FreeDomElements, SwapNodeExchangesPlaces) {
    {
        DocPtr doc = page("<p>2</p><p>1</p>");
        // The P with "1" stands second, so the first call gets its arguments against sibling
        // order. Neighbours are the delicate case: the place just after one node is the other node
        // itself, so it can't serve as a fixed mark while both move.
        Node* a = textWith(doc.get(), "1")->getParentNode();
        Node* b = textWith(doc.get(), "2")->getParentNode();
        eDom::SwapNode(a, b);
        EXPECT_EQ(body(doc.get()), "P(\"1\") P(\"2\")");
        eDom::SwapNode(a, b);  // and back, with the arguments in sibling order
        EXPECT_EQ(body(doc.get()), "P(\"2\") P(\"1\")");
    }
    {
        // With a node between them, that node must keep its place while the outer two change.
        DocPtr doc = page("<p>1</p><p>x</p><p>3</p>");
        eDom::SwapNode(textWith(doc.get(), "1")->getParentNode(), textWith(doc.get(), "3")->getParentNode());
        EXPECT_EQ(body(doc.get()), "P(\"3\") P(\"x\") P(\"1\")");
    }
    {
        // Different parents: each ends in the other's place.
        DocPtr doc = page("<p>a<b>1</b>c</p><div>d<i>2</i></div>");
        Node* b = textWith(doc.get(), "1")->getParentNode();
        Node* i = textWith(doc.get(), "2")->getParentNode();
        eDom::SwapNode(b, i);
        EXPECT_EQ(body(doc.get()), "P(\"a\" I(\"2\") \"c\") DIV(\"d\" B(\"1\"))");
    }
    {
        // One node, a node without parent, a node inside the other: nothing changes and
        // nothing leaves the page.
        DocPtr doc = page("<div><p>1</p></div>");
        Node* div = doc->getBODYElement()->getFirstChild();
        Node* p = div->getFirstChild();
        std::string before = body(doc.get());
        eDom::SwapNode(p, p);
        // Swapping a node with one inside it would make it its own descendant, so it is refused in
        // both argument orders.
        eDom::SwapNode(div, p);
        eDom::SwapNode(p, div);
        // The loose text has no place to give, so a swap would only take the paragraph out of the
        // page.
        eDom::SwapNode(p, doc->createTextNode(u"loose"));
        eDom::SwapNode(nullptr, p);
        EXPECT_EQ(body(doc.get()), before);
    }
}

TEST(FreeDomElements, IsElementContinuous) {
    struct Case {
        const char* markup;
        bool expected;
    };
    // The walk goes forward over the siblings from the given node. The answer is false only when a
    // matching element turns up after something has ended an earlier run; what stands before the
    // first match or after the last one doesn't matter.
    const Case cases[] = {
        {"<b>1</b> \n <b>2</b>", true},           // white space keeps the run
        {"<b>1</b>x<b>2</b>", false},             // other text ends it
        {"<b>1</b><i>x</i><b>2</b>", false},      // so does another element
        {"<b>1</b><!--c--><b>2</b>", false},      // and any other node
        {"<i>1</i>x<i>2</i>", true},              // no B at all
        {"x<b>1</b><b>2</b>y", true},             // one run in the middle
        {"", true},
    };
    for (const Case& c : cases) {
        DocPtr doc = page(std::string("<p>") + c.markup + "</p>");
        // Null for the empty markup, so the last case also checks a null start.
        Node* first = zyntest::first(doc.get(), EID_P)->getFirstChild();
        EXPECT_EQ(eDom::IsElementContinuous(first, EID_B, nullptr, nullptr), c.expected) << c.markup;
    }
    // With an attribute, only elements with that value (case ignored) count.
    DocPtr doc = page("<p><font color=\"RED\">1</font><font color=\"blue\">2</font>"
                      "<font color=\"red\">3</font></p>");
    Node* first = zyntest::first(doc.get(), EID_P)->getFirstChild();
    // "RED" and "red" both match, but the blue FONT between them ends the run.
    EXPECT_FALSE(eDom::IsElementContinuous(first, EID_FONT, u"color", u"red"));
    // Without an attribute name all three FONTs count and form one run.
    EXPECT_TRUE(eDom::IsElementContinuous(first, EID_FONT, nullptr, nullptr));
    // Starting at the blue FONT leaves only the third one to match. The first is not seen, as the
    // walk never looks back.
    EXPECT_TRUE(eDom::IsElementContinuous(first->getNextSibling(), EID_FONT, u"color", u"red"));
}

// ---- searches by kind -----------------------------------------------------------------------

TEST(FreeDomElements, FindAncestorByIdsStartsAboveAndCanPassTransparentElements) {
    DocPtr doc = page("<table><tr><td><ul><li><span id=\"s\">x</span></li></ul></td></tr></table>");
    Element* span = byId(doc.get(), u"s");
    // The way up from the SPAN passes LI and then UL, well before TABLE, so the nearest match is
    // the one returned.
    EXPECT_EQ(eDom::FindAncestorByIds(span, {EID_UL, EID_TABLE}, false)->getElementID(), EID_UL);
    EXPECT_EQ(eDom::FindAncestorByIds(span, {EID_SPAN}, false), nullptr);  // not itself
    EXPECT_EQ(eDom::FindAncestorByIds(span, {EID_DIV}, false), nullptr);
    EXPECT_EQ(eDom::FindAncestorByIds(nullptr, {EID_UL}, false), nullptr);
    // A detached element has no ancestors to search.
    Element* loose = doc->createDefElement(EID_LI);
    Element* list = doc->createDefElement(EID_UL);
    list->appendChild(loose);
    // The LI does have the UL as its parent, yet the result is null, because the pair was never
    // put into the document.
    EXPECT_EQ(eDom::FindAncestorByIds(loose, {EID_UL}, false), nullptr);
    EXPECT_EQ(eDom::GetParentElement(span)->getElementID(), EID_LI);
    EXPECT_EQ(eDom::GetParentElement(nullptr), nullptr);
}

TEST(FreeDomElements, FindElementsInChildren) {
    DocPtr doc = page("<div id=\"d\"><p>1</p><ul><li>a</li><li>b</li></ul><p>2</p></div>");
    Element* div = byId(doc.get(), u"d");
    std::vector<Element*> found;
    // Despite the name the search goes below the direct children: both LIs sit inside the UL.
    eDom::FindElementsInChildren(found, div, EID_LI);
    EXPECT_EQ(found.size(), 2u);
    // Results are added to what the vector already holds: 2 LIs, then P, UL and P make 5, with the
    // new ones from index 2. Clear the vector first for a fresh search.
    eDom::FindElementsInChildren(found, div, std::vector<int>{EID_P, EID_UL});
    ASSERT_EQ(found.size(), 5u);  // appended, document order
    EXPECT_EQ(found[2]->getElementID(), EID_P);
    EXPECT_EQ(found[3]->getElementID(), EID_UL);
    eDom::FindElementsInChildren(found, nullptr, EID_P);
    EXPECT_EQ(found.size(), 5u);
}

TEST(FreeDomElements, AdjustNumOfChildElementsKeepsTheFirstItems) {
    DocPtr doc = page("<ol id=\"l\"><li>1</li><li>2</li><li>3</li><li>4</li></ol>");
    Element* list = byId(doc.get(), u"l");
    // Surplus items are taken from the end, so 4 cut to 2 keeps "1" and "2". Asking again for the
    // same number changes nothing.
    eDom::AdjustNumOfChildElements(list, EID_LI, 2);
    EXPECT_EQ(zyntest::shape(list), "LI(\"1\") LI(\"2\")");
    eDom::AdjustNumOfChildElements(list, EID_LI, 2);
    EXPECT_EQ(zyntest::shape(list), "LI(\"1\") LI(\"2\")");
    eDom::AdjustNumOfChildElements(list, EID_LI, 0);
    EXPECT_EQ(list->getChildLength(), 0);

    DocPtr empty = page("<ul id=\"l\"></ul>");
    Element* none = byId(empty.get(), u"l");
    // Missing items are added as empty elements, with no text in them.
    eDom::AdjustNumOfChildElements(none, EID_LI, 2);
    EXPECT_EQ(zyntest::shape(none), "LI LI");
    eDom::AdjustNumOfChildElements(nullptr, EID_LI, 2);
    // A negative number counts as 0, so both items go.
    eDom::AdjustNumOfChildElements(none, EID_LI, -3);
    EXPECT_EQ(none->getChildLength(), 0);
}

TEST(FreeDomElements, NestedElementsOfTheKindAreDestroyedOnce) {
    // Items of a nested list are family elements too: destroying must never reach an item
    // that went with its holder.
    DocPtr doc = page("<ul id=\"l\"><li>1<ul><li>1a</li><li>1b</li></ul></li><li>2</li></ul>");
    Element* list = byId(doc.get(), u"l");
    // Nested items count too. In document order the items are 1, 1a, 1b and 2; the first is kept
    // and the other three destroyed, which leaves the inner UL standing empty.
    eDom::AdjustNumOfChildElements(list, EID_LI, 1);
    EXPECT_EQ(zyntest::shape(list), "LI(\"1\" UL)");

    DocPtr again = page("<div id=\"d\"><div><div>x</div></div><p>keep</p></div>");
    Element* div = byId(again.get(), u"d");
    // The outer DIV takes the inner one with it, so an inner pointer collected beforehand would be
    // dead when its turn came. The DIV passed in is the root of the search and stays.
    eDom::DestroyChildrenById(div, EID_DIV);
    EXPECT_EQ(zyntest::shape(div), "P(\"keep\")");
    eDom::DestroyChildrenById(nullptr, EID_DIV);
}

}  // namespace
