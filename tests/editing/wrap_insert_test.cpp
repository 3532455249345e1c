// Wrapping the selection in a new element (insertTag2Selection).
#include "platform/dom/NodeCast.h"
#include "platform/windows/Services.h"
#include "wrap_fixture.h"

using namespace wraptest;
using zyndom::idOf;

namespace {

TEST(WrapInsert, FormattingOverTheMiddleOfATextSplitsIt) {
    DocPtr doc = page("<p>abcd</p>");
    ASSERT_TRUE(selectIn(doc.get(), "abcd", 1, 3));
    DomUtil du(doc.get());
    Element* b = du.insertTag2Selection(EID_B, true);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getElementID(), EID_B);
    EXPECT_EQ(body(doc.get()), "P(\"a\" B(\"bc\") \"d\")");
    EXPECT_EQ(selectedText(doc.get()), "bc");
    const Document::Selection* sel = doc->getFirstSelection();
    ASSERT_NE(sel, nullptr);
    EXPECT_TRUE(b == sel->getStartNode() || b->isAncestorOf(sel->getStartNode()));
}

TEST(WrapInsert, AKindAlreadyAroundTheSelectionIsRefused) {
    DocPtr doc = page("<p>x<b>abcd</b>y</p>");
    const std::string before = body(doc.get());
    ASSERT_TRUE(selectIn(doc.get(), "abcd", 1, 3));
    DomUtil du(doc.get());
    EXPECT_EQ(du.insertTag2Selection(EID_B, true), nullptr);
    EXPECT_EQ(body(doc.get()), before);

    // BIG inside BIG is refused only with a given element.
    DocPtr big = page("<p><big>abcd</big></p>");
    ASSERT_TRUE(selectIn(big.get(), "abcd", 1, 3));
    DomUtil bigDu(big.get());
    Element* model = big->createDefElement(EID_BIG);
    EXPECT_EQ(bigDu.insertTag2Selection(model, true), nullptr);
    EXPECT_NE(bigDu.insertTag2Selection(EID_BIG, true), nullptr);
    EXPECT_EQ(body(big.get()), "P(BIG(\"a\" BIG(\"bc\") \"d\"))");
}

TEST(WrapInsert, EachRunAcrossParagraphsGetsItsOwnElement) {
    // The line end between the paragraphs shows nothing and gets no element.
    DocPtr doc = page("<p>abc</p>\n<p>def</p>");
    ASSERT_TRUE(selectAcross(doc.get(), "abc", 1, "def", 2));
    DomUtil du(doc.get());
    EXPECT_NE(du.insertTag2Selection(EID_I, true), nullptr);
    EXPECT_EQ(body(doc.get()), "P(\"a\" I(\"bc\")) \"\n\" P(I(\"de\") \"f\")");
    EXPECT_EQ(selectedText(doc.get()).find("bc"), 0u);
}

TEST(WrapInsert, RunsJoinTheSameElementBeforeThem) {
    // The first run gets a new B; what follows it inside the selection joins that B
    // (an existing B without attributes too) instead of getting one of its own.
    DocPtr doc = page("<p>ab<b>x</b>cd</p>");
    ASSERT_TRUE(selectAcross(doc.get(), "ab", 1, "cd", 1));
    DomUtil du(doc.get());
    Element* b = du.insertTag2Selection(EID_B, true);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(body(doc.get()), "P(\"a\" B(\"b\" B(\"x\") \"c\") \"d\")");
    EXPECT_EQ(selectedText(doc.get()), "bxc");
}

TEST(WrapInsert, ANodeNoElementMayHoldIsSteppedOverAndTheTextKeepsItsOrder) {
    // A run never joins the element before it across a node that element cannot hold (a
    // stray DOCTYPE): it gets an element of its own, and the page reads as before.
    struct Case {
        const char* name;
        const char* markup;
        const char* first;
        int from;
        const char* last;
        int to;
        const char* shape;
    };
    const Case cases[] = {
        {"into an inline element after it", "<p>one<!doctype html><span>two three</span></p>", "one", 0, "two", 3,
         "P(B(\"one\") #dt B(SPAN(\"two\")) SPAN(\" three\"))"},
        {"a text after it", "<p>one<!doctype html>two three</p>", "one", 0, "two", 3,
         "P(B(\"one\") #dt B(\"two\") \" three\")"},
        {"a comment joins as before", "<p>one<!-- c --><span>two three</span></p>", "one", 0, "two", 3,
         "P(B(\"one\" #c SPAN(\"two\")) SPAN(\" three\"))"},
    };
    for (const Case& c : cases) {
        DocPtr doc = page(c.markup);
        const std::u16string text = doc->getBODYElement()->getText();
        ASSERT_TRUE(selectAcross(doc.get(), c.first, c.from, c.last, c.to)) << c.name;
        DomUtil du(doc.get());
        du.insertTag2Selection(EID_B, true);
        EXPECT_EQ(body(doc.get()), c.shape) << c.name;
        EXPECT_EQ(u8(doc->getBODYElement()->getText()), u8(text)) << c.name;
    }
}

TEST(WrapInsert, GivenElementCopiesWrapFurtherRuns) {
    DocPtr doc = page("<p>abc</p><p>def</p>");
    ASSERT_TRUE(selectAcross(doc.get(), "abc", 0, "def", 3));
    DomUtil du(doc.get());
    Element* font = doc->createDefElement(EID_FONT);
    font->setAttribute(u"color", u"red");
    EXPECT_NE(du.insertTag2Selection(font, true), nullptr);
    int fonts = 0;
    for (Node* n = doc.get(); n; n = n->nextInTree(doc.get()))
        if (n->isElement() && static_cast<Element*>(n)->getElementID() == EID_FONT) {
            ++fonts;
            EXPECT_EQ(static_cast<Element*>(n)->getAttribute(u"color"), u"red");
        }
    EXPECT_EQ(fonts, 2);
}

TEST(WrapInsert, ALinkReplacesTheLinksOfTheSelection) {
    DocPtr doc = page("<p>ab<a href=\"old.html\">cd</a>ef</p>");
    ASSERT_TRUE(selectAcross(doc.get(), "ab", 1, "ef", 1));
    DomUtil du(doc.get());
    Element* link = doc->createDefElement(EID_A);
    link->setAttribute(u"href", u"new.html");
    du.insertTag2Selection(link, true);
    const std::string source = zyntest::source(doc->getBODYElement());
    EXPECT_EQ(source.find("old.html"), std::string::npos) << source;
    EXPECT_NE(source.find("new.html"), std::string::npos) << source;
    EXPECT_EQ(u8(doc->getBODYElement()->getText()), "abcdef");
}

TEST(WrapInsert, HeadingOverASelectionRetagsTheWholeParagraph) {
    DocPtr doc = page("<p align=\"center\">ab<b>cd</b>ef</p><p>gh</p>");
    ASSERT_TRUE(selectAcross(doc.get(), "ab", 1, "ef", 1));
    DomUtil du(doc.get());
    du.insertTag2Selection(EID_H2, true);
    EXPECT_EQ(body(doc.get()), "H2(\"ab\" B(\"cd\") \"ef\") P(\"gh\")");
    EXPECT_EQ(zyntest::first(doc.get(), EID_H2)->getAttribute(u"align"), u"center");

    // Within one text the same holds; the selection becomes the heading's content.
    DocPtr one = page("<p>abcd</p>");
    ASSERT_TRUE(selectIn(one.get(), "abcd", 1, 3));
    DomUtil oneDu(one.get());
    Element* h = oneDu.insertTag2Selection(EID_H2, true);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(body(one.get()), "H2(\"abcd\")");
    EXPECT_EQ(selectedText(one.get()), "abcd");
}

TEST(WrapInsert, TheContainedStepMovesSelectionAndCaretToARetaggedParagraph) {
    DocPtr doc = page("<p>abcd</p>");
    Element* p = zyntest::first(doc.get(), EID_P);
    Node* text = p->getFirstChild();
    ASSERT_TRUE(doc->select(p, 0, p, 1, false));
    ASSERT_TRUE(doc->setLayoutCursor(p, 1));
    DomUtil du(doc.get());
    Element* wrapper = doc->createDefElement(EID_H4);
    du.insertToContainedNode(text, &wrapper, text, text, false);
    Element* h = zyntest::first(doc.get(), EID_H4);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(body(doc.get()), "H4(\"abcd\")");
    const Document::Selection* sel = doc->getFirstSelection();
    ASSERT_NE(sel, nullptr);
    EXPECT_EQ(sel->getStartNode(), h);
    EXPECT_EQ(sel->getEndNode(), h);
    EXPECT_EQ(sel->getEndOffset(), 1);
    EXPECT_EQ(doc->getLayoutCursor(), h);
    EXPECT_FALSE(du.insertToContainedNode(text, nullptr, text, text, false));
}

TEST(WrapInsert, ACaretRetagsItsParagraphForABlockOnly) {
    DocPtr doc = page("<p>abcd</p>");
    Text* t = textWith(doc.get(), "abcd");
    ASSERT_TRUE(doc->select(t, 2, t, 2, false));
    DomUtil du(doc.get());
    EXPECT_EQ(du.insertTag2Selection(EID_B, true), nullptr);
    int offset = -1;
    EXPECT_EQ(doc->getLayoutCursor(&offset), t);
    EXPECT_EQ(offset, 2);
    Element* h = du.insertTag2Selection(EID_H3, true);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(body(doc.get()), "H3(\"abcd\")");

    DocPtr none = page("<p>x</p>");
    EXPECT_EQ(DomUtil(none.get()).insertTag2Selection(EID_B, true), nullptr);
    EXPECT_EQ(DomUtil(nullptr).insertTag2Selection(EID_B, true), nullptr);
    EXPECT_EQ(DomUtil(none.get()).insertTag2Selection(static_cast<Element*>(nullptr), true), nullptr);
}

TEST(WrapInsert, ARollOverImageAloneIsRefusedWithABeep) {
    DocPtr doc = page("<p>a<img src=\"x.gif\" name=\"r\">b</p>");
    Element* img = zyntest::first(doc.get(), EID_IMG);
    img->setRollOver(true);
    Node* p = img->getParentNode();
    ASSERT_TRUE(doc->select(p, 1, p, 2, false));
    const std::string before = body(doc.get());
    const int beeps = ZynPlatform::beepCount();
    DomUtil du(doc.get());
    EXPECT_EQ(du.insertTag2Selection(EID_B, true), nullptr);
    EXPECT_EQ(ZynPlatform::beepCount(), beeps + 1);
    EXPECT_EQ(body(doc.get()), before);
}

TEST(WrapInsert, AnEmptyKindTakesThePlaceOfTheSelection) {
    DocPtr doc = page("<p>abcd</p>");
    ASSERT_TRUE(selectIn(doc.get(), "abcd", 1, 3));
    DomUtil du(doc.get());
    Element* img = du.insertTag2Selection(EID_IMG, true);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(body(doc.get()), "P(\"a\" IMG \"d\")");

    // Over the whole content of BODY the image lands in a new paragraph.
    DocPtr whole = page("<p>abcd</p>");
    DomUtil wholeDu(whole.get());
    ASSERT_TRUE(wholeDu.selectAll(true, nullptr));
    Element* placed = wholeDu.insertTag2Selection(EID_IMG, true);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->getParentNode()->getNodeName(), u"P");
    EXPECT_EQ(whole->getBODYElement()->getText(), u"");
}

// "start here" in a paragraph, then depth elements of the kind nested around "end here".
std::string paragraphThenNesting(const std::string& tag, int depth) {
    std::string markup = "<p>start here</p>";
    markup.reserve(size_t(depth) * (2 * tag.size() + 5) + 64);
    for (int i = 0; i < depth; ++i) markup += "<" + tag + ">";
    markup += "<p>end here</p>";
    for (int i = 0; i < depth; ++i) markup += "</" + tag + ">";
    return markup;
}

int countOf(Document* doc, int id) {
    int count = 0;
    for (Node* n = doc->getFirstChild(); n; n = n->nextInTree(doc))
        if (n->isElement() && static_cast<Element*>(n)->getElementID() == id) ++count;
    return count;
}

// A selection from a paragraph before a nesting far deeper than the call stack could follow, to
// a paragraph at its bottom: the ends get their B, the nesting stays as it was, and taking the
// B off again leaves none.
TEST(WrapInsert, BoldAcrossADeepNestingAndOffAgain) {
    constexpr int kDepth = 100000;
    DocPtr doc = page(paragraphThenNesting("div", kDepth));
    ASSERT_EQ(countOf(doc.get(), EID_DIV), kDepth);
    ASSERT_TRUE(selectAcross(doc.get(), "start here", 0, "end here", 3));
    DomUtil du(doc.get());
    EXPECT_NE(du.insertTag2Selection(EID_B, true), nullptr);
    Text* start = textWith(doc.get(), "start here");
    Text* end = textWith(doc.get(), "end");
    ASSERT_TRUE(start && end);
    EXPECT_EQ(idOf(start->getParentNode()), EID_B);
    EXPECT_EQ(u8(end->data()), "end");
    EXPECT_EQ(idOf(end->getParentNode()), EID_B);
    EXPECT_EQ(countOf(doc.get(), EID_B), 2);
    EXPECT_EQ(countOf(doc.get(), EID_DIV), kDepth);

    ASSERT_TRUE(selectAcross(doc.get(), "start here", 0, "end", 3));
    du.deleteTagFromSelection(EID_B, true);
    EXPECT_EQ(countOf(doc.get(), EID_B), 0);
    EXPECT_EQ(countOf(doc.get(), EID_DIV), kDepth);
}

// The same across inline SPANs, each of which holds the end: the B goes around the outer SPAN
// once, its part after the end is broken off once, and the page as it stood before (read for
// the change report, and by undo) comes back.
TEST(WrapInsert, BoldAcrossADeepNestingOfSpans) {
    constexpr int kDepth = 100000;
    DocPtr doc = page(paragraphThenNesting("span", kDepth));
    const std::u16string before = doc->getSource();
    ASSERT_TRUE(selectAcross(doc.get(), "start here", 0, "end here", 3));
    DomUtil du(doc.get());
    EXPECT_NE(du.insertTag2Selection(EID_B, true), nullptr);
    std::u16string looked;
    doc->lookBeforeOpenStep([&] { looked = doc->getSource(); });
    EXPECT_EQ(looked, before);
    doc->closeUndoStep();
    Text* end = textWith(doc.get(), "end");
    Text* rest = textWith(doc.get(), " here");
    ASSERT_TRUE(end && rest);
    EXPECT_EQ(countOf(doc.get(), EID_B), 2);
    EXPECT_EQ(countOf(doc.get(), EID_SPAN), 2 * kDepth);  // the part after the end keeps its SPANs
    Node* outer = end;
    while (outer->getParentNode() && idOf(outer->getParentNode()) != EID_B) outer = outer->getParentNode();
    EXPECT_EQ(idOf(outer), EID_SPAN);
    EXPECT_EQ(idOf(outer->getParentNode()->getNextSibling()), EID_SPAN);
    EXPECT_TRUE(doc->undo());
    EXPECT_EQ(doc->getSource(), before);
}

// A paragraph at the bottom of 2,000 nested DIVs, inside `open` ... `close`: a wrap there gives
// what it gives on a shallow page. The checks that read the ancestors (a B above refuses a B,
// a hidden ancestor leaves the element's content without layout nodes) answer across the
// whole nesting.
TEST(WrapInsert, AWrapAtTheBottomOfADeepNestingReadsEveryAncestor) {
    constexpr int kDepth = 2000;
    const std::string hidden = "<div style=\"display: none\">";
    struct Case {
        const char* name;
        std::string open;
        std::string close;
        const char* paragraph;
        int kind;
        bool given;        // an element the caller made (FONT), not a kind
        const char* shape;  // the deepest DIV's content afterwards (null: no wrapper, as it was)
        int so;            // the selection afterwards, in the wrapper
        int eo;
    };
    const Case cases[] = {
        {"bold", "", "", "<p>one needle two</p>", EID_B, false, "P(\"one \" B(\"needle\") \" two\")", 0, 1},
        {"bold under a B", "<b>", "</b>", "<p>one needle two</p>", EID_B, false, nullptr, 0, 0},
        {"bold under a hidden DIV", hidden, "</div>", "<p>one needle two</p>", EID_B, false,
         "P(\"one \" B(\"needle\") \" two\")", 0, 1},
        {"a given FONT", "", "", "<p>one needle two</p>", EID_FONT, true,
         "P(\"one \" FONT(\"needle\") \" two\")", 0, 1},
        {"a given FONT under a hidden DIV", hidden, "</div>", "<p>one needle two</p>", EID_FONT, true,
         "P(\"one \" FONT(\"needle\") \" two\")", 0, 0},
        {"a heading", "", "", "<p><!--c-->one needle two</p>", EID_H2, false, "H2(#c \"one needle two\")", 1, 2},
        {"a heading under a hidden DIV", hidden, "</div>", "<p><!--c-->one needle two</p>", EID_H2, false,
         "H2(#c \"one needle two\")", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string markup = c.open;
        for (int i = 0; i < kDepth; ++i) markup += "<div>";
        markup += c.paragraph;
        for (int i = 0; i < kDepth; ++i) markup += "</div>";
        markup += c.close;
        DocPtr doc = page(markup);
        Text* text = textWith(doc.get(), "needle");
        ASSERT_NE(text, nullptr);
        Node* deepest = text->getParentNode()->getParentNode();
        ASSERT_EQ(idOf(deepest), EID_DIV);
        const std::string before = zyntest::shape(deepest);
        ASSERT_TRUE(selectIn(doc.get(), "needle", 4, 10));
        DomUtil du(doc.get());
        Element* font = nullptr;
        if (c.given) {
            font = doc->createDefElement(EID_FONT);
            font->setAttribute(u"color", u"red");
        }
        Element* made = c.given ? du.insertTag2Selection(font, true) : du.insertTag2Selection(c.kind, true);
        if (!c.shape) {
            EXPECT_EQ(made, nullptr);
            EXPECT_EQ(zyntest::shape(deepest), before);
            continue;
        }
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(idOf(made), c.kind);
        EXPECT_EQ(zyntest::shape(deepest), c.shape);
        const Document::Selection* sel = doc->getFirstSelection();
        ASSERT_NE(sel, nullptr);
        EXPECT_EQ(sel->getStartNode(), made);
        EXPECT_EQ(sel->getEndNode(), made);
        EXPECT_EQ(sel->getStartOffset(), c.so);
        EXPECT_EQ(sel->getEndOffset(), c.eo);
    }
}

}  // namespace
