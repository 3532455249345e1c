// DocumentFragment: a parentless holder of nodes. Inserting a fragment inserts its children,
// in order, and leaves it empty. Fragments receive parsed markup before it goes into a page.
#pragma once

#include "platform/dom/Node.h"

class DocumentFragment : public Node {
public:
    std::u16string getNodeName() const override { return u"#document-fragment"; }

protected:
    DocumentFragment(Document* doc, NodeType type) : Node(doc, type) {}
    Node* shallowCopy(Document* doc) const override;

private:
    friend class Document;
};
