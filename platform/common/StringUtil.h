// CZynStringUtil: text in the system's multi-byte ("ANSI") code page, which is Windows code
// page 932 (Shift_JIS) unless the host sets another default charset for CodeConv.
// Conversions never drop characters silently: the count of characters that the code page
// cannot hold (written as "?") and of byte sequences that are not valid (read as U+FFFD)
// is kept.
#pragma once

#include "platform/windows/CString.h"

#include <string>

class CZynStringUtil {
public:
    // UTF-16 text (length -1: up to its NUL).
    CZynStringUtil(const char16_t* text, int length);
    // Multi-byte text (length -1: up to its NUL).
    CZynStringUtil(const char* bytes, int length);

    // The text in the multi-byte code page, NUL-terminated; valid while the object lives.
    const char* get_ansi();
    int get_ansi_length();
    // The text as UTF-16, NUL-terminated; valid while the object lives.
    const char16_t* get_wide_char();
    int get_wide_char_length();

    // Characters written as "?" by get_ansi; byte sequences read as U+FFFD by
    // get_wide_char.
    int lossCount() const { return loss_; }

private:
    void makeAnsi();
    void makeWide();

    std::u16string wide_;
    std::string ansi_;
    bool haveWide_ = false;
    bool haveAnsi_ = false;
    int loss_ = 0;
};
