// CQelHTMLDocUtil: the NOFRAMES part of a frameset page.
#include "document/QelHTMLDocUtil.h"

#include "editing/DomUtil.h"
#include "platform/dom/Document.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/windows/ResourceIds.h"
#include "platform/windows/Resources.h"

namespace {

// The text put into an empty NOFRAMES body.
constexpr UINT kNoframesText = IDS_NOFRAMES_TEXT;

// Gives 0 for null or a non-element, so a parent can be passed in unchecked.
int elementIdOf(const Node* node) {
    return node && node->isElement() ? static_cast<const Element*>(node)->getElementID() : 0;
}

}  // namespace

// True means only that the placeholder paragraph step was reached; a node that already has a child
// gives false, even if it was just wrapped.
bool CQelHTMLDocUtil::setNoframes(Element* target, bool create) {
    Document* document = getDocument();
    if (!document) return false;
    Node* node = target ? target : document->getBODYElement(nullptr, true);
    if (!node) return false;
    DomUtil toolbox(document);
    Node* parent = node->getParentNode();
    if (elementIdOf(parent) == EID_FRAMESET && create) {
        Element* noframes = toolbox.createElementbyId(EID_NOFRAMES);
        // The new element goes in while the node is still a child of the frameset and can mark the
        // place; only then is the node moved inside.
        if (noframes && parent->insertBefore(noframes, node)) {
            noframes->appendChild(node);
            // Lets the test below accept a node wrapped in this same call.
            parent = noframes;
        }
    }
    if (elementIdOf(parent) == EID_NOFRAMES && !node->getFirstChild()) {
        CString text = ZynResources::getString(kNoframesText);
        if (Element* p = toolbox.insertTagWithCData(EID_P, text, false, false, node, 0))
            document->setLayoutCursor(p, 0);
        return true;
    }
    return false;
}
