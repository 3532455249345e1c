// Regions: sets of pixels kept as sorted spans per row, made from rectangles, ellipses and
// polygons (alternate or winding fill), combined, moved and tested. The same span makers
// fill the device context's polygons and ellipses, so a region holds exactly the pixels a
// fill of the same shape paints: a pixel belongs to a shape when its centre lies inside.
#pragma once

#include "platform/windows/GdiObjects.h"

#include <map>
#include <utility>
#include <vector>

// Per row y, the half-open ranges [first, second) of x, sorted and disjoint.
using ZynSpans = std::map<int, std::vector<std::pair<int, int>>>;

struct ZynRegionObject : ZynGdiObject {
    ZynRegionObject() : ZynGdiObject(ZynGdiKind::region) {}
    ZynSpans rows;
};

namespace ZynGdi {
// Coordinates are clamped to +-32767, the platform's limit, so a wild shape cannot
// allocate without bound.
ZynSpans rectSpans(const CRect& rect);
// The ellipse inscribed in rect: its pixels never leave rect (right and bottom excluded).
ZynSpans ellipseSpans(const CRect& rect);
ZynSpans polygonSpans(const POINT* points, int count, int fillMode);
ZynSpans combineSpans(const ZynSpans& a, const ZynSpans& b, int mode);
bool spansContain(const ZynSpans& spans, int x, int y);
CRect spansBox(const ZynSpans& spans);
void offsetSpans(ZynSpans& spans, int dx, int dy);
}  // namespace ZynGdi

class CRgn : public CGdiObject {
public:
    BOOL CreateRectRgn(int left, int top, int right, int bottom);
    BOOL CreateRectRgnIndirect(LPCRECT rect);
    BOOL CreateEllipticRgn(int left, int top, int right, int bottom);
    BOOL CreateEllipticRgnIndirect(LPCRECT rect);
    BOOL CreatePolygonRgn(const POINT* points, int count, int fillMode);
    void SetRectRgn(int left, int top, int right, int bottom);
    void SetRectRgn(LPCRECT rect);
    // RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF, RGN_COPY of a and b into this region (which must
    // have been created); answers NULLREGION, SIMPLEREGION, COMPLEXREGION or ERROR.
    int CombineRgn(CRgn* a, CRgn* b, int mode);
    int CopyRgn(CRgn* source);
    BOOL EqualRgn(CRgn* other) const;
    int OffsetRgn(int dx, int dy);
    int OffsetRgn(POINT point) { return OffsetRgn(point.x, point.y); }
    int GetRgnBox(LPRECT rect) const;
    BOOL PtInRegion(int x, int y) const;
    BOOL PtInRegion(POINT point) const { return PtInRegion(point.x, point.y); }
    BOOL RectInRegion(LPCRECT rect) const;
    operator HRGN() const { return static_cast<HRGN>(m_hObject); }
    static CRgn* FromHandle(HRGN region) { return static_cast<CRgn*>(CGdiObject::FromHandle(region)); }

private:
    ZynRegionObject* data() const { return static_cast<ZynRegionObject*>(m_hObject); }
};

HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode);
BOOL PtInRegion(HRGN region, int x, int y);
