// The main of the editing benchmarks: runs them, then prints for each named benchmark the
// time on the large page (argument 10000) over the time on the small page (argument 100).
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace zynbench {

// Keeps the time per iteration of each run for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration) times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

inline int runWithRatios(int argc, char** argv, const char* per,
                         std::initializer_list<const char*> names) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nlarge page (10000 paragraphs) / small page (100), per %s:\n", per);
    for (const char* name : names) {
        auto small = reporter.times.find(std::string(name) + "/100");
        auto large = reporter.times.find(std::string(name) + "/10000");
        if (small == reporter.times.end() || large == reporter.times.end() || small->second <= 0)
            continue;
        std::printf("  %-32s %6.2f\n", name, large->second / small->second);
    }
    benchmark::Shutdown();
    return 0;
}

}  // namespace zynbench
