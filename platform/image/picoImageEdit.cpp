// picoImage's edits: colour reduction, resizing, quarter turns, mirroring and cropping of
// every frame, by the picture codec module (black and white is a threshold of our own).
#include "platform/image/picoImage.h"

#include "platform/image/PictureCodec.h"
#include "platform/image/PictureCodecLoader.h"

namespace {

// The weights add up to 1000 and the 500 rounds to nearest, so the result stays within 0 to 255.
// Pure red gives (76245 + 500) / 1000 = 76, which falls on the black side of the threshold below,
// and pure green gives 150, on the white side.
int luminance(const std::uint8_t* p) {
    return (299 * p[0] + 587 * p[1] + 114 * p[2] + 500) / 1000;
}

// Black and white: a threshold at the middle grey, with the error spread to the
// neighbours (Floyd-Steinberg) when dither is asked.
void toBlackAndWhite(std::vector<std::uint8_t>& px, int w, int h, bool dither) {
    // Two rows of w + 2 sums, each with a spare slot at both ends, so that x - 1 at the left edge
    // and x + 1 at the right edge stay inside the buffer.
    std::vector<int> err(dither ? static_cast<std::size_t>(w) * 2 + 4 : 0, 0);
    for (int y = 0; y < h; ++y) {
        int* cur = dither ? err.data() + 1 : nullptr;
        int* next = dither ? err.data() + w + 3 : nullptr;
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = px.data() + (static_cast<std::size_t>(y) * w + x) * 4;
            // The sums hold sixteenths of an error, as the weights 7, 3, 5 and 1 add up to 16. A
            // first pixel of grey 100 turns black and leaves 700 to its right, so a second grey
            // 100 counts as 100 + 43 = 143 and turns white.
            int v = luminance(p) + (dither ? cur[x] / 16 : 0);
            int out = v < 128 ? 0 : 255;
            if (dither) {
                int e = v - out;
                cur[x + 1] += e * 7;
                next[x - 1] += e * 3;
                next[x] += e * 5;
                next[x + 1] += e;
            }
            // Alpha is left as it was.
            p[0] = p[1] = p[2] = static_cast<std::uint8_t>(out);
        }
        if (dither) {
            // The row below becomes the current one, spare slots included, and its own sums must
            // start again from zero.
            std::copy(next - 1, next + w + 1, cur - 1);
            std::fill(next - 1, next + w + 1, 0);
        }
    }
}

}  // namespace

bool picoImage::editFrames(const ZynImage::CodecEdit& edit) {
    if (empty()) return false;
    ZynImage::PictureCodec* codec = ZynImage::pictureCodec();
    if (!codec) return false;
    // The frames cross to the codec and back; the picture is changed only when every frame
    // came out of the edit.
    ZynImage::CodecPicture in;
    in.width = width_;
    in.height = height_;
    in.frames.resize(frames_.size());
    for (std::size_t i = 0; i < frames_.size(); ++i) {
        // The pixels are moved, not copied, so the frames are empty until the loop at the end puts
        // one of the two sets back.
        in.frames[i].rgba = std::move(frames_[i].rgba);
        in.frames[i].delay = frames_[i].delay;
    }
    ZynImage::CodecPicture out;
    // The frame count must match before anything is taken from the result, because the loop below
    // indexes it by our own frames.
    bool done = codec->edit(in, edit, out) && out.frames.size() == frames_.size() && out.width > 0 && out.height > 0;
    for (const ZynImage::CodecFrame& f : out.frames)
        done = done && f.rgba.size() == static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4;
    // After a failed edit the frames get back the pixels and delays that were handed over.
    ZynImage::CodecPicture& kept = done ? out : in;
    for (std::size_t i = 0; i < frames_.size(); ++i) {
        frames_[i].rgba = std::move(kept.frames[i].rgba);
        frames_[i].delay = kept.frames[i].delay;
    }
    if (done) {
        width_ = out.width;
        height_ = out.height;
    }
    return done;
}

bool picoImage::quantize_colors(int colors, int colorMapKind, int /*reduction*/, bool dither, double /*weight1*/,
                                double /*weight2*/, int /*flag*/) {
    if (empty()) return false;
    // This case needs no codec and ignores the colour count.
    if (colorMapKind == MAP_MONO) {
        for (Frame& f : frames_) toBlackAndWhite(f.rgba, width_, height_, dither);
        return true;
    }
    if ((colorMapKind != MAP_ADAPTIVE && colorMapKind != MAP_GREY) || colors < 2 || colors > 256) return false;
    ZynImage::CodecEdit edit;
    edit.kind = ZynImage::CodecEdit::Quantize;
    edit.colors = colors;
    edit.grey = colorMapKind == MAP_GREY;
    edit.dither = dither;
    return editFrames(edit);
}

bool picoImage::resize(int width, int height, int /*mode*/) {
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) return false;
    // Widened to 64 bits before multiplying; the limit is on the RGBA bytes of all frames
    // together.
    if (static_cast<std::uint64_t>(width) * height * 4 * frames_.size() > kMaxBytes) return false;
    if (width == width_ && height == height_) return !empty();
    ZynImage::CodecEdit edit;
    edit.kind = ZynImage::CodecEdit::Resize;
    edit.width = width;
    edit.height = height;
    return editFrames(edit);
}

bool picoImage::rotate(int degrees) {
    // The remainder keeps its sign, so -90 becomes 270 in the next step, while 450 becomes 90
    // here.
    degrees %= 360;
    if (degrees < 0) degrees += 360;
    if (degrees % 90 != 0) return false;
    // Whole turns succeed without the codec, except on an empty picture.
    if (degrees == 0) return !empty();
    ZynImage::CodecEdit edit;
    edit.kind = ZynImage::CodecEdit::Rotate;
    edit.degrees = degrees;
    return editFrames(edit);
}

bool picoImage::mirror_h() {
    ZynImage::CodecEdit edit;
    edit.kind = ZynImage::CodecEdit::MirrorH;
    return editFrames(edit);
}

bool picoImage::mirror_v() {
    ZynImage::CodecEdit edit;
    edit.kind = ZynImage::CodecEdit::MirrorV;
    return editFrames(edit);
}

bool picoImage::crop(int x, int y, int width, int height) {
    if (empty() || width <= 0 || height <= 0) return false;
    CRect part(x, y, x + width, y + height);
    // The part is clipped to the picture: a 20 by 20 crop at (90, 70) of a 100 by 80 picture keeps
    // 10 by 10. One wholly outside is refused.
    if (!part.IntersectRect(part, CRect(0, 0, width_, height_))) return false;
    ZynImage::CodecEdit edit;
    edit.kind = ZynImage::CodecEdit::Crop;
    edit.x = part.left;
    edit.y = part.top;
    edit.width = part.Width();
    edit.height = part.Height();
    return editFrames(edit);
}

std::unique_ptr<picoPseudoImage> picoImage::extract_pimage() const {
    if (empty()) return nullptr;
    auto pseudo = std::make_unique<picoPseudoImage>();
    pseudo->width = width_;
    pseudo->height = height_;
    pseudo->format = format_;
    // Only the first frame is copied, without its delay.
    pseudo->rgba = frames_.front().rgba;
    return pseudo;
}

bool picoImage::set_pimage(const picoPseudoImage* pseudo, int /*alphaMode*/, CPoint /*at*/, CSize /*size*/,
                           bool /*flag*/) {
    // On failure the picture ends up cleared; the earlier one is not kept.
    if (!pseudo || !set_rgba(pseudo->width, pseudo->height, pseudo->rgba)) {
        clear();
        return false;
    }
    format_ = pseudo->format;
    return true;
}
