// The picture codec module: every decode, encode and edit of the picture library, done by
// GraphicsMagick. It is a shared module of its own, loaded by the library on the first
// picture operation (PictureCodecLoader.cpp), and the only code that sees Magick++. Nothing
// thrown leaves it: Magick++ reports every failure, warnings too, by exception, and each is a
// failed call here.
#include "platform/image/PictureCodec.h"

#include <Magick++.h>

#include <algorithm>
#include <cstdio>
#include <list>
#include <mutex>
#include <string>

namespace {

using ZynImage::CodecEdit;
using ZynImage::CodecFormat;
using ZynImage::CodecFrame;
using ZynImage::CodecLimits;
using ZynImage::CodecPicture;
using ZynImage::CodecWriteOptions;

// Until then both limits are 0 and withinLimits refuses every size.
CodecLimits gLimits;  // set once, before the codec is handed out

// Tests each side first, then the RGBA bytes of all frames together: 10 frames of 1000 x 500 count
// as 1000 * 500 * 4 * 10 = 20,000,000 bytes. A zero side is refused.
bool withinLimits(std::uint64_t w, std::uint64_t h, std::uint64_t frames = 1) {
    const auto side = static_cast<std::uint64_t>(gLimits.maxSide);
    return w > 0 && h > 0 && w <= side && h <= side && w * h * 4 * frames <= gLimits.maxBytes;
}

const char* magickName(CodecFormat format) {
    switch (format) {
        case CodecFormat::Png: return "PNG";
        case CodecFormat::Gif: return "GIF";
        case CodecFormat::Jpeg: return "JPEG";
        case CodecFormat::Bmp: return "BMP";
    }
    // Reached only by a number outside the enum; decodeList refuses the null.
    return nullptr;
}

// The C interface of GraphicsMagick reads a whole frame list; these hold its objects.
struct InfoHolder {
    // Cloning null gives an information block with the library's defaults, owned by this holder.
    MagickLib::ImageInfo* info = MagickLib::CloneImageInfo(nullptr);
    ~InfoHolder() { MagickLib::DestroyImageInfo(info); }
};
struct ExceptionHolder {
    MagickLib::ExceptionInfo ex;
    // Sets the severity to UndefinedException, which failed() compares with, so it has to run
    // before any library call is given ex.
    ExceptionHolder() { MagickLib::GetExceptionInfo(&ex); }
    ~ExceptionHolder() { MagickLib::DestroyExceptionInfo(&ex); }
    // Decoders report a corrupt stream or a colour index outside the table as a warning
    // or an error: either is a failed read.
    bool failed() const { return ex.severity != MagickLib::UndefinedException; }
};
// Owns a whole linked frame list, not just its first image. A copy of a holder would destroy the
// same list twice, so pass these by reference.
struct ListHolder {
    MagickLib::Image* list = nullptr;
    ~ListHolder() { reset(nullptr); }
    // Frees the list held so far before taking the new one. Never pass the list already held: it
    // would be destroyed and then kept.
    void reset(MagickLib::Image* l) {
        if (list) MagickLib::DestroyImageList(list);
        list = l;
    }
};

// The decoder named by the signature, whatever the image information would guess.
void forceDecoder(MagickLib::ImageInfo* info, const char* name) {
    // The format is given twice, as the magick name and as a file name prefix: for PNG the fields
    // become "PNG" and "PNG:". snprintf cuts at the field's size and terminates the string.
    std::snprintf(info->magick, sizeof(info->magick), "%s", name);
    std::snprintf(info->filename, sizeof(info->filename), "%s:", name);
    info->affirm = 1;
}

// A frame must hold exactly the bytes its canvas needs, 200 for 10 x 5. The Magick constructor
// gets only a pointer and reads that many, so encode and edit check this before they call
// imageOfRgba.
bool sizedFor(const CodecPicture& picture, const CodecFrame& frame) {
    return picture.width > 0 && picture.height > 0 &&
           frame.rgba.size() == static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 4;
}

// A Magick image of width x height RGBA pixels; alpha false drops the alpha channel.
Magick::Image imageOfRgba(const std::vector<std::uint8_t>& rgba, int width, int height, bool alpha) {
    Magick::Image image(static_cast<unsigned int>(width), static_cast<unsigned int>(height), "RGBA", Magick::CharPixel,
                        rgba.data());
    image.matte(alpha);
    image.depth(8);
    return image;
}

// The pixels of image as RGBA (alpha 255 where the image has no alpha channel).
std::vector<std::uint8_t> rgbaOfImage(Magick::Image& image) {
    unsigned int w = image.columns(), h = image.rows();
    // Converted before the pixels are taken, so that the four bytes are red, green, blue and alpha
    // whatever colour space an edit left behind.
    if (image.colorSpace() != Magick::RGBColorspace) image.colorSpace(Magick::RGBColorspace);
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
    image.write(0, 0, w, h, "RGBA", Magick::CharPixel, px.data());
    if (!image.matte())
        for (std::size_t i = 3; i < px.size(); i += 4) px[i] = 255;
    return px;
}

// Changes the image in place and reports failure only by throwing, which edit() turns into false.
void applyEdit(Magick::Image& image, const CodecEdit& edit) {
    switch (edit.kind) {
        case CodecEdit::Quantize:
            // quantize() works from the settings stored on the image, so all three have to be set
            // before it runs.
            image.quantizeColors(static_cast<unsigned int>(edit.colors));
            image.quantizeColorSpace(edit.grey ? Magick::GRAYColorspace : Magick::RGBColorspace);
            image.quantizeDither(edit.dither);
            image.quantize();
            break;
        case CodecEdit::Resize: {
            Magick::Geometry size(static_cast<unsigned int>(edit.width), static_cast<unsigned int>(edit.height));
            size.aspect(true);  // exactly this size, whatever the proportions
            image.resize(size);
            break;
        }
        case CodecEdit::Rotate: image.rotate(edit.degrees); break;
        // In Magick terms flop swaps left and right, and flip swaps top and bottom.
        case CodecEdit::MirrorH: image.flop(); break;
        case CodecEdit::MirrorV: image.flip(); break;
        case CodecEdit::Crop:
            // Geometry takes width and height first, then the offset: 40 x 30 at x 10, y 5 keeps
            // columns 10 to 49 and rows 5 to 34.
            image.crop(Magick::Geometry(static_cast<unsigned int>(edit.width), static_cast<unsigned int>(edit.height),
                                        edit.x, edit.y));
            break;
    }
}

// Keeps no state of its own; calls work on local images and read only gLimits. Each override is
// noexcept, so an exception getting past its catch-all would end the process: new code that can
// throw belongs inside the try.
class MagickCodec final : public ZynImage::PictureCodec {
public:
    // decodeList fills out in its last step, so a failed read leaves out as it was.
    bool decode(const unsigned char* data, std::size_t size, CodecFormat format, CodecPicture& out) noexcept override {
        try {
            return decodeList(data, size, format, out);
        } catch (...) {
            return false;
        }
    }

    bool encode(const CodecPicture& picture, const CodecWriteOptions& options,
                std::vector<unsigned char>& out) noexcept override {
        // Cleared first, so that every refusal below leaves out empty.
        out.clear();
        try {
            if (picture.frames.empty()) return false;
            std::list<Magick::Image> images;
            // Only a GIF of several frames is written whole; for anything else the loop stops
            // after the first frame.
            const bool animated = options.format == CodecFormat::Gif && picture.frames.size() > 1;
            for (const CodecFrame& f : picture.frames) {
                if (!sizedFor(picture, f)) return false;
                // The alpha channel is kept only where a pixel needs it, so an opaque picture is
                // written without one. This is decided frame by frame.
                const bool alpha = options.format != CodecFormat::Jpeg && !ZynImage::isOpaqueRgba(f.rgba);
                Magick::Image image = imageOfRgba(f.rgba, picture.width, picture.height, alpha);
                switch (options.format) {
                    case CodecFormat::Png:
                        image.magick("PNG");
                        // For PNG the quality's tens digit is the zlib level and its units digit
                        // the filter type, here 5: level 9 gives 95 and level 0 gives 5. Outside 0
                        // to 9 nothing is set and the encoder's default stays.
                        if (options.pngCompression >= 0 && options.pngCompression <= 9)
                            image.quality(static_cast<unsigned int>(options.pngCompression * 10 + 5));
                        break;
                    case CodecFormat::Jpeg: {
                        image.magick("JPEG");
                        image.quality(static_cast<unsigned int>(std::clamp(options.jpegQuality, 1, 100)));
                        // Both factors must be positive; 2 and 1 become "2x1". With either at 0
                        // the encoder chooses.
                        if (options.jpegHSampling > 0 && options.jpegVSampling > 0) {
                            std::string factors =
                                std::to_string(options.jpegHSampling) + "x" + std::to_string(options.jpegVSampling);
                            image.defineValue("jpeg", "sampling-factor", factors);
                        }
                        break;
                    }
                    case CodecFormat::Gif:
                        image.magick("GIF");
                        image.animationDelay(static_cast<unsigned int>(f.delay));
                        image.animationIterations(static_cast<unsigned int>(picture.loops));
                        // Every frame is a whole canvas: nothing of the one before shows through.
                        if (animated) image.gifDisposeMethod(2);
                        break;
                    case CodecFormat::Bmp: return false;  // read only
                }
                if (options.interlace) image.interlaceType(Magick::LineInterlace);
                images.push_back(std::move(image));
                if (!animated) break;
            }
            Magick::Blob blob;
            if (images.size() > 1)
                Magick::writeImages(images.begin(), images.end(), &blob, true);
            else
                images.front().write(&blob);
            const auto* b = static_cast<const unsigned char*>(blob.data());
            // A result that is empty or longer than 2,147,483,647 bytes counts as a failure.
            if (!b || blob.length() == 0 || blob.length() > 0x7FFFFFFF) return false;
            out.assign(b, b + blob.length());
            return true;
        } catch (...) {
            // The exception may have come while out was being filled, so it is emptied again.
            out.clear();
            return false;
        }
    }

    // Each frame goes from RGBA to a Magick image, through applyEdit and back. The result is built
    // aside and moved into out at the end, so a failure leaves out unchanged and in and out may be
    // the same picture.
    bool edit(const CodecPicture& in, const CodecEdit& edit, CodecPicture& out) noexcept override {
        try {
            CodecPicture result;
            result.loops = in.loops;
            for (const CodecFrame& f : in.frames) {
                if (!sizedFor(in, f)) return false;
                Magick::Image image = imageOfRgba(f.rgba, in.width, in.height, !ZynImage::isOpaqueRgba(f.rgba));
                applyEdit(image, edit);
                // The edit's offsets (a crop keeps its place on the old canvas) are dropped.
                image.page(Magick::Geometry(0, 0, 0, 0));
                const int fw = static_cast<int>(image.columns()), fh = static_cast<int>(image.rows());
                // The first frame sets the result's size and later frames must match it: a quarter
                // turn of 40 x 30 frames has to give 30 x 40 each time.
                if (fw <= 0 || fh <= 0 || (!result.frames.empty() && (fw != result.width || fh != result.height)))
                    return false;
                result.width = fw;
                result.height = fh;
                CodecFrame frame;
                frame.rgba = rgbaOfImage(image);
                frame.delay = f.delay;
                result.frames.push_back(std::move(frame));
            }
            // A picture without frames never enters the loop and is refused here.
            if (result.frames.empty()) return false;
            out = std::move(result);
            return true;
        } catch (...) {
            return false;
        }
    }

    bool renderMetafile(const unsigned char* data, std::size_t size, int width, int height,
                        std::vector<std::uint8_t>& rgba) noexcept override {
        try {
            // A negative side becomes 0, which withinLimits refuses.
            if (!data || size == 0 || !withinLimits(static_cast<std::uint64_t>(std::max(width, 0)),
                                                    static_cast<std::uint64_t>(std::max(height, 0))))
                return false;
            Magick::Blob blob(data, size);
            Magick::Image image;
            // Warnings are not thrown for this image, unlike in the other calls, so a metafile
            // that only causes a warning is still drawn. Errors still throw.
            image.quiet(true);
            image.magick("WMF");
            // Set before the read, because the metafile is turned into pixels while it is being
            // read and the density decides how many.
            image.density(Magick::Geometry(96, 96));
            image.read(blob);
            if (image.columns() == 0 || image.rows() == 0) return false;
            // Scaled only when the drawn size differs. aspect(true) makes the size exact, so the
            // caller always gets width x height pixels.
            if (static_cast<int>(image.columns()) != width || static_cast<int>(image.rows()) != height) {
                Magick::Geometry exact(static_cast<unsigned int>(width), static_cast<unsigned int>(height));
                exact.aspect(true);
                image.resize(exact);
            }
            rgba = rgbaOfImage(image);
            return true;
        } catch (...) {
            return false;
        }
    }

private:
    // Works in two passes over the same bytes: the headers are read and measured, then the pixels
    // are decoded, animations are laid out on the whole canvas, and every frame is copied out as
    // RGBA. The holders free the library's lists on every early return.
    static bool decodeList(const unsigned char* data, std::size_t size, CodecFormat format, CodecPicture& out) {
        const char* name = magickName(format);
        if (!data || size == 0 || !name) return false;
        InfoHolder info;
        forceDecoder(info.info, name);
        {
            // The headers of every frame first: a declared size over the limits is refused
            // before any pixel memory is taken.
            ExceptionHolder ex;
            ListHolder pinged;
            pinged.reset(MagickLib::PingBlob(info.info, data, size, &ex.ex));
            if (ex.failed() || !pinged.list) return false;
            std::uint64_t frames = MagickLib::GetImageListLength(pinged.list);
            std::uint64_t canvasW = 0, canvasH = 0;
            for (const MagickLib::Image* f = pinged.list; f; f = f->next) {
                if (!withinLimits(f->columns, f->rows)) return false;
                // Coalescing grows each frame to the whole canvas, so the limit is tested on the
                // largest frame or page size. Twenty 50 x 50 frames on a 500 x 400 page count as
                // 500 * 400 * 4 * 20 = 16,000,000 bytes, not 200,000.
                canvasW = std::max<std::uint64_t>({canvasW, f->columns, f->page.width});
                canvasH = std::max<std::uint64_t>({canvasH, f->rows, f->page.height});
            }
            if (!withinLimits(canvasW, canvasH, frames)) return false;
        }
        // A fresh exception record for the real decode; the header list was freed when the block
        // above ended.
        ExceptionHolder ex;
        ListHolder list;
        list.reset(MagickLib::BlobToImage(info.info, data, size, &ex.ex));
        if (ex.failed() || !list.list) return false;
        // A single frame is left as decoded, at its own size.
        if (list.list->next) {
            // The frames of an animation as the viewer sees them: each on the whole canvas.
            MagickLib::Image* whole = MagickLib::CoalesceImages(list.list, &ex.ex);
            if (ex.failed() || !whole) {
                // No holder owns this list yet, and it can exist even though a warning was raised,
                // so it is freed by hand.
                if (whole) MagickLib::DestroyImageList(whole);
                return false;
            }
            // Frees the frames as decoded and keeps the coalesced ones.
            list.reset(whole);
        }
        CodecPicture picture;
        unsigned long w = list.list->columns, h = list.list->rows;
        // Checked again on the decoded size, which need not be what the headers declared.
        if (!withinLimits(w, h, MagickLib::GetImageListLength(list.list))) return false;
        for (MagickLib::Image* f = list.list; f; f = f->next) {
            // All frames share the one width and height of CodecPicture, so a frame of another
            // size fails the read.
            if (f->columns != w || f->rows != h) return false;
            // CMYK and grey pictures are turned into RGB before the pixels are taken.
            if (f->colorspace != MagickLib::RGBColorspace && !MagickLib::TransformColorspace(f, MagickLib::RGBColorspace))
                return false;
            CodecFrame frame;
            // DispatchImage writes w x h pixels of four bytes straight into this buffer, so it
            // must have its full size first.
            frame.rgba.resize(static_cast<std::size_t>(w) * h * 4);
            if (!MagickLib::DispatchImage(f, 0, 0, w, h, "RGBA", MagickLib::CharPixel, frame.rgba.data(), &ex.ex) ||
                ex.failed())
                return false;
            // Without an alpha channel in the frame, the alpha bytes are set to opaque here
            // whatever was exported.
            if (!f->matte)
                for (std::size_t i = 3; i < frame.rgba.size(); i += 4) frame.rgba[i] = 255;
            frame.delay = static_cast<int>(f->delay);
            picture.frames.push_back(std::move(frame));
        }
        picture.width = static_cast<int>(w);
        picture.height = static_cast<int>(h);
        // The loop count is taken from the first frame and stands for the whole picture.
        picture.loops = static_cast<int>(list.list->iterations);
        out = std::move(picture);
        return true;
    }
};

}  // namespace

// extern "C" keeps the name unmangled and the visibility attribute exports it, so that the loader
// can find it by kPictureCodecFactoryName.
extern "C" __attribute__((visibility("default"))) ZynImage::PictureCodec* zyn_image_picture_codec(
    int wanted, int* offered, const CodecLimits* limits) {
    // Filled before any refusal, so the caller can report the number even when it gets null.
    if (offered) *offered = ZynImage::kPictureCodecInterface;
    if (wanted != ZynImage::kPictureCodecInterface || !limits || limits->maxSide <= 0 || limits->maxBytes == 0)
        return nullptr;
    static MagickCodec codec;
    static std::once_flag once;
    // Runs once per process: the limits of the first accepted call stay in force, and those of
    // later calls are checked but not applied.
    std::call_once(once, [limits] {
        gLimits = *limits;
        Magick::InitializeMagick(nullptr);
        // The library's one pixel limit, also inside the decoders: a stream that declares a
        // small picture and then grows cannot take more than this either.
        SetMagickResourceLimit(MagickLib::WidthResource, gLimits.maxSide);
        SetMagickResourceLimit(MagickLib::HeightResource, gLimits.maxSide);
        // Counted in pixels, not bytes, at four bytes each: a limit of 400,000,000 bytes allows
        // 100,000,000 pixels.
        SetMagickResourceLimit(MagickLib::PixelsResource, static_cast<MagickLib::magick_int64_t>(gLimits.maxBytes / 4));
    });
    // The codec is a static object, so the caller must never delete it.
    return &codec;
}
