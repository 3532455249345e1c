// Eight bytes looked at as one word.
#pragma once

#include <cstdint>

// The number of bytes of the word whose top bit is set. A multiply adds the eight bits up
// (none is lost: the sum is at most 8); the processors the program is built for may lack
// a population-count instruction, and the library's fallback for it is a call a word.
constexpr unsigned zynCountHighBits(std::uint64_t word) {
    return static_cast<unsigned>((((word >> 7) & 0x0101010101010101ull) * 0x0101010101010101ull) >> 56);
}

static_assert(zynCountHighBits(0) == 0 && zynCountHighBits(0x8080808080808080ull) == 8 &&
              zynCountHighBits(0x7F7F7F7F7F7F7F7Full) == 0 && zynCountHighBits(0x80000000000000FFull) == 2);
