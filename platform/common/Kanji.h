// Japanese text helpers: finding runs of half-width ("hankaku") characters and folding
// between half-width and full-width ("zenkaku") forms through ICU.
#pragma once

#include "platform/windows/CString.h"

class Kanji {
public:
    // Classes of half-width characters that find_hankaku_in_pcdata looks for (bits).
    enum HankakuKind {
        HANKAKU_ALNUM = 0x1,     // ASCII letters and digits
        HANKAKU_SYMBOL = 0x2,    // ASCII punctuation and symbols
        HANKAKU_SPACE = 0x4,     // the ASCII space
        HANKAKU_KATAKANA = 0x8,  // U+FF61-U+FF9F: katakana, its sound marks and punctuation
        HANKAKU_OTHER = 0x10,    // the other half-width forms, U+FFE8-U+FFEE
    };

    // Finds the next run of characters of the kinds in text (NUL-terminated). Answers the
    // offset of the run's first character from text, or -1 when there is none (also for a
    // null text or no kinds). *runLength (when not null) gets the run's length when
    // wholeRun is set, else 1.
    static int find_hankaku_in_pcdata(const char16_t* text, int kinds, int* runLength,
                                      bool wholeRun);
    // The kinds (bits above) a character belongs to; 0 for full-width and other text.
    static int hankakuKind(char16_t ch);

    static bool isHankakuKatakana(char16_t ch) { return ch >= 0xFF61 && ch <= 0xFF9F; }
    static bool isZenkakuKatakana(char16_t ch) { return ch >= 0x30A1 && ch <= 0x30FA; }
    static bool isHiragana(char16_t ch) { return ch >= 0x3041 && ch <= 0x3096; }
    static bool isKanji(char16_t ch) { return (ch >= 0x4E00 && ch <= 0x9FFF) || (ch >= 0x3400 && ch <= 0x4DBF); }

    // Half-width katakana made full-width, a following sound mark joined to its kana
    // ("ｶﾞ" gives "ガ"); the rest unchanged.
    static CString toZenkakuKatakana(const CString& text);
    // Every half-width form (ASCII, space, katakana) made full-width.
    static CString toZenkaku(const CString& text);
    // Every full-width form made half-width ("ガ" gives "ｶﾞ", "Ａ" gives "A").
    static CString toHankaku(const CString& text);
    // Only full-width ASCII letters, digits, symbols and the ideographic space made
    // half-width.
    static CString toHankakuAlnum(const CString& text);
};
