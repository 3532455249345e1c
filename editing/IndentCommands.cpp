// DomUtil: indent and outdent. A paragraph becomes a BLOCKQUOTE and back, a list item is
// nested under the item before it and lifted out again, other content is wrapped in a
// BLOCKQUOTE or taken out of one.
#include "editing/AncestorChain.h"
#include "editing/DomUtil.h"
#include "editing/FontSupport.h"

#include <algorithm>
#include <vector>

using namespace zyn_fmt;

namespace {

// The text siblings beside the node, on each side up to the first node that is not a text,
// are all empty.
bool onlyEmptyTextBeside(const Node* node) {
    for (const Node* n = node->getPreviousSibling(); n && n->isText(); n = n->getPreviousSibling())
        if (!isEmptyText(n)) return false;
    for (const Node* n = node->getNextSibling(); n && n->isText(); n = n->getNextSibling())
        if (!isEmptyText(n)) return false;
    return true;
}

bool isListElement(const Node* node) {
    return isKind(node, EID_UL) || isKind(node, EID_OL) || isKind(node, EID_DIR) || isKind(node, EID_MENU);
}

// An element, or a text of more than blanks.
bool isShown(const Node* n) {
    return n->isElement() || (n->isText() && !static_cast<const Text*>(n)->isSpaceText());
}

// Something shown follows the node inside `root`.
bool contentFollows(Node* node, Node* root) {
    for (Node* n = node->nextInTree(root, true); n; n = n->nextInTree(root))
        if (isShown(n)) return true;
    return false;
}

// The two BLOCKQUOTEs and the two LIs nearest a node, itself included (the nearest first), as
// getAllParentElementEx finds them.
struct NearKinds {
    Element* quotes[2] = {nullptr, nullptr};
    Element* items[2] = {nullptr, nullptr};
};

// The answers while chgIndent runs. Collecting the blocks to outdent asks for every node of
// the selection, walking it down the tree, so each node asked stands below one on the chain of
// the nodes asked before: its answer follows from its parent's instead of a climb to the
// root. The answers hold while the page does not change; a change starts them anew.
struct NearKindsChain {
    const DomUtil* toolbox;
    AncestorChain<NearKinds> chain;
};

thread_local NearKindsChain* nearKindsChain = nullptr;

class NearKindsScope {
public:
    explicit NearKindsScope(const DomUtil* toolbox) : previous_(nearKindsChain) {
        chain_.toolbox = toolbox;
        nearKindsChain = &chain_;
    }
    ~NearKindsScope() { nearKindsChain = previous_; }
    NearKindsScope(const NearKindsScope&) = delete;
    NearKindsScope& operator=(const NearKindsScope&) = delete;

private:
    NearKindsChain chain_;
    NearKindsChain* previous_;
};

// The node's answer given its parent's.
NearKinds nearBelow(const NearKinds& parent, Node* node) {
    NearKinds near = parent;
    if (isKind(node, EID_BLOCKQUOTE)) near.quotes[1] = near.quotes[0], near.quotes[0] = static_cast<Element*>(node);
    if (isKind(node, EID_LI)) near.items[1] = near.items[0], near.items[0] = static_cast<Element*>(node);
    return near;
}

// The node's answer from the root down, each node on the path answered on the way.
template <class Answered>
NearKinds nearFromRoot(Node* node, Answered&& answered) {
    std::vector<Node*> path;
    for (Node* n = node; n; n = n->getParentNode()) path.push_back(n);
    NearKinds near;
    for (auto it = path.rbegin(); it != path.rend(); ++it) {
        near = nearBelow(near, *it);
        answered(*it, near);
    }
    return near;
}

NearKinds nearKindsOf(const DomUtil* toolbox, Node* node) {
    NearKindsChain* asked = nearKindsChain;
    const Document* doc = toolbox->getDocument();
    if (!asked || asked->toolbox != toolbox || !doc) return nearFromRoot(node, [](Node*, const NearKinds&) {});
    asked->chain.keepFor(doc);
    return asked->chain.of(node, nearBelow, [](Node* n, AncestorChain<NearKinds>::Entries& entries) {
        nearFromRoot(n, [&](Node* on, const NearKinds& near) { entries.push_back({on, near}); });
    });
}

}  // namespace

bool DomUtil::addIndentLocal(Node* node, bool apply, Node* /*last*/) {
    if (!node || isEmptyText(node) || node->getNodeType() == Node::COMMENT_NODE || isKind(node, EID_SCRIPT))
        return false;
    // A throw-away BLOCKQUOTE answers the content questions.
    Element* probe = createElementbyId(EID_BLOCKQUOTE);
    if (!probe) return false;
    struct ProbeGuard {
        const DomUtil& tb;
        Element* probe;
        ~ProbeGuard() { tb.deleteNodes(probe); }
    } guard{*this, probe};

    auto canBecomeQuote = [&](Element* block) {
        Node* parent = block->getParentNode();
        return parent && parent->canContain(probe) && block->hasChildNodes() &&
               canContainAll(probe, block->getFirstChild(), block->getLastChild());
    };

    // A paragraph becomes a quotation (its attributes kept, so that outdenting gives it back).
    if (Element* para = isTagExist(EID_P, node, true); para && canBecomeQuote(para)) {
        if (apply) return replaceTag(EID_P, EID_BLOCKQUOTE, para, true, false) != nullptr;
        return true;
    }

    // A list item is nested under the item before it.
    if (Element* item = isTagExist(EID_LI, node, true)) {
        Element* list = asElement(item->getParentNode());
        if (!isKind(list, EID_UL) && !isKind(list, EID_OL)) return false;
        Element* previous = getPreviousTag(item, EID_LI);
        if (!previous) return false;
        // The item goes to the end of the previous one: anything shown between them (text a
        // broken list holds between its items) would then read after it.
        for (Node* n = previous->nextInTree(nullptr, true); n && n != item; n = n->nextInTree(nullptr))
            if (isShown(n)) return false;
        if (!apply) return true;
        // Its last list takes the item, unless something shown follows that list in the
        // previous item: the item would read before it. A new list at the end keeps the order.
        static const int kLists[] = {EID_UL, EID_OL};
        ZynElementArray sublists;
        if (getChildElementEx(sublists, previous, kLists, 2, false) > 0) {
            Element* last = sublists.GetAt(sublists.GetSize() - 1);
            if (!contentFollows(last, previous)) return moveNodeParent(last, item, item, false);
        }
        // A new list of the same kind, without the identity the item's list keeps.
        Element* sublist = asElement(copyNode(list, false, nullptr, nullptr));
        if (!sublist) return false;
        removeIdentity(sublist);
        if (!insertLastUt(sublist, previous, true)) {
            deleteNodes(sublist);
            return false;
        }
        if (moveNodeParent(sublist, item, item, false)) return true;
        deleteNodes(sublist);
        return false;
    }

    // A quotation is quoted once more.
    Element* quote = isTagExist(EID_BLOCKQUOTE, node, true);
    if (quote) {
        if (!canBecomeQuote(quote)) return false;
        if (apply) return insertParent(quote, EID_BLOCKQUOTE, false) != nullptr;
        return true;
    }

    // Anything else is wrapped where a BLOCKQUOTE may stand.
    Node* target = getCanContainNode(node, EID_BLOCKQUOTE, false, false);
    if (!isContent(target)) return false;
    if (isKind(target, EID_DIV) && isLayoutDiv(static_cast<Element*>(target))) return false;
    if (apply) return insertParent(target, EID_BLOCKQUOTE, false) != nullptr;
    return true;
}

bool DomUtil::removeIndentLocal(Node* node, bool apply, Node* last) {
    if (!node || isEmptyText(node)) return false;
    const NearKinds near = nearKindsOf(this, node);
    if (near.quotes[1]) {
        // Only the innermost quotation goes.
        if (apply) deleteOnlySpecifiedNode(near.quotes[0], false);
        return true;
    }
    if (near.quotes[0]) {
        if (!apply) return true;
        Element* quote = near.quotes[0];
        Element* holder = asElement(quote->getParentNode());
        bool toParagraph = !holder || !isAllChildCanContain(quote, holder) || isKind(holder, EID_BODY) ||
                           !onlyEmptyTextBeside(quote);
        // A P cannot hold blocks: a quotation of paragraphs (or other blocks) is taken out
        // keeping them, rather than becoming a P around them.
        if (toParagraph && !isAllChildCanContain(quote, EID_P) && quote->getParentNode() &&
            isAllChildCanContain(quote, quote->getParentNode()))
            toParagraph = false;
        if (toParagraph) return replaceTag(EID_BLOCKQUOTE, EID_P, quote, true, false) != nullptr;
        return deleteOnlySpecifiedNode(quote, false);
    }

    if (!near.items[1]) return false;
    Element* item = near.items[0];   // L, the nested item
    Element* outer = near.items[1];  // O, the item whose list holds it
    // The item moves out after O; what follows it inside O goes along only as later items of
    // its list and as what follows that list directly in O. An item held otherwise (by a
    // link, or a list inside another block with content after it) stays, so the page never
    // reads out of order.
    if (!isListElement(item->getParentNode())) return false;
    if (item->getParentNode()->getParentNode() != outer && contentFollows(item->getParentNode(), outer)) return false;
    // The list's items are taken apart and what is left of it may go: a list that holds
    // more than items (and blanks) stays whole.
    for (Node* k = item->getParentNode()->getFirstChild(); k; k = k->getNextSibling())
        if (isShown(k) && !isKind(k, EID_LI)) return false;
    if (!apply) return true;
    Element* runEnd = item;
    if (last) {
        const NearKinds lastNear = nearKindsOf(this, last);
        if (lastNear.items[1] && lastNear.items[1] == outer &&
            lastNear.items[0]->getParentNode() == item->getParentNode() &&
            lastNear.items[0]->getChildIndex() >= item->getChildIndex())
            runEnd = lastNear.items[0];
    }
    Node* list = item->getParentNode();
    if (!list) return false;

    // The items after the run stay nested: they go into a list of their own under the run's
    // last item.
    static const int kItemOnly[] = {EID_LI};
    Element* following = getNextTagEx(runEnd, kItemOnly, 1, true);
    Element* rest = nullptr;
    if (following) {
        rest = asElement(copyNode(list, false, nullptr, nullptr));
        removeIdentity(rest);
        // Forced: the items come from a list of the same kind, with the blanks between them.
        if (rest && !moveNodeParent(rest, following, nullptr, true)) {
            deleteNodes(rest);
            rest = nullptr;
        }
    }
    // What follows the sublist in the outer item reads after the lifted items: it goes into
    // an item of its own after them, not left to run on from the text before the sublist.
    Node* tail = list->getParentNode() == outer ? list->getNextSibling() : nullptr;
    bool tailHasContent = false;
    for (Node* n = tail; n; n = n->getNextSibling())
        if (!isEmptyText(n) && n->getNodeType() != Node::COMMENT_NODE) tailHasContent = true;
    const bool moved = moveNodeAfter(outer, item, runEnd, false);
    if (moved && tailHasContent) {
        if (Element* tailItem = asElement(copyNode(outer, false, nullptr, nullptr))) {
            // One id stays with the item that had it.
            removeIdentity(tailItem);
            if (!insertAfterUt(tailItem, runEnd, nullptr, true) || !moveNodeParent(tailItem, tail, nullptr, true))
                deleteNodes(tailItem);
        }
    }
    if (rest) {
        if (moved) {
            insertLastUt(rest, runEnd, true);
        } else {
            // Put the items back where they were.
            moveNodeParent(list, rest->getFirstChild(), nullptr, true);
            deleteNodes(rest);
        }
    }
    ZynElementArray remaining;
    if (moved && (!list->hasChildNodes() || getChildElement(remaining, list, EID_LI) == 0)) deleteNodes(list);
    return moved;
}

bool DomUtil::chgIndent(bool add, Node* node, int offset) {
    bool selected = false;
    if (!node) selected = isSelection(&node, offset);
    const NearKindsScope nearKinds(this);
    auto step = [&](Node* target, Node* last) {
        return add ? addIndentLocal(target, true, last) : removeIndentLocal(target, true, last);
    };
    if (!selected) {
        if (!node || offset < 0) return false;
        return step(node, nullptr);
    }

    ZynNodeArray collected;
    Node* common = nullptr;
    selectFunc(add ? FUNC_CAN_ADD_INDENT : FUNC_CAN_REMOVE_INDENT, collected, &common, false, 0, false,
               ALIGN_CLEAR_VERTICAL, true, nullptr, nullptr);
    // The nodes are held while they are indented: one step may move or replace another node.
    std::vector<NodeRef> nodes;
    for (int i = 0; i < collected.GetSize(); ++i)
        if (Node* n = collected.GetAt(i)) nodes.emplace_back(n);
    const NodeRef commonRef(common);

    // Outdenting blocks of one holder outdents the holder. Indenting never takes the holder:
    // it would indent paragraphs the selection does not touch, and every paragraph touched
    // is indented on its own below.
    if (!add && common && std::any_of(nodes.begin(), nodes.end(), [&](const NodeRef& n) {
            return n->isElement() && !isKind(n.get(), EID_LI) && n->getParentNode() == common;
        })) {
        if (step(common, nullptr)) return true;
    }

    bool result = false;
    for (size_t i = 0; i < nodes.size(); ++i) {
        Node* n = nodes[i].get();
        if (!n->getAncestorDocument()) continue;  // went with an earlier step
        if (!n->isElement() || isKind(n, EID_BLOCKQUOTE) || add) {
            result = step(n, nullptr) || result;
            continue;
        }
        // Outdenting: consecutive items move out together.
        size_t end = i;
        while (end + 1 < nodes.size() && _isNextNode(nodes[end].get(), nodes[end + 1].get())) ++end;
        result = step(n, nodes[end].get()) || result;
        i = end;
    }
    return result;
}
