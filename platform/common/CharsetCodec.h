// Byte <-> UTF-16 conversion for each charset code of CodeConv, over ICU. Shift_JIS is the
// Windows code page 932 (vendor characters included) and EUC-JP its EUC counterpart, so a
// page moves between the two without losing characters; ISO-2022-JP is built on the same
// tables (JIS X 0208 with the vendor rows, half-width katakana after ESC ( I).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace ZynCharsetCodec {

// Decodes bytes of a charset (1-5, 8, 9). Ill-formed or unmapped sequences become U+FFFD
// and are counted in *invalid. flush false: an incomplete sequence at the end is not an
// error (for samples cut out of longer data). False for an unknown charset.
bool decode(int charset, const char* bytes, std::size_t length, std::u16string& out,
            int* invalid, bool flush = true);

// Encodes text into a charset (1-5, 8, 9; no byte-order mark). Characters the charset
// cannot hold are listed in *unmappable (indexes into text, in UTF-16 units); they are
// written as decimal character references ("&#9312;") when asReference is set, and left
// out otherwise. False for an unknown charset or a failure of the converter.
bool encode(int charset, const char16_t* text, std::size_t length, bool asReference,
            std::string& out, std::vector<long>* unmappable);

// The ICU converter name used for a charset; null for codes without one.
const char* icuName(int charset);

}  // namespace ZynCharsetCodec
