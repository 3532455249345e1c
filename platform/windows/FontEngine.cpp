/*
 * Measures and draws text by passing each call to a font engine that lives in a separately loaded
 * module. Every call that needs the engine gets it from one shared loader, and those about a
 * particular font first turn the LOGFONT into the engine's own query. When there is no engine,
 * these calls return false or an empty result, or draw nothing, so callers need a fallback of
 * their own.
 */
#include "platform/windows/FontEngine.h"

#include "platform/windows/CString.h"
#include "platform/windows/ModuleLoader.h"
#include "platform/windows/NoCaseMatch.h"
#include "platform/windows/SymbolCharset.h"

#include <algorithm>

// Where the build put the module and where it installs it (cmake/ZynModule.cmake).
#ifndef ZYN_MODULE_NAME
#define ZYN_MODULE_NAME "libzyn_windows_fonts.so"
#define ZYN_MODULE_BUILD_PATH ""
#define ZYN_MODULE_BUILD_ROOT ""
#define ZYN_MODULE_FROM_BINDIR "../lib/zynedit"
#define ZYN_MODULE_INSTALL_DIR ""
#endif

namespace {

using namespace ZynFonts;

// The Windows faces dialogs and pages name, drawn with the pinned Japanese faces.
struct Alias {
    const char16_t* name;
    // Chooses which pinned family the name stands for, whatever pitch the LOGFONT asks for.
    bool fixed;
};
// Each spelling needs its own entry, since a name not found here goes to the engine as it is.
constexpr Alias kAliases[] = {
    {u"MS UI Gothic", false}, {u"MS PGothic", false}, {u"ＭＳ Ｐゴシック", false}, {u"MS Pゴシック", false},
    {u"Meiryo", false},       {u"メイリオ", false},   {u"Meiryo UI", false},      {u"MS Shell Dlg", false},
    {u"MS Shell Dlg 2", false}, {u"MS Sans Serif", false}, {u"System", false},     {u"Tahoma", false},
    {u"MS Gothic", true},     {u"ＭＳ ゴシック", true}, {u"MS ゴシック", true},     {u"FixedSys", true},
    {u"Terminal", true},
};

// The low two bits hold the pitch; the bits above them hold the family.
bool wantsFixed(const LOGFONT& f) { return (f.lfPitchAndFamily & 3) == FIXED_PITCH; }

// The LOGFONT as the font module takes it: aliases and empty names become the pinned faces.
FontQuery queryOf(const LOGFONT& f) {
    FontQuery q;
    // The pinned family follows the pitch asked for and goes along with every query, also when the
    // family is another: an unknown name with FIXED_PITCH carries its own name and the fixed
    // pinned face.
    q.pinned = wantsFixed(f) ? kDefaultFixedFamily : kDefaultFamily;
    std::u16string_view face(f.lfFaceName);
    q.family = q.pinned;
    if (!face.empty()) {
        bool aliased = false;
        for (const Alias& a : kAliases)
            if (equalsAsciiNoCase(face, a.name)) {
                q.family = a.fixed ? kDefaultFixedFamily : kDefaultFamily;
                aliased = true;
                break;
            }
        if (!aliased) q.family = zynUtf16ToUtf8(face);
    }
    // There are just two weights: 600 and up is bold, 500 is not.
    q.bold = f.lfWeight >= FW_SEMIBOLD;
    q.italic = f.lfItalic != 0;
    // The sign is kept because it has a meaning in a LOGFONT: negative is the character height,
    // positive the cell height.
    q.height = f.lfHeight;
    q.width = f.lfWidth;
    return q;
}

bool sameFamily(std::string_view a, std::string_view b) { return equalsAsciiNoCase(zynUtf8ToUtf16(a), zynUtf8ToUtf16(b)); }

// Passed to the engine by address; being static, it stays valid for as long as the engine may use
// it.
const FontEngineHost kHost{&sameFamily};

// The loader calls this with the module's factory symbol. A factory that returns null does not
// provide the interface asked for, and the problem text is made from the number it left in
// offered.
void* makeEngine(void* symbol, const std::string& path, std::string& problem) {
    int offered = 0;
    FontEngine* made = reinterpret_cast<FontEngineFactory>(symbol)(kFontEngineInterface, &offered, &kHost);
    if (!made)
        problem = ZynModuleLoader::otherInterface(path, "font engine", offered, kFontEngineInterface);
    return made;
}

// Made at the first call, so it can be used from other static objects' constructors whatever their
// order, and it is set up once even when threads race to it.
ZynModuleLoader& loader() {
    static ZynModuleLoader l({ZYN_MODULE_NAME, ZYN_MODULE_BUILD_PATH, ZYN_MODULE_BUILD_ROOT, ZYN_MODULE_FROM_BINDIR,
                              ZYN_MODULE_INSTALL_DIR},
                             kFontEngineFactoryName, &makeEngine, "text is measured and drawn without fonts");
    return l;
}

// Can be null, so each caller tests it before use. The cast is valid because makeEngine returned
// this same type.
FontEngine* engine() { return static_cast<FontEngine*>(loader().get()); }

}  // namespace

namespace ZynFonts {

bool available(const LOGFONT& font) {
    FontEngine* e = engine();
    return e && e->available(queryOf(font));
}

std::string familyOf(const LOGFONT& font) {
    FontEngine* e = engine();
    std::string family;
    if (!e || !e->familyOf(queryOf(font), family)) return std::string();
    return family;
}

// tm is written only on success. Ascent 12 and descent 3 with an em of 13 give height 15 and
// internal leading 2. Weight, italic, underline, strikeout and character set repeat what the
// LOGFONT asked for, not what the face found has.
bool textMetrics(const LOGFONT& font, TEXTMETRIC& tm) {
    FontEngine* e = engine();
    FaceMetrics m;
    if (!e || !e->metrics(queryOf(font), m)) return false;
    tm = TEXTMETRIC();
    tm.tmAscent = m.ascent;
    tm.tmDescent = m.descent;
    tm.tmHeight = tm.tmAscent + tm.tmDescent;
    tm.tmInternalLeading = std::max(0, static_cast<int>(tm.tmHeight) - m.em);
    tm.tmExternalLeading = 0;
    tm.tmAveCharWidth = m.averageWidth;
    tm.tmMaxCharWidth = m.maxWidth;
    tm.tmOverhang = m.overhang;
    tm.tmWeight = font.lfWeight == FW_DONTCARE ? FW_NORMAL : font.lfWeight;
    tm.tmItalic = font.lfItalic;
    tm.tmUnderlined = font.lfUnderline;
    tm.tmStruckOut = font.lfStrikeOut;
    // The platform's flag is set for variable pitch.
    tm.tmPitchAndFamily = static_cast<BYTE>((m.fixedPitch ? 0 : TMPF_FIXED_PITCH) | TMPF_TRUETYPE);
    tm.tmCharSet = font.lfCharSet;
    return true;
}

bool unitAdvances(const LOGFONT& font, std::u16string_view text, std::vector<int>& out) {
    FontEngine* e = engine();
    if (!e) return false;
    // The mapped text is a temporary that lives until the call returns, so the engine must not
    // keep a view of it.
    if (font.lfCharSet == SYMBOL_CHARSET) return e->unitAdvances(queryOf(font), symbolTextToUnicode(text), out);
    return e->unitAdvances(queryOf(font), text, out);
}

void rasterise(const LOGFONT& font, std::u16string_view text, const std::vector<int>& starts,
               const std::function<void(int x, int y, int coverage)>& put) {
    FontEngine* e = engine();
    if (!e) return;
    // Held in a variable because the engine gets only a view, which must stay valid through the
    // whole call. Other text is passed on without a copy.
    const std::u16string mapped = font.lfCharSet == SYMBOL_CHARSET ? symbolTextToUnicode(text) : std::u16string();
    // The engine takes a plain function and a context pointer, so the address of put travels as
    // the context and the lambda, which captures nothing, calls it. The const cast only serves the
    // void pointer; the lambda puts const back.
    e->rasterise(
        queryOf(font), font.lfCharSet == SYMBOL_CHARSET ? std::u16string_view(mapped) : text, starts,
        [](void* context, int x, int y, int coverage) {
            (*static_cast<const std::function<void(int, int, int)>*>(context))(x, y, coverage);
        },
        const_cast<std::function<void(int, int, int)>*>(&put));
}

Lines lines(const LOGFONT& font) {
    FontEngine* e = engine();
    Lines l;
    // A failed call may have filled in part of the result, so it is reset to the defaults.
    if (e && !e->lines(queryOf(font), l)) l = Lines();
    return l;
}

std::vector<std::string> installedFamilies() {
    FontEngine* e = engine();
    std::vector<std::string> names;
    // As in lines(), a partly filled list is dropped on failure.
    if (e && !e->installedFamilies(names)) names.clear();
    return names;
}

std::string moduleProblem() { return loader().problem(); }

void setModuleForTesting(const std::string& path) { loader().setOnlyPathForTesting(path); }

}  // namespace ZynFonts
