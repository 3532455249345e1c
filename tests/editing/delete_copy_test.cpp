// Copying the selection, or what stands at the caret, into a document fragment; the page
// stays exactly as it was.
#include "delete_fixture.h"

using namespace deltest;

namespace {

// Checks that copySelection builds a fragment from the selection or, without one, from what stands
// at the caret, and leaves the page alone. The tests compare the fragment's shape with the
// expected one, while Unchanged holds the markup and undo step count from before the copy for
// comparison afterwards. A null fragment prints as "<null>", which keeps it apart from an empty
// fragment, whose shape is an empty string.
std::string shapeOf(const Node* fragment) { return fragment ? zyntest::shape(fragment) : "<null>"; }

// The page's markup and undo state before and after a copy must be the same.
struct Unchanged {
    // Takes its picture of the document at construction, so it has to be created before the copy
    // it guards. It keeps a plain pointer, so the document must outlive it.
    explicit Unchanged(Document* d) : doc(d), source(zyntest::source(d)), steps(d->getUndoStepCount()) {}
    void check(const char* what) const {
        EXPECT_EQ(zyntest::source(doc), source) << what;
        EXPECT_EQ(doc->getUndoStepCount(), steps) << what;
        // With no steps on record, undo must not be on offer either; the step count alone would
        // not show that.
        EXPECT_FALSE(doc->canUndo() && steps == 0) << what;
    }
    Document* doc;
    std::string source;
    int steps;
};

// Two kinds of roll-over: for R1 the mouse handlers are on the link around the image, for R2 they
// are on the image itself.
const char* kRollOverPage =
    "<p>x<a href=\"x.html\" onmouseover=\"zynRoSwap('R1', 'over.gif');\" "
    "onmouseout=\"zynRoSwap('R1', 'a.gif');\"><img src=\"a.gif\" name=\"R1\"></a>"
    "<img src=\"b.gif\" name=\"R2\" onmouseover=\"zynRoSwap('R2', 'o.gif');\" "
    "onmouseout=\"zynRoSwap('R2', 'b.gif');\"></p>";

}  // namespace

TEST(CopySelection, ARollOverImageAtTheCaretComesWithItsLink) {
    DocPtr doc = page(kRollOverPage);
    DomUtil du(doc.get());
    doc->clearUndo();
    Unchanged before(doc.get());
    doc->setLayoutCursor(nth(doc.get(), EID_IMG, 0), 0);
    Node* fragment = du.copySelection();
    EXPECT_EQ(shapeOf(fragment), "A(IMG)");
    EXPECT_EQ(u8(nth(fragment, EID_IMG)->getAttribute(u"name")), "R1");

    // An image that is its own roll-over source has no link: it loses its NAME.
    doc->setLayoutCursor(nth(doc.get(), EID_IMG, 1), 0);
    Node* single = du.copySelection();
    EXPECT_EQ(shapeOf(single), "IMG");
    // The copy is checked here; the check below shows that the page's own image kept its NAME.
    EXPECT_FALSE(nth(single, EID_IMG)->hasAttribute(u"name"));
    before.check("caret copies");
}

TEST(CopySelection, TheCaretInTextCopiesItsTextWithItsLink) {
    DocPtr doc = page("<p>a<a href=\"x.html\">link</a>b</p>");
    DomUtil du(doc.get());
    caretAt(doc.get(), "link", 2);
    // The caret's offset does not matter: the whole text is copied, not the part after the caret,
    // together with the link around it.
    EXPECT_EQ(shapeOf(du.copySelection()), "A(\"link\")");
    // A new DomUtil gives the same result, so the copy depends on the document's caret, which the
    // first copy must have left in place.
    EXPECT_EQ(shapeOf(DomUtil(doc.get()).copySelection()), "A(\"link\")");

    DocPtr none = page("<p>x</p>");
    EXPECT_EQ(shapeOf(DomUtil(none.get()).copySelection()), "");  // an empty fragment
}

TEST(CopySelection, ARangeAndThePageAfterIt) {
    struct Case {
        const char* markup;
        const char* from;
        int fromAt;
        const char* to;
        int toAt;
        const char* copy;
    } cases[] = {
        {"<p>abcdef</p>", "abcdef", 1, "abcdef", 4, "\"bcd\""},
        {"<p>x<b>bold</b>y</p>", "bold", 1, "bold", 3, "B(\"ol\")"},
        {"<p>abcd</p><p>efgh</p>", "abcd", 2, "efgh", 2, "P(\"cd\") P(\"ef\")"},
        {"<p>abcd</p><p>mid</p><p>efgh</p>", "abcd", 0, "efgh", 4,
         "P(\"abcd\") P(\"mid\") P(\"efgh\")"},
        {"<div><p>one <i>two</i></p><p>three</p></div>", "two", 1, "three", 2,
         "P(I(\"wo\")) P(\"th\")"},
    };
    for (const Case& c : cases) {
        DocPtr doc = page(c.markup);
        DomUtil du(doc.get());
        doc->clearUndo();
        Unchanged before(doc.get());
        // The markup alone would not show a text left split, as two adjacent texts write the same
        // source as one; the shape shows them apart.
        const std::string shape = body(doc.get());
        selectBetween(doc.get(), c.from, c.fromAt, c.to, c.toAt);
        const Document::Selection* sel = doc->getFirstSelection();
        Node* s = sel->getStartNode();
        int so = sel->getStartOffset();
        EXPECT_EQ(shapeOf(du.copySelection()), c.copy) << c.markup;
        before.check(c.markup);
        EXPECT_EQ(body(doc.get()), shape) << c.markup;  // no text left split
        // The selection is as it was.
        ASSERT_EQ(doc->getNumOfSelections(), 1);
        // Compares the node pointer, so putting an equal text in place of the old one would fail
        // too.
        EXPECT_EQ(doc->getFirstSelection()->getStartNode(), s);
        EXPECT_EQ(doc->getFirstSelection()->getStartOffset(), so);
    }
}

TEST(CopySelection, TextKeepsItsSourceAsWritten) {
    DocPtr doc = page("<p>a&#65;b&amp;c</p>");
    DomUtil du(doc.get());
    const std::string source = zyntest::source(doc.get());
    // The parsed text is "aAb&c", so the range 1 to 3 covers "Ab". Its start falls right at the
    // character reference, which must still be written as &#65; and not as a plain A.
    selectBetween(doc.get(), "a", 1, "a", 3);
    du.copySelection();
    EXPECT_EQ(zyntest::source(doc.get()), source);
}

TEST(CopySelection, AnImageTitleIsCopiedWhole) {
    DocPtr doc = page("<div name=\"ZYNTITLE1\"><a href=\"x.html\"><img src=\"t.gif\"></a>caption</div>");
    DomUtil du(doc.get());
    // The caret is in the caption only, yet the whole titled DIV comes, including the linked
    // image.
    caretAt(doc.get(), "caption", 3);
    EXPECT_EQ(shapeOf(du.copySelection()), "DIV(A(IMG) \"caption\")");
    // A range across the title's parts copies the title; a range inside its caption text
    // copies that text.
    Element* div = nth(doc.get(), EID_DIV);
    // The start is a child index in the DIV, before the link, and the end is in the caption, so
    // the range crosses from one part to the other.
    ASSERT_TRUE(doc->select(div, 0, text(doc.get(), "caption"), 2, false));
    EXPECT_EQ(shapeOf(du.copySelection()), "DIV(A(IMG) \"caption\")");
    // Both ends are in the caption text: characters 1 to 4 of "caption" are "apt", copied without
    // the DIV.
    selectBetween(doc.get(), "caption", 1, "caption", 4);
    EXPECT_EQ(shapeOf(du.copySelection()), "\"apt\"");
}
