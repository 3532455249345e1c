// Speed of the site-wide tracking-code run: a switch-on run over a generated site of 100
// and one of 1,000 small pages, every page counted in. After the timings the program prints
// how the time grows (goal: ten times the pages at most twelve times the time), from the
// CPU time of runs of the two sites taken in turn.
#include "page_features/ZynAccessAnalysisDomUtil.h"
#include "platform/site/AccessAnalysisUtil.h"
#include "platform/site/SiteMgr50.h"
#include "platform/site/SiteMgrOperation.h"
#include "platform/site/ZynSiteMgr.h"
#include "platform/toolkit/Engineers.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <time.h>

namespace {

namespace fs = std::filesystem;

const int kPages[2] = {100, 1000};
fs::path gSites[2];
SiteMgr50 gManager;

void makeSite(const fs::path& folder, int pages) {
    fs::create_directories(folder);
    for (int i = 0; i < pages; ++i) {
        const fs::path page = folder / ("sub" + std::to_string(i % 10)) / ("p" + std::to_string(i) + ".html");
        fs::create_directories(page.parent_path());
        std::ofstream(page, std::ios::binary) << "<html><head><title>Page " << i
                                              << "</title></head><body><h1>Page</h1><p>Some text.</p></body></html>\n";
        CAccessAnalysisUrlset set;
        CAccessAnalysisUtil::GetAccessAnalysisUrlset(CString::fromUtf8(page.string()), 1, set);
        CAccessAnalysisUtil::saveSiteAccessAnalysisDB(set, true);
    }
}

bool runSite(int which) {
    ZynSiteMgr::openSite(CString::fromUtf8(gSites[which].string() + "/"), u"http://www.example.jp/", u"bench");
    SITE_INFOEX profile;
    profile.name = u"bench";
    profile.accessAnalysisSiteId = u"S-1";
    CZynSiteMgrOperation::setSiteProfile(profile);
    return CZynAccessAnalysisDomUtil().updateSiteAccessAnalysisUrlset(false, true, false);
}

void BM_SiteRun(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(runSite(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_SiteRun)->Arg(0)->Arg(1)->Iterations(2)->Unit(benchmark::kMillisecond);

// CPU time of the process (user and system) over one run, in seconds: other work on the
// machine delays a run far more than it changes the time the run computes.
double cpuSeconds(const std::function<void()>& run) {
    timespec start{}, end{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &start);
    run();
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &end);
    return double(end.tv_sec - start.tv_sec) + double(end.tv_nsec - start.tv_nsec) * 1e-9;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Runs of the two sites taken in turn, so that a change of the machine's load meets both.
constexpr int kRounds = 7;

}  // namespace

int main(int argc, char** argv) {
    CDOMEngineer::install();
    ZynSiteMgr::setSiteMgr(&gManager);
    const fs::path root = fs::temp_directory_path() / "zyn-siterun-bench";
    fs::remove_all(root);
    for (int i = 0; i < 2; ++i) {
        gSites[i] = root / ("site" + std::to_string(kPages[i]));
        makeSite(gSites[i], kPages[i]);
    }

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();

    std::vector<double> smallRuns, largeRuns;
    for (int i = 0; i < kRounds; ++i) {
        smallRuns.push_back(cpuSeconds([] { runSite(0); }));
        largeRuns.push_back(cpuSeconds([] { runSite(1); }));
    }
    const double small = median(smallRuns), large = median(largeRuns);
    std::printf("%d pages: %.1f ms, %d pages: %.1f ms (CPU time, medians of %d runs taken in turn): ten times the "
                "pages cost %.1f times the time (goal at most 12)\n",
                kPages[0], small * 1e3, kPages[1], large * 1e3, kRounds, large / small);
    ZynSiteMgr::closeSite();
    std::error_code ec;
    fs::remove_all(root, ec);
    return 0;
}
