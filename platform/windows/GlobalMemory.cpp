#include "platform/windows/GlobalMemory.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <new>

#include "platform/windows/ProcessState.h"

namespace {

// The largest block: the class library's limit for one block of memory.
constexpr SIZE_T kMaxBlock = 0x7FFFFFFF;
// The flags the platform accepts (moveable, no-compact, no-discard, zero-init, discardable,
// lower, share, notify); only zero-init changes anything here.
constexpr UINT kKnownFlags = 0x7F72;

struct Block {
    std::unique_ptr<BYTE[]> bytes;
    SIZE_T size = 0;
    UINT locks = 0;
};

struct Table {
    std::mutex lock;
    std::map<std::uintptr_t, Block> blocks;
    // Handles are never reused, so an old handle cannot reach a newer block.
    std::uintptr_t next = 1;
};

Table& table() {
    static Table t;
    return t;
}

std::uintptr_t key(HGLOBAL h) { return reinterpret_cast<std::uintptr_t>(h); }

Block* find(Table& t, HGLOBAL h) {
    auto it = t.blocks.find(key(h));
    return it == t.blocks.end() ? nullptr : &it->second;
}

std::unique_ptr<BYTE[]> allocate(SIZE_T bytes) {
    // One byte at least, so a block of 0 bytes still has an address to lock.
    std::unique_ptr<BYTE[]> p(new (std::nothrow) BYTE[bytes ? bytes : 1]);
    if (p) std::memset(p.get(), 0, bytes ? bytes : 1);
    return p;
}

void freeAll() {
    Table& t = table();
    std::lock_guard<std::mutex> g(t.lock);
    t.blocks.clear();
}

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) {
    if ((flags & ~kKnownFlags) != 0 || bytes > kMaxBlock) return nullptr;
    auto p = allocate(bytes);
    if (!p) return nullptr;
    Table& t = table();
    std::lock_guard<std::mutex> g(t.lock);
    ZynProcessState::registerReset(&freeAll);
    std::uintptr_t k = t.next++;
    Block& b = t.blocks[k];
    b.bytes = std::move(p);
    b.size = bytes;
    return reinterpret_cast<HGLOBAL>(k);
}

LPVOID GlobalLock(HGLOBAL block) {
    Table& t = table();
    std::lock_guard<std::mutex> g(t.lock);
    Block* b = find(t, block);
    if (!b) return nullptr;
    ++b->locks;
    return b->bytes.get();
}

BOOL GlobalUnlock(HGLOBAL block) {
    Table& t = table();
    std::lock_guard<std::mutex> g(t.lock);
    Block* b = find(t, block);
    if (!b || b->locks == 0) return FALSE;
    --b->locks;
    return b->locks > 0 ? TRUE : FALSE;
}

SIZE_T GlobalSize(HGLOBAL block) {
    Table& t = table();
    std::lock_guard<std::mutex> g(t.lock);
    Block* b = find(t, block);
    return b ? b->size : 0;
}

UINT GlobalLockCount(HGLOBAL block) {
    Table& t = table();
    std::lock_guard<std::mutex> g(t.lock);
    Block* b = find(t, block);
    return b ? b->locks : 0;
}

HGLOBAL GlobalFree(HGLOBAL block) {
    if (!block) return nullptr;
    Table& t = table();
    std::lock_guard<std::mutex> g(t.lock);
    auto it = t.blocks.find(key(block));
    if (it == t.blocks.end()) return block;
    t.blocks.erase(it);
    return nullptr;
}

HGLOBAL GlobalReAlloc(HGLOBAL block, SIZE_T bytes, UINT flags) {
    if ((flags & ~kKnownFlags) != 0 || bytes > kMaxBlock) return nullptr;
    Table& t = table();
    std::lock_guard<std::mutex> g(t.lock);
    Block* b = find(t, block);
    // A locked block has handed out its address; moving it would leave that dangling.
    if (!b || b->locks > 0) return nullptr;
    auto p = allocate(bytes);
    if (!p) return nullptr;
    std::memcpy(p.get(), b->bytes.get(), std::min(bytes, b->size));
    b->bytes = std::move(p);
    b->size = bytes;
    return block;
}

std::size_t ZynGlobalMemory::liveBlocks() {
    Table& t = table();
    std::lock_guard<std::mutex> g(t.lock);
    return t.blocks.size();
}

bool ZynGlobalMemory::isLive(HGLOBAL block) {
    Table& t = table();
    std::lock_guard<std::mutex> g(t.lock);
    return find(t, block) != nullptr;
}
