// The children of a node under many insertions and removals at changing places: positions,
// siblings and runs stay what a plain list of the same children says, and undo puts every
// child back in its place.
#include "platform/dom/DomTestUtil.h"
#include "platform/dom/ElementIDDef.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace zyntest;

namespace {

// Checks every child against the model, through each way of reaching it.
void expectChildren(const Node* parent, const std::vector<Node*>& model) {
    ASSERT_EQ(parent->getChildLength(), int(model.size()));
    for (size_t i = 0; i < model.size(); ++i) {
        Node* k = model[i];
        ASSERT_EQ(parent->getChildNode(int(i)), k) << i;
        ASSERT_EQ(k->getParentNode(), parent) << i;
        ASSERT_EQ(k->getChildIndex(), int(i)) << i;
        ASSERT_EQ(k->getPreviousSibling(), i ? model[i - 1] : nullptr) << i;
        ASSERT_EQ(k->getNextSibling(), i + 1 < model.size() ? model[i + 1] : nullptr) << i;
    }
    EXPECT_EQ(parent->getFirstChild(), model.empty() ? nullptr : model.front());
    EXPECT_EQ(parent->getLastChild(), model.empty() ? nullptr : model.back());
}

}  // namespace

TEST(Children, ManyEditsAtChangingPlacesKeepPositionsAndSiblings) {
    DocPtr doc = parseDoc("<html><body></body></html>");
    Element* body = doc->getBODYElement();
    std::vector<Node*> model;
    std::mt19937 rng(7);
    for (int step = 0; step < 3000; ++step) {
        const int op = int(rng() % 10);
        if (model.empty() || op < 5) {
            // Put a new child in at a place near the last edit most of the time.
            size_t at = model.empty() ? 0 : rng() % (model.size() + 1);
            Node* n = doc->createDefElement(EID_P);
            Node* ref = at < model.size() ? model[at] : nullptr;
            ASSERT_EQ(body->insertBefore(n, ref), n);
            model.insert(model.begin() + long(at), n);
        } else if (op < 8) {
            size_t at = rng() % model.size();
            ASSERT_EQ(body->removeChild(model[at]), model[at]);
            doc->deleteNodes(model[at]);
            model.erase(model.begin() + long(at));
        } else if (op < 9) {
            // Move one child to another place.
            size_t from = rng() % model.size();
            size_t to = rng() % model.size();
            Node* n = model[from];
            model.erase(model.begin() + long(from));
            Node* ref = to < model.size() ? model[to] : nullptr;
            ASSERT_EQ(body->insertBefore(n, ref), n);
            model.insert(model.begin() + long(std::min(to, model.size())), n);
        } else {
            // Ask a few children where they are, as a walk would.
            for (int k = 0; k < 3; ++k) {
                size_t i = rng() % model.size();
                ASSERT_EQ(model[i]->getChildIndex(), int(i));
            }
        }
        if (step % 97 == 0) expectChildren(body, model);
    }
    expectChildren(body, model);
}

TEST(Children, RunsTakenOutComeInOrderAndUndoPutsThemBack) {
    DocPtr doc = parseDoc("<html><body></body></html>");
    Element* body = doc->getBODYElement();
    std::vector<Node*> model;
    for (int i = 0; i < 200; ++i) {
        Node* n = doc->createDefElement(EID_P);
        body->appendChild(n);
        model.push_back(n);
    }
    doc->clearUndo();
    NodeList run = body->removeChildNodes(model[50], model[149]);
    ASSERT_EQ(run.getLength(), 100);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(run.item(i), model[size_t(50 + i)]);
    std::vector<Node*> left(model.begin(), model.begin() + 50);
    left.insert(left.end(), model.begin() + 150, model.end());
    expectChildren(body, left);

    doc->closeUndoStep();
    ASSERT_TRUE(doc->undo());
    expectChildren(body, model);

    // Children taken one by one from the front, as a move of all children does.
    while (Node* first = body->getFirstChild()) body->removeChild(first);
    EXPECT_EQ(body->getChildLength(), 0);
    doc->closeUndoStep();
    ASSERT_TRUE(doc->undo());
    expectChildren(body, model);
}
