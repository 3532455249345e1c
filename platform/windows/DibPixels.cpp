/*
 * Turns a bitmap header, its colour table and rows of pixels into a raster. zynReadDibFormat
 * checks the header and fills a ZynDibFormat, which zynDecodeDibPixels then needs along with the
 * row count and the pixel bytes. Both compare sizes before reading and return false when the data
 * is too short. The row count is separate from the header's height, so a caller can decode just
 * part of what the header counts.
 */
#include "platform/windows/DibPixels.h"

namespace {

// Built byte by byte, so it works at any alignment.
std::uint32_t le32(const unsigned char* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
std::uint16_t le16(const unsigned char* p) { return std::uint16_t(p[0] | p[1] << 8); }

// The largest side a picture of a file may have.
constexpr int kMaxSide = 4096;

}  // namespace

// Rounds up to whole 32-bit units: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 * 4 = 16
// bytes.
std::size_t zynDibStride(int width, int bitCount) {
    return (std::size_t(width) * std::size_t(bitCount) + 31) / 32 * 4;
}

bool zynReadDibFormat(const unsigned char* data, std::size_t size, ZynDibFormat& format) {
    format = ZynDibFormat();
    if (!data || size < 40) return false;
    const std::uint32_t headerSize = le32(data);
    if (headerSize < 40 || headerSize > size) return false;
    const std::int32_t width = std::int32_t(le32(data + 4));
    const std::int32_t height = std::int32_t(le32(data + 8));
    const int bitCount = le16(data + 14);
    const std::uint32_t compression = le32(data + 16);
    // The height may be twice the side because an icon counts its mask rows too. The limit also
    // keeps the negation below from overflowing.
    if (width <= 0 || width > kMaxSide || height == 0 || height < -2 * kMaxSide || height > 2 * kMaxSide) return false;
    if (compression != 0) return false;
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24 && bitCount != 32) return false;
    format.width = width;
    format.topDown = height < 0;
    format.height = height < 0 ? -height : height;
    format.bitCount = bitCount;
    std::size_t at = headerSize;
    if (bitCount <= 8) {
        std::uint32_t used = le32(data + 32);
        const std::uint32_t most = 1u << bitCount;
        // Zero stands for a full table, 16 colours at 4 bits.
        if (used == 0 || used > most) used = most;
        if (at + 4 * std::size_t(used) > size) return false;
        for (std::uint32_t i = 0; i < used; ++i, at += 4) format.palette.push_back(RGB(data[at + 2], data[at + 1], data[at]));
    }
    format.headerBytes = at;
    return true;
}

bool zynDecodeDibPixels(const ZynDibFormat& format, int rows, const unsigned char* data, std::size_t size, ZynRaster& image,
                        std::vector<std::uint8_t>* alpha) {
    if (rows <= 0 || format.width <= 0) return false;
    const std::size_t stride = zynDibStride(format.width, format.bitCount);
    if (!data || stride * std::size_t(rows) > size) return false;
    image = ZynRaster(format.width, rows, RGB(0, 0, 0));
    if (alpha) alpha->assign(std::size_t(format.width) * std::size_t(rows), 255);
    for (int r = 0; r < rows; ++r) {
        const unsigned char* row = data + stride * std::size_t(r);
        // In a bottom-up picture of 3 rows, stored row 0 becomes y = 2.
        const int y = format.topDown ? r : rows - 1 - r;
        for (int x = 0; x < format.width; ++x) {
            COLORREF colour = 0;
            switch (format.bitCount) {
            case 32:
                colour = RGB(row[4 * x + 2], row[4 * x + 1], row[4 * x]);
                if (alpha) (*alpha)[std::size_t(y) * std::size_t(format.width) + std::size_t(x)] = row[4 * x + 3];
                break;
            case 24:
                colour = RGB(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
                break;
            default: {
                const int per = 8 / format.bitCount;
                // The leftmost pixel has the highest bits: at 4 bits, x = 3 reads byte 1 with
                // shift 0.
                const int shift = 8 - format.bitCount * (x % per + 1);
                const std::size_t index = (row[x / per] >> shift) & ((1u << format.bitCount) - 1);
                // An index beyond a short palette gives black.
                colour = index < format.palette.size() ? format.palette[index] : RGB(0, 0, 0);
                break;
            }
            }
            image.put(x, y, colour);
        }
    }
    return true;
}
