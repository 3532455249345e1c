// The formatting commands over the selection: larger and smaller font, modify font, align,
// indent, and the direction of selected cells.
#include "format_fixture.h"

using namespace format_test;

namespace {

class FormatSelection : public FormatTest {
protected:
    // Selects characters [from, to) of the text node that contains `needle`.
    void selectText(std::string_view needle, int from, int to) {
        Text* t = text(needle);
        ASSERT_NE(t, nullptr);
        select(t, from, t, to);
    }
    // The selected text (first selection), for checking what is selected afterwards.
    std::string selectedText() {
        CString out;
        if (!tb->getSelectedSource(out, true, false)) return "<none>";
        return out.toUtf8();
    }
};

TEST_F(FormatSelection, LargerFontWrapsTheMiddleOfAText) {
    load("<p id=p>abcdef</p>");
    selectText("abcdef", 2, 4);
    tb->largerFont();
    EXPECT_EQ(shapeOf(byId(u"p")), "\"ab\" FONT(\"cd\") \"ef\"");
    EXPECT_EQ(attr(static_cast<Element*>(text("cd")->getParentNode()), u"SIZE"), "+1");
    EXPECT_EQ(selectedText(), "cd");

    // Again: the FONT that encloses the selection grows.
    tb->largerFont();
    EXPECT_EQ(shapeOf(byId(u"p")), "\"ab\" FONT(\"cd\") \"ef\"");
    EXPECT_EQ(attr(static_cast<Element*>(text("cd")->getParentNode()), u"SIZE"), "+2");
}

TEST_F(FormatSelection, SmallerFontBreaksTheEnclosingFont) {
    load("<p id=p><font size=\"+2\">abcdef</font></p>");
    selectText("abcdef", 2, 4);
    tb->smallerFont();
    EXPECT_EQ(shapeOf(byId(u"p")), "FONT(\"ab\") FONT(\"cd\") FONT(\"ef\")");
    EXPECT_EQ(attr(static_cast<Element*>(text("cd")->getParentNode()), u"SIZE"), "+1");
    EXPECT_EQ(attr(static_cast<Element*>(text("ab")->getParentNode()), u"SIZE"), "+2");
    EXPECT_EQ(attr(static_cast<Element*>(text("ef")->getParentNode()), u"SIZE"), "+2");
}

TEST_F(FormatSelection, BigAndSmallInsteadOfSizes) {
    load("<p id=p>abcdef</p>");
    tb->fontSizeByBigSmall = true;
    selectText("abcdef", 2, 4);
    tb->largerFont();
    EXPECT_EQ(shapeOf(byId(u"p")), "\"ab\" BIG(\"cd\") \"ef\"");

    // Inside SMALL, larger takes the SMALL away instead of adding a BIG.
    load("<p id=p><small>abcdef</small></p>");
    tb->fontSizeByBigSmall = true;
    selectText("abcdef", 0, 6);
    tb->largerFont();
    EXPECT_EQ(shapeOf(byId(u"p")), "\"abcdef\"");
}

TEST_F(FormatSelection, ModifyFontUsesTheModelsKind) {
    load("<p id=p>abcdef</p>");
    Element* span = tb->createElementbyId(EID_SPAN);
    span->setAttribute(u"CLASS", u"hot");
    selectText("abcdef", 0, 3);
    tb->modifyFont(span, nullptr);
    EXPECT_EQ(shapeOf(byId(u"p")), "SPAN(\"abc\") \"def\"");
    EXPECT_EQ(attr(static_cast<Element*>(text("abc")->getParentNode()), u"CLASS"), "hot");
    tb->deleteNodes(span);

    load("<p id=p>abcdef</p>");
    Element* font = tb->createElementbyId(EID_FONT);
    font->setAttribute(u"COLOR", u"#ff0000");
    selectText("abcdef", 3, 6);
    tb->modifyFont(font, nullptr);
    EXPECT_EQ(shapeOf(byId(u"p")), "\"abc\" FONT(\"def\")");
    EXPECT_EQ(attr(static_cast<Element*>(text("def")->getParentNode()), u"COLOR"), "#ff0000");
    tb->deleteNodes(font);
}

TEST_F(FormatSelection, AlignEveryBlockOfTheSelection) {
    load("<p id=a>one</p><p id=b>two</p><p id=c>three</p>");
    select(text("one"), 1, text("two"), 2);
    Node* found = nullptr;
    // Finding only: the first block, nothing changed.
    tb->chgAlign(DomUtil::ALIGN_RIGHT, false, &found, false, nullptr, 0);
    EXPECT_EQ(found, byId(u"a"));
    EXPECT_FALSE(byId(u"a")->hasAttribute(u"ALIGN"));

    EXPECT_TRUE(tb->chgAlign(DomUtil::ALIGN_RIGHT, false, &found, true, nullptr, 0));
    EXPECT_EQ(attr(byId(u"a"), u"ALIGN"), "right");
    EXPECT_EQ(attr(byId(u"b"), u"ALIGN"), "right");
    EXPECT_FALSE(byId(u"c")->hasAttribute(u"ALIGN"));
    // Over a selection the value is applied, never toggled.
    EXPECT_TRUE(tb->chgAlign(DomUtil::ALIGN_RIGHT, false, &found, true, nullptr, 0));
    EXPECT_EQ(attr(byId(u"a"), u"ALIGN"), "right");
    EXPECT_EQ(attr(byId(u"b"), u"ALIGN"), "right");
}

// Alignment over selections whose ends lie at different depths: the blocks between the ends
// are aligned and none before or after them; clearing takes the nearest carrier above.
TEST_F(FormatSelection, AlignTakesTheBlocksBetweenEndsAtAnyDepth) {
    struct Case {
        const char* name;
        const char* markup;
        const char* from;
        int fromOffset;
        const char* to;
        int toOffset;
        DomUtil::dom_align align;
        bool result;
        const char* aligns;  // ALIGN of the elements with an id, in order
    };
    const Case cases[] = {
        {"end shallower than the start",
         "<blockquote id=o><blockquote id=i><p id=a align=left>one</p><p id=b align=left>two</p></blockquote>"
         "<blockquote id=j><p id=c align=left>three</p><p id=d align=left>four</p></blockquote></blockquote>"
         "<p id=e align=left>five</p>",
         "two", 0, "three", 2, DomUtil::ALIGN_CLEAR_HORIZONTAL, true, "o= i= a=left b= j= c= d=left e=left"},
        {"end deeper than the start",
         "<blockquote id=o><p id=a align=left>one</p></blockquote><blockquote id=x><blockquote id=i>"
         "<p id=b align=left>two</p><p id=c align=left>three</p></blockquote></blockquote>",
         "one", 1, "two", 1, DomUtil::ALIGN_CLEAR_HORIZONTAL, true, "o= a= x= i= b= c=left"},
        {"clearing finds the carrier above both ends", "<div id=o align=center><div id=i><p id=a>one</p><p id=b>two</p></div></div><p id=c align=left>three</p>",
         "one", 0, "two", 3, DomUtil::ALIGN_CLEAR_HORIZONTAL, true, "o= i= a= b= c=left"},
        {"clearing with no carrier", "<div id=o><div id=i><p id=a>one</p></div><p id=b>two</p></div>",
         "one", 0, "two", 3, DomUtil::ALIGN_CLEAR_HORIZONTAL, false, "o= i= a= b="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(c.markup);
        const std::u16string before = doc->getSource();
        select(text(c.from), c.fromOffset, text(c.to), c.toOffset);
        Node* found = nullptr;
        EXPECT_EQ(tb->chgAlign(c.align, false, &found, true, nullptr, 0), c.result);
        std::string aligns;
        for (Node* n = body(); n; n = n->nextInTree(body()))
            if (n->isElement() && static_cast<Element*>(n)->hasAttribute(u"ID"))
                aligns += (aligns.empty() ? "" : " ") + attr(static_cast<Element*>(n), u"ID") + "=" +
                          attr(static_cast<Element*>(n), u"ALIGN");
        EXPECT_EQ(aligns, c.aligns);
        if (!c.result) {
            EXPECT_EQ(doc->getSource(), before);
        }
    }
}

// A selection over a deep nesting where nothing carries an alignment: clearing changes nothing,
// and a value goes to the innermost DIV, which holds both ends.
TEST_F(FormatSelection, AlignOverADeepNesting) {
    std::string markup;
    for (int i = 0; i < 300; ++i) markup += "<div>";
    markup += "<p id=p>deep</p><span>words</span>";
    for (int i = 0; i < 300; ++i) markup += "</div>";
    load(markup);
    const std::u16string before = doc->getSource();
    Node* outer = body()->getFirstChild();
    select(outer, 0, outer, 1);
    Node* found = nullptr;
    EXPECT_FALSE(tb->chgAlign(DomUtil::ALIGN_CLEAR_HORIZONTAL, false, &found, true, nullptr, 0));
    EXPECT_EQ(doc->getSource(), before);

    select(text("deep"), 0, text("words"), 5);
    EXPECT_TRUE(tb->chgAlign(DomUtil::ALIGN_RIGHT, false, &found, true, nullptr, 0));
    EXPECT_FALSE(byId(u"p")->hasAttribute(u"ALIGN"));
    EXPECT_EQ(attr(static_cast<Element*>(byId(u"p")->getParentNode()), u"ALIGN"), "right");
    EXPECT_FALSE(static_cast<Element*>(byId(u"p")->getParentNode()->getParentNode())->hasAttribute(u"ALIGN"));
}

// Larger and smaller from a paragraph before a deep nesting to a paragraph at its bottom: each
// end gets its FONT, whose text is asked once whether the view shows it.
TEST_F(FormatSelection, FontSizeAcrossADeepNesting) {
    constexpr int kDepth = 100000;
    std::string markup = "<p>start here</p>";
    for (int i = 0; i < kDepth; ++i) markup += "<div>";
    markup += "<p>end here</p>";
    for (int i = 0; i < kDepth; ++i) markup += "</div>";
    load(markup);
    select(text("start here"), 0, text("end here"), 3);
    EXPECT_TRUE(tb->largerFont());
    auto* first = static_cast<Element*>(text("start here")->getParentNode());
    auto* last = static_cast<Element*>(text("end")->getParentNode());
    EXPECT_EQ(first->getElementID(), EID_FONT);
    EXPECT_EQ(last->getElementID(), EID_FONT);
    EXPECT_EQ(attr(last, u"SIZE"), "+1");
    EXPECT_TRUE(tb->smallerFont());
    EXPECT_EQ(shapeOf(text("end")->getParentNode()), "\"end\" \" here\"");
}

// Larger and a colour from a paragraph before a nesting of inline SPANs to a paragraph at its
// bottom: every SPAN holds the end, and only the outermost is broken there; the FONT goes
// around it, and the part after the end stays as it was.
TEST_F(FormatSelection, FontSizeAndColourAcrossADeepNestingOfSpans) {
    constexpr int kDepth = 100000;
    std::string markup = "<p>start here</p>";
    for (int i = 0; i < kDepth; ++i) markup += "<span>";
    markup += "<p>end tail</p>";
    for (int i = 0; i < kDepth; ++i) markup += "</span>";
    load(markup);
    // The child of the BODY that holds the node.
    auto topOf = [&](Node* n) {
        while (n->getParentNode() && n->getParentNode() != body()) n = n->getParentNode();
        return static_cast<Element*>(n);
    };
    select(text("start here"), 0, text("end tail"), 3);
    EXPECT_TRUE(tb->largerFont());
    Element* font = topOf(text("end"));
    EXPECT_EQ(font->getElementID(), EID_FONT);
    EXPECT_EQ(attr(font, u"SIZE"), "+1");
    EXPECT_EQ(static_cast<Element*>(font->getFirstChild())->getElementID(), EID_SPAN);
    Element* rest = topOf(text("tail"));
    EXPECT_EQ(rest->getElementID(), EID_SPAN);
    EXPECT_EQ(rest->getPreviousSibling(), font);

    select(text("start here"), 0, text("end"), 3);
    Element* red = doc->createDefElement(EID_FONT);
    red->setAttribute(u"COLOR", u"#ff0000");
    EXPECT_TRUE(tb->modifyFont(red, nullptr));
    doc->deleteNodes(red);
    EXPECT_EQ(topOf(text("end")), font);
    EXPECT_EQ(attr(font, u"COLOR"), "#ff0000");
    EXPECT_EQ(topOf(text("tail")), rest);
    EXPECT_EQ(attr(static_cast<Element*>(text("start here")->getParentNode()), u"COLOR"), "#ff0000");
}

// Outdent from a quotation before a deep nesting to one at its bottom: both quotations go,
// and every DIV between them is asked once for the quotations and items around it.
TEST_F(FormatSelection, OutdentAcrossADeepNesting) {
    constexpr int kDepth = 100000;
    std::string markup = "<blockquote>start here</blockquote>";
    for (int i = 0; i < kDepth; ++i) markup += "<div>";
    markup += "<blockquote>end here</blockquote>";
    for (int i = 0; i < kDepth; ++i) markup += "</div>";
    load(markup);
    select(text("start here"), 0, text("end here"), 3);
    EXPECT_TRUE(tb->chgIndent(false, nullptr, 0));
    int quotes = 0;
    for (Node* n = doc->getFirstChild(); n; n = n->nextInTree(doc.get()))
        if (n->isElement() && static_cast<Element*>(n)->getElementID() == EID_BLOCKQUOTE) ++quotes;
    EXPECT_EQ(quotes, 0);
}

TEST_F(FormatSelection, IndentItemsOfTheSelection) {
    load("<ul id=l><li>a</li><li>b</li><li>c</li></ul>");
    select(text("b"), 0, text("c"), 1);
    EXPECT_TRUE(tb->chgIndent(true, nullptr, 0));
    EXPECT_EQ(shapeOf(byId(u"l")), "LI(\"a\" UL(LI(\"b\") LI(\"c\")))");

    select(text("b"), 0, text("c"), 1);
    EXPECT_TRUE(tb->chgIndent(false, nullptr, 0));
    EXPECT_EQ(shapeOf(byId(u"l")), "LI(\"a\") LI(\"b\") LI(\"c\")");
}

TEST_F(FormatSelection, DirectionOfSelectedCells) {
    load("<table><tr><td id=a>x</td><td id=b dir=ltr>y</td></tr></table>");
    Node* row = byId(u"a")->getParentNode();
    select(row, 0, row, 1);
    select(row, 1, row, 2, true);
    ASSERT_EQ(doc->getNumOfSelections(), 2);
    EXPECT_TRUE(tb->setDirAttrToMultiSelectedCells(u"rtl"));
    EXPECT_EQ(attr(byId(u"a"), u"DIR"), "rtl");
    EXPECT_EQ(attr(byId(u"b"), u"DIR"), "rtl");
    EXPECT_TRUE(tb->canSetDirAttrToMultiSelectedCells(u"RTL"));
    EXPECT_TRUE(tb->setDirAttrToMultiSelectedCells(u""));
    EXPECT_FALSE(byId(u"a")->hasAttribute(u"DIR"));
    EXPECT_FALSE(byId(u"b")->hasAttribute(u"DIR"));
}

}  // namespace
