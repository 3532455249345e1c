// Room for a large text or block of bytes about to be written whole (a page's markup, its
// encoded bytes): reserved in one step and, where the system offers them, backed by large
// memory pages. Written into fresh memory, a text of several MB otherwise takes a page fault
// every 4 KB, which on virtual machines costs more than writing the text itself. Small
// requests are left to the string's own growth.
#pragma once

#include <cstddef>
#include <string>

// Asks the system to back the whole large pages inside [data, data + bytes) with large pages
// when they are first written (a hint: nothing changes where it is not followed).
void zynAdviseLargePages(void* data, std::size_t bytes);

// Asks the system to give the memory pages inside [data, data + bytes) at once, in one call,
// instead of a fault at the first write of each 4 KB page; for memory about to be written
// through (a hint: nothing changes where it is not followed). On virtual machines a fault
// costs about twice what the page costs given this way.
void zynPrefault(void* data, std::size_t bytes);

// Gives the C library's allocator about `bytes` of memory pages at once, ahead of the small
// blocks a page about to be read takes from it (the page's strings and the buffers around
// them, about twice its size in bytes): the pages come in one call instead of a fault each
// as the heap grows, and stay with the allocator for those blocks. Where the system offers
// them, they are large pages, so the blocks written all over them cost a fault and a TLB
// entry per 2 MB instead of per 4 KB. Sized under what the page surely takes, since pages
// never used would count against the run's memory. From the host's own thread, a few times
// at most in a process.
void zynPrepareHeap(std::size_t bytes);

// The size from which zynReserveLarge asks for large pages (bytes).
constexpr std::size_t kZynLargeTextBytes = std::size_t(1) << 21;

// Reserves room for `count` units in `text` (never less than it holds).
template <typename String>
void zynReserveLarge(String& text, std::size_t count) {
    if (count <= text.capacity()) return;
    text.reserve(count);
    const std::size_t bytes = text.capacity() * sizeof(typename String::value_type);
    if (bytes >= kZynLargeTextBytes) zynAdviseLargePages(text.data(), bytes);
}
