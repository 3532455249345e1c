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

// Whether the picture's drawing drew this text.
bool drewText(const ZynRaster& picture, const std::u16string& text) {
    for (const ZynDrawCall& call : picture.callsNamed("DrawText"))
        if (call.text == text) return true;
    return false;
}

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
    CString pathField;
    bool pathDrawn = false;
    CRect canvas, captionPart, okPart, cancelPart, altPart, removePart;
    ZynRaster unselected;
    dlg.beforeOk = [&](CZynImgMap& d) {
        png = zyntest::writeDialogPng(&d, "image-map-1356");
        d.GetDlgItemText(CZynImgMap::IDC_IMAGE_PATH, pathField);
        pathDrawn = drewText(zynRenderWindowPicture(&d), pathField.str());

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
    // The picture's local path shows in its field, drawn.
    EXPECT_EQ(pathField, CString::fromUtf8((dir / "photo.png").string()));
    EXPECT_TRUE(pathDrawn) << "the path field is drawn with the path";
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

namespace {

// Where a control lies on its dialog's picture.
CRect onPicture(CWnd& dialog, UINT id) {
    CRect window, r;
    dialog.GetWindowRect(&window);
    dialog.GetDlgItem(static_cast<int>(id))->GetWindowRect(&r);
    r.OffsetRect(-window.left, -window.top);
    return r;
}

// Whether the picture shows bitmap id's pixels with their top-left corner at `at`.
bool showsBitmap(const ZynRaster& picture, UINT id, CPoint at) {
    const ZynImageResource* r = ZynResources::findImage(ZynImageResource::Bitmap, id);
    if (!r || !r->hasPixels()) return false;
    for (int y = 0; y < r->image.height(); ++y)
        for (int x = 0; x < r->image.width(); ++x)
            if (picture.pixel(at.x + x, at.y + y) != r->image.at(x, y)) return false;
    return true;
}

// The picture's pixels in part that are not the dialog's face colour.
int drawnPixels(const ZynRaster& picture, const CRect& part) {
    return part.Width() * part.Height() - picture.countPixels(GetSysColor(COLOR_3DFACE), &part);
}

// The area list's columns (626 pixels) are wider than the list shown: it shows a horizontal
// bar, and scrolled to its end the alternative text's column ends at the list's right edge.
TEST_F(ImgMapPicture, TheAreaListScrollsItsColumnsSideways) {
    doc = zyntest::parseDoc("<html><body><img src=photo.png usemap=#nav><map name=nav>"
                            "<area shape=rect coords='10,10,60,50' href=a.html alt=入口></map></body></html>");
    host.document = doc.get();
    host.absUrl = CString::fromUtf8("file://" + (dir / "page.html").string());
    auto* img = dynamic_cast<Element*>(doc->getElementsByTagName(u"IMG").item(0));
    zyntest::Probed<CZynImgMap> dlg(img, &host, nullptr);
    int columns = 0, shown = 0, rowEnd = 0;
    bool bar = false, altDrawn = false;
    dlg.beforeOk = [&](CZynImgMap& d) {
        CListCtrl& list = d.GetList();
        for (int i = 0; i < list.zynColumnCount(); ++i) columns += list.GetColumnWidth(i);
        bar = (list.GetStyle() & WS_HSCROLL) != 0;
        CRect client;
        list.GetClientRect(&client);
        shown = client.Width();
        list.SendMessage(WM_HSCROLL, SB_RIGHT);
        CRect row;
        list.GetItemRect(0, &row, LVIR_BOUNDS);
        rowEnd = row.right;
        altDrawn = drewText(zynRenderWindowPicture(&d), u"入口");
    };
    ZynScript::when(CZynImgMap::IDD).click(CZynImgMap::IDC_BTN_SHOWLIST).ok();
    ASSERT_EQ(dlg.DoModal(), IDOK);
    ASSERT_GT(columns, shown);
    EXPECT_TRUE(bar) << columns << " pixels of columns in " << shown;
    EXPECT_EQ(rowEnd, shown);
    EXPECT_TRUE(altDrawn);
}

TEST_F(ImgMapPicture, TheToolButtonsAndTheListToggleShowTheirPictures) {
    doc = zyntest::parseDoc("<html><body><img src=photo.png usemap=#nav><map name=nav>"
                            "<area shape=rect coords='10,10,60,50' href=a.html></map></body></html>");
    host.document = doc.get();
    host.absUrl = CString::fromUtf8("file://" + (dir / "page.html").string());
    zyntest::Probed<CZynImgMap> dlg(dynamic_cast<Element*>(doc->getElementsByTagName(u"IMG").item(0)), &host, nullptr);
    struct Tool {
        UINT button;
        UINT firstBitmap;
        int shown;  // which of the four faces: normal, pushed, focused, disabled
    };
    // Drawing tools stand released but the one chosen; the area commands are disabled until
    // an area is chosen.
    const Tool tools[] = {
        {CZynImgMap::IDC_BTN_POLY, 1749, -1},  {CZynImgMap::IDC_BTN_CIRCLE, 1733, -1}, {CZynImgMap::IDC_BTN_RECT, 1753, -1},
        {CZynImgMap::IDC_BTN_SELECT, 1757, -1}, {CZynImgMap::IDC_BTN_COPY, 1741, 3},   {CZynImgMap::IDC_BTN_DELETE, 1745, 3},
        {CZynImgMap::IDC_BTN_PROPERTIES, 1737, 3},
    };
    ZynRaster picture;
    std::vector<CRect> parts;
    CRect toggle;
    dlg.beforeOk = [&](CZynImgMap& d) {
        zyntest::writeDialogPng(&d, "image-map-1356-tools");
        picture = zynRenderWindowPicture(&d);
        for (const Tool& t : tools) parts.push_back(onPicture(d, t.button));
        toggle = onPicture(d, CZynImgMap::IDC_BTN_SHOWLIST);
    };
    ZynScript::when(CZynImgMap::IDD).ok();
    ASSERT_EQ(dlg.DoModal(), IDOK);
    ASSERT_EQ(parts.size(), std::size(tools));
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const Tool& t = tools[i];
        SCOPED_TRACE("button " + std::to_string(t.button));
        EXPECT_EQ(parts[i].Size(), CSize(16, 15)) << "the button takes its bitmap's size";
        EXPECT_GT(drawnPixels(picture, parts[i]), 40);
        int shown = -1;
        for (int state = 0; state < 4 && shown < 0; ++state)
            if (showsBitmap(picture, t.firstBitmap + static_cast<UINT>(state), parts[i].TopLeft())) shown = state;
        if (t.shown >= 0) EXPECT_EQ(shown, t.shown);
        else EXPECT_TRUE(shown == 0 || shown == 1 || shown == 2) << "drawn from its bitmaps, found " << shown;
    }
    // The list toggle shows its icon over the button's face.
    EXPECT_GT(picture.countPixels(RGB(0, 0, 0), &toggle), 20);
}

// A picture that fits the canvas shows whole, without scroll bars; a larger one is shown in
// part, with the bars that reach the rest.
TEST_F(ImgMapPicture, TheCanvasShowsAFittingPictureWholeAndScrollsALargerOne) {
    struct Case {
        const char* name;
        int width, height;
        bool bars;
    } cases[] = {{"fits", 160, 120, false}, {"wide and tall", 600, 400, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(c.width) * c.height * 4u, 255);
        for (std::size_t p = 0; p < rgba.size(); p += 4) {
            rgba[p] = static_cast<std::uint8_t>(GetRValue(kLeft));
            rgba[p + 1] = static_cast<std::uint8_t>(GetGValue(kLeft));
            rgba[p + 2] = static_cast<std::uint8_t>(GetBValue(kLeft));
        }
        picoImage image;
        ASSERT_TRUE(image.set_rgba(c.width, c.height, rgba));
        const std::string file = std::string(c.bars ? "large" : "small") + ".png";
        ASSERT_GT(image.write_png(CString::fromUtf8((dir / file).string()), nullptr), 0);
        doc = zyntest::parseDoc("<html><body><img src=" + file + "></body></html>");
        host.document = doc.get();
        host.absUrl = CString::fromUtf8("file://" + (dir / "page.html").string());
        zyntest::Probed<CZynImgMap> dlg(dynamic_cast<Element*>(doc->getElementsByTagName(u"IMG").item(0)), &host, nullptr);
        int shown = 0;
        CSize client;
        DWORD style = 0;
        dlg.beforeOk = [&](CZynImgMap& d) {
            zyntest::writeDialogPng(&d, std::string("image-map-1356-canvas-") + (c.bars ? "large" : "small"));
            ZynRaster picture = zynRenderWindowPicture(&d);
            CZynImgMapWnd* canvas = d.GetCanvas();
            ASSERT_NE(canvas, nullptr);
            CRect window, area;
            d.GetWindowRect(&window);
            canvas->GetWindowRect(&area);
            area.OffsetRect(-window.left, -window.top);
            shown = picture.countPixels(kLeft, &area);
            CRect r;
            canvas->GetClientRect(&r);
            client = r.Size();
            style = canvas->GetStyle();
        };
        ZynScript::when(CZynImgMap::IDD).ok();
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ((style & WS_HSCROLL) != 0, c.bars);
        EXPECT_EQ((style & WS_VSCROLL) != 0, c.bars);
        if (!c.bars) {
            EXPECT_EQ(shown, c.width * c.height) << "every pixel of the picture";
            EXPECT_GE(client.cx, c.width);
            EXPECT_GE(client.cy, c.height);
        } else {
            // What the canvas shows of it fills its client area but the one-pixel margin.
            EXPECT_GE(shown, (client.cx - 2) * (client.cy - 2));
            EXPECT_LT(shown, c.width * c.height);
        }
    }
}

}  // namespace
