// The colour list's grid painting a 350 x 300 client scrolled to the middle of 1,000 and of
// 10,000 colour sets: only the items under the update region are drawn, so the larger grid
// should cost at most 1.5 times the smaller. The ratio is printed after the timings.
#include "controls/ZynColorListCtrl.h"
#include "platform/windows/PaintDC.h"
#include "platform/windows/ProcessState.h"
#include "platform/windows/Services.h"

#include "bench/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// A gallery file of one theme of n sets, without pictures.
CString writeGallery(int n) {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("zyn-colorgrid-" + std::to_string(::getpid()) + ".xml");
    std::ofstream out(path);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<colorgallery><theme name=\"bench\">\n";
    char line[200];
    for (int i = 0; i < n; ++i) {
        std::snprintf(line, sizeof line,
                      "<color bgcolor=\"#%06X\" text=\"#000000\" link=\"#0000FF\" vlink=\"#800080\" alink=\"#FF0000\"/>\n",
                      (i * 2654435761u) & 0xFFFFFF);
        out << line;
    }
    out << "</theme></colorgallery>\n";
    return CString::fromUtf8(path.string());
}

void BM_PaintScrolledGrid(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const CString file = writeGallery(n);
    CStringArray files;
    files.Add(file);
    CZynColorGalleryDB db(files);
    std::filesystem::remove(file.toUtf8());

    CWnd owner;
    owner.CreateEx(0, u"ZynWnd", u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 500, 400), nullptr, 0);
    CZynColorListCtrl list;
    list.Create(0, u"", WS_CHILD | WS_VISIBLE | WS_VSCROLL, CRect(0, 0, 350 + GetSystemMetrics(SM_CXVSCROLL), 300),
                &owner, 20973);
    list.SetColorDB(&db);
    list.SetItemSize(95, 100);
    list.SetItemMargin(5, 5);
    list.LoadTheme(0);
    list.EnsureVisible(n / 2);  // the middle row at the bottom of the client
    AfxPumpMessages();
    for (auto _ : state) {
        list.InvalidateAllItems();
        list.Invalidate(FALSE);
        list.UpdateWindow();
    }
    list.DestroyWindow();
    owner.DestroyWindow();
    ZynProcessState::resetAll();
}

BENCHMARK(BM_PaintScrolledGrid)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    zynbench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double ratio = reporter.ratio("BM_PaintScrolledGrid", 10000, 1000);
    if (ratio >= 0)
        std::printf("\nlarger run / smaller run:\n  %-28s 10000/1000 = %6.2f (at most 1.5)%s\n", "BM_PaintScrolledGrid",
                    ratio, ratio <= 1.5 ? "" : "  TOO SLOW");
    benchmark::Shutdown();
    return 0;
}
