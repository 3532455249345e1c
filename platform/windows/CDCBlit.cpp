// Block transfers of the device context (PatBlt, BitBlt, StretchBlt through any ternary
// raster operation), the inverted drag and focus frames, and icons.
#include "platform/windows/CDC.h"

#include "platform/windows/DcRender.h"
#include "platform/windows/Services.h"

#include <algorithm>
#include <cstdlib>

using ZynDc::Painter;

namespace {

// A source pixel as the destination sees it: a monochrome source gives the destination's
// text colour for black and its background colour for white; a colour source going into a
// monochrome destination is white where it has the source's background colour.
COLORREF convertSource(COLORREF s, const ZynRaster* from, HDC source, HDC dest, const ZynRaster* to) {
    if (from->isMonochrome() && !to->isMonochrome())
        return s == RGB(255, 255, 255) ? ZynDc::resolve(dest, dest->state.bkColor) : ZynDc::resolve(dest, dest->state.textColor);
    // The test takes the background colour of the source context, not the destination's, so it
    // must be set there before the transfer; every other colour turns black.
    if (!from->isMonochrome() && to->isMonochrome())
        return s == ZynDc::resolve(source, source->state.bkColor) ? RGB(255, 255, 255) : RGB(0, 0, 0);
    return s;
}

// The halftone brush of the drag frame: alternate pixels, black and white.
ZynBrushObject& halftoneBrush() {
    // Built on the first call and never deleted, so pointers to it stay valid. DrawDragRect
    // compares brush addresses, which works because each call returns this one object.
    static ZynBrushObject* b = [] {
        auto* h = new ZynBrushObject;
        h->log.lbStyle = BS_PATTERN;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                // Both tables hold the same pattern; colors is appended row by row so that its
                // order matches the index y * 8 + x.
                h->bits[static_cast<std::size_t>(y * 8 + x)] = (x + y) % 2 == 0;
                h->colors.push_back((x + y) % 2 == 0 ? RGB(255, 255, 255) : RGB(0, 0, 0));
            }
        h->stock = true;
        return h;
    }();
    return *b;
}

// The pixels of the frame of r, thickness s (device).
ZynSpans frameSpans(const CRect& r, const CSize& s) {
    // No thickness on either axis gives no pixels, which lets DrawDragRect remove an old frame
    // without drawing a new one.
    if (s.cx <= 0 && s.cy <= 0) return {};
    CRect inner = r;
    // A negative thickness counts as zero. A 10 x 10 rectangle with thickness (2, 2) loses a 6 x 6
    // middle and gives 64 pixels; with (5, 5) the middle is empty and the whole rectangle is
    // returned.
    inner.DeflateRect(std::max<LONG>(0, s.cx), std::max<LONG>(0, s.cy));
    return ZynGdi::combineSpans(ZynGdi::rectSpans(r), inner.IsRectEmpty() ? ZynSpans() : ZynGdi::rectSpans(inner), RGN_DIFF);
}

}  // namespace

// BitBlt records nothing when it has no source, so the call is entered once, as PatBlt. An
// operation that needs a source comes back FALSE.
BOOL CDC::PatBlt(int x, int y, int width, int height, DWORD rop) {
    if (!m_hDC) return FALSE;
    ZynDc::record(m_hDC, "PatBlt", {x, y, width, height, static_cast<long>(rop)});
    return BitBlt(x, y, width, height, nullptr, 0, 0, rop);
}

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, DWORD rop) {
    if (!m_hDC) return FALSE;
    if (source) ZynDc::record(m_hDC, "BitBlt", {x, y, width, height, xSrc, ySrc, static_cast<long>(rop)});
    // Past this check a null source means an operation that ignores it, so the loop below can pass
    // 0 in the source's place.
    if (ZynDc::rop3UsesSource(rop) && (!source || !source->m_hDC)) return FALSE;
    if (!source) {
        // No source: the pattern and the destination only.
        Painter p(m_hDC);
        if (!p.valid()) return FALSE;
        CRect c;
        if (!c.IntersectRect(ZynDc::toDeviceRect(m_hDC->state, CRect(x, y, x + width, y + height)), p.clip())) return TRUE;
        const ZynBrushObject* brush = ZynDc::brushOf(m_hDC);
        bool pattern = ZynDc::rop3UsesPattern(rop);
        if (pattern && (!brush || brush->log.lbStyle == BS_NULL)) return TRUE;
        for (int dy = c.top; dy < c.bottom; ++dy)
            for (int dx = c.left; dx < c.right; ++dx) {
                if (!p.allowed(dx, dy)) continue;
                COLORREF pc = 0;
                if (pattern) p.brushColor(brush, dx, dy, pc, true);
                p.copy(dx, dy, ZynDc::rop3(rop, pc, 0, p.get(dx, dy)));
            }
        return TRUE;
    }
    // Both sides get the same logical size, yet the two contexts may map it differently, so the
    // copy can still scale.
    return StretchBlt(x, y, width, height, source, xSrc, ySrc, width, height, rop) ? TRUE : FALSE;
}

BOOL CDC::StretchBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, int srcWidth,
                     int srcHeight, DWORD rop) {
    if (!m_hDC || !source || !source->m_hDC) return FALSE;
    // Equal sizes between two different contexts add no entry here, so a BitBlt that came this way
    // keeps just its own.
    if (width != srcWidth || height != srcHeight || source->m_hDC == m_hDC)
        ZynDc::record(m_hDC, "StretchBlt", {x, y, width, height, xSrc, ySrc, srcWidth, srcHeight, static_cast<long>(rop)});
    Painter p(m_hDC);
    ZynRaster* from = source->GetRaster();
    if (!p.valid() || !from) return FALSE;
    // Device rectangles; a negative extent on one side only mirrors.
    CPoint d0 = ZynDc::toDevice(m_hDC->state, x, y), d1 = ZynDc::toDevice(m_hDC->state, x + width, y + height);
    CPoint s0 = ZynDc::toDevice(source->m_hDC->state, xSrc, ySrc), s1 = ZynDc::toDevice(source->m_hDC->state, xSrc + srcWidth, ySrc + srcHeight);
    long dw = static_cast<long>(d1.x) - d0.x, dh = static_cast<long>(d1.y) - d0.y;
    long sw = static_cast<long>(s1.x) - s0.x, sh = static_cast<long>(s1.y) - s0.y;
    // Leaving on a zero extent also keeps the divisions by dr.Width() and dr.Height() below from
    // meeting zero.
    if (dw == 0 || dh == 0 || sw == 0 || sh == 0) return TRUE;
    bool mirrorX = (dw < 0) != (sw < 0), mirrorY = (dh < 0) != (sh < 0);
    CRect dr(std::min(d0.x, d1.x), std::min(d0.y, d1.y), std::max(d0.x, d1.x), std::max(d0.y, d1.y));
    CRect sr(std::min(s0.x, s1.x), std::min(s0.y, s1.y), std::max(s0.x, s1.x), std::max(s0.y, s1.y));
    CRect c;
    if (!c.IntersectRect(dr, p.clip())) return TRUE;
    // A copy of the source when it is the destination too, so overlapping moves read the
    // pixels as they were.
    ZynRaster snapshot;
    const ZynRaster* src = from;
    // Rasters are compared, not contexts, so two contexts over one raster are caught as well.
    if (from == p.raster()) {
        snapshot = *from;
        snapshot.clearCalls();
        src = &snapshot;
    }
    CPoint so = source->GetRasterOrigin();
    const ZynBrushObject* brush = ZynDc::brushOf(m_hDC);
    bool pattern = ZynDc::rop3UsesPattern(rop);
    for (int dy = c.top; dy < c.bottom; ++dy) {
        // Offsets count from the full rectangle dr, not the clipped c, so clipping hides pixels
        // without shifting the picture. Each row reads one source row: 2 rows stretched to 4 are
        // read as 0, 0, 1, 1, or 1, 1, 0, 0 when mirrored; 4 shrunk to 2 read rows 0 and 2. The
        // stretch mode plays no part.
        long ry = dy - dr.top;
        if (mirrorY) ry = dr.Height() - 1 - ry;
        int sy = static_cast<int>(sr.top + ry * sr.Height() / dr.Height()) + so.y;
        for (int dx = c.left; dx < c.right; ++dx) {
            if (!p.allowed(dx, dy)) continue;
            long rx = dx - dr.left;
            if (mirrorX) rx = dr.Width() - 1 - rx;
            int sx = static_cast<int>(sr.left + rx * sr.Width() / dr.Width()) + so.x;
            // Pixels outside the source leave the destination as it is.
            if (sx < 0 || sy < 0 || sx >= src->width() || sy >= src->height()) continue;
            COLORREF s = convertSource(src->at(sx, sy), src, source->m_hDC, m_hDC, p.raster());
            COLORREF pc = 0;
            // Unlike BitBlt's path without a source, a brush that yields no colour does not stop
            // the transfer: the pattern counts as black and the source is still combined.
            if (pattern && !p.brushColor(brush, dx, dy, pc, true)) pc = 0;
            p.copy(dx, dy, ZynDc::rop3(rop, pc, s, p.get(dx, dy)));
        }
    }
    return TRUE;
}

// A frame disappears when its pixels are inverted a second time, so last and sizeLast must repeat
// the rect and size of the previous call, with the same brush and mapping.
void CDC::DrawDragRect(LPCRECT rect, SIZE size, LPCRECT last, SIZE sizeLast, CBrush* brush, CBrush* brushLast) {
    if (!m_hDC) return;
    CRect r = rect ? *rect : CRect(), l = last ? *last : CRect();
    ZynDc::record(m_hDC, "DrawDragRect", {r.left, r.top, r.right, r.bottom, size.cx, size.cy, l.left, l.top, l.right, l.bottom, sizeLast.cx, sizeLast.cy});
    ZynSpans now = rect ? frameSpans(ZynDc::toDeviceRect(m_hDC->state, r), size) : ZynSpans();
    ZynSpans before = last ? frameSpans(ZynDc::toDeviceRect(m_hDC->state, l), sizeLast) : ZynSpans();
    const ZynBrushObject* b = brush && brush->m_hObject ? static_cast<ZynBrushObject*>(brush->m_hObject) : &halftoneBrush();
    const ZynBrushObject* bl = brushLast && brushLast->m_hObject ? static_cast<ZynBrushObject*>(brushLast->m_hObject) : b;
    Painter p(m_hDC);
    auto invert = [&](const ZynSpans& spans, const ZynBrushObject* with) {
        for (const auto& [y, row] : spans)
            for (const auto& [x0, x1] : row)
                for (int x = x0; x < x1; ++x) {
                    if (!p.allowed(x, y)) continue;
                    COLORREF pc = 0;
                    p.brushColor(with, x, y, pc, true);
                    // PATINVERT is pattern XOR destination: a white pattern pixel inverts what is
                    // there, a black one leaves it.
                    p.copy(x, y, ZynDc::rop3(PATINVERT, pc, 0, p.get(x, y)));
                }
    };
    if (b == bl) {
        // Pixels in both frames would be inverted twice: only the difference changes.
        invert(ZynGdi::combineSpans(now, before, RGN_XOR), b);
    } else {
        // Different patterns do not cancel out where the frames overlap, so each frame is inverted
        // on its own.
        invert(before, bl);
        invert(now, b);
    }
}

void CDC::DrawFocusRect(LPCRECT rect) {
    if (!m_hDC || !rect) return;
    ZynDc::record(m_hDC, "DrawFocusRect", {rect->left, rect->top, rect->right, rect->bottom});
    CRect r = ZynDc::toDeviceRect(m_hDC->state, *rect);
    Painter p(m_hDC);
    // The dots depend on the sum of device x and y, not on the rectangle's corner. Masking with
    // 0xFFFFFF keeps the inverted colour to its three bytes: 0x0000FF becomes 0xFFFF00, and back
    // on the second call.
    for (const auto& [y, row] : frameSpans(r, CSize(1, 1)))
        for (const auto& [x0, x1] : row)
            for (int x = x0; x < x1; ++x)
                if (((x + y) & 1) == 0 && p.allowed(x, y)) p.copy(x, y, ~p.get(x, y) & 0xFFFFFF);
}

BOOL CDC::DrawIcon(int x, int y, HICON icon) {
    if (!m_hDC || !icon) return FALSE;
    ZynDc::record(m_hDC, "DrawIcon", {x, y, static_cast<long>(zynIndexFromHandle(icon))});
    // Just the corner goes through the mapping; the picture is drawn one image pixel to one device
    // pixel in every map mode.
    CPoint d = ZynDc::toDevice(m_hDC->state, x, y);
    Painter p(m_hDC);
    const ZynIconImage* picture = zynIconImage(icon);
    if (!picture) {
        // An icon without pixels (a resource nobody drew) shows as a framed grey square
        // of the system's icon size, so a picture of the window still shows where it went.
        int w = GetSystemMetrics(SM_CXICON), h = GetSystemMetrics(SM_CYICON);
        for (int iy = 0; iy < h; ++iy)
            for (int ix = 0; ix < w; ++ix)
                p.copy(d.x + ix, d.y + iy, (ix == 0 || iy == 0 || ix == w - 1 || iy == h - 1) ? RGB(0, 0, 0) : RGB(128, 128, 128));
        return TRUE;
    }
    for (int iy = 0; iy < picture->image.height(); ++iy)
        for (int ix = 0; ix < picture->image.width(); ++ix) {
            // White in the mask marks a transparent pixel, where the destination stays.
            if (picture->mask.at(ix, iy) == RGB(255, 255, 255)) continue;
            p.copy(d.x + ix, d.y + iy, picture->image.at(ix, iy));
        }
    return TRUE;
}

BOOL CDC::DrawRgba(const CRect& dest, const BYTE* rgba, int imageWidth, int imageHeight, const CRect& source) {
    if (!m_hDC) return FALSE;
    ZynDc::record(m_hDC, "DrawRgba", {dest.left, dest.top, dest.right, dest.bottom, source.Width(), source.Height()});
    if (!rgba || imageWidth <= 0 || imageHeight <= 0) return FALSE;
    CRect src;
    // The intersection equals source only if source is non-empty and wholly inside the picture,
    // which keeps the reads from rgba in range. Columns 16 to 40 of a picture 32 wide are refused.
    if (!src.IntersectRect(source, CRect(0, 0, imageWidth, imageHeight)) || src != source) return FALSE;
    CRect d = ZynDc::toDeviceRect(m_hDC->state, dest);
    if (d.IsRectEmpty()) return TRUE;
    Painter p(m_hDC);
    CRect c;
    if (!p.valid() || !c.IntersectRect(d, p.clip())) return TRUE;
    for (int y = c.top; y < c.bottom; ++y) {
        long sy = src.top + static_cast<long>(y - d.top) * src.Height() / d.Height();
        for (int x = c.left; x < c.right; ++x) {
            if (!p.allowed(x, y)) continue;
            long sx = src.left + static_cast<long>(x - d.left) * src.Width() / d.Width();
            // Rows are packed without padding, four bytes a pixel: in a picture 10 wide, pixel (3,
            // 2) starts at byte (2 * 10 + 3) * 4 = 92.
            const BYTE* px = rgba + (static_cast<std::size_t>(sy) * imageWidth + static_cast<std::size_t>(sx)) * 4;
            unsigned a = px[3];
            if (a == 0) continue;
            if (a == 255) {
                p.copy(x, y, RGB(px[0], px[1], px[2]));
                continue;
            }
            COLORREF under = p.get(x, y);
            // Alpha is applied to the colour bytes here, so they must not be premultiplied. Adding
            // 127 rounds to the nearest value: 200 over 101 at alpha 128 gives (25600 + 12827 +
            // 127) / 255 = 151, where truncation alone would give 150.
            auto mix = [a](unsigned over, unsigned below) { return static_cast<int>((over * a + below * (255 - a) + 127) / 255); };
            p.copy(x, y, RGB(mix(px[0], GetRValue(under)), mix(px[1], GetGValue(under)), mix(px[2], GetBValue(under))));
        }
    }
    return TRUE;
}
