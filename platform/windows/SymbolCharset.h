// Text in a SYMBOL_CHARSET font: its code points are those of the Symbol face's own
// encoding (0x20..0xFE, or the same at 0xF020..0xF0FE), which no installed Unicode face
// draws as meant (0xAC would come out as "¬"). The font code maps them to the Unicode
// characters they stand for before shaping and drawing: Greek letters, mathematical signs,
// arrows and their extenders, and the pieces of tall brackets.
#pragma once

#include <string>
#include <string_view>

namespace ZynFonts {

// The Unicode character a Symbol-encoded unit stands for; a unit outside the encoding, or
// one the face leaves empty, is returned unchanged.
char16_t symbolToUnicode(char16_t unit);
// Each unit of text mapped; one unit for one, so advances and clusters keep their places.
std::u16string symbolTextToUnicode(std::u16string_view text);

}  // namespace ZynFonts
