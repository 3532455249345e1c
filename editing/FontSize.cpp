// DomUtil: font sizes. The SIZE attribute of FONT elements (relative "+1"/"-1" or absolute
// 1 to 7 around the base size 3), or BIG and SMALL elements instead, on one element or one
// node of the selection; the larger and smaller font commands over the selection.
#include "editing/DomUtil.h"
#include "editing/FontSupport.h"

#include "platform/css/CCSSDataManager.h"
#include "platform/css/CCSSStyleAttribute.h"
#include "platform/dom/Attr.h"
#include "platform/windows/WideNumbers.h"

#include <algorithm>

using namespace zyn_fmt;

namespace {

constexpr int kMinSize = 1;
constexpr int kMaxSize = 7;

const std::u16string kSizeAttr = u"SIZE";

// Builds the decimal text from the last digit forward. A negative number carries its minus sign
// whatever withPlus says; with withPlus, 2 becomes "+2" and 0 becomes "+0".
std::u16string numberText(long long n, bool withPlus) {
    std::u16string digits;
    // Negated as an unsigned value, because the smallest long long has no positive counterpart and
    // negating it directly would overflow.
    unsigned long long magnitude = n < 0 ? 0ULL - static_cast<unsigned long long>(n) : n;
    // The body runs at least once, so zero yields "0" and not an empty text.
    do {
        digits.insert(digits.begin(), char16_t(u'0' + magnitude % 10));
        magnitude /= 10;
    } while (magnitude);
    if (n < 0) return u"-" + digits;
    return withPlus ? u"+" + digits : digits;
}

// The SIZE of a FONT element given a step to a preceding FONT it may join: only SIZE, with the
// value one step from the base size.
bool isJoinableSizeFont(Element* font, int step) {
    const std::vector<Attr*> attrs = DomUtBaseCore::getAllAttributes(font);
    // A FONT without attributes would pass the loop below, but it has no SIZE to share.
    if (attrs.empty()) return false;
    for (Attr* attr : attrs)
        if (!equalsNoCase(attr->getName(), kSizeAttr)) return false;
    const std::u16string size = font->getAttribute(kSizeAttr);
    // The relative and the absolute spelling of one step from base 3 are equal here: "-1" and "2"
    // for smaller, "+1" and "4" for larger.
    if (step < 0) return equalsNoCase(size, u"-1") || equalsNoCase(size, u"2");
    return equalsNoCase(size, u"+1") || equalsNoCase(size, u"4");
}

}  // namespace

int DomUtil::getBaseFontSize(Element*) const { return 3; }

// A neutral SIZE can be dropped only if no enclosing FONT sets one. Inside SIZE 5, an inner "+0"
// holds the text at 3; without it the outer 5 would apply.
bool DomUtil::canRemoveFontSizeAttr(Element* font) {
    if (!font || !canRemoveElement(font)) return false;
    for (Element* outer = isTagExist(EID_FONT, font, false); outer;
         outer = isTagExist(EID_FONT, outer, false)) {
        if (!outer->getAttribute(kSizeAttr).empty()) return false;
    }
    return true;
}

// Moves SIZE by step, keeps the notation it finds, and returns the resulting absolute size from 1
// to 7. It returns -1 when the element has neither tag, or when there is no SIZE and step is 0. An
// empty next stands for removing the attribute.
int DomUtil::setFontSize(Element* font, int step, bool allowRemove) {
    if (!font || (!font->hasStartTag() && !font->hasEndTag())) return -1;
    const long long base = getBaseFontSize(font);
    const std::u16string current = font->getAttribute(kSizeAttr);
    std::u16string next;
    int result = -1;
    bool decided = true;  // a new SIZE text was worked out (else nothing is written or mirrored)

    // A relative value stays within the base's distance to both ends of 1..7, so that SIZE
    // never leaves the range whatever the step.
    auto clampRelative = [&](long long n) { return std::clamp(n, kMinSize - base, kMaxSize - base); };
    auto neutralRemovable = [&]() { return allowRemove && canRemoveFontSizeAttr(font); };

    if (current.empty()) {
        if (step == 0) {
            decided = false;
        } else {
            // With base 3 the relative range is -2 to +4. A step of +1 gives d = 1 and result 4,
            // written as "4" or "+1" depending on absoluteFontSize.
            const long long d = clampRelative(step);
            result = static_cast<int>(base + d);
            next = absoluteFontSize ? numberText(result, false) : numberText(d, d > 0);
            font->setAttribute(kSizeAttr, next);
        }
    } else {
        const bool relative =
            current.find(u'-') != std::u16string::npos || current.find(u'+') != std::u16string::npos;
        if (relative) {
            // The sum is made in long long so that a huge number in the attribute cannot overflow.
            // "+4" with step +1 stays at 4, which is size 7; "+1" with step -1 gives 0, which is
            // either removed or written as "+0".
            const long long n = clampRelative(static_cast<long long>(_wtoi(current.c_str())) + step);
            if (n != 0)
                next = numberText(n, true);
            else
                next = neutralRemovable() ? std::u16string() : std::u16string(u"+0");
            result = static_cast<int>(base + n);
        } else {
            // Absolute notation is clamped to 1..7 directly. "4" with step -1 gives 3, the base,
            // so the attribute goes if it may; "7" with step +1 stays "7" and is not written
            // again.
            const long long n = std::clamp(static_cast<long long>(_wtoi(current.c_str())) + step,
                                           static_cast<long long>(kMinSize),
                                           static_cast<long long>(kMaxSize));
            if (n == base && neutralRemovable())
                next.clear();
            else
                next = numberText(n, false);
            result = static_cast<int>(n);
        }
        if (next.empty())
            font->removeAttribute(kSizeAttr);
        else if (!equalsNoCase(next, current))
            font->setAttribute(kSizeAttr, next);
    }

    // The style is mirrored even when SIZE kept its text, for example at the end of the range.
    if (decided && cssMirroringOn(cssManager)) {
        const CString property = cssManager->GetOverwritePropertyNameIfStyleDefined(font, u"size");
        if (!property.IsEmpty()) {
            CCSSStyleAttribute style;
            style.Set(cssManager, font);
            if (next.empty())
                style.ClearStyle(property);
            else if (property.CompareNoCase(u"font-size") == 0)
                style.SetStyle(property, _convertFontAttrSizeToStyleSize(next));
            else
                style.SetStyle(property, next);
            style.UpdateElement(true);
        }
    }
    return result;
}

// Relative sizes are first made absolute around 3, then clamped so that the table index is valid:
// "+1" becomes 4 and gives 117%, "-5" becomes -2, is clamped to 1 and gives 67%.
std::u16string DomUtil::_convertFontAttrSizeToStyleSize(const std::u16string& size) const {
    static const char16_t* const kPercent[] = {u"67%", u"83%", u"100%", u"117%",
                                               u"150%", u"200%", u"310%"};
    if (size.empty()) return u"100%";
    long long n = _wtoi(size.c_str());
    if (size[0] == u'+' || size[0] == u'-') n += 3;
    n = std::clamp(n, static_cast<long long>(kMinSize), static_cast<long long>(kMaxSize));
    return kPercent[n - kMinSize];
}

// An element of the wanted kind is changed in place, whatever create says. Another node is joined
// to a matching preceding element or wrapped, and only if create is set. size receives the
// absolute size reached, or -1 if none was worked out.
bool DomUtil::_changeFontSize(Node* node, int elementId, int step, int& size, bool create) {
    size = -1;
    if (!node) return false;
    if (isKind(node, elementId)) {
        size = setFontSize(static_cast<Element*>(node), step, true);
        return true;
    }
    if (!create) return false;

    // Set by the matcher, since joining leaves the preceding FONT's SIZE as it is: one step from 3
    // is 2 or 4.
    int joinedSize = -1;
    WrapRules rules;
    rules.wantedId = elementId;
    rules.comparedId = elementId;
    rules.matches = [&](Element* preceding) {
        if (!isJoinableSizeFont(preceding, step)) return false;
        joinedSize = step < 0 ? 2 : 4;
        return true;
    };
    int wrappedSize = -1;
    rules.makeWrapper = [&]() -> Element* {
        Element* wrapper = createElementbyId(elementId);
        if (wrapper && elementId == EID_FONT) {
            // The new FONT starts from the enclosing FONT's SIZE, so the step counts from there:
            // inside "5", smaller gives "4". Removal is forbidden in this case, because inside "4"
            // the result "3" must be written to override the outer size.
            if (Element* outer = isTagExist(EID_FONT, node, false)) {
                setOrRemoveAttr(wrapper, kSizeAttr, outer->getAttribute(kSizeAttr));
                wrappedSize = setFontSize(wrapper, step, false);
            } else {
                wrappedSize = setFontSize(wrapper, step, true);
            }
        }
        return wrapper;
    };
    if (!wrapOrJoin(*this, node, rules)) return false;
    size = joinedSize != -1 ? joinedSize : wrappedSize;
    return true;
}

bool DomUtil::largerFontLocal(Node* node, int elementId, int& size, bool create) {
    return _changeFontSize(node, elementId, +1, size, create);
}

bool DomUtil::smallerFontLocal(Node* node, int elementId, int& size, bool create) {
    return _changeFontSize(node, elementId, -1, size, create);
}

// Works on the element itself and never wraps it. An element of another kind than FONT is
// dissolved when it ends up without attributes; a bare FONT stays here, while changeChildFontSize
// removes it.
bool DomUtil::changeFontSize(Element* element, int step, int elementId) {
    if (!element) return false;
    if (fontSizeByBigSmall) return changeBigSmall(element, step);
    int size = -1;
    const bool changed = _changeFontSize(element, elementId, step, size, false);
    if (changed && isKind(element, elementId) && !hasAttributes(element) && elementId != EID_FONT)
        deleteOnlySpecifiedNode(element, true);
    return changed;
}

// The change is made after the children have been visited, so inner elements are resized while the
// outer ones still have their old SIZE. With "4" inside "4" and step -1, the inner one must become
// "3" because the outer still has a SIZE; after that the outer may lose its own.
bool DomUtil::changeChildFontSize(Element* element, int step, int elementId) {
    if (!element || fontSizeByBigSmall || !element->hasChildNodes()) return false;
    return walkChildElements(
        element, [](Element*, bool&) { return true; },
        [&](Element* child, bool, bool below) {
            int size = -1;
            const bool changed = _changeFontSize(child, elementId, step, size, false);
            if (changed && isKind(child, elementId) && !hasAttributes(child))
                deleteOnlySpecifiedNode(child, true);
            return changed || below;
        });
}

// Cuts the element before and after the caret, so that the size change at the end applies to the
// piece around the caret and not to the whole element. With no caret inside the element, the whole
// element is changed.
bool DomUtil::breakFontSize(Element* element, int step, int elementId, Node* caret, int offset) {
    if (!element) return false;
    if (caret && caret != element && isParentNode(caret, element)) {
        if (caret->isText()) {
            // Both splits use the same offset, which leaves the caret's own text node between the
            // part before and the part after. The two tree breaks then separate it from each side.
            Text* after = splitText(caret, offset, false);
            Text* before = after ? splitText(caret, offset, true) : nullptr;
            if (after && before) {
                breakTree(element, caret, nullptr, false);
                breakTree(element, nullptr, caret, false);
            }
        } else if (Text* first = createTextNodeUt(u"", false)) {
            Node* child = nullptr;
            Node* cursorNode = nullptr;
            Text* second = nullptr;
            if (caret->isElement() && !isNoWrapType(caret, true)) {
                child = getNthNode(caret, offset, false);
                // In a childless element the marker text goes after it, but the caret is put back
                // into the element itself.
                if (!child && !caret->hasChildNodes()) cursorNode = caret;
            } else {
                // A node that cannot take the marker inside is enclosed by two empty texts, and
                // the piece then runs from first to second.
                second = createTextNodeUt(u"", false);
            }
            Node* end = first;
            bool placed;
            if (child) {
                placed = insertBeforeUt(first, child, nullptr, true);
            } else if (second) {
                placed = insertBeforeUt(first, caret, nullptr, true) &&
                         insertAfterUt(second, caret, nullptr, true);
                end = second;
            } else {
                placed = insertAfterUt(first, caret, nullptr, true);
            }
            if (placed) {
                breakTree(element, first, nullptr, false);
                breakTree(element, nullptr, end, false);
                setLayoutCursor(cursorNode ? cursorNode : end, 0);
            }
            // Text nodes that found no place are not part of the page.
            if (!first->getParentNode()) deleteNodes(first);
            if (second && !second->getParentNode()) deleteNodes(second);
        }
    }
    return changeFontSize(element, step, elementId);
}

// Only the sign of step counts. Making a SMALL element larger removes the SMALL instead of nesting
// a BIG around it; any other node joins a preceding element of the wanted kind or gets a wrapper
// of its own.
bool DomUtil::changeBigSmall(Node* node, int step) {
    if (!node || step == 0) return false;
    const int wanted = step > 0 ? EID_BIG : EID_SMALL;
    const int opposite = step > 0 ? EID_SMALL : EID_BIG;
    if (isKind(node, opposite)) return deleteOnlySpecifiedNode(node, false);
    WrapRules rules;
    rules.wantedId = wanted;
    rules.comparedId = wanted;
    // BIG and SMALL carry no value to compare, so any preceding one of the wanted kind will do.
    rules.matches = [](Element*) { return true; };
    rules.makeWrapper = [&]() { return createElementbyId(wanted); };
    return wrapOrJoin(*this, node, rules);
}

bool DomUtil::largerFont() {
    return selectFunc(FUNC_LARGER_FONT, true, EID_FONT, true, ALIGN_CLEAR_VERTICAL, true, nullptr,
                      nullptr);
}

bool DomUtil::smallerFont() {
    return selectFunc(FUNC_SMALLER_FONT, true, EID_FONT, true, ALIGN_CLEAR_VERTICAL, true, nullptr,
                      nullptr);
}
