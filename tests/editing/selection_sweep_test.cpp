// Every range of a small mixed page through the dispatcher and the selection queries: the
// formatting steps change the structure only, never the text, and the selection left
// behind lies in the page.
#include "selection_fixture.h"

#include <utility>
#include <vector>

using namespace seltest;

namespace {

// Nested inline elements, a list, a table, a sized FONT, a direction inside another and an image
// give the ranges many kinds of borders to start and end at.
const char* kPage =
    "<p>ab<b>cd<i>ef</i></b>gh</p><ul><li>one<li>two<br>three</ul>"
    "<table><tr><td>x</td><td><font size=\"+1\">y</font></td></tr></table>"
    "<p dir=rtl>k<span dir=ltr>l</span><img src=m.gif></p>";

// Every (node, offset) position below BODY, in document order.
std::vector<std::pair<Node*, int>> positions(Document* doc) {
    std::vector<std::pair<Node*, int>> out;
    Element* b = doc->getBODYElement();
    // Nodes come in tree order, BODY first, each with all its offsets before its descendants.
    for (Node* n = b; n; n = n->nextInTree(b)) {
        // Offsets count characters in a text and children elsewhere. The end counts too: "ab"
        // gives 0, 1 and 2, a childless IMG just 0.
        int end = n->isText() ? static_cast<Text*>(n)->getLength() : n->getChildLength();
        for (int i = 0; i <= end; ++i) out.emplace_back(n, i);
    }
    return out;
}

}  // namespace

TEST(SelectionSweep, FormattingEveryRangeKeepsTheText) {
    const DomUtil::funcId ids[] = {DomUtil::FUNC_CAN_ADD_INDENT, DomUtil::FUNC_CAN_ALIGN,
                                   DomUtil::FUNC_LARGER_FONT, DomUtil::FUNC_MODIFY_FONT,
                                   DomUtil::FUNC_DIR_ATTR};
    DocPtr probe = page(kPage);
    const std::u16string text = probe->getBODYElement()->getText();
    // Each parse of kPage gives the same list, so an index means the same place in every fresh
    // page.
    const size_t count = positions(probe.get()).size();
    // Steps of 2 and 3 thin out the pairs. Equal indexes occur as well, such as 4 and 4, which
    // tests a caret.
    for (size_t a = 0; a < count; a += 2) {
        for (size_t b = 1; b < count; b += 3) {  // reversed ranges too
            for (DomUtil::funcId id : ids) {
                DocPtr doc = page(kPage);
                auto at = positions(doc.get());
                doc->select(at[a].first, at[a].second, at[b].first, at[b].second, false);
                DomUtil du(doc.get());
                const bool dir = id == DomUtil::FUNC_DIR_ATTR;
                Element* model = doc->createDefElement(dir ? EID_SPAN : EID_FONT);
                model->setAttribute(dir ? u"DIR" : u"COLOR", dir ? u"rtl" : u"red");
                ZynNodeArray changed;
                Node* common = nullptr;
                // The result is ignored, since a range may rightly be refused.
                du.selectFunc(id, changed, &common, true, dir ? EID_SPAN : EID_FONT, true,
                              DomUtil::ALIGN_CENTER, true, model, nullptr);
                du.canInsertElementToSelection(EID_B);
                du.canSetDirAttrToSelectedElements(u"rtl");
                // Freed before the checks, so the page must hold copies of the model, never the
                // model itself.
                doc->deleteNodes(model);
                ASSERT_EQ(doc->getBODYElement()->getText(), text) << a << "-" << b << " " << id;
                if (const Document::Selection* s = doc->getFirstSelection()) {
                    // A node outside the tree has no document.
                    EXPECT_NE(s->getStartNode()->getAncestorDocument(), nullptr);
                    EXPECT_NE(s->getEndNode()->getAncestorDocument(), nullptr);
                }
            }
        }
    }
}
