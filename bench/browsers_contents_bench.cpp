// The material tree's contents: DrawContents (sorted) and MakeFileInfoList on a gallery
// folder of n files (n = 1,000 and 10,000); and the material combo box's AddFolderStructure
// over a folder of n sub-folders. The larger run should cost at most 12 times the smaller
// for the contents and 15 times for the combo box; the ratios are printed after the
// timings.
#include "browsers/VykSampleComboBox.h"
#include "browsers/VykSampleTreeCtrl.h"
#include "platform/common/VykCommon.h"
#include "platform/windows/ProcessState.h"

#include "bench/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace {

// Product roots whose gallery (product folder 3) holds n files.
struct Products {
    std::string root;
    std::map<int, CString> roots;
    std::map<int, CString> folders;  // n sub-folders each
    Products() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zynbench-XXXXXX").string();
        // mkdtemp replaces the six X's in the buffer itself, so the pattern is a string that can
        // be written to. root stays empty when no folder could be made, and the destructor then
        // removes nothing.
        if (char* made = ::mkdtemp(pattern.data())) root = made;
        for (int n : {1000, 10000}) {
            std::string product = root + "/product" + std::to_string(n) + "/";
            std::string gallery = product + "folder3";
            std::filesystem::create_directories(gallery);
            for (int i = 0; i < n; ++i) {
                char name[32];
                // 7919 shares no factor with 100000, so the numbers stay distinct for all n files
                // while coming out of order: i = 1 gives P07919.gif, i = 3 gives P23757.html, and
                // i = 13 wraps round to P02947.gif. The sorted listing thus never meets names
                // already in order.
                std::snprintf(name, sizeof name, "%c%05d.%s", (i % 2) ? 'P' : 'p', (i * 7919) % 100000,
                              (i % 3) ? "gif" : "html");
                // The stream is a temporary, closed at the end of this statement, so no file
                // handles pile up over the 10,000 files.
                std::ofstream(gallery + "/" + name) << "x";
            }
            roots[n] = CString::fromUtf8(product);
            std::string subs = root + "/subs" + std::to_string(n);
            for (int i = 0; i < n; ++i) {
                char name[32];
                std::snprintf(name, sizeof name, "%c%05d", (i % 2) ? 'S' : 's', (i * 7919) % 100000);
                std::filesystem::create_directories(subs + "/" + name);
            }
            folders[n] = CString::fromUtf8(subs);
        }
    }
    ~Products() {
        // Passing ec makes a failed removal report there instead of throwing out of the
        // destructor.
        std::error_code ec;
        if (!root.empty()) std::filesystem::remove_all(root, ec);
    }
};

// Built on the first call, which main makes before the benchmarks run, and removed from disk when
// the program exits.
Products& products() {
    static Products p;
    return p;
}

void BM_TreeDrawContents(benchmark::State& state) {
    CVykCommon::setProductRoot(products().roots[static_cast<int>(state.range(0))]);
    CWnd parent;
    parent.CreateEx(0, u"ZynWnd", u"", WS_POPUP, CRect(0, 0, 300, 600), nullptr, 0);
    CVykSampleTreeCtrl tree;
    tree.Create(WS_CHILD, CRect(0, 0, 300, 600), &parent, 1);
    tree.AddMygallery(nullptr);
    tree.setupFTypeStrID();
    // Only the listing and its records are timed here; the window and the tree are set up once and
    // serve all iterations.
    for (auto _ : state) {
        CStringList unused;
        int typeIndex = 0;
        tree.DrawContents(0, unused, typeIndex, true, nullptr);
        CStringList paths = CStringList();
        // GetNext moves p on and leaves it null after the last entry, which ends the loop. This
        // copy is part of the measured time.
        for (POSITION p = tree.getFileList().GetHeadPosition(); p;) paths.AddTail(tree.getFileList().GetNext(p));
        tree.MakeFileInfoList(paths, true);
        benchmark::DoNotOptimize(tree.getFileInfoList().GetCount());
    }
    parent.DestroyWindow();
    ZynProcessState::resetAll();
}

void BM_ComboAddFolderStructure(benchmark::State& state) {
    const CString& folder = products().folders[static_cast<int>(state.range(0))];
    for (auto _ : state) {
        // Window and combo box are new in each iteration, so entries from earlier ones don't add
        // up. Their set-up is timed too, as a cost on both sizes.
        CWnd parent;
        parent.CreateEx(0, u"ZynWnd", u"", WS_POPUP, CRect(0, 0, 300, 300), nullptr, 0);
        CVykSampleComboBox combo;
        combo.Create(CBS_DROPDOWNLIST, CRect(0, 0, 200, 300), &parent, 1);
        combo.insertItem(u"before", 6, 6, CVykSampleComboBox::ROOT, CVykSampleComboBox::LAST);
        // The index returned for this entry is the parent under which the sub-folders go.
        const int root = combo.insertItem(u"root", 6, 6, CVykSampleComboBox::ROOT, CVykSampleComboBox::LAST);
        combo.AddFolderStructure(folder, root, 2);
        benchmark::DoNotOptimize(combo.GetCount());
        parent.DestroyWindow();
    }
    ZynProcessState::resetAll();
}

// The arguments must be keys of the maps in Products, and they form the run names, such as
// BM_TreeDrawContents/1000, that main's ratios look up.
BENCHMARK(BM_TreeDrawContents)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComboAddFolderStructure)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    products();
    zynbench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nlarger run / smaller run:\n");
    for (auto [name, bound] : {std::pair<const char*, double>{"BM_TreeDrawContents", 12},
                               std::pair<const char*, double>{"BM_ComboAddFolderStructure", 15}}) {
        // Linear cost gives about 10: 20 ms against 230 ms is 11.5 and passes a bound of 12, while
        // 250 ms is 12.5 and is marked. The ratio is -1 when a filter left out either run, and
        // nothing is printed then. The verdict doesn't change the exit code.
        const double ratio = reporter.ratio(name, 10000, 1000);
        if (ratio >= 0)
            std::printf("  %-28s 10000/1000 = %6.2f (at most %.0f)%s\n", name, ratio, bound, ratio <= bound ? "" : "  TOO SLOW");
    }
    benchmark::Shutdown();
    return 0;
}
