// ICU's internationalisation library, loaded on its first use: charset detection (for the
// legacy Japanese and Chinese charsets), regular expressions and transliteration are all the
// library asks of it, and most pages need none of them, while loading it costs every run
// about a megabyte of memory and a tenth of the program's start-up in symbol binding. The
// functions are ICU's own C interface, reached through the table below.
#pragma once

#include <unicode/ucsdet.h>
#include <unicode/uregex.h>
#include <unicode/utrans.h>

#include <memory>

struct ZynIcuI18n {
    decltype(&::ucsdet_open) detectorOpen;
    decltype(&::ucsdet_setText) detectorSetText;
    decltype(&::ucsdet_detectAll) detectorDetectAll;
    decltype(&::ucsdet_getName) matchName;
    decltype(&::ucsdet_getConfidence) matchConfidence;
    decltype(&::ucsdet_close) detectorClose;

    decltype(&::uregex_open) regexOpen;
    decltype(&::uregex_close) regexClose;
    decltype(&::uregex_setText) regexSetText;
    decltype(&::uregex_find) regexFind;
    decltype(&::uregex_findNext) regexFindNext;
    decltype(&::uregex_lookingAt) regexLookingAt;
    decltype(&::uregex_setRegion) regexSetRegion;
    decltype(&::uregex_useTransparentBounds) regexUseTransparentBounds;
    decltype(&::uregex_useAnchoringBounds) regexUseAnchoringBounds;
    decltype(&::uregex_start) regexStart;
    decltype(&::uregex_end) regexEnd;

    decltype(&::utrans_openU) transliteratorOpen;
    decltype(&::utrans_transUChars) transliterate;
    decltype(&::utrans_close) transliteratorClose;
};

// The library's functions, loaded on the first call (from any thread); null when the library
// or one of its functions cannot be found, which callers treat as ICU refusing the request.
const ZynIcuI18n* zynIcuI18n();

// A compiled regular expression that closes itself.
struct ZynIcuRegexClose {
    void operator()(URegularExpression* regex) const;
};
using ZynIcuRegex = std::unique_ptr<URegularExpression, ZynIcuRegexClose>;

// The pattern compiled with ICU's flags (UREGEX_...), or null when the library is missing or
// refuses the pattern.
ZynIcuRegex zynIcuRegexOpen(const char16_t* pattern, int32_t length, uint32_t flags);
