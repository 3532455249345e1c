// picoImage's writers: PNG, JPEG and GIF streams made by Magick++ and written into a CFile
// or, whole or not at all, to a path.
#include "platform/image/picoImage.h"

#include "platform/files/AtomicFile.h"
#include "platform/image/MagickSetup.h"
#include "platform/image/PicoMagick.h"

#include <list>

namespace {

std::uint8_t over(std::uint8_t c, std::uint8_t matte, std::uint8_t alpha) {
    return static_cast<std::uint8_t>((c * alpha + matte * (255 - alpha) + 127) / 255);
}

std::vector<unsigned char> bytesOf(Magick::Blob& blob) {
    const auto* b = static_cast<const unsigned char*>(blob.data());
    if (!b || blob.length() == 0 || blob.length() > 0x7FFFFFFF) return {};
    return std::vector<unsigned char>(b, b + blob.length());
}

}  // namespace

std::vector<unsigned char> picoImage::encode(int format, const vImageProp* props) const {
    if (empty()) return {};
    ZynImage::ensureMagick();
    const auto* gifProps = dynamic_cast<const vGifProp*>(props);
    const auto* jpegProps = dynamic_cast<const vJpegProp*>(props);
    // The frames to write, prepared for the format: GIF has one bit of transparency and
    // JPEG none, so the matte colour stands behind what they cannot show.
    picoImage work;
    work.width_ = width_;
    work.height_ = height_;
    work.loops_ = loops_;
    work.frames_.assign(frames_.begin(), format == PICO_FORMAT_GIF ? frames_.end() : frames_.begin() + 1);
    for (Frame& f : work.frames_) {
        if (format == PICO_FORMAT_PNG) break;
        std::vector<std::uint8_t>& px = f.rgba;
        for (std::size_t i = 0; i + 3 < px.size(); i += 4) {
            std::uint8_t a = px[i + 3];
            if (a == 255) continue;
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
    if (gifProps && gifProps->flag && format != PICO_FORMAT_JPEG && work.num_colors() > gifProps->colors &&
        !work.quantize_colors(gifProps->colors, gifProps->colorMapKind, 3, false, 0.9, 0.0, 1))
        return {};
    try {
        std::list<Magick::Image> images;
        for (const Frame& f : work.frames_) {
            bool alpha = format != PICO_FORMAT_JPEG && !ZynImage::isOpaque(f.rgba);
            Magick::Image image = ZynImage::imageOfRgba(f.rgba, width_, height_, alpha);
            switch (format) {
                case PICO_FORMAT_PNG:
                    image.magick("PNG");
                    if (props && props->compression >= 0 && props->compression <= 9)
                        image.quality(static_cast<unsigned int>(props->compression * 10 + 5));
                    break;
                case PICO_FORMAT_JPEG: {
                    image.magick("JPEG");
                    int quality = jpegProps ? jpegProps->quality : 85;
                    if (quality < 1 || quality > 100) quality = 75;
                    image.quality(static_cast<unsigned int>(quality));
                    if (jpegProps && jpegProps->hSampling > 0 && jpegProps->vSampling > 0) {
                        std::string factors = std::to_string(jpegProps->hSampling) + "x" + std::to_string(jpegProps->vSampling);
                        image.defineValue("jpeg", "sampling-factor", factors);
                    }
                    break;
                }
                default:
                    image.magick("GIF");
                    image.animationDelay(static_cast<unsigned int>(f.delay));
                    image.animationIterations(static_cast<unsigned int>(loops_));
                    // Every frame is a whole canvas: nothing of the one before shows through.
                    if (work.frames_.size() > 1) image.gifDisposeMethod(2);
                    break;
            }
            if (props && props->interlace) image.interlaceType(Magick::LineInterlace);
            images.push_back(std::move(image));
        }
        Magick::Blob blob;
        if (images.size() > 1)
            Magick::writeImages(images.begin(), images.end(), &blob, true);
        else
            images.front().write(&blob);
        return bytesOf(blob);
    } catch (...) {
        // Magick++ reports every failure, warnings too, by exception.
        return {};
    }
}

int picoImage::writeTo(CFile* file, const std::vector<unsigned char>& bytes) const {
    if (!file || bytes.empty()) return 0;
    try {
        file->Write(bytes.data(), static_cast<UINT>(bytes.size()));
    } catch (const CException&) {
        return 0;
    }
    report(100);
    return static_cast<int>(bytes.size());
}

int picoImage::writeTo(const CString& path, const std::vector<unsigned char>& bytes) const {
    if (path.IsEmpty() || bytes.empty()) return 0;
    if (!zynWriteFileAtomic(path.GetString(), bytes.data(), bytes.size())) return 0;
    report(100);
    return static_cast<int>(bytes.size());
}

int picoImage::write_png(CFile* file, const vImageProp* props) {
    if (!file) return 0;
    report(0);
    return writeTo(file, encode(PICO_FORMAT_PNG, props));
}

int picoImage::write_png(const CString& path, const vImageProp* props) {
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
    report(0);
    return writeTo(file, encode(PICO_FORMAT_GIF, props));
}

int picoImage::write_gif(const CString& path, const vGifProp* props) {
    report(0);
    return writeTo(path, encode(PICO_FORMAT_GIF, props));
}
