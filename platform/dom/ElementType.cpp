/*
 * Answers which children and attributes an element type allows, from name lists compared without
 * regard to case. The look-ups are binary searches, so reindex has to run after the lists or
 * attributes change and before the next question; on unsorted lists names would be missed.
 */
#include "platform/dom/ElementType.h"

#include "platform/dom/ElementTable.h"
#include "platform/dom/dtd/NameCompare.h"

#include <algorithm>

namespace {

// lower_bound gives the first name not less than the one sought, which may be a different name or
// the end, hence the second comparison.
bool containsName(const std::vector<std::u16string>& sorted, std::u16string_view name) {
    auto it = std::lower_bound(sorted.begin(), sorted.end(), name,
                               [](const std::u16string& a, std::u16string_view b) {
                                   return zyndtd::compareNoCase(a, b) < 0;
                               });
    return it != sorted.end() && zyndtd::compareNoCase(*it, name) == 0;
}

}  // namespace

ElementType::ElementType(std::u16string name) : name_(std::move(name)) {}

const AttrType* ElementType::getAttrType(std::u16string_view name) const {
    auto it = std::lower_bound(attrIndex_.begin(), attrIndex_.end(), name,
                               [](const AttrType* a, std::u16string_view b) {
                                   return zyndtd::compareNoCase(a->getName(), b) < 0;
                               });
    if (it != attrIndex_.end() && zyndtd::compareNoCase((*it)->getName(), name) == 0) return *it;
    return nullptr;
}

bool ElementType::canContain(std::u16string_view childName) const {
    if (childName.empty() || empty_ || rawText_) return false;
    // Exclusions are asked first, so a name that is both a child and excluded is refused.
    if (containsName(exclusions_, childName)) return false;
    return containsName(children_, childName) || containsName(inclusions_, childName);
}

bool ElementType::canContain(int elementId) const {
    // An id without a name becomes an empty name and is refused, whereas zynElementCanContain lets
    // unknown kinds stand anywhere.
    return canContain(zynElementNameFromId(elementId));
}

bool ElementType::includes(std::u16string_view name) const {
    return containsName(inclusions_, name);
}

bool ElementType::excludes(std::u16string_view name) const {
    return containsName(exclusions_, name);
}

void ElementType::reindex() {
    auto byName = [](const std::u16string& a, const std::u16string& b) {
        return zyndtd::compareNoCase(a, b) < 0;
    };
    auto sameName = [](const std::u16string& a, const std::u16string& b) {
        return zyndtd::compareNoCase(a, b) == 0;
    };
    for (auto* list : {&children_, &inclusions_, &exclusions_}) {
        std::stable_sort(list->begin(), list->end(), byName);
        // unique drops only neighbours, so it needs the sort; the stable sort keeps the first
        // spelling: "b", "A", "a" becomes "A", "b".
        list->erase(std::unique(list->begin(), list->end(), sameName), list->end());
    }
    // A later declaration of the same attribute replaces the earlier one, in its place.
    std::vector<const AttrType*> unique;
    for (const AttrType* attr : attrs_) {
        auto same = std::find_if(unique.begin(), unique.end(), [&](const AttrType* a) {
            return zyndtd::equalsNoCase(a->getName(), attr->getName());
        });
        if (same == unique.end()) unique.push_back(attr);
        else *same = attr;
    }
    attrs_ = std::move(unique);
    // attrs_ keeps declaration order, while this copy of the pointers is sorted for getAttrType.
    // Declaring href, id, HREF leaves HREF, id in attrs_.
    attrIndex_ = attrs_;
    std::sort(attrIndex_.begin(), attrIndex_.end(), [](const AttrType* a, const AttrType* b) {
        return zyndtd::compareNoCase(a->getName(), b->getName()) < 0;
    });
}
