// Collectors and small tree edits of the toolbox.
#include "editing/DomUtil.h"

#include "platform/css/CCSSDataManager.h"
#include "platform/dom/DomTestUtil.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/scriptdata/CZynScrSlideShowData.h"

#include <gtest/gtest.h>

using namespace zyntest;

namespace {

// Runs the toolbox's collectors and tree edits on small parsed pages and compares either the ids
// collected or the resulting tree written as a string. Edits change the document in place, so
// later expectations in a test build on the calls before them. Collectors refill one list that the
// test reuses, and a null root makes them search the whole page.
DocPtr page(const std::string& body) {
    return parseDoc("<html><head><title>t</title></head><body>" + body + "</body></html>");
}

// The string gives tag names with children in parentheses and texts in quotes, but no attributes:
// two A elements that differ only in HREF look the same here.
std::string body(Document* doc) { return shape(doc->getBODYElement()); }

Element* byId(Document* doc, const char16_t* id) { return doc->getElementByID(id); }

// An element without an id gives an empty string and a null entry gives <null>, so the two stay
// distinct in a failure message.
std::vector<std::u16string> idsOf(const ZynElementArray& list) {
    std::vector<std::u16string> out;
    for (Element* e : list) out.push_back(e ? e->getAttribute(u"id") : u"<null>");
    return out;
}

// Counts the deletions that go through the virtual deleteNodes.
class CountingToolbox : public DomUtil {
public:
    using DomUtil::DomUtil;
    // Counts first and then does the real deletion, so the tree still changes. The method is
    // const, which is why the counter is mutable.
    void deleteNodes(Node* node) const override {
        ++deleted;
        DomUtil::deleteNodes(node);
    }
    mutable int deleted = 0;
};

}  // namespace

TEST(DomUtilEdits, DeleteEmptyLinkTakesOneLinkPerCall) {
    DocPtr doc = page(
        "<p><a href=\"1\"></a>a<a name=\"keep\"></a>b<a href=\"2\">t</a>c"
        "<a href=\"3\" onmouseover=\"x()\" onmouseout=\"y()\"></a></p><a href=\"4\"></a>");
    CountingToolbox toolbox(doc.get());
    Node* bodyElement = doc->getBODYElement();
    // The first call takes link 1 inside the P, the second takes link 4 after it, and the third
    // finds nothing left to take.
    EXPECT_TRUE(toolbox.deleteEmptyLink(bodyElement));
    EXPECT_EQ(body(doc.get()), "P(\"a\" A \"b\" A(\"t\") \"c\" A) A");
    EXPECT_TRUE(toolbox.deleteEmptyLink(bodyElement));
    EXPECT_FALSE(toolbox.deleteEmptyLink(bodyElement));
    // The named link, the link with content and the roll-over stay.
    EXPECT_EQ(body(doc.get()), "P(\"a\" A \"b\" A(\"t\") \"c\" A)");
    // Two deletions for three calls: the call that returned false deleted nothing, and both
    // removals went through the virtual method.
    EXPECT_EQ(toolbox.deleted, 2);
    EXPECT_FALSE(toolbox.deleteEmptyLink(nullptr));
}

TEST(DomUtilEdits, RemoveEmptyAttributeElementUnwrapsUpToBody) {
    DocPtr doc = page("<a href=\"x\"><font><b><font>text</font></b></font></a>");
    DomUtil toolbox(doc.get());
    // Going up from the text, the inner FONT goes, B stays although it has no attributes, the
    // outer FONT goes, and A stays because of its HREF.
    EXPECT_TRUE(toolbox.removeEmptyAttributeElement(textIn(doc.get(), u"text")));
    EXPECT_EQ(body(doc.get()), "A(B(\"text\"))");
    EXPECT_FALSE(toolbox.removeEmptyAttributeElement(textIn(doc.get(), u"text")));

    // An A without attributes goes too; the walk ends at BODY.
    DocPtr bare = page("<a><font color=\"red\">in</font></a>");
    // Here the FONT keeps its place because it has a color, and the walk still goes past it to the
    // bare A.
    EXPECT_TRUE(DomUtil(bare.get()).removeEmptyAttributeElement(textIn(bare.get(), u"in")));
    EXPECT_EQ(body(bare.get()), "FONT(\"in\")");
    EXPECT_FALSE(DomUtil(bare.get()).removeEmptyAttributeElement(nullptr));
}

TEST(DomUtilEdits, CopyAdvancedAttributeCopiesOnlyNonEmptyValues) {
    DocPtr doc = page(
        "<p id=\"from\" class=\"c\" onclick=\"\" onmouseover=\"over()\" ondblclick=\"dbl()\" title=\"t\">a</p>"
        "<p id=\"to\" onclick=\"keep()\" class=\"old\">b</p>");
    DomUtil toolbox(doc.get());
    Element* from = byId(doc.get(), u"from");
    Element* to = byId(doc.get(), u"to");
    // The empty onclick of the source must not wipe out keep() on the target, while the filled
    // class replaces the old one.
    toolbox.copyAdvancedAttribute(from, to);
    EXPECT_EQ(to->getAttribute(u"onclick"), u"keep()");
    EXPECT_EQ(to->getAttribute(u"class"), u"c");
    // The id is copied too, so a lookup of "to" would now fail; the test therefore keeps the
    // pointers it fetched before the copy.
    EXPECT_EQ(to->getAttribute(u"id"), u"from");
    EXPECT_EQ(to->getAttribute(u"onmouseover"), u"over()");
    EXPECT_EQ(to->getAttribute(u"ondblclick"), u"dbl()");
    EXPECT_FALSE(to->hasAttribute(u"title"));
    // Nothing is compared after these two calls; they only have to return when either side is
    // null.
    toolbox.copyAdvancedAttribute(nullptr, to);
    toolbox.copyAdvancedAttribute(from, nullptr);
}

TEST(DomUtilEdits, SetIndentationPutsTextBetweenElements) {
    DocPtr doc = page("<div><p id=\"a\">1</p><p id=\"b\">2</p>tail</div>");
    DomUtil toolbox(doc.get());
    EXPECT_TRUE(toolbox.setIndentation(byId(doc.get(), u"a"), u"  "));
    // Before: first child of an element with a start tag; after: the next sibling is an
    // element.
    EXPECT_EQ(body(doc.get()), "DIV(\"  \" P(\"1\") \"  \" P(\"2\") \"tail\")");
    EXPECT_TRUE(toolbox.setIndentation(byId(doc.get(), u"b"), u"\n"));
    // Before it stands a text, after it a text: nothing is added.
    EXPECT_EQ(body(doc.get()), "DIV(\"  \" P(\"1\") \"  \" P(\"2\") \"tail\")");
    EXPECT_FALSE(toolbox.setIndentation(nullptr, u" "));
}

TEST(DomUtilEdits, AdvancedAttrElementsOfASubtreeOrTheWholePage) {
    DocPtr doc = page(
        "<div id=\"d\" onClick=\"a()\"><p id=\"p\">x<b id=\"b\" ONMOUSEOVER=\"b()\" onload=\"c()\">y</b></p></div>"
        "<img id=\"i\" onerror=\"e()\">");
    doc->getBODYElement()->setAttribute(u"onload", u"init()");
    DomUtil toolbox(doc.get());
    ZynElementArray list;
    // A leftover entry shows that the collector empties the list first: otherwise the null would
    // still be at index 0.
    list.Add(nullptr);
    EXPECT_EQ(toolbox.getAdvancedAttrElement(list, nullptr), 4);
    EXPECT_EQ(list[0], doc->getBODYElement());
    // BODY comes first and has no id, hence the empty string. Handler names match in any letter
    // case.
    EXPECT_EQ(idsOf(list), (std::vector<std::u16string>{u"", u"d", u"b", u"i"}));
    // The P has no handler of its own, and b counts once although it has two.
    EXPECT_EQ(toolbox.getAdvancedAttrElement(list, byId(doc.get(), u"p")), 1);
    EXPECT_EQ(list[0], byId(doc.get(), u"b"));
    // The text lies inside b, but elements above the root are not collected.
    EXPECT_EQ(toolbox.getAdvancedAttrElement(list, textIn(doc.get(), u"y")), 0);
}

TEST(DomUtilEdits, HiddenInputsUnderAnElement) {
    DocPtr doc = page(
        "<form id=\"f\"><input id=\"h1\" type=\"hidden\"><input id=\"t\" type=\"text\">"
        "<input id=\"h2\" type=\"Hidden\"></form><input id=\"h3\" type=\"hidden\">");
    DomUtil toolbox(doc.get());
    ZynElementArray list;
    // "Hidden" matches in spite of its capital, and h3 is left out because it stands after the
    // form.
    EXPECT_EQ(toolbox.getHiddenInput(list, byId(doc.get(), u"f")), 2);
    EXPECT_EQ(idsOf(list), (std::vector<std::u16string>{u"h1", u"h2"}));
    EXPECT_EQ(toolbox.getHiddenInput(list, nullptr), 3);
}

TEST(DomUtilEdits, SlideShowDivsOfASubtreeIncludeTheDivItself) {
    DocPtr doc = page(
        "<div id=\"L1\" style=\"position:absolute\"><div id=\"L2\" style=\"position:absolute\"></div>"
        "<div id=\"L3\" style=\"position:absolute\"></div></div>"
        "<script>zynSlideShow('L1', 1000, 'a.jpg'); zynSlideShow('L2', 1000, 'b.jpg');</script>");
    CCSSDataManager css(doc.get(), u"/site/a.html");
    DomUtil toolbox(doc.get(), &css);
    ZynElementArray list;
    // L3 is positioned like the others, but no script call names it.
    EXPECT_EQ(toolbox.getSlideShowDiv(list, nullptr), 2);
    EXPECT_EQ(idsOf(list), (std::vector<std::u16string>{u"L1", u"L2"}));
    // Deleting L1 itself must find L1, or its script would stay behind.
    EXPECT_EQ(toolbox.getSlideShowDiv(list, byId(doc.get(), u"L1")), 2);
    EXPECT_EQ(toolbox.getSlideShowDiv(list, byId(doc.get(), u"L3")), 0);
    // Without a CSS manager no DIV counts as positioned, so the same page gives 0.
    EXPECT_EQ(DomUtil(doc.get()).getSlideShowDiv(list, nullptr), 0);
}

TEST(DomUtilEdits, DeleteLogicalElementsUnwrapsTheKindsAsked) {
    DocPtr doc = page("<b id=\"root\">a<i>b<b>c</b></i><u>d</u></b>");
    DomUtil toolbox(doc.get());
    const int ids[] = {EID_B};
    // With false the root stays although it is a B itself; the inner B is unwrapped and its text
    // moves up into the I. The last argument is the length of the id array.
    toolbox.deleteLogicalElements(byId(doc.get(), u"root"), false, ids, 1);
    EXPECT_EQ(body(doc.get()), "B(\"a\" I(\"b\" \"c\") U(\"d\"))");
    // With true the root is unwrapped as well, so its children end up directly in BODY.
    toolbox.deleteLogicalElements(byId(doc.get(), u"root"), true, ids, 1);
    EXPECT_EQ(body(doc.get()), "\"a\" I(\"b\" \"c\") U(\"d\")");
    toolbox.deleteLogicalElements(nullptr, true, ids, 1);
}

TEST(DomUtilEdits, CreateSubTreeParsesIntoANewFragment) {
    DocPtr doc = page("x");
    DomUtil toolbox(doc.get());
    std::u16string html = u"<p>one</p><b>two</b>";
    DocumentFragment* fragment = toolbox.createSubTree(html.c_str(), unsigned(html.size()));
    ASSERT_NE(fragment, nullptr);
    EXPECT_EQ(fragment->getParentNode(), nullptr);
    EXPECT_EQ(shape(fragment), "P(\"one\") B(\"two\")");
    EXPECT_EQ(body(doc.get()), "\"x\"");
    // The fragment hangs in no tree, so the test deletes it itself; the table below is handled the
    // same way.
    doc->deleteNodes(fragment);
    EXPECT_EQ(DomUtil(nullptr).createSubTree(html.c_str(), unsigned(html.size())), nullptr);

    Element* table = toolbox.createSubTree(EID_TABLE);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->getElementID(), EID_TABLE);
    // The overload that takes an element id returns a table that already has children, not a bare
    // element.
    EXPECT_TRUE(table->hasChildNodes());
    doc->deleteNodes(table);
}
