// Cost of turning and mirroring a whole table and of its CSV text, on the 100 x 100 and
// 200 x 200 tables; the ratios are printed by the main of table_lines_bench.cpp.
#include "TableBench.h"
#include "tables_layers/CZynTableLayoutUtil.h"

#include <benchmark/benchmark.h>

namespace {

using zynbench::makeTablePage;
using zynbench::middleCell;

// Each iteration meets a freshly parsed page (made outside the timing), recording undo as
// the editor does: a page put back by undo would time the undo log's replay order instead.
// The page is out of the cache when the edit starts (zynbench::coolCaches), on both sizes.
template <class Edit>
void timeEdit(benchmark::State& state, Edit edit) {
    const int n = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Document* doc = makeTablePage(n);
        Element* cell = middleCell(doc, n);
        CZynTableLayoutUtil util(nullptr, doc);
        zynbench::coolCaches();
        state.ResumeTiming();
        benchmark::DoNotOptimize(edit(util, cell));
        state.PauseTiming();
        DOMImpl::deleteDocument(doc);
        state.ResumeTiming();
    }
}

void BM_RotateTable(benchmark::State& state) {
    timeEdit(state, [](CZynTableLayoutUtil& u, Element* c) { return u.rotateTable(c, true, false); });
}

void BM_MirrorLeftRight(benchmark::State& state) {
    timeEdit(state, [](CZynTableLayoutUtil& u, Element* c) { return u.mirrorTable(c, true, false); });
}

void BM_MirrorTopBottom(benchmark::State& state) {
    timeEdit(state, [](CZynTableLayoutUtil& u, Element* c) { return u.mirrorTable(c, false, false); });
}

void BM_CsvText(benchmark::State& state) {
    const int n = int(state.range(0));
    Document* doc = makeTablePage(n);
    Element* cell = middleCell(doc, n);
    CZynTableLayoutUtil util(nullptr, doc);
    for (auto _ : state) {
        state.PauseTiming();
        zynbench::coolCaches();
        state.ResumeTiming();
        benchmark::DoNotOptimize(util.getCsvText(cell));
    }
    DOMImpl::deleteDocument(doc);
}

BENCHMARK(BM_RotateTable)->Arg(100)->Arg(200);
BENCHMARK(BM_MirrorLeftRight)->Arg(100)->Arg(200);
BENCHMARK(BM_MirrorTopBottom)->Arg(100)->Arg(200);
BENCHMARK(BM_CsvText)->Arg(100)->Arg(200);

}  // namespace
