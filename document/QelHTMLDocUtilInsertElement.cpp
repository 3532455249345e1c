// CQelHTMLDocUtil: inserting a prepared element at the caret, or around the selection,
// through the host's toolbox.
#include "document/QelHTMLDocUtil.h"

#include "editing/DomUtil.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/dom/CharacterData.h"
#include "platform/host/ViewHints.h"
#include "platform/toolkit/Engineers.h"

namespace {

// editFlags bit: a new element's tree is tidied after the insertion.
constexpr DWORD kAdjustTreeFlag = 0x1;

bool adjustAfterInsert() {
    const COptionEngineer* options = COptionEngineer::getInstance();
    return options && (options->editFlags & kAdjustTreeFlag);
}

}  // namespace

Element* CQelHTMLDocUtil::insertElement(Element* element, bool update, const char16_t* text) {
    DomUtil* toolbox = getDomUtil();
    if (!element || !toolbox) return nullptr;
    preInsertForFLM(false);
    Element* result = nullptr;
    Node* node = nullptr;
    int offset = 0;
    if (toolbox->isSelection(&node, offset)) {
        result = toolbox->insertTag(element, true, true, nullptr, 0);
    } else {
        if (node && node->isElement() && toolbox->needP(static_cast<Element*>(node), element, true))
            toolbox->insertTag(EID_P, true, true, nullptr, 0);
        result = toolbox->insertTag(element, true, true, nullptr, 0);
        if (result && node && text) {
            if (Text* t = toolbox->createTextNodeUt(text, false)) {
                result->appendChild(t);
                toolbox->setLayoutCursor(t, t->getLength());
            }
        }
    }
    if (result && adjustAfterInsert()) toolbox->adjustTree(result, false);
    if (update) updateAllViews(nullptr, VIEWHINT_EDIT | VIEWHINT_CONTENT, nullptr);
    return result;
}
