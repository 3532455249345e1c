// Case-insensitive comparison of element, attribute and value names of document types.
#pragma once

#include "platform/windows/CString.h"

#include <string>
#include <string_view>

namespace zyndtd {

// Folds one UTF-16 unit to one unit, so a folded string keeps its length. ASCII is done by
// arithmetic, 'a' (0x61) giving 'A' (0x41), and only other units reach zynToUpper.
inline char16_t foldUnit(char16_t c) {
    if (c < 0x80) return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 0x20) : c;
    return zynToUpper(c);
}

// Orders by the upper-case forms, so '_' (0x5F) sorts after the letters. A prefix comes first:
// "td" against "TDX" gives -1.
inline int compareNoCase(std::u16string_view a, std::u16string_view b) {
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        const char16_t x = foldUnit(a[i]);
        const char16_t y = foldUnit(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

// The cheap length test decides most mismatches before any unit is folded.
inline bool equalsNoCase(std::u16string_view a, std::u16string_view b) {
    return a.size() == b.size() && compareNoCase(a, b) == 0;
}

inline std::u16string toLower(std::u16string_view s) {
    std::u16string out(s);
    for (char16_t& c : out) c = c < 0x80 ? ((c >= u'A' && c <= u'Z') ? c + 0x20 : c) : zynToLower(c);
    return out;
}

inline std::u16string toUpper(std::u16string_view s) {
    std::u16string out(s);
    for (char16_t& c : out) c = foldUnit(c);
    return out;
}

}  // namespace zyndtd
