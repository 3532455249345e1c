// What the tab and CSV table converters share: the number test of a cell (numbers are
// right-aligned) and the escaping of a line of delimited text into markup.
#pragma once

#include <cstddef>

class WStrBuilder;

namespace ZynTableText {

// A cell that reads as a number: one optional leading "\" (the yen sign of Japanese fonts),
// "$", "+" or "-", then a digit, then digits, "." and "," only, with one "%" allowed as the
// last character. Empty and null cells are none.
bool isNumber(const char16_t* cell);
// The same over count characters.
bool isNumber(const char16_t* cell, std::size_t count);

// Appends characters from..to of a line of lineLength characters as markup: "<", ">", "&"
// become references, a line feed "<BR>", and a pair of double quotes "&quot;" unless the
// pair starts the line or its second quote is the line's last character (both quotes are
// consumed either way). A NUL ends the copy early.
void appendEscaped(WStrBuilder& out, const char16_t* line, std::size_t lineLength, std::size_t from,
                   std::size_t to);

// The first count characters of the line escaped as above, in a new[] buffer the caller
// frees with delete[].
char16_t* escapeLine(const char16_t* line, int count);

}  // namespace ZynTableText
