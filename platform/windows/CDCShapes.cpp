// Lines, shapes, pixels and fills of the device context. A pen of width one draws each
// pixel of an outline once, so an inverting pen drawn twice restores what was there.
#include "platform/windows/CDC.h"

#include "platform/windows/DcRender.h"

#include <algorithm>
#include <cstdlib>

using ZynDc::Painter;

namespace {

// Lengths of the on and off runs of the styled cosmetic pens, in pixels.
const std::vector<int>& dashes(int style) {
    // Even entries of a pattern are drawn runs and odd ones gaps. The empty vector stands for a
    // solid line. The vectors are static because the function hands out references to them.
    static const std::vector<int> none;
    static const std::vector<int> dash{18, 6}, dot{3, 3}, dashDot{9, 6, 3, 6}, dashDotDot{9, 3, 3, 3, 3, 3};
    switch (style) {
        case PS_DASH: return dash;
        case PS_DOT: return dot;
        case PS_DASHDOT: return dashDot;
        case PS_DASHDOTDOT: return dashDotDot;
        default: return none;
    }
}

// A missing pen counts as PS_NULL, so a caller that stops at PS_NULL may use the pen afterwards
// without a null test.
int penStyle(const ZynPenObject* pen) { return pen ? static_cast<int>(pen->log.lopnStyle & PS_STYLE_MASK) : PS_NULL; }

// The selected pen's width in device pixels, never below 1, so a pen of width zero still draws a
// one-pixel line.
int penWidth(HDC dc) {
    auto* pen = ZynDc::penOf(dc);
    int w = pen ? ZynDc::toDeviceWidth(dc->state, pen->log.lopnWidth.x) : 1;
    return std::max(1, w);
}

// The pixels of a line from a to b, b itself left out (Bresenham).
std::vector<CPoint> linePixels(CPoint a, CPoint b) {
    // dx is kept positive and dy negative, and err tells which axis to step next. From (0,0) to
    // (3,1) it starts at 3 - 1 = 2 and gives (0,0), (1,0), (2,1); the end (3,1) is left out.
    std::vector<CPoint> out;
    long dx = std::labs(static_cast<long>(b.x) - a.x), dy = -std::labs(static_cast<long>(b.y) - a.y);
    int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
    long err = dx + dy;
    long x = a.x, y = a.y;
    // A line longer than any raster is cut: nothing past +-32767 is ever visible.
    for (long guard = 0; guard < 70000; ++guard) {
        // Tested before the pixel is added, so the end stays out and a line whose two ends are
        // equal gives no pixels.
        if (x == b.x && y == b.y) break;
        out.emplace_back(static_cast<LONG>(x), static_cast<LONG>(y));
        long e2 = 2 * err;
        if (e2 >= dy) { err += dy; x += sx; }
        if (e2 <= dx) { err += dx; y += sy; }
    }
    return out;
}

// Bounds the coordinates before linePixels walks them, which limits the length of the walk and of
// the vector it fills.
CPoint clampPoint(CPoint p) {
    return CPoint(std::clamp<LONG>(p.x, -40000, 40000), std::clamp<LONG>(p.y, -40000, 40000));
}

// Draws the segments of a device path with the selected pen; each segment leaves out its
// end point. closed: back to the first point at the end.
void strokePath(HDC dc, std::vector<CPoint> pts, bool closed) {
    auto* pen = ZynDc::penOf(dc);
    int style = penStyle(pen);
    if (style == PS_NULL || pts.size() < 2) return;
    Painter p(dc);
    if (!p.valid()) return;
    // The closing segment ends on the first point, which the first segment has already drawn. As
    // ends are left out, each corner of a closed path is drawn by just one segment.
    if (closed) pts.push_back(pts.front());
    COLORREF color = ZynDc::resolve(dc, pen->log.lopnColor);
    // Lines are stamped at most 64 pixels wide (shapes' outlines have no such limit), which
    // keeps a wild pen from costing the square of its width per pixel.
    int w = std::min(penWidth(dc), 64);
    // Wide pens are drawn solid: the branch returns before the dash pattern is looked at.
    if (w > 1) {
        // Wide pens: a square of the pen's width around every pixel of the path, each
        // pixel drawn once.
        std::vector<CPoint> pixels;
        // The square starts (w - 1) / 2 before the pixel, so a width of 3 covers c - 1 to c + 1
        // and a width of 4 covers c - 1 to c + 2. Neighbouring squares overlap, which is why the
        // pixels are collected first and handed to penPixels together.
        for (std::size_t i = 0; i + 1 < pts.size(); ++i)
            for (const auto& c : linePixels(clampPoint(pts[i]), clampPoint(pts[i + 1])))
                for (int y = c.y - (w - 1) / 2; y < c.y - (w - 1) / 2 + w; ++y)
                    for (int x = c.x - (w - 1) / 2; x < c.x - (w - 1) / 2 + w; ++x)
                        if (p.allowed(x, y)) pixels.emplace_back(x, y);
        p.penPixels(pixels, color);
        return;
    }
    const auto& pattern = dashes(style);
    // Length of one full round of the pattern; it stays 0 for a solid pen, which also keeps the
    // modulo below from dividing by zero.
    int total = 0;
    for (int d : pattern) total += d;
    // Counts pixels over the whole path rather than per segment, so the dashes run on around
    // corners.
    long step = 0;
    COLORREF bk = ZynDc::resolve(dc, dc->state.bkColor);
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
        for (const auto& c : linePixels(clampPoint(pts[i]), clampPoint(pts[i + 1]))) {
            bool on = true;
            if (total > 0) {
                // Finds the run that holds this pixel. With PS_DASHDOT (9, 6, 3, 6; total 24) step
                // 40 gives 16; less 9 and 6 that leaves 1 in run 2, an even one, so the pixel is
                // on.
                int pos = static_cast<int>(step % total), k = 0;
                while (pos >= pattern[static_cast<std::size_t>(k)]) pos -= pattern[static_cast<std::size_t>(k++)];
                on = k % 2 == 0;
            }
            // Counted for pixels outside the clip too, so the dashes fall in the same places
            // whatever part is being repainted.
            ++step;
            // Gaps take the background colour only in opaque mode; in transparent mode they are
            // left as they were.
            if (on) p.rop2(c.x, c.y, color);
            else if (dc->state.bkMode == OPAQUE) p.rop2(c.x, c.y, bk);
        }
    }
}

// The count must not be negative, since it is cast to an unsigned size for the reservation.
// Polyline and Polygon refuse anything below 2 first.
std::vector<CPoint> toDevicePoints(HDC dc, const POINT* points, int count) {
    std::vector<CPoint> out;
    out.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) out.push_back(ZynDc::toDevice(dc->state, points[i].x, points[i].y));
    return out;
}

// Spans of the pixels of outer not in inner.
ZynSpans ring(const ZynSpans& outer, const ZynSpans& inner) { return ZynGdi::combineSpans(outer, inner, RGN_DIFF); }

// Needs a selected pen, as it reads the colour without a test; Rectangle and Ellipse return on
// PS_NULL before they get here. Spans are half-open, x1 itself left out, and are cut to the clip
// box so that a huge shape costs only its visible part.
void fillWithPen(HDC dc, const ZynSpans& spans) {
    Painter p(dc);
    COLORREF color = ZynDc::resolve(dc, ZynDc::penOf(dc)->log.lopnColor);
    CRect c = p.clip();
    for (const auto& [y, row] : spans) {
        if (y < c.top || y >= c.bottom) continue;
        for (const auto& [x0, x1] : row)
            for (int x = std::max<int>(x0, c.left); x < std::min<int>(x1, c.right); ++x) p.rop2(x, y, color);
    }
}

// Tells whether Rectangle can fill its outline as a ring. Only a styled pen of width one needs to
// be walked pixel by pixel to place its dashes.
bool solidPen(HDC dc) {
    int style = penStyle(ZynDc::penOf(dc));
    return style == PS_SOLID || style == PS_INSIDEFRAME || penWidth(dc) > 1;
}

// A null brush or a rectangle outside the clip box draws nothing. useRop2 is passed on to the
// painter: true for shapes filled with the selected brush, false for fills with a brush given by
// the caller.
void fillDeviceRect(HDC dc, const CRect& r, const ZynBrushObject* brush, bool useRop2) {
    Painter p(dc);
    if (!p.valid() || !brush) return;
    CRect c;
    if (!c.IntersectRect(r, p.clip())) return;
    for (int y = c.top; y < c.bottom; ++y)
        for (int x = c.left; x < c.right; ++x) p.brush(x, y, brush, useRop2);
}

// Like fillDeviceRect but with a plain colour, resolved once before the loop instead of for each
// pixel.
void fillDeviceSolid(HDC dc, const CRect& r, COLORREF color) {
    Painter p(dc);
    if (!p.valid()) return;
    CRect c;
    if (!c.IntersectRect(r, p.clip())) return;
    COLORREF resolved = ZynDc::resolve(dc, color);
    for (int y = c.top; y < c.bottom; ++y)
        for (int x = c.left; x < c.right; ++x) p.copy(x, y, resolved);
}

// A region's spans in device coordinates (regions drawn by FillRgn and the like are moved by
// the origins; they are not scaled).
ZynSpans regionToDevice(HDC dc, CRgn* region) {
    // Moves a copy of the rows, so the region itself keeps its coordinates. If logical (0,0) lies
    // at device (10,5), the span 0 to 4 of row 2 becomes 10 to 14 of row 7. A missing region gives
    // no spans.
    if (!region || !region->m_hObject) return {};
    ZynSpans s = static_cast<ZynRegionObject*>(region->m_hObject)->rows;
    CPoint o = ZynDc::toDevice(dc->state, 0, 0);
    if (o.x || o.y) ZynGdi::offsetSpans(s, o.x, o.y);
    return s;
}

}  // namespace

// Returns the position before the move. It is stored in logical units, so a change of the mapping
// before the next LineTo also moves where that line starts.
CPoint CDC::MoveTo(int x, int y) {
    if (!m_hDC) return CPoint();
    ZynDc::record(m_hDC, "MoveTo", {x, y});
    return std::exchange(m_hDC->state.position, CPoint(x, y));
}

CPoint CDC::GetCurrentPosition() const { return m_hDC ? m_hDC->state.position : CPoint(); }

// The end pixel is not drawn, but it becomes the current position and is the first pixel of the
// next LineTo, so chained lines draw each joint once. The position moves even when the pen is null
// and nothing is drawn.
BOOL CDC::LineTo(int x, int y) {
    if (!m_hDC) return FALSE;
    ZynDc::record(m_hDC, "LineTo", {x, y});
    CPoint from = ZynDc::toDevice(m_hDC->state, m_hDC->state.position.x, m_hDC->state.position.y);
    CPoint to = ZynDc::toDevice(m_hDC->state, x, y);
    strokePath(m_hDC, {from, to}, false);
    m_hDC->state.position = CPoint(x, y);
    return TRUE;
}

// Neither reads nor moves the current position. The points are recorded as one flat list: x0, y0,
// x1, y1 and so on.
BOOL CDC::Polyline(const POINT* points, int count) {
    if (!m_hDC || !points || count < 2) return FALSE;
    std::vector<long> args;
    for (int i = 0; i < count; ++i) { args.push_back(points[i].x); args.push_back(points[i].y); }
    ZynRaster* r = GetRaster();
    if (r) r->record({"Polyline", args, {}});
    strokePath(m_hDC, toDevicePoints(m_hDC, points, count), false);
    return TRUE;
}

BOOL CDC::Polygon(const POINT* points, int count) {
    if (!m_hDC || !points || count < 2) return FALSE;
    std::vector<long> args;
    for (int i = 0; i < count; ++i) { args.push_back(points[i].x); args.push_back(points[i].y); }
    ZynRaster* r = GetRaster();
    if (r) r->record({"Polygon", args, {}});
    auto pts = toDevicePoints(m_hDC, points, count);
    // The fill comes first, because the outline runs along the edge of the filled area and must
    // end up on top of it.
    Painter(m_hDC).fillSpans(ZynGdi::polygonSpans(pts.data(), count, m_hDC->state.polyFillMode));
    strokePath(m_hDC, pts, true);
    return TRUE;
}

BOOL CDC::Rectangle(int left, int top, int right, int bottom) {
    if (!m_hDC) return FALSE;
    ZynDc::record(m_hDC, "Rectangle", {left, top, right, bottom});
    CRect r = ZynDc::toDeviceRect(m_hDC->state, CRect(left, top, right, bottom));
    auto* pen = ZynDc::penOf(m_hDC);
    int style = penStyle(pen);
    if (style == PS_NULL) {
        // Without a pen the platform fills one pixel less to the right and bottom.
        fillDeviceRect(m_hDC, CRect(r.left, r.top, r.right - 1, r.bottom - 1), ZynDc::brushOf(m_hDC), true);
        return TRUE;
    }
    // With a scale of one, a pen of width 3 and the box (10,10,20,20), outer is (9,9,21,21) and
    // inner (12,12,18,18), which centres the band on the box's edge pixels. PS_INSIDEFRAME skips
    // the inflation, so the band stays within the box.
    int w = penWidth(m_hDC);
    CRect outer = r;
    if (w > 1 && style != PS_INSIDEFRAME) outer.InflateRect((w - 1) / 2, (w - 1) / 2);
    CRect inner = outer;
    inner.DeflateRect(w, w);
    // The brush covers only the inside of the outline, so no pixel gets both brush and pen; with
    // an inverting drawing mode a shared pixel would be changed twice. When the pen uses up the
    // whole box there is nothing to fill.
    if (!inner.IsRectEmpty()) fillDeviceRect(m_hDC, inner, ZynDc::brushOf(m_hDC), true);
    if (solidPen(m_hDC)) {
        fillWithPen(m_hDC, ring(ZynGdi::rectSpans(outer), ZynGdi::rectSpans(inner)));
    } else if (!outer.IsRectEmpty()) {
        // Right and bottom lie just outside the rectangle, so the path runs through right - 1 and
        // bottom - 1.
        strokePath(m_hDC, {outer.TopLeft(), CPoint(outer.right - 1, outer.top), CPoint(outer.right - 1, outer.bottom - 1), CPoint(outer.left, outer.bottom - 1)}, true);
    }
    return TRUE;
}

BOOL CDC::Rectangle(LPCRECT rect) { return rect ? Rectangle(rect->left, rect->top, rect->right, rect->bottom) : FALSE; }

BOOL CDC::Ellipse(int left, int top, int right, int bottom) {
    if (!m_hDC) return FALSE;
    ZynDc::record(m_hDC, "Ellipse", {left, top, right, bottom});
    CRect r = ZynDc::toDeviceRect(m_hDC->state, CRect(left, top, right, bottom));
    int style = penStyle(ZynDc::penOf(m_hDC));
    if (style == PS_NULL) {
        // One pixel less to the right and bottom, as Rectangle does without a pen.
        Painter(m_hDC).fillSpans(ZynGdi::ellipseSpans(CRect(r.left, r.top, r.right - 1, r.bottom - 1)));
        return TRUE;
    }
    int w = penWidth(m_hDC);
    // The same sizing as in Rectangle, with the outline being the outer ellipse less the inner
    // one. If the pen is too wide to leave an inside, the inner spans are empty and the pen fills
    // the whole outer ellipse.
    CRect outer = r;
    if (w > 1 && style != PS_INSIDEFRAME) outer.InflateRect((w - 1) / 2, (w - 1) / 2);
    CRect inner = outer;
    inner.DeflateRect(w, w);
    ZynSpans outerSpans = ZynGdi::ellipseSpans(outer);
    ZynSpans innerSpans = inner.IsRectEmpty() ? ZynSpans() : ZynGdi::ellipseSpans(inner);
    Painter(m_hDC).fillSpans(innerSpans);
    // Styled pens are drawn solid around an ellipse.
    fillWithPen(m_hDC, ring(outerSpans, innerSpans));
    return TRUE;
}

BOOL CDC::Ellipse(LPCRECT rect) { return rect ? Ellipse(rect->left, rect->top, rect->right, rect->bottom) : FALSE; }

// Returns the colour read back after drawing, which can differ from the one asked for because that
// is resolved first. A pixel that may not be drawn gives CLR_INVALID.
COLORREF CDC::SetPixel(int x, int y, COLORREF color) {
    if (!m_hDC) return CLR_INVALID;
    ZynDc::record(m_hDC, "SetPixel", {x, y, static_cast<long>(color)});
    CPoint d = ZynDc::toDevice(m_hDC->state, x, y);
    Painter p(m_hDC);
    if (!p.allowed(d.x, d.y)) return CLR_INVALID;
    p.copy(d.x, d.y, ZynDc::resolve(m_hDC, color));
    return p.get(d.x, d.y);
}

COLORREF CDC::GetPixel(int x, int y) const {
    if (!m_hDC) return CLR_INVALID;
    CPoint d = ZynDc::toDevice(m_hDC->state, x, y);
    Painter p(m_hDC);
    return p.allowed(d.x, d.y) ? p.get(d.x, d.y) : CLR_INVALID;
}

// The call is recorded before the brush is checked, so a call without a brush still shows in the
// record although it draws nothing.
void CDC::FillRect(LPCRECT rect, CBrush* brush) {
    if (!m_hDC || !rect) return;
    ZynDc::record(m_hDC, "FillRect", {rect->left, rect->top, rect->right, rect->bottom});
    if (!brush || !brush->m_hObject) return;
    fillDeviceRect(m_hDC, ZynDc::toDeviceRect(m_hDC->state, *rect), static_cast<ZynBrushObject*>(brush->m_hObject), false);
}

void CDC::FrameRect(LPCRECT rect, CBrush* brush) {
    if (!m_hDC || !rect) return;
    ZynDc::record(m_hDC, "FrameRect", {rect->left, rect->top, rect->right, rect->bottom});
    if (!brush || !brush->m_hObject) return;
    CRect r = ZynDc::toDeviceRect(m_hDC->state, *rect);
    CRect inner = r;
    // Deflated after the conversion to device units, so the frame is one device pixel thick at any
    // scale.
    inner.DeflateRect(1, 1);
    Painter(m_hDC).fillSpans(ring(ZynGdi::rectSpans(r), ZynGdi::rectSpans(inner)), static_cast<ZynBrushObject*>(brush->m_hObject), false);
}

void CDC::InvertRect(LPCRECT rect) {
    if (!m_hDC || !rect) return;
    ZynDc::record(m_hDC, "InvertRect", {rect->left, rect->top, rect->right, rect->bottom});
    Painter p(m_hDC);
    CRect c;
    if (!c.IntersectRect(ZynDc::toDeviceRect(m_hDC->state, *rect), p.clip())) return;
    // The mask clears the top byte that ~ sets, leaving a plain RGB value: 0x0000FF becomes
    // 0xFFFF00.
    for (int y = c.top; y < c.bottom; ++y)
        for (int x = c.left; x < c.right; ++x) p.copy(x, y, ~p.get(x, y) & 0xFFFFFF);
}

void CDC::FillSolidRect(LPCRECT rect, COLORREF color) {
    if (!m_hDC || !rect) return;
    ZynDc::record(m_hDC, "FillSolidRect", {rect->left, rect->top, rect->right, rect->bottom, static_cast<long>(color)});
    // The background colour stays changed after the call, so later opaque text and the gaps of
    // styled lines use it too.
    m_hDC->state.bkColor = color;
    fillDeviceSolid(m_hDC, ZynDc::toDeviceRect(m_hDC->state, *rect), color);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color) {
    CRect r(x, y, x + cx, y + cy);
    FillSolidRect(&r, color);
}

void CDC::Draw3dRect(LPCRECT rect, COLORREF topLeft, COLORREF bottomRight) {
    if (rect) Draw3dRect(rect->left, rect->top, rect->Width(), rect->Height(), topLeft, bottomRight);
}

// The bottom right colour owns the two shared corners. For a box of 10 by 10 at (0,0) the top
// strip covers x 0 to 8 and the left one y 0 to 8, while the right and bottom strips run the full
// 10. Each strip goes through FillSolidRect, so the background colour ends as bottomRight.
void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight) {
    FillSolidRect(x, y, cx - 1, 1, topLeft);
    FillSolidRect(x, y, 1, cy - 1, topLeft);
    FillSolidRect(x + cx - 1, y, 1, cy, bottomRight);
    FillSolidRect(x, y + cy - 1, cx, 1, bottomRight);
}

BOOL CDC::FillRgn(CRgn* region, CBrush* brush) {
    if (!m_hDC || !region || !region->m_hObject || !brush || !brush->m_hObject) return FALSE;
    ZynDc::record(m_hDC, "FillRgn", {});
    Painter(m_hDC).fillSpans(regionToDevice(m_hDC, region), static_cast<ZynBrushObject*>(brush->m_hObject), false);
    return TRUE;
}

// Unlike FillRgn this uses the selected brush and passes true for the drawing mode.
BOOL CDC::PaintRgn(CRgn* region) {
    if (!m_hDC || !region || !region->m_hObject) return FALSE;
    ZynDc::record(m_hDC, "PaintRgn", {});
    Painter(m_hDC).fillSpans(regionToDevice(m_hDC, region), ZynDc::brushOf(m_hDC), true);
    return TRUE;
}

BOOL CDC::InvertRgn(CRgn* region) {
    if (!m_hDC || !region || !region->m_hObject) return FALSE;
    ZynDc::record(m_hDC, "InvertRgn", {});
    Painter p(m_hDC);
    // Here the region's spans are tested pixel by pixel with allowed, before the pixel is read or
    // written.
    for (const auto& [y, row] : regionToDevice(m_hDC, region))
        for (const auto& [x0, x1] : row)
            for (int x = x0; x < x1; ++x)
                if (p.allowed(x, y)) p.copy(x, y, ~p.get(x, y) & 0xFFFFFF);
    return TRUE;
}

BOOL CDC::FrameRgn(CRgn* region, CBrush* brush, int width, int height) {
    // Sizes below 1 must be refused: they are the steps of the loops below, and a step of zero
    // would never end.
    if (!m_hDC || !region || !region->m_hObject || !brush || !brush->m_hObject || width < 1 || height < 1) return FALSE;
    ZynDc::record(m_hDC, "FrameRgn", {width, height});
    ZynSpans s = regionToDevice(m_hDC, region);
    // The frame is the region less the region eroded by the frame's width and height.
    ZynSpans eroded = s;
    // Tries the offsets -height, 0, height with -width, 0, width, and keeps what all nine copies
    // share. A square of 10 by 10 at 0 with sizes of 2 erodes to 2 up to 8, leaving a frame two
    // pixels thick.
    for (int dy = -height; dy <= height; dy += height)
        for (int dx = -width; dx <= width; dx += width) {
            ZynSpans moved = s;
            ZynGdi::offsetSpans(moved, dx, dy);
            eroded = ZynGdi::combineSpans(eroded, moved, RGN_AND);
        }
    Painter(m_hDC).fillSpans(ring(s, eroded), static_cast<ZynBrushObject*>(brush->m_hObject), false);
    return TRUE;
}
