// The library's one way of writing a value into a JavaScript string literal, and of reading
// such a literal back. Every script text the library writes into a page or a script file
// (script calls, effect and slide-show data, event handlers, tracking code, image titles)
// quotes its values here, so that one value is written the same way wherever it lands: in a
// SCRIPT element, in an event-handler attribute or in a .js file, in single or double quotes.
#pragma once

#include <string>
#include <string_view>

// The value as the inside of a string literal in either quote:
// - the backslash and both quotes behind a backslash;
// - the line ends that would end the literal (CR, LF, U+2028, U+2029) and the other control
//   characters as escapes (\n, \t, \x01...): the HTML parser would turn a NUL into U+FFFD,
//   and XML holds no control characters;
// - "<", ">" and "&" as \x3C, \x3E, \x26: the text can then neither end the SCRIPT element
//   holding it ("</script"), nor open or close a comment there ("<!--", "-->"; older pages
//   wrap their scripts in one, inside which "<script" would hide the element's end), nor
//   read as markup where the page is XML.
// Every other character is written as it is.
std::u16string zynJsEscape(std::u16string_view value);
// The same in ASCII: every character beyond ASCII also as an escape (\uHHHH, a character
// beyond the BMP as its two halves), for a script whose charset only its page names.
std::u16string zynJsEscapeAscii(std::u16string_view value);

// The value as a whole literal in the quote given (' or ").
std::u16string zynJsQuote(std::u16string_view value, char16_t quote = u'\'');

// The value of a literal's inside (without its quotes), its escapes resolved as JavaScript
// reads them: \b \f \n \r \t \v, \0 and the older octal forms, \xHH, \uHHHH, \u{H...}, a
// backslash before a line end (which joins the lines), any other character behind a
// backslash standing for itself. False, with value unspecified, for a malformed escape or a
// CR or LF not behind a backslash, which no literal can hold.
bool zynJsUnescape(std::u16string_view body, std::u16string& value);
