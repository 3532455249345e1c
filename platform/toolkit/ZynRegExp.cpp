#include "platform/toolkit/ZynRegExp.h"

#include "platform/common/IcuI18n.h"

#include <unicode/utf16.h>

struct CZynIcuRegExp::Compiled {
    std::u16string pattern;
    bool matchCase = true;
    ZynIcuRegex regex;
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
    const uint32_t flags = matchCase ? 0 : UREGEX_CASE_INSENSITIVE;
    fresh->regex = zynIcuRegexOpen(pattern.data(), int32_t(pattern.size()), flags);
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

    // The expression reads the text in place, for this call only.
    const ZynIcuI18n& icu = *zynIcuI18n();
    URegularExpression* re = c->regex.get();
    UErrorCode status = U_ZERO_ERROR;
    icu.regexSetText(re, text.data(), size, &status);
    if (U_FAILURE(status)) return false;
    // Look-arounds and anchors see the whole text, not just the region searched.
    icu.regexUseTransparentBounds(re, true, &status);
    icu.regexUseAnchoringBounds(re, false, &status);
    if (U_FAILURE(status)) return false;

    if (!backward) {
        if (!icu.regexFind(re, from, &status) || U_FAILURE(status)) return false;
        matchStart = icu.regexStart(re, 0, &status);
        matchLength = icu.regexEnd(re, 0, &status) - matchStart;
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
        icu.regexSetRegion(re, start, from, &status);
        if (U_FAILURE(status)) return false;
        icu.regexUseTransparentBounds(re, true, &status);
        icu.regexUseAnchoringBounds(re, false, &status);
        // -1: from the start of the region just set, without resetting it.
        if (icu.regexLookingAt(re, -1, &status) && U_SUCCESS(status)) {
            matchStart = icu.regexStart(re, 0, &status);
            matchLength = icu.regexEnd(re, 0, &status) - matchStart;
            if (U_SUCCESS(status)) return true;
        }
        if (U_FAILURE(status)) return false;
    }
    return false;
}
