// Speed of the size reduction of the image check: a photograph-like JPEG of about 2 MB
// reduced to a 20 KB limit, against one full-quality encode of the same picture in the same
// run. After the timings the program prints the ratio (goal: the whole search costs at most
// ten times that encode).
#include "checking/ZynTagCheck.h"
#include "platform/image/picoImage.h"
#include "platform/windows/MemFile.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Smooth shading with grain, as a photograph has: large for JPEG at full quality.
picoImage photo() {
    const int w = 1200, h = 900;
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
    std::mt19937 random(11);
    std::normal_distribution<double> grain(0.0, 24.0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
            const double base[3] = {128 + 100 * std::sin(x / 90.0), 128 + 90 * std::cos(y / 70.0),
                                    128 + 80 * std::sin((x + y) / 130.0)};
            for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>(std::clamp(base[c] + grain(random), 0.0, 255.0));
            p[3] = 255;
        }
    picoImage img;
    img.set_rgba(w, h, px);
    return img;
}

fs::path gFolder;
fs::path gSource;
picoImage gPicture;

double seconds(const std::function<void()>& run) {
    double best = 1e9;
    for (int i = 0; i < 3; ++i) {
        const auto start = std::chrono::steady_clock::now();
        run();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

void fullEncode() {
    CMemFile buffer(0x7FFF);
    vJpegProp props;
    props.quality = 100;
    benchmark::DoNotOptimize(gPicture.write_jpeg(&buffer, &props));
}

void reduce() {
    const fs::path work = gFolder / "work.jpg";
    fs::copy_file(gSource, work, fs::copy_options::overwrite_existing);
    CZynTagCheck check;
    benchmark::DoNotOptimize(check.reducePvcImageSize(CString::fromUtf8(work.string()), 20 * 1024));
}

void BM_FullQualityEncode(benchmark::State& state) {
    for (auto _ : state) fullEncode();
}
void BM_ReduceTo20KB(benchmark::State& state) {
    for (auto _ : state) reduce();
}
BENCHMARK(BM_FullQualityEncode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReduceTo20KB)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    gFolder = fs::temp_directory_path() / "zyn-pvcimage-bench";
    fs::create_directories(gFolder);
    gSource = gFolder / "photo.jpg";
    gPicture = photo();
    vJpegProp props;
    props.quality = 98;
    gPicture.write_jpeg(CString::fromUtf8(gSource.string()), &props);
    std::printf("photo: %ju bytes\n", static_cast<std::uintmax_t>(fs::file_size(gSource)));

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();

    const double encode = seconds(fullEncode);
    const double search = seconds(reduce);
    std::printf("full-quality encode %.1f ms, reduction to 20 KB %.1f ms: %.1f times (goal at most 10)\n",
                encode * 1e3, search * 1e3, search / encode);
    std::error_code ec;
    fs::remove_all(gFolder, ec);
    return 0;
}
