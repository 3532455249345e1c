// The ideographs of the national character sets, U+4E00 to U+9FFF a bit each: JIS X 0208's
// level 1 and whole kanji, and GB2312's level 1 and whole hanzi. The detector weighs a decoded
// character by them. They are facts of the standards, written out here once rather than worked out by
// running the whole range through two converters on every detection; the test of this file
// works them out from ICU's tables again and compares.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ZynHanSets {

constexpr char16_t kFirst = 0x4E00;
constexpr std::size_t kCount = 0xA000 - 0x4E00;

// Whether the ideograph is in the set; false for any character outside U+4E00..U+9FFF.
bool inJisLevel1(char16_t c);     // JIS X 0208 level 1 (EUC-JP lead bytes B0-CF)
bool inJis0208(char16_t c);       // JIS X 0208, both levels
bool inGb2312(char16_t c);        // GB2312 (the hanzi of GB18030's two-byte core)
bool inGb2312Level1(char16_t c);  // GB2312 level 1, its common hanzi (lead bytes B0-D7)

}  // namespace ZynHanSets
