// DomUtil: deleting a node together with what depends on it in the page (roll-over images,
// the visual effects of layout DIVs, slide-show scripts, image-title parts, the e-learning
// completion buttons), and copying a layout DIV with a fresh layer id and its effect.
#include "editing/DomUtil.h"

#include "editing/DeleteSupport.h"
#include "editing/EditingServices.h"
#include "platform/scriptdata/CZynRollOverSvc.h"
#include "platform/scriptdata/CZynScrSlideShowData.h"
#include "platform/toolkit/Engineers.h"

using namespace zyn_del;

namespace {

// A BUTTON that ends or suspends an e-learning page (its NAME, compared with case).
bool isCompletionButton(const Element* e) {
    if (!e || e->getElementID() != EID_BUTTON) return false;
    std::u16string name = e->getAttribute(u"name");
    return name == u"ZYN_SCO_DONE" || name == u"ZYN_SCO_SUSPEND";
}

}  // namespace

void DomUtil::deleteVfxRO(Node* node) {
    Document* doc = getDocument();
    if (!node || !doc) return;
    NodeRef hold(node);
    CZynImageTitlesIF* titles = nullptr;
    bool titleChanged = false;
    bool heldCompletionButton = false;

    if (Element* element = asElement(node)) {
        ZynElementArray list;
        if (cleanRollOvers) {
            getRollOverImage(list, element);
            for (Element* img : list) resetRO(img, false);
        }
        if (cleanLayoutDivs) {
            getVfxDiv(list, element);
            for (Element* div : list) deleteLayoutDiv(div);
        }
        if (cleanSlideShowDivs) {
            getSlideShowDiv(list, element);
            for (Element* div : list) deleteSlideShowDiv(div);
        }
        const COptionEngineer* options = COptionEngineer::getInstance();
        if (cleanIPTitleDivs && !absUrl.IsEmpty() && options && (options->ipTitleFlags & 0x1) &&
            (titles = zynService<CZynImageTitlesIF>())) {
            if (titles->getTitleDivs(doc, list, element) > 0) titleChanged = true;
            for (Node* n = element; n; n = n->getParentNode()) {
                Element* div = asElement(n);
                if (div && isIPTitleDiv(div)) {
                    titles->resetTitle(doc, absUrl, div, cssManager);
                    titleChanged = true;
                    break;
                }
            }
        }
        getElementByTagId(list, EID_BUTTON, true, element);
        for (Element* button : list)
            if (isCompletionButton(button)) heldCompletionButton = true;
    }

    deleteNodes(node);

    // The page stops being an e-learning page when its last completion button went with
    // this node. A page that had none before keeps its e-learning script and handlers.
    if (heldCompletionButton) {
        static const int kButton[] = {EID_BUTTON};
        ZynElementArray buttons;
        getElementByTagIdEx(buttons, kButton, 1, false, nullptr);
        bool remains = false;
        for (Element* button : buttons)
            if (isCompletionButton(button)) remains = true;
        CZynElearningIF* elearning = zynService<CZynElearningIF>();
        if (!remains && elearning) elearning->disableScorm(doc);
    }
    if (titleChanged) {
        ZynElementArray left;
        if (titles->getTitleDivs(doc, left, nullptr) == 0) titles->deleteTitleScript(doc, absUrl);
    }
}

bool DomUtil::resetRO(Element* img, bool flag) {
    if (!img || !getDocument()) return false;
    return CZynRollOverSvc(getDocument()).ResetRollOverAttribute(img, true, flag);
}

void DomUtil::deleteLayoutDiv(Element* div) {
    if (!div || !getDocument()) return;
    CZynLayerEffectsIF* effects = zynService<CZynLayerEffectsIF>();
    if (!effects) return;
    effects->clearEffect(getDocument(), div, cssManager);
}

void DomUtil::deleteSlideShowDiv(Element* div) {
    if (!div || !getDocument()) return;
    CString id(div->getAttribute(u"id"));
    if (!id.IsEmpty()) CZynScrSlideShowData(getDocument()).deleteSlideShowScript(id);
}

bool DomUtil::assignUniqueLayerID(Element* element) {
    if (!element || !cssManager || !getDocument()) return false;
    CZynLayerEffectsIF* effects = zynService<CZynLayerEffectsIF>();
    if (!effects) return false;
    return setOrRemoveAttr(element, u"id", effects->uniqueLayerId(getDocument(), cssManager));
}

Element* DomUtil::copyLayoutDiv(Element* div) {
    if (!div || !getDocument()) return nullptr;
    Element* copy = asElement(copyNode(div, true, nullptr, nullptr));
    if (!copy) return nullptr;
    if (!assignUniqueLayerID(copy)) {
        deleteNodes(copy);
        return nullptr;
    }
    // assignUniqueLayerID succeeded, so the layer effects are installed.
    CZynLayerEffectsIF* effects = zynServiceSlot<CZynLayerEffectsIF>();
    CString effect;
    bool loop = false;
    effects->getEffect(getDocument(), div, cssManager, effect, loop);
    if (!effect.IsEmpty()) effects->setEffect(getDocument(), copy, cssManager, effect, loop);
    return copy;
}
