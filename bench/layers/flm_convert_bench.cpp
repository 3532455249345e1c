// Cost of converting a page into free layout, on pages of 100 and of 1,000 paragraphs with a
// borderless table of 10 cells every 100 paragraphs; the main of layer_tree_bench.cpp prints
// the ratio (goal: at most 12).
#include "document/QelHTMLDocUtil.h"
#include "editing/DomUtil.h"
#include "platform/css/CCSSDataManager.h"
#include "platform/dom/DOMImpl.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/host/CZynCoreAdapterIF.h"
#include "platform/layout/LayLayouter.h"
#include "tables_layers/FLMConverter.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// Times CFLMConverter on a page parsed afresh for each iteration. ConvertHost is the hub the
// converter is given: it hands out the document, the helpers built for it and new layers, and owns
// none of them. Document, helpers and layouter are set up with the clock stopped; constructing the
// converter and running convertToFLM are timed.
class ConvertHost : public CZynCoreAdapterIF {
public:
    Document* getDocument() override { return document; }
    DomUtil* getDomUtil() override { return toolbox; }
    CQelHTMLDocUtil* getDocUtil() override { return util; }
    CCSSDataManager* getCssDataManager() override { return css; }
    Element* insertLayerExTopBottom(CRect* rect, bool, bool, bool) override {
        Element* div = document->createElement(u"div");
        CString style;
        // The rectangle's width and height are dropped: one at left 10, top 40 gives
        // position:absolute; left:10px; top:40px whatever its size.
        style.Format(u"position:absolute; left:%dpx; top:%dpx", rect->left, rect->top);
        div->setAttribute(u"style", style.str());
        document->getBODYElement()->appendChild(div);
        return div;
    }
    Document* document = nullptr;
    DomUtil* toolbox = nullptr;
    CQelHTMLDocUtil* util = nullptr;
    CCSSDataManager* css = nullptr;
};

std::u16string pageText(int paragraphs) {
    std::u16string html = u"<html><body>";
    for (int i = 0; i < paragraphs; ++i) {
        html += u"<p>paragraph text</p>";
        // A table follows paragraphs 99, 199 and so on, counted from 0, so 100 paragraphs bring
        // one table and 1,000 bring ten, the same mix at both sizes.
        if (i % 100 == 99) {
            html += u"<table><tr>";
            for (int c = 0; c < 10; ++c) html += u"<td>cell</td>";
            html += u"</tr></table>";
        }
    }
    return html + u"</body></html>";
}

void BM_ConvertToFLM(benchmark::State& state) {
    const std::u16string html = pageText(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        Document* doc = DOMImpl::createDocument(u"HTML");
        doc->parse(html.c_str(), int(html.size()));
        auto css = std::make_unique<CCSSDataManager>(doc, u"/site/a.html");
        auto toolbox = std::make_unique<DomUtil>(doc);
        ConvertHost host;
        CQelHTMLDocUtil util;
        host.document = doc;
        host.toolbox = toolbox.get();
        host.util = &util;
        host.css = css.get();
        util.coreAdapter = &host;
        LayLayouter layouter(doc);
        state.ResumeTiming();
        CFLMConverter converter(&host, &layouter);
        benchmark::DoNotOptimize(converter.convertToFLM());
        state.PauseTiming();
        // The layouter and util outlive the document, as they are destroyed at the end of the
        // body, so their links are cut first; toolbox and css were built on the document and are
        // freed before it.
        util.coreAdapter = nullptr;
        layouter.setDocument(nullptr);
        toolbox.reset();
        css.reset();
        DOMImpl::deleteDocument(doc);
        state.ResumeTiming();
    }
}

BENCHMARK(BM_ConvertToFLM)->Arg(100)->Arg(1000);

}  // namespace
