/*
 * Converts between a ZynRaster and PNG bytes by way of the picture codec, with a one-frame RGBA
 * CodecPicture as the form in between. Writing a file encodes fully in memory first and then hands
 * the bytes to the atomic file writer. Every failure, a codec that cannot be loaded included,
 * comes back as an empty vector or false.
 */
#include "platform/image/RasterPng.h"

#include "platform/files/AtomicFile.h"
#include "platform/image/PictureCodec.h"
#include "platform/image/PictureCodecLoader.h"

#include <cstring>

namespace ZynImage {

std::vector<unsigned char> encodeRasterPng(const ZynRaster& raster) {
    if (raster.isEmpty()) return {};
    PictureCodec* codec = pictureCodec();
    if (!codec) return {};
    // One opaque frame: the codec writes it as 8-bit RGB.
    CodecPicture picture;
    picture.width = raster.width();
    picture.height = raster.height();
    picture.frames.resize(1);
    std::vector<std::uint8_t>& rgba = picture.frames[0].rgba;
    // Four bytes for each pixel, so a 3 x 2 raster takes 24. The loop below writes without a
    // bounds check and relies on pixels() holding exactly width x height colours.
    rgba.resize(static_cast<std::size_t>(raster.width()) * raster.height() * 4);
    std::size_t i = 0;
    for (COLORREF c : raster.pixels()) {
        rgba[i++] = static_cast<std::uint8_t>(GetRValue(c));
        rgba[i++] = static_cast<std::uint8_t>(GetGValue(c));
        rgba[i++] = static_cast<std::uint8_t>(GetBValue(c));
        rgba[i++] = 255;
    }
    CodecWriteOptions options;
    options.format = CodecFormat::Png;
    std::vector<unsigned char> png;
    if (!codec->encode(picture, options, png)) return {};
    return png;
}

bool writeRasterPng(const ZynRaster& raster, const CString& path) {
    std::vector<unsigned char> png = encodeRasterPng(raster);
    // Empty stands for every encoding failure, so no file is touched then.
    if (png.empty()) return false;
    return zynWriteFileAtomic(path.GetString(), png.data(), png.size());
}

bool decodeRasterPng(const unsigned char* data, std::size_t size, ZynRaster& out) {
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // The signature is compared before the codec is asked for, so other data never causes the
    // module to be loaded.
    if (!data || size < sizeof(signature) || std::memcmp(data, signature, sizeof(signature)) != 0) return false;
    PictureCodec* codec = pictureCodec();
    CodecPicture picture;
    if (!codec || !codec->decode(data, size, CodecFormat::Png, picture) || picture.frames.empty()) return false;
    const int w = picture.width, h = picture.height;
    const std::vector<std::uint8_t>& rgba = picture.frames[0].rgba;
    // The loop below indexes rgba by w and h alone, so the buffer must match them exactly. The
    // product is formed in size_t.
    if (w <= 0 || h <= 0 || w > 32767 || h > 32767 || rgba.size() != static_cast<std::size_t>(w) * h * 4) return false;
    ZynRaster r(w, h);
    std::size_t i = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x, i += 4) r.put(x, y, RGB(rgba[i], rgba[i + 1], rgba[i + 2]));
    // out is replaced only here; a failed read leaves the caller's raster unchanged.
    out = std::move(r);
    return true;
}

}  // namespace ZynImage
