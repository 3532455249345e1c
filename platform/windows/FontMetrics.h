// Fixed, documented text metrics: text is measured the same on every machine, so layouts
// and tests never depend on installed fonts. For a LOGFONT:
// - character height C: -lfHeight when negative; lfHeight - lfHeight / 9 when positive (the
//   cell less its internal leading); 12 when 0.
// - internal leading C / 8 (positive heights: lfHeight / 9); tmHeight = C + leading, so a
//   positive lfHeight is the cell height exactly; tmDescent = tmHeight / 5, tmAscent the rest.
// - average width: lfWidth when positive, else (C + 1) / 2; a character of East Asian width
//   wide or full-width advances twice that, any other character once; a surrogate pair is
//   one character; a zero-width joiner, combining mark or line break advances 0.
// - weights of FW_SEMIBOLD (600) and more add 1 to every advance and set tmOverhang to 1;
//   italics add C / 4 to tmOverhang. tmMaxCharWidth is twice the average plus the bold pixel.
// A string's extent is the sum of its advances by tmHeight.
#pragma once

#include "platform/windows/GdiObjects.h"

#include <string_view>

namespace ZynGdi {

TEXTMETRIC textMetrics(const LOGFONT& font);
int charAdvance(const LOGFONT& font, char32_t ch);
// Width of text in pixels (the sum of its advances).
int textWidth(const LOGFONT& font, std::u16string_view text);
// The advance of each UTF-16 unit (the second unit of a pair advances 0).
std::vector<int> unitAdvances(const LOGFONT& font, std::u16string_view text);

}  // namespace ZynGdi
