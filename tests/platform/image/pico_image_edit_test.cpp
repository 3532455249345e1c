// picoImage beyond reading: BMP and animations, the picture's type and alpha hint, colour
// reduction, the GIF and JPEG writers (matte colour, palettes), writing to a path, the
// edits, copies and the progress monitor; picoUtils::get_fileformat.
#include "platform/image/picoImage.h"

#include "platform/windows/MemFile.h"

#include <Magick++.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The sample pictures are made with GraphicsMagick here, beside the library's own module.
void initMagick() {
    // The library must be initialised before its first use, and any test may be the first to run.
    // The once flag lets every encoder here ask for it without doing it twice.
    static std::once_flag once;
    std::call_once(once, [] { Magick::InitializeMagick(nullptr); });
}

using Pixels = std::vector<unsigned char>;

// 3 x 2, RGBA: red green blue / yellow cyan white.
const Pixels kSmall = {
    255, 0, 0, 255,   0, 255, 0, 255,   0, 0, 255, 255,
    255, 255, 0, 255, 0, 255, 255, 255, 255, 255, 255, 255,
};

// A gradient of w x h with more than 256 colours for any w, h >= 32.
Pixels gradient(int w, int h) {
    // The cast comes first so that the product is worked out in size_t and not in int.
    Pixels px(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
            // Red runs from 0 to 255 across the width and green does so down the height; w and h
            // must be above 1, or the division is by zero. With w = 40, x = 1 gives 255 / 39 = 6
            // and x = 39 gives 255.
            p[0] = static_cast<unsigned char>(x * 255 / (w - 1));
            p[1] = static_cast<unsigned char>(y * 255 / (h - 1));
            // Blue follows the diagonal and stays below 127: at 40 x 30 the last pixel has (39 +
            // 29) * 127 / 70 = 123.
            p[2] = static_cast<unsigned char>((x + y) * 127 / (w + h));
            p[3] = 255;
        }
    return px;
}

// Gives the file bytes of one picture in the named format. Without alpha the matte channel is
// switched off, so the alpha bytes of rgba do not reach the file. A paletteColours other than 0
// reduces the picture first and stores it with a colour table.
Pixels encode(const char* format, const Pixels& rgba, int w, int h, bool alpha = false, int paletteColours = 0) {
    initMagick();
    Magick::Image image(static_cast<unsigned>(w), static_cast<unsigned>(h), "RGBA", Magick::CharPixel, rgba.data());
    image.matte(alpha);
    if (paletteColours) {
        // This only sets the wanted number of colours; the reduction happens in quantize, so the
        // order matters.
        image.quantizeColors(static_cast<unsigned>(paletteColours));
        image.quantize();
        image.type(Magick::PaletteType);
    }
    image.magick(format);
    Magick::Blob blob;
    image.write(&blob);
    // The blob owns its bytes and frees them on return, hence the copy into a vector.
    const auto* p = static_cast<const unsigned char*>(blob.data());
    return Pixels(p, p + blob.length());
}

// An animation of two 3 x 2 frames, kSmall and then an all-blue one, so a test can tell the frames
// apart by their pixels.
Pixels twoFrameGif() {
    initMagick();
    Pixels blue = kSmall;
    for (std::size_t i = 0; i < blue.size(); i += 4) { blue[i] = 0; blue[i + 1] = 0; blue[i + 2] = 255; }
    std::vector<Magick::Image> frames;
    frames.emplace_back(3u, 2u, "RGBA", Magick::CharPixel, kSmall.data());
    frames.emplace_back(3u, 2u, "RGBA", Magick::CharPixel, blue.data());
    // GIF delays count hundredths of a second, so 20 shows each frame for a fifth of a second.
    for (auto& f : frames) { f.matte(false); f.magick("GIF"); f.animationDelay(20); }
    Magick::Blob blob;
    Magick::writeImages(frames.begin(), frames.end(), &blob, true);
    const auto* p = static_cast<const unsigned char*>(blob.data());
    return Pixels(p, p + blob.length());
}

// A fatal ASSERT cannot be used in a function that returns a value. After a failed read the test
// is marked as failed but goes on with whatever img holds.
picoImage imageOf(const Pixels& bytes) {
    picoImage img;
    EXPECT_TRUE(img.read(bytes.data(), static_cast<int>(bytes.size())));
    return img;
}

// Collects the colours of all frames in one set, each packed as 0xRRGGBB: yellow (255, 255, 0)
// becomes 0xFFFF00. Pixels with alpha 0 are left out, so a GIF's transparent entry does not count
// against a colour limit.
std::set<std::uint32_t> opaqueColours(const picoImage& img) {
    std::set<std::uint32_t> s;
    for (int f = 0; f < img.num_frames(); ++f) {
        const auto& px = img.frame_rgba(f);
        for (std::size_t i = 0; i < px.size(); i += 4)
            if (px[i + 3]) s.insert(std::uint32_t(px[i]) << 16 | std::uint32_t(px[i + 1]) << 8 | px[i + 2]);
    }
    return s;
}

// The process id in the name keeps test processes that run side by side apart. Within one process
// the path is the same each time, so two of these must not be alive at once: the first to end
// would remove the folder of the other.
struct TempDir {
    fs::path path;
    TempDir() {
        path = fs::temp_directory_path() / ("zyn-pico-edit-" + std::to_string(::getpid()));
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
    CString file(const char* name) const { return CString::fromUtf8((path / name).string()); }
};

// Pixels lie row by row, 4 bytes each: (20, 20) in a picture 40 wide starts at (20 * 40 + 20) * 4
// = 3280. Nothing checks the range, and the pointer should not be kept once the picture changes.
const unsigned char* pixelAt(const picoImage& img, int x, int y) {
    return &img.rgba()[(static_cast<std::size_t>(y) * img.width() + x) * 4];
}

}  // namespace

TEST(picoUtils, FileFormatComesFromTheFirstBytes) {
    TempDir dir;
    Pixels wmf = {0xD7, 0xCD, 0xC6, 0x9A, 0, 0, 0, 0};
    Pixels emf(64, 0);
    emf[0] = 1;
    emf[40] = ' '; emf[41] = 'E'; emf[42] = 'M'; emf[43] = 'F';
    Pixels text = {'B', 'M', 'x', 'y'};  // "BM" alone is no bitmap
    // The PNG under a .gif name shows that the ending has no say in the answer.
    struct Case {
        const char* name;
        Pixels bytes;
        int format;
    } cases[] = {
        {"a.png", encode("PNG", kSmall, 3, 2), PICO_FORMAT_PNG},
        {"a.gif", encode("GIF", kSmall, 3, 2), PICO_FORMAT_GIF},
        {"a.jpg", encode("JPEG", kSmall, 3, 2), PICO_FORMAT_JPEG},
        {"a.bmp", encode("BMP", kSmall, 3, 2), PICO_FORMAT_BMP},
        {"png-named.gif", encode("PNG", kSmall, 3, 2), PICO_FORMAT_PNG},
        {"a.wmf", wmf, PICO_FORMAT_METAFILE},
        {"a.emf", emf, PICO_FORMAT_METAFILE},
        {"text.bmp", text, PICO_FORMAT_NONE},
        {"empty.png", {}, PICO_FORMAT_NONE},
    };
    for (const auto& c : cases) {
        CString path = dir.file(c.name);
        // The stream is a temporary that closes at the end of this statement, so the bytes are on
        // disk before the format is asked for.
        std::ofstream(path.toUtf8(), std::ios::binary)
            .write(reinterpret_cast<const char*>(c.bytes.data()), static_cast<std::streamsize>(c.bytes.size()));
        EXPECT_EQ(picoUtils::get_fileformat(path.GetString()), c.format) << c.name;
    }
    EXPECT_EQ(picoUtils::get_fileformat(u"/no/such/file.png"), PICO_FORMAT_NONE);
    EXPECT_EQ(picoUtils::get_fileformat(static_cast<const char16_t*>(nullptr)), PICO_FORMAT_NONE);
    EXPECT_EQ(picoUtils::get_fileformat((dir.path / "a.png").wstring().c_str()), PICO_FORMAT_PNG);
}

TEST(picoImage, TypeAndAlphaHintChooseWhatJpegSuits) {
    Pixels rich = gradient(40, 30);
    Pixels richHole = rich;
    // One pixel of 1200 becomes fully transparent. That is enough to turn the alpha hint from 1 to
    // 0, while the type stays 1 because the colours are still many.
    richHole[3] = 0;
    struct Case {
        const char* name;
        Pixels bytes;
        int format, type, alpha;
    } cases[] = {
        {"true-colour bmp", encode("BMP", rich, 40, 30), PICO_FORMAT_BMP, 1, 1},
        {"16-colour bmp", encode("BMP", rich, 40, 30, false, 16), PICO_FORMAT_BMP, 0, 0},
        {"true-colour png", encode("PNG", rich, 40, 30), PICO_FORMAT_PNG, 1, 1},
        {"true-colour png with a hole", encode("PNG", richHole, 40, 30, true), PICO_FORMAT_PNG, 1, 0},
        {"six-colour png", encode("PNG", kSmall, 3, 2), PICO_FORMAT_PNG, 0, 0},
    };
    for (const auto& c : cases) {
        picoImage img = imageOf(c.bytes);
        EXPECT_EQ(img.filetype(), c.format) << c.name;
        EXPECT_EQ(img.image_type(), c.type) << c.name;
        EXPECT_EQ(img.alpha_hint(), c.alpha) << c.name;
        EXPECT_FALSE(img.is_animation()) << c.name;
    }
    picoImage bmp16 = imageOf(encode("BMP", rich, 40, 30, false, 16));
    // The reduction may end with fewer colours than asked for, so 16 is only an upper bound.
    EXPECT_LE(bmp16.num_colors(), 16);
    picoImage none;
    EXPECT_EQ(none.image_type(), 0);
    EXPECT_EQ(none.alpha_hint(), 0);
    EXPECT_EQ(none.num_frames(), 0);
}

TEST(picoImage, AnimationsKeepEveryFrameThroughGif) {
    TempDir dir;
    picoImage img = imageOf(twoFrameGif());
    ASSERT_TRUE(img.is_animation());
    ASSERT_EQ(img.num_frames(), 2);
    EXPECT_EQ(img.frame_rgba(0), kSmall);
    // The first pixel of kSmall is red with blue 0, so 255 here shows that this is really the
    // second frame.
    EXPECT_EQ(img.frame_rgba(1)[2], 255);
    EXPECT_EQ(img.frame_delay(1), 20);
    CString path = dir.file("anim.gif");
    ASSERT_GT(img.write_gif(path, nullptr), 0);
    picoImage back;
    ASSERT_TRUE(back.read(path.GetString()));
    ASSERT_EQ(back.num_frames(), 2);
    EXPECT_EQ(back.frame_rgba(1), img.frame_rgba(1));
    EXPECT_EQ(back.frame_delay(0), 20);
    // Every edit changes every frame.
    ASSERT_TRUE(back.rotate(90));
    EXPECT_EQ(back.width(), 2);
    // The quarter turn makes 3 x 2 into 2 x 3, still 24 bytes; the second frame is measured to
    // show that the edit did not stop at the first.
    EXPECT_EQ(back.frame_rgba(1).size(), 2u * 3 * 4);
    // PNG takes the first frame.
    CString png = dir.file("first.png");
    ASSERT_GT(img.write_png(png, nullptr), 0);
    picoImage first;
    ASSERT_TRUE(first.read(png.GetString()));
    EXPECT_EQ(first.num_frames(), 1);
    EXPECT_EQ(first.rgba(), kSmall);
}

TEST(picoImage, PseudoImageFlattensAnAnimationToItsFirstFrame) {
    picoImage img = imageOf(twoFrameGif());
    std::unique_ptr<picoPseudoImage> pseudo = img.extract_pimage();
    ASSERT_NE(pseudo, nullptr);
    picoImage flat;
    ASSERT_TRUE(flat.set_pimage(pseudo.get(), 0, CPoint(0, 0), CSize(0, 0), true));
    EXPECT_EQ(flat.num_frames(), 1);
    EXPECT_EQ(flat.filetype(), PICO_FORMAT_GIF);
    EXPECT_EQ(flat.rgba(), kSmall);
    EXPECT_EQ(picoImage().extract_pimage(), nullptr);
    // A null source is refused and also clears the picture that flat held until now, as the next
    // check shows.
    EXPECT_FALSE(flat.set_pimage(nullptr, 0, CPoint(0, 0), CSize(0, 0), true));
    EXPECT_TRUE(flat.empty());
}

TEST(picoImage, QuantizeByColourMapKind) {
    Pixels rich = gradient(64, 48);
    struct Case {
        const char* name;
        int colors, kind;
        bool dither;
        // The most colours the result may hold. It can be lower than colors: black and white is
        // asked for with 256 and must still end with 2.
        std::size_t most;
    } cases[] = {
        {"adaptive 256", 256, picoImage::MAP_ADAPTIVE, false, 256},
        {"adaptive 16 dithered", 16, picoImage::MAP_ADAPTIVE, true, 16},
        {"grey 8", 8, picoImage::MAP_GREY, false, 8},
        {"black and white", 256, picoImage::MAP_MONO, false, 2},
        {"black and white dithered", 2, picoImage::MAP_MONO, true, 2},
    };
    for (const auto& c : cases) {
        picoImage img = imageOf(encode("PNG", rich, 64, 48));
        ASSERT_TRUE(img.quantize_colors(c.colors, c.kind, 3, c.dither, 0.9, 0.0, 1)) << c.name;
        auto colours = opaqueColours(img);
        EXPECT_LE(colours.size(), c.most) << c.name;
        // The lower bound catches a reduction that flattens the whole gradient to a single colour.
        EXPECT_GE(colours.size(), 2u) << c.name;
        if (c.kind != picoImage::MAP_ADAPTIVE) {
            for (std::uint32_t v : colours) {
                // A grey has equal parts: red is compared with green and blue with red.
                EXPECT_TRUE((v >> 16) == ((v >> 8) & 0xFF) && (v & 0xFF) == (v >> 16)) << c.name;
            }
        }
        EXPECT_EQ(img.width(), 64) << c.name;
    }
    picoImage img = imageOf(encode("PNG", rich, 64, 48));
    // The loop above had 2 and 256 colours accepted, while 1 and 300 are refused. The last request
    // has a good count, so it fails for its unknown map kind 7.
    EXPECT_FALSE(img.quantize_colors(1, picoImage::MAP_ADAPTIVE, 3, false, 0.9, 0.0, 1));
    EXPECT_FALSE(img.quantize_colors(300, picoImage::MAP_ADAPTIVE, 3, false, 0.9, 0.0, 1));
    EXPECT_FALSE(img.quantize_colors(256, 7, 3, false, 0.9, 0.0, 1));
    EXPECT_EQ(img.image_type(), 1);  // refused requests changed nothing
}

TEST(picoImage, TransparencyMeetsTheMatteColour) {
    TempDir dir;
    Pixels px = gradient(40, 30);
    // Alpha is the fourth byte of a pixel, so x = 0 to 9 clears bytes 3, 7 and so on up to 39.
    for (int x = 0; x < 10; ++x) px[static_cast<std::size_t>(x) * 4 + 3] = 0;  // the top row's start
    picoImage img = imageOf(encode("PNG", px, 40, 30, true));
    EXPECT_EQ(img.matte_color(), RGB(255, 255, 255));
    CString jpg = dir.file("flat.jpg");
    ASSERT_GT(img.write_jpeg(jpg, nullptr), 0);
    picoImage back;
    ASSERT_TRUE(back.read(jpg.GetString()));
    EXPECT_EQ(back.filetype(), PICO_FORMAT_JPEG);
    // Under its transparency this pixel is nearly black, about (13, 0, 3), so a bright result must
    // come from the white matte. The bound is 230 and not 255 because JPEG is lossy.
    for (int c = 0; c < 3; ++c) EXPECT_GE(pixelAt(back, 2, 0)[c], 230);
    // JPEG stores no alpha, so what is read back is opaque.
    EXPECT_EQ(pixelAt(back, 2, 0)[3], 255);
    // Another matte colour; GIF keeps the hole transparent.
    img.set_matte_color(0, 0, 0);
    ASSERT_GT(img.write_jpeg(jpg, nullptr), 0);
    ASSERT_TRUE(back.read(jpg.GetString()));
    EXPECT_LE(pixelAt(back, 2, 0)[0], 25);
    CString gif = dir.file("hole.gif");
    ASSERT_GT(img.write_gif(gif, nullptr), 0);
    ASSERT_TRUE(back.read(gif.GetString()));
    EXPECT_EQ(pixelAt(back, 2, 0)[3], 0);
    EXPECT_EQ(pixelAt(back, 20, 20)[3], 255);
}

TEST(picoImage, GifAndPngRecordsLimitTheColours) {
    TempDir dir;
    picoImage img = imageOf(encode("PNG", gradient(64, 48), 64, 48));
    vGifProp two;
    // The record takes effect only with this flag set; colors and colorMapKind then hold for the
    // PNG writer as well as for the GIF writer.
    two.flag = true;
    two.colors = 2;
    two.colorMapKind = picoImage::MAP_MONO;
    struct Case {
        const char* name;
        bool gif;
        std::size_t most;
    } cases[] = {{"two.gif", true, 2}, {"two.png", false, 2}};
    for (const auto& c : cases) {
        CString path = dir.file(c.name);
        int n = c.gif ? img.write_gif(path, &two) : img.write_png(path, &two);
        ASSERT_GT(n, 0) << c.name;
        // The writer answers the number of bytes written, which has to agree with the size of the
        // finished file.
        EXPECT_EQ(static_cast<std::uintmax_t>(n), fs::file_size(path.toUtf8())) << c.name;
        picoImage back;
        ASSERT_TRUE(back.read(path.GetString())) << c.name;
        EXPECT_LE(opaqueColours(back).size(), c.most) << c.name;
    }
    EXPECT_EQ(img.image_type(), 1);  // the record reduced a copy, not the picture
    // Without the flag a GIF still holds at most 256 colours; JPEG quality is honoured.
    CString gif = dir.file("plain.gif");
    ASSERT_GT(img.write_gif(gif, nullptr), 0);
    picoImage back;
    ASSERT_TRUE(back.read(gif.GetString()));
    EXPECT_LE(opaqueColours(back).size(), 256u);
    vJpegProp low, high;
    low.quality = 5;
    high.quality = 100;
    CMemFile a, b;
    // Both writes encode the same gradient, so the byte counts differ only through the quality.
    EXPECT_LT(img.write_jpeg(&a, &low), img.write_jpeg(&b, &high));
}

TEST(picoImage, WritingToAPathIsWholeOrNothing) {
    TempDir dir;
    picoImage img = imageOf(encode("PNG", kSmall, 3, 2));
    CString path = dir.file("keep.png");
    std::ofstream(path.toUtf8()) << "old";
    // A missing folder makes the write fail with 0, and the writer must not create that folder.
    EXPECT_EQ(img.write_png(dir.file("missing/x.png"), nullptr), 0);
    EXPECT_FALSE(fs::exists(dir.path / "missing"));
    picoImage empty;
    EXPECT_EQ(empty.write_png(path, nullptr), 0);
    EXPECT_EQ(empty.write_gif(path, nullptr), 0);
    EXPECT_EQ(empty.write_jpeg(path, nullptr), 0);
    // The 3 bytes are the "old" written above: an empty picture is refused before the target is
    // changed.
    EXPECT_EQ(fs::file_size(path.toUtf8()), 3u);  // untouched
    EXPECT_EQ(img.write_png(CString(), nullptr), 0);
    ASSERT_GT(img.write_png(path, nullptr), 0);
    std::size_t entries = 0;
    for (auto& e : fs::directory_iterator(dir.path)) { (void)e; ++entries; }
    EXPECT_EQ(entries, 1u);  // no temporary file left beside it
}

TEST(picoImage, EditsMovePixelsWhereTheyBelong) {
    auto colour = [](const picoImage& img, int x, int y) {
        const unsigned char* p = pixelAt(img, x, y);
        return RGB(p[0], p[1], p[2]);
    };
    const COLORREF red = RGB(255, 0, 0), blue = RGB(0, 0, 255), yellow = RGB(255, 255, 0), white = RGB(255, 255, 255);
    picoImage img = imageOf(encode("PNG", kSmall, 3, 2));

    picoImage turned = img;
    // The turn is clockwise and takes (x, y) to (height - 1 - y, x). Red at (0, 0) goes to (1, 0),
    // and yellow at (0, 1) goes to (0, 0).
    ASSERT_TRUE(turned.rotate(90));
    EXPECT_EQ(turned.width(), 2);
    EXPECT_EQ(turned.height(), 3);
    EXPECT_EQ(colour(turned, 1, 0), red);     // the left column becomes the top row
    EXPECT_EQ(colour(turned, 0, 0), yellow);
    picoImage back = img;
    ASSERT_TRUE(back.rotate(270));
    EXPECT_EQ(colour(back, 0, 2), red);
    // 270 and 90 degrees make a full turn, so every pixel must be back in its place.
    ASSERT_TRUE(back.rotate(90));
    EXPECT_EQ(back.rgba(), img.rgba());

    picoImage flopped = img;
    ASSERT_TRUE(flopped.mirror_h());
    EXPECT_EQ(colour(flopped, 0, 0), blue);
    picoImage flipped = img;
    ASSERT_TRUE(flipped.mirror_v());
    EXPECT_EQ(colour(flipped, 0, 0), yellow);

    picoImage cut = img;
    // From (2, 1) only one column and one row are left of the 3 x 2 picture, so the 5 x 5 request
    // shrinks to 1 x 1.
    ASSERT_TRUE(cut.crop(2, 1, 5, 5));  // cut at the picture's edge
    EXPECT_EQ(cut.width(), 1);
    EXPECT_EQ(cut.height(), 1);
    EXPECT_EQ(colour(cut, 0, 0), white);

    picoImage big = img;
    ASSERT_TRUE(big.resize(30, 20));
    EXPECT_EQ(big.width(), 30);
    EXPECT_EQ(big.rgba().size(), 30u * 20 * 4);
    EXPECT_EQ(colour(big, 0, 0), red);

    // Refusals leave the picture as it was; copies are independent.
    picoImage same = img;
    EXPECT_FALSE(same.rotate(45));
    // The columns are 0 to 2, so a cut starting at 3 has nothing to take and is refused, not
    // shortened.
    EXPECT_FALSE(same.crop(3, 0, 2, 2));
    EXPECT_FALSE(same.crop(0, 0, 0, 2));
    EXPECT_FALSE(same.resize(0, 5));
    EXPECT_FALSE(same.resize(picoImage::kMaxSide + 1, 1));
    // Each side alone is allowed here; it is the product of both that is too large.
    EXPECT_FALSE(same.resize(picoImage::kMaxSide, picoImage::kMaxSide));  // 1 GiB of pixels
    EXPECT_EQ(same.rgba(), img.rgba());
    EXPECT_EQ(same.width(), 3);
    picoImage empty;
    EXPECT_FALSE(empty.mirror_h());
    EXPECT_FALSE(empty.resize(2, 2));
}

TEST(picoImage, MonitorHearsStartAndEnd) {
    // Keeps every percentage in the order it is told. The log is declared before img and so
    // outlives it, which matters because the picture is given its address.
    struct Log : picoMonitor {
        std::vector<int> seen;
        void progress(int percent) override { seen.push_back(percent); }
    } log;
    Pixels png = encode("PNG", kSmall, 3, 2);
    picoImage img;
    img.set_monitor(&log);
    ASSERT_TRUE(img.read(png.data(), static_cast<int>(png.size())));
    CMemFile file;
    ASSERT_GT(img.write_gif(&file, nullptr), 0);
    // The first pair comes from the read and the second from the write.
    EXPECT_EQ(log.seen, (std::vector<int>{0, 100, 0, 100}));
    img.set_monitor(nullptr);
    EXPECT_TRUE(img.read(png.data(), static_cast<int>(png.size())));
    // The count stays at 4, so the read after the monitor was taken away told it nothing.
    EXPECT_EQ(log.seen.size(), 4u);
}

TEST(picoImage, PictureMadeInMemory) {
    picoImage img;
    ASSERT_TRUE(img.set_rgba(3, 2, kSmall));
    EXPECT_EQ(img.rgba(), kSmall);
    EXPECT_EQ(img.num_frames(), 1);
    EXPECT_EQ(img.filetype(), PICO_FORMAT_NONE);
    // 3 x 3 needs 36 bytes and kSmall has 24. The refusal also drops the picture set before, so
    // the object ends up empty.
    EXPECT_FALSE(img.set_rgba(3, 3, kSmall));  // the pixels do not fill it
    EXPECT_TRUE(img.empty());
    EXPECT_FALSE(img.set_rgba(0, 2, {}));
    // The vector has just the right length, so only the side over the limit can be the reason for
    // the refusal.
    EXPECT_FALSE(img.set_rgba(picoImage::kMaxSide + 1, 1, Pixels((picoImage::kMaxSide + 1) * 4u, 0)));
}

TEST(picoImage, BmpHeadersOverTheLimitAreRefused) {
    // A 24-bit BMP header declaring w x 1 (or 1 x h, bottom-up) with a row of pixels behind it.
    auto header = [](std::uint32_t w, std::int32_t h) {
        // 54 bytes are the two BMP headers, 14 + 40, and 64 zero bytes follow as pixels. The size
        // in the header is only declared; the buffer does not grow with w and h.
        Pixels b(54 + 64, 0);
        // BMP numbers are little-endian, lowest byte first: 54 is stored as 54, 0, 0, 0.
        auto put32 = [&](std::size_t at, std::uint32_t v) { for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(v >> (8 * i)); };
        b[0] = 'B'; b[1] = 'M';
        put32(2, static_cast<std::uint32_t>(b.size()));
        // The pixels start at byte 54, right behind the headers; the 40 below is the length of the
        // second header.
        put32(10, 54);
        put32(14, 40);
        put32(18, w);
        put32(22, static_cast<std::uint32_t>(h));
        // One colour plane, and 24 bits a pixel on the next line.
        b[26] = 1;
        b[28] = 24;
        return b;
    };
    picoImage img;
    // A row of 4 pixels takes 12 bytes, so two rows need 24 of the 64. This shows that the header
    // itself is good and that the refusals below come from the sizes.
    Pixels ok = header(4, 2);
    EXPECT_TRUE(img.read(ok.data(), static_cast<int>(ok.size())));
    EXPECT_EQ(img.filetype(), PICO_FORMAT_BMP);
    // 16385 is one over the side limit, in width and then in height. 16384 x 16384 keeps to the
    // limit on both sides but would need 1 GiB at 4 bytes a pixel.
    for (auto [w, h] : {std::pair<std::uint32_t, std::int32_t>{16385, 1}, {1, 16385}, {16384, 16384}}) {
        Pixels big = header(w, h);
        EXPECT_FALSE(img.read(big.data(), static_cast<int>(big.size()))) << w << " x " << h;
        // img still held the 4 x 2 picture before the first of these reads, so a failed read must
        // clear what was there.
        EXPECT_TRUE(img.empty());
    }
}
