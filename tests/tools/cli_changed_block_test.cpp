// The block the host lists a change from: the smallest element on lines of its own that holds
// every changed node still in the page.
#include "platform/dom/DOMImpl.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "support/ParsedPage.h"
#include "tools/CliChangedBlock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using zynedit::changedBlock;

namespace {

class ChangedBlockTest : public zyntest::ParsedPageTest {
protected:
    Node* byId(const char16_t* id) const { return doc->getElementByID(id); }
};

TEST_F(ChangedBlockTest, TheSmallestHolderOnLinesOfItsOwn) {
    load(u"<body>\n<div id=d>\n<p id=a>x<b id=b>y</b></p>\n<p id=c>z</p>\n</div>\n</body>");
    Node* loose = doc->createElement(u"I");  // never put into the page
    struct Case {
        const char* name;
        std::vector<Node*> changed;
        Node* block;
    };
    const Case cases[] = {
        {"one paragraph's nodes", {byId(u"b")->getFirstChild(), byId(u"a")->getFirstChild()}, byId(u"a")},
        {"an inline element: its paragraph", {byId(u"b")}, byId(u"a")},
        {"two paragraphs", {byId(u"b"), byId(u"c")->getFirstChild()}, byId(u"d")},
        {"a holder after what it holds", {byId(u"b"), byId(u"a")}, byId(u"a")},
        {"a node outside the page is left out", {loose, byId(u"c")}, byId(u"c")},
        {"nothing in the page", {loose, nullptr}, nullptr},
        {"the page itself", {byId(u"c"), doc}, doc},
    };
    for (const Case& c : cases) EXPECT_EQ(changedBlock(doc, c.changed), c.block) << c.name;
    doc->deleteNodes(loose);
}

// Every SPAN of a nesting far deeper than a path per node could afford: each node meets the
// paths of the ones before it, and the block is found once.
TEST_F(ChangedBlockTest, ChangesDownADeepNesting) {
    constexpr int kDepth = 100000;
    std::u16string markup = u"<body>\n<div id=d>";
    for (int i = 0; i < kDepth; ++i) markup += u"<span>";
    markup += u"x";
    for (int i = 0; i < kDepth; ++i) markup += u"</span>";
    markup += u"</div>\n</body>";
    load(markup);
    std::vector<Node*> changed;
    for (Node* n = byId(u"d")->getFirstChild(); n; n = n->getFirstChild()) changed.push_back(n);
    ASSERT_EQ(changed.size(), size_t(kDepth) + 1);
    EXPECT_EQ(changedBlock(doc, changed), byId(u"d"));
    std::vector<Node*> deepestFirst(changed.rbegin(), changed.rend());
    EXPECT_EQ(changedBlock(doc, deepestFirst), byId(u"d"));
}

}  // namespace
