// Global memory blocks, the shared memory file, the data source and the clipboard.
#include "platform/windows/Clipboard.h"
#include "platform/windows/OleDataSource.h"
#include "platform/windows/SharedFile.h"
#include "platform/windows/Wnd.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Copies GlobalSize bytes rather than stopping at a terminator, so embedded and trailing zeros
// take part in comparisons. The lock is paired with an unlock, which leaves the block's lock count
// as it was found.
std::string bytesOf(HGLOBAL block) {
    auto* p = static_cast<const char*>(GlobalLock(block));
    std::string s(p, p + GlobalSize(block));
    GlobalUnlock(block);
    return s;
}

// Returns an unlocked block exactly as long as the string, with no terminator added. The caller
// owns it until it hands it on, for example to SetClipboardData or CacheGlobalData.
HGLOBAL blockWith(const std::string& bytes) {
    HGLOBAL h = GlobalAlloc(GHND, bytes.size());
    std::memcpy(GlobalLock(h), bytes.data(), bytes.size());
    GlobalUnlock(h);
    return h;
}

}  // namespace

TEST(GlobalMemory, LocksSizesAndBadHandles) {
    // Later compared with the count at the end, so a leaked block shows even if blocks were
    // already alive when the test began.
    std::size_t before = ZynGlobalMemory::liveBlocks();
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, 8);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(GlobalSize(h), 8u);
    auto* p = static_cast<BYTE*>(GlobalLock(h));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(p), 8), std::string(8, '\0'));
    EXPECT_EQ(GlobalLock(h), p);  // the address stays while locked
    EXPECT_EQ(GlobalLockCount(h), 2u);
    EXPECT_TRUE(GlobalUnlock(h));   // still locked once
    EXPECT_FALSE(GlobalUnlock(h));  // now unlocked
    EXPECT_FALSE(GlobalUnlock(h));  // unlocking an unlocked block changes nothing
    EXPECT_EQ(GlobalLockCount(h), 0u);

    // No lock is held here, so the resize succeeds and the handle keeps its value; the checks
    // below go on using h.
    HGLOBAL g = GlobalReAlloc(h, 16, GMEM_MOVEABLE);
    EXPECT_EQ(g, h);
    EXPECT_EQ(GlobalSize(h), 16u);

    EXPECT_EQ(GlobalFree(h), nullptr);
    // A freed handle answers null or failure, however it is used.
    EXPECT_EQ(GlobalFree(h), h);
    EXPECT_EQ(GlobalLock(h), nullptr);
    EXPECT_FALSE(GlobalUnlock(h));
    EXPECT_EQ(GlobalSize(h), 0u);
    EXPECT_EQ(GlobalReAlloc(h, 4, 0), nullptr);
    HGLOBAL unknown = reinterpret_cast<HGLOBAL>(std::uintptr_t{0x7777777});
    EXPECT_EQ(GlobalLock(unknown), nullptr);
    EXPECT_EQ(GlobalFree(nullptr), nullptr);
    EXPECT_EQ(GlobalAlloc(0x80000000u, 4), nullptr);  // unknown flag bits
    // A request for 2^40 bytes has to answer null and leave the live count unchanged.
    EXPECT_EQ(GlobalAlloc(GHND, SIZE_T{1} << 40), nullptr);
    EXPECT_EQ(ZynGlobalMemory::liveBlocks(), before);
}

TEST(GlobalMemory, LockedBlockIsNotMoved) {
    HGLOBAL h = GlobalAlloc(GHND, 4);
    GlobalLock(h);
    // The caller may still hold the address GlobalLock gave, which a move would leave dangling.
    // The resize is therefore refused even with GMEM_MOVEABLE, and the block keeps its 4 bytes.
    EXPECT_EQ(GlobalReAlloc(h, 64, GMEM_MOVEABLE), nullptr);
    EXPECT_EQ(GlobalSize(h), 4u);
    GlobalUnlock(h);
    GlobalFree(h);
}

TEST(SharedFile, DetachHandsOverALockedBlockOfWholeSteps) {
    CSharedFile file(GHND, 4096);
    file.Write("abc", 3);
    HGLOBAL h = file.Detach();
    ASSERT_NE(h, nullptr);
    // Three bytes were written, but the block grows in steps of 4096, so its size says nothing
    // about how much of it is content.
    EXPECT_EQ(GlobalSize(h), 4096u);
    EXPECT_EQ(GlobalLockCount(h), 1u);
    EXPECT_EQ(bytesOf(h).substr(0, 4), std::string("abc\0", 4));
    EXPECT_EQ(file.GetLength(), 0u);
    // Gives back the one lock Detach left. From zero, SetHandle's own lock makes the count 1
    // below, and Close brings it back to 0.
    GlobalUnlock(h);

    // Reading a block back, fixed or growing; the block stays the caller's.
    CSharedFile reader;
    reader.SetHandle(h, FALSE);
    char buf[3] = {};
    EXPECT_EQ(reader.Read(buf, 3), 3u);
    EXPECT_EQ(std::string(buf, 3), "abc");
    EXPECT_EQ(GlobalLockCount(h), 1u);
    reader.Close();
    EXPECT_EQ(GlobalLockCount(h), 0u);
    CSharedFile grower;
    grower.SetHandle(h, TRUE);
    grower.SeekToEnd();
    // The write lands at offset 4096, past the end of h, making the file 4097 bytes long. The
    // block itself stays at 4096, so the added byte lives elsewhere and h must still be freed
    // here.
    grower.Write("x", 1);
    EXPECT_EQ(grower.GetLength(), 4097u);
    EXPECT_EQ(GlobalSize(h), 4096u);
    GlobalFree(h);

    CSharedFile empty;
    empty.SetHandle(h);  // freed: nothing to read
    EXPECT_EQ(empty.GetLength(), 0u);
}

TEST(Clipboard, OneOwnerAtATimeAndBlocksOwnedByIt) {
    CWnd a, b;
    ASSERT_TRUE(a.CreateEx(0, u"STATIC", u"a", 0, CRect(0, 0, 10, 10), nullptr, 0));
    ASSERT_TRUE(b.CreateEx(0, u"STATIC", u"b", 0, CRect(0, 0, 10, 10), nullptr, 0));
    // Counted before anything is placed on the clipboard, so the final check covers each block
    // handed to it.
    std::size_t before = ZynGlobalMemory::liveBlocks();

    EXPECT_FALSE(EmptyClipboard());  // not open
    ASSERT_TRUE(OpenClipboard(a.GetSafeHwnd()));
    EXPECT_FALSE(OpenClipboard(b.GetSafeHwnd()));
    EXPECT_EQ(GetOpenClipboardWindow(), a.GetSafeHwnd());
    // Emptying also makes the window that opened the clipboard its owner, so it comes before the
    // first SetClipboardData.
    ASSERT_TRUE(EmptyClipboard());
    EXPECT_EQ(GetClipboardOwner(), a.GetSafeHwnd());
    // This is "hi" in UTF-16 little-endian with its two-byte terminator. The length 6 is spelled
    // out because a plain literal would stop at the first zero byte.
    HGLOBAL text = blockWith(std::string("h\0i\0\0\0", 6));
    // Success returns the same handle, and the block now belongs to the clipboard; the test must
    // not free it.
    EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, text), text);
    HGLOBAL hi = SetClipboardData(CF_TEXT, blockWith("hi"));
    EXPECT_EQ(GetClipboardData(CF_TEXT), hi);
    // Replacing a format frees the block it held.
    EXPECT_NE(SetClipboardData(CF_TEXT, blockWith("ho")), nullptr);
    HGLOBAL freed = GlobalAlloc(GHND, 1);
    GlobalFree(freed);
    EXPECT_EQ(SetClipboardData(CF_DIB, freed), nullptr);
    EXPECT_TRUE(CloseClipboard());
    EXPECT_FALSE(CloseClipboard());

    EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);  // closed
    // Asking whether a format is present works on a closed clipboard; only fetching the data needs
    // it open.
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_HDROP));
    ASSERT_TRUE(OpenClipboard(b.GetSafeHwnd()));
    EXPECT_EQ(bytesOf(GetClipboardData(CF_TEXT)), "ho");
    // The reader gets the very handle that was set, not a copy, so it must leave the block alone.
    EXPECT_EQ(GetClipboardData(CF_UNICODETEXT), text);
    EXPECT_EQ(GetClipboardData(CF_METAFILEPICT), nullptr);
    // Frees the two blocks still held, which is what brings the live count back to its starting
    // value.
    EXPECT_TRUE(EmptyClipboard());
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    EXPECT_TRUE(CloseClipboard());
    EXPECT_EQ(ZynGlobalMemory::liveBlocks(), before);
    a.DestroyWindow();
    b.DestroyWindow();
}

TEST(Clipboard, RegisteredFormatsShareTheMessageNames) {
    UINT id = RegisterClipboardFormat(u"Zyn Test Format");
    EXPECT_GE(id, 0xC000u);
    EXPECT_EQ(RegisterClipboardFormat(u"Zyn Test Format"), id);
    // Clipboard formats and window messages draw on one table of names, so the same name gives the
    // same id in both.
    EXPECT_EQ(RegisterWindowMessage(u"Zyn Test Format"), id);
    EXPECT_NE(RegisterClipboardFormat(u"Zyn Other Format"), id);
    EXPECT_EQ(RegisterClipboardFormat(u""), 0u);
}

namespace {

// Renders format 0xC123 as "xyz"; everything else as nothing.
class TestSource : public COleDataSource {
protected:
    // Makes a new block on each call, which passes to whoever asked for the data. A format it
    // can't render gives null and FALSE.
    BOOL OnRenderGlobalData(LPFORMATETC request, HGLOBAL* out) override {
        ++renders;
        *out = request->cfFormat == 0xC123 ? blockWith("xyz") : nullptr;
        return *out != nullptr;
    }

public:
    // Counts the requests that reach the override, including those that render nothing.
    int renders = 0;
};

}  // namespace

TEST(OleDataSource, RendersOfferedFormatsOnDemand) {
    std::size_t before = ZynGlobalMemory::liveBlocks();
    {
        // The inner scope destroys the source before the last count, so blocks it still holds are
        // released by then.
        TestSource source;
        source.DelayRenderData(0xC123);
        source.DelayRenderData(CF_TEXT);
        source.DelayRenderData(0xC123);  // offered once
        source.CacheGlobalData(CF_DIB, blockWith("dib"));
        EXPECT_EQ(source.GetOfferedFormats(), (std::vector<CLIPFORMAT>{0xC123, CF_TEXT, CF_DIB}));
        // Offering a format only records it; nothing is rendered until the data is asked for.
        EXPECT_EQ(source.renders, 0);

        HGLOBAL one = source.GetData(0xC123);
        HGLOBAL two = source.GetData(0xC123);
        ASSERT_NE(one, nullptr);
        EXPECT_NE(one, two);
        EXPECT_EQ(bytesOf(one), bytesOf(two));
        GlobalFree(one);
        GlobalFree(two);
        EXPECT_EQ(source.GetData(CF_TEXT), nullptr);     // offered, renders nothing
        EXPECT_EQ(source.GetData(CF_HDROP), nullptr);    // not offered
        // Two requests for 0xC123 and one for CF_TEXT make 3. CF_HDROP was not offered, so it
        // never reached the override.
        EXPECT_EQ(source.renders, 3);
        HGLOBAL dib = source.GetData(CF_DIB);
        EXPECT_EQ(bytesOf(dib), "dib");
        GlobalFree(dib);

        ASSERT_TRUE(source.SetClipboard());
        ASSERT_TRUE(OpenClipboard(nullptr));
        EXPECT_EQ(bytesOf(GetClipboardData(0xC123)), "xyz");
        // CF_TEXT was offered but rendered nothing, so it does not appear on the clipboard.
        EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
        EmptyClipboard();
        CloseClipboard();
    }
    EXPECT_EQ(ZynGlobalMemory::liveBlocks(), before);
}
