// Cost of the caret and selection commands on small and large pages: typing a character,
// inserting a tag at the caret, selecting a paragraph, asking what the selection carries,
// running the dispatcher over it, and making it bold, centred or indented (with undo), on pages of 100 and 10,000 paragraphs. The work of a command should follow what it
// touches, not the size of the page: after the timings the program prints, per operation,
// the time on the large page over the time on the small one (at most 2 is the goal).
//
// Build with -DZYN_BUILD_BENCH=ON (best in a Release build); the program is
// bench_editing_selection_bench.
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

// Typing one character at the caret (and taking it out again, so the page stays the same).
void BM_TypeCharacter(benchmark::State& state) {
    Document* doc = makePage(int(state.range(0)));
    Text* t = firstText(middleParagraph(doc));
    DomUtil du(doc);
    const CString x(u"x");
    for (auto _ : state) {
        doc->setLayoutCursor(t, 4);
        benchmark::DoNotOptimize(du.insertCharHandling(x, 0, true, Text::SPACE_VISIBLE));
        t->Delete(4, 1, true);
        doc->closeUndoStep();
    }
    DOMImpl::deleteDocument(doc);
}

// Inserting a B at the caret inside a text (and taking it out again).
void BM_InsertTagAtCaret(benchmark::State& state) {
    Document* doc = makePage(int(state.range(0)));
    Text* t = firstText(middleParagraph(doc));
    DomUtil du(doc);
    for (auto _ : state) {
        doc->setLayoutCursor(t, 4);
        Element* b = du.insertTag(EID_B, true, false, nullptr, 0);
        // Back as it was: the B goes and the two halves of the text join again.
        auto* tail = static_cast<Text*>(b->getNextSibling());
        doc->deleteNodes(b);
        t->appendData(tail->getData());
        doc->deleteNodes(tail);
        doc->closeUndoStep();
    }
    DOMImpl::deleteDocument(doc);
}

// Selecting the whole content of a paragraph.
void BM_SelectParagraph(benchmark::State& state) {
    Document* doc = makePage(int(state.range(0)));
    Element* p = middleParagraph(doc);
    DomUtil du(doc);
    for (auto _ : state) benchmark::DoNotOptimize(du.selectAllEx(true, p));
    DOMImpl::deleteDocument(doc);
}

// Whether the selected paragraph is all bold (a walk over the selected leaves).
void BM_CanInsertElementToSelection(benchmark::State& state) {
    Document* doc = makePage(int(state.range(0)));
    Element* p = middleParagraph(doc);
    DomUtil du(doc);
    du.selectAllEx(true, p);
    for (auto _ : state) benchmark::DoNotOptimize(du.canInsertElementToSelection(EID_B));
    DOMImpl::deleteDocument(doc);
}

// The dispatcher over the selected paragraph, collecting what an indent would change (the
// tree stays as it is).
void BM_CollectIndentOverParagraph(benchmark::State& state) {
    Document* doc = makePage(int(state.range(0)));
    Element* p = middleParagraph(doc);
    DomUtil du(doc);
    du.selectAllEx(true, p);
    ZynNodeArray changed;
    Node* common = nullptr;
    for (auto _ : state) {
        changed.RemoveAll();
        benchmark::DoNotOptimize(du.selectFunc(DomUtil::FUNC_CAN_ADD_INDENT, changed, &common,
                                               false, 0, false, DomUtil::dom_align(0), true,
                                               nullptr, nullptr));
    }
    DOMImpl::deleteDocument(doc);
}

// The formatting commands over the selected paragraph, each undone again so that every
// iteration starts from the same page: bold, centring and indenting.
template <typename Command>
void formatParagraph(benchmark::State& state, Command&& command) {
    Document* doc = makePage(int(state.range(0)));
    Element* p = middleParagraph(doc);
    DomUtil du(doc);
    for (auto _ : state) {
        du.selectAllEx(true, p);
        command(du);
        doc->closeUndoStep();
        doc->undo();
    }
    DOMImpl::deleteDocument(doc);
}

void BM_BoldParagraph(benchmark::State& state) {
    formatParagraph(state, [](DomUtil& du) { benchmark::DoNotOptimize(du.insertTag2Selection(EID_B, true)); });
}

void BM_AlignParagraph(benchmark::State& state) {
    formatParagraph(state, [](DomUtil& du) {
        Node* found = nullptr;
        benchmark::DoNotOptimize(du.chgAlign(DomUtil::ALIGN_CENTER, false, &found, true, nullptr, 0));
    });
}

void BM_IndentParagraph(benchmark::State& state) {
    formatParagraph(state, [](DomUtil& du) { benchmark::DoNotOptimize(du.chgIndent(true, nullptr, 0)); });
}

BENCHMARK(BM_TypeCharacter)->Arg(100)->Arg(10000);
BENCHMARK(BM_BoldParagraph)->Arg(100)->Arg(10000);
BENCHMARK(BM_AlignParagraph)->Arg(100)->Arg(10000);
BENCHMARK(BM_IndentParagraph)->Arg(100)->Arg(10000);
BENCHMARK(BM_InsertTagAtCaret)->Arg(100)->Arg(10000);
BENCHMARK(BM_SelectParagraph)->Arg(100)->Arg(10000);
BENCHMARK(BM_CanInsertElementToSelection)->Arg(100)->Arg(10000);
BENCHMARK(BM_CollectIndentOverParagraph)->Arg(100)->Arg(10000);

}  // namespace

int main(int argc, char** argv) {
    return zynbench::runWithRatios(argc, argv, "operation",
                                   {"BM_TypeCharacter", "BM_InsertTagAtCaret", "BM_SelectParagraph",
                                   "BM_CanInsertElementToSelection", "BM_CollectIndentOverParagraph",
                                   "BM_BoldParagraph", "BM_AlignParagraph", "BM_IndentParagraph"});
}
