// DomUtil: insertion at the caret. Elements of a kind, prepared elements and nodes, elements
// with text content and new blocks go in at the caret (or at a given position); with a
// selection, the commands wrap it or replace it. The caret is kept off roll-over images,
// and list items are split and tidied.
//
// The position rules shared by the insertions: a null position means the selection (for
// the commands that treat one) or the caret; a position on an object moves right after it;
// an element position passes getROverCursorPos.
#include "editing/DomUtil.h"

#include "editing/SelectionHelpers.h"

#include <vector>

using namespace zyn_sel;

// ---- the caret and roll-over images ----------------------------------------------------------

Node* DomUtil::getROverCursorPos(Node* node, int& offset) const {
    if (!node) return nullptr;
    Node* current = node;
    Element* outermost = nullptr;
    while (Element* e = asElement(current)) {
        if (!e->isRollOver()) break;
        outermost = e;
        current = e->getParentNode();
    }
    Element* stop = asElement(current);
    if (!stop || stop == node || !outermost) return node;
    offset = outermost->getChildIndex() + 1;
    return stop;
}

// ---- elements at the caret -----------------------------------------------------------------------

Element* DomUtil::insertTag(int elementId, bool setCursor, bool flag, Node* position, int offset) {
    if (!getDocument()) return nullptr;
    Node* node = position;
    if (!node && isSelection(&node, offset)) return insertTag2Selection(elementId, setCursor);
    if (!node || offset < 0) return nullptr;
    stepOutOfObject(node, offset);
    if (node->isElement()) node = getROverCursorPos(node, offset);
    return insertElement(node, offset, 0, elementId, setCursor, flag);
}

Element* DomUtil::insertTag(Element* element, bool setCursor, bool flag, Node* position,
                            int offset) {
    if (!getDocument() || !element) return nullptr;
    Node* node = position;
    if (!node && isSelection(&node, offset)) return insertTag2Selection(element, setCursor);
    if (!node || offset < 0) return nullptr;
    // A link without content inserted at an object becomes the object's link.
    if (Element* object = asElement(node)) {
        bool isObject = object->getElementID() == EID_IMG || object->getElementID() == EID_HR ||
                        isNoWrapType(object, true);
        Node* parent = object->getParentNode();
        if (isObject && parent && element->getElementID() == EID_A && !element->hasChildNodes() &&
            element != object && !element->isAncestorOf(object) && element->canContain(object) &&
            parent->canContain(element)) {
            if (parent->insertBefore(element, object) && element->appendChild(object)) return element;
            // Put things back as they were.
            if (object->getParentNode() != parent) parent->insertBefore(object, element);
            if (element->getParentNode()) element->getParentNode()->removeChild(element);
            return nullptr;
        }
    }
    stepOutOfObject(node, offset);
    if (node->isElement()) node = getROverCursorPos(node, offset);
    return insertElement(node, offset, 0, element, setCursor, flag);
}

Element* DomUtil::insertEspTag(int elementId, bool setCursor, bool flag, Node* position,
                               int offset) {
    Document* doc = getDocument();
    if (!doc) return nullptr;
    Node* node = position;
    if (node || !isSelection(&node, offset)) {
        if (!node || offset < 0) return nullptr;
        stepOutOfObject(node, offset);
        if (node->isElement()) node = getROverCursorPos(node, offset);
        return insertElement(node, offset, 0, elementId, setCursor, flag);
    }

    // With a selection: its content goes into a new element that takes its place.
    Element* made = nullptr;    // what is inserted
    Element* holder = nullptr;  // what receives the copy
    bool keepSameKind = false;
    bool caretInside = false;   // the caret goes to the end of the new content
    bool splitItems = false;
    switch (elementId) {
    case EID_ADDRESS:
    case EID_BLOCKQUOTE:
    case EID_H1:
    case EID_H2:
    case EID_H3:
    case EID_H4:
    case EID_H5:
    case EID_H6:
    case EID_P:
    case EID_PRE:
        made = holder = createElementbyId(elementId);
        break;
    case EID_CENTER:
    case EID_DIV:
    case EID_FIELDSET:
    case EID_FORM:
        made = holder = createElementbyId(elementId);
        keepSameKind = elementId == EID_DIV;
        caretInside = true;
        break;
    case EID_DIR:
    case EID_MENU:
    case EID_OL:
    case EID_UL:
    case EID_DL:
        made = createElementbyId(elementId);
        holder = createElementbyId(elementId == EID_DL ? EID_DT : EID_LI);
        if (made && holder && !made->appendChild(holder)) {
            deleteNodes(holder);
            holder = nullptr;
        }
        if (!holder && made) {
            deleteNodes(made);
            made = nullptr;
        }
        caretInside = true;
        splitItems = true;
        break;
    default:
        return nullptr;
    }
    if (!made || !holder) return nullptr;
    copyNodesInSelection(true, holder, true, keepSameKind);
    if (doc->isEmptyNode(holder, false)) {
        // Nothing was selected that could be copied: nothing is inserted.
        deleteNodes(made);
        return nullptr;
    }
    if (splitItems) SpecialLI(holder);
    int caretOffset = 0;
    Node* caret = caretInside ? getSubTreeCursorPos(caretOffset, made->getFirstChild(),
                                                    made->getLastChild())
                              : nullptr;
    NodeRef caretHold(caret);
    int at = 0;
    Node* place = deleteSelection(at, setCursor, false, false);
    if (!place) {
        deleteNodes(made);
        return nullptr;
    }
    insertNode(place, at, 0, made, setCursor, false);
    if (!made->getParentNode()) {
        deleteNodes(made);
        return nullptr;
    }
    if (setCursor && caret && caret->getAncestorDocument()) setLayoutCursor(caret, caretOffset);
    return made;
}

Element* DomUtil::insertEspTag(Element* element, bool setCursor, bool flag, Node* position,
                               int offset) {
    if (!getDocument() || !element) return nullptr;
    Node* node = position;
    if (!node && isSelection(&node, offset))
        return insertEspTag(element->getElementID(), setCursor, flag, nullptr, 0);
    if (!node || offset < 0) return nullptr;
    stepOutOfObject(node, offset);
    if (node->isElement()) node = getROverCursorPos(node, offset);
    return insertElement(node, offset, 0, element, setCursor, flag);
}

// ---- elements with text content ------------------------------------------------------------------

namespace {

// The position of an insertion that replaces a selection: the selection is deleted first.
// `deleted` tells whether it was.
template <class Toolbox>
Node* positionReplacingSelection(Toolbox& box, Node* position, int& offset, bool& deleted) {
    deleted = false;
    Node* node = position;
    if (!node && box.isSelection(&node, offset)) {
        node = box.deleteSelection(offset, true, true, true);
        deleted = true;
    }
    if (!node) return nullptr;
    if (!deleted) stepOutOfObject(node, offset);
    if (node->isElement()) node = box.getROverCursorPos(node, offset);
    return node;
}

}  // namespace

Element* DomUtil::insertTagWithCData(int elementId, const char16_t* text, bool setCursor,
                                     bool flag, Node* position, int offset) {
    if (!getDocument()) return nullptr;
    bool deleted = false;
    Node* node = positionReplacingSelection(*this, position, offset, deleted);
    if (!node) return nullptr;
    if (!(getElementType(elementId) & ELEMTYPE_BLOCK)) {
        if (Element* at = asElement(node); at && needP(at, elementId, true)) {
            if (Element* p = insertTag(EID_P, true, false, node, offset)) {
                node = p;
                offset = 0;
            }
        }
    }
    return insertElementWithCData(node, offset, 0, elementId, text ? text : u"", setCursor, flag);
}

Element* DomUtil::insertTagWithCData(Element* element, const char16_t* text, bool setCursor,
                                     bool flag, Node* position, int offset) {
    if (!getDocument() || !element) return nullptr;
    bool deleted = false;
    Node* node = positionReplacingSelection(*this, position, offset, deleted);
    if (!node) return nullptr;
    if (Element* at = asElement(node); at && needP(at, element, true)) {
        // The paragraph goes where the element was to go (the position, which is the caret
        // when none was given).
        if (Element* p = insertTag(EID_P, true, true, node, offset)) {
            node = p;
            offset = 0;
        }
    }
    return insertElementWithCData(node, offset, 0, element->getElementID(), text ? text : u"",
                                  setCursor, flag);
}

Element* DomUtil::insertTagToBody(int elementId, bool atStart, bool setCursor, bool flag) {
    Document* doc = getDocument();
    Element* body = doc ? doc->getBODYElement(nullptr, true) : nullptr;
    if (!body) return nullptr;
    return insertTag(elementId, setCursor, flag, body, atStart ? 0 : body->getChildLength());
}

Element* DomUtil::insertTagToBody(Element* element, bool atStart, bool setCursor, bool flag) {
    Document* doc = getDocument();
    Element* body = doc ? doc->getBODYElement(nullptr, true) : nullptr;
    if (!body || !element) return nullptr;
    return insertTag(element, setCursor, flag, body, atStart ? 0 : body->getChildLength());
}

// ---- nodes and blocks ----------------------------------------------------------------------------

void DomUtil::insertNodeEx(Node* position, int offset, int value, Node* node, bool setCursor,
                           bool flag1, bool flag2) {
    if (!getDocument() || !node) return;
    bool deleted = false;
    Node* at = positionReplacingSelection(*this, position, offset, deleted);
    if (!at) return;
    DomUtBase::insertNodeEx(at, offset, value, node, setCursor, flag1, flag2);
}

void DomUtil::insertNode(Node* position, int offset, int value, Node* node, bool setCursor,
                         bool flag) {
    insertNodeEx(position, offset, value, node, setCursor, flag, false);
}

Element* DomUtil::createParagraph(int elementId, bool setCursor, Node* position, int offset) {
    if (!getDocument() || !(getElementType(elementId) & ELEMTYPE_BLOCK)) return nullptr;
    Node* node = position;
    if (!node && isSelection(&node, offset)) return createPara2Selection(elementId, setCursor);
    if (!node || offset < 0) return nullptr;
    stepOutOfObject(node, offset);
    return insertElement(node, offset, 0, elementId, setCursor, false);
}

// ---- list items ----------------------------------------------------------------------------------

Element* DomUtil::SpecialLI(Element* item) {
    if (!item) return nullptr;
    if (!item->hasChildNodes()) return item;
    int kind = item->getElementID();
    if (kind != EID_DD && kind != EID_DT && kind != EID_LI) kind = EID_LI;
    const bool listItem = kind == EID_LI;
    Element* current = nullptr;
    bool firstBlockSeen = false;
    NodeRef holdItem(item);
    // Starts a new item of the kind right after the current one, holding `child` and the
    // siblings after it.
    auto split = [&](Node* child, int itemKind) -> Element* {
        Node* list = current->getParentNode();
        if (!list) return nullptr;
        Element* fresh = createElementbyId(itemKind);
        if (!fresh) return nullptr;
        if (!list->insertAfter(fresh, current) || !moveNodeParent(fresh, child, nullptr, true)) {
            deleteNodes(fresh);
            return nullptr;
        }
        return fresh;
    };
    for (NodeRef child(item->getFirstChild()); child;) {
        Node* c = child.get();
        NodeRef next(c->getNextSibling());
        if (listItem && c->isElement() && (getElementType(idOf(c)) & ELEMTYPE_BLOCK)) {
            if (!firstBlockSeen) {
                firstBlockSeen = true;
                current = item;
            } else if (Element* fresh = split(c, EID_LI)) {
                current = fresh;
            } else {
                break;
            }
        } else if (isKind(c, EID_BR)) {
            if (!current) current = item;
            // A line break that ends the content starts no item of its own.
            bool trailing = true;
            for (Node* n = c->getNextSibling(); n; n = n->getNextSibling())
                if (!n->isText() || !static_cast<Text*>(n)->isSpaceText()) trailing = false;
            if (trailing) {
                deleteVfxRO(c);
                break;
            }
            if (kind == EID_DT) kind = EID_DD;
            else if (kind == EID_DD) kind = EID_DT;
            Element* fresh = split(c, kind);
            if (!fresh) break;
            deleteVfxRO(c);
            current = fresh;
        }
        child = next;
    }
    return item;
}

bool DomUtil::listCheck(Element* list, int listKind) {
    if (!list) return false;
    if (listKind < 0) listKind = list->getElementID();
    ZynElementArray items;
    getChildElement(items, list, EID_LI);
    bool changed = false;
    for (Element* item : items) {
        if (!item) continue;
        std::u16string type = item->getAttribute(u"TYPE");
        if (listKind == EID_OL) {
            // Bullet shapes mean nothing to a numbered list.
            if (equalsNoCase(type, u"disc") || equalsNoCase(type, u"square") ||
                equalsNoCase(type, u"circle")) {
                item->removeAttribute(u"TYPE");
                changed = true;
            }
        } else {
            // Numbering styles and start values mean nothing to other lists.
            if (type == u"1" || type == u"a" || type == u"A" || type == u"i" || type == u"I") {
                item->removeAttribute(u"TYPE");
                changed = true;
            }
            if (item->hasAttribute(u"VALUE")) {
                item->removeAttribute(u"VALUE");
                changed = true;
            }
        }
    }
    return changed;
}
