// Speed of listing what an i-mode check definition refuses, over a real page of 0.3 MB and
// over a 3 MB page made of ten copies of its content, in one run. After the timings the
// program prints how the listing's time grows with the page (goal: ten times the page at
// most twelve times the time).
#include "editing/VozAdoUtMbl.h"
#include "platform/dom/DOMImpl.h"
#include "platform/dom/Document.h"
#include "platform/dom/DocumentType.h"
#include "platform/windows/CString.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <time.h>

namespace {

namespace fs = std::filesystem;

struct Page {
    const char* name;
    std::string bytes;
    Document* doc = nullptr;
};

Page gPages[] = {{"debref-ch01.ja.utf-8.html", {}}, {"debref-ch01.ja.utf-8.html x10", {}}};
DocumentType* gIMode = nullptr;

bool loadPages() {
    std::ifstream in(fs::path(ZYN_TESTDATA_DIR) / "pages" / gPages[0].name, std::ios::binary);
    if (!in) return false;
    gPages[0].bytes.assign(std::istreambuf_iterator<char>(in), {});
    const std::string& small = gPages[0].bytes;
    const std::size_t open = small.find('>', small.find("<body"));
    const std::size_t close = small.rfind("</body>");
    if (open == std::string::npos || close == std::string::npos || close < open) return false;
    std::string& large = gPages[1].bytes;
    large = small.substr(0, open + 1);
    for (int i = 0; i < 10; ++i) large += small.substr(open + 1, close - open - 1);
    large += small.substr(close);
    for (Page& p : gPages) {
        const std::u16string text = zynUtf8ToUtf16(p.bytes);
        p.doc = DOMImpl::createDocument(u"HTML");
        p.doc->parse(text.c_str(), int(text.size()));
    }
    return true;
}

int runListing(Document* doc) {
    VozAdoUtMbl toolbox(doc);
    toolbox.setDocumentType(gIMode);
    toolbox.setCheckMask(VozAdoUtMbl::kCheckAll);
    return toolbox.listNonMobileTag(nullptr, nullptr, false, true);
}

void BM_MobileListing(benchmark::State& state) {
    const Page& p = gPages[state.range(0)];
    for (auto _ : state) benchmark::DoNotOptimize(runListing(p.doc));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(p.bytes.size()));
    state.SetLabel(p.name);
}
BENCHMARK(BM_MobileListing)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The best processor time of a few runs: steadier than wall time on a busy machine.
template <typename F>
double bestSeconds(F f) {
    double best = 1e9;
    for (int i = 0; i < 15; ++i) {
        const double t0 = threadSeconds();
        f();
        best = std::min(best, threadSeconds() - t0);
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    gIMode = zynFindDocumentType(u"i-mode");
    if (!gIMode) {
        std::fprintf(stderr, "no i-mode definition\n");
        return 1;
    }
    if (!loadPages()) {
        std::fprintf(stderr, "test pages not found under %s\n", ZYN_TESTDATA_DIR);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();

    int found[2] = {0, 0};
    const double list0 = bestSeconds([&] { found[0] = runListing(gPages[0].doc); });
    const double list1 = bestSeconds([&] { found[1] = runListing(gPages[1].doc); });
    const double size = double(gPages[1].bytes.size()) / double(gPages[0].bytes.size());
    const double growth = list1 / list0 * 10.0 / size;
    std::printf("listing: %.2f ms (%s, %d problems), %.2f ms (%s, %d problems); %.1fx the bytes: ten times the "
                "page costs %.1f times the time (goal at most 12)\n",
                list0 * 1e3, gPages[0].name, found[0], list1 * 1e3, gPages[1].name, found[1], size, growth);
    for (Page& p : gPages) DOMImpl::deleteDocument(p.doc);
    return 0;
}
