// The CSS 2.1 tokenizer. It cuts a style sheet (UTF-16) into the tokens of the core
// grammar, keeping whitespace and comments as tokens of their own, so that every character
// of the input belongs to exactly one token and the tokens laid end to end give the input
// back. Error cases follow the CSS error-handling rules: a string broken by a line end is a
// bad string (the line end is not part of it), an unclosed string, comment or url() at the
// end of the sheet is closed there, a url() with a stray character is a bad URI that runs to
// its closing parenthesis.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zyncss {

enum class TokenType {
    Ident,         // name
    AtKeyword,     // @name
    String,        // "..." or '...'
    BadString,     // a string cut by a line end
    Hash,          // #name
    Number,        // 12, 1.5
    Percentage,    // 50%
    Dimension,     // 12px
    Uri,           // url(...)
    BadUri,        // url( with a stray character
    UnicodeRange,  // u+0-7f
    Cdo,           // <!--
    Cdc,           // -->
    Colon,
    Semicolon,
    LeftBrace,
    RightBrace,
    LeftParen,
    RightParen,
    LeftBracket,
    RightBracket,
    Whitespace,
    Comment,
    Function,   // name(
    Includes,   // ~=
    DashMatch,  // |=
    Delim,      // any other single character
};

struct Token {
    TokenType type = TokenType::Delim;
    std::size_t begin = 0;  // offsets into the tokenized text: [begin, end)
    std::size_t end = 0;
    // Ident, AtKeyword, Hash, Function: the name with escapes resolved (no '@', '#', '(').
    // String, BadString: the contents with escapes resolved. Uri: the address.
    // Number, Percentage, Dimension: the unit ("" for a number, "%" for a percentage).
    // Delim: the character.
    std::u16string value;
    double number = 0;  // Number, Percentage, Dimension
    bool closed = true;  // String, Comment, Uri, BadUri: false when the text ended inside it
    std::u16string closer;  // when not closed: what would close it ("*/", a quote, ")")

    bool is(TokenType t) const { return type == t; }
    bool isDelim(char16_t ch) const { return type == TokenType::Delim && value.size() == 1 && value[0] == ch; }
    // Whitespace and comments: what separates the meaningful tokens.
    bool isTrivia() const { return type == TokenType::Whitespace || type == TokenType::Comment; }
    std::u16string_view text(std::u16string_view source) const { return source.substr(begin, end - begin); }
};

// Cuts the whole text into tokens. Never fails: every input gives a token list that covers
// it exactly.
std::vector<Token> tokenize(std::u16string_view text);

// The index after the component value that starts at tokens[i]: one token, or for an
// opening bracket, parenthesis, brace or function the whole run up to its matching closer
// (or `end` when it is not closed before it; `closed` then tells false).
std::size_t skipComponent(const std::vector<Token>& tokens, std::size_t i, std::size_t end, bool* closed = nullptr);

// What must follow the text to close whatever it leaves open at its end (a comment, a
// string, a url(), brackets), as the end of a sheet closes them; empty when nothing is.
std::u16string openClosers(std::u16string_view text);

// Helpers shared by the parser and the serialiser.
bool isNameChar(char16_t ch);
bool isNameStart(char16_t ch);
bool isCssWhitespace(char16_t ch);
// ASCII case-insensitive equality (CSS keywords and property names are ASCII).
bool equalsIgnoreCase(std::u16string_view a, std::u16string_view b);
std::u16string toLowerAscii(std::u16string_view s);
// Escapes a name so that it tokenizes back as one Ident with this value.
std::u16string escapeIdent(std::u16string_view name);
// Writes a string token: the text in double quotes with quotes, backslashes and line ends
// escaped.
std::u16string quoteString(std::u16string_view text);

}  // namespace zyncss
