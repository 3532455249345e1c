// A window's or bitmap's raster as a PNG picture, so a person can look at what a test
// drove. The file is written whole or not at all.
#pragma once

#include "platform/windows/CString.h"
#include "platform/windows/Raster.h"

#include <cstddef>
#include <vector>

namespace ZynImage {

// The raster as an 8-bit RGB PNG; empty for an empty raster or on any failure.
std::vector<unsigned char> encodeRasterPng(const ZynRaster& raster);
// Writes the raster as a PNG file at path (a temporary file beside it, then renamed). False,
// with no file left behind, when the raster is empty, the folder is missing or anything fails.
bool writeRasterPng(const ZynRaster& raster, const CString& path);
// Reads PNG bytes into an RGB raster (alpha is dropped); false for anything that is not a
// whole, readable PNG.
bool decodeRasterPng(const unsigned char* data, std::size_t size, ZynRaster& out);

}  // namespace ZynImage
