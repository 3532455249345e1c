// What the device context's drawing files share: the logical-to-device transform, the clip,
// the raster operations and a painter that writes pixels through them. Internal to the
// drawing code (CDC*.cpp).
#pragma once

#include "platform/windows/CDC.h"
#include "platform/windows/Region.h"

#include <initializer_list>
#include <string_view>

namespace ZynDc {

// The truth-table raster operations on 24-bit colours.
COLORREF rop2(int mode, COLORREF pen, COLORREF dest);
COLORREF rop3(DWORD rop, COLORREF pattern, COLORREF source, COLORREF dest);
bool rop3UsesSource(DWORD rop);
bool rop3UsesPattern(DWORD rop);

ZynRaster* surfaceOf(const ZynDeviceContext* dc);
// Logical point to device pixels (before the surface origin) and back.
CPoint toDevice(const ZynDcState& s, long x, long y);
CPoint toLogical(const ZynDcState& s, long x, long y);
// Device rectangle of a logical one, normalised.
CRect toDeviceRect(const ZynDcState& s, const CRect& logical);
// Logical lengths to device pixels (absolute values).
int toDeviceWidth(const ZynDcState& s, long w);
COLORREF resolve(const ZynDeviceContext* dc, COLORREF color);

void record(ZynDeviceContext* dc, const char* op, std::initializer_list<long> args, std::u16string_view text = {});

ZynPenObject* penOf(const ZynDeviceContext* dc);
ZynBrushObject* brushOf(const ZynDeviceContext* dc);
ZynFontObject* fontOf(const ZynDeviceContext* dc);

// Writes pixels of the surface, given in device coordinates, within the clip.
class Painter {
public:
    explicit Painter(ZynDeviceContext* dc);
    bool valid() const { return raster_ != nullptr; }
    ZynRaster* raster() const { return raster_; }
    // The clip in device coordinates.
    CRect clip() const;
    bool allowed(int x, int y) const;
    COLORREF get(int x, int y) const;  // CLR_INVALID outside the surface
    void copy(int x, int y, COLORREF color);
    void rop2(int x, int y, COLORREF pen);  // with the context's ROP2 mode
    // The selected (or given) brush at (x, y) through the ROP2 mode; hollow brushes draw nothing.
    void brush(int x, int y, const ZynBrushObject* brush = nullptr, bool useRop2 = true);
    // The brush's colour at (x, y): false where nothing is drawn (a hollow brush, a hatch's
    // gaps in transparent mode).
    bool brushColor(const ZynBrushObject* brush, int x, int y, COLORREF& color, bool forBlt = false) const;
    void fillSpans(const ZynSpans& spans, const ZynBrushObject* brush = nullptr, bool useRop2 = true);
    // Each pixel of a set once with the pen colour (duplicates are dropped first).
    void penPixels(std::vector<CPoint>& pixels, COLORREF color);

private:
    ZynDeviceContext* dc_;
    ZynRaster* raster_ = nullptr;
    CRect clip_;  // surface coordinates
    const ZynSpans* region_ = nullptr;
};

}  // namespace ZynDc
