// The boundary between the text code and the module that finds faces through fontconfig,
// shapes text with HarfBuzz and rasterises glyphs with FreeType (fonts/FreeTypeFonts.cpp,
// built as its own shared module and loaded by FontEngine.cpp the first time text is measured
// or drawn with a font). A program that never measures text never maps the font libraries
// and the many they link. A font crosses the boundary as a FontQuery, the LOGFONT already
// read by the text code (its face name mapped to the family to ask for); nothing thrown
// crosses it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ZynFonts {

// The interface's number, made by the build from this file's text (cmake/ZynModule.cmake)
// and given to the loader and to the module alike: any change here changes it, so a module
// built against another version of this file is refused after loading. Only the loader's
// and the module's sources are given it; either fails to compile without it.
#ifdef ZYN_FONT_ENGINE_INTERFACE
inline constexpr int kFontEngineInterface = ZYN_FONT_ENGINE_INTERFACE;
#endif

// The family every unknown or Windows Japanese proportional face resolves to, and the one of
// fixed-pitch requests.
inline constexpr const char* kDefaultFamily = "IPAPGothic";
inline constexpr const char* kDefaultFixedFamily = "IPAGothic";

// A font is drawn with the first of: its family, its pinned face, kDefaultFamily, whichever
// face fontconfig likes best.
struct FontQuery {
    std::string family;  // UTF-8: the family asked for first
    std::string pinned;  // kDefaultFixedFamily for fixed-pitch requests, else kDefaultFamily
    bool bold = false;
    bool italic = false;
    int height = 0;  // lfHeight: negative the em, positive the cell, 0 the default 12 pixels
    int width = 0;   // lfWidth: the average advance, 0 for the face's own
};

// A sized face's metrics in whole pixels, synthetic bold and italic included.
struct FaceMetrics {
    int ascent = 0;
    int descent = 0;
    int em = 0;
    int averageWidth = 0;
    int maxWidth = 0;
    int overhang = 0;
    bool fixedPitch = false;
};

// The underline's and the strike-out's offset below the baseline (negative: above) and
// thickness, in pixels.
struct Lines {
    int underlineOffset = 1;
    int underlineThickness = 1;
    int strikeOffset = -4;
    int strikeThickness = 1;
};

// What the module asks of the library: whether two family names are one (UTF-8; only the
// ASCII letters fold).
struct FontEngineHost {
    bool (*sameFamily)(std::string_view a, std::string_view b);
};

using GlyphPut = void (*)(void* context, int x, int y, int coverage);

class FontEngine {
public:
    // False when no font file at all can be found for the query.
    virtual bool available(const FontQuery& font) noexcept = 0;
    virtual bool familyOf(const FontQuery& font, std::string& family) noexcept = 0;
    virtual bool metrics(const FontQuery& font, FaceMetrics& out) noexcept = 0;
    // The advance of each UTF-16 unit in whole pixels (FontEngine.h's unitAdvances).
    virtual bool unitAdvances(const FontQuery& font, std::u16string_view text, std::vector<int>& out) noexcept = 0;
    // put(context, x, y, coverage) for each pixel a glyph covers (FontEngine.h's rasterise).
    virtual void rasterise(const FontQuery& font, std::u16string_view text, const std::vector<int>& starts,
                           GlyphPut put, void* context) noexcept = 0;
    virtual bool lines(const FontQuery& font, Lines& out) noexcept = 0;
    // The family name of every installed font (its first, where it has names in several
    // languages), unsorted, repeats included.
    virtual bool installedFamilies(std::vector<std::string>& out) noexcept = 0;

protected:
    // The module owns its engine for the life of the process.
    ~FontEngine() = default;
};

// The one symbol the module exports: its engine when `wanted` is the interface number it was
// built for (null otherwise, and nothing started); `offered` receives its own number.
using FontEngineFactory = FontEngine* (*)(int wanted, int* offered, const FontEngineHost* host);
inline constexpr const char* kFontEngineFactoryName = "zyn_windows_font_engine";

}  // namespace ZynFonts
