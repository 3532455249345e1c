#include "platform/css/CssValue.h"

#include <cmath>
#include <cstdio>

namespace zyncss {

bool splitNumber(std::u16string_view value, double& number, std::u16string& unit) {
    const auto tokens = tokenize(value);
    std::size_t i = 0;
    while (i < tokens.size() && tokens[i].isTrivia()) ++i;
    double sign = 1;
    if (i < tokens.size() && (tokens[i].isDelim(u'-') || tokens[i].isDelim(u'+'))) {
        if (tokens[i].isDelim(u'-')) sign = -1;
        ++i;
    }
    if (i >= tokens.size()) return false;
    const Token& t = tokens[i];
    if (!(t.is(TokenType::Number) || t.is(TokenType::Percentage) || t.is(TokenType::Dimension))) return false;
    std::size_t j = i + 1;
    while (j < tokens.size() && tokens[j].isTrivia()) ++j;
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
        std::snprintf(buf, sizeof buf, "0");
    } else {
        std::snprintf(buf, sizeof buf, "%.6f", number);
        std::string s = buf;
        while (!s.empty() && s.back() == '0') s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
        std::snprintf(buf, sizeof buf, "%s", s.c_str());
    }
    std::u16string out;
    for (const char* p = buf; *p; ++p) out += static_cast<char16_t>(*p);
    if (out == u"-0") out = u"0";
    out += unit;
    return out;
}

std::vector<UrlRef> findUrls(std::u16string_view text) {
    std::vector<UrlRef> out;
    for (const Token& t : tokenize(text)) {
        if (!t.is(TokenType::Uri)) continue;
        UrlRef ref;
        ref.url = t.value;
        ref.begin = t.begin;
        ref.end = t.end;
        out.push_back(std::move(ref));
    }
    return out;
}

std::u16string makeUrlToken(std::u16string_view url, char16_t quote) {
    if (quote == 0) {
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
    std::u16string quoted = quoteString(url);
    if (quote == u'\'') {
        // Re-quote with single quotes: escape single quotes, unescape double quotes.
        std::u16string body;
        for (char16_t ch : url) {
            if (ch == u'\'' || ch == u'\\') {
                body += u'\\';
                body += ch;
            } else if (ch == u'\n' || ch == u'\r' || ch == u'\f') {
                body += ch == u'\n' ? u"\\a " : ch == u'\r' ? u"\\d " : u"\\c ";
            } else {
                body += ch;
            }
        }
        quoted = u"'" + body + u"'";
    }
    return u"url(" + quoted + u")";
}

std::u16string replaceUrls(std::u16string_view text,
                           const std::function<bool(const std::u16string&, std::u16string&)>& change) {
    std::u16string out;
    std::size_t copied = 0;
    for (const Token& t : tokenize(text)) {
        if (!t.is(TokenType::Uri)) continue;
        std::u16string replacement;
        if (!change(t.value, replacement)) continue;
        // Keep the quote style of the original: find the first quote after "url(".
        char16_t quote = 0;
        const std::u16string_view src = t.text(text);
        for (std::size_t i = 4; i < src.size(); ++i) {
            if (src[i] == u'"' || src[i] == u'\'') {
                quote = src[i];
                break;
            }
            if (!isCssWhitespace(src[i])) break;
        }
        out.append(text.substr(copied, t.begin - copied));
        out += makeUrlToken(replacement, quote);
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
