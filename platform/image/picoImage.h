// The picture library's image: read from a file or from bytes (PNG, GIF with all its frames,
// JPEG, BMP, and an art-object list file as its combined picture; the format is told by the bytes' signature, never by the name), held as 8-bit
// RGBA frames of one canvas size, drawn stretched into a window through its device context,
// edited (colour reduction, resizing, quarter turns, mirroring, cropping) and written as
// GIF, JPEG or PNG into a file or a CFile. Every decode, encode and edit goes through the
// picture codec module (PictureCodec.h, GraphicsMagick), loaded on the first of them; where it
// cannot be loaded, they all fail as they would on a bad picture. Pictures come from pages and sites the user opens, so
// a read refuses anything over 16,384 pixels on a side or 256 MiB of decoded pixels (all
// frames together) before decoding it, and any error of the decoders is a failed read that
// leaves an empty picture.
#pragma once

#include "platform/windows/CDC.h"
#include "platform/windows/CFile.h"
#include "platform/windows/CString.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace ZynImage {
struct CodecEdit;
}

// Picture file formats (picoUtils::get_fileformat, picoImage::filetype). 0 is no picture
// this library knows; 10 and 11 are the art-object library's files: a list file reads as
// the combined picture it stores, a metafile is only recognised (ArtObject.h draws it).
enum PicoFormat {
    PICO_FORMAT_NONE = 0,
    PICO_FORMAT_GIF = 1,
    PICO_FORMAT_JPEG = 2,
    PICO_FORMAT_PNG = 3,
    PICO_FORMAT_BMP = 4,
    PICO_FORMAT_ARTOBJ_LIST = 10,  // an art-object list file
    PICO_FORMAT_METAFILE = 11,     // a Windows metafile (placeable WMF or EMF)
};

// Properties of a written picture; null or default-constructed means the defaults (the
// library's usual compression, not interlaced). The JPEG and GIF records extend it, so one
// record can be handed to every writer.
struct vImageProp {
    virtual ~vImageProp() = default;
    int compression = -1;  // PNG: 0-9, or -1 for the default
    bool interlace = false;
};

struct vJpegProp : vImageProp {
    int quality = 85;  // 1-100; anything else is 75
    // Chroma subsampling factors (1 or 2 each); 0 leaves the encoder's choice.
    int hSampling = 0;
    int vSampling = 0;

    int quantize_level() const { return quality; }
    void set_quantize_level(int level) { quality = level; }
    void set_subsamps(int horizontal, int vertical) {
        hSampling = horizontal;
        vSampling = vertical;
    }
};

// A GIF (or palette PNG) record. With flag set, the picture is written with at most
// `colors` colours of colour-map kind `colorMapKind` (see picoImage::quantize_colors),
// reduced on the way when it holds more; without it the encoder reduces a true-colour
// picture to its own 256-colour map.
struct vGifProp : vImageProp {
    bool flag = false;
    int colors = 256;
    int colorMapKind = 1;
};

// One still picture handed from one image to another: the first frame of the picture it
// was taken from, with that picture's format. Flattening an animation goes through it.
struct picoPseudoImage {
    int width = 0;
    int height = 0;
    int format = PICO_FORMAT_NONE;
    std::vector<std::uint8_t> rgba;
};

// Told of the progress of long reads and writes (0 at the start, 100 at the end).
class picoMonitor {
public:
    virtual ~picoMonitor() = default;
    virtual void progress(int percent) = 0;
};

class picoImage {
public:
    // The limits of a picture that is read.
    static constexpr int kMaxSide = 16384;
    static constexpr std::uint64_t kMaxBytes = 256ull * 1024 * 1024;

    // Colour-map kinds of quantize_colors.
    enum ColorMapKind {
        MAP_ADAPTIVE = 1,  // the best `colors` colours of the picture itself
        MAP_GREY = 2,      // `colors` levels of grey
        MAP_MONO = 3,      // black and white (the count is always 2)
    };

    picoImage() = default;

    bool read(const wchar_t* path);
    bool read(const char16_t* path);  // the library's own strings
    bool read(const unsigned char* data, int size);
    // A still picture made in memory from width x height RGBA pixels (rows from the top),
    // as the host hands over a pasted picture. False (the picture emptied) for sizes out of
    // the limits or a pixel block of the wrong length.
    bool set_rgba(int width, int height, const std::vector<std::uint8_t>& rgba);
    int width() const { return width_; }
    int height() const { return height_; }
    // The size the picture is shown at on a page (one picture pixel to one screen pixel
    // here: no picture carries a resolution that changes it).
    CSize screen_size() const { return CSize(width_, height_); }
    bool empty() const { return width_ == 0; }
    void clear();

    // The format the picture was read from (PicoFormat); PICO_FORMAT_NONE when empty.
    int filetype() const { return format_; }
    // The number of frames: 1 for a still picture, 0 when empty.
    int num_frames() const { return static_cast<int>(frames_.size()); }
    // More than one frame.
    bool is_animation() const { return frames_.size() > 1; }
    // The distinct colours of all frames (transparent pixels not counted), counted up to
    // 257: 257 means "more than 256".
    int num_colors() const;
    // Image type 1: a true-colour picture, that is one with more than 256 colours, which
    // JPEG suits; 0 for a picture of 256 colours or fewer (a GIF or palette PNG keeps it
    // exactly) and for an empty one.
    int image_type() const;
    // Alpha hint 1: image type 1 and every pixel fully opaque, so that nothing is lost
    // when the picture loses its alpha; 0 otherwise.
    int alpha_hint() const;

    // The colour that stands behind transparent pixels where the output has no
    // transparency (JPEG, and the partly transparent pixels of a GIF). White by default.
    void set_matte_color(std::uint8_t red, std::uint8_t green, std::uint8_t blue);
    COLORREF matte_color() const { return RGB(matteRed_, matteGreen_, matteBlue_); }

    // Progress of reads and writes goes to monitor (not owned; null: none).
    void set_monitor(picoMonitor* monitor) { monitor_ = monitor; }

    // Reduces every frame to at most colors colours (2-256) of a colour-map kind. dither
    // spreads the error (Floyd-Steinberg); reduction, the two weights and the last flag
    // are taken for the callers' signature and leave the choice to the quantiser.
    // Transparency is kept. False for an empty picture or a kind or count out of range.
    bool quantize_colors(int colors, int colorMapKind, int reduction, bool dither, double weight1,
                         double weight2, int flag);

    // Edits of every frame. resize scales to width x height (both 1 to kMaxSide, within
    // the pixel limit; mode: accepted, a smooth filter is always used); rotate turns by 90,
    // 180 or 270 degrees clockwise; mirror_h swaps left and right, mirror_v top and bottom;
    // crop keeps the part of the rectangle inside the picture. False (nothing changed) for
    // an empty picture or a request out of range.
    bool resize(int width, int height, int mode = 0);
    bool rotate(int degrees);
    bool mirror_h();
    bool mirror_v();
    bool crop(int x, int y, int width, int height);

    // Draws the picture into dest (logical units of dc), compositing over what dc holds.
    // Zoom mode 3 stretches the whole picture into dest; any other mode draws it unscaled
    // from the source point src, cut at dest. The flags and the palette are accepted for the
    // callers' signature and change nothing on a true-colour raster. False for an empty
    // picture or no context; an empty dest draws nothing.
    bool draw(CDC* dc, CRect dest, CPoint src, bool flag1, int zoomMode, bool flag2, CPalette* palette);
    // Covers dest with copies of the picture, each scaleX x scaleY times its size, laid
    // edge to edge so that the pattern starts offset pixels before dest's top left (a page
    // background shifted by its scroll position). flag and palette as for draw. False for an
    // empty picture, no context or a scale that is not positive; an empty dest draws nothing.
    bool draw_tiles(CDC* dc, CRect dest, CPoint offset, bool flag, CPalette* palette, float scaleX, float scaleY);

    // The writers answer the bytes written, 0 for an empty picture or when writing fails.
    // Into a CFile: one stream at the file's current position. To a path: the file is
    // written whole or not at all (what was there stays when the write fails).
    // PNG: the first frame, with its alpha; a vGifProp with its flag set gives a palette of
    // at most its colours.
    int write_png(CFile* file, const vImageProp* props);
    int write_png(const CString& path, const vImageProp* props);
    // JPEG: the first frame over the matte colour (a vJpegProp sets quality and sampling).
    int write_jpeg(CFile* file, const vImageProp* props);
    int write_jpeg(const CString& path, const vImageProp* props);
    // GIF: every frame (an animation stays one, looping as it did); pixels less than half
    // opaque are transparent, the others are put over the matte colour.
    int write_gif(CFile* file, const vGifProp* props);
    int write_gif(const CString& path, const vGifProp* props);

    // The first frame as a pseudo image; null for an empty picture.
    std::unique_ptr<picoPseudoImage> extract_pimage() const;
    // Makes this picture the still picture of pseudo (its format kept). alphaMode, at, size
    // and flag are taken for the callers' signature: the whole pseudo image is always
    // taken with its alpha. False (the picture emptied) for a null or unusable pseudo image.
    bool set_pimage(const picoPseudoImage* pseudo, int alphaMode, CPoint at, CSize size, bool flag);

    // The JPEG property this picture is written with by those who keep one per picture
    // (the size reduction of the page checks lowers its quality step by step).
    vJpegProp& image_prop() { return jpegProp_; }

    // The pixels of the first frame, 4 bytes per pixel (R, G, B, A), rows from the top.
    const std::vector<std::uint8_t>& rgba() const;
    // The pixels of frame n (0 to num_frames() - 1) and its delay in hundredths of a second.
    const std::vector<std::uint8_t>& frame_rgba(int n) const;
    int frame_delay(int n) const;

    struct Frame {
        std::vector<std::uint8_t> rgba;
        int delay = 0;
    };

private:
    bool decode(const unsigned char* data, std::size_t size);
    void report(int percent) const;
    std::vector<unsigned char> encode(int format, const vImageProp* props) const;
    int writeTo(CFile* file, const std::vector<unsigned char>& bytes) const;
    int writeTo(const CString& path, const std::vector<unsigned char>& bytes) const;
    void setFrames(std::vector<Frame> frames, int width, int height);
    // Has the picture codec apply edit to every frame; all frames must come out of one size.
    bool editFrames(const ZynImage::CodecEdit& edit);

    int width_ = 0;
    int height_ = 0;
    int format_ = PICO_FORMAT_NONE;
    int loops_ = 0;  // GIF loop count (0: for ever)
    std::vector<Frame> frames_;
    std::uint8_t matteRed_ = 255, matteGreen_ = 255, matteBlue_ = 255;
    picoMonitor* monitor_ = nullptr;
    vJpegProp jpegProp_;
};

class picoUtils {
public:
    // The picture format of a file by its first bytes (PicoFormat); 0 for a file that is
    // missing, unreadable or no picture this library knows.
    static int get_fileformat(const wchar_t* path);
    static int get_fileformat(const char16_t* path);
    // The same for bytes in memory.
    static int get_format(const unsigned char* data, std::size_t size);
};
