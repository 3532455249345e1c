#include "platform/common/IcuI18n.h"

#include <unicode/uvernum.h>

#include <dlfcn.h>

namespace {

// ICU's headers rename each function after the library's version (ucsdet_open becomes
// ucsdet_open_72); the name is stringified after that renaming, as the library exports it.
#define ZYN_ICU_SYMBOL_TEXT(name) #name
#define ZYN_ICU_SYMBOL(name) ZYN_ICU_SYMBOL_TEXT(name)

// The library of the ICU the program was built with: its soname, as the linker would have
// recorded it.
constexpr const char* kLibraryName = "libicui18n.so." U_ICU_VERSION_SHORT;

template <typename Function>
bool resolve(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(::dlsym(library, name));
    return function != nullptr;
}

// The table, or false when the library or a function is missing. The library stays loaded
// for the rest of the process, like a library the program is linked with.
bool load(ZynIcuI18n& icu) {
    void* library = ::dlopen(kLibraryName, RTLD_LAZY | RTLD_LOCAL);
    if (!library) return false;
    const bool complete =
        resolve(library, ZYN_ICU_SYMBOL(ucsdet_open), icu.detectorOpen) &&
        resolve(library, ZYN_ICU_SYMBOL(ucsdet_setText), icu.detectorSetText) &&
        resolve(library, ZYN_ICU_SYMBOL(ucsdet_detectAll), icu.detectorDetectAll) &&
        resolve(library, ZYN_ICU_SYMBOL(ucsdet_getName), icu.matchName) &&
        resolve(library, ZYN_ICU_SYMBOL(ucsdet_getConfidence), icu.matchConfidence) &&
        resolve(library, ZYN_ICU_SYMBOL(ucsdet_close), icu.detectorClose) &&
        resolve(library, ZYN_ICU_SYMBOL(uregex_open), icu.regexOpen) &&
        resolve(library, ZYN_ICU_SYMBOL(uregex_close), icu.regexClose) &&
        resolve(library, ZYN_ICU_SYMBOL(uregex_setText), icu.regexSetText) &&
        resolve(library, ZYN_ICU_SYMBOL(uregex_find), icu.regexFind) &&
        resolve(library, ZYN_ICU_SYMBOL(uregex_findNext), icu.regexFindNext) &&
        resolve(library, ZYN_ICU_SYMBOL(uregex_lookingAt), icu.regexLookingAt) &&
        resolve(library, ZYN_ICU_SYMBOL(uregex_setRegion), icu.regexSetRegion) &&
        resolve(library, ZYN_ICU_SYMBOL(uregex_useTransparentBounds), icu.regexUseTransparentBounds) &&
        resolve(library, ZYN_ICU_SYMBOL(uregex_useAnchoringBounds), icu.regexUseAnchoringBounds) &&
        resolve(library, ZYN_ICU_SYMBOL(uregex_start), icu.regexStart) &&
        resolve(library, ZYN_ICU_SYMBOL(uregex_end), icu.regexEnd) &&
        resolve(library, ZYN_ICU_SYMBOL(utrans_openU), icu.transliteratorOpen) &&
        resolve(library, ZYN_ICU_SYMBOL(utrans_transUChars), icu.transliterate) &&
        resolve(library, ZYN_ICU_SYMBOL(utrans_close), icu.transliteratorClose);
    if (!complete) ::dlclose(library);
    return complete;
}

}  // namespace

const ZynIcuI18n* zynIcuI18n() {
    static const ZynIcuI18n* const loaded = [] {
        static ZynIcuI18n icu{};
        return load(icu) ? &icu : nullptr;
    }();
    return loaded;
}

void ZynIcuRegexClose::operator()(URegularExpression* regex) const {
    // A regular expression exists only once the library was loaded.
    if (regex) zynIcuI18n()->regexClose(regex);
}

ZynIcuRegex zynIcuRegexOpen(const char16_t* pattern, int32_t length, uint32_t flags) {
    const ZynIcuI18n* icu = zynIcuI18n();
    if (!icu) return nullptr;
    UErrorCode status = U_ZERO_ERROR;
    UParseError parseError{};
    ZynIcuRegex regex(icu->regexOpen(reinterpret_cast<const UChar*>(pattern), length, flags, &parseError, &status));
    if (U_FAILURE(status)) regex.reset();
    return regex;
}
