// How the CSS library reads the page tree: the selector matcher's view of DOM elements, and
// the STYLE attribute and STYLE element contents as text.
#pragma once

#include "platform/css/CssSelector.h"
#include "platform/dom/NodeCast.h"

#include <string>

class Element;
class Node;

namespace zyncss {

class DomElementAccess : public ElementAccess {
public:
    Handle parentElement(Handle e) const override;
    Handle previousElementSibling(Handle e) const override;
    Handle nextElementSibling(Handle e) const override;
    std::u16string localName(Handle e) const override;
    bool attribute(Handle e, std::u16string_view name, std::u16string& value) const override;
};

// The element's name in lower case.
std::u16string elementName(const Element* element);
// The text of a STYLE element.
std::u16string styleElementText(const Element* style);
// Replaces the text of a STYLE element (its raw content); false when it cannot be written.
bool setStyleElementText(Element* style, const std::u16string& text);
// The element as an Element, or null for other nodes.
using zyndom::asElement;

}  // namespace zyncss
