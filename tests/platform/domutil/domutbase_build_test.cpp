// Copies, formatting chains, HEAD merging and the tidying members of the DOM-utility base.
#include "platform/domutil/DomUtBase.h"

#include "platform/dom/DomTestUtil.h"

#include <gtest/gtest.h>

using namespace zyntest;

TEST(DomUtBaseBuild, PartialCopiesAndFormattingChains) {
    DocPtr doc = parseDoc("<body><p><font color=red><b>abcdef</b></font>x</p></body>");
    DomUtBase base(doc.get());
    Text* t = textIn(doc.get(), u"abcdef");
    Node* part = base.copyElementSelection(t, 1, 4);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(static_cast<Text*>(part)->data(), u"bcd");
    EXPECT_EQ(t->data(), u"abcdef");
    EXPECT_EQ(base.copyElementSelection(t, 3, 3), nullptr);
    Element* p = first(doc.get(), EID_P);
    Node* kids = base.copyElementSelection(p, 1, 2);
    EXPECT_EQ(shape(kids), "\"x\"");

    // The formatting above a node, rebuilt around another node.
    Element* holder = doc->createElement(u"UNKOWN");
    Node* chain = base.addTextAttributeNode(t, holder);
    ASSERT_NE(chain, holder);
    EXPECT_EQ(static_cast<Element*>(chain)->getElementID(), EID_FONT);
    EXPECT_EQ(static_cast<Element*>(chain)->getAttribute(u"color"), u"red");
    EXPECT_EQ(shape(chain), "B(UNKOWN)");
    EXPECT_EQ(base.addTextAttributeNode(textIn(doc.get(), u"x"), part), part);

    // Leaving B at a caret: the formatting inside the B (I, U) is rebuilt around an empty text
    // for the caret; what stands outside the B still applies and is not copied.
    DocPtr nested = parseDoc("<body><p><font><b><i><u>abc</u></i></b></font></p></body>");
    DomUtBase nestedBase(nested.get());
    Node* cursor = nullptr;
    int offset = -1;
    Node* rest = nestedBase.createRemoveTextInsertedTree(textIn(nested.get(), u"abc"), EID_B, cursor,
                                                         offset, true);
    ASSERT_NE(rest, nullptr);
    ASSERT_TRUE(rest->isElement());
    EXPECT_EQ(static_cast<Element*>(rest)->getElementID(), EID_I);
    EXPECT_EQ(shape(rest), "U(\"\")");
    ASSERT_NE(cursor, nullptr);
    EXPECT_TRUE(cursor->isText());
    EXPECT_EQ(offset, 0);
    // Without formatting inside the kind the chain is the empty text alone.
    Node* alone = base.createRemoveTextInsertedTree(t, EID_B, cursor, offset, true);
    ASSERT_NE(alone, nullptr);
    EXPECT_TRUE(alone->isText());
    EXPECT_EQ(cursor, alone);
}

TEST(DomUtBaseBuild, CopyNodeTreeEndsTheKindAtThePosition) {
    DocPtr doc = parseDoc("<body><p><b>abcdef</b></p></body>");
    DomUtBase base(doc.get());
    Text* t = textIn(doc.get(), u"abcdef");
    Element* b = first(doc.get(), EID_B);
    // Already at the end: the element itself, nothing changes.
    EXPECT_EQ(base.copyNodeTree(t, 6, 6, EID_B, true, true, false, nullptr), b);
    EXPECT_EQ(base.copyNodeTree(t, 2, 2, EID_B, false, true, false, nullptr), nullptr);
    // In the middle with `create`: the element is broken so that it ends there.
    EXPECT_EQ(base.copyNodeTree(t, 2, 2, EID_B, true, true, false, nullptr), b);
    EXPECT_EQ(shape(first(doc.get(), EID_P)), "B(\"ab\") B(\"cdef\")");
}

TEST(DomUtBaseBuild, PlacesForWrappers) {
    DocPtr doc = parseDoc("<body><p>a<b>b</b></p><ul><li>i</li></ul></body>");
    DomUtBase base(doc.get());
    Text* b = textIn(doc.get(), u"b");
    Element* p = first(doc.get(), EID_P);
    EXPECT_EQ(base.getCanContainNode(b, EID_I, false, true), b);
    EXPECT_EQ(base.getCanContainNode(b, EID_BLOCKQUOTE, false, false), p);
    EXPECT_EQ(base.getCanContainNode(b, EID_BLOCKQUOTE, true, false), p);  // the block itself may go
    EXPECT_EQ(base.getCanContainNode(b, EID_HTML, true, false), nullptr);   // but no further
    EXPECT_EQ(base.getCanContainNode(textIn(doc.get(), u"i"), EID_TD, false, false), nullptr);

    Element* quote = base.createElementbyId(EID_BLOCKQUOTE);
    Node* placed = nullptr;
    ASSERT_EQ(base.insertParentEx(b, quote, &placed), quote);
    EXPECT_EQ(placed, p);
    EXPECT_EQ(shape(doc->getBODYElement()), "BLOCKQUOTE(P(\"a\" B(\"b\"))) UL(LI(\"i\"))");
}

TEST(DomUtBaseBuild, MergesHeadChildren) {
    DocPtr page = parseDoc("<html><head><title>old</title><meta name=keywords content=a></head>"
                           "<body></body></html>");
    DocPtr part = parseDoc("<html><head><title>new</title><meta name=KEYWORDS content=b>"
                           "<meta name=author content=c><link rel=stylesheet href=s.css></head></html>");
    DomUtBase base(page.get());
    Element* head = page->getHEADElement();
    Element* partHead = part->getHEADElement();
    EXPECT_EQ(base.copyHeadChild(partHead, head, false, false), 2);  // author META and LINK
    EXPECT_EQ(shape(head), "TITLE(\"old\") META META LINK");
    EXPECT_EQ(static_cast<Element*>(head->getChildNode(1))->getAttribute(u"content"), u"a");
    // Overwriting replaces the page's items of the same meaning.
    EXPECT_EQ(base.copyHeadChild(partHead, head, true, false), 4);
    EXPECT_EQ(shape(first(head, EID_TITLE)), "\"new\"");
    EXPECT_EQ(static_cast<Element*>(head->getChildNode(1))->getAttribute(u"content"), u"b");
    EXPECT_EQ(base.copyHeadChild(nullptr, head, true, false), 0);
}

TEST(DomUtBaseBuild, TidyingMembers) {
    DocPtr doc = parseDoc("<body><pre>a  b\nc</pre><p></p><p><b class=x>1</b> <b class=x>2</b>"
                          "<b class=y>3</b></p></body>");
    DomUtBase base(doc.get());
    Element* pre = first(doc.get(), EID_PRE);
    Element* target = static_cast<Element*>(pre->getNextSibling());
    ASSERT_EQ(target->getElementID(), EID_P);
    EXPECT_TRUE(DomUtBase::_isPlainElement(pre));
    EXPECT_FALSE(DomUtBase::_isPlainElement(target));
    Node* run = pre->getFirstChild();
    ASSERT_TRUE(base.moveNodeParent(target, run, nullptr, true));
    EXPECT_TRUE(base.normalizeChildren(target, run, nullptr));
    EXPECT_EQ(shape(target), "\"a \x1b\xc2\xa0" "b\" BR \"c\"");

    // Joining equal neighbours, over a blank between them.
    Element* b1 = first(static_cast<Element*>(target->getNextSibling()), EID_B);
    EXPECT_FALSE(base._adjustNextSibling(b1, false));  // the blank stands between
    EXPECT_TRUE(base._adjustNextSibling(b1, true));
    EXPECT_EQ(shape(b1->getParentNode()), "B(\"1\" \" \" \"2\") B(\"3\")");
    EXPECT_FALSE(base._adjustNextSibling(b1, true));  // different CLASS

    // A P put inside a B is lifted out, breaking the B around it.
    DocPtr bad = parseDoc("<body><div><b>x<i>y</i>z</b></div></body>");
    DomUtBase fix(bad.get());
    Element* i = first(bad.get(), EID_I);
    Element* para = fix.createElementbyId(EID_P);
    ASSERT_TRUE(DomUtBaseCore::insertBeforeUt(para, i, nullptr, true));
    ASSERT_TRUE(fix.moveNodeParent(para, i, i, true));
    EXPECT_TRUE(fix.adjustTree(para, false));
    EXPECT_EQ(shape(first(bad.get(), EID_DIV)), "B(\"x\") P(I(\"y\")) B(\"z\")");
    EXPECT_FALSE(fix.adjustTree(para, false));  // nothing left to do
}

TEST(DomUtBaseBuild, WholeNodesBetweenTheEnds) {
    DocPtr doc = parseDoc("<body><p>a</p><p><b>b</b>c</p><p>d</p></body>");
    DomUtBase base(doc.get());
    Element* body = doc->getBODYElement();
    Node* p1 = body->getChildNode(0);
    Node* p2 = body->getChildNode(1);
    Node* p3 = body->getChildNode(2);
    EXPECT_TRUE(base.isAllSelected(p2, p1, p3));
    EXPECT_TRUE(base.isAllSelected(p2, textIn(doc.get(), u"b"), nullptr));  // opens it
    EXPECT_FALSE(base.isAllSelected(p2, textIn(doc.get(), u"c"), nullptr));
    EXPECT_TRUE(base.isAllSelected(p2, nullptr, textIn(doc.get(), u"c")));  // closes it
    EXPECT_FALSE(base.isAllSelected(p2, p3, nullptr));
    EXPECT_FALSE(base.isAllSelected(nullptr, p1, p3));
}
