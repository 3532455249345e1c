#include "platform/image/picoImage.h"

#include "platform/image/MagickSetup.h"

#include <Magick++.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace {

enum class Format { none, png, gif, jpeg };

Format formatOf(const unsigned char* d, std::size_t n) {
    static const unsigned char png[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (n >= 8 && std::memcmp(d, png, 8) == 0) return Format::png;
    if (n >= 6 && (std::memcmp(d, "GIF87a", 6) == 0 || std::memcmp(d, "GIF89a", 6) == 0)) return Format::gif;
    if (n >= 3 && d[0] == 0xFF && d[1] == 0xD8 && d[2] == 0xFF) return Format::jpeg;
    return Format::none;
}

const char* magickName(Format f) {
    switch (f) {
        case Format::png: return "PNG";
        case Format::gif: return "GIF";
        case Format::jpeg: return "JPEG";
        default: return "";
    }
}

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
    if (path.empty() || path.find('\0') != std::string::npos) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    if (size <= 0 || static_cast<std::uint64_t>(size) > picoImage::kMaxBytes) return false;
    in.seekg(0, std::ios::beg);
    out.resize(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(out.data()), size);
    return static_cast<std::streamoff>(in.gcount()) == size;
}

bool withinLimits(std::uint64_t w, std::uint64_t h) {
    return w > 0 && h > 0 && w <= picoImage::kMaxSide && h <= picoImage::kMaxSide && w * h * 4 <= picoImage::kMaxBytes;
}

}  // namespace

void picoImage::clear() {
    width_ = height_ = 0;
    rgba_.clear();
    rgba_.shrink_to_fit();
}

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
    return readFile(CString(path).toUtf8(), bytes) && decode(bytes.data(), bytes.size());
}

bool picoImage::read(const unsigned char* data, int size) {
    clear();
    if (!data || size <= 0) return false;
    return decode(data, static_cast<std::size_t>(size));
}

bool picoImage::decode(const unsigned char* data, std::size_t size) {
    Format f = formatOf(data, size);
    if (f == Format::none) return false;
    ZynImage::ensureMagick();
    try {
        Magick::Blob blob(data, size);
        // The header first: a declared size over the limits is refused before any pixel
        // memory is taken.
        Magick::Image header;
        header.magick(magickName(f));
        header.subRange(1);
        header.ping(blob);
        if (!withinLimits(header.columns(), header.rows())) return false;

        Magick::Image image;
        image.magick(magickName(f));
        image.subRange(1);  // a GIF's first frame only
        image.read(blob);
        unsigned int w = image.columns(), h = image.rows();
        if (!withinLimits(w, h)) return false;
        // CMYK and grey pictures are turned into RGB before the pixels are taken.
        if (image.colorSpace() != Magick::RGBColorspace) image.colorSpace(Magick::RGBColorspace);
        std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
        image.write(0, 0, w, h, "RGBA", Magick::CharPixel, px.data());
        if (!image.matte())
            for (std::size_t i = 3; i < px.size(); i += 4) px[i] = 255;
        width_ = static_cast<int>(w);
        height_ = static_cast<int>(h);
        rgba_ = std::move(px);
        return true;
    } catch (...) {
        // Magick++ reports decoder errors and warnings (a corrupt stream, a colour index
        // outside the table) by exception: either is a failed read.
        clear();
        return false;
    }
}

bool picoImage::draw(CDC* dc, CRect dest, CPoint src, bool, int zoomMode, bool, CPalette*) {
    if (!dc || !dc->GetSafeHdc() || empty()) return false;
    dest.NormalizeRect();
    if (dest.IsRectEmpty()) return true;
    if (zoomMode == 3) return dc->DrawRgba(dest, rgba_.data(), width_, height_, CRect(0, 0, width_, height_)) != FALSE;
    // Unscaled: the part of the picture from src that fits in dest.
    CRect source(src.x, src.y, src.x + dest.Width(), src.y + dest.Height());
    if (!source.IntersectRect(source, CRect(0, 0, width_, height_))) return true;
    CRect target(dest.left, dest.top, dest.left + source.Width(), dest.top + source.Height());
    return dc->DrawRgba(target, rgba_.data(), width_, height_, source) != FALSE;
}

int picoImage::write_png(CFile* file, const vImageProp* props) {
    if (!file || empty()) return 0;
    ZynImage::ensureMagick();
    std::vector<unsigned char> png;
    try {
        Magick::Image image(static_cast<unsigned int>(width_), static_cast<unsigned int>(height_), "RGBA", Magick::CharPixel, rgba_.data());
        bool opaque = true;
        for (std::size_t i = 3; i < rgba_.size() && opaque; i += 4) opaque = rgba_[i] == 255;
        image.matte(!opaque);
        image.magick("PNG");
        image.depth(8);
        vImageProp defaults;
        const vImageProp& p = props ? *props : defaults;
        if (p.compression >= 0 && p.compression <= 9) image.quality(static_cast<unsigned int>(p.compression * 10 + 5));
        if (p.interlace) image.interlaceType(Magick::LineInterlace);
        Magick::Blob blob;
        image.write(&blob);
        const auto* b = static_cast<const unsigned char*>(blob.data());
        if (!b || blob.length() == 0 || blob.length() > 0x7FFFFFFF) return 0;
        png.assign(b, b + blob.length());
    } catch (...) {
        return 0;
    }
    try {
        file->Write(png.data(), static_cast<UINT>(png.size()));
    } catch (const CException&) {
        return 0;
    }
    return static_cast<int>(png.size());
}
