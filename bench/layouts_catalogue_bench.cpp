// Speed of reading the CSS-layout catalogue: a product folder of 20 catalogue files with 10
// layouts each, and one of 200 such files, in the same run. After the timings the program
// prints how the time grows (goal: ten times the files at most twelve times the time).
#include "layouts/ZynCSSLayoutEngineer.h"
#include "platform/common/VykCommon.h"

#include "RatioReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

fs::path gRoot;

// A product root whose CSS-layout folder holds `files` catalogue files: a theme per five
// files, a design per file, ten layouts per design with two style sheets each.
fs::path makeRoot(int files) {
    const fs::path root = gRoot / ("root" + std::to_string(files));
    const fs::path folder = root / "folder86";
    fs::create_directories(folder / "css");
    std::ofstream(folder / "css/a.css") << "body{}";
    for (int f = 0; f < files; ++f) {
        std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<csslayout>\n<theme id=\"t" +
                           std::to_string(f / 5) + "\"><name>Theme</name><description>d</description>"
                           "<share partsid=\"hdr\"><name>h</name></share><design id=\"d" +
                           std::to_string(f) + "\"><name>Design</name><preview>css/a.css</preview>\n";
        for (int l = 0; l < 10; ++l)
            text += "<layout id=\"L" + std::to_string(f) + "_" + std::to_string(l) +
                    "\"><name>Layout</name><description>a layout</description>"
                    "<css cssid=\"main\" media=\"screen\">css/a.css</css><css cssid=\"print\">css/b.css</css>"
                    "</layout>\n";
        text += "</design></theme>\n</csslayout>\n";
        std::ofstream(folder / ("c" + std::to_string(f) + ".cly")) << text;
    }
    return root;
}

void BM_LoadCatalogue(benchmark::State& state) {
    const fs::path root = gRoot / ("root" + std::to_string(state.range(0)));
    CVykCommon::setProductRoot(CString::fromUtf8(root.string() + "/"));
    for (auto _ : state) {
        CZynCSSLayoutEngineer::clean();
        benchmark::DoNotOptimize(CZynCSSLayoutEngineer::getInstance()->getThemeArray()->GetSize());
    }
    CZynCSSLayoutEngineer::clean();
}
BENCHMARK(BM_LoadCatalogue)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("ZYNEDIT_REGISTRY_FILE", ":memory:", 1);
    gRoot = fs::temp_directory_path() / ("zynbench-layouts-" + std::to_string(::getpid()));
    makeRoot(20);
    makeRoot(200);
    benchmark::Initialize(&argc, argv);
    zynbench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double ratio = reporter.ratio("BM_LoadCatalogue", 200, 20);
    if (ratio > 0)
        std::printf("catalogue of 200 files against 20: %.1f times the time (goal at most 12)\n", ratio);
    std::error_code ec;
    fs::remove_all(gRoot, ec);
    return 0;
}
