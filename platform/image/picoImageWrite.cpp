// picoImage's writers: PNG, JPEG and GIF streams made by the picture codec module and written
// into a CFile or, whole or not at all, to a path.
#include "platform/image/picoImage.h"

#include "platform/files/AtomicFile.h"
#include "platform/image/PictureCodec.h"
#include "platform/image/PictureCodecLoader.h"

namespace {

// Blends a channel over the matte, rounded by the 127: alpha 255 gives c, alpha 0 gives the matte,
// and 200 over 100 at alpha 128 gives 38427 / 255 = 150.
std::uint8_t over(std::uint8_t c, std::uint8_t matte, std::uint8_t alpha) {
    return static_cast<std::uint8_t>((c * alpha + matte * (255 - alpha) + 127) / 255);
}

}  // namespace

// Works on a copy, so the picture itself keeps its alpha and colours. An empty result stands for
// every failure, and writeTo turns it into a return of 0.
std::vector<unsigned char> picoImage::encode(int format, const vImageProp* props) const {
    if (empty()) return {};
    ZynImage::PictureCodec* codec = ZynImage::pictureCodec();
    if (!codec) return {};
    // Either cast gives null when props is null or of another kind, and the settings special to
    // that format are then passed over.
    const auto* gifProps = dynamic_cast<const vGifProp*>(props);
    const auto* jpegProps = dynamic_cast<const vJpegProp*>(props);
    // The frames to write, prepared for the format: GIF has one bit of transparency and
    // JPEG none, so the matte colour stands behind what they cannot show.
    picoImage work;
    work.width_ = width_;
    work.height_ = height_;
    work.loops_ = loops_;
    // Only GIF takes all the frames; the other formats get the first one, which exists because an
    // empty picture was turned away above.
    work.frames_.assign(frames_.begin(), format == PICO_FORMAT_GIF ? frames_.end() : frames_.begin() + 1);
    for (Frame& f : work.frames_) {
        // PNG keeps its alpha as it is.
        if (format == PICO_FORMAT_PNG) break;
        std::vector<std::uint8_t>& px = f.rgba;
        for (std::size_t i = 0; i + 3 < px.size(); i += 4) {
            std::uint8_t a = px[i + 3];
            if (a == 255) continue;
            // Alpha 127 becomes fully transparent, 128 is blended and made opaque. Zeroing the
            // colour makes all transparent pixels alike.
            if (format == PICO_FORMAT_GIF && a < 128) {
                px[i] = px[i + 1] = px[i + 2] = 0;
                px[i + 3] = 0;
                continue;
            }
            px[i] = over(px[i], matteRed_, a);
            px[i + 1] = over(px[i + 1], matteGreen_, a);
            px[i + 2] = over(px[i + 2], matteBlue_, a);
            px[i + 3] = 255;
        }
    }
    // This comes after the blending, which can bring in new colours that have to be counted too.
    // It also applies to a PNG written with vGifProp settings, and a reduction that fails gives up
    // the whole write.
    if (gifProps && gifProps->flag && format != PICO_FORMAT_JPEG && work.num_colors() > gifProps->colors &&
        !work.quantize_colors(gifProps->colors, gifProps->colorMapKind, 3, false, 0.9, 0.0, 1))
        return {};
    ZynImage::CodecWriteOptions options;
    switch (format) {
        case PICO_FORMAT_PNG:
            options.format = ZynImage::CodecFormat::Png;
            // Any other level leaves the option at its default.
            if (props && props->compression >= 0 && props->compression <= 9)
                options.pngCompression = props->compression;
            break;
        case PICO_FORMAT_JPEG:
            options.format = ZynImage::CodecFormat::Jpeg;
            options.jpegQuality = jpegProps ? jpegProps->quality : 85;
            // Without JPEG settings the quality is 85; a given quality outside 1 to 100, such as
            // 0, becomes 75.
            if (options.jpegQuality < 1 || options.jpegQuality > 100) options.jpegQuality = 75;
            // The sampling factors are taken only as a pair.
            if (jpegProps && jpegProps->hSampling > 0 && jpegProps->vSampling > 0) {
                options.jpegHSampling = jpegProps->hSampling;
                options.jpegVSampling = jpegProps->vSampling;
            }
            break;
        default: options.format = ZynImage::CodecFormat::Gif; break;
    }
    options.interlace = props && props->interlace;
    ZynImage::CodecPicture picture;
    picture.width = work.width_;
    picture.height = work.height_;
    picture.loops = loops_;
    picture.frames.resize(work.frames_.size());
    for (std::size_t i = 0; i < work.frames_.size(); ++i) {
        // The working copy is not needed after this, so its pixels can be moved.
        picture.frames[i].rgba = std::move(work.frames_[i].rgba);
        picture.frames[i].delay = work.frames_[i].delay;
    }
    std::vector<unsigned char> bytes;
    if (!codec->encode(picture, options, bytes)) return {};
    return bytes;
}

// Returns the number of bytes written, or 0 on failure. The final progress report is made only on
// success.
int picoImage::writeTo(CFile* file, const std::vector<unsigned char>& bytes) const {
    if (!file || bytes.empty()) return 0;
    try {
        // A failed CFile write throws; it is caught here so that callers see only the 0.
        file->Write(bytes.data(), static_cast<UINT>(bytes.size()));
    } catch (const CException&) {
        return 0;
    }
    report(100);
    return static_cast<int>(bytes.size());
}

int picoImage::writeTo(const CString& path, const std::vector<unsigned char>& bytes) const {
    if (path.IsEmpty() || bytes.empty()) return 0;
    // Here failure comes back as false, with no exception to catch.
    if (!zynWriteFileAtomic(path.GetString(), bytes.data(), bytes.size())) return 0;
    report(100);
    return static_cast<int>(bytes.size());
}

int picoImage::write_png(CFile* file, const vImageProp* props) {
    // A null file is turned away before progress starts and before the costly encoding.
    if (!file) return 0;
    report(0);
    return writeTo(file, encode(PICO_FORMAT_PNG, props));
}

int picoImage::write_png(const CString& path, const vImageProp* props) {
    // An empty path is noticed only in writeTo, after progress has started and the picture was
    // encoded.
    report(0);
    return writeTo(path, encode(PICO_FORMAT_PNG, props));
}

int picoImage::write_jpeg(CFile* file, const vImageProp* props) {
    if (!file) return 0;
    report(0);
    return writeTo(file, encode(PICO_FORMAT_JPEG, props));
}

int picoImage::write_jpeg(const CString& path, const vImageProp* props) {
    report(0);
    return writeTo(path, encode(PICO_FORMAT_JPEG, props));
}

int picoImage::write_gif(CFile* file, const vGifProp* props) {
    if (!file) return 0;
    // Zero is reported before encode runs, as the arguments of writeTo are worked out before its
    // call.
    report(0);
    return writeTo(file, encode(PICO_FORMAT_GIF, props));
}

int picoImage::write_gif(const CString& path, const vGifProp* props) {
    report(0);
    return writeTo(path, encode(PICO_FORMAT_GIF, props));
}
