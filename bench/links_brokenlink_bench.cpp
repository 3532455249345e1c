// The broken-link check of a generated site of 100 and of 1,000 pages, every page checked
// with one table for the run against a local HTTP server: each page links a few good
// addresses (asked on every page), one broken address of its own (asked once, then in the
// table) and a few broken addresses shared by the site (asked once per run), and local
// files, some missing. The larger site should cost at most 12 times the smaller.
#include "links/LinkCheckers.h"
#include "platform/dom/DOMImpl.h"
#include "platform/dom/Document.h"
#include "platform/site/UrlManSiteAdapter.h"
#include "platform/toolkit/UrlEngineer.h"

#include "bench/RatioReporter.h"
#include "tests/support/LocalHttpServer.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Site {
    zyntest::LocalHttpServer server;
    std::string root;
    Site() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zynbench-XXXXXX").string();
        if (char* made = ::mkdtemp(pattern.data())) root = made;
        std::ofstream(root + "/present.gif") << "GIF";
    }
    ~Site() {
        std::error_code ec;
        if (!root.empty()) std::filesystem::remove_all(root, ec);
    }
    std::u16string page(int i) const {
        std::string markup = "<html><body>";
        for (int k = 0; k < 3; ++k) markup += "<a href=\"" + server.url("/ok") + "?k=" + std::to_string(k) + "\">g</a>";
        markup += "<a href=\"" + server.url("/gone") + "?page=" + std::to_string(i) + "\">own</a>";
        for (int k = 0; k < 2; ++k) markup += "<a href=\"" + server.url("/gone") + "?shared=" + std::to_string(k) + "\">s</a>";
        markup += "<img src=\"present.gif\"><img src=\"missing" + std::to_string(i % 7) + ".gif\">";
        markup += "<a href=\"#top\">t</a><p>text " + std::to_string(i) + "</p></body></html>";
        return std::u16string(markup.begin(), markup.end());
    }
};

Site& site() {
    static Site s;
    return s;
}

void BM_BrokenLinkRun(benchmark::State& state) {
    const int pages = static_cast<int>(state.range(0));
    CUrlEngineer::install().setRequestTimeoutMs(2000);
    std::vector<std::u16string> markup;
    for (int i = 0; i < pages; ++i) markup.push_back(site().page(i));
    const CString src = CString::fromUtf8("file://" + site().root + "/page.html");
    CZynUrlManSiteAdapter adapter;
    for (auto _ : state) {
        CBrokenLinkTable table;
        int broken = 0;
        for (const std::u16string& text : markup) {
            Document* doc = DOMImpl::createDocument(u"HTML");
            doc->parse(text.c_str(), static_cast<int>(text.size()));
            {
                CBrokenLinkUrlManipulator checker(adapter, src, CString(), nullptr, doc, &table, 0);
                checker.enumNodeUrls(nullptr, nullptr);
                broken += checker.getUrlRecs().GetSize();
            }
            DOMImpl::deleteDocument(doc);
        }
        benchmark::DoNotOptimize(broken);
    }
}

BENCHMARK(BM_BrokenLinkRun)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    zynbench::initializeForRatios(&argc, argv, 5);
    if (!site().server.running()) {
        std::fprintf(stderr, "no local HTTP server\n");
        return 1;
    }
    zynbench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double ratio = reporter.ratio("BM_BrokenLinkRun", 1000, 100);
    std::printf("\nlarger run / smaller run:\n  BM_BrokenLinkRun 1000/100 = %6.2f (at most 12)%s\n", ratio,
                ratio >= 0 && ratio <= 12 ? "" : "  TOO SLOW");
    benchmark::Shutdown();
    return 0;
}
