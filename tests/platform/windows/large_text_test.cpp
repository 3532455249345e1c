// Room for large texts: asking for memory ahead of writing it never changes what it holds.
#include "platform/windows/LargeText.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::vector<char> pattern(std::size_t size) {
    std::vector<char> bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>('a' + i % 23);
    return bytes;
}

}  // namespace

TEST(LargeText, PrefaultKeepsWhatTheMemoryHolds) {
    struct {
        const char* name;
        std::size_t offset, length;
    } ranges[] = {
        {"whole", 0, 5 * 4096},
        {"unaligned across pages", 123, 3 * 4096 + 17},
        {"inside one page", 100, 200},
        {"empty", 4096, 0},
    };
    for (const auto& r : ranges) {
        std::vector<char> bytes = pattern(5 * 4096);
        const std::vector<char> before = bytes;
        zynPrefault(bytes.data() + r.offset, r.length);
        EXPECT_EQ(bytes, before) << r.name;
    }
    zynPrefault(nullptr, 0);
}

TEST(LargeText, ReservedLargeTextKeepsItsText) {
    std::u16string text(1000, u'x');
    zynReserveLarge(text, (kZynLargeTextBytes / sizeof(char16_t)) * 2);
    EXPECT_EQ(text, std::u16string(1000, u'x'));
    EXPECT_GE(text.capacity(), (kZynLargeTextBytes / sizeof(char16_t)) * 2);
    zynPrefault(text.data(), text.capacity() * sizeof(char16_t));
    EXPECT_EQ(text, std::u16string(1000, u'x'));
}

// The heap made ready is used by the small blocks that follow: the heap's end does not move
// while they take less than was made ready (the C library's allocator; a sanitizer's own
// allocator keeps no heap of that kind).
#if !defined(__SANITIZE_ADDRESS__)
TEST(LargeText, PreparedHeapServesTheSmallBlocksThatFollow) {
    constexpr std::size_t kReady = std::size_t(2) << 20;
    zynPrepareHeap(kReady);
    void* const end = sbrk(0);
    std::vector<void*> blocks;
    for (std::size_t taken = 0; taken + 4096 < kReady * 3 / 4; taken += 200) blocks.push_back(std::malloc(150));
    EXPECT_EQ(sbrk(0), end);
    for (void* block : blocks) std::free(block);
    zynPrepareHeap(0);
    zynPrepareHeap(1000);
}
#endif
