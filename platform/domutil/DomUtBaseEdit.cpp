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
[[maybe_unused]] std::vector<Node*> runOf(Node* first, Node* last) {
    std::vector<Node*> run;
    if (!first) return run;
    if (last && last->getParentNode() != first->getParentNode()) return run;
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
    int index = node->getChildIndex();
    int cursorOffset = 0;
    bool cursorOnNode = false;
    if (adjustCursor && doc) {
        Node* caret = doc->getLayoutCursor(&cursorOffset);
        cursorOnNode = caret == node;
    }
    // Children go before the node, in order.
    std::vector<Node*> kids;
    for (Node* k = node->getFirstChild(); k; k = k->getNextSibling()) kids.push_back(k);
    for (Node* k : kids)
        if (!parent->insertBefore(k, node)) return false;
    // The caret moves off the element before it goes (it may be freed at once).
    if (cursorOnNode)
        doc->setLayoutCursor(parent, index + std::max(0, std::min(cursorOffset, int(kids.size()))));
    deleteNodes(node);
    return true;
}
