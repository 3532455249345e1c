// The calls of one named function in a piece of script text (an event handler or the content
// of a SCRIPT element), as the script-data services write them: name(arg, arg, ...). The
// scanner skips string literals and comments, so a name inside a string is no call; it
// never evaluates anything. Positions are UTF-16 offsets into the text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zynscr {

struct ScriptCall {
    std::size_t begin = 0;  // the first character of the function name
    std::size_t end = 0;    // one past the closing parenthesis
    // The arguments as written, trimmed (an empty call has none).
    std::vector<std::u16string> args;
};

// At an opening quote (', " or `): one past the closing one, or the text's end when there
// is none. Backslash escapes are skipped; a '...' or "..." string ends at a line end; a
// `...` template runs over lines, and the script of each ${...} in it (braces, strings,
// comments and templates of its own) is skipped whole, so a quote or "`" inside it does not
// end the template.
std::size_t skipLiteral(std::u16string_view text, std::size_t at);

// Every complete call of `function` in the text, in order. A name must stand on its own
// (not part of a longer identifier, not after a "."); a call without its closing
// parenthesis is not listed.
std::vector<ScriptCall> findCalls(std::u16string_view text, std::u16string_view function);

// The value of a string-literal argument ('...' or "..." with JavaScript's backslash
// escapes, zynJsUnescape). False when the argument is no single string literal.
bool unquote(std::u16string_view arg, std::u16string& value);
// name('a', 'b', ...), each value quoted by zynJsQuote.
std::u16string makeCall(std::u16string_view function, const std::vector<std::u16string>& values);

// Removes the calls from the text with the ";" that ends each and the blanks after it up to
// and including one line end. The calls must be those findCalls gave for this text.
std::u16string removeCalls(std::u16string_view text, const std::vector<ScriptCall>& calls);

// True when the text holds nothing but blanks and ";".
bool isBlankScript(std::u16string_view text);

}  // namespace zynscr
