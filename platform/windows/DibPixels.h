// Device-independent bitmaps as files carry them (an icon file's pictures, an AVI clip's
// frames): a BITMAPINFOHEADER with its colour table, then rows of pixels, bottom row first
// unless the height is negative. Only uncompressed pictures of 1, 4, 8, 24 or 32 bits a pixel
// are read; anything short, compressed or oversized is refused, never read past its end.
#pragma once

#include "platform/windows/Raster.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct ZynDibFormat {
    int width = 0;
    int height = 0;          // rows of the header (an icon's header counts its mask's rows too)
    bool topDown = false;    // a negative height in the header
    int bitCount = 0;
    std::vector<COLORREF> palette;  // 1, 4 and 8 bits a pixel
    std::size_t headerBytes = 0;    // the header and its colour table
};

// Reads the header at data; false when it is not one this file reads.
bool zynReadDibFormat(const unsigned char* data, std::size_t size, ZynDibFormat& format);
// The bytes of one row of pixels: rows are padded to four bytes.
std::size_t zynDibStride(int width, int bitCount);
// Decodes `rows` rows of pixels at data into image (width x rows); alpha, when given, takes
// each pixel's alpha byte (32 bits a pixel; 255 otherwise). False when data is too short.
bool zynDecodeDibPixels(const ZynDibFormat& format, int rows, const unsigned char* data, std::size_t size, ZynRaster& image,
                        std::vector<std::uint8_t>* alpha = nullptr);
