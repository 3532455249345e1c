// The tag-delete command: one element removed in the way its kind calls for, and the test
// that answers whether it could be, changing nothing.
#include "delete_fixture.h"

using namespace deltest;

namespace {

// One row of the ByKind table. The needle text and the climb count pick the target, and result is
// expected from both the question and the command.
struct TagCase {
    const char* name;
    const char* markup;
    const char* needle;  // the text the position is in (the caret is put there)
    int up;              // how many parents up from that text the target is (0: the text)
    bool deep;
    bool result;
    const char* body;
};

// Returns null when the needle is not found or the climb runs past the top, which the caller
// asserts against. For the UL row, a climb of 2 goes from "one" to its LI and then to the UL.
Node* targetOf(Document* doc, const TagCase& c) {
    Node* n = text(doc, c.needle);
    for (int i = 0; n && i < c.up; ++i) n = n->getParentNode();
    return n;
}

}  // namespace

TEST(TagDelete, ByKind) {
    const TagCase cases[] = {
        {"a B in a P is unwrapped", "<p>a<b>bold</b>c</p>", "bold", 0, false, true, "P(\"a\" \"bold\" \"c\")"},
        {"an H2 becomes a P keeping its attributes", "<h2 class=k>head</h2>", "head", 0, false, true,
         "P(\"head\")"},
        {"a TD takes its column and the emptied rows", "<table><tr><td>a</td><td>b</td></tr></table>", "a", 0, false,
         true, "TABLE(TBODY~(TR(TD(\"a\" \"b\"))))"},
        {"a FORM under BODY loses its hidden inputs and becomes a P",
         "<form><input type=hidden name=h>text</form>", "text", 0, false, true, "P(\"text\")"},
        {"a UL keeps its items' text", "<ul><li>one</li><li>two</li></ul>", "one", 2, false, true,
         "P(\"one\" BR \"two\")"},
    };
    for (const TagCase& c : cases) {
        DocPtr doc = page(c.markup);
        DomUtil du(doc.get());
        Node* target = targetOf(doc.get(), c);
        ASSERT_NE(target, nullptr) << c.name;
        ASSERT_TRUE(doc->setLayoutCursor(text(doc.get(), c.needle), 0));
        // Taken before canDelete, so that a change made by the question shows up before
        // deleteHandle edits the same page.
        std::string before = body(doc.get());
        // A climb of 0 passes no node and offset -1, which leaves the layout cursor set above to
        // decide what goes. The UL row names its element instead.
        EXPECT_EQ(du.canDelete(c.up ? target : nullptr, c.up ? 0 : -1, c.up ? target : nullptr), c.result) << c.name;
        EXPECT_EQ(body(doc.get()), before) << c.name << ": the test changes nothing";
        EXPECT_EQ(du.deleteHandle(true, false, nullptr, -1, c.up ? target : nullptr, c.deep, true), c.result)
            << c.name;
        EXPECT_EQ(body(doc.get()), c.body) << c.name;
    }
}

TEST(TagDelete, BodyIsNeverDeleted) {
    DocPtr doc = page("<p>a</p>");
    DomUtil du(doc.get());
    // BODY is named outright as the element to remove. The answer is false and the paragraph
    // inside stays.
    EXPECT_FALSE(du.deleteHandle(true, false, nullptr, 0, doc->getBODYElement(), false, false));
    EXPECT_FALSE(doc->getBODYElement()->hasStartTag());
    EXPECT_EQ(body(doc.get()), "P(\"a\")");
}

TEST(TagDelete, ImageAfterTextMovesTheCaret) {
    DocPtr doc = page("<p>ab<img src=i.gif></p>");
    DomUtil du(doc.get());
    Element* img = zyntest::nth(doc.get(), EID_IMG);
    ASSERT_TRUE(doc->setLayoutCursor(img, 0));
    EXPECT_TRUE(du.deleteHandle(true, false, img, 0, nullptr, false, false));
    EXPECT_EQ(body(doc.get()), "P(\"ab\")");
    // The caret was on the image, which is gone, so it has to land on a node that remains: after
    // the two characters of "ab".
    EXPECT_EQ(caret(doc.get()), "ab|");
}
