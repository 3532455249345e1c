// ZynNodeArena: the memory of one document's nodes, attributes and child arrays. A page of a
// few MB makes hundreds of thousands of small blocks; taking them from the general allocator
// one by one was most of the time of opening it. The arena hands them out of large chunks
// by moving a pointer, keeps the blocks given back in one free list per size, and gives its
// chunks back all together (a bounded cache keeps them for the next documents).
//
// The document stands at the head of its arena and owns it, but a block outlives the document
// when a node is still held after the document ends (Node.h): the document then abandons the
// arena, which frees itself when its last block comes back. A block finds its arena from its own address (each chunk
// starts with a header naming it), so a node that no longer knows its document can still be
// freed.
#pragma once

#include <sanitizer/asan_interface.h>

#include <cstddef>
#include <cstdint>
#include <new>


// Nodes and attributes are made in their document's arena and freed back into it by their
// own operator new and delete (Node.h, Attr.h): `new (doc) Text(doc, data)`, `delete text`,
// `new (element) Attr()`. `near` is the document or any node of it.

class ZynNodeArena {
public:
    // The largest block the arena hands out; larger ones come from the general allocator.
    static constexpr std::size_t kMaxBlock = 256;
    // Blocks are aligned as pointers are.
    static constexpr std::size_t kAlign = 8;

    ZynNodeArena() = default;
    ZynNodeArena(const ZynNodeArena&) = delete;
    ZynNodeArena& operator=(const ZynNodeArena&) = delete;

    // A block of `size` bytes (1..kMaxBlock), aligned to kAlign.
    void* allocate(std::size_t size) {
        const std::size_t cls = classOf(size);
        void* p;
        if (FreeBlock* b = free_[cls]) {
            p = reuse(b, cls);
        } else {
            const std::size_t bytes = (cls + 1) * kAlign;
            if (std::size_t(end_ - next_) >= bytes) {
                p = next_;
                next_ += bytes;
                ASAN_UNPOISON_MEMORY_REGION(p, bytes);
            } else {
                p = allocateSlow(bytes);
            }
        }
        ++live_;
        return p;
    }
    // The block of the arena's owner (the document), of any size up to a few KB: it is not
    // counted among the blocks out and goes with the arena.
    void* allocateOwner(std::size_t size);
    // Gives back a block of `size` bytes to the arena it came from, whether or not its
    // owner still lives.
    static void release(void* block, std::size_t size);
    // The arena a block came from.
    static ZynNodeArena* of(const void* block) {
        return reinterpret_cast<const ChunkHeader*>(reinterpret_cast<std::uintptr_t>(block) &
                                                    ~std::uintptr_t(kChunkSize - 1))->arena;
    }
    // About `bytes` bytes of blocks are coming (a large page about to be parsed): when that
    // is more than the smaller regions hold, the regions made from now on are of the largest
    // size, so the blocks go straight onto large pages instead of the small ones first.
    void expect(std::size_t bytes);
    // The owner is gone: the arena frees itself at once when no block is out, else when the
    // last one comes back.
    void abandon();
    // Blocks handed out and not given back.
    std::size_t liveBlocks() const { return live_; }

private:
    // Chunks are aligned to their size, so that a block's chunk header is found by masking
    // its address.
    static constexpr std::size_t kChunkSize = 64 * 1024;
    static constexpr std::size_t kClasses = kMaxBlock / kAlign;
    // Every chunk starts with one; in the first chunk of a region it also links the regions.
    struct ChunkHeader {
        ZynNodeArena* arena;
        ChunkHeader* nextRegion;  // the region made before this one
        std::size_t chunks;       // the chunks of this region
    };
    struct FreeBlock {
        FreeBlock* next;
    };

    ~ZynNodeArena();
    static std::size_t classOf(std::size_t size) { return size ? (size - 1) / kAlign : 0; }
    void* reuse(FreeBlock* b, std::size_t cls);
    void* allocateSlow(std::size_t bytes);
    void give(void* block, std::size_t size);

    FreeBlock* free_[kClasses] = {};
    char* next_ = nullptr;  // the free part of the current chunk
    char* end_ = nullptr;
    char* regionNext_ = nullptr;  // chunks of the current region not yet begun
    char* regionEnd_ = nullptr;
    std::size_t nextRegionChunks_ = 4;  // kFirstRegionChunks
    std::size_t live_ = 0;
    bool abandoned_ = false;
    ChunkHeader* regions_ = nullptr;  // the last region made; it names the one before
};
