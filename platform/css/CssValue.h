// Values of declarations: the value kinds of the property table, the split of a value into
// number and unit, and the url() references inside a piece of style text (listed and
// rewritten in place, everything around them kept as written).
#pragma once

#include "platform/css/CssTokenizer.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Value kinds of the property table and of CCSSParser::ValueToString.
enum CSSValueKind {
    CSSVALUE_NONE = 0,    // no value
    CSSVALUE_NUMBER = 1,  // a number with its unit ("px", "%", "" ...) in the text
    CSSVALUE_TEXT = 2,    // anything else, kept as text
};

namespace zyncss {

// Splits a value into number and unit when it is one number, percentage or dimension with
// an optional sign ("-12.5px" gives -12.5 and "px"); false otherwise.
bool splitNumber(std::u16string_view value, double& number, std::u16string& unit);

// The text of a number and unit: integers without a fraction, other numbers with up to six
// decimals and no trailing zeros ("12px", "1.5em", "-3").
std::u16string formatNumber(double number, std::u16string_view unit);

// One url() (or the string of an @import, or a string of an image-set()) found in a piece of
// style text.
struct UrlRef {
    std::u16string url;  // the address as written, escapes resolved
    std::size_t begin = 0;  // offsets of the whole url(...) token in the text
    std::size_t end = 0;
    bool isString = false;  // a string ("x.css") rather than url()
};

// The addresses of a text, in order: its url() tokens and the strings an image-set() names
// its pictures by.
std::vector<UrlRef> findUrls(std::u16string_view text);

// Calls `change` for every address of the text (as findUrls lists them) in order; where it
// answers true the reference is replaced by its new address (written url("...") with the
// original quote style when one was used; a string stays a string in its own quotes). Answers the new text; untouched references and everything else stay as written.
std::u16string replaceUrls(std::u16string_view text,
                           const std::function<bool(const std::u16string& url, std::u16string& replacement)>& change);

// Writes a url() token for an address, unquoted when that tokenizes back unchanged, quoted
// otherwise. `quote` forces a quote character (0: choose).
std::u16string makeUrlToken(std::u16string_view url, char16_t quote = 0);

// The value of a declaration as the model keeps it: the tokens as written, comments
// dropped, each run of whitespace (and comments) made one space, trimmed at both ends.
std::u16string normalizeValueText(std::u16string_view source, const std::vector<Token>& tokens, std::size_t from,
                                  std::size_t to);

}  // namespace zyncss
