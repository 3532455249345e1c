// DomUtil: the node tests of Delete and Backspace (empty nodes and blocks, line elements,
// blocks that may be joined, and the step over empty text).
#include "editing/DomUtil.h"

#include "editing/DeleteSupport.h"

#include <vector>

using namespace zyn_del;

bool DomUtil::_isEmptyNode(Node* node, bool blockToo) const {
    if (!node) return false;
    Document* doc = getDocument();
    if (!doc) doc = node->getOwnerDocument();
    if (!doc) return false;
    // An element of the kinds below is empty when all its children are empty nodes; the
    // walk keeps its own stack so that no nesting depth is too deep.
    auto emptyKind = [](const Node* n, bool blocks) {
        const Element* e = asElement(n);
        if (!e) return false;
        if (e->getElementID() == EID_A && !e->isRollOver() && !e->getAttributeNode(u"name"))
            return true;
        unsigned g = e->getElementGroup();
        if ((g & ELEMGROUP_TEXT_FORMAT) && (g & ELEMGROUP_VANISH_EMPTY)) return true;
        return blocks && (g & ELEMGROUP_BLOCK) && (g & ELEMGROUP_VANISH_EMPTY);
    };
    std::vector<const Node*> pending{node};
    bool first = true;
    while (!pending.empty()) {
        const Node* n = pending.back();
        pending.pop_back();
        bool blocks = first && blockToo;
        first = false;
        if (doc->isEmptyNode(n, true)) continue;
        if (!emptyKind(n, blocks)) return false;
        for (const Node* c = n->getFirstChild(); c; c = c->getNextSibling()) pending.push_back(c);
    }
    return true;
}

bool DomUtil::_isEmptyNode(Node* node) const { return _isEmptyNode(node, false); }

bool DomUtil::_isEmptyBlock(Element* element) const {
    if (!element) return false;
    for (Node* c = element->getFirstChild(); c; c = c->getNextSibling())
        if (!_isEmptyNode(c)) return false;
    return true;
}

bool DomUtil::_isLineElement(Node* node) const {
    const Element* e = asElement(node);
    return e && e->isEmptyElement() && (e->getElementGroup() & ELEMGROUP_BLOCK);
}

bool DomUtil::_canMergeBlock(Element* block) const {
    if (!block) return false;
    switch (block->getElementID()) {
    case EID_BODY:
    case EID_BUTTON:
    case EID_CAPTION:
    case EID_FORM:
    case EID_TD:
    case EID_TH:
        return false;
    default:
        break;
    }
    return !block->isAbsolute() && !block->isFloated();
}

Node* DomUtil::_skipEmptyText(Node* node, bool backward) const {
    // Text the view does not show (empty, or white space between blocks) is stepped over as
    // well: a page's line ends between blocks must not stand in the way of a join. So are
    // comments and processing instructions, which show nothing at all.
    for (Node* n = node; n; n = backward ? n->getPreviousSibling() : n->getNextSibling()) {
        const int type = n->getNodeType();
        if (type == Node::COMMENT_NODE || type == Node::PROCESSING_INSTRUCTION_NODE) continue;
        if (!isInvisibleText(n)) return n;
    }
    return nullptr;
}
