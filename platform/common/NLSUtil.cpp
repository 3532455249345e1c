/*
 * Maps code pages to charset names and codes through one table, and back through a switch. The way
 * back is not an exact inverse, since several code pages share a charset code: 50221 gives 2, and
 * 2 gives 50220. An unlisted code page gives an empty name, the code 0 or an empty list.
 */
#include "platform/common/NLSUtil.h"

namespace {

struct CodePageEntry {
    UINT codePage;
    int charset;
    const char16_t* names[4];
};

// The first name of a row is the one CodepageToCharsetName() answers, so the order within a row
// matters; unused places are null.
const CodePageEntry kCodePages[] = {
    {932, 1, {u"Shift_JIS", u"x-sjis", u"Windows-31J", nullptr}},
    {50220, 2, {u"iso-2022-jp", nullptr, nullptr, nullptr}},
    {50221, 2, {u"iso-2022-jp", nullptr, nullptr, nullptr}},
    {50222, 2, {u"iso-2022-jp", nullptr, nullptr, nullptr}},
    {51932, 3, {u"EUC-JP", u"x-euc-jp", nullptr, nullptr}},
    {20932, 3, {u"EUC-JP", u"x-euc-jp", nullptr, nullptr}},
    {65001, 4, {u"UTF-8", nullptr, nullptr, nullptr}},
    {54936, 5, {u"GB18030", nullptr, nullptr, nullptr}},
    {936, 5, {u"GB2312", u"GBK", u"GB18030", nullptr}},
    {1200, 8, {u"UTF-16LE", u"UTF-16", nullptr, nullptr}},
    {1201, 9, {u"UTF-16BE", nullptr, nullptr, nullptr}},
    {1252, 0, {u"windows-1252", u"ISO-8859-1", nullptr, nullptr}},
    {28591, 0, {u"ISO-8859-1", nullptr, nullptr, nullptr}},
    {20127, 0, {u"US-ASCII", nullptr, nullptr, nullptr}},
    {949, 0, {u"EUC-KR", u"ks_c_5601-1987", nullptr, nullptr}},
    {950, 0, {u"Big5", nullptr, nullptr, nullptr}},
};

const CodePageEntry* find(UINT codePage) {
    for (const auto& e : kCodePages)
        if (e.codePage == codePage) return &e;
    return nullptr;
}

}  // namespace

CString ZynNLSUtil::CodepageToCharsetName(UINT codePage) {
    const CodePageEntry* e = find(codePage);
    return e ? CString(e->names[0]) : CString();
}

int ZynNLSUtil::CodepageToCharset(UINT codePage) {
    const CodePageEntry* e = find(codePage);
    // 0 also comes from listed rows such as 1252, so it does not mean that the code page is
    // unknown.
    return e ? e->charset : 0;
}

UINT ZynNLSUtil::CharsetToCodepage(int charset) {
    switch (charset) {
        case 1: return 932;
        case 2: return 50220;
        case 3: return 51932;
        case 4: return 65001;
        case 5: return 54936;
        case 8: return 1200;
        case 9: return 1201;
        default: return 0;
    }
}

void ZynNLSUtil::GetAlternateCharsets(std::vector<const char16_t*>& names, UINT codePage) {
    // Cleared first, so an unknown code page leaves no names from an earlier call.
    names.clear();
    const CodePageEntry* e = find(codePage);
    if (!e) return;
    for (const char16_t* n : e->names)
        if (n) names.push_back(n);
}
