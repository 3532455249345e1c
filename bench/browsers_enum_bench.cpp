// Listing material folders: a generated folder of n files and one of n sub-folders
// (n = 1,000 and 10,000), listed by enumFiles sorted and unsorted and by enumSubFolders,
// and the record block of the listed files built by makeSampleFileInfoList. The larger run
// should cost at most 12 times the smaller; the ratios are printed after the timings.
#include "browsers/SampleFileTypes.h"

#include "bench/RatioReporter.h"
#include "bench/KeepFreedMemory.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace {

// Names in mixed case and out of code-unit order, so that sorting has work to do.
std::string entryName(int i) {
    char name[32];
    std::snprintf(name, sizeof name, "%c%05d", (i % 3 == 0) ? 'B' : (i % 3 == 1 ? 'a' : 'C'), (i * 7919) % 100000);
    return name;
}

struct Folders {
    std::string root;
    std::map<int, CString> files, folders;
    Folders() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zynbench-XXXXXX").string();
        if (char* made = ::mkdtemp(pattern.data())) root = made;
        for (int n : {1000, 10000}) {
            std::string f = root + "/files" + std::to_string(n);
            std::string d = root + "/folders" + std::to_string(n);
            std::filesystem::create_directories(f);
            std::filesystem::create_directories(d);
            for (int i = 0; i < n; ++i) {
                std::ofstream(f + "/" + entryName(i) + (i % 2 ? ".gif" : ".html")) << "x";
                std::filesystem::create_directory(d + "/" + entryName(i));
            }
            files[n] = CString::fromUtf8(f);
            folders[n] = CString::fromUtf8(d);
        }
    }
    ~Folders() {
        std::error_code ec;
        if (!root.empty()) std::filesystem::remove_all(root, ec);
    }
};

Folders& folders() {
    static Folders f;
    return f;
}

void BM_EnumFilesSorted(benchmark::State& state) {
    const CString& folder = folders().files[static_cast<int>(state.range(0))];
    for (auto _ : state) {
        CStringList out;
        enumFiles(out, folder, true);
        benchmark::DoNotOptimize(out.GetCount());
    }
}

void BM_EnumFilesUnsorted(benchmark::State& state) {
    const CString& folder = folders().files[static_cast<int>(state.range(0))];
    for (auto _ : state) {
        CStringList out;
        enumFiles(out, folder, false);
        benchmark::DoNotOptimize(out.GetCount());
    }
}

void BM_EnumSubFolders(benchmark::State& state) {
    const CString& folder = folders().folders[static_cast<int>(state.range(0))];
    for (auto _ : state) {
        CStringList out;
        enumSubFolders(folder, out, false);
        benchmark::DoNotOptimize(out.GetCount());
    }
}

void BM_MakeSampleFileInfoList(benchmark::State& state) {
    CStringList paths;
    enumFiles(paths, folders().files[static_cast<int>(state.range(0))], true);
    for (auto _ : state) {
        CObList records;
        HGLOBAL block = nullptr;
        makeSampleFileInfoList(records, paths, &block);
        benchmark::DoNotOptimize(records.GetCount());
        GlobalUnlock(block);
        GlobalFree(block);
    }
}

BENCHMARK(BM_EnumFilesSorted)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EnumFilesUnsorted)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EnumSubFolders)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MakeSampleFileInfoList)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void printRatio(const zynbench::RatioReporter& r, const char* name, double bound) {
    const double ratio = r.ratio(name, 10000, 1000);
    if (ratio < 0) return;
    std::printf("  %-28s 10000/1000 = %6.2f (at most %.0f)%s\n", name, ratio, bound, ratio <= bound ? "" : "  TOO SLOW");
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // A listing of 10,000 entries frees a few megabytes at the end of each iteration.
    zynbench::keepFreedMemory();
    folders();
    zynbench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nlarger run / smaller run:\n");
    for (const char* name : {"BM_EnumFilesSorted", "BM_EnumFilesUnsorted", "BM_EnumSubFolders", "BM_MakeSampleFileInfoList"})
        printRatio(reporter, name, 12);
    benchmark::Shutdown();
    return 0;
}
