// CZynElemFunc's host services: the HTML and the selection-rectangle blocks of a multiple
// selection on the clipboard, a clipboard held by another owner, launching through the
// recording launcher, the tools' paths and a file's time.
#include "insertion/ZynElemFunc.h"

#include "platform/common/VykCommon.h"
#include "platform/files/FileStatus.h"
#include "platform/toolkit/Engineers.h"
#include "platform/windows/Clipboard.h"
#include "platform/windows/Wnd.h"
#include "support/RecordingLauncher.h"

#include "../platform/files/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using zyntest::TempFolder;

namespace {

// Copies the whole block by its size, zeros included, so a comparison covers the length as well as
// the content. The copy is made while the block is locked, because the pointer may not be used
// after GlobalUnlock.
std::string bytesOf(HGLOBAL block) {
    auto* p = static_cast<const char*>(GlobalLock(block));
    std::string s(p, p + GlobalSize(block));
    GlobalUnlock(block);
    return s;
}

// Reads up to the terminating zero, so the block must hold zero-terminated UTF-16 text; whatever
// follows the zero goes unseen.
std::u16string wideOf(HGLOBAL block) {
    auto* p = static_cast<const char16_t*>(GlobalLock(block));
    std::u16string s(p);
    GlobalUnlock(block);
    return s;
}

}  // namespace

TEST(ElemFuncClipboard, MultipleSelectionPutsHtmlAndTheRectangleBlocks) {
    const UINT html = RegisterClipboardFormat(u"test html");
    const UINT html2 = RegisterClipboardFormat(u"test html 2");
    const UINT rectA = RegisterClipboardFormat(u"test rect a");
    const UINT rectB = RegisterClipboardFormat(u"test rect b");
    UINT formats[] = {html, html2};
    UINT rects[] = {rectA, rectB};
    ASSERT_TRUE(CZynElemFunc::copyMultiSelectionHtmlToClipBoard(u"<b>x</b>", formats, 2, CRect(10, -20, 300, 400), rects,
                                                                2, true));
    EXPECT_EQ(GetOpenClipboardWindow(), nullptr);  // closed again
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_EQ(wideOf(GetClipboardData(html)), u"<b>x</b>");
    EXPECT_EQ(wideOf(GetClipboardData(html2)), u"<b>x</b>");
    // Left, top, right and bottom of the rectangle as little-endian 32-bit integers, so 300 is 2C
    // 01 00 00 and -20 is EC FF FF FF, then one zero byte: 4 * 4 + 1 = 17. The length is passed
    // because the string would otherwise end at the first zero.
    const std::string expected("\x0A\x00\x00\x00\xEC\xFF\xFF\xFF\x2C\x01\x00\x00\x90\x01\x00\x00\x00", 17);
    EXPECT_EQ(bytesOf(GetClipboardData(rectA)), expected);
    EXPECT_EQ(bytesOf(GetClipboardData(rectB)), expected);
    // Must come before the next copy, which opens the clipboard itself and puts nothing while it
    // is held elsewhere.
    CloseClipboard();

    // The plain copy puts the HTML alone, emptying what was there.
    ASSERT_TRUE(CZynElemFunc::copyHtmlToClipBoard(u"<i>y</i>", formats, 1, true));
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_EQ(wideOf(GetClipboardData(html)), u"<i>y</i>");
    EXPECT_EQ(GetClipboardData(rectA), nullptr);
    CloseClipboard();
}

TEST(ElemFuncClipboard, ClipboardHeldByAnotherOwnerPutsNothing) {
    const UINT html = RegisterClipboardFormat(u"test html");
    const UINT rect = RegisterClipboardFormat(u"test rect a");
    UINT formats[] = {html};
    UINT rects[] = {rect};
    CWnd other;
    ASSERT_TRUE(other.CreateEx(0, u"STATIC", u"other", 0, CRect(0, 0, 10, 10), nullptr, 0));
    ASSERT_TRUE(OpenClipboard(other.GetSafeHwnd()));
    // Emptying drops the blocks of earlier copies and makes the other window the owner, so a block
    // found below could come only from the two refused calls.
    ASSERT_TRUE(EmptyClipboard());
    // Taken after the emptying, which changes the number itself. A refused copy has to free what
    // it allocated, since the clipboard took nothing over; an equal count at the end shows that.
    const std::size_t blocks = ZynGlobalMemory::liveBlocks();
    EXPECT_FALSE(CZynElemFunc::copyMultiSelectionHtmlToClipBoard(u"<b>x</b>", formats, 1, CRect(0, 0, 1, 1), rects, 1,
                                                                 true));
    EXPECT_FALSE(CZynElemFunc::copyHtmlToClipBoard(u"<b>x</b>", formats, 1, true));
    EXPECT_EQ(GetClipboardData(html), nullptr);
    EXPECT_EQ(GetClipboardData(rect), nullptr);
    EXPECT_EQ(ZynGlobalMemory::liveBlocks(), blocks);
    EXPECT_EQ(GetOpenClipboardWindow(), other.GetSafeHwnd());  // still the other's
    CloseClipboard();
}

TEST(ElemFuncLaunch, GoesThroughTheApplicationAndKeepsThePathWhole) {
    // Declared before the scope that refers to it, so it is destroyed after it.
    zyntest::RecordingLauncher launcher;
    ZynLauncherScope scope(launcher);
    const CString path = u"/opt/my tools/\"quoted\" app";
    EXPECT_EQ(CZynElemFunc::launchApp(path, false, nullptr), 0);  // no application engineer
    EXPECT_EQ(CZynElemFunc::launch(path, false, nullptr), 0);
    EXPECT_TRUE(launcher.calls.empty());

    CZynAppEngineer::install();
    EXPECT_NE(CZynElemFunc::launchApp(path, false, nullptr), 0);
    EXPECT_EQ(CZynElemFunc::launch(u"/home/u/my page.html", false, nullptr), 1);
    // Stops the test here on a wrong count, since the next lines index the calls. The path with
    // its blanks and quotes arrives as one program name, not split into arguments.
    ASSERT_EQ(launcher.calls.size(), 2u);
    EXPECT_FALSE(launcher.calls[0].open);
    EXPECT_EQ(launcher.calls[0].program, path);
    EXPECT_TRUE(launcher.calls[0].arguments.empty());
    EXPECT_TRUE(launcher.calls[1].open);
    EXPECT_EQ(launcher.calls[1].program, CString(u"/home/u/my page.html"));
    launcher.answer = false;
    EXPECT_EQ(CZynElemFunc::launch(u"/x.html", false, nullptr), 0);
    CZynAppEngineer::uninstall();
}

TEST(ElemFuncTools, PathsAndFileTime) {
    TempFolder dir;
    CVykCommon::setProductFolder(17, dir.path());
    // The folder and the file name are joined with no separator in between, so the registered
    // folder has to end in one.
    EXPECT_EQ(CZynElemFunc::getGLDFileName(), dir.path() + CVykCommon::getFileNameGraphicsTool());
    EXPECT_EQ(CZynElemFunc::getGLFileName(), dir.path() + CVykCommon::getFileNameAnimator());

    EXPECT_EQ(CZynElemFunc::getLastAccessTime(dir / "missing.txt"), 0);
    EXPECT_EQ(CZynElemFunc::getLastAccessTime(CString()), 0);
    const CString file = dir.write("a.txt", "x");
    // The time set here is the one getLastAccessTime gives back; a missing file and an empty path
    // gave 0 above.
    ASSERT_TRUE(zynSetModifiedTime(file.GetString(), 1700000000));
    EXPECT_EQ(CZynElemFunc::getLastAccessTime(file), 1700000000);
}
