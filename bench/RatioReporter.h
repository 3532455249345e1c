// The console reporter of the benchmarks that check how their cost grows: it keeps the CPU
// time per iteration of every run and answers the ratio of two runs of one benchmark, each
// taken as the median of its repetitions (--benchmark_repetitions=N). CPU time and medians,
// so that other work on the machine skews the ratios as little as it can.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace zynbench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration) times_[run.benchmark_name()].push_back(run.GetAdjustedCPUTime());
        ConsoleReporter::ReportRuns(runs);
    }
    // The median time of the run named (full run name), -1 when it did not run.
    double median(const std::string& name) const {
        auto at = times_.find(name);
        if (at == times_.end() || at->second.empty()) return -1;
        std::vector<double> sorted = at->second;
        std::sort(sorted.begin(), sorted.end());
        const std::size_t n = sorted.size();
        return n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
    }
    // The median time of run `large` over that of run `small`, -1 when either is missing.
    double ratio(const std::string& large, const std::string& small) const {
        const double l = median(large), s = median(small);
        return l < 0 || s <= 0 ? -1 : l / s;
    }
    // The same for benchmark `name` run with two arguments.
    double ratio(const std::string& name, long long large, long long small) const {
        return ratio(name + "/" + std::to_string(large), name + "/" + std::to_string(small));
    }

private:
    std::map<std::string, std::vector<double>> times_;
};

}  // namespace zynbench
