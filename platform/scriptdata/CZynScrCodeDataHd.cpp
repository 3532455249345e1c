/*
 * Recognises the script library's SCRIPT elements by ID or by source file name, and counts them in
 * one walk over the document tree.
 */
#include "platform/scriptdata/CZynScrCodeDataHd.h"

#include "platform/common/PathFunctions.h"
#include "platform/common/Url.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/dom/NodeCast.h"

bool CZynScrCodeDataHd::isZynScrLibElement(const Element* element) {
    if (!element || element->getElementID() != EID_SCRIPT) return false;
    if (CString(element->getAttribute(u"id")).Left(4).CompareNoCase(u"ZYN_") == 0) return true;
    const CString src(element->getAttribute(u"src"));
    if (src.IsEmpty()) return false;
    // Only the base name counts, so a folder does not decide: "js/zynMenu.js" matches, while
    // "zyn/menu.js" yields "menu.js" and does not.
    const CString name = getBaseName(Url(src).get_url_woparams().GetString());
    return name.Left(3).CompareNoCase(u"zyn") == 0;
}

int CZynScrCodeDataHd::zynScdGetZynScrLibElement() const {
    if (!doc_) return 0;
    int count = 0;
    for (Node* n = doc_->getFirstChild(); n; n = n->nextInTree(doc_))
        if (isZynScrLibElement(zyndom::asElement(n))) ++count;
    return count;
}
