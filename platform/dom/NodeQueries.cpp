// Searches below a node, in document order.
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementIndex.h"
#include "platform/dom/MarkupChars.h"
#include "platform/dom/NodeList.h"

#include <algorithm>

namespace {
using zynmarkup::upperAscii;
using zynmarkup::equalsNoCase;

template <typename Pred>
NodeList collect(const Node* root, Pred pred) {
    NodeList out;
    for (Node* n = root->getFirstChild(); n; n = n->nextInTree(root))
        if (n->isElement() && pred(static_cast<Element*>(n))) out.append(n);
    return out;
}
}  // namespace

NodeList Node::getElementsByTagName(const std::u16string& name) const {
    bool all = name == u"*";
    return collect(this, [&](Element* e) { return all || equalsNoCase(e->getTagName(), name); });
}

Element* Node::getElementByID(const std::u16string& id) const {
    if (id.empty()) return nullptr;
    for (Node* n = getFirstChild(); n; n = n->nextInTree(this)) {
        if (!n->isElement()) continue;
        auto* e = static_cast<Element*>(n);
        if (Attr* a = e->getAttributeNode(u"id"); a && a->getValue() == id) return e;
    }
    return nullptr;
}

NodeList Node::getElementsByAttr(const std::u16string& name, const std::u16string& value) const {
    return collect(this, [&](Element* e) {
        Attr* a = e->getAttributeNode(name);
        return a && (value.empty() || a->getValue() == value);
    });
}

NodeList Node::getFamilyElementsByID(int elementId) const {
    // A whole page is looked up in its kept lists: the loader, the checks and the savers
    // ask a page for its elements of a kind again and again between its changes.
    if (getNodeType() == DOCUMENT_NODE) {
        const std::vector<Element*>& kept = ZynElementIndex::elementsOfKind(static_cast<const Document*>(this), elementId);
        return NodeList(std::vector<Node*>(kept.begin(), kept.end()));
    }
    return collect(this, [&](Element* e) { return e->getElementID() == elementId; });
}

NodeList Node::getFamilyElementsByIDs(const std::vector<int>& elementIds) const {
    return collect(this, [&](Element* e) {
        return std::find(elementIds.begin(), elementIds.end(), e->getElementID()) != elementIds.end();
    });
}
