// Cost of merging two cells, copying and pasting a row and making a table rectangular, on
// the 100 x 100 and 200 x 200 tables; the ratios are printed by the main of
// table_lines_bench.cpp. Each edit is undone outside the timing.
#include "TableBench.h"
#include "editing/DomUtil.h"

#include <benchmark/benchmark.h>

namespace {

using zynbench::makeTablePage;
using zynbench::middleCell;

void undoEdit(Document* doc) {
    doc->closeUndoStep();
    doc->undo();
}

void BM_MergeCols(benchmark::State& state) {
    int n = int(state.range(0));
    Document* doc = makeTablePage(n);
    Element* cell = middleCell(doc, n);
    DomUtil du(doc);
    for (auto _ : state) {
        benchmark::DoNotOptimize(du.mergeCols(cell, 2, DomUtil::TBLDIR_RIGHT, false));
        state.PauseTiming();
        undoEdit(doc);
        state.ResumeTiming();
    }
    DOMImpl::deleteDocument(doc);
}

void BM_CopyRows(benchmark::State& state) {
    int n = int(state.range(0));
    Document* doc = makeTablePage(n);
    Element* cell = middleCell(doc, n);
    DomUtil du(doc);
    for (auto _ : state) {
        Element* copy = du.copyRows(cell);
        state.PauseTiming();
        du.deleteNodes(copy);
        doc->closeUndoStep();
        state.ResumeTiming();
    }
    DOMImpl::deleteDocument(doc);
}

void BM_PasteRows(benchmark::State& state) {
    int n = int(state.range(0));
    Document* doc = makeTablePage(n);
    Element* cell = middleCell(doc, n);
    DomUtil du(doc);
    for (auto _ : state) {
        state.PauseTiming();
        Element* clip = du.copyRows(cell);
        doc->closeUndoStep();
        state.ResumeTiming();
        benchmark::DoNotOptimize(du.pasteRows(cell, clip, DomUtil::TBLDIR_BELOW, false, CRect()));
        state.PauseTiming();
        undoEdit(doc);
        du.deleteNodes(clip);
        doc->closeUndoStep();
        state.ResumeTiming();
    }
    DOMImpl::deleteDocument(doc);
}

void BM_FormatTable(benchmark::State& state) {
    int n = int(state.range(0));
    Document* doc = makeTablePage(n, true);
    Element* cell = middleCell(doc, n);
    DomUtil du(doc);
    for (auto _ : state) {
        benchmark::DoNotOptimize(du.formatTable(cell));
        state.PauseTiming();
        undoEdit(doc);
        state.ResumeTiming();
    }
    DOMImpl::deleteDocument(doc);
}

BENCHMARK(BM_MergeCols)->Arg(100)->Arg(200);
BENCHMARK(BM_CopyRows)->Arg(100)->Arg(200);
BENCHMARK(BM_PasteRows)->Arg(100)->Arg(200);
BENCHMARK(BM_FormatTable)->Arg(100)->Arg(200);

}  // namespace
