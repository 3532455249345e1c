// DomUtBase: deletion, the selection and the caret, and making nodes.
#include "platform/domutil/DomUtBase.h"

#include "platform/dom/DOMImpl.h"
#include "platform/dom/DocumentType.h"
#include "platform/dom/NodeList.h"
#include "platform/dom/TreeOps.h"
#include "platform/domutil/DomUtBaseText.h"

using namespace zyn_dub;
using zyndom::endOffsetOf;

// An unbound toolbox falls back on the node's own document, so a detached helper can still delete.
// The document node itself is refused, as is a node whose document differs from the bound one.
void DomUtBase::deleteNodes(Node* node) const {
    if (!node || node->getNodeType() == Node::DOCUMENT_NODE) return;
    Document* doc = document_ ? document_ : node->getOwnerDocument();
    if (!doc || ZynTreeOps::docOf(node) != doc) return;
    doc->deleteNodes(node);
}

const DocumentType* DomUtBase::pageDocumentType() const {
    return document_ ? document_->getDocumentType() : nullptr;
}

// ---- selection and caret --------------------------------------------------------------------

const Document::Selection* DomUtBase::getFirstSelection() const {
    return document_ ? document_->getFirstSelection() : nullptr;
}

// The answer counts the entries listed, which can be fewer than the document's selections, because
// a selection without a start node is skipped. A range from (TR, 2) to (TR, 3) lists the child at
// index 2 of the row, while any wider range lists its start node as it stands.
int DomUtBase::getSelections(ZynNodeArray& list) const {
    list.RemoveAll();
    if (!document_) return 0;
    for (int i = 0; i < document_->getNumOfSelections(); ++i) {
        const Document::Selection* s = document_->getSelection(i);
        if (!s || !s->getStartNode()) continue;
        Node* node = s->getStartNode();
        // A node selected as (parent, i) .. (parent, i + 1) is that child.
        if (node == s->getEndNode() && node->isElement() &&
            s->getEndOffset() == s->getStartOffset() + 1) {
            if (Node* child = node->getChildNode(s->getStartOffset())) node = child;
        }
        list.Add(node);
    }
    return list.GetSize();
}

// Filters the node list above, so a selection that starts in a text adds nothing here.
int DomUtBase::getSelections(ZynElementArray& list) const {
    list.RemoveAll();
    ZynNodeArray nodes;
    getSelections(nodes);
    for (Node* n : nodes)
        if (Element* e = asElement(n)) list.Add(e);
    return list.GetSize();
}

// The outputs are cleared first and filled only on the false path: when a non-collapsed selection
// exists, the node stays null and the offset 0, and the caller has to read the range from the
// selection itself.
bool DomUtBase::isSelection(Node** node, int& offset) const {
    if (node) *node = nullptr;
    offset = 0;
    if (!document_) return false;
    for (int i = 0; i < document_->getNumOfSelections(); ++i) {
        const Document::Selection* s = document_->getSelection(i);
        if (s && s->getStartNode() && !s->isCollapsed()) return true;
    }
    // The caret's offset goes through a local so that the caller gets 0 when there is no caret
    // node.
    int at = 0;
    Node* caret = document_->getLayoutCursor(&at);
    if (node) *node = caret;
    offset = caret ? at : 0;
    return false;
}

bool DomUtBase::isSelection() const {
    int offset = 0;
    return isSelection(static_cast<Node**>(nullptr), offset);
}

Node* DomUtBase::getLayoutCursor(int* offset) const {
    if (offset) *offset = 0;
    if (!document_) return nullptr;
    return document_->getLayoutCursor(offset);
}

bool DomUtBase::getLayoutCursor(Node*& node, int& offset) const {
    node = getLayoutCursor(&offset);
    return node != nullptr;
}

// Offsets out of range are clamped rather than refused: in a text of 5 characters, -3 becomes 0
// and 9 becomes 5. False therefore means an unusable node or a refusal by the document.
bool DomUtBase::setLayoutCursor(Node* node, int offset) const {
    if (!document_ || !node || node->getAncestorDocument() != document_) return false;
    if (offset < 0) offset = 0;
    int end = endOffsetOf(node);
    if (offset > end) offset = end;
    return document_->setLayoutCursor(node, offset);
}

bool DomUtBase::setLayoutCurorEx(Node* node, bool atEnd) const {
    if (!node) return false;
    return setLayoutCursor(node, atEnd ? endOffsetOf(node) : 0);
}

// Goes down one level only. In an element with 3 children, offset 1 gives child 1 at offset 0 as a
// start, but child 0 at its end as an end.
Node* DomUtBase::getRealNode(Node* node, int offset, int* realOffset, bool isEnd) const {
    if (realOffset) *realOffset = 0;
    if (!node) return nullptr;
    if (offset < 0) offset = 0;
    if (!node->isElement() || !node->hasChildNodes()) {
        if (realOffset) *realOffset = std::min(offset, endOffsetOf(node));
        return node;
    }
    int count = node->getChildLength();
    if (isEnd) {
        if (offset == 0) return node->getFirstChild();  // the range ends before everything
        // An end past the last child is clamped: with 3 children, offset 7 becomes 3 and gives the
        // child at index 2.
        Node* child = node->getChildNode(std::min(offset, count) - 1);
        if (realOffset) *realOffset = endOffsetOf(child);
        return child;
    }
    // A start behind the last child has no node of its own to stand on, so it becomes the end of
    // the last child.
    if (offset >= count) {
        Node* last = node->getLastChild();
        if (realOffset) *realOffset = endOffsetOf(last);
        return last;
    }
    return node->getChildNode(offset);
}

// Walks the run backwards until a sibling holds something the layout shows, so trailing nodes
// without layout do not attract the caret.
Node* DomUtBase::getSubTreeCursorPos(int& offset, Node* first, Node* last) const {
    offset = 0;
    if (!first) return nullptr;
    if (!last) last = getLastSibling(first);
    // Nodes of different parents are no sibling run, so the run shrinks to its first node.
    if (last->getParentNode() != first->getParentNode()) last = first;
    for (Node* n = last;; n = n->getPreviousSibling()) {
        if (!n) break;
        if (Node* leaf = getLastLayoutNode(n, true)) {
            if (leaf->isText()) {
                offset = endOffsetOf(leaf);
                return leaf;
            }
            // An object: the caret goes right after it.
            if (Node* parent = leaf->getParentNode()) {
                // An offset in an element counts children, so an object at index 2 puts the caret
                // at offset 3 of its parent.
                offset = leaf->getChildIndex() + 1;
                return parent;
            }
            offset = 0;
            return leaf;
        }
        if (n == first) break;
    }
    // Nothing in the run is shown, so the position right after it is used; a run without a parent
    // has no such position and gives null.
    Node* parent = last->getParentNode();
    if (!parent) return nullptr;
    offset = last->getChildIndex() + 1;
    return parent;
}

bool DomUtBase::getSubTreeCursorPos(Node* first, Node* last) const {
    int offset = 0;
    Node* node = getSubTreeCursorPos(offset, first, last);
    return node && setLayoutCursor(node, offset);
}

// Compares nodes only, never offsets: a start or end text that is only partly selected still
// counts as covered, and the caller has to check its offsets. Without any document the answer is
// false, even when both limits are null.
bool DomUtBase::isAllSelected(Node* node, Node* start, Node* end) const {
    if (!node) return false;
    Document* doc = document_ ? document_ : node->getAncestorDocument();
    if (!doc) return false;
    // An edge inside the node must lie on its first (last) edge: reached by first (last)
    // children from it, or be its first (last) layout node.
    auto onEdge = [&](Node* edge, bool atStart) {
        // For a P that opens with a B holding a text, both the B and the text pass as start edges.
        // The layout node test below also admits an edge preceded only by nodes that the layout
        // does not show.
        for (Node* n = atStart ? node->getFirstChild() : node->getLastChild(); n;
             n = atStart ? n->getFirstChild() : n->getLastChild())
            if (n == edge) return true;
        return edge == (atStart ? getFirstLayoutNode(node, false) : getLastLayoutNode(node, false));
    };
    if (start && start != node) {
        if (node->isAncestorOf(start)) {
            if (!onEdge(start, true)) return false;
        } else if (doc->compareNode(start, node) >= 0) {
            return false;
        }
    }
    if (end && end != node) {
        if (node->isAncestorOf(end)) {
            if (!onEdge(end, false)) return false;
        } else if (doc->compareNode(end, node) <= 0) {
            return false;
        }
    }
    return true;
}

// ---- making nodes ------------------------------------------------------------------------------

Element* DomUtBase::createElementbyId(int elementId) const {
    if (!document_ || elementId <= 0) return nullptr;
    return document_->createDefElement(elementId);
}

Text* DomUtBase::createTextNodeUt(const std::u16string& text, bool asSource) const {
    if (!document_) return nullptr;
    if (!asSource) return document_->createTextNode(text);
    // The text is created empty and then given its markup, because createTextNode would take
    // "&nbsp;" as six literal characters.
    Text* t = document_->createTextNode(std::u16string());
    if (t && !text.empty()) t->setSource(text);
    return t;
}

Node* DomUtBase::createNodesUt(const char16_t* text, unsigned length, Node* target) const {
    if (!document_ || !text) return nullptr;
    if (length == 0) return nullptr;
    Node* into = target;
    if (!into) into = document_->createDocumentFragment();
    if (!into) return nullptr;
    // The parser takes a signed count, so the length is capped at the largest int; a larger value
    // could otherwise turn negative.
    Node* first = document_->createNodes(text, int(std::min<unsigned>(length, 0x7FFFFFFF)), into, true);
    // Only a fragment made here is deleted when nothing was added; a target given by the caller is
    // left alone. On success the caller reaches the new fragment through the parents of the
    // answered node.
    if (!target && !first) document_->deleteNodes(into);
    return first;
}

// A node of another document is copied by parsing its markup again, through the overload below;
// one of this document is cloned. An unbound toolbox clones in every case.
Node* DomUtBase::copyNode(const Node* node, bool deep, Node* parent, Node* before) const {
    if (!node || node->getNodeType() == Node::DOCUMENT_NODE) return nullptr;
    Document* source = ZynTreeOps::docOf(node);
    Node* copy = nullptr;
    if (document_ && source != document_) {
        copy = copyNode(node, document_, deep);
    } else {
        copy = node->cloneNode(deep);
    }
    if (!copy) return nullptr;
    if (parent) {
        // A reference node that is not a child of the parent is dropped, which turns the insertion
        // into an append.
        if (before && before->getParentNode() != parent) before = nullptr;
        if (!parent->insertBefore(copy, before)) {
            // When the parent refuses the copy, it is deleted here, since the null answer leaves
            // the caller no way to reach it.
            if (Document* d = ZynTreeOps::docOf(copy)) d->deleteNodes(copy);
            return nullptr;
        }
    }
    return copy;
}

void DomUtBase::removeIdentity(Element* element) {
    if (!element) return;
    if (element->hasAttribute(u"id")) element->removeAttribute(u"id");
    if (element->getElementID() == EID_A && element->hasAttribute(u"name")) element->removeAttribute(u"name");
}

void DomUtBase::handOverIdentity(Element* from, Element* to) {
    if (!from || !to || from == to) return;
    for (const char16_t* name : {u"id", u"name"}) {
        if (!from->hasAttribute(name)) continue;
        // The first letter tells the two names apart: NAME moves only from an anchor, ID from any
        // element. The kind of the receiving element is not looked at.
        if (name[0] == u'n' && from->getElementID() != EID_A) continue;
        // The value is copied out before the attribute is removed. An attribute that the source
        // lacks leaves the receiver's own one untouched.
        const std::u16string value = from->getAttribute(name);
        if (!to->hasAttribute(name) || to->getAttribute(name) != value) to->setAttribute(name, value);
        from->removeAttribute(name);
    }
}

Node* DomUtBase::copyNode(const Node* node, Document* target, bool deep) const {
    if (!node || !target || node->getNodeType() == Node::DOCUMENT_NODE) return nullptr;
    if (ZynTreeOps::docOf(node) == target) return node->cloneNode(deep);
    // Another page's node: its markup is read again by the target document, in a fragment.
    std::u16string markup = deep ? node->getSource() : std::u16string();
    if (!deep) {
        if (const Element* e = asElement(node)) {
            // A shallow copy parses just the element's own tags, so attributes come along but
            // children do not; an empty element gets no end tag.
            markup = e->getStartTag();
            if (!e->isEmptyElement()) markup += e->getEndTag();
        } else {
            markup = node->getSource();
        }
    }
    DocumentFragment* holder = target->createDocumentFragment();
    if (!holder) return nullptr;
    Node* first = target->createNodes(markup.c_str(), int(markup.size()), holder, true);
    Node* result = nullptr;
    if (first && holder->getChildLength() >= 1) {
        // The copy is the parsed node of the same kind (implied elements aside).
        result = holder->getFirstChild();
        if (node->isElement()) {
            int id = idOf(node);
            // The parser may put implied elements around the wanted one, so the fragment is
            // searched in document order. Elements with kind 0 are compared by tag name, as the
            // number would not tell them apart. Without a match the fragment's first child stays
            // the answer.
            for (Node* n = holder->getFirstChild(); n; n = n->nextInTree(holder)) {
                if (n->isElement() && (id == 0 ? asElement(n)->getTagName() == asElement(node)->getTagName()
                                               : idOf(n) == id)) {
                    result = n;
                    break;
                }
            }
        }
        // The result has to leave the fragment before the fragment is deleted, or it would be
        // deleted with it.
        if (result->getParentNode()) result->getParentNode()->removeChild(result);
    }
    target->deleteNodes(holder);
    return result;
}

// An element can come back without its text, when its kind takes no content or the append fails;
// textOut is then null, so callers should test it separately from the answer.
Element* DomUtBase::createElementWithCData(int elementId, Node** textOut,
                                           const std::u16string& text) const {
    if (textOut) *textOut = nullptr;
    Element* e = createElementbyId(elementId);
    if (!e) return nullptr;
    if (e->isEmptyElement()) return e;
    Text* t = createTextNodeUt(text, false);
    if (t && e->appendChild(t)) {
        if (textOut) *textOut = t;
    } else if (t) {
        document_->deleteNodes(t);
    }
    return e;
}
