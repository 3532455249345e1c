/*
 * Re-lays a style sheet by walking its tokens once and handing each to a Writer, which owns the
 * output and settles spaces, line breaks and indentation. White space tokens only ask for a space,
 * which the next token writes or drops; braces and semicolons bring line breaks. The walk tracks
 * brace depth for the indentation and open parentheses to keep the semicolons inside them in line.
 * White space at both ends is cut off first and comes back as at most one line break each.
 */
#include "platform/css/CssFormat.h"

#include "platform/css/CssTokenizer.h"

namespace zyncss {

namespace {

class Writer {
public:
    Writer(std::u16string_view newline, int indent) : newline_(newline), indent_(indent > 0 ? indent : 0) {}

    // A space asked for at the start of a line is dropped, since the indentation already stands
    // there.
    void token(std::u16string_view text) {
        if (pendingSpace_ && !atLineStart_ && !out_.empty()) out_ += u' ';
        pendingSpace_ = false;
        atLineStart_ = false;
        out_.append(text);
    }
    void space() { pendingSpace_ = true; }
    // Trailing white space goes first, so breaks asked for in a row leave one line break and no
    // blank lines: in "a{b:c;}" both the semicolon and the closing brace ask for one. With an
    // indent of 4, depth 2 gives 8 spaces.
    void lineBreak(int depth) {
        trimTrailing();
        out_.append(newline_);
        out_.append(std::size_t(indent_) * std::size_t(depth > 0 ? depth : 0), u' ');
        atLineStart_ = true;
        pendingSpace_ = false;
    }
    void trimTrailing() {
        while (!out_.empty() && isCssWhitespace(out_.back())) out_.pop_back();
    }
    std::u16string& text() { return out_; }

private:
    std::u16string out_;
    std::u16string_view newline_;
    int indent_;
    bool pendingSpace_ = false;
    bool atLineStart_ = true;
};

}  // namespace

std::u16string formatSheetText(std::u16string_view text, int indent, std::u16string_view fallbackNewline) {
    // The sheet's own line break; the one given when it has none yet.
    const std::size_t lf = text.find(u'\n');
    const std::u16string_view newline = lf == std::u16string_view::npos ? fallbackNewline
                                        : (lf > 0 && text[lf - 1] == u'\r') ? std::u16string_view(u"\r\n")
                                                                            : std::u16string_view(u"\n");
    std::size_t first = 0;
    while (first < text.size() && isCssWhitespace(text[first])) ++first;
    const bool leadingBreak = text.substr(0, first).find(u'\n') != std::u16string_view::npos;
    std::size_t last = text.size();
    while (last > first && isCssWhitespace(text[last - 1])) --last;
    const bool trailingBreak = text.substr(last).find(u'\n') != std::u16string_view::npos;

    Writer w(newline, indent);
    int depth = 0;   // open braces
    int parens = 0;  // open parentheses, brackets and functions inside the current level
    const std::vector<Token> tokens = tokenize(text.substr(first, last - first));
    const std::u16string_view body = text.substr(first, last - first);
    for (const Token& t : tokens) {
        switch (t.type) {
        case TokenType::Whitespace:
            w.space();
            break;
        case TokenType::LeftBrace:
            w.space();
            w.token(t.text(body));
            ++depth;
            // A parenthesis left open before the brace must not keep the block's semicolons from
            // breaking lines.
            parens = 0;
            w.lineBreak(depth);
            break;
        case TokenType::RightBrace:
            if (depth > 0) --depth;
            parens = 0;
            w.lineBreak(depth);
            w.token(t.text(body));
            w.lineBreak(depth);
            break;
        case TokenType::Semicolon:
            w.token(t.text(body));
            if (parens == 0) w.lineBreak(depth);
            break;
        case TokenType::LeftParen:
        case TokenType::LeftBracket:
        case TokenType::Function:
            w.token(t.text(body));
            ++parens;
            break;
        case TokenType::RightParen:
        case TokenType::RightBracket:
            w.token(t.text(body));
            if (parens > 0) --parens;
            break;
        default:
            w.token(t.text(body));
            break;
        }
    }
    // The break written after the last brace or semicolon is taken off here; only a trailing break
    // of the given text puts one back.
    w.trimTrailing();
    std::u16string out;
    if (leadingBreak && !w.text().empty()) out.append(newline);
    out += w.text();
    if (trailingBreak && !w.text().empty()) out.append(newline);
    return out;
}

}  // namespace zyncss
