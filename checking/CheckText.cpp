// Text helpers of the page checks.
#include "checking/CheckText.h"

bool isSameTextNoCase(const CString& a, const CString& b) {
    // The length test first: CompareNoCase stops at an embedded null.
    return a.GetLength() == b.GetLength() && a.CompareNoCase(b) == 0;
}

std::vector<CString> splitPieces(const CString& text, char16_t separator) {
    std::vector<CString> out;
    const std::u16string& s = text.str();
    size_t start = 0;
    while (start < s.size()) {
        size_t end = s.find(separator, start);
        if (end == std::u16string::npos) end = s.size();
        if (end > start) out.emplace_back(s.substr(start, end - start));
        start = end + 1;
    }
    return out;
}
