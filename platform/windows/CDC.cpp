// The device context's handle, selected objects, attributes, mapping and clipping, and the
// shared rendering helpers (DcRender.h). Shapes are drawn in CDCShapes.cpp, block
// transfers in CDCBlit.cpp, text in CDCText.cpp.
#include "platform/windows/CDC.h"

#include "platform/windows/DcRender.h"
#include "platform/windows/FontMetrics.h"
#include "platform/windows/Services.h"

#include <algorithm>
#include <cmath>

namespace ZynGdi {
HBITMAP defaultBitmap();
}

// Gives back the context's hold on its bitmap so that another memory context can select it. The
// count is tested first because CreateCompatibleDC installs the default bitmap without raising it.
// The temporary wrapper's handle must be cleared before the wrapper dies, or ~CDC would call
// DeleteDC on the context that is already being deleted.
ZynDeviceContext::~ZynDeviceContext() {
    if (state.bitmap && state.bitmap->kind == ZynGdiKind::bitmap) {
        auto* b = static_cast<ZynBitmapObject*>(state.bitmap.get());
        if (b->selectedInto > 0) --b->selectedInto;
    }
    if (temporary) temporary->m_hDC = nullptr;
}

namespace {

// Built on first use with the screen size of that moment and shared by all display contexts, so
// what one draws the others can read back.
ZynRaster& screenRaster() {
    static ZynRaster screen(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), RGB(0, 128, 128));
    return screen;
}

// Fills the object slots except the bitmap, which only memory contexts use and CreateCompatibleDC
// sets itself.
void initDefaults(ZynDcState& s) {
    s.pen = GetStockObject(BLACK_PEN);
    s.brush = GetStockObject(WHITE_BRUSH);
    s.font = GetStockObject(SYSTEM_FONT);
    s.palette = GetStockObject(DEFAULT_PALETTE);
}

// Logical units per inch for the fixed map modes (device: 96 pixels per inch).
long unitsPerInch(int mode) {
    // The result 0 means the mode has no fixed scale; callers test for it and then use the stored
    // extents. MM_LOMETRIC counts tenths of a millimetre, and 25.4 mm to the inch gives 254.
    switch (mode) {
        case MM_LOMETRIC: return 254;
        case MM_HIMETRIC: return 2540;
        case MM_LOENGLISH: return 100;
        case MM_HIENGLISH: return 1000;
        case MM_TWIPS: return 1440;
        default: return 0;
    }
}

// The extents in force: fixed modes have their own, isotropic mode shrinks the viewport
// extent so that both axes scale alike.
void extents(const ZynDcState& s, double& wx, double& wy, double& vx, double& vy) {
    if (s.mapMode == MM_TEXT) { wx = wy = vx = vy = 1; return; }
    // The negative viewport height makes logical y grow upwards: in MM_LOENGLISH, y = 100 gives
    // 100 * -96 / 100 = -96, one inch above the origin.
    if (long u = unitsPerInch(s.mapMode)) { wx = wy = static_cast<double>(u); vx = 96; vy = -96; return; }
    wx = s.windowExt.cx; wy = s.windowExt.cy; vx = s.viewportExt.cx; vy = s.viewportExt.cy;
    // The mapping divides by the window extents, so a zero is replaced before use.
    if (wx == 0) wx = 1;
    if (wy == 0) wy = 1;
    // The smaller of the two scales is applied to both axes, and each viewport extent keeps the
    // sign it came with. A window of 100 by 100 with a viewport of 200 by -50 has scales 2 and
    // 0.5, so the viewport becomes 50 by -50. The negations for negative window extents undo the
    // sign that the two lines before them took from the window.
    if (s.mapMode == MM_ISOTROPIC) {
        double sx = std::fabs(vx / wx), sy = std::fabs(vy / wy);
        double scale = std::min(sx, sy);
        vx = (vx < 0) == (wx < 0) ? std::fabs(wx) * scale : -std::fabs(wx) * scale;
        vy = (vy < 0) == (wy < 0) ? std::fabs(wy) * scale : -std::fabs(wy) * scale;
        if (wx < 0) vx = -vx;
        if (wy < 0) vy = -vy;
    }
}

long roundToLong(double v) {
    // Clamping comes before the conversion, so an extreme mapping saturates instead of overflowing
    // a 32-bit long. Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
    return static_cast<long>(std::llround(std::clamp(v, -2147483647.0, 2147483647.0)));
}

}  // namespace

// Shared rendering helpers.

namespace ZynDc {

// The mode less one is a four-row truth table, where row k has the pen in bit 1 and the
// destination in bit 0. Each set row adds the bits for which that combination holds. R2_COPYPEN is
// 13, so the table is 12, binary 1100: rows 2 and 3 are set, and together they give the pen
// whatever the destination. A mode out of range is treated as R2_COPYPEN.
COLORREF rop2(int mode, COLORREF pen, COLORREF dest) {
    if (mode < R2_BLACK || mode > R2_WHITE) mode = R2_COPYPEN;
    unsigned table = static_cast<unsigned>(mode - 1);
    std::uint32_t r = 0;
    for (unsigned k = 0; k < 4; ++k) {
        if (!((table >> k) & 1)) continue;
        r |= ((k & 2) ? pen : ~pen) & ((k & 1) ? dest : ~dest);
    }
    // The complements set the high byte, which must be cleared to leave a plain colour.
    return r & 0xFFFFFF;
}

// Works like rop2 with eight rows, taken from bits 16 to 23 of the code: pattern is bit 2 of the
// row, source bit 1, destination bit 0. SRCCOPY (0x00CC0020) has the table 0xCC, which sets rows
// 2, 3, 6 and 7, exactly those where the source bit is on, so the result is the source.
COLORREF rop3(DWORD rop, COLORREF p, COLORREF s, COLORREF d) {
    unsigned table = (rop >> 16) & 0xFF;
    std::uint32_t r = 0;
    for (unsigned k = 0; k < 8; ++k) {
        if (!((table >> k) & 1)) continue;
        r |= ((k & 4) ? p : ~p) & ((k & 2) ? s : ~s) & ((k & 1) ? d : ~d);
    }
    return r & 0xFFFFFF;
}

// Compares the rows that have the source bit set with their partners that have it clear; if they
// agree, the source cannot matter. For PATCOPY the table is 0xF0: shifted and masked it gives
// 0x30, and masked alone also 0x30, so no source is needed.
bool rop3UsesSource(DWORD rop) {
    unsigned t = (rop >> 16) & 0xFF;
    return ((t >> 2) & 0x33) != (t & 0x33);
}

// The same test on the pattern bit, which splits the table into its upper and lower four rows.
// SRCCOPY has 0xC in both halves, so it needs no pattern.
bool rop3UsesPattern(DWORD rop) {
    unsigned t = (rop >> 16) & 0xFF;
    return ((t >> 4) & 0x0F) != (t & 0x0F);
}

// A memory context draws into whatever bitmap is selected at the moment, so the pointer must be
// fetched again after a bitmap is selected. Null means there is nothing to draw on, and callers
// test for it.
ZynRaster* surfaceOf(const ZynDeviceContext* dc) {
    if (!dc) return nullptr;
    if (dc->kind == ZynDeviceContext::Kind::memory) {
        auto* b = static_cast<ZynBitmapObject*>(dc->state.bitmap.get());
        return b ? &b->raster : nullptr;
    }
    return dc->surface;
}

CPoint toDevice(const ZynDcState& s, long x, long y) {
    if (s.mapMode == MM_TEXT)
        return CPoint(static_cast<LONG>(x - s.windowOrg.x + s.viewportOrg.x), static_cast<LONG>(y - s.windowOrg.y + s.viewportOrg.y));
    // The window origin is subtracted before scaling and the viewport origin added after it, so
    // the first is in logical units and the second in pixels. The result does not yet include the
    // context's own origin, which Painter adds when it touches the raster.
    double wx, wy, vx, vy;
    extents(s, wx, wy, vx, vy);
    return CPoint(roundToLong((x - s.windowOrg.x) * vx / wx) + s.viewportOrg.x,
                  roundToLong((y - s.windowOrg.y) * vy / wy) + s.viewportOrg.y);
}

CPoint toLogical(const ZynDcState& s, long x, long y) {
    if (s.mapMode == MM_TEXT)
        return CPoint(static_cast<LONG>(x - s.viewportOrg.x + s.windowOrg.x), static_cast<LONG>(y - s.viewportOrg.y + s.windowOrg.y));
    double wx, wy, vx, vy;
    extents(s, wx, wy, vx, vy);
    // Here the viewport extents are the divisors, so a zero is replaced first. Rounding makes the
    // way back inexact: in MM_LOENGLISH, logical 12 and 13 both map to pixel 12, and pixel 12 maps
    // back to 13.
    if (vx == 0) vx = 1;
    if (vy == 0) vy = 1;
    return CPoint(roundToLong((x - s.viewportOrg.x) * wx / vx) + s.windowOrg.x,
                  roundToLong((y - s.viewportOrg.y) * wy / vy) + s.windowOrg.y);
}

CRect toDeviceRect(const ZynDcState& s, const CRect& r) {
    CPoint a = toDevice(s, r.left, r.top), b = toDevice(s, r.right, r.bottom);
    CRect d(a.x, a.y, b.x, b.y);
    // Modes with y upwards swap top and bottom, and the clipping code needs ordered edges.
    d.NormalizeRect();
    return d;
}

// A width is a length, so no origin is applied and the sign is dropped. The horizontal scale is
// used for it, and the result is capped at 32767. It can round down to 0.
int toDeviceWidth(const ZynDcState& s, long w) {
    if (s.mapMode == MM_TEXT) return static_cast<int>(std::min<long>(std::labs(w), 32767));
    double wx, wy, vx, vy;
    extents(s, wx, wy, vx, vy);
    return static_cast<int>(std::min<long>(std::labs(roundToLong(w * vx / wx)), 32767));
}

COLORREF resolve(const ZynDeviceContext* dc, COLORREF color) {
    auto* pal = dc ? static_cast<ZynPaletteObject*>(dc->state.palette.get()) : nullptr;
    return ZynGdi::resolveColor(color, pal);
}

// The call is logged on the surface being drawn to; a context without a surface drops it.
void record(ZynDeviceContext* dc, const char* op, std::initializer_list<long> args, std::u16string_view text) {
    ZynRaster* r = surfaceOf(dc);
    if (!r) return;
    r->record(ZynDrawCall{op, std::vector<long>(args), std::u16string(text)});
}

// These casts depend on the global SelectObject, which files each object in the slot of its own
// kind. The context must not be null.
ZynPenObject* penOf(const ZynDeviceContext* dc) { return static_cast<ZynPenObject*>(dc->state.pen.get()); }
ZynBrushObject* brushOf(const ZynDeviceContext* dc) { return static_cast<ZynBrushObject*>(dc->state.brush.get()); }
ZynFontObject* fontOf(const ZynDeviceContext* dc) { return static_cast<ZynFontObject*>(dc->state.font.get()); }

// Narrows the clip in steps: the surface bounds, then the visible part, then the clip rectangle.
// The visible part is already in raster coordinates, but the clip rectangle is in device
// coordinates and is shifted by the origin: with origin (10, 20), a clip of 0,0,5,5 becomes
// 10,20,15,25. The region is only pointed at, in device coordinates, so a Painter must not be used
// after the context's clip region is replaced.
Painter::Painter(ZynDeviceContext* dc) : dc_(dc), raster_(surfaceOf(dc)) {
    if (!raster_) return;
    clip_ = raster_->bounds();
    if (dc->limited && !clip_.IntersectRect(clip_, dc->visible)) clip_.SetRectEmpty();
    if (dc->state.hasClipRect) {
        CRect c = dc->state.clipRect;
        c.OffsetRect(dc->origin);
        if (!clip_.IntersectRect(clip_, c)) clip_.SetRectEmpty();
    }
    if (dc->state.clipRegion) region_ = &static_cast<ZynRegionObject*>(dc->state.clipRegion.get())->rows;
}

// Returns only the rectangular part in device coordinates; the region is tested point by point in
// allowed.
CRect Painter::clip() const {
    CRect c = clip_;
    c.OffsetRect(-dc_->origin.x, -dc_->origin.y);
    return c;
}

bool Painter::allowed(int x, int y) const {
    if (!raster_) return false;
    if (!clip_.PtInRect(CPoint(x + dc_->origin.x, y + dc_->origin.y))) return false;
    return !region_ || ZynGdi::spansContain(*region_, x, y);
}

// Reads are not clipped, so pixels outside the clip can still be fetched.
COLORREF Painter::get(int x, int y) const {
    return raster_ ? raster_->pixel(x + dc_->origin.x, y + dc_->origin.y) : CLR_INVALID;
}

void Painter::copy(int x, int y, COLORREF color) {
    if (allowed(x, y)) raster_->put(x + dc_->origin.x, y + dc_->origin.y, color);
}

void Painter::rop2(int x, int y, COLORREF pen) {
    if (!allowed(x, y)) return;
    int sx = x + dc_->origin.x, sy = y + dc_->origin.y;
    // The destination is read only after allowed has placed the point inside the clip, which lies
    // within the raster bounds.
    raster_->put(sx, sy, ZynDc::rop2(dc_->state.rop2, pen, raster_->at(sx, sy)));
}

// Returns false where the brush leaves the pixel untouched, and the colour is then not set.
bool Painter::brushColor(const ZynBrushObject* b, int x, int y, COLORREF& color, bool forBlt) const {
    if (!b || b->log.lbStyle == BS_NULL) return false;
    if (b->log.lbStyle == BS_SOLID) {
        color = resolve(dc_, b->log.lbColor);
        return true;
    }
    // The second remainder keeps the index in 0 to 7 left of and above the brush origin, where C++
    // remainders are negative: an offset of -3 gives -3, then 5.
    int px = ((x - dc_->state.brushOrg.x) % 8 + 8) % 8;
    int py = ((y - dc_->state.brushOrg.y) % 8 + 8) % 8;
    std::size_t i = static_cast<std::size_t>(py * 8 + px);
    if (b->log.lbStyle == BS_PATTERN) {
        // A coloured pattern carries its own colours. In a monochrome one, set bits take the
        // background colour and clear bits the text colour, both read at drawing time.
        if (!b->colors.empty()) color = b->colors[i];
        else color = b->bits[i] ? resolve(dc_, dc_->state.bkColor) : resolve(dc_, dc_->state.textColor);
        return true;
    }
    // Hatches: the lines in the brush colour, the gaps in the background colour when opaque.
    if (b->bits[i]) {
        color = resolve(dc_, b->log.lbColor);
        return true;
    }
    // Block transfers need a pattern colour for each pixel, so for them the gaps are filled even
    // in transparent mode.
    if (dc_->state.bkMode == TRANSPARENT && !forBlt) return false;
    color = resolve(dc_, dc_->state.bkColor);
    return true;
}

void Painter::brush(int x, int y, const ZynBrushObject* b, bool useRop2) {
    if (!b) b = brushOf(dc_);
    COLORREF c;
    if (!brushColor(b, x, y, c)) return;
    if (useRop2) rop2(x, y, c);
    else copy(x, y, c);
}

void Painter::fillSpans(const ZynSpans& spans, const ZynBrushObject* b, bool useRop2) {
    if (!raster_) return;
    if (!b) b = brushOf(dc_);
    if (!b || b->log.lbStyle == BS_NULL) return;
    // Runs are cut to the clip rectangle first, so a shape far larger than the surface costs no
    // time outside it. The region is still checked for each pixel on the way through brush. Rows
    // stop before c.bottom and runs before x1.
    CRect c = clip();
    for (const auto& [y, row] : spans) {
        if (y < c.top || y >= c.bottom) continue;
        for (const auto& [x0, x1] : row)
            for (int x = std::max<int>(x0, c.left); x < std::min<int>(x1, c.right); ++x) brush(x, y, b, useRop2);
    }
}

void Painter::penPixels(std::vector<CPoint>& pixels, COLORREF color) {
    // Each pixel may be painted only once, since with R2_XORPEN a second pass would undo the
    // first. Sorting comes first because unique removes only neighbouring duplicates. The caller's
    // vector is left sorted and shortened.
    std::sort(pixels.begin(), pixels.end(), [](const CPoint& a, const CPoint& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    pixels.erase(std::unique(pixels.begin(), pixels.end()), pixels.end());
    for (const auto& p : pixels) rop2(p.x, p.y, color);
}

}  // namespace ZynDc

// Handles.

CDC::CDC(ZynRaster& raster) { CreateOverRaster(&raster); }

// Deletes whatever context is still held, attached ones included; call Detach first to keep it
// alive.
CDC::~CDC() {
    if (m_hDC) DeleteDC();
}

BOOL CDC::CreateOverRaster(ZynRaster* raster, CPoint origin, const CRect* visible) {
    // The raster is borrowed, not owned, so it must outlive the context. A wrapper that already
    // holds a context refuses, or the old one would leak.
    if (!raster || m_hDC) return FALSE;
    auto* dc = new ZynDeviceContext;
    dc->kind = ZynDeviceContext::Kind::raster;
    dc->surface = raster;
    dc->origin = origin;
    if (visible) {
        dc->limited = true;
        dc->visible = *visible;
    }
    initDefaults(dc->state);
    dc->owner = this;
    m_hDC = m_hAttribDC = dc;
    return TRUE;
}

ZynRaster* CDC::GetRaster() const { return ZynDc::surfaceOf(m_hDC); }

CPoint CDC::GetRasterOrigin() const { return m_hDC ? m_hDC->origin : CPoint(); }

BOOL CDC::Attach(HDC dc) {
    // A context has one owning wrapper at a time, or two destructors would delete it. The owner
    // link is also what lets FromHandle return this very object.
    if (!dc || m_hDC || (dc->owner && dc->owner != this)) return FALSE;
    m_hDC = m_hAttribDC = dc;
    dc->owner = this;
    return TRUE;
}

HDC CDC::Detach() {
    HDC dc = m_hDC;
    // Wrappers made by FromHandle are not recorded as the owner, so the link is cleared only when
    // it points here.
    if (dc && dc->owner == this) dc->owner = nullptr;
    m_hDC = m_hAttribDC = nullptr;
    return dc;
}

CDC* CDC::FromHandle(HDC dc) {
    if (!dc) return nullptr;
    if (dc->owner) return dc->owner;
    // The wrapper is made once and kept in the context, so repeated calls return the same pointer.
    // It dies with the context, so callers must not keep it longer.
    if (!dc->temporary) {
        dc->temporary = std::make_unique<CDC>();
        dc->temporary->m_hDC = dc->temporary->m_hAttribDC = dc;
    }
    return dc->temporary.get();
}

BOOL CDC::CreateDC(LPCTSTR driver, LPCTSTR device, LPCTSTR output, const void* initData) {
    if (m_hDC) return FALSE;
    HDC dc = ::CreateDCW(driver, device, output, initData);
    if (!dc) return FALSE;
    return Attach(dc);
}

BOOL CDC::CreateCompatibleDC(CDC* other) {
    if (m_hDC) return FALSE;
    HDC dc = ::CreateCompatibleDC(other ? other->m_hDC : nullptr);
    if (!dc) return FALSE;
    return Attach(dc);
}

BOOL CDC::DeleteDC() {
    if (!m_hDC) return FALSE;
    HDC dc = m_hDC;
    if (dc->temporary.get() == this) {
        // FromHandle's wrapper deleting its own context: kept until the process ends rather
        // than freed under the running call.
        static std::vector<std::unique_ptr<CDC>> retired;
        retired.push_back(std::move(dc->temporary));
        // The wrapper has been moved out of the context, whose destructor can therefore no longer
        // clear this handle.
        m_hDC = m_hAttribDC = nullptr;
        return ::DeleteDC(dc);
    }
    // Detaching first leaves the context without an owner, so the global DeleteDC has no wrapper
    // to reset.
    return ::DeleteDC(Detach());
}

HDC CreateDCW(LPCTSTR driver, LPCTSTR, LPCTSTR, const void*) {
    // Only the exact name "DISPLAY" is accepted; other drivers give null.
    if (!driver || std::u16string_view(driver) != u"DISPLAY") return nullptr;
    auto* dc = new ZynDeviceContext;
    dc->kind = ZynDeviceContext::Kind::display;
    dc->surface = &screenRaster();
    initDefaults(dc->state);
    return dc;
}

// The argument is ignored. The new context starts on the default bitmap, so a bitmap of the wanted
// size must be selected before drawing.
HDC CreateCompatibleDC(HDC) {
    auto* dc = new ZynDeviceContext;
    dc->kind = ZynDeviceContext::Kind::memory;
    initDefaults(dc->state);
    dc->state.bitmap = ZynGdi::defaultBitmap();
    return dc;
}

BOOL DeleteDC(HDC dc) {
    if (!dc) return FALSE;
    // The owner lets go first, or its destructor would delete the context a second time.
    if (dc->owner) dc->owner->Detach();
    delete dc;
    return TRUE;
}

int CDC::SaveDC() {
    if (!m_hDC) return 0;
    // The copy holds references to the selected objects, so they stay alive while the level is on
    // the stack. The returned level counts from 1.
    m_hDC->saved.push_back(m_hDC->state);
    return static_cast<int>(m_hDC->saved.size());
}

BOOL CDC::RestoreDC(int level) {
    if (!m_hDC) return FALSE;
    int n = static_cast<int>(m_hDC->saved.size());
    // Negative levels count back from the newest: with three saved, -1 gives 3 and -3 gives 1.
    // Zero and levels beyond the stack are refused.
    if (level < 0) level = n + 1 + level;
    if (level < 1 || level > n) return FALSE;
    // Copied out before the resize, which removes this level along with those saved after it:
    // restoring level 1 of 3 empties the stack.
    ZynDcState restored = m_hDC->saved[static_cast<std::size_t>(level - 1)];
    m_hDC->saved.resize(static_cast<std::size_t>(level - 1));
    // The bitmap keeps its one-context rule across the swap.
    auto* before = static_cast<ZynBitmapObject*>(m_hDC->state.bitmap.get());
    auto* after = static_cast<ZynBitmapObject*>(restored.bitmap.get());
    if (before != after) {
        if (before && before->selectedInto > 0) --before->selectedInto;
        if (after) ++after->selectedInto;
    }
    m_hDC->state = std::move(restored);
    return TRUE;
}

int CDC::GetDeviceCaps(int index) const { return ::GetDeviceCaps(m_hDC, index); }

int GetDeviceCaps(HDC dc, int index) {
    ZynRaster* r = ZynDc::surfaceOf(dc);
    bool mono = r && r->isMonochrome();
    switch (index) {
        case HORZRES: return r ? r->width() : 0;
        case VERTRES: return r ? r->height() : 0;
        // 254 / 960 is 25.4 mm over 96 pixels, in whole numbers: a width of 1920 gives 508 mm.
        case HORZSIZE: return r ? r->width() * 254 / 960 : 0;
        case VERTSIZE: return r ? r->height() * 254 / 960 : 0;
        case BITSPIXEL: return mono ? 1 : 24;
        case PLANES: return 1;
        case NUMCOLORS: return mono ? 2 : -1;
        case LOGPIXELSX:
        case LOGPIXELSY: return 96;
        case RASTERCAPS: return 0;
        case SIZEPALETTE: return 0;
        default: return 0;
    }
}

// Objects.

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    object = zynGdiFromSysColorValue(object);
    if (!dc || !object) return nullptr;
    // Held for the call: the object may be the one whose last reference the swap drops.
    ZynGdiRef<ZynGdiObject> keep(object);
    ZynGdiRef<ZynGdiObject>* slot = nullptr;
    switch (object->kind) {
        case ZynGdiKind::pen: slot = &dc->state.pen; break;
        case ZynGdiKind::brush: slot = &dc->state.brush; break;
        case ZynGdiKind::font: slot = &dc->state.font; break;
        case ZynGdiKind::bitmap: {
            // Only a memory context takes its surface from a bitmap, so the others refuse one.
            if (dc->kind != ZynDeviceContext::Kind::memory) return nullptr;
            auto* b = static_cast<ZynBitmapObject*>(object);
            auto* old = static_cast<ZynBitmapObject*>(dc->state.bitmap.get());
            // Selecting the bitmap already in place must succeed, yet it would fail the test below
            // because its count is already above zero.
            if (b == old) return old;
            // One memory context at a time, as on the platform.
            if (b->selectedInto > 0 && !b->stock) return nullptr;
            // The counts move only after the checks that can refuse the bitmap, so a failed call
            // leaves both bitmaps as they were.
            ++b->selectedInto;
            if (old && old->selectedInto > 0) --old->selectedInto;
            slot = &dc->state.bitmap;
            break;
        }
        case ZynGdiKind::palette: slot = &dc->state.palette; break;
        case ZynGdiKind::region: return nullptr;  // use SelectClipRgn
    }
    HGDIOBJ old = slot->get();
    // The caller gets a bare handle to the old object. This reference keeps it alive until the
    // next object of the same kind is selected, so it can still be selected back.
    dc->replaced[static_cast<std::size_t>(object->kind)] = *slot;
    *slot = object;
    return old;
}

int SetROP2(HDC dc, int mode) {
    if (!dc || mode < R2_BLACK || mode > R2_WHITE) return 0;
    int old = dc->state.rop2;
    dc->state.rop2 = mode;
    return old;
}

CPen* CDC::SelectObject(CPen* pen) {
    return pen ? CPen::FromHandle(static_cast<HPEN>(::SelectObject(m_hDC, pen->m_hObject))) : nullptr;
}
CBrush* CDC::SelectObject(CBrush* brush) {
    return brush ? CBrush::FromHandle(static_cast<HBRUSH>(::SelectObject(m_hDC, brush->m_hObject))) : nullptr;
}
CFont* CDC::SelectObject(CFont* font) {
    return font ? CFont::FromHandle(static_cast<HFONT>(::SelectObject(m_hDC, font->m_hObject))) : nullptr;
}
CBitmap* CDC::SelectObject(CBitmap* bitmap) {
    return bitmap ? CBitmap::FromHandle(static_cast<HBITMAP>(::SelectObject(m_hDC, bitmap->m_hObject))) : nullptr;
}
// A region is not swapped like the other objects: the result is a region type, not the previous
// object.
int CDC::SelectObject(CRgn* region) { return SelectClipRgn(region); }
CGdiObject* CDC::SelectObject(CGdiObject* object) {
    return object ? CGdiObject::FromHandle(::SelectObject(m_hDC, object->m_hObject)) : nullptr;
}
HGDIOBJ CDC::SelectObject(HGDIOBJ object) { return ::SelectObject(m_hDC, object); }

CGdiObject* CDC::SelectStockObject(int index) {
    HGDIOBJ h = GetStockObject(index);
    return h ? CGdiObject::FromHandle(::SelectObject(m_hDC, h)) : nullptr;
}

CPen* CDC::GetCurrentPen() const { return m_hDC ? CPen::FromHandle(ZynDc::penOf(m_hDC)) : nullptr; }
CBrush* CDC::GetCurrentBrush() const { return m_hDC ? CBrush::FromHandle(ZynDc::brushOf(m_hDC)) : nullptr; }
CFont* CDC::GetCurrentFont() const { return m_hDC ? CFont::FromHandle(ZynDc::fontOf(m_hDC)) : nullptr; }
CBitmap* CDC::GetCurrentBitmap() const {
    return m_hDC ? CBitmap::FromHandle(static_cast<HBITMAP>(m_hDC->state.bitmap.get())) : nullptr;
}
CPalette* CDC::GetCurrentPalette() const {
    return m_hDC ? CPalette::FromHandle(static_cast<HPALETTE>(m_hDC->state.palette.get())) : nullptr;
}

CPalette* CDC::SelectPalette(CPalette* palette, BOOL forceBackground) {
    if (!m_hDC || !palette || !palette->m_hObject) return nullptr;
    HGDIOBJ old = ::SelectObject(m_hDC, palette->m_hObject);
    // The background flag has no effect beyond this record.
    ZynDc::record(m_hDC, "SelectPalette", {forceBackground ? 1L : 0L});
    return CPalette::FromHandle(static_cast<HPALETTE>(old));
}

UINT CDC::RealizePalette() {
    if (!m_hDC) return 0;
    auto* pal = static_cast<ZynPaletteObject*>(m_hDC->state.palette.get());
    // A true-colour surface maps nothing; the count is what a palette device would take.
    UINT n = pal && !pal->stock ? static_cast<UINT>(pal->entries.size()) : 0;
    ZynDc::record(m_hDC, "RealizePalette", {static_cast<long>(n)});
    return n;
}

COLORREF CDC::GetNearestColor(COLORREF color) const {
    if (!m_hDC) return CLR_INVALID;
    COLORREF c = ZynDc::resolve(m_hDC, color);
    ZynRaster* r = GetRaster();
    return r && r->isMonochrome() ? ZynRaster::toMonochrome(c) : c;
}

// Attributes.

int CDC::SetROP2(int mode) { return ::SetROP2(m_hDC, mode); }
int CDC::GetROP2() const { return m_hDC ? m_hDC->state.rop2 : 0; }

COLORREF CDC::SetTextColor(COLORREF color) {
    if (!m_hDC) return CLR_INVALID;
    // Returns the old value, as the other setters do, so a caller can put it back afterwards.
    return std::exchange(m_hDC->state.textColor, color);
}
COLORREF CDC::GetTextColor() const { return m_hDC ? m_hDC->state.textColor : CLR_INVALID; }
COLORREF CDC::SetBkColor(COLORREF color) {
    if (!m_hDC) return CLR_INVALID;
    return std::exchange(m_hDC->state.bkColor, color);
}
COLORREF CDC::GetBkColor() const { return m_hDC ? m_hDC->state.bkColor : CLR_INVALID; }
int CDC::SetBkMode(int mode) {
    if (!m_hDC || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    return std::exchange(m_hDC->state.bkMode, mode);
}
int CDC::GetBkMode() const { return m_hDC ? m_hDC->state.bkMode : 0; }
int CDC::SetPolyFillMode(int mode) {
    if (!m_hDC || (mode != ALTERNATE && mode != WINDING)) return 0;
    return std::exchange(m_hDC->state.polyFillMode, mode);
}
int CDC::GetPolyFillMode() const { return m_hDC ? m_hDC->state.polyFillMode : 0; }
int CDC::SetStretchBltMode(int mode) {
    if (!m_hDC || mode < BLACKONWHITE || mode > HALFTONE) return 0;
    return std::exchange(m_hDC->state.stretchMode, mode);
}
int CDC::GetStretchBltMode() const { return m_hDC ? m_hDC->state.stretchMode : 0; }
UINT CDC::SetTextAlign(UINT flags) {
    if (!m_hDC) return 0xFFFFFFFF;
    return std::exchange(m_hDC->state.textAlign, flags);
}
UINT CDC::GetTextAlign() const { return m_hDC ? m_hDC->state.textAlign : 0xFFFFFFFF; }
int CDC::SetTextCharacterExtra(int extra) {
    // 0 is a valid spacing, so a missing context is reported by this value instead.
    if (!m_hDC) return 0x80000000;
    return std::exchange(m_hDC->state.charExtra, extra);
}
int CDC::GetTextCharacterExtra() const { return m_hDC ? m_hDC->state.charExtra : 0x80000000; }
CPoint CDC::SetBrushOrg(int x, int y) {
    if (!m_hDC) return CPoint();
    return std::exchange(m_hDC->state.brushOrg, CPoint(x, y));
}
CPoint CDC::GetBrushOrg() const { return m_hDC ? m_hDC->state.brushOrg : CPoint(); }

// Mapping.

int CDC::SetMapMode(int mode) {
    if (!m_hDC || mode < MM_TEXT || mode > MM_ANISOTROPIC) return 0;
    int old = m_hDC->state.mapMode;
    m_hDC->state.mapMode = mode;
    // The extents are seeded only when coming from a mode with fixed ones. A switch from
    // MM_ANISOTROPIC keeps what the caller has set.
    if (mode == MM_ISOTROPIC && old != MM_ISOTROPIC && old != MM_ANISOTROPIC) {
        // The platform starts isotropic mode from the metric extents.
        m_hDC->state.windowExt = CSize(254, 254);
        m_hDC->state.viewportExt = CSize(96, -96);
    }
    return old;
}
int CDC::GetMapMode() const { return m_hDC ? m_hDC->state.mapMode : 0; }
CPoint CDC::SetWindowOrg(int x, int y) {
    if (!m_hDC) return CPoint();
    return std::exchange(m_hDC->state.windowOrg, CPoint(x, y));
}
CPoint CDC::GetWindowOrg() const { return m_hDC ? m_hDC->state.windowOrg : CPoint(); }
CPoint CDC::OffsetWindowOrg(int dx, int dy) {
    // Returns the origin from before the move, as SetWindowOrg does.
    CPoint o = GetWindowOrg();
    return SetWindowOrg(o.x + dx, o.y + dy);
}
CPoint CDC::SetViewportOrg(int x, int y) {
    if (!m_hDC) return CPoint();
    return std::exchange(m_hDC->state.viewportOrg, CPoint(x, y));
}
CPoint CDC::GetViewportOrg() const { return m_hDC ? m_hDC->state.viewportOrg : CPoint(); }
CPoint CDC::OffsetViewportOrg(int dx, int dy) {
    CPoint o = GetViewportOrg();
    return SetViewportOrg(o.x + dx, o.y + dy);
}
CSize CDC::SetWindowExt(int cx, int cy) {
    if (!m_hDC) return CSize();
    CSize old = GetWindowExt();
    // A zero extent would collapse the mapping, so it is refused and nothing changes.
    if (cx == 0 || cy == 0) return old;
    // In the fixed modes the call changes nothing, yet it still returns the extents in force.
    if (m_hDC->state.mapMode == MM_ISOTROPIC || m_hDC->state.mapMode == MM_ANISOTROPIC) m_hDC->state.windowExt = CSize(cx, cy);
    return old;
}
CSize CDC::GetWindowExt() const {
    if (!m_hDC) return CSize();
    const auto& s = m_hDC->state;
    if (s.mapMode == MM_TEXT) return CSize(1, 1);
    if (long u = unitsPerInch(s.mapMode)) return CSize(static_cast<LONG>(u), static_cast<LONG>(u));
    return s.windowExt;
}
CSize CDC::SetViewportExt(int cx, int cy) {
    if (!m_hDC) return CSize();
    CSize old = GetViewportExt();
    if (cx == 0 || cy == 0) return old;
    if (m_hDC->state.mapMode == MM_ISOTROPIC || m_hDC->state.mapMode == MM_ANISOTROPIC) m_hDC->state.viewportExt = CSize(cx, cy);
    return old;
}
CSize CDC::GetViewportExt() const {
    if (!m_hDC) return CSize();
    double wx, wy, vx, vy;
    // Taken from the extents in force, so isotropic mode reports the shrunken viewport rather than
    // the values passed in: 200 by -50 over a window of 100 by 100 reads back as 50 by -50.
    extents(m_hDC->state, wx, wy, vx, vy);
    return CSize(roundToLong(vx), roundToLong(vy));
}

void CDC::LPtoDP(LPPOINT points, int count) const {
    if (!m_hDC || !points) return;
    for (int i = 0; i < count; ++i) points[i] = ZynDc::toDevice(m_hDC->state, points[i].x, points[i].y);
}
void CDC::LPtoDP(LPRECT rect) const {
    if (!m_hDC || !rect) return;
    // The corners are mapped without being put in order, so a mode with y upwards can leave the
    // top below the bottom. Use toDeviceRect where ordered edges are needed.
    CPoint a = ZynDc::toDevice(m_hDC->state, rect->left, rect->top), b = ZynDc::toDevice(m_hDC->state, rect->right, rect->bottom);
    *rect = CRect(a.x, a.y, b.x, b.y);
}
void CDC::LPtoDP(CSize* size) const {
    if (!m_hDC || !size) return;
    // Subtracting the mapped origin cancels both origins, leaving only the scale; the signs are
    // dropped so that a size stays positive.
    CPoint o = ZynDc::toDevice(m_hDC->state, 0, 0), p = ZynDc::toDevice(m_hDC->state, size->cx, size->cy);
    *size = CSize(std::abs(p.x - o.x), std::abs(p.y - o.y));
}
void CDC::DPtoLP(LPPOINT points, int count) const {
    if (!m_hDC || !points) return;
    for (int i = 0; i < count; ++i) points[i] = ZynDc::toLogical(m_hDC->state, points[i].x, points[i].y);
}
void CDC::DPtoLP(LPRECT rect) const {
    if (!m_hDC || !rect) return;
    CPoint a = ZynDc::toLogical(m_hDC->state, rect->left, rect->top), b = ZynDc::toLogical(m_hDC->state, rect->right, rect->bottom);
    *rect = CRect(a.x, a.y, b.x, b.y);
}
void CDC::DPtoLP(CSize* size) const {
    if (!m_hDC || !size) return;
    // The same subtraction in the other direction, so here too the origins have no effect on a
    // size.
    CPoint o = ZynDc::toLogical(m_hDC->state, 0, 0), p = ZynDc::toLogical(m_hDC->state, size->cx, size->cy);
    *size = CSize(std::abs(p.x - o.x), std::abs(p.y - o.y));
}

// Clipping.

namespace {

int clipResult(HDC dc) {
    ZynDc::Painter p(dc);
    // Emptiness is judged by the rectangle; with a region present, the answer is complex.
    return p.clip().IsRectEmpty() ? NULLREGION : (dc->state.clipRegion ? COMPLEXREGION : SIMPLEREGION);
}

}  // namespace

int CDC::IntersectClipRect(int left, int top, int right, int bottom) {
    if (!m_hDC) return ERROR;
    // The clip is stored in device coordinates, so a later change of mapping does not move it.
    CRect d = ZynDc::toDeviceRect(m_hDC->state, CRect(left, top, right, bottom));
    auto& s = m_hDC->state;
    if (s.hasClipRect) {
        // A clip that has become empty stays in force and blocks drawing; it does not fall back to
        // no clip.
        if (!s.clipRect.IntersectRect(s.clipRect, d)) s.clipRect.SetRectEmpty();
    } else {
        s.clipRect = d;
        s.hasClipRect = true;
    }
    return clipResult(m_hDC);
}

int CDC::IntersectClipRect(LPCRECT rect) {
    return rect ? IntersectClipRect(rect->left, rect->top, rect->right, rect->bottom) : ERROR;
}

int CDC::ExcludeClipRect(int left, int top, int right, int bottom) {
    if (!m_hDC) return ERROR;
    ZynDc::Painter p(m_hDC);
    CRect d = ZynDc::toDeviceRect(m_hDC->state, CRect(left, top, right, bottom));
    // The cut starts from the current region or, when there is none, from the rectangle clip in
    // force turned into spans. Repeated calls therefore add up, each removing more from the last
    // result.
    ZynSpans base = m_hDC->state.clipRegion ? static_cast<ZynRegionObject*>(m_hDC->state.clipRegion.get())->rows
                                            : ZynGdi::rectSpans(p.clip());
    auto* r = new ZynRegionObject;
    r->rows = ZynGdi::combineSpans(base, ZynGdi::rectSpans(d), RGN_DIFF);
    m_hDC->state.clipRegion = r;
    zynGdiRelease(r);  // the context's reference is the only one
    return clipResult(m_hDC);
}

int CDC::SelectClipRgn(CRgn* region) {
    if (!m_hDC) return ERROR;
    // Without a region both kinds of clip are removed, leaving the surface bounds and the visible
    // part.
    if (!region || !region->m_hObject) {
        m_hDC->state.clipRegion = ZynGdiRef<ZynGdiObject>();
        m_hDC->state.hasClipRect = false;
        return clipResult(m_hDC);
    }
    // The context keeps its own copy: later changes to the region do not move the clip.
    auto* r = new ZynRegionObject;
    // The rows are taken as device coordinates; the mapping is not applied to them.
    r->rows = static_cast<ZynRegionObject*>(region->m_hObject)->rows;
    m_hDC->state.clipRegion = r;
    zynGdiRelease(r);
    // The new region replaces the earlier clip, so a rectangle left by IntersectClipRect must go
    // too.
    m_hDC->state.hasClipRect = false;
    return clipResult(m_hDC);
}

int CDC::GetClipBox(LPRECT rect) const {
    if (!m_hDC || !rect) return ERROR;
    ZynDc::Painter p(m_hDC);
    CRect c = p.clip();
    if (m_hDC->state.clipRegion) {
        // Only the region's bounding box is used, so the answer may cover points that the region
        // itself excludes.
        CRect box = ZynGdi::spansBox(static_cast<ZynRegionObject*>(m_hDC->state.clipRegion.get())->rows);
        if (!c.IntersectRect(c, box)) c.SetRectEmpty();
    }
    // The box is handed back in logical units, and the edges are put in order afterwards because
    // the mapping can flip y.
    DPtoLP(&c);
    c.NormalizeRect();
    *rect = c;
    return clipResult(m_hDC);
}

BOOL CDC::PtVisible(int x, int y) const {
    if (!m_hDC) return FALSE;
    CPoint d = ZynDc::toDevice(m_hDC->state, x, y);
    // Tests rectangle and region together, by the same rule that drawing follows.
    return ZynDc::Painter(m_hDC).allowed(d.x, d.y);
}
