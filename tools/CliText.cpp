// Text helpers of the command-line host.
#include "tools/CliText.h"

#include "platform/common/CodeConv.h"
#include "platform/common/DeclaredCharset.h"
#include "platform/common/ReportText.h"
#include "platform/dom/DOMError.h"
#include "platform/dom/Entities.h"
#include "platform/windows/CString.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <unordered_map>

namespace zynedit {

std::u16string fromUtf8(std::string_view text) { return zynUtf8ToUtf16(text); }

namespace {

// Appends the text as UTF-8: its ASCII at the front (most of what is printed, often all of
// it) a unit to a byte, the rest converted. The marks of characters' codes in a page's source
// (DuplicateCodes.h, beyond ASCII) are not shown.
void appendUtf8(std::string& out, std::u16string_view text) {
    const std::size_t at = out.size();
    out.resize(at + text.size());
    char* const to = out.data() + at;
    std::size_t i = 0;
    // Four units at a step while none of them is beyond ASCII.
    for (std::uint64_t units; i + 4 <= text.size(); i += 4) {
        std::memcpy(&units, text.data() + i, sizeof units);
        if (units & 0xFF80FF80FF80FF80u) break;
        for (std::size_t k = 0; k < 4; ++k) to[i + k] = char(text[i + k]);
    }
    for (; i < text.size() && text[i] < 0x80; ++i) to[i] = char(text[i]);
    out.resize(at + i);
    if (i == text.size()) return;
    const std::u16string_view rest = text.substr(i);
    if (std::none_of(rest.begin(), rest.end(), ZynCharsetCodec::isCodePlaceMark)) {
        out += zynUtf16ToUtf8(rest);
        return;
    }
    std::u16string shown(rest);
    std::erase_if(shown, ZynCharsetCodec::isCodePlaceMark);
    out += zynUtf16ToUtf8(shown);
}

}  // namespace

std::string toUtf8(std::u16string_view text) {
    std::string out;
    appendUtf8(out, text);
    return out;
}

int charsetFromName(std::string_view name) {
    if (name.empty()) return 0;
    const std::u16string wide = fromUtf8(name);
    const int code = CodeConv::CharsetName(wide.c_str());
    return CodeConv::IsCharsetCode(code) ? code : 0;
}

std::string charsetNameError(std::string_view name, bool writing) {
    const std::string asked(name);
    const std::string charset = ZynDeclaredCharset::unreadCharsetName(fromUtf8(name));
    if (charset.empty()) return "unknown charset '" + asked + "'";
    const bool same = std::equal(asked.begin(), asked.end(), charset.begin(), charset.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
    const std::string what = "'" + asked + "' is " + (same ? "" : charset + ", ") +
                             "a charset zynedit does not read (it reads " + kCharsetsRead + "); ";
    if (writing)
        return what + "save the page as UTF-8 (--charset UTF-8) and convert it after (iconv -f UTF-8 -t " + charset + ")";
    return what + "convert the page to UTF-8 first (iconv -f " + charset + " -t UTF-8) and open that";
}


std::string parseErrorText(int code, std::u16string_view detail) {
    const std::string name = toUtf8(detail);
    switch (code) {
    case DOMError::MISSING_END_TAG: return "end tag </" + name + "> is missing";
    case DOMError::STRAY_END_TAG: return "end tag </" + name + "> has no start tag";
    case DOMError::MISPLACED_ELEMENT: return "<" + name + "> cannot stand here";
    case DOMError::MISPLACED_PART: return "<" + name + "> stands outside the element it belongs in";
    case DOMError::UNTERMINATED: return name + " is not closed";
    case DOMError::DUPLICATE_ATTRIBUTE: return "attribute " + name + " is given twice";
    case DOMError::MISPLACED_TEXT: return "text cannot stand here";
    case DOMError::MOVED_START_TAG: return "start tag <" + name + "> came after content and now opens it";
    case DOMError::BROKEN_TAG: return "the page ends inside a tag, which was read as text";
    default: return "the markup has an error";
    }
}



std::vector<std::string> illFormedPlaces(std::u16string_view text, std::size_t max, std::size_t& count) {
    std::vector<std::string> places;
    count = 0;
    ZynTextPlace place;
    for (std::size_t i = 0; i < text.size();) {
        const int byte = CodeConv::KeptByteAt(text, i);
        if (byte >= 0) {
            if (++count <= max) {
                char hex[16];
                std::snprintf(hex, sizeof hex, "0x%02X", static_cast<unsigned>(byte));
                places.push_back(place.text() + ": " + hex);
            }
        }
        i = place.step(text, i);
    }
    return places;
}

std::vector<std::string> nulPlaces(std::u16string_view text, std::size_t max, std::size_t& count) {
    std::vector<std::string> places;
    count = 0;
    ZynTextPlace place;
    std::size_t i = 0;
    for (std::size_t nul; (nul = text.find(u'\0', i)) != std::u16string_view::npos; i = place.step(text, nul)) {
        if (++count > max) continue;
        while (i < nul) i = place.step(text, i);
        places.push_back(place.text());
    }
    return places;
}

int newlineFromName(std::string_view name) {
    std::string folded(name);
    std::transform(folded.begin(), folded.end(), folded.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    if (folded == "crlf") return CodeConv::NEWLINE_CRLF;
    if (folded == "lf") return CodeConv::NEWLINE_LF;
    if (folded == "cr") return CodeConv::NEWLINE_CR;
    if (folded == "keep") return CodeConv::NEWLINE_OWN;
    return -1;
}

std::string newlineLabel(int newline) {
    switch (newline) {
    case CodeConv::NEWLINE_CRLF: return "CRLF";
    case CodeConv::NEWLINE_LF: return "LF";
    case CodeConv::NEWLINE_CR: return "CR";
    default: return "none";
    }
}

namespace {

// Lines as views into the text (see splitLines).
std::vector<std::u16string_view> lineViews(std::u16string_view text) {
    std::vector<std::u16string_view> lines;
    const char16_t* const begin = text.data();
    const char16_t* const end = begin + text.size();
    const char16_t* start = begin;
    for (const char16_t* p = begin; (p = zynFindAnyUnit(p, end, u'\r', u'\n', u'\n')) != end;) {
        lines.emplace_back(start, std::size_t(p - start));
        if (*p == u'\r' && p + 1 < end && p[1] == u'\n') ++p;
        start = ++p;
    }
    if (start < end) lines.emplace_back(start, std::size_t(end - start));
    return lines;
}

}  // namespace

std::vector<std::u16string> splitLines(std::u16string_view text) {
    const std::vector<std::u16string_view> views = lineViews(text);
    return std::vector<std::u16string>(views.begin(), views.end());
}

std::u16string shorten(std::u16string_view text, std::size_t width) {
    if (text.size() <= width) return std::u16string(text);
    if (width <= 3) return std::u16string(text.substr(0, width));
    return std::u16string(text.substr(0, width - 3)) + u"...";
}

std::string quoted(std::u16string_view text, std::size_t width) {
    // Appended, not "\"" + ...: g++ 12's optimiser warns falsely of an overlap there.
    std::string out(1, '"');
    out += toUtf8(shorten(text, width));
    out += '"';
    return out;
}

namespace {

// The part of a line shown when it is longer than the width, appended to `out` as UTF-8: a
// window that starts a third of the width before the column of the first change.
void appendWindow(std::string& out, std::u16string_view line, std::size_t column, std::size_t width) {
    if (line.size() <= width) {
        appendUtf8(out, line);
        return;
    }
    std::size_t from = column > width / 3 ? column - width / 3 : 0;
    std::size_t room = width;
    if (from > 0) {
        out += "...";
        room -= 3;
        ++from;  // keeps the shown length within the width with the mark in front
    }
    if (from >= line.size()) from = line.size();
    if (line.size() - from > room) {
        appendUtf8(out, line.substr(from, room > 3 ? room - 3 : room));
        out += "...";
    } else {
        appendUtf8(out, line.substr(from));
    }
}

void listRun(std::vector<std::string>& out, const char* mark, const std::vector<std::u16string_view>& lines,
             std::size_t from, std::size_t to, std::size_t column, std::size_t maxLines, std::size_t width) {
    std::size_t shown = 0;
    for (std::size_t i = from; i < to; ++i) {
        if (shown == maxLines) {
            out.push_back(std::string(mark) + "... (" + std::to_string(to - i) + " more lines)");
            return;
        }
        std::string& line = out.emplace_back(mark);
        line.reserve(line.size() + std::min(lines[i].size(), width) + 8);
        appendWindow(line, lines[i], column, width);
        ++shown;
    }
}

}  // namespace

std::vector<std::string> describeChange(std::u16string_view before, std::u16string_view after,
                                        std::size_t maxLines, std::size_t maxWidth) {
    bool exact = true;
    return describeChange(before, after, false, false, exact, maxLines, maxWidth);
}

std::vector<std::string> describeChange(std::u16string_view before, std::u16string_view after, bool leadCut,
                                        bool trailCut, bool& exact, std::size_t maxLines, std::size_t maxWidth) {
    std::vector<std::string> out;
    exact = true;
    if (before == after) return out;
    // Lines as views into the texts: a whole page is compared without copying its lines.
    const std::vector<std::u16string_view> a = lineViews(before);
    const std::vector<std::u16string_view> b = lineViews(after);
    // A cut first line equals only a cut first line, a cut last line only a cut last line:
    // the part at hand could match another line where the whole does not.
    auto same = [&](std::size_t i, std::size_t j) {
        if (a[i] != b[j]) return false;
        if ((leadCut && (i == 0) != (j == 0)) || (trailCut && (i == a.size() - 1) != (j == b.size() - 1)))
            exact = false;
        return true;
    };
    std::size_t head = 0;
    while (head < a.size() && head < b.size() && same(head, head)) ++head;
    std::size_t tail = 0;
    while (tail < a.size() - head && tail < b.size() - head && same(a.size() - 1 - tail, b.size() - 1 - tail))
        ++tail;
    std::size_t column = 0;
    if (head < a.size() && head < b.size()) {
        const std::u16string_view x = a[head];
        const std::u16string_view y = b[head];
        while (column < x.size() && column < y.size() && x[column] == y[column]) ++column;
        // The change must be seen before the part at hand of a cut last line ends.
        if (trailCut && ((head == a.size() - 1 && column >= x.size()) || (head == b.size() - 1 && column >= y.size())))
            exact = false;
    }
    if (head == a.size() - tail && head == b.size() - tail) {
        // Only line ends differ (the same lines, split the same way).
        if (!exact) return {};
        out.push_back("  (line ends only)");
        return out;
    }
    // Every line listed must be told by the part at hand: a cut first line counts its
    // columns from the part's start, which only its own window allows for (a line after it
    // is windowed at that column unless it is short); a cut last line must run on past the
    // window.
    auto check = [&](const std::vector<std::u16string_view>& lines, std::size_t to) {
        for (std::size_t i = head; i < to && i < head + maxLines; ++i) {
            const bool last = trailCut && i == lines.size() - 1;
            if (leadCut && head == 0 && i > 0 && (last || lines[i].size() > maxWidth)) exact = false;
            if (last) {
                const std::size_t from = column > maxWidth / 3 ? column - maxWidth / 3 + 1 : 0;
                if (from + maxWidth >= lines[i].size()) exact = false;
            }
        }
    };
    check(a, a.size() - tail);
    check(b, b.size() - tail);
    if (!exact) return {};
    out.reserve(std::min(a.size() - tail - head, maxLines + 1) + std::min(b.size() - tail - head, maxLines + 1));
    listRun(out, "  - ", a, head, a.size() - tail, column, maxLines, maxWidth);
    listRun(out, "  + ", b, head, b.size() - tail, column, maxLines, maxWidth);
    return out;
}

std::u32string beyondAscii(std::u16string_view text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c < 0x80) continue;
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        out.push_back(c);
    }
    return out;
}

std::u32string addedBeyondAscii(std::u16string_view before, std::u16string_view after) {
    const std::u32string was = beyondAscii(before), now = beyondAscii(after);
    std::u32string added;
    if (was == now) return added;
    std::unordered_map<char32_t, std::size_t> held;
    for (const char32_t c : was) ++held[c];
    for (const char32_t c : now) {
        std::size_t& left = held[c];
        if (left > 0) --left;
        else added.push_back(c);
    }
    return added;
}

std::u16string utf16Of(std::u32string_view text) {
    std::u16string out;
    for (char32_t c : text) {
        if (c < 0x10000) {
            out.push_back(char16_t(c));
            continue;
        }
        c -= 0x10000;
        out.push_back(char16_t(0xD800 + (c >> 10)));
        out.push_back(char16_t(0xDC00 + (c & 0x3FF)));
    }
    return out;
}

}  // namespace zynedit
