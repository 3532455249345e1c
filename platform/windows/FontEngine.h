// The fonts text is drawn and measured with: a LOGFONT's face found through fontconfig,
// its text shaped by HarfBuzz and its glyphs rasterised, anti-aliased, by FreeType at
// 96 dpi (a LOGFONT's height is in pixels). So that a picture is the same on every machine
// set up by scripts/setup, the Japanese system faces the dialogs and pages ask for, and any
// face that is not installed, are drawn with IPA P Gothic (fonts-ipafont-gothic); fixed-pitch
// requests with IPA Gothic. Characters a face lacks come from whichever installed face has
// them. Internal to the text code (FontMetrics.cpp, CDCText.cpp) and the face list of the font
// dialogs. The font libraries are reached through the font module (FontModule.h), loaded the
// first time a font is asked for; without it, every call here fails as on a machine without
// fonts, said once on stderr. The text of a SYMBOL_CHARSET font is taken in the Symbol
// face's encoding and drawn as the Unicode characters it stands for (SymbolCharset.h).
#pragma once

#include "platform/windows/FontModule.h"
#include "platform/windows/GdiObjects.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ZynFonts {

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

// The underline's and the strike-out's lines (FontModule.h).
Lines lines(const LOGFONT& font);

// The family name of every installed font (its first, where it has names in several
// languages), unsorted (empty when there are none).
std::vector<std::string> installedFamilies();

// Why the font module could not be loaded; empty while it is, or before it was asked for.
std::string moduleProblem();
// Tests only: from now on the module is looked for at path alone (empty: the usual places).
void setModuleForTesting(const std::string& path);

}  // namespace ZynFonts
