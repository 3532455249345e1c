// Cost of the table edits on square tables of 20, 100 and 200 rows and columns: the cell
// matrix built, rows and columns inserted and deleted and cells split at the middle cell,
// and an emptied middle row removed (merges, copies, pastes and repairs are timed in
// table_merge_bench.cpp, turns, mirrors and CSV text in table_layout_bench.cpp, whose
// ratios this main prints too). Each edit is undone outside the timing, so every iteration
// meets the same table, and the caches are cooled before it (zynbench::timeCooled): the undo
// left much of a 100 x 100 table in the processor's second-level cache and little of a
// 200 x 200 one, so the ratio grew with the larger table's cache misses and with how much of
// the shared cache the machine's other work left. An edit should cost what the table holds,
// no more: after the timings the program prints, per edit, the time on the 200 x 200 table
// over the time on the 100 x 100 one (4 times the cells; at most 5 is the
// goal) and, for the matrix, 200 x 200 over 20 x 20 (100 times the cells; at most 120).
//
// Build with -DZYN_BUILD_BENCH=ON (best in a Release build); the program is bench_tables.
#include "TableBench.h"
#include "editing/DomUtil.h"
#include "platform/dom/DOMImpl.h"
#include "platform/dom/Document.h"
#include "platform/dom/ElementIDDef.h"

#include "bench/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

// The toolbox with its matrix build opened for timing.
struct TableTool : DomUtil {
    using DomUtil::DomUtil;
    using DomUtil::createMatrix;
};

using zynbench::makeTablePage;
using zynbench::middleCell;
using zynbench::undoEdit;

template <class Edit>
void tableEdit(benchmark::State& state, Edit&& edit) {
    int n = int(state.range(0));
    Document* doc = makeTablePage(n);
    Element* cell = middleCell(doc, n);
    TableTool du(doc);
    zynbench::timeCooled(
        state, [] {}, [&] { edit(du, cell); }, [&] { undoEdit(doc); });
    DOMImpl::deleteDocument(doc);
}

// A build after a change of the page: the toolbox keeps the matrix of a row group while
// the page stays as it was, so each iteration first changes an attribute of the table
// (outside the timing, undone after it) for the build to be made anew.
void BM_CreateMatrix(benchmark::State& state) {
    int n = int(state.range(0));
    Document* doc = makeTablePage(n);
    Element* cell = middleCell(doc, n);
    Node* table = cell;
    while (table && !(table->isElement() && static_cast<Element*>(table)->getElementID() == EID_TABLE))
        table = table->getParentNode();
    TableTool du(doc);
    zynbench::timeCooled(
        state, [&] { static_cast<Element*>(table)->setAttribute(u"title", u"changed"); },
        [&] { du.createMatrix(cell, false); }, [&] { undoEdit(doc); });
    DOMImpl::deleteDocument(doc);
}

void BM_InsertRows(benchmark::State& state) {
    tableEdit(state, [](TableTool& du, Element* cell) { du.insertRows(cell, 1, DomUtil::TBLDIR_BELOW, false); });
}

void BM_InsertCols(benchmark::State& state) {
    tableEdit(state, [](TableTool& du, Element* cell) { du.insertCols(cell, 1, DomUtil::TBLDIR_RIGHT, false); });
}

void BM_SplitCols(benchmark::State& state) {
    tableEdit(state, [](TableTool& du, Element* cell) { du.splitCols(cell, 2, DomUtil::TBLDIR_BELOW, false); });
}

void BM_SplitRows(benchmark::State& state) {
    tableEdit(state, [](TableTool& du, Element* cell) { du.splitRows(cell, 2, DomUtil::TBLDIR_RIGHT, false); });
}

void BM_DeleteRows(benchmark::State& state) {
    tableEdit(state, [](TableTool& du, Element* cell) { du.deleteRows(cell, false, false, false, false); });
}

void BM_DeleteCols(benchmark::State& state) {
    tableEdit(state, [](TableTool& du, Element* cell) { du.deleteCols(cell, false, false, false, false); });
}

// The middle row loses its cells first (outside the timing), then the emptied row goes.
void BM_RemoveEmptyTr(benchmark::State& state) {
    int n = int(state.range(0));
    Document* doc = makeTablePage(n);
    Node* row = middleCell(doc, n)->getParentNode();
    TableTool du(doc);
    zynbench::timeCooled(
        state, [&] { while (Node* k = row->getFirstChild()) doc->deleteNodes(k); },
        [&] { benchmark::DoNotOptimize(du.removeEmptyTr(row)); }, [&] { undoEdit(doc); });
    DOMImpl::deleteDocument(doc);
}

BENCHMARK(BM_CreateMatrix)->Arg(20)->Arg(100)->Arg(200)->Iterations(zynbench::kEditsPerRun);
BENCHMARK(BM_InsertRows)->Arg(100)->Arg(200)->Iterations(zynbench::kEditsPerRun);
BENCHMARK(BM_InsertCols)->Arg(100)->Arg(200)->Iterations(zynbench::kEditsPerRun);
BENCHMARK(BM_SplitCols)->Arg(100)->Arg(200)->Iterations(zynbench::kEditsPerRun);
BENCHMARK(BM_SplitRows)->Arg(100)->Arg(200)->Iterations(zynbench::kEditsPerRun);
BENCHMARK(BM_DeleteRows)->Arg(100)->Arg(200)->Iterations(zynbench::kEditsPerRun);
BENCHMARK(BM_DeleteCols)->Arg(100)->Arg(200)->Iterations(zynbench::kEditsPerRun);
BENCHMARK(BM_RemoveEmptyTr)->Arg(100)->Arg(200)->Iterations(zynbench::kEditsPerRun);

}  // namespace

int main(int argc, char** argv) {
#ifdef __GLIBC__
    // Like with like: the undo log of a 200 x 200 edit and the pages made between iterations
    // run to megabytes, which by default the allocator maps afresh (its large-block
    // threshold) and hands back to the kernel when freed (its trim threshold), so the large
    // runs paid for the kernel zeroing fresh pages while the small ones mostly did not. An
    // editor with pages open keeps such a heap; here both sizes keep theirs.
    mallopt(M_MMAP_THRESHOLD, 256 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
#endif
    zynbench::initializeForRatios(&argc, argv, 61);
    zynbench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Runs of a fixed iteration count are named with it.
    const auto ratio = [&reporter](const char* name, int large, int small) {
        const auto run = [name](int n) {
            return std::string(name) + "/" + std::to_string(n) + "/iterations:" +
                   std::to_string(zynbench::kEditsPerRun);
        };
        return reporter.ratio(run(large), run(small));
    };
    std::printf("\n200 x 200 table / 100 x 100 table (goal: at most 5):\n");
    // The edits of this file and of table_merge_bench.cpp.
    for (const char* name : {"BM_CreateMatrix", "BM_InsertRows", "BM_InsertCols", "BM_SplitCols", "BM_SplitRows",
                             "BM_DeleteRows", "BM_DeleteCols", "BM_RemoveEmptyTr", "BM_MergeCols", "BM_CopyRows",
                             "BM_PasteRows", "BM_FormatTable", "BM_RotateTable", "BM_MirrorLeftRight",
                             "BM_MirrorTopBottom", "BM_CsvText"})
        std::printf("  %-24s %6.2f\n", name, ratio(name, 200, 100));
    std::printf("200 x 200 table / 20 x 20 table (goal: at most 120):\n");
    std::printf("  %-24s %6.2f\n", "BM_CreateMatrix", ratio("BM_CreateMatrix", 200, 20));
    benchmark::Shutdown();
    return 0;
}
