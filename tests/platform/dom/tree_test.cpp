/*
 * Checks the node tree of a document: how nodes are linked, inserted, moved, detached, copied,
 * compared, flagged as changed and kept alive. Each test parses its own markup, picks elements out
 * with first(), edits them through Node, Element or Document calls, and reads the result back
 * through the links or as markup from source(). Three ways of letting go of a node are kept apart:
 * removeChild only detaches it, deleteNodes gives it up to the document, and addRef with
 * releaseRef keeps it usable across either. Change flags pile up from edits until endUpdate, so
 * the tests about them call it once after parsing to start clean.
 */
#include "DomTestUtil.h"

#include "platform/dom/ElementTable.h"

#include <gtest/gtest.h>

using namespace zyntest;

TEST(Tree, NodeTypesAndLinks) {
    DocPtr doc = parseDoc("<!DOCTYPE html><?xml version=\"1.0\"?><p>a<!--c-->b</p>");
    EXPECT_EQ(doc->getNodeType(), Node::DOCUMENT_NODE);
    EXPECT_EQ(doc->getFirstChild()->getNodeType(), Node::DOCUMENT_TYPE_NODE);
    EXPECT_EQ(doc->getChildNode(1)->getNodeType(), Node::PROCESSING_INSTRUCTION_NODE);
    Element* p = first(doc.get(), EID_P);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getNodeType(), Node::ELEMENT_NODE);
    EXPECT_EQ(p->getChildLength(), 3);
    EXPECT_EQ(p->getChildNode(0)->getNodeType(), Node::TEXT_NODE);
    EXPECT_EQ(p->getChildNode(1)->getNodeType(), Node::COMMENT_NODE);
    EXPECT_EQ(p->getChildNode(1)->getPreviousSibling(), p->getFirstChild());
    EXPECT_EQ(p->getChildNode(1)->getNextSibling(), p->getLastChild());
    EXPECT_EQ(p->getLastChild()->getChildIndex(), 2);
    // Indices run from 0 to 2 here, so 3 is one past the end; it and a negative index both answer
    // null.
    EXPECT_EQ(p->getChildNode(3), nullptr);
    EXPECT_EQ(p->getChildNode(-1), nullptr);
    EXPECT_EQ(p->getOwnerDocument(), doc.get());
    EXPECT_EQ(p->getAncestorDocument(), doc.get());
    EXPECT_EQ(doc->getOwnerDocument(), nullptr);
}

TEST(Tree, InsertionsAndTheirRefusals) {
    DocPtr doc = parseDoc("<div id=d><p>1</p></div>");
    Element* div = first(doc.get(), EID_DIV);
    Element* p1 = first(div, EID_P);
    Element* b = doc->createDefElement(EID_B);
    Element* i = doc->createDefElement(EID_I);
    EXPECT_EQ(div->insertBefore(b, nullptr), b);  // null reference appends
    EXPECT_EQ(div->getLastChild(), b);
    EXPECT_EQ(div->insertAfter(i, p1), i);
    EXPECT_EQ(i->getPreviousSibling(), p1);
    EXPECT_EQ(i->getNextSibling(), b);
    EXPECT_EQ(div->insertAfter(i, nullptr), i);  // a null reference puts it first
    EXPECT_EQ(div->getFirstChild(), i);

    // Refusals: a cycle, a reference that is not a child, a node of another document, a
    // child for a node that holds none.
    EXPECT_EQ(b->appendChild(div), nullptr);
    // B is a child of DIV by now, so taking DIV, or itself, below it would close a loop in the
    // parent links.
    EXPECT_EQ(b->appendChild(b), nullptr);
    // BODY is an ancestor of DIV, not a child, so it cannot mark a place among DIV's children.
    EXPECT_EQ(div->insertBefore(doc->createTextNode(u"x"), first(doc.get(), EID_BODY)), nullptr);
    DocPtr other = newDoc();
    Element* foreign = other->createDefElement(EID_SPAN);
    EXPECT_EQ(div->appendChild(foreign), nullptr);
    Text* t = doc->createTextNode(u"t");
    EXPECT_EQ(t->appendChild(doc->createTextNode(u"u")), nullptr);
    EXPECT_EQ(div->removeChild(foreign), nullptr);
    EXPECT_EQ(div->insertBefore(nullptr, nullptr), nullptr);

    // A node that has a parent moves.
    Element* body = doc->getBODYElement();
    EXPECT_EQ(body->appendChild(p1), p1);
    EXPECT_EQ(p1->getParentNode(), body);
    // Elements made with createDefElement are written with upper-case tags, while the parsed DIV
    // keeps its lower-case name and unquoted id. P is gone from here because the append to BODY
    // moved it.
    EXPECT_EQ(source(div), "<div id=d><I></I><B></B></div>");

    // replaceChild answers the old child, which stays alive and detached.
    Element* u = doc->createDefElement(EID_U);
    EXPECT_EQ(div->replaceChild(u, b), b);
    EXPECT_EQ(b->getParentNode(), nullptr);
    EXPECT_EQ(u->getChildIndex(), 1);
}

TEST(Tree, FragmentsGiveUpTheirChildrenInOrder) {
    DocPtr doc = parseDoc("<p>x</p>");
    Element* p = first(doc.get(), EID_P);
    DocumentFragment* f = doc->createDocumentFragment();
    doc->createNodes(u"<b>1</b>2<i>3</i>", -1, f, true);
    EXPECT_EQ(shape(f), "B(\"1\") \"2\" I(\"3\")");
    // The answer is the fragment itself, though what lands in P are its three children, in their
    // order, before the old text; the fragment is left empty and can be used or deleted on its
    // own.
    EXPECT_EQ(p->insertBefore(f, p->getFirstChild()), f);
    EXPECT_FALSE(f->hasChildNodes());
    EXPECT_EQ(source(p), "<p><b>1</b>2<i>3</i>x</p>");
    doc->deleteNodes(f);
}

TEST(Tree, RemovedNodesStayAliveUntilDeleted) {
    DocPtr doc = parseDoc("<div><p>one</p><p>two</p></div>");
    Element* div = first(doc.get(), EID_DIV);
    Node* p = div->getFirstChild();
    EXPECT_EQ(div->removeChild(p), p);
    EXPECT_EQ(p->getParentNode(), nullptr);
    // The two document queries part here: getAncestorDocument follows the parent links and finds
    // nothing once the node is detached, while getOwnerDocument still names the document that made
    // it.
    EXPECT_EQ(p->getAncestorDocument(), nullptr);
    EXPECT_EQ(p->getOwnerDocument(), doc.get());
    EXPECT_EQ(source(p), "<p>one</p>");  // still usable
    div->appendChild(p);
    EXPECT_EQ(source(div), "<div><p>two</p><p>one</p></div>");
    // The node is still in the tree when it is deleted, so deleteNodes also has to unlink it. P
    // "one" was appended again after "two", so the first child taken here is "two".
    doc->deleteNodes(div->getFirstChild());
    EXPECT_EQ(source(div), "<div><p>one</p></div>");
}

TEST(Tree, HeldNodesSurviveTheDeletionOfTheirSubtree) {
    DocPtr doc = parseDoc("<div><p><b>held</b></p></div>");
    Element* div = first(doc.get(), EID_DIV);
    Element* b = first(div, EID_B);
    Node* text = b->getFirstChild();
    // B and its text are held separately because they are let go at different times: the text must
    // outlive B, which a reference on B alone would not ensure.
    b->addRef();
    text->addRef();
    doc->enableRecord(false);  // no undo record holds DIV
    doc->deleteNodes(div);     // frees DIV and P; B (and its text) live on, detached
    doc->enableRecord(true);
    EXPECT_EQ(b->getParentNode(), nullptr);
    EXPECT_EQ(b->getAncestorDocument(), nullptr);
    EXPECT_EQ(source(b), "<b>held</b>");
    b->releaseRef();  // B goes; its held text is cut loose and lives on
    EXPECT_EQ(text->getParentNode(), nullptr);
    EXPECT_EQ(static_cast<Text*>(text)->getData(), u"held");
    text->releaseRef();
    EXPECT_EQ(first(doc.get(), EID_DIV), nullptr);
}

TEST(Tree, HeldNodesOutliveTheirDocument) {
    DocPtr doc = parseDoc("<p>kept</p>");
    Element* p = first(doc.get(), EID_P);
    p->addRef();
    doc.reset();
    EXPECT_EQ(p->getOwnerDocument(), nullptr);
    EXPECT_EQ(p->getParentNode(), nullptr);
    // Only P was held, yet its text is still there: a held node keeps its subtree when the
    // document goes.
    EXPECT_EQ(p->getChildLength(), 1);
    EXPECT_EQ(static_cast<Text*>(p->getFirstChild())->getData(), u"kept");
    EXPECT_EQ(p->cloneNode(true), nullptr);  // no document to make it
    p->releaseRef();
}

TEST(Tree, DeleteNodesRefusesWhatIsNotItsOwn) {
    DocPtr doc = parseDoc("<p>x</p>");
    DocPtr other = parseDoc("<p>y</p>");
    // These calls report nothing, so a refusal shows only in what remains: null, the document
    // itself and a node of another document must leave both paragraphs in place.
    doc->deleteNodes(nullptr);
    doc->deleteNodes(doc.get());
    doc->deleteNodes(first(other.get(), EID_P));
    EXPECT_NE(first(other.get(), EID_P), nullptr);
    EXPECT_NE(first(doc.get(), EID_P), nullptr);
}

TEST(Tree, DeepCloneCopiesEverythingDetached) {
    DocPtr doc = parseDoc("<div class=\"a\" id=x><p>t&amp;u<!--c--></p><br></div>");
    Element* div = first(doc.get(), EID_DIV);
    Node* copy = div->cloneNode(true);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getParentNode(), nullptr);
    // Comparing the markup also covers how it was written: the quoted class, the unquoted id and
    // the &amp; reference must come out of the copy as they do out of the original.
    EXPECT_EQ(source(copy), source(div));
    EXPECT_TRUE(copy->getUpdateFlags() & Node::UPDATE_CREATED);
    Node* shallow = div->cloneNode(false);
    EXPECT_EQ(source(shallow), "<div class=\"a\" id=x></div>");
    EXPECT_EQ(doc->cloneNode(true), nullptr);
}

TEST(Tree, CompareNodeAndCommonAncestor) {
    DocPtr doc = parseDoc("<div><p><b>1</b><i>2</i></p><p>3</p></div>");
    Element* div = first(doc.get(), EID_DIV);
    Element* b = first(div, EID_B);
    Element* i = first(div, EID_I);
    Node* p2 = div->getLastChild();
    EXPECT_LT(doc->compareNode(b, i), 0);
    EXPECT_GT(doc->compareNode(i, b), 0);
    EXPECT_LT(doc->compareNode(b, p2), 0);
    // Zero does not mean the same node: it is also the answer when one node contains the other, in
    // either order, so a caller cannot use it as a test for equality.
    EXPECT_EQ(doc->compareNode(div, b), 0);  // one holds the other
    EXPECT_EQ(doc->compareNode(b, div), 0);
    EXPECT_EQ(doc->compareNode(b, b), 0);
    Node *sc = nullptr, *ec = nullptr;
    // The last two arguments receive the children of the common ancestor that lead to each end.
    // The text in B lies under the first P, so that P is the start child, and the second P is its
    // own end child.
    EXPECT_EQ(doc->getCommonAncestor(b->getFirstChild(), p2, &sc, &ec), div);
    EXPECT_EQ(sc, div->getFirstChild());
    EXPECT_EQ(ec, p2);
    EXPECT_EQ(doc->getCommonAncestor(div, b, &sc, &ec), div);
    EXPECT_EQ(sc, div);
    EXPECT_EQ(ec, b->getParentNode());
    Element* loose = doc->createDefElement(EID_SPAN);
    EXPECT_EQ(doc->getCommonAncestor(loose, b), nullptr);
    // Nodes in separate trees have no order of their own, but the answer is still not zero, so it
    // cannot be mistaken for one node holding the other.
    EXPECT_GT(doc->compareNode(loose, b), 0);
}

// Ends that are one node, parent and child, or siblings, and ends apart at different depths:
// the common ancestor and its children toward each end (the ancestor itself for an end that
// it is), the same on a shallow page and at the bottom of a deep one; none across two trees.
TEST(Tree, CommonAncestorOfNearAndFarEnds) {
    for (int depth : {0, 3000}) {
        SCOPED_TRACE(depth);
        std::string markup;
        for (int i = 0; i < depth; ++i) markup += "<div>";
        markup += "<p><b>1</b><i>2<u>3</u></i></p><p>4</p>";
        for (int i = 0; i < depth; ++i) markup += "</div>";
        DocPtr doc = parseDoc(markup);
        Element* b = first(doc.get(), EID_B);
        Element* i = first(doc.get(), EID_I);
        Element* u = first(doc.get(), EID_U);
        Node* p = b->getParentNode();
        Node* p2 = p->getNextSibling();
        Node* one = b->getFirstChild();
        Node* three = u->getFirstChild();
        struct Case {
            const char* name;
            Node* a;
            Node* z;
            Node* common;
            Node* towardA;
            Node* towardZ;
        };
        const Case cases[] = {
            {"one node", one, one, one, one, one},
            {"parent first", i, u, i, i, u},
            {"child first", u, i, i, u, i},
            {"siblings", b, i, p, b, i},
            {"deeper first", three, b, p, i, b},
            {"deeper last", one, three, p, b, i},
            {"across paragraphs", three, p2->getFirstChild(), p->getParentNode(), p, p2},
            {"an ancestor two up", p, three, p, p, i},
        };
        for (const Case& c : cases) {
            Node *ta = nullptr, *tz = nullptr;
            EXPECT_EQ(doc->getCommonAncestor(c.a, c.z, &ta, &tz), c.common) << c.name;
            EXPECT_EQ(ta, c.towardA) << c.name;
            EXPECT_EQ(tz, c.towardZ) << c.name;
        }
        // Nodes out of the page, in a tree of their own.
        Element* loose = doc->createDefElement(EID_SPAN);
        Element* kid = doc->createDefElement(EID_EM);
        loose->appendChild(kid);
        // Both start out as B so that the null checks below prove the call clears them when there
        // is no common ancestor, rather than leaving them untouched.
        Node *ta = b, *tz = b;
        EXPECT_EQ(doc->getCommonAncestor(kid, three, &ta, &tz), nullptr);
        EXPECT_EQ(ta, nullptr);
        EXPECT_EQ(tz, nullptr);
        EXPECT_EQ(doc->getCommonAncestor(three, loose), nullptr);
        // Being out of the page does not matter by itself: two nodes of one detached tree still
        // have a common ancestor. The child arguments may be left out.
        EXPECT_EQ(doc->getCommonAncestor(kid, loose), loose);
    }
}

TEST(Tree, ChangeFlagsRecordWhatChangedUntilEndUpdate) {
    DocPtr doc = parseDoc("<div><p>x</p></div>");
    doc->endUpdate();
    EXPECT_EQ(doc->getUpdateFlags(), 0u);
    Element* div = first(doc.get(), EID_DIV);
    Element* p = first(div, EID_P);
    Element* body = doc->getBODYElement();
    p->setAttribute(u"align", u"center");
    EXPECT_TRUE(p->getUpdateFlags() & Node::UPDATE_ATTRIBUTE_MODIFIED);
    // A change marks the whole way up, not just the parent: DIV and BODY both learn that something
    // below them changed, though neither was edited itself.
    EXPECT_TRUE(div->getUpdateFlags() & Node::UPDATE_CHILD_MODIFIED);
    EXPECT_TRUE(body->getUpdateFlags() & Node::UPDATE_CHILD_MODIFIED);
    p->setAttribute(u"style", u"position:absolute");
    EXPECT_TRUE(p->getUpdateFlags() & Node::UPDATE_STYLE_CHANGED);
    EXPECT_TRUE(p->isAbsolute());
    Element* span = doc->createDefElement(EID_SPAN);
    EXPECT_TRUE(span->getUpdateFlags() & Node::UPDATE_CREATED);
    div->appendChild(span);
    EXPECT_TRUE(span->getUpdateFlags() & Node::UPDATE_ADDED);
    div->removeChild(p);
    // A removal is recorded on both sides, since the detached node can no longer be reached from
    // its old parent: P carries the removed flag and DIV the child-removed one.
    EXPECT_TRUE(p->getUpdateFlags() & Node::UPDATE_REMOVED);
    EXPECT_TRUE(div->getUpdateFlags() & Node::UPDATE_CHILD_REMOVED);
    doc->endUpdate();
    EXPECT_EQ(doc->getUpdateFlags(), 0u);
    EXPECT_EQ(div->getUpdateFlags(), 0u);
    doc->setLayoutCursor(span, 0);
    // The comparison is exact, not a bit test: moving the cursor must raise the selection flag on
    // the document and no other.
    EXPECT_EQ(doc->getUpdateFlags(), unsigned(Node::UPDATE_SELECTION_CHANGED));
}

// The nodes of the tree that still carry change flags.
int flaggedNodes(const Document* doc) {
    int count = 0;
    // The walk starts at the first child and stays inside the document, so the document's own
    // flags are not counted, and nodes detached from the tree are not seen.
    for (const Node* n = doc->getFirstChild(); n; n = n->nextInTree(doc))
        if (n->getUpdateFlags()) ++count;
    return count;
}

// endUpdate leaves no flag anywhere in the tree, however the flagged nodes got there: by
// edits deep down, as a subtree built apart (a copy, new elements), through the parser's
// moves of what a page writes out of place, by undo, or below a node whose own flags were
// cleared.
TEST(Tree, EndUpdateClearsEveryFlagWhereverItStands) {
    // The first page is in order; the others put text before the head, comments around the head
    // and body, and stray text between table cells.
    const char* const pages[] = {
        "<div><p>x</p></div>",
        "text first<head><title>t</title></head> <!--c--> <body><p>a</p></body>",
        "<!--before--> <html><head></head> <!--between--> <body>b</body></html> <!--after-->",
        "<table><tr><td>a</td>stray<td>b</td></tr></table><p>c",
    };
    for (const char* page : pages) {
        SCOPED_TRACE(page);
        DocPtr doc = parseDoc(page);
        doc->endUpdate();
        EXPECT_EQ(flaggedNodes(doc.get()), 0);
        Element* body = doc->getBODYElement();
        ASSERT_NE(body, nullptr);

        // A subtree made apart, flagged all through, then put in deep down.
        Element* div = doc->createDefElement(EID_DIV);
        Element* span = doc->createDefElement(EID_SPAN);
        div->appendChild(span);
        span->appendChild(doc->createTextNode(u"new"));
        // Follows last children while they are elements. In the first page this goes from BODY
        // through DIV to P and stops there, because the last child of P is a text.
        Node* deepest = body;
        while (deepest->getLastChild() && deepest->getLastChild()->isElement()) deepest = deepest->getLastChild();
        deepest->appendChild(div);
        body->appendChild(div->cloneNode(true));
        div->setAttribute(u"class", u"x");
        // A node's flags cleared while its children keep theirs.
        div->clearUpdateFlags();
        // Makes sure there is something to clear, or the zero count after endUpdate would prove
        // nothing.
        EXPECT_GT(flaggedNodes(doc.get()), 0);
        doc->endUpdate();
        EXPECT_EQ(flaggedNodes(doc.get()), 0);
        // SPAN sits under the DIV whose own flags were already cleared, so clearing that skipped
        // everything below an unflagged node would leave this one behind.
        EXPECT_EQ(span->getUpdateFlags(), 0u);

        // Undo and redo put nodes out and in again.
        body->appendChild(doc->createDefElement(EID_HR));
        body->removeChild(body->getFirstChild());
        doc->closeUndoStep();
        // Undo and redo change the tree and so raise flags of their own; each is followed by its
        // own endUpdate and count.
        ASSERT_TRUE(doc->undo());
        doc->endUpdate();
        EXPECT_EQ(flaggedNodes(doc.get()), 0);
        ASSERT_TRUE(doc->redo());
        doc->endUpdate();
        EXPECT_EQ(flaggedNodes(doc.get()), 0);
    }
}

TEST(Tree, DeepNestingIsSafeEverywhere) {
    std::string page;
    const int depth = 20000;
    // At 20000 levels, code that called itself once per level could run out of stack, so parsing,
    // writing, comparing, copying and deleting are all run on this page.
    for (int i = 0; i < depth; ++i) page += "<div>";
    page += "x";
    DocPtr doc = parseDoc(page);
    // The markup has no end tags and must come back without any, even though each missing one is
    // counted as an error below.
    EXPECT_EQ(source(doc.get()), page);
    Element* body = doc->getBODYElement();
    Node* deepest = body;
    while (deepest->getFirstChild()) deepest = deepest->getFirstChild();
    EXPECT_EQ(doc->compareNode(body, deepest), 0);
    Node* copy = body->cloneNode(true);
    EXPECT_EQ(copy->getSource().size(), body->getSource().size());
    doc->deleteNodes(copy);
    EXPECT_EQ(doc->getErrorList().getCount(), depth);  // every DIV lacks its end tag
}

TEST(Tree, AnAttachedViewBelongsToItsElement) {
    DocPtr doc = parseDoc("<p><%= x %></p>");
    auto* expr = static_cast<Element*>(first(doc.get(), EID_P)->getFirstChild());
    ASSERT_EQ(expr->getElementID(), EID_SRV_EXPRESSION);
    Element* atv = doc->createDefElement(EID_DYN_ATV);
    // The order matters: this reference carries the view over its deletion until setATV takes it.
    // Released any earlier, nothing would hold the view when the element is given it.
    atv->addRef();
    doc->deleteNodes(atv);  // deleted while held...
    expr->setATV(atv);      // ...then taken by the element: it stays
    atv->releaseRef();
    EXPECT_EQ(expr->getATV(), atv);
    atv->setAttribute(u"IMGSRC", u"v.gif");
    Element* other = doc->createDefElement(EID_DYN_ATV);
    expr->setATV(other);  // the old view goes back to the document
    EXPECT_EQ(expr->getATV(), other);
    EXPECT_EQ(atv->getAttribute(u"IMGSRC"), u"v.gif");
    expr->setATV(nullptr);
    EXPECT_EQ(expr->getATV(), nullptr);
    expr->setATV(expr);  // refused
    EXPECT_EQ(expr->getATV(), nullptr);
}

TEST(Tree, SiblingAndChildQueriesSkipBlankText) {
    // DIV gets seven children: blank, comment, blank, P, blank, B, blank. The counts at the end
    // rest on this.
    DocPtr doc = parseDoc("<div>\n <!--c-->\n<p>a</p>\n <b style=\"float:left\">b</b>\n</div><p></p><a>\n</a>");
    Element* div = first(doc.get(), EID_DIV);
    Element* p = first(div, EID_P);
    Element* b = first(div, EID_B);
    // The comment is passed over as well as the blank texts, so P is the first child found
    // although two texts and a comment stand before it.
    EXPECT_EQ(div->getNonEmptyFirstChild(), p);
    EXPECT_EQ(div->getNonEmptyLastChild(), b);
    EXPECT_EQ(b->getNonEmptyPreviousSibling(), p);
    EXPECT_EQ(p->getNonEmptyNextSibling(), b);
    EXPECT_EQ(p->getNonEmptyPreviousSibling(), nullptr);
    EXPECT_TRUE(b->isFloated());
    EXPECT_FALSE(p->isFloated());
    EXPECT_TRUE(static_cast<Element*>(div->getNextSibling())->hasNoChild());
    EXPECT_FALSE(first(doc.get(), EID_A)->hasNoChild());  // a blank text is still a child
    NodeList run = div->removeChildNodes(p, b);
    // The run takes everything from P through B, both included, so the blank text between them
    // goes along and is item 1.
    EXPECT_EQ(run.getLength(), 3);
    EXPECT_EQ(run.item(0), p);
    EXPECT_EQ(run.item(2), b);
    EXPECT_EQ(p->getParentNode(), nullptr);
    // With ends that are no longer children the answer is an empty list and nothing is removed,
    // which the next line confirms: 7 children less 3 leaves 4.
    EXPECT_EQ(div->removeChildNodes(b, p).getLength(), 0);  // not children any more
    EXPECT_EQ(div->removeChildNodes().getLength(), 4);     // all that is left
    EXPECT_FALSE(div->hasChildNodes());
}
