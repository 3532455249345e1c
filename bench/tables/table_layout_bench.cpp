// Cost of turning and mirroring a whole table and of its CSV text, on the 100 x 100 and
// 200 x 200 tables; the ratios are printed by the main of table_lines_bench.cpp.
#include "TableBench.h"
#include "tables_layers/CZynTableLayoutUtil.h"

#include <benchmark/benchmark.h>

#include <optional>

namespace {

using zynbench::makeTablePage;
using zynbench::middleCell;

// Each iteration meets a freshly parsed page (made outside the timing), recording undo as
// the editor does: a page put back by undo would time the undo log's replay order instead.
template <class Edit>
void timeEdit(benchmark::State& state, Edit edit) {
    const int n = int(state.range(0));
    Document* doc = nullptr;
    Element* cell = nullptr;
    std::optional<CZynTableLayoutUtil> util;
    zynbench::timeCooled(
        state,
        [&] {
            doc = makeTablePage(n);
            cell = middleCell(doc, n);
            util.emplace(nullptr, doc);
        },
        [&] { benchmark::DoNotOptimize(edit(*util, cell)); },
        [&] {
            util.reset();
            DOMImpl::deleteDocument(doc);
        });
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
    zynbench::timeCooled(
        state, [] {}, [&] { benchmark::DoNotOptimize(util.getCsvText(cell)); }, [] {});
    DOMImpl::deleteDocument(doc);
}

BENCHMARK(BM_RotateTable)->Arg(100)->Arg(200)->Iterations(zynbench::kEditsPerRun);
BENCHMARK(BM_MirrorLeftRight)->Arg(100)->Arg(200)->Iterations(zynbench::kEditsPerRun);
BENCHMARK(BM_MirrorTopBottom)->Arg(100)->Arg(200)->Iterations(zynbench::kEditsPerRun);
BENCHMARK(BM_CsvText)->Arg(100)->Arg(200)->Iterations(zynbench::kEditsPerRun);

}  // namespace
