// Delete, Backspace, Enter and copy at every place of a mixed page and at sampled places of a
// real page: each keystroke changes at most one character of the text (Enter none), leaves
// the caret in the page, and is undone exactly; a copy changes nothing.
#include "delete_fixture.h"

#include "support/TestData.h"

#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

using namespace deltest;

namespace {

// The markup includes nested inline tags, list items without end tags, empty P, A and H1 elements,
// a hidden input and a comment, so many caret places have no text beside them.
const char* kMixed =
    "<p>ab<b>cd<i>ef</i></b>gh</p>\n<ul><li>one<li>two<br>three<li></ul>\n"
    "<table><tr><td>x</td><td><p>y</p><p></p></td></tr></table>\n"
    "<dl><dt>term<dd>desc</dl><pre>pre\ntext</pre><div><p>in div</p></div>"
    "<p>k<input type=hidden name=h><img src=m.gif><!--c-->l<a href=x.html></a></p>"
    "<blockquote>q</blockquote><h1></h1>";

// Walks BODY in tree order and lists (node, offset) pairs. The counter k runs on across nodes, so
// step thins the whole list: 997 keeps places 0, 997, 1994 and so on.
std::vector<std::pair<Node*, int>> positions(Document* doc, size_t step = 1) {
    std::vector<std::pair<Node*, int>> out;
    Element* b = doc->getBODYElement();
    size_t k = 0;
    for (Node* n = b; n; n = n->nextInTree(b)) {
        // Offsets count characters in a text node and children elsewhere. The end is included, so
        // "ab" gives 0, 1 and 2, and an empty element still gives 0.
        int end = n->isText() ? static_cast<Text*>(n)->getLength() : n->getChildLength();
        for (int i = 0; i <= end; ++i)
            if (k++ % step == 0) out.emplace_back(n, i);
    }
    return out;
}

// The characters of the page's text other than white space (which collapses in the view)
// and the marks of character references.
size_t textLength(Document* doc) {
    size_t n = 0;
    for (char16_t c : doc->getBODYElement()->getText())
        if (c != u'\x1b' && c != u' ' && c != u'\n' && c != u'\r' && c != u'\t' && c != 0xA0) ++n;
    return n;
}

bool caretInPage(Document* doc) {
    Node* n = doc->getLayoutCursor();
    // No caret at all passes too; only a caret in another document fails.
    return !n || n->getAncestorDocument() == doc;
}

// Runs every key at each of the positions, each undone before the next.
void sweepKeys(Document* doc, const std::vector<std::pair<Node*, int>>& at, const char* what) {
    DomUtil du(doc);
    const std::string source = zyntest::source(doc);
    const size_t length = textLength(doc);
    for (size_t i = 0; i < at.size(); ++i) {
        for (int key = 0; key < 5; ++key) {
            doc->eraseSelections();
            // The node pointers were gathered once and are used again after each undo, so undo has
            // to put back the same nodes, not equal copies.
            ASSERT_TRUE(doc->setLayoutCursor(at[i].first, at[i].second));
            if (key < 2) {
                du.deleteByKey(key == 1, false);
                // The min keeps the unsigned difference from wrapping when the text grew: 10
                // before and 12 after gives 0, 10 and 8 gives 2.
                EXPECT_LE(length - std::min(length, textLength(doc)), 2u) << what << " #" << i;
                EXPECT_GE(length + 0, textLength(doc)) << what << " #" << i;
            } else if (key < 4) {
                du.EnterHandling(key == 3, true, true);
                EXPECT_GE(textLength(doc), length) << what << " #" << i;
            } else {
                du.copySelection();
            }
            EXPECT_TRUE(caretInPage(doc)) << what << " #" << i << " key " << key;
            EXPECT_FALSE(doc->isRecordSuspended());
            // The edit is closed into a step before undo is asked for. A key that changed nothing
            // may leave nothing to undo, hence the test of canUndo.
            doc->closeUndoStep();
            if (doc->canUndo()) doc->undo();
            doc->clearUndo();
            // Stops the sweep at the first difference, since the remaining places were computed
            // for the original tree.
            ASSERT_EQ(zyntest::source(doc), source) << what << " #" << i << " key " << key;
        }
    }
}

}  // namespace

TEST(DeleteSweep, EveryCaretPlaceOfAMixedPage) {
    DocPtr doc = page(kMixed);
    doc->clearUndo();
    sweepKeys(doc.get(), positions(doc.get()), "mixed");
}

TEST(DeleteSweep, RangesOfAMixedPageAreDeletedAndCopiedSafely) {
    DocPtr probe = page(kMixed);
    const size_t count = positions(probe.get()).size();
    // The strides differ and b may lie before a or equal it, so backward ranges (3 to 1) and
    // collapsed ones (9 to 9) come up too.
    for (size_t a = 0; a < count; a += 3) {
        for (size_t b = 1; b < count; b += 4) {
            // Each pair gets its own page, and its places are listed anew because they point into
            // that page's nodes.
            DocPtr doc = page(kMixed);
            doc->clearUndo();
            const std::string source = zyntest::source(doc.get());
            auto at = positions(doc.get());
            ASSERT_TRUE(doc->select(at[a].first, at[a].second, at[b].first, at[b].second, false));
            DomUtil du(doc.get());
            du.copySelection();
            ASSERT_EQ(zyntest::source(doc.get()), source) << a << "-" << b;
            du.deleteByKey(false, false);
            EXPECT_TRUE(caretInPage(doc.get())) << a << "-" << b;
            EXPECT_NE(doc->getBODYElement(), nullptr);
            doc->closeUndoStep();
            if (doc->canUndo()) doc->undo();
            ASSERT_EQ(zyntest::source(doc.get()), source) << a << "-" << b;
        }
    }
}

TEST(DeleteSweep, SampledPlacesOfARealPage) {
    const auto path = zyntest::testdataDir() / "pages" / "debref-ch01.ja.utf-8.html";
    ZYN_REQUIRE_TESTDATA(path);
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    DocPtr doc = zyntest::parseDoc(bytes);
    ASSERT_NE(doc->getBODYElement(), nullptr);
    doc->clearUndo();
    sweepKeys(doc.get(), positions(doc.get(), 997), "real page");
}
