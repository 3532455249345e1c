/*
 * Answers whether a document type declares an element, an attribute or a value, and counts the
 * references that keep a type alive. The attribute questions start from the element lookup, so an
 * undeclared tag answers false.
 */
#include "platform/dom/DocumentType.h"

#include "platform/dom/ElementTable.h"
#include "platform/dom/dtd/NameCompare.h"

#include <algorithm>

DocumentType::~DocumentType() = default;

const ElementType* DocumentType::getElementType(std::u16string_view name) const {
    if (name.empty()) return nullptr;
    // The binary search relies on index_ being sorted in the order compareNoCase gives. It yields
    // the first name not below the one sought, so equality is tested afterwards.
    auto it = std::lower_bound(index_.begin(), index_.end(), name,
                               [](const ElementType* a, std::u16string_view b) {
                                   return zyndtd::compareNoCase(a->getName(), b) < 0;
                               });
    if (it != index_.end() && zyndtd::compareNoCase((*it)->getName(), name) == 0) return *it;
    return nullptr;
}

const ElementType* DocumentType::getDefElementType(int elementId) const {
    return getElementType(zynElementNameFromId(elementId));
}

bool DocumentType::isAttrDefined(std::u16string_view tag, std::u16string_view attr) const {
    const ElementType* element = getElementType(tag);
    return element && !attr.empty() && element->getAttrType(attr) != nullptr;
}

bool DocumentType::isAttrValueDefined(std::u16string_view tag, std::u16string_view attr,
                                      std::u16string_view value) const {
    const ElementType* element = getElementType(tag);
    const AttrType* type = element && !attr.empty() ? element->getAttrType(attr) : nullptr;
    return type && type->allowsValue(value);
}

void DocumentType::addRef() const {
    if (!builtIn_) ++refs_;
}

// The release that brings the count to 0 deletes the object, which must not be touched afterwards.
// A release without a counted reference does nothing.
void DocumentType::releaseRef() const {
    if (builtIn_ || refs_ <= 0) return;
    if (--refs_ == 0) delete this;
}
