/*
 * Finds where each URL stands in an attribute value that can hold several, and swaps one of them
 * while the text around it stays as it was. urlListSpans picks one of three scanners by the
 * attribute's name; each answers with half-open offsets into the value, in rising order.
 * replaceListUrl scans the value anew and takes the span at the given index, so an index is only
 * good for the name and value it was counted on. Nothing is kept between calls.
 */
#include "links/UrlList.h"

namespace zynlinks {

namespace {

bool blank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f'; }

// Folds only A to Z, by adding 32, so the answer does not depend on the locale; other characters
// must match exactly.
bool sameNoCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char16_t x = a[i], y = b[i];
        if (x >= u'A' && x <= u'Z') x = char16_t(x + 32);
        if (y >= u'A' && y <= u'Z') y = char16_t(y + 32);
        if (x != y) return false;
    }
    return true;
}

bool isSrcset(std::u16string_view name) { return sameNoCase(name, u"srcset") || sameNoCase(name, u"imagesrcset"); }

bool isRefresh(std::u16string_view name) { return sameNoCase(name, u"content"); }

// A refresh's CONTENT: a time, then ";" or "," and the URL, after "URL=" and perhaps in
// quotes ("0; URL='next.html'"); the URL runs to the closing quote or the end, less its
// closing blanks. A CONTENT of a time alone holds none.
std::vector<UrlSpan> refreshSpans(std::u16string_view value) {
    std::size_t i = 0;
    while (i < value.size() && blank(value[i])) ++i;
    while (i < value.size() && ((value[i] >= u'0' && value[i] <= u'9') || value[i] == u'.')) ++i;
    while (i < value.size() && blank(value[i])) ++i;
    if (i < value.size() && (value[i] == u';' || value[i] == u',')) ++i;
    while (i < value.size() && blank(value[i])) ++i;
    // The word counts as a prefix only if "=" follows, blanks allowed. In "0; urls.html" j stops
    // at the "s", so i stays at the "u" and the whole "urls.html" is the URL.
    if (value.size() - i >= 3 && sameNoCase(value.substr(i, 3), u"url")) {
        std::size_t j = i + 3;
        while (j < value.size() && blank(value[j])) ++j;
        if (j < value.size() && value[j] == u'=') {
            i = j + 1;
            while (i < value.size() && blank(value[i])) ++i;
        }
    }
    std::size_t end = value.size();
    if (i < value.size() && (value[i] == u'\'' || value[i] == u'"')) {
        // The closing quote must be the same character as the opening one. Without one the URL
        // runs to the end of the value; with '' the two offsets meet and no span is returned.
        const std::size_t close = value.find(value[i], i + 1);
        ++i;
        if (close != std::u16string_view::npos) end = close;
    }
    while (end > i && blank(value[end - 1])) --end;
    if (end <= i) return {};
    return {UrlSpan{i, end}};
}

// Image candidates: blanks and commas before a URL are skipped; the URL runs to the next
// blank (a comma ending it ends the candidate); its descriptors run to the next comma.
std::vector<UrlSpan> candidateSpans(std::u16string_view value) {
    std::vector<UrlSpan> spans;
    std::size_t i = 0;
    while (i < value.size()) {
        while (i < value.size() && (blank(value[i]) || value[i] == u',')) ++i;
        if (i >= value.size()) break;
        UrlSpan span{i, i};
        while (i < value.size() && !blank(value[i])) ++i;
        span.end = i;
        bool ended = false;
        // In "a.png, b.png 2x" the first run of non-blanks is "a.png,". Dropping its comma sets
        // ended, which bypasses the descriptor skip below; that skip would otherwise swallow
        // "b.png 2x" as descriptors. A comma inside a URL, as in "a,b.png", stays.
        while (span.end > span.begin && value[span.end - 1] == u',') {
            --span.end;
            ended = true;
        }
        if (span.end > span.begin) spans.push_back(span);
        if (ended) continue;
        while (i < value.size() && value[i] != u',') ++i;
    }
    return spans;
}

std::vector<UrlSpan> blankSpans(std::u16string_view value) {
    std::vector<UrlSpan> spans;
    std::size_t i = 0;
    while (i < value.size()) {
        while (i < value.size() && blank(value[i])) ++i;
        if (i >= value.size()) break;
        UrlSpan span{i, i};
        while (i < value.size() && !blank(value[i])) ++i;
        span.end = i;
        spans.push_back(span);
    }
    return spans;
}

}  // namespace

bool isUrlListAttribute(std::u16string_view name) {
    return isSrcset(name) || isRefresh(name) || sameNoCase(name, u"archive") || sameNoCase(name, u"ping") ||
           sameNoCase(name, u"profile");
}

std::vector<UrlSpan> urlListSpans(std::u16string_view name, std::u16string_view value) {
    if (isRefresh(name)) return refreshSpans(value);
    return isSrcset(name) ? candidateSpans(value) : blankSpans(value);
}

std::u16string replaceListUrl(std::u16string_view name, std::u16string_view value, int index,
                              std::u16string_view url) {
    const std::vector<UrlSpan> spans = urlListSpans(name, value);
    // The sign is tested first, because a negative index cast to size_t would become a huge
    // number.
    if (index < 0 || std::size_t(index) >= spans.size()) return std::u16string(value);
    const UrlSpan& at = spans[std::size_t(index)];
    std::u16string out(value.substr(0, at.begin));
    out += url;
    out += value.substr(at.end);
    return out;
}

}  // namespace zynlinks
