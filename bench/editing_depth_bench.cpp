// Cost of Bold, indent, Delete and Enter at the bottom of pages nested 1,000 and 100,000
// elements deep (DIVs around a paragraph), of a search from the top of such a page for a word
// at its bottom, of a Delete that joins a hidden block at the bottom to the paragraph after
// it (the caret is then put on the nearest text the view shows), and of clearing the
// alignment of the whole page selected (every node is asked for the block it would align).
// Each command is undone before the next, so every iteration meets the same page. A command
// passes every ancestor of the text it edits at most a fixed number of times: after the
// timings the program prints, per command, the time on the deep page over the time on the
// shallow one, divided by the ratio of the depths (the cost per node passed; at most 2 is the
// goal). The same commands over a selection from a paragraph before the nesting to the words
// at its bottom pass every DIV on the way down; over inline SPANs instead of DIVs, bold, larger
// and a colour meet SPANs that each hold the end of the selection.
//
// Build with -DZYN_BUILD_BENCH=ON (best in a Release build); the program is
// bench_editing_depth_bench. Run with --benchmark_repetitions=N for medians.
#include "editing/DomUtil.h"
#include "platform/dom/CharacterData.h"
#include "platform/dom/DOMImpl.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"

#include "bench/RatioReporter.h"
#include "bench/KeepFreedMemory.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>


namespace {

constexpr int kShallow = 1000;
constexpr int kDeep = 100000;

// `depth` DIVs (or elements of another `tag`), one inside the other, around a paragraph of a
// few words (or other markup), after `before` (markup outside the nesting).
Document* makeNestedPage(int depth, const char16_t* inside = u"<p>some words to edit</p>",
                         const char16_t* before = u"", const std::u16string& tag = u"div") {
    std::u16string html = u"<html><head><title>bench</title></head><body>";
    html += before;
    html.reserve(size_t(depth) * (2 * tag.size() + 5) + 128);
    for (int i = 0; i < depth; ++i) html += u"<" + tag + u">";
    html += inside;
    for (int i = 0; i < depth; ++i) html += u"</" + tag + u">";
    html += u"</body></html>";
    Document* doc = DOMImpl::createDocument(u"HTML");
    doc->parse(html.c_str(), int(html.size()));
    doc->setUndoLimit(4);
    return doc;
}

Text* deepestText(Document* doc) {
    Node* last = nullptr;
    for (Node* n = doc->getFirstChild(); n; n = n->nextInTree(doc))
        if (n->isText() && static_cast<Text*>(n)->getLength() > 0) last = n;
    return static_cast<Text*>(last);
}

// One command on the text at the bottom, then undone (undo puts the same nodes back, so the
// text is found once).
template <class Command>
void atTheBottom(benchmark::State& state, Command&& command) {
    Document* doc = makeNestedPage(int(state.range(0)));
    Text* text = deepestText(doc);
    DomUtil du(doc);
    for (auto _ : state) {
        command(doc, du, text);
        doc->closeUndoStep();
        doc->undo();
    }
    DOMImpl::deleteDocument(doc);
}

void BM_BoldDeep(benchmark::State& state) {
    atTheBottom(state, [](Document* doc, DomUtil& du, Text* text) {
        doc->eraseSelections();
        du.selection(text, 5, text, 10, false);
        benchmark::DoNotOptimize(du.insertTag2Selection(EID_B, true));
    });
}

void BM_IndentDeep(benchmark::State& state) {
    atTheBottom(state, [](Document* doc, DomUtil& du, Text* text) {
        doc->eraseSelections();
        du.selection(text, 0, text, text->getLength(), false);
        benchmark::DoNotOptimize(du.chgIndent(true, nullptr, 0));
    });
}

void BM_DeleteDeep(benchmark::State& state) {
    atTheBottom(state, [](Document* doc, DomUtil& du, Text* text) {
        doc->eraseSelections();
        doc->setLayoutCursor(text, 4);
        benchmark::DoNotOptimize(du.deleteByKey(false, false));
    });
}

void BM_EnterDeep(benchmark::State& state) {
    atTheBottom(state, [](Document* doc, DomUtil& du, Text* text) {
        doc->eraseSelections();
        doc->setLayoutCursor(text, 4);
        benchmark::DoNotOptimize(du.EnterHandling(false, true, true));
    });
}

void BM_SearchDeep(benchmark::State& state) {
    Document* doc = makeNestedPage(int(state.range(0)));
    DomUtil du(doc);
    for (auto _ : state)
        benchmark::DoNotOptimize(du.searchString(doc, DomUtBase::SEARCH_TEXT, u"edit", false, false, false,
                                                 false, false, false, false, nullptr, -1, nullptr));
    DOMImpl::deleteDocument(doc);
}

// The whole deep page selected and its alignment cleared: nothing on it carries one, so the
// command asks every node of the selection for the block it would align.
void BM_AlignClearDeep(benchmark::State& state) {
    Document* doc = makeNestedPage(int(state.range(0)));
    Element* body = doc->getBODYElement();
    DomUtil du(doc);
    for (auto _ : state) {
        doc->eraseSelections();
        du.selection(body, 0, body, body->getChildLength(), false);
        benchmark::DoNotOptimize(du.chgAlign(DomUtil::ALIGN_CLEAR_HORIZONTAL, false, nullptr, true, nullptr, 0));
        doc->closeUndoStep();
        doc->undo();
    }
    DOMImpl::deleteDocument(doc);
}

// Delete at the end of a hidden block: the caret goes to the last text the view shows.
void BM_DeleteJoinHiddenDeep(benchmark::State& state) {
    Document* doc = makeNestedPage(int(state.range(0)),
                                   u"<div style=\"display:none\">hidden words</div><p>some words to edit</p>");
    Text* hidden = nullptr;
    for (Node* n = doc->getFirstChild(); n && !hidden; n = n->nextInTree(doc))
        if (n->isText() && static_cast<Text*>(n)->data() == u"hidden words") hidden = static_cast<Text*>(n);
    DomUtil du(doc);
    for (auto _ : state) {
        doc->eraseSelections();
        doc->setLayoutCursor(hidden, hidden->getLength());
        benchmark::DoNotOptimize(du.deleteByKey(false, false));
        doc->closeUndoStep();
        doc->undo();
    }
    DOMImpl::deleteDocument(doc);
}

// A selection from a paragraph before the nesting to the words at its bottom: the command
// passes every DIV on the way down to the end. Each command is undone before the next.
template <class Command>
void fromOutside(benchmark::State& state, Command&& command, const std::u16string& tag = u"div") {
    Document* doc = makeNestedPage(int(state.range(0)), u"<p>some words to edit</p>", u"<p>start here</p>", tag);
    Text* first = nullptr;
    for (Node* n = doc->getFirstChild(); n && !first; n = n->nextInTree(doc))
        if (n->isText() && static_cast<Text*>(n)->getLength() > 0) first = static_cast<Text*>(n);
    Text* last = deepestText(doc);
    DomUtil du(doc);
    for (auto _ : state) {
        doc->eraseSelections();
        du.selection(first, 0, last, 4, false);
        command(du);
        doc->closeUndoStep();
        doc->undo();
    }
    DOMImpl::deleteDocument(doc);
}

void BM_BoldAcross(benchmark::State& state) {
    fromOutside(state, [](DomUtil& du) { benchmark::DoNotOptimize(du.insertTag2Selection(EID_B, true)); });
}

void BM_UnboldAcross(benchmark::State& state) {
    fromOutside(state, [](DomUtil& du) { benchmark::DoNotOptimize(du.deleteTagFromSelection(EID_B, true)); });
}

void BM_LargerAcross(benchmark::State& state) {
    fromOutside(state, [](DomUtil& du) { benchmark::DoNotOptimize(du.largerFont()); });
}

void BM_IndentAcross(benchmark::State& state) {
    fromOutside(state, [](DomUtil& du) { benchmark::DoNotOptimize(du.chgIndent(true, nullptr, 0)); });
}

void BM_OutdentAcross(benchmark::State& state) {
    fromOutside(state, [](DomUtil& du) { benchmark::DoNotOptimize(du.chgIndent(false, nullptr, 0)); });
}

void BM_DeleteAcross(benchmark::State& state) {
    fromOutside(state, [](DomUtil& du) { benchmark::DoNotOptimize(du.deleteByKey(false, false)); });
}

void BM_BoldAcrossSpans(benchmark::State& state) {
    fromOutside(state, [](DomUtil& du) { benchmark::DoNotOptimize(du.insertTag2Selection(EID_B, true)); }, u"span");
}

void BM_LargerAcrossSpans(benchmark::State& state) {
    fromOutside(state, [](DomUtil& du) { benchmark::DoNotOptimize(du.largerFont()); }, u"span");
}

// A colour as the host gives it: a FONT model with the COLOR, no attributes to take off.
void BM_ColorAcrossSpans(benchmark::State& state) {
    fromOutside(
        state,
        [](DomUtil& du) {
            Document* doc = du.getDocument();
            Element* model = doc->createDefElement(EID_FONT);
            model->setAttribute(u"COLOR", u"#ff0000");
            benchmark::DoNotOptimize(du.modifyFont(model, nullptr));
            doc->deleteNodes(model);
        },
        u"span");
}

}  // namespace

BENCHMARK(BM_BoldDeep)->Arg(kShallow)->Arg(kDeep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IndentDeep)->Arg(kShallow)->Arg(kDeep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DeleteDeep)->Arg(kShallow)->Arg(kDeep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EnterDeep)->Arg(kShallow)->Arg(kDeep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SearchDeep)->Arg(kShallow)->Arg(kDeep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DeleteJoinHiddenDeep)->Arg(kShallow)->Arg(kDeep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AlignClearDeep)->Arg(kShallow)->Arg(kDeep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BoldAcross)->Arg(kShallow)->Arg(kDeep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UnboldAcross)->Arg(kShallow)->Arg(kDeep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LargerAcross)->Arg(kShallow)->Arg(kDeep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IndentAcross)->Arg(kShallow)->Arg(kDeep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OutdentAcross)->Arg(kShallow)->Arg(kDeep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DeleteAcross)->Arg(kShallow)->Arg(kDeep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BoldAcrossSpans)->Arg(kShallow)->Arg(kDeep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LargerAcrossSpans)->Arg(kShallow)->Arg(kDeep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ColorAcrossSpans)->Arg(kShallow)->Arg(kDeep)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    // A command over a whole deep page takes memory for its walk in proportion to the depth
    // and gives it back at the end.
    zynbench::keepFreedMemory();
    benchmark::Initialize(&argc, argv);
    zynbench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nnested %d deep / %d deep, per node passed (goal: at most 2):\n", kDeep, kShallow);
    for (const char* name : {"BM_BoldDeep", "BM_IndentDeep", "BM_DeleteDeep", "BM_EnterDeep", "BM_SearchDeep",
                             "BM_DeleteJoinHiddenDeep", "BM_AlignClearDeep", "BM_BoldAcross", "BM_UnboldAcross",
                             "BM_LargerAcross", "BM_IndentAcross", "BM_OutdentAcross", "BM_DeleteAcross", "BM_BoldAcrossSpans",
                             "BM_LargerAcrossSpans", "BM_ColorAcrossSpans"}) {
        const double ratio = reporter.ratio(name, kDeep, kShallow);
        if (ratio >= 0) std::printf("  %-20s %6.2f\n", name, ratio / (double(kDeep) / kShallow));
    }
    benchmark::Shutdown();
    return 0;
}
