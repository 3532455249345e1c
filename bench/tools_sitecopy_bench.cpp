// Speed of the command-line host's site runs and of one page's link rewrite:
//  - --copy-site over generated sites of 100 and of 1,000 pages (about 30 links a page,
//    shared style sheets and pictures, nested folders): goal, the 1,000-page site at most
//    12 times the 100-page one;
//  - a single page with 1,000 and with 10,000 distinct links, every link enumerated,
//    pointed at a new place, converted and written back into the page: at most 12 times;
//    the same with links to XML files (which may hold links of their own).
// The ratios are printed after the timings (medians of five repetitions taken in turn, CPU
// time).
#include "bench/KeepFreedMemory.h"
#include "bench/RatioReporter.h"
#include "platform/common/Url.h"
#include "platform/files/FileStatus.h"
#include "tools/CliEnvironment.h"
#include "tools/CliHost.h"
#include "tools/CliLinks.h"
#include "tools/CliSite.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

fs::path gRoot;
std::map<int, fs::path> gSites;
std::map<int, fs::path> gPages;
std::map<int, fs::path> gXmlPages;

void put(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Pages in sec<a>/part<b>/ folders of ten, each with links to pages of its own folder, of
// other folders (relative and root-relative), to shared pictures and to two style sheets.
fs::path makeSite(int pages) {
    const fs::path site = gRoot / ("site" + std::to_string(pages));
    put(site / "css/site.css", "@import url(\"fonts.css\");\nbody { background: url(../images/bg.gif); }\n");
    put(site / "css/fonts.css", "p { font-family: serif; }\n");
    for (int i = 0; i < 20; ++i) put(site / "images" / ("pic" + std::to_string(i) + ".gif"), "GIF89a");
    put(site / "images/bg.gif", "GIF89a");
    auto folderOf = [](int i) { return "sec" + std::to_string(i / 100) + "/part" + std::to_string(i / 10 % 10); };
    for (int i = 0; i < pages; ++i) {
        std::ostringstream page;
        page << "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">"
             << "<title>Page " << i << "</title><link rel=\"stylesheet\" href=\"../../css/site.css\">"
             << "<style>h1 { background: url(../../images/bg.gif); }</style></head><body>\n<h1>Page</h1>\n";
        for (int k = 0; k < 10; ++k) {
            const int other = (i / 10) * 10 + k;
            if (other < pages) page << "<a href=\"p" << other << ".html\">same folder</a>\n";
        }
        for (int k = 1; k <= 10; ++k) {
            const int other = (i + k * 37) % pages;
            page << "<a href=\"" << (k % 2 ? "../../" : "/") << folderOf(other) << "/p" << other
                 << ".html#top\">other</a>\n";
        }
        for (int k = 0; k < 8; ++k) page << "<img src=\"../../images/pic" << (i + k) % 20 << ".gif\">\n";
        page << "<a href=\"http://example.com/" << i << "\">out</a> <a name=\"top\"></a>\n</body></html>\n";
        put(site / folderOf(i) / ("p" + std::to_string(i) + ".html"), page.str());
    }
    return site;
}

fs::path makePage(int links, const std::string& extension) {
    const fs::path page = gRoot / ("page" + std::to_string(links) + extension) / "index.html";
    std::ostringstream text;
    text << "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">"
         << "<title>Links</title></head><body>\n";
    for (int i = 0; i < links; ++i) text << "<a href=\"files/f" << i << extension << "\">" << i << "</a>\n";
    text << "</body></html>\n";
    put(page, text.str());
    return page;
}

void BM_CopySite(benchmark::State& state) {
    const int pages = int(state.range(0));
    const fs::path dest = gRoot / ("copy" + std::to_string(pages));
    for (auto _ : state) {
        zynedit::SiteRunReport report;
        const bool done = zynedit::copySite(CString::fromUtf8(gSites[pages].string()), CString::fromUtf8(dest.string()),
                                            report);
        if (!done) state.SkipWithError(report.error.c_str());
        state.PauseTiming();
        fs::remove_all(dest);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CopySite)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// Every link of the page leads to a file that moves from files/ to moved/.
void pageLinks(benchmark::State& state, const std::map<int, fs::path>& pages) {
    const int links = int(state.range(0));
    const fs::path& file = pages.at(links);
    const CString page = CString::fromUtf8(file.string());
    const CString from = Url::fromLocalPath(CString::fromUtf8(file.parent_path().string() + "/files/"));
    const CString to = Url::fromLocalPath(CString::fromUtf8(file.parent_path().string() + "/moved/"));
    const auto placeOf = [&](const CString& target) {
        return target.Left(from.GetLength()) == from ? to + target.Mid(from.GetLength()) : CString();
    };
    for (auto _ : state) {
        state.PauseTiming();
        auto host = std::make_unique<zynedit::CliHost>(page, CString());
        host->load();
        state.ResumeTiming();
        const int pointed = zynedit::rewriteLinksForPlace(*host, host->pageUrl(), placeOf);
        if (pointed != links) state.SkipWithError("not every link was pointed at its new place");
        state.PauseTiming();
        host.reset();
        state.ResumeTiming();
    }
}
void BM_PageLinks(benchmark::State& state) { pageLinks(state, gPages); }
BENCHMARK(BM_PageLinks)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The same with links to XML files: a file of that kind may hold links of its own, whose
// owner changes with it when it moves.
void BM_PageXmlLinks(benchmark::State& state) { pageLinks(state, gXmlPages); }
BENCHMARK(BM_PageXmlLinks)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    zynbench::initializeForRatios(&argc, argv, 5);
    zynbench::keepFreedMemory();
    gRoot = fs::temp_directory_path() / ("zyn_sitecopy_bench_" + std::to_string(::getpid()));
    for (int pages : {100, 1000}) gSites[pages] = makeSite(pages);
    for (int links : {1000, 10000}) {
        gPages[links] = makePage(links, ".html");
        gXmlPages[links] = makePage(links, ".xml");
    }
    std::ostringstream printed;
    zynedit::CliStreamOutput quiet(printed);
    int status = 0;
    {
        zynedit::CliEnvironment environment(zynedit::CliSettings(), quiet);
        zynbench::RatioReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        std::printf("\nlarger run / smaller run:\n");
        const struct {
            const char* name;
            long long large, small;
        } ratios[] = {{"BM_CopySite", 1000, 100}, {"BM_PageLinks", 10000, 1000}, {"BM_PageXmlLinks", 10000, 1000}};
        for (const auto& r : ratios) {
            const double ratio = reporter.ratio(r.name, r.large, r.small);
            if (ratio < 0) continue;
            std::printf("  %-16s %lld/%lld = %6.2f (at most 12)%s\n", r.name, r.large, r.small, ratio,
                        ratio <= 12 ? "" : "  TOO SLOW");
            // Medians of five stand a peak of load, not a change of the machine's speed half-way
            // through (or, copying sites, a disk that answers unevenly).
            const double spread = reporter.spread(r.name, r.large, r.small);
            if (spread > 0.2)
                std::printf("  %-16s (its repetitions differ by up to %.0f%%: the machine was not steady during "
                            "the run, so the ratio says little; run it again)\n", "", spread * 100);
            if (ratio > 12) status = 1;
        }
    }
    std::error_code ec;
    fs::remove_all(gRoot, ec);
    return status;
}
