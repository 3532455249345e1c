// Character references of HTML: the named references of HTML 4 (and &apos;), numeric
// references, and the text forms the tree keeps (see CharacterData.h for the ESC convention).
#pragma once

#include <string>
#include <string_view>

// The escape that marks a character written as a reference in text data.
constexpr char16_t kZynRefMark = u'\x1B';

// Reads the reference that starts at source[pos] ('&'). On success gives the code point and
// the length of the reference and answers true. `strict` (attribute values) requires the
// closing ';' of named references; text also takes the common ones without it.
bool zynReadReference(std::u16string_view source, size_t pos, bool strict, char32_t& codePoint,
                      size_t& length);
// The name of a named reference for the code point (without & and ;), null when none.
const char16_t* zynEntityName(char32_t codePoint);
// The code point of a named reference (case-sensitive), 0 when unknown.
char32_t zynEntityCodePoint(std::u16string_view name);

// Text of a Text node from markup text: references resolved, held with the ESC mark except
// for the markup characters (& < > " ').
std::u16string zynDecodeText(std::u16string_view source);
// Markup text from the text of a Text node: & and < escaped, marked characters written as
// references (named where HTML has a name).
std::u16string zynEncodeText(std::u16string_view data);
// The index in markup text where the unit at dataOffset of its text (zynDecodeText) is
// written; npos when that unit is not the first of a piece of the markup (the character of a
// reference, the second half of a marked ESC) or lies past the end.
size_t zynSourceOffset(std::u16string_view source, size_t dataOffset);
// Markup text made to stand for its text with the units [dataOffset, dataOffset + dataCount)
// replaced by `insert` (written as zynEncodeText writes it), the rest kept as it was written:
// false, and the source untouched, when the change does not fall between pieces of the
// markup or the pieces would run into each other (zynSourceJoins).
bool zynSpliceSource(std::u16string& source, size_t dataOffset, size_t dataCount, std::u16string_view insert);
// The first unit in [p, end) that zynEncodeText does not write as it stands ('&', '<' or
// the mark), or `end`.
const char16_t* zynFindEncoded(const char16_t* p, const char16_t* end);
// The first `unit` in [p, end), or `end`, looked for eight units at a step as zynFindEncoded
// looks.
const char16_t* zynFindUnit(const char16_t* p, const char16_t* end, char16_t unit);
// The first unit in [p, end) that is `a`, `b` or `c`, or `end`, looked for as zynFindUnit
// looks: one pass where a text is looked through for any of a few units.
const char16_t* zynFindAnyUnit(const char16_t* p, const char16_t* end, char16_t a, char16_t b, char16_t c);
// What zynEncodeText writes for such a unit at data[at] (its reference text, in `room` or
// a constant); `used` tells how many units of the data it stands for (1 to 3).
std::u16string_view zynEncodedUnit(std::u16string_view data, size_t at, char16_t (&room)[16], size_t& used);
// zynEncodeText handing its markup in pieces, in order, to `out.put(std::u16string_view)`:
// plain runs whole, so that a writer need not make a text of it first.
template <typename Out>
void zynEncodeTextTo(std::u16string_view data, Out& out) {
    const char16_t* const begin = data.data();
    const char16_t* const end = begin + data.size();
    const char16_t* p = begin;
    while (p < end) {
        const char16_t* special = zynFindEncoded(p, end);
        if (special > p) out.put(std::u16string_view(p, size_t(special - p)));
        if (special == end) return;
        char16_t room[16];
        size_t used = 1;
        out.put(zynEncodedUnit(data, size_t(special - begin), room, used));
        p = special + used;
    }
}
// An attribute value from its markup text (references resolved, no marks).
std::u16string zynDecodeAttribute(std::u16string_view source);
// Markup text of an attribute value for the given quote ('"', '\'' or 0).
std::u16string zynEncodeAttribute(std::u16string_view value, char16_t quote);
// Whether markup text `left` written right before a character `next` would turn into other
// markup: a '<' (or "</") before a letter, '!', '?', '%' makes a tag, an open reference
// before a letter, digit, '#' or ';' grows.
bool zynSourceJoins(std::u16string_view left, char16_t next);

// The markup characters need a reference, or plain text written as markup: & < > " and
// marked characters become references.
std::u16string zynTextToSource(std::u16string_view text);
