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
// The node as character data (a text, a comment or a CDATA section, the only kinds there
// are), else null: told from its type, without the class search of a dynamic_cast.
inline const CharacterData* asCharacterData(const Node* n) {
    const int type = n ? n->getNodeType() : 0;
    return type == Node::TEXT_NODE || type == Node::COMMENT_NODE || type == Node::CDATA_SECTION_NODE
               ? static_cast<const CharacterData*>(n)
               : nullptr;
}
// The end offset of a position in the node: its text length or its child count.
inline int endOffsetOf(const Node* n) {
    if (const CharacterData* c = asCharacterData(n)) return c->getLength();
    return n ? n->getChildLength() : 0;
}

}  // namespace zyndom
