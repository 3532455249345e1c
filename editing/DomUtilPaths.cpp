// DomUtil: static string and path functions.
#include "editing/DomUtil.h"

#include "platform/files/FileStatusCache.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>


namespace {

// Maps every character (surrogate pairs as one) with ICU's simple case mapping; a mapping
// that would change the number of UTF-16 units is not applied.
template <typename Map>
void mapCase(std::u16string& text, Map map) {
    for (std::size_t i = 0; i < text.size();) {
        UChar32 c;
        std::size_t start = i;
        U16_NEXT(text.data(), i, text.size(), c);
        UChar32 m = map(c);
        if (m == c || U16_LENGTH(m) != int(i - start)) continue;
        if (U16_LENGTH(m) == 1) {
            text[start] = char16_t(m);
        } else {
            text[start] = U16_LEAD(m);
            text[start + 1] = U16_TRAIL(m);
        }
    }
}

// This system's path separator: the "yen mark" of checkPath.
constexpr char16_t kSeparator = u'/';

}  // namespace

int DomUtil::MakeLower(std::u16string& text) {
    mapCase(text, [](UChar32 c) { return u_tolower(c); });
    return 0;
}

int DomUtil::MakeUpper(std::u16string& text) {
    mapCase(text, [](UChar32 c) { return u_toupper(c); });
    return 0;
}

std::size_t DomUtil::LastChar(const std::u16string& text, char16_t c) { return text.rfind(c); }

std::size_t DomUtil::LastYen(const std::u16string& text) { return LastChar(text, u'\\'); }

std::size_t DomUtil::LastSharp(const std::u16string& text) { return LastChar(text, u'#'); }

bool DomUtil::checkPath(const std::u16string& path, const std::u16string& root) {
    if (path.empty()) return false;
    std::u16string base = root;
    if (base.empty() || base.back() != kSeparator) base += kSeparator;
    // The path must lie below the root: its leading part equals the root ignoring case and
    // at least one component follows. A path elsewhere is never accepted, whatever its
    // components are called.
    if (path.size() <= base.size()) return false;
    std::u16string head = path.substr(0, base.size());
    std::u16string upperBase = base;
    MakeUpper(head);
    MakeUpper(upperBase);
    if (head != upperBase) return false;

    // Every component below the root must exist with exactly that spelling. "." and ".."
    // (which could lead out of the root) and empty components are refused; a trailing
    // separator is not a component. The root part is looked up as the root spells it.
    std::u16string p = base + path.substr(base.size());
    while (p.size() > base.size() && p.back() == kSeparator) p.pop_back();
    if (p.size() <= base.size()) return false;
    while (p.size() > base.size()) {
        const std::size_t last = LastChar(p, kSeparator);
        if (last == npos || last + 1 < base.size()) return false;
        const std::u16string component = p.substr(last + 1);
        if (component.empty() || component == u"." || component == u"..") return false;
        // The folder must hold an entry of exactly this spelling (one that differs only in
        // case or Unicode form is another name). Listings and statuses come from the
        // thread's file-status cache when a rewrite or check keeps one.
        if (!zyn_stat(p.c_str(), nullptr)) return false;
        const std::u16string folder = last == 0 ? std::u16string(1, kSeparator) : p.substr(0, last);
        if (!zynFolderHasName(CString(folder), component)) return false;
        p.resize(last);
    }
    return true;
}
