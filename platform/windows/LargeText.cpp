#include "platform/windows/LargeText.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <vector>

namespace {

// Gives `advice` for the whole large pages inside [data, data + bytes); a hint, whose failure
// (a system without it) changes nothing.
void adviseWholeLargePages(void* data, std::size_t bytes, int advice) {
    constexpr std::uintptr_t kLarge = std::uintptr_t(1) << 21;
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t from = (start + kLarge - 1) & ~(kLarge - 1);
    const std::uintptr_t to = (start + bytes) & ~(kLarge - 1);
    if (to > from) static_cast<void>(madvise(reinterpret_cast<void*>(from), to - from, advice));
}

#if defined(MADV_COLLAPSE)
constexpr int kCollapseAdvice = MADV_COLLAPSE;
#elif defined(__linux__)
constexpr int kCollapseAdvice = 25;  // Linux 6.1 and later; refused by older systems
#endif

}  // namespace

void zynAdviseLargePages(void* data, std::size_t bytes) {
#ifdef MADV_HUGEPAGE
    adviseWholeLargePages(data, bytes, MADV_HUGEPAGE);
#else
    static_cast<void>(data);
    static_cast<void>(bytes);
#endif
}

void zynPrefault(void* data, std::size_t bytes) {
#ifdef MADV_POPULATE_WRITE
    static const std::uintptr_t page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t from = (start + page - 1) & ~(page - 1);
    const std::uintptr_t to = (start + bytes) & ~(page - 1);
    if (to > from) static_cast<void>(madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE));
#else
    static_cast<void>(data);
    static_cast<void>(bytes);
#endif
}

void zynPrepareHeap(std::size_t bytes) {
#if defined(__SANITIZE_ADDRESS__)
    // A sanitizer's allocator keeps no heap of that kind.
    static_cast<void>(bytes);
#else
    // Blocks under the size the allocator maps on its own (128 KiB at first), so that they
    // come from the top of the heap side by side.
    constexpr std::size_t kBlock = std::size_t(96) << 10;
    // The blocks that stay taken (below), held for the rest of the process.
    static void* fences[16];
    static std::size_t fenceCount = 0;
    const std::size_t count = bytes / kBlock;
    if (count == 0 || fenceCount == std::size(fences)) return;
    std::vector<void*> blocks;
    blocks.reserve(count + 1);
    for (std::size_t i = 0; i <= count; ++i) {
        void* block = std::malloc(kBlock);
        if (!block) break;
        blocks.push_back(block);
    }
    if (blocks.size() < 2) {
        for (void* block : blocks) std::free(block);
        return;
    }
    // The last block stays taken, never written: it holds the others off the top of the
    // heap, which the allocator would give back to the system as soon as they are freed.
    fences[fenceCount++] = blocks.back();
    blocks.pop_back();
#if defined(MADV_HUGEPAGE) && (defined(MADV_COLLAPSE) || defined(__linux__))
    // The blocks lie side by side: their memory is asked for as large pages, which take a
    // fault (and a TLB entry) per 2 MB instead of per 4 KB; most of the time the allocator
    // showed in a large page's opening was those faults and misses, not its own work. The
    // allocator has already written a header into each block, so those large pages are
    // small ones by now: they are gathered into large ones at once.
    const auto [low, high] = std::minmax_element(blocks.begin(), blocks.end());
    const std::size_t span = std::size_t(static_cast<char*>(*high) - static_cast<char*>(*low)) + kBlock;
    if (span <= blocks.size() * (kBlock + 4096)) {
        zynAdviseLargePages(*low, span);
        adviseWholeLargePages(*low, span, kCollapseAdvice);
    }
#endif
    for (void* block : blocks) {
        zynPrefault(block, kBlock);
        std::free(block);
    }
#endif
}
