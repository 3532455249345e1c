// Speed of the clean-up check with every group on over a real page of 0.3 MB and over a
// 3 MB page made of ten copies of its content, beside libtidy's parse and office clean-up of
// the same bytes in the same run. After the timings the program prints how the check's time
// grows with the page (goal: ten times the page at most twelve times the time) and its time
// against tidy's (goal: at most twice).
#include "checking/HtmlCleanCheck.h"
#include "platform/common/Registry.h"
#include "platform/common/VykCommon.h"
#include "platform/dom/DOMImpl.h"
#include "platform/dom/Document.h"
#include "platform/windows/CString.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <time.h>

#ifdef ZYN_HAVE_TIDY
#include <tidy/tidy.h>
#include <tidy/tidybuffio.h>
#endif

namespace {

namespace fs = std::filesystem;

struct Page {
    const char* name;
    std::string bytes;
    Document* doc = nullptr;
};

Page gPages[] = {{"debref-ch01.ja.utf-8.html", {}}, {"debref-ch01.ja.utf-8.html x10", {}}};

bool loadPages() {
    std::ifstream in(fs::path(ZYN_TESTDATA_DIR) / "pages" / gPages[0].name, std::ios::binary);
    if (!in) return false;
    gPages[0].bytes.assign(std::istreambuf_iterator<char>(in), {});
    // The large page: the BODY's content ten times over, in the same HEAD and BODY.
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

void runCheck(Document* doc) {
    CHtmlCleanCheck check;
    CAccArray list;
    check.Check(doc, &list);
    for (CAccElem* f : list) delete f;
    benchmark::DoNotOptimize(list.GetSize());
}

void runTidy(const std::string& bytes) {
#ifdef ZYN_HAVE_TIDY
    TidyDoc tdoc = tidyCreate();
    tidyOptSetBool(tdoc, TidyWord2000, yes);
    tidyOptSetBool(tdoc, TidyMakeClean, yes);
    tidyOptSetBool(tdoc, TidyShowWarnings, no);
    tidyOptSetBool(tdoc, TidyQuiet, yes);
    tidyOptSetInt(tdoc, TidyShowErrors, 0);
    tidySetCharEncoding(tdoc, "utf8");
    TidyBuffer errors;
    tidyBufInit(&errors);
    tidySetErrorBuffer(tdoc, &errors);
    tidyParseString(tdoc, bytes.c_str());
    tidyCleanAndRepair(tdoc);
    tidyBufFree(&errors);
    tidyRelease(tdoc);
#else
    (void)bytes;
#endif
}

void BM_CleanCheck(benchmark::State& state) {
    const Page& p = gPages[state.range(0)];
    for (auto _ : state) runCheck(p.doc);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(p.bytes.size()));
    state.SetLabel(p.name);
}
BENCHMARK(BM_CleanCheck)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

#ifdef ZYN_HAVE_TIDY
void BM_TidyClean(benchmark::State& state) {
    const Page& p = gPages[state.range(0)];
    for (auto _ : state) runTidy(p.bytes);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(p.bytes.size()));
    state.SetLabel(p.name);
}
BENCHMARK(BM_TidyClean)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
#endif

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
    setenv("ZYNEDIT_REGISTRY_FILE", ":memory:", 1);
    CRegistryBase(CVykCommon::getHKCUDedazorOptions()).SetValueString(CHtmlCleanCheck::kSwitchValue, u"1111111");
    if (!loadPages()) {
        std::fprintf(stderr, "test pages not found under %s\n", ZYN_TESTDATA_DIR);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();

    const double check0 = bestSeconds([] { runCheck(gPages[0].doc); });
    const double check1 = bestSeconds([] { runCheck(gPages[1].doc); });
    const double size = double(gPages[1].bytes.size()) / double(gPages[0].bytes.size());
    // Time growth scaled to ten times the page.
    const double growth = check1 / check0 * 10.0 / size;
    std::printf("check: %.2f ms (%s), %.2f ms (%s); %.1fx the bytes: ten times the page costs %.1f times "
                "the time (goal at most 12)\n",
                check0 * 1e3, gPages[0].name, check1 * 1e3, gPages[1].name, size, growth);
#ifdef ZYN_HAVE_TIDY
    for (int i = 0; i < 2; ++i) {
        const double check = i ? check1 : check0;
        const double tidy = bestSeconds([i] { runTidy(gPages[i].bytes); });
        std::printf("%s: check %.2f ms, tidy parse and clean %.2f ms: %.2f of tidy's time (goal at most 2)\n",
                    gPages[i].name, check * 1e3, tidy * 1e3, check / tidy);
    }
#endif
    for (Page& p : gPages) DOMImpl::deleteDocument(p.doc);
    return 0;
}
