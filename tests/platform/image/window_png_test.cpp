// A whole dialog, its controls drawn as a person sees them, written as a PNG a person can
// look at; the file is whole or absent.
#include "platform/image/RasterPng.h"
#include "platform/image/WindowPng.h"
#include "platform/windows/Dialog.h"
#include "platform/windows/PaintDC.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <unistd.h>

// Builds a dialog template in memory, creates and shows the dialog, and renders it to a raster.
// The same window is then written as a PNG, decoded again and compared pixel for pixel with that
// raster, so both the drawing and the file format must reproduce it exactly. The last part checks
// refusals: a folder that does not exist leaves no file behind, and a dialog whose window is
// destroyed cannot be written.
TEST(WindowPng, ADialogWithItsControlsIsWrittenAndReadsBack) {
    ZynDialogTemplate t;
    t.id = 1700;
    t.caption = u"画像の挿入";
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    t.rect = CRect(0, 0, 160, 60);
    ZynDialogItem ok;
    ok.id = IDOK;
    ok.className = u"Button";
    ok.style = WS_CHILD | WS_VISIBLE | 0x1;
    ok.rect = CRect(100, 40, 150, 54);
    ok.text = u"OK";
    // The copy also takes over the button's style, so style is assigned anew below to drop the 0x1
    // bit.
    ZynDialogItem edit = ok;
    edit.id = 10;
    edit.className = u"Edit";
    edit.style = WS_CHILD | WS_VISIBLE;
    edit.rect = CRect(5, 5, 150, 17);
    edit.text = u"a.gif";
    t.items = {edit, ok};
    ZynResources::addDialog(t);
    CDialog dlg;
    ASSERT_TRUE(dlg.Create(1700));
    dlg.ShowWindow(SW_SHOW);
    ZynRaster picture = zynRenderWindowPicture(&dlg);
    CRect r;
    dlg.GetWindowRect(&r);
    ASSERT_EQ(picture.width(), r.Width());
    // The edit's white box and the caption's text are there.
    EXPECT_GT(picture.countPixels(RGB(255, 255, 255)), 100);
    EXPECT_FALSE(picture.callsNamed("DrawText").empty());

    // The process id in the name keeps test runs going on at the same time from writing to one
    // file.
    std::string path = testing::TempDir() + "zyn-window-" + std::to_string(getpid()) + ".png";
    ASSERT_TRUE(ZynImage::writeWindowPng(&dlg, CString::fromUtf8(path)));
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ZynRaster back;
    ASSERT_TRUE(ZynImage::decodeRasterPng(bytes.data(), bytes.size(), back));
    EXPECT_EQ(back.pixels(), picture.pixels());
    std::remove(path.c_str());

    std::string missing = testing::TempDir() + "zyn-no-such-folder-" + std::to_string(getpid()) + "/w.png";
    EXPECT_FALSE(ZynImage::writeWindowPng(&dlg, CString::fromUtf8(missing)));
    EXPECT_FALSE(std::ifstream(missing).good());
    dlg.DestroyWindow();
    // The CDialog object still exists here; only its window is gone, and that is enough for a
    // refusal.
    EXPECT_FALSE(ZynImage::writeWindowPng(&dlg, CString::fromUtf8(path)));
}
