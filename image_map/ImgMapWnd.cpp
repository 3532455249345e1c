// The image-map canvas: construction, the owner's operations, painting, scrolling, hit
// testing and the cursor. The editing by mouse and keys is in ImgMapWndEdit.cpp.
#include "image_map/ImgMapWnd.h"

#include "image_map/CoordStrings.h"
#include "image_map/ImgMapCanvasGeometry.h"
#include "image_map/ImgMapTracker.h"
#include "platform/toolkit/Engineers.h"
#include "platform/windows/CDC.h"
#include "platform/windows/GdiConstants.h"
#include "platform/windows/Region.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

// Paints the picture with the stored areas over it and answers which area, vertex or edge lies
// under a window point. A paint settles the scroll bars first, then fills the background, draws
// the picture and last the outlines, parsing the store's coordinate texts afresh. Scrolling
// changes only m_ptOffset, the negated scroll position, which both painting and hit testing add to
// picture coordinates. Hit testing leaves its result in m_nSelKind with m_rcSel or m_strSelPoly,
// and painting recognises the selected area by comparing those values, not by a row number.
BEGIN_MESSAGE_MAP(CZynImgMapWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSEMOVE()
    ON_WM_SETCURSOR()
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

CZynImgMapWnd::DrawingContext::DrawingContext(CWnd* wnd) : dc_(wnd) {
    CPalEngineer* engineer = CPalEngineer::getInstance();
    CPalette* palette = engineer ? engineer->getPalette() : nullptr;
    // Without a palette selected_ stays false and the destructor has nothing to put back.
    if (!palette) return;
    oldPalette_ = dc_.SelectPalette(palette, FALSE);
    // Realizing acts on the palette selected in the DC, so it has to follow SelectPalette.
    dc_.RealizePalette();
    selected_ = true;
}

CZynImgMapWnd::DrawingContext::~DrawingContext() {
    // The destructor body runs before the member dc_ is destroyed, so the DC still exists when the
    // old palette goes back into it.
    if (selected_ && oldPalette_) dc_.SelectPalette(oldPalette_, TRUE);
}

CZynImgMapWnd::CZynImgMapWnd(const CString& picturePath, const BYTE* pictureData, int pictureSize,
                             CZynImgMapList* store, int width, int height)
    : m_nWidth(width),
      m_nHeight(height),
      m_pStore(store),
      m_crBackground(PALETTERGB(192, 192, 192)),
      m_crTextBack(RGB(255, 255, 255)),
      m_crMarker(RGB(0, 0, 0)),
      m_ptOffset(0, 0) {
    // Has to come before the first notify(), which sends the ids held in m_msgs and drops an id of
    // 0.
    m_msgs.registerAll();
    if (pictureData && pictureSize != 0) m_image.read(pictureData, pictureSize);
    else m_image.read(picturePath.GetString());
}

CZynImgMapWnd::~CZynImgMapWnd() {
    freeDrawPoints();
    // A drag preview may still be held when the canvas goes away; free() accepts null when there
    // is none.
    std::free(m_pMovePoints);
    m_pMovePoints = nullptr;
}

BOOL CZynImgMapWnd::CreateCanvas(CWnd* parent, const RECT& rect) {
    // The class gets no background brush, so Windows erases nothing and DrawPicture has to cover
    // the whole client area itself. CS_DBLCLKS is needed because a double-click is what finishes a
    // polygon.
    CString cls = AfxRegisterWndClass(CS_DBLCLKS, LoadCursor(nullptr, IDC_ARROW));
    return CreateEx(0, cls.GetString(), u"", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_HSCROLL | WS_VSCROLL | WS_TABSTOP,
                    rect, parent, kControlId);
}

int CZynImgMapWnd::OnCreate(LPCREATESTRUCT create) {
    int result = CWnd::OnCreate(create);
    ShowScrollBar(SB_BOTH, TRUE);
    return result;
}

// The array grows by realloc in AddPolygonPoint, so it is released with free. Null and a count of
// 0 together let the next point start a new array.
void CZynImgMapWnd::freeDrawPoints() {
    std::free(m_pDrawPoints);
    m_pDrawPoints = nullptr;
    m_nDrawPoints = 0;
}

void CZynImgMapWnd::SetTool(int tool) {
    m_nTool = tool;
    // A change of tool abandons a half-drawn polygon; the repaint takes its squares and lines off
    // the window.
    if (m_pDrawPoints) {
        freeDrawPoints();
        Invalidate();
    }
    // The parent is looked up once, at the first SetTool. Until then m_pOwner is null and notify()
    // sends nothing, so the owner has to choose a tool before it can expect reports.
    if (!m_bOwnerFound) {
        m_pOwner = GetParent();
        m_bOwnerFound = true;
    }
}

// Changes the selection without sending a report, so the owner can call it while it is answering
// one.
void CZynImgMapWnd::SelectShape(int kind, const CString& coords) {
    m_nTool = IMGMAP_TOOL_SELECT;
    m_nSelKind = kind;
    if (kind == IMGMAP_KIND_RECT || kind == IMGMAP_KIND_CIRCLE) m_rcSel = StringToRect(coords);
    else if (kind == IMGMAP_KIND_POLY) m_strSelPoly = coords;
    Invalidate();
}

void CZynImgMapWnd::ClearDrawingPolygon() {
    freeDrawPoints();
    Invalidate();
}

void CZynImgMapWnd::notify(UINT id, WPARAM wParam, LPARAM lParam) {
    // SendMessage returns only after the owner has handled the report. By then the owner may have
    // changed the selection through SelectShape, so callers should not assume that it is
    // unchanged.
    if (id == 0 || !m_pOwner || !::IsWindow(m_pOwner->m_hWnd)) return;
    ::SendMessage(m_pOwner->m_hWnd, id, wParam, lParam);
}

// ---- Painting.

void CZynImgMapWnd::OnPaint() {
    CPaintDC dc(this);
    // Comes before the drawing because showing or hiding a bar changes the client area that
    // DrawPicture measures.
    UpdateScrollBars();
    DrawPicture(&dc);
    DrawShapes(&dc);
}

void CZynImgMapWnd::setScrollBar(int bar, int range, int page) {
    m_scrollInfo = SCROLLINFO();
    // SIF_POS is left out, so the bar keeps its position. With range 500 and page 200 the furthest
    // position Windows allows is 500 - 200 + 1 = 301.
    m_scrollInfo.fMask = SIF_RANGE | SIF_PAGE;
    m_scrollInfo.nMin = 0;
    m_scrollInfo.nMax = range;
    m_scrollInfo.nPage = static_cast<UINT>(std::max(page, 0));
    // No redraw: this runs inside painting, and a new update area would paint for ever.
    SetScrollInfo(bar, &m_scrollInfo, FALSE);
}

// Chooses among no bars, one bar and both. A bar is hidden only while its position is 0; otherwise
// a scrolled picture would be left with no bar to bring it back. A picture 250 wide and 300 high
// in a client area 350 wide takes the second case: the horizontal bar goes and the vertical one
// gets a range of at least 300.
void CZynImgMapWnd::UpdateScrollBars() {
    CRect client;
    GetClientRect(&client);
    CRect window;
    GetWindowRect(&window);
    const int hpos = GetScrollPos(SB_HORZ);
    const int vpos = GetScrollPos(SB_VERT);
    if (m_nWidth <= kMaxCanvasWidth && m_nHeight <= kMaxCanvasHeight && hpos == 0 && vpos == 0) {
        ShowScrollBar(SB_BOTH, FALSE);
    } else if (m_nHeight > kMaxCanvasHeight && m_nWidth <= client.Width() && hpos == 0) {
        ShowScrollBar(SB_HORZ, FALSE);
        // Hiding the horizontal bar makes the client area higher, so it is measured again before
        // its height is tested and used as the page.
        GetClientRect(&client);
        if (m_nHeight <= client.Height() && vpos == 0) ShowScrollBar(SB_VERT, FALSE);
        else setScrollBar(SB_VERT, std::max<int>(m_nHeight, window.Height()), client.Height());
    } else if (m_nWidth > kMaxCanvasWidth && m_nHeight <= client.Height() && vpos == 0) {
        ShowScrollBar(SB_VERT, FALSE);
        // The same second measurement for the width, which grows when the vertical bar goes.
        GetClientRect(&client);
        if (m_nWidth <= client.Width() && hpos == 0) ShowScrollBar(SB_HORZ, FALSE);
        else setScrollBar(SB_HORZ, std::max<int>(m_nWidth, window.Width()), client.Width());
    } else {
        setScrollBar(SB_HORZ, std::max<int>(m_nWidth, window.Width()), client.Width());
        setScrollBar(SB_VERT, std::max<int>(m_nHeight, window.Height()), client.Height());
    }
}

void CZynImgMapWnd::DrawPicture(CDC* dc) {
    if (!dc) return;
    dc->SetBkColor(m_crTextBack);
    CRect client;
    GetClientRect(&client);
    // The client area and beyond: whatever the picture leaves uncovered is grey.
    CRect all(0, 0, std::max<LONG>(client.right, m_nWidth + 2), std::max<LONG>(client.bottom, m_nHeight + 2));
    dc->FillSolidRect(&all, m_crBackground);
    // The picture sits one pixel in from the scrolled origin. A 300 by 250 picture at offset (0,
    // -40) is drawn into (1, -39, 301, 211).
    CRect dest(m_ptOffset.x + 1, m_ptOffset.y + 1, m_ptOffset.x + m_nWidth + 1, m_ptOffset.y + m_nHeight + 1);
    m_image.draw(dc, dest, CPoint(0, 0), true, 3, false, nullptr);
}

namespace {

// Draws the closed outline through points (the last one a copy of the first), inverting.
void invertPolyline(CDC* dc, const POINT* points, int count) {
    if (!dc || !points || count < 2) return;
    CGdiObject* oldPen = dc->SelectStockObject(BLACK_PEN);
    // R2_NOT ignores the pen's colour, so the black stock pen only supplies a solid thin line, and
    // the outline shows on light and dark parts of the picture alike.
    int oldRop = dc->SetROP2(R2_NOT);
    dc->Polyline(points, count);
    dc->SetROP2(oldRop);
    if (oldPen) dc->SelectObject(oldPen);
}

}  // namespace

void CZynImgMapWnd::DrawShapes(CDC* dc) {
    if (!dc || !m_pStore) return;
    dc->SetBkColor(m_crTextBack);
    const bool selecting = m_nTool == IMGMAP_TOOL_SELECT;
    // Pairs a kind with the store's count and text getters, so that one loop can draw both
    // rectangles and circles.
    struct Kind {
        int kind;
        UINT style;
        int (CZynImgMapList::*count)() const;
        int (CZynImgMapList::*text)(int, CString&) const;
    };
    const Kind boxes[2] = {
        {IMGMAP_KIND_RECT, CMapTracker::mtSolidLine | CMapTracker::mtRectArea, &CZynImgMapList::GetRectCount,
         &CZynImgMapList::GetRectText},
        {IMGMAP_KIND_CIRCLE, CMapTracker::mtSolidLine | CMapTracker::mtCircleArea, &CZynImgMapList::GetCircleCount,
         &CZynImgMapList::GetCircleText},
    };
    CString text;
    for (const Kind& k : boxes) {
        const int n = (m_pStore->*k.count)();
        for (int i = 0; i < n; ++i) {
            (m_pStore->*k.text)(i, text);
            CRect box = StringToRect(text);
            CMapTracker tracker;
            tracker.m_rect = ImgMapCanvas::toWindow(box, m_ptOffset);
            tracker.m_nStyle = k.style;
            // The selection is matched by its box, so two equal areas of the same kind both show
            // handles.
            if (selecting && m_nSelKind == k.kind && box == m_rcSel) {
                tracker.m_nStyle |= CMapTracker::mtResizeInside;
                tracker.m_nHandleSize = 9;
            }
            tracker.Draw(dc);
        }
    }
    const int polys = m_pStore->GetPolyCount();
    for (int i = 0; i < polys; ++i) {
        m_pStore->GetPolyText(i, text);
        int n = 0;
        POINT* points = StringToPoints(text, &n);
        if (!points) continue;
        // n leaves out the closing copy of the first vertex that follows the n points; n + 1 moves
        // it along, so the outline still closes.
        OffsetPoints(&points, n + 1, m_ptOffset.x, m_ptOffset.y);
        // The squares are painted before the outline, so the outline inverts across them and stays
        // visible.
        if (selecting && text == m_strSelPoly)
            for (int v = 0; v < n; ++v) dc->FillSolidRect(points[v].x - 5, points[v].y - 5, 10, 10, m_crMarker);
        invertPolyline(dc, points, n + 1);
        // The array from StringToPoints belongs to this loop and is freed on each turn.
        std::free(points);
    }
    if (m_nTool == IMGMAP_TOOL_POLY && m_pDrawPoints && m_nDrawPoints > 0) {
        // Works on a copy, because m_pDrawPoints has to stay in picture coordinates for the store.
        std::vector<POINT> window(m_pDrawPoints, m_pDrawPoints + m_nDrawPoints);
        POINT* data = window.data();
        OffsetPoints(&data, m_nDrawPoints, m_ptOffset.x, m_ptOffset.y);
        for (const POINT& p : window) dc->FillSolidRect(p.x - 5, p.y - 5, 10, 10, m_crMarker);
        // No closing copy is added, so an unfinished polygon shows as an open line; a single point
        // shows only its square.
        invertPolyline(dc, data, m_nDrawPoints);
    }
}

// ---- Scrolling.

void CZynImgMapWnd::OnHScroll(UINT code, UINT pos, CScrollBar*) { scroll(SB_HORZ, code, pos); }

void CZynImgMapWnd::OnVScroll(UINT code, UINT pos, CScrollBar*) { scroll(SB_VERT, code, pos); }

// A positive distance moves the picture right or down and lowers the scroll position: offset -30
// with distance 10 becomes -20, position 20. The window contents, the offset, the bar and the last
// position change together, because a later thumb drag measures its distance from the last
// position.
void CZynImgMapWnd::scrollBy(int bar, int distance) {
    LONG& offset = bar == SB_HORZ ? m_ptOffset.x : m_ptOffset.y;
    if (bar == SB_HORZ) ScrollWindow(distance, 0);
    else ScrollWindow(0, distance);
    offset += distance;
    SetScrollPos(bar, -offset);
    (bar == SB_HORZ ? m_nLastHScroll : m_nLastVScroll) = -offset;
}

void CZynImgMapWnd::scroll(int bar, UINT code, UINT pos) {
    const bool horizontal = bar == SB_HORZ;
    CRect client;
    GetClientRect(&client);
    CRect window;
    GetWindowRect(&window);
    const int windowSize = horizontal ? window.Width() : window.Height();
    const int clientSize = horizontal ? client.Width() : client.Height();
    const int step = windowSize / 6;
    // The same maximum that UpdateScrollBars uses as the range, so that scrolling and the bar
    // agree on where the end is.
    const int total = std::max<int>(horizontal ? m_nWidth : m_nHeight, windowSize);
    const int scrolled = -(horizontal ? m_ptOffset.x : m_ptOffset.y);
    switch (code) {
    case SB_LINELEFT:  // and SB_LINEUP
        if (scrolled > 0) scrollBy(bar, 1);
        break;
    case SB_LINERIGHT:  // and SB_LINEDOWN
        // Equality still allows one more pixel, up to total - clientSize + 1, which is also the
        // last position the bar allows for this range and page.
        if (clientSize + scrolled <= total) scrollBy(bar, -1);
        break;
    case SB_PAGELEFT:
        // A page is a sixth of the window but never passes the start: 20 pixels scrolled with a
        // step of 60 moves by 20 and ends at offset 0.
        if (scrolled > 0) scrollBy(bar, std::min(scrolled, step));
        break;
    case SB_PAGERIGHT:
        if (clientSize + scrolled <= total) scrollBy(bar, -std::min(total - (clientSize + scrolled), step));
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: {
        const int p = static_cast<int>(pos);
        // A position outside the range is ignored rather than clamped.
        if (p < 0 || p > total) break;
        int& last = horizontal ? m_nLastHScroll : m_nLastVScroll;
        LONG& offset = horizontal ? m_ptOffset.x : m_ptOffset.y;
        // Moves the contents by the difference from the last position: from 40 to 100 shifts them
        // by -60.
        if (horizontal) ScrollWindow(last - p, 0);
        else ScrollWindow(0, last - p);
        offset = -p;
        SetScrollPos(bar, p);
        last = p;
        break;
    }
    default:
        break;
    }
    Invalidate(TRUE);
}

// ---- Hit testing.

void CZynImgMapWnd::HitTestShapes(CPoint point) {
    if (m_pStore) {
        struct Kind {
            int kind;
            int (CZynImgMapList::*count)() const;
            int (CZynImgMapList::*text)(int, CString&) const;
        };
        const Kind boxes[2] = {
            {IMGMAP_KIND_RECT, &CZynImgMapList::GetRectCount, &CZynImgMapList::GetRectText},
            {IMGMAP_KIND_CIRCLE, &CZynImgMapList::GetCircleCount, &CZynImgMapList::GetCircleText},
        };
        CString text;
        // The first hit wins, so where areas overlap a rectangle comes before a circle and both
        // before a polygon. A circle is hit anywhere in its box.
        for (const Kind& k : boxes) {
            const int n = (m_pStore->*k.count)();
            for (int i = 0; i < n; ++i) {
                (m_pStore->*k.text)(i, text);
                CRect box = StringToRect(text);
                if (!ImgMapCanvas::toWindow(box, m_ptOffset).PtInRect(point)) continue;
                m_nSelKind = k.kind;
                m_rcSel = box;
                return;
            }
        }
        if (HitTestPolygons(point)) return;
    }
    m_nSelKind = IMGMAP_KIND_NONE;
    m_strSelPoly.Empty();
    // A top of -1 is what OnSetCursor reads as no box.
    m_rcSel.SetRect(-1, -1, -1, -1);
}

bool CZynImgMapWnd::HitTestPolygons(CPoint point) {
    if (!m_pStore) return false;
    CString text;
    const int polys = m_pStore->GetPolyCount();
    for (int i = 0; i < polys; ++i) {
        m_pStore->GetPolyText(i, text);
        ImgMapCanvas::Vertices vertices(text);
        // A text that yields no vertices cannot be hit.
        if (vertices.count() == 0) continue;
        vertices.offset(m_ptOffset);
        // Outside the outline's box widened by a vertex square nothing can hit.
        CRect reach = vertices.bounds();
        reach.InflateRect(6, 6);
        if (!reach.PtInRect(point)) continue;
        bool hit = false;
        if (vertices.count() >= 2) {
            CRgn region;
            // ALTERNATE fills by the even-odd rule, so where an outline crosses itself an inner
            // part may count as outside.
            if (region.CreatePolygonRgn(vertices.data(), vertices.count(), ALTERNATE)) hit = region.PtInRegion(point) != FALSE;
        }
        // The vertex squares reach beyond the outline. Testing them as well lets a vertex be
        // grabbed from outside the area, and lets a polygon too short for a region be hit at all.
        if (!hit) hit = ImgMapCanvas::vertexAt(text, m_ptOffset, point) >= 0;
        if (!hit) continue;
        m_nSelKind = IMGMAP_KIND_POLY;
        m_strSelPoly = text;
        return true;
    }
    return false;
}

bool CZynImgMapWnd::HitTestVertex(CPoint point, POINT* vertex, int* index, POINT* prev, POINT* next) const {
    if (m_strSelPoly.IsEmpty()) return false;
    ImgMapCanvas::Vertices vertices(m_strSelPoly);
    const int i = ImgMapCanvas::vertexAt(vertices, m_ptOffset, point);
    // On a miss the output arguments are left untouched.
    if (i < 0) return false;
    const int n = vertices.count();
    if (vertex) *vertex = vertices.data()[i];
    if (index) *index = i;
    // Neighbours wrap round the ends: with 4 vertices, index 0 has previous 3 and next 1, and
    // index 3 has next 0.
    if (prev) *prev = vertices.data()[i == 0 ? n - 1 : i - 1];
    if (next) *next = vertices.data()[i == n - 1 ? 0 : i + 1];
    return true;
}

bool CZynImgMapWnd::HitTestEdge(CPoint point, int* index, POINT* from, POINT* to) const {
    if (m_strSelPoly.IsEmpty()) return false;
    ImgMapCanvas::Vertices vertices(m_strSelPoly);
    const int n = vertices.count();
    const CPoint picture = ImgMapCanvas::toPicture(point, m_ptOffset);
    bool found = false;
    for (int i = 0; i < n; ++i) {
        const POINT p = vertices.data()[i];
        const POINT q = vertices.data()[i + 1];  // the closing copy ends the last edge
        POINT quad[4];
        // A steep edge is widened sideways and any other edge up and down, so the strip does not
        // collapse onto the line. In the second case an edge from (10,10) to (50,20) gives the
        // corners (10,6), (50,16), (50,24) and (10,14).
        if (ImgMapCanvas::isSteep(p, q)) {
            quad[0] = CPoint(p.x - 4, p.y);
            quad[1] = CPoint(p.x + 4, p.y);
            quad[2] = CPoint(q.x + 4, q.y);
            quad[3] = CPoint(q.x - 4, q.y);
        } else {
            quad[0] = CPoint(p.x, p.y - 4);
            quad[1] = CPoint(q.x, q.y - 4);
            quad[2] = CPoint(q.x, q.y + 4);
            quad[3] = CPoint(p.x, p.y + 4);
        }
        // A cheap test before a region is created. The far sides take 5 rather than 4 because
        // PtInRect leaves out the right and bottom edges.
        CRect reach(std::min(p.x, q.x) - 4, std::min(p.y, q.y) - 4, std::max(p.x, q.x) + 5, std::max(p.y, q.y) + 5);
        if (!reach.PtInRect(picture)) continue;
        CRgn region;
        if (!region.CreatePolygonRgn(quad, 4, ALTERNATE) || !region.PtInRegion(picture)) continue;
        found = true;
        // A new vertex goes in after the edge's start. On the closing edge of a 4-vertex polygon i
        // is 3 and the index 4, which InsertVertex accepts as an append.
        if (index) *index = i + 1;
        if (from) *from = p;
        if (to) *to = q;
    }
    return found;
}

// ---- The cursor.

BOOL CZynImgMapWnd::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
    if (m_nTool == IMGMAP_TOOL_SELECT && m_rcSel.top != -1 &&
        (m_nSelKind == IMGMAP_KIND_RECT || m_nSelKind == IMGMAP_KIND_CIRCLE)) {
        // m_tracker also serves the rubber band that draws new areas, so its rectangle and style
        // are set anew each time.
        m_tracker.m_rect = ImgMapCanvas::toWindow(m_rcSel, m_ptOffset);
        m_tracker.m_nStyle = CMapTracker::mtSolidLine | CMapTracker::mtResizeInside |
                             (m_nSelKind == IMGMAP_KIND_RECT ? CMapTracker::mtRectArea : CMapTracker::mtCircleArea);
        if (m_tracker.SetCursor(this, hitTest)) return TRUE;
    }
    return CWnd::OnSetCursor(wnd, hitTest, message);
}
