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

// An element that shares its lines is the block itself, with the rest of its lines read from
// the nodes beside it (never the page around it); where a node beside it is written in a way
// only the whole page tells (a reference left open, which what follows could complete), the
// block on lines of its own is taken.
TEST_F(ChangedBlockTest, TheLinesOfAnElementThatSharesThem) {
    std::u16string rows;
    for (int i = 0; i < 1000; ++i) rows += u"<tr><td>cell</td></tr>\r\n";
    load(u"<body>\r\n<table id=t>\r\n" + rows + u"</table><p id=a>x<b id=b>y</b></p> tail\r\n<p id=c>z</p>\r\n" +
         u"<p id=e>x &amp<i id=k>b</i></p>\r\n</body>");
    struct Case {
        const char* name;
        std::vector<Node*> changed;
        Node* block;
        std::u16string lead, trail;
    };
    const Case cases[] = {
        {"after a long table", {byId(u"b")->getFirstChild()}, byId(u"b"), u"</table><p id=a>x", u"</p> tail"},
        {"on lines of its own", {byId(u"c")->getFirstChild()}, byId(u"c"), u"", u""},
        {"after a reference left open", {byId(u"k")->getFirstChild()}, byId(u"e"), u"", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const zynedit::ChangedLines lines = zynedit::changedLines(doc, c.changed);
        EXPECT_EQ(lines.block, c.block);
        EXPECT_TRUE(lines.lead == c.lead);
        EXPECT_TRUE(lines.trail == c.trail);
    }
}
