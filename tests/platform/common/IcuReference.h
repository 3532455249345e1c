// What ICU's converter alone makes of bytes, with the rules the library's callback follows
// (an ill-formed sequence counted, and read as U+FFFD or, keeping bytes, as the units that
// stand for them): the reference the library's own readers are compared with; and text made
// bytes by ICU alone, for test pages made without the converter under test.
#pragma once

#include "platform/common/CharsetCodec.h"

#include <gtest/gtest.h>
#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/ustring.h>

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

// Text as bytes of a charset of ICU's, by its ICU name (one zynedit may not read).
inline std::string icuEncoded(const char* charset, const std::u16string& text) {
    UErrorCode status = U_ZERO_ERROR;
    UConverter* conv = ucnv_open(charset, &status);
    EXPECT_TRUE(U_SUCCESS(status)) << charset;
    if (U_FAILURE(status)) return std::string();
    std::string out(text.size() * 4 + 16, '\0');
    const int32_t length = ucnv_fromUChars(conv, out.data(), static_cast<int32_t>(out.size()),
                                           reinterpret_cast<const UChar*>(text.data()), static_cast<int32_t>(text.size()),
                                           &status);
    ucnv_close(conv);
    EXPECT_TRUE(U_SUCCESS(status)) << charset;
    out.resize(U_SUCCESS(status) ? std::size_t(length) : 0);
    return out;
}

// The same of UTF-8 text.
inline std::string icuEncoded(const char* charset, const std::string& utf8) {
    UErrorCode status = U_ZERO_ERROR;
    std::u16string text(utf8.size() + 1, u'\0');
    int32_t units = 0;
    u_strFromUTF8(reinterpret_cast<UChar*>(text.data()), static_cast<int32_t>(text.size()), &units, utf8.data(),
                  static_cast<int32_t>(utf8.size()), &status);
    EXPECT_TRUE(U_SUCCESS(status)) << utf8;
    text.resize(U_SUCCESS(status) ? std::size_t(units) : 0);
    return icuEncoded(charset, text);
}

}  // namespace zyntest
