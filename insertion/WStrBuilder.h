// WStrBuilder: a small growable text buffer for building markup a character or a piece at
// a time. The text is NUL-terminated in a new[] buffer; the capacity (NUL included) starts
// at 256 characters, or at what the owner asks for, and doubles whenever an append would
// not fit. take() hands the buffer to the caller (who frees it with delete[]); a builder
// dropped with a buffer still in it frees it.
#pragma once

#include <cstddef>

class WStrBuilder {
public:
    static constexpr int kInitialCapacity = 256;

    explicit WStrBuilder(int initialCapacity = kInitialCapacity);
    ~WStrBuilder();
    WStrBuilder(const WStrBuilder&) = delete;
    WStrBuilder& operator=(const WStrBuilder&) = delete;

    // Empties the builder: a new buffer of the initial capacity (the old one freed).
    void init();
    void append(const char16_t* text);
    // The first count characters of text (which need not be NUL-terminated there).
    void append(const char16_t* text, std::size_t count);
    void appendChar(char16_t c);
    // The current text; empty (never null) for a builder without a buffer.
    const char16_t* get() const { return begin ? begin : u""; }
    std::size_t length() const { return begin ? static_cast<std::size_t>(end - begin) : 0; }
    // The buffer, now the caller's; the builder is left without one (an append starts a
    // new buffer).
    char16_t* take();
    // Frees the buffer.
    void clear();

    int getCapacity() const { return capacity; }

private:
    // Makes room for n more characters and the NUL.
    void reserveMore(std::size_t n);

    char16_t* begin = nullptr;
    char16_t* end = nullptr;  // the terminating NUL
    int capacity = 0;
    int initialCapacity_;
};
