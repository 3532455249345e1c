// CZynRdfUtil: RDF elements of a page, those inside comments included.
#include "document/ZynRdfUtil.h"

#include "platform/dom/CharacterData.h"
#include "platform/dom/Document.h"
#include "platform/dom/DocumentFragment.h"
#include "platform/dom/Element.h"

#include <string>
#include <vector>

namespace {

using ElementList = CTypedPtrArray<CPtrArray, Element*>;

// The comment's next siblings are already, in order, elements with the markup of `parsed`
// as a move puts them (each one directly after the comment, so the last parsed comes first):
// an earlier call opened this comment.
bool alreadyMovedOut(const Comment* comment, const ElementList& parsed) {
    const Node* sibling = comment->getNextSibling();
    for (int i = parsed.GetSize() - 1; i >= 0; --i) {
        if (!sibling || !sibling->isElement() || sibling->getSource() != parsed.GetAt(i)->getSource()) return false;
        sibling = sibling->getNextSibling();
    }
    return true;
}

}  // namespace

int CZynRdfUtil::getRDFElements(Node* start, const CString& tagName, bool lookInComments, ElementList& found) const {
    if (tagName.IsEmpty()) return found.GetSize();
    Node* root = start ? start : document;
    if (root) collect(root, tagName, lookInComments, found);
    return found.GetSize();
}

void CZynRdfUtil::collect(Node* node, const CString& tagName, bool lookInComments, ElementList& found) const {
    if (node->isElement()) {
        auto* element = static_cast<Element*>(node);
        if (CString(element->getTagName()).CompareNoCase(tagName) == 0) found.Add(element);
    } else if (lookInComments && node->getNodeType() == Node::COMMENT_NODE) {
        auto* comment = static_cast<Comment*>(node);
        if (comment->getData().find(tagName.str()) != std::u16string::npos) openComment(comment, tagName, found);
    }
    // Elements moved out of a comment become its next siblings and are met here in turn.
    for (Node* child = node->getFirstChild(); child; child = child->getNextSibling())
        collect(child, tagName, lookInComments, found);
}

void CZynRdfUtil::openComment(Comment* comment, const CString& tagName, ElementList& found) const {
    Document* owner = comment->getOwnerDocument();
    if (!owner) return;
    DocumentFragment* fragment = owner->createDocumentFragment();
    if (!fragment) return;
    const std::u16string text = comment->getData();
    owner->createNodes(text.c_str(), static_cast<int>(text.size()), fragment, true);
    ElementList parsed;
    for (Node* child = fragment->getFirstChild(); child; child = child->getNextSibling())
        collect(child, tagName, true, parsed);
    if (keepInComments) {
        // The parsed copies are handed out as they are; the document keeps the fragment
        // alive until it ends.
        for (int i = 0; i < parsed.GetSize(); ++i) found.Add(parsed.GetAt(i));
        return;
    }
    Node* parent = comment->getParentNode();
    if (parent && parsed.GetSize() > 0 && !alreadyMovedOut(comment, parsed)) {
        for (int i = 0; i < parsed.GetSize(); ++i) {
            Element* element = parsed.GetAt(i);
            if (Node* from = element->getParentNode()) from->removeChild(element);
            parent->insertBefore(element, comment->getNextSibling());
        }
    }
    owner->deleteNodes(fragment);
}
