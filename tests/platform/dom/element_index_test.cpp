// The kept lists of elements of one kind: they follow every change of the tree, of an undo
// and of another page, and a page made where a destroyed one stood gets lists of its own.
#include "platform/dom/DomTestUtil.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/dom/ElementIndex.h"

#include <gtest/gtest.h>

#include <vector>

using namespace zyntest;

namespace {

std::vector<std::u16string> names(const Document* doc) {
    std::vector<std::u16string> out;
    for (Element* e : ZynElementIndex::elementsOfKind(doc, EID_META)) out.push_back(e->getAttribute(u"NAME"));
    return out;
}

using Names = std::vector<std::u16string>;

TEST(ElementIndex, FollowsEveryChangeOfTheTree) {
    DocPtr doc = parseDoc("<html><head><meta name=a></head><body><p><meta name=b></p></body></html>");
    EXPECT_EQ(names(doc.get()), (Names{u"a", u"b"}));

    Element* body = doc->getBODYElement();
    Element* meta = doc->createElement(u"META");
    meta->setAttribute(u"NAME", u"c");
    body->insertBefore(meta, body->getFirstChild());
    EXPECT_EQ(names(doc.get()), (Names{u"a", u"c", u"b"}));  // document order

    doc->closeUndoStep();
    doc->undo();
    EXPECT_EQ(names(doc.get()), (Names{u"a", u"b"}));

    Node* p = body->getFirstChild();
    body->removeChild(p);
    EXPECT_EQ(names(doc.get()), (Names{u"a"}));

    // Another page changing leaves this page's lists right.
    DocPtr other = parseDoc("<meta name=x>");
    EXPECT_EQ(names(other.get()), (Names{u"x"}));
    EXPECT_EQ(names(doc.get()), (Names{u"a"}));
}

TEST(ElementIndex, APageMadeAfterAnotherWasDestroyedHasItsOwnLists) {
    for (int round = 0; round < 3; ++round) {
        DocPtr doc = newDoc();
        EXPECT_TRUE(names(doc.get()).empty()) << round;
        DocPtr parsed = parseDoc("<meta name=m>");
        EXPECT_EQ(names(parsed.get()), (Names{u"m"})) << round;
    }
    EXPECT_TRUE(ZynElementIndex::elementsOfKind(nullptr, EID_META).empty());
}

// The parser puts its nodes in without the tree's bookkeeping: a page read again into the same
// document (in another charset, say) is listed as read, not as the last reading was.
TEST(ElementIndex, APageReadAgainIntoItsDocumentIsListedAsRead) {
    DocPtr doc = newDoc();
    const std::u16string first = u"<html><head><title>t</title></head><body><p>x</p></body></html>";
    ASSERT_TRUE(doc->parse(first.c_str(), int(first.size())));
    EXPECT_TRUE(names(doc.get()).empty());
    const std::u16string again = u"<html><head><meta name=a><meta name=b></head><body></body></html>";
    ASSERT_TRUE(doc->parse(again.c_str(), int(again.size())));
    EXPECT_EQ(names(doc.get()), (Names{u"a", u"b"}));
}

// What a whole walk finds: the oracle of the kept lists.
std::vector<Node*> walked(const Document* doc, int elementId, bool instructions) {
    std::vector<Node*> out;
    for (Node* n = doc->getFirstChild(); n; n = n->nextInTree(doc)) {
        if (instructions ? n->getNodeType() == Node::PROCESSING_INSTRUCTION_NODE
                         : n->isElement() && static_cast<Element*>(n)->getElementID() == elementId)
            out.push_back(n);
    }
    return out;
}

void expectKept(const Document* doc) {
    for (int kind : {EID_TITLE, EID_META, EID_P, EID_BODY}) {
        SCOPED_TRACE(kind);
        const auto& kept = ZynElementIndex::elementsOfKind(doc, kind);
        EXPECT_EQ(std::vector<Node*>(kept.begin(), kept.end()), walked(doc, kind, false));
        EXPECT_EQ(doc->getFamilyElementsByID(kind).nodes(), walked(doc, kind, false));
    }
    const auto& instructions = ZynElementIndex::processingInstructions(doc);
    EXPECT_EQ(std::vector<Node*>(instructions.begin(), instructions.end()), walked(doc, 0, true));
}

TEST(ElementIndex, EveryKindAskedAndTheProcessingInstructionsFollowTheTree) {
    DocPtr doc = parseDoc("<?xml version=\"1.0\"?><html><head><title>t</title><meta name=a></head>"
                          "<body><?php echo 1; ?><p>one</p><p>two</p></body></html>");
    ASSERT_FALSE(walked(doc.get(), 0, true).empty()) << "the page must hold processing instructions";
    expectKept(doc.get());

    // A kind asked for the first time between changes, and changes of every sort.
    EXPECT_TRUE(ZynElementIndex::elementsOfKind(doc.get(), EID_TABLE).empty());
    Element* body = doc->getBODYElement();
    Element* p = doc->createElement(u"P");
    body->insertBefore(p, body->getFirstChild());
    expectKept(doc.get());
    body->removeChild(body->getLastChild());
    doc->getHEADElement()->removeChild(doc->getHEADElement()->getFirstChild());
    expectKept(doc.get());
    doc->closeUndoStep();
    doc->undo();
    expectKept(doc.get());
}

// Edits that put elements in and take them out are followed where they happen: the lists
// answer as a walk of the whole page would, and the page is not walked again for them.
TEST(ElementIndex, EditsAreFollowedWithoutAWalkOfThePage) {
    DocPtr doc = parseDoc("<?xml version=\"1.0\"?><html><head><title>t</title><meta name=a></head>"
                          "<body><p>one</p><div><p>two</p></div><p>three</p></body></html>");
    expectKept(doc.get());
    const uint64_t walks = ZynElementIndex::walkCount();

    // A subtree that holds elements of kinds asked for and an instruction, put in the middle.
    Element* body = doc->getBODYElement();
    Element* div = doc->createElement(u"DIV");
    div->appendChild(doc->createElement(u"P"));
    div->appendChild(doc->createElement(u"META"));
    div->appendChild(doc->createProcessingInstruction(u"php", u"echo 2;"));
    body->insertBefore(div, body->getChildNode(1));
    expectKept(doc.get());
    // Moved to the front, into the HEAD, and a part of it taken out.
    body->insertBefore(div, body->getFirstChild());
    expectKept(doc.get());
    doc->getHEADElement()->appendChild(div->getLastChild());
    expectKept(doc.get());
    div->removeChild(div->getFirstChild());
    expectKept(doc.get());
    // Taken out whole with what it holds, and every step undone.
    body->removeChild(body->getChildNode(2));
    expectKept(doc.get());
    doc->closeUndoStep();
    while (doc->undo()) expectKept(doc.get());
    while (doc->redo()) expectKept(doc.get());
    EXPECT_EQ(ZynElementIndex::walkCount(), walks);
}

// A change that holds no element of a kind asked for (a text, a B) leaves the lists as they
// are wherever it happens; one that holds such an element follows the page it is in only:
// put into a loose subtree it leaves the lists, and the lists take it when that subtree goes
// into the page. No change walks the page again.
TEST(ElementIndex, ChangesAreFollowedInThePageOnly) {
    std::string markup = "<html><head><meta name=a></head><body>";
    for (int i = 0; i < 3000; ++i) markup += "<div>";
    markup += "<p>deep</p>";
    for (int i = 0; i < 3000; ++i) markup += "</div>";
    markup += "</body></html>";
    DocPtr doc = parseDoc(markup);
    expectKept(doc.get());
    const uint64_t walks = ZynElementIndex::walkCount();

    Element* deepP = first(doc.get(), EID_P);
    Element* b = doc->createElement(u"B");
    b->appendChild(doc->createTextNode(u"bold"));
    deepP->insertBefore(b, deepP->getFirstChild());
    deepP->appendChild(doc->createTextNode(u"more"));
    expectKept(doc.get());

    Element* loose = doc->createElement(u"DIV");
    Element* meta = doc->createElement(u"META");
    meta->setAttribute(u"NAME", u"z");
    loose->appendChild(meta);
    loose->appendChild(doc->createElement(u"P"));
    expectKept(doc.get());
    EXPECT_EQ(names(doc.get()), (Names{u"a"}));
    deepP->getParentNode()->appendChild(loose);
    expectKept(doc.get());
    EXPECT_EQ(names(doc.get()), (Names{u"a", u"z"}));
    deepP->getParentNode()->removeChild(loose);
    loose->removeChild(meta);
    expectKept(doc.get());
    EXPECT_EQ(names(doc.get()), (Names{u"a"}));

    // A large subtree whose listed element lies after hundreds of others.
    Element* many = doc->createElement(u"DIV");
    for (int i = 0; i < 1000; ++i) many->appendChild(doc->createElement(u"SPAN"));
    many->appendChild(meta);
    deepP->getParentNode()->appendChild(many);
    expectKept(doc.get());
    EXPECT_EQ(names(doc.get()), (Names{u"a", u"z"}));
    deepP->getParentNode()->removeChild(many);
    expectKept(doc.get());
    doc->closeUndoStep();
    while (doc->undo()) expectKept(doc.get());
    EXPECT_EQ(ZynElementIndex::walkCount(), walks);
}

// Kinds said to be wanted ahead are listed by the walk that lists the first of them.
TEST(ElementIndex, KindsWantedAheadAreListedByOneWalk) {
    DocPtr doc = parseDoc("<html><head><base href=x/><meta name=a></head><body><frameset><frame src=f>"
                          "</frameset></body></html>");
    ZynElementIndex::expectKinds(doc.get(), {EID_META, EID_FRAME, EID_BASE});
    const uint64_t walks = ZynElementIndex::walkCount();
    for (int kind : {EID_META, EID_FRAME, EID_BASE}) {
        SCOPED_TRACE(kind);
        const auto& kept = ZynElementIndex::elementsOfKind(doc.get(), kind);
        EXPECT_EQ(std::vector<Node*>(kept.begin(), kept.end()), walked(doc.get(), kind, false));
    }
    EXPECT_EQ(ZynElementIndex::walkCount(), walks + 1);
    // Said once the lists are made, they are made at once, by one more walk.
    ZynElementIndex::expectKinds(doc.get(), {EID_H1, EID_LI});
    EXPECT_EQ(ZynElementIndex::walkCount(), walks + 2);
    expectKept(doc.get());
    EXPECT_EQ(ZynElementIndex::walkCount(), walks + 2);
}

}  // namespace
