// Zovede::eDom: attributes, CDATA and text content, markup, dynamic elements and the attached
// design-time view.
#include "editing/FreeDom.h"

#include "platform/dom/Document.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/dom/ElementType.h"

namespace Zovede::eDom {

namespace {

// The attribute that marks an element as dynamic (Element::isDynamicElement reads it).
constexpr const char16_t* kDynamicAttr = u"dynamicelement";

// The CDATA sections below the element, in document order.
std::vector<CDATASection*> cdataSections(Element* element) {
    // The list is complete before a caller uses it, so RemoveChildCDATA can delete the sections
    // without upsetting the tree walk. The walk stays inside the element and reaches sections at
    // every depth, not just direct children.
    std::vector<CDATASection*> out;
    for (Node* n = element->getFirstChild(); n; n = n->nextInTree(element))
        if (n->getNodeType() == Node::CDATA_SECTION_NODE) out.push_back(static_cast<CDATASection*>(n));
    return out;
}

}  // namespace

// ---- attributes ------------------------------------------------------------------------------

bool RemoveAttr(Element* element, const std::u16string& name) {
    if (!element || name.empty()) return false;
    element->removeAttribute(name);
    return true;
}

bool SetAttrValue(Element* element, const std::u16string& name, const std::u16string& value) {
    if (!element || name.empty() || value.empty()) return false;
    // False covers both refused input and a value that is already there, so a caller can't tell
    // the two apart from the result.
    if (element->hasAttribute(name) && element->getAttribute(name) == value) return false;
    element->setAttribute(name, value);
    return true;
}

bool SetOrRemoveAttr(Element* element, const std::u16string& name, const std::u16string& value) {
    // The two branches answer differently: an empty value gives true even when the attribute was
    // not there, while setting "left" over an existing "left" gives false. True therefore does not
    // prove that the element changed.
    return value.empty() ? RemoveAttr(element, name) : SetAttrValue(element, name, value);
}

bool SetNullAttr(Element* element, const std::u16string& name) {
    if (!element || name.empty()) return false;
    // The value alone comes back as a plain string, so hasAttribute is what separates a missing
    // attribute from one that is present and empty.
    if (element->hasAttribute(name) && element->getAttribute(name).empty()) return false;
    // Set directly, because SetAttrValue refuses empty values.
    element->setAttribute(name, std::u16string());
    return true;
}

bool SetBoolAttr(Element* element, const std::u16string& name) { return SetNullAttr(element, name); }

bool IsAttrExist(Element* element, const std::u16string& name) {
    // Presence is judged by the attribute node, so a minimised attribute counts as existing.
    return element && !name.empty() && element->getAttributeNode(name) != nullptr;
}

std::u16string GetAttrValue(Element* element, const std::u16string& name) {
    if (!element || name.empty()) return std::u16string();
    return element->getAttribute(name);
}

CString CGetAttrValue(Element* element, const std::u16string& name) {
    return CString(GetAttrValue(element, name));
}

bool GetFirstAttr(std::u16string& name, std::u16string& value, Element* element) {
    if (!element) return false;
    const Attr* first = element->getAttributeAt(0);
    // On false, name and value keep whatever the caller had in them.
    if (!first) return false;
    name = first->getName();
    value = first->getValue();
    return true;
}

void CopyAllAttrs(Element* from, Element* to) {
    if (!from || !to || from == to) return;
    // Read first: `to` changes while the values are set.
    std::vector<std::pair<std::u16string, std::u16string>> pairs;
    GetAllAttrNamesValues(pairs, from);
    // This merges rather than replaces: attributes that only `to` has stay. With ALIGN="left" and
    // an empty NOWRAP on `from`, and NOWRAP and WIDTH="5" on `to`, the result is ALIGN="left" and
    // WIDTH="5".
    for (const auto& [name, value] : pairs) SetOrRemoveAttr(to, name, value);
}

void GetAllAttrNames(std::vector<std::u16string>& names, Element* element) {
    if (!element) return;
    for (const Attr* attr : element->getAttrNodes())
        if (!attr->getName().empty()) names.push_back(attr->getName());
}

void GetAllAttrNamesValues(std::vector<std::pair<std::u16string, std::u16string>>& pairs,
                           Element* element) {
    if (!element) return;
    // Same order and same name filter as GetAllAttrNames, so for an unchanged element the two
    // lists match entry by entry.
    for (const Attr* attr : element->getAttrNodes())
        if (!attr->getName().empty()) pairs.emplace_back(attr->getName(), attr->getValue());
}

void SetAllAttrNamesValues(const std::vector<std::pair<std::u16string, std::u16string>>& pairs,
                           Element* element) {
    if (!element) return;
    // The pairs hold copies of the strings, so a list read earlier from this same element can be
    // written back after the attributes are gone.
    element->removeAllAttributes();
    // Goes to setAttribute and not SetOrRemoveAttr, which would drop the pairs with an empty
    // value.
    for (const auto& [name, value] : pairs)
        if (!name.empty()) element->setAttribute(name, value);
}

void GetAllAvailableAttrNames(std::vector<std::u16string>& names, Element* element) {
    if (!element) return;
    const ElementType* type = element->getElementType();
    // Without an element type there are no declarations to read, and the list stays as it was.
    if (!type) return;
    for (const AttrType* attr : type->getAttrTypeList())
        if (attr) names.push_back(attr->getName());
}

// ---- CDATA, text and markup -----------------------------------------------------------------

std::u16string GetChildCDATA(Element* element) {
    std::u16string text;
    if (!element) return text;
    for (CDATASection* section : cdataSections(element)) text += section->data();
    return text;
}

CString CGetChildCDATA(Element* element) { return CString(GetChildCDATA(element)); }

void RemoveChildCDATA(Element* element) {
    if (!element) return;
    Document* document = element->getOwnerDocument();
    if (!document) return;
    for (CDATASection* section : cdataSections(element)) document->deleteNodes(section);
}

void ReplaceChildCDATA(Element* element, const std::u16string& text) {
    if (!element) return;
    Document* document = element->getOwnerDocument();
    if (!document) return;
    // Made before the old sections go, so a failed creation leaves the content as it was.
    CDATASection* section = document->createCDATASection(text);
    if (!section) return;
    RemoveChildCDATA(element);
    // The first child is looked up only after the removal, since the earlier one may have been a
    // section just deleted. A refused section has no parent to own it and is deleted here; the old
    // sections are gone by then.
    if (!element->insertBefore(section, element->getFirstChild())) document->deleteNodes(section);
}

void ReplaceChildText(Element* element, const std::u16string& text) {
    if (!element) return;
    Document* document = element->getOwnerDocument();
    if (!document) return;
    // Starts empty because the text is read by parse at the end, once the node has its place in
    // the element.
    Text* fresh = document->createTextNode(std::u16string());
    if (!fresh) return;
    for (Node* old : element->getTextNodes()) document->deleteNodes(old);
    if (!element->insertBefore(fresh, element->getFirstChild())) {
        document->deleteNodes(fresh);
        return;
    }
    fresh->parse(text);
}

CString CGetSource(Element* element) {
    return element ? CString(element->getDesignSource(false)) : CString();
}

// ---- dynamic elements and the attached design-time view -------------------------------------

bool IsDynamic(Element* element) { return element && element->isDynamicElement(); }

void SetDynamic(Element* element) {
    // An element that already answers as dynamic, by its kind or by the attribute, gets no further
    // mark.
    if (!element || element->isDynamicElement()) return;
    element->setAttribute(kDynamicAttr, std::u16string());
}

void UnsetDynamic(Element* element) {
    if (!element || !element->isDynamicElement()) return;
    element->removeAttribute(kDynamicAttr);
}

Element* CreateAtv(Document* document) { return CreateElement(document, EID_DYN_ATV); }

void SetAtv(Element* element, Element* atv) {
    // A null view is ignored here and does not clear the attached one; RemoveAtv does that.
    if (element && atv) element->setATV(atv);
}

Element* GetAtv(Element* element) { return element ? element->getATV() : nullptr; }

void RemoveAtv(Element* element) {
    if (element) element->setATV(nullptr);
}

}  // namespace Zovede::eDom
