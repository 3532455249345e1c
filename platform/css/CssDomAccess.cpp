/*
 * Presents DOM nodes to the selector matcher as opaque element handles, and reads and replaces the
 * text held in a STYLE element's children. The navigation methods return only nodes of element
 * type, which is what lets el cast a handle back without a check.
 */
#include "platform/css/CssDomAccess.h"

#include "platform/dom/CharacterData.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"

namespace zyncss {

namespace {
const Element* el(ElementAccess::Handle h) { return static_cast<const Element*>(h); }
}  // namespace

// The parent of the root element is no element, so the climb ends there with null.
ElementAccess::Handle DomElementAccess::parentElement(Handle e) const {
    Node* p = el(e)->getParentNode();
    return p && p->getNodeType() == Node::ELEMENT_NODE ? p : nullptr;
}

ElementAccess::Handle DomElementAccess::previousElementSibling(Handle e) const {
    for (Node* n = el(e)->getPreviousSibling(); n; n = n->getPreviousSibling())
        if (n->getNodeType() == Node::ELEMENT_NODE) return n;
    return nullptr;
}

ElementAccess::Handle DomElementAccess::nextElementSibling(Handle e) const {
    for (Node* n = el(e)->getNextSibling(); n; n = n->getNextSibling())
        if (n->getNodeType() == Node::ELEMENT_NODE) return n;
    return nullptr;
}

std::u16string DomElementAccess::localName(Handle e) const { return elementName(el(e)); }

// Presence is asked separately from the value, so an attribute that is there but empty gives true
// with an empty string. On false, value is left alone.
bool DomElementAccess::attribute(Handle e, std::u16string_view name, std::u16string& value) const {
    const std::u16string n(name);
    if (!el(e)->hasAttribute(n)) return false;
    value = el(e)->getAttribute(n);
    return true;
}

std::u16string elementName(const Element* element) {
    return element ? toLowerAscii(element->getTagName()) : std::u16string();
}

std::u16string styleElementText(const Element* style) {
    if (!style) return {};
    std::u16string out;
    for (Node* n = style->getFirstChild(); n; n = n->getNextSibling()) {
        const int type = n->getNodeType();
        if (type == Node::CDATA_SECTION_NODE || type == Node::TEXT_NODE) out += static_cast<CharacterData*>(n)->getData();
    }
    return out;
}

bool setStyleElementText(Element* style, const std::u16string& text) {
    if (!style) return false;
    Document* doc = style->getOwnerDocument();
    if (!doc) return false;
    // One raw-content child carries the text; other character children are folded into it.
    CharacterData* keep = nullptr;
    // Nodes to delete are collected first, because deleting one during the walk would lose the
    // link to its next sibling.
    std::vector<Node*> drop;
    for (Node* n = style->getFirstChild(); n; n = n->getNextSibling()) {
        const int type = n->getNodeType();
        if (type != Node::CDATA_SECTION_NODE && type != Node::TEXT_NODE) continue;
        if (!keep && type == Node::CDATA_SECTION_NODE) {
            keep = static_cast<CharacterData*>(n);
        } else {
            drop.push_back(n);
        }
    }
    // The new node is created before the old ones are deleted, so a failed creation leaves the
    // element's text as it was.
    if (!keep) {
        CDATASection* raw = doc->createCDATASection(text);
        if (!raw) return false;
        raw->setMarked(false);
        for (Node* n : drop) doc->deleteNodes(n);
        return style->appendChild(raw) != nullptr;
    }
    for (Node* n : drop) doc->deleteNodes(n);
    // Equal text is not written again, so the kept node is left untouched when nothing changed.
    if (keep->getData() != text) keep->setData(text);
    return true;
}

}  // namespace zyncss
