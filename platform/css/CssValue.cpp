/*
 * Reads and writes pieces of declaration values by working on tokens, so that text inside strings
 * and comments is not mistaken for syntax. findUrls and replaceUrls both take their addresses from
 * addressTokens and therefore agree on which references exist and in what order. For each accepted
 * change replaceUrls writes the new reference through quotedWith or makeUrlToken and copies the
 * source between changes verbatim, using the token offsets. The number functions and
 * normalizeValueText stand apart from this and keep no state between calls.
 */
#include "platform/css/CssValue.h"

#include <cmath>
#include <cstdio>

namespace zyncss {

bool splitNumber(std::u16string_view value, double& number, std::u16string& unit) {
    const auto tokens = tokenize(value);
    std::size_t i = 0;
    while (i < tokens.size() && tokens[i].isTrivia()) ++i;
    double sign = 1;
    // The sign is a token of its own here: "-12.5px" is the delimiter "-" and the dimension 12.5
    // "px", giving -12.5. Whitespace is not skipped after it, so "- 12px" is refused.
    if (i < tokens.size() && (tokens[i].isDelim(u'-') || tokens[i].isDelim(u'+'))) {
        if (tokens[i].isDelim(u'-')) sign = -1;
        ++i;
    }
    if (i >= tokens.size()) return false;
    const Token& t = tokens[i];
    if (!(t.is(TokenType::Number) || t.is(TokenType::Percentage) || t.is(TokenType::Dimension))) return false;
    std::size_t j = i + 1;
    while (j < tokens.size() && tokens[j].isTrivia()) ++j;
    // Anything but whitespace and comments after the number refuses the value, as in "12px 3px".
    // The outputs are written only past this point, so a false answer leaves them unchanged.
    if (j != tokens.size()) return false;
    number = sign * t.number;
    unit = t.value;
    return true;
}

std::u16string formatNumber(double number, std::u16string_view unit) {
    char buf[64];
    if (std::isfinite(number) && std::fabs(number) < 1e15 && number == std::floor(number)) {
        std::snprintf(buf, sizeof buf, "%.0f", number);
    } else if (!std::isfinite(number)) {
        // CSS has no plain number for infinity or NaN, so both are written as 0.
        std::snprintf(buf, sizeof buf, "0");
    } else {
        std::snprintf(buf, sizeof buf, "%.6f", number);
        // Zeros go first and then a bare point: 1.5 is printed as "1.500000" and becomes "1.5",
        // while 0.0000001 is printed as "0.000000" and becomes "0".
        std::string s = buf;
        while (!s.empty() && s.back() == '0') s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
        std::snprintf(buf, sizeof buf, "%s", s.c_str());
    }
    std::u16string out;
    for (const char* p = buf; *p; ++p) out += static_cast<char16_t>(*p);
    // Negative zero, and tiny negative values that round to it, would otherwise show a sign.
    if (out == u"-0") out = u"0";
    out += unit;
    return out;
}

namespace {

// A function whose string arguments are addresses: image-set("a.png" 1x, "a-2x.png" 2x) names
// the same files as image-set(url(a.png) 1x, ...).
bool takesAddressStrings(std::u16string_view function) {
    return equalsIgnoreCase(function, u"image-set") || equalsIgnoreCase(function, u"-webkit-image-set");
}

// The tokens of a text that are addresses: every url(), and every string standing directly
// inside an image-set() (not inside a function nested in it).
std::vector<std::size_t> addressTokens(const std::vector<Token>& tokens) {
    std::vector<std::size_t> out;
    // Used as a stack whose top describes the innermost bracket. In image-set("a.png"
    // type("image/png")) the first string is taken; type( pushes false, so the second is not, and
    // its closer brings true back.
    std::vector<bool> open;  // for each open bracket, whether its strings are addresses
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        switch (t.type) {
        case TokenType::Uri: out.push_back(i); break;
        case TokenType::String:
            if (!open.empty() && open.back()) out.push_back(i);
            break;
        case TokenType::Function: open.push_back(takesAddressStrings(t.value)); break;
        case TokenType::LeftParen:
        case TokenType::LeftBracket:
        case TokenType::LeftBrace: open.push_back(false); break;
        case TokenType::RightParen:
        case TokenType::RightBracket:
        case TokenType::RightBrace:
            // A stray closer with nothing open is ignored. The kind of bracket is not compared
            // with the one that was opened.
            if (!open.empty()) open.pop_back();
            break;
        default: break;
        }
    }
    return out;
}

// The text in the quote given, escaped for it.
std::u16string quotedWith(std::u16string_view text, char16_t quote) {
    if (quote != u'\'') return quoteString(text);
    // Re-quote with single quotes: escape single quotes, unescape double quotes.
    std::u16string body;
    for (char16_t ch : text) {
        if (ch == u'\'' || ch == u'\\') {
            body += u'\\';
            body += ch;
        } else if (ch == u'\n' || ch == u'\r' || ch == u'\f') {
            // The space ends the hex escape. Without it a line feed followed by "b" would be
            // written "\ab" and read back as the single character U+00AB.
            body += ch == u'\n' ? u"\\a " : ch == u'\r' ? u"\\d " : u"\\c ";
        } else {
            body += ch;
        }
    }
    return u"'" + body + u"'";
}

}  // namespace

std::vector<UrlRef> findUrls(std::u16string_view text) {
    std::vector<UrlRef> out;
    const std::vector<Token> tokens = tokenize(text);
    for (std::size_t i : addressTokens(tokens)) {
        const Token& t = tokens[i];
        UrlRef ref;
        ref.url = t.value;
        ref.begin = t.begin;
        ref.end = t.end;
        ref.isString = t.is(TokenType::String);
        out.push_back(std::move(ref));
    }
    return out;
}

std::u16string makeUrlToken(std::u16string_view url, char16_t quote) {
    if (quote == 0) {
        // An unquoted address cannot hold blanks, quotes, parentheses, backslashes or control
        // characters: "a.png" gives url(a.png), but "a b.png" gives url("a b.png"). An empty
        // address is quoted as well.
        bool plain = !url.empty();
        for (char16_t ch : url) {
            if (ch <= 0x20 || ch == u'"' || ch == u'\'' || ch == u'(' || ch == u')' || ch == u'\\' || ch == 0x7F) {
                plain = false;
                break;
            }
        }
        if (plain) return u"url(" + std::u16string(url) + u")";
        quote = u'"';
    }
    return u"url(" + quotedWith(url, quote) + u")";
}

std::u16string replaceUrls(std::u16string_view text,
                           const std::function<bool(const std::u16string&, std::u16string&)>& change) {
    std::u16string out;
    // End of the source already dealt with. In "a url(x) b" the token spans 2 to 8: "a " is
    // copied, the new reference follows, copied becomes 8, and the final append adds " b".
    std::size_t copied = 0;
    const std::vector<Token> tokens = tokenize(text);
    for (std::size_t i : addressTokens(tokens)) {
        const Token& t = tokens[i];
        std::u16string replacement;
        if (!change(t.value, replacement)) continue;
        const std::u16string_view src = t.text(text);
        out.append(text.substr(copied, t.begin - copied));
        if (t.is(TokenType::String)) {
            // A string stays a string, in its own quotes.
            out += quotedWith(replacement, src.empty() ? u'"' : src[0]);
        } else {
            // Keep the quote style of the original: find the first quote after "url(".
            char16_t quote = 0;
            // Index 4 is just past "url(". Only whitespace may come before the opening quote; any
            // other character means the address was unquoted, and makeUrlToken then chooses the
            // form.
            for (std::size_t k = 4; k < src.size(); ++k) {
                if (src[k] == u'"' || src[k] == u'\'') {
                    quote = src[k];
                    break;
                }
                if (!isCssWhitespace(src[k])) break;
            }
            out += makeUrlToken(replacement, quote);
        }
        copied = t.end;
    }
    if (copied == 0 && out.empty()) return std::u16string(text);
    out.append(text.substr(copied));
    return out;
}

std::u16string normalizeValueText(std::u16string_view source, const std::vector<Token>& tokens, std::size_t from,
                                  std::size_t to) {
    std::u16string out;
    bool pendingSpace = false;
    for (std::size_t i = from; i < to; ++i) {
        const Token& t = tokens[i];
        if (t.isTrivia()) {
            pendingSpace = true;
            continue;
        }
        if (pendingSpace && !out.empty()) out += u' ';
        pendingSpace = false;
        out.append(t.text(source));
    }
    return out;
}

}  // namespace zyncss
