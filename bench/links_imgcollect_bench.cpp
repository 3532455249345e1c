// Speed of the image collector: a page with 100 and one with 1,000 IMG elements whose
// pictures are 50 small files, so that each file is used many times. After the timings the
// program prints how the time grows (goal: ten times the images at most twelve times the
// time) and how many records each scan made (one per file: each picture is read once).
#include "links/ImgUrlManipulator.h"
#include "platform/dom/DOMImpl.h"
#include "platform/dom/Document.h"
#include "platform/image/picoImage.h"
#include "platform/site/UrlManSiteAdapter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kFiles = 50;
fs::path gFolder;
Document* gPages[2] = {nullptr, nullptr};
const int kImages[2] = {100, 1000};

Document* makePage(int images) {
    std::string html = "<html><body>";
    for (int i = 0; i < images; ++i) html += "<p><img src=\"p" + std::to_string(i % kFiles) + ".gif\"></p>";
    html += "</body></html>";
    const std::u16string text(html.begin(), html.end());
    Document* doc = DOMImpl::createDocument(u"HTML");
    doc->parse(text.c_str(), static_cast<int>(text.size()));
    return doc;
}

int scan(Document* doc) {
    CZynUrlManSiteAdapter adapter;
    CImgUrlManipulator collector(adapter, CString::fromUtf8((gFolder / "page.html").string()), CString(), nullptr,
                                 doc, false);
    collector.enumNodeUrls(nullptr, nullptr);
    return collector.getUrlRecs().GetSize();
}

void BM_ImgCollector(benchmark::State& state) {
    Document* doc = gPages[state.range(0)];
    for (auto _ : state) benchmark::DoNotOptimize(scan(doc));
}
BENCHMARK(BM_ImgCollector)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

double seconds(const std::function<void()>& run) {
    double best = 1e9;
    for (int i = 0; i < 3; ++i) {
        const auto start = std::chrono::steady_clock::now();
        run();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    gFolder = fs::temp_directory_path() / "zyn-imgcollect-bench";
    fs::create_directories(gFolder);
    std::vector<std::uint8_t> px(16 * 16 * 4, 200);
    picoImage picture;
    picture.set_rgba(16, 16, px);
    for (int i = 0; i < kFiles; ++i)
        picture.write_gif(CString::fromUtf8((gFolder / ("p" + std::to_string(i) + ".gif")).string()), nullptr);
    for (int i = 0; i < 2; ++i) gPages[i] = makePage(kImages[i]);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();

    int records[2] = {0, 0};
    const double small = seconds([&] { records[0] = scan(gPages[0]); });
    const double large = seconds([&] { records[1] = scan(gPages[1]); });
    std::printf("%d images: %.2f ms (%d records), %d images: %.2f ms (%d records): ten times the images cost "
                "%.1f times the time (goal at most 12)\n",
                kImages[0], small * 1e3, records[0], kImages[1], large * 1e3, records[1], large / small);
    for (Document* doc : gPages) DOMImpl::deleteDocument(doc);
    std::error_code ec;
    fs::remove_all(gFolder, ec);
    return 0;
}
