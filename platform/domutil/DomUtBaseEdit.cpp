// DomUtBase: removals, replacements and moves of runs of siblings.
#include "platform/domutil/DomUtBase.h"

#include "platform/dom/NodeList.h"
#include "platform/dom/TreeOps.h"
#include "platform/domutil/DomUtBaseText.h"

#include <vector>

using namespace zyn_dub;

namespace {

// The siblings first..last in order (null last: to the last sibling); empty when `last` is
// not a later sibling of `first`.
std::vector<Node*> runOf(Node* first, Node* last) {
    std::vector<Node*> run;
    if (!first) return run;
    if (last && last->getParentNode() != first->getParentNode()) return run;
    // Comparing indexes rejects a backwards pair before the walk starts. Equal indexes mean first
    // and last are the same node, which gives a run of one.
    if (last && first->getParentNode() && last->getChildIndex() < first->getChildIndex()) return run;
    for (Node* n = first; n; n = n->getNextSibling()) {
        run.push_back(n);
        if (n == last) return run;
    }
    if (last && run.back() != last) run.clear();  // last was not reached (detached nodes)
    return run;
}

}  // namespace

// ---- removals ----------------------------------------------------------------------------------

bool DomUtBase::deleteOnlySpecifiedNode(Node* node, bool adjustCursor) const {
    if (!node || node->getNodeType() == Node::DOCUMENT_NODE) return false;
    Node* parent = node->getParentNode();
    if (!parent) return false;
    Document* doc = ZynTreeOps::docOf(node);
    // The index is read before any child moves, because each insertion before the node shifts it
    // to the right. It becomes the base of the new caret offset: a node at index 2 with three
    // children and the caret at offset 1 gives parent offset 3, between the first and second moved
    // child. An offset beyond the children is clamped to 3, giving 5, just after the last of them.
    int index = node->getChildIndex();
    int cursorOffset = 0;
    bool cursorOnNode = false;
    if (adjustCursor && doc) {
        Node* caret = doc->getLayoutCursor(&cursorOffset);
        cursorOnNode = caret == node;
    }
    // Children go before the node, in order.
    std::vector<Node*> kids;
    // The children are listed first because moving one into the parent changes its next sibling,
    // so a walk along the live links would run on into the parent's own children.
    for (Node* k = node->getFirstChild(); k; k = k->getNextSibling()) kids.push_back(k);
    for (Node* k : kids)
        if (!parent->insertBefore(k, node)) return false;
    // The caret moves off the element before it goes (it may be freed at once).
    if (cursorOnNode)
        doc->setLayoutCursor(parent, index + std::max(0, std::min(cursorOffset, int(kids.size()))));
    deleteNodes(node);
    return true;
}

namespace {

// Moves selections and the caret that name `from` over to `to` (same offsets).
void renameInSelections(Document* doc, Node* from, Node* to) {
    if (!doc || !from || !to) return;
    int offset = 0;
    if (doc->getLayoutCursor(&offset) == from) doc->setLayoutCursor(to, offset);
    int count = doc->getNumOfSelections();
    if (count == 0) return;
    struct Sel {
        Node* s;
        int so;
        Node* e;
        int eo;
    };
    // Selections are copied out by value with their ends already renamed, since the list can only
    // be changed here by erasing it and selecting again.
    std::vector<Sel> all;
    bool touched = false;
    for (int i = 0; i < count; ++i) {
        const Document::Selection* sel = doc->getSelection(i);
        if (!sel) continue;
        Sel s{sel->getStartNode(), sel->getStartOffset(), sel->getEndNode(), sel->getEndOffset()};
        // The comma keeps both assignments under the one test. Start and end are tested
        // separately, so a selection may have one or both ends moved.
        if (s.s == from) s.s = to, touched = true;
        if (s.e == from) s.e = to, touched = true;
        all.push_back(s);
    }
    // When no selection names the old node, the existing list stays as it is and is not rebuilt.
    if (!touched) return;
    // Hold the nodes while the list is rebuilt.
    std::vector<NodeRef> hold;
    for (const Sel& s : all) {
        hold.emplace_back(s.s);
        hold.emplace_back(s.e);
    }
    doc->eraseSelections();
    for (const Sel& s : all)
        if (s.s && s.e) doc->select(s.s, s.so, s.e, s.eo, true);
}

bool unwrap(const DomUtBase& base, Node* node) { return base.deleteOnlySpecifiedNode(node, true); }

}  // namespace

// ---- replacements -------------------------------------------------------------------------------

Element* DomUtBase::replaceTag(int fromId, int toId, Node* node, bool keepAttributes,
                               bool moveSelection) const {
    // The element replaced is the nearest one of the kind at or above the node, so callers may
    // pass a node deep inside it. A match without a parent is refused, as the new element would
    // have no place to go.
    Element* old = isTagExist(fromId, node, true);
    if (!old || !old->getParentNode()) return nullptr;
    Document* doc = ZynTreeOps::docOf(old);
    if (!doc || !doc->isHTMLDocument()) return nullptr;
    Element* fresh = doc->createDefElement(toId);
    if (!fresh) return nullptr;
    // A kind that takes no content cannot receive the old children, so the new element is
    // discarded and the old one stays untouched.
    if (fresh->isEmptyElement() && old->hasChildNodes()) {
        doc->deleteNodes(fresh);
        return nullptr;
    }
    // Values from the old element win over those the new one already has; other attributes of the
    // new element remain.
    if (keepAttributes) copyAttribute(old, fresh, false, true);
    Node* parent = old->getParentNode();
    if (!parent->insertBefore(fresh, old)) {
        doc->deleteNodes(fresh);
        return nullptr;
    }
    std::vector<Node*> kids;
    for (Node* k = old->getFirstChild(); k; k = k->getNextSibling()) kids.push_back(k);
    // The children move before the caret and selections are renamed, so that offsets counted in
    // the old element's children still fit the new one.
    for (Node* k : kids) fresh->appendChild(k);
    if (moveSelection) {
        renameInSelections(doc, old, fresh);
    } else {
        // Even without moveSelection the caret is carried over, because the old element is deleted
        // next.
        int offset = 0;
        if (doc->getLayoutCursor(&offset) == old) doc->setLayoutCursor(fresh, offset);
    }
    deleteNodes(old);
    return fresh;
}

bool DomUtBase::replaceElement(Element* placeHolder, Element* newcomer) const {
    if (!placeHolder || !newcomer || placeHolder == newcomer) return false;
    Node* parent = placeHolder->getParentNode();
    if (!parent) return false;
    // A newcomer that contains the placeholder would end up inside itself.
    if (newcomer->isAncestorOf(placeHolder)) return false;
    if (ZynTreeOps::docOf(newcomer) != ZynTreeOps::docOf(placeHolder)) return false;
    return parent->replaceChild(newcomer, placeHolder) != nullptr;
}

bool DomUtBase::deleteElement(Node* node, int elementId, bool alsoInside) const {
    if (!node || elementId <= 0) return false;
    // All matches are collected, and held by reference, before the first unwrap, since unwrapping
    // rearranges the tree being searched. The parent test below passes over an entry that has
    // already left the tree.
    std::vector<NodeRef> doomed;
    for (Node* n = node; n; n = n->getParentNode())
        if (isKind(n, elementId)) doomed.emplace_back(n);
    if (alsoInside) {
        ZynElementArray inner;
        getElementByTagId(inner, elementId, false, node);
        for (Element* e : inner) doomed.emplace_back(e);
    }
    bool any = false;
    for (const NodeRef& e : doomed)
        if (e.get()->getParentNode() && unwrap(*this, e.get())) any = true;
    return any;
}

bool DomUtBase::removeElement(Node* node, int elementId, bool alsoInside, bool breakAround) const {
    if (!node || elementId <= 0) return false;
    // The node may itself be of the kind and be unwrapped in the loop, yet it is still used
    // afterwards, so it is held here.
    NodeRef hold(node);
    bool any = false;
    for (;;) {
        Element* f = isTagExist(elementId, node, true);
        if (!f || !f->getParentNode()) break;
        // When the match is the node itself, nothing of it lies around the node, so only an
        // ancestor is split.
        if (breakAround && f != node) {
            breakTree(f, node, nullptr, false);
            breakTree(f, nullptr, node, false);
        }
        // A refused unwrap must end the loop, because the next round would find the same element
        // again.
        if (!unwrap(*this, f)) break;
        any = true;
    }
    if (alsoInside) {
        ZynElementArray inner;
        getElementByTagId(inner, elementId, false, node);
        std::vector<NodeRef> doomed(inner.begin(), inner.end());
        for (const NodeRef& e : doomed)
            if (e.get()->getParentNode() && unwrap(*this, e.get())) any = true;
    }
    return any;
}

bool DomUtBase::deleteAllChild(Node* node, bool self) const {
    if (!node) return false;
    // A document is not deleted itself; the call falls through and empties it instead.
    if (self && node->getNodeType() != Node::DOCUMENT_NODE) {
        deleteNodes(node);
        return true;
    }
    while (Node* k = node->getLastChild()) {
        Document* doc = ZynTreeOps::docOf(k);
        if (!doc) break;
        deleteNodes(k);
        if (node->getLastChild() == k) return false;  // refused: stop rather than loop
    }
    return true;
}

bool DomUtBase::removeAllChild(Node* node, bool self, bool destroy) const {
    if (!node) return false;
    if (self) {
        if (node->getNodeType() == Node::DOCUMENT_NODE) return false;
        if (destroy) {
            deleteNodes(node);
            return true;
        }
        Node* parent = node->getParentNode();
        return parent && parent->removeChild(node);
    }
    if (destroy) return deleteAllChild(node, false);
    while (Node* k = node->getLastChild())
        if (!node->removeChild(k)) return false;
    return true;
}

Node* DomUtBase::deleteChildNext(Node* node, bool deep) const {
    if (!node || node->getNodeType() == Node::DOCUMENT_NODE) return nullptr;
    // The sibling is read before the node goes. With A, B(x, y), C, a shallow removal of B leaves
    // A, x, y, C and answers C, so a caller's walk passes over the promoted children. Null means
    // either that no sibling followed or that the unwrap was refused.
    Node* next = node->getNextSibling();
    if (deep) {
        deleteNodes(node);
    } else if (!deleteOnlySpecifiedNode(node, true)) {
        return nullptr;
    }
    return next;
}

Node* DomUtBase::removeChildSpecified(Node* first, Node* last, bool destroy) const {
    std::vector<Node*> run = runOf(first, last);
    if (run.empty() || !first->getParentNode()) return nullptr;
    Document* doc = ZynTreeOps::docOf(first);
    if (!doc) return nullptr;
    if (destroy) {
        // Destroying answers null on success too, so the result cannot tell it from an empty run.
        for (Node* n : run) deleteNodes(n);
        return nullptr;
    }
    DocumentFragment* holder = doc->createDocumentFragment();
    if (!holder) return nullptr;
    // Appending takes each node out of its old parent, and the fragment keeps the run's order.
    for (Node* n : run) holder->appendChild(n);
    return holder;
}

// ---- moves ------------------------------------------------------------------------------------

namespace {

// Whether the run may go under `parent`: never into itself, and (without force) only where
// the parent may hold every node of it.
bool runFits(Node* parent, const std::vector<Node*>& run, bool force) {
    if (!parent || run.empty()) return false;
    Document* doc = ZynTreeOps::docOf(parent);
    for (Node* n : run) {
        // A parent that is in the run, or below one of its nodes, would make a cycle. This test,
        // like the document tests, applies even with force, which lifts only the content-model
        // check. Callers check the whole run before moving anything, so a refusal here leaves the
        // tree as it was.
        if (n == parent || n->isAncestorOf(parent)) return false;
        if (n->getNodeType() == Node::DOCUMENT_NODE) return false;
        if (ZynTreeOps::docOf(n) != doc) return false;
        if (!force && !parent->canContain(n)) return false;
    }
    return true;
}

}  // namespace

bool DomUtBase::moveNodeParent(Node* target, Node* first, Node* last, bool force) const {
    std::vector<Node*> run = runOf(first, last);
    if (!runFits(target, run, force)) return false;
    // The run lands after the target's existing children. It may come from the target itself: with
    // A, B, C, moving A to B gives C, A, B.
    for (Node* n : run)
        if (!target->appendChild(n)) return false;
    return true;
}

bool DomUtBase::moveNodeBefore(Node* reference, Node* first, Node* last, bool force) const {
    std::vector<Node*> run = runOf(first, last);
    if (!reference || run.empty()) return false;
    for (Node* n : run)
        if (n == reference) return n == run.front();  // already in place when it leads the run
    Node* parent = reference->getParentNode();
    if (!runFits(parent, run, force)) return false;
    // Inserting each node before the same fixed reference keeps the order: A then B before R gives
    // A, R and then A, B, R.
    for (Node* n : run)
        if (!parent->insertBefore(n, reference)) return false;
    return true;
}

bool DomUtBase::moveNodeAfter(Node* reference, Node* first, Node* last, bool force) const {
    std::vector<Node*> run = runOf(first, last);
    if (!reference || run.empty()) return false;
    // A reference inside the run is never moved around; the answer is true only when it closes the
    // run, so the others already precede it.
    for (Node* n : run)
        if (n == reference) return n == run.back();
    Node* parent = reference->getParentNode();
    if (!runFits(parent, run, force)) return false;
    // The anchor advances with each node to keep the order: R, A and then R, A, B. Inserting after
    // R each time would give R, B, A.
    Node* anchor = reference;
    for (Node* n : run) {
        if (!parent->insertAfter(n, anchor)) return false;
        anchor = n;
    }
    return true;
}
