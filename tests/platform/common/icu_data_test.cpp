// ICU's data from the system's data library, as zynedit, which links ICU's common library
// without its data, has it: the library and its package are found by the names ICU gives
// them, and the converters and the host-name mapping work from it.
#include "platform/common/IcuData.h"
#include "platform/common/Url.h"

#include <gtest/gtest.h>
#include <unicode/ucnv.h>

#include <string>

TEST(IcuData, SystemLibraryGivesConvertersTheirData) {
    zynIcuDataFromSystemLibrary();
    ASSERT_TRUE(zynIcuDataReady());
    UErrorCode status = U_ZERO_ERROR;
    UConverter* sjis = ucnv_open("Shift_JIS", &status);
    ASSERT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    const UChar text[] = {0x65E5, 0x672C};
    char bytes[8] = {};
    const int32_t length = ucnv_fromUChars(sjis, bytes, sizeof bytes, text, 2, &status);
    ucnv_close(sjis);
    EXPECT_EQ(std::string(bytes, std::size_t(length)), "\x93\xfa\x96\x7b");
    EXPECT_EQ(Url::hostToAscii(u"例え.jp"), CString(u"xn--r8jz45g.jp"));
}
