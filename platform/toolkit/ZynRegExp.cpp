#include "platform/toolkit/ZynRegExp.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

struct CZynIcuRegExp::Compiled {
    std::u16string pattern;
    bool matchCase = true;
    std::unique_ptr<icu::RegexPattern> regex;
};

CZynIcuRegExp::CZynIcuRegExp() = default;
CZynIcuRegExp::~CZynIcuRegExp() = default;

CZynRegExpIF* CZynIcuRegExp::create(CQelHTMLDocUtil* /*docUtil*/) { return new CZynIcuRegExp(); }

CZynIcuRegExp::Compiled* CZynIcuRegExp::compile(const std::u16string& pattern, bool matchCase) {
    if (compiled_ && compiled_->pattern == pattern && compiled_->matchCase == matchCase)
        return compiled_->regex ? compiled_.get() : nullptr;
    auto fresh = std::make_unique<Compiled>();
    fresh->pattern = pattern;
    fresh->matchCase = matchCase;
    UErrorCode status = U_ZERO_ERROR;
    UParseError parseError{};
    icu::UnicodeString source(pattern.data(), int32_t(pattern.size()));
    uint32_t flags = matchCase ? 0 : UREGEX_CASE_INSENSITIVE;
    fresh->regex.reset(icu::RegexPattern::compile(source, flags, parseError, status));
    if (U_FAILURE(status)) fresh->regex.reset();
    compiled_ = std::move(fresh);
    return compiled_->regex ? compiled_.get() : nullptr;
}

bool CZynIcuRegExp::find(const std::u16string& pattern, const std::u16string& text, int from,
                         bool matchCase, bool backward, int& matchStart, int& matchLength) {
    if (pattern.empty()) return false;
    Compiled* c = compile(pattern, matchCase);
    if (!c) return false;
    const int32_t size = int32_t(text.size());
    if (from < 0) from = 0;
    if (from > size) from = size;

    // The matcher reads the text in place (the alias lives for this call only).
    icu::UnicodeString subject(false, text.data(), size);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> m(c->regex->matcher(subject, status));
    if (U_FAILURE(status) || !m) return false;
    // Look-arounds and anchors see the whole text, not just the region searched.
    m->useTransparentBounds(true);
    m->useAnchoringBounds(false);

    if (!backward) {
        if (!m->find(from, status) || U_FAILURE(status)) return false;
        matchStart = m->start(status);
        matchLength = m->end(status) - matchStart;
        return U_SUCCESS(status);
    }

    // Backward: the match that starts last among those ending at or before `from`. Each
    // start is tried anchored within [start, from), from the nearest one back.
    for (int32_t start = from; start >= 0; --start) {
        // Never try between the two halves of a surrogate pair.
        if (start > 0 && start < size && U16_IS_TRAIL(text[size_t(start)]) &&
            U16_IS_LEAD(text[size_t(start) - 1]))
            continue;
        status = U_ZERO_ERROR;
        m->region(start, from, status);
        if (U_FAILURE(status)) return false;
        m->useTransparentBounds(true);
        m->useAnchoringBounds(false);
        if (m->lookingAt(status) && U_SUCCESS(status)) {
            matchStart = m->start(status);
            matchLength = m->end(status) - matchStart;
            if (U_SUCCESS(status)) return true;
        }
        if (U_FAILURE(status)) return false;
    }
    return false;
}
