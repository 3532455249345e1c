// The drawing objects a device context selects: pens, brushes (solid, hatched and 8 x 8
// patterns from one-bit bitmaps), fonts, bitmaps and palettes, their opaque handles, the
// stock objects and icons. A handle's data is reference-counted: a device context keeps the
// objects it has selected alive, so deleting a selected object (or letting its CPen go out
// of scope first) never leaves the context pointing at freed memory. Regions are in
// Region.h, the device context in CDC.h.
#pragma once

#include "platform/windows/CObject.h"
#include "platform/windows/GdiConstants.h"
#include "platform/windows/Geometry.h"
#include "platform/windows/Handles.h"
#include "platform/windows/Raster.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class CGdiObject;
class CDC;

enum class ZynGdiKind { pen, brush, font, bitmap, palette, region };

// The data behind every drawing-object handle.
struct ZynGdiObject {
    explicit ZynGdiObject(ZynGdiKind k) : kind(k) {}
    virtual ~ZynGdiObject();
    ZynGdiObject(const ZynGdiObject&) = delete;
    ZynGdiObject& operator=(const ZynGdiObject&) = delete;

    const ZynGdiKind kind;
    int refs = 1;          // the creator's reference plus one per selection
    bool stock = false;    // stock objects are never freed
    bool deleted = false;  // DeleteObject was called; freed when the last selection ends
    CGdiObject* owner = nullptr;             // the C++ object attached to the handle
    std::unique_ptr<CGdiObject> temporary;   // FromHandle's wrapper when none is attached
};

void zynGdiAddRef(ZynGdiObject* object);
void zynGdiRelease(ZynGdiObject* object);

// A reference that keeps a handle's data alive (a device context's selections).
template <class T>
class ZynGdiRef {
public:
    ZynGdiRef() = default;
    ZynGdiRef(T* p) : p_(p) { if (p_) zynGdiAddRef(p_); }
    ZynGdiRef(const ZynGdiRef& o) : ZynGdiRef(o.p_) {}
    ZynGdiRef& operator=(const ZynGdiRef& o) {
        if (this != &o) { ZynGdiRef tmp(o); std::swap(p_, tmp.p_); }
        return *this;
    }
    ~ZynGdiRef() { if (p_) zynGdiRelease(p_); }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }

private:
    T* p_ = nullptr;
};

struct LOGPEN {
    UINT lopnStyle = PS_SOLID;
    POINT lopnWidth;  // x holds the width
    COLORREF lopnColor = 0;
};

struct LOGBRUSH {
    UINT lbStyle = BS_SOLID;
    COLORREF lbColor = 0;
    std::uintptr_t lbHatch = 0;
};

struct LOGFONT {
    LONG lfHeight = 0;
    LONG lfWidth = 0;
    LONG lfEscapement = 0;
    LONG lfOrientation = 0;
    LONG lfWeight = FW_NORMAL;
    BYTE lfItalic = 0;
    BYTE lfUnderline = 0;
    BYTE lfStrikeOut = 0;
    BYTE lfCharSet = DEFAULT_CHARSET;
    BYTE lfOutPrecision = 0;
    BYTE lfClipPrecision = 0;
    BYTE lfQuality = 0;
    BYTE lfPitchAndFamily = 0;
    char16_t lfFaceName[32] = {};
};
using LOGFONTW = LOGFONT;

struct TEXTMETRIC {
    LONG tmHeight = 0;
    LONG tmAscent = 0;
    LONG tmDescent = 0;
    LONG tmInternalLeading = 0;
    LONG tmExternalLeading = 0;
    LONG tmAveCharWidth = 0;
    LONG tmMaxCharWidth = 0;
    LONG tmWeight = 0;
    LONG tmOverhang = 0;
    LONG tmDigitizedAspectX = 96;
    LONG tmDigitizedAspectY = 96;
    char16_t tmFirstChar = 0x20;
    char16_t tmLastChar = 0xFFFC;
    char16_t tmDefaultChar = 0x30FB;
    char16_t tmBreakChar = 0x20;
    BYTE tmItalic = 0;
    BYTE tmUnderlined = 0;
    BYTE tmStruckOut = 0;
    BYTE tmPitchAndFamily = 0;
    BYTE tmCharSet = 0;
};
using TEXTMETRICW = TEXTMETRIC;

struct BITMAP {
    LONG bmType = 0;
    LONG bmWidth = 0;
    LONG bmHeight = 0;
    LONG bmWidthBytes = 0;
    WORD bmPlanes = 1;
    WORD bmBitsPixel = 0;
    void* bmBits = nullptr;
};

struct PALETTEENTRY {
    BYTE peRed = 0;
    BYTE peGreen = 0;
    BYTE peBlue = 0;
    BYTE peFlags = 0;
};

// The header of a palette; palPalEntry holds palNumEntries entries (the variable-length
// array of the platform is a vector here).
struct LOGPALETTE {
    WORD palVersion = 0x300;
    WORD palNumEntries = 0;
    std::vector<PALETTEENTRY> palPalEntry;
};

struct ZynPenObject : ZynGdiObject {
    ZynPenObject() : ZynGdiObject(ZynGdiKind::pen) {}
    LOGPEN log;
};

struct ZynBrushObject : ZynGdiObject {
    ZynBrushObject() : ZynGdiObject(ZynGdiKind::brush) {}
    LOGBRUSH log;
    // For BS_PATTERN and BS_HATCHED: row-major 8 x 8, true where the bit is set. A pattern
    // from a one-bit bitmap draws set bits in the background colour and clear bits in the
    // text colour; a hatch draws set bits in the brush colour and the others in the
    // background colour when the background mode is opaque.
    std::array<bool, 64> bits{};
    // For a pattern from a colour bitmap: its 8 x 8 colours.
    std::vector<COLORREF> colors;
    int sysColorIndex = -1;  // brushes of GetSysColorBrush
};

struct ZynFontObject : ZynGdiObject {
    ZynFontObject() : ZynGdiObject(ZynGdiKind::font) {}
    LOGFONT log;
};

struct ZynBitmapObject : ZynGdiObject {
    ZynBitmapObject() : ZynGdiObject(ZynGdiKind::bitmap) {}
    ZynRaster raster;
    int selectedInto = 0;  // a bitmap can be selected into one memory context at a time
};

struct ZynPaletteObject : ZynGdiObject {
    ZynPaletteObject() : ZynGdiObject(ZynGdiKind::palette) {}
    std::vector<PALETTEENTRY> entries;
};

struct ZynRegionObject;

// An icon's pixels: its colour image and a monochrome mask in which white marks transparent
// pixels. Icon handles are the window layer's keys (LoadIcon); the pictures are kept here by
// handle, for DrawIcon.
struct ZynIconImage {
    ZynRaster image;
    ZynRaster mask;
};

// Makes an icon from an image and an optional mask of the same size (no mask: opaque).
HICON ZynCreateIcon(const ZynRaster& image, const ZynRaster* mask = nullptr);
// Gives an icon handle made elsewhere (a resource's) its pixels, replacing any it had.
void zynSetIconImage(HICON icon, const ZynRaster& image, const ZynRaster* mask = nullptr);
// The pixels of an icon, or null when it has none.
const ZynIconImage* zynIconImage(HICON icon);
// Forgets the pixels of an icon made by ZynCreateIcon or given by zynSetIconImage.
BOOL DestroyIcon(HICON icon);
// The icon of a file: the file must be an ICO holding an image at `index`; the icon has that
// image's pixels and transparency (uncompressed pictures of 1 to 32 bits a pixel; another
// picture gives a blank icon of its size). Null otherwise. The caller destroys it with
// DestroyIcon. `instance` is accepted.
HICON ExtractIconW(HINSTANCE instance, LPCTSTR path, UINT index);

// The platform's functions on handles.
HGDIOBJ GetStockObject(int index);  // null for an unknown index
BOOL DeleteObject(HGDIOBJ object);  // stock objects stay; false for null
BOOL UnrealizeObject(HGDIOBJ object);
HBRUSH GetSysColorBrush(int index);  // shared, never to be deleted
// The platform lets a system colour index plus one stand for a brush handle (a window class's
// background, FillRect): such a value becomes that colour's shared brush, any other handle
// stays as it is.
HGDIOBJ zynGdiFromSysColorValue(HGDIOBJ object);
COLORREF GetSysColor(int index);     // from Services.h's settable table

// The base of the C++ drawing objects: owns its handle and deletes it on destruction.
class CGdiObject : public CObject {
public:
    CGdiObject() = default;
    ~CGdiObject() override;
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    HGDIOBJ m_hObject = nullptr;

    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    operator HGDIOBJ() const { return m_hObject; }
    BOOL Attach(HGDIOBJ object);
    HGDIOBJ Detach();
    BOOL DeleteObject();
    BOOL UnrealizeObject();
    BOOL CreateStockObject(int index);
    // Copies the object's LOGPEN, LOGBRUSH, LOGFONT or BITMAP into buffer; answers the bytes
    // copied, or the size needed when buffer is null.
    int GetObject(int size, void* buffer) const;
    // The attached object, or a wrapper of the right class kept with the handle.
    static CGdiObject* FromHandle(HGDIOBJ object);

protected:
    BOOL attachNew(ZynGdiObject* object);
};

class CPen : public CGdiObject {
public:
    CPen() = default;
    CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
    BOOL CreatePen(int style, int width, COLORREF color);
    BOOL CreatePenIndirect(const LOGPEN* pen);
    int GetLogPen(LOGPEN* pen) const;
    operator HPEN() const { return static_cast<HPEN>(m_hObject); }
    static CPen* FromHandle(HPEN pen) { return static_cast<CPen*>(CGdiObject::FromHandle(pen)); }
};

class CBitmap;

class CBrush : public CGdiObject {
public:
    CBrush() = default;
    explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
    CBrush(int hatch, COLORREF color) { CreateHatchBrush(hatch, color); }
    explicit CBrush(CBitmap* bitmap) { CreatePatternBrush(bitmap); }
    BOOL CreateSolidBrush(COLORREF color);
    BOOL CreateHatchBrush(int hatch, COLORREF color);
    // An 8 x 8 brush from the top-left corner of a bitmap (smaller bitmaps repeat).
    BOOL CreatePatternBrush(CBitmap* bitmap);
    BOOL CreateBrushIndirect(const LOGBRUSH* brush);
    BOOL CreateSysColorBrush(int index);
    int GetLogBrush(LOGBRUSH* brush) const;
    operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }
    static CBrush* FromHandle(HBRUSH brush) { return static_cast<CBrush*>(CGdiObject::FromHandle(brush)); }
};

class CFont : public CGdiObject {
public:
    BOOL CreateFontIndirect(const LOGFONT* font);
    BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                    BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                    BYTE quality, BYTE pitchAndFamily, LPCTSTR faceName);
    // pointSize in tenths of a point, at 96 pixels per inch.
    BOOL CreatePointFont(int pointSize, LPCTSTR faceName, CDC* dc = nullptr);
    int GetLogFont(LOGFONT* font) const;
    operator HFONT() const { return static_cast<HFONT>(m_hObject); }
    static CFont* FromHandle(HFONT font) { return static_cast<CFont*>(CGdiObject::FromHandle(font)); }
};

class CBitmap : public CGdiObject {
public:
    // bits: rows of width * bitsPerPixel bits, each row padded to 16 bits; one bit per pixel
    // with the leftmost pixel in the highest bit (1 = white), or 32 bits per pixel as
    // 0x00RRGGBB. Other depths are refused. Null bits: all black.
    BOOL CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
    BOOL CreateBitmapIndirect(const BITMAP* bitmap);
    // A bitmap in the format of dc's surface: a memory context still holding its first
    // one-pixel bitmap makes a monochrome one, as the platform does.
    BOOL CreateCompatibleBitmap(CDC* dc, int width, int height);
    // A colour bitmap holding a copy of raster.
    BOOL CreateFromRaster(const ZynRaster& raster);
    // The bitmap of the resources with that id: its pixels, or a white bitmap of its size
    // where the resource gives no picture. False when the resources have no such bitmap.
    BOOL LoadBitmap(UINT nIDResource);
    int GetBitmap(BITMAP* bitmap) const;
    CSize GetBitmapDimension() const;
    // The bitmap's pixels (null without a bitmap).
    ZynRaster* GetRaster() const;
    operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }
    static CBitmap* FromHandle(HBITMAP bitmap) { return static_cast<CBitmap*>(CGdiObject::FromHandle(bitmap)); }
};

class CPalette : public CGdiObject {
public:
    BOOL CreatePalette(const LOGPALETTE* palette);
    int GetEntryCount() const;
    UINT GetPaletteEntries(UINT start, UINT count, PALETTEENTRY* entries) const;
    UINT GetNearestPaletteIndex(COLORREF color) const;
    operator HPALETTE() const { return static_cast<HPALETTE>(m_hObject); }
    static CPalette* FromHandle(HPALETTE palette) { return static_cast<CPalette*>(CGdiObject::FromHandle(palette)); }
};

namespace ZynGdi {
// The colour a value stands for on a true-colour surface: PALETTERGB values are their RGB,
// PALETTEINDEX values the entry of palette (or of the default palette).
COLORREF resolveColor(COLORREF color, const ZynPaletteObject* palette);
// The default palette's twenty system colours.
const std::vector<PALETTEENTRY>& defaultPaletteEntries();
}  // namespace ZynGdi
