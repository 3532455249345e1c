// DomUtil: ending a text-level format at the caret, so that what is typed next stands
// outside it (with the other formats around the caret kept).
#include "editing/DomUtil.h"

#include "editing/SelectionHelpers.h"

using namespace zyn_sel;

namespace {

bool isTextLevelKind(int elementId) {
    unsigned type = DomUtBase::getElementType(elementId);
    return (type & (DomUtBase::ELEMTYPE_TEXT_ATTRIBUTE | DomUtBase::ELEMTYPE_TEXT_LGC_ATTRIBUTE)) != 0;
}

}  // namespace

Node* DomUtil::removeTextTag(int elementId, Node* node, int offset, int endOffset, bool setCursor) {
    Document* doc = getDocument();
    if (!doc || !node || !isTextLevelKind(elementId)) return nullptr;
    NodeRef hold(node);

    // In a text: the element of the kind is made to end at the caret, and the other formats
    // of the caret are built again after it around an empty text.
    if (node->isText()) {
        Element* format = copyNodeTree(node, offset, endOffset, elementId, true, true, false, nullptr);
        if (!format) format = isTagExist(elementId, node, true);
        if (!format || !format->getParentNode()) return nullptr;
        Node* cursorNode = nullptr;
        int cursorOffset = 0;
        Node* chain = createRemoveTextInsertedTree(node, elementId, cursorNode, cursorOffset, true);
        if (!chain) return nullptr;
        if (!format->getParentNode()->insertAfter(chain, format)) {
            deleteNodes(chain);
            return nullptr;
        }
        if (setCursor && cursorNode) setLayoutCursor(cursorNode, cursorOffset);
        return chain;
    }

    Element* element = asElement(node);
    // Beside something that is not an element, or on an object: the format is taken off
    // the place right after it.
    if (!element || isNoWrapType(element, true)) {
        Node* parent = node->getParentNode();
        if (!parent) return nullptr;
        int index = node->getChildIndex();
        doc->select(parent, index, parent, index + 1, false);
        Node* result = deleteTagFromSelection(elementId, setCursor);
        doc->eraseSelections();
        return result;
    }

    // The caret in an element of the kind itself: an empty text outside it takes the caret.
    if (element->getElementID() == elementId) {
        Node* parent = element->getParentNode();
        if (!parent) return nullptr;
        Text* empty = createTextNodeUt(std::u16string(), false);
        if (!empty) return nullptr;
        Node* child = getNthNode(element, offset, false);
        bool placed = false;
        if (!child) {
            placed = parent->insertAfter(empty, element) != nullptr;
        } else if (offset <= 0) {
            // Before all of its content: nothing needs breaking.
            placed = parent->insertBefore(empty, element) != nullptr;
        } else if (breakTreeLoc(element, child, nullptr, false)) {
            // `element` now holds the part from the child on.
            placed = element->getParentNode() &&
                     element->getParentNode()->insertBefore(empty, element) != nullptr;
        }
        if (!placed) {
            deleteNodes(empty);
            return child;
        }
        if (setCursor) setLayoutCursor(empty, 0);
        return empty;
    }

    // The caret in an element inside one of the kind: copies of the elements from below that
    // one down to the caret's element, each in the previous, hold an empty text, and stand
    // where the format does not reach.
    Element* format = isTagExist(elementId, element, false);
    if (!format || !format->getParentNode()) return nullptr;
    ZynElementArray parents;
    getAllParentElement(parents, element, true);  // innermost first
    Node* outer = nullptr;
    Node* inner = nullptr;
    bool inside = false;
    for (int i = parents.GetSize() - 1; i >= 0; --i) {
        Element* e = parents.GetAt(i);
        if (e == format) {
            inside = true;
            continue;
        }
        if (!inside) continue;
        Node* copy = copyNode(e, false, nullptr, nullptr);
        if (!copy) break;
        removeIdentity(asElement(copy));  // the element it copies stays in the page
        if (!inner) {
            outer = copy;
        } else if (!inner->appendChild(copy)) {
            deleteNodes(copy);
            break;
        }
        inner = copy;
    }
    Text* empty = createTextNodeUt(std::u16string(), false);
    if (!empty) {
        if (outer) deleteNodes(outer);
        return nullptr;
    }
    if (inner) inner->appendChild(empty);
    Node* chain = outer ? outer : empty;
    Node* child = getNthNode(element, offset, false);
    bool placed = false;
    if (child) {
        // The format is broken before the child; the chain goes between the two parts.
        if (breakTreeLoc(format, child, nullptr, false) && format->getParentNode())
            placed = format->getParentNode()->insertBefore(chain, format) != nullptr;
    } else {
        // After the last child: the format is broken after the caret's element (when
        // anything follows it) and the chain goes right after the part that holds it.
        breakTree(format, nullptr, element, false);
        if (format->getParentNode()) placed = format->getParentNode()->insertAfter(chain, format) != nullptr;
    }
    if (!placed) {
        deleteNodes(chain);
        return child;
    }
    if (setCursor) setLayoutCursor(empty, 0);
    return empty;
}

Node* DomUtil::removeTextTagEx(int elementId, bool setCursor, Node* node, int offset) {
    if (!getDocument() || !isTextLevelKind(elementId)) return nullptr;
    if (!node && isSelection()) return deleteTagFromSelection(elementId, setCursor);
    if (node && offset >= 0) return removeTextTag(elementId, node, offset, 0, setCursor);
    return nullptr;
}
