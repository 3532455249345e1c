// Building the material tree's folder sub-trees: AddFolderStructure over a generated
// folder of n sub-folders (n = 1,000 and 10,000), with a last-used folder set so that
// every inserted item is checked against it. The larger run should cost at most 12 times
// the smaller; the ratio is printed after the timings.
#include "browsers/VykSampleTreeCtrl.h"
#include "platform/windows/ProcessState.h"

#include "bench/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

namespace {

struct Folders {
    std::string root;
    // Keyed by the number of sub-folders, which is also the benchmark's argument.
    std::map<int, CString> folders;
    Folders() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zynbench-XXXXXX").string();
        if (char* made = ::mkdtemp(pattern.data())) root = made;
        for (int n : {1000, 10000}) {
            std::string d = root + "/folders" + std::to_string(n);
            for (int i = 0; i < n; ++i) {
                char name[32];
                // Distinct numbers in scattered order with alternating case: m00000, M07919,
                // m15838. Both sizes start with m00000, which the benchmark relies on for its
                // last-used folder.
                std::snprintf(name, sizeof name, "%c%05d", (i % 2) ? 'M' : 'm', (i * 7919) % 100000);
                std::filesystem::create_directories(d + "/" + name);
            }
            folders[n] = CString::fromUtf8(d);
        }
    }
    ~Folders() {
        std::error_code ec;
        if (!root.empty()) std::filesystem::remove_all(root, ec);
    }
};

// The first call creates all 11,000 sub-folders; main makes it ahead of the runs, and the static's
// destructor deletes them at exit.
Folders& folders() {
    static Folders f;
    return f;
}

// Gives the benchmark a way to set the base class's lastUsedFolder directly.
class BenchTree : public CVykSampleTreeCtrl {
public:
    void setLastUsed(const CString& folder) { lastUsedFolder = folder; }
};

void BM_TreeAddFolderStructure(benchmark::State& state) {
    const CString& folder = folders().folders[static_cast<int>(state.range(0))];
    // Each iteration fills a new tree, so the item count depends on n alone. Creating and
    // destroying the windows is inside the timing.
    for (auto _ : state) {
        CWnd parent;
        parent.CreateEx(0, u"ZynWnd", u"", WS_POPUP, CRect(0, 0, 300, 600), nullptr, 0);
        BenchTree tree;
        tree.Create(WS_CHILD, CRect(0, 0, 300, 600), &parent, 1);
        // Names a sub-folder that exists in either size, and is set before the insertions that
        // compare against it.
        tree.setLastUsed(folder + u"/m00000");
        HTREEITEM root = tree.InsertItem(u"root");
        tree.AddFolderStructure(folder, root, 2, false);
        benchmark::DoNotOptimize(tree.GetCount());
        // The child window goes before its parent.
        tree.DestroyWindow();
        parent.DestroyWindow();
    }
    ZynProcessState::resetAll();
}

BENCHMARK(BM_TreeAddFolderStructure)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    folders();
    zynbench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Looks up the medians of the runs ending in /10000 and /1000. For example, 30 ms and 330 ms
    // give 11, within the limit; -1 means one of them did not run, and the line is left out.
    const double ratio = reporter.ratio("BM_TreeAddFolderStructure", 10000, 1000);
    if (ratio >= 0)
        std::printf("\nlarger run / smaller run:\n  %-28s 10000/1000 = %6.2f (at most 12)%s\n", "BM_TreeAddFolderStructure",
                    ratio, ratio <= 12 ? "" : "  TOO SLOW");
    benchmark::Shutdown();
    return 0;
}
