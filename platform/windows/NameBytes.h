// Names of files whose bytes need not be UTF-8 (an old archive's Shift_JIS or Latin-1
// names) in the library's UTF-16: a byte that is no part of valid UTF-8 is held as the lone
// low surrogate U+DC00 plus the byte (U+DC80 to U+DCFF), and written back as that byte, so
// that every name reads and writes back unchanged. Valid UTF-8 reads as zynUtf8ToUtf16.
#pragma once

#include <string>
#include <string_view>

std::u16string zynNameBytesToUtf16(std::string_view bytes);
std::string zynUtf16ToNameBytes(std::u16string_view utf16);
// The byte a unit of such a name stands for (0x80 to 0xFF), or -1 when it is no such unit.
int zynNameByteOf(char16_t unit);
