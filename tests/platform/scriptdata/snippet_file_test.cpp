// The snippet file reader: entry counts over the file and its groups, the description, and
// files that are no snippet files.
#include "platform/scriptdata/CZynScrLibDbData.h"

#include "platform/files/TempFolder.h"

#include <gtest/gtest.h>

namespace {

// Index 0 counts the whole file, groups included: a, b and c give 3. Index 1 is the first group
// with b and c, index 2 the empty second group. Index 3 and -1 name no group and count 0.
TEST(SnippetFile, CountsEntriesAndReadsTheDescription) {
    zyntest::TempFolder dir;
    const CString file = dir.write("lib.dat",
                                   "<videdaru description=\"ボタン集\">"
                                   "<snippet name=\"a\">x</snippet>"
                                   "<group name=\"g1\"><snippet name=\"b\"/><snippet name=\"c\"/></group>"
                                   "<group name=\"g2\"/>"
                                   "</videdaru>");
    CZynScrLibDbData data;
    ASSERT_TRUE(data.zynSldReadSnipetsDbData(file, 6));
    EXPECT_EQ(data.getDescription(), CString(u"ボタン集"));
    EXPECT_EQ(data.zynSldGetDataCount(0), 3);
    EXPECT_EQ(data.zynSldGetDataCount(1), 2);
    EXPECT_EQ(data.zynSldGetDataCount(2), 0);
    EXPECT_EQ(data.zynSldGetDataCount(3), 0);
    EXPECT_EQ(data.zynSldGetDataCount(-1), 0);

    // A file that is none leaves nothing of the one read before.
    const CString other = dir.write("other.dat", "<library><snippet/></library>");
    // The file is well formed but has another root element, so the read fails and must also clear
    // the count and the description.
    EXPECT_FALSE(data.zynSldReadSnipetsDbData(other, 6));
    EXPECT_EQ(data.zynSldGetDataCount(0), 0);
    EXPECT_TRUE(data.getDescription().IsEmpty());
}

TEST(SnippetFile, RefusesMissingBrokenAndEmptyInput) {
    zyntest::TempFolder dir;
    CZynScrLibDbData data;
    EXPECT_FALSE(data.zynSldReadSnipetsDbData(CString(), 6));
    EXPECT_FALSE(data.zynSldReadSnipetsDbData(dir / "missing.dat", 6));
    EXPECT_FALSE(data.zynSldReadSnipetsDbData(dir.write("broken.dat", "<videdaru><snippet>"), 6));
    // The explicit length of 3 keeps the leading zero byte, which would otherwise end the string
    // at once and make this an empty file.
    EXPECT_FALSE(data.zynSldReadSnipetsDbData(dir.write("binary.dat", std::string("\0\1\2", 3)), 6));
    // A root element with nothing in it is still a snippet file: the read succeeds and the count
    // is 0.
    ASSERT_TRUE(data.zynSldReadSnipetsDbData(dir.write("empty.dat", "<videdaru/>"), 6));
    EXPECT_EQ(data.zynSldGetDataCount(0), 0);
}

}  // namespace
