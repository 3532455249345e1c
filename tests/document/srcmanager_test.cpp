// The source-position map: the rows and the source of a subtree, positions to nodes and back,
// the layout cursor of a source position, and the references the node list holds.
#include "docutil_fixture.h"

#include "document/ZynSrcManager.h"
#include "platform/dom/Element.h"
#include "platform/domutil/DomUtBaseCore.h"

using docutil_test::parsePage;

namespace {

// Builds a page from markup and checks the node list and row table that CZynSrcManager makes of
// it. load() parses the page and creates the manager; updateSrcInfo() or getHtmlSource() then
// fills nodes and rows, and getNode(), getPositionEx() and getArrayExPos() search those rows. An
// element has a row for its start tag and another for its end tag when it has one, while a text
// has a single row. getLayoutCursor() takes no rows and works from a root node instead. The list
// holds references on page nodes, so it has to be detached before the document is deleted.
class SrcManagerTest : public testing::Test {
protected:
    // The list gives back its references while its nodes still exist, then the manager goes before
    // the document it was built on. doc stays null in a test that never calls load().
    void TearDown() override {
        CZynSrcManager::detachHtml(nodes);
        manager.reset();
        if (doc) DOMImpl::deleteDocument(doc);
    }
    // Meant for one call per test, since TearDown() deletes only the document that doc points to
    // at the end.
    void load(const std::u16string& html) {
        doc = parsePage(html);
        manager = std::make_unique<CZynSrcManager>(doc);
    }
    Element* byId(const char16_t* id) { return doc->getElementByID(id); }
    // A plain copy of one table row. The defaulted comparison lets a test compare a whole table
    // with a written list of rows.
    struct Row {
        Node* node;
        long start, end;
        bool isStartTag;
        bool operator==(const Row&) const = default;
    };
    std::vector<Row> table() const {
        std::vector<Row> out;
        for (int i = 0; i < rows.GetSize(); ++i)
            out.push_back({rows[i].node, rows[i].start, rows[i].end, rows[i].isStartTag});
        return out;
    }

    Document* doc = nullptr;
    std::unique_ptr<CZynSrcManager> manager;
    // One entry per node, each with one reference that stays until detachHtml() or a rebuild
    // releases it.
    ZynSrcNodeArray nodes;
    // Rows add no reference of their own: a paragraph with two rows still gains just one, from the
    // list.
    ZynSrcRowArray rows;
};

TEST_F(SrcManagerTest, ALineFeedTakesNoPosition) {
    load(u"<body><p id=p>a\nb</p></body>");
    Element* p = byId(u"p");
    Node* text = p->getFirstChild();
    ASSERT_EQ(text->getNodeValue(), u"a\nb");
    const long open = long(CZynSrcManager::getNodeSource(p).GetLength());
    const long close = long(CZynSrcManager::getEndSource(p).GetLength());
    ASSERT_GT(open, 0);
    ASSERT_GT(close, 0);
    CString source = manager->getHtmlSource(nodes, rows, doc->getBODYElement());
    // The value "a\nb" has three characters, but its row is two long. With a start tag of length n
    // the text runs from n to n + 2, and the end tag starts at n + 2, so each row begins where the
    // one before it ends.
    EXPECT_EQ(table(), (std::vector<Row>{{p, 0, open, true},
                                         {text, open, open + 2, true},
                                         {p, open + 2, open + 2 + close, false}}));
    EXPECT_EQ(source, CZynSrcManager::getNodeSource(p) + u"ab" + CZynSrcManager::getEndSource(p));
    EXPECT_EQ(nodes.GetSize(), 2);  // one entry per node, not per row
}

TEST_F(SrcManagerTest, PiecesByNodeKind) {
    load(u"<body><p id=p class=x>t&amp;</p><!--c--><br id=br></body>");
    Element* p = byId(u"p");
    EXPECT_EQ(CZynSrcManager::getNodeSource(p), CString(p->getStartSource()));
    EXPECT_EQ(CZynSrcManager::getNodeSource(p->getFirstChild()), CString(u"t&"));  // the value
    Node* comment = p->getNextSibling();
    ASSERT_EQ(comment->getNodeType(), Node::COMMENT_NODE);
    // A comment gives its content alone, without the delimiters.
    EXPECT_EQ(CZynSrcManager::getNodeSource(comment), CString(u"c"));
    EXPECT_EQ(CZynSrcManager::getNodeSource(nullptr), CString());
    EXPECT_EQ(CZynSrcManager::getNodeSource(doc), CString());  // a document has no piece
    EXPECT_EQ(CZynSrcManager::getEndSource(nullptr), CString());
    // A piece of length 0 still gets its row: an element written without end tag gets none.
    manager->updateSrcInfo(nodes, rows, doc->getBODYElement());
    // The BR has one row for its start and a second only if it has an end tag source, so the
    // expected count is worked out from getEndSource().
    int brRows = 0;
    for (const Row& r : table()) brRows += r.node == byId(u"br");
    EXPECT_EQ(brRows, CZynSrcManager::getEndSource(byId(u"br")).IsEmpty() ? 1 : 2);
}

TEST_F(SrcManagerTest, EmptyTextGetsARowOfLengthZero) {
    load(u"<body><p id=p>x</p></body>");
    Text* empty = doc->createTextNode(u"");
    byId(u"p")->appendChild(empty);
    manager->updateSrcInfo(nodes, rows, byId(u"p"));
    // The root itself gets no row: with the paragraph as root, only its two texts are listed.
    ASSERT_EQ(rows.GetSize(), 2);
    EXPECT_EQ(rows[1].node, empty);
    // Start and end are equal, yet the row is kept, so every listed text can still be found by its
    // node.
    EXPECT_EQ(rows[1].start, rows[1].end);
}

TEST_F(SrcManagerTest, PositionToNodeOverAllRows) {
    load(u"<body><p id=a>one</p><p id=b>two</p></body>");
    manager->updateSrcInfo(nodes, rows, doc->getBODYElement());
    // Each paragraph gives three rows, start tag, text and end tag: 0 to 2 for the first and 3 to
    // 5 for the second.
    ASSERT_EQ(rows.GetSize(), 6);
    const long last = rows[5].end;
    struct Case {
        const char* name;
        long position;
        // The row where the search begins. It is only a hint: the row wanted may lie before it, as
        // with hint 3 and row 0, or after it, as with hint 0 and row 5.
        int index;
        int row;  // -1: null
    } cases[] = {
        {"first position", 0, 0, 0},
        {"a row's end belongs to it", rows[0].end, 3, 0},
        {"inside a text", rows[1].start + 1, 5, 1},
        {"inside the last row", last - 1, 0, 5},
        {"the last row's end", last, 2, 5},
        {"past the end", last + 1, 0, -1},
        {"before the start", -1, 0, -1},
        {"an index past the rows is clamped", rows[4].start + 1, 99, 4},
        {"a negative index is clamped", rows[2].start + 1, -7, 2},
    };
    for (const Case& c : cases) {
        // Both tags of a paragraph share one node, so this comparison cannot tell row 3 from row
        // 5; it checks the node, not the row index.
        Node* want = c.row < 0 ? nullptr : rows[c.row].node;
        EXPECT_EQ(manager->getNode(rows, c.position, c.index), want) << c.name;
    }
    ZynSrcRowArray none;
    EXPECT_EQ(manager->getNode(none, 0, 0), nullptr);
}

TEST_F(SrcManagerTest, NodeToPositionWrapsRoundTheHint) {
    load(u"<body><p id=a>one</p><p id=b>two</p></body>");
    Element* a = byId(u"a");
    Node* text = a->getFirstChild();
    manager->updateSrcInfo(nodes, rows, doc->getBODYElement());
    // Values no row can have, so a result that was really written can be told from one left alone.
    long start = -5, end = -5;
    // The end tag of the first paragraph is row 2, which lies before the hint 4.
    EXPECT_TRUE(manager->getPositionEx(rows, a, true, start, end, 4));  // found after wrapping
    EXPECT_EQ(start, rows[2].start);
    EXPECT_EQ(end, rows[2].end);
    EXPECT_TRUE(manager->getPositionEx(rows, a, false, start, end, 0));
    EXPECT_EQ(start, rows[0].start);
    // A text has one row, marked as a start tag, so asking for its end still finds that row.
    EXPECT_TRUE(manager->getPositionEx(rows, text, true, start, end, 0));  // endTag ignored
    EXPECT_EQ(start, rows[1].start);
    start = end = -5;
    // BODY is the root of the table and has no row. The failed search must leave both outputs
    // untouched.
    EXPECT_FALSE(manager->getPositionEx(rows, doc->getBODYElement(), false, start, end, 2));
    EXPECT_EQ(start, -5);
    EXPECT_EQ(end, -5);

    // The flag has the opposite sense to the one of getPositionEx(): true asks for the start row,
    // false for the end row. The paragraph has rows 0 and 2, so false gives 2 and true gives 0.
    // Hints outside the table, such as -3 and 99, are accepted, and a node without a row gives -1.
    EXPECT_EQ(manager->getArrayExPos(rows, a, false, 5), 2);
    EXPECT_EQ(manager->getArrayExPos(rows, a, true, 1), 0);
    EXPECT_EQ(manager->getArrayExPos(rows, text, false, -3), 1);
    EXPECT_EQ(manager->getArrayExPos(rows, doc->getBODYElement(), true, 3), -1);
    EXPECT_EQ(manager->getArrayExPos(rows, a, true, 99), 0);
}

TEST_F(SrcManagerTest, LayoutCursorOfASourcePosition) {
    load(u"<body><p id=a>x&amp;y</p><p id=b>z</p></body>");
    Element* a = byId(u"a");
    Node* text = a->getFirstChild();
    Node* body = doc->getBODYElement();
    // These lengths come from the tag strings as written, not from getNodeSource(), because the
    // cursor counts a reference at its full length: "&amp;" is five positions here and one
    // character in the text's value.
    const long openA = long(DomUtBaseCore::getTagString(a, false).GetLength());
    const long textLength = long(DomUtBaseCore::getTagString(text, false).GetLength());
    const long closeA = long(DomUtBaseCore::getTagString(a, true).GetLength());
    ASSERT_EQ(textLength, 7);  // "x&amp;y" as written
    int offset = 99;
    EXPECT_EQ(manager->getLayoutCursor(0, offset, body), a);
    EXPECT_EQ(offset, 0);
    // After the reference in the source: after "x&" in the text.
    EXPECT_EQ(manager->getLayoutCursor(int(openA + 6), offset, body), text);
    // Six positions into the text lie x and the five characters of the reference, which are two
    // characters of the value.
    EXPECT_EQ(offset, 2);
    // Inside the end tag: the element, at its child count.
    EXPECT_EQ(manager->getLayoutCursor(int(openA + textLength + 1), offset, body), a);
    EXPECT_EQ(offset, 1);
    // The position just after the end tag already belongs to the next element, whereas getNode()
    // gives a row's end to that row.
    EXPECT_EQ(manager->getLayoutCursor(int(openA + textLength + closeA), offset, body), byId(u"b"));
    EXPECT_EQ(offset, 0);
    EXPECT_EQ(manager->getLayoutCursor(100000, offset, body), nullptr);
    // A failed lookup sets the offset to -1 and does not leave the old value.
    EXPECT_EQ(offset, -1);
    EXPECT_EQ(manager->getLayoutCursor(0, offset, byId(u"b")->getFirstChild()), nullptr);  // no children

    CZynSrcManager none(nullptr);
    offset = 3;
    EXPECT_EQ(none.getLayoutCursor(0, offset, nullptr), nullptr);
    EXPECT_EQ(offset, -1);
    none.updateSrcInfo(nodes, rows, nullptr);  // without a page the tables stay as they are
    // Nothing has filled the rows before this point, as neither load() nor getLayoutCursor()
    // touches them.
    EXPECT_TRUE(rows.IsEmpty());
}

TEST_F(SrcManagerTest, EachNodeOfTheListHoldsOneReference) {
    load(u"<body><p id=a>one</p></body>");
    Element* a = byId(u"a");
    const int before = a->getRefCount();
    // A null root stands for the whole page, so the paragraph is listed without BODY being passed.
    manager->updateSrcInfo(nodes, rows, nullptr);
    EXPECT_EQ(a->getRefCount(), before + 1);
    manager->getHtmlSource(nodes, rows, nullptr);  // a rebuild releases the old list first
    EXPECT_EQ(a->getRefCount(), before + 1);
    CZynSrcManager::detachHtml(nodes);
    EXPECT_EQ(a->getRefCount(), before);
    EXPECT_TRUE(nodes.IsEmpty());
    CZynSrcManager::detachHtml(nodes);  // an empty list: nothing
    EXPECT_EQ(a->getRefCount(), before);

    // A node deleted from the page while listed lives until the list lets it go.
    manager->updateSrcInfo(nodes, rows, nullptr);
    // The list's reference keeps the node alive here; detachHtml() then releases a node that is no
    // longer in the page.
    doc->deleteNodes(a);
    CZynSrcManager::detachHtml(nodes);

    Node* body = doc->getBODYElement();
    const int bodyBefore = body->getRefCount();
    // The number is added to the count, so a negative one releases. A null node is ignored.
    CZynSrcManager::ChangeRef(body, 2, false);
    EXPECT_EQ(body->getRefCount(), bodyBefore + 2);
    CZynSrcManager::ChangeRef(body, -2, true);
    EXPECT_EQ(body->getRefCount(), bodyBefore);
    CZynSrcManager::ChangeRef(nullptr, 3, false);
}

TEST_F(SrcManagerTest, ARebuildAfterEditsListsEachNodeOnceWithOneReference) {
    load(u"<body><p id=a>one</p><p id=b>two</p><p id=c>three</p></body>");
    Element* b = byId(u"b");
    Element* c = byId(u"c");
    manager->updateSrcInfo(nodes, rows, nullptr);
    // Every later node moves up the list; the deleted one lives until the rebuild lets it go.
    doc->deleteNodes(byId(u"a"));
    b->appendChild(doc->createElement(u"BR"));
    manager->getHtmlSource(nodes, rows, nullptr);

    // The same list as a first build, and one reference each: a second list adds one more.
    ZynSrcNodeArray fresh;
    ZynSrcRowArray freshRows;
    // Taken while the first list already holds its reference, so the second list must raise it by
    // exactly one.
    const int bListed = b->getRefCount();
    manager->updateSrcInfo(fresh, freshRows, nullptr);
    EXPECT_EQ(b->getRefCount(), bListed + 1);
    ASSERT_EQ(nodes.GetSize(), fresh.GetSize());
    for (int i = 0; i < nodes.GetSize(); ++i) EXPECT_EQ(nodes.GetAt(i), fresh.GetAt(i)) << i;
    // This list is local to the test and TearDown() does not know it, so its references have to be
    // released here.
    CZynSrcManager::detachHtml(fresh);

    // A smaller page: the nodes past the new end are let go too.
    doc->deleteNodes(c);
    // The list still holds b from the last build. The rebuild swaps one reference for another and
    // leaves the count as it was, and the final detach lowers it by one.
    const int bBefore = b->getRefCount();
    manager->updateSrcInfo(nodes, rows, nullptr);
    EXPECT_EQ(b->getRefCount(), bBefore);
    // The rebuild may have let go of the last reference to c, so only its address is compared and
    // the node is not read.
    for (int i = 0; i < nodes.GetSize(); ++i) EXPECT_NE(nodes.GetAt(i), static_cast<Node*>(c));
    CZynSrcManager::detachHtml(nodes);
    EXPECT_EQ(b->getRefCount(), bBefore - 1);
}

}  // namespace
