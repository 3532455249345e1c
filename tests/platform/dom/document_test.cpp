/*
 * Exercises a page's document object on small pages built from markup: each test parses or creates
 * a document, edits or queries it, then compares the tree (through shape) or the written source
 * with the expected text. No test shares state with another. Nodes are held as raw pointers into
 * their document, so they are used only while that document, or something else that holds them, is
 * alive. Several checks depend on order, such as settings made before parsing and recording
 * switched off before a deletion.
 */
#include "DomTestUtil.h"

#include "platform/dom/DocumentType.h"
#include "platform/dom/ElementTable.h"
#include "platform/dom/Range.h"
#include "platform/dom/TagLibIF.h"

#include <gtest/gtest.h>

using namespace zyntest;

TEST(Document, CreateNodesReadsMarkupInTheContextOfItsParent) {
    DocPtr doc = parseDoc("<table><tr id=r></tr></table><ul id=u></ul><p id=p></p>");
    auto* tr = doc->getElementByID(u"r");
    // A length of -1 takes the string up to its terminator. The cell is accepted as it stands
    // because the parent is a TR, so no second table is built around it.
    Node* added = doc->createNodes(u"<td>x", -1, tr, true);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(shape(tr), "TD(\"x\")");
    auto* ul = doc->getElementByID(u"u");
    // The second LI ends the first without an end tag, giving two siblings rather than a nested
    // item.
    doc->createNodes(u"<li>a<li>b", -1, ul, true);
    EXPECT_EQ(shape(ul), "LI(\"a\") LI(\"b\")");
    auto* p = doc->getElementByID(u"p");
    // Empty markup gives null and so does a null string, even with a length of 3; callers cannot
    // tell "nothing to add" from a refusal by the result.
    EXPECT_EQ(doc->createNodes(u"", 0, p, true), nullptr);
    doc->createNodes(u"one</p>two", -1, p, true);  // the context is never closed
    EXPECT_EQ(u8(p->getInnerSource()), "one</p>two");
    EXPECT_EQ(doc->createNodes(nullptr, 3, p, true), nullptr);
    DocPtr other = newDoc();
    // The parent must belong to this document and be able to hold children: a fragment of another
    // document and a text node are both refused with null.
    EXPECT_EQ(doc->createNodes(u"x", -1, other->createDocumentFragment(), true), nullptr);
    EXPECT_EQ(doc->createNodes(u"x", -1, doc->createTextNode(u"t"), true), nullptr);
}

TEST(Document, FragmentsHoldWholePagesWithoutInventingStructure) {
    DocPtr doc = newDoc();
    DocumentFragment* plain = doc->createDocumentFragment();
    doc->createNodes(u"<b>x</b> y", -1, plain, true);
    // Text and inline elements stay directly under the fragment; no HTML, HEAD or BODY is put
    // around them.
    EXPECT_EQ(shape(plain), "B(\"x\") \" y\"");
    DocumentFragment* page = doc->createDocumentFragment();
    doc->createNodes(u"<html><head><title>t</title></head><body bgcolor=red>b</body></html>", -1, page, true);
    EXPECT_EQ(shape(page), "HTML(HEAD(TITLE(\"t\")) BODY(\"b\"))");
}

TEST(Document, StructureElementsAreFoundOrMade) {
    DocPtr doc = newDoc();
    // Without the second argument the getters only look up, so a new document answers null and
    // stays unchanged.
    EXPECT_EQ(doc->getHTMLElement(), nullptr);
    EXPECT_EQ(doc->getBODYElement(), nullptr);
    EXPECT_TRUE(doc->parse(u"", 0));
    // Passing true makes the element if it is missing. BODY is asked for before HEAD on purpose:
    // HEAD must still land in front of it, whatever the order of the calls.
    Element* body = doc->getBODYElement(nullptr, true);
    Element* head = doc->getHEADElement(nullptr, true);
    ASSERT_TRUE(body && head);
    EXPECT_EQ(head->getNextSibling(), body);
    EXPECT_EQ(source(doc.get()), "<HTML><HEAD></HEAD><BODY></BODY></HTML>");
    EXPECT_EQ(doc->getDocumentElement(), doc->getHTMLElement());
    EXPECT_FALSE(doc->isHTMLFragment());

    DocPtr part = parseDoc("<p>part of a page</p>");
    EXPECT_TRUE(part->isHTMLFragment());
    // A page without an HTML tag still has a BODY to find after parsing, but no HEAD; a caller
    // that needs one must ask for it to be made.
    EXPECT_NE(part->getBODYElement(), nullptr);
    EXPECT_EQ(part->getHEADElement(), nullptr);

    DocPtr frames = parseDoc("<html><frameset cols=\"*,*\"><frame src=a><noframes><body>no</body></noframes></frameset></html>");
    Element* nfBody = frames->getBODYElement();
    ASSERT_NE(nfBody, nullptr);
    // The lookup also finds a BODY inside NOFRAMES, so a non-null result does not mean that BODY
    // is a direct child of HTML.
    EXPECT_EQ(nfBody->getParentElement()->getElementID(), EID_NOFRAMES);
}

TEST(Document, FormatTypesAndDocumentTypes) {
    // The last row has no DOCTYPE: the namespace on the HTML tag alone is enough for XHTML. The
    // well-formed flag is set in exactly the XHTML rows.
    struct Case { const char* page; int format; bool wellFormed; };
    const Case cases[] = {
        {"<html><body>x</body></html>", Document::FORMAT_HTML, false},
        {"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\"><p>x", Document::FORMAT_HTML, false},
        {"<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" \"x\"><html>", Document::FORMAT_XHTML, true},
        {"<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" \"x\"><html>", Document::FORMAT_XHTML_STRICT, true},
        {"<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.1//EN\" \"x\"><html>", Document::FORMAT_XHTML_STRICT, true},
        {"<html xmlns=\"http://www.w3.org/1999/xhtml\"><body/></html>", Document::FORMAT_XHTML, true},
    };
    for (const auto& c : cases) {
        DocPtr doc = parseDoc(c.page);
        EXPECT_EQ(doc->getFormatType(), c.format) << c.page;
        EXPECT_EQ(doc->isWellFormed(), c.wellFormed) << c.page;
        // A document type is there even for the rows whose page declares none.
        EXPECT_NE(doc->getDocumentType(), nullptr) << c.page;
    }
    EXPECT_EQ(Document::checkDocType(u"<!DOCTYPE html>"), 1u);
    // The same public identifier gives 2 without a system identifier and 1 with it, as the next
    // check shows. 0 means that the text holds no DOCTYPE.
    EXPECT_EQ(Document::checkDocType(u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">"), 2u);
    EXPECT_EQ(Document::checkDocType(u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" "
                                     u"\"http://www.w3.org/TR/html4/loose.dtd\">"), 1u);
    EXPECT_EQ(Document::checkDocType(u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2 Final//EN\">"), 2u);
    // Leading blanks and a lower-case keyword do not keep the declaration from being recognised.
    EXPECT_EQ(Document::checkDocType(u"  <!doctype html public \"-//W3C//DTD XHTML 1.0 Strict//EN\" \"x\">"), 1u);
    EXPECT_EQ(Document::checkDocType(u"<html>"), 0u);
    EXPECT_EQ(Document::checkDocType(u""), 0u);
}

TEST(Document, SelectionsAndTheLayoutCursorHoldTheirNodes) {
    DocPtr doc = parseDoc("<p>one</p><p>two</p>");
    Element* p1 = first(doc.get(), EID_P);
    Node* t1 = p1->getFirstChild();
    Node* p2 = p1->getNextSibling();
    EXPECT_EQ(doc->getNumOfSelections(), 0);
    EXPECT_EQ(doc->getSingleSelection(), nullptr);
    // Equal start and end points are a valid selection, a collapsed one, and it counts as one.
    EXPECT_TRUE(doc->select(t1, 1, t1, 1));
    ASSERT_NE(doc->getSingleSelection(), nullptr);
    EXPECT_TRUE(doc->getSingleSelection()->isCollapsed());
    // The last argument adds to the selections instead of replacing them. With two present
    // getSingleSelection answers null, so it is no test for "nothing selected".
    EXPECT_TRUE(doc->select(p1, 0, p1, 1, true));  // a second selection (table cells)
    EXPECT_EQ(doc->getNumOfSelections(), 2);
    EXPECT_EQ(doc->getSingleSelection(), nullptr);
    EXPECT_EQ(doc->getSelection(1)->getStartNode(), p1);
    // Indexes start at 0, so with two selections 2 is already past the end and gives null.
    EXPECT_EQ(doc->getSelection(2), nullptr);
    // Without the adding argument both earlier selections are replaced, and the count falls from 2
    // to 1.
    EXPECT_TRUE(doc->select(t1, 1, p2->getFirstChild(), 2));
    EXPECT_EQ(doc->getNumOfSelections(), 1);
    EXPECT_TRUE(doc->isSelected(t1));
    // The second P counts as selected although the range ends inside its text, at offset 2.
    EXPECT_TRUE(doc->isSelected(p2));
    EXPECT_FALSE(doc->isSelected(doc->getHEADElement()));
    DocPtr other = newDoc();
    EXPECT_FALSE(doc->select(other->createTextNode(u"x"), 0, t1, 0));
    EXPECT_FALSE(doc->select(nullptr, 0, t1, 0));

    // The selected and cursor nodes stay alive when they are deleted.
    EXPECT_TRUE(doc->setLayoutCursor(t1, 2));
    // With recording off, no undo step can be what keeps the deleted nodes alive; only the
    // selection and the cursor are left to do it.
    doc->enableRecord(false);
    doc->deleteNodes(p1);
    doc->enableRecord(true);
    int offset = -1;
    Node* caret = doc->getLayoutCursor(&offset);
    EXPECT_EQ(caret, t1);
    EXPECT_EQ(offset, 2);
    // The node has left the page but can still be read, with its offset unchanged.
    EXPECT_EQ(caret->getAncestorDocument(), nullptr);
    EXPECT_EQ(static_cast<Text*>(caret)->getData(), u"one");
    // This must come after the last use of t1 and caret: once the selection and the cursor let go,
    // nothing here holds the node.
    doc->eraseSelections();
    doc->clearLayoutCursor();
    EXPECT_EQ(doc->getLayoutCursor(), nullptr);
    Node* n = nullptr;
    EXPECT_FALSE(doc->getLayoutCursor(n, offset));
}

TEST(Document, WalksInDocumentOrder) {
    DocPtr doc = parseDoc("<div><p>a<b>b</b></p><p>c</p></div>");
    Element* div = first(doc.get(), EID_DIV);
    std::string order;
    // Passing the DIV as root bounds the walk. Tag names come out in upper case and the texts are
    // lower case, so PaBbPc reads as P, a, B, b, P, c.
    for (Node* n = div->getFirstChild(); n; n = doc->findNextNode(n, div, false, false))
        order += n->isElement() ? u8(static_cast<Element*>(n)->getTagName()) : u8(static_cast<Text*>(n)->getData());
    EXPECT_EQ(order, "PaBbPc");
    Element* p1 = first(div, EID_P);
    EXPECT_EQ(doc->findNextNode(p1, div, false, true), p1->getNextSibling());  // over its children
    EXPECT_EQ(doc->findNextNode(p1, div, true, true), p1->getNextSibling()->getFirstChild());  // to a leaf
    Node* c = div->getLastChild()->getFirstChild();
    EXPECT_EQ(doc->findNextNode(c, div, false, false), nullptr);
    // Going back from c to a leaf passes over the second P and lands on the text b; without the
    // leaf argument the step before c is its parent P.
    EXPECT_EQ(doc->findPreviousNode(c, div, true), first(div, EID_B)->getFirstChild());
    EXPECT_EQ(doc->findPreviousNode(c, div, false), div->getLastChild());
    EXPECT_EQ(doc->findNextNode(nullptr, div, false, false), nullptr);
}

TEST(Document, EmptyNodes) {
    DocPtr doc = parseDoc("<p> </p><p><b></b><!--c--></p><p><br></p><pre> </pre><p>x</p>");
    Element* body = doc->getBODYElement();
    // The second argument lets blank text count as nothing. An empty B and a comment count as
    // nothing even without it, while a BR is content.
    EXPECT_TRUE(doc->isEmptyNode(body->getChildNode(0), true));
    EXPECT_FALSE(doc->isEmptyNode(body->getChildNode(0), false));
    EXPECT_TRUE(doc->isEmptyNode(body->getChildNode(1), false));
    EXPECT_FALSE(doc->isEmptyNode(body->getChildNode(2), true));
    EXPECT_FALSE(doc->isEmptyNode(body->getChildNode(3), true));  // blanks of a PRE show
    EXPECT_FALSE(doc->isEmptyNode(body->getChildNode(4), true));
    EXPECT_FALSE(doc->isEmptyNode(nullptr, true));
}

TEST(Document, DomObjectAndRanges) {
    EXPECT_EQ(DOMImpl::createDocument(u""), nullptr);
    Document* plain = DOMImpl::createDocument(u"ProblemList");
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(plain->isHTMLDocument());
    plain->createNodes(u"<Problems><Item Id=\"1\">A &amp; B</Item><item/></Problems>", -1, nullptr, false);
    Element* root = plain->getDocumentElement();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getTagName(), u"Problems");
    // Names match without regard to case and the position counts from 1: Item is the first match
    // and item the second.
    EXPECT_EQ(root->getChildNodeByTagName(u"item", 2), root->getLastChild());
    EXPECT_EQ(static_cast<Element*>(root->getFirstChild())->getAttribute(u"id"), u"1");
    // Parsing and writing keep the case of the names, the entity and the short form of the empty
    // element.
    EXPECT_EQ(u8(plain->getSource()), "<Problems><Item Id=\"1\">A &amp; B</Item><item/></Problems>");
    EXPECT_EQ(plain->getDocumentType(), nullptr);
    // A document from createDocument is a raw pointer that the caller gives back here; root must
    // not be used afterwards.
    DOM::getDOM()->deleteDocument(plain);

    Document* jsp = DOMImpl::createDocument(u"HTML", DOMImpl::JSP_091);
    EXPECT_EQ(jsp->getJSPVersion(), 91);
    DOMImpl::deleteDocument(jsp);
    DOMImpl::deleteDocument(nullptr);
    EXPECT_NE(DOMImpl::getDocumentType(u"HTML"), nullptr);
    EXPECT_EQ(DOMImpl::getDocumentType(u"no such type"), nullptr);

    DocPtr doc = parseDoc("<p>x</p>");
    Node* t = first(doc.get(), EID_P)->getFirstChild();
    dom::Range start(t, 0);
    dom::Range copy = start;
    // Each Range adds one to the count: start and copy make 2, and clearing copy leaves 1. Being
    // in the tree adds nothing.
    EXPECT_EQ(t->getRefCount(), 2);
    EXPECT_TRUE(copy == start);
    copy.set(nullptr, 0);
    EXPECT_TRUE(copy.isNull());
    EXPECT_EQ(t->getRefCount(), 1);
}

TEST(Document, JspAndServerBlocks) {
    const char* page =
        "<%@ page contentType=\"text/html\" %><html><body>"
        "<jsp:useBean id=\"cart\" class=\"shop.Cart\" scope=\"session\"/>"
        "<a href=\"<%= url %>\">go</a><% if (x) { %>yes<% } %>"
        "<c:out value=\"${v}\"/><server>write(1)</server></body></html>";
    DocPtr doc = newDoc();
    struct Lib : TagLibIF {
        bool isTagLibPrefix(const std::u16string& p) const override { return p == u"c"; }
    } lib;
    // The prefix lookup and the JSP version are set before parsing, since c:out is recognised as a
    // custom tag while the page is read.
    doc->setTagLibIF(&lib);
    doc->setJSPVersion(DOMImpl::JSP_100);
    std::u16string text = u16(page);
    doc->parse(text.c_str(), int(text.size()));
    EXPECT_EQ(source(doc.get()), page);
    Node* directive = doc->getFirstChild();
    ASSERT_TRUE(directive->isElement());
    EXPECT_EQ(static_cast<Element*>(directive)->getElementID(), EID_SRV_DIRECTIVE);
    // The text between the opening and closing marks is kept exactly, blanks included.
    EXPECT_EQ(static_cast<Element*>(directive)->getCDATA(), u" page contentType=\"text/html\" ");
    EXPECT_TRUE(static_cast<Element*>(directive)->isJSPElement());
    Element* bean = first(doc.get(), EID_JSP_USEBEAN);
    ASSERT_NE(bean, nullptr);
    EXPECT_TRUE(bean->isJSPElement());
    EXPECT_EQ(first(doc.get(), EID_A)->getAttribute(u"href"), u"<%= url %>");
    Element* custom = first(doc.get(), EID_JSP_CUSTOM);
    ASSERT_NE(custom, nullptr);
    EXPECT_EQ(custom->getTagName(), u"c:out");
    EXPECT_TRUE(first(doc.get(), EID_SRV_SERVER)->isServerScriptElement());
    // The two are the opening "if" and the closing brace; the expression in the HREF stays part of
    // the attribute's value and is not counted.
    EXPECT_EQ(doc->getFamilyElementsByID(EID_SRV_SCRIPTLET).getLength(), 2);

    doc->addOutBoundBean(u"user", u"app.User");
    doc->getBeanListBegin();
    std::u16string id, cls;
    ASSERT_TRUE(doc->getBeanListNext(id, cls));
    EXPECT_EQ(id, u"cart");
    EXPECT_EQ(cls, u"shop.Cart");
    // Beans declared in the page come first, those added from outside after them; deleting user
    // leaves only cart, so the later count is 1.
    ASSERT_TRUE(doc->getBeanListNext(id, cls));
    EXPECT_EQ(id, u"user");
    EXPECT_FALSE(doc->getBeanListNext(id, cls));
    doc->getBeanListEnd();
    doc->delOutBoundBean(u"user");
    doc->getBeanListBegin();
    int beans = 0;
    while (doc->getBeanListNext(id, cls)) ++beans;
    EXPECT_EQ(beans, 1);

    Element* atv = doc->createDefElement(EID_DYN_ATV);
    Element* expr = first(doc.get(), EID_SRV_SCRIPTLET);
    expr->setATV(atv);
    EXPECT_EQ(expr->getATV(), atv);
    EXPECT_EQ(source(doc.get()), page);  // the view is not part of the page
    doc->deleteNodes(atv);                // refused: it belongs to the element
    EXPECT_EQ(expr->getATV(), atv);
    doc->enableRecord(false);
    doc->deleteNodes(expr);  // the view goes with its element
}

// Markup added to a page written in lower case is written in lower case; tags already in
// the page keep their case.
TEST(LowerCaseMarkup, NewElementsAndAttributesFollowThePage) {
    DocPtr lower = parseDoc("<html><body><P>x</P><p>y</p><h1>z</h1></body></html>");
    // One of the five elements is written in upper case, so lower case still prevails; in the
    // other page it is one lower-case element of five.
    EXPECT_TRUE(lower->hasMostlyLowerCaseTags());
    DocPtr upper = parseDoc("<HTML><BODY><P>x</P><p>y</p><H1>z</H1></BODY></HTML>");
    EXPECT_FALSE(upper->hasMostlyLowerCaseTags());

    // Set before the new attribute and element are made, which then come out as align and b
    // although ALIGN was passed in upper case.
    lower->setLowerCaseMarkup(true);
    Element* h1 = static_cast<Element*>(lower->getBODYElement()->getLastChild());
    h1->setAttribute(u"ALIGN", u"center");
    Element* b = lower->createDefElement(EID_B);
    ASSERT_NE(b, nullptr);
    h1->appendChild(b);
    EXPECT_EQ(u8(lower->getSource()), "<html><body><P>x</P><p>y</p><h1 align=\"center\">z<b></b></h1></body></html>");

    // Off (the default): new markup in upper case.
    Element* p = static_cast<Element*>(upper->getBODYElement()->getFirstChild());
    p->setAttribute(u"ALIGN", u"left");
    p->appendChild(upper->createDefElement(EID_B));
    EXPECT_EQ(u8(upper->getSource()), "<HTML><BODY><P ALIGN=\"left\">x<B></B></P><p>y</p><H1>z</H1></BODY></HTML>");
}
