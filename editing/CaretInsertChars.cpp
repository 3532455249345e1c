// DomUtil: typing characters at the caret or over the selection, and the insertion point of
// a pasted fragment.
#include "editing/DomUtil.h"

#include "editing/SelectionHelpers.h"
#include "platform/windows/Services.h"

#include <algorithm>

using namespace zyn_sel;

namespace {

// Where the caret stands after `count` characters went in at (node, offset) through
// DomUtBase::insertString: after them in the text that took them.
struct TypedEnd {
    Node* node = nullptr;
    int offset = 0;
};

// Called before the insertion: which text will take the characters and where.
TypedEnd typingTarget(Node* node, int offset) {
    if (Text* t = asText(node)) return {t, std::clamp(offset, 0, t->getLength())};
    Element* e = asElement(node);
    if (!e) return {};
    offset = std::clamp(offset, 0, e->getChildLength());
    if (Text* before = asText(e->getChildNode(offset - 1))) return {before, before->getLength()};
    if (Text* after = asText(e->getChildNode(offset))) return {after, 0};
    return {e, offset};  // a new text node will stand at this child position
}

}  // namespace

int DomUtil::insertCharHandling(const CString& text, int replaceObject, bool flag,
                                Text::SpaceMode mode) {
    Document* doc = getDocument();
    if (!doc) return 0;
    const bool overwrite = ZynPlatform::insertKeyToggled();
    const std::u16string chars = text;
    int result = 0;

    // The characters go in at (node, offset); the caret follows them.
    auto type = [&](Node* node, int offset) {
        NodeRef hold(node);
        TypedEnd target = typingTarget(node, offset);
        int count = insertString(node, offset, chars, flag, mode, overwrite);
        if (count <= 0) return;
        result = 1;
        if (target.node && target.node->isText()) {
            setLayoutCursor(target.node, target.offset + count);
        } else if (target.node) {
            // The new text node stands at the child position.
            if (Node* fresh = target.node->getChildNode(target.offset); fresh && fresh->isText())
                setLayoutCursor(fresh, static_cast<Text*>(fresh)->getLength());
        }
    };

    const Document::Selection* sel = doc->getSingleSelection();
    if (sel && sel->isCollapsed()) {
        Node* node = sel->getStartNode();
        if (!node) return 0;
        NodeRef hold(node);
        int offset = sel->getStartOffset();
        type(node, offset);
        doc->eraseSelections();
        return result;
    }
    if (sel) {
        int offset = 0;
        Node* node = deleteSelection(offset, true, true, true);
        if (!node) node = getLayoutCursor(&offset);
        if (!node) return 0;
        NodeRef hold(node);
        // Text left directly in BODY goes into a paragraph before anything is typed into it.
        if (isEmptyText(node) && isKind(node->getParentNode(), EID_BODY) &&
            insertParent(node, EID_P, false))
            result = 1;
        type(node, offset);
        return result;
    }

    int offset = 0;
    Node* node = getLayoutCursor(&offset);
    if (!node) return 0;
    if (Element* e = asElement(node)) {
        bool object = isNoWrapType(e, true) || e->getElementID() == EID_HR;
        if (object && replaceObject) {
            // Typing replaces the object. The caret that named it stands where it stood.
            Node* parent = e->getParentNode();
            int index = e->getChildIndex();
            NodeRef holdParent(parent);
            deleteVfxRO(e);
            node = getLayoutCursor(&offset);
            if (!node || !node->getAncestorDocument()) {
                if (!parent || !parent->getAncestorDocument()) return 0;
                node = parent;
                offset = std::min(index, parent->getChildLength());
                setLayoutCursor(node, offset);
            }
        } else if (object || !canLayoutHandle(e, false)) {
            if (Node* parent = e->getParentNode()) {
                offset = e->getChildIndex() + 1;
                node = parent;
            }
        }
        if (node->isElement()) node = getROverCursorPos(node, offset);
    }
    NodeRef hold(node);
    if (Element* parent = node->getParentElement()) {
        if (Text* t = asText(node)) {
            if (t->getLength() == 0 && needP(parent, EID_IMG, true) && insertParent(t, EID_P, false))
                result = 1;
        } else if (Element* e = asElement(node); e && !e->hasChildNodes()) {
            if (needP(e, EID_IMG, true) && canContainUt(e, EID_P, false)) {
                Element* p = createElementbyId(EID_P);
                if (p && e->appendChild(p)) {
                    node = p;
                    offset = 0;
                    result = 1;
                } else if (p) {
                    deleteNodes(p);
                }
            }
        }
    }
    type(node, offset);
    return result;
}

Node* DomUtil::getInsertPoint(int& offset, bool deleteSel) {
    offset = 0;
    if (!getDocument()) return nullptr;
    if (deleteSel && isSelection()) return deleteSelection(offset, true, true, true);
    return getLayoutCursor(&offset);
}
