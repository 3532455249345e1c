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
