// The window layer's costs that grow with the data: a report list view filled with n rows,
// each selected in turn under an LVN_ITEMCHANGED handler, then the last found by its text
// (n = 1,000 and 10,000: the larger should cost at most 12 times the smaller); and n posted
// messages dispatched through the queue (10,000 and 100,000: at most 11 times). The ratios
// are printed after the timings.
#include "platform/windows/ListCtrl.h"
#include "platform/windows/ProcessState.h"

#include "bench/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

class ListHost : public CWnd {
public:
    CListCtrl list;
    long changes = 0;
    long messages = 0;

protected:
    void OnItemChanged(NMHDR*, LRESULT*) { ++changes; }
    LRESULT OnPosted(WPARAM, LPARAM) {
        ++messages;
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ListHost, CWnd)
    ON_NOTIFY(LVN_ITEMCHANGED, 1, &ListHost::OnItemChanged)
    ON_MESSAGE(WM_APP + 1, &ListHost::OnPosted)
END_MESSAGE_MAP()

void BM_ListViewFillSelectFind(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        ListHost host;
        host.CreateEx(0, u"ZynWnd", u"", WS_POPUP, CRect(0, 0, 400, 300), nullptr, 0);
        host.list.Create(LVS_REPORT | LVS_SINGLESEL | WS_VISIBLE, CRect(0, 0, 400, 300), &host, 1);
        host.list.InsertColumn(0, u"name", LVCFMT_LEFT, 200);
        CString text;
        for (int i = 0; i < n; ++i) {
            text.Format(u"row %d", i);
            host.list.InsertItem(i, text);
        }
        for (int i = 0; i < n; ++i) host.list.SetItemState(i, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        LVFINDINFO find;
        find.flags = LVFI_STRING;
        text.Format(u"row %d", n - 1);
        find.psz = text;
        benchmark::DoNotOptimize(host.list.FindItem(&find));
        host.DestroyWindow();
    }
    ZynProcessState::resetAll();
}

void BM_PostedMessages(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    ListHost host;
    host.CreateEx(0, u"ZynWnd", u"", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0);
    for (auto _ : state) {
        for (int i = 0; i < n; ++i) host.PostMessage(WM_APP + 1, static_cast<WPARAM>(i));
        benchmark::DoNotOptimize(AfxPumpMessages());
    }
    host.DestroyWindow();
    ZynProcessState::resetAll();
}

BENCHMARK(BM_ListViewFillSelectFind)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PostedMessages)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void printRatio(const zynbench::RatioReporter& r, const char* name, const char* small, const char* large, double bound) {
    const double ratio = r.ratio(std::string(name) + "/" + large, std::string(name) + "/" + small);
    if (ratio < 0) return;
    std::printf("  %-28s %s/%s = %6.2f (at most %.0f)%s\n", name, large, small, ratio, bound, ratio <= bound ? "" : "  TOO SLOW");
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    zynbench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nlarger run / smaller run:\n");
    printRatio(reporter, "BM_ListViewFillSelectFind", "1000", "10000", 12);
    printRatio(reporter, "BM_PostedMessages", "10000", "100000", 11);
    benchmark::Shutdown();
    return 0;
}
