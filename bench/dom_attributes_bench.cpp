// Cost of opening a page whose one paragraph carries 10,000 and 200,000 attributes (every
// name different, and one repeated at the end, so the repeat check meets them all). The
// parser reads a tag in time linear in its attributes: after the timings the program prints
// the time of the large page over that of the small one (at most 25 is the goal; the page is
// 20 times larger).
//
// Build with -DZYN_BUILD_BENCH=ON (best in a Release build); the program is
// bench_dom_attributes_bench. Run with --benchmark_repetitions=N for medians.
#include "bench/RatioReporter.h"
#include "bench/KeepFreedMemory.h"
#include "platform/dom/DOMImpl.h"
#include "platform/dom/Document.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

constexpr int kFew = 10000;
constexpr int kMany = 200000;

std::u16string pageWithAttributes(int count) {
    std::string html = "<html><head><title>bench</title></head><body><p";
    for (int i = 0; i < count; ++i) html += " data-a" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
    html += " DATA-A0=again>text</p></body></html>";
    return std::u16string(html.begin(), html.end());
}

void BM_OpenManyAttributes(benchmark::State& state) {
    const std::u16string html = pageWithAttributes(int(state.range(0)));
    for (auto _ : state) {
        Document* doc = DOMImpl::createDocument(u"HTML");
        doc->parse(html.c_str(), int(html.size()));
        state.PauseTiming();
        DOMImpl::deleteDocument(doc);
        state.ResumeTiming();
    }
}

}  // namespace

BENCHMARK(BM_OpenManyAttributes)->Arg(kFew)->Arg(kMany)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // A page of 200,000 attributes takes and frees megabytes (its text, the tag's scan) on
    // each opening.
    zynbench::keepFreedMemory();
    benchmark::Initialize(&argc, argv);
    zynbench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n%d attributes / %d attributes (goal: at most 25):\n", kMany, kFew);
    const double ratio = reporter.ratio("BM_OpenManyAttributes", kMany, kFew);
    if (ratio >= 0) std::printf("  %-24s %6.2f\n", "BM_OpenManyAttributes", ratio);
    benchmark::Shutdown();
    return 0;
}
