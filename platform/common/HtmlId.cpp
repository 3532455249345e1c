/*
 * Checks names against two separate rules: ids strictly, with the failures gathered as bits, and
 * class names loosely, with one rating as the answer. Neither calls the other.
 */
#include "platform/common/HtmlId.h"

namespace {

bool isLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

}  // namespace

bool zynIsValidID(const CString& id, int /*options*/, int& errors) {
    errors = 0;
    const std::u16string& s = id.str();
    if (s.empty()) {
        errors = ZYN_ID_EMPTY;
        return false;
    }
    // The scan goes on after a bad first character, so both bits can be set: "1 a" gives 0x2 | 0x4
    // = 6.
    if (!isLetter(s[0])) errors |= ZYN_ID_FIRST_CHAR;
    for (size_t i = 1; i < s.size(); ++i) {
        char16_t c = s[i];
        if (!isLetter(c) && !(c >= u'0' && c <= u'9') && c != u'-' && c != u'_' && c != u':' && c != u'.') {
            errors |= ZYN_ID_OTHER_CHAR;
            break;
        }
    }
    return errors == 0;
}

int zynIsValidClass(CString& name) {
    name.Trim();
    std::u16string body = name.str();
    // Only the copy loses its selector mark, and only one: "..a" leaves ".a", which the
    // punctuation test refuses.
    if (!body.empty() && (body[0] == u'.' || body[0] == u'#')) body.erase(0, 1);
    if (body.empty()) return ZYN_CLASS_INVALID;
    static const std::u16string punctuation = u"!\"#$%&'()*+,./:;<=>?@[\\]^`{|}~";
    for (char16_t c : body) {
        if (c <= 0x20 || c == 0x7f || c == 0x3000 || punctuation.find(c) != std::u16string::npos)
            return ZYN_CLASS_INVALID;
    }
    auto digit = [](char16_t c) { return c >= u'0' && c <= u'9'; };
    // A lone "-" is rated valid here.
    if (digit(body[0]) || (body[0] == u'-' && body.size() > 1 && digit(body[1]))) return ZYN_CLASS_ESCAPED;
    return ZYN_CLASS_VALID;
}
