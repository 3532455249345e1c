// The boundary between the picture library and the module that decodes, encodes and edits
// pictures with GraphicsMagick (magick/MagickCodec.cpp, built as its own shared module and
// loaded by PictureCodecLoader on the first picture operation). A program that never touches
// a picture then never maps GraphicsMagick and the many libraries it links. The boundary is
// crossed once per whole operation (a read, a write, one edit of every frame), with frames of
// plain 8-bit RGBA, and nothing thrown crosses it: every call answers true or false.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ZynImage {

// The interface's number, made by the build from this file's text (cmake/ZynModule.cmake)
// and given to the loader and to the module alike: any change here changes it, so a module
// built against another version of this file is refused after loading. Only the loader's
// and the module's sources are given it; either fails to compile without it.
#ifdef ZYN_PICTURE_CODEC_INTERFACE
inline constexpr int kPictureCodecInterface = ZYN_PICTURE_CODEC_INTERFACE;
#endif

// The one symbol the module exports, and its signature: the codec when `wanted` is the
// interface number the module was built for (null otherwise, and nothing started); `offered`
// receives the module's own number either way. The limits are the library's, applied to
// every decode from then on.
struct CodecLimits {
    int maxSide = 0;             // pixels on either side
    std::uint64_t maxBytes = 0;  // decoded RGBA bytes, all frames together
};
class PictureCodec;
using PictureCodecFactory = PictureCodec* (*)(int wanted, int* offered, const CodecLimits* limits);
inline constexpr const char* kPictureCodecFactoryName = "zyn_image_picture_codec";

// The formats a codec reads and writes (the same numbers as PicoFormat).
enum class CodecFormat : int { Gif = 1, Jpeg = 2, Png = 3, Bmp = 4 };

struct CodecFrame {
    std::vector<std::uint8_t> rgba;  // width x height x 4 bytes, rows from the top
    int delay = 0;                   // hundredths of a second
};

// Frames of one canvas size.
struct CodecPicture {
    int width = 0;
    int height = 0;
    int loops = 0;  // GIF loop count (0: for ever)
    std::vector<CodecFrame> frames;
};

// How a picture is written. Frames with an alpha below 255 keep their alpha in PNG and GIF;
// JPEG drops it (the caller has put them over its matte colour already).
struct CodecWriteOptions {
    CodecFormat format = CodecFormat::Png;
    int pngCompression = -1;  // 0-9, or -1 for the encoder's default
    int jpegQuality = 85;     // 1-100
    int jpegHSampling = 0;    // chroma subsampling factors; 0 leaves the encoder's choice
    int jpegVSampling = 0;
    bool interlace = false;
};

// One edit of every frame of a picture.
struct CodecEdit {
    enum Kind { Quantize, Resize, Rotate, MirrorH, MirrorV, Crop };
    Kind kind = MirrorH;
    int colors = 256;   // Quantize: 2-256
    bool grey = false;  // Quantize: levels of grey, not the picture's own colours
    bool dither = false;
    int width = 0;  // Resize: the new size (exactly, whatever the proportions); Crop: the part kept
    int height = 0;
    int x = 0;  // Crop: the part's top left, inside the picture
    int y = 0;
    int degrees = 0;  // Rotate: 90, 180 or 270 clockwise
};

class PictureCodec {
public:
    // Reads every frame of data (told to be of format, whatever it would guess), each on the
    // whole canvas and in RGB; false for a stream that is corrupt, truncated, of a declared
    // size over the limits (refused before any pixel memory is taken) or unreadable.
    virtual bool decode(const unsigned char* data, std::size_t size, CodecFormat format,
                        CodecPicture& out) noexcept = 0;
    // Writes every frame (GIF: an animation; PNG and JPEG take one) into out.
    virtual bool encode(const CodecPicture& picture, const CodecWriteOptions& options,
                        std::vector<unsigned char>& out) noexcept = 0;
    // The edit applied to every frame of in; every frame must come out of one size.
    virtual bool edit(const CodecPicture& in, const CodecEdit& edit, CodecPicture& out) noexcept = 0;
    // A placeable Windows metafile drawn at 96 pixels per inch and scaled to width x height.
    virtual bool renderMetafile(const unsigned char* data, std::size_t size, int width, int height,
                                std::vector<std::uint8_t>& rgba) noexcept = 0;

protected:
    // The module owns its codec for the life of the process.
    ~PictureCodec() = default;
};

// Every alpha byte of an RGBA block is 255.
inline bool isOpaqueRgba(const std::vector<std::uint8_t>& rgba) {
    for (std::size_t i = 3; i < rgba.size(); i += 4)
        if (rgba[i] != 255) return false;
    return true;
}

}  // namespace ZynImage
