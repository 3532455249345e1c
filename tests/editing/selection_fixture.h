// Helpers of the selection and caret-insertion tests: a page from UTF-8 markup, nodes found
// by their text or kind, selections and carets placed by text, and compact pictures of the
// BODY.
#pragma once

#include "editing/DomUtil.h"
#include "platform/dom/DomTestUtil.h"
#include "platform/dom/ElementIDDef.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace seltest {

using zyntest::DocPtr;
using zyntest::u16;
using zyntest::u8;

// A page whose BODY holds `bodyMarkup`.
inline DocPtr page(std::string_view bodyMarkup) {
    return zyntest::parseDoc("<html><head><title>t</title></head><body>" +
                             std::string(bodyMarkup) + "</body></html>");
}

// The first text node below `root` whose text contains `needle`.
inline Text* text(const Node* root, std::string_view needle) { return zyntest::textWith(root, needle); }
using zyntest::nth;

// Selects `needle` inside the text that holds it (the characters of the needle itself).
inline bool selectWord(Document* doc, std::string_view needle) {
    Text* t = text(doc, needle);
    if (!t) return false;
    int at = int(t->data().find(u16(needle)));
    return doc->select(t, at, t, at + int(u16(needle).size()), false);
}

// Selects from the start of `from` (inside its text) to the end of `to` (inside its text).
inline bool selectSpan(Document* doc, std::string_view from, std::string_view to) {
    Text* a = text(doc, from);
    Text* b = text(doc, to);
    if (!a || !b) return false;
    int s = int(a->data().find(u16(from)));
    int e = int(b->data().find(u16(to)) + u16(to).size());
    return doc->select(a, s, b, e, false);
}

// Puts the caret right before `needle` in its text (a collapsed selection with `asSelection`,
// otherwise the layout cursor alone).
inline bool caretBefore(Document* doc, std::string_view needle, bool asSelection = false) {
    Text* t = text(doc, needle);
    if (!t) return false;
    int at = int(t->data().find(u16(needle)));
    if (asSelection) return doc->select(t, at, t, at, false);
    return doc->setLayoutCursor(t, at);
}

inline std::string body(Document* doc) { return zyntest::shape(doc->getBODYElement()); }
inline std::string markup(const Node* n) { return u8(n->getInnerSource()); }

// The characters the first selection covers when both its ends are in texts ("<none>"
// without such a selection).
inline std::string selected(Document* doc) {
    const Document::Selection* s = doc->getFirstSelection();
    if (!s || !s->getStartNode() || !s->getStartNode()->isText() || !s->getEndNode()->isText())
        return "<none>";
    auto* a = static_cast<Text*>(s->getStartNode());
    auto* b = static_cast<Text*>(s->getEndNode());
    if (a == b) return u8(a->data().substr(size_t(s->getStartOffset()),
                                           size_t(s->getEndOffset() - s->getStartOffset())));
    std::u16string out = a->data().substr(size_t(s->getStartOffset()));
    for (Node* n = a->nextInTree(nullptr); n && n != b; n = n->nextInTree(nullptr))
        if (n->isText()) out += static_cast<Text*>(n)->data();
    out += b->data().substr(0, size_t(s->getEndOffset()));
    return u8(out);
}

}  // namespace seltest
