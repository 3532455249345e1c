/*
 * Finds and builds the theme and colour elements of a gallery in the document that the base class
 * holds. To write a new gallery, call initXmlData first, since addThemeNode needs a root, then add
 * sets to the theme it returns and fill in their attributes.
 */
#include "platform/scriptdata/CZynColorGalleryXmlData.h"

#include "platform/dom/DOMImpl.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"

void CZynColorGalleryXmlData::GetThemeNodeArr(ZynNodePtrArray& list) const {
    getChildElements(getRootElement(), kThemeName, list);
}

CString CZynColorGalleryXmlData::GetThemeName(Node* theme) { return getAttribute(theme, u"name"); }

void CZynColorGalleryXmlData::setThemeName(Node* theme, const CString& name) { setAttr(theme, u"name", name); }

bool CZynColorGalleryXmlData::initXmlData() {
    // Any existing root is accepted, whatever its name.
    if (getRootElement()) return true;
    if (!getDocument()) {
        // No file yet: an empty document to build the root in.
        zynSxdCreateNodeDataFromData(u"", 0, nullptr);
    }
    return getDocument() && createRootElement(getDocument(), kRootName) != nullptr;
}

Element* CZynColorGalleryXmlData::addThemeNode() {
    Element* root = getRootElement();
    if (!root) return nullptr;
    Element* theme = getDocument()->createElement(kThemeName);
    return theme && root->appendChild(theme) ? theme : nullptr;
}

void CZynColorGalleryXmlData::GetDataNodeArr(Node* theme, ZynNodePtrArray& list) {
    getChildElements(theme, kColorName, list);
}

// The set is created by this object's document, so the theme is expected to belong to it as well.
Element* CZynColorGalleryXmlData::addDataNode(Node* theme) {
    if (!theme || !theme->isElement() || !getDocument()) return nullptr;
    Element* set = getDocument()->createElement(kColorName);
    return set && theme->appendChild(set) ? set : nullptr;
}

void CZynColorGalleryXmlData::setAttr(Node* node, const char16_t* name, const CString& value) {
    // A null node or one that is not an element is ignored silently; the check also makes the cast
    // valid.
    if (node && node->isElement()) static_cast<Element*>(node)->setAttribute(name, value.str());
}
