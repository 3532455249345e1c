/*
 * Classifies half-width characters by code range and folds between widths by handing the text to
 * ICU. The four folding functions differ only in the transliterator id, where a leading set in
 * brackets limits which characters are touched. Folding reports no failure: when ICU is absent or
 * refuses, the caller gets its text back unchanged.
 */
#include "platform/common/Kanji.h"

#include "platform/common/IcuI18n.h"

#include <string>

namespace {

// The text through ICU's transliterator of the id; the text as it was when ICU cannot make
// the transliterator.
CString transliterate(const CString& text, const char* id) {
    if (text.IsEmpty()) return text;
    const ZynIcuI18n* icu = zynIcuI18n();
    if (!icu) return text;
    const std::u16string name(id, id + std::char_traits<char>::length(id));
    UErrorCode status = U_ZERO_ERROR;
    UParseError parseError{};
    UTransliterator* t = icu->transliteratorOpen(name.data(), int32_t(name.size()), UTRANS_FORWARD,
                                                 nullptr, -1, &parseError, &status);
    if (U_FAILURE(status) || !t) {
        if (t) icu->transliteratorClose(t);
        return text;
    }
    // Each character becomes at most two (a voiced katakana its kana and the mark); a longer
    // result is made again in a buffer of the length ICU reports.
    const int32_t length = text.GetLength();
    std::u16string buffer;
    int32_t capacity = length * 2 + 16;
    int32_t resultLength = 0;
    for (int round = 0; round < 2; ++round) {
        // ICU rewrites the buffer in place, so each round starts from the original text again. For
        // 5 characters the first capacity is 26; only an overflow leads to the second round, with
        // the length ICU reported.
        buffer.assign(text.GetString(), std::size_t(length));
        buffer.resize(std::size_t(capacity));
        status = U_ZERO_ERROR;
        resultLength = length;
        int32_t limit = length;
        icu->transliterate(t, buffer.data(), &resultLength, capacity, 0, &limit, &status);
        if (status != U_BUFFER_OVERFLOW_ERROR) break;
        capacity = resultLength;
    }
    icu->transliteratorClose(t);
    // An unterminated result that exactly fills the buffer is only a warning to ICU, not a
    // failure, and is kept.
    if (U_FAILURE(status)) return text;
    return CString(buffer.data(), resultLength);
}

}  // namespace

int Kanji::hankakuKind(char16_t ch) {
    if ((ch >= u'0' && ch <= u'9') || (ch >= u'A' && ch <= u'Z') || (ch >= u'a' && ch <= u'z'))
        return HANKAKU_ALNUM;
    if (ch == u' ') return HANKAKU_SPACE;
    // Letters and digits lie in this range too, so their test has to come first.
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
        // The run may mix the wanted kinds: in "AB c" letters and spaces together give 4, letters
        // alone 2. The NUL ends it.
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
