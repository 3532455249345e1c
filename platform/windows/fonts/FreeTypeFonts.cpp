// The font module: FontModule.h's engine over fontconfig (faces), HarfBuzz (shaping) and
// FreeType (metrics and glyphs, anti-aliased, at 96 dpi).
#include "platform/windows/FontModule.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H
#include <hb-ft.h>
#include <hb.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>
#include <unordered_map>

namespace {

using namespace ZynFonts;

// Set by the entry point before it hands out the engine, and read by familyMatches. It is not
// owned here, so the host's table must outlive the use of the engine.
const FontEngineHost* gHost = nullptr;

// What matching found. The bold and italic flags repeat the request, and sizedFace compares them
// with the face's real style to decide what has to be imitated.
struct FaceFile {
    std::string file;
    int index = 0;
    std::string family;
    bool bold = false;    // asked for: drawn emboldened when the face itself is not bold
    bool italic = false;  // likewise slanted
};

// A pattern can carry several family names, so each is tried until fontconfig has no more. The
// names belong to the pattern and are not freed here.
bool familyMatches(FcPattern* match, const std::string& family) {
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i)
        if (gHost->sameFamily(reinterpret_cast<const char*>(name), family)) return true;
    return false;
}

// fontconfig's best face for a pattern; exact: only when its family is the one asked for.
bool matchFace(const std::string& family, bool bold, bool italic, FcCharSet* chars, bool exact, FaceFile& out) {
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return false;
    // An empty family is left out of the pattern, which leaves the choice to the other properties
    // and fontconfig's defaults.
    if (!family.empty()) FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // With a character to find, its coverage steers the match; without one, a face for Japanese is
    // preferred.
    if (chars) FcPatternAddCharSet(pattern, FC_CHARSET, chars);
    else FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
    // FcFontMatch expects both substitutions to have been made on the pattern first.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return false;
    bool ok = false;
    FcChar8* file = nullptr;
    // FcFontMatch gives the nearest face even when the family is not installed, so an exact search
    // has to compare the names itself.
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && (!exact || familyMatches(match, family))) {
        FcCharSet* has = nullptr;
        bool covers = true;
        // The nearest face may lack the character as well, so coverage is checked. A match that
        // states no character set is accepted.
        if (chars && FcPatternGetCharSet(match, FC_CHARSET, 0, &has) == FcResultMatch) covers = FcCharSetIsSubset(chars, has);
        if (covers) {
            ok = true;
            // The strings belong to match, so they are copied before it is destroyed below.
            out.file = reinterpret_cast<const char*>(file);
            int index = 0;
            FcPatternGetInteger(match, FC_INDEX, 0, &index);
            out.index = index;
            FcChar8* name = nullptr;
            if (FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch) out.family = reinterpret_cast<const char*>(name);
            out.bold = bold;
            out.italic = italic;
        }
    }
    FcPatternDestroy(match);
    return ok;
}

// One face at one pixel size, with its HarfBuzz font.
struct SizedFace {
    FT_Face face = nullptr;
    hb_font_t* hb = nullptr;
    bool synthBold = false;
    bool synthItalic = false;
    // Once hb exists it holds the only reference to the face, because sizedFace gives up its own;
    // releasing both would free the face twice. A face opened only for measuring has no hb and is
    // closed directly.
    ~SizedFace() {
        if (hb) hb_font_destroy(hb);
        else if (face) FT_Done_Face(face);
    }
};

struct PlacedGlyph {
    // Borrowed from the engine's sized_ map, whose entries stay until the engine is destroyed.
    SizedFace* face = nullptr;
    unsigned gid = 0;
    // Index of the UTF-16 unit in the text that the glyph belongs to.
    std::size_t cluster = 0;
    int x = 0;  // from the cluster's pen
    int y = 0;  // up from the baseline
};

// There is one advance per UTF-16 unit, not per glyph. The second half of a surrogate pair, and
// units merged into an earlier cluster, keep 0.
struct Shaped {
    std::vector<int> advances;
    std::vector<PlacedGlyph> glyphs;
};

// Coverage runs from 0 to 255, row by row with no padding. It is empty for a glyph without ink and
// for one that could not be rendered.
struct GlyphBitmap {
    int left = 0, top = 0, width = 0, rows = 0;
    std::vector<unsigned char> coverage;
};

// The resolved face of a query is the same for every size.
std::string faceKey(const FontQuery& f) {
    // The separator keeps the family "A" with the pinned "BC" apart from "AB" with "C".
    return f.family + '\x1F' + f.pinned + '|' + std::to_string(f.bold) + '|' + std::to_string(f.italic);
}

// Shaping results by font and text: measuring the same label again is common (word breaking
// measures every prefix).
std::u16string shapeKey(const FontQuery& f, std::u16string_view text) {
    std::u16string k;
    // Going through unsigned char keeps UTF-8 bytes in 0x80 to 0xFF where char is signed.
    for (char c : faceKey(f)) k += static_cast<char16_t>(static_cast<unsigned char>(c));
    auto num = [&](long v) {
        k += u'|';
        for (char c : std::to_string(v)) k += static_cast<char16_t>(c);
    };
    num(f.height);
    num(f.width);
    // The text goes last, after its own separator, so digits or bars in it are not read as part of
    // the size.
    k += u'\x1F';
    k += text;
    return k;
}

// Joins a surrogate pair: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600, with units 2. A lone
// surrogate is returned as it stands, with units 1. The index must be inside the text.
char32_t codePointAt(std::u16string_view t, std::size_t i, std::size_t& units) {
    char32_t c = t[i];
    units = 1;
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < t.size() && t[i + 1] >= 0xDC00 && t[i + 1] <= 0xDFFF) {
        c = 0x10000 + ((c - 0xD800) << 10) + (t[i + 1] - 0xDC00);
        units = 2;
    }
    return c;
}

bool isControl(char16_t c) { return c < 0x20 || c == 0x7F; }

// Font units to whole pixels, for a face whose size is already set. y_scale yields 64ths of a
// pixel, hence the division: at 20 pixels and 1000 units per em, 880 units are 17.6 pixels,
// rounded to 18.
int scaled(long units, FT_Face face) {
    FT_Fixed scale = face->size->metrics.y_scale;
    return static_cast<int>(std::lround(FT_MulFix(units, scale) / 64.0));
}

// The pixel size of the em: a negative height is the em, a positive one the cell (ascent
// and descent together), 0 the 12 pixels of the default.
int emPixels(FT_Face face, const FontQuery& f) {
    // INT32_MIN has no positive counterpart in an int, so it is caught before the negation.
    if (f.height < 0) return f.height == INT32_MIN ? 12 : std::min(-f.height, 4096);
    if (f.height == 0) return 12;
    // FreeType's descender is normally negative, so subtracting it adds the depth below the
    // baseline.
    int cell = face->ascender - face->descender;
    if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2)); os2 && os2->usWinAscent + os2->usWinDescent > 0)
        cell = os2->usWinAscent + os2->usWinDescent;
    if (cell <= 0) cell = face->units_per_EM;
    long height = std::min(f.height, 4096);
    // With 1000 units per em and a cell of 1200 units, a height of 24 gives an em of 20 pixels.
    return std::max(1, static_cast<int>(std::lround(static_cast<double>(height) * face->units_per_EM / cell)));
}

class FreeTypeFonts final : public FontEngine {
public:
    FreeTypeFonts() {
        // A failure is not reported here: with library_ null, resolve finds no face and the calls
        // answer accordingly.
        if (FT_Init_FreeType(&library_) != 0) library_ = nullptr;
    }
    // The engine is fontconfig's one user of its default configuration: that goes with it,
    // at the end of the program, with the caches fontconfig filled for it.
    ~FreeTypeFonts() {
        // The order matters: glyphs_ and shapes_ hold pointers into sized_, and the faces in
        // sized_ must be closed while the FreeType library still exists.
        glyphs_.clear();
        shapes_.clear();
        sized_.clear();
        if (library_) FT_Done_FreeType(library_);
        FcFini();
    }

    bool available(const FontQuery& font) noexcept override {
        return guarded(false, [&] {
            // Goes as far as opening and sizing the face, so a file fontconfig lists but FreeType
            // cannot open counts as not available.
            return sizedFaceFor(font) != nullptr;
        });
    }

    bool familyOf(const FontQuery& font, std::string& family) noexcept override {
        return guarded(false, [&] {
            // The name reported is that of the face found, which can be a substitute for the
            // family asked for.
            const FaceFile* f = resolve(font);
            family = f ? f->family : std::string();
            return f != nullptr;
        });
    }

    bool metrics(const FontQuery& font, FaceMetrics& m) noexcept override {
        return guarded(false, [&] {
            SizedFace* s = sizedFaceFor(font);
            if (!s || !s->hb) return false;
            FT_Face face = hb_ft_font_get_face(s->hb);
            int em = static_cast<int>(face->size->metrics.y_ppem);
            // Negated so that both are distances from the baseline, as the OS/2 values that may
            // replace them are.
            long ascender = face->ascender, descender = -face->descender;
            auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
            if (os2 && os2->usWinAscent + os2->usWinDescent > 0) {
                ascender = os2->usWinAscent;
                descender = os2->usWinDescent;
            }
            m = FaceMetrics();
            m.ascent = scaled(ascender, face);
            m.descent = scaled(descender, face);
            m.em = em;
            FT_Fixed xScale = face->size->metrics.x_scale;
            auto scaledX = [&](long units) { return static_cast<int>(std::lround(FT_MulFix(units, xScale) / 64.0)); };
            // Without an average in the font, half the em rounded up is taken: 8 for an em of 15.
            m.averageWidth = os2 && os2->xAvgCharWidth > 0 ? scaledX(os2->xAvgCharWidth) : (em + 1) / 2;
            m.maxWidth = scaledX(face->bbox.xMax - face->bbox.xMin);
            // Matches the extra pixel shapeText adds to each advancing glyph of an emboldened
            // face; change the two together.
            if (s->synthBold) {
                m.averageWidth += 1;
                m.maxWidth += 1;
                m.overhang += 1;
            }
            // Room for the slant leaning past the cell: 5 pixels for an em of 20.
            if (s->synthItalic) m.overhang += em / 4;
            m.fixedPitch = FT_IS_FIXED_WIDTH(face);
            return true;
        });
    }

    bool unitAdvances(const FontQuery& font, std::u16string_view text, std::vector<int>& out) noexcept override {
        return guarded(false, [&] {
            // Empty text must not reach shapeText, which uses text.size() - 1 as the last valid
            // cluster.
            if (text.empty()) {
                out.clear();
                return resolve(font) != nullptr;
            }
            const Shaped* s = shapeCached(font, text);
            if (!s) return false;
            // Copied, because a later call may empty the shape cache.
            out = s->advances;
            return true;
        });
    }

    void rasterise(const FontQuery& font, std::u16string_view text, const std::vector<int>& starts, GlyphPut put,
                   void* context) noexcept override {
        guarded(false, [&] {
            // Glyphs look up starts by cluster, so it needs an entry for each UTF-16 unit of the
            // text.
            if (text.empty() || starts.size() < text.size()) return false;
            const Shaped* s = shapeCached(font, text);
            if (!s) return false;
            for (const PlacedGlyph& g : s->glyphs) {
                // Valid only until the next glyphBitmap call, which may empty the glyph cache. The
                // shape s is unaffected, since nothing in this loop touches shapes_.
                const GlyphBitmap* b = glyphBitmap(g.face, g.gid);
                if (!b || b->coverage.empty()) continue;
                int ox = starts[g.cluster] + g.x + b->left;
                // Rows count downwards from the baseline while g.y and top count upwards, hence
                // the signs: a top of 14 with no offset puts the first row at -14.
                int oy = -g.y - b->top;
                // put runs with the engine's lock held, so it must not call back into the engine.
                // Pixels of zero coverage are not reported.
                for (int y = 0; y < b->rows; ++y)
                    for (int x = 0; x < b->width; ++x)
                        if (int c = b->coverage[static_cast<std::size_t>(y) * b->width + x]) put(context, ox + x, oy + y, c);
            }
            return true;
        });
    }

    bool lines(const FontQuery& font, Lines& l) noexcept override {
        return guarded(false, [&] {
            SizedFace* s = sizedFaceFor(font);
            if (!s || !s->hb) return false;
            FT_Face face = hb_ft_font_get_face(s->hb);
            int em = static_cast<int>(face->size->metrics.y_ppem);
            l = Lines();
            l.underlineThickness = std::max(1, scaled(face->underline_thickness, face));
            // FreeType gives a negative position for a line below the baseline, and here down is
            // positive: -100 of 1000 units at 20 pixels becomes 2. It is kept at 1 or more so the
            // line does not touch the baseline.
            l.underlineOffset = std::max(1, -scaled(face->underline_position, face));
            auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
            if (os2 && os2->yStrikeoutPosition > 0) {
                l.strikeOffset = -scaled(os2->yStrikeoutPosition, face);
                l.strikeThickness = std::max(1, scaled(os2->yStrikeoutSize, face));
            } else {
                // Without a strikeout position in the font the line goes three tenths of the em
                // above the baseline: -6 for an em of 20.
                l.strikeOffset = -std::max(1, em * 3 / 10);
                l.strikeThickness = l.underlineThickness;
            }
            return true;
        });
    }

    bool installedFamilies(std::vector<std::string>& names) noexcept override {
        return guarded(false, [&] {
            // A configuration loaded for this call alone and destroyed at its end, separate from
            // the default one that matchFace uses through null.
            FcConfig* config = FcInitLoadConfigAndFonts();
            if (!config) return false;
            FcPattern* pattern = FcPatternCreate();
            FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
            // Only the family is asked for, so FcFontList merges faces that agree in it instead of
            // listing each style.
            FcFontSet* fonts = pattern && objects ? FcFontList(config, pattern, objects) : nullptr;
            for (int i = 0; fonts && i < fonts->nfont; ++i) {
                FcChar8* family = nullptr;
                // A font may name its family in several languages (IPAGothic, IPAゴシック): it
                // is listed once, by its first name, the one its faces are drawn under.
                if (FcPatternGetString(fonts->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch)
                    names.push_back(reinterpret_cast<const char*>(family));
            }
            if (fonts) FcFontSetDestroy(fonts);
            if (objects) FcObjectSetDestroy(objects);
            if (pattern) FcPatternDestroy(pattern);
            FcConfigDestroy(config);
            return true;
        });
    }

private:
    // Every call holds the engine's lock, and answers `failed` should memory run out.
    template <typename Body>
    bool guarded(bool failed, Body body) noexcept {
        // The lock is taken inside the try because the public methods are noexcept, and an
        // exception leaving them would end the program. The mutex is not recursive, so a body may
        // use the private helpers but not another public method.
        try {
            std::lock_guard<std::mutex> hold(lock_);
            return body();
        } catch (...) {
            return failed;
        }
    }

    // Tries the family asked for, then the pinned one, then the default, each by exact name, and
    // at last whatever fontconfig offers. A failure is stored as null, so it is not searched for
    // again. The result stays valid as the map grows, since the map owns it by pointer.
    const FaceFile* resolve(const FontQuery& f) {
        std::string key = faceKey(f);
        if (auto it = resolved_.find(key); it != resolved_.end()) return it->second.get();
        auto face = std::make_unique<FaceFile>();
        if (!library_ || !(matchFace(f.family, f.bold, f.italic, nullptr, true, *face) ||
                           matchFace(f.pinned, f.bold, f.italic, nullptr, true, *face) ||
                           matchFace(kDefaultFamily, f.bold, f.italic, nullptr, true, *face) ||
                           matchFace(std::string(), f.bold, f.italic, nullptr, false, *face)))
            face.reset();
        return (resolved_[key] = std::move(face)).get();
    }

    // The face the query resolves to, at its size; null when none does.
    SizedFace* sizedFaceFor(const FontQuery& f) {
        const FaceFile* file = resolve(f);
        return file ? sizedFace(*file, f) : nullptr;
    }

    SizedFace* sizedFace(const FaceFile& file, const FontQuery& f) {
        // The em depends on the face for positive heights: measured on an unsized face first.
        int em = 12;
        if (f.height > 0) {
            // An em of -1 marks the unsized face and cannot clash with a real size, which is at
            // least 1. A file that fails to open stays stored with a null face and is not tried
            // again.
            auto key = std::make_tuple(file.file, file.index, -1, 0, false, false);
            auto it = sized_.find(key);
            if (it == sized_.end()) {
                auto s = std::make_unique<SizedFace>();
                if (FT_New_Face(library_, file.file.c_str(), file.index, &s->face) != 0) s->face = nullptr;
                it = sized_.emplace(key, std::move(s)).first;
            }
            FT_Face probe = it->second->face;
            if (!probe) return nullptr;
            em = emPixels(probe, f);
        } else {
            // Gives the same answers as emPixels for zero and negative heights without opening a
            // face; keep the two in step.
            em = f.height == 0 ? 12 : (f.height == INT32_MIN ? 12 : std::min(-f.height, 4096));
        }
        // Zero stands for the face's natural width.
        int width = f.width > 0 ? std::min(f.width, 4096) : 0;
        auto key = std::make_tuple(file.file, file.index, em, width, file.bold, file.italic);
        if (auto it = sized_.find(key); it != sized_.end()) return it->second.get();
        auto s = std::make_unique<SizedFace>();
        if (FT_New_Face(library_, file.file.c_str(), file.index, &s->face) != 0) {
            s->face = nullptr;
            // The failure is remembered, so later queries for this size return null at once.
            return (sized_[key] = nullptr).get();
        }
        // Imitated only when the file is not bold already; otherwise the glyphs would be thickened
        // twice.
        s->synthBold = file.bold && !(s->face->style_flags & FT_STYLE_FLAG_BOLD);
        s->synthItalic = file.italic && !(s->face->style_flags & FT_STYLE_FLAG_ITALIC);
        int xSize = em;
        if (width > 0) {
            // A given average width scales the glyphs across.
            auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(s->face, FT_SFNT_OS2));
            double avg = os2 && os2->xAvgCharWidth > 0 ? static_cast<double>(os2->xAvgCharWidth) * em / s->face->units_per_EM : em / 2.0;
            // With an em of 20 and a natural average of 10 pixels, a requested width of 15 gives a
            // horizontal size of 30.
            xSize = std::max(1, static_cast<int>(std::lround(em * width / avg)));
        }
        if (FT_Set_Pixel_Sizes(s->face, static_cast<FT_UInt>(xSize), static_cast<FT_UInt>(em)) != 0) {
            FT_Done_Face(s->face);
            s->face = nullptr;
            return (sized_[key] = nullptr).get();
        }
        s->hb = hb_ft_font_create_referenced(s->face);
        FT_Done_Face(s->face);  // the HarfBuzz font holds its own reference
        // The same flags as in glyphBitmap, so that the advances measured here belong to the
        // glyphs drawn there.
        hb_ft_font_set_load_flags(s->hb, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP);
        return (sized_[key] = std::move(s)).get();
    }

    const FaceFile* fallbackFor(char32_t ch, const FontQuery& f) {
        auto key = std::make_pair(ch, f.bold);
        if (auto it = fallbacks_.find(key); it != fallbacks_.end()) return it->second.get();
        FcCharSet* chars = FcCharSetCreate();
        auto face = std::make_unique<FaceFile>();
        if (!chars) return nullptr;
        FcCharSetAddChar(chars, static_cast<FcChar32>(ch));
        if (!matchFace(std::string(), f.bold, f.italic, chars, false, *face)) face.reset();
        FcCharSetDestroy(chars);
        // A null result is stored too, so a character that no face covers does not start a new
        // search each time.
        return (fallbacks_[key] = std::move(face)).get();
    }

    bool shapeText(const FontQuery& f, std::u16string_view text, Shaped& out) {
        const FaceFile* primaryFile = resolve(f);
        if (!primaryFile) return false;
        SizedFace* primary = sizedFace(*primaryFile, f);
        if (!primary || !primary->hb) return false;
        out.advances.assign(text.size(), 0);
        out.glyphs.clear();
        // What HarfBuzz sees: line breaks and other controls as spaces (they advance nothing
        // and draw nothing afterwards), tabs as spaces.
        std::u16string shaped(text);
        for (char16_t& c : shaped)
            if (isControl(c)) c = u' ';
        // Runs of one face: a character the face lacks takes a face that has it; marks stay
        // with their base.
        struct Run {
            std::size_t start, end;
            SizedFace* face;
        };
        std::vector<Run> runs;
        for (std::size_t i = 0; i < shaped.size();) {
            std::size_t units = 1;
            char32_t c = codePointAt(shaped, i, units);
            SizedFace* face = primary;
            int8_t type = u_charType(static_cast<UChar32>(c));
            // Variation selectors and the zero-width joiner are treated like marks: in a run of
            // their own, HarfBuzz could not combine them with the character before.
            bool mark = type == U_NON_SPACING_MARK || type == U_ENCLOSING_MARK || (c >= 0xFE00 && c <= 0xFE0F) || c == 0x200D;
            if (mark && !runs.empty()) {
                face = runs.back().face;
            } else if (FT_Get_Char_Index(hb_ft_font_get_face(primary->hb), c) == 0 && c > 0x20) {
                // If no other face has the character or can be opened, the primary face stays and
                // shows its glyph for missing characters.
                if (const FaceFile* other = fallbackFor(c, f))
                    if (SizedFace* s = sizedFace(*other, f); s && s->hb) face = s;
            }
            // Neighbouring characters of one face share a run, so kerning and ligatures work
            // across them.
            if (!runs.empty() && runs.back().face == face && runs.back().end == i) runs.back().end = i + units;
            else runs.push_back({i, i + units, face});
            i += units;
        }
        hb_buffer_t* buffer = hb_buffer_create();
        for (const Run& run : runs) {
            hb_buffer_clear_contents(buffer);
            // The whole text is passed with the run's range marked, so HarfBuzz sees the
            // neighbouring characters as context and cluster values index the whole text, not the
            // run.
            hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t*>(shaped.data()), static_cast<int>(shaped.size()),
                                static_cast<unsigned>(run.start), static_cast<int>(run.end - run.start));
            hb_buffer_guess_segment_properties(buffer);
            // Set after the guess, which would choose right to left for scripts such as Hebrew;
            // the advances are laid out from left to right.
            hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
            hb_shape(run.face->hb, buffer, nullptr, 0);
            unsigned count = 0;
            hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
            hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
            for (unsigned g = 0; g < count; ++g) {
                std::size_t cluster = std::min<std::size_t>(info[g].cluster, text.size() - 1);
                // Positions are in 64ths of a pixel, and adding 32 rounds to the nearest: 600
                // gives 632 >> 6 = 9.
                int advance = static_cast<int>((pos[g].x_advance + 32) >> 6);
                // Marks with no advance keep none, so they stay over their base.
                if (run.face->synthBold && advance > 0) advance += 1;
                // Asks the original text, since controls are already spaces in shaped. A tab keeps
                // the advance of a space.
                bool control = isControl(text[cluster]) && text[cluster] != u'\t';
                if (control) advance = 0;
                else
                    out.glyphs.push_back({run.face, info[g].codepoint, cluster, out.advances[cluster] + static_cast<int>((pos[g].x_offset + 32) >> 6),
                                          static_cast<int>((pos[g].y_offset + 32) >> 6)});
                // Added after the glyph is placed, so a second glyph of the same cluster starts
                // where the first ended: advances of 10 and 4 give x of 0 and 10 and a total of
                // 14.
                out.advances[cluster] += advance;
            }
        }
        hb_buffer_destroy(buffer);
        return true;
    }

    const Shaped* shapeCached(const FontQuery& f, std::u16string_view text) {
        std::u16string key = shapeKey(f, text);
        if (auto it = shapes_.find(key); it != shapes_.end()) return &it->second;
        Shaped s;
        if (!shapeText(f, text, s)) return nullptr;
        // A full cache is emptied at once, which ends the life of shapes returned earlier; use a
        // result before asking for the next.
        if (shapes_.size() >= kShapeLimit) shapes_.clear();
        return &shapes_.emplace(std::move(key), std::move(s)).first->second;
    }

    const GlyphBitmap* glyphBitmap(SizedFace* face, unsigned gid) {
        auto key = std::make_pair(face, gid);
        if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
        if (glyphs_.size() >= kGlyphLimit) glyphs_.clear();
        // The empty entry is stored first, so each early return below leaves an empty bitmap in
        // the cache and the glyph is not loaded again.
        GlyphBitmap& b = glyphs_[key];
        FT_Face ft = hb_ft_font_get_face(face->hb);
        if (FT_Load_Glyph(ft, gid, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0) return &b;
        // Slant and weight are applied to the loaded glyph, so they must come before the
        // rendering.
        if (face->synthItalic) FT_GlyphSlot_Oblique(ft->glyph);
        if (face->synthBold) FT_GlyphSlot_Embolden(ft->glyph);
        if (FT_Render_Glyph(ft->glyph, FT_RENDER_MODE_NORMAL) != 0) return &b;
        const FT_Bitmap& bm = ft->glyph->bitmap;
        if (bm.pixel_mode != FT_PIXEL_MODE_GRAY) return &b;
        b.left = ft->glyph->bitmap_left;
        b.top = ft->glyph->bitmap_top;
        b.width = static_cast<int>(bm.width);
        b.rows = static_cast<int>(bm.rows);
        b.coverage.resize(static_cast<std::size_t>(b.width) * b.rows);
        // The glyph slot is reused by the next load, so the pixels are copied. Its rows lie pitch
        // bytes apart, which can be more than the width, and the copy drops that padding.
        for (int y = 0; y < b.rows; ++y)
            for (int x = 0; x < b.width; ++x)
                b.coverage[static_cast<std::size_t>(y) * b.width + x] = bm.buffer[y * bm.pitch + x];
        return &b;
    }

    // Both limits count entries, not bytes.
    static constexpr std::size_t kShapeLimit = 4096;
    static constexpr std::size_t kGlyphLimit = 8192;

    // Guards all the maps below and the FreeType faces in them, whose size and glyph slot are
    // shared state.
    std::mutex lock_;
    FT_Library library_ = nullptr;
    std::map<std::string, std::unique_ptr<FaceFile>> resolved_;  // by faceKey; null: none
    // Keyed by file, face index, em, width, bold and italic. Null marks a face that could not be
    // opened or sized.
    std::map<std::tuple<std::string, int, int, int, bool, bool>, std::unique_ptr<SizedFace>> sized_;
    std::map<std::pair<char32_t, bool>, std::unique_ptr<FaceFile>> fallbacks_;
    std::unordered_map<std::u16string, Shaped> shapes_;
    // Keyed by the address of a sized_ entry, which already stands for the file, size and imitated
    // style.
    std::map<std::pair<SizedFace*, unsigned>, GlyphBitmap> glyphs_;
};

}  // namespace

extern "C" __attribute__((visibility("default"))) FontEngine* zyn_windows_font_engine(int wanted, int* offered,
                                                                                      const FontEngineHost* host) {
    // Written before the checks, so a refused caller still learns which interface number is
    // offered here.
    if (offered) *offered = kFontEngineInterface;
    if (wanted != kFontEngineInterface || !host || !host->sameFamily) return nullptr;
    gHost = host;
    // Built on the first accepted call and shared by later ones, which only replace the host. The
    // caller does not own it; it is destroyed at the end of the program.
    static FreeTypeFonts engine;
    return &engine;
}
