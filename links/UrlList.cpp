#include "links/UrlList.h"

namespace zynlinks {

namespace {

bool blank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f'; }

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

bool isSrcset(std::u16string_view name) { return sameNoCase(name, u"srcset"); }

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

bool isUrlListAttribute(std::u16string_view name) { return isSrcset(name) || sameNoCase(name, u"archive"); }

std::vector<UrlSpan> urlListSpans(std::u16string_view name, std::u16string_view value) {
    return isSrcset(name) ? candidateSpans(value) : blankSpans(value);
}

std::u16string replaceListUrl(std::u16string_view name, std::u16string_view value, int index,
                              std::u16string_view url) {
    const std::vector<UrlSpan> spans = urlListSpans(name, value);
    if (index < 0 || std::size_t(index) >= spans.size()) return std::u16string(value);
    const UrlSpan& at = spans[std::size_t(index)];
    std::u16string out(value.substr(0, at.begin));
    out += url;
    out += value.substr(at.end);
    return out;
}

}  // namespace zynlinks
