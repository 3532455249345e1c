// Parse and serialise speed of the DOM on real pages of a few MB, beside libxml2's HTML
// parser on the same bytes in the same run, and the memory each keeps per node. After the
// timings the program prints the speed ratios (medians of the repetitions, CPU time; run
// with --benchmark_repetitions=N) and the bytes per node of both.
//
// Like with like: each side's tree of one iteration is freed outside the timed region and
// the freed memory is given back (malloc_trim) before the next, so neither side pays in its
// timed parse for the deferred freeing of the other's or its own previous tree; saving is
// timed on both sides as the text written and encoded to UTF-8 bytes.
#include "bench/RatioReporter.h"
#include "platform/common/CodeConv.h"
#include "platform/dom/DOMImpl.h"
#include "platform/dom/Document.h"
#include "platform/dom/Serializer.h"
#include "platform/windows/CString.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <new>
#include <string>

#ifdef ZYN_HAVE_LIBXML2
#include <libxml/HTMLparser.h>
#include <libxml/HTMLtree.h>
#include <libxml/xmlmemory.h>
#endif

// ---- allocation counting (both parsers) --------------------------------------------------

namespace {
// Counting is switched on only around the stretches printMemory measures, so timed runs pay just
// for the test of this flag. Frees are counted under the same switch, which makes gLive the net
// change since it was last set to zero, not a total of everything allocated.
bool gCounting = false;
long long gLive = 0;

// The size added is what the allocator reports as usable, not n, so rounding up is part of the
// figure and countedFree can subtract the same amount without having stored it. A request for 0
// bytes becomes 1, because malloc(0) may return null and operator new would take that for a
// failure.
void* countedMalloc(size_t n) {
    void* p = std::malloc(n ? n : 1);
    if (p && gCounting) gLive += (long long)malloc_usable_size(p);
    return p;
}
void countedFree(void* p) {
    // The size has to be read before the block is freed; afterwards the pointer may no longer be
    // passed to malloc_usable_size.
    if (p && gCounting) gLive -= (long long)malloc_usable_size(p);
    std::free(p);
}
}  // namespace

void* operator new(size_t n) {
    if (void* p = countedMalloc(n)) return p;
    throw std::bad_alloc();
}
// Forwards to the single-object form, so an array block is counted once and reports failure in the
// same way.
void* operator new[](size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { countedFree(p); }
void operator delete[](void* p) noexcept { countedFree(p); }
// The size the compiler passes is ignored: the amount subtracted must be the usable size that was
// added, which can be larger.
void operator delete(void* p, size_t) noexcept { countedFree(p); }
void operator delete[](void* p, size_t) noexcept { countedFree(p); }

#ifdef ZYN_HAVE_LIBXML2
namespace {
// The old size is taken off before the call because realloc may move or release the block. A null
// p acts as a plain allocation, and n = 0 becomes 1 so that realloc does not treat the call as a
// free.
void* xmlCountedRealloc(void* p, size_t n) {
    if (p && gCounting) gLive -= (long long)malloc_usable_size(p);
    void* q = std::realloc(p, n ? n : 1);
    if (q && gCounting) gLive += (long long)malloc_usable_size(q);
    return q;
}
// The copy must come from countedMalloc, since libxml2 releases it through countedFree. The length
// includes the terminating zero: "abc" takes 4 bytes.
char* xmlCountedStrdup(const char* s) {
    size_t n = std::strlen(s) + 1;
    char* d = static_cast<char*>(countedMalloc(n));
    if (d) std::memcpy(d, s, n);
    return d;
}
}  // namespace
#endif

// ---- pages -------------------------------------------------------------------------------

namespace {

// The position here is the benchmark argument, so DenseRange(0, 2) and the loop in main both
// depend on there being three entries. printMemory measures entry 0.
const char* const kPages[] = {"nodejs-api-all.html", "python3.11-contents.html", "python3.11-genindex-all.html"};

// One page in both forms: UTF-8 bytes as libxml2 reads them, and the UTF-16 text the DOM parses.
struct Page {
    std::string bytes;
    std::u16string text;
};

// Reads and converts each page once, on first use. The returned reference stays valid while other
// pages are added, because std::map does not move its elements. A file that cannot be opened is
// cached as an empty page, which havePages and printMemory test for.
const Page& page(int index) {
    static std::map<int, Page> cache;
    auto it = cache.find(index);
    if (it != cache.end()) return it->second;
    Page p;
    std::ifstream in(std::filesystem::path(ZYN_TESTDATA_DIR) / "pages" / kPages[index], std::ios::binary);
    p.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    p.text = zynUtf8ToUtf16(p.bytes);
    return cache.emplace(index, std::move(p)).first->second;
}

// The caller must return at once on false, before its timing loop, since the benchmark has then
// been marked as failed.
bool havePages(benchmark::State& state) {
    if (page(int(state.range(0))).bytes.empty()) {
        state.SkipWithError("no test pages (../shared/testdata/pages)");
        return false;
    }
    return true;
}

// Starts at the first child, so root itself is not counted; countXmlNodes leaves out the document
// in the same way, which keeps the bytes per node comparable.
long countNodes(const Node* root) {
    long n = 0;
    for (const Node* k = root->getFirstChild(); k; k = k->nextInTree(root)) ++n;
    return n;
}

void BM_ZynParse(benchmark::State& state) {
    if (!havePages(state)) return;
    const Page& p = page(int(state.range(0)));
    for (auto _ : state) {
        Document* doc = DOMImpl::createDocument(u"HTML");
        doc->parse(p.text.c_str(), int(p.text.size()));
        benchmark::DoNotOptimize(doc);
        state.PauseTiming();
        DOMImpl::deleteDocument(doc);
        malloc_trim(0);
        state.ResumeTiming();
    }
    // Throughput is based on the UTF-8 size even though the parser reads UTF-16, so that it
    // compares directly with libxml2: 10 passes over a 3,000,000-byte page count as 30,000,000
    // bytes.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(p.bytes.size()));
    state.SetLabel(kPages[state.range(0)]);
}

void BM_ZynDecodeAndParse(benchmark::State& state) {
    if (!havePages(state)) return;
    const Page& p = page(int(state.range(0)));
    for (auto _ : state) {
        // The conversion sits inside the timed part because libxml2 also starts from UTF-8 bytes;
        // BM_ZynParse leaves it out.
        std::u16string text = zynUtf8ToUtf16(p.bytes);
        Document* doc = DOMImpl::createDocument(u"HTML");
        doc->parse(text.c_str(), int(text.size()));
        benchmark::DoNotOptimize(doc);
        state.PauseTiming();
        DOMImpl::deleteDocument(doc);
        malloc_trim(0);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(p.bytes.size()));
    state.SetLabel(kPages[state.range(0)]);
}

void BM_ZynSerialize(benchmark::State& state) {
    if (!havePages(state)) return;
    const Page& p = page(int(state.range(0)));
    Document* doc = DOMImpl::createDocument(u"HTML");
    doc->parse(p.text.c_str(), int(p.text.size()));
    for (auto _ : state) {
        // Written and encoded as a save does it: the markup in pieces through the converter
        // into the bytes (libxml2's dump encodes too), never the whole page as text.
        std::string bytes;
        // Room for the page plus an eighth avoids repeated regrowth while pieces are appended:
        // 4,000,000 bytes reserve 4,500,000. Longer output still fits, at the price of a
        // reallocation.
        bytes.reserve(p.bytes.size() + p.bytes.size() / 8);
        CodeConv converter(CodeConv::CHARSET_UTF8);
        // The sink has to be in place before the first piece is exported. It holds bytes by
        // reference, so bytes is declared before the converter and outlives it.
        converter.BeginExport([&](const char* b, std::size_t n) {
            bytes.append(b, n);
            return true;
        });
        // The piece size passed is 65,536. Each piece goes straight to the converter, and
        // EndExport must follow the last one to finish the output.
        ZynSerializer::writeInPieces(doc, true, std::size_t(1) << 16, [&](std::u16string_view piece) {
            return converter.ExportPiece(piece.data(), piece.size());
        });
        const bool whole = converter.EndExport();
        benchmark::DoNotOptimize(whole);
        benchmark::DoNotOptimize(bytes.data());
    }
    DOMImpl::deleteDocument(doc);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(p.bytes.size()));
    state.SetLabel(kPages[state.range(0)]);
}

// The whole-text way of a save: the page's markup written into one text, then encoded to
// UTF-8 in one call, as a host does that takes the page's source and exports it.
void BM_ZynWholeText(benchmark::State& state) {
    if (!havePages(state)) return;
    const Page& p = page(int(state.range(0)));
    Document* doc = DOMImpl::createDocument(u"HTML");
    doc->parse(p.text.c_str(), int(p.text.size()));
    for (auto _ : state) {
        // The text and the converter are made anew on each pass, so allocating and freeing them is
        // part of the measured cost.
        const std::u16string text = doc->getSource();
        CodeConv converter(CodeConv::CHARSET_UTF8);
        const char* bytes = converter.Export(text.data(), long(text.size()));
        benchmark::DoNotOptimize(bytes);
    }
    DOMImpl::deleteDocument(doc);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(p.bytes.size()));
    state.SetLabel(kPages[state.range(0)]);
}

#ifdef ZYN_HAVE_LIBXML2
// Shared by the parse, serialise and memory runs so that all three see the same kind of tree.
// Errors are recovered from silently, since printing them would distort the timing, and the
// compact option affects the bytes per node.
const int kXmlOptions = HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET |
                        HTML_PARSE_COMPACT;

void BM_Libxml2Parse(benchmark::State& state) {
    if (!havePages(state)) return;
    const Page& p = page(int(state.range(0)));
    for (auto _ : state) {
        htmlDocPtr doc = htmlReadMemory(p.bytes.data(), int(p.bytes.size()), nullptr, "UTF-8", kXmlOptions);
        benchmark::DoNotOptimize(doc);
        state.PauseTiming();
        xmlFreeDoc(doc);
        malloc_trim(0);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(p.bytes.size()));
    state.SetLabel(kPages[state.range(0)]);
}

void BM_Libxml2Serialize(benchmark::State& state) {
    if (!havePages(state)) return;
    const Page& p = page(int(state.range(0)));
    htmlDocPtr doc = htmlReadMemory(p.bytes.data(), int(p.bytes.size()), nullptr, "UTF-8", kXmlOptions);
    for (auto _ : state) {
        xmlChar* mem = nullptr;
        int size = 0;
        htmlDocDumpMemory(doc, &mem, &size);
        benchmark::DoNotOptimize(mem);
        // The dump allocates a new buffer on each call, so it is freed inside the loop, and that
        // cost is timed.
        xmlFree(mem);
    }
    xmlFreeDoc(doc);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(p.bytes.size()));
    state.SetLabel(kPages[state.range(0)]);
}

long countXmlNodes(xmlDocPtr doc) {
    // Iterative: elements, text, comments and the like (attributes are not counted).
    long n = 0;
    xmlNodePtr cur = doc->children;
    while (cur) {
        ++n;
        // Only elements are descended into; the children pointer of an entity reference leads to
        // its declaration, outside the page's tree.
        if (cur->type == XML_ELEMENT_NODE && cur->children) {
            cur = cur->children;
            continue;
        }
        // With no next sibling, climbs until an ancestor has one. The parent of a top-level node
        // is the document itself, which ends the walk. For html holding head and body: html, head
        // and body are counted, then the climb from body passes html, reaches the document and
        // stops at 3.
        while (cur && !cur->next) {
            cur = cur->parent;
            if (cur == reinterpret_cast<xmlNodePtr>(doc)) cur = nullptr;
        }
        if (cur) cur = cur->next;
    }
    return n;
}
#endif

void printMemory() {
    // Fetched before counting starts, so that the page's own bytes and text are not charged to the
    // DOM.
    const Page& p = page(0);
    if (p.bytes.empty()) return;
    gLive = 0;
    gCounting = true;
    Document* doc = DOMImpl::createDocument(u"HTML");
    doc->parse(p.text.c_str(), int(p.text.size()));
    gCounting = false;
    // Saved before anything else runs; 5,000,000 bytes over 100,000 nodes would print as 50.0.
    long long zynBytes = gLive;
    long zynNodes = countNodes(doc);
    std::printf("\nmemory on %s (%zu bytes):\n", kPages[0], p.bytes.size());
    std::printf("  zyn DOM : %ld nodes, %lld bytes, %.1f bytes per node\n", zynNodes, zynBytes,
                double(zynBytes) / double(zynNodes));
    gCounting = true;
    DOMImpl::deleteDocument(doc);
    gCounting = false;
#ifdef ZYN_HAVE_LIBXML2
    gLive = 0;
    gCounting = true;
    htmlDocPtr xdoc = htmlReadMemory(p.bytes.data(), int(p.bytes.size()), nullptr, "UTF-8", kXmlOptions);
    gCounting = false;
    long long xmlBytes = gLive;
    // A failed parse gives 0 nodes, and the division below then uses 1 instead of dividing by
    // zero.
    long xmlNodes = xdoc ? countXmlNodes(xdoc) : 0;
    std::printf("  libxml2 : %ld nodes, %lld bytes, %.1f bytes per node\n", xmlNodes, xmlBytes,
                double(xmlBytes) / double(xmlNodes ? xmlNodes : 1));
    xmlFreeDoc(xdoc);
#endif
}

}  // namespace

// The arguments become the name endings /0, /1 and /2, from which main rebuilds the names to look
// up its ratios.
BENCHMARK(BM_ZynParse)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZynDecodeAndParse)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZynSerialize)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZynWholeText)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
#ifdef ZYN_HAVE_LIBXML2
BENCHMARK(BM_Libxml2Parse)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Libxml2Serialize)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
#endif

int main(int argc, char** argv) {
#ifdef ZYN_HAVE_LIBXML2
    // Must come before any other libxml2 call: a block obtained from one allocator and released by
    // another would corrupt the heap and the count. The free function comes first in the argument
    // order.
    xmlMemSetup(countedFree, countedMalloc, xmlCountedRealloc, xmlCountedStrdup);
    xmlInitParser();
#endif
    benchmark::Initialize(&argc, argv);
    zynbench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nratios (zyn time / libxml2 time, medians; below 1 is faster):\n");
    for (int i = 0; i < 3; ++i) {
        const std::string suffix = "/" + std::to_string(i);
        auto ratio = [&](const char* a, const char* b) {
            const double r = reporter.ratio(std::string(a) + suffix, std::string(b) + suffix);
            // A negative ratio means there is no pair to compare, as when a filter left one
            // benchmark out or libxml2 is not built in; the line is then dropped.
            if (r < 0) return;
            std::printf("  %-28s %-30s %.2f\n", kPages[i], (std::string(a) + " / " + b).c_str(), r);
        };
        ratio("BM_ZynParse", "BM_Libxml2Parse");
        ratio("BM_ZynDecodeAndParse", "BM_Libxml2Parse");
        ratio("BM_ZynSerialize", "BM_Libxml2Serialize");
        // Both ways of saving are set against the same libxml2 dump, so their two ratios can also
        // be compared with each other.
        ratio("BM_ZynWholeText", "BM_Libxml2Serialize");
    }
    // Runs after the timings, so counting is still off while the benchmarks are measured.
    printMemory();
    benchmark::Shutdown();
    return 0;
}
