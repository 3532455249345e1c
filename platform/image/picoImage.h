// The picture library's image: read from a file or from bytes (PNG, GIF's first frame, JPEG;
// the format is told by the bytes' signature, never by the name), held as 8-bit RGBA, drawn
// stretched into a window through its device context, and written as PNG into a CFile. Every
// decode and encode goes through Magick++. Pictures come from pages and sites the user opens,
// so a read refuses anything over 16,384 pixels on a side or 256 MiB of decoded pixels before
// decoding it, and any error of the decoders is a failed read that leaves an empty picture.
#pragma once

#include "platform/windows/CDC.h"
#include "platform/windows/CFile.h"

#include <cstdint>
#include <vector>

// Properties of a written picture; null or default-constructed means the defaults (a PNG
// at the library's usual compression, not interlaced).
struct vImageProp {
    int compression = -1;  // 0-9, or -1 for the default
    bool interlace = false;
};

class picoImage {
public:
    // The limits of a picture that is read.
    static constexpr int kMaxSide = 16384;
    static constexpr std::uint64_t kMaxBytes = 256ull * 1024 * 1024;

    picoImage() = default;

    bool read(const wchar_t* path);
    bool read(const char16_t* path);  // the library's own strings
    bool read(const unsigned char* data, int size);
    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0; }
    void clear();

    // Draws the picture into dest (logical units of dc), compositing over what dc holds.
    // Zoom mode 3 stretches the whole picture into dest; any other mode draws it unscaled
    // from the source point src, cut at dest. The flags and the palette are accepted for the
    // callers' signature and change nothing on a true-colour raster. False for an empty
    // picture or no context; an empty dest draws nothing.
    bool draw(CDC* dc, CRect dest, CPoint src, bool flag1, int zoomMode, bool flag2, CPalette* palette);

    // Writes the picture as one PNG stream at the file's current position; answers the bytes
    // written, 0 for an empty picture or when writing fails.
    int write_png(CFile* file, const vImageProp* props);

    // The pixels, 4 bytes per pixel (R, G, B, A), rows from the top.
    const std::vector<std::uint8_t>& rgba() const { return rgba_; }

private:
    bool decode(const unsigned char* data, std::size_t size);

    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> rgba_;
};
