// DomUtBase: collectors, layout-node walks, parse errors and the markup of nodes.
#include "platform/domutil/DomUtBase.h"

#include "platform/dom/DOMError.h"
#include "platform/dom/NodeList.h"
#include "platform/dom/TreeOps.h"
#include "platform/domutil/DomUtBaseText.h"
#include "platform/domutil/DomUtShownPath.h"

#include <functional>
#include <vector>

using namespace zyn_dub;

namespace {

// Calls `visit` for the nodes of the subtree of `root` in document order (root first when
// `withRoot`).
void walk(Node* root, bool withRoot, const std::function<void(Node*)>& visit) {
    // The next node is looked up after visit returns, so a visitor must leave the node in its
    // place in the tree. A null root visits nothing, which the collectors rely on when there is no
    // document.
    if (!root) return;
    if (withRoot) visit(root);
    for (Node* n = root->getFirstChild(); n; n = n->nextInTree(root)) visit(n);
}

// A node without children that the view shows, its ancestors being shown: a text, or an
// element (an object, a BR).
bool isShownLeaf(const Node* n) {
    // Looks at the node alone, so the caller must answer for the ancestors. A text counts even
    // when it is empty or only white space.
    if (n->hasChildNodes()) return false;
    if (n->isText()) return true;
    const Element* e = asElement(n);
    if (!e || !e->isSelfViewable()) return false;
    int id = e->getElementID();
    // On an empty page BODY has no children, yet it must not pass for a leaf like a BR.
    return id != EID_HTML && id != EID_HEAD && id != EID_BODY;
}

// A leaf that the view shows: a text, or an element without children (an object, a BR).
bool isLayoutLeaf(const Node* n) {
    if (!n || n->hasChildNodes()) return false;
    // The node's own tests come first, as shownAbove has to look at the ancestors.
    return isShownLeaf(n) && DomUtShownPath::shownAbove(n);
}

// Whether the node itself lets what lies below it be shown (its ancestors aside).
bool opensBelow(const Node* n) {
    // Only an element can hide its content; a document, for example, lets everything through.
    const Element* e = asElement(n);
    return !e || e->isSelfViewable();
}

// The next (forward) or previous shown leaf in document order. The path keeps, for the node
// the walk stands on, whether what lies below its parent may be shown. A parent reached going
// up is an ancestor of the node or holds nodes already passed: never a leaf.
Node* stepToLayoutLeaf(Node* node, bool forward) {
    // A node without a parent has no siblings to step to, so the walk ends before it starts.
    if (!node || !node->getParentNode()) return nullptr;
    DomUtShownPath path(node);
    auto sibling = [forward](Node* n) { return forward ? n->getNextSibling() : n->getPreviousSibling(); };
    Node* n = node;
    for (;;) {
        // The step begins at the siblings, so the children of the start node are not searched.
        // From the last text of a B that ends a P, the walk climbs to the B, then the P, calling
        // leave twice, and goes on with the node after the P.
        while (!sibling(n)) {
            n = n->getParentNode();
            // The top of the tree has no siblings. Leaving here, before path.leave(), keeps the
            // path from climbing above the last parent.
            if (!n || !n->getParentNode()) return nullptr;
            path.leave();
        }
        n = sibling(n);
        for (;;) {
            if (!n->hasChildNodes()) {
                if (path.parentShown() && isShownLeaf(n)) return n;
                // Leaves only the inner loop: the outer one goes on from this node to its sibling,
                // or up when it has none.
                break;
            }
            if (!path.shownBelow(n)) break;  // nothing shown inside
            // Must come before n moves to the child, so that the path again speaks of the parent
            // of n.
            path.enter(n);
            // Going backward, a subtree is entered at its last child, so its leaves are met in
            // reverse document order.
            n = forward ? n->getFirstChild() : n->getLastChild();
        }
    }
}

bool attrMatches(const Element* e, const std::u16string& name, const std::u16string* value,
                 bool part, bool ignoreCase, const std::u16string* prefix) {
    if (!e->hasAttribute(name)) return false;
    // Without a value the presence of the attribute is enough, and the prefix is not looked at.
    if (!value) return true;
    std::u16string v = e->getAttribute(name);
    if (prefix && !prefix->empty()) {
        // The length must be tested first, or the view on the next line would reach past the end
        // of the value.
        if (v.size() < prefix->size()) return false;
        std::u16string_view head(v.data(), prefix->size());
        if (ignoreCase ? !equalsNoCase(head, *prefix) : head != *prefix) return false;
    }
    if (!part) return ignoreCase ? equalsNoCase(v, *value) : v == *value;
    // An empty part is found in any value, whereas a full comparison with an empty value accepts
    // only an empty attribute.
    if (value->empty()) return true;
    // The search starts at 0, so the part may lie inside the prefix: with prefix "img/" and part
    // "img", the value "img/a.gif" matches.
    return findText(v, *value, 0, ignoreCase) != std::u16string_view::npos;
}

}  // namespace

// ---- child and subtree collectors ------------------------------------------------------------

int DomUtBase::getChildElement(ZynElementArray& list, Node* parent, int elementId) {
    return getChildElementEx(list, parent, &elementId, 1, false);
}

int DomUtBase::getChildElementEx(ZynElementArray& list, Node* parent, const int* ids, int count,
                                 bool throughLogical) {
    // Emptied here because the walk below returns at once for a null parent or an empty id list;
    // the result is then 0 and not the old entries.
    list.RemoveAll();
    forEachChildElement(parent, ids, count, throughLogical, [&list](Element* e) { list.Add(e); });
    return list.GetSize();
}

void DomUtBase::forEachChildElement(Node* parent, const int* ids, int count, bool throughLogical,
                                    const std::function<void(Element*)>& visit) {
    if (!parent || !ids || count <= 0) return;
    // Children are taken by index: a step to a sibling would look up each child's place. The
    // stack is needed only below a formatting element the walk goes into (a table's rows and
    // cells, read for every row of every matrix build, seldom have one), so a plain list of
    // children allocates nothing.
    std::vector<Node*> stack;
    auto take = [&](Node* k) {
        Element* e = asElement(k);
        if (!e) return;
        // A wanted element is reported and not entered, even when it is a formatting element
        // itself.
        if (idInList(e->getElementID(), ids, count)) {
            visit(e);
        } else if (throughLogical && isLogicalElement(e->getElementID())) {
            // Pushed from last to first, so that children a, b, c come off the stack as a, b, c.
            for (int i = e->getChildLength() - 1; i >= 0; --i) stack.push_back(e->getChildNode(i));
        }
    };
    // The count is read once, so visit must not add or remove children of this parent.
    const int children = parent->getChildLength();
    for (int i = 0; i < children; ++i) {
        take(parent->getChildNode(i));
        // The stack is emptied before the next child is taken; otherwise elements found inside a
        // formatting element would come after its later siblings.
        while (!stack.empty()) {
            Node* k = stack.back();
            stack.pop_back();
            take(k);
        }
    }
}

int DomUtBase::getElementByTagId(ZynElementArray& list, int elementId, bool includeRoot,
                                 Node* root) const {
    return getElementByTagIdEx(list, &elementId, 1, includeRoot, root);
}

int DomUtBase::getElementByTagIdEx(ZynElementArray& list, const int* ids, int count,
                                   bool includeRoot, Node* root) const {
    list.RemoveAll();
    if (!ids || count <= 0) return 0;
    // No root means the whole document.
    if (!root) root = document_;
    walk(root, includeRoot, [&](Node* n) {
        if (Element* e = asElement(n))
            if (idInList(e->getElementID(), ids, count)) list.Add(e);
    });
    return list.GetSize();
}

int DomUtBase::getTagUnderBody(ZynElementArray& list, int elementId) const {
    list.RemoveAll();
    if (!document_) return 0;
    // Elements in the head are left out, and so is BODY itself, as the search below runs without
    // its root.
    Element* body = document_->getBODYElement(nullptr, false);
    if (!body) return 0;
    return getElementByTagId(list, elementId, false, body);
}

int DomUtBase::getAllNodeByType(ZynNodeArray& list, int nodeType, Node* root) const {
    list.RemoveAll();
    if (!root) root = document_;
    // The root is not tested, even when it has the wanted type; the overload below does the same
    // and returns its own list.
    walk(root, false, [&](Node* n) {
        if (n->getNodeType() == nodeType) list.Add(n);
    });
    return list.GetSize();
}

NodeList DomUtBase::getAllNodeByType(int nodeType, Node* root) const {
    NodeList out;
    if (!root) root = document_;
    walk(root, false, [&](Node* n) {
        if (n->getNodeType() == nodeType) out.append(n);
    });
    return out;
}

int DomUtBase::getElementByAttributrName(ZynElementArray& list, const std::u16string& name,
                                         Node* root) const {
    list.RemoveAll();
    if (name.empty()) return 0;
    if (!root) root = document_;
    walk(root, false, [&](Node* n) {
        if (Element* e = asElement(n))
            if (attrMatches(e, name, nullptr, false, false, nullptr)) list.Add(e);
    });
    return list.GetSize();
}

namespace {
int collectByValue(ZynElementArray& list, Node* root, bool withRoot, const std::u16string& name,
                   const std::u16string& value, bool part, bool ignoreCase,
                   const std::u16string* prefix) {
    // The five searches by value all end here and differ only in three choices: whether the root
    // is tested, whether a part of the value is enough, and whether the value must begin with a
    // prefix. An empty name or a missing root gives an empty list.
    list.RemoveAll();
    if (name.empty() || !root) return 0;
    walk(root, withRoot, [&](Node* n) {
        if (Element* e = asElement(n))
            if (attrMatches(e, name, &value, part, ignoreCase, prefix)) list.Add(e);
    });
    return list.GetSize();
}
}  // namespace

int DomUtBase::getElementByAttributrNameAndValue(ZynElementArray& list, const std::u16string& name,
                                                 const std::u16string& value, bool ignoreCase,
                                                 Node* root) const {
    return collectByValue(list, root ? root : document_, false, name, value, false, ignoreCase, nullptr);
}

int DomUtBase::getElementByAttributrNameAndValueEx(ZynElementArray& list,
                                                   const std::u16string& name,
                                                   const std::u16string& value, bool ignoreCase,
                                                   Node* root) const {
    // Unlike the form above, this one tests the root as well; the two forms for part of a value
    // differ in the same way.
    return collectByValue(list, root ? root : document_, true, name, value, false, ignoreCase, nullptr);
}

int DomUtBase::getElementByAttributrNameAndPartOfValue(ZynElementArray& list,
                                                       const std::u16string& name,
                                                       const std::u16string& value,
                                                       bool ignoreCase, Node* root) const {
    return collectByValue(list, root ? root : document_, false, name, value, true, ignoreCase, nullptr);
}

int DomUtBase::getElementByAttributrNameAndPartOfValueEx(ZynElementArray& list,
                                                         const std::u16string& name,
                                                         const std::u16string& value,
                                                         bool ignoreCase, Node* root) const {
    return collectByValue(list, root ? root : document_, true, name, value, true, ignoreCase, nullptr);
}

int DomUtBase::getElementByAttributrNameAndPartOfValue2(ZynElementArray& list,
                                                        const std::u16string& name,
                                                        const std::u16string& value,
                                                        bool ignoreCase, Node* root,
                                                        const std::u16string& prefix) const {
    // The prefix narrows the search for a part, and an empty prefix changes nothing.
    return collectByValue(list, root ? root : document_, false, name, value, true, ignoreCase, &prefix);
}

int DomUtBase::gatherLogicalElements(ZynElementArray& list, Node& root, const int* ids, int count) {
    list.RemoveAll();
    walk(&root, true, [&](Node* n) {
        Element* e = asElement(n);
        if (!e || !isLogicalElement(e->getElementID())) return;
        // Without ids, or with a count of 0, every formatting element is taken, the root included.
        if (ids && count > 0 && !idInList(e->getElementID(), ids, count)) return;
        list.Add(e);
    });
    return list.GetSize();
}

// ---- layout nodes ------------------------------------------------------------------------

Node* DomUtBase::getFirstLayoutNode(Node* root, bool includeSelf) const {
    if (!root) return nullptr;
    // Only a root without children can be its own answer; any other root is searched below.
    if (includeSelf && isLayoutLeaf(root)) return root;
    // The subtree first: the ancestors are read only when it shows something.
    Node* first = getFirstLayoutNodeInside(root);
    return first && DomUtShownPath::shownAbove(root) ? first : nullptr;
}

Node* DomUtBase::getLastLayoutNode(Node* root, bool includeSelf) const {
    if (!root) return nullptr;
    if (includeSelf && isLayoutLeaf(root)) return root;
    // As above, the cheaper order: the ancestors matter only once something shown is found inside.
    Node* last = getLastLayoutNodeInside(root);
    return last && DomUtShownPath::shownAbove(root) ? last : nullptr;
}

Node* DomUtBase::getFirstLayoutNodeInside(Node* root) {
    // The search covers the root and what lies below it, not its ancestors. A caller that needs a
    // node really on view must check those itself, as getFirstLayoutNode does with shownAbove.
    if (!root || !root->hasChildNodes() || !opensBelow(root)) return nullptr;
    for (Node* n = root->getFirstChild(); n;) {
        if (isShownLeaf(n)) return n;
        // Nothing the view shows lies inside a hidden element.
        n = n->nextInTree(root, !opensBelow(n));
    }
    return nullptr;
}

Node* DomUtBase::getLastLayoutNodeInside(Node* root) {
    if (!root || !root->hasChildNodes() || !opensBelow(root)) return nullptr;
    // The walk only runs forward, so it goes through the whole subtree and keeps the latest leaf,
    // while the search for the first stops at its first hit.
    Node* last = nullptr;
    for (Node* n = root->getFirstChild(); n;) {
        if (isShownLeaf(n)) last = n;
        n = n->nextInTree(root, !opensBelow(n));
    }
    return last;
}

// Neither step is bound to a scope: the walk may leave the parent and run to the end or the start
// of the tree.
Node* DomUtBase::getNextLayoutNode(Node* node) const { return stepToLayoutLeaf(node, true); }

Node* DomUtBase::getPreviousLayoutNode(Node* node) const { return stepToLayoutLeaf(node, false); }

Element* DomUtBase::getNearestElement(Node* node) const {
    // Without a node the caret's node is used. An element is its own nearest element.
    if (!node) node = getLayoutCursor();
    for (Node* n = node; n; n = n->getParentNode())
        if (Element* e = asElement(n)) return e;
    return nullptr;
}

Node* DomUtBase::getElementFirstNode(Node* root, int scopeKind) const {
    if (!root) return nullptr;
    ZynElementArray list;
    // The first element of the kind in document order decides, the root included. If it has no
    // children the result is null; the root's first child is used only when no such element
    // exists.
    if (scopeKind > 0 && getElementByTagId(list, scopeKind, true, root) > 0)
        return list[0]->getFirstChild();
    return root->getFirstChild();
}

Element* DomUtBase::getParentElementUnderBody(Node* node) const {
    for (Node* n = node; n; n = n->getParentNode()) {
        Node* parent = n->getParentNode();
        // The climb stops at the child of BODY that holds the node. If that child is a text, there
        // is no element to return and the result is null, as it is for BODY itself and for nodes
        // outside it.
        if (parent && idOf(parent) == EID_BODY) return asElement(n);
    }
    return nullptr;
}

Node* DomUtBase::getBorderChild(Node* parent, Node* descendant) {
    if (!parent || !descendant) return nullptr;
    // A direct child of the parent is its own answer; the parent itself, or a node outside it,
    // gives null.
    for (Node* n = descendant; n; n = n->getParentNode())
        if (n->getParentNode() == parent) return n;
    return nullptr;
}

CString DomUtBase::getOnlyTextUnderElement(Node* node, bool viewableOnly) {
    if (!node) return CString();
    std::u16string out;
    walk(node, true, [&](Node* n) {
        const Text* t = asText(n);
        if (!t) return;
        if (viewableOnly) {
            // Ancestors are checked up to and including the given node, not above it. Asked for a
            // text inside SCRIPT directly, the loop ends at once and the text is returned; asked
            // for the SCRIPT element, it is left out.
            for (Node* p = n->getParentNode(); p && p != node->getParentNode(); p = p->getParentNode()) {
                int id = idOf(p);
                if (id == EID_SCRIPT || id == EID_STYLE || id == EID_TITLE ||
                    zynElementHasFlag(id, EFLAG_SERVER_SCRIPT))
                    return;
            }
        }
        // References are held as ESC and the character: the text shows the character.
        for (char16_t c : t->data())
            if (c != u'\x1b') out += c;
    });
    return CString(std::move(out));
}

CString DomUtBase::getStyleData(const Element* style) {
    return style ? CString(style->getCDATA()) : CString();
}

int DomUtBase::getError(CTypedPtrArray<CPtrArray, DOMError*>& list) const {
    list.RemoveAll();
    if (!document_) return 0;
    DOMErrorList& errors = document_->getErrorList();
    // The list receives the pointers that the document's error list hands out, not copies; null
    // entries are skipped, so the count can be lower than getCount.
    for (int i = 0; i < errors.getCount(); ++i)
        if (DOMError* e = errors.getAt(i)) list.Add(e);
    return list.GetSize();
}

bool DomUtBase::isFatalErrorExist() const {
    return document_ && document_->getErrorLevel() >= Node::LAYOUT_ERROR_LEVEL;
}

// ---- markup ------------------------------------------------------------------------------------

CString DomUtBase::getSource(Node* node, bool self, bool designView) const {
    if (!node) node = document_;
    if (!node) return CString();
    // A document always gives its full source, so self and designView have no effect on it.
    if (node->getNodeType() == Node::DOCUMENT_NODE) return CString(node->getSource());
    // The flag is turned round here: getDesignSource is passed true when the node itself is to be
    // left out.
    if (designView) return CString(node->getDesignSource(!self));
    return CString(self ? node->getSource() : node->getInnerSource());
}

bool DomUtBase::getSource(CString& out, Node* node, bool self, bool designView) const {
    out.Empty();
    // The return value tells a missing node from a node with empty markup; out is emptied in both
    // cases.
    if (!node && !document_) return false;
    out = getSource(node, self, designView);
    return true;
}
