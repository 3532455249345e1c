// Characters that a charset holds under more than one code. Shift_JIS (code page 932) has
// the IBM extension kanji twice (rows ED/EE as NEC selected them and FA-FC as IBM placed them)
// and the NEC row 13 symbols again among IBM's and JIS's own; EUC-JP reads JIS X 0212 kanji
// that it writes as IBM extension codes, and row 13 symbols that are JIS row 2's too;
// GB18030 reads the vertical forms and eight CJK ideographs both at their two-byte codes and
// at their four-byte ones. Its converter writes each such character one way only, so a page
// read in one of these charsets is looked at for the codes it uses (CharsetCodec's
// codeChoices) and written
// back with them: a plain save gives the bytes of unchanged text back as they were.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace ZynCharsetCodec {

// A code of a character, its bytes as a number, the first byte highest (two to four bytes:
// 0x8FA2C3 is the bytes 8F A2 C3); `written`: the code the library writes by itself.
struct DuplicateCode {
    std::uint32_t code;
    char16_t unit;
    bool written;
};

// Every code of each character with more than one in a charset (CodeConv's codes; EUC-JP's
// table serves ISO-2022-JP through the EUC-JP form of its bytes), sorted by code; empty for a
// charset without such characters.
std::span<const DuplicateCode> duplicateCodes(int charset);

// The entry of a code in such a table, null when the code has no other.
const DuplicateCode* findDuplicateCode(std::span<const DuplicateCode> table, std::uint32_t code);

// The number of bytes of a code held as a number.
constexpr std::size_t codeLength(std::uint32_t code) {
    return code > 0xFFFFFF ? 4 : code > 0xFFFF ? 3 : 2;
}

// The code a page uses for a character with more than one, where that is not the one the
// library writes by itself.
struct CodeChoice {
    char16_t unit;
    std::uint32_t code;
};

// A page's choices in the charset its bytes were read in, one a character, sorted by unit.
// They are followed only by a writing in that same charset.
struct CodeChoices {
    int charset = 0;
    std::vector<CodeChoice> codes;
    // Some character is written at two of its codes (mixed); where it is, the text read may
    // mark each place that uses another code than its choice (marked, markCodePlaces).
    bool mixed = false;
    bool marked = false;
    bool empty() const { return codes.empty() && !marked; }
};

// The mark of a place whose character, the unit after it, is written at another code than
// its character's choice: a lone low half of a pair (no decoded text holds one, and the
// units of kept ill-formed bytes are below it), U+DD00 plus the rank of the code among the
// character's codes in its table. The page's text holds it only where the page's source is
// kept as written; a writing in the page's charset writes the character at that code, any
// other drops the mark.
constexpr char16_t kCodePlaceMark = 0xDD00;
constexpr bool isCodePlaceMark(char16_t unit) { return (unit & 0xFFFC) == kCodePlaceMark; }

// The code of `unit` at `rank` among its codes in the table (table order); 0 when none.
std::uint32_t codeAtRank(std::span<const DuplicateCode> table, char16_t unit, int rank);
// The rank of an entry among the codes of its character in the table.
int rankOf(std::span<const DuplicateCode> table, const DuplicateCode* code);

}  // namespace ZynCharsetCodec
