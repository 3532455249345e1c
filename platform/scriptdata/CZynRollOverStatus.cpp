/*
 * Answers questions about the swap calls in a page's handlers. The target question goes through a
 * set of names that calledNames fills once, while the source and pair questions read the handlers
 * of the given element at each call, so the two can differ after the page has changed.
 */
#include "platform/scriptdata/CZynRollOverStatus.h"

#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/scriptdata/RollOverScript.h"

CZynRollOverStatus::CZynRollOverStatus(Document* document) : doc_(document) {}

CZynRollOverStatus::~CZynRollOverStatus() = default;

const std::unordered_set<std::u16string>& CZynRollOverStatus::calledNames() const {
    if (!gathered_) {
        gathered_ = true;
        for (Element* source : zynscr::swapSources(doc_))
            for (auto& name : zynscr::swapNames(source)) names_.insert(std::move(name));
    }
    return names_;
}

bool CZynRollOverStatus::isRollOverSource(const Element* element) const {
    return zynscr::hasSwapCalls(element);
}

bool CZynRollOverStatus::isRollOverTarget(const Element* element) const {
    if (!element) return false;
    std::u16string name = zynscr::imageName(element);
    // An element without a name cannot be a target, as the calls refer to their image by name.
    if (name.empty()) return false;
    return calledNames().count(name) != 0;
}

bool CZynRollOverStatus::isRollOver(const Element* element) const {
    return isRollOverSource(element) || isRollOverTarget(element);
}

bool CZynRollOverStatus::isRollOverSourcePair(const Element* element, const Element* parent) const {
    if (!element || !parent) return false;
    std::u16string name = zynscr::imageName(element);
    if (name.empty()) return false;
    for (const auto& called : zynscr::swapNames(parent))
        if (called == name) return true;
    return false;
}
