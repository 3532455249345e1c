// Cost of turning text into markup: CSV and tab text of 1,000 and 10,000 rows of ten cells
// into tables, and 1 MB and 10 MB of text into paragraphs, with LF-only and CR LF line ends
// (a converter that searched the rest of the text again on every line would be quadratic on
// one of them). After the timings the program prints, per conversion, the time on the large
// input over the time on the small one: ten times the input should cost at most twelve
// times the time.
//
// Build with -DZYN_BUILD_BENCH=ON (best in a Release build); the program is bench_insertion.
#include "insertion/Csv2html.h"
#include "insertion/Tab2html.h"
#include "insertion/ZynFileInsert.h"
#include "platform/site/FileProperty.h"
#include "platform/site/UrlManSiteAdapter.h"

#include "bench/EditingBench.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <cstring>
#include <memory>
#include <string>

namespace {

// Rows of ten cells, numbers and words, separated by `sep`, lines ended by `eol`.
std::u16string delimited(int rows, char16_t sep, const std::u16string& eol) {
    std::u16string text;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < 10; ++c) {
            if (c) text += sep;
            text += (c % 2) ? u"cell<" + std::u16string(1, char16_t(u'a' + c)) : std::u16string(u"1,234");
        }
        text += eol;
    }
    return text;
}

// Paragraphs of three lines, about `bytes` in all.
std::string prose(std::size_t bytes) {
    const std::string paragraph = "The quick brown fox\r\njumps over the lazy dog\r\nand runs away.\r\n\r\n";
    std::string text;
    text.reserve(bytes + paragraph.size());
    while (text.size() < bytes) text += paragraph;
    return text;
}

// A site file known by its bytes.
class MemoryProperty : public BasePropertyIF {
public:
    explicit MemoryProperty(const std::string& bytes) : bytes_(bytes) {}
    CString getUrl() const override { return u"http://example.com/a.txt"; }
    CString getFullPCPath(CWnd*) const override { return CString(); }
    bool exists() const override { return true; }
    char* getData(CWnd*) override {
        char* copy = new char[bytes_.size() + 1];
        std::memcpy(copy, bytes_.data(), bytes_.size() + 1);
        return copy;
    }
    unsigned long getSize(CWnd*) override { return static_cast<unsigned long>(bytes_.size()); }
    SiteTimeIF* lastModified(CWnd*) override { return nullptr; }
    int getCT() const override { return 0; }
    int storeData(const void*, unsigned long, int, CWnd*) override { return 0; }
    int checkout(CWnd*) override { return 0; }
    int checkin(CWnd*) override { return 0; }
    int isEdited(CWnd*) const override { return 0; }

private:
    const std::string& bytes_;
};

void BM_CsvTableLF(benchmark::State& state) {
    const std::u16string text = delimited(int(state.range(0)), u',', u"\n");
    for (auto _ : state) {
        Csv2html converter;
        std::unique_ptr<char16_t[]> out(converter.convert_mem(text.c_str(), true, true, true, true, true));
        benchmark::DoNotOptimize(out.get());
    }
}

void BM_CsvTableCRLF(benchmark::State& state) {
    const std::u16string text = delimited(int(state.range(0)), u',', u"\r\n");
    for (auto _ : state) {
        Csv2html converter;
        std::unique_ptr<char16_t[]> out(converter.convert_mem(text.c_str(), true, true, true, true, true));
        benchmark::DoNotOptimize(out.get());
    }
}

void BM_TabTable(benchmark::State& state) {
    const std::u16string text = delimited(int(state.range(0)), u'\t', u"\r\n");
    for (auto _ : state) {
        Tab2html converter;
        std::unique_ptr<char16_t[]> out(converter.convert_mem(text.c_str(), false));
        benchmark::DoNotOptimize(out.get());
    }
}

void BM_Paragraphs(benchmark::State& state) {
    const std::string text = prose(std::size_t(state.range(0)) << 20);
    MemoryProperty file(text);
    CZynUrlManSiteAdapter adapter;
    CZynFileInsert insert(adapter, nullptr);
    for (auto _ : state) {
        CString out;
        benchmark::DoNotOptimize(insert.para_insert_file(&file, out));
    }
}

}  // namespace

BENCHMARK(BM_CsvTableLF)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CsvTableCRLF)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TabTable)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
// The 10 MB run takes a good part of a second: it is given time for several iterations, so
// that the first one (which meets fresh memory) does not stand for all.
BENCHMARK(BM_Paragraphs)->Arg(1)->Arg(10)->MinTime(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
#ifdef __GLIBC__
    // Large buffers stay in the heap between iterations on both sizes alike. Otherwise the
    // allocator serves the small runs from memory it keeps while every large buffer is a fresh
    // mapping the kernel must fault in and zero, and the ratio measures that, not the
    // conversion.
    mallopt(M_MMAP_THRESHOLD, 256 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
#endif
    benchmark::Initialize(&argc, argv);
    zynbench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nten times the input / the input (goal: at most 12):\n");
    const struct {
        const char* name;
        const char* small;
        const char* large;
    } pairs[] = {{"CSV table, LF", "BM_CsvTableLF/1000", "BM_CsvTableLF/10000"},
                 {"CSV table, CR LF", "BM_CsvTableCRLF/1000", "BM_CsvTableCRLF/10000"},
                 {"tab table", "BM_TabTable/1000", "BM_TabTable/10000"},
                 {"paragraphs", "BM_Paragraphs/1/min_time:3.000", "BM_Paragraphs/10/min_time:3.000"},
                 {"URL conversion", "BM_ConvertPathAbsoluteWithEvents/1000",
                  "BM_ConvertPathAbsoluteWithEvents/10000"}};
    for (const auto& pair : pairs) {
        const double ratio = reporter.ratio(pair.large, pair.small);
        if (ratio >= 0) std::printf("  %-20s %6.2f\n", pair.name, ratio);
    }
    benchmark::Shutdown();
    return 0;
}
