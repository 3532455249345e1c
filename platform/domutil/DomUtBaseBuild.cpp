// DomUtBase: building copies and subtrees, merging HEAD content, the markup of the selection
// and the tidying of runs after a move.
#include "platform/domutil/DomUtBase.h"

#include "platform/dom/TreeOps.h"
#include "platform/domutil/DomUtBaseText.h"

#include <vector>

using namespace zyn_dub;
using zyndom::endOffsetOf;

namespace {

// The inline formatting elements from `node` (itself when it is one) up to the first block.
std::vector<Element*> formattingAbove(Node* node, Node* stopAt) {
    // An element that is neither formatting nor a block is passed over without ending the walk, so
    // formatting beyond it is still collected. A null stopAt lets the walk run up to a block, a
    // cell, the page's own elements or the root.
    std::vector<Element*> out;
    for (Node* n = node; n && n != stopAt; n = n->getParentNode()) {
        Element* e = asElement(n);
        if (!e) continue;
        int id = e->getElementID();
        // Tested before the block group, so an element that counts as formatting is collected
        // whatever its group says.
        if (DomUtBaseCore::isLogicalElement(id)) {
            out.push_back(e);
            continue;
        }
        if (zynElementGroup(id) & ELEMGROUP_BLOCK) break;
        // Cells, BODY and HTML end the walk by name and do not depend on being in the block group.
        if (id == EID_BODY || id == EID_HTML || id == EID_TD || id == EID_TH) break;
    }
    return out;  // innermost first
}

// Nests shallow copies of `chain` (innermost first) from the outermost in; the innermost copy
// receives `content`. The originals stay in the page, so the copies go without their
// identity. Answers the outermost copy, `content` for an empty chain.
Node* nestCopies(const std::vector<Element*>& chain, Node* content) {
    Node* inner = content;
    Node* outer = content;
    for (size_t i = 0; i < chain.size(); ++i) {
        Node* copy = chain[i]->cloneNode(false);
        if (!copy) continue;
        DomUtBase::removeIdentity(static_cast<Element*>(copy));
        if (inner && !copy->appendChild(inner)) {
            // A copy that refuses the content is thrown away and inner stays as it was, so the
            // next level wraps the same content. One level of formatting is lost, but not the
            // content.
            if (Document* d = ZynTreeOps::docOf(copy)) d->deleteNodes(copy);
            continue;
        }
        inner = copy;
        outer = copy;
    }
    return outer;
}

// Whether two HEAD children stand for the same thing.
bool sameHeadItem(const Node* a, const Node* b) {
    const Element* x = asElement(a);
    const Element* y = asElement(b);
    // Comments match by their text. Other pairs in which one side is not an element do not match.
    if (!x || !y) {
        if (a->getNodeType() == Node::COMMENT_NODE && b->getNodeType() == Node::COMMENT_NODE)
            return a->getNodeValue() == b->getNodeValue();
        return false;
    }
    if (x->getElementID() != y->getElementID()) return false;
    switch (x->getElementID()) {
    // Two titles or two base elements match whatever they hold, because a head has room for one of
    // each. With overwrite, copyHeadChild therefore replaces the title instead of adding a second
    // one.
    case EID_TITLE:
    case EID_BASE:
        return true;
    case EID_META: {
        std::u16string nx = x->getAttribute(u"NAME"), ny = y->getAttribute(u"NAME");
        // As soon as one side has a NAME the names decide, so a named META does not match an
        // unnamed one. HTTP-EQUIV is compared in the same way when neither has a name.
        if (!nx.empty() || !ny.empty()) return equalsNoCase(nx, ny);
        std::u16string hx = x->getAttribute(u"HTTP-EQUIV"), hy = y->getAttribute(u"HTTP-EQUIV");
        if (!hx.empty() || !hy.empty()) return equalsNoCase(hx, hy);
        // Two charset declarations match whatever their values, so that a page does not end up
        // with two different ones.
        return x->hasAttribute(u"CHARSET") && y->hasAttribute(u"CHARSET");
    }
    case EID_LINK:
        return x->getAttribute(u"HREF") == y->getAttribute(u"HREF") &&
               equalsNoCase(x->getAttribute(u"REL"), y->getAttribute(u"REL"));
    case EID_SCRIPT: {
        std::u16string sx = x->getAttribute(u"SRC"), sy = y->getAttribute(u"SRC");
        // A script with a SRC is identified by that address alone. The inline text counts when
        // neither side has one.
        if (!sx.empty() || !sy.empty()) return sx == sy;
        return x->getCDATA() == y->getCDATA();
    }
    case EID_STYLE:
        return x->getCDATA() == y->getCDATA();
    default:
        return x->getSource() == y->getSource();
    }
}

// A copy of the part of `node` between `from` and `to` (characters or children).
Node* partialCopy(Node* node, int from, int to) {
    if (auto* c = dynamic_cast<CharacterData*>(node)) {
        // Clamping keeps substr within the data and the length from going negative. For a text of
        // 5 characters, 3 to 9 becomes 3 to 5, and 7 to 9 becomes an empty piece at 5.
        from = std::max(0, std::min(from, c->getLength()));
        to = std::max(from, std::min(to, c->getLength()));
        std::u16string part = c->getData().substr(size_t(from), size_t(to - from));
        Document* doc = ZynTreeOps::docOf(node);
        if (!doc) return nullptr;
        switch (node->getNodeType()) {
        case Node::TEXT_NODE:
            return doc->createTextNode(part);
        case Node::COMMENT_NODE:
            return doc->createComment(part);
        case Node::CDATA_SECTION_NODE:
            return doc->createCDATASection(part);
        default:
            return nullptr;
        }
    }
    // Other nodes are copied without their content first, then receive deep copies of the children
    // from..to-1. An end beyond the last child is harmless, because the loop also stops at the
    // child count.
    Node* copy = node->cloneNode(false);
    if (!copy) return nullptr;
    for (int i = std::max(0, from); i < to && i < node->getChildLength(); ++i)
        if (Node* k = node->getChildNode(i)->cloneNode(true)) copy->appendChild(k);
    return copy;
}

}  // namespace

// ---- copies ---------------------------------------------------------------------------------

Element* DomUtBase::createSubTree(int elementId) const {
    Element* top = createElementbyId(elementId);
    if (!top) return nullptr;
    // Goes down one level per turn: checkSpecialElement names the child kind for the current
    // element, and that child becomes the next element to fill. The depth limit stops the chain at
    // four levels below the top, so child kinds that lead back to each other cannot loop forever.
    Element* at = top;
    int child = 0;
    for (int depth = 0; depth < 4 && checkSpecialElement(at->getElementID(), &child); ++depth) {
        // A MAP or FRAMESET is left without a generated child, even when checkSpecialElement has
        // one to offer.
        if (at->getElementID() == EID_MAP || at->getElementID() == EID_FRAMESET) break;
        Element* k = createElementbyId(child);
        if (!k) break;
        at->appendChild(k);
        at = k;
    }
    return top;
}

Node* DomUtBase::copyElementSelection(Node* node, int from, int to) const {
    // A negative start or an empty range is refused here. An end that is too large is accepted,
    // since partialCopy cuts it to what the node has.
    if (!node || from < 0 || to <= from) return nullptr;
    if (from >= endOffsetOf(node)) return nullptr;
    return partialCopy(node, from, to);
}

Node* DomUtBase::addTextAttributeNode(Node* base, Node* node) const {
    if (!base || !node) return node;
    std::vector<Element*> chain = formattingAbove(base, nullptr);
    // Without formatting around base the node comes back untouched and still in its place.
    // Otherwise it is taken out of its parent and comes back inside the copies, detached, so the
    // caller has to insert the result.
    if (chain.empty()) return node;
    if (Node* parent = node->getParentNode()) parent->removeChild(node);
    return nestCopies(chain, node);
}

Element* DomUtBase::copyNodeTree(Node* node, int offset, int endOffset, int elementId, bool create,
                                 bool textOnly, bool deep, Node* stop) const {
    (void)endOffset;
    (void)deep;
    if (!node) return nullptr;
    // The element that is wanted is the nearest one of this kind at or above node. With stop
    // given, it has to be stop itself or lie below it, because isParentNode counts a node as its
    // own parent.
    Element* f = isTagExist(elementId, node, true);
    if (!f || (stop && !isParentNode(f, stop))) return nullptr;
    if (textOnly && !node->isText()) return nullptr;
    // Does the position end f's content? Everything after it inside f must be empty.
    Node* at = node;
    // The offset counts characters in a text and children in other nodes.
    bool atEnd = true;
    if (Text* t = asText(node)) atEnd = offset >= t->getLength();
    else atEnd = offset >= node->getChildLength();
    // Climbs from node to f and looks at the later siblings on every level. Blank text does not
    // count as content, so a position followed by nothing else is still the end of f, and f is
    // returned without a break.
    for (Node* n = at; atEnd && n && n != f; n = n->getParentNode())
        for (Node* s = n->getNextSibling(); s; s = s->getNextSibling())
            if (!isBlankText(s, false)) atEnd = false;
    if (atEnd) return f;
    if (!create) return nullptr;
    Node* last = node;
    if (Text* t = asText(node)) {
        // At the start of a text the break falls before it. The previous sibling then is the last
        // node in front of the break; without one, the text itself is passed to breakTree as the
        // first node behind it.
        if (offset <= 0) {
            last = t->getPreviousSibling();
            if (!last) {
                // Nothing of f comes before the position along this branch: break before it.
                Element* before = breakTree(f, t, nullptr, false);
                return before;
            }
        } else if (offset < t->getLength()) {
            // The text keeps the characters before the offset and the rest becomes a new sibling.
            // With "abcdef" and offset 3, t is "abc" and stays the last node before the break.
            splitText(t, offset, false);
        }
    } else if (Node* child = getNthNode(node, offset - 1, false)) {
        last = child;
    }
    breakTree(f, nullptr, last, false);
    return f;
}

Node* DomUtBase::createRemoveTextInsertedTree(Node* node, int elementId, Node*& cursorNode,
                                              int& cursorOffset, bool withText) const {
    cursorNode = nullptr;
    cursorOffset = 0;
    if (!node || !document_) return nullptr;
    Element* f = isTagExist(elementId, node, true);
    std::vector<Element*> chain = formattingAbove(node, f);
    Text* caret = withText ? createTextNodeUt(std::u16string(), false) : nullptr;
    // With no formatting to keep, the result is the bare empty text, or null when withText is
    // false.
    if (chain.empty()) {
        cursorNode = caret;
        return caret;
    }
    Node* outer = nestCopies(chain, caret);
    if (caret) {
        cursorNode = caret;
    } else {
        // The innermost copy holds the caret.
        Node* n = outer;
        while (n && n->getFirstChild()) n = n->getFirstChild();
        cursorNode = n;
    }
    return outer;
}

int DomUtBase::copyHeadChild(Element* fromHead, Element* toHead, bool overwrite, bool move) const {
    if (!fromHead || !toHead || fromHead == toHead) return 0;
    Document* target = ZynTreeOps::docOf(toHead);
    if (!target) return 0;
    bool sameDoc = ZynTreeOps::docOf(fromHead) == target;
    // The items are gathered before anything is moved, because moving one takes it out of fromHead
    // and its next sibling would then lie in toHead.
    std::vector<Node*> items;
    for (Node* k = fromHead->getFirstChild(); k; k = k->getNextSibling())
        if (k->isElement() || k->getNodeType() == Node::COMMENT_NODE) items.push_back(k);
    int merged = 0;
    for (Node* item : items) {
        // The target is searched afresh for each item, so items merged earlier in this call count
        // as well. Of two matching items in the source, the second is skipped, or with overwrite
        // takes the place of the first.
        Node* existing = nullptr;
        for (Node* k = toHead->getFirstChild(); k && !existing; k = k->getNextSibling())
            if (sameHeadItem(k, item)) existing = k;
        if (existing && !overwrite) continue;
        Node* copy = nullptr;
        // A node can be moved as it is within one document. Between documents the target makes its
        // own copy, and the original stays in fromHead even when a move was asked for.
        if (move && sameDoc) {
            copy = item;
        } else {
            DomUtBase targetBase(target);
            copy = targetBase.copyNode(item, target, true);
        }
        if (!copy) continue;
        if (existing) {
            if (!toHead->replaceChild(copy, existing)) continue;
            deleteNodes(existing);
        } else if (!toHead->appendChild(copy)) {
            // Only a copy made here is discarded on failure; an item being moved belongs to the
            // page and is left alone.
            if (copy != item) target->deleteNodes(copy);
            continue;
        }
        ++merged;
    }
    return merged;
}

// ---- the markup of the selection ---------------------------------------------------------------

namespace {

// Copies the content of the range (sc, so) .. (ec, eo) into `into`.
void cloneRange(Document* doc, Node* sc, int so, Node* ec, int eo, Node* into) {
    // Both ends in one node need no walk: one piece of characters, or deep copies of the children
    // so..eo-1. The caller has to pass the ends in document order.
    if (sc == ec) {
        if (dynamic_cast<CharacterData*>(sc)) {
            if (Node* c = partialCopy(sc, so, eo)) into->appendChild(c);
        } else {
            for (int i = so; i < eo && i < sc->getChildLength(); ++i)
                if (Node* k = sc->getChildNode(i)->cloneNode(true)) into->appendChild(k);
        }
        return;
    }
    Node* startChild = nullptr;
    Node* endChild = nullptr;
    // startChild and endChild are the children of the common ancestor on the way down to sc and
    // ec. They are used where sc or ec lies below that ancestor.
    Node* common = doc->getCommonAncestor(sc, ec, &startChild, &endChild);
    if (!common) return;
    // Start side: sc and its ancestors below the common ancestor.
    int firstMiddle = 0;
    if (sc == common) {
        firstMiddle = so;
    } else {
        // Build from sc upward: each level holds the partial copy of the level below and the
        // deep copies of the siblings after it.
        Node* piece = partialCopy(sc, so, endOffsetOf(sc));
        // Take sc as the text "hello" with so 2, in B, in a P directly below the common ancestor.
        // The piece "llo" goes into a copy of B along with what follows the text, that B goes into
        // a copy of P along with what follows B, and the loop ends at P.
        for (Node* n = sc; n != startChild; n = n->getParentNode()) {
            Node* parent = n->getParentNode();
            Node* copy = parent->cloneNode(false);
            if (piece) copy->appendChild(piece);
            for (Node* s = n->getNextSibling(); s; s = s->getNextSibling())
                if (Node* k = s->cloneNode(true)) copy->appendChild(k);
            piece = copy;
        }
        if (piece) into->appendChild(piece);
        firstMiddle = startChild->getChildIndex() + 1;
    }
    // The middle children lie wholly inside the range and are copied deep. With startChild at
    // index 0 and endChild at index 3, these are children 1 and 2.
    int lastMiddle = ec == common ? eo : endChild->getChildIndex();
    for (int i = firstMiddle; i < lastMiddle && i < common->getChildLength(); ++i)
        if (Node* k = common->getChildNode(i)->cloneNode(true)) into->appendChild(k);
    if (ec != common) {
        // Mirrors the start side: the siblings before n are copied first and the piece goes after
        // them, which keeps document order.
        Node* piece = partialCopy(ec, 0, eo);
        for (Node* n = ec; n != endChild; n = n->getParentNode()) {
            Node* parent = n->getParentNode();
            Node* copy = parent->cloneNode(false);
            for (Node* s = parent->getFirstChild(); s && s != n; s = s->getNextSibling())
                if (Node* k = s->cloneNode(true)) copy->appendChild(k);
            if (piece) copy->appendChild(piece);
            piece = copy;
        }
        if (piece) into->appendChild(piece);
    }
}

}  // namespace

bool DomUtBase::getSelectedSource(CString& out, bool textOnly, bool designView) const {
    // Emptied before the checks, so a false answer leaves no earlier text in out.
    out.Empty();
    const Document::Selection* sel = getFirstSelection();
    if (!sel || sel->isCollapsed() || !sel->getStartNode() || !sel->getEndNode()) return false;
    Node* sc = sel->getStartNode();
    Node* ec = sel->getEndNode();
    int so = sel->getStartOffset(), eo = sel->getEndOffset();
    // The selection may have been made backwards, while cloneRange needs the earlier end first.
    // Within one node the offsets decide the order.
    if (document_->compareNode(sc, ec) > 0 || (sc == ec && so > eo)) {
        std::swap(sc, ec);
        std::swap(so, eo);
    }
    if (sc->getAncestorDocument() != document_ || ec->getAncestorDocument() != document_) return false;
    // The range is copied into a fragment outside the page, so reading the selection leaves the
    // page unchanged. The fragment has to live until out is filled and is deleted afterwards.
    DocumentFragment* holder = document_->createDocumentFragment();
    if (!holder) return false;
    cloneRange(document_, sc, so, ec, eo, holder);
    if (textOnly) out = getOnlyTextUnderElement(holder, true);
    else out = CString(designView ? holder->getDesignSource(true) : holder->getInnerSource());
    document_->deleteNodes(holder);
    return true;
}

// ---- tidying ------------------------------------------------------------------------------------

bool DomUtBase::normalizeChildren(Node* block, Node* first, Node* last) const {
    // first must be a child of block, because the BR elements made below are inserted into block
    // next to the split texts.
    if (!block || !first || first->getParentNode() != block) return false;
    if (_isPlainElement(block)) return false;  // it keeps its text as written
    // The run is fixed before the texts are split. The pieces and BR elements added later are not
    // visited by this loop; the inner loop follows the pieces itself. Without a last node the run
    // goes to the end of the siblings.
    std::vector<Node*> run;
    for (Node* n = first; n; n = n->getNextSibling()) {
        run.push_back(n);
        if (n == last) break;
    }
    bool changed = false;
    for (Node* n : run) {
        Text* t = asText(n);
        if (!t) continue;
        // Blanks after a blank keep their width as no-break spaces.
        std::u16string data = t->getData();
        std::u16string fixed;
        bool prevBlank = false;
        for (char16_t c : data) {
            // A tab becomes a space first, so it counts as a blank and takes part in the rule
            // below. Of three blanks in a row the first stays a plain space and the other two
            // become no-break spaces, each preceded by the character 0x1B. A line end resets the
            // rule.
            if (c == u'\t') c = u' ';
            if (c == u' ' && prevBlank) {
                fixed += u'\x1b';
                fixed += char16_t(0xA0);
            } else {
                fixed += c;
            }
            prevBlank = c == u' ' || c == 0xA0;
        }
        if (fixed != data) {
            t->setData(fixed);
            changed = true;
        }
        // Line ends become BR elements.
        for (Text* cur = t; cur;) {
            const std::u16string& d = cur->data();
            size_t at = d.find_first_of(u"\r\n");
            if (at == std::u16string::npos) break;
            // A carriage return with its line feed is one line end. For "a\r\nb", at is 1 and len
            // is 2: the text is split into "a" and "\r\nb", the tail is cut to "b", and one BR
            // goes between them. The length is worked out before the split, because d refers to
            // the text that the split changes.
            size_t len = (d[at] == u'\r' && at + 1 < d.size() && d[at + 1] == u'\n') ? 2 : 1;
            Text* tail = splitText(cur, int(at), false);
            if (!tail) break;
            tail->deleteData(0, int(len));
            if (Element* br = createElementbyId(EID_BR)) block->insertBefore(br, tail);
            changed = true;
            // A line end at the very end of the text leaves an empty tail, which is removed
            // instead of staying behind the BR.
            if (tail->getLength() == 0) {
                deleteNodes(tail);
                break;
            }
            cur = tail;
        }
    }
    return changed;
}

bool DomUtBase::_adjustNextSibling(Node* node, bool skipBlank) const {
    Element* e = asElement(node);
    if (!e || !e->getParentNode()) return false;
    Node* next = e->getNextSibling();
    std::vector<Node*> between;
    // The blanks are just noted here and move once the merge is certain, so a false answer leaves
    // the tree as it was.
    while (skipBlank && next && isBlankText(next, true)) {
        between.push_back(next);
        next = next->getNextSibling();
    }
    Element* n = asElement(next);
    if (!n || n->getElementID() != e->getElementID() || !isSameAttribute(e, n)) return false;
    // Unknown tags share the id 0, so their names have to be compared as well.
    if (n->getElementID() == 0 && n->getTagName() != e->getTagName()) return false;
    // The blanks go in before the children of n, which keeps the order. B with "x", a blank and B
    // with "y" become one B with "x", the blank and "y".
    for (Node* b : between) e->appendChild(b);
    // Listed first, because appendChild takes a child out of n and would cut the sibling walk
    // short.
    std::vector<Node*> kids;
    for (Node* k = n->getFirstChild(); k; k = k->getNextSibling()) kids.push_back(k);
    for (Node* k : kids) e->appendChild(k);
    deleteNodes(n);
    return true;
}

bool DomUtBase::restructCorrectTreeEx(Node* first, Node* last, bool breakParents) const {
    if (!first || !first->getParentNode()) return false;
    // The run is recorded before anything moves, since a node that has been lifted no longer has
    // the rest of the run as its next siblings.
    std::vector<NodeRef> run;
    for (Node* n = first; n; n = n->getNextSibling()) {
        run.emplace_back(n);
        if (n == last) break;
    }
    bool changed = false;
    for (const NodeRef& ref : run) {
        Node* n = ref.get();
        // Each turn lifts n one level until its parent may contain it. The limit ends the loop for
        // a node that finds no fitting place.
        for (int guard = 0; guard < 1000; ++guard) {
            Node* parent = n->getParentNode();
            Element* pe = asElement(parent);
            if (!pe || pe->canContain(n)) break;
            int pid = pe->getElementID();
            // Content is not lifted out of BODY, HTML or HEAD, even when they do not accept it.
            if (pid == EID_BODY || pid == EID_HTML || pid == EID_HEAD) break;
            Node* grand = pe->getParentNode();
            if (!grand) break;
            if (breakParents && canElementBreak(pe)) {
                // The parent is broken before n and after n, then n moves up in front of pe. If pe
                // has nothing left, it is deleted.
                breakTree(pe, n, nullptr, false);
                breakTree(pe, nullptr, n, false);
                if (!grand->insertBefore(n, pe)) break;
                if (!pe->hasChildNodes()) deleteNodes(pe);
            } else if (!insertAfterUt(n, pe, grand, true)) {
                break;
            }
            changed = true;
        }
    }
    return changed;
}

bool DomUtBase::adjustTree(Node* node, bool deep) const {
    if (!node || !node->getParentNode()) return false;
    bool changed = restructCorrectTreeEx(node, node, true);
    // The neighbours are read after the lift, when node has its final place, and both are read
    // before either is deleted.
    for (Node* side : {node->getPreviousSibling(), node->getNextSibling()}) {
        if (side && isBlankText(side, false)) {
            deleteNodes(side);
            changed = true;
        }
    }
    if (deep) {
        // The misplaced descendants are collected first, as lifting them during the walk would
        // change the tree that nextInTree follows.
        std::vector<NodeRef> misplaced;
        for (Node* n = node->getFirstChild(); n; n = n->nextInTree(node))
            if (n->isElement() && n->isInvalidContent()) misplaced.emplace_back(n);
        // A node that an earlier repair left without a parent is skipped.
        for (const NodeRef& m : misplaced)
            if (m.get()->getParentNode() && restructCorrectTreeEx(m.get(), m.get(), true)) changed = true;
    }
    return changed;
}
