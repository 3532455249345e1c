// Text metrics of a LOGFONT, from the font that draws it (FontEngine.h): the face's ascent
// and descent (its Windows metrics when it has them), its average and widest advance, and
// each character's advance as HarfBuzz shapes it, in whole pixels. A string's extent is the
// sum of its advances by tmHeight, so a measured extent is the width of the drawn text.
// Where no font file can be found at all, fixed metrics stand in:
// - character height C: -lfHeight when negative; lfHeight - lfHeight / 9 when positive (the
//   cell less its internal leading); 12 when 0.
// - internal leading C / 8 (positive heights: lfHeight / 9); tmHeight = C + leading, so a
//   positive lfHeight is the cell height exactly; tmDescent = tmHeight / 5, tmAscent the rest.
// - average width: lfWidth when positive, else (C + 1) / 2; a character of East Asian width
//   wide or full-width advances twice that, any other character once; a surrogate pair is
//   one character; a zero-width joiner, combining mark or line break advances 0.
// - weights of FW_SEMIBOLD (600) and more add 1 to every advance and set tmOverhang to 1;
//   italics add C / 4 to tmOverhang. tmMaxCharWidth is twice the average plus the bold pixel.
// Synthetic bold (a face without a bold style) also adds 1 to every advance with the font.
#pragma once

#include "platform/windows/GdiObjects.h"

#include <string_view>

namespace ZynGdi {

TEXTMETRIC textMetrics(const LOGFONT& font);
int charAdvance(const LOGFONT& font, char32_t ch);
// The fixed metrics alone (what stands in when no font file is found).
TEXTMETRIC fixedTextMetrics(const LOGFONT& font);
std::vector<int> fixedUnitAdvances(const LOGFONT& font, std::u16string_view text);
// Width of text in pixels (the sum of its advances).
int textWidth(const LOGFONT& font, std::u16string_view text);
// The advance of each UTF-16 unit (the second unit of a pair advances 0).
std::vector<int> unitAdvances(const LOGFONT& font, std::u16string_view text);

}  // namespace ZynGdi
