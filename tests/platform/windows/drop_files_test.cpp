// File lists of drops and copies (CF_HDROP): the count, lengths and names read within the
// block, made blocks read back, and headers that point outside the block.
#include "platform/windows/DropFiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Frees a block at the end of a test.
struct BlockHolder {
    HGLOBAL block;
    ~BlockHolder() { GlobalFree(block); }
};

}  // namespace

TEST(DropFiles, CountsLengthsAndWholeNames) {
    const CString longName = u"/data/" + CString(std::u16string(300, u'x').c_str()) + u".png";
    BlockHolder drop{ZynDropFiles::make({u"/a b/\"q\".html", longName}, POINT(3, 4))};
    ASSERT_NE(drop.block, nullptr);
    EXPECT_EQ(DragQueryFileW(drop.block, 0xFFFFFFFFu, nullptr, 0), 2u);
    EXPECT_EQ(DragQueryFileW(drop.block, 1, nullptr, 0), static_cast<UINT>(longName.GetLength()));
    std::u16string buffer(400, u'?');
    EXPECT_EQ(DragQueryFileW(drop.block, 1, buffer.data(), 400), static_cast<UINT>(longName.GetLength()));
    EXPECT_EQ(CString(buffer.c_str()), longName);
    EXPECT_EQ(DragQueryFileW(drop.block, 0, buffer.data(), 400), 13u);
    EXPECT_EQ(CString(buffer.c_str()), CString(u"/a b/\"q\".html"));
    // A short buffer gets what fits and a NUL.
    char16_t small[5];
    EXPECT_EQ(DragQueryFileW(drop.block, 0, small, 5), 4u);
    EXPECT_EQ(CString(small), CString(u"/a b"));
    EXPECT_EQ(DragQueryFileW(drop.block, 2, buffer.data(), 400), 0u);
    POINT pt;
    EXPECT_TRUE(DragQueryPoint(drop.block, &pt));
    EXPECT_EQ(pt.x, 3);
    EXPECT_EQ(pt.y, 4);
    EXPECT_EQ(ZynDropFiles::names(drop.block).size(), 2u);
}

TEST(DropFiles, BadBlocksGiveNothing) {
    struct Case {
        const char* name;
        DWORD offset;       // pFiles
        std::size_t bytes;  // block size
    };
    const Case cases[] = {
        {"offset past the end", 4000, 64},
        {"offset inside the header", 4, 64},
        {"block smaller than the header", 20, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BlockHolder drop{GlobalAlloc(GHND, c.bytes)};
        auto* data = static_cast<BYTE*>(GlobalLock(drop.block));
        if (c.bytes >= sizeof(DWORD)) std::memcpy(data, &c.offset, sizeof(DWORD));
        GlobalUnlock(drop.block);
        EXPECT_EQ(DragQueryFileW(drop.block, 0xFFFFFFFFu, nullptr, 0), 0u);
        EXPECT_EQ(DragQueryFileW(drop.block, 0, nullptr, 0), 0u);
    }
    EXPECT_EQ(DragQueryFileW(nullptr, 0xFFFFFFFFu, nullptr, 0), 0u);
}

TEST(DropFiles, NameWithoutNulEndsAtTheBlock) {
    // Header, then "ab" with no NUL and no closing empty name.
    BlockHolder drop{GlobalAlloc(GHND, sizeof(DROPFILES) + 4)};
    auto* data = static_cast<BYTE*>(GlobalLock(drop.block));
    DROPFILES header;
    header.pFiles = sizeof(DROPFILES);
    std::memcpy(data, &header, sizeof(header));
    data[20] = 'a';
    data[22] = 'b';
    GlobalUnlock(drop.block);
    EXPECT_EQ(DragQueryFileW(drop.block, 0xFFFFFFFFu, nullptr, 0), 1u);
    EXPECT_EQ(DragQueryFileW(drop.block, 0, nullptr, 0), 2u);
}
