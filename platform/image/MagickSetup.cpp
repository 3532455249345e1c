#include "platform/image/MagickSetup.h"

#include <Magick++.h>

#include <mutex>

namespace ZynImage {

void ensureMagick() {
    static std::once_flag once;
    std::call_once(once, [] { Magick::InitializeMagick(nullptr); });
}

}  // namespace ZynImage
