// Cost of the Delete, Backspace and Enter keys at the caret on pages of 100 and 10,000
// paragraphs: a character deleted forwards and backwards, two paragraphs joined by Delete at
// the end of the first and by Backspace at the start of the second, and a paragraph broken in
// two by Enter. Each keystroke is undone before the next, so every iteration meets the same
// page. A keystroke should cost what it touches, not the size of the page: after the timings
// the program prints, per key, the time on the large page over the time on the small one (at
// most 2 is the goal).
//
// Build with -DZYN_BUILD_BENCH=ON (best in a Release build); the program is
// bench_editing_delete_bench.
#include "editing/DomUtil.h"
#include "platform/dom/DOMImpl.h"
#include "platform/dom/Document.h"
#include "platform/dom/ElementIDDef.h"

#include "bench/EditingBench.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

using zynbench::firstText;
using zynbench::makePage;
using zynbench::middleParagraph;
Text* lastText(Element* p) { return static_cast<Text*>(p->getLastChild()); }

// One keystroke at the caret in the middle paragraph, then undone (undo puts the same
// nodes back, so the paragraph is found once).
template <class Key>
void keystroke(benchmark::State& state, Key&& key) {
    Document* doc = makePage(int(state.range(0)));
    Element* p = middleParagraph(doc);
    DomUtil du(doc);
    for (auto _ : state) {
        key(doc, du, p);
        doc->closeUndoStep();
        doc->undo();
    }
    DOMImpl::deleteDocument(doc);
}

void BM_DeleteCharacter(benchmark::State& state) {
    keystroke(state, [](Document* doc, DomUtil& du, Element* p) {
        doc->setLayoutCursor(firstText(p), 4);
        benchmark::DoNotOptimize(du.deleteByKey(false, false));
    });
}

void BM_BackspaceCharacter(benchmark::State& state) {
    keystroke(state, [](Document* doc, DomUtil& du, Element* p) {
        doc->setLayoutCursor(firstText(p), 4);
        benchmark::DoNotOptimize(du.deleteByKey(true, false));
    });
}

void BM_DeleteJoinsParagraphs(benchmark::State& state) {
    keystroke(state, [](Document* doc, DomUtil& du, Element* p) {
        Text* t = lastText(p);
        doc->setLayoutCursor(t, t->getLength());
        benchmark::DoNotOptimize(du.deleteByKey(false, false));
    });
}

void BM_BackspaceJoinsParagraphs(benchmark::State& state) {
    keystroke(state, [](Document* doc, DomUtil& du, Element* p) {
        doc->setLayoutCursor(firstText(p), 0);
        benchmark::DoNotOptimize(du.deleteByKey(true, false));
    });
}

void BM_EnterBreaksParagraph(benchmark::State& state) {
    keystroke(state, [](Document* doc, DomUtil& du, Element* p) {
        doc->setLayoutCursor(firstText(p), 4);
        benchmark::DoNotOptimize(du.EnterHandling(false, true, true));
    });
}

BENCHMARK(BM_DeleteCharacter)->Arg(100)->Arg(10000);
BENCHMARK(BM_BackspaceCharacter)->Arg(100)->Arg(10000);
BENCHMARK(BM_DeleteJoinsParagraphs)->Arg(100)->Arg(10000);
BENCHMARK(BM_BackspaceJoinsParagraphs)->Arg(100)->Arg(10000);
BENCHMARK(BM_EnterBreaksParagraph)->Arg(100)->Arg(10000);

}  // namespace

int main(int argc, char** argv) {
    return zynbench::runWithRatios(argc, argv, "keystroke",
                                   {"BM_DeleteCharacter", "BM_BackspaceCharacter", "BM_DeleteJoinsParagraphs",
                                   "BM_BackspaceJoinsParagraphs", "BM_EnterBreaksParagraph"});
}
