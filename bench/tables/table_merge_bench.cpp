// Cost of merging two cells, copying and pasting a row and making a table rectangular, on
// the 100 x 100 and 200 x 200 tables; the ratios are printed by the main of
// table_lines_bench.cpp. Each edit is undone outside the timing, and the caches are cooled
// before it, as in table_lines_bench.cpp.
#include "TableBench.h"
#include "editing/DomUtil.h"

#include <benchmark/benchmark.h>

namespace {

using zynbench::makeTablePage;
using zynbench::middleCell;
using zynbench::undoEdit;

void BM_MergeCols(benchmark::State& state) {
    int n = int(state.range(0));
    Document* doc = makeTablePage(n);
    Element* cell = middleCell(doc, n);
    DomUtil du(doc);
    zynbench::timeCooled(
        state, [] {}, [&] { benchmark::DoNotOptimize(du.mergeCols(cell, 2, DomUtil::TBLDIR_RIGHT, false)); },
        [&] { undoEdit(doc); });
    DOMImpl::deleteDocument(doc);
}

void BM_CopyRows(benchmark::State& state) {
    int n = int(state.range(0));
    Document* doc = makeTablePage(n);
    Element* cell = middleCell(doc, n);
    DomUtil du(doc);
    Element* copy = nullptr;
    zynbench::timeCooled(
        state, [] {}, [&] { copy = du.copyRows(cell); },
        [&] {
            du.deleteNodes(copy);
            doc->closeUndoStep();
        });
    DOMImpl::deleteDocument(doc);
}

void BM_PasteRows(benchmark::State& state) {
    int n = int(state.range(0));
    Document* doc = makeTablePage(n);
    Element* cell = middleCell(doc, n);
    DomUtil du(doc);
    Element* clip = nullptr;
    zynbench::timeCooled(
        state,
        [&] {
            clip = du.copyRows(cell);
            doc->closeUndoStep();
        },
        [&] { benchmark::DoNotOptimize(du.pasteRows(cell, clip, DomUtil::TBLDIR_BELOW, false, CRect())); },
        [&] {
            undoEdit(doc);
            du.deleteNodes(clip);
            doc->closeUndoStep();
        });
    DOMImpl::deleteDocument(doc);
}

void BM_FormatTable(benchmark::State& state) {
    int n = int(state.range(0));
    Document* doc = makeTablePage(n, true);
    Element* cell = middleCell(doc, n);
    DomUtil du(doc);
    zynbench::timeCooled(
        state, [] {}, [&] { benchmark::DoNotOptimize(du.formatTable(cell)); }, [&] { undoEdit(doc); });
    DOMImpl::deleteDocument(doc);
}

BENCHMARK(BM_MergeCols)->Arg(100)->Arg(200)->Iterations(zynbench::kEditsPerRun);
BENCHMARK(BM_CopyRows)->Arg(100)->Arg(200)->Iterations(zynbench::kEditsPerRun);
BENCHMARK(BM_PasteRows)->Arg(100)->Arg(200)->Iterations(zynbench::kEditsPerRun);
BENCHMARK(BM_FormatTable)->Arg(100)->Arg(200)->Iterations(zynbench::kEditsPerRun);

}  // namespace
