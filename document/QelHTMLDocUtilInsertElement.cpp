// CQelHTMLDocUtil: inserting an element of a kind or a prepared element at the caret, or
// around the selection, through the host's toolbox.
#include "document/QelHTMLDocUtil.h"

#include "document/PageAttrName.h"
#include "editing/DomUtil.h"
#include "platform/dom/CharacterData.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/host/ViewHints.h"
#include "platform/toolkit/Engineers.h"

namespace {

// editFlags bit: a new element's tree is tidied after the insertion.
constexpr DWORD kAdjustTreeFlag = 0x1;

bool adjustAfterInsert() {
    const COptionEngineer* options = COptionEngineer::getInstance();
    return options && (options->editFlags & kAdjustTreeFlag);
}

// An empty text directly under BODY: the caret stands in no block there, so a P is put
// around it before anything is inserted.
bool isEmptyTextUnderBody(const Node* node) {
    if (!node || !node->isText()) return false;
    const Node* parent = node->getParentNode();
    if (!parent || !parent->isElement() || static_cast<const Element*>(parent)->getElementID() != EID_BODY)
        return false;
    return static_cast<const Text*>(node)->getLength() == 0;
}

}  // namespace

Element* CQelHTMLDocUtil::insertElement(int elementId, bool update) {
    DomUtil* toolbox = getDomUtil();
    if (!toolbox) return nullptr;
    preInsertForFLM(false);
    Node* node = nullptr;
    int offset = 0;
    if (!toolbox->isSelection(&node, offset)) {
        if (node && node->isElement() && toolbox->needP(static_cast<Element*>(node), elementId, true))
            toolbox->insertTag(EID_P, true, true, nullptr, 0);
        else if (isEmptyTextUnderBody(node))
            toolbox->insertParent(node, EID_P, false);
    }
    Element* element = toolbox->insertTag(elementId, true, true, nullptr, 0);
    if (element) {
        // A BDO without a direction means nothing; the editor's BDO runs left to right.
        if (element->getElementID() == EID_BDO) element->setAttribute(pageAttrName(getDocument(), u"DIR"), u"ltr");
        if (adjustAfterInsert()) toolbox->adjustTree(element, false);
    }
    if (update) updateAllViews(nullptr, VIEWHINT_EDIT | VIEWHINT_CONTENT, nullptr);
    return element;
}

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
