/*
 * Looks up one property in inline style text in a single scan, declaration by declaration, keeping
 * no state between calls. A later match overwrites an earlier one, and the comparing function
 * builds on the same lookup.
 */
#include "platform/dom/InlineStyle.h"

#include "platform/dom/MarkupChars.h"

namespace {
using zynmarkup::isBlank;
using zynmarkup::lowerAscii;
using zynmarkup::equalsNoCase;

std::u16string_view trim(std::u16string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

}  // namespace

std::u16string zynStyleValue(std::u16string_view style, std::u16string_view property) {
    std::u16string found;
    size_t i = 0;
    while (i < style.size()) {
        // One declaration up to ';' (comments and quotes kept simple: skipped as text).
        size_t end = i;
        char16_t quote = 0;
        while (end < style.size()) {
            char16_t c = style[end];
            if (quote) {
                if (c == quote) quote = 0;
            } else if (c == u'"' || c == u'\'') {
                quote = c;
            } else if (c == u';') {
                break;
            } else if (c == u'/' && end + 1 < style.size() && style[end + 1] == u'*') {
                size_t close = style.find(u"*/", end + 2);
                end = close == std::u16string_view::npos ? style.size() : close + 1;
            }
            ++end;
        }
        std::u16string_view decl = style.substr(i, end - i);
        size_t colon = decl.find(u':');
        // Only the first colon splits, so "background: url(a:b)" gives "url(a:b)".
        if (colon != std::u16string_view::npos && equalsNoCase(trim(decl.substr(0, colon)), property)) {
            std::u16string_view value = trim(decl.substr(colon + 1));
            size_t bang = value.find(u'!');
            if (bang != std::u16string_view::npos) value = trim(value.substr(0, bang));
            found = std::u16string(value);
        }
        i = end + 1;
    }
    return found;
}

bool zynStyleValueIs(std::u16string_view style, std::u16string_view property, std::u16string_view value) {
    // Without this, an empty style would match an empty value.
    if (style.empty()) return false;
    return equalsNoCase(zynStyleValue(style, property), value);
}
