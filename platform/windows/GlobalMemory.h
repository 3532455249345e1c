// Global memory blocks: the movable, lockable blocks that the clipboard and drag-and-drop
// hand between programs. A handle is a key into a process-wide table, never a pointer, so a
// freed or unknown handle answers null or failure instead of touching freed memory.
#pragma once

#include <cstddef>

#include "platform/windows/ZynTypes.h"

struct ZynGlobalBlock__ {
    int unused;
};
using HGLOBAL = ZynGlobalBlock__*;
using HANDLE = HGLOBAL;
using LPVOID = void*;
using SIZE_T = std::size_t;

constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
constexpr UINT GMEM_DDESHARE = 0x2000;  // accepted; every block is shareable here
constexpr UINT GMEM_SHARE = GMEM_DDESHARE;

// A new block of `bytes` bytes (zero-filled always: a block never shows stale memory);
// null when the size is too large or memory runs out. Flag bits the platform does not
// know are refused.
HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes);
// The block's bytes, counting one more lock; null for a freed or unknown handle. A block of
// 0 bytes still answers a valid (unusable) pointer.
LPVOID GlobalLock(HGLOBAL block);
// One lock less; TRUE while the block is still locked, FALSE when it is now unlocked or the
// handle is unknown.
BOOL GlobalUnlock(HGLOBAL block);
// The block's size; 0 for a freed or unknown handle.
SIZE_T GlobalSize(HGLOBAL block);
// Frees the block: null on success, the handle itself when it was unknown (a double free).
HGLOBAL GlobalFree(HGLOBAL block);
// Resizes an unlocked block, keeping its bytes and zero-filling growth; null on failure
// (the block is then unchanged).
HGLOBAL GlobalReAlloc(HGLOBAL block, SIZE_T bytes, UINT flags);
// The lock count of a live block; 0 otherwise.
UINT GlobalLockCount(HGLOBAL block);

namespace ZynGlobalMemory {
// The number of blocks alive; tests use it to see that nothing leaks.
std::size_t liveBlocks();
// Whether the handle names a block not yet freed.
bool isLive(HGLOBAL block);
}  // namespace ZynGlobalMemory
