// The image-map canvas with n areas of each kind (rectangles, circles, triangles) spread
// over a 350 x 200 picture: one paint of the whole canvas and 100 hit tests at points over
// the picture (n = 100 and 1,000: the larger should cost at most 12 times the smaller). The
// ratio is printed after the timings.
#include "image_map/ImgMapWnd.h"
#include "platform/windows/ProcessState.h"

#include "bench/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

void BM_CanvasPaintAndHitTest(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    CZynImgMapList store;
    store.Create(nullptr);
    CString text;
    for (int i = 0; i < n; ++i) {
        const int x = (i * 37) % 330;
        const int y = (i * 53) % 180;
        text.Format(u"%d,%d,%d,%d", x, y, x + 12, y + 12);
        store.AddRect(text);
        text.Format(u"%d,%d,%d,%d", y, x % 180, y + 10, x % 180 + 10);
        store.AddCircle(text);
        text.Format(u"%d,%d,%d,%d,%d,%d", x, y, x + 15, y, x + 7, y + 15);
        store.AddPoly(text);
    }
    CWnd owner;
    owner.CreateEx(0, u"ZynWnd", u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 500, 400), nullptr, 0);
    auto canvas = std::make_unique<CZynImgMapWnd>(CString(), nullptr, 0, &store, 350, 200);
    canvas->CreateCanvas(&owner, CRect(10, 10, 390, 240));
    canvas->SetTool(IMGMAP_TOOL_SELECT);
    AfxPumpMessages();
    long hits = 0;
    for (auto _ : state) {
        canvas->Invalidate();
        AfxPumpMessages();
        for (int i = 0; i < 100; ++i) {
            canvas->HitTestShapes(CPoint((i * 71) % 350, (i * 29) % 200));
            hits += canvas->GetSelKind();
        }
    }
    benchmark::DoNotOptimize(hits);
    canvas->DestroyWindow();
    owner.DestroyWindow();
    ZynProcessState::resetAll();
}

BENCHMARK(BM_CanvasPaintAndHitTest)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    zynbench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double ratio = reporter.ratio("BM_CanvasPaintAndHitTest", 1000, 100);
    if (ratio >= 0)
        std::printf("\nlarger run / smaller run:\n  %-28s 1000/100 = %6.2f (at most 12)%s\n", "BM_CanvasPaintAndHitTest",
                    ratio, ratio <= 12 ? "" : "  TOO SLOW");
    benchmark::Shutdown();
    return 0;
}
