// The image-map canvas as a child of a small owner window that records every editor
// message it receives, with the store text at the message's row as it was then, and
// answers the selection reports by handing the selection back as the dialog does.
#include "image_map/ImgMapWnd.h"

#include "image_map/CoordStrings.h"
#include "platform/windows/CDC.h"
#include "platform/windows/Input.h"
#include "platform/windows/PaintDC.h"
#include "platform/windows/Script.h"
#include "platform/windows/Services.h"

#include "ImgMapTestPrint.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// One editor message as the owner saw it. Keeping the store's text with it lets a test tell
// whether a message came before or after the store changed.
struct Received {
    std::string name;
    WPARAM wParam;
    LPARAM lParam;
    CString storeText;  // the store's text at the row (by the message's kind) when it came
    bool operator==(const Received& o) const {
        return name == o.name && wParam == o.wParam && lParam == o.lParam && storeText == o.storeText;
    }
};

// GoogleTest finds this by argument type, so it must stay in the same namespace as Received. It
// makes a failed comparison show the messages in readable form.
void PrintTo(const Received& r, std::ostream* os) {
    *os << r.name << "(" << r.wParam << ", " << r.lParam << ") \"" << r.storeText.toUtf8() << '"';
}

// Stands in for the dialog. Until canvas is set, messages go straight to the base class, and store
// must be set before the canvas sends its first editor message.
class OwnerWnd : public CWnd {
public:
    CZynImgMapWnd* canvas = nullptr;
    CZynImgMapList* store = nullptr;
    std::vector<Received> received;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (canvas) {
            const CZynImgMapMessages& ids = canvas->GetMessageIds();
            const char* name = nullptr;
            if (CZynImgMapMessages::is(message, ids.list)) name = "LIST";
            else if (CZynImgMapMessages::is(message, ids.listSel)) name = "SEL";
            else if (CZynImgMapMessages::is(message, ids.listPosChange)) name = "POS";
            else if (CZynImgMapMessages::is(message, ids.listDel)) name = "DEL";
            else if (CZynImgMapMessages::is(message, ids.listAttr)) name = "ATTR";
            if (name) {
                // Recorded before the selection is answered, since the answer calls back into the
                // canvas. The kind comes from the canvas's current selection and lParam is read as
                // the row. The expected LIST entries carry 1 or 2 there with a single shape
                // stored, so no row matches and their text is empty.
                received.push_back({name, wParam, lParam, textAt(canvas->GetSelKind(), static_cast<int>(lParam))});
                if (std::string(name) == "SEL") answerSelection(static_cast<int>(wParam), static_cast<int>(lParam));
                return 0;
            }
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }

    // Returns an empty text for a kind that is none of the three.
    CString textAt(int kind, int row) const {
        CString text;
        if (kind == IMGMAP_KIND_RECT) store->GetRectText(row, text);
        else if (kind == IMGMAP_KIND_CIRCLE) store->GetCircleText(row, text);
        else if (kind == IMGMAP_KIND_POLY) store->GetPolyText(row, text);
        return text;
    }

    // Hands the reported shape back to the canvas as its selection. If the store has no text for
    // it, the box of -1s stands for no shape.
    void answerSelection(int kind, int row) {
        CString text = textAt(kind, row);
        canvas->SelectShape(kind, text.IsEmpty() ? CString(u"-1,-1,-1,-1") : text);
    }
};

// The canvas holds pointers to the owner window and the store, so it is declared last and
// destroyed first.
class CanvasTest : public testing::Test {
protected:
    OwnerWnd owner;
    CZynImgMapList store;
    std::unique_ptr<CZynImgMapWnd> canvas;

    void SetUp() override {
        store.Create(nullptr);
        ASSERT_TRUE(owner.CreateEx(0, u"ZynWnd", u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 700, 500), nullptr, 0));
        owner.store = &store;
    }

    // A canvas of client size (cw, ch) for a picture of (w, h) at display size.
    void makeCanvas(int w, int h, int cw = 352, int ch = 202, int tool = IMGMAP_TOOL_SELECT) {
        // The store is shared by every canvas a test makes and keeps its shapes, so a test that
        // loops over cases has to empty it itself.
        canvas = std::make_unique<CZynImgMapWnd>(CString(), nullptr, 0, &store, w, h);
        // The border and both scroll bars are outside the client area.
        ASSERT_TRUE(canvas->CreateCanvas(&owner, CRect(10, 10, 10 + cw + 2 + 17, 10 + ch + 2 + 17)));
        // Set after the window exists, so that the first canvas's creation messages are not
        // recorded.
        owner.canvas = canvas.get();
        canvas->SetTool(tool);
        // Lets the first paint happen, so that a later update region comes from the test's own
        // action.
        AfxPumpMessages();
    }

    // Scripted mouse steps take screen points, while press, move, release and doubleClick take
    // client points.
    CPoint screen(CPoint client) const {
        canvas->ClientToScreen(&client);
        return client;
    }
    // For a rectangle or circle this call returns after the whole drag, so the moves and the
    // release must be scripted beforehand. A polygon drag returns at once and is continued with
    // move() and release().
    void press(CPoint p, UINT keys = 0) { canvas->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | keys, zynPointToLParam(p)); }
    void move(CPoint p, UINT keys = MK_LBUTTON) { canvas->SendMessage(WM_MOUSEMOVE, keys, zynPointToLParam(p)); }
    void release(CPoint p, UINT keys = 0) { canvas->SendMessage(WM_LBUTTONUP, keys, zynPointToLParam(p)); }
    void doubleClick(CPoint p) { canvas->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, zynPointToLParam(p)); }
    // A key as the message loop hands it over: the canvas's pre-translation first.
    bool key(UINT vk, bool ctrl = false, bool shift = false) {
        // Key messages do not carry Ctrl and Shift, so their state is set here and cleared again
        // before returning.
        zynSetKeyDown(VK_CONTROL, ctrl);
        zynSetKeyDown(VK_SHIFT, shift);
        MSG msg{};
        msg.hwnd = canvas->m_hWnd;
        msg.message = WM_KEYDOWN;
        msg.wParam = vk;
        bool taken = canvas->PreTranslateMessage(&msg) != FALSE;
        // As in a message loop, a key taken by the pre-translation does not reach the window
        // procedure. The result tells the test which way the key went.
        if (!taken) canvas->SendMessage(WM_KEYDOWN, vk, 0);
        zynSetKeyDown(VK_CONTROL, false);
        zynSetKeyDown(VK_SHIFT, false);
        return taken;
    }
    CString rectAt(int i) { CString s; store.GetRectText(i, s); return s; }
    CString circleAt(int i) { CString s; store.GetCircleText(i, s); return s; }
    CString polyAt(int i) { CString s; store.GetPolyText(i, s); return s; }
    ZynRaster& raster() { return *zynWindowRaster(canvas.get()); }
    // Asks for the update region without validating it, so asking does not swallow the pending
    // paint.
    bool invalidated() {
        CRect r;
        return canvas->GetUpdateRect(&r) != FALSE;
    }
};

struct ScrollCase {
    const char* name;
    int width, height;
    bool horizontal, vertical;
};

// The canvas is created for a client area of 300 by 200, which makes the window 319 wide with its
// border and the bar's room. The 350 wide picture is expected to show no bar although it is wider
// than that, so client width alone does not decide.
TEST_F(CanvasTest, ScrollBarsShowOnlyWhereThePictureIsLarger) {
    const ScrollCase cases[] = {
        {"small", 300, 150, false, false},
        {"largest canvas", 350, 200, false, false},
        {"wide", 500, 150, true, false},
        {"tall", 300, 500, false, true},
        {"both", 500, 500, true, true},
    };
    for (const ScrollCase& c : cases) {
        makeCanvas(c.width, c.height, 300, 200);
        canvas->UpdateScrollBars();
        SCROLLINFO h;
        // The mask selects the fields to be filled in and must be set before the call.
        h.fMask = SIF_ALL;
        canvas->GetScrollInfo(SB_HORZ, &h);
        CRect window;
        canvas->GetWindowRect(&window);
        // The layer keeps the shown state with the window's record.
        EXPECT_EQ(canvas->GetScrollLimit(SB_HORZ) > 0 && h.nMax > 0, c.horizontal) << c.name;
        if (c.horizontal) {
            // The range covers the larger of picture and window: for the 500 wide picture in the
            // 319 wide window it is 500.
            EXPECT_EQ(h.nMax, std::max<LONG>(c.width, window.Width())) << c.name;
            CRect client;
            canvas->GetClientRect(&client);
            EXPECT_EQ(static_cast<int>(h.nPage), client.Width()) << c.name;
        }
        canvas->DestroyWindow();
    }
}

// The offset is the negative of the scroll position. With a 319 wide window and a 500 wide
// picture, the total is 500.
TEST_F(CanvasTest, ScrollingMovesTheOffsetAndStopsAtTheEnd) {
    makeCanvas(500, 150, 300, 200);
    canvas->UpdateScrollBars();
    CRect window;
    canvas->GetWindowRect(&window);
    const int total = std::max<int>(500, window.Width());
    // The picture's height fits: the vertical bar is hidden and gives its room back.
    CRect client;
    canvas->GetClientRect(&client);
    EXPECT_FALSE(canvas->GetStyle() & WS_VSCROLL);
    EXPECT_TRUE(canvas->GetStyle() & WS_HSCROLL);
    EXPECT_EQ(client.Width(), 300 + GetSystemMetrics(SM_CXVSCROLL));
    // Line left at the start does nothing; page right moves a sixth of the window.
    canvas->SendMessage(WM_HSCROLL, SB_LINELEFT);
    EXPECT_EQ(canvas->GetOffset(), CPoint(0, 0));
    EXPECT_TRUE(invalidated());
    canvas->SendMessage(WM_HSCROLL, SB_PAGERIGHT);
    // A sixth of 319 is 53 in whole numbers, so the offset becomes -53 and the bar's position 53.
    EXPECT_EQ(canvas->GetOffset().x, -(window.Width() / 6));
    EXPECT_EQ(canvas->GetScrollPos(SB_HORZ), window.Width() / 6);
    // Line right stops once client width plus the scrolled distance passes the total.
    for (int i = 0; i < 400; ++i) canvas->SendMessage(WM_HSCROLL, SB_LINERIGHT);
    // With a bar 17 wide the client is 317 wide. At 183 the sum is exactly 500 and one more step
    // is allowed; at 184 it is 501 and the remaining messages do nothing.
    EXPECT_EQ(-canvas->GetOffset().x, total - client.Width() + 1);
    canvas->SendMessage(WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 40));
    EXPECT_EQ(canvas->GetOffset().x, -40);
    // A thumb position past the total is ignored, not cut to the end, so the offset stays at -40.
    canvas->SendMessage(WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, static_cast<WORD>(total + 1)));
    EXPECT_EQ(canvas->GetOffset().x, -40);
    // A page back would go from 40 to below 0, and the move stops at the start.
    canvas->SendMessage(WM_HSCROLL, SB_PAGELEFT);
    EXPECT_EQ(canvas->GetOffset().x, 0);
}

TEST_F(CanvasTest, PressesSelectRectanglesThenCirclesThenPolygons) {
    makeCanvas(300, 150);
    // The shapes are added in the reverse of the order in which they are hit, so the result cannot
    // come from the order of adding.
    store.AddPoly(u"0,0,100,0,100,100,0,100");
    store.AddCircle(u"40,40,60,60");
    store.AddRect(u"10,10,50,50");
    store.AddRect(u"20,20,70,70");
    struct {
        const char* name;
        CPoint at;
        int kind;
        CRect box;
    } cases[] = {
        {"rectangle over circle and polygon", CPoint(45, 45), IMGMAP_KIND_RECT, CRect(10, 10, 50, 50)},
        {"second rectangle", CPoint(65, 65), IMGMAP_KIND_RECT, CRect(20, 20, 70, 70)},
        {"right edge is outside", CPoint(70, 30), IMGMAP_KIND_POLY, CRect(-1, -1, -1, -1)},
        {"polygon only", CPoint(90, 90), IMGMAP_KIND_POLY, CRect(-1, -1, -1, -1)},
        {"nothing", CPoint(200, 120), IMGMAP_KIND_NONE, CRect(-1, -1, -1, -1)},
    };
    for (auto& c : cases) {
        // A point outside every shape clears the selection, so a case cannot pass on what the
        // previous one left.
        canvas->HitTestShapes(CPoint(-5, -5));  // clears
        canvas->HitTestShapes(c.at);
        EXPECT_EQ(canvas->GetSelKind(), c.kind) << c.name;
        if (c.kind != IMGMAP_KIND_POLY) {
            EXPECT_EQ(canvas->GetSelRect(), c.box) << c.name;
        }
    }
    // A circle is hit anywhere in its box, corners too.
    store.DeleteRect(1);
    // Index 1 was deleted before index 0, because deleting 0 first would move the second rectangle
    // down to 0. The point (41, 41) then lies in the box 40,40,60,60 but outside the circle
    // itself, about 12.7 from the centre with a radius of 10.
    store.DeleteRect(0);
    canvas->HitTestShapes(CPoint(41, 41));
    EXPECT_EQ(canvas->GetSelKind(), IMGMAP_KIND_CIRCLE);
}

// The vertex at x 100 is hit from 94 to 105, so 94 counts and 106 does not. The neighbours wrap
// round: the one before vertex 0 is the last vertex.
TEST_F(CanvasTest, VertexSquaresReachSixBeforeAndFiveAfter) {
    makeCanvas(300, 150);
    store.AddPoly(u"100,50,150,100,50,100");
    canvas->SelectShape(IMGMAP_KIND_POLY, u"100,50,150,100,50,100");
    int index = -1;
    POINT prev{}, next{};
    EXPECT_TRUE(canvas->HitTestVertex(CPoint(94, 50), nullptr, &index, &prev, &next));
    EXPECT_EQ(index, 0);
    EXPECT_EQ(CPoint(prev), CPoint(50, 100));
    EXPECT_EQ(CPoint(next), CPoint(150, 100));
    EXPECT_FALSE(canvas->HitTestVertex(CPoint(106, 50)));
    // Where a vertex square sticks out of the outline, it hits the polygon.
    canvas->HitTestShapes(CPoint(97, 46));
    // The point (97, 46) lies above the topmost vertex at y 50, so it is outside the triangle and
    // is hit through the vertex's square alone.
    EXPECT_EQ(canvas->GetSelKind(), IMGMAP_KIND_POLY);
}

TEST_F(CanvasTest, DrawingACircleStoresItsSquareBox) {
    makeCanvas(300, 150, 352, 202, IMGMAP_TOOL_CIRCLE);
    // Scripted before the press, because the press starts a tracking loop that takes these steps
    // from the script.
    ZynScript::steps().mouseMove(screen(CPoint(50, 30)), MK_LBUTTON).release(screen(CPoint(50, 30)));
    press(CPoint(10, 10));
    ASSERT_EQ(store.GetCircleCount(), 1);
    // The drag spans 40 by 20, and the shorter side sets the square, giving 20 by 20 from the
    // press point.
    EXPECT_EQ(circleAt(0), CString(u"10,10,30,30"));
    EXPECT_EQ(owner.received, (std::vector<Received>{{"LIST", 0, 2, u""}}));

    // A click that never moves adds nothing.
    owner.received.clear();
    ZynScript::steps().release(screen(CPoint(80, 80)));
    press(CPoint(80, 80));
    EXPECT_EQ(store.GetCircleCount(), 1);
    EXPECT_TRUE(owner.received.empty());
}

// The canvas is larger than the 100 by 80 picture, so a rectangle can be drawn entirely beside it.
// It is dropped without a message, yet the window must still repaint.
TEST_F(CanvasTest, ARectangleOutsideThePictureIsNotStoredButRepaints) {
    makeCanvas(100, 80, 352, 202, IMGMAP_TOOL_RECT);
    ZynScript::steps().mouseMove(screen(CPoint(200, 150)), MK_LBUTTON).release(screen(CPoint(200, 150)));
    press(CPoint(120, 100));
    EXPECT_EQ(store.GetRectCount(), 0);
    EXPECT_TRUE(owner.received.empty());
    EXPECT_TRUE(invalidated());
    // Overlapping by a corner is enough.
    AfxPumpMessages();
    ZynScript::steps().mouseMove(screen(CPoint(150, 150)), MK_LBUTTON).release(screen(CPoint(150, 150)));
    press(CPoint(90, 70));
    // The part on the picture is just 90,70 to 100,80, but the rectangle is stored as drawn and
    // not cut to the picture.
    EXPECT_EQ(rectAt(0), CString(u"90,70,150,150"));
}

TEST_F(CanvasTest, MovingARectangleReportsAroundTheStoreChange) {
    makeCanvas(300, 150);
    store.AddRect(u"0,0,5,5");
    store.AddRect(u"50,50,100,100");
    // Ten right and ten down from the press point, so every coordinate of the second rectangle
    // grows by 10.
    ZynScript::steps().mouseMove(screen(CPoint(80, 70)), MK_LBUTTON).release(screen(CPoint(80, 70)));
    press(CPoint(70, 60));
    // The first POS still sees the old text, SEL comes once the store has changed, and the POS
    // with 10 closes the edit. An owner that needs the old coordinates has to take them at the
    // first message.
    const std::vector<Received> expected = {
        {"POS", 3, 1, u"50,50,100,100"},
        {"SEL", 3, 1, u"60,60,110,110"},
        {"POS", 10, 1, u"60,60,110,110"},
    };
    EXPECT_EQ(owner.received, expected);
    EXPECT_EQ(canvas->GetSelRect(), CRect(60, 60, 110, 110));

    // A click inside without a change only reports the selection.
    owner.received.clear();
    press(CPoint(70, 70));
    EXPECT_EQ(owner.received, (std::vector<Received>{{"SEL", 3, 1, u"60,60,110,110"}}));
}

TEST_F(CanvasTest, ACircleCornerDragKeepsTheBoxSquare) {
    makeCanvas(300, 150);
    store.AddCircle(u"0,0,20,20");
    canvas->SelectShape(IMGMAP_KIND_CIRCLE, u"0,0,20,20");
    // The bottom-right grip, dragged to (27, 25).
    ZynScript::steps().mouseMove(screen(CPoint(26, 24)), MK_LBUTTON).release(screen(CPoint(26, 24)));
    press(CPoint(19, 19));
    // The drag adds 7 and 5 to the corner at (20, 20), giving (27, 25). The smaller extent wins,
    // so the box becomes 25 by 25 with its top left corner fixed.
    EXPECT_EQ(circleAt(0), CString(u"0,0,25,25"));
    EXPECT_EQ(canvas->GetSelRect(), CRect(0, 0, 25, 25));
}

// A polygon drag runs on separate messages and not in a loop of its own, so each step is sent
// directly. The press selects the polygon, and the store keeps the old points until the release;
// the POS before the change still carries them.
TEST_F(CanvasTest, MovingAPolygonAnnouncesTheMoveFirst) {
    makeCanvas(300, 150);
    store.AddPoly(u"10,10,60,10,60,60");
    press(CPoint(50, 20));
    move(CPoint(55, 25));
    move(CPoint(60, 30));
    release(CPoint(60, 30));
    const std::vector<Received> expected = {
        {"SEL", 1, 0, u"10,10,60,10,60,60"},
        {"LIST", 4, 1, u""},
        {"POS", 1, 0, u"10,10,60,10,60,60"},
        {"SEL", 1, 0, u"20,20,70,20,70,70"},
        {"POS", 10, 0, u"20,20,70,20,70,70"},
    };
    EXPECT_EQ(owner.received, expected);
}

TEST_F(CanvasTest, APolygonPreviewLeavesNothingBehind) {
    makeCanvas(120, 80);
    std::vector<std::uint8_t> rgba(120 * 80 * 4);
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        // The red value differs from pixel to pixel and from row to row, so a leftover or
        // misplaced piece of the preview would show.
        rgba[i] = static_cast<std::uint8_t>(i % 251);
        rgba[i + 1] = 90;
        rgba[i + 2] = 200;
        rgba[i + 3] = 255;
    }
    ASSERT_TRUE(canvas->m_image.set_rgba(120, 80, rgba));
    store.AddPoly(u"10,10,60,10,60,60");
    canvas->Invalidate();
    AfxPumpMessages();
    press(CPoint(50, 20));
    AfxPumpMessages();
    move(CPoint(55, 25));
    move(CPoint(58, 33));
    release(CPoint(58, 33));
    AfxPumpMessages();
    // Taken after the drag's own repaint and then compared with a complete repaint: any difference
    // would be a trace of the preview.
    const std::vector<COLORREF> afterDrag = raster().pixels();
    canvas->Invalidate();
    AfxPumpMessages();
    EXPECT_TRUE(afterDrag == raster().pixels());
    // From (50, 20) to (58, 33) is 8 right and 13 down, applied to each vertex.
    EXPECT_EQ(polyAt(0), CString(u"18,23,68,23,68,73"));

    // Back on the press point the preview goes and nothing is stored at the release.
    owner.received.clear();
    press(CPoint(60, 30));
    AfxPumpMessages();
    const std::vector<COLORREF> before = raster().pixels();
    // No messages are pumped between the two moves and the comparison, so the moves themselves
    // must draw the preview and take it away again.
    move(CPoint(70, 40));
    move(CPoint(60, 30));
    EXPECT_TRUE(before == raster().pixels());
    release(CPoint(60, 30));
    EXPECT_EQ(polyAt(0), CString(u"18,23,68,23,68,73"));
}

// No release reaches the canvas here. FinishPolygonDrag stores the move, 20 right and 15 down, and
// returns true; without a drag in progress, before the press or after the commit, it returns
// false.
TEST_F(CanvasTest, AReleaseOutsideIsCommittedByTheOwnersNextMouseMove) {
    makeCanvas(300, 150);
    store.AddPoly(u"10,10,60,10,60,60");
    EXPECT_FALSE(canvas->FinishPolygonDrag());
    press(CPoint(50, 20));
    move(CPoint(70, 35));
    EXPECT_TRUE(canvas->FinishPolygonDrag());
    EXPECT_EQ(polyAt(0), CString(u"30,25,80,25,80,75"));
    EXPECT_FALSE(canvas->FinishPolygonDrag());
}

// The polygon before, the press point, the release point and the polygon expected after. Equal
// points mean a click without a move.
struct VertexCase {
    const char* name;
    const char* poly;
    CPoint at;
    CPoint to;
    bool ctrl;
    const char* result;
};

TEST_F(CanvasTest, VertexEditsByPressAndRelease) {
    // Ctrl on a vertex removes it, but not below three vertices. Ctrl on an edge inserts the press
    // point itself, even when it is a pixel or two off the line; on the edge from the last vertex
    // back to the first it goes to the end of the list. In the plain drag the vertex lands on the
    // release point (120, 30), although it was grabbed one pixel off, at (99, 11).
    const VertexCase cases[] = {
        {"ctrl deletes a vertex of four", "10,10,100,10,100,100,10,100", CPoint(100, 10), CPoint(100, 10), true,
         "10,10,100,100,10,100"},
        {"a triangle keeps its vertices", "10,10,100,10,100,100", CPoint(100, 10), CPoint(100, 10), true,
         "10,10,100,10,100,100"},
        {"ctrl on an edge inserts between its ends", "10,10,100,10,100,100", CPoint(50, 11), CPoint(50, 11), true,
         "10,10,50,11,100,10,100,100"},
        {"the closing edge inserts at the end", "10,10,100,10,100,100", CPoint(57, 55), CPoint(57, 55), true,
         "10,10,100,10,100,100,57,55"},
        {"a plain drag moves the vertex", "10,10,100,10,100,100", CPoint(99, 11), CPoint(120, 30), false,
         "10,10,120,30,100,100"},
    };
    for (const VertexCase& c : cases) {
        makeCanvas(300, 150);
        while (store.GetPolyCount() > 0) store.DeletePoly(0);
        store.AddPoly(CString::fromUtf8(c.poly));
        canvas->SelectShape(IMGMAP_KIND_POLY, CString::fromUtf8(c.poly));
        owner.received.clear();
        const UINT keys = c.ctrl ? MK_CONTROL : 0;
        press(c.at, keys);
        if (c.to != c.at) move(c.to, MK_LBUTTON | keys);
        release(c.to, keys);
        EXPECT_EQ(polyAt(0), CString::fromUtf8(c.result)) << c.name;
        // Four messages come in each case, even when the triangle stays as it was. The assertion
        // also guards the indexes used below.
        ASSERT_EQ(owner.received.size(), 4u) << c.name;
        EXPECT_EQ(owner.received[1].name, "POS") << c.name;
        EXPECT_EQ(owner.received[3].wParam, 10u) << c.name;
        canvas->DestroyWindow();
    }
}

// The offset of -40000 turns client x 5 into 40005, beyond what a 16-bit coordinate holds, so
// 32767 is kept. The y values are in range and pass unchanged. Inserting, moving and drawing each
// have to clamp.
TEST_F(CanvasTest, NewVerticesAndPointsAreClampedIntoRange) {
    makeCanvas(300, 150);
    store.AddPoly(u"10,10,100,10,100,100");
    canvas->SelectShape(IMGMAP_KIND_POLY, u"10,10,100,10,100,100");
    canvas->m_ptOffset = CPoint(-40000, 0);
    EXPECT_EQ(canvas->InsertVertex(u"10,10,100,10,100,100", CPoint(5, 5), 3), CString(u"10,10,100,10,100,100,32767,5"));
    canvas->MoveVertex(0, CPoint(10, 10));
    EXPECT_EQ(canvas->GetSelPoly(), CString(u"32767,10,100,10,100,100"));
    canvas->SetTool(IMGMAP_TOOL_POLY);
    press(CPoint(5, 5));
    ASSERT_EQ(canvas->GetDrawPointCount(), 1);
    EXPECT_EQ(CPoint(canvas->GetDrawPoints()[0]), CPoint(32767, 5));
}

TEST_F(CanvasTest, ADoubleClickClosesPolygonsOfThreePointsOrMore) {
    makeCanvas(300, 150, 352, 202, IMGMAP_TOOL_POLY);
    press(CPoint(10, 10));
    press(CPoint(60, 10));
    press(CPoint(60, 60));
    doubleClick(CPoint(60, 60));
    // The double-click falls on the third point and adds no fourth one.
    EXPECT_EQ(polyAt(0), CString(u"10,10,60,10,60,60"));
    EXPECT_EQ(owner.received, (std::vector<Received>{{"LIST", 0, 1, u""}}));
    EXPECT_EQ(canvas->GetDrawPointCount(), 0);

    // One or two points make no area: dropped with a beep.
    owner.received.clear();
    // The counter runs on across actions, so the test compares with its value beforehand.
    const int beeps = ZynPlatform::beepCount();
    press(CPoint(10, 10));
    doubleClick(CPoint(10, 10));
    EXPECT_EQ(store.GetPolyCount(), 1);
    EXPECT_TRUE(owner.received.empty());
    EXPECT_EQ(ZynPlatform::beepCount(), beeps + 1);
    EXPECT_EQ(canvas->GetDrawPointCount(), 0);

    // Changing the tool drops a polygon being drawn.
    press(CPoint(10, 10));
    canvas->SetTool(IMGMAP_TOOL_RECT);
    EXPECT_EQ(canvas->GetDrawPointCount(), 0);
}

struct ArrowCase {
    const char* name;
    int kind;
    const char* before;
    UINT vk;
    bool ctrl, shift;
    const char* after;
};

TEST_F(CanvasTest, ArrowKeysMoveAndResizeTheSelection) {
    // A plain arrow moves by 1 and Ctrl by 10. Shift moves the right edge of a rectangle but
    // leaves it at least one pixel wide. At the range limit each edge is held separately: the top
    // stays at -32768 while the bottom goes from 5 to 4. Shift and Up pulls all four sides of a
    // circle's box in by 1, which keeps its centre. A polygon has no resize, so Shift leaves it
    // unchanged.
    const ArrowCase cases[] = {
        {"right", IMGMAP_KIND_RECT, "10,10,20,20", VK_RIGHT, false, false, "11,10,21,20"},
        {"ctrl right", IMGMAP_KIND_RECT, "10,10,20,20", VK_RIGHT, true, false, "20,10,30,20"},
        {"shift right widens", IMGMAP_KIND_RECT, "10,10,20,20", VK_RIGHT, false, true, "10,10,21,20"},
        {"shift left keeps one pixel", IMGMAP_KIND_RECT, "10,10,11,20", VK_LEFT, false, true, "10,10,11,20"},
        {"up stops at the range", IMGMAP_KIND_RECT, "0,-32768,5,5", VK_UP, false, false, "0,-32768,5,4"},
        {"shift up shrinks a circle", IMGMAP_KIND_CIRCLE, "0,0,20,20", VK_UP, false, true, "1,1,19,19"},
        {"ctrl down moves a circle", IMGMAP_KIND_CIRCLE, "0,0,20,20", VK_DOWN, true, false, "0,10,20,30"},
        {"a polygon moves", IMGMAP_KIND_POLY, "0,0,10,0,10,10", VK_LEFT, false, false, "-1,0,9,0,9,10"},
        {"shift keeps a polygon", IMGMAP_KIND_POLY, "0,0,10,0,10,10", VK_LEFT, false, true, "0,0,10,0,10,10"},
    };
    for (const ArrowCase& c : cases) {
        makeCanvas(300, 150);
        // Empties the store, which still holds the shape of the previous case.
        store.Create(nullptr);
        const CString before = CString::fromUtf8(c.before);
        if (c.kind == IMGMAP_KIND_RECT) store.AddRect(before);
        else if (c.kind == IMGMAP_KIND_CIRCLE) store.AddCircle(before);
        else store.AddPoly(before);
        canvas->SelectShape(c.kind, before);
        owner.received.clear();
        EXPECT_TRUE(key(c.vk, c.ctrl, c.shift)) << c.name;
        EXPECT_EQ(owner.textAt(c.kind, 0), CString::fromUtf8(c.after)) << c.name;
        const size_t sent = c.kind == IMGMAP_KIND_POLY ? 4 : 3;
        // The number of messages depends on the kind of shape and not on whether the key changed
        // anything.
        EXPECT_EQ(owner.received.size(), sent) << c.name;
        canvas->DestroyWindow();
    }
}

TEST_F(CanvasTest, KeysWithADrawingToolSendNothing) {
    makeCanvas(300, 150);
    store.AddRect(u"10,10,20,20");
    canvas->SelectShape(IMGMAP_KIND_RECT, u"10,10,20,20");
    // Delete is not taken by the pre-translation and reaches the canvas as an ordinary key. The
    // canvas just reports it: removing the shape is left to the owner, and this one does not, so
    // the rectangle is still stored at the end.
    EXPECT_FALSE(key(VK_DELETE));
    EXPECT_EQ(owner.received, (std::vector<Received>{{"DEL", 0, 0, u"10,10,20,20"}}));
    owner.received.clear();
    canvas->SetTool(IMGMAP_TOOL_RECT);
    EXPECT_FALSE(key(VK_DELETE));
    EXPECT_TRUE(key(VK_RIGHT));  // consumed whatever the tool
    EXPECT_TRUE(owner.received.empty());
    EXPECT_EQ(rectAt(0), CString(u"10,10,20,20"));
}

TEST_F(CanvasTest, ADoubleClickInTheSelectedBoxAsksForItsAttributes) {
    makeCanvas(300, 150);
    store.AddRect(u"10,10,50,50");
    store.AddPoly(u"100,10,150,10,150,60");
    canvas->SelectShape(IMGMAP_KIND_RECT, u"10,10,50,50");
    doubleClick(CPoint(30, 30));
    doubleClick(CPoint(60, 30));
    // The second double-click, at x 60, is outside the box that ends at 50 and adds no message.
    EXPECT_EQ(owner.received, (std::vector<Received>{{"ATTR", 0, 0, u"10,10,50,50"}}));
}

TEST_F(CanvasTest, PaintingMarksOnlyTheSelectionWithTheSelectTool) {
    makeCanvas(300, 150);
    store.AddRect(u"10,10,50,50");
    store.AddRect(u"10,10,50,50");
    store.AddCircle(u"100,10,140,50");
    canvas->SelectShape(IMGMAP_KIND_RECT, u"10,10,50,50");
    AfxPumpMessages();
    // A handle is 9 by 9 pixels, so a fully black one counts 81.
    CRect firstHandle(0, 0, 9, 9);
    CPoint origin;
    CRect visible;
    // The raster covers more than the client area, so client points are shifted by origin before
    // pixels are read.
    ASSERT_TRUE(zynWindowSurface(canvas.get(), false, origin, visible));
    // The handles sit on the outline, one pixel outside the box.
    firstHandle.OffsetRect(origin.x + 9, origin.y + 9);
    // Both rectangles of the same text are marked; their outlines cancel out.
    EXPECT_EQ(raster().countPixels(RGB(0, 0, 0), &firstHandle), 81);
    // The box of -1s matches no stored circle, so although a circle is selected by kind, none is
    // marked.
    canvas->SelectShape(IMGMAP_KIND_CIRCLE, u"-1,-1,-1,-1");
    AfxPumpMessages();
    CRect circleCorner(100, 10, 105, 15);
    circleCorner.OffsetRect(origin.x, origin.y);
    EXPECT_EQ(raster().countPixels(RGB(0, 0, 0), &circleCorner), 0);
    EXPECT_EQ(raster().pixel(origin.x + 200, origin.y + 100), RGB(192, 192, 192));
}

TEST_F(CanvasTest, TheCursorOverTheSelectionFollowsItsHandles) {
    makeCanvas(300, 150);
    store.AddRect(u"10,10,110,60");
    canvas->SelectShape(IMGMAP_KIND_RECT, u"10,10,110,60");
    // Clearing the cursor first means that the one found at the end was set by the message.
    SetCursor(nullptr);
    // The cursor message carries no coordinates, so the pointer itself is placed, here inside the
    // box and away from its handles.
    SetCursorPos(screen(CPoint(60, 30)).x, screen(CPoint(60, 30)).y);
    canvas->SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(canvas->m_hWnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(zynCursorId(GetCursor()), CMapTracker::kCursorSizeAll);  // the four-way cursor
}

}  // namespace
