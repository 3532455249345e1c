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
    // How far apart the repetitions of a run are: (slowest - fastest) / median, 0 when it
    // did not run. A wide spread means the machine was not steady while the run was taken.
    double spread(const std::string& name) const {
        auto at = times_.find(name);
        const double mid = median(name);
        if (at == times_.end() || mid <= 0) return 0;
        const auto [fastest, slowest] = std::minmax_element(at->second.begin(), at->second.end());
        return (*slowest - *fastest) / mid;
    }
    // The wider spread of benchmark `name`'s two runs with arguments `large` and `small`.
    double spread(const std::string& name, long long large, long long small) const {
        return std::max(spread(runName(name, large)), spread(runName(name, small)));
    }
    // The median time of run `large` over that of run `small`, -1 when either is missing.
    double ratio(const std::string& large, const std::string& small) const {
        const double l = median(large), s = median(small);
        return l < 0 || s <= 0 ? -1 : l / s;
    }
    // The same for benchmark `name` run with two arguments.
    double ratio(const std::string& name, long long large, long long small) const {
        return ratio(runName(name, large), runName(name, small));
    }

private:
    static std::string runName(const std::string& name, long long arg) { return name + "/" + std::to_string(arg); }
    std::map<std::string, std::vector<double>> times_;
};

// benchmark::Initialize for a program that prints ratios: unless its command line says
// otherwise, every run is repeated `repetitions` times and the repetitions of all runs are
// taken in turn (random interleaving), so that a change of the machine's load meets the
// sizes compared alike and the medians leave its peaks out.
inline void initializeForRatios(int* argc, char** argv, int repetitions) {
    static std::vector<std::string> added;
    static std::vector<char*> args;
    const auto given = [&](const std::string& flag) {
        for (int i = 1; i < *argc; ++i)
            if (std::string(argv[i]).rfind(flag, 0) == 0) return true;
        return false;
    };
    if (!given("--benchmark_repetitions")) added.push_back("--benchmark_repetitions=" + std::to_string(repetitions));
    if (!given("--benchmark_enable_random_interleaving"))
        added.push_back("--benchmark_enable_random_interleaving=true");
    args.assign(argv, argv + *argc);
    for (std::string& flag : added) args.insert(args.begin() + 1, flag.data());
    int count = int(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
}

}  // namespace zynbench
