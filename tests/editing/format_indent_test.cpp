// Indent and outdent: paragraphs and quotations, nested list items, the caret command.
#include "format_fixture.h"

using namespace format_test;

namespace {

class Indent : public FormatTest {};

TEST_F(Indent, ParagraphBecomesAQuotationAndBack) {
    load("<p id=p class=note>text</p>");
    EXPECT_TRUE(tb->addIndentLocal(text("text"), false, nullptr));
    EXPECT_EQ(bodyShape(), "P(\"text\")");  // only asked
    EXPECT_TRUE(tb->addIndentLocal(text("text"), true, nullptr));
    EXPECT_EQ(bodyShape(), "BLOCKQUOTE(\"text\")");
    EXPECT_EQ(attr(byId(u"p"), u"CLASS"), "note");  // its attributes go along

    // Outdenting the only quotation under BODY gives the paragraph back.
    EXPECT_TRUE(tb->removeIndentLocal(text("text"), false, nullptr));
    EXPECT_TRUE(tb->removeIndentLocal(text("text"), true, nullptr));
    EXPECT_EQ(bodyShape(), "P(\"text\")");
    EXPECT_EQ(attr(byId(u"p"), u"CLASS"), "note");
    EXPECT_FALSE(tb->removeIndentLocal(text("text"), true, nullptr));
}

TEST_F(Indent, QuotationIsQuotedAgainAndOutdentedOneLevelAtATime) {
    load("<blockquote id=q>text</blockquote>");
    EXPECT_TRUE(tb->addIndentLocal(text("text"), true, nullptr));
    EXPECT_EQ(bodyShape(), "BLOCKQUOTE(BLOCKQUOTE(\"text\"))");
    EXPECT_TRUE(tb->removeIndentLocal(text("text"), true, nullptr));
    EXPECT_EQ(bodyShape(), "BLOCKQUOTE(\"text\")");
}

TEST_F(Indent, ParagraphInsideOneQuotationUnderBody) {
    // A P cannot hold the paragraph: the quotation is taken out and the paragraph stays.
    load("<blockquote><p id=p>text</p></blockquote>");
    EXPECT_TRUE(tb->removeIndentLocal(text("text"), true, nullptr));
    EXPECT_EQ(bodyShape(), "P(\"text\")");
    // Inside two quotations the inner one goes.
    load("<blockquote id=outer><blockquote><p>text</p></blockquote></blockquote>");
    EXPECT_TRUE(tb->removeIndentLocal(text("text"), true, nullptr));
    EXPECT_EQ(bodyShape(), "BLOCKQUOTE(P(\"text\"))");
    EXPECT_NE(byId(u"outer"), nullptr);
}

TEST_F(Indent, QuotationBesideTextInACellBecomesAParagraph) {
    load("<table><tr><td id=td>before<blockquote>quoted</blockquote>after</td></tr></table>");
    EXPECT_TRUE(tb->removeIndentLocal(text("quoted"), true, nullptr));
    EXPECT_EQ(shapeOf(byId(u"td")), "\"before\" P(\"quoted\") \"after\"");

    load("<table><tr><td id=td><blockquote>quoted</blockquote></td></tr></table>");
    EXPECT_TRUE(tb->removeIndentLocal(text("quoted"), true, nullptr));
    EXPECT_EQ(shapeOf(byId(u"td")), "\"quoted\"");
}

TEST_F(Indent, ListItemNestsUnderThePreviousItem) {
    load("<ol id=l><li id=a>a</li><li id=b>b</li><li id=c>c</li></ol>");
    EXPECT_FALSE(tb->addIndentLocal(text("a"), true, nullptr));  // no item before it
    EXPECT_TRUE(tb->addIndentLocal(text("b"), true, nullptr));
    EXPECT_EQ(shapeOf(byId(u"l")), "LI(\"a\" OL(LI(\"b\"))) LI(\"c\")");
    // The next one joins the same nested list.
    EXPECT_TRUE(tb->addIndentLocal(text("c"), true, nullptr));
    EXPECT_EQ(shapeOf(byId(u"l")), "LI(\"a\" OL(LI(\"b\") LI(\"c\")))");
}

TEST_F(Indent, NestedItemMovesOutAndLaterItemsStayNestedUnderIt) {
    load("<ul id=l><li id=o>o<ul><li id=a>a</li><li id=b>b</li><li id=c>c</li></ul></li>"
         "<li id=z>z</li></ul>");
    EXPECT_TRUE(tb->removeIndentLocal(text("b"), false, nullptr));
    EXPECT_TRUE(tb->removeIndentLocal(text("b"), true, nullptr));
    EXPECT_EQ(shapeOf(byId(u"l")),
              "LI(\"o\" UL(LI(\"a\"))) LI(\"b\" UL(LI(\"c\"))) LI(\"z\")");

    // A run: a to b move out together; c stays nested under b; the emptied list goes.
    load("<ul id=l><li id=o>o<ul><li id=a>a</li><li id=b>b</li><li id=c>c</li></ul></li></ul>");
    EXPECT_TRUE(tb->removeIndentLocal(text("a"), true, byId(u"b")));
    EXPECT_EQ(shapeOf(byId(u"l")), "LI(\"o\") LI(\"a\") LI(\"b\" UL(LI(\"c\")))");

    // A top-level item has nowhere to go.
    load("<ul id=l><li>a</li></ul>");
    EXPECT_FALSE(tb->removeIndentLocal(text("a"), true, nullptr));
}

TEST_F(Indent, AnItemGoesIntoTheLastListOfThePreviousOneOnlyWhenNothingShownFollowsIt) {
    // Text after the previous item's list would read before the item moved into that list:
    // a new list at the end of the previous item takes it. Blanks after the list do not count.
    load("<ul id=l><li>a<ul><li>x</li></ul>tail</li><li>b</li></ul>");
    EXPECT_TRUE(tb->addIndentLocal(text("b"), true, nullptr));
    EXPECT_EQ(shapeOf(byId(u"l")), "LI(\"a\" UL(LI(\"x\")) \"tail\" UL(LI(\"b\")))");
    load("<ul id=l><li>a<ul><li>x</li></ul> </li><li>b</li></ul>");
    EXPECT_TRUE(tb->addIndentLocal(text("b"), true, nullptr));
    EXPECT_EQ(shapeOf(byId(u"l")), "LI(\"a\" UL(LI(\"x\") LI(\"b\")) \" \")");
}

TEST_F(Indent, AnItemAfterTextBetweenItemsStays) {
    // Nesting puts the item at the end of the previous one: text a broken list holds between
    // them would read after it, so the item stays; blanks and comments do not count.
    load("<ul id=l><li>a</li> stray <li>b</li></ul>");
    EXPECT_FALSE(tb->addIndentLocal(text("b"), false, nullptr));
    EXPECT_FALSE(tb->addIndentLocal(text("b"), true, nullptr));
    EXPECT_EQ(shapeOf(byId(u"l")), "LI(\"a\") \" stray \" LI(\"b\")");
    load("<ul id=l><li>a</li> <!-- c --> <li>b</li></ul>");
    EXPECT_TRUE(tb->addIndentLocal(text("b"), true, nullptr));
    EXPECT_EQ(shapeOf(byId(u"l")), "LI(\"a\" UL(LI(\"b\"))) \" \" #c \" \"");
}

TEST_F(Indent, AnItemWhoseMoveWouldReorderThePageStays) {
    // A nested item moves out after the item that holds it only when what follows it there
    // goes along (later items of its list, what follows that list in the outer item).
    struct Case {
        const char* name;
        const char* markup;
        const char16_t* holder;  // an element the item "x" is put into first (as a broken page has it)
        bool moves;
        const char* shape;       // of the outer list afterwards
    };
    const Case cases[] = {
        {"an item held by a link", "<ul id=l><li>o<a id=h>tail</a></li></ul>", u"h", false,
         "LI(\"o\" A(LI(\"x\") \"tail\"))"},
        {"a list inside a block with text after it", "<ul id=l><li>o<div><ul><li>x</li></ul>after</div></li></ul>",
         nullptr, false, "LI(\"o\" DIV(UL(LI(\"x\")) \"after\"))"},
        {"a list inside a block with blanks after it", "<ul id=l><li>o<div><ul><li>x</li></ul> </div></li></ul>",
         nullptr, true, "LI(\"o\" DIV(\" \")) LI(\"x\")"},
        {"a list holding more than items", "<ul id=l><li>o<ul><li>x</li><span>s</span><li>y</li></ul></li></ul>",
         nullptr, false, "LI(\"o\" UL(LI(\"x\") SPAN(\"s\") LI(\"y\")))"},
        {"a list right in the item, text after it", "<ul id=l><li>o<ul><li>x</li></ul>tail</li></ul>", nullptr, true,
         "LI(\"o\") LI(\"x\") LI(\"tail\")"},
    };
    for (const Case& c : cases) {
        load(c.markup);
        if (c.holder) {
            Element* item = tb->createElementbyId(EID_LI);
            item->appendChild(doc->createTextNode(u"x"));
            byId(c.holder)->insertBefore(item, byId(c.holder)->getFirstChild());
        }
        EXPECT_EQ(tb->removeIndentLocal(text("x"), false, nullptr), c.moves) << c.name;
        EXPECT_EQ(tb->removeIndentLocal(text("x"), true, nullptr), c.moves) << c.name;
        EXPECT_EQ(shapeOf(byId(u"l")), c.shape) << c.name;
    }
}

TEST_F(Indent, LooseContentIsWrapped) {
    load("<body>loose</body>");
    EXPECT_TRUE(tb->addIndentLocal(text("loose"), true, nullptr));
    EXPECT_EQ(bodyShape(), "BLOCKQUOTE(\"loose\")");
    EXPECT_TRUE(tb->removeIndentLocal(text("loose"), true, nullptr));
    EXPECT_EQ(bodyShape(), "P(\"loose\")");
}

TEST_F(Indent, RefusedNodes) {
    load("<p id=p>x<!--c--><script>var a;</script></p>");
    Node* comment = byId(u"p")->getChildNode(1);
    EXPECT_FALSE(tb->addIndentLocal(comment, true, nullptr));
    EXPECT_FALSE(tb->addIndentLocal(byId(u"p")->getLastChild(), true, nullptr));
    EXPECT_FALSE(tb->addIndentLocal(nullptr, true, nullptr));
    EXPECT_FALSE(tb->removeIndentLocal(nullptr, true, nullptr));
    Text* empty = doc->createTextNode(u"");
    byId(u"p")->appendChild(empty);
    EXPECT_FALSE(tb->addIndentLocal(empty, true, nullptr));
    EXPECT_FALSE(tb->removeIndentLocal(empty, true, nullptr));
    EXPECT_EQ(bodyShape(), "P(\"x\" #c SCRIPT(#cd) \"\")");
}

TEST_F(Indent, CaretCommand) {
    load("<p id=p>text</p>");
    EXPECT_TRUE(tb->chgIndent(true, text("text"), 2));
    EXPECT_EQ(bodyShape(), "BLOCKQUOTE(\"text\")");
    EXPECT_TRUE(tb->chgIndent(false, text("text"), 0));
    EXPECT_EQ(bodyShape(), "P(\"text\")");
    EXPECT_FALSE(tb->chgIndent(true, text("text"), -1));
}

}  // namespace
