// Pictures kept as XPM text, the form the resource file's bitmaps and icons are drawn in:
// the C array of strings XPM 3 defines, read without running any C. The first string gives
// "width height colours characters-per-pixel", then one string a colour ("<key> c
// #RRGGBB" or "<key> c None"), then one string a row.
#pragma once

#include "platform/windows/CString.h"
#include "platform/windows/Raster.h"

#include <string_view>

namespace ZynXpm {

// Larger pictures are refused: the resource file's are small, and a bad header must not
// make the reader allocate without bound.
constexpr int kMaxSide = 1024;

// The picture and its mask (white where a pixel is None, black elsewhere; transparent
// pixels are black in image). False with a one-sentence reason when text is not such an
// XPM picture; image and mask are left as they were then.
bool read(std::string_view text, ZynRaster& image, ZynRaster& mask, CString* error = nullptr);

}  // namespace ZynXpm
