/*
 * Text is walked once in each direction, with characters that need no conversion copied and the
 * others passed to ZynCharsetCodec in whole runs. The charset is set per object, and each encode
 * or decode resets its own error count, which therefore describes the latest call. The static
 * forms use a temporary object, so their counts are lost.
 */
#include "platform/toolkit/UrlEncode.h"

#include "platform/common/CharsetCodec.h"
#include "platform/common/NLSUtil.h"

#include <string>
#include <vector>

namespace {

const char16_t kHex[] = u"0123456789ABCDEF";

bool isUnreserved(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
           c == u'-' || c == u'.' || c == u'_' || c == u'~';
}

bool isDelimiter(char16_t c) {
    // The list includes '%', so with reserved false an existing "%20" stays as it is instead of
    // becoming "%2520".
    for (const char16_t* d = u"/?#&=:;@+$,!*'()%"; *d; ++d)
        if (*d == c) return true;
    return false;
}

int hexValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

int charsetOfCodePage(UINT codePage) {
    int cs = ZynNLSUtil::CodepageToCharset(codePage);
    // A code page that maps to 0 falls back to charset 4, UTF-8.
    return cs ? cs : 4;
}

}  // namespace

void CZynUrlEncode::set_encode(int charset) {
    if (ZynCharsetCodec::icuName(charset) || charset == 2) charset_ = charset;
}

CString CZynUrlEncode::encode(const CString& text, bool reserved) const {
    unmappable_ = 0;
    CString out;
    const std::u16string& s = text.str();
    std::size_t i = 0;
    while (i < s.size()) {
        char16_t c = s[i];
        if (isUnreserved(c) || (!reserved && c < 0x80 && isDelimiter(c))) {
            out += c;
            ++i;
            continue;
        }
        // A run of characters to escape is encoded at once (ISO-2022-JP needs its
        // escape sequences around the whole run).
        std::size_t end = i;
        // This condition must mirror the test above: that guarantees a run of at least one
        // character, without which i would not advance.
        while (end < s.size() && !(isUnreserved(s[end]) || (!reserved && s[end] < 0x80 && isDelimiter(s[end]))))
            ++end;
        std::string bytes;
        std::vector<long> unmappable;
        ZynCharsetCodec::encode(charset_, s.data() + i, end - i, true, bytes, &unmappable);
        unmappable_ += static_cast<int>(unmappable.size());
        for (unsigned char b : bytes) {
            // Bytes that are unreserved ASCII characters stay as they are (digits of a
            // character reference, the letters inside ISO-2022-JP runs).
            if (b < 0x80 && isUnreserved(static_cast<char16_t>(b))) {
                // An unmappable U+00E9 arrives as "&#233;" and leaves as "%26%23233%3B".
                out += static_cast<char16_t>(b);
                continue;
            }
            out += u'%';
            out += kHex[b >> 4];
            out += kHex[b & 0xF];
        }
        i = end;
    }
    return out;
}

CString CZynUrlEncode::decode(const CString& text) const {
    invalid_ = 0;
    const std::u16string& s = text.str();
    std::u16string out;
    std::size_t i = 0;
    while (i < s.size()) {
        // A '%' without two hex digits after it, such as "%4" at the end, is copied literally.
        if (s[i] != u'%' || i + 2 >= s.size() || hexValue(s[i + 1]) < 0 || hexValue(s[i + 2]) < 0) {
            out += s[i++];
            continue;
        }
        std::string bytes;
        // Adjacent escapes are collected before decoding because one character may span several:
        // in UTF-8 "%E3%81%82" is the single character U+3042, and its bytes alone would be
        // invalid.
        while (i + 2 < s.size() && s[i] == u'%' && hexValue(s[i + 1]) >= 0 && hexValue(s[i + 2]) >= 0) {
            bytes += static_cast<char>(hexValue(s[i + 1]) * 16 + hexValue(s[i + 2]));
            i += 3;
        }
        std::u16string decoded;
        int invalid = 0;
        ZynCharsetCodec::decode(charset_, bytes.data(), bytes.size(), decoded, &invalid, true);
        invalid_ += invalid;
        out += decoded;
    }
    return CString(out);
}

CString CZynUrlEncode::decodeUrl(const CString& text, UINT codePage) {
    CZynUrlEncode coder(charsetOfCodePage(codePage));
    return coder.decode(text);
}

CString CZynUrlEncode::encodeUrl(const CString& text, UINT codePage, bool reserved) {
    CZynUrlEncode coder(charsetOfCodePage(codePage));
    return coder.encode(text, reserved);
}
