#include "platform/image/RasterPng.h"

#include "platform/files/AtomicFile.h"
#include "platform/image/MagickSetup.h"

#include <Magick++.h>

#include <cstring>

namespace ZynImage {

std::vector<unsigned char> encodeRasterPng(const ZynRaster& raster) {
    if (raster.isEmpty()) return {};
    ensureMagick();
    std::vector<unsigned char> rgb(static_cast<std::size_t>(raster.width()) * raster.height() * 3);
    std::size_t i = 0;
    for (COLORREF c : raster.pixels()) {
        rgb[i++] = static_cast<unsigned char>(GetRValue(c));
        rgb[i++] = static_cast<unsigned char>(GetGValue(c));
        rgb[i++] = static_cast<unsigned char>(GetBValue(c));
    }
    try {
        Magick::Image image(static_cast<unsigned int>(raster.width()), static_cast<unsigned int>(raster.height()), "RGB",
                            Magick::CharPixel, rgb.data());
        image.magick("PNG");
        image.depth(8);
        Magick::Blob blob;
        image.write(&blob);
        const auto* p = static_cast<const unsigned char*>(blob.data());
        if (!p || blob.length() == 0) return {};
        return std::vector<unsigned char>(p, p + blob.length());
    } catch (...) {
        // Magick++ reports every failure, warnings too, by exception.
        return {};
    }
}

bool writeRasterPng(const ZynRaster& raster, const CString& path) {
    std::vector<unsigned char> png = encodeRasterPng(raster);
    if (png.empty()) return false;
    return zynWriteFileAtomic(path.GetString(), png.data(), png.size());
}

bool decodeRasterPng(const unsigned char* data, std::size_t size, ZynRaster& out) {
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (!data || size < sizeof(signature) || std::memcmp(data, signature, sizeof(signature)) != 0) return false;
    ensureMagick();
    try {
        Magick::Blob blob(data, size);
        Magick::Image image;
        image.magick("PNG");
        image.read(blob);
        unsigned int w = image.columns(), h = image.rows();
        if (w == 0 || h == 0 || w > 32767 || h > 32767) return false;
        std::vector<unsigned char> rgb(static_cast<std::size_t>(w) * h * 3);
        image.write(0, 0, w, h, "RGB", Magick::CharPixel, rgb.data());
        ZynRaster r(static_cast<int>(w), static_cast<int>(h));
        std::size_t i = 0;
        for (unsigned int y = 0; y < h; ++y)
            for (unsigned int x = 0; x < w; ++x, i += 3) r.put(static_cast<int>(x), static_cast<int>(y), RGB(rgb[i], rgb[i + 1], rgb[i + 2]));
        out = std::move(r);
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace ZynImage
