// The picture codec module: found with no setting at all, loaded once however many threads
// ask at the same time, and, where it is missing or is no module, every picture operation
// fails as it would on a bad picture, said once on stderr.
#include "platform/image/PictureCodecLoader.h"

#include "platform/image/RasterPng.h"
#include "platform/image/picoImage.h"
#include "platform/windows/MemFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <thread>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Points the loader at one path while it lives, then back at the usual places.
struct ModuleAt {
    explicit ModuleAt(const std::string& path) { ZynImage::setPictureCodecModuleForTesting(path); }
    ~ModuleAt() { ZynImage::setPictureCodecModuleForTesting(""); }
};

const std::vector<std::uint8_t> kPixels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};

std::vector<unsigned char> samplePng() {
    picoImage img;
    EXPECT_TRUE(img.set_rgba(2, 2, kPixels));
    CMemFile file;
    EXPECT_GT(img.write_png(&file, nullptr), 0);
    std::vector<BYTE> bytes = file.GetBytes();
    return std::vector<unsigned char>(bytes.begin(), bytes.end());
}

}  // namespace

TEST(PictureCodecLoader, FoundWithNoSettingAndLoadedOnceForEveryThread) {
    ZynImage::setPictureCodecModuleForTesting("");
    std::vector<ZynImage::PictureCodec*> seen(4, nullptr);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = ZynImage::pictureCodec(); });
    for (std::thread& t : threads) t.join();
    ASSERT_NE(seen[0], nullptr) << ZynImage::pictureCodecProblem();
    EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [&](auto* c) { return c == seen[0]; }));
    EXPECT_EQ(ZynImage::pictureCodecProblem(), "");
}

TEST(PictureCodecLoader, AMissingModuleFailsEveryPictureOperationCleanly) {
    const std::vector<unsigned char> png = samplePng();
    ASSERT_FALSE(png.empty());
    picoImage loaded;
    ASSERT_TRUE(loaded.read(png.data(), static_cast<int>(png.size())));
    const std::string missing = "/nonexistent-zyn-folder/libzyn_image_magick.so";
    {
        ModuleAt at(missing);
        testing::internal::CaptureStderr();
        picoImage img;
        EXPECT_FALSE(img.read(png.data(), static_cast<int>(png.size())));
        EXPECT_TRUE(img.empty());
        // A picture made in memory needs no codec, but it cannot be written.
        ASSERT_TRUE(img.set_rgba(2, 2, kPixels));
        CMemFile file;
        EXPECT_EQ(img.write_png(&file, nullptr), 0);
        EXPECT_EQ(img.write_jpeg(&file, nullptr), 0);
        EXPECT_EQ(img.write_gif(&file, nullptr), 0);
        EXPECT_EQ(file.GetLength(), 0u);
        // The edits fail and leave the picture as it was.
        EXPECT_FALSE(loaded.resize(4, 4));
        EXPECT_FALSE(loaded.rotate(90));
        EXPECT_FALSE(loaded.quantize_colors(2, picoImage::MAP_ADAPTIVE, 0, false, 0, 0, 0));
        EXPECT_EQ(loaded.width(), 2);
        EXPECT_EQ(loaded.rgba(), kPixels);
        EXPECT_TRUE(ZynImage::encodeRasterPng(ZynRaster(3, 3)).empty());
        ZynRaster raster;
        EXPECT_FALSE(ZynImage::decodeRasterPng(png.data(), png.size(), raster));
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_NE(said.find(missing), std::string::npos) << said;
        EXPECT_NE(ZynImage::pictureCodecProblem().find(missing), std::string::npos);
    }
    // Back at the usual places, pictures work again.
    picoImage again;
    EXPECT_TRUE(again.read(png.data(), static_cast<int>(png.size())));
    EXPECT_EQ(again.rgba(), kPixels);
    EXPECT_EQ(ZynImage::pictureCodecProblem(), "");
}

TEST(PictureCodecLoader, AFileThatIsNoModuleIsRefused) {
    const std::vector<unsigned char> png = samplePng();
    const fs::path notModule = fs::temp_directory_path() / ("zyn-codec-" + std::to_string(::getpid()) + ".so");
    std::ofstream(notModule) << "not a shared object\n";
    {
        ModuleAt at(notModule.string());
        testing::internal::CaptureStderr();
        EXPECT_EQ(ZynImage::pictureCodec(), nullptr);
        picoImage img;
        EXPECT_FALSE(img.read(png.data(), static_cast<int>(png.size())));
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_NE(ZynImage::pictureCodecProblem().find(notModule.string()), std::string::npos)
            << ZynImage::pictureCodecProblem();
    }
    fs::remove(notModule);
    EXPECT_NE(ZynImage::pictureCodec(), nullptr);
}
