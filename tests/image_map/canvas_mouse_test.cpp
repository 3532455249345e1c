// The image-map dialog driven by screen point, as a person uses it: the canvas lies right
// behind the picture frame, which lets the mouse through, so presses, drags and
// double-clicks over the picture reach the canvas; a shape drawn there and a double-click
// inside the selected rectangle or circle open the link settings of their row.
#include "ImgMapTestDialog.h"

#include "platform/windows/GdiObjects.h"

using namespace zyntest;

namespace {

class CanvasByScreenPoint : public ImgMapDialogTest {
protected:
    // Opens the dialog and shows it, as a person sees it.
    void show(const std::string& body) {
        open(body);
        dlg->ShowWindow(SW_SHOW);
        AfxPumpMessages();
    }
    // A canvas client point (the picture is not scrolled) on the screen.
    CPoint onCanvas(int x, int y) {
        CPoint p(x, y);
        dlg->GetCanvas()->ClientToScreen(&p);
        return p;
    }
    // Runs the dialog's loop until its script has run out.
    void run() { ZynScript::runLoop(dlg.get(), ZynLoopKey(), [] { return false; }); }
    int linkDialogs() {
        int n = 0;
        for (const auto& c : host.calls) n += c.name == std::string("openElementDialog");
        return n;
    }
    Element* lastLinkDialogElement() {
        for (auto it = host.calls.rbegin(); it != host.calls.rend(); ++it)
            if (it->name == std::string("openElementDialog")) return it->element;
        return nullptr;
    }
};

TEST_F(CanvasByScreenPoint, TheCanvasLiesRightBehindTheFrameWithTheDefaultGuiFont) {
    show("<img src=photo.png>");
    CZynImgMapWnd* canvas = dlg->GetCanvas();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(dlg->m_stcFrame.GetWindow(GW_HWNDNEXT), canvas);
    CFont* font = canvas->GetFont();
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->m_hObject, GetStockObject(DEFAULT_GUI_FONT));
    // The frame covers the canvas, yet the point belongs to the canvas.
    CRect frame;
    dlg->m_stcFrame.GetWindowRect(&frame);
    ASSERT_TRUE(frame.PtInRect(onCanvas(20, 20)));
    EXPECT_EQ(CWnd::WindowFromPoint(onCanvas(20, 20)), canvas);
}

TEST_F(CanvasByScreenPoint, ARectangleDrawnOverTheFrameGetsARowAndOpensItsLinkSettings) {
    show("<img src=photo.png>");
    CPoint tool(4, 4);
    dlg->m_btnRect.ClientToScreen(&tool);
    ZynScript::steps()
        .clickAt(tool)
        .press(onCanvas(10, 10))
        .mouseMove(onCanvas(40, 30), MK_LBUTTON)
        .mouseMove(onCanvas(60, 50), MK_LBUTTON)
        .release(onCanvas(60, 50));
    run();
    EXPECT_TRUE(ZynScript::unapplied().IsEmpty());
    ASSERT_EQ(theImgMapList.GetRectCount(), 1);
    CString drawn;
    theImgMapList.GetRectText(0, drawn);
    EXPECT_EQ(rows(), (std::vector<std::string>{label(IMGMAP_KIND_RECT) + "|" + drawn.toUtf8() + "|||",
                                                label(IMGMAP_KIND_DEFAULT) + "||||"}));
    // The link settings were asked for the new row, which stays selected, and the select
    // tool is back.
    EXPECT_EQ(linkDialogs(), 1);
    EXPECT_EQ(selected(), 0);
    EXPECT_EQ(dlg->GetCurTool(), IMGMAP_TOOL_SELECT);
}

TEST_F(CanvasByScreenPoint, ADoubleClickInsideTheSelectedShapeOpensItsLinkSettings) {
    struct {
        const char* name;
        const char* area;
        CPoint inside;
    } cases[] = {
        {"rectangle", "<area id=s shape=rect coords='10,10,60,60' href=a.html>", CPoint(30, 30)},
        {"circle", "<area id=s shape=circle coords='50,50,20' href=a.html>", CPoint(50, 50)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (dlg && ::IsWindow(dlg->m_hWnd)) dlg->DestroyWindow();
        host.calls.clear();
        show(std::string("<img src=photo.png usemap=#m><map name=m>") + c.area + "</map>");
        select(0);
        ASSERT_EQ(dlg->GetCurTool(), IMGMAP_TOOL_SELECT);
        ZynScript::steps().doubleClickAt(onCanvas(c.inside.x, c.inside.y));
        run();
        EXPECT_EQ(linkDialogs(), 1);
        EXPECT_EQ(lastLinkDialogElement(), doc->getElementByID(u"s"));
        EXPECT_EQ(selected(), 0);
    }
}

TEST_F(CanvasByScreenPoint, ADoubleClickOutsideTheSelectedShapeAsksNothing) {
    show("<img src=photo.png usemap=#m><map name=m><area shape=rect coords='10,10,60,60'></map>");
    select(0);
    ZynScript::steps().doubleClickAt(onCanvas(120, 120));
    run();
    EXPECT_EQ(linkDialogs(), 0);
}

}  // namespace
