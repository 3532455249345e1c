// DomUtil: the text direction (DIR attribute) of selected table cells and of the selection.
#include "editing/DomUtil.h"

#include "editing/SelectionHelpers.h"

using namespace zyn_sel;

namespace {

Node* firstLeaf(Node* node) {
    while (node && node->getFirstChild()) node = node->getFirstChild();
    return node;
}

// How one leaf stands to a direction: covered by an element (whose subtree the walk then
// passes over), or not.
struct DirCover {
    bool covered = false;
    Node* cover = nullptr;
};

// Climbs from the leaf through its ancestors. The first element that carries a DIR decides:
// the same direction covers the leaf, another one does not. Below the boundary (or the last
// node), an element that could take a DIR, or a text whose parent could hold a SPAN, marks
// the leaf: with no DIR on the way, a marked leaf is not covered, and an unmarked one is
// covered by the element just below the boundary. A DIR at or above the boundary is the
// direction the leaf inherits, and decides the same way.
template <class CanTakeDir, class CanHoldSpan>
DirCover climbDir(Node* leaf, const std::u16string& dir, Node* boundary, Node* last,
                  CanTakeDir canTakeDir, CanHoldSpan canHoldSpan) {
    bool marked = false;
    Node* below = nullptr;
    Node* n = leaf;
    for (; n && n->getNodeType() != Node::DOCUMENT_NODE; n = n->getParentNode()) {
        if (n == boundary || n == last) break;
        if (Element* e = asElement(n)) {
            if (e->hasAttribute(u"DIR"))
                return {equalsNoCase(e->getAttribute(u"DIR"), dir), e};
            if (canTakeDir(e)) marked = true;
        } else if (n->isText()) {
            if (Element* parent = n->getParentElement(); parent && canHoldSpan(parent)) marked = true;
        }
        below = n;
    }
    // The direction inherited from the boundary and above.
    for (; n && n->getNodeType() != Node::DOCUMENT_NODE; n = n->getParentNode()) {
        if (Element* e = asElement(n); e && e->hasAttribute(u"DIR"))
            return {equalsNoCase(e->getAttribute(u"DIR"), dir), leaf};
    }
    if (marked || !below || !below->isElement()) return {};
    return {true, below};
}

}  // namespace

bool DomUtil::_isUnderDirAttribute(const std::u16string& dir, Node* start, Node* boundary,
                                   Node* last, bool selectedOnly) const {
    Document* doc = getDocument();
    if (!doc || dir.empty() || !start || !last) return false;
    auto canTakeDir = [&](Element* e) { return _canSetAttribute(e, u"DIR", dir); };
    auto canHoldSpan = [&](Element* e) { return canContainUt(e, EID_SPAN, false); };
    for (Node* n = firstLeaf(start); n;) {
        if (selectedOnly && !doc->isSelected(n)) break;
        bool content = n->isElement() || (n->isText() && !doc->isEmptyNode(n, true));
        if (!content) {
            n = doc->findNextNode(n, boundary, true, false);
            continue;
        }
        DirCover c = climbDir(n, dir, boundary, last, canTakeDir, canHoldSpan);
        if (!c.covered) return false;
        if (boundary && (c.cover == boundary || c.cover->isAncestorOf(boundary))) return true;
        n = doc->findNextNode(c.cover, boundary, true, true);
    }
    return true;
}

bool DomUtil::canSetDirAttrToSelectedElements(const std::u16string& dir) const {
    Document* doc = getDocument();
    if (!doc || dir.empty()) return false;
    if (doc->getNumOfSelections() > 1)
        return zyn_sel::everySelectedCell(*this, [&](Element* cell) {
            return _isUnderDirAttribute(dir, cell->getFirstChild(), cell, cell, false);
        });
    zyn_sel::SelectedSpan span;
    if (!zyn_sel::selectedSpan(*this, span)) return false;
    const Document::Selection* sel = span.selection;
    Node* start = span.start;
    Node* common = span.common;
    if (start == span.end) {
        Node* body = doc->getBODYElement(nullptr, false);
        Node* limit = body && isParentNode(start, body) ? body : common;
        if (sel->isCollapsed()) {
            // A caret: the direction at that one place.
            auto canTakeDir = [&](Element* e) { return _canSetAttribute(e, u"DIR", dir); };
            auto canHoldSpan = [&](Element* e) { return canContainUt(e, EID_SPAN, false); };
            return climbDir(firstLeaf(start), dir, limit, limit, canTakeDir, canHoldSpan).covered;
        }
        return _isUnderDirAttribute(dir, start, limit, limit, true);
    }
    Node* boundary = isKind(common, EID_BODY) ? nullptr : common;
    return _isUnderDirAttribute(dir, start, boundary, common, true);
}

bool DomUtil::canSetDirAttrToMultiSelectedCells(const std::u16string& dir) const {
    ZynElementArray cells;
    if (getSelections(cells) == 0) return false;
    for (Element* cell : cells)
        if (!cell || !equalsNoCase(cell->getAttribute(u"DIR"), dir)) return false;
    return true;
}

bool DomUtil::setDirAttrToMultiSelectedCells(const std::u16string& dir) {
    ZynElementArray cells;
    if (getSelections(cells) == 0) return false;
    Element* model = nullptr;
    if (!dir.empty()) {
        model = createElementbyId(EID_SPAN);
        if (!model) return false;
        model->setAttribute(u"DIR", dir);
    }
    Element* plain = createElementbyId(EID_SPAN);
    if (!plain) {
        if (model) deleteNodes(model);
        return false;
    }
    bool any = false;
    for (Element* cell : cells) {
        if (!cell) continue;
        bool done = model ? _changeDirAttr(cell, EID_SPAN, model, true, plain)
                          : _setDirAttr(cell, u"DIR", dir);
        if (done) any = true;
    }
    if (model) deleteNodes(model);
    deleteNodes(plain);
    return any;
}

bool DomUtil::setDirAttrToSelectedElements(const std::u16string& dir) {
    if (!getDocument()) return false;
    Element* model = createElementbyId(EID_SPAN);
    if (!model) return false;
    model->setAttribute(u"DIR", dir);
    Element* second = createElementbyId(EID_SPAN);
    if (!second) {
        deleteNodes(model);
        return false;
    }
    if (dir.empty()) second->setAttribute(u"DIR", std::u16string());
    bool done = selectFunc(FUNC_DIR_ATTR, true, EID_SPAN, true, dom_align(0), true, model, second);
    deleteNodes(model);
    deleteNodes(second);
    return done;
}
