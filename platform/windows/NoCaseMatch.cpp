/*
 * Compares texts without regard to case, either by cutting a piece of the part's length and
 * leaving the folding to CString, or unit by unit with ASCII folding alone.
 */
#include "platform/windows/NoCaseMatch.h"

bool beginsWithNoCase(const CString& text, const CString& part) {
    return text.GetLength() >= part.GetLength() && text.Left(part.GetLength()).CompareNoCase(part.GetString()) == 0;
}

bool endsWithNoCase(const CString& text, const CString& part) {
    return text.GetLength() >= part.GetLength() && text.Right(part.GetLength()).CompareNoCase(part.GetString()) == 0;
}

bool equalsAsciiNoCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char16_t x = a[i], y = b[i];
        // Capitals lie 32 below their small letters: 65 becomes 97.
        if (x >= u'A' && x <= u'Z') x = static_cast<char16_t>(x + 32);
        if (y >= u'A' && y <= u'Z') y = static_cast<char16_t>(y + 32);
        if (x != y) return false;
    }
    return true;
}
