// Shared by the table benchmarks: the page of one n x n table they edit and its middle cell.
#pragma once

#include "platform/dom/DOMImpl.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>
#include <vector>

namespace zynbench {

// Reads through a buffer larger than the processor's caches, so that the page an edit meets
// next lies in memory only, on both sizes alike. Otherwise the work done just before (making
// the page, outside the timing, or the previous iteration) leaves all of a 100 x 100 page in
// the cache but only part of a 200 x 200 one, and the ratio of the two measures the cache
// rather than the edit.
inline void coolCaches() {
    static std::vector<unsigned char> buffer(std::size_t(64) << 20, 1);
    unsigned sum = 0;
    for (std::size_t i = 0; i < buffer.size(); i += 64) sum += buffer[i];
    benchmark::DoNotOptimize(sum);
}

// Edits timed in each run of a benchmark timed by timeCooled (its Iterations). The cooling takes
// a few milliseconds, longer than most edits, so a run times one edit; the programs repeat the
// runs many times and take them in turn (zynbench::initializeForRatios), so that the median
// leaves out the edits a burst of the machine's other work slowed down, on both sizes alike.
constexpr int kEditsPerRun = 1;

// Times `edit` once per iteration, each time after `prepare` and with the caches cooled, and
// calls `restore` after it; neither of those is timed. One round is made before the timing:
// the first edit on a table grows the storage the later ones reuse (the matrix, the undo
// log, the heap), a cost of the table's making rather than of the edit.
template <class Prepare, class Edit, class Restore>
void timeCooled(benchmark::State& state, Prepare&& prepare, Edit&& edit, Restore&& restore) {
    prepare();
    edit();
    restore();
    for (auto _ : state) {
        state.PauseTiming();
        prepare();
        coolCaches();
        state.ResumeTiming();
        edit();
        state.PauseTiming();
        restore();
        state.ResumeTiming();
    }
}

// A page holding one n x n table, every cell with a short text; with `shortRows` each row
// lacks its last cell.
inline Document* makeTablePage(int n, bool shortRows = false) {
    std::string html = "<html><head><title>bench</title></head><body><table border=1>\n";
    for (int r = 0; r < n; ++r) {
        html += "<tr>";
        for (int c = 0; c < n - (shortRows ? 1 : 0); ++c)
            html += "<td>" + std::to_string(r) + "." + std::to_string(c) + "</td>";
        html += "</tr>\n";
    }
    html += "</table></body></html>";
    std::u16string text(html.begin(), html.end());
    Document* doc = DOMImpl::createDocument(u"HTML");
    doc->parse(text.c_str(), int(text.size()));
    doc->setUndoLimit(4);
    return doc;
}

// Closes the step of the edit just made and undoes it.
inline void undoEdit(Document* doc) {
    doc->closeUndoStep();
    doc->undo();
}

// The cell in the middle of the table (of a full table: row n / 2, column n / 2).
inline Element* middleCell(Document* doc, int n) {
    int wanted = (n / 2) * n + n / 2;
    Node* body = doc->getBODYElement();
    for (Node* k = body->getFirstChild(); k; k = k->nextInTree(body))
        if (k->isElement() && static_cast<Element*>(k)->getElementID() == EID_TD && wanted-- == 0)
            return static_cast<Element*>(k);
    return nullptr;
}

}  // namespace zynbench
