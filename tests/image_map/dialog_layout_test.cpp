// The image-map dialog's window: the first layout at the first paint, the list toggle,
// resizing within the minimum, the tools chosen by focus, Escape and Tab, and the map type
// with its map-file chooser.
#include "image_map/ImgMap.h"

#include "platform/dom/DomTestUtil.h"
#include "platform/image/picoImage.h"
#include "platform/toolkit/Engineers.h"
#include "platform/windows/Resources.h"
#include "platform/windows/Script.h"
#include "support/RecordingHost.h"
#include "support/TestData.h"

#include "ImgMapTestPrint.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

using namespace zyntest;

namespace {

namespace fs = std::filesystem;

// A test calls picture, load and open in that order, because the dialog reads the image element of
// the parsed page, which in turn names the picture on disk. The dialog is given pointers to the
// element and to host, so doc and host have to outlive dlg.
class ImgMapLayout : public testing::Test {
protected:
    fs::path dir;
    RecordingHost host;
    DocPtr doc;
    std::unique_ptr<CZynImgMap> dlg;

    // The resources must be loaded before any dialog is created from its IDD.
    void SetUp() override {
        CString error;
        ASSERT_TRUE(ZynResources::loadFile(CString::fromUtf8((sourceDir() / "resources/zynedit.xml").string()), &error))
            << error.toUtf8();
        COptionEngineer::install();
        // Process id and test name together keep tests that run in parallel out of each other's
        // directory.
        dir = fs::temp_directory_path() / ("zyn_imglayout_" + std::to_string(::getpid()) + "_" +
                                           testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    // The window is destroyed while its C++ object still exists. dlg may be null if a test stopped
    // early, and the window may already be gone. With the error_code overload a failed removal
    // does not throw out of the teardown.
    void TearDown() override {
        if (dlg && ::IsWindow(dlg->m_hWnd)) dlg->DestroyWindow();
        dlg.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Writes a uniform RGBA picture, four bytes per pixel. A second call replaces the file, which
    // lets a test change the size before it opens another dialog.
    void picture(int w, int h) {
        picoImage p;
        ASSERT_TRUE(p.set_rgba(w, h, std::vector<std::uint8_t>(static_cast<size_t>(w) * h * 4, 90)));
        ASSERT_GT(p.write_png(CString::fromUtf8((dir / "photo.png").string()), nullptr), 0);
    }
    // The page address lies in the test directory so that the relative source photo.png resolves
    // to the file written by picture. The default map holds one area, which becomes row 0 of the
    // list.
    void load(const std::string& body = "<img src=photo.png usemap=#m><map name=m><area coords='1,1,9,9'></map>") {
        doc = parseDoc("<html><body>" + body + "</body></html>");
        host.document = doc.get();
        host.absUrl = CString::fromUtf8("file://" + (dir / "page.html").string());
    }
    Element* img() { return dynamic_cast<Element*>(doc->getElementsByTagName(u"IMG").item(0)); }
    // Opens and shows the dialog; the first paint lays it out.
    void open() {
        // A failed ASSERT in a helper leaves just the helper, so the calling test would carry on
        // after a failed Create.
        dlg = std::make_unique<CZynImgMap>(img(), &host, nullptr);
        ASSERT_TRUE(dlg->Create(CZynImgMap::IDD, nullptr));
        dlg->ShowWindow(SW_SHOW);
        AfxPumpMessages();
    }
    // Converts to the dialog's client coordinates, so that rectangles of different controls can be
    // compared with each other and with clientRect.
    CRect rectOf(CWnd& control) {
        CRect r;
        control.GetWindowRect(&r);
        dlg->ScreenToClient(&r);
        return r;
    }
    CRect clientRect() {
        CRect r;
        dlg->GetClientRect(&r);
        return r;
    }
    // Reads the control's own style bit. IsWindowVisible would also depend on the parent windows
    // being visible.
    bool shown(CWnd& control) { return (control.GetStyle() & WS_VISIBLE) != 0; }
};

TEST_F(ImgMapLayout, TheFirstLayoutHidesTheListWhichTheToggleShowsBelowTheFrame) {
    picture(300, 300);
    load();
    open();
    EXPECT_FALSE(dlg->m_bFirstLayout);
    EXPECT_FALSE(shown(dlg->m_list));
    EXPECT_FALSE(shown(dlg->m_editAlt));
    EXPECT_EQ(zynCursorId(dlg->m_btnShowList.GetIcon()), 1609u);
    const CRect frame = rectOf(dlg->m_stcFrame);
    // The frame is 4 larger than the canvas area in each direction. The picture's height of 300 is
    // not followed: the canvas area stops at 200.
    EXPECT_EQ(frame.Size(), CSize(320 + 4, 200 + 4));
    EXPECT_EQ(rectOf(*dlg->GetCanvas()), frame);
    EXPECT_EQ(rectOf(dlg->m_btnOK).top, frame.bottom + dlg->m_cyGapLarge);
    EXPECT_EQ(dlg->m_toolTip.GetToolCount(), 8);
    EXPECT_NE(dlg->m_sizeMinHidden, CSize(0, 0));

    CRect before;
    dlg->GetWindowRect(&before);
    // Imitates a click as the button would report it to its parent: the notification code in the
    // high word, the control id in the low word and the button's handle in lParam.
    dlg->SendMessage(WM_COMMAND, MAKEWPARAM(CZynImgMap::IDC_BTN_SHOWLIST, BN_CLICKED),
                     reinterpret_cast<LPARAM>(dlg->m_btnShowList.m_hWnd));
    EXPECT_TRUE(shown(dlg->m_list));
    EXPECT_EQ(zynCursorId(dlg->m_btnShowList.GetIcon()), 1610u);
    EXPECT_EQ(rectOf(dlg->m_list).top, frame.bottom + dlg->m_cyGapLarge);
    CRect after;
    dlg->GetWindowRect(&after);
    EXPECT_GT(after.Height(), before.Height());
    EXPECT_EQ(dlg->m_sizeMinShown, after.Size());
    // The window grows by exactly what appears below the frame: the list, the alt row and the two
    // gaps. The frame itself keeps its size.
    EXPECT_EQ(after.Height() - before.Height(),
              dlg->m_rcInitList.Height() + dlg->m_rcInitAlt.Height() + dlg->m_cyGapSmall + dlg->m_cyGapLarge);
    // The structure starts zeroed, so the minimum compared below can only come from the dialog's
    // handler. It has to be the size for the list being shown, not the hidden one.
    MINMAXINFO info{};
    dlg->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(CPoint(info.ptMinTrackSize), CPoint(dlg->m_sizeMinShown.cx, dlg->m_sizeMinShown.cy));
}

TEST_F(ImgMapLayout, TheBitmapButtonsLineUpFromThePolygonButton) {
    picture(100, 100);
    load();
    open();
    // The array gives the expected order from left to right, and gaps[i] is the space between
    // button i - 1 and button i. With buttons 16 wide, Circle starts 17 after Poly, while Copy
    // starts 26 after Select because its gap is 10.
    CBitmapButton* order[7] = {&dlg->m_btnPoly,   &dlg->m_btnCircle, &dlg->m_btnRect,      &dlg->m_btnSelect,
                               &dlg->m_btnCopy,   &dlg->m_btnDelete, &dlg->m_btnProperties};
    const int gaps[7] = {0, 1, 1, 1, 10, 1, 1};
    const UINT firstBitmap[7] = {1749, 1733, 1753, 1757, 1741, 1745, 1737};
    for (int i = 0; i < 7; ++i) {
        // Each button uses a run of consecutive bitmap ids, so checking the first and the fourth
        // entry pins the run, for example 1749 and 1752 for Poly.
        EXPECT_EQ(order[i]->m_bitmapIds[0], firstBitmap[i]) << i;
        EXPECT_EQ(order[i]->m_bitmapIds[3], firstBitmap[i] + 3) << i;
        EXPECT_EQ(rectOf(*order[i]).Size(), CSize(16, 15)) << i;
        if (i == 0) continue;
        EXPECT_EQ(rectOf(*order[i]).left, rectOf(*order[i - 1]).right + gaps[i]) << i;
        EXPECT_EQ(rectOf(*order[i]).top, rectOf(*order[0]).top) << i;
    }
}

TEST_F(ImgMapLayout, GrowingEnlargesOnlyTheFrameAndMovesTheButtonsRight) {
    picture(300, 300);
    load();
    open();
    const CRect frame = rectOf(dlg->m_stcFrame);
    const CRect ok = rectOf(dlg->m_btnOK);
    CRect window;
    dlg->GetWindowRect(&window);
    // SWP_NOMOVE makes the two zero coordinates irrelevant; the size alone changes.
    dlg->SetWindowPos(nullptr, 0, 0, window.Width() + 100, window.Height() + 50, SWP_NOMOVE | SWP_NOZORDER);
    const CRect grown = rectOf(dlg->m_stcFrame);
    // The frame takes up the whole 100 by 50. The buttons keep their size, and the help button
    // stays one margin away from the right edge.
    EXPECT_EQ(grown.Size(), CSize(frame.Width() + 100, frame.Height() + 50));
    EXPECT_EQ(rectOf(*dlg->GetCanvas()), grown);
    EXPECT_EQ(rectOf(dlg->m_btnHelp).right, clientRect().right - dlg->m_cxMargin);
    EXPECT_EQ(rectOf(dlg->m_btnOK).Size(), ok.Size());
    EXPECT_EQ(rectOf(dlg->m_btnOK).top, grown.bottom + dlg->m_cyGapLarge);
    MINMAXINFO info{};
    dlg->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    // Growing the window must not raise the minimum: it remains the size recorded for the hidden
    // list.
    EXPECT_EQ(CPoint(info.ptMinTrackSize), CPoint(dlg->m_sizeMinHidden.cx, dlg->m_sizeMinHidden.cy));
}

TEST_F(ImgMapLayout, ANarrowCanvasKeepsTheWidthAndCentresTheFrame) {
    picture(60, 40);
    load();
    // The steps of open are written out here because the window has to be measured between Create
    // and the first paint, before the layout changes anything.
    dlg = std::make_unique<CZynImgMap>(img(), &host, nullptr);
    ASSERT_TRUE(dlg->Create(CZynImgMap::IDD, nullptr));
    CRect initial;
    dlg->GetWindowRect(&initial);
    const int okLeft = rectOf(dlg->m_btnOK).left;
    dlg->ShowWindow(SW_SHOW);
    AfxPumpMessages();
    CRect window;
    dlg->GetWindowRect(&window);
    EXPECT_EQ(window.Width(), initial.Width());
    const CRect frame = rectOf(dlg->m_stcFrame);
    EXPECT_EQ(frame.Width(), 60 + 4);
    // The frame's centre is in client coordinates while the width is that of the whole window, and
    // both halves are rounded, hence the tolerance of 2.
    EXPECT_NEAR(frame.left + frame.Width() / 2, window.Width() / 2, 2);
    // Not moved by the canvas's smaller width (right-aligned to the same edge, to a pixel).
    EXPECT_NEAR(rectOf(dlg->m_btnOK).left, okLeft, 1);
}

TEST_F(ImgMapLayout, ACanvasOfTheFramesOwnSizeIsLaidOutToo) {
    picture(100, 100);
    load();
    // This first dialog is never shown. It serves to learn the frame size from the template, so
    // that the picture can be made to match it exactly.
    dlg = std::make_unique<CZynImgMap>(img(), &host, nullptr);
    ASSERT_TRUE(dlg->Create(CZynImgMap::IDD, nullptr));
    const CSize frame = dlg->m_szFrame;
    dlg->DestroyWindow();
    // Guards the premise of the test: a picture beyond these limits would not get a canvas of its
    // own size, and the sizes would no longer coincide.
    ASSERT_LE(frame.cx, 350);
    ASSERT_LE(frame.cy, 200);
    picture(frame.cx, frame.cy);
    open();
    // When the canvas already has the frame's size there is no difference to react to, yet the
    // first layout must still hide the list, record the minimum and register the tooltips.
    EXPECT_FALSE(dlg->m_bFirstLayout);
    EXPECT_NE(dlg->m_sizeMinHidden, CSize(0, 0));
    EXPECT_EQ(dlg->m_toolTip.GetToolCount(), 8);
    EXPECT_FALSE(shown(dlg->m_list));
}

TEST_F(ImgMapLayout, ChoosingAToolByFocusClearsTheListSelection) {
    picture(100, 100);
    load();
    open();
    // Selecting the row from code must enable the buttons just as a user's selection does;
    // otherwise the later check that they are disabled would prove nothing.
    dlg->GetList().SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    EXPECT_TRUE(dlg->m_btnDelete.IsWindowEnabled());
    // Focus alone chooses the tool, without a click. The dialog, the canvas and the pushed button
    // must then agree, and the selection is dropped, which disables Delete and Properties.
    dlg->m_btnRect.SetFocus();
    EXPECT_EQ(dlg->GetCurTool(), IMGMAP_TOOL_RECT);
    EXPECT_EQ(dlg->GetCanvas()->GetTool(), IMGMAP_TOOL_RECT);
    EXPECT_EQ(dlg->GetList().GetNextItem(-1, LVNI_SELECTED), -1);
    EXPECT_FALSE(dlg->m_btnDelete.IsWindowEnabled());
    EXPECT_FALSE(dlg->m_btnProperties.IsWindowEnabled());
    EXPECT_TRUE(dlg->m_btnRect.GetState() & BST_PUSHED);
    // The focus moving on leaves the tool's button pushed.
    dlg->m_editAlt.SetFocus();
    EXPECT_TRUE(dlg->m_btnRect.GetState() & BST_PUSHED);
    EXPECT_FALSE(dlg->m_btnSelect.GetState() & BST_PUSHED);
}

TEST_F(ImgMapLayout, TabEntersTheToolsAtThePushedOneAndLeavesThem) {
    picture(100, 100);
    load();
    open();
    dlg->m_btnCircle.SetFocus();
    // Asks for the tab stop in front of the tools, so the test does not depend on which control
    // that is.
    CWnd* before = dlg->GetNextDlgTabItem(&dlg->m_btnPoly, TRUE);
    ASSERT_NE(before, nullptr);
    before->SetFocus();
    // The message is passed straight to PreTranslateMessage, as the message loop would do before
    // dispatching it. TRUE means the dialog has handled the key itself.
    MSG tab{};
    tab.message = WM_KEYDOWN;
    tab.wParam = VK_TAB;
    tab.hwnd = before->m_hWnd;
    EXPECT_TRUE(dlg->PreTranslateMessage(&tab));
    EXPECT_EQ(CWnd::GetFocus()->m_hWnd, dlg->m_btnCircle.m_hWnd);
    // The second Tab comes from the tool button that now has the focus. It must skip the remaining
    // tools and land on the stop after them.
    tab.hwnd = dlg->m_btnCircle.m_hWnd;
    EXPECT_TRUE(dlg->PreTranslateMessage(&tab));
    EXPECT_EQ(CWnd::GetFocus()->m_hWnd, dlg->GetNextDlgTabItem(&dlg->m_btnPoly, FALSE)->m_hWnd);
    EXPECT_NE(CWnd::GetFocus()->GetDlgCtrlID(), static_cast<int>(CZynImgMap::IDC_BTN_CIRCLE));
}

TEST_F(ImgMapLayout, EscapeFirstDropsAPolygonBeingDrawn) {
    picture(100, 100);
    load();
    open();
    dlg->m_btnPoly.SetFocus();
    ASSERT_EQ(dlg->GetCanvas()->GetTool(), IMGMAP_TOOL_POLY);
    // Two clicks leave the polygon unfinished, so there are points for Escape to discard.
    for (CPoint p : {CPoint(20, 20), CPoint(40, 20)})
        dlg->GetCanvas()->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, zynPointToLParam(p));
    ASSERT_EQ(dlg->GetCanvas()->GetDrawPointCount(), 2);
    MSG escape{};
    escape.hwnd = dlg->GetCanvas()->m_hWnd;
    escape.message = WM_KEYDOWN;
    escape.wParam = VK_ESCAPE;
    // The key is consumed by the canvas's drawing, and the dialog stays open. The same message
    // sent again finds no points and ends the dialog with IDCANCEL.
    EXPECT_TRUE(dlg->PreTranslateMessage(&escape));
    EXPECT_EQ(dlg->GetCanvas()->GetDrawPointCount(), 0);
    EXPECT_TRUE(dlg->IsWindowVisible());
    // With nothing being drawn Escape is the dialog's: it cancels.
    EXPECT_TRUE(dlg->PreTranslateMessage(&escape));
    EXPECT_EQ(dlg->GetModalResult(), IDCANCEL);
    EXPECT_EQ(theImgMapList.GetPolyCount(), 0);
}

TEST_F(ImgMapLayout, TheMapTypeProposesAFileOrAName) {
    picture(100, 100);
    load("<img src=photo.png>");
    open();
    const CString mapFile = CString::fromUtf8((dir / "photo.map").string());
    // SetCurSel sends no CBN_SELCHANGE, so the notification has to be sent by hand for the dialog
    // to react.
    dlg->m_comboType.SetCurSel(dlg->m_comboType.FindStringExact(-1, u"NCSA"));
    dlg->SendMessage(WM_COMMAND, MAKEWPARAM(CZynImgMap::IDC_COMBO_TYPE, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(dlg->m_comboType.m_hWnd));
    // For NCSA the proposal is a full path beside the picture with the extension changed to .map,
    // and the file chooser button appears.
    EXPECT_EQ(dlg->GetMapName(), mapFile);
    EXPECT_TRUE(shown(dlg->m_btnFileDlg));

    ZynScriptedUiHandler& ui = ZynScript::ui();
    // The answer must be queued before the click, because the chooser takes it while the command
    // is being handled. A cancelled chooser leaves the name alone.
    ui.queueDialog(IDCANCEL, {});
    dlg->SendMessage(WM_COMMAND, MAKEWPARAM(CZynImgMap::IDC_BTN_FILEDLG, BN_CLICKED),
                     reinterpret_cast<LPARAM>(dlg->m_btnFileDlg.m_hWnd));
    EXPECT_EQ(dlg->GetMapName(), mapFile);
    ui.queueDialog(IDOK, {{u"path", u"/srv/maps/other.map"}});
    dlg->SendMessage(WM_COMMAND, MAKEWPARAM(CZynImgMap::IDC_BTN_FILEDLG, BN_CLICKED),
                     reinterpret_cast<LPARAM>(dlg->m_btnFileDlg.m_hWnd));
    EXPECT_EQ(dlg->GetMapName(), CString(u"/srv/maps/other.map"));

    dlg->m_comboType.SetCurSel(dlg->m_comboType.FindStringExact(-1, u"CSIM"));
    dlg->SendMessage(WM_COMMAND, MAKEWPARAM(CZynImgMap::IDC_COMBO_TYPE, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(dlg->m_comboType.m_hWnd));
    // Going back to CSIM proposes the picture's base name again; nothing of the chosen path
    // /srv/maps/other.map is carried over.
    EXPECT_EQ(dlg->GetMapName(), CString(u"photo"));
    EXPECT_FALSE(shown(dlg->m_btnFileDlg));
}

}  // namespace
