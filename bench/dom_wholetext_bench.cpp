// The whole-text way of saving a page (its markup written into one text, then encoded to
// UTF-8 bytes in one call, as a host does that takes the page's source and exports it)
// beside libxml2's dump of the same page (htmlDocDumpMemory, which writes and encodes in
// one go), on the three large pages. The piecewise way of a save is timed too. After the
// timings the program prints the ratios to libxml2's dump (medians of the repetitions, CPU
// time; run with --benchmark_repetitions=N); the goal is at most 1.
#include "bench/RatioReporter.h"
#include "platform/common/CodeConv.h"
#include "platform/dom/DOMImpl.h"
#include "platform/dom/Document.h"
#include "platform/dom/Serializer.h"
#include "platform/windows/CString.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#ifdef ZYN_HAVE_LIBXML2
#include <libxml/HTMLparser.h>
#include <libxml/HTMLtree.h>
#endif

namespace {

const char* const kPages[] = {"nodejs-api-all.html", "python3.11-contents.html", "python3.11-genindex-all.html"};

struct Page {
    std::string bytes;
    Document* document = nullptr;
};

// Each page is read and parsed once, outside every timing.
const Page& page(int index) {
    static std::map<int, Page> cache;
    auto it = cache.find(index);
    if (it != cache.end()) return it->second;
    Page p;
    std::ifstream in(std::filesystem::path(ZYN_TESTDATA_DIR) / "pages" / kPages[index], std::ios::binary);
    p.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!p.bytes.empty()) {
        const std::u16string text = zynUtf8ToUtf16(p.bytes);
        p.document = DOMImpl::createDocument(u"HTML");
        p.document->parse(text.c_str(), int(text.size()));
    }
    return cache.emplace(index, std::move(p)).first->second;
}

const Page* pageOf(benchmark::State& state) {
    const Page& p = page(int(state.range(0)));
    if (!p.document) {
        state.SkipWithError("no test pages (../shared/testdata/pages)");
        return nullptr;
    }
    state.SetLabel(kPages[state.range(0)]);
    return &p;
}

void BM_WholeText(benchmark::State& state) {
    const Page* p = pageOf(state);
    if (!p) return;
    for (auto _ : state) {
        const std::u16string text = p->document->getSource();
        CodeConv converter(CodeConv::CHARSET_UTF8);
        const char* bytes = converter.Export(text.data(), long(text.size()));
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(p->bytes.size()));
}

void BM_Pieces(benchmark::State& state) {
    const Page* p = pageOf(state);
    if (!p) return;
    for (auto _ : state) {
        std::string bytes;
        bytes.reserve(p->bytes.size() + p->bytes.size() / 8);
        CodeConv converter(CodeConv::CHARSET_UTF8);
        converter.BeginExport([&](const char* b, std::size_t n) {
            bytes.append(b, n);
            return true;
        });
        ZynSerializer::writeInPieces(p->document, true, std::size_t(1) << 16, [&](std::u16string_view piece) {
            return converter.ExportPiece(piece.data(), piece.size());
        });
        const bool whole = converter.EndExport();
        benchmark::DoNotOptimize(whole);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(p->bytes.size()));
}

#ifdef ZYN_HAVE_LIBXML2
void BM_Libxml2Dump(benchmark::State& state) {
    const Page* p = pageOf(state);
    if (!p) return;
    const int options = HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET |
                        HTML_PARSE_COMPACT;
    htmlDocPtr doc = htmlReadMemory(p->bytes.data(), int(p->bytes.size()), nullptr, "UTF-8", options);
    for (auto _ : state) {
        xmlChar* mem = nullptr;
        int size = 0;
        htmlDocDumpMemory(doc, &mem, &size);
        benchmark::DoNotOptimize(mem);
        xmlFree(mem);
    }
    xmlFreeDoc(doc);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(p->bytes.size()));
}
#endif

}  // namespace

BENCHMARK(BM_WholeText)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pieces)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
#ifdef ZYN_HAVE_LIBXML2
BENCHMARK(BM_Libxml2Dump)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
#endif

int main(int argc, char** argv) {
#ifdef ZYN_HAVE_LIBXML2
    xmlInitParser();
#endif
    benchmark::Initialize(&argc, argv);
    zynbench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nratios to libxml2's dump (zyn time / libxml2 time, medians; goal: at most 1):\n");
    for (int i = 0; i < 3; ++i) {
        char dump[48];
        std::snprintf(dump, sizeof dump, "BM_Libxml2Dump/%d", i);
        for (const char* name : {"BM_WholeText", "BM_Pieces"}) {
            char run[48];
            std::snprintf(run, sizeof run, "%s/%d", name, i);
            const double r = reporter.ratio(run, dump);
            if (r >= 0) std::printf("  %-30s %-14s %.2f\n", kPages[i], name + 3, r);
        }
    }
    benchmark::Shutdown();
    return 0;
}
