// The memory of a document's nodes: blocks out of the document's arena, given back one by one
// while the document lives, and the arena kept for as long as a node of it is still held
// after the document has ended.
#include "DomTestUtil.h"

#include "platform/dom/ElementTable.h"
#include "platform/dom/NodeArena.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace zyntest;

namespace {

Element* first(Node* root, int id) {
    for (Node* n = root->getFirstChild(); n; n = n->nextInTree(root))
        if (n->isElement() && static_cast<Element*>(n)->getElementID() == id) return static_cast<Element*>(n);
    return nullptr;
}

}  // namespace

TEST(Arena, BlocksGivenBackAreReusedBySize) {
    auto* arena = new ZynNodeArena();
    void* a = arena->allocate(96);
    void* b = arena->allocate(40);
    EXPECT_EQ(ZynNodeArena::of(a), arena);
    EXPECT_EQ(ZynNodeArena::of(b), arena);
    EXPECT_EQ(arena->liveBlocks(), 2u);
    ZynNodeArena::release(a, 96);
#if defined(__SANITIZE_ADDRESS__)
    EXPECT_TRUE(__asan_address_is_poisoned(a));  // a read of a freed node is caught
    EXPECT_FALSE(__asan_address_is_poisoned(b));
#endif
    void* c = arena->allocate(90);  // the same size class
    EXPECT_EQ(c, a);
#if defined(__SANITIZE_ADDRESS__)
    EXPECT_FALSE(__asan_address_is_poisoned(static_cast<char*>(c) + 95));
#endif
    void* d = arena->allocate(96);
    EXPECT_NE(d, a);
    EXPECT_EQ(arena->liveBlocks(), 3u);
    ZynNodeArena::release(b, 40);
    ZynNodeArena::release(c, 90);
    EXPECT_EQ(arena->liveBlocks(), 1u);
    arena->abandon();  // one block is still out: the arena waits for it
    EXPECT_EQ(arena->liveBlocks(), 1u);
    ZynNodeArena::release(d, 96);
}

TEST(Arena, AnAbandonedArenaGoesWithItsLastBlock) {
    auto* arena = new ZynNodeArena();
    std::vector<void*> blocks;
    // Enough blocks to fill several chunks and regions.
    for (int i = 0; i < 20000; ++i) blocks.push_back(arena->allocate(size_t(8 + (i % 32) * 8)));
    for (void* b : blocks) ASSERT_EQ(ZynNodeArena::of(b), arena);
    arena->abandon();
    for (size_t i = 0; i < blocks.size(); ++i) ZynNodeArena::release(blocks[i], size_t(8 + (i % 32) * 8));
    // The sanitizer build reports the arena's regions if the last release did not free them.
}

TEST(Arena, NodesAndAttributesComeFromTheirDocumentsArena) {
    DocPtr doc = parseDoc("<p class=a id=b>text<!--c--></p>");
    ZynNodeArena* arena = ZynNodeArena::of(doc.get());
    Element* p = first(doc.get(), EID_P);
    EXPECT_EQ(ZynNodeArena::of(p), arena);
    EXPECT_EQ(ZynNodeArena::of(p->getFirstChild()), arena);
    EXPECT_EQ(ZynNodeArena::of(p->getAttributeNode(u"id")), arena);
    DocPtr other = parseDoc("<p>x</p>");
    EXPECT_NE(ZynNodeArena::of(other.get()), arena);

    // What an edit frees in a live document goes back to the arena.
    const size_t live = arena->liveBlocks();
    p->setAttribute(u"title", u"t");
    Element* copy = static_cast<Element*>(p->cloneNode(true));
    EXPECT_EQ(ZynNodeArena::of(copy), arena);
    EXPECT_GT(arena->liveBlocks(), live);
    doc->enableRecord(false);  // no undo record holds the attribute
    p->removeAttribute(u"title");
    doc->enableRecord(true);
    doc->deleteNodes(copy);
    EXPECT_EQ(arena->liveBlocks(), live);
}

// Everything a held node may still do after its document ended, with children both in arena
// arrays and in a long list of the general allocator, and attributes added and removed.
TEST(Arena, HeldNodesStayUsableAfterTheirDocumentEnds) {
    std::string page = "<div id=held class=x>";
    for (int i = 0; i < 100; ++i) page += "<span title=t" + std::to_string(i) + ">s</span>";
    page += "</div><p>gone</p>";
    DocPtr doc = parseDoc(page);
    Element* div = first(doc.get(), EID_DIV);
    Node* span = div->getChildNode(50);
    div->addRef();
    span->addRef();
    doc.reset();

    ASSERT_EQ(div->getChildLength(), 100);
    EXPECT_EQ(div->getAttribute(u"id"), u"held");
    div->setAttribute(u"lang", u"ja");
    div->removeAttribute(u"class");
    EXPECT_EQ(u8(static_cast<Element*>(span)->getAttribute(u"title")), "t50");
    EXPECT_NE(source(div).find("lang=\"ja\""), std::string::npos);
    div->releaseRef();  // the DIV and its spans go; the held SPAN lives on
    EXPECT_EQ(span->getParentNode(), nullptr);
    EXPECT_EQ(source(span), "<span title=t50>s</span>");
    span->releaseRef();  // the last block: the arena goes with it
}

TEST(Arena, ADeletedSubtreeHeldInsideAnEndedDocumentIsFreedPiecewise) {
    DocPtr doc = parseDoc("<div><p><b>one</b><i>two</i></p></div>");
    Element* p = first(doc.get(), EID_P);
    Element* b = first(doc.get(), EID_B);
    p->addRef();
    b->addRef();
    doc->enableRecord(false);
    doc->deleteNodes(p);  // held: deleted at its last releaseRef
    doc->enableRecord(true);
    doc.reset();
    p->releaseRef();  // P and I go; B is still held
    EXPECT_EQ(b->getParentNode(), nullptr);
    EXPECT_EQ(source(b), "<b>one</b>");
    b->releaseRef();
}

// A plain `delete` of a node gives its block back to its arena and leaves no trace in the
// page or the document's lists (the sanitizer build catches a block freed twice or never).
TEST(Arena, APlainDeleteGivesANodeBackToItsArena) {
    DocPtr doc = parseDoc("<p id=p title=t>one <b>two</b> three</p><p>after</p>");
    ZynNodeArena* arena = ZynNodeArena::of(doc.get());
    doc->enableRecord(false);  // no undo record holds a node
    Element* body = doc->getBODYElement();
    Element* p = first(doc.get(), EID_P);
    const std::string page = source(body);
    const size_t live = arena->liveBlocks();

    // A node made and never placed.
    Element* made = doc->createElement(u"DIV");
    made->setAttribute(u"class", u"x");
    EXPECT_GT(arena->liveBlocks(), live);
    delete made;
    EXPECT_EQ(arena->liveBlocks(), live);

    // A copy placed in the page leaves it and takes its children and attributes along.
    Node* copy = p->cloneNode(true);
    body->appendChild(copy);
    EXPECT_NE(source(body), page);
    delete copy;
    EXPECT_EQ(source(body), page);
    EXPECT_EQ(arena->liveBlocks(), live);

    // A child someone holds lives on, parentless, until its last release.
    Element* b = first(p, EID_B);
    b->addRef();
    delete p;
    EXPECT_EQ(source(body).find("one"), std::string::npos) << source(body);
    EXPECT_NE(source(body).find("<p>after</p>"), std::string::npos) << source(body);
    EXPECT_EQ(b->getParentNode(), nullptr);
    EXPECT_EQ(source(b), "<b>two</b>");
    b->releaseRef();
    EXPECT_LT(arena->liveBlocks(), live);

    // A document deleted so ends its arena with it.
    delete DOMImpl::createDocument(u"HTML");
}

// An attribute is owned as a node is: a plain `delete` (which is what the element's list of
// unique_ptr does) gives its block back to the arena it came from, and an element's
// attributes go back with it, when one is removed, and when undo takes one away (the
// sanitizer build catches a block freed into the general heap, twice or never).
TEST(Arena, APlainDeleteGivesAnAttributeBackToItsArena) {
    DocPtr doc = parseDoc("<p id=p title=t class=c>one</p>");
    ZynNodeArena* arena = ZynNodeArena::of(doc.get());
    Element* p = first(doc.get(), EID_P);
    const size_t live = arena->liveBlocks();

    Attr* made = new (p) Attr();
    EXPECT_EQ(arena->liveBlocks(), live + 1);
    delete made;
    EXPECT_EQ(arena->liveBlocks(), live);
    {
        std::unique_ptr<Attr> held(new (p) Attr());
        EXPECT_EQ(arena->liveBlocks(), live + 1);
    }
    EXPECT_EQ(arena->liveBlocks(), live);

    p->removeAttribute(u"class");
    doc->closeUndoStep();
    EXPECT_EQ(arena->liveBlocks(), live - 1);
    ASSERT_TRUE(doc->undo());
    EXPECT_EQ(p->getAttribute(u"class"), u"c");
    EXPECT_EQ(arena->liveBlocks(), live);
    ASSERT_TRUE(doc->redo());
    EXPECT_FALSE(p->hasAttribute(u"class"));
    EXPECT_EQ(arena->liveBlocks(), live - 1);

    // A copy's attributes are its own blocks and go with it.
    Node* copy = p->cloneNode(false);
    EXPECT_EQ(arena->liveBlocks(), live - 1 + 3);  // the element and its two attributes
    delete copy;
    EXPECT_EQ(arena->liveBlocks(), live - 1);
}
