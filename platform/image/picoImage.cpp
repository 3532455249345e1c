// picoImage: reading (all formats, all frames, within the pixel limit, decoded by the picture
// codec module), the questions asked of a read picture, and drawing. The writers are in picoImageWrite.cpp, the edits in
// picoImageEdit.cpp.
#include "platform/image/picoImage.h"

#include "platform/files/FileStatus.h"
#include "platform/image/ArtObject.h"
#include "platform/image/PictureCodec.h"
#include "platform/image/PictureCodecLoader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <unordered_set>

namespace {

// The codec's format of a picture format it decodes; false for the others (metafiles are the
// art-object library's to draw).
bool codecFormatOf(int format, ZynImage::CodecFormat& out) {
    switch (format) {
        case PICO_FORMAT_PNG: out = ZynImage::CodecFormat::Png; return true;
        case PICO_FORMAT_GIF: out = ZynImage::CodecFormat::Gif; return true;
        case PICO_FORMAT_JPEG: out = ZynImage::CodecFormat::Jpeg; return true;
        case PICO_FORMAT_BMP: out = ZynImage::CodecFormat::Bmp; return true;
        default: return false;
    }
}

// Encodes one code point, so 0xE9 becomes the bytes C3 A9. Surrogates, which UTF-8 cannot hold,
// are turned into U+FFFD first, and the last branch writes that same character as bytes for values
// of 0x110000 and above.
void appendUtf8(std::string& out, char32_t c) {
    if (c >= 0xD800 && c <= 0xDFFF) c = 0xFFFD;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x110000) {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += "\xEF\xBF\xBD";
    }
}

// Reads a whole file, refusing one larger than any picture we would accept.
bool readFile(const std::string& path, std::vector<unsigned char>& out) {
    // An embedded null would end the name early when the stream opens it as a C string, and a
    // different file would be read.
    if (path.empty() || path.find('\0') != std::string::npos) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    // tellg gives -1 on failure, so this test covers that as well as an empty file. It has to come
    // before the resize, which allocates whatever size it is told.
    if (size <= 0 || static_cast<std::uint64_t>(size) > picoImage::kMaxBytes) return false;
    in.seekg(0, std::ios::beg);
    out.resize(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(out.data()), size);
    return static_cast<std::streamoff>(in.gcount()) == size;
}

// The side tests run before the product, so w * h * 4 is at most 2^30 when it is multiplied by the
// frame count. A single 8192 x 8192 frame is exactly 256 MiB and passes; five frames of 4096 x
// 4096 come to 320 MiB and do not.
bool withinLimits(std::uint64_t w, std::uint64_t h, std::uint64_t frames = 1) {
    return w > 0 && h > 0 && w <= picoImage::kMaxSide && h <= picoImage::kMaxSide &&
           w * h * 4 * frames <= picoImage::kMaxBytes;
}

}  // namespace

// The matte colour, the monitor and the JPEG properties survive, so they can be set before a read.
void picoImage::clear() {
    width_ = height_ = 0;
    format_ = PICO_FORMAT_NONE;
    loops_ = 0;
    frames_.clear();
    frames_.shrink_to_fit();
}

void picoImage::report(int percent) const {
    if (monitor_) monitor_->progress(percent);
}

const std::vector<std::uint8_t>& picoImage::rgba() const {
    return frame_rgba(0);
}

// An index out of range gives a shared empty vector, so rgba() can be called on an empty picture.
// The reference is into frames_ and must not be kept across a read, clear or edit.
const std::vector<std::uint8_t>& picoImage::frame_rgba(int n) const {
    static const std::vector<std::uint8_t> none;
    if (n < 0 || n >= num_frames()) return none;
    return frames_[static_cast<std::size_t>(n)].rgba;
}

int picoImage::frame_delay(int n) const {
    if (n < 0 || n >= num_frames()) return 0;
    return frames_[static_cast<std::size_t>(n)].delay;
}

// Without frames the size is forced to 0, which keeps empty() (a width test) in step with
// num_frames(). The format and loop count are left to the caller.
void picoImage::setFrames(std::vector<Frame> frames, int width, int height) {
    frames_ = std::move(frames);
    width_ = frames_.empty() ? 0 : width;
    height_ = frames_.empty() ? 0 : height;
}

// A null path becomes an empty string, which readFile refuses.
bool picoImage::read(const wchar_t* path) {
    std::string p;
    if (path)
        for (const wchar_t* c = path; *c; ++c) appendUtf8(p, static_cast<char32_t>(*c));
    std::vector<unsigned char> bytes;
    clear();
    return readFile(p, bytes) && decode(bytes.data(), bytes.size());
}

bool picoImage::read(const char16_t* path) {
    std::vector<unsigned char> bytes;
    clear();
    if (!path) return false;
    return readFile(zynNativePath(path), bytes) && decode(bytes.data(), bytes.size());
}

// data must not point into this picture's own pixels, because clear() drops them before decoding
// starts.
bool picoImage::read(const unsigned char* data, int size) {
    clear();
    if (!data || size <= 0) return false;
    return decode(data, static_cast<std::size_t>(size));
}

// rgba must not be this picture's own rgba(), since the frames are gone before the copy is made.
// The format stays PICO_FORMAT_NONE although the picture is not empty.
bool picoImage::set_rgba(int width, int height, const std::vector<std::uint8_t>& rgba) {
    clear();
    // The limits are checked before the expected length is computed, which keeps that product
    // small. A 2 x 3 picture needs 24 bytes.
    if (width <= 0 || height <= 0 || !withinLimits(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height)) ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
        return false;
    std::vector<Frame> frames(1);
    frames[0].rgba = rgba;
    setFrames(std::move(frames), width, height);
    return true;
}

// Relies on its callers having called clear(): members are stored only once the checks have
// passed, so an early return leaves the picture empty.
bool picoImage::decode(const unsigned char* data, std::size_t size) {
    int format = picoUtils::get_format(data, size);
    if (format == PICO_FORMAT_ARTOBJ_LIST) {
        // An art-object list file reads as the combined picture it stores.
        std::size_t offset = 0, length = 0;
        if (!ZynArtFile::findCombinedPicture(data, size, offset, length)) return false;
        // A list inside a list is refused, so the recursion below goes one level deep at most.
        if (picoUtils::get_format(data + offset, length) == PICO_FORMAT_ARTOBJ_LIST) return false;
        if (!decode(data + offset, length)) return false;
        // The inner call stored the format of the embedded picture; this replaces it with that of
        // the container.
        format_ = PICO_FORMAT_ARTOBJ_LIST;
        return true;
    }
    ZynImage::CodecFormat codecFormat = ZynImage::CodecFormat::Png;
    if (!codecFormatOf(format, codecFormat)) return false;
    ZynImage::PictureCodec* codec = ZynImage::pictureCodec();
    if (!codec) return false;
    report(0);
    ZynImage::CodecPicture picture;
    // Zero frames must be refused separately, because a frame count of 0 would make the byte total
    // 0 and pass the limit.
    if (!codec->decode(data, size, codecFormat, picture) || picture.frames.empty() ||
        !withinLimits(static_cast<std::uint64_t>(picture.width), static_cast<std::uint64_t>(picture.height),
                      picture.frames.size()))
        return false;
    std::vector<Frame> frames(picture.frames.size());
    for (std::size_t i = 0; i < frames.size(); ++i) {
        // Drawing later passes the pixels with the canvas size and no further length check, so a
        // frame that does not fill the canvas exactly fails the read.
        if (picture.frames[i].rgba.size() != static_cast<std::size_t>(picture.width) * picture.height * 4) return false;
        frames[i].rgba = std::move(picture.frames[i].rgba);
        frames[i].delay = picture.frames[i].delay;
    }
    loops_ = picture.loops;
    format_ = format;
    setFrames(std::move(frames), picture.width, picture.height);
    report(100);
    return true;
}

// One set serves all frames, so two frames of 200 different colours each give 257. Alpha is not in
// the key: the same colour at two opacities counts once.
int picoImage::num_colors() const {
    std::unordered_set<std::uint32_t> seen;
    for (const Frame& f : frames_) {
        const std::vector<std::uint8_t>& px = f.rgba;
        for (std::size_t i = 0; i + 3 < px.size(); i += 4) {
            if (px[i + 3] == 0) continue;
            seen.insert(static_cast<std::uint32_t>(px[i]) << 16 | static_cast<std::uint32_t>(px[i + 1]) << 8 | px[i + 2]);
            if (seen.size() > 256) return 257;
        }
    }
    return static_cast<int>(seen.size());
}

// Nothing is cached: a call scans the pixels again, and alpha_hint() adds its own pass after this
// one.
int picoImage::image_type() const {
    return !empty() && num_colors() > 256 ? 1 : 0;
}

int picoImage::alpha_hint() const {
    if (image_type() != 1) return 0;
    for (const Frame& f : frames_)
        if (!ZynImage::isOpaqueRgba(f.rgba)) return 0;
    return 1;
}

void picoImage::set_matte_color(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    matteRed_ = red;
    matteGreen_ = green;
    matteBlue_ = blue;
}

// Draws the first frame only. An empty dest, or a src outside the picture, counts as success.
bool picoImage::draw(CDC* dc, CRect dest, CPoint src, bool, int zoomMode, bool, CPalette*) {
    if (!dc || !dc->GetSafeHdc() || empty()) return false;
    const std::vector<std::uint8_t>& px = rgba();
    dest.NormalizeRect();
    if (dest.IsRectEmpty()) return true;
    if (zoomMode == 3) return dc->DrawRgba(dest, px.data(), width_, height_, CRect(0, 0, width_, height_)) != FALSE;
    // Unscaled: the part of the picture from src that fits in dest.
    CRect source(src.x, src.y, src.x + dest.Width(), src.y + dest.Height());
    if (!source.IntersectRect(source, CRect(0, 0, width_, height_))) return true;
    // The target takes the clipped source's size, keeping the scale at one to one. With a 100 x 80
    // picture, src (90, 0) and a 50 x 50 dest, a strip 10 x 50 lands at dest's top left.
    CRect target(dest.left, dest.top, dest.left + source.Width(), dest.top + source.Height());
    return dc->DrawRgba(target, px.data(), width_, height_, source) != FALSE;
}

bool picoImage::draw_tiles(CDC* dc, CRect dest, CPoint offset, bool, CPalette*, float scaleX, float scaleY) {
    // Written as a negated comparison so that a NaN scale is refused too.
    if (!dc || !dc->GetSafeHdc() || empty() || !(scaleX > 0.0f) || !(scaleY > 0.0f)) return false;
    dest.NormalizeRect();
    if (dest.IsRectEmpty()) return true;
    // At least 1, since a tile size of 0 would divide by zero in firstStart and never advance the
    // loops.
    const int tileWidth = std::max(1, static_cast<int>(std::lround(width_ * scaleX)));
    const int tileHeight = std::max(1, static_cast<int>(std::lround(height_ * scaleY)));
    const std::vector<std::uint8_t>& px = rgba();
    // The first tile starts at or before dest's corner, shifted back by the offset.
    auto firstStart = [](int edge, int shift, int tile) {
        // The remainder takes the sign of shift, so it is brought into 0 to tile - 1. With a tile
        // of 64, a shift of 10 starts at edge - 10, and a shift of -10 gives phase 54 and starts
        // at edge - 54.
        int phase = shift % tile;
        if (phase < 0) phase += tile;
        return edge - phase;
    };
    bool drawn = true;
    for (int top = firstStart(dest.top, offset.y, tileHeight); top < dest.bottom; top += tileHeight) {
        for (int left = firstStart(dest.left, offset.x, tileWidth); left < dest.right; left += tileWidth) {
            // The visible part is scaled back to picture pixels: for a 100-wide picture in a
            // 200-wide tile, 50 to 200 maps to 25 to 100. The products are taken in long long
            // because a large tile times the width can exceed an int.
            const CRect tile(left, top, left + tileWidth, top + tileHeight);
            CRect visible;
            if (!visible.IntersectRect(tile, dest)) continue;
            // The part of the picture that the visible part of the tile shows.
            const CRect source(
                static_cast<int>((visible.left - tile.left) * static_cast<long long>(width_) / tileWidth),
                static_cast<int>((visible.top - tile.top) * static_cast<long long>(height_) / tileHeight),
                static_cast<int>((visible.right - tile.left) * static_cast<long long>(width_) / tileWidth),
                static_cast<int>((visible.bottom - tile.top) * static_cast<long long>(height_) / tileHeight));
            // The division truncates, so 5 visible units of a 100-wide tile from a 10-wide picture
            // map to 0 to 0. Such a strip is skipped without counting as a failure.
            if (source.IsRectEmpty()) continue;
            // The draw call stands left of drawn so that it still runs after an earlier tile has
            // failed.
            drawn = dc->DrawRgba(visible, px.data(), width_, height_, source) != FALSE && drawn;
        }
    }
    return drawn;
}
