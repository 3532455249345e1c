// The growable text buffer of the table converters.
#include "insertion/WStrBuilder.h"

#include <climits>
#include <cstring>
#include <new>

// Each append first calls reserveMore, which makes a buffer if there is none and enlarges it when
// the text would not fit. begin, end and capacity describe one buffer and change together, with
// end on the NUL.
WStrBuilder::WStrBuilder(int initialCapacity)
    : initialCapacity_(initialCapacity > 1 ? initialCapacity : 2) {
    init();
}

WStrBuilder::~WStrBuilder() { clear(); }

void WStrBuilder::init() {
    clear();
    begin = new char16_t[static_cast<std::size_t>(initialCapacity_)];
    begin[0] = 0;
    end = begin;
    capacity = initialCapacity_;
}

void WStrBuilder::clear() {
    delete[] begin;
    begin = nullptr;
    end = nullptr;
    capacity = 0;
}

char16_t* WStrBuilder::take() {
    char16_t* taken = begin;
    begin = nullptr;
    end = nullptr;
    capacity = 0;
    return taken;
}

// One place is held back for the NUL: with capacity 256 and 200 characters used, 55 more fit, and
// a request for 56 doubles it to 512.
void WStrBuilder::reserveMore(std::size_t n) {
    if (!begin) init();
    const std::size_t used = static_cast<std::size_t>(end - begin);
    std::size_t newCapacity = static_cast<std::size_t>(capacity);
    // Doubling keeps a text built piece by piece linear in its length.
    while (newCapacity - used - 1 < n) {
        // The capacity is stored as an int, so growth stops before a doubling could exceed
        // INT_MAX.
        if (newCapacity > static_cast<std::size_t>(INT_MAX) / 2) throw std::bad_alloc();
        newCapacity *= 2;
    }
    if (newCapacity == static_cast<std::size_t>(capacity)) return;
    char16_t* grown = new char16_t[newCapacity];
    std::memcpy(grown, begin, (used + 1) * sizeof(char16_t));
    delete[] begin;
    begin = grown;
    end = grown + used;
    capacity = static_cast<int>(newCapacity);
}

// text must not point into this builder's own buffer, because growing frees that buffer before the
// copy.
void WStrBuilder::append(const char16_t* text, std::size_t count) {
    if (!text) return;
    reserveMore(count);
    if (count) std::memcpy(end, text, count * sizeof(char16_t));
    end += count;
    *end = 0;
}

void WStrBuilder::append(const char16_t* text) {
    if (!text) return;
    std::size_t n = 0;
    while (text[n]) ++n;
    append(text, n);
}

void WStrBuilder::appendChar(char16_t c) {
    reserveMore(1);
    *end++ = c;
    *end = 0;
}
