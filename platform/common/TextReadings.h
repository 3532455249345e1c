// What bytes read as in each of a few charsets, for a refusal that cannot tell which of them a
// page is in: the person who wrote the page sees which reading holds their text.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The text the bytes make in a charset by its name (as iconv and --input-charset name it):
// through zynedit's own converter for a charset it reads (so that the reading is the one
// --input-charset gives), else through ICU's. False when neither knows the name.
bool zynReadAs(const std::string& charset, const char* bytes, std::size_t length, std::u16string& text);

// A short piece of the bytes as each charset reads it: the first words beyond ASCII that the
// charsets read differently (for one charset, the first words beyond ASCII), at most a few
// dozen characters of each, controls shown as U+FFFD; each piece as UTF-8 in double quotes,
// in the order of the charsets. Empty when the charsets read the bytes alike, or one of them
// is unknown.
std::vector<std::string> zynReadingPieces(const char* bytes, std::size_t length, const std::vector<std::string>& charsets);

// Whether the charsets read the bytes (the first 64 KB from the first byte beyond ASCII) as
// the same text.
bool zynReadAlike(const char* bytes, std::size_t length, const std::string& one, const std::string& other);
