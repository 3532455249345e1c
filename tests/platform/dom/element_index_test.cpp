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

}  // namespace
