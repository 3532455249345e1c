#include "platform/domutil/VozAdoUtRuby.h"

#include "platform/dom/Document.h"
#include "platform/dom/ElementIDDef.h"

#include <vector>

bool CVozAdoUtRuby::deleteRuby(Element* ruby) {
    if (!doc_ || !ruby || ruby->getElementID() != EID_RUBY || ruby->getOwnerDocument() != doc_) return false;
    Node* parent = ruby->getParentNode();
    if (!parent) return false;
    // Take the readings out first, then unwrap the bases.
    std::vector<Node*> kids;
    for (Node* k = ruby->getFirstChild(); k; k = k->getNextSibling()) kids.push_back(k);
    for (Node* k : kids) {
        if (!k->isElement()) continue;
        int id = static_cast<Element*>(k)->getElementID();
        if (id == EID_RT || id == EID_RP || id == EID_RTC) {
            doc_->deleteNodes(k);
        } else if (id == EID_RB) {
            while (Node* g = k->getFirstChild())
                if (!ruby->insertBefore(g, k)) break;
            if (!k->hasChildNodes()) doc_->deleteNodes(k);
        }
    }
    // A move the tree refuses leaves the rest in the RUBY rather than losing text.
    while (Node* k = ruby->getFirstChild())
        if (!parent->insertBefore(k, ruby)) break;
    if (ruby->hasChildNodes()) return false;
    doc_->deleteNodes(ruby);
    return true;
}
