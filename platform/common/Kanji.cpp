#include "platform/common/Kanji.h"

#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <memory>

namespace {

CString transliterate(const CString& text, const char* id) {
    if (text.IsEmpty()) return text;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Transliterator> t(icu::Transliterator::createInstance(
        icu::UnicodeString(id, -1, US_INV), UTRANS_FORWARD, status));
    if (U_FAILURE(status) || !t) return text;
    icu::UnicodeString s(reinterpret_cast<const UChar*>(text.GetString()), text.GetLength());
    t->transliterate(s);
    return CString(reinterpret_cast<const char16_t*>(s.getBuffer()), s.length());
}

}  // namespace

int Kanji::hankakuKind(char16_t ch) {
    if ((ch >= u'0' && ch <= u'9') || (ch >= u'A' && ch <= u'Z') || (ch >= u'a' && ch <= u'z'))
        return HANKAKU_ALNUM;
    if (ch == u' ') return HANKAKU_SPACE;
    if (ch > 0x20 && ch < 0x7F) return HANKAKU_SYMBOL;
    if (isHankakuKatakana(ch)) return HANKAKU_KATAKANA;
    if (ch >= 0xFFE8 && ch <= 0xFFEE) return HANKAKU_OTHER;
    return 0;
}

int Kanji::find_hankaku_in_pcdata(const char16_t* text, int kinds, int* runLength, bool wholeRun) {
    if (runLength) *runLength = 0;
    if (!text || kinds == 0) return -1;
    for (int i = 0; text[i]; ++i) {
        if (!(hankakuKind(text[i]) & kinds)) continue;
        int n = 1;
        if (wholeRun)
            while (text[i + n] && (hankakuKind(text[i + n]) & kinds)) ++n;
        if (runLength) *runLength = n;
        return i;
    }
    return -1;
}

CString Kanji::toZenkakuKatakana(const CString& text) {
    return transliterate(text, "[\\uFF61-\\uFF9F] Halfwidth-Fullwidth");
}

CString Kanji::toZenkaku(const CString& text) { return transliterate(text, "Halfwidth-Fullwidth"); }

CString Kanji::toHankaku(const CString& text) { return transliterate(text, "Fullwidth-Halfwidth"); }

CString Kanji::toHankakuAlnum(const CString& text) {
    return transliterate(text, "[\\uFF01-\\uFF5E\\u3000] Fullwidth-Halfwidth");
}
