// Edits of the DOM-utility base: breaking the tree, splitting text, inserting text, removing
// and replacing elements, moving runs of siblings and inserting at a position.
#include "platform/domutil/DomUtBase.h"

#include "platform/dom/DomTestUtil.h"

#include <gtest/gtest.h>

using namespace zyntest;

namespace {

// A page with one P holding `inner`; the fixture gives its P and a toolbox.
struct Page {
    explicit Page(const char* inner) : doc(parseDoc(std::string("<body><p>") + inner + "</p></body>")),
                                       base(doc.get()), p(first(doc.get(), EID_P)) {}
    DocPtr doc;
    DomUtBase base;
    Element* p;
    std::string body() const { return shape(doc->getBODYElement()); }
};

}  // namespace

TEST(DomUtBaseBreak, PartBeforeTheSplitPointGoesIntoACopyInsertedBefore) {
    Page page("ab<b>cd<i>ef</i>gh</b>ij");
    Element* b = first(page.doc.get(), EID_B);
    Element* copy = page.base.breakTree(b, first(page.doc.get(), EID_I), nullptr, false);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getNextSibling(), b);
    EXPECT_EQ(page.body(), "P(\"ab\" B(\"cd\") B(I(\"ef\") \"gh\") \"ij\")");

    // A split point deep inside: every level is copied, and a level with nothing before the
    // point gets no copy of its own.
    Page deep("ab<b>cd<i>ef</i>gh</b>ij");
    Element* top = deep.p;
    Element* before = deep.base.breakTree(top, textIn(top, u"ef"), nullptr, false);
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(deep.body(), "P(\"ab\" B(\"cd\")) P(B(I(\"ef\") \"gh\") \"ij\")");
}

TEST(DomUtBaseBreak, PartAfterTheEndGoesIntoACopyInsertedAfter) {
    Page page("<b>ab<i>cd</i>ef</b>");
    Element* b = first(page.doc.get(), EID_B);
    Element* copy = page.base.breakTree(b, nullptr, textIn(b, u"cd"), false);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getPreviousSibling(), b);
    EXPECT_EQ(page.body(), "P(B(\"ab\" I(\"cd\")) B(\"ef\"))");

    // Both ends: the element keeps the part between them; the before copy is answered.
    Page both("<b>1<i>2</i>3</b>");
    Element* bb = first(both.doc.get(), EID_B);
    Element* i = first(both.doc.get(), EID_I);
    Element* answered = both.base.breakTree(bb, i, i, false);
    EXPECT_EQ(answered, bb->getPreviousSibling());
    EXPECT_EQ(both.body(), "P(B(\"1\") B(I(\"2\")) B(\"3\"))");
}

TEST(DomUtBaseBreak, AnIdAndAnAnchorNameStayWithTheFirstPartOnly) {
    // Broken at both ends of the I: the copy before takes the identity of each level over,
    // the copy after goes without.
    Page page("<b id=\"b\">1<a name=\"n\" id=\"a\">2<i>3</i>4</a>5</b>");
    Element* b = first(page.doc.get(), EID_B);
    Element* i = first(page.doc.get(), EID_I);
    ASSERT_NE(page.base.breakTree(b, i, i, false), nullptr);
    EXPECT_EQ(u8(page.p->getInnerSource()),
              "<b id=\"b\">1<a name=\"n\" id=\"a\">2</a></b><b><a><i>3</i></a></b><b><a>4</a>5</b>");
    // A NAME on anything but an anchor is no identity: every part keeps it.
    Page form("<span name=\"s\">ab</span>");
    Element* span = first(form.doc.get(), EID_SPAN);
    Text* ab = static_cast<Text*>(span->getFirstChild());
    form.base.splitText(ab, 1, false);
    ASSERT_NE(form.base.breakTree(span, ab->getNextSibling(), nullptr, false), nullptr);
    EXPECT_EQ(u8(form.p->getInnerSource()), "<span name=\"s\">a</span><span name=\"s\">b</span>");
}

TEST(DomUtBaseBreak, NothingIsBrokenWhereAPartWouldBeEmpty) {
    Page page("<b>ab<i>cd</i></b>");
    Element* b = first(page.doc.get(), EID_B);
    std::string before = page.body();
    EXPECT_EQ(page.base.breakTree(b, textIn(b, u"ab"), nullptr, false), nullptr);
    EXPECT_EQ(page.base.breakTree(b, nullptr, textIn(b, u"cd"), false), nullptr);
    EXPECT_EQ(page.body(), before);
    // keepEmpty and the location form make the top copy anyway (an empty paragraph).
    Element* empty = page.base.breakTreeLoc(page.p, textIn(b, u"ab"), nullptr, false);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getElementID(), EID_P);
    EXPECT_FALSE(empty->hasChildNodes());
    EXPECT_EQ(page.body(), "P P(B(\"ab\" I(\"cd\")))");
}

TEST(DomUtBaseBreak, RefusesSplitPointsOutsideTheTop) {
    Page page("<b>ab</b><i>cd</i>");
    Element* b = first(page.doc.get(), EID_B);
    Element* i = first(page.doc.get(), EID_I);
    std::string before = page.body();
    EXPECT_EQ(page.base.breakTree(b, i, nullptr, false), nullptr);
    EXPECT_EQ(page.base.breakTree(b, b, nullptr, false), nullptr);
    EXPECT_EQ(page.base.breakTree(nullptr, i, nullptr, false), nullptr);
    EXPECT_EQ(page.base.breakTree(b, nullptr, nullptr, false), nullptr);
    EXPECT_EQ(page.body(), before);
}

TEST(DomUtBaseText, SplitTextKeepsTheText) {
    Page page("abcdef");
    Text* t = static_cast<Text*>(page.p->getFirstChild());
    Text* head = page.base.splitText(t, 2, true);
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->data(), u"ab");
    EXPECT_EQ(t->data(), u"cdef");
    Text* tail = page.base.splitText(t, 1, false);
    ASSERT_NE(tail, nullptr);
    EXPECT_EQ(t->data(), u"c");
    EXPECT_EQ(tail->data(), u"def");
    EXPECT_EQ(page.body(), "P(\"ab\" \"c\" \"def\")");
    EXPECT_EQ(page.base.getSource(page.p, false, false), CString(u"abcdef"));

    // At an end the new part is empty, so a node always comes back.
    Text* emptyTail = page.base.splitText(tail, 3, false);
    ASSERT_NE(emptyTail, nullptr);
    EXPECT_EQ(emptyTail->getLength(), 0);
    // Out of range and non-text nodes are refused.
    EXPECT_EQ(page.base.splitText(t, 5, false), nullptr);
    EXPECT_EQ(page.base.splitText(t, -1, true), nullptr);
    EXPECT_EQ(page.base.splitText(page.p, 0, true), nullptr);
    EXPECT_EQ(page.base.splitText(nullptr, 0, true), nullptr);
}

TEST(DomUtBaseText, SplitTextNeverCutsAReference) {
    Page page("a&nbsp;b");
    Text* t = static_cast<Text*>(page.p->getFirstChild());
    ASSERT_EQ(t->data(), std::u16string(u"a\x1b\u00a0" u"b"));
    // Offset 2 falls between ESC and its character: the split moves past the reference.
    Text* tail = page.base.splitText(t, 2, false);
    ASSERT_NE(tail, nullptr);
    EXPECT_EQ(t->data(), std::u16string(u"a\x1b\u00a0"));
    EXPECT_EQ(tail->data(), u"b");
    EXPECT_EQ(page.base.getSource(page.p, false, false), CString(u"a&nbsp;b"));
}

TEST(DomUtBaseText, InsertStringCountsAndOverwrites) {
    Page page("hello");
    Text* t = static_cast<Text*>(page.p->getFirstChild());
    EXPECT_EQ(page.base.insertString(t, 5, u" world", true, Text::SPACE_RAW, false), 6);
    EXPECT_EQ(t->data(), u"hello world");
    EXPECT_EQ(page.base.insertString(t, 0, u"J", true, Text::SPACE_RAW, true), 1);
    EXPECT_EQ(t->data(), u"Jello world");
    // Overwriting past the end replaces what there is and appends the rest.
    EXPECT_EQ(page.base.insertString(t, 9, u"DXYZ", true, Text::SPACE_RAW, true), 4);
    EXPECT_EQ(t->data(), u"Jello worDXYZ");
    EXPECT_EQ(page.base.insertString(t, 0, u"", true, Text::SPACE_RAW, false), 0);
    EXPECT_EQ(page.base.insertString(nullptr, 0, u"x", true, Text::SPACE_RAW, false), 0);

    // At an element position the text joins a neighbouring text or becomes a new node.
    Page elem("<img src=a>");
    EXPECT_EQ(elem.base.insertString(elem.p, 1, u"after", true, Text::SPACE_RAW, false), 5);
    EXPECT_EQ(elem.body(), "P(IMG \"after\")");
    EXPECT_EQ(elem.base.insertString(elem.p, 2, u"!", true, Text::SPACE_RAW, false), 1);
    EXPECT_EQ(elem.body(), "P(IMG \"after!\")");
    EXPECT_EQ(elem.base.insertString(first(elem.doc.get(), EID_IMG), 0, u"x", true, 0, false), 0);
}

TEST(DomUtBaseRemove, DeleteOnlySpecifiedNodeKeepsTheChildren) {
    Page page("a<b>b<i>c</i>d</b>e");
    Element* b = first(page.doc.get(), EID_B);
    page.doc->setLayoutCursor(b, 2);
    EXPECT_TRUE(page.base.deleteOnlySpecifiedNode(b, true));
    EXPECT_EQ(page.body(), "P(\"a\" \"b\" I(\"c\") \"d\" \"e\")");
    int offset = 0;
    EXPECT_EQ(page.doc->getLayoutCursor(&offset), page.p);
    EXPECT_EQ(offset, 3);  // the same place: after the I
    EXPECT_FALSE(page.base.deleteOnlySpecifiedNode(nullptr, true));
    EXPECT_FALSE(page.base.deleteOnlySpecifiedNode(page.doc.get(), true));

    // Comments go whole.
    Page comment("x<!-- note -->y");
    EXPECT_TRUE(comment.base.deleteOnlySpecifiedNode(comment.p->getChildNode(1), false));
    EXPECT_EQ(comment.body(), "P(\"x\" \"y\")");
}

TEST(DomUtBaseRemove, DeleteAndRemoveElementsOfAKind) {
    Page page("<b>1<b>2</b>3</b>");
    Element* inner = static_cast<Element*>(first(page.doc.get(), EID_B)->getChildNode(1));
    EXPECT_TRUE(page.base.deleteElement(inner, EID_B, false));
    EXPECT_EQ(page.body(), "P(\"1\" \"2\" \"3\")");
    EXPECT_FALSE(page.base.deleteElement(page.p, EID_B, false));

    // removeElement breaks the element around the node so the rest keeps its formatting.
    Page around("<b>ab<i>cd</i>ef</b>");
    Element* i = first(around.doc.get(), EID_I);
    EXPECT_TRUE(around.base.removeElement(i, EID_B, false, true));
    EXPECT_EQ(around.body(), "P(B(\"ab\") I(\"cd\") B(\"ef\"))");
}

TEST(DomUtBaseReplace, ReplaceTagKeepsChildrenAndAttributes) {
    Page page("<font color=red>x<i>y</i></font>");
    Text* x = textIn(page.p, u"x");
    page.doc->setLayoutCursor(first(page.doc.get(), EID_FONT), 1);
    Element* span = page.base.replaceTag(EID_FONT, EID_SPAN, x, true, true);
    ASSERT_NE(span, nullptr);
    EXPECT_EQ(page.body(), "P(SPAN(\"x\" I(\"y\")))");
    EXPECT_EQ(span->getAttribute(u"COLOR"), u"red");
    EXPECT_EQ(page.doc->getLayoutCursor(), span);
    // No element of the kind around the node, or a kind that cannot hold the children.
    EXPECT_EQ(page.base.replaceTag(EID_TD, EID_TH, x, true, false), nullptr);
    EXPECT_EQ(page.base.replaceTag(EID_SPAN, EID_IMG, x, true, false), nullptr);
    EXPECT_EQ(page.body(), "P(SPAN(\"x\" I(\"y\")))");
}

TEST(DomUtBaseMove, MovesRunsOfSiblings) {
    Page page("1<b>2</b>3<i>4</i>5");
    Element* b = first(page.doc.get(), EID_B);
    Element* i = first(page.doc.get(), EID_I);
    Node* three = b->getNextSibling();
    // Into a parent: "3" and I go to the end of B.
    EXPECT_TRUE(page.base.moveNodeParent(b, three, i, false));
    EXPECT_EQ(page.body(), "P(\"1\" B(\"2\" \"3\" I(\"4\")) \"5\")");
    // Before and after a reference.
    Node* five = b->getNextSibling();
    EXPECT_TRUE(page.base.moveNodeBefore(b, five, nullptr, false));
    EXPECT_EQ(page.body(), "P(\"1\" \"5\" B(\"2\" \"3\" I(\"4\")))");
    EXPECT_TRUE(page.base.moveNodeAfter(b, page.p->getFirstChild(), page.p->getChildNode(1), false));
    EXPECT_EQ(page.body(), "P(B(\"2\" \"3\" I(\"4\")) \"1\" \"5\")");
}

TEST(DomUtBaseMove, RefusesImpossibleMoves) {
    Page page("<b>x</b>y");
    Element* b = first(page.doc.get(), EID_B);
    Element* body = page.doc->getBODYElement();
    std::string before = page.body();
    // Into itself, with a last node that is not a later sibling, and where the content model
    // refuses (a P inside a B) unless forced.
    EXPECT_FALSE(page.base.moveNodeParent(b, page.p, nullptr, false));
    EXPECT_FALSE(page.base.moveNodeParent(b, b->getNextSibling(), b, false));
    Element* p2 = page.base.createElementbyId(EID_P);
    body->appendChild(p2);
    EXPECT_FALSE(page.base.moveNodeParent(b, p2, nullptr, false));
    EXPECT_EQ(page.body(), before + " P");
    EXPECT_TRUE(page.base.moveNodeParent(b, p2, nullptr, true));
    EXPECT_FALSE(page.base.moveNodeParent(nullptr, b, b, true));
    EXPECT_FALSE(page.base.moveNodeBefore(b, nullptr, nullptr, true));
}

TEST(DomUtBaseInsert, WrapsAndPutsUnder) {
    Page page("a<img src=x>b");
    Element* img = first(page.doc.get(), EID_IMG);
    Element* link = page.base.insertParent(img, EID_A, true);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(page.body(), "P(\"a\" A(IMG) \"b\")");
    // A P cannot go inside the A's place with the content check.
    EXPECT_EQ(page.base.insertParent(img, EID_P, true), nullptr);
    EXPECT_EQ(page.body(), "P(\"a\" A(IMG) \"b\")");

    Element* div = page.base.insertUnder(page.p, EID_SPAN);
    ASSERT_NE(div, nullptr);
    EXPECT_EQ(page.body(), "P(SPAN(\"a\" A(IMG) \"b\"))");
    EXPECT_EQ(page.base.insertUnder(img, img), nullptr);
    EXPECT_EQ(page.base.insertParent(nullptr, EID_B, false), nullptr);
}

TEST(DomUtBaseInsert, InsertElementSplitsTextAndBreaksParents) {
    Page page("<b>abcd</b>");
    Text* t = textIn(page.p, u"abcd");
    Element* img = page.base.insertElement(t, 2, 0, EID_IMG, true, true);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(page.body(), "P(B(\"ab\" IMG \"cd\"))");
    int offset = 0;
    EXPECT_EQ(page.doc->getLayoutCursor(&offset), first(page.doc.get(), EID_B));
    EXPECT_EQ(offset, 2);  // right after the image

    // A TABLE may not stand in a B nor in a P: both are broken at the position.
    Element* table = page.base.insertElement(textIn(page.p, u"cd"), 1, 0, EID_TABLE, false, true);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(page.body(), "P(B(\"ab\" IMG \"c\")) TABLE P(B(\"d\"))");

    // Around a range of a text.
    Page range("hello world");
    Element* b = range.base.insertElement(range.p->getFirstChild(), 6, 11, EID_B, false, true);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(range.body(), "P(\"hello \" B(\"world\"))");
}

TEST(DomUtBaseInsert, RemoveChildSpecifiedKeepsTheRunTogether) {
    Page page("1<b>2</b>3");
    Node* one = page.p->getFirstChild();
    Node* holder = page.base.removeChildSpecified(one, one->getNextSibling(), false);
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->getNodeType(), Node::DOCUMENT_FRAGMENT_NODE);
    EXPECT_EQ(shape(holder), "\"1\" B(\"2\")");
    EXPECT_EQ(page.body(), "P(\"3\")");
    // The run goes back in one piece.
    EXPECT_NE(page.base.insertNodeEx(page.p, 1, 0, one, false, true, false), nullptr);
    EXPECT_EQ(page.body(), "P(\"3\" \"1\" B(\"2\"))");
}

TEST(DomUtBaseNull, PrimitivesAnswerNeutrallyWithoutNodes) {
    DomUtBase none(nullptr);
    CString out;
    ZynElementArray list;
    int offset = 7;
    EXPECT_EQ(none.createElementbyId(EID_P), nullptr);
    EXPECT_EQ(none.createTextNodeUt(u"x", false), nullptr);
    EXPECT_EQ(none.getFirstSelection(), nullptr);
    EXPECT_FALSE(none.isSelection(static_cast<Node**>(nullptr), offset));
    EXPECT_EQ(offset, 0);
    EXPECT_EQ(none.getLayoutCursor(), nullptr);
    EXPECT_FALSE(none.setLayoutCursor(nullptr, 0));
    EXPECT_EQ(none.getElementByTagId(list, EID_P, false, nullptr), 0);
    EXPECT_EQ(none.getSource(nullptr, false, false), CString());
    EXPECT_FALSE(none.getSelectedSource(out, false, false));
    EXPECT_EQ(none.insertElement(nullptr, 0, 0, EID_P, true, true), nullptr);
    EXPECT_EQ(none.breakTree(nullptr, nullptr, nullptr, false), nullptr);
    EXPECT_EQ(none.splitText(nullptr, 0, false), nullptr);
    EXPECT_FALSE(none.deleteAllChild(nullptr, false));
    EXPECT_FALSE(none.removeAllChild(nullptr, true, true));
    EXPECT_EQ(none.deleteChildNext(nullptr, true), nullptr);
    EXPECT_EQ(none.removeChildSpecified(nullptr, nullptr, false), nullptr);
    EXPECT_EQ(none.replaceTag(EID_P, EID_DIV, nullptr, true, true), nullptr);
    EXPECT_FALSE(none.replaceElement(nullptr, nullptr));
    EXPECT_EQ(none.searchString(nullptr, 0, u"x", false, false, false, false, true, false, true,
                                nullptr, 0, nullptr),
              nullptr);
    bool replaced = true;
    EXPECT_EQ(none.replaceStringAll(nullptr, 0, replaced, u"x", u"y", false, false, false, nullptr), nullptr);
    EXPECT_FALSE(replaced);
    none.deleteNodes(nullptr);
    EXPECT_EQ(DomUtBaseCore::getNthNode(nullptr, 0, true), nullptr);
    EXPECT_EQ(DomUtBaseCore::getPosFromNode(nullptr), -1);
    EXPECT_EQ(DomUtBaseCore::isTagExist(EID_P, nullptr, true), nullptr);
    EXPECT_FALSE(DomUtBaseCore::insertBeforeUt(nullptr, nullptr, nullptr, true));
    EXPECT_EQ(DomUtBaseCore::getTagString(nullptr, false), CString());
}

TEST(DomUtBaseCopy, CopyToAnotherDocumentAndSubtrees) {
    DocPtr from = parseDoc("<body><div id=d><b>x</b></div></body>");
    DocPtr to = parseDoc("<body></body>");
    DomUtBase base(to.get());
    Element* div = first(from.get(), EID_DIV);
    Node* copy = base.copyNode(div, to.get(), true);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getOwnerDocument(), to.get());
    EXPECT_EQ(copy->getParentNode(), nullptr);
    EXPECT_EQ(shape(copy), "B(\"x\")");
    EXPECT_EQ(static_cast<Element*>(copy)->getAttribute(u"id"), u"d");
    // Into a parent, in the same document.
    Node* again = base.copyNode(copy, false, to->getBODYElement(), nullptr);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(shape(to->getBODYElement()), "DIV");
    base.deleteNodes(copy);

    Element* table = base.createSubTree(EID_TABLE);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(shape(table), "TR(TD)");
    Element* list = base.createSubTree(EID_UL);
    EXPECT_EQ(shape(list), "LI");
    base.deleteNodes(table);
    base.deleteNodes(list);
}
