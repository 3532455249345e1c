// Feeds arbitrary bytes to the picture reader and writes whatever it accepts back as PNG.
// Checks: a failed read leaves an empty picture; an accepted one keeps within the pixel
// limits, writes a PNG that reads back to the same size and pixels.
#include "FuzzEntry.h"

#include "platform/image/picoImage.h"
#include "platform/windows/MemFile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void fail(const char* what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

}  // namespace

ZYN_FUZZ_ENTRY(picture_read)(const std::uint8_t* data, std::size_t size) {
    if (size > (1u << 20)) return 0;
    picoImage image;
    if (!image.read(data, static_cast<int>(size))) {
        if (image.width() != 0 || image.height() != 0 || !image.rgba().empty()) fail("failed read left pixels");
        return 0;
    }
    if (image.width() > picoImage::kMaxSide || image.height() > picoImage::kMaxSide) fail("picture over the limit");
    if (image.rgba().size() != static_cast<std::size_t>(image.width()) * image.height() * 4) fail("pixel count");
    CMemFile file(4096);
    int n = image.write_png(&file, nullptr);
    if (n <= 0) fail("write_png of a read picture");
    picoImage back;
    if (!back.read(file.GetData(), n)) fail("written PNG does not read");
    if (back.width() != image.width() || back.height() != image.height() || back.rgba() != image.rgba())
        fail("written PNG reads back different");
    return 0;
}
