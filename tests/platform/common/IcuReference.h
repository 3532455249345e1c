// What ICU's converter alone makes of bytes, with the rules the library's callback follows
// (an ill-formed sequence counted, and read as U+FFFD or, keeping bytes, as the units that
// stand for them): the reference the library's own readers are compared with.
#pragma once

#include "platform/common/CharsetCodec.h"

#include <gtest/gtest.h>
#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>

#include <string>

namespace zyntest {

struct IcuToUReference {
    int invalid = 0;
    bool keepBytes = false;
};

inline void icuReferenceToU(const void* context, UConverterToUnicodeArgs* args, const char* units, int32_t length,
                            UConverterCallbackReason reason, UErrorCode* err) {
    if (reason > UCNV_IRREGULAR) return;
    auto* ref = static_cast<IcuToUReference*>(const_cast<void*>(context));
    ++ref->invalid;
    *err = U_ZERO_ERROR;
    if (ref->keepBytes) {
        for (int32_t k = 0; k < length; ++k) {
            const UChar unit = ZynCharsetCodec::illFormedUnit(static_cast<unsigned char>(units[k]));
            ucnv_cbToUWriteUChars(args, &unit, 1, 0, err);
        }
        return;
    }
    const UChar replacement = 0xFFFD;
    ucnv_cbToUWriteUChars(args, &replacement, 1, 0, err);
}

// The bytes through the ICU converter `name` alone; *invalid gets its count.
inline std::u16string icuDecoded(const char* name, const std::string& bytes, bool flush, bool keepBytes,
                                 int& invalid) {
    UErrorCode status = U_ZERO_ERROR;
    UConverter* conv = ucnv_open(name, &status);
    EXPECT_TRUE(U_SUCCESS(status)) << name;
    IcuToUReference ref;
    ref.keepBytes = keepBytes;
    ucnv_setToUCallBack(conv, icuReferenceToU, &ref, nullptr, nullptr, &status);
    std::u16string out(bytes.size() * 2 + 16, u'\0');
    UChar* target = reinterpret_cast<UChar*>(out.data());
    const char* source = bytes.data();
    ucnv_toUnicode(conv, &target, target + out.size(), &source, bytes.data() + bytes.size(), nullptr, flush, &status);
    EXPECT_TRUE(U_SUCCESS(status));
    out.resize(static_cast<std::size_t>(target - reinterpret_cast<UChar*>(out.data())));
    ucnv_close(conv);
    invalid = ref.invalid;
    return out;
}

}  // namespace zyntest
