// Helpers of the formatting tests (tests/editing/format_*_test.cpp): a page parsed from
// markup, its toolbox, nodes found by id or by text, and a compact picture of the tree.
#pragma once

#include "editing/DomUtil.h"

#include "platform/dom/CharacterData.h"
#include "platform/dom/DomTestUtil.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace format_test {

using zyntest::DocPtr;

// The protected steps of the toolbox, opened for the tests.
class OpenDomUtil : public DomUtil {
public:
    using DomUtil::DomUtil;
    using DomUtil::_changeFontSize;
    using DomUtil::_convertFontAttrSizeToStyleSize;
};

class FormatTest : public testing::Test {
protected:
    // Parses the markup as the page (with an HTML type) and binds a fresh toolbox to it.
    void load(std::string_view markup) {
        tb.reset();
        doc = zyntest::parseDoc(markup);
        tb = std::make_unique<OpenDomUtil>(doc.get(), nullptr);
    }

    Element* byId(const char16_t* id) const { return doc->getElementByID(id); }
    Element* body() const { return doc->getBODYElement(nullptr, false); }

    // The first text node whose data contains the text.
    Text* text(std::string_view needle) const {
        const std::u16string wanted = zyntest::u16(needle);
        for (Node* n = doc->getFirstChild(); n; n = n->nextInTree(doc.get()))
            if (n->isText() && static_cast<Text*>(n)->data().find(wanted) != std::u16string::npos)
                return static_cast<Text*>(n);
        return nullptr;
    }

    // The shape of the BODY (elements by tag name, texts quoted).
    std::string bodyShape() const { return zyntest::shape(body()); }
    std::string shapeOf(const Node* n) const { return zyntest::shape(n); }

    static std::string attr(const Element* e, const char16_t* name) {
        return e ? zyntest::u8(e->getAttribute(name)) : std::string("<null>");
    }

    // Selects from (start, startOffset) to (end, endOffset); with `add` as one more selection
    // (selected cells).
    void select(Node* start, int startOffset, Node* end, int endOffset, bool add = false) {
        doc->select(start, startOffset, end, endOffset, add);
    }

    DocPtr doc;
    std::unique_ptr<OpenDomUtil> tb;
};

}  // namespace format_test
