// The picture library's own bridge to Magick++: one RGBA frame as a Magick image and back.
// Only the files of this folder include it, so that no other folder sees Magick++.
#pragma once

#include <Magick++.h>

#include <cstdint>
#include <vector>

namespace ZynImage {

// A Magick image of width x height RGBA pixels; alpha false drops the alpha channel.
Magick::Image imageOfRgba(const std::vector<std::uint8_t>& rgba, int width, int height, bool alpha);
// The pixels of image as RGBA (alpha 255 where the image has no alpha channel).
std::vector<std::uint8_t> rgbaOfImage(Magick::Image& image);
// Every alpha byte is 255.
bool isOpaque(const std::vector<std::uint8_t>& rgba);

}  // namespace ZynImage
