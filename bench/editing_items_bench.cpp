// Cost of duplicating a parts item of 100 elements with IDs on pages of 1,000 and of 10,000
// elements with IDs, none of them clashing: the copy's IDs are checked against the page's,
// which should cost a look-up each, not a scan of the page per ID. After the timings the
// program prints the time on the large page over the time on the small one (at most 12 is
// the goal: the page's IDs are still gathered once per copy).
//
// Build with -DZYN_BUILD_BENCH=ON (best in a Release build); the program is
// bench_editing_items_bench.
#include "editing/DomUtil.h"
#include "editing/VozAdoUtPartsItem.h"
#include "platform/dom/DOMImpl.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"

#include "bench/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

// A page of `ids` elements with IDs: a parts item holding 100 of them, then the rest.
Document* makePage(int ids) {
    std::string html = "<html><head><title>bench</title></head><body><div class=\"parts\">";
    for (int i = 0; i < 100; ++i) html += "<span id=\"item" + std::to_string(i) + "\">x</span>";
    html += "</div>";
    for (int i = 100; i < ids; ++i) html += "<p id=\"p" + std::to_string(i) + "\">text</p>";
    html += "</body></html>";
    std::u16string text(html.begin(), html.end());
    Document* doc = DOMImpl::createDocument(u"HTML");
    doc->parse(text.c_str(), int(text.size()));
    return doc;
}

void BM_ClonePartsItem(benchmark::State& state) {
    Document* doc = makePage(int(state.range(0)));
    DomUtil du(doc);
    auto* item = static_cast<Element*>(doc->getBODYElement()->getFirstChild());
    CVozAdoUtPartsItem parts(&du, true);
    for (auto _ : state) {
        // The copy's IDs are renamed so that they clash with nothing, then it is cloned.
        state.PauseTiming();
        for (Node* n = item->getFirstChild(); n; n = n->getNextSibling())
            static_cast<Element*>(n)->setAttribute(u"id", static_cast<Element*>(n)->getAttribute(u"id") + u"x");
        state.ResumeTiming();
        parts.setPartsItem(item);
        benchmark::DoNotOptimize(parts.clonePartsItem());
        state.PauseTiming();
        doc->deleteNodes(item->getNextSibling());
        state.ResumeTiming();
    }
    DOMImpl::deleteDocument(doc);
}

BENCHMARK(BM_ClonePartsItem)->Arg(1000)->Arg(10000);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    zynbench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nlarge page (10000 IDs) / small page (1000), per copy: %6.2f\n",
                reporter.ratio("BM_ClonePartsItem", 10000, 1000));
    benchmark::Shutdown();
    return 0;
}
