/*
 * Converts between a text value and the body of a JavaScript string literal. Writing goes through
 * zynJsEscape, which the ASCII and quoting variants build on; reading goes through zynJsUnescape,
 * which walks the body once and resolves each escape as it meets it. What the writers escape, the
 * reader turns back into the same UTF-16 units.
 */
#include "platform/common/JsString.h"

namespace {

int hexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

// Reads `count` hex digits at `at`; -1 when there are fewer.
long readHex(std::u16string_view text, std::size_t at, std::size_t count) {
    // The length is tested before any digit is read, so an escape cut short by the end of the body
    // fails instead of reading past it.
    if (at + count > text.size()) return -1;
    long v = 0;
    for (std::size_t k = 0; k < count; ++k) {
        const int d = hexDigit(text[at + k]);
        if (d < 0) return -1;
        v = v * 16 + d;
    }
    return v;
}

void appendCodePoint(std::u16string& out, unsigned long cp) {
    if (cp < 0x10000) {
        out += char16_t(cp);
    } else {
        // Above U+FFFF the value is split into a surrogate pair: U+1F600 leaves 0xF600, whose
        // upper bits give 0xD83D and whose low ten bits give 0xDE00.
        cp -= 0x10000;
        out += char16_t(0xD800 + (cp >> 10));
        out += char16_t(0xDC00 + (cp & 0x3FF));
    }
}

}  // namespace

std::u16string zynJsEscape(std::u16string_view value) {
    static const char16_t kHex[] = u"0123456789ABCDEF";
    std::u16string out;
    out.reserve(value.size());
    for (const char16_t c : value) {
        switch (c) {
        case u'\\': out += u"\\\\"; break;
        case u'\'': out += u"\\'"; break;
        case u'"': out += u"\\\""; break;
        case u'\b': out += u"\\b"; break;
        case u'\f': out += u"\\f"; break;
        case u'\n': out += u"\\n"; break;
        case u'\r': out += u"\\r"; break;
        case u'\t': out += u"\\t"; break;
        case u'\v': out += u"\\v"; break;
        case char16_t(0x2028): out += u"\\u2028"; break;
        case char16_t(0x2029): out += u"\\u2029"; break;
        default:
            // Escaping the markup characters keeps a value such as "</script>" from ending a
            // script element it is written into. Every unit that gets here is below 0x80, so two
            // hex digits are enough.
            if (c < 0x20 || c == 0x7F || c == u'<' || c == u'>' || c == u'&') {
                out += u"\\x";
                out += kHex[(c >> 4) & 0xF];
                out += kHex[c & 0xF];
            } else {
                out += c;
            }
            break;
        }
    }
    return out;
}

std::u16string zynJsEscapeAscii(std::u16string_view value) {
    static const char16_t kHex[] = u"0123456789ABCDEF";
    std::u16string out;
    for (const char16_t c : zynJsEscape(value)) {
        if (c < 0x80) {
            out += c;
            continue;
        }
        out += u"\\u";
        for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(c >> shift) & 0xF];
    }
    return out;
}

std::u16string zynJsQuote(std::u16string_view value, char16_t quote) {
    // The quote itself is added unescaped, and zynJsEscape escapes both kinds, so either can
    // enclose the value.
    std::u16string out(1, quote);
    out += zynJsEscape(value);
    out += quote;
    return out;
}

bool zynJsUnescape(std::u16string_view body, std::u16string& value) {
    // On failure, value holds whatever was decoded up to that point, so callers must not use it
    // after false.
    value.clear();
    value.reserve(body.size());
    for (std::size_t i = 0; i < body.size(); ++i) {
        const char16_t c = body[i];
        if (c == u'\n' || c == u'\r') return false;
        if (c != u'\\') {
            value += c;
            continue;
        }
        // From here i stands on the character after the backslash. Each case must leave it on the
        // last unit it consumed, since the loop's own ++i steps past that.
        if (++i >= body.size()) return false;  // a backslash would take the closing quote
        const char16_t e = body[i];
        switch (e) {
        case u'b': value += u'\b'; break;
        case u'f': value += u'\f'; break;
        case u'n': value += u'\n'; break;
        case u'r': value += u'\r'; break;
        case u't': value += u'\t'; break;
        case u'v': value += u'\v'; break;
        // A backslash before a line end is a line continuation and adds nothing to the value.
        case u'\r':
            if (i + 1 < body.size() && body[i + 1] == u'\n') ++i;  // CR LF joins as one line end
            break;
        case u'\n':
        case char16_t(0x2028):
        case char16_t(0x2029): break;
        case u'x': {
            const long v = readHex(body, i + 1, 2);
            if (v < 0) return false;
            value += char16_t(v);
            i += 2;
            break;
        }
        case u'u': {
            if (i + 1 < body.size() && body[i + 1] == u'{') {
                const std::size_t close = body.find(u'}', i + 2);
                // One to eight digits are accepted between the braces, which leaves room for
                // leading zeros; the range test below then refuses values beyond Unicode's last
                // code point.
                if (close == std::u16string_view::npos || close == i + 2 || close - (i + 2) > 8) return false;
                const long v = readHex(body, i + 2, close - (i + 2));
                if (v < 0 || v > 0x10FFFF) return false;
                appendCodePoint(value, static_cast<unsigned long>(v));
                i = close;
            } else {
                const long v = readHex(body, i + 1, 4);
                if (v < 0) return false;
                value += char16_t(v);
                i += 4;
            }
            break;
        }
        default:
            if (e >= u'0' && e <= u'7') {
                // \0 and the older octal escapes: up to three digits, at most \377.
                unsigned v = e - u'0';
                // A first digit up to 3 may take two more, a higher one only one, which keeps the
                // value within 255. "\101" gives 65, "A", while "\400" gives 32, a space, followed
                // by a plain "0".
                const std::size_t most = e <= u'3' ? 2 : 1;
                for (std::size_t k = 0; k < most && i + 1 < body.size(); ++k) {
                    const char16_t d = body[i + 1];
                    if (d < u'0' || d > u'7') break;
                    v = v * 8 + (d - u'0');
                    ++i;
                }
                value += char16_t(v);
            } else {
                value += e;  // \' \" \\ \/ and any other character stand for themselves
            }
            break;
        }
    }
    return true;
}
