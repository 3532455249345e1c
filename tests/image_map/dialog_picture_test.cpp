// The image-map dialog opened on a picture that exists, filled by script as a user would,
// drawn as a person sees it just before OK: written as PNG into the test output folder
// (kept for people to look at), its canvas showing the picture and its areas with the
// selected one's handles, and its texts read back with OCR.
#include "image_map/ImgMap.h"
#include "image_map/ImgMapWnd.h"
#include "platform/dom/DomTestUtil.h"
#include "platform/image/picoImage.h"
#include "platform/toolkit/Engineers.h"
#include "platform/windows/Resources.h"
#include "platform/windows/Script.h"
#include "support/DialogPicture.h"
#include "support/DialogProbe.h"
#include "support/RecordingHost.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const COLORREF kLeft = RGB(220, 40, 40), kRight = RGB(40, 40, 220);

class ImgMapPicture : public testing::Test {
protected:
    void SetUp() override {
        CString error;
        ASSERT_TRUE(ZynResources::loadFile(CString::fromUtf8((zyntest::sourceDir() / "resources/zynedit.xml").string()), &error))
            << error.toUtf8();
        COptionEngineer::install();
        COptionEngineer::getInstance()->imageMapType = 3;
        dir = fs::temp_directory_path() / ("zyn_imgmap_picture_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        // A picture of two halves, red and blue, so that the canvas shows which is where.
        std::vector<std::uint8_t> rgba(160u * 120u * 4u, 255);
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 160; ++x) {
                COLORREF c = x < 80 ? kLeft : kRight;
                std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * 160 + x) * 4];
                p[0] = static_cast<std::uint8_t>(GetRValue(c));
                p[1] = static_cast<std::uint8_t>(GetGValue(c));
                p[2] = static_cast<std::uint8_t>(GetBValue(c));
            }
        picoImage picture;
        ASSERT_TRUE(picture.set_rgba(160, 120, rgba));
        ASSERT_GT(picture.write_png(CString::fromUtf8((dir / "photo.png").string()), nullptr), 0);
        ZynScript::ui().clear();
    }
    void TearDown() override {
        ZynScript::clear();
        ZynScript::ui().clear();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path dir;
    zyntest::RecordingHost host;
    zyntest::DocPtr doc;
};

TEST_F(ImgMapPicture, TheCanvasShowsThePictureAndItsAreasAndTheTextsReadBack) {
    doc = zyntest::parseDoc("<html><body><img src=photo.png usemap=#nav><map name=nav>"
                            "<area shape=rect coords='10,10,60,50' href=a.html alt=A>"
                            "<area shape=circle coords='120,60,25' href=b.html></map></body></html>");
    host.document = doc.get();
    host.absUrl = CString::fromUtf8("file://" + (dir / "page.html").string());
    auto* img = dynamic_cast<Element*>(doc->getElementsByTagName(u"IMG").item(0));
    zyntest::Probed<CZynImgMap> dlg(img, &host, nullptr);
    std::string png;
    CRect canvas, captionPart, okPart, cancelPart, altPart, removePart;
    ZynRaster unselected;
    dlg.beforeOk = [&](CZynImgMap& d) {
        png = zyntest::writeDialogPng(&d, "image-map-1356");
        captionPart = zyntest::captionPart(&d);
        okPart = zyntest::controlPart(&d, IDOK);
        cancelPart = zyntest::controlPart(&d, IDCANCEL);
        altPart = zyntest::controlPart(&d, CZynImgMap::IDC_LABEL_ALT);
        removePart = zyntest::controlPart(&d, CZynImgMap::IDC_BTN_DELMAP);
        CZynImgMapWnd* wnd = d.GetCanvas();
        ASSERT_NE(wnd, nullptr);
        CRect window;
        d.GetWindowRect(&window);
        wnd->GetClientRect(&canvas);
        wnd->ClientToScreen(&canvas);
        canvas.OffsetRect(-window.left, -window.top);
        // The same with no area selected: the handles go.
        CListCtrl& list = d.GetList();
        for (int i = 0; i < list.GetItemCount(); ++i) list.SetItemState(i, 0, LVIS_SELECTED | LVIS_FOCUSED);
        wnd->SelectShape(0, CString());
        unselected = zynRenderWindowPicture(&d);
    };
    ZynScript::when(CZynImgMap::IDD)
        .click(CZynImgMap::IDC_BTN_SELECT)
        .pick(CZynImgMap::IDC_LIST, 0)
        .setText(CZynImgMap::IDC_EDIT_ALT, u"入口")
        .ok();
    ASSERT_EQ(dlg.DoModal(), IDOK);
    ASSERT_FALSE(png.empty());
    ZynRaster picture = zyntest::readPng(png);
    ASSERT_FALSE(picture.isEmpty());
    // The picture's two halves fill most of the canvas (the areas are drawn over them).
    const int left = picture.countPixels(kLeft, &canvas), right = picture.countPixels(kRight, &canvas);
    EXPECT_GT(left, 80 * 120 / 2);
    EXPECT_GT(right, 80 * 120 / 2);
    // The selected area's handles are drawn: the canvas differs from the one without them.
    int handles = 0;
    for (int y = canvas.top; y < canvas.bottom; ++y)
        for (int x = canvas.left; x < canvas.right; ++x)
            if (picture.pixel(x, y) != unselected.pixel(x, y)) ++handles;
    EXPECT_GT(handles, 8 * 9) << "at least one 9-pixel handle";

    if (std::string why = zyntest::ocrMissing(); !why.empty()) GTEST_SKIP() << why;
    auto read = [&](const CRect& part) { return zyntest::ocrLine(picture, part); };
    const std::u16string caption = read(captionPart), ok = read(okPart), cancel = read(cancelPart), alt = read(altPart),
                         remove = read(removePart);
    std::cout << "[ read     ] " << CString(caption).toUtf8() << " / " << CString(ok).toUtf8() << " / " << CString(cancel).toUtf8()
              << " / " << CString(alt).toUtf8() << " / " << CString(remove).toUtf8() << "\n";
    EXPECT_NE(caption.find(u"イメージマップ"), std::u16string::npos) << CString(caption).toUtf8();
    EXPECT_NE(ok.find(u"OK"), std::u16string::npos) << CString(ok).toUtf8();
    EXPECT_NE(cancel.find(u"キャンセル"), std::u16string::npos) << CString(cancel).toUtf8();
    EXPECT_TRUE(alt.find(u"代替テキスト") != std::u16string::npos || remove.find(u"マップの削除") != std::u16string::npos)
        << CString(alt).toUtf8() << " / " << CString(remove).toUtf8();
}

}  // namespace
