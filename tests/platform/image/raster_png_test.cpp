// A raster written as PNG: read back pixel for pixel, and written whole or not at all.
#include "platform/image/RasterPng.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

ZynRaster gradient(int w, int h) {
    ZynRaster r(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) r.setPixel(x, y, RGB(x * 12, y * 25, (x * y) % 256));
    return r;
}

struct TempFolder {
    fs::path path;
    TempFolder() {
        path = fs::temp_directory_path() / ("zyn-png-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempFolder() { fs::remove_all(path); }
};

}  // namespace

TEST(RasterPng, RoundTripKeepsEveryPixel) {
    ZynRaster r = gradient(20, 10);
    std::vector<unsigned char> png = ZynImage::encodeRasterPng(r);
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[1], 'P');
    // Ends with the IEND chunk: its type and fixed CRC.
    const unsigned char iend[] = {'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
    EXPECT_TRUE(std::equal(std::begin(iend), std::end(iend), png.end() - 8));
    ZynRaster back;
    ASSERT_TRUE(ZynImage::decodeRasterPng(png.data(), png.size(), back));
    ASSERT_EQ(back.width(), 20);
    ASSERT_EQ(back.height(), 10);
    EXPECT_EQ(back.pixels(), r.pixels());
}

TEST(RasterPng, FileWrittenWholeOrNotAtAll) {
    TempFolder tmp;
    fs::path file = tmp.path / "window.png";
    ZynRaster r = gradient(20, 10);
    ASSERT_TRUE(ZynImage::writeRasterPng(r, CString::fromUtf8(file.string())));
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ZynRaster back;
    ASSERT_TRUE(ZynImage::decodeRasterPng(bytes.data(), bytes.size(), back));
    EXPECT_EQ(back.pixels(), r.pixels());

    fs::path missing = tmp.path / "no-such-folder" / "window.png";
    EXPECT_FALSE(ZynImage::writeRasterPng(r, CString::fromUtf8(missing.string())));
    EXPECT_FALSE(fs::exists(missing));
    EXPECT_FALSE(fs::exists(missing.parent_path()));
    // Nothing but the first file is left in the folder (no temporary file).
    EXPECT_EQ(std::distance(fs::directory_iterator(tmp.path), fs::directory_iterator()), 1);
    // An empty raster writes nothing.
    EXPECT_FALSE(ZynImage::writeRasterPng(ZynRaster(), CString::fromUtf8((tmp.path / "empty.png").string())));
    EXPECT_FALSE(fs::exists(tmp.path / "empty.png"));
}

TEST(RasterPng, DecodeRefusesWhatIsNotAWholePng) {
    std::vector<unsigned char> png = ZynImage::encodeRasterPng(gradient(20, 10));
    ZynRaster out;
    EXPECT_FALSE(ZynImage::decodeRasterPng(png.data(), png.size() / 2, out));
    const unsigned char text[] = "hello, not a picture";
    EXPECT_FALSE(ZynImage::decodeRasterPng(text, sizeof(text), out));
    EXPECT_FALSE(ZynImage::decodeRasterPng(nullptr, 0, out));
    EXPECT_TRUE(out.isEmpty());
}
