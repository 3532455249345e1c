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

// Moves the children of `e` in front of it and deletes it.
bool unwrap(Document* doc, Element* e) {
    Node* parent = e->getParentNode();
    if (!parent) return false;
    while (Node* child = e->getFirstChild()) {
        if (!parent->insertBefore(child, e)) return false;
    }
    doc->deleteNodes(e);
    return true;
}

// Repairs one record; answers whether the record can go.
bool repair(Document* doc, DOMError& err) {
    Node* node = err.getNode();
    if (!node) return true;
    switch (err.getCode()) {
    case DOMError::STRAY_END_TAG:
        // The end tag was kept as written; repairing drops it.
        if (node->getNodeType() == Node::COMMENT_NODE && static_cast<Comment*>(node)->isStrayEndTag())
            doc->deleteNodes(node);
        return true;
    case DOMError::MOVED_START_TAG:
        return true;
    case DOMError::MISSING_END_TAG:
        if (node->isElement()) static_cast<Element*>(node)->setEndTag(true);
        return true;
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
        if (node->isElement() && node->isInvalidContent()) return unwrap(doc, static_cast<Element*>(node));
        return true;
    case DOMError::MISPLACED_TEXT: {
        // Text that a table part cannot hold goes in front of the table.
        Node* table = node->getParentNode();
        while (table && !(table->isElement() && static_cast<Element*>(table)->getElementID() == EID_TABLE))
            table = table->getParentNode();
        if (!table || !table->getParentNode()) return false;
        return table->getParentNode()->insertBefore(node, table) != nullptr;
    }
    case DOMError::MISPLACED_ELEMENT:
    default:
        return false;  // the markup stays as written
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
    for (DOMError* e : todo)
        if (repair(this, *e)) done.push_back(e);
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
