// TV programme files: their header lines, the title among them, charset detected.
#include "platform/toolkit/ZynRonv.h"

#include "../files/TempFolder.h"

#include <gtest/gtest.h>

using zyntest::TempFolder;

// One object loads file after file, and each load replaces the title. Header names match without
// case, and blanks around the value are cut.
TEST(ZynRonv, TheTitleOfTheHeaderLines) {
    TempFolder dir;
    CZynRonv programme;
    ASSERT_TRUE(programme.loadFile(dir.write("a.tvpi", "Station: 3\r\nProgram-Title :  Late Show \r\n\r\nbody")));
    EXPECT_EQ(programme.getTitleText().toUtf8(), "Late Show");
    EXPECT_EQ(programme.getValue(u"station").toUtf8(), "3");
    // Shift_JIS text.
    ASSERT_TRUE(programme.loadFile(dir.write("b.tvpi", "program-title: \x83\x6a\x83\x85\x81\x5b\x83\x58\n")));
    EXPECT_EQ(programme.getTitleText(), CString(u"ニュース"));
    EXPECT_FALSE(programme.loadFile(dir / "missing.tvpi"));
    // An empty file can be opened but has no header lines, so it fails like a missing one.
    EXPECT_FALSE(programme.loadFile(dir.write("c.tvpi", "")));
}
