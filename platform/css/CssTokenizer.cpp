/*
 * Splits CSS text into tokens in one forward pass that never rejects input. The tokens lie end to
 * end, so their offsets cover the text without gaps; broken pieces become bad-string, bad-url or
 * delimiter tokens, and one cut off by the end of the text is marked unclosed, with the characters
 * that would finish it. skipComponent and openClosers then match brackets over these tokens.
 * escapeIdent and quoteString go the opposite way and write plain values as CSS text.
 */
#include "platform/css/CssTokenizer.h"

#include "platform/windows/NoCaseMatch.h"

#include <cstdint>

namespace zyncss {

namespace {

bool isHex(char16_t ch) {
    return (ch >= u'0' && ch <= u'9') || (ch >= u'a' && ch <= u'f') || (ch >= u'A' && ch <= u'F');
}

int hexValue(char16_t ch) {
    if (ch >= u'0' && ch <= u'9') return ch - u'0';
    if (ch >= u'a' && ch <= u'f') return ch - u'a' + 10;
    return ch - u'A' + 10;
}

// CR LF is two characters here, so code that counts the pair as one line end tests for it itself.
bool isNewline(char16_t ch) { return ch == u'\n' || ch == u'\r' || ch == u'\f'; }

bool isDigit(char16_t ch) { return ch >= u'0' && ch <= u'9'; }

// Zero, surrogate values and numbers past the Unicode range become U+FFFD. A value above 0xFFFF is
// split into two units: 0x1F600 less 0x10000 is 0xF600, which gives 0xD83D and 0xDE00.
void appendCodePoint(std::u16string& out, std::uint32_t cp) {
    if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x10000) {
        out += static_cast<char16_t>(cp);
    } else {
        cp -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (cp >> 10));
        out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    }
}

// pos_ is the only state that changes. Each reader starts there and leaves it just past what it
// took, and make() uses it as the token's end, so a token is made only after its characters are
// consumed.
class Lexer {
public:
    explicit Lexer(std::u16string_view s) : s_(s) {}

    std::vector<Token> run() {
        std::vector<Token> out;
        out.reserve(s_.size() / 3 + 4);
        while (pos_ < s_.size()) out.push_back(next());
        return out;
    }

private:
    std::u16string_view s_;
    std::size_t pos_ = 0;

    // Gives 0 past the end, which lets lookahead go without bounds tests. A real U+0000 looks the
    // same, so has() is used where the difference counts.
    char16_t at(std::size_t i) const { return i < s_.size() ? s_[i] : char16_t(0); }
    bool has(std::size_t i) const { return i < s_.size(); }

    // A valid escape starts at i: a backslash not followed by a line end (or the end).
    bool validEscape(std::size_t i) const { return at(i) == u'\\' && has(i + 1) && !isNewline(s_[i + 1]); }

    bool startsName(std::size_t i) const {
        return (has(i) && isNameStart(s_[i])) || validEscape(i);
    }
    // An identifier starts at i: an optional '-' then a name start (CSS 2.1 ident).
    bool startsIdent(std::size_t i) const {
        // A second '-' is no name start, so --> is not taken as an identifier and reaches the CDC
        // test in next().
        if (at(i) == u'-') return startsName(i + 1);
        return startsName(i);
    }

    // Reads an escape at pos_ (the backslash) and appends the character it stands for.
    void readEscape(std::u16string& out) {
        ++pos_;  // backslash
        if (!has(pos_)) {
            out += char16_t(0xFFFD);
            return;
        }
        // At most six hex digits count. In \41 B the digits give 0x41, the space is swallowed and
        // the result is AB; without the space, \41B is the single character 0x41B.
        if (isHex(s_[pos_])) {
            std::uint32_t cp = 0;
            int n = 0;
            while (n < 6 && has(pos_) && isHex(s_[pos_])) {
                cp = cp * 16 + static_cast<std::uint32_t>(hexValue(s_[pos_]));
                ++pos_;
                ++n;
            }
            // One whitespace character (CR LF counts as one) ends the escape.
            if (at(pos_) == u'\r' && at(pos_ + 1) == u'\n') {
                pos_ += 2;
            } else if (has(pos_) && isCssWhitespace(s_[pos_])) {
                ++pos_;
            }
            appendCodePoint(out, cp);
            return;
        }
        out += s_[pos_++];
    }

    // Takes name characters and escapes without checking how the name starts, so the result can be
    // empty or begin with a digit. Callers that need an identifier test startsIdent first.
    std::u16string readName() {
        std::u16string name;
        while (has(pos_)) {
            if (isNameChar(s_[pos_])) {
                name += s_[pos_++];
            } else if (validEscape(pos_)) {
                readEscape(name);
            } else {
                break;
            }
        }
        return name;
    }

    Token make(TokenType type, std::size_t begin) const {
        Token t;
        t.type = type;
        t.begin = begin;
        t.end = pos_;
        return t;
    }

    // Must be called with pos_ inside the text. The order of the tests matters: longer forms come
    // before the single characters they begin with. Each branch moves pos_ on by at least one, so
    // run() ends.
    Token next() {
        const std::size_t begin = pos_;
        const char16_t c = s_[pos_];

        if (isCssWhitespace(c)) {
            while (has(pos_) && isCssWhitespace(s_[pos_])) ++pos_;
            return make(TokenType::Whitespace, begin);
        }
        if (c == u'/' && at(pos_ + 1) == u'*') return comment(begin);
        if (c == u'"' || c == u'\'') return string(begin, c);
        // A sign is not part of the number: -5 comes out as a '-' delimiter and the number 5.
        if (isDigit(c) || (c == u'.' && isDigit(at(pos_ + 1)))) return numeric(begin);
        // Has to come before the identifier test, which would take the u as a name.
        if ((c == u'u' || c == u'U') && at(pos_ + 1) == u'+' &&
            (isHex(at(pos_ + 2)) || at(pos_ + 2) == u'?')) {
            return unicodeRange(begin);
        }
        if (startsIdent(pos_)) return identLike(begin);
        if (c == u'@' && startsIdent(pos_ + 1)) {
            ++pos_;
            Token t;
            std::u16string name = readName();
            t = make(TokenType::AtKeyword, begin);
            t.value = std::move(name);
            return t;
        }
        // A hash needs only name characters, not an identifier, so #123 is one token too.
        if (c == u'#' && (has(pos_ + 1) && (isNameChar(s_[pos_ + 1]) || validEscape(pos_ + 1)))) {
            ++pos_;
            std::u16string name = readName();
            Token t = make(TokenType::Hash, begin);
            t.value = std::move(name);
            return t;
        }
        if (c == u'<' && at(pos_ + 1) == u'!' && at(pos_ + 2) == u'-' && at(pos_ + 3) == u'-') {
            pos_ += 4;
            return make(TokenType::Cdo, begin);
        }
        if (c == u'-' && at(pos_ + 1) == u'-' && at(pos_ + 2) == u'>') {
            pos_ += 3;
            return make(TokenType::Cdc, begin);
        }
        // This operator and the next have tokens of their own; ^=, $= and *= arrive as two
        // delimiters.
        if (c == u'~' && at(pos_ + 1) == u'=') {
            pos_ += 2;
            return make(TokenType::Includes, begin);
        }
        if (c == u'|' && at(pos_ + 1) == u'=') {
            pos_ += 2;
            return make(TokenType::DashMatch, begin);
        }
        ++pos_;
        switch (c) {
        case u':': return make(TokenType::Colon, begin);
        case u';': return make(TokenType::Semicolon, begin);
        case u'{': return make(TokenType::LeftBrace, begin);
        case u'}': return make(TokenType::RightBrace, begin);
        case u'(': return make(TokenType::LeftParen, begin);
        case u')': return make(TokenType::RightParen, begin);
        case u'[': return make(TokenType::LeftBracket, begin);
        case u']': return make(TokenType::RightBracket, begin);
        default: break;
        }
        // A lone surrogate pair stays one delimiter.
        if (c >= 0xD800 && c <= 0xDBFF && has(pos_) && s_[pos_] >= 0xDC00 && s_[pos_] <= 0xDFFF) ++pos_;
        Token t = make(TokenType::Delim, begin);
        t.value.assign(s_.substr(begin, pos_ - begin));
        return t;
    }

    Token comment(std::size_t begin) {
        // Both opening characters are passed first, so the star in slash-star-slash cannot also
        // begin the end mark.
        pos_ += 2;
        while (has(pos_)) {
            if (s_[pos_] == u'*' && at(pos_ + 1) == u'/') {
                pos_ += 2;
                return make(TokenType::Comment, begin);
            }
            ++pos_;
        }
        Token t = make(TokenType::Comment, begin);
        t.closed = false;
        t.closer = u"*/";
        return t;
    }

    // Reads the rest of a string after its opening quote. Ends at the closing quote (true),
    // at a line end that is not escaped (false: a bad string, the line end not consumed) or
    // at the end of the text (true, closed = false).
    bool readStringBody(char16_t quote, std::u16string& value, bool& closed) {
        closed = true;
        while (has(pos_)) {
            const char16_t ch = s_[pos_];
            if (ch == quote) {
                ++pos_;
                return true;
            }
            if (isNewline(ch)) return false;
            if (ch == u'\\') {
                if (!has(pos_ + 1)) {
                    ++pos_;
                    continue;
                }
                const char16_t n = s_[pos_ + 1];
                if (n == u'\r' && at(pos_ + 2) == u'\n') {
                    pos_ += 3;  // escaped line end: the string continues
                } else if (isNewline(n)) {
                    pos_ += 2;
                } else {
                    readEscape(value);
                }
                continue;
            }
            value += ch;
            ++pos_;
        }
        closed = false;
        return true;
    }

    Token string(std::size_t begin, char16_t quote) {
        ++pos_;
        std::u16string value;
        bool closed = true;
        const bool ok = readStringBody(quote, value, closed);
        Token t = make(ok ? TokenType::String : TokenType::BadString, begin);
        t.value = std::move(value);
        t.closed = closed;
        // A bad string counts as closed and gets no closer, because a line end has already ended
        // it.
        if (!closed) t.closer = std::u16string(1, quote);
        return t;
    }

    Token numeric(std::size_t begin) {
        std::size_t p = pos_;
        while (isDigit(at(p))) ++p;
        // A dot belongs to the number only with a digit behind it: "1." is a number and a
        // delimiter, and 1.5.2 splits into 1.5 and .2.
        if (at(p) == u'.' && isDigit(at(p + 1))) {
            ++p;
            while (isDigit(at(p))) ++p;
        }
        std::string ascii;
        for (std::size_t i = pos_; i < p; ++i) ascii += static_cast<char>(s_[i]);
        pos_ = p;
        double number = 0;
        try {
            number = std::stod(ascii);
        } catch (...) {
            number = 0;  // out of range: kept as text, read as 0
        }
        Token t;
        if (at(pos_) == u'%') {
            ++pos_;
            t = make(TokenType::Percentage, begin);
            t.value = u"%";
        } else if (startsIdent(pos_)) {
            // There is no exponent form: 12px gives 12 with unit px, and 1e3 gives 1 with unit e3.
            std::u16string unit = readName();
            t = make(TokenType::Dimension, begin);
            t.value = std::move(unit);
        } else {
            t = make(TokenType::Number, begin);
        }
        t.number = number;
        return t;
    }

    Token unicodeRange(std::size_t begin) {
        pos_ += 2;
        int n = 0;
        while (n < 6 && (isHex(at(pos_)) || at(pos_) == u'?')) {
            ++pos_;
            ++n;
        }
        if (at(pos_) == u'-' && isHex(at(pos_ + 1))) {
            ++pos_;
            n = 0;
            while (n < 6 && isHex(at(pos_))) {
                ++pos_;
                ++n;
            }
        }
        Token t = make(TokenType::UnicodeRange, begin);
        // The value is the range as written, prefix and '?' included, not decoded into numbers.
        t.value.assign(s_.substr(begin, pos_ - begin));
        return t;
    }

    Token identLike(std::size_t begin) {
        std::u16string name;
        if (s_[pos_] == u'-') {
            name += u'-';
            ++pos_;
        }
        name += readName();
        // The parenthesis must follow the name directly, so in url (x) the name is a plain
        // identifier. Where it does follow, it is part of the Function token, which is why
        // skipComponent treats that token as an opener.
        if (at(pos_) != u'(') {
            Token t = make(TokenType::Ident, begin);
            t.value = std::move(name);
            return t;
        }
        ++pos_;
        // The name is compared after its escapes are decoded, so u\72l( starts a url as well.
        if (equalsIgnoreCase(name, u"url")) return uri(begin, name);
        Token t = make(TokenType::Function, begin);
        t.value = std::move(name);
        return t;
    }

    void skipWhitespace() {
        while (has(pos_) && isCssWhitespace(s_[pos_])) ++pos_;
    }

    // Consumes what is left of a broken url( up to and including its ')'.
    Token badUri(std::size_t begin) {
        while (has(pos_)) {
            if (s_[pos_] == u')') {
                ++pos_;
                return make(TokenType::BadUri, begin);
            }
            if (validEscape(pos_)) {
                std::u16string ignored;
                readEscape(ignored);
                continue;
            }
            ++pos_;
        }
        Token t = make(TokenType::BadUri, begin);
        t.closed = false;
        t.closer = u")";
        return t;
    }

    Token uri(std::size_t begin, const std::u16string& /*name*/) {
        const std::size_t afterParen = pos_;
        skipWhitespace();
        std::u16string value;
        if (at(pos_) == u'"' || at(pos_) == u'\'') {
            const char16_t quote = s_[pos_++];
            bool closed = true;
            if (!readStringBody(quote, value, closed)) return badUri(begin);
            skipWhitespace();
            if (!has(pos_)) {
                Token t = make(TokenType::Uri, begin);
                t.value = std::move(value);
                t.closed = false;
                // After url("a both the quote and the parenthesis are missing, after url("a" only
                // the parenthesis.
                t.closer = closed ? u")" : std::u16string(1, quote) + u")";
                return t;
            }
            if (s_[pos_] != u')') return badUri(begin);
            ++pos_;
            Token t = make(TokenType::Uri, begin);
            t.value = std::move(value);
            return t;
        }
        (void)afterParen;
        while (has(pos_)) {
            const char16_t ch = s_[pos_];
            if (ch == u')') {
                ++pos_;
                Token t = make(TokenType::Uri, begin);
                t.value = std::move(value);
                return t;
            }
            if (isCssWhitespace(ch)) {
                // After an unquoted target only whitespace and ')' may follow, so url(a b) is bad.
                // Whitespace that runs to the end of the text leaves the url merely unclosed.
                skipWhitespace();
                if (!has(pos_)) break;
                if (s_[pos_] == u')') {
                    ++pos_;
                    Token t = make(TokenType::Uri, begin);
                    t.value = std::move(value);
                    return t;
                }
                return badUri(begin);
            }
            if (ch == u'"' || ch == u'\'' || ch == u'(' || ch < 0x20 || ch == 0x7F) return badUri(begin);
            if (ch == u'\\') {
                if (!validEscape(pos_)) return badUri(begin);
                readEscape(value);
                continue;
            }
            value += ch;
            ++pos_;
        }
        Token t = make(TokenType::Uri, begin);
        t.value = std::move(value);
        t.closed = false;
        t.closer = u")";
        return t;
    }
};

}  // namespace

// Everything from 0x80 up counts, so non-ASCII names need no table, and both halves of a surrogate
// pair stay in one name.
bool isNameStart(char16_t ch) {
    return (ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z') || ch == u'_' || ch >= 0x80;
}

bool isNameChar(char16_t ch) { return isNameStart(ch) || isDigit(ch) || ch == u'-'; }

bool isCssWhitespace(char16_t ch) {
    return ch == u' ' || ch == u'\t' || ch == u'\n' || ch == u'\r' || ch == u'\f';
}

bool equalsIgnoreCase(std::u16string_view a, std::u16string_view b) { return equalsAsciiNoCase(a, b); }

std::u16string toLowerAscii(std::u16string_view s) {
    std::u16string out(s);
    for (auto& ch : out)
        if (ch >= u'A' && ch <= u'Z') ch = static_cast<char16_t>(ch + 32);
    return out;
}

std::vector<Token> tokenize(std::u16string_view text) { return Lexer(text).run(); }

// Returns the index past one component: a single token, or an opener with everything up to its
// matching closer. If that closer is not found, the result is end and closed is false; an empty
// range counts as closed.
std::size_t skipComponent(const std::vector<Token>& tokens, std::size_t i, std::size_t end, bool* closed) {
    if (closed) *closed = true;
    if (i >= end) return end;
    auto closerOf = [](TokenType t) {
        switch (t) {
        case TokenType::LeftParen:
        case TokenType::Function: return TokenType::RightParen;
        case TokenType::LeftBracket: return TokenType::RightBracket;
        case TokenType::LeftBrace: return TokenType::RightBrace;
        default: return TokenType::Delim;
        }
    };
    const TokenType first = closerOf(tokens[i].type);
    if (first == TokenType::Delim) return i + 1;
    // A stack of expected closers; a closer of another kind inside is ignored, as the
    // error-handling rules ask (pairs of (), [] and {} are matched).
    std::vector<TokenType> stack{first};
    std::size_t j = i + 1;
    // For (a[b)]) starting at token 0, the first ')' meets an awaited ']' and is ignored, then ']'
    // and the last ')' empty the stack, and the result is 7.
    while (j < end && !stack.empty()) {
        const TokenType t = tokens[j].type;
        const TokenType c = closerOf(t);
        if (c != TokenType::Delim) {
            stack.push_back(c);
        } else if (t == stack.back()) {
            stack.pop_back();
        }
        ++j;
    }
    if (closed) *closed = stack.empty();
    return j;
}

// What ends the last token comes first, then the open brackets, innermost first. For a{b:url("x
// the token needs a quote and ')', and the stack then adds '}'.
std::u16string openClosers(std::u16string_view text) {
    std::u16string out;
    const auto tokens = tokenize(text);
    // A lone backslash at the very end would escape the closer: a line end disarms it.
    std::size_t backslashes = 0;
    while (backslashes < text.size() && text[text.size() - 1 - backslashes] == u'\\') ++backslashes;
    const bool inComment = !tokens.empty() && !tokens.back().closed && tokens.back().is(TokenType::Comment);
    // In an even run the backslashes escape each other and nothing is pending; in a comment a
    // backslash has no force.
    if (backslashes % 2 == 1 && !inComment) out += u'\n';
    // Only the last token can be unclosed, since such a token runs to the end of the text.
    if (!tokens.empty() && !tokens.back().closed) out += tokens.back().closer;
    std::vector<char16_t> stack;
    for (const auto& t : tokens) {
        switch (t.type) {
        case TokenType::Function:
        case TokenType::LeftParen: stack.push_back(u')'); break;
        case TokenType::LeftBracket: stack.push_back(u']'); break;
        case TokenType::LeftBrace: stack.push_back(u'}'); break;
        case TokenType::RightParen:
        case TokenType::RightBracket:
        case TokenType::RightBrace: {
            const char16_t c = t.is(TokenType::RightParen) ? u')' : t.is(TokenType::RightBracket) ? u']' : u'}';
            // A closer that does not match the innermost opener is ignored, as in skipComponent,
            // so both agree on what is still open.
            if (!stack.empty() && stack.back() == c) stack.pop_back();
            break;
        }
        default: break;
        }
    }
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) out += *it;
    return out;
}

namespace {
// The space ends the escape: without it a following hex digit would be read as part of the number.
// readEscape swallows it again.
void appendHexEscape(std::u16string& out, char16_t ch) {
    static const char16_t digits[] = u"0123456789abcdef";
    std::u16string hex;
    unsigned v = ch;
    do {
        hex.insert(hex.begin(), digits[v & 0xF]);
        v >>= 4;
    } while (v);
    out += u'\\';
    out += hex;
    out += u' ';
}
}  // namespace

// Escapes whatever readName would not accept at that place: 1a becomes \31 a, a.b becomes a\.b,
// and --x becomes -\-x because an identifier cannot start with two hyphens here.
std::u16string escapeIdent(std::u16string_view name) {
    std::u16string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char16_t ch = name[i];
        const bool first = (i == 0) || (i == 1 && name[0] == u'-');
        if (isNameChar(ch) && !(first && isDigit(ch)) && !(i == 1 && name[0] == u'-' && ch == u'-')) {
            out += ch;
        } else if (isNewline(ch) || ch < 0x20 || (first && isDigit(ch))) {
            // These go out as hex: a backslash before a digit would start a hex escape, and one
            // before a line end is no escape in a name.
            appendHexEscape(out, ch);
        } else {
            out += u'\\';
            out += ch;
        }
    }
    return out;
}

// The quotes are always double, so a single quote needs no escape. Line ends go out as hex,
// because readStringBody drops a backslash followed by a line end.
std::u16string quoteString(std::u16string_view text) {
    std::u16string out = u"\"";
    for (char16_t ch : text) {
        if (ch == u'"' || ch == u'\\') {
            out += u'\\';
            out += ch;
        } else if (isNewline(ch) || ch < 0x20) {
            appendHexEscape(out, ch);
        } else {
            out += ch;
        }
    }
    out += u'"';
    return out;
}

}  // namespace zyncss
