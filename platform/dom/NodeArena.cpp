#include "platform/dom/NodeArena.h"

#include "platform/windows/LargeText.h"

#include <cstdlib>
#include <sys/mman.h>
#include <mutex>
#include <new>
#include <vector>

namespace {
// A region is made of this many chunks at most: regions grow from a few chunks (a small
// document touches a few memory pages of them) to a few MB for the large documents.
constexpr std::size_t kFirstRegionChunks = 4;
constexpr std::size_t kMaxRegionChunks = 64;
constexpr std::size_t kRegionSizes = 5;  // 4, 8, 16, 32 and 64 chunks
// Chunks are asked for ahead of their writes from the second region on (256 KB of blocks
// made): at most a chunk more than the document uses, a small share of what it holds.
constexpr std::size_t kPrefaultRegionChunks = 8;
// Regions of the largest size (4 MB) stand on huge pages where the system offers them: the
// nodes of a large document are written into fresh memory, and a fault per 4 KB page was a
// large part of the time of making them. A document comes to such regions only after its
// first 3.75 MB of nodes, so a page of a few hundred KB does not grow by 2 MB steps.
constexpr std::size_t kHugePage = std::size_t(2) << 20;

std::size_t sizeIndex(std::size_t chunks) {
    std::size_t i = 0;
    while ((kFirstRegionChunks << i) < chunks) ++i;
    return i;
}

// Regions of ended documents kept for the next ones, up to a bound: memory handed back to
// the system is faulted in again page by page by the next document, and in a run over many
// pages those faults cost more than making the nodes.
class RegionCache {
public:
    static RegionCache& get() {
        static RegionCache* cache = new RegionCache();  // never destroyed: arenas may end late
        return *cache;
    }
    void* take(std::size_t chunks, std::size_t chunkSize) {
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<void*>& list = free_[sizeIndex(chunks)];
        if (list.empty()) return nullptr;
        void* region = list.back();
        list.pop_back();
        bytes_ -= chunks * chunkSize;
        return region;
    }
    // False when the cache is full: the caller frees the region.
    bool keep(void* region, std::size_t chunks, std::size_t chunkSize) {
        std::lock_guard<std::mutex> lock(mutex_);
        const std::size_t size = chunks * chunkSize;
        if (bytes_ + size > kMaxBytes) return false;
        free_[sizeIndex(chunks)].push_back(region);
        bytes_ += size;
        return true;
    }

private:
    static constexpr std::size_t kMaxBytes = 32u << 20;
    std::mutex mutex_;
    std::vector<void*> free_[kRegionSizes];
    std::size_t bytes_ = 0;
};

}  // namespace

ZynNodeArena::~ZynNodeArena() {
    for (ChunkHeader* region = regions_; region;) {
        ChunkHeader* before = region->nextRegion;
        const std::size_t chunks = region->chunks;
        // The memory is used again as fresh: no part of it may stay poisoned.
        ASAN_UNPOISON_MEMORY_REGION(region, chunks * kChunkSize);
        if (!RegionCache::get().keep(region, chunks, kChunkSize)) std::free(region);
        region = before;
    }
}

void* ZynNodeArena::reuse(FreeBlock* b, std::size_t cls) {
    ASAN_UNPOISON_MEMORY_REGION(b, (cls + 1) * kAlign);
    free_[cls] = b->next;
    return b;
}

void* ZynNodeArena::allocateSlow(std::size_t bytes) {
    if (regionNext_ == regionEnd_) {
        const std::size_t chunks = nextRegionChunks_;
        const std::size_t size = chunks * kChunkSize;
        void* mem = RegionCache::get().take(chunks, kChunkSize);
        if (!mem) {
            const bool huge = chunks == kMaxRegionChunks && size % kHugePage == 0;
            mem = std::aligned_alloc(huge ? kHugePage : kChunkSize, size);
#ifdef MADV_HUGEPAGE
            if (mem && huge) madvise(mem, size, MADV_HUGEPAGE);  // advice only: no failure to mind
#endif
        }
        if (!mem) throw std::bad_alloc();
        if (nextRegionChunks_ < kMaxRegionChunks) nextRegionChunks_ *= 2;
        auto* first = static_cast<ChunkHeader*>(mem);
        first->arena = this;
        first->nextRegion = regions_;
        first->chunks = chunks;
        regions_ = first;
        regionNext_ = static_cast<char*>(mem);
        regionEnd_ = regionNext_ + size;
        // Blocks not handed out yet are out of bounds for the sanitizer.
        ASAN_POISON_MEMORY_REGION(regionNext_ + sizeof(ChunkHeader), size - sizeof(ChunkHeader));
    }
    // The rest of the current chunk is left unused: at most one block of the largest size.
    // The new chunk is written through as blocks are handed out: in a document already past
    // its first regions its memory is asked for in one call rather than a fault on each page
    // (a small document, of which a site run holds many, touches only what it uses).
    if (regions_->chunks >= kPrefaultRegionChunks) zynPrefault(regionNext_, kChunkSize);
    auto* header = reinterpret_cast<ChunkHeader*>(regionNext_);
    ASAN_UNPOISON_MEMORY_REGION(header, sizeof(ChunkHeader));
    header->arena = this;
    next_ = regionNext_ + sizeof(ChunkHeader);
    end_ = regionNext_ + kChunkSize;
    regionNext_ += kChunkSize;
    char* p = next_;
    next_ += bytes;
    ASAN_UNPOISON_MEMORY_REGION(p, bytes);
    return p;
}

void ZynNodeArena::expect(std::size_t bytes) {
    std::size_t smaller = 0;
    for (std::size_t chunks = kFirstRegionChunks; chunks < kMaxRegionChunks; chunks *= 2) smaller += chunks * kChunkSize;
    if (bytes > smaller) nextRegionChunks_ = kMaxRegionChunks;
}

void* ZynNodeArena::allocateOwner(std::size_t size) {
    const std::size_t bytes = (size + kAlign - 1) & ~(kAlign - 1);
    if (bytes > kChunkSize - sizeof(ChunkHeader)) throw std::bad_alloc();
    if (std::size_t(end_ - next_) >= bytes) {
        char* p = next_;
        next_ += bytes;
        ASAN_UNPOISON_MEMORY_REGION(p, bytes);
        return p;
    }
    return allocateSlow(bytes);
}

void ZynNodeArena::give(void* block, std::size_t size) {
    const std::size_t cls = classOf(size);
    auto* b = static_cast<FreeBlock*>(block);
    b->next = free_[cls];
    free_[cls] = b;
    ASAN_POISON_MEMORY_REGION(block, (cls + 1) * kAlign);
    if (--live_ == 0 && abandoned_) delete this;
}

void ZynNodeArena::release(void* block, std::size_t size) {
    if (block) of(block)->give(block, size);
}

void ZynNodeArena::abandon() {
    abandoned_ = true;
    if (live_ == 0) delete this;
}
