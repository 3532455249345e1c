// DomUtil: copying the selection (or what stands at the caret) into a document fragment or a
// given element. The copy leaves the page as it was: the texts cut at the selection's ends
// are split only for the time of the copy, without recording, and joined again.
#include "editing/DomUtil.h"

#include "editing/DeleteSupport.h"

#include <vector>

using namespace zyn_del;

namespace {

// A node copied whole even when only a point of it is selected.
bool copiedWhole(const Node* n) {
    if (!n) return false;
    int type = n->getNodeType();
    if (type == Node::COMMENT_NODE || type == Node::PROCESSING_INSTRUCTION_NODE) return true;
    const Element* e = asElement(n);
    if (!e) return false;
    int id = e->getElementID();
    return (e->getElementGroup() & ELEMGROUP_OPAQUE) || id == EID_BR || id == EID_HR ||
           !e->hasChildNodes();
}

bool sameKind(const Node* a, const Node* b) {
    return a && b && a->isElement() && b->isElement() && idOf(a) == idOf(b);
}

// The text ends of a selection split for a copy and joined again afterwards. The texts keep
// their identity and their source as written. (While a copy is built outside the page nothing
// is recorded; a copy into the page records the split and the join, which undo together.)
class SplitEnds {
public:
    explicit SplitEnds(Document* doc) : doc_(doc) {}
    ~SplitEnds() { rejoin(); }
    SplitEnds(const SplitEnds&) = delete;
    SplitEnds& operator=(const SplitEnds&) = delete;

    void remember(Text* t) {
        for (const Kept& k : kept_)
            if (k.text.get() == t) return;
        Kept k;
        k.text = NodeRef(t);
        k.hadSource = t->hasSource();
        if (k.hadSource) k.source = t->getSource();
        kept_.push_back(std::move(k));
    }
    // A part split off before (`head`) or after (`tail`) one of the remembered texts.
    void headOf(Text* t, Text* head) { find(t).heads.emplace_back(head); }
    void tailOf(Text* t, Text* tail) { find(t).tails.emplace_back(tail); }

private:
    struct Kept {
        NodeRef text;
        bool hadSource = false;
        std::u16string source;
        std::vector<NodeRef> heads;
        std::vector<NodeRef> tails;
    };
    Kept& find(Text* t) {
        for (Kept& k : kept_)
            if (k.text.get() == t) return k;
        remember(t);
        return kept_.back();
    }
    void rejoin() {
        for (Kept& k : kept_) {
            auto* t = static_cast<Text*>(k.text.get());
            for (auto it = k.tails.rbegin(); it != k.tails.rend(); ++it) {
                auto* tail = static_cast<Text*>(it->get());
                t->appendData(tail->data());
                doc_->deleteNodes(tail);
            }
            for (auto it = k.heads.rbegin(); it != k.heads.rend(); ++it) {
                auto* head = static_cast<Text*>(it->get());
                t->insertData(0, head->data());
                doc_->deleteNodes(head);
            }
            if (k.hadSource && (!k.heads.empty() || !k.tails.empty())) t->setSource(k.source);
        }
    }

    Document* doc_;
    std::vector<Kept> kept_;
};

// Edits of nodes outside the page (the copy being built) make no undo record.
class RecordOff {
public:
    RecordOff(Document* doc, bool off) : doc_(off ? doc : nullptr) {
        if (doc_) doc_->enableRecord(false);
    }
    ~RecordOff() {
        if (doc_) doc_->enableRecord(true);
    }
    RecordOff(const RecordOff&) = delete;
    RecordOff& operator=(const RecordOff&) = delete;

private:
    Document* doc_;
};

}  // namespace

Node* DomUtil::copySelection() { return copyNodesInSelection(true, nullptr, false, false); }

Node* DomUtil::copyNodesInSelection(bool setCursor, Node* target, bool adapt, bool keepSameKind) {
    Document* doc = getDocument();
    if (!doc) return target;
    Node* result = target ? target : doc->createDocumentFragment();
    if (!result) return nullptr;
    RecordOff quiet(doc, result->getAncestorDocument() != doc);

    // The nearest image-title DIV at or above a node.
    auto titleDivAbove = [&](Node* n) -> Element* {
        for (; n; n = n->getParentNode())
            if (Element* e = asElement(n); e && isIPTitleDiv(e)) return e;
        return nullptr;
    };
    auto append = [&](Node* place, Node* copy) {
        if (copy && !place->appendChild(copy)) deleteNodes(copy);
    };

    const Document::Selection* sel = doc->getFirstSelection();
    if (!sel || sel->isCollapsed()) {
        // 1. What stands at the caret.
        if (sel && setCursor) setLayoutCursor(sel->getStartNode(), sel->getStartOffset());
        int offset = 0;
        Node* c = getLayoutCursor(&offset);
        if (!c) return result;
        Element* ce = asElement(c);
        if (ce && ce->getElementID() == EID_IMG && ce->isRollOver()) {
            Element* copy = asElement(copyNode(ce, true, nullptr, nullptr));
            if (!copy) return result;
            if (Element* link = getRollOverLink(ce)) {
                Node* linkCopy = copyNode(link, false, nullptr, nullptr);
                if (linkCopy && linkCopy->appendChild(copy)) {
                    append(result, linkCopy);
                    return result;
                }
                if (linkCopy) deleteNodes(linkCopy);
            }
            copy->removeAttribute(u"name");
            append(result, copy);
            return result;
        }
        if (Element* title = titleDivAbove(c)) {
            append(result, copyNode(title, true, nullptr, nullptr));
            return result;
        }
        bool deep = copiedWhole(c) || (ce && ce->isLayoutMaterial());
        Node* copy = copyNode(c, deep, nullptr, nullptr);
        if (!copy) return result;
        if (Element* anchor = isTagExist(EID_A, c, false)) {
            Node* anchorCopy = copyNode(anchor, false, nullptr, nullptr);
            if (anchorCopy && anchorCopy->appendChild(copy)) copy = anchorCopy;
            else if (anchorCopy) deleteNodes(anchorCopy);
        }
        append(result, copy);
        return result;
    }

    // 2. A range. The text ends are split for the time of the copy.
    NodeRef startHold(sel->getStartNode()), endHold(sel->getEndNode());
    Node* s = startHold.get();
    Node* e = endHold.get();
    int so = std::max(0, sel->getStartOffset());
    int eo = std::max(0, sel->getEndOffset());
    if (!s || !e || s->getAncestorDocument() != doc || e->getAncestorDocument() != doc) return result;
    Node* const selStart = s;
    Node* const selEnd = e;
    const int selStartOffset = so, selEndOffset = eo;
    if (comparePositions(doc, s, so, e, eo) > 0) {
        std::swap(s, e);
        std::swap(so, eo);
    }
    Node* const caretNode = e;
    const int caretOffset = eo;
    // 3. Inside an image title or an object: the whole of it. The common ancestor of the ends
    //    does not depend on the cuts of their texts, so it is found before them.
    bool done = false;
    {
        int f = 0, t = 0;
        Node* a = getRealNode(s, so, &f, false);
        Node* b = (s == e && so == eo) ? a : getRealNode(e, eo, &t, true);
        Node* ca = a && b ? doc->getCommonAncestor(a, b) : nullptr;
        if (!ca) done = true;
        if (!done && ca->isElement()) {
            if (Element* title = titleDivAbove(ca)) {
                append(result, copyNode(title, true, nullptr, nullptr));
                done = true;
            } else if (asElement(ca)->getElementGroup() & ELEMGROUP_OPAQUE) {
                Element* copy = asElement(copyNode(ca, true, nullptr, nullptr));
                Element* anchor = isTagExist(EID_A, ca, false);
                if (copy && asElement(ca)->isRollOver() && !(anchor && anchor->isRollOver()))
                    copy->removeAttribute(u"name");
                Node* anchorCopy = anchor ? copyNode(anchor, false, nullptr, nullptr) : nullptr;
                if (anchorCopy && copy && anchorCopy->appendChild(copy)) {
                    append(result, anchorCopy);
                } else {
                    if (anchorCopy) deleteNodes(anchorCopy);
                    append(result, copy);
                }
                done = true;
            }
        }
    }
    if (!done) {
        SplitEnds splits(doc);
        if (Text* st = asText(s); st && so > 0 && so <= st->getLength()) {
            Node* parent = st->getParentNode();
            const int index = st->getChildIndex();
            splits.remember(st);
            if (Text* head = splitText(st, so, true)) {
                splits.headOf(st, head);
                if (e == s) eo -= so;
                else if (e == parent && eo > index) ++eo;
                so = 0;
            }
        }
        if (Text* et = asText(e); et && eo < et->getLength()) {
            splits.remember(et);
            if (Text* tail = splitText(et, eo, false)) splits.tailOf(et, tail);
        }

        // The ends as nodes, their common ancestor and its children on the way to them.
        int from = 0, to = 0;
        Node* start = getRealNode(s, so, &from, false);
        Node* end = start;
        to = from;
        if (!(s == e && so == eo)) end = getRealNode(e, eo, &to, true);
        Node* ts = nullptr;
        Node* te = nullptr;
        Node* ca = (start && end) ? doc->getCommonAncestor(start, end, &ts, &te) : nullptr;
        Node* place = result;
        done = !ca;

        // 4. The formatting around the selection comes along.
        if (!done && ts && (ts == ca || ts->getParentNode() == ca)) {
            Node* base = ca;
            if (start == ca && end == ca && idOf(ca) == EID_A && ca->getParentNode()) base = ca->getParentNode();
            Element* holder = doc->createElement(u"UNKOWN");
            if (holder) {
                Node* built = addTextAttributeNode(base, holder);
                Node* inner = built && built != holder ? holder->getParentNode() : nullptr;
                deleteNodes(holder);
                if (inner) {
                    if (result->appendChild(built)) place = inner;
                    else deleteNodes(built);
                }
            }
        }

        // 5. The nodes of the range.
        if (!done) {
            if (start != end) {
                static const int kKinds[] = {Node::ELEMENT_NODE, Node::TEXT_NODE, Node::COMMENT_NODE,
                                             Node::PROCESSING_INSTRUCTION_NODE};
                for (Node* n = ts; n;) {
                    Node* next = n == te ? nullptr : getNextNodeEx(n, kKinds, 4);
                    _copyNodeInSelection(place, n, start, end, adapt, keepSameKind);
                    n = next;
                }
            } else if (from == to || copiedWhole(start)) {
                append(place, copyNode(start, copiedWhole(start), nullptr, nullptr));
            } else if (Node* part = copyElementSelection(start, from, to)) {
                int childKind = 0;
                Element* wrap = nullptr;
                if (checkSpecialElement(idOf(place), &childKind) && canContainUt(part, childKind, true))
                    wrap = createElementbyId(childKind);
                if (wrap && wrap->appendChild(part)) append(place, wrap);
                else {
                    if (wrap) deleteNodes(wrap);
                    append(place, part);
                }
            }
        }
    }

    // 6. The selection as it was, and the caret after it.
    doc->select(selStart, selStartOffset, selEnd, selEndOffset, false);
    if (setCursor) setLayoutCursor(caretNode, caretOffset);
    return result;
}

bool DomUtil::_copyNodeInSelection(Node* target, Node* node, Node* start, Node* end, bool adapt,
                                   bool keepSameKind) {
    Document* doc = getDocument();
    if (!doc || !target || !node || !start || !end) return false;

    // Where the copy may go: anywhere without `adapt`; with it, only where the target (or a
    // child element or list made for the purpose) takes it.
    Node* place = target;
    Node* made = nullptr;
    bool may = !adapt;
    if (adapt) {
        Text* text = asText(node);
        int targetId = idOf(target);
        const bool itemHolder = targetId == EID_LI || targetId == EID_TD || targetId == EID_FORM ||
                                targetId == EID_BLOCKQUOTE;
        int childKind = 0;
        if (target->canContain(node) && !(text && text->isSpaceText())) {
            may = true;
        } else if (sameKind(target, node)) {
            may = true;
        } else if (!itemHolder && checkSpecialElement(targetId, &childKind) &&
                   canContainUt(node, childKind, true)) {
            made = createElementbyId(childKind);
        } else if (itemHolder && idOf(node) == EID_LI && node->getParentNode() &&
                   target->canContain(node->getParentNode())) {
            made = copyNode(node->getParentNode(), false, nullptr, nullptr);
        }
        if (made) {
            if (target->appendChild(made)) {
                place = made;
                may = true;
            } else {
                deleteNodes(made);
                made = nullptr;
            }
        }
    }
    if (!may) return true;

    // The part of the node that lies in the range.
    const int cs = doc->compareNode(node, start);
    const int ce = doc->compareNode(node, end);
    Node* copy = nullptr;
    if (ce == 0 && cs != 0) copy = copySelectedNodes(node, nullptr, end);
    else if (cs == 0) copy = copySelectedNodes(node, start, ce == 0 ? end : nullptr);
    else if (cs > 0 && ce < 0) copy = copyNode(node, true, nullptr, nullptr);

    if (copy) {
        if (!sameKind(target, node)) {
            if (!place->appendChild(copy)) deleteNodes(copy);
        } else if (!keepSameKind && copy->hasChildNodes() &&
                   moveNodeParent(place, copy->getFirstChild(), nullptr, false)) {
            deleteNodes(copy);
        } else if (place->canContain(copy) && place->appendChild(copy)) {
        } else {
            deleteNodes(copy);
        }
    }
    // A child element or list copy that received nothing goes again.
    if (made && !made->hasChildNodes()) deleteNodes(made);
    return true;
}

Node* DomUtil::copySelectedNodes(Node* node, Node* start, Node* end) {
    if (!node) return nullptr;
    bool whole = start && end ? isAllSelected(node, start, nullptr) && isAllSelected(node, nullptr, end)
                              : isAllSelected(node, start, end);
    return whole ? copyNode(node, true, nullptr, nullptr) : _copySelectedNodes(node, start, end);
}

Node* DomUtil::_copySelectedNodes(Node* node, Node* start, Node* end) {
    Document* doc = getDocument();
    if (!doc || !node) return nullptr;
    // Outside the range: before the start or after the end, and holding neither.
    auto outside = [&](Node* n) {
        if (start && n != start && !n->isAncestorOf(start) && doc->compareNode(n, start) < 0) return true;
        if (end && n != end && !n->isAncestorOf(end) && doc->compareNode(n, end) > 0) return true;
        return false;
    };
    Node* root = copyNode(node, false, nullptr, nullptr);
    if (!root) return nullptr;
    // Down the paths to the ends: whole children are copied deep, the children that hold an
    // end are copied shallow and cut in their turn.
    std::vector<std::pair<Node*, Node*>> pending{{node, root}};
    while (!pending.empty()) {
        auto [from, into] = pending.back();
        pending.pop_back();
        for (Node* c = from->getFirstChild(); c; c = c->getNextSibling()) {
            if (outside(c)) continue;
            bool whole = isAllSelected(c, start, end);
            Node* copy = copyNode(c, whole, nullptr, nullptr);
            if (!copy) continue;
            if (!into->appendChild(copy)) {
                deleteNodes(copy);
                continue;
            }
            if (!whole) pending.emplace_back(c, copy);
        }
    }
    return root;
}
