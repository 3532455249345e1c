/*
 * Checks the search for runs of half-width characters, which returns the index of the first run or
 * -1 and stores its length through a pointer, and the folding of text between half and full width.
 */
#include "platform/common/Kanji.h"

#include <gtest/gtest.h>

TEST(Kanji, FindsRunsOfHalfWidthKatakana) {
    const char16_t* text = u"全角とﾊﾝｶｸとｶﾞｲﾄﾞ.";
    int run = 0;
    int at = Kanji::find_hankaku_in_pcdata(text, Kanji::HANKAKU_KATAKANA, &run, true);
    EXPECT_EQ(at, 3);
    EXPECT_EQ(run, 4);
    // The search starts at the と of index 7, and the result counts from there: 1 means index 8 of
    // the whole text.
    at = Kanji::find_hankaku_in_pcdata(text + 7, Kanji::HANKAKU_KATAKANA, &run, true);
    EXPECT_EQ(at, 1);
    EXPECT_EQ(run, 5);  // sound marks belong to the run
    EXPECT_EQ(Kanji::find_hankaku_in_pcdata(text + 7, Kanji::HANKAKU_KATAKANA, &run, false), 1);
    // With false the sound mark ends the run, leaving ｶ alone.
    EXPECT_EQ(run, 1);
    EXPECT_EQ(Kanji::find_hankaku_in_pcdata(u"カタカナ", Kanji::HANKAKU_KATAKANA, &run, true), -1);
    EXPECT_EQ(run, 0);
    EXPECT_EQ(Kanji::find_hankaku_in_pcdata(nullptr, Kanji::HANKAKU_KATAKANA, &run, true), -1);
    EXPECT_EQ(Kanji::find_hankaku_in_pcdata(u"ab 12", Kanji::HANKAKU_ALNUM, &run, true), 0);
    EXPECT_EQ(run, 2);
    EXPECT_EQ(Kanji::find_hankaku_in_pcdata(u"ab 12", Kanji::HANKAKU_SPACE, &run, true), 2);
}

TEST(Kanji, FoldsWidths) {
    // Folding can change the length: five half-width characters, two of them sound marks, become
    // the three of ガイド, and toHankaku splits パ into two again.
    EXPECT_EQ(Kanji::toZenkakuKatakana(u"ｶﾞｲﾄﾞ abc"), u"ガイド abc");
    EXPECT_EQ(Kanji::toZenkaku(u"ﾊﾟｿｺﾝ 1"), u"パソコン　１");
    EXPECT_EQ(Kanji::toHankaku(u"パソコン　ＡＢ"), u"ﾊﾟｿｺﾝ AB");
    EXPECT_EQ(Kanji::toHankakuAlnum(u"ＡＢＣ１２３　カナ"), u"ABC123 カナ");
    EXPECT_EQ(Kanji::toHankaku(u""), u"");
}
