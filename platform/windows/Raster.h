// The pixels a device context draws into: an RGB raster per window, bitmap or screen, and
// the record of every drawing call made on it so that tests can read back what was drawn
// as well as how it looks. A monochrome raster (one-bit bitmaps, masks) holds only black
// and white: every colour stored into it becomes the nearer of the two.
#pragma once

#include "platform/windows/Geometry.h"
#include "platform/windows/ZynTypes.h"

#include <string>
#include <vector>

// One recorded drawing call: the operation's name ("LineTo", "FillSolidRect", ...), its
// numeric arguments as the caller passed them (logical units) and its text, if any.
struct ZynDrawCall {
    std::string op;
    std::vector<long> args;
    std::u16string text;
};

class ZynRaster {
public:
    ZynRaster() = default;
    // A raster of width x height pixels filled with fill; negative sizes count as 0.
    ZynRaster(int width, int height, COLORREF fill = RGB(255, 255, 255), bool monochrome = false);

    int width() const { return width_; }
    int height() const { return height_; }
    bool isMonochrome() const { return monochrome_; }
    bool isEmpty() const { return width_ <= 0 || height_ <= 0; }
    CRect bounds() const { return CRect(0, 0, width_, height_); }

    // Resizes, keeping the pixels that stay inside and filling new ones with fill.
    void resize(int width, int height, COLORREF fill = RGB(255, 255, 255));
    void fill(COLORREF color);
    void fillRect(const CRect& rect, COLORREF color);  // clipped to the raster

    // Pixels outside the raster read as CLR_INVALID (0xFFFFFFFF) and are not stored.
    COLORREF pixel(int x, int y) const;
    void setPixel(int x, int y, COLORREF color);
    // Unchecked access for the renderers, which clip first.
    COLORREF at(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
    void put(int x, int y, COLORREF color) {
        pixels_[static_cast<std::size_t>(y) * width_ + x] = monochrome_ ? toMonochrome(color) : (color & 0xFFFFFF);
    }
    // Pixels of the rectangle (clipped) that hold exactly color.
    int countPixels(COLORREF color, const CRect* rect = nullptr) const;
    // Row-major 0x00BBGGRR values.
    const std::vector<COLORREF>& pixels() const { return pixels_; }

    // The calls drawn on this raster, oldest first.
    const std::vector<ZynDrawCall>& calls() const { return calls_; }
    void record(ZynDrawCall call) { calls_.push_back(std::move(call)); }
    void clearCalls() { calls_.clear(); }
    // Calls whose op is name.
    std::vector<ZynDrawCall> callsNamed(const std::string& name) const;

    // White when at least half as bright as white, else black.
    static COLORREF toMonochrome(COLORREF color);

private:
    int width_ = 0;
    int height_ = 0;
    bool monochrome_ = false;
    std::vector<COLORREF> pixels_;
    std::vector<ZynDrawCall> calls_;
};
