// The charset work of the Japanese test pages (../shared/testdata/pages, 0.3-0.4 MB each, in
// Shift_JIS, EUC-JP and UTF-8): detection of the charset from the bytes as the load asks for
// it (the verdict alone), the whole page decoded as the load reads it (detection included),
// and the decoded text encoded back into the page's charset as a save writes it.
//
// Build with -DZYN_BUILD_BENCH=ON (best in a Release build); the program is
// bench_charset_pages_bench.
#include "platform/common/CharsetCodec.h"
#include "platform/common/CharsetDetector.h"
#include "platform/common/CodeConv.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

struct PageFile {
    const char* name;
    int charset;
};

const PageFile kPages[] = {
    {"debref-ch09.ja.shift_jis.html", CodeConv::CHARSET_SHIFT_JIS},
    {"debref-ch09.ja.euc-jp.html", CodeConv::CHARSET_EUC_JP},
    {"debref-ch09.ja.utf-8.html", CodeConv::CHARSET_UTF8},
};

const std::string& bytesOf(int index) {
    static std::string cache[std::size(kPages)];
    static bool read[std::size(kPages)] = {};
    if (!read[index]) {
        std::ifstream in(std::filesystem::path(ZYN_TESTDATA_DIR) / "pages" / kPages[index].name, std::ios::binary);
        cache[index].assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        read[index] = true;
    }
    return cache[index];
}

bool havePage(benchmark::State& state) {
    if (bytesOf(int(state.range(0))).empty()) {
        state.SkipWithError("no test pages (../shared/testdata/pages)");
        return false;
    }
    state.SetLabel(kPages[state.range(0)].name);
    return true;
}

void BM_Detect(benchmark::State& state) {
    if (!havePage(state)) return;
    const std::string& bytes = bytesOf(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(ZynCharsetDetector::detect(bytes.data(), bytes.size(), CodeConv::CHARSET_SHIFT_JIS));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}

void BM_DetectAndDecode(benchmark::State& state) {
    if (!havePage(state)) return;
    const std::string& bytes = bytesOf(int(state.range(0)));
    for (auto _ : state) {
        CodeConv conv;
        benchmark::DoNotOptimize(conv.Import(bytes.data(), static_cast<unsigned long>(bytes.size()), CodeConv::CHARSET_AUTO));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}

void BM_Encode(benchmark::State& state) {
    if (!havePage(state)) return;
    const std::string& bytes = bytesOf(int(state.range(0)));
    const int charset = kPages[state.range(0)].charset;
    std::u16string text;
    int invalid = 0;
    ZynCharsetCodec::decode(charset, bytes.data(), bytes.size(), text, &invalid);
    for (auto _ : state) {
        std::string out;
        ZynCharsetCodec::encode(charset, text.data(), text.size(), false, out, nullptr);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}

}  // namespace

BENCHMARK(BM_Detect)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DetectAndDecode)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Encode)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
