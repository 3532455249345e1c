// Helpers of the Delete, Backspace, copy and Enter tests: a page from UTF-8 markup, nodes
// found by text or kind, the caret put by text, and compact pictures of the BODY and of the
// caret.
#pragma once

#include "editing/DomUtil.h"
#include "platform/dom/DomTestUtil.h"
#include "platform/dom/ElementIDDef.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace deltest {

using zyntest::DocPtr;
using zyntest::u16;
using zyntest::u8;

inline DocPtr page(std::string_view bodyMarkup, std::string_view head = "") {
    return zyntest::parseDoc("<html><head><title>t</title>" + std::string(head) + "</head><body>" +
                             std::string(bodyMarkup) + "</body></html>");
}

// The first text node below `root` whose text contains `needle`.
inline Text* text(const Node* root, std::string_view needle) { return zyntest::textWith(root, needle); }
using zyntest::nth;

// The caret `at` characters into the first text that holds `needle` (after the needle's
// first character when at is 0: the needle's own start).
inline void caretAt(Document* doc, std::string_view needle, int at = 0) {
    Text* t = text(doc, needle);
    ASSERT_NE(t, nullptr) << needle;
    int start = int(t->data().find(u16(needle)));
    ASSERT_TRUE(doc->setLayoutCursor(t, start + at));
}

// Selects from `from` characters into the text holding `a` to `to` characters into the text
// holding `b` (offsets counted from the start of each needle).
inline void selectBetween(Document* doc, std::string_view a, int from, std::string_view b, int to) {
    Text* s = text(doc, a);
    Text* e = text(doc, b);
    ASSERT_NE(s, nullptr) << a;
    ASSERT_NE(e, nullptr) << b;
    int so = int(s->data().find(u16(a))) + from;
    int eo = int(e->data().find(u16(b))) + to;
    ASSERT_TRUE(doc->select(s, so, e, eo, false));
}

inline std::string body(Document* doc) { return zyntest::shape(doc->getBODYElement()); }

// The caret as "text|rest" inside its text ("TAG@n" on an element position).
inline std::string caret(Document* doc) {
    int offset = 0;
    Node* n = doc->getLayoutCursor(&offset);
    if (!n) return "<none>";
    if (n->getAncestorDocument() != doc) return "<detached>";
    if (n->isText()) {
        std::string s = u8(static_cast<Text*>(n)->data());
        std::string before = u8(static_cast<Text*>(n)->data().substr(0, size_t(offset)));
        return before + "|" + s.substr(before.size());
    }
    return u8(n->getNodeName()) + "@" + std::to_string(offset);
}

}  // namespace deltest
