/*
 * Finds, takes apart, builds and removes calls of a named function in script text by scanning it
 * character by character. findCalls drives the scan: it steps over literals and comments and hands
 * the text from a candidate's opening parenthesis to parseArgs, which collects the arguments. The
 * ranges it returns feed removeCalls, and the argument texts suit unquote. The functions share no
 * state; they are tied together by offsets, which hold only for the very text that was scanned.
 */
#include "platform/scriptdata/ScriptCalls.h"

#include "platform/common/JsString.h"

namespace zynscr {
namespace {

bool isIdentChar(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
           c == u'_' || c == u'$' || c > 0x7F;
}

bool isBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f' || c == u'\v' ||
           c == 0xA0 || c == 0x3000;
}

// From an opening quote, one past the closing quote (or the text's end when unterminated).
std::size_t skipString(std::u16string_view t, std::size_t i) {
    const char16_t q = t[i++];
    while (i < t.size()) {
        if (t[i] == u'\\') {
            // Steps over the escaped character too, so \' does not close the string. A backslash
            // at the very end takes i past the size, which is why the exit below returns t.size()
            // and not i.
            i += 2;
            continue;
        }
        if (t[i] == q) return i + 1;
        if (t[i] == u'\n') return i;  // a string literal cannot run over a line end
        ++i;
    }
    return t.size();
}

// At "//" or "/*": one past the comment.
std::size_t skipComment(std::u16string_view t, std::size_t i) {
    // Reading t[i + 1] relies on the callers having checked that it is in range. A line comment
    // ends at its line feed, which is left for the caller to scan.
    if (t[i + 1] == u'/') {
        std::size_t e = t.find(u'\n', i);
        return e == std::u16string_view::npos ? t.size() : e;
    }
    std::size_t e = t.find(u"*/", i + 2);
    return e == std::u16string_view::npos ? t.size() : e + 2;
}

std::u16string trim(std::u16string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && isBlank(s[b])) ++b;
    while (e > b && isBlank(s[e - 1])) --e;
    return std::u16string(s.substr(b, e - b));
}

// From the "(" at i: the arguments and one past the matching ")"; npos when unmatched.
std::size_t parseArgs(std::u16string_view t, std::size_t i, std::vector<std::u16string>& args) {
    // All three bracket kinds share one depth. The scan starts on the "(" itself, which raises it
    // to 1, so only commas at depth 1 separate arguments: (a, [b, c]) gives a and [b, c].
    int depth = 0;
    std::size_t argStart = i + 1;
    for (std::size_t k = i; k < t.size();) {
        char16_t c = t[k];
        if (c == u'\'' || c == u'"' || c == u'`') {
            k = skipLiteral(t, k);
            continue;
        }
        if (c == u'/' && k + 1 < t.size() && (t[k + 1] == u'/' || t[k + 1] == u'*')) {
            k = skipComment(t, k);
            continue;
        }
        if (c == u'(' || c == u'[' || c == u'{') {
            ++depth;
        } else if (c == u')' || c == u']' || c == u'}') {
            if (--depth == 0) {
                if (c != u')') return std::u16string_view::npos;
                std::u16string last = trim(t.substr(argStart, k - argStart));
                // () gives no argument, but (a,) gives a and an empty second one, because an
                // argument is already there.
                if (!last.empty() || !args.empty()) args.push_back(std::move(last));
                return k + 1;
            }
        } else if (c == u',' && depth == 1) {
            args.push_back(trim(t.substr(argStart, k - argStart)));
            argStart = k + 1;
        }
        ++k;
    }
    return std::u16string_view::npos;
}

}  // namespace

std::size_t skipLiteral(std::u16string_view t, std::size_t at) {
    if (at >= t.size()) return t.size();
    if (t[at] != u'`') return skipString(t, at);
    // What is open, innermost last: -1 a template's text, n >= 0 the script of a ${...}
    // holding n unclosed braces of its own.
    std::vector<int> open{-1};
    std::size_t i = at + 1;
    while (i < t.size()) {
        const char16_t c = t[i];
        // top refers into the vector, and push_back may move its elements, so it must not be used
        // after a push.
        int& top = open.back();
        if (top < 0) {
            if (c == u'\\') {
                i += 2;
            } else if (c == u'`') {
                open.pop_back();
                ++i;
                if (open.empty()) return i;
            } else if (c == u'$' && i + 1 < t.size() && t[i + 1] == u'{') {
                open.push_back(0);
                i += 2;
            } else {
                ++i;
            }
            continue;
        }
        if (c == u'\'' || c == u'"') {
            i = skipString(t, i);
        } else if (c == u'`') {
            open.push_back(-1);
            ++i;
        } else if (c == u'/' && i + 1 < t.size() && (t[i + 1] == u'/' || t[i + 1] == u'*')) {
            i = skipComment(t, i);
        } else if (c == u'{') {
            ++top;
            ++i;
        } else if (c == u'}') {
            // In `a${f({})}b` the inner "{" raises the count to 1 and its "}" brings it back to 0;
            // the next "}" finds 0 and returns to the template's text.
            if (top == 0) open.pop_back();
            else --top;
            ++i;
        } else {
            ++i;
        }
    }
    return t.size();
}

std::vector<ScriptCall> findCalls(std::u16string_view text, std::u16string_view function) {
    std::vector<ScriptCall> out;
    if (function.empty()) return out;
    std::size_t i = 0;
    while (i < text.size()) {
        char16_t c = text[i];
        if (c == u'\'' || c == u'"' || c == u'`') {
            i = skipLiteral(text, i);
            continue;
        }
        if (c == u'/' && i + 1 < text.size() && (text[i + 1] == u'/' || text[i + 1] == u'*')) {
            i = skipComment(text, i);
            continue;
        }
        if (!isIdentChar(c)) {
            ++i;
            continue;
        }
        // The whole run of name characters is taken before comparing, so zynRoSwap is not found
        // inside zynRoSwap2, and i is already past the name when a test below rejects it.
        std::size_t start = i;
        while (i < text.size() && isIdentChar(text[i])) ++i;
        if (text.substr(start, i - start) != function) continue;
        // Not a member access (x.name) and not a definition (function name(...)).
        std::size_t before = start;
        while (before > 0 && isBlank(text[before - 1])) --before;
        if (before > 0 && text[before - 1] == u'.') continue;
        // before stands just after the preceding word, so the eight characters that end there are
        // compared.
        if (before >= 8 && text.substr(before - 8, 8) == u"function") continue;
        std::size_t p = i;
        while (p < text.size() && isBlank(text[p])) ++p;
        if (p >= text.size() || text[p] != u'(') continue;
        ScriptCall call;
        call.begin = start;
        std::size_t end = parseArgs(text, p, call.args);
        if (end == std::u16string_view::npos) break;  // unterminated: nothing after it counts
        call.end = end;
        out.push_back(std::move(call));
        // Resuming after the closing parenthesis means a call nested in the arguments is not
        // listed, and the ranges come out ascending and without overlap, as removeCalls needs.
        i = end;
    }
    return out;
}

bool unquote(std::u16string_view arg, std::u16string& value) {
    value.clear();
    if (arg.size() < 2) return false;
    const char16_t q = arg.front();
    if ((q != u'\'' && q != u'"') || arg.back() != q) return false;
    const std::u16string_view body = arg.substr(1, arg.size() - 2);
    // Looks for an unescaped quote of the same kind inside: 'a' + 'b' begins and ends with a
    // quote, but its body a' + 'b holds two more, so it is refused.
    for (std::size_t i = 0; i < body.size(); ++i) {
        if (body[i] == u'\\') ++i;
        else if (body[i] == q) return false;  // two literals joined
    }
    return zynJsUnescape(body, value);
}

std::u16string makeCall(std::u16string_view function, const std::vector<std::u16string>& values) {
    std::u16string out(function);
    out += u'(';
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i) out += u", ";
        out += zynJsQuote(values[i]);
    }
    out += u')';
    return out;
}

std::u16string removeCalls(std::u16string_view text, const std::vector<ScriptCall>& calls) {
    std::u16string out;
    std::size_t at = 0;
    for (const ScriptCall& call : calls) {
        if (call.begin < at || call.end > text.size() || call.begin > call.end) continue;
        out.append(text.substr(at, call.begin - at));
        // With f('a'); f('b'); and only the first call given, end is 6; the ";" and the blank take
        // e to 8, and f('b'); remains.
        std::size_t e = call.end;
        while (e < text.size() && (text[e] == u' ' || text[e] == u'\t')) ++e;
        if (e < text.size() && text[e] == u';') ++e;
        while (e < text.size() && (text[e] == u' ' || text[e] == u'\t')) ++e;
        if (e < text.size() && text[e] == u'\r') ++e;
        if (e < text.size() && text[e] == u'\n') ++e;
        at = e;
    }
    out.append(text.substr(at));
    return out;
}

bool isBlankScript(std::u16string_view text) {
    for (char16_t c : text)
        if (!isBlank(c) && c != u';') return false;
    return true;
}

}  // namespace zynscr
