// Checked casts of a node to its element or text, and its element id (0 for other nodes).
#pragma once

#include "platform/dom/CharacterData.h"
#include "platform/dom/Element.h"

namespace zyndom {

inline Element* asElement(Node* n) { return n && n->isElement() ? static_cast<Element*>(n) : nullptr; }
inline const Element* asElement(const Node* n) {
    return n && n->isElement() ? static_cast<const Element*>(n) : nullptr;
}
inline Text* asText(Node* n) { return n && n->isText() ? static_cast<Text*>(n) : nullptr; }
inline const Text* asText(const Node* n) { return n && n->isText() ? static_cast<const Text*>(n) : nullptr; }
inline int idOf(const Node* n) {
    const Element* e = asElement(n);
    return e ? e->getElementID() : 0;
}

}  // namespace zyndom
