// Cost of building the layer tree of a page and of following one moved layer, on pages of
// 100 and of 1,000 sibling layers, a fifth of them holding one nested layer. The main prints
// the ratio of the two sizes for each (goal: at most 12), and that of the free-layout
// conversion of flm_convert_bench.cpp.
#include "bench/RatioReporter.h"

#include "document/QelHTMLDocUtil.h"
#include "platform/css/CCSSDataManager.h"
#include "platform/dom/DOMImpl.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/host/CZynCoreAdapterIF.h"
#include "platform/host/HostDocuments.h"
#include "platform/layout/LayLayouter.h"
#include "tables_layers/LayerTreeAdapter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

// Times LayerTreeAdapter on a page of generated layers held by one Page object, which builds the
// document and links the host, the helpers and the layouter to it. BM_CreateTree fills a new tree
// in each iteration, while BM_UpdateTreeAfterMove builds one tree before the loop and then times
// how updateTree follows a change to a single layer. The main looks up the results by benchmark
// name, including one registered in another bench file.
class Host : public CZynCoreAdapterIF {
public:
    Document* getDocument() override { return document; }
    CQelHTMLDocUtil* getDocUtil() override { return util; }
    CCSSDataManager* getCssDataManager() override { return css; }
    Document* document = nullptr;
    CQelHTMLDocUtil* util = nullptr;
    CCSSDataManager* css = nullptr;
};

// Gives the tree adapter a CQelHTMLDoc whose core adapter is the page's Host; host stays null
// until the Page constructor sets it.
class HostDoc : public CQelHTMLDoc {
public:
    CZynCoreAdapterIF* getCoreAdapter() override { return host; }
    Host* host = nullptr;
};

struct Page {
    explicit Page(int layers) {
        std::u16string html = u"<html><body>";
        for (int i = 0; i < layers; ++i) {
            std::u16string n;
            for (char c : std::to_string(i)) n += char16_t(c);
            // Layer i sits at left i and top i with z-index i, so i = 7 gives L7 at 7px, 7px;
            // BM_UpdateTreeAfterMove finds its layer by this id.
            html += u"<div id=\"L" + n + u"\" style=\"position:absolute; left:" + n + u"px; top:" + n +
                    u"px; width:20px; height:20px; z-index:" + n + u"\">";
            if (i % 5 == 0) html += u"<div style=\"position:absolute; left:1px; top:1px\">n</div>";
            html += u"x</div>";
        }
        html += u"</body></html>";
        doc = DOMImpl::createDocument(u"HTML");
        doc->parse(html.c_str(), int(html.size()));
        css = std::make_unique<CCSSDataManager>(doc, u"/site/a.html");
        host.document = doc;
        host.util = &util;
        host.css = css.get();
        util.coreAdapter = &host;
        hostDoc.host = &host;
        layouter.setDocument(doc);
        doc->endUpdate();
    }
    // Members are destroyed after this body, so util and layouter would still point at deleted
    // objects if they were not detached here; css was built on the document and goes before it.
    ~Page() {
        util.coreAdapter = nullptr;
        layouter.setDocument(nullptr);
        css.reset();
        DOMImpl::deleteDocument(doc);
    }
    Document* doc = nullptr;
    std::unique_ptr<CCSSDataManager> css;
    // host, util and hostDoc hold addresses of other members, so a Page has to stay where it was
    // built.
    Host host;
    CQelHTMLDocUtil util;
    HostDoc hostDoc;
    LayLayouter layouter;
};

void BM_CreateTree(benchmark::State& state) {
    Page page(int(state.range(0)));
    for (auto _ : state) {
        DivUtil::LayerTree root;
        DivUtil::LayerTreeAdapter adapter(root, page.hostDoc, &page.layouter);
        benchmark::DoNotOptimize(adapter.createTree(page.doc->getBODYElement()));
    }
}

void BM_UpdateTreeAfterMove(benchmark::State& state) {
    int n = int(state.range(0));
    Page page(n);
    DivUtil::LayerTree root;
    DivUtil::LayerTreeAdapter adapter(root, page.hostDoc, &page.layouter);
    adapter.createTree(page.doc->getBODYElement());
    std::u16string id = u"L";
    // The middle layer is the one moved: L50 of 100, L500 of 1,000.
    for (char c : std::to_string(n / 2)) id += char16_t(c);
    Element* moved = page.doc->getElementByID(id);
    int step = 0;
    for (auto _ : state) {
        state.PauseTiming();
        page.doc->endUpdate();
        // Odd steps set 300px and even ones 5px, so each iteration changes the value the last one
        // left and updateTree has a move to follow.
        page.util.setCssValue(moved, u"left", (++step % 2) ? u"300px" : u"5px");
        state.ResumeTiming();
        benchmark::DoNotOptimize(adapter.updateTree());
    }
}

BENCHMARK(BM_CreateTree)->Arg(100)->Arg(1000);
BENCHMARK(BM_UpdateTreeAfterMove)->Arg(100)->Arg(1000);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    zynbench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n1,000 layers (paragraphs) / 100 layers (paragraphs) (goal: at most 12):\n");
    for (const char* name : {"BM_CreateTree", "BM_UpdateTreeAfterMove", "BM_ConvertToFLM"})
        std::printf("  %-24s %6.2f\n", name, reporter.ratio(name, 1000, 100));
    benchmark::Shutdown();
    return 0;
}
