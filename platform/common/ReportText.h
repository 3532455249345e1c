// The words a report in English gives a charset and a place in a text: the lines a host
// prints of a page it reads or writes, and the run that moves a site's files, name charsets
// and places the same way.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Walks a text's characters keeping the line and column of each (lines end at CR LF, LF or
// CR; columns count characters from 1, a surrogate pair as one).
struct ZynTextPlace {
    std::size_t line = 1;
    std::size_t column = 1;
    // Steps over the unit at i (and the low half of a pair after it); returns the next index.
    std::size_t step(std::u16string_view text, std::size_t i);
    // "line 3, column 12"
    std::string text() const;
};

// "line 3, column 12" for the character at `index` of a text.
std::string zynPlaceOf(std::u16string_view text, std::size_t index);

// The name a charset code is written with ("UTF-8", "ISO-2022-JP"), the same in every line;
// "charset N" for codes without one.
std::string zynCharsetLabel(int charset);
