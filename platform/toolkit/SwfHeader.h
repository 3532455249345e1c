// The header of a published Flash movie (little-endian): "FWS" (uncompressed) or "CWS"
// (the rest zlib-compressed), a version byte, the 32-bit file length, then a bit-packed
// rectangle (5-bit field size n, then Xmin, Xmax, Ymin, Ymax as n-bit signed numbers in
// twips, most significant bit first), the frame rate as 8.8 fixed point (fraction byte
// first) and the 16-bit frame count. Every read is bounded by the bytes given.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zynswf {

struct Rect {
    std::int32_t xMin = 0, xMax = 0, yMin = 0, yMax = 0;  // twips
};

// What follows the 8-byte prefix: the rectangle, then the frame rate and count.
struct Body {
    Rect rect;
    int frameRate = 0;   // whole frames per second
    int frameCount = 0;
    bool hasFrames = false;  // the bytes reached past the rectangle to the frame count
};

// Decodes the body from bytes (those after the prefix). False when the bytes end before
// the rectangle does.
bool readBody(const unsigned char* data, std::size_t size, Body& body);

}  // namespace zynswf
