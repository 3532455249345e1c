/*
 * Stores pixels row by row and reduces each colour on the way in: to black or white on a
 * monochrome raster, else to its low 24 bits. The methods here that take a position or rectangle
 * clip it to the raster, so callers may pass coordinates outside it.
 */
#include "platform/windows/Raster.h"

#include <algorithm>

ZynRaster::ZynRaster(int width, int height, COLORREF fill, bool monochrome)
    : width_(std::max(0, width)), height_(std::max(0, height)), monochrome_(monochrome) {
    pixels_.assign(static_cast<std::size_t>(width_) * height_, monochrome ? toMonochrome(fill) : (fill & 0xFFFFFF));
}

void ZynRaster::resize(int width, int height, COLORREF fill) {
    width = std::max(0, width);
    height = std::max(0, height);
    COLORREF f = monochrome_ ? toMonochrome(fill) : (fill & 0xFFFFFF);
    std::vector<COLORREF> next(static_cast<std::size_t>(width) * height, f);
    // Copies only the overlap. at() still indexes with the old width_, so width_ and height_
    // change after the copy.
    for (int y = 0; y < std::min(height, height_); ++y)
        for (int x = 0; x < std::min(width, width_); ++x) next[static_cast<std::size_t>(y) * width + x] = at(x, y);
    pixels_.swap(next);
    width_ = width;
    height_ = height;
}

void ZynRaster::fill(COLORREF color) {
    std::fill(pixels_.begin(), pixels_.end(), monochrome_ ? toMonochrome(color) : (color & 0xFFFFFF));
}

void ZynRaster::fillRect(const CRect& rect, COLORREF color) {
    CRect r;
    if (!r.IntersectRect(rect, bounds())) return;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) put(x, y, color);
}

COLORREF ZynRaster::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0xFFFFFFFF;
    return at(x, y);
}

void ZynRaster::setPixel(int x, int y, COLORREF color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    put(x, y, color);
}

int ZynRaster::countPixels(COLORREF color, const CRect* rect) const {
    CRect r = bounds();
    if (rect && !r.IntersectRect(*rect, bounds())) return 0;
    int n = 0;
    // Stored pixels have no top byte, so color loses its own before the comparison.
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) n += at(x, y) == (color & 0xFFFFFF) ? 1 : 0;
    return n;
}

std::vector<ZynDrawCall> ZynRaster::callsNamed(const std::string& name) const {
    std::vector<ZynDrawCall> out;
    for (const auto& c : calls_)
        if (c.op == name) out.push_back(c);
    return out;
}

COLORREF ZynRaster::toMonochrome(COLORREF color) {
    int sum = GetRValue(color) + GetGValue(color) + GetBValue(color);
    // Compares the average of the channels with half of 255 without division: a sum of 383 gives
    // 766 and white, 382 gives 764 and black.
    return sum * 2 >= 255 * 3 ? RGB(255, 255, 255) : RGB(0, 0, 0);
}
