/*
 * Holds the ideograph membership tests of ZynHanSets against the tables inside ICU. Each character
 * of the range starting at kFirst is written by an EUC-JP and a GB 2312 converter, and the length
 * and lead byte of the result decide which set and level it must be in. Totals gathered on the way
 * are compared with fixed sizes, and a few characters outside the range must belong to no set.
 */
#include "platform/common/HanSets.h"

#include <gtest/gtest.h>

#include <unicode/ucnv.h>

#include <memory>

namespace {

struct Closer {
    void operator()(UConverter* c) const { ucnv_close(c); }
};

// The bytes ICU's table writes for one character (none when it cannot hold it).
std::string bytesOf(UConverter* conv, char16_t c) {
    ucnv_reset(conv);
    char out[8];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t n = ucnv_fromUChars(conv, out, sizeof out, reinterpret_cast<const UChar*>(&c), 1, &status);
    return U_SUCCESS(status) ? std::string(out, std::size_t(n)) : std::string();
}

}  // namespace

// The written-out sets are those of the charsets' tables, ideograph by ideograph.
TEST(HanSets, AreTheIdeographsOfTheCharsetsTables) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UConverter, Closer> euc(ucnv_open("euc-jp-2007", &status));
    std::unique_ptr<UConverter, Closer> gb(ucnv_open("ibm-1383_P110-1999", &status));
    ASSERT_TRUE(U_SUCCESS(status));
    for (auto* conv : {euc.get(), gb.get()}) {
        // By default ICU writes a substitution character for what a table lacks, which would pass
        // for a real code here. Stopping makes the conversion fail, so bytesOf returns an empty
        // string.
        ucnv_setFromUCallBack(conv, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
        ASSERT_TRUE(U_SUCCESS(status));
    }
    int level1 = 0, jis = 0, hanzi = 0, hanziLevel1 = 0;
    for (std::size_t k = 0; k < ZynHanSets::kCount; ++k) {
        const char16_t c = char16_t(ZynHanSets::kFirst + k);
        const std::string e = bytesOf(euc.get(), c);
        const unsigned lead = e.empty() ? 0 : static_cast<unsigned char>(e[0]);
        // The lead byte is the row plus A0, so B0 to F4 are rows 16 to 84. The length and range
        // together keep out three-byte codes and two-byte codes of other rows. Level 1 ends at CF,
        // row 47.
        const bool inJis = e.size() == 2 && lead >= 0xB0 && lead <= 0xF4;
        EXPECT_EQ(ZynHanSets::inJis0208(c), inJis) << std::hex << int(c);
        EXPECT_EQ(ZynHanSets::inJisLevel1(c), inJis && lead <= 0xCF) << std::hex << int(c);
        const std::string gbBytes = bytesOf(gb.get(), c);
        EXPECT_EQ(ZynHanSets::inGb2312(c), gbBytes.size() == 2) << std::hex << int(c);
        EXPECT_EQ(ZynHanSets::inGb2312Level1(c), gbBytes.size() == 2 && static_cast<unsigned char>(gbBytes[0]) <= 0xD7)
            << std::hex << int(c);
        hanziLevel1 += ZynHanSets::inGb2312Level1(c);
        level1 += ZynHanSets::inJisLevel1(c);
        jis += ZynHanSets::inJis0208(c);
        hanzi += ZynHanSets::inGb2312(c);
    }
    // The loop compares only the characters it visits, so a range that was too short would still
    // agree; the totals catch that.
    EXPECT_EQ(level1, 2965);
    EXPECT_EQ(jis, 6355);
    EXPECT_EQ(hanzi, 6763);
    EXPECT_EQ(hanziLevel1, 3755);
    for (char16_t c : {u'a', u'\u3042', u'\u4DFF', u'\uA000', u'\uFFFF'}) {
        EXPECT_FALSE(ZynHanSets::inJis0208(c) || ZynHanSets::inJisLevel1(c) || ZynHanSets::inGb2312(c) ||
                     ZynHanSets::inGb2312Level1(c));
    }
}
