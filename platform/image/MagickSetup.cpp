#include "platform/image/MagickSetup.h"

#include "platform/image/picoImage.h"

#include <Magick++.h>

#include <mutex>

namespace ZynImage {

void ensureMagick() {
    static std::once_flag once;
    std::call_once(once, [] {
        Magick::InitializeMagick(nullptr);
        // The library's one pixel limit, also inside the decoders: a stream that declares a
        // small picture and then grows cannot take more than this either.
        SetMagickResourceLimit(MagickLib::WidthResource, picoImage::kMaxSide);
        SetMagickResourceLimit(MagickLib::HeightResource, picoImage::kMaxSide);
        SetMagickResourceLimit(MagickLib::PixelsResource, static_cast<MagickLib::magick_int64_t>(picoImage::kMaxBytes / 4));
    });
}

}  // namespace ZynImage
