// Room for large texts: asking for memory ahead of writing it never changes what it holds.
#include "platform/windows/LargeText.h"

#include <gtest/gtest.h>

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
