// The headless layout engine: positioned elements, blocks and line boxes, images, tables,
// the rectangles a host sets, relayout after changes and the safe caret.
#include "platform/layout/LayLayouter.h"

#include "platform/dom/DomTestUtil.h"
#include "platform/dom/ElementIDDef.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using zyntest::DocPtr;
using zyntest::parseDoc;

// Parses small HTML documents, hands each to a LayLayouter and compares the rectangles it reports
// with edges worked out by hand. Expected values are written in these three constants, so they
// follow the engine's line height, character width and default view width. The tests go through
// byId to find an element, rectOf to ask for its box and expectRect to compare it. Layout happens
// on demand: a query lays the document out when something has changed and otherwise answers from
// the kept result. Rectangles set by a host take precedence over computed ones.
constexpr int L = LayLayouter::kLineHeight;
constexpr int C = LayLayouter::kCharAdvance;
constexpr int W = LayLayouter::kDefaultViewWidth;

// Walks the tree in document order and returns the first element whose ID matches exactly, case
// included. The result is null when nothing matches, so a mistyped id reaches the layouter as a
// null node.
Element* byId(Document* doc, const std::u16string& id) {
    for (Node* n = doc->getFirstChild(); n; n = n->nextInTree(doc))
        if (n->isElement() && static_cast<Element*>(n)->getAttribute(u"ID") == id)
            return static_cast<Element*>(n);
    return nullptr;
}

// The rectangle starts at -9 on each side, so an answer that was never written stands out in the
// failure text. EXPECT is used because a fatal ASSERT cannot stand in a function that returns a
// value.
CRect rectOf(LayLayouter& lay, const Node* node) {
    CRect r(-9, -9, -9, -9);
    EXPECT_EQ(lay.getNodeRect(node, &r), 0);
    return r;
}

// Comparing the four edges one by one makes a failure name the edge that is off.
void expectRect(const CRect& r, int l, int t, int rr, int b) {
    EXPECT_EQ(r.left, l);
    EXPECT_EQ(r.top, t);
    EXPECT_EQ(r.right, rr);
    EXPECT_EQ(r.bottom, b);
}

TEST(LayLayouter, PositionedElementsSitAtTheirInlineGeometry) {
    DocPtr doc = parseDoc(
        "<body><p>x</p>"
        "<div id=a style=\"position:absolute; left:10px; top:20px; width:100px; height:50px\">"
        "<div id=b style=\"position: ABSOLUTE; left: 5px; top: 7px; width: 50%\">hi</div></div>"
        "<div id=c style=\"position:absolute; left:auto\"></div></body>");
    LayLayouter lay(doc.get());
    // Right is 10 + 100 and bottom is 20 + 50. The inner element checked next starts at 10 + 5 =
    // 15 and 20 + 7 = 27, and its 50% of 100 puts the right edge at 65.
    expectRect(rectOf(lay, byId(doc.get(), u"a")), 10, 20, 110, 70);
    // Inside a positioned element: against its corner; a percentage of its width; no height
    // gives the content's height.
    expectRect(rectOf(lay, byId(doc.get(), u"b")), 15, 27, 65, 27 + L);
    // left auto and no top: the corner of BODY; no width: to BODY's right edge; empty: 0 high.
    expectRect(rectOf(lay, byId(doc.get(), u"c")), 0, 0, W, 0);
    // Positioned elements leave the flow: BODY holds the one line of the paragraph.
    expectRect(rectOf(lay, doc->getBODYElement()), 0, 0, W, L);
    // 70 is the bottom edge of a: positioned boxes count for the document's height although they
    // add nothing to the height of BODY.
    EXPECT_EQ(lay.getHeight(), 70);
}

TEST(LayLayouter, BlocksStackAndTextWrapsInLineBoxes) {
    DocPtr doc = parseDoc("<body><p id=p1>abc<b id=b>de</b></p><p id=empty></p>"
                          "<div id=d>  <span id=s>x</span><br id=br>yy</div></body>");
    LayLayouter lay(doc.get());
    // With room for four characters, "abc" and "d" fill the first line and "e" goes to the second.
    // The box of the B element therefore spans both lines: its left edge comes from "e" at 0, its
    // right edge from "d" ending at 4 * C.
    lay.setViewWidth(4 * C);  // four characters a line
    Element* p1 = byId(doc.get(), u"p1");
    expectRect(rectOf(lay, p1->getFirstChild()), 0, 0, 3 * C, L);
    // "de" starts on the first line and wraps after one character.
    expectRect(rectOf(lay, byId(doc.get(), u"b")), 0, 0, 4 * C, 2 * L);
    expectRect(rectOf(lay, p1), 0, 0, 4 * C, 2 * L);
    // An empty paragraph keeps the full width but has no height, so the next block starts at the
    // same 2 * L.
    expectRect(rectOf(lay, byId(doc.get(), u"empty")), 0, 2 * L, 4 * C, 2 * L);
    // Leading white space takes no room and has no box of its own.
    Element* d = byId(doc.get(), u"d");
    // The rectangle pointer may be null when only the answer whether a box exists is wanted.
    EXPECT_EQ(lay.getNodeRect(d->getFirstChild(), nullptr), -1);
    expectRect(rectOf(lay, byId(doc.get(), u"s")), 0, 2 * L, C, 3 * L);
    // The line break has a box of no width, placed right after the "x" and as high as its line.
    expectRect(rectOf(lay, byId(doc.get(), u"br")), C, 2 * L, C, 3 * L);
    // The break moves "yy" to a new line even though the line before it had room left.
    expectRect(rectOf(lay, d->getLastChild()), 0, 3 * L, 2 * C, 4 * L);
    expectRect(rectOf(lay, d), 0, 2 * L, 4 * C, 4 * L);
    EXPECT_EQ(lay.getHeight(), 4 * L);
}

TEST(LayLayouter, ImagesUseTheirSizeAndGrowTheLine) {
    DocPtr doc = parseDoc("<body><p id=p>a<img id=i width=30 height=45><img id=j>b</p></body>");
    LayLayouter lay(doc.get());
    // The image follows the one character "a", so it starts at C, and its attributes give 30 by
    // 45.
    expectRect(rectOf(lay, byId(doc.get(), u"i")), C, 0, C + 30, 45);
    int d = LayLayouter::kDefaultObjectSize;
    // Without size attributes an image is a square of the default object size, directly after the
    // first image.
    expectRect(rectOf(lay, byId(doc.get(), u"j")), C + 30, 0, C + 30 + d, d);
    // The line is as high as its tallest content, here the 45 of the first image, and the
    // paragraph takes that height over.
    expectRect(rectOf(lay, byId(doc.get(), u"p")), 0, 0, W, 45);
}

TEST(LayLayouter, TableRowsStackAndCellsShareTheWidth) {
    DocPtr doc = parseDoc("<body><table id=t width=400>"
                          "<tr id=r1><td id=a width=100>x</td><td id=b></td><td id=c></td></tr>"
                          "<tr id=r2><td id=d width=25%>1<br>2<br>3</td><td id=e></td></tr>"
                          "</table><p id=after>z</p></body>");
    LayLayouter lay(doc.get());
    // The first column asks for 100 of the 400, and the two columns without a width share the
    // remaining 300 evenly. That gives edges at 100, 250 and 400. In the second row 25% of 400 is
    // again 100, so both rows ask for the same first column.
    expectRect(rectOf(lay, byId(doc.get(), u"a")), 0, 0, 100, L);
    expectRect(rectOf(lay, byId(doc.get(), u"b")), 100, 0, 250, L);
    expectRect(rectOf(lay, byId(doc.get(), u"c")), 250, 0, 400, L);
    // The row is as tall as its tallest cell, and every cell gets that height; a short row
    // leaves the grid's last column empty.
    expectRect(rectOf(lay, byId(doc.get(), u"d")), 0, L, 100, 4 * L);
    // Cell e has no content, yet it gets the three lines of its neighbour d, from L to 4 * L.
    expectRect(rectOf(lay, byId(doc.get(), u"e")), 100, L, 250, 4 * L);
    expectRect(rectOf(lay, byId(doc.get(), u"r2")), 0, L, 400, 4 * L);
    expectRect(rectOf(lay, byId(doc.get(), u"t")), 0, 0, 400, 4 * L);
    // The paragraph after the table starts at the table's bottom and has the width of the view,
    // not the table's 400.
    expectRect(rectOf(lay, byId(doc.get(), u"after")), 0, 4 * L, W, 5 * L);
}

TEST(LayLayouter, TableCellsStandOnTheCellMatrix) {
    DocPtr doc = parseDoc("<body><table width=300>"
                          "<tr><td id=a rowspan=2>1<br>2<br>3</td><td id=b>b</td><td id=c>c</td></tr>"
                          "<tr id=r2><td id=d>d</td><td id=e>e</td></tr>"
                          "<tr><td id=f colspan=2>f</td><td id=g>g</td></tr>"
                          "<tr><td id=h>h</td><td id=i colspan=2>i</td></tr>"
                          "</table>"
                          "<table width=300><tbody id=body1><tr><td id=j rowspan=9>j</td><td id=k>k</td></tr></tbody>"
                          "<tbody><tr><td id=l>l</td><td id=m>m</td></tr></tbody></table></body>");
    LayLayouter lay(doc.get());
    // In the first table three columns share 300, so the edges lie at 100, 200 and 300. Cell a
    // needs three lines over two rows: the first row stays one line high and the second grows to
    // two. With two more rows of one line each the first table ends at 5 * L, where the second
    // table begins with two columns of 150.
    const struct {
        const char16_t* id;
        int left, top, right, bottom;
    } cases[] = {
        // The tall cell holds the first column of the second row, which grows to its height.
        {u"a", 0, 0, 100, 3 * L},       {u"b", 100, 0, 200, L},        {u"c", 200, 0, 300, L},
        {u"d", 100, L, 200, 3 * L},     {u"e", 200, L, 300, 3 * L},    {u"r2", 0, L, 300, 3 * L},
        {u"f", 0, 3 * L, 200, 4 * L},   {u"g", 200, 3 * L, 300, 4 * L},
        {u"h", 0, 4 * L, 100, 5 * L},   {u"i", 100, 4 * L, 300, 5 * L},
        // A ROWSPAN ends with its row group; both groups share the grid's columns.
        {u"j", 0, 5 * L, 150, 6 * L},   {u"k", 150, 5 * L, 300, 6 * L}, {u"body1", 0, 5 * L, 300, 6 * L},
        {u"l", 0, 6 * L, 150, 7 * L},   {u"m", 150, 6 * L, 300, 7 * L},
    };
    for (const auto& c : cases) {
        // The trace adds the cell's id to a failure, which would otherwise show only the shared
        // line in expectRect.
        SCOPED_TRACE(std::string(CString(c.id).toUtf8()));
        expectRect(rectOf(lay, byId(doc.get(), c.id)), c.left, c.top, c.right, c.bottom);
    }
}

TEST(LayLayouter, NodesWithoutABoxAnswerNegative) {
    DocPtr doc = parseDoc("<html><head><title>t</title></head><body><!--c-->"
                          "<script>x()</script><p id=h style=\"display:none\">x</p></body></html>");
    LayLayouter lay(doc.get());
    // The rectangle starts out filled, so finding it empty after the first call proves that a
    // failed query clears it.
    CRect r(1, 2, 3, 4);
    EXPECT_LT(lay.getNodeRect(nullptr, &r), 0);
    EXPECT_TRUE(r.IsRectEmpty());
    EXPECT_LT(lay.getNodeRect(doc->getHEADElement(), &r), 0);
    // The first child of BODY is the comment node, which takes no part in the layout.
    EXPECT_LT(lay.getNodeRect(doc->getBODYElement()->getFirstChild(), &r), 0);
    EXPECT_LT(lay.getNodeRect(byId(doc.get(), u"h"), &r), 0);
    // The element is created by the document but never inserted in the tree, so it has no box. It
    // is deleted by hand afterwards.
    Element* detached = doc->createElement(u"DIV");
    EXPECT_LT(lay.getNodeRect(detached, &r), 0);
    doc->deleteNodes(detached);
    // A layouter without a document must answer queries too: negative for a node, 0 for the
    // height.
    LayLayouter none;
    EXPECT_LT(none.getNodeRect(doc->getBODYElement(), &r), 0);
    EXPECT_EQ(none.getHeight(), 0);
}

TEST(LayLayouter, HostRectanglesWin) {
    DocPtr doc = parseDoc("<body><div id=a style=\"position:absolute;left:10px;top:20px;"
                          "width:100px;height:50px\"></div></body>");
    LayLayouter lay(doc.get());
    Element* a = byId(doc.get(), u"a");
    // This replaces the computed box of 10, 20, 110, 70 for as long as the host's rectangle is
    // set.
    lay.setNodeRect(a, CRect(1, 2, 3, 4));
    expectRect(rectOf(lay, a), 1, 2, 3, 4);
    // Even for a node the layout gives no box.
    Element* detached = doc->createElement(u"SPAN");
    lay.setNodeRect(detached, CRect(5, 5, 6, 6));
    expectRect(rectOf(lay, detached), 5, 5, 6, 6);
    // Taking the host's rectangle away brings the computed box back; nothing else has to be reset.
    lay.clearNodeRect(a);
    expectRect(rectOf(lay, a), 10, 20, 110, 70);
    // The remaining host rectangle is dropped before its node is deleted, so the layouter keeps
    // none for a node that is gone.
    lay.clearNodeRects();
    doc->deleteNodes(detached);
}

TEST(LayLayouter, ChangesAndViewWidthLayTheDocumentOutAgain) {
    DocPtr doc = parseDoc("<body><div id=a style=\"position:absolute;left:10px;top:20px\">"
                          "</div></body>");
    LayLayouter lay(doc.get());
    Element* a = byId(doc.get(), u"a");
    // Without a width the box reaches to the right edge of BODY, and without content it has no
    // height, so top and bottom are both 20.
    expectRect(rectOf(lay, a), 10, 20, W, 20);
    // The count is read after the first query, so the layout that query needed is already in it.
    int count = lay.getLayoutCount();
    rectOf(lay, a);
    lay.getHeight();
    EXPECT_EQ(lay.getLayoutCount(), count);  // nothing changed: the layout is kept

    // The layouter is not told of the change. It has to notice it by itself at the next query and
    // then lay out exactly once more.
    a->setAttribute(u"STYLE", u"position:absolute;left:30px;top:40px;width:5px;height:6px");
    expectRect(rectOf(lay, a), 30, 40, 35, 46);
    EXPECT_EQ(lay.getLayoutCount(), count + 1);

    // A selection move is no change of the layout.
    doc->setLayoutCursor(doc->getBODYElement(), 0);
    rectOf(lay, a);
    EXPECT_EQ(lay.getLayoutCount(), count + 1);

    // The new width must show in the next query without any change in the document. BODY has only
    // a positioned child, so its own height stays 0.
    lay.setViewWidth(300);
    expectRect(rectOf(lay, doc->getBODYElement()), 0, 0, 300, 0);
}

TEST(LayLayouter, CursorIsPutOnlyWhereItCanStand) {
    DocPtr doc = parseDoc("<body><p id=p>abcd</p></body>");
    LayLayouter lay(doc.get());
    Node* text = byId(doc.get(), u"p")->getFirstChild();
    CRect caret;
    // The third argument says whether an offset out of range may be clamped. Offset 2 is valid, so
    // it is taken as it is.
    EXPECT_TRUE(lay.setCursorSafely(text, 2, true, &caret));
    int offset = -1;
    EXPECT_EQ(doc->getLayoutCursor(&offset), text);
    EXPECT_EQ(offset, 2);
    // The caret stands before the third character, at 2 * C, is kCaretWidth wide and as high as
    // the line.
    expectRect(caret, 2 * C, 0, 2 * C + LayLayouter::kCaretWidth, L);

    // Out of range: clamped when asked, refused otherwise.
    EXPECT_TRUE(lay.setCursorSafely(text, 99, true, nullptr));
    EXPECT_EQ(doc->getLayoutCursor(&offset), text);
    // The text "abcd" has four characters, so 99 is brought down to 4, the place behind the last
    // one.
    EXPECT_EQ(offset, 4);
    EXPECT_FALSE(lay.setCursorSafely(text, -1, false, nullptr));
    EXPECT_EQ(offset, 4);

    Element* detached = doc->createElement(u"P");
    // Clamping helps only with offsets: a node outside the tree, or none at all, is refused even
    // when it is allowed. The caret rectangle is emptied and the document's cursor stays on the
    // text node.
    EXPECT_FALSE(lay.setCursorSafely(detached, 0, true, &caret));
    EXPECT_FALSE(lay.setCursorSafely(nullptr, 0, true, &caret));
    EXPECT_TRUE(caret.IsRectEmpty());
    EXPECT_EQ(doc->getLayoutCursor(&offset), text);
    doc->deleteNodes(detached);
    // The node is valid and laid out elsewhere, but this layouter has no document and refuses.
    LayLayouter none;
    EXPECT_FALSE(none.setCursorSafely(text, 0, true, nullptr));
}

TEST(LayLayouter, ExtremeLengthsAreHeldNotOverflowed) {
    DocPtr doc = parseDoc(
        "<body><div id=a style=\"position:absolute; left:99999999999px; top:-99999999999px; "
        "width:99999999999px; height:99999999999px\">"
        "<div id=b style=\"position:absolute; left:99999999999px; top:99999999999px\">"
        "<img id=i width=99999999999 height=99999999999>x</div></div>"
        "<table width=99999999999><tr><td width=99999999999>a</td><td>b</td></tr></table></body>");
    LayLayouter lay(doc.get());
    CRect a = rectOf(lay, byId(doc.get(), u"a"));
    // 99999999999 does not fit in a 32-bit int, so coordinates are held between -1000000000 and
    // 1000000000.
    EXPECT_EQ(a.left, 1000000000);
    EXPECT_EQ(a.top, -1000000000);
    // Left plus width would be 2000000000, which an int could still hold; the sum is limited as
    // well, so further additions have room.
    EXPECT_EQ(a.right, 1000000000);  // held at the limit
    CRect b = rectOf(lay, byId(doc.get(), u"b"));
    // The offset of b is added to the left edge of a, which is at the limit already, and the
    // result does not pass it.
    EXPECT_EQ(b.left, 1000000000);
    EXPECT_EQ(lay.getNodeRect(byId(doc.get(), u"i"), nullptr), 0);
    // A height that had overflowed would most likely show up as a negative number.
    EXPECT_GT(lay.getHeight(), 0);
}

TEST(LayLayouter, DrawAreaOriginIsTheHostsScroll) {
    // The origin is kept without a document and starts at 0, 0.
    LayLayouter lay;
    EXPECT_EQ(lay.getDrawAreaOrg().x, 0);
    EXPECT_EQ(lay.getDrawAreaOrg().y, 0);
    lay.setDrawAreaOrg(CPoint(3, 40));
    EXPECT_EQ(lay.getDrawAreaOrg().x, 3);
    EXPECT_EQ(lay.getDrawAreaOrg().y, 40);
}

}  // namespace

TEST(LayLayouter, IconPointOfTheNearestLayoutPart) {
    DocPtr doc = parseDoc(
        "<body><p>x</p>"
        "<div id=ZYN_LPT_A style=\"position:absolute; left:10px; top:100px; width:100px; height:50px\">"
        "<div id=ZYN_LPT_IN style=\"position:absolute; left:5px; top:5px; width:20px; height:20px\"></div></div>"
        "<div id=ZYN_LPT_B style=\"position:absolute; left:400px; top:100px; width:100px; height:50px\"></div>"
        "<div id=ZYN_LPT_HIDDEN style=\"display:none\"></div></body>");
    LayLayouter lay(doc.get());
    // A fills 10 to 110 across and 100 to 150 down; the inner part starts at 15, 105 and is 20
    // wide and high. The point 16, 106 lies in both, and the inner one wins. From 390, 0 part B is
    // only 10 away sideways while A is 280 away. With insideOnly set, 300, 0 finds nothing because
    // no part contains it.
    struct Case {
        const char* name;
        CPoint point;
        bool insideOnly;
        bool found;
        CPoint icon;
    } cases[] = {
        {"left of A", {0, 120}, false, true, {10, 100}},
        {"nearer B", {390, 0}, false, true, {400, 100}},
        {"inside the inner part", {16, 106}, false, true, {15, 105}},
        {"inside A only", {100, 140}, true, true, {10, 100}},
        {"outside every part", {300, 0}, true, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CPoint* icon = lay.getIconPointOfNearestLayoutMaterial(c.point, c.insideOnly);
        // The check for null is fatal, so a wrong answer ends the test before the point is used.
        ASSERT_EQ(icon != nullptr, c.found);
        if (icon) {
            EXPECT_EQ(*icon, c.icon);
        }
    }
    DocPtr plain = parseDoc("<body><p>x</p></body>");
    // A document without such parts gives null, and so does a layouter without a document, even
    // when the nearest part at any distance would do.
    LayLayouter none(plain.get());
    EXPECT_EQ(none.getIconPointOfNearestLayoutMaterial(CPoint(0, 0), false), nullptr);
    LayLayouter empty;
    EXPECT_EQ(empty.getIconPointOfNearestLayoutMaterial(CPoint(0, 0), false), nullptr);
}
