/*
 * Finds a free numbered name by collecting the names in use in the caller's list and the page,
 * then counting up from 1.
 */
#include "platform/scriptdata/CZynUnqObj.h"

#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/dom/NodeCast.h"

#include <string>
#include <unordered_set>

// With prefix "img", "img1" in names and an element whose id is "img2", the result is "img3". Case
// counts when comparing. The name is not reserved: the caller must use it before asking again, or
// the same one comes back.
CString CZynUnqObj::zynUnqAssignUniqueName(const CString& prefix, const CStringArray& names) const {
    if (prefix.IsEmpty()) return CString();
    std::unordered_set<std::u16string> taken;
    for (const CString& n : names) taken.insert(n.str());
    if (doc_) {
        for (Node* n = doc_->getFirstChild(); n; n = n->nextInTree(doc_)) {
            const Element* e = zyndom::asElement(n);
            if (!e) continue;
            const std::u16string name = e->getAttribute(u"name");
            if (!name.empty()) taken.insert(name);
            const std::u16string id = e->getAttribute(u"id");
            if (!id.empty()) taken.insert(id);
        }
    }
    // At most names.size() + elements * 2 candidates are taken, so the loop ends.
    for (unsigned long k = 1;; ++k) {
        const std::string digits = std::to_string(k);
        const CString candidate = prefix + CString(std::u16string(digits.begin(), digits.end()));
        if (!taken.count(candidate.str())) return candidate;
    }
}
