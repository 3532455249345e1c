// picoImage's edits: colour reduction, resizing, quarter turns, mirroring and cropping of
// every frame, through Magick++ (black and white is a threshold of our own).
#include "platform/image/picoImage.h"

#include "platform/image/MagickSetup.h"
#include "platform/image/PicoMagick.h"

namespace {

int luminance(const std::uint8_t* p) {
    return (299 * p[0] + 587 * p[1] + 114 * p[2] + 500) / 1000;
}

// Black and white: a threshold at the middle grey, with the error spread to the
// neighbours (Floyd-Steinberg) when dither is asked.
void toBlackAndWhite(std::vector<std::uint8_t>& px, int w, int h, bool dither) {
    std::vector<int> err(dither ? static_cast<std::size_t>(w) * 2 + 4 : 0, 0);
    for (int y = 0; y < h; ++y) {
        int* cur = dither ? err.data() + 1 : nullptr;
        int* next = dither ? err.data() + w + 3 : nullptr;
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = px.data() + (static_cast<std::size_t>(y) * w + x) * 4;
            int v = luminance(p) + (dither ? cur[x] / 16 : 0);
            int out = v < 128 ? 0 : 255;
            if (dither) {
                int e = v - out;
                cur[x + 1] += e * 7;
                next[x - 1] += e * 3;
                next[x] += e * 5;
                next[x + 1] += e;
            }
            p[0] = p[1] = p[2] = static_cast<std::uint8_t>(out);
        }
        if (dither) {
            std::copy(next - 1, next + w + 1, cur - 1);
            std::fill(next - 1, next + w + 1, 0);
        }
    }
}

}  // namespace

template <class Edit>
bool picoImage::editFrames(Edit edit) {
    if (empty()) return false;
    ZynImage::ensureMagick();
    std::vector<Frame> out;
    int w = 0, h = 0;
    try {
        for (const Frame& f : frames_) {
            Magick::Image image = ZynImage::imageOfRgba(f.rgba, width_, height_, !ZynImage::isOpaque(f.rgba));
            edit(image);
            // The edit's offsets (a crop keeps its place on the old canvas) are dropped.
            image.page(Magick::Geometry(0, 0, 0, 0));
            int fw = static_cast<int>(image.columns()), fh = static_cast<int>(image.rows());
            if (fw <= 0 || fh <= 0 || (!out.empty() && (fw != w || fh != h))) return false;
            w = fw;
            h = fh;
            Frame frame;
            frame.rgba = ZynImage::rgbaOfImage(image);
            frame.delay = f.delay;
            out.push_back(std::move(frame));
        }
    } catch (...) {
        return false;
    }
    setFrames(std::move(out), w, h);
    return true;
}

bool picoImage::quantize_colors(int colors, int colorMapKind, int /*reduction*/, bool dither, double /*weight1*/,
                                double /*weight2*/, int /*flag*/) {
    if (empty()) return false;
    if (colorMapKind == MAP_MONO) {
        for (Frame& f : frames_) toBlackAndWhite(f.rgba, width_, height_, dither);
        return true;
    }
    if ((colorMapKind != MAP_ADAPTIVE && colorMapKind != MAP_GREY) || colors < 2 || colors > 256) return false;
    return editFrames([&](Magick::Image& image) {
        image.quantizeColors(static_cast<unsigned int>(colors));
        image.quantizeColorSpace(colorMapKind == MAP_GREY ? Magick::GRAYColorspace : Magick::RGBColorspace);
        image.quantizeDither(dither);
        image.quantize();
    });
}

bool picoImage::resize(int width, int height, int /*mode*/) {
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) return false;
    if (static_cast<std::uint64_t>(width) * height * 4 * frames_.size() > kMaxBytes) return false;
    if (width == width_ && height == height_) return !empty();
    return editFrames([&](Magick::Image& image) {
        Magick::Geometry size(static_cast<unsigned int>(width), static_cast<unsigned int>(height));
        size.aspect(true);  // exactly this size, whatever the proportions
        image.resize(size);
    });
}

bool picoImage::rotate(int degrees) {
    degrees %= 360;
    if (degrees < 0) degrees += 360;
    if (degrees % 90 != 0) return false;
    if (degrees == 0) return !empty();
    return editFrames([&](Magick::Image& image) { image.rotate(degrees); });
}

bool picoImage::mirror_h() {
    return editFrames([](Magick::Image& image) { image.flop(); });
}

bool picoImage::mirror_v() {
    return editFrames([](Magick::Image& image) { image.flip(); });
}

bool picoImage::crop(int x, int y, int width, int height) {
    if (empty() || width <= 0 || height <= 0) return false;
    CRect part(x, y, x + width, y + height);
    if (!part.IntersectRect(part, CRect(0, 0, width_, height_))) return false;
    return editFrames([&](Magick::Image& image) {
        image.crop(Magick::Geometry(static_cast<unsigned int>(part.Width()), static_cast<unsigned int>(part.Height()),
                                    part.left, part.top));
    });
}

std::unique_ptr<picoPseudoImage> picoImage::extract_pimage() const {
    if (empty()) return nullptr;
    auto pseudo = std::make_unique<picoPseudoImage>();
    pseudo->width = width_;
    pseudo->height = height_;
    pseudo->format = format_;
    pseudo->rgba = frames_.front().rgba;
    return pseudo;
}

bool picoImage::set_pimage(const picoPseudoImage* pseudo, int /*alphaMode*/, CPoint /*at*/, CSize /*size*/,
                           bool /*flag*/) {
    if (!pseudo || !set_rgba(pseudo->width, pseudo->height, pseudo->rgba)) {
        clear();
        return false;
    }
    format_ = pseudo->format;
    return true;
}
