// Cost of converting every URL of a page for insertion: pages of 1,000 and 10,000 pictures
// and links, each with an event handler naming a file, converted to absolute URLs with the
// event URLs on. table_text_bench.cpp prints the ratio of the two (goal: at most 12): a
// conversion that searched the document again for each element would be quadratic.
#include "insertion/ZynFileInsert.h"
#include "platform/dom/DOMImpl.h"
#include "platform/dom/Document.h"
#include "platform/site/UrlManSiteAdapter.h"
#include "platform/toolkit/Engineers.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::u16string pageOf(int elements) {
    std::u16string page = u"<html><head><title>t</title></head><body><script src=\"zyn.js\"></script>\n";
    for (int i = 0; i < elements; ++i) {
        const std::string digits = std::to_string(i);
        const std::u16string n(digits.begin(), digits.end());
        if (i % 2)
            page += u"<img src=\"img/p" + n + u".gif\" onclick=\"zynOpen('pages/p" + n + u".html')\">\n";
        else
            page += u"<a href=\"pages/p" + n + u".html\" onmouseover=\"zynOpen('img/o" + n + u".gif')\">l</a>\n";
    }
    return page + u"</body></html>";
}

void BM_ConvertPathAbsoluteWithEvents(benchmark::State& state) {
    if (!CDOMEngineer::getInstance()) CDOMEngineer::install();
    if (!COptionEngineer::getInstance()) COptionEngineer::install();
    const std::u16string page = pageOf(int(state.range(0)));
    CZynUrlManSiteAdapter adapter;
    CZynFileInsert insert(adapter, nullptr);
    for (auto _ : state) {
        state.PauseTiming();
        Document* doc = DOMImpl::createDocument(u"HTML");
        doc->createNodes(page.c_str(), int(page.size()), nullptr, true);
        state.ResumeTiming();
        benchmark::DoNotOptimize(
            insert.convertPath(true, doc, nullptr, u"http://h.example/dir/x.html", nullptr, false, true, false));
        state.PauseTiming();
        DOMImpl::deleteDocument(doc);
        state.ResumeTiming();
    }
}

}  // namespace

BENCHMARK(BM_ConvertPathAbsoluteWithEvents)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
