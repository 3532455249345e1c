/*
 * Keeps drawing objects as reference-counted heap objects whose pointers serve as handles,
 * together with the class wrappers around them. A Create method builds an object and passes it to
 * attachNew, which makes the wrapper its owner; deleting through the owner or the handle drops one
 * reference, and the object lives on while others remain. Stock objects and system colour brushes
 * belong to one static table and are marked so that deletion leaves them alone. FromHandle returns
 * a handle's owner or a temporary wrapper that the object itself keeps. Icons are separate: their
 * handles are keys into a table of pictures.
 */
#include "platform/windows/GdiObjects.h"

#include "platform/windows/NameBytes.h"
#include "platform/windows/CDC.h"
#include "platform/windows/DibPixels.h"
#include "platform/windows/Region.h"
#include "platform/windows/Resources.h"
#include "platform/windows/Services.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

// The body runs before the temporary member is destroyed, so the wrapper's destructor finds a null
// handle and does not look into an object already being torn down.
ZynGdiObject::~ZynGdiObject() {
    // FromHandle's wrapper must not try to delete the handle it never owned.
    if (temporary) temporary->m_hObject = nullptr;
}

void zynGdiAddRef(ZynGdiObject* object) {
    if (object) ++object->refs;
}

// Releasing a stock object does nothing although zynGdiAddRef still counts it, so the count of a
// stock object carries no meaning.
void zynGdiRelease(ZynGdiObject* object) {
    if (!object || object->stock) return;
    if (--object->refs <= 0) delete object;
}

namespace {

// Hatch patterns, 8 rows of 8 bits, leftmost pixel in the high bit.
constexpr BYTE kHatches[6][8] = {
    {0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00},  // horizontal
    {0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08},  // vertical
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},  // forward diagonal
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // backward diagonal
    {0x08, 0x08, 0x08, 0x08, 0xFF, 0x08, 0x08, 0x08},  // cross
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // diagonal cross
};

// A negative width becomes 0. The new object has no owner until attachNew or the stock table takes
// it.
HPEN makePen(UINT style, int width, COLORREF color) {
    auto* p = new ZynPenObject;
    p->log.lopnStyle = style;
    p->log.lopnWidth = POINT(std::max(0, width), 0);
    p->log.lopnColor = color;
    return p;
}

HBRUSH makeSolidBrush(COLORREF color) {
    auto* b = new ZynBrushObject;
    b->log.lbStyle = BS_SOLID;
    b->log.lbColor = color;
    return b;
}

HBRUSH makeHatchBrush(int hatch, COLORREF color) {
    // Also guards the index into kHatches; attachNew turns the null into FALSE.
    if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) return nullptr;
    auto* b = new ZynBrushObject;
    b->log.lbStyle = BS_HATCHED;
    b->log.lbColor = color;
    b->log.lbHatch = static_cast<std::uintptr_t>(hatch);
    // Unpacks the pattern to one entry per pixel, row by row: a vertical hatch row 0x08 has bit 3
    // set, which is x = 4 since 7 - 4 = 3.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) b->bits[static_cast<std::size_t>(y * 8 + x)] = (kHatches[hatch][y] >> (7 - x)) & 1;
    return b;
}

HFONT makeFont(const LOGFONT& lf) {
    auto* f = new ZynFontObject;
    f->log = lf;
    // A caller's face name may fill the whole array, so the copy is cut to 31 characters and
    // always ends in a zero.
    f->log.lfFaceName[31] = 0;
    return f;
}

LOGFONT stockFont(LONG height, LONG weight, BYTE pitch, BYTE charSet, const char16_t* face) {
    LOGFONT lf;
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfPitchAndFamily = pitch;
    lf.lfCharSet = charSet;
    std::u16string_view f(face);
    // Takes at most 31 characters, leaving the last element for the terminator.
    std::copy(f.begin(), f.begin() + static_cast<long>(std::min<std::size_t>(f.size(), 31)), lf.lfFaceName);
    return lf;
}

// Owner of the shared objects: the stock ones are built together in the constructor, the system
// colour brushes are added by GetSysColorBrush as they are first asked for.
struct StockObjects {
    std::vector<ZynGdiObject*> byIndex;
    ZynBitmapObject* defaultBitmap = nullptr;
    std::map<int, ZynBrushObject*> sysBrushes;

    StockObjects() {
        // Slots given no object below stay null, and GetStockObject passes that null on.
        byIndex.assign(DEFAULT_GUI_FONT + 1, nullptr);
        byIndex[WHITE_BRUSH] = makeSolidBrush(RGB(255, 255, 255));
        byIndex[LTGRAY_BRUSH] = makeSolidBrush(RGB(192, 192, 192));
        byIndex[GRAY_BRUSH] = makeSolidBrush(RGB(128, 128, 128));
        byIndex[DKGRAY_BRUSH] = makeSolidBrush(RGB(64, 64, 64));
        byIndex[BLACK_BRUSH] = makeSolidBrush(RGB(0, 0, 0));
        // The null brush is an ordinary brush object with its style changed; its colour has no
        // meaning.
        auto* hollow = makeSolidBrush(0);
        hollow->log.lbStyle = BS_NULL;
        byIndex[NULL_BRUSH] = hollow;
        byIndex[WHITE_PEN] = makePen(PS_SOLID, 0, RGB(255, 255, 255));
        byIndex[BLACK_PEN] = makePen(PS_SOLID, 0, RGB(0, 0, 0));
        byIndex[NULL_PEN] = makePen(PS_NULL, 0, 0);
        byIndex[OEM_FIXED_FONT] = makeFont(stockFont(12, FW_NORMAL, FIXED_PITCH, OEM_CHARSET, u"Terminal"));
        byIndex[ANSI_FIXED_FONT] = makeFont(stockFont(12, FW_NORMAL, FIXED_PITCH, ANSI_CHARSET, u"Courier"));
        byIndex[ANSI_VAR_FONT] = makeFont(stockFont(12, FW_NORMAL, VARIABLE_PITCH, ANSI_CHARSET, u"MS Sans Serif"));
        byIndex[SYSTEM_FONT] = makeFont(stockFont(16, FW_BOLD, VARIABLE_PITCH, SHIFTJIS_CHARSET, u"System"));
        byIndex[DEVICE_DEFAULT_FONT] = makeFont(stockFont(16, FW_NORMAL, VARIABLE_PITCH, SHIFTJIS_CHARSET, u"System"));
        byIndex[SYSTEM_FIXED_FONT] = makeFont(stockFont(16, FW_NORMAL, FIXED_PITCH, SHIFTJIS_CHARSET, u"FixedSys"));
        byIndex[DEFAULT_GUI_FONT] = makeFont(stockFont(-12, FW_NORMAL, VARIABLE_PITCH, SHIFTJIS_CHARSET, u"MS UI Gothic"));
        auto* pal = new ZynPaletteObject;
        pal->entries = ZynGdi::defaultPaletteEntries();
        byIndex[DEFAULT_PALETTE] = pal;
        defaultBitmap = new ZynBitmapObject;
        // One monochrome pixel, like the bitmap a new memory device context holds on the platform.
        defaultBitmap->raster = ZynRaster(1, 1, RGB(0, 0, 0), true);
        // Marked last, when all the slots are filled. A stock object added to the table later than
        // this loop would be freed by the first DeleteObject on it.
        for (auto* o : byIndex)
            if (o) o->stock = true;
        defaultBitmap->stock = true;
    }
    ~StockObjects() {
        // Deletes directly, since zynGdiRelease returns early for stock objects.
        for (auto* o : byIndex) delete o;
        delete defaultBitmap;
        for (auto& [i, b] : sysBrushes) delete b;
    }
};

StockObjects& stocks() {
    // Built at the first call, so it can be used while other files' static objects are still being
    // constructed.
    static StockObjects s;
    return s;
}

// The class must match the kind: CGdiObject::GetObject casts the wrapper of a bitmap handle to
// CBitmap.
CGdiObject* makeWrapper(ZynGdiKind kind) {
    switch (kind) {
        case ZynGdiKind::pen: return new CPen;
        case ZynGdiKind::brush: return new CBrush;
        case ZynGdiKind::font: return new CFont;
        case ZynGdiKind::bitmap: return new CBitmap;
        case ZynGdiKind::palette: return new CPalette;
        case ZynGdiKind::region: return new CRgn;
    }
    return new CGdiObject;
}

}  // namespace

namespace ZynGdi {

HBITMAP defaultBitmap() { return stocks().defaultBitmap; }

const std::vector<PALETTEENTRY>& defaultPaletteEntries() {
    static const std::vector<PALETTEENTRY> e = [] {
        const COLORREF c[20] = {RGB(0, 0, 0),       RGB(128, 0, 0),     RGB(0, 128, 0),     RGB(128, 128, 0),
                                RGB(0, 0, 128),     RGB(128, 0, 128),   RGB(0, 128, 128),   RGB(192, 192, 192),
                                RGB(192, 220, 192), RGB(166, 202, 240), RGB(255, 251, 240), RGB(160, 160, 164),
                                RGB(128, 128, 128), RGB(255, 0, 0),     RGB(0, 255, 0),     RGB(255, 255, 0),
                                RGB(0, 0, 255),     RGB(255, 0, 255),   RGB(0, 255, 255),   RGB(255, 255, 255)};
        std::vector<PALETTEENTRY> v;
        for (COLORREF x : c) v.push_back({static_cast<BYTE>(GetRValue(x)), static_cast<BYTE>(GetGValue(x)), static_cast<BYTE>(GetBValue(x)), 0});
        return v;
    }();
    return e;
}

// Turns a COLORREF into a plain RGB value. A palette index beyond the entries falls back to entry
// 0, and an empty palette gives black. With no palette the default entries are used: 0x0100000D is
// entry 13, RGB(255, 0, 0).
COLORREF resolveColor(COLORREF color, const ZynPaletteObject* palette) {
    if ((color >> 24) == 0x01) {
        const auto& entries = palette ? palette->entries : defaultPaletteEntries();
        std::size_t i = color & 0xFFFF;
        if (i >= entries.size()) i = 0;
        if (entries.empty()) return 0;
        return RGB(entries[i].peRed, entries[i].peGreen, entries[i].peBlue);
    }
    // Explicit RGB and PALETTERGB: a true-colour surface shows the colour itself.
    return color & 0xFFFFFF;
}

}  // namespace ZynGdi

namespace {

struct IconTable {
    std::map<HICON, ZynIconImage> images;
    // The pictures of resource icons (LoadIcon's keys) made from the resources' pixels,
    // with the resources' image generation they were made at.
    std::map<HICON, std::pair<unsigned, ZynIconImage>> resourceImages;
    // Counts up and is not wound back, so the handle of a destroyed icon is not given to a new
    // one.
    std::uintptr_t next = 1;
};

IconTable& icons() {
    static IconTable t;
    return t;
}

ZynIconImage makeIconImage(const ZynRaster& image, const ZynRaster* mask) {
    ZynIconImage icon;
    icon.image = image;
    icon.image.clearCalls();
    // The mask is black where the icon is opaque and white where it is transparent. It starts all
    // black, so an icon with no mask, or with one of another size, is opaque throughout.
    icon.mask = ZynRaster(image.width(), image.height(), RGB(0, 0, 0), true);
    if (mask && mask->width() == image.width() && mask->height() == image.height())
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) icon.mask.put(x, y, mask->at(x, y));
    return icon;
}

}  // namespace

HICON ZynCreateIcon(const ZynRaster& image, const ZynRaster* mask) {
    // Made icons are numbered apart from the resource icons' keys (bit 29 set).
    HICON h = zynHandleFromIndex<HICON>((std::uintptr_t{1} << 29) | icons().next++);
    icons().images[h] = makeIconImage(image, mask);
    return h;
}

// The picture set here takes precedence over a resource's pixels, since zynIconImage searches this
// table first. A pointer it returned earlier for the same icon then shows the new picture.
void zynSetIconImage(HICON icon, const ZynRaster& image, const ZynRaster* mask) {
    if (icon) icons().images[icon] = makeIconImage(image, mask);
}

// The pointer leads into a table entry and stays valid until DestroyIcon erases that entry; the
// contents can change under it when the picture is set again or rebuilt.
const ZynIconImage* zynIconImage(HICON icon) {
    auto it = icons().images.find(icon);
    if (it != icons().images.end()) return &it->second;
    // A resource's icon that was given no picture of its own shows the resource's pixels.
    constexpr std::uintptr_t kResourceBit = std::uintptr_t{1} << 30;
    const std::uintptr_t index = zynIndexFromHandle(icon);
    if (!(index & kResourceBit)) return nullptr;
    // The bits under the resource bit are the resource's number: index 0x40000080 looks for icon
    // 128.
    const ZynImageResource* r = ZynResources::findImage(ZynImageResource::Icon, static_cast<UINT>(index & ~kResourceBit));
    if (!r || !r->hasPixels()) return nullptr;
    auto& [generation, picture] = icons().resourceImages[icon];
    // The lookup above adds an empty entry for a new icon, so an empty image means not made yet. A
    // changed generation means the resources were replaced since, and the picture is made again.
    if (picture.image.isEmpty() || generation != ZynResources::imageGeneration()) {
        generation = ZynResources::imageGeneration();
        picture = makeIconImage(r->image, &r->mask);
    }
    return &picture;
}

// Forgets the picture that was made or set. A resource icon falls back to its resource's pixels
// afterwards, and one that had no picture of its own gives FALSE.
BOOL DestroyIcon(HICON icon) { return icons().images.erase(icon) ? TRUE : FALSE; }

HGDIOBJ GetStockObject(int index) {
    if (index < 0 || index >= static_cast<int>(stocks().byIndex.size())) return nullptr;
    return stocks().byIndex[static_cast<std::size_t>(index)];
}

// Deleting a stock object succeeds without effect, as on the platform. Otherwise the owner's
// handle is cleared first, so that no wrapper points at freed memory, and the reference is dropped
// last because that may free the object. The deleted flag makes a second call fail while other
// references still keep the object alive.
BOOL DeleteObject(HGDIOBJ object) {
    object = zynGdiFromSysColorValue(object);
    if (!object) return FALSE;
    if (object->stock) return TRUE;
    if (object->deleted) return FALSE;
    object->deleted = true;
    if (object->owner) {
        object->owner->m_hObject = nullptr;
        object->owner = nullptr;
    }
    zynGdiRelease(object);
    return TRUE;
}

BOOL UnrealizeObject(HGDIOBJ object) { return object ? TRUE : FALSE; }

COLORREF GetSysColor(int index) { return ZynPlatform::sysColor(index); }

HBRUSH GetSysColorBrush(int index) {
    if (index < 0 || index > COLOR_MENUBAR) return nullptr;
    auto& brushes = stocks().sysBrushes;
    auto it = brushes.find(index);
    if (it == brushes.end()) {
        auto* b = makeSolidBrush(GetSysColor(index));
        // The stock mark protects the cached brush from DeleteObject and zynGdiRelease;
        // StockObjects frees it at the end.
        b->stock = true;
        b->sysColorIndex = index;
        it = brushes.emplace(index, b).first;
    }
    // The colour follows the current scheme, which tests may change.
    it->second->log.lbColor = GetSysColor(index);
    return it->second;
}

// The platform lets a system colour index plus one stand in for a brush handle: 16 means
// COLOR_BTNFACE (15). Such a value is not a pointer, so this conversion has to come before
// anything reads through the handle.
HGDIOBJ zynGdiFromSysColorValue(HGDIOBJ object) {
    auto v = zynIndexFromHandle(object);
    if (v >= 1 && v <= static_cast<std::uintptr_t>(COLOR_MENUBAR) + 1) return GetSysColorBrush(static_cast<int>(v) - 1);
    return object;
}

// CGdiObject

CGdiObject::~CGdiObject() {
    // A wrapper deletes just what it owns; one that merely refers to a stock object or to
    // another's handle leaves it alone.
    if (m_hObject && m_hObject->owner == this) DeleteObject();
}

// Takes over the new object in either outcome: when the wrapper already holds a handle the object
// is released here, so callers have nothing to clean up. A null object, from a failed make
// function, gives FALSE.
BOOL CGdiObject::attachNew(ZynGdiObject* object) {
    if (!object) return FALSE;
    if (m_hObject) {
        // The platform refuses to create over an existing handle.
        zynGdiRelease(object);
        return FALSE;
    }
    m_hObject = object;
    object->owner = this;
    return TRUE;
}

BOOL CGdiObject::Attach(HGDIOBJ object) {
    // A handle has one owner at most and a wrapper one handle, so either being taken already
    // refuses the call.
    if (!object || m_hObject || object->owner) return FALSE;
    m_hObject = object;
    object->owner = this;
    return TRUE;
}

// After this the handle has no owner and the caller must delete it. A wrapper that was only
// referring to the handle forgets it and leaves the real owner in place.
HGDIOBJ CGdiObject::Detach() {
    HGDIOBJ h = m_hObject;
    if (h && h->owner == this) h->owner = nullptr;
    m_hObject = nullptr;
    return h;
}

BOOL CGdiObject::DeleteObject() {
    if (!m_hObject) return FALSE;
    HGDIOBJ h = m_hObject;
    // The check must come before Detach, which would leave the temporary wrapper owned by the very
    // object about to be freed.
    if (h->temporary.get() == this) {
        // FromHandle's wrapper deleting its own handle: freeing the handle's data would free
        // this object under the running call, so the wrapper is kept until the process ends.
        static std::vector<std::unique_ptr<CGdiObject>> retired;
        retired.push_back(std::move(h->temporary));
        m_hObject = nullptr;
        return ::DeleteObject(h);
    }
    // Clears this wrapper's handle in the non-owning case too, where ::DeleteObject would find no
    // owner link to reset.
    Detach();
    return ::DeleteObject(h);
}

BOOL CGdiObject::UnrealizeObject() { return ::UnrealizeObject(m_hObject); }

BOOL CGdiObject::CreateStockObject(int index) {
    HGDIOBJ h = GetStockObject(index);
    if (!h || m_hObject) return FALSE;
    // A stock object is shared: the wrapper refers to it without owning it.
    m_hObject = h;
    return TRUE;
}

int CGdiObject::GetObject(int size, void* buffer) const {
    if (!m_hObject) return 0;
    // A null buffer asks for the size needed. A buffer too small gets nothing and 0 is returned; a
    // larger one is filled just to the structure's size.
    auto copy = [&](const auto& value) {
        int n = static_cast<int>(sizeof(value));
        if (!buffer) return n;
        if (size < n) return 0;
        std::memcpy(buffer, &value, sizeof(value));
        return n;
    };
    switch (m_hObject->kind) {
        case ZynGdiKind::pen: return copy(static_cast<ZynPenObject*>(m_hObject)->log);
        case ZynGdiKind::brush: return copy(static_cast<ZynBrushObject*>(m_hObject)->log);
        case ZynGdiKind::font: return copy(static_cast<ZynFontObject*>(m_hObject)->log);
        case ZynGdiKind::bitmap: {
            BITMAP bm;
            static_cast<const CBitmap*>(this)->GetBitmap(&bm);
            return copy(bm);
        }
        case ZynGdiKind::palette: {
            // A palette answers with its number of entries as a WORD; the colours come from
            // GetPaletteEntries.
            WORD n = static_cast<WORD>(static_cast<ZynPaletteObject*>(m_hObject)->entries.size());
            return copy(n);
        }
        case ZynGdiKind::region: return 0;
    }
    return 0;
}

// Repeated calls give the same wrapper while the handle lives. The caller must not delete it: it
// belongs to the owner's holder or to the object itself, and goes with the object in the latter
// case.
CGdiObject* CGdiObject::FromHandle(HGDIOBJ object) {
    object = zynGdiFromSysColorValue(object);
    if (!object) return nullptr;
    if (object->owner) return object->owner;
    if (!object->temporary) {
        object->temporary.reset(makeWrapper(object->kind));
        // The wrapper refers to the handle without owning it.
        object->temporary->m_hObject = object;
    }
    return object->temporary.get();
}

// CPen

BOOL CPen::CreatePen(int style, int width, COLORREF color) {
    // Only the low four bits are checked; higher style bits are stored as given.
    if ((style & PS_STYLE_MASK) > PS_INSIDEFRAME) return FALSE;
    return attachNew(makePen(static_cast<UINT>(style), width, color));
}

BOOL CPen::CreatePenIndirect(const LOGPEN* pen) {
    return pen ? CreatePen(static_cast<int>(pen->lopnStyle), pen->lopnWidth.x, pen->lopnColor) : FALSE;
}

int CPen::GetLogPen(LOGPEN* pen) const { return GetObject(sizeof(LOGPEN), pen); }

// CBrush

BOOL CBrush::CreateSolidBrush(COLORREF color) { return attachNew(makeSolidBrush(color)); }

BOOL CBrush::CreateHatchBrush(int hatch, COLORREF color) { return attachNew(makeHatchBrush(hatch, color)); }

// Copies an 8 by 8 tile out of the bitmap, so the bitmap may be changed or deleted afterwards
// without affecting the brush.
BOOL CBrush::CreatePatternBrush(CBitmap* bitmap) {
    ZynRaster* r = bitmap ? bitmap->GetRaster() : nullptr;
    if (!r || r->isEmpty()) return FALSE;
    auto* b = new ZynBrushObject;
    b->log.lbStyle = BS_PATTERN;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            // The remainder repeats a smaller bitmap across the tile: a width of 3 reads columns
            // 0, 1, 2, 0, 1, 2, 0, 1. A larger one gives just its top-left corner.
            COLORREF c = r->at(x % r->width(), y % r->height());
            b->bits[static_cast<std::size_t>(y * 8 + x)] = c == RGB(255, 255, 255);
            // For a monochrome bitmap the colour list stays empty and the bits alone carry the
            // pattern, 1 for white.
            if (!r->isMonochrome()) b->colors.push_back(c);
        }
    return attachNew(b);
}

BOOL CBrush::CreateBrushIndirect(const LOGBRUSH* brush) {
    if (!brush) return FALSE;
    if (brush->lbStyle == BS_SOLID) return CreateSolidBrush(brush->lbColor);
    if (brush->lbStyle == BS_HATCHED) return CreateHatchBrush(static_cast<int>(brush->lbHatch), brush->lbColor);
    if (brush->lbStyle == BS_NULL) {
        auto* b = makeSolidBrush(0);
        b->log.lbStyle = BS_NULL;
        return attachNew(b);
    }
    // Other styles, BS_PATTERN among them, are refused; a pattern brush is made with
    // CreatePatternBrush.
    return FALSE;
}

BOOL CBrush::CreateSysColorBrush(int index) {
    if (index < 0 || index > COLOR_MENUBAR) return FALSE;
    // Fixes the colour at this moment, unlike GetSysColorBrush, whose shared brush is updated at
    // each call.
    return CreateSolidBrush(GetSysColor(index));
}

int CBrush::GetLogBrush(LOGBRUSH* brush) const { return GetObject(sizeof(LOGBRUSH), brush); }

// CFont

BOOL CFont::CreateFontIndirect(const LOGFONT* font) { return font ? attachNew(makeFont(*font)) : FALSE; }

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                       BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                       BYTE quality, BYTE pitchAndFamily, LPCTSTR faceName) {
    LOGFONT lf;
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    lf.lfItalic = italic;
    lf.lfUnderline = underline;
    lf.lfStrikeOut = strikeOut;
    lf.lfCharSet = charSet;
    lf.lfOutPrecision = outPrecision;
    lf.lfClipPrecision = clipPrecision;
    lf.lfQuality = quality;
    lf.lfPitchAndFamily = pitchAndFamily;
    if (faceName) {
        std::u16string_view f(faceName);
        std::copy(f.begin(), f.begin() + static_cast<long>(std::min<std::size_t>(f.size(), 31)), lf.lfFaceName);
    }
    return CreateFontIndirect(&lf);
}

BOOL CFont::CreatePointFont(int pointSize, LPCTSTR faceName, CDC*) {
    // Tenths of a point at 96 pixels per inch, rounded, as a character height.
    int pixels = (pointSize * 96 + 360) / 720;
    // Negated so that it counts as a character height and not a cell height: a pointSize of 90
    // gives (8640 + 360) / 720 = 12, passed as -12.
    return CreateFont(-pixels, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, faceName);
}

int CFont::GetLogFont(LOGFONT* font) const { return GetObject(sizeof(LOGFONT), font); }

// CBitmap

BOOL CBitmap::CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
    // The size limits also keep the stride and pixel offsets computed below small.
    if (width <= 0 || height <= 0 || width > 32767 || height > 32767 || planes != 1) return FALSE;
    if (bitsPerPixel != 1 && bitsPerPixel != 32) return FALSE;
    auto* b = new ZynBitmapObject;
    b->raster = ZynRaster(width, height, RGB(0, 0, 0), bitsPerPixel == 1);
    if (bits) {
        const auto* p = static_cast<const BYTE*>(bits);
        if (bitsPerPixel == 1) {
            // Rows are padded to whole 16-bit words: 17 pixels take (32 / 16) * 2 = 4 bytes.
            std::size_t stride = static_cast<std::size_t>((width + 15) / 16) * 2;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    // The leftmost pixel is the highest bit of each byte, and a set bit is white.
                    bool set = (p[y * stride + static_cast<std::size_t>(x / 8)] >> (7 - x % 8)) & 1;
                    b->raster.put(x, y, set ? RGB(255, 255, 255) : RGB(0, 0, 0));
                }
        } else {
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    const BYTE* q = p + (static_cast<std::size_t>(y) * width + x) * 4;
                    b->raster.put(x, y, RGB(q[2], q[1], q[0]));  // 0x00RRGGBB stored little-endian
                }
        }
    }
    return attachNew(b);
}

BOOL CBitmap::CreateBitmapIndirect(const BITMAP* bitmap) {
    return bitmap ? CreateBitmap(bitmap->bmWidth, bitmap->bmHeight, bitmap->bmPlanes, bitmap->bmBitsPixel, bitmap->bmBits) : FALSE;
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height) {
    // A width or height of 0 is accepted here, whereas CreateBitmap refuses it.
    if (!dc || !dc->GetSafeHdc() || width < 0 || height < 0 || width > 32767 || height > 32767) return FALSE;
    ZynRaster* surface = dc->GetRaster();
    auto* b = new ZynBitmapObject;
    // Follows the depth of the context's surface: a monochrome surface gives a monochrome bitmap,
    // and a context without a surface a colour one.
    b->raster = ZynRaster(width, height, RGB(0, 0, 0), surface && surface->isMonochrome());
    return attachNew(b);
}

BOOL CBitmap::CreateFromRaster(const ZynRaster& raster) {
    if (raster.isEmpty()) return FALSE;
    auto* b = new ZynBitmapObject;
    b->raster = raster;
    b->raster.clearCalls();
    return attachNew(b);
}

BOOL CBitmap::LoadBitmap(UINT id) {
    const ZynImageResource* r = ZynResources::findImage(ZynImageResource::Bitmap, id);
    if (!r) return FALSE;
    if (r->hasPixels()) return CreateFromRaster(r->image);
    // A resource known only by its size gives a white bitmap of that size, so code that lays
    // things out by the bitmap's dimensions still works.
    return CreateFromRaster(ZynRaster(r->width, r->height, RGB(255, 255, 255)));
}

int CBitmap::GetBitmap(BITMAP* bitmap) const {
    ZynRaster* r = GetRaster();
    if (!r || !bitmap) return 0;
    *bitmap = BITMAP();
    bitmap->bmWidth = r->width();
    bitmap->bmHeight = r->height();
    bitmap->bmBitsPixel = r->isMonochrome() ? 1 : 32;
    // Uses the same 16-bit row padding as CreateBitmap: 17 pixels give 4 bytes in monochrome and
    // 68 in colour.
    bitmap->bmWidthBytes = r->isMonochrome() ? (r->width() + 15) / 16 * 2 : r->width() * 4;
    return static_cast<int>(sizeof(BITMAP));
}

CSize CBitmap::GetBitmapDimension() const {
    ZynRaster* r = GetRaster();
    return r ? CSize(r->width(), r->height()) : CSize();
}

ZynRaster* CBitmap::GetRaster() const {
    auto* b = static_cast<ZynBitmapObject*>(m_hObject);
    // The kind is checked before the raster is touched, so a handle of another kind gives null.
    // The raster belongs to the bitmap object and goes with it.
    return b && b->kind == ZynGdiKind::bitmap ? &b->raster : nullptr;
}

// CPalette

BOOL CPalette::CreatePalette(const LOGPALETTE* palette) {
    // The stated count is checked against the entries really present, since the copy below would
    // otherwise read past their end.
    if (!palette || palette->palNumEntries == 0 || palette->palPalEntry.size() < palette->palNumEntries) return FALSE;
    auto* p = new ZynPaletteObject;
    p->entries.assign(palette->palPalEntry.begin(), palette->palPalEntry.begin() + palette->palNumEntries);
    return attachNew(p);
}

int CPalette::GetEntryCount() const {
    auto* p = static_cast<ZynPaletteObject*>(m_hObject);
    return p ? static_cast<int>(p->entries.size()) : 0;
}

UINT CPalette::GetPaletteEntries(UINT start, UINT count, PALETTEENTRY* entries) const {
    auto* p = static_cast<ZynPaletteObject*>(m_hObject);
    if (!p || start >= p->entries.size()) return 0;
    // The test above keeps this subtraction from wrapping below zero. With 20 entries, start 18
    // and count 5 give 2. A null buffer just returns the count.
    UINT n = std::min<UINT>(count, static_cast<UINT>(p->entries.size()) - start);
    if (entries) std::copy(p->entries.begin() + start, p->entries.begin() + start + n, entries);
    return n;
}

// Picks the entry with the smallest sum of squared channel differences; on a tie the lowest index
// wins, because the comparison is strict. An empty palette also gives 0, so the result alone does
// not prove that an entry exists.
UINT CPalette::GetNearestPaletteIndex(COLORREF color) const {
    auto* p = static_cast<ZynPaletteObject*>(m_hObject);
    if (!p || p->entries.empty()) return 0;
    // Drops the tag byte, so PALETTERGB values compare by their colour.
    color &= 0xFFFFFF;
    UINT best = 0;
    // -1 means no entry has been measured yet, as a real distance is at least 0.
    long bestDist = -1;
    for (UINT i = 0; i < p->entries.size(); ++i) {
        const auto& e = p->entries[i];
        long dr = e.peRed - GetRValue(color), dg = e.peGreen - GetGValue(color), db = e.peBlue - GetBValue(color);
        long d = dr * dr + dg * dg + db * db;
        if (bestDist < 0 || d < bestDist) { bestDist = d; best = i; }
    }
    return best;
}

// Reads one picture of an icon file by its position in the directory. A file that cannot be
// opened, a bad directory or an index out of range gives null; a sound entry whose picture cannot
// be decoded still gives a blank icon of the stated size.
HICON ExtractIconW(HINSTANCE, LPCTSTR path, UINT index) {
    if (!path || !*path) return nullptr;
    std::FILE* f = std::fopen(zynUtf16ToNameBytes(path).c_str(), "rb");
    if (!f) return nullptr;
    // An icon file is small: more than this is not read.
    constexpr std::size_t kMaxBytes = 4u << 20;
    std::vector<unsigned char> file;
    if (std::fseek(f, 0, SEEK_END) == 0) {
        const long size = std::ftell(f);
        // One byte over the limit is allowed for, so that a file too large shows as n > kMaxBytes
        // and is refused below instead of being parsed cut short.
        file.resize(size > 0 ? std::min<std::size_t>(std::size_t(size), kMaxBytes + 1) : 0);
    }
    std::rewind(f);
    const std::size_t n = file.empty() ? 0 : std::fread(file.data(), 1, file.size(), f);
    std::fclose(f);
    // Shrinks to what was really read; the checks below all measure against n.
    file.resize(n);
    const unsigned char* head = file.data();
    // ICONDIR (reserved 0, type 1, count) and the 16-byte entries that follow it.
    if (n < 6 || n > kMaxBytes || head[0] || head[1] || head[2] != 1 || head[3]) return nullptr;
    const unsigned count = unsigned(head[4]) | unsigned(head[5]) << 8;
    // The whole entry must lie within the file: index 0 needs 6 + 16 = 22 bytes.
    if (index >= count || 6 + 16 * (std::size_t(index) + 1) > n) return nullptr;
    const unsigned char* entry = head + 6 + 16 * index;
    const int width = entry[0] ? entry[0] : 256;  // 0 stands for 256
    const int height = entry[1] ? entry[1] : 256;
    // The picture: a DIB whose header counts the colour rows and the mask's rows below them.
    const std::size_t bytes = std::size_t(entry[8]) | std::size_t(entry[9]) << 8 | std::size_t(entry[10]) << 16 | std::size_t(entry[11]) << 24;
    const std::size_t offset = std::size_t(entry[12]) | std::size_t(entry[13]) << 8 | std::size_t(entry[14]) << 16 | std::size_t(entry[15]) << 24;
    ZynDibFormat format;
    ZynRaster image, mask;
    std::vector<std::uint8_t> alpha;
    // The offset is tested first so that n - offset cannot wrap. A 32-pixel icon must have a DIB
    // height of 64, colours plus mask, and a top-down picture is refused because the mask rows
    // below are counted from the bottom.
    if (offset < n && bytes <= n - offset && zynReadDibFormat(head + offset, bytes, format) && format.width == width &&
        format.height == 2 * height && !format.topDown &&
        zynDecodeDibPixels(format, height, head + offset + format.headerBytes, bytes - format.headerBytes, image, &alpha)) {
        // The AND mask (one bit a pixel, set where the icon is transparent) follows the colours;
        // a 32-bit picture with alpha values says the same with its alpha.
        const std::size_t colours = format.headerBytes + zynDibStride(width, format.bitCount) * std::size_t(height);
        const std::size_t maskStride = zynDibStride(width, 1);
        // An alpha channel that is zero throughout is taken as unused; otherwise the icon would
        // vanish entirely, so the AND mask decides instead.
        const bool hasAlpha = std::any_of(alpha.begin(), alpha.end(), [](std::uint8_t a) { return a != 0; });
        // Data that ends before a full mask leaves an icon without alpha opaque, and no byte past
        // the picture is read.
        const bool hasMask = colours + maskStride * std::size_t(height) <= bytes;
        mask = ZynRaster(width, height, RGB(0, 0, 0), true);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                bool clear = false;
                if (format.bitCount == 32 && hasAlpha) {
                    // The mask holds one bit per pixel, so partial alpha is split at the middle:
                    // 127 becomes transparent and 128 opaque.
                    clear = alpha[std::size_t(y) * std::size_t(width) + std::size_t(x)] < 128;
                } else if (hasMask) {
                    // Rows are stored bottom first: in an icon 32 high, y = 0 is stored row 31.
                    const unsigned char* row = head + offset + colours + maskStride * std::size_t(height - 1 - y);
                    clear = (row[x / 8] >> (7 - x % 8)) & 1;
                }
                if (clear) mask.put(x, y, RGB(255, 255, 255));
            }
        return ZynCreateIcon(image, &mask);
    }
    // A picture this layer does not read (a PNG one): an icon of its size, blank.
    return ZynCreateIcon(ZynRaster(width, height));
}
