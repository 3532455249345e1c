/*
 * Decides whether a link is written raw or percent-escaped, and compares links regardless of that
 * choice. inFormOf() takes the form from the replaced link and falls back to escapes when the
 * charset cannot hold the text. sameButEscaping() brings both sides to one spelling through
 * uniformEscapes() and compares the results.
 */
#include "platform/common/LinkForm.h"

#include "platform/common/CodeConv.h"
#include "platform/common/Url.h"

#include <algorithm>
#include <string>

namespace zynlink {

namespace {

int hexValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

// Whether text escapes a byte beyond ASCII (%80 to %FF) before its query or fragment.
bool escapesBeyondAscii(const std::u16string& s) {
    const std::size_t end = std::min(s.find_first_of(u"?#"), s.size());
    // "%C3" counts since its first digit is 12, "%41" does not with 4; hexValue's -1 for other
    // characters fails both tests.
    for (std::size_t i = 0; i + 2 < end; ++i)
        if (s[i] == u'%' && hexValue(s[i + 1]) >= 8 && hexValue(s[i + 2]) >= 0) return true;
    return false;
}

bool isUnreserved(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-' ||
           c == u'.' || c == u'_' || c == u'~';
}

// The reference with its non-ASCII address escaped, every escape of an unreserved character
// decoded and the others' digits in upper case.
std::u16string uniformEscapes(const CString& reference) {
    const std::u16string s = Url::asciiAddress(reference).str();
    std::u16string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        // lo stays negative for a plain character, a cut-off escape or a bad digit, and the
        // character is then copied as it stands.
        const int hi = s[i] == u'%' && i + 2 < s.size() ? hexValue(s[i + 1]) : -1;
        const int lo = hi >= 0 ? hexValue(s[i + 2]) : -1;
        if (lo < 0) {
            out += s[i];
            continue;
        }
        const auto c = static_cast<char16_t>(hi * 16 + lo);
        // "%7e" becomes "~", while "%2f" only becomes "%2F": decoding a slash would change the
        // path's structure.
        if (isUnreserved(c)) {
            out += c;
        } else {
            static const char16_t kHex[] = u"0123456789ABCDEF";
            out += u'%';
            out += kHex[hi];
            out += kHex[lo];
        }
        i += 2;
    }
    return out;
}

}  // namespace

bool charsetHolds(int charset, std::u16string_view text) {
    if (std::all_of(text.begin(), text.end(), [](char16_t c) { return c < 0x80; })) return true;
    if (!CodeConv::IsCharsetCode(charset)) return true;
    CodeConv converter(charset);
    return converter.Export(text.data(), long(text.size()), charset, CodeConv::NEWLINE_OWN) != nullptr;
}

CString inFormOf(const CString& link, const CString& written, int charset) {
    // An empty written has no escapes, so for a new link the charset alone decides.
    if (escapesBeyondAscii(written.str()) || !charsetHolds(charset, link.str())) return Url::asciiAddress(link);
    return link;
}

bool sameButEscaping(const CString& a, const CString& b) {
    return a == b || uniformEscapes(a) == uniformEscapes(b);
}

}  // namespace zynlink
