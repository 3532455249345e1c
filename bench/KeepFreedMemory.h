// The C library's allocator, left to its defaults, hands a freed block of a few megabytes
// back to the system (its trim and large-block thresholds) and the next iteration faults it
// in again page by page, at the machine's paging cost, while the smaller run of a ratio stays
// under those thresholds and never does; the page faults, not the work, then make most of the
// difference. An editor with pages open keeps such a heap anyway (zynedit's allocator keeps
// it too): a ratio benchmark calls this first, so that both of its runs keep theirs.
#pragma once

// Any C library header says which C library this is (__GLIBC__).
#include <cstdlib>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace zynbench {

inline void keepFreedMemory() {
#ifdef __GLIBC__
    ::mallopt(M_TRIM_THRESHOLD, 1 << 30);
    ::mallopt(M_MMAP_THRESHOLD, 32 << 20);
#endif
}

}  // namespace zynbench
