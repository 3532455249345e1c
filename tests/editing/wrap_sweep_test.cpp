// Every wrapping command over many selections of a mixed page: the page keeps its text,
// nothing is lost or freed twice (the sanitizer build watches), and the selection stays in
// the page.
#include "wrap_fixture.h"

#include <functional>
#include <vector>

using namespace wraptest;

namespace {

const char* const kPage =
    "<h1>Title <i>here</i></h1>\n"
    "<p>One <b>bold <i>and</i> more</b> text <a href=\"a.html\">link</a> end.</p>\n"
    "<blockquote><p>Quoted <font color=\"red\">red</font> words</p></blockquote>\n"
    "<ul><li>first <u>item</u></li><li>second</li></ul>\n"
    "<table><tr><td>cell <b>one</b></td><td>cell two</td></tr></table>\n"
    "plain text<br>after break\n"
    "<pre>pre  formatted</pre>";

// The text is an index into the result of texts(), not a pointer, so a point found on one parse of
// the page fits each later parse.
struct Point {
    int text;
    int offset;
};

// Collects in document order and skips empty and space-only texts, such as the line ends between
// the blocks. The order has to be the same for every parse, since Point relies on it.
std::vector<Text*> texts(Document* doc) {
    std::vector<Text*> out;
    Element* body = doc->getBODYElement();
    for (Node* n = body->getFirstChild(); n; n = n->nextInTree(body))
        if (n->isText() && static_cast<Text*>(n)->getLength() > 0 &&
            !static_cast<Text*>(n)->isSpaceText())
            out.push_back(static_cast<Text*>(n));
    return out;
}

// Pairs of points (start before end) spread over the page's texts.
std::vector<std::pair<Point, Point>> selections() {
    // This page is only measured. It is freed on return, so nothing but indexes and offsets may
    // leave the function.
    DocPtr doc = parseDoc(std::string("<html><body>") + kPage + "</body></html>");
    std::vector<Text*> all = texts(doc.get());
    std::vector<Point> points;
    for (int i = 0; i < int(all.size()); ++i) {
        int length = all[size_t(i)]->getLength();
        // A text of length 4 gives offsets 0, 1, 2 and 4; "red", with length 3, gives 0, 1, 1 and
        // 3, so points can repeat.
        for (int offset : {0, 1, length / 2, length})
            if (offset <= length) points.push_back({i, offset});
    }
    std::vector<std::pair<Point, Point>> out;
    // The steps thin out the pairs. With four points to a text, starting at every third point
    // takes the start through all four offset choices, and for start 0 the ends are points 1, 6,
    // 11 and so on.
    for (size_t a = 0; a < points.size(); a += 3)
        for (size_t b = a + 1; b < points.size(); b += 5) out.emplace_back(points[a], points[b]);
    return out;
}

// After the command: every visible text in the selection lies inside an element of the kind
// (kind > 0), or inside none (kind < 0).
using Check = std::function<std::string(Document*)>;

// The returned check gives an empty string when all is well, otherwise the first offending text.
// It runs on the edited page and looks at the texts selected at that time, so it depends on the
// selection the command leaves behind.
Check selectedTextsUnder(int kind, bool inside) {
    return [kind, inside](Document* doc) -> std::string {
        Element* body = doc->getBODYElement();
        for (Node* n = body->getFirstChild(); n; n = n->nextInTree(body)) {
            if (!n->isText() || static_cast<Text*>(n)->isSpaceText() || !doc->isSelected(n)) continue;
            if ((DomUtBaseCore::isTagExist(kind, n, true) != nullptr) != inside)
                return "text \"" + u8(static_cast<Text*>(n)->data()) + "\"";
        }
        return std::string();
    };
}

// Runs one command over each pair of points. The text and selection checks apply to every command;
// an empty check function leaves out the extra one.
void sweep(const char* name, const std::function<void(DomUtil&, Document*)>& command,
           const Check& check = Check()) {
    int runs = 0;
    for (const auto& [from, to] : selections()) {
        // Each run needs a fresh page because the command edits the tree. The texts are then
        // looked up again by index.
        DocPtr doc = parseDoc(std::string("<html><body>") + kPage + "</body></html>");
        std::vector<Text*> all = texts(doc.get());
        const std::u16string before = doc->getBODYElement()->getText();
        // A failed assertion returns from this function only, so a test's later sweeps still run.
        ASSERT_TRUE(doc->select(all[size_t(from.text)], from.offset, all[size_t(to.text)], to.offset));
        DomUtil du(doc.get());
        command(du, doc.get());
        const std::string where = std::string(name) + " from " + std::to_string(from.text) + ":" +
                                  std::to_string(from.offset) + " to " + std::to_string(to.text) +
                                  ":" + std::to_string(to.offset);
        EXPECT_TRUE(doc->getBODYElement()->getText() == before) << where;
        if (check) {
            EXPECT_EQ(check(doc.get()), "") << where << "\n" << body(doc.get());
        }
        // A command may leave no selection. If there is one, both its ends must still lead up to
        // this page's document.
        if (const Document::Selection* sel = doc->getFirstSelection()) {
            EXPECT_EQ(sel->getStartNode()->getAncestorDocument(), doc.get()) << where;
            EXPECT_EQ(sel->getEndNode()->getAncestorDocument(), doc.get()) << where;
        }
        ++runs;
    }
    // Keeps the sweep from passing with hardly any runs, should the page come to yield few points.
    EXPECT_GT(runs, 100);
}

TEST(WrapSweep, FormattingKeepsTheText) {
    sweep("B", [](DomUtil& du, Document*) { du.insertTag2Selection(EID_B, true); },
          selectedTextsUnder(EID_B, true));
    sweep("SPAN model", [](DomUtil& du, Document* doc) {
        // The model is made inside the command because it has to belong to the document of the
        // current run.
        Element* span = doc->createDefElement(EID_SPAN);
        span->setAttribute(u"class", u"x");
        du.insertTag2Selection(span, false);
    });
}

TEST(WrapSweep, LinksKeepTheText) {
    sweep("A", [](DomUtil& du, Document* doc) {
        Element* link = doc->createDefElement(EID_A);
        link->setAttribute(u"href", u"new.html");
        du.insertTag2Selection(link, true);
    });
}

TEST(WrapSweep, BlocksKeepTheText) {
    sweep("H2", [](DomUtil& du, Document*) { du.insertTag2Selection(EID_H2, true); });
    sweep("para H1", [](DomUtil& du, Document*) { du.createPara2Selection(EID_H1, true); });
    sweep("para BLOCKQUOTE",
          [](DomUtil& du, Document*) { du.createPara2Selection(EID_BLOCKQUOTE, false); });
}

TEST(WrapSweep, UnwrappingKeepsTheText) {
    sweep("-B", [](DomUtil& du, Document*) { du.deleteTagFromSelection(EID_B, true); },
          selectedTextsUnder(EID_B, false));
    sweep("-I", [](DomUtil& du, Document*) { du.deleteTagFromSelection(EID_I, false); });
    sweep("-A", [](DomUtil& du, Document*) { du.deleteTagFromSelection(EID_A, true); });
    // The second command works on the selection left by the first, so this also tests that
    // wrapping leaves one that unwrapping can use. Both the new B elements and the page's own must
    // be gone from it.
    sweep("B then -B", [](DomUtil& du, Document*) {
        du.insertTag2Selection(EID_B, true);
        du.deleteTagFromSelection(EID_B, true);
    }, selectedTextsUnder(EID_B, false));
}

}  // namespace
