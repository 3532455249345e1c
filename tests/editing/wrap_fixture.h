// Helpers of the wrapping and free-DOM tests: a page from UTF-8 markup, text nodes found by
// their content, selections inside them and compact pictures of the result.
#pragma once

#include "editing/DomUtil.h"
#include "platform/dom/DomTestUtil.h"
#include "platform/dom/ElementIDDef.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace wraptest {

using zyntest::DocPtr;
using zyntest::parseDoc;
using zyntest::u16;
using zyntest::u8;

// A page whose BODY holds `bodyMarkup`.
inline DocPtr page(std::string_view bodyMarkup) {
    return parseDoc("<html><head><title>t</title></head><body>" + std::string(bodyMarkup) +
                    "</body></html>");
}

using zyntest::textWith;

// Selects characters [from, to) of the text that contains `needle`.
inline bool selectIn(Document* doc, std::string_view needle, int from, int to) {
    Text* t = textWith(doc, needle);
    return t && doc->select(t, from, t, to, false);
}

// Selects from character `from` of one text to character `to` of another.
inline bool selectAcross(Document* doc, std::string_view first, int from, std::string_view last,
                         int to) {
    Text* a = textWith(doc, first);
    Text* b = textWith(doc, last);
    return a && b && doc->select(a, from, b, to, false);
}

// The shape of the BODY (tags, quoted texts); empty texts are shown as "".
inline std::string body(Document* doc) { return zyntest::shape(doc->getBODYElement()); }

// The text the first selection covers.
inline std::string selectedText(Document* doc) {
    DomUtBase base(doc);
    CString out;
    if (!base.getSelectedSource(out, true, false)) return "<none>";
    return u8(out.str());
}

}  // namespace wraptest
