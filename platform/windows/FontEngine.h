// The fonts text is drawn and measured with: a LOGFONT's face found through fontconfig,
// its text shaped by HarfBuzz and its glyphs rasterised, anti-aliased, by FreeType at
// 96 dpi (a LOGFONT's height is in pixels). So that a picture is the same on every machine
// set up by scripts/setup, the Japanese system faces the dialogs and pages ask for, and any
// face that is not installed, are drawn with IPA P Gothic (fonts-ipafont-gothic); fixed-pitch
// requests with IPA Gothic. Characters a face lacks come from whichever installed face has
// them. Internal to the text code (FontMetrics.cpp, CDCText.cpp).
#pragma once

#include "platform/windows/GdiObjects.h"

#include <functional>
#include <string_view>
#include <vector>

namespace ZynFonts {

// The family every unknown or Windows Japanese proportional face resolves to.
inline constexpr const char* kDefaultFamily = "IPAPGothic";
inline constexpr const char* kDefaultFixedFamily = "IPAGothic";

// False when no font file at all can be found (a machine without fonts): callers then use
// the fixed metrics of FontMetrics.h.
bool available(const LOGFONT& font);
// The family name the font draws with ("" when none is available).
std::string familyOf(const LOGFONT& font);
bool textMetrics(const LOGFONT& font, TEXTMETRIC& out);
// The advance of each UTF-16 unit in whole pixels: a cluster's advance goes to its first
// unit, the others of the cluster advance 0. Line breaks advance 0; a tab as a space.
bool unitAdvances(const LOGFONT& font, std::u16string_view text, std::vector<int>& out);

// Calls put(x, y, coverage 1..255) for each pixel a glyph covers, with the pen of unit i at
// x = starts[i] and the baseline at y = 0. Units with no advance of their own (the rest of
// a cluster) are drawn with their cluster.
void rasterise(const LOGFONT& font, std::u16string_view text, const std::vector<int>& starts,
               const std::function<void(int x, int y, int coverage)>& put);

// The underline's and the strike-out's offset below the baseline (negative: above) and
// thickness, in pixels.
struct Lines {
    int underlineOffset = 1;
    int underlineThickness = 1;
    int strikeOffset = -4;
    int strikeThickness = 1;
};
Lines lines(const LOGFONT& font);

}  // namespace ZynFonts
