// DomUtil: whether the selection already carries an element of a kind wherever one could go.
#include "editing/DomUtil.h"

#include "editing/SelectionHelpers.h"

using namespace zyn_sel;

namespace {

// The first leaf of the node's subtree (the node itself when it has no children).
Node* firstLeaf(Node* node) {
    while (node && node->getFirstChild()) node = node->getFirstChild();
    return node;
}

}  // namespace

bool DomUtil::_isSelected(const Element* element, Node* start, Node* boundary, Node* last,
                          bool selectedOnly) const {
    Document* doc = getDocument();
    if (!doc || !element || !start || !last) return false;
    const int kind = element->getElementID();
    for (Node* n = firstLeaf(start); n;) {
        if (selectedOnly && !doc->isSelected(n)) break;
        if (!n->isElement() && !n->isText()) {  // comments and instructions show nothing
            n = doc->findNextNode(n, boundary, true, false);
            continue;
        }
        if (Element* covering = isTagExist(kind, n, true)) {
            // Everything inside that element is covered: go on after it.
            if (boundary && (covering == boundary || covering->isAncestorOf(boundary))) return true;
            n = doc->findNextNode(covering, boundary, true, true);
            continue;
        }
        Node* place = getCanContainNode(n, element, false, true);
        // A leaf that shows nothing needs no element around it.
        if (place && isParentNode(place, last) && !doc->isEmptyNode(n, true)) return false;
        n = doc->findNextNode(n, boundary, true, false);
    }
    return true;
}

bool DomUtil::canInsertElementToSelection(Element* element) const {
    if (!getDocument() || !element) return false;
    if (getDocument()->getNumOfSelections() > 1)
        return zyn_sel::everySelectedCell(*this, [&](Element* cell) {
            return _isSelected(element, cell->getFirstChild(), cell, cell, false);
        });
    zyn_sel::SelectedSpan span;
    if (!zyn_sel::selectedSpan(*this, span)) return false;
    if (span.start == span.end) {
        if (isTagExist(element->getElementID(), span.common, true)) return true;
        // One element selected whole (between nodes): the format is on when every text in
        // it lies inside the format.
        Node* only = span.start;
        if (!only->isElement() || !only->hasChildNodes()) return false;
        return _isSelected(element, only->getFirstChild(), only, only, false);
    }
    Node* boundary = isKind(span.common, EID_BODY) ? nullptr : span.common;
    return _isSelected(element, span.start, boundary, span.common, true);
}

bool DomUtil::canInsertElementToSelection(int elementId) const {
    if (!getDocument()) return false;
    Element* probe = createElementbyId(elementId);
    if (!probe) return false;
    bool answer = canInsertElementToSelection(probe);
    deleteNodes(probe);
    return answer;
}

Node* DomUtil::getCommonParent() const {
    Document* doc = getDocument();
    const Document::Selection* selection = doc ? doc->getFirstSelection() : nullptr;
    if (!selection || !selection->getStartNode() || !selection->getEndNode()) return nullptr;
    return doc->getCommonAncestor(selection->getStartNode(), selection->getEndNode());
}
