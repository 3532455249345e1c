// Thumbnails of layout pages: a 96 by 64 PNG of the page, written whole, and false whenever
// this call wrote no picture.
#include "layouts/ZynStdLayoutEngineer.h"

#include "platform/image/RasterPng.h"
#include "platform/windows/Raster.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

CString path(const fs::path& p) { return CString::fromUtf8(p.string()); }

// Gives the tests a fresh folder holding one page, page.html, whose plain body colour makes the
// finished picture easy to check by a single pixel.
class LayoutThumb : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side apart; a folder left by an
        // earlier process with the same id is removed before the new one is made.
        dir_ = fs::temp_directory_path() / ("zyn_layoutthumb_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        std::ofstream(dir_ / "page.html") << "<html><body bgcolor=\"#336699\"><p>x</p></body></html>";
    }
    void TearDown() override {
        // The overload taking an error_code does not throw when the folder cannot be removed, so
        // cleaning up does not fail a test.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // A file that cannot be opened gives zero bytes, and the decoder's answer is passed on. The
    // extra parentheses around the first iterator keep the line from being read as a function
    // declaration.
    static bool readPng(const fs::path& file, ZynRaster& raster) {
        std::ifstream in(file, std::ios::binary);
        std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return ZynImage::decodeRasterPng(bytes.data(), bytes.size(), raster);
    }
    fs::path dir_;
    CZynStdLayoutEngineer engineer_;
};

TEST_F(LayoutThumb, ReadablePageGivesA96By64Png) {
    const fs::path thumb = dir_ / "thumb.png";
    ASSERT_TRUE(engineer_.createThumb(path(dir_ / "page.html"), path(thumb)));
    ZynRaster raster;
    ASSERT_TRUE(readPng(thumb, raster));
    EXPECT_EQ(raster.width(), 96);
    EXPECT_EQ(raster.height(), 64);
    // (48, 32) is the middle of 96 by 64, and the colour is the page's bgcolor #336699.
    EXPECT_EQ(raster.pixel(48, 32), RGB(0x33, 0x66, 0x99));
    // Only the picture is left in the folder: no temporary file beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2);
}

TEST_F(LayoutThumb, NoPictureWrittenIsFalse) {
    // An older picture at the target does not make a failed call true.
    const fs::path old = dir_ / "old.png";
    // The temporary stream closes at the end of this statement, so the three bytes are on disk
    // before createThumb runs.
    std::ofstream(old) << "old";
    struct Case {
        const char* name;
        fs::path page;
        fs::path thumb;
    };
    const Case cases[] = {
        {"missing folder", dir_ / "page.html", dir_ / "no" / "thumb.png"},
        {"target is a folder", dir_ / "page.html", dir_},
        {"page missing, old picture there", dir_ / "missing.html", old},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(engineer_.createThumb(path(c.page), path(c.thumb)));
    }
    // The last case named this file as its target, so unchanged content shows that a failed call
    // neither empties nor deletes it; the check below shows that a missing target folder is not
    // created.
    std::ifstream in(old);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), "old");
    EXPECT_FALSE(fs::exists(dir_ / "no"));
}

}  // namespace
