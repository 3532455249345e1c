// Small node helpers shared by the selection commands and the caret insertion members of
// DomUtil (editing/Selection*.cpp, editing/CaretInsert*.cpp).
#pragma once

#include "platform/dom/CharacterData.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/dom/NodeCast.h"
#include "platform/domutil/DomUtBase.h"
#include "platform/domutil/DomUtBaseCore.h"
#include "platform/windows/CString.h"

#include <string_view>

namespace zyn_sel {

using zyndom::asElement;
using zyndom::asText;
using zyndom::idOf;
inline bool isKind(const Node* n, int elementId) { return n && idOf(n) == elementId && elementId > 0; }

using zyndom::endOffsetOf;

// A text node with no characters.
inline bool isEmptyText(const Node* n) {
    return n && n->isText() && static_cast<const Text*>(n)->getLength() == 0;
}

// A position on an object (an element shown in place of content, or an HR) becomes the
// position right after it in its parent: new content goes beside the object, not into it.
inline void stepOutOfObject(Node*& node, int& offset) {
    Element* e = asElement(node);
    if (!e || !e->getParentNode()) return;
    if (!DomUtBaseCore::isNoWrapType(e, true) && e->getElementID() != EID_HR) return;
    offset = e->getChildIndex() + 1;
    node = e->getParentNode();
}

// Letters compared without case.
inline bool equalsNoCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && zynToLower(a[i]) != zynToLower(b[i])) return false;
    return true;
}

// Whether every cell of a cell selection passes `test(cell)`; cells without content are
// passed over.
template <class Test>
bool everySelectedCell(const DomUtBase& util, Test test) {
    ZynElementArray cells;
    util.getSelections(cells);
    for (Element* cell : cells) {
        if (!cell || !cell->hasChildNodes()) continue;
        if (!test(cell)) return false;
    }
    return true;
}

// The first selection's first and last selected nodes (element positions taken to the child
// they point at) and their common ancestor. False without a selection or a common ancestor.
struct SelectedSpan {
    const Document::Selection* selection = nullptr;
    Node* start = nullptr;
    Node* end = nullptr;
    Node* common = nullptr;
};
inline bool selectedSpan(const DomUtBase& util, SelectedSpan& span) {
    Document* doc = util.getDocument();
    span.selection = util.getFirstSelection();
    if (!doc || !span.selection) return false;
    const Document::Selection* sel = span.selection;
    span.start = sel->getStartNode();
    span.end = sel->getEndNode();
    if (!span.start || !span.end) return false;
    if (span.start->isElement() && span.start->hasChildNodes() && sel->getStartOffset() != 0)
        span.start = DomUtBaseCore::getNthNode(span.start, sel->getStartOffset(), true);
    if (span.end->isElement() && span.end->hasChildNodes() && sel->getEndOffset() != 0)
        span.end = DomUtBaseCore::getNthNode(span.end, sel->getEndOffset() - 1, true);
    span.common = doc->getCommonAncestor(span.start, span.end);
    return span.common != nullptr;
}

}  // namespace zyn_sel
