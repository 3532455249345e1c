// Cost of the source view's map and of the half-width katakana search over pages of 1,000
// and 10,000 paragraphs: the whole source with its tables, 1,000 position look-ups spread
// over the page, and the search from the page's start to the only run, in its last
// paragraph. After the timings the program prints, per operation, the time on the large page
// over the time on the small one: ten times the page should cost at most twelve times the
// time.
//
// Build with -DZYN_BUILD_BENCH=ON (best in a Release build); the program is bench_document.
#include "bench/RatioReporter.h"
#include "document/QelHTMLDocUtil.h"
#include "document/ZynSrcManager.h"
#include "editing/DomUtil.h"
#include "editing/ZynUtil.h"
#include "platform/dom/DOMImpl.h"
#include "platform/dom/Document.h"
#include "platform/host/CZynCoreAdapterIF.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

// Paragraphs of plain text; the last one holds the page's only half-width run.
Document* page(int paragraphs) {
    std::u16string html = u"<html><body>";
    for (int i = 0; i < paragraphs; ++i) {
        html += u"<p class=\"c\">Paragraph ";
        html += i + 1 == paragraphs ? u"\uFF76\uFF85" : u"text";
        html += u" with <b>bold</b> words\nand a second line.</p>\n";
    }
    html += u"</body></html>";
    Document* doc = DOMImpl::createDocument(u"HTML");
    doc->parse(html.c_str(), int(html.size()));
    return doc;
}

class Host : public CZynCoreAdapterIF {
public:
    explicit Host(Document* d) : document(d), toolbox(d) {}
    Document* getDocument() override { return document; }
    DomUtil* getDomUtil() override { return &toolbox; }
    Document* document;
    DomUtil toolbox;
};

void BM_HtmlSource(benchmark::State& state) {
    Document* doc = page(int(state.range(0)));
    CZynSrcManager manager(doc);
    ZynSrcNodeArray nodes;
    ZynSrcRowArray rows;
    for (auto _ : state) benchmark::DoNotOptimize(manager.getHtmlSource(nodes, rows, nullptr));
    CZynSrcManager::detachHtml(nodes);
    DOMImpl::deleteDocument(doc);
}

void BM_NodeLookups(benchmark::State& state) {
    Document* doc = page(int(state.range(0)));
    CZynSrcManager manager(doc);
    ZynSrcNodeArray nodes;
    ZynSrcRowArray rows;
    manager.updateSrcInfo(nodes, rows, nullptr);
    const long end = rows[rows.GetSize() - 1].end;
    for (auto _ : state) {
        int hint = 0;
        for (int i = 0; i < 1000; ++i) {
            long position = long((end * (long long)((i * 7919) % 1000)) / 1000);
            benchmark::DoNotOptimize(manager.getNode(rows, position, hint));
            hint = (hint + 9973) % rows.GetSize();
        }
    }
    CZynSrcManager::detachHtml(nodes);
    DOMImpl::deleteDocument(doc);
}

void BM_FindHankaku(benchmark::State& state) {
    Document* doc = page(int(state.range(0)));
    Host host(doc);
    CQelHTMLDocUtil util;
    util.coreAdapter = &host;
    DomUtil(doc).setLayoutCurorEx(doc->getBODYElement(), false);
    CArray<FOUND_INFO, const FOUND_INFO&> found;
    for (auto _ : state) {
        if (util.findHankaku(nullptr, found, true, false, false, false) != 1)
            state.SkipWithError("the run was not found");
    }
    util.coreAdapter = nullptr;
    DOMImpl::deleteDocument(doc);
}

}  // namespace

BENCHMARK(BM_HtmlSource)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NodeLookups)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindHankaku)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    zynbench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nten times the page / the page (goal: at most 12):\n");
    const struct {
        const char* label;
        const char* name;
    } runs[] = {{"source and tables", "BM_HtmlSource"},
                {"1,000 look-ups", "BM_NodeLookups"},
                {"half-width search", "BM_FindHankaku"}};
    for (const auto& run : runs) {
        const double ratio = reporter.ratio(run.name, 10000, 1000);
        if (ratio >= 0) std::printf("  %-20s %6.2f\n", run.label, ratio);
    }
    benchmark::Shutdown();
    return 0;
}
