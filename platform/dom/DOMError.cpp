#include "platform/dom/DOMError.h"

#include "platform/dom/CharacterData.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementTable.h"
#include "platform/dom/ProcessingInstruction.h"
#include "platform/dom/TreeOps.h"

#include <algorithm>

std::u16string DOMError::getMessage() const {
    switch (code_) {
    case MISSING_END_TAG: return u"終了タグ </" + detail_ + u"> がありません。";
    case STRAY_END_TAG: return u"対応する開始タグのない終了タグ </" + detail_ + u"> があります。";
    case MISPLACED_ELEMENT: return u"<" + detail_ + u"> はこの位置に置けません。";
    case MISPLACED_PART: return u"<" + detail_ + u"> が本来の親要素の外にあります。";
    case UNTERMINATED: return detail_ + u" が閉じられていません。";
    case DUPLICATE_ATTRIBUTE: return u"属性 " + detail_ + u" が重複しています。";
    case MISPLACED_TEXT: return u"この位置にテキストは置けません。";
    case BROKEN_TAG: return u"ページが閉じられていないタグで終わっているため、テキストとして読みました。";
    case MOVED_START_TAG: return u"開始タグ <" + detail_ + u"> が内容の後にあるため、内容の前に移しました。";
    default: return u"書式の誤りがあります。";
    }
}

void DOMErrorList::add(Node* node, int code, unsigned level, const std::u16string& detail) {
    errors_.push_back(std::make_unique<DOMError>(node, code, level, detail));
    if (node && node->getErrorLevel() < level) node->setErrorLevel(level);
}

void DOMErrorList::clear() {
    for (const auto& e : errors_)
        if (Node* n = e->getNode()) n->setErrorLevel(Node::NO_ERROR_LEVEL);
    std::vector<std::unique_ptr<DOMError>> gone;
    gone.swap(errors_);
}

unsigned DOMErrorList::getLevel() const {
    unsigned level = 0;
    for (const auto& e : errors_) level = std::max(level, e->getLevel());
    return level;
}

void DOMErrorList::removeUnder(const Node* root) {
    std::vector<std::unique_ptr<DOMError>> kept, gone;
    for (auto& e : errors_) {
        Node* n = e->getNode();
        bool under = !root || (n && (n == root || root->isAncestorOf(n)));
        if (under) {
            if (n) n->setErrorLevel(Node::NO_ERROR_LEVEL);
            gone.push_back(std::move(e));
        } else {
            kept.push_back(std::move(e));
        }
    }
    errors_.swap(kept);
}

namespace {

bool isTableStructure(const Node* n) {
    if (!n || !n->isElement()) return false;
    switch (static_cast<const Element*>(n)->getElementID()) {
    case EID_TABLE: case EID_TBODY: case EID_THEAD: case EID_TFOOT: case EID_TR: case EID_COLGROUP:
        return true;
    default:
        return false;
    }
}

// Parts that only stand inside their owner: table, list and form parts, frames.
bool isPart(const Node* n) {
    if (!n || !n->isElement()) return false;
    auto* e = static_cast<const Element*>(n);
    return (e->getElementGroup() & ELEMGROUP_PART) || e->getElementID() == EID_FRAME ||
           e->getElementID() == EID_FRAMESET;
}

// Gives an element its end tag after its last descendants; those left open get theirs too,
// so that the new end tag is not read as stray inside a cell. Nothing can follow a
// PLAINTEXT, which runs to the end of the page: false then.
bool closeExplicitly(Node* node) {
    for (Node* n = node; n; n = n->getLastChild())
        if (n->isElement() && zynElementHasFlag(static_cast<Element*>(n)->getElementID(), EFLAG_PLAINTEXT))
            return false;
    for (Node* n = node; n; n = n->getLastChild()) {
        if (!n->isElement()) continue;
        auto* e = static_cast<Element*>(n);
        if (e->hasStartTag() && !e->isEmptyElement() && !e->isSelfClosing()) e->setEndTag(true);
    }
    return true;
}

// Content that a table part cannot hold goes in front of its table. A link (or another kind
// that may not hold itself) that would land inside one of its kind gives up its content
// there instead, so that the markup written reads back the same.
bool fosterBeforeTable(Node* n) {
    Node* table = n->getParentNode();
    while (table && !(table->isElement() && static_cast<Element*>(table)->getElementID() == EID_TABLE))
        table = table->getParentNode();
    if (!table) {
        // Table parts standing without their table: in front of the outermost of them.
        for (Node* p = n->getParentNode(); p && isTableStructure(p); p = p->getParentNode()) table = p;
    }
    if (!table || !table->getParentNode()) return false;
    Node* place = table->getParentNode();
    // An element before the new place whose end tag was left out would take in what goes
    // there when read again: it is closed explicitly.
    auto put = [&](Node* x) {
        if (!place->insertBefore(x, table)) return false;
        Node* before = x->getPreviousSibling();
        if (before && before->isElement() && !static_cast<Element*>(before)->hasEndTag()) closeExplicitly(before);
        return true;
    };
    if (n->isElement()) {
        int id = static_cast<Element*>(n)->getElementID();
        if (zynElementHasFlag(id, EFLAG_NO_SELF_NEST)) {
            for (Node* a = place; a; a = a->getParentNode()) {
                if (!a->isElement() || static_cast<Element*>(a)->getElementID() != id) continue;
                while (Node* child = n->getFirstChild())
                    if (!put(child)) return false;
                Document* doc = n->getOwnerDocument();
                if (doc) doc->deleteNodes(n);
                return true;
            }
        }
    }
    return put(n);
}

// Moves the children of `e` in front of it and deletes it; parts among the children that
// cannot stand in their new place (the cells of an unwrapped row) are unwrapped as well.
// `touched` gathers the places that took in content (checked again at the end).
bool unwrap(Document* doc, Element* e, std::vector<NodeRef>& touched) {
    std::vector<NodeRef> work{NodeRef(e)};
    bool first = true;
    while (!work.empty()) {
        NodeRef ref = std::move(work.back());
        work.pop_back();
        auto* x = static_cast<Element*>(ref.get());
        Node* parent = x->getParentNode();
        if (!parent) {
            if (first) return false;
            continue;
        }
        if (!first && (!isPart(x) || !x->isInvalidContent())) continue;
        first = false;
        touched.emplace_back(parent);
        while (Node* child = x->getFirstChild()) {
            if (!parent->insertBefore(child, x)) return false;
            Node* before = child->getPreviousSibling();
            if (before && before->isElement() && !static_cast<Element*>(before)->hasEndTag()) closeExplicitly(before);
            bool blank = child->getNodeType() == Node::TEXT_NODE && static_cast<Text*>(child)->isSpaceText();
            if (!blank && !isPart(child) && isTableStructure(parent) && !parent->canContain(child))
                fosterBeforeTable(child);
            else if (child->isElement())
                work.emplace_back(child);
        }
        doc->deleteNodes(x);
    }
    return true;
}

// Repairs one record; answers whether the record can go.
bool repair(Document* doc, DOMError& err, std::vector<NodeRef>& touched) {
    Node* node = err.getNode();
    if (!node) return true;
    switch (err.getCode()) {
    case DOMError::STRAY_END_TAG:
        // The end tag was kept as written; repairing drops it.
        if (node->getNodeType() == Node::COMMENT_NODE && static_cast<Comment*>(node)->isRawMarkup())
            doc->deleteNodes(node);
        return true;
    case DOMError::MOVED_START_TAG:
    case DOMError::BROKEN_TAG:
        return true;  // already written in its corrected form
    case DOMError::MISSING_END_TAG:
        return closeExplicitly(node);
    case DOMError::DUPLICATE_ATTRIBUTE:
        // Writing the tag from the attributes kept drops the repeated one.
        if (node->isElement()) static_cast<Element*>(node)->rewriteStartTag();
        return true;
    case DOMError::UNTERMINATED:
        switch (node->getNodeType()) {
        case Node::COMMENT_NODE:
            static_cast<Comment*>(node)->setUnterminated(false);
            return true;
        case Node::PROCESSING_INSTRUCTION_NODE: {
            auto* pi = static_cast<ProcessingInstruction*>(node);
            std::u16string src = pi->getSource();
            pi->setSource(src + u"?>");
            return true;
        }
        case Node::CDATA_SECTION_NODE:
            static_cast<CDATASection*>(node)->setUnterminated(false);
            return true;
        case Node::ELEMENT_NODE: {
            // A raw-text element that ran to the end gets its end tag; a tag with a missing
            // quote is written again from its attributes.
            auto* e = static_cast<Element*>(node);
            if (err.getDetail() == e->getTagName() && !e->isEmptyElement()) e->setEndTag(true);
            else e->rewriteStartTag();
            return true;
        }
        default:
            return true;
        }
    case DOMError::MISPLACED_PART:
        if (node->isElement() && node->isInvalidContent()) return unwrap(doc, static_cast<Element*>(node), touched);
        return true;
    case DOMError::MISPLACED_TEXT:
        if (!node->isInvalidContent()) return true;
        if (!isTableStructure(node->getParentNode())) return false;  // kept as written
        return fosterBeforeTable(node);
    case DOMError::MISPLACED_ELEMENT:
        // Elements that a table part cannot hold go in front of the table; elsewhere the
        // markup stays as written.
        if (!node->isInvalidContent()) return true;
        if (!isTableStructure(node->getParentNode())) return false;
        return fosterBeforeTable(node);
    default:
        return false;
    }
}

}  // namespace

namespace {

// An element of a kind that may not hold itself (A, BUTTON, LABEL) standing inside one of its
// kind with no scope element (a cell, a table) between them: reading the markup again would
// close the outer one at the inner start tag. Such inner ones give up their content.
void unnestAfterRepairs(Document* doc, const std::vector<NodeRef>& places) {
    for (const NodeRef& place : places) {
        Node* root = place.get();
        if (!root || !root->getAncestorDocument()) continue;
        std::vector<NodeRef> inner;
        for (Node* n = root; n; n = n->nextInTree(root)) {
            if (!n->isElement()) continue;
            int id = static_cast<Element*>(n)->getElementID();
            if (!zynElementHasFlag(id, EFLAG_NO_SELF_NEST) || id == EID_FORM) continue;
            for (Node* a = n->getParentNode(); a && a->isElement(); a = a->getParentNode()) {
                int aid = static_cast<Element*>(a)->getElementID();
                if (aid == id) {
                    inner.emplace_back(n);
                    break;
                }
                if (zynElementHasFlag(aid, EFLAG_SCOPE)) break;
            }
        }
        for (const NodeRef& ref : inner) {
            Node* x = ref.get();
            Node* parent = x->getParentNode();
            if (!parent) continue;
            while (Node* child = x->getFirstChild())
                if (!parent->insertBefore(child, x)) break;
            doc->deleteNodes(x);
        }
    }
}

}  // namespace

int Document::correctError(Node* node) {
    if (node && ZynTreeOps::docOf(node) != this) return 0;
    // Repairs change the tree; work on a copy of the matching records.
    std::vector<DOMError*> todo;
    for (const auto& e : errors_.records()) {
        Node* n = e->getNode();
        if (!node || (n && (n == node || node->isAncestorOf(n)))) todo.push_back(e.get());
    }
    std::vector<DOMError*> done;
    std::vector<NodeRef> touched;
    for (DOMError* e : todo)
        if (repair(this, *e, touched)) done.push_back(e);
    unnestAfterRepairs(this, touched);
    auto& records = errors_.records();
    std::vector<std::unique_ptr<DOMError>> kept, gone;
    for (auto& r : records) {
        if (std::find(done.begin(), done.end(), r.get()) != done.end()) gone.push_back(std::move(r));
        else kept.push_back(std::move(r));
    }
    records.swap(kept);
    // Error levels of the nodes follow the records left.
    for (const auto& g : gone)
        if (Node* n = g->getNode()) n->setErrorLevel(NO_ERROR_LEVEL);
    for (const auto& r : records)
        if (Node* n = r->getNode())
            if (n->getErrorLevel() < r->getLevel()) n->setErrorLevel(r->getLevel());
    return int(gone.size());
}
