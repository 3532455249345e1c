// Cost of splitCols on a cell of ROWSPAN 1,000 and 10,000 and of mergeCols beside it (a
// cell of its middle row merged to the left, which cuts the tall cell first). The rows of
// the span are walked one step at a time: after the timings the program prints, per
// command, the time on the tall table over the time on the short one (at most 12 is the
// goal; the table is 10 times taller). Each edit is undone before the next and meets the
// table out of the caches (zynbench::timeCooled): the short table stays whole in the
// processor's second-level cache between edits and the tall one does not, which made the
// ratio grow with the tall table's cache misses rather than with its rows.
//
// Build with -DZYN_BUILD_BENCH=ON (best in a Release build); the program is
// bench_tables_rowspan_bench.
#include "bench/RatioReporter.h"
#include "bench/tables/TableBench.h"
#include "editing/DomUtil.h"
#include "platform/dom/DOMImpl.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

constexpr int kShort = 1000;
constexpr int kTall = 10000;

// One tall cell spanning `rows` rows, and a cell beside it in each of them.
Document* makeTallTable(int rows) {
    std::string html = "<html><head><title>bench</title></head><body><table border=1>\n";
    for (int r = 0; r < rows; ++r) {
        html += "<tr>";
        if (r == 0) html += "<td rowspan=" + std::to_string(rows) + ">tall</td>";
        html += "<td>" + std::to_string(r) + "</td></tr>\n";
    }
    html += "</table></body></html>";
    std::u16string text(html.begin(), html.end());
    Document* doc = DOMImpl::createDocument(u"HTML");
    doc->parse(text.c_str(), int(text.size()));
    doc->setUndoLimit(4);
    return doc;
}

// The n-th TD of the page.
Element* nthCell(Document* doc, int n) {
    for (Node* k = doc->getFirstChild(); k; k = k->nextInTree(doc))
        if (k->isElement() && static_cast<Element*>(k)->getElementID() == EID_TD && n-- == 0)
            return static_cast<Element*>(k);
    return nullptr;
}

template <class Edit>
void onTallTable(benchmark::State& state, Edit&& edit) {
    const int rows = int(state.range(0));
    Document* doc = makeTallTable(rows);
    Element* tall = nthCell(doc, 0);
    Element* beside = nthCell(doc, 1 + rows / 2);
    DomUtil du(doc);
    zynbench::timeCooled(
        state, [] {}, [&] { edit(du, tall, beside); }, [&] { zynbench::undoEdit(doc); });
    DOMImpl::deleteDocument(doc);
}

void BM_SplitTallCell(benchmark::State& state) {
    onTallTable(state, [](DomUtil& du, Element* tall, Element*) { du.splitCols(tall, 2, DomUtil::TBLDIR_BELOW, false); });
}

void BM_MergeBesideTallCell(benchmark::State& state) {
    onTallTable(state, [](DomUtil& du, Element*, Element* beside) {
        benchmark::DoNotOptimize(du.mergeCols(beside, 2, DomUtil::TBLDIR_LEFT, false));
    });
}

}  // namespace

BENCHMARK(BM_SplitTallCell)
    ->Arg(kShort)
    ->Arg(kTall)
    ->Iterations(zynbench::kEditsPerRun)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MergeBesideTallCell)
    ->Arg(kShort)
    ->Arg(kTall)
    ->Iterations(zynbench::kEditsPerRun)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    zynbench::initializeForRatios(&argc, argv, 61);
    zynbench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nROWSPAN %d / ROWSPAN %d (goal: at most 12):\n", kTall, kShort);
    // Runs of a fixed iteration count are named with it.
    const std::string runs = "/iterations:" + std::to_string(zynbench::kEditsPerRun);
    for (const char* name : {"BM_SplitTallCell", "BM_MergeBesideTallCell"}) {
        const std::string run = name;
        const double ratio =
            reporter.ratio(run + "/" + std::to_string(kTall) + runs, run + "/" + std::to_string(kShort) + runs);
        if (ratio >= 0) std::printf("  %-24s %6.2f\n", name, ratio);
    }
    benchmark::Shutdown();
    return 0;
}
