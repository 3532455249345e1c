// Cost of turning and mirroring a whole table and of its CSV text, on the 100 x 100 and
// 200 x 200 tables; the ratios are printed by the main of table_lines_bench.cpp. Each edit
// is undone outside the timing.
#include "TableBench.h"
#include "platform/layout/LayLayouter.h"
#include "tables_layers/CZynTableLayoutUtil.h"

#include <benchmark/benchmark.h>

namespace {

using zynbench::makeTablePage;
using zynbench::middleCell;

template <class Edit>
void timeEdit(benchmark::State& state, Edit edit) {
    const int n = int(state.range(0));
    Document* doc = makeTablePage(n);
    Element* cell = middleCell(doc, n);
    LayLayouter layouter(doc);
    CZynTableLayoutUtil util(&layouter, doc);
    for (auto _ : state) {
        benchmark::DoNotOptimize(edit(util, cell));
        state.PauseTiming();
        doc->closeUndoStep();
        doc->undo();
        state.ResumeTiming();
    }
    DOMImpl::deleteDocument(doc);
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
    for (auto _ : state) benchmark::DoNotOptimize(util.getCsvText(cell));
    DOMImpl::deleteDocument(doc);
}

BENCHMARK(BM_RotateTable)->Arg(100)->Arg(200);
BENCHMARK(BM_MirrorLeftRight)->Arg(100)->Arg(200);
BENCHMARK(BM_MirrorTopBottom)->Arg(100)->Arg(200);
BENCHMARK(BM_CsvText)->Arg(100)->Arg(200);

}  // namespace
