/*
 * Fills numbered message patterns in one left-to-right scan; the one- and two-insert forms put
 * their arguments in an array and call the general one.
 */
#include "platform/windows/FormatStrings.h"

void AfxFormatStrings(CString& out, const char16_t* pattern, const char16_t* const* inserts, int count) {
    std::u16string result;
    for (const char16_t* p = pattern ? pattern : u""; *p; ++p) {
        // With a count of 2, "%3" fails here and is copied like ordinary text.
        if (p[0] == u'%' && p[1] >= u'1' && p[1] <= u'9' && p[1] - u'0' <= count) {
            const char16_t* insert = inserts[p[1] - u'1'];
            // A null insert removes its marker and adds nothing.
            if (insert) result += insert;
            ++p;
            continue;
        }
        result += *p;
    }
    out = CString(result);
}

void AfxFormatString1(CString& out, const char16_t* pattern, const char16_t* insert1) {
    const char16_t* inserts[] = {insert1};
    AfxFormatStrings(out, pattern, inserts, 1);
}

void AfxFormatString2(CString& out, const char16_t* pattern, const char16_t* insert1, const char16_t* insert2) {
    const char16_t* inserts[] = {insert1, insert2};
    AfxFormatStrings(out, pattern, inserts, 2);
}
