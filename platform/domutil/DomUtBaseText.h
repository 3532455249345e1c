// Small helpers shared by the DOM-utility base's sources: node casts and tests, id lists,
// and letter-case folding of names and values.
#pragma once

#include "platform/dom/CharacterData.h"
#include "platform/dom/Element.h"
#include "platform/dom/NodeCast.h"
#include "platform/windows/CString.h"

#include <string>
#include <string_view>

namespace zyn_dub {

using zyndom::asElement;
using zyndom::asText;
using zyndom::idOf;
inline bool isKind(const Node* n, int elementId) {
    const Element* e = asElement(n);
    return e && e->getElementID() == elementId;
}

// A null list or a count of 0 takes every element.
inline bool idInList(int id, const int* ids, int count) {
    if (!ids || count <= 0) return true;
    for (int i = 0; i < count; ++i)
        if (ids[i] == id) return true;
    return false;
}
inline bool typeInList(int type, const int* types, int count) {
    if (!types || count <= 0) return true;
    for (int i = 0; i < count; ++i)
        if (types[i] == type) return true;
    return false;
}

// Letter case of names and values: every letter folds, as CString::CompareNoCase does.
inline bool equalsNoCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && zynToLower(a[i]) != zynToLower(b[i])) return false;
    return true;
}
std::u16string upper(std::u16string_view s);
// Position of `needle` in `hay` from `from`; npos when absent.
size_t findText(std::u16string_view hay, std::u16string_view needle, size_t from, bool ignoreCase);

// A text node that shows nothing: empty, or (with blanks) only blanks.
inline bool isBlankText(const Node* n, bool blanksToo) {
    const Text* t = asText(n);
    if (!t) return false;
    return t->getLength() == 0 || (blanksToo && t->isSpaceText());
}

}  // namespace zyn_dub
