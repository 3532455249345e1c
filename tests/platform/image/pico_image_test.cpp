// picoImage: reading PNG, GIF and JPEG from paths and bytes, refusing bad input, drawing into
// a window's raster and writing PNG into a memory file.
#include "platform/image/picoImage.h"

#include "platform/windows/MemFile.h"

#include <Magick++.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The sample pictures are made with GraphicsMagick here, beside the library's own module.
void initMagick() {
    static std::once_flag once;
    std::call_once(once, [] { Magick::InitializeMagick(nullptr); });
}

// The 3 x 2 test picture, RGBA.
const std::vector<unsigned char> kPixels = {
    255, 0, 0, 255,   0, 255, 0, 255,   0, 0, 255, 255,
    255, 255, 0, 255, 0, 255, 255, 255, 255, 255, 255, 255,
};

std::vector<unsigned char> encode(const char* format, const std::vector<unsigned char>& rgba, int w, int h,
                                  bool alpha = false, const char* colorspace = nullptr) {
    initMagick();
    Magick::Image image(static_cast<unsigned>(w), static_cast<unsigned>(h), "RGBA", Magick::CharPixel, rgba.data());
    image.matte(alpha);
    image.magick(format);
    if (std::string(format) == "JPEG") image.quality(100);
    if (colorspace && std::string(colorspace) == "CMYK") image.colorSpace(Magick::CMYKColorspace);
    if (colorspace && std::string(colorspace) == "gray") image.type(Magick::GrayscaleType);
    if (colorspace && std::string(colorspace) == "progressive") image.interlaceType(Magick::LineInterlace);
    Magick::Blob blob;
    image.write(&blob);
    const auto* p = static_cast<const unsigned char*>(blob.data());
    return std::vector<unsigned char>(p, p + blob.length());
}

struct TempFile {
    fs::path path;
    explicit TempFile(const std::vector<unsigned char>& bytes, const std::string& name) {
        path = fs::temp_directory_path() / ("zyn-pico-" + std::to_string(::getpid()) + "-" + name);
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    ~TempFile() { fs::remove(path); }
};

// A 3 x 2 GIF with a two-colour table whose pixels all use one index (3 is out of range).
// Each pixel is coded after a clear code so that the codes stay 3 bits wide.
std::vector<unsigned char> gifWithIndex(int index) {
    std::vector<unsigned char> g = {'G', 'I', 'F', '8', '9', 'a', 3, 0, 2, 0, 0x80, 0, 0,
                                    0, 0, 0, 255, 255, 255,           // colour table: 2 entries
                                    0x2C, 0, 0, 0, 0, 3, 0, 2, 0, 0,  // image descriptor
                                    2};                               // LZW minimum code size
    std::vector<int> codes;
    for (int i = 0; i < 6; ++i) { codes.push_back(4); codes.push_back(index); }
    codes.push_back(5);
    std::vector<unsigned char> data;
    unsigned acc = 0;
    int bits = 0;
    for (int c : codes) {
        acc |= static_cast<unsigned>(c) << bits;
        bits += 3;
        while (bits >= 8) { data.push_back(static_cast<unsigned char>(acc & 0xFF)); acc >>= 8; bits -= 8; }
    }
    if (bits) data.push_back(static_cast<unsigned char>(acc));
    g.push_back(static_cast<unsigned char>(data.size()));
    g.insert(g.end(), data.begin(), data.end());
    g.push_back(0);
    g.push_back(0x3B);
    return g;
}

}  // namespace

TEST(picoImage, ReadsEachFormatFromPathAndBytes) {
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
        int tolerance;
    } cases[] = {
        {"png", encode("PNG", kPixels, 3, 2), 0},
        {"gif", encode("GIF", kPixels, 3, 2), 0},
        {"jpeg", encode("JPEG", kPixels, 3, 2), 48},
        {"progressive jpeg", encode("JPEG", kPixels, 3, 2, false, "progressive"), 48},
    };
    for (const auto& c : cases) {
        picoImage fromBytes;
        ASSERT_TRUE(fromBytes.read(c.bytes.data(), static_cast<int>(c.bytes.size()))) << c.name;
        EXPECT_EQ(fromBytes.width(), 3) << c.name;
        EXPECT_EQ(fromBytes.height(), 2) << c.name;
        ASSERT_EQ(fromBytes.rgba().size(), kPixels.size());
        for (std::size_t i = 0; i < kPixels.size(); ++i)
            EXPECT_LE(std::abs(int(fromBytes.rgba()[i]) - int(kPixels[i])), c.tolerance) << c.name << " byte " << i;
        // The name says nothing: a JPEG called .png is still read as what its bytes are.
        TempFile file(c.bytes, std::string(c.name) + ".png");
        picoImage fromPath;
        ASSERT_TRUE(fromPath.read(file.path.wstring().c_str())) << c.name;
        EXPECT_EQ(fromPath.rgba(), fromBytes.rgba()) << c.name;
        picoImage fromLibraryPath;
        EXPECT_TRUE(fromLibraryPath.read(CString::fromUtf8(file.path.string()).GetString())) << c.name;
    }
}

TEST(picoImage, GreyAndCmykJpegsComeBackAsRgb) {
    std::vector<unsigned char> grey(3 * 2 * 4, 255);
    for (int i = 0; i < 6; ++i) grey[i * 4] = grey[i * 4 + 1] = grey[i * 4 + 2] = static_cast<unsigned char>(40 * i);
    picoImage g;
    auto greyJpeg = encode("JPEG", grey, 3, 2, false, "gray");
    ASSERT_TRUE(g.read(greyJpeg.data(), static_cast<int>(greyJpeg.size())));
    EXPECT_LE(std::abs(int(g.rgba()[4 * 5]) - 200), 24);
    EXPECT_EQ(g.rgba()[4 * 5], g.rgba()[4 * 5 + 1]);
    picoImage cmyk;
    auto cmykJpeg = encode("JPEG", kPixels, 3, 2, false, "CMYK");
    ASSERT_TRUE(cmyk.read(cmykJpeg.data(), static_cast<int>(cmykJpeg.size())));
    EXPECT_EQ(cmyk.width(), 3);
    EXPECT_GT(cmyk.rgba()[0], 180);  // red stays red
    EXPECT_LT(cmyk.rgba()[1], 80);
}

TEST(picoImage, GifTransparencyStaysOverGrey) {
    std::vector<unsigned char> px = kPixels;
    px[3] = 0;  // the top-left pixel transparent
    auto gif = encode("GIF", px, 3, 2, true);
    picoImage img;
    ASSERT_TRUE(img.read(gif.data(), static_cast<int>(gif.size())));
    EXPECT_EQ(img.rgba()[3], 0);
    EXPECT_EQ(img.rgba()[7], 255);
    ZynRaster raster(10, 10, RGB(192, 192, 192));
    CDC dc(raster);
    ASSERT_TRUE(img.draw(&dc, CRect(1, 1, 4, 3), CPoint(0, 0), true, 3, false, nullptr));
    EXPECT_EQ(raster.pixel(1, 1), RGB(192, 192, 192));
    EXPECT_EQ(raster.pixel(2, 1), RGB(0, 255, 0));
}

TEST(picoImage, BadInputIsAFailedRead) {
    auto png = encode("PNG", kPixels, 3, 2);
    std::vector<unsigned char> truncated(png.begin(), png.begin() + static_cast<long>(png.size() / 2));
    const unsigned char text[] = "<html>not a picture</html>";
    auto badGif = gifWithIndex(3);
    auto goodGif = gifWithIndex(1);
    picoImage control;  // the same stream with an index in range reads
    ASSERT_TRUE(control.read(goodGif.data(), static_cast<int>(goodGif.size())));
    EXPECT_EQ(control.rgba()[0], 255);
    struct Case {
        const char* name;
        const unsigned char* data;
        int size;
    } cases[] = {
        {"truncated png", truncated.data(), static_cast<int>(truncated.size())},
        {"gif with an out-of-range colour index", badGif.data(), static_cast<int>(badGif.size())},
        {"zero-length buffer", png.data(), 0},
        {"null buffer", nullptr, 10},
        {"text", text, sizeof(text)},
    };
    for (const auto& c : cases) {
        picoImage img;
        ASSERT_TRUE(img.read(png.data(), static_cast<int>(png.size())));
        EXPECT_FALSE(img.read(c.data, c.size)) << c.name;
        EXPECT_EQ(img.width(), 0) << c.name;
        EXPECT_TRUE(img.rgba().empty()) << c.name;
    }
    picoImage missing;
    EXPECT_FALSE(missing.read(L"/no/such/picture.png"));
    TempFile textFile(std::vector<unsigned char>(text, text + sizeof(text)), "text.gif");
    EXPECT_FALSE(missing.read(textFile.path.wstring().c_str()));
}

std::uint32_t crc32(const unsigned char* p, std::size_t n) {
    std::uint32_t c = 0xFFFFFFFF;
    for (std::size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
    }
    return ~c;
}

TEST(picoImage, SidesOverTheLimitAreRefused) {
    // One row is cheap at any width: 16,384 pixels are read. The same file declaring one
    // pixel more (a valid header, its checksum redone) is refused.
    std::vector<unsigned char> row(16384u * 4, 255);
    auto png = encode("PNG", row, 16384, 1);
    picoImage img;
    ASSERT_TRUE(img.read(png.data(), static_cast<int>(png.size())));
    EXPECT_EQ(img.width(), 16384);
    png[16] = 0; png[17] = 0; png[18] = 0x40; png[19] = 0x01;  // width 16385
    std::uint32_t crc = crc32(png.data() + 12, 17);             // chunk type and data
    png[29] = static_cast<unsigned char>(crc >> 24); png[30] = static_cast<unsigned char>(crc >> 16);
    png[31] = static_cast<unsigned char>(crc >> 8); png[32] = static_cast<unsigned char>(crc);
    EXPECT_FALSE(img.read(png.data(), static_cast<int>(png.size())));
    EXPECT_EQ(img.width(), 0);
}

TEST(picoImage, AnimatedGifGivesItsFirstFrame) {
    initMagick();
    std::vector<unsigned char> blue = kPixels;
    for (std::size_t i = 0; i < blue.size(); i += 4) { blue[i] = 0; blue[i + 1] = 0; blue[i + 2] = 255; }
    std::vector<Magick::Image> frames;
    frames.emplace_back(3u, 2u, "RGBA", Magick::CharPixel, kPixels.data());
    frames.emplace_back(3u, 2u, "RGBA", Magick::CharPixel, blue.data());
    for (auto& f : frames) { f.matte(false); f.magick("GIF"); }
    Magick::Blob blob;
    Magick::writeImages(frames.begin(), frames.end(), &blob, true);
    picoImage img;
    ASSERT_TRUE(img.read(static_cast<const unsigned char*>(blob.data()), static_cast<int>(blob.length())));
    EXPECT_EQ(img.rgba(), kPixels);
}

TEST(picoImage, DrawCoversExactlyItsRectangle) {
    std::vector<unsigned char> red(10 * 10 * 4, 0);
    for (std::size_t i = 0; i < red.size(); i += 4) { red[i] = 255; red[i + 3] = 255; }
    auto png = encode("PNG", red, 10, 10);
    picoImage img;
    ASSERT_TRUE(img.read(png.data(), static_cast<int>(png.size())));
    ZynRaster raster(30, 30, RGB(192, 192, 192));
    CDC dc(raster);
    ASSERT_TRUE(img.draw(&dc, CRect(1, 1, 21, 21), CPoint(0, 0), true, 3, false, nullptr));
    EXPECT_EQ(raster.countPixels(RGB(255, 0, 0)), 400);
    CRect area(1, 1, 21, 21);
    EXPECT_EQ(raster.countPixels(RGB(255, 0, 0), &area), 400);
    EXPECT_EQ(raster.pixel(21, 21), RGB(192, 192, 192));
    auto calls = raster.callsNamed("DrawRgba");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args, (std::vector<long>{1, 1, 21, 21, 10, 10}));
    // An empty rectangle draws nothing.
    ZynRaster other(30, 30, RGB(192, 192, 192));
    CDC dc2(other);
    EXPECT_TRUE(img.draw(&dc2, CRect(5, 5, 5, 20), CPoint(0, 0), true, 3, false, nullptr));
    EXPECT_EQ(other.countPixels(RGB(192, 192, 192)), 900);
}

TEST(picoImage, TilesCoverTheRectangleFromTheOffsetAtTheirScale) {
    // A 4 x 4 picture: red on the left half, blue on the right.
    std::vector<std::uint8_t> px(4 * 4 * 4, 0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            std::uint8_t* p = &px[static_cast<std::size_t>((y * 4 + x) * 4)];
            (x < 2 ? p[0] : p[2]) = 255;
            p[3] = 255;
        }
    picoImage img;
    ASSERT_TRUE(img.set_rgba(4, 4, px));
    const COLORREF red = RGB(255, 0, 0), blue = RGB(0, 0, 255), grey = RGB(192, 192, 192);

    ZynRaster raster(30, 30, grey);
    CDC dc(raster);
    ASSERT_TRUE(img.draw_tiles(&dc, CRect(2, 2, 12, 8), CPoint(0, 0), false, nullptr, 1.0f, 1.0f));
    EXPECT_EQ(raster.callsNamed("DrawRgba").size(), 6u);  // 3 across (the last cut), 2 down
    EXPECT_EQ(raster.pixel(2, 2), red);
    EXPECT_EQ(raster.pixel(4, 2), blue);
    EXPECT_EQ(raster.pixel(6, 7), red);
    EXPECT_EQ(raster.pixel(9, 7), blue);
    EXPECT_EQ(raster.pixel(11, 7), red);  // the cut tile: its left half
    EXPECT_EQ(raster.pixel(12, 7), grey);
    EXPECT_EQ(raster.pixel(1, 1), grey);

    // Twice the size, shifted by one picture pixel (two screen pixels).
    ZynRaster scaled(30, 30, grey);
    CDC dc2(scaled);
    ASSERT_TRUE(img.draw_tiles(&dc2, CRect(0, 0, 16, 8), CPoint(2, 0), false, nullptr, 2.0f, 2.0f));
    EXPECT_EQ(scaled.pixel(0, 0), red);
    EXPECT_EQ(scaled.pixel(2, 0), blue);
    EXPECT_EQ(scaled.pixel(5, 0), blue);
    EXPECT_EQ(scaled.pixel(6, 0), red);
    EXPECT_EQ(scaled.pixel(15, 7), red);
    EXPECT_EQ(scaled.pixel(16, 0), grey);

    EXPECT_FALSE(img.draw_tiles(&dc2, CRect(0, 0, 5, 5), CPoint(), false, nullptr, 0.0f, 1.0f));
    EXPECT_FALSE(picoImage().draw_tiles(&dc2, CRect(0, 0, 5, 5), CPoint(), false, nullptr, 1.0f, 1.0f));
}

TEST(picoImage, WritePngIntoAMemoryFile) {
    auto gif = encode("GIF", kPixels, 3, 2);
    picoImage img;
    ASSERT_TRUE(img.read(gif.data(), static_cast<int>(gif.size())));
    CMemFile file(4096);
    file.Write("head", 4);  // written at the current position
    int n = img.write_png(&file, nullptr);
    ASSERT_GT(n, 0);
    EXPECT_EQ(file.GetLength(), static_cast<ULONGLONG>(4 + n));
    std::vector<BYTE> bytes = file.GetBytes();
    std::vector<unsigned char> png(bytes.begin() + 4, bytes.end());
    const unsigned char sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    EXPECT_TRUE(std::equal(sig, sig + 8, png.begin()));
    const unsigned char iend[8] = {'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
    EXPECT_TRUE(std::equal(iend, iend + 8, png.end() - 8));
    picoImage back;
    ASSERT_TRUE(back.read(png.data(), static_cast<int>(png.size())));
    EXPECT_EQ(back.rgba(), img.rgba());
    CMemFile again;
    EXPECT_EQ(img.write_png(&again, nullptr), n);
    EXPECT_EQ(again.GetBytes(), std::vector<BYTE>(png.begin(), png.end()));
    // An empty picture writes nothing.
    picoImage empty;
    CMemFile none;
    EXPECT_EQ(empty.write_png(&none, nullptr), 0);
    EXPECT_EQ(none.GetLength(), 0u);
    EXPECT_EQ(img.write_png(nullptr, nullptr), 0);
}
