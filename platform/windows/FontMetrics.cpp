/*
 * Measures text for a LOGFONT in two tiers. textMetrics and unitAdvances ask the font engine first
 * and, when it returns false, fall back to arithmetic on the LOGFONT's own fields. charAdvance and
 * textWidth both add up what unitAdvances returns, so a single character and a whole string are
 * measured by the same route, fallback included.
 */
#include "platform/windows/FontMetrics.h"

#include "platform/windows/FontEngine.h"

#include <unicode/uchar.h>

namespace {

int charHeight(const LOGFONT& f) {
    // INT32_MIN has no positive counterpart in 32 bits, so negating it would overflow; it gets the
    // default 12.
    if (f.lfHeight < 0) return f.lfHeight == INT32_MIN ? 12 : -f.lfHeight;
    // A cell of 18 gives 18 - 2 = 16, and internalLeading returns the same 2, so the two add up to
    // 18 again.
    if (f.lfHeight > 0) return f.lfHeight - f.lfHeight / 9;
    return 12;
}

int internalLeading(const LOGFONT& f) { return f.lfHeight > 0 ? f.lfHeight / 9 : charHeight(f) / 8; }

int averageWidth(const LOGFONT& f) { return f.lfWidth > 0 ? f.lfWidth : (charHeight(f) + 1) / 2; }

bool isBold(const LOGFONT& f) { return f.lfWeight >= FW_SEMIBOLD; }

}  // namespace

namespace ZynGdi {

TEXTMETRIC textMetrics(const LOGFONT& f) {
    TEXTMETRIC tm;
    if (ZynFonts::textMetrics(f, tm)) return tm;
    return fixedTextMetrics(f);
}

TEXTMETRIC fixedTextMetrics(const LOGFONT& f) {
    TEXTMETRIC tm;
    int c = charHeight(f);
    tm.tmInternalLeading = internalLeading(f);
    tm.tmHeight = c + tm.tmInternalLeading;
    tm.tmDescent = tm.tmHeight / 5;
    // Taken as the remainder so that ascent and descent add up to tmHeight despite the rounding:
    // lfHeight -12 gives height 13, descent 2, ascent 11.
    tm.tmAscent = tm.tmHeight - tm.tmDescent;
    tm.tmExternalLeading = 0;
    tm.tmAveCharWidth = averageWidth(f);
    tm.tmMaxCharWidth = 2 * tm.tmAveCharWidth + (isBold(f) ? 1 : 0);
    tm.tmWeight = f.lfWeight == FW_DONTCARE ? FW_NORMAL : f.lfWeight;
    tm.tmOverhang = (isBold(f) ? 1 : 0) + (f.lfItalic ? c / 4 : 0);
    tm.tmItalic = f.lfItalic;
    tm.tmUnderlined = f.lfUnderline;
    tm.tmStruckOut = f.lfStrikeOut;
    // The platform's flag is set for variable pitch.
    tm.tmPitchAndFamily = static_cast<BYTE>(((f.lfPitchAndFamily & 3) == FIXED_PITCH ? 0 : TMPF_FIXED_PITCH) | TMPF_TRUETYPE);
    tm.tmCharSet = f.lfCharSet;
    return tm;
}

int charAdvance(const LOGFONT& f, char32_t ch) {
    std::u16string one;
    // Beyond the first plane a character needs a surrogate pair: U+1F600 becomes D83D DE00.
    if (ch >= 0x10000) {
        one += static_cast<char16_t>(0xD800 + ((ch - 0x10000) >> 10));
        one += static_cast<char16_t>(0xDC00 + ((ch - 0x10000) & 0x3FF));
    } else {
        one += static_cast<char16_t>(ch);
    }
    int w = 0;
    // A pair's advance sits on its first unit with 0 on the second, so the sum fits one unit or
    // two.
    for (int a : unitAdvances(f, one)) w += a;
    return w;
}

namespace {

int fixedCharAdvance(const LOGFONT& f, char32_t ch) {
    auto cp = static_cast<UChar32>(ch);
    if (ch == 0x200D || ch == 0x200B || ch == u'\n' || ch == u'\r') return 0;
    int8_t type = u_charType(cp);
    if (type == U_NON_SPACING_MARK || type == U_ENCLOSING_MARK) return 0;
    int avg = averageWidth(f);
    int w = u_getIntPropertyValue(cp, UCHAR_EAST_ASIAN_WIDTH);
    int advance = (w == U_EA_WIDE || w == U_EA_FULLWIDTH) ? 2 * avg : avg;
    return advance + (isBold(f) ? 1 : 0);
}

}  // namespace

std::vector<int> unitAdvances(const LOGFONT& f, std::u16string_view text) {
    std::vector<int> out;
    if (ZynFonts::unitAdvances(f, text, out)) return out;
    return fixedUnitAdvances(f, text);
}

std::vector<int> fixedUnitAdvances(const LOGFONT& f, std::u16string_view text) {
    std::vector<int> out(text.size(), 0);
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t ch = text[i];
        // An unpaired surrogate fails this test and is measured below as a character by itself.
        if (ch >= 0xD800 && ch <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            ch = 0x10000 + ((ch - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            out[i] = fixedCharAdvance(f, ch);
            ++i;
            continue;
        }
        out[i] = fixedCharAdvance(f, ch);
    }
    return out;
}

int textWidth(const LOGFONT& f, std::u16string_view text) {
    int w = 0;
    for (int a : unitAdvances(f, text)) w += a;
    return w;
}

}  // namespace ZynGdi
