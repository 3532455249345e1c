// Settling repeated IDs of a copied subtree.
#include "editing/VozAdoUtNormalizer.h"

#include "editing/EditingServices.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/scriptdata/CZynRollOverSvc.h"
#include "platform/toolkit/Engineers.h"
#include "platform/toolkit/MainWindow.h"

#include <string>
#include <unordered_set>
#include <vector>

namespace {

const std::u16string kRollOverPrefix = u"ZYN_ROLLOVER";
constexpr DWORD kIdKindBits = 0xF000;

// The "id" values of the elements at and below `from`, depth first in document order,
// leaving out the subtree of `skip`.
void collectIds(Node* from, const Node* skip, std::vector<std::u16string>& out) {
    for (Node* n = from; n;) {
        if (n == skip) {
            n = n->nextInTree(from, true);
            continue;
        }
        if (n->isElement()) {
            std::u16string id = static_cast<Element*>(n)->getAttribute(u"id");
            if (!id.empty()) out.push_back(std::move(id));
        }
        n = n->nextInTree(from);
    }
}

// The kind the dialog opens on: the last one chosen, when it is one.
int defaultIdKind() {
    COptionEngineer* options = COptionEngineer::getInstance();
    const DWORD kind = options ? (options->idPolicyFlags & kIdKindBits) : 0;
    return kind == CZynIdKindQuestionIF::ID_REMOVE || kind == CZynIdKindQuestionIF::ID_KEEP || kind == CZynIdKindQuestionIF::ID_OWN
               ? int(kind)
               : int(CZynIdKindQuestionIF::ID_REMOVE);
}

void repairRollOver(Document* document, Element* element) {
    CZynRollOverSvc service(document);
    CArray<CRovrTarget> targets;
    service.getRollOverTargetInfoArray(element, targets);
    for (int i = 0; i < targets.GetSize(); ++i) {
        CRovrTarget target = targets[i];  // the service may change what the array points into
        if (target.element) {
            if (!target.image3.IsEmpty() || !target.image2.IsEmpty())
                service.removePreloadData(target.name, target.image3, target.image2);
            if (target.flags & CRovrTarget::FLAG_IN_PLACE) {
                const bool outWasEmpty = target.image3.IsEmpty();
                if (outWasEmpty && !target.image1.IsEmpty() && target.element->getElementID() == EID_IMG)
                    target.image3 = target.image1;
                service.SetRollOverAttributes(target.element, target.name, target.image3, target.image2, true,
                                              outWasEmpty);
            } else if (Element* image = service.GetImageElement(element)) {
                service.AddRollOverExAttributes(nullptr, image, target.element, target.name, target.image3,
                                                target.image2, false, false);
            }
        } else {
            service.removePreloadData(target.name, target.image3, target.image2);
            service.removeEvent(element, target.name);
        }
    }
}

}  // namespace

bool CVozAdoUtNormalizer::normalize(Node* copy) {
    if (!copy) return false;
    if (!document_) return true;

    std::vector<std::u16string> pageIds;
    collectIds(document_, copy, pageIds);
    std::unordered_set<std::u16string> inUse(pageIds.begin(), pageIds.end());
    std::vector<std::u16string> copyIds;
    collectIds(copy, nullptr, copyIds);

    for (const std::u16string& id : copyIds) {
        if (!inUse.count(id)) continue;
        Element* element = nullptr;
        if (copy->isElement() && static_cast<Element*>(copy)->getAttribute(u"id") == id)
            element = static_cast<Element*>(copy);
        else
            element = copy->getElementByID(id);
        if (!element) continue;

        if (id.compare(0, kRollOverPrefix.size(), kRollOverPrefix) == 0) {
            repairRollOver(document_, element);
            continue;
        }

        CString message;
        message.Format(u"同じID（%s）が設定されています。IDの設定方法を選択してください。", CString(id).GetString());
        CStringArray listed;
        for (const std::u16string& used : pageIds) listed.Add(CString(used));
        CZynIdKindQuestionIF* question = zynService<CZynIdKindQuestionIF>();
        int kind = 0;
        CString typed;
        if (!question) continue;  // reported as a missing service; the element stays as it is
        if (!question->ask(defaultIdKind(), message, CString(id), listed, zyn::afxGetMainWnd(), kind, typed)) {
            // The question offers no Cancel: unanswered (a host without dialogs), the copy
            // loses the repeated ID rather than keep it as if keeping had been chosen, and the
            // kind last chosen stays.
            element->removeAttribute(u"id");
            continue;
        }

        if (COptionEngineer* options = COptionEngineer::getInstance())
            options->idPolicyFlags = (options->idPolicyFlags & ~kIdKindBits) | (DWORD(kind) & kIdKindBits);
        if (kind == CZynIdKindQuestionIF::ID_REMOVE) {
            element->removeAttribute(u"id");
        } else if (kind == CZynIdKindQuestionIF::ID_OWN) {
            if (typed.IsEmpty()) {
                element->removeAttribute(u"id");
            } else {
                // Text only: whatever was typed becomes the attribute's value as it stands.
                element->setAttribute(u"id", typed.str());
                if (inUse.insert(typed.str()).second) pageIds.push_back(typed.str());
            }
        }
    }
    return true;
}
