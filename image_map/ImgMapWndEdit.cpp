// The image-map canvas's editing: what a press, mouse move, release, double-click or key
// does with each tool. Every change goes through the store first and is then reported to
// the owner, whose answer to the selection report hands the selection back. Previews of
// polygon drags are drawn by inverting pixels and taken away by drawing them again.
#include "image_map/ImgMapWnd.h"

#include "image_map/CoordStrings.h"
#include "image_map/ImgMapCanvasGeometry.h"
#include "image_map/ImgMapTracker.h"
#include "platform/windows/CDC.h"
#include "platform/windows/Services.h"

#include <cstdlib>
#include <vector>

namespace {

// Turns presses, moves and keys into edits of the stored areas. A press on a rectangle or circle
// runs its whole drag inside the tracker call, while a press on a polygon only starts a drag that
// OnMouseMove previews and OnLButtonUp or FinishPolygonDrag commits. Those steps share m_ptDown,
// m_pMovePoints, m_bVertexDrag and s_ptLastMouse, where (-1, -1) means that no rubber line is on
// the window. A commit finds its row by the area's old text, so the lookup has to come before the
// selection is changed.
bool controlHeld(UINT flags) { return (flags & MK_CONTROL) != 0; }

// The vertex list of a polygon text, without the closing copy.
std::vector<POINT> verticesOf(const CString& coords) {
    ImgMapCanvas::Vertices v(coords);
    return std::vector<POINT>(v.data(), v.data() + v.count());
}

CString textOf(const std::vector<POINT>& vertices) {
    return PointsToString(vertices.data(), static_cast<int>(vertices.size()));
}

void invertLines(CDC* dc, const POINT* points, int count) {
    if (!dc || !points || count < 2) return;
    CGdiObject* oldPen = dc->SelectStockObject(BLACK_PEN);
    int oldRop = dc->SetROP2(R2_NOT);
    dc->Polyline(points, count);
    dc->SetROP2(oldRop);
    if (oldPen) dc->SelectObject(oldPen);
}

const CPoint kNoPoint(-1, -1);

}  // namespace

// ---- Vertex strings.

int CZynImgMapWnd::CountPoints(const CString& coords) {
    int commas = 0;
    for (int i = 0; i < coords.GetLength(); ++i)
        if (coords[i] == u',') ++commas;
    // Each point holds one comma and another separates it from the next: "10,10,50,10,50,40" has 5
    // commas and gives 3. A text without commas gives 0.
    return commas > 0 ? (commas + 1) / 2 : 0;
}

CString CZynImgMapWnd::InsertVertex(const CString& coords, CPoint point, int index) const {
    std::vector<POINT> vertices = verticesOf(coords);
    // An index equal to the vertex count is valid and appends, which is how a vertex lands on the
    // closing edge. Any other index out of range gives the text back unchanged.
    if (index < 0 || static_cast<int>(vertices.size()) < index) return coords;
    POINT added = ImgMapCanvas::toPicture(point, m_ptOffset);
    ClampPoint(&added);
    vertices.insert(vertices.begin() + index, added);
    return textOf(vertices);
}

CString CZynImgMapWnd::DeleteVertex(const CString& coords, int index) {
    std::vector<POINT> vertices = verticesOf(coords);
    // A triangle is left as it is, since an area needs at least three vertices.
    if (vertices.size() <= 3 || index < 0 || index >= static_cast<int>(vertices.size())) return coords;
    vertices.erase(vertices.begin() + index);
    return textOf(vertices);
}

// Changes only m_strSelPoly. The caller finds and deletes the stored row first, while the old text
// still matches it.
void CZynImgMapWnd::MoveVertex(int index, CPoint point) {
    std::vector<POINT> vertices = verticesOf(m_strSelPoly);
    if (index < 0 || index >= static_cast<int>(vertices.size())) return;
    POINT moved = ImgMapCanvas::toPicture(point, m_ptOffset);
    ClampPoint(&moved);
    vertices[index] = moved;
    m_strSelPoly = textOf(vertices);
}

CString CZynImgMapWnd::movedPolygon(const CString& coords, CPoint delta) {
    std::vector<POINT> vertices = verticesOf(coords);
    for (POINT& p : vertices) {
        // toWindow serves here as a plain addition: (20,30) moved by (-5,10) becomes (15,40).
        p = ImgMapCanvas::toWindow(p, delta);
        ClampPoint(&p);
    }
    return textOf(vertices);
}

// ---- Previews.

void CZynImgMapWnd::AddPolygonPoint(CDC* dc, CPoint point) {
    // The result goes into a separate pointer, so the points gathered so far survive a failed
    // allocation. For the first point the old pointer is null and realloc acts as malloc.
    auto* grown = static_cast<POINT*>(std::realloc(m_pDrawPoints, sizeof(POINT) * (static_cast<size_t>(m_nDrawPoints) + 1)));
    if (!grown) return;
    m_pDrawPoints = grown;
    POINT added = ImgMapCanvas::toPicture(point, m_ptOffset);
    ClampPoint(&added);
    m_pDrawPoints[m_nDrawPoints++] = added;
    // Without a DC the point is still recorded, only not drawn.
    if (!dc) return;
    dc->FillSolidRect(point.x - 5, point.y - 5, 10, 10, m_crMarker);
    if (m_nDrawPoints > 1) {
        // Only the newest segment is drawn. Inverting the earlier ones again would make them
        // vanish.
        const POINT segment[2] = {ImgMapCanvas::toWindow(m_pDrawPoints[m_nDrawPoints - 2], m_ptOffset), point};
        invertLines(dc, segment, 2);
    }
}

void CZynImgMapWnd::DrawMovingPolygon(CDC* dc) {
    // m_nMovePoints leaves out the closing copy, hence the + 1.
    if (m_pMovePoints) invertLines(dc, m_pMovePoints, m_nMovePoints + 1);
}

void CZynImgMapWnd::DrawVertexRubber(CDC* dc, POINT prev, CPoint point, POINT next) {
    // The neighbours arrive in picture coordinates and need the offset; point is already a window
    // point.
    const POINT lines[3] = {ImgMapCanvas::toWindow(prev, m_ptOffset), point, ImgMapCanvas::toWindow(next, m_ptOffset)};
    invertLines(dc, lines, 3);
}

void CZynImgMapWnd::endMovePreview() {
    // The outline is on the window only if the mouse has moved since the press. Without this test
    // the erasing pass would draw an outline instead of removing one.
    if (m_pMovePoints && s_ptLastMouse != m_ptDown && s_ptLastMouse != kNoPoint) {
        DrawingContext dc(this);
        DrawMovingPolygon(dc.get());
    }
    std::free(m_pMovePoints);
    m_pMovePoints = nullptr;
    m_nMovePoints = 0;
}

void CZynImgMapWnd::eraseVertexRubber() {
    if (s_ptLastMouse == kNoPoint) return;
    DrawingContext dc(this);
    DrawVertexRubber(dc.get(), s_ptPrevVertex, s_ptLastMouse, s_ptNextVertex);
    // Marks the line as gone, so that a second call does not draw it again.
    s_ptLastMouse = kNoPoint;
}

// ---- Commits.

void CZynImgMapWnd::commitPolygonMove(int row, CPoint delta) {
    // Both opening reports go out while the store still holds the old text at row. The closing two
    // follow the insert, when row names a polygon again. Deleting and inserting at the same row
    // keeps the store's order.
    notify(m_msgs.list, IMGMAP_EVENT_POLY_MOVE, IMGMAP_KIND_POLY);
    notify(m_msgs.listPosChange, IMGMAP_KIND_POLY, row);
    m_pStore->DeletePoly(row);
    m_strSelPoly = movedPolygon(m_strSelPoly, delta);
    m_pStore->InsertPoly(row, m_strSelPoly);
    notify(m_msgs.listSel, IMGMAP_KIND_POLY, row);
    notify(m_msgs.listPosChange, IMGMAP_EVENT_CHANGE_END, row);
}

// The second half of a vertex edit: the caller has already sent the opening listPosChange and
// deleted the row.
void CZynImgMapWnd::commitPolygonEdit(int row) {
    m_pStore->InsertPoly(row, m_strSelPoly);
    notify(m_msgs.listSel, IMGMAP_KIND_POLY, row);
    notify(m_msgs.listPosChange, IMGMAP_EVENT_CHANGE_END, row);
}

void CZynImgMapWnd::squareCircleBox(CRect& box, int handle) {
    const int side = std::min(box.Width(), box.Height());
    if (box.Width() == box.Height()) return;
    switch (handle) {
    // With the top-left corner dragged, the box (10,10,50,40) is 40 by 30, so the side is 30 and
    // the box becomes (20,10,50,40); its bottom-right corner stays put.
    case CMapTracker::hitTopLeft:
        box.left = box.right - side;
        box.top = box.bottom - side;
        break;
    case CMapTracker::hitTopRight:
        box.right = box.left + side;
        box.top = box.bottom - side;
        break;
    case CMapTracker::hitBottomRight:
        box.right = box.left + side;
        box.bottom = box.top + side;
        break;
    case CMapTracker::hitBottomLeft:
        box.left = box.right - side;
        box.bottom = box.top + side;
        break;
    default:
        break;
    }
}

// ---- The mouse.

void CZynImgMapWnd::OnLButtonDown(UINT flags, CPoint point) {
    SetFocus();
    // The range test relies on the polygon tool having the lowest number and the select tool the
    // highest.
    if (m_nTool < IMGMAP_TOOL_POLY || m_nTool > IMGMAP_TOOL_SELECT || !m_pStore) return;
    DrawingContext dc(this);

    // Cleared before the hit test because a hit on a rectangle or circle does not empty
    // m_strSelPoly.
    m_nSelKind = IMGMAP_KIND_NONE;
    m_rcSel.SetRect(-1, -1, -1, -1);
    m_strSelPoly.Empty();
    m_strEditedPoly.Empty();
    HitTestShapes(point);
    const CRect oldBox = m_rcSel;
    // Taken before any drag, because the stored row is looked up by this text after the box has
    // changed.
    const CString oldText = RectToString(oldBox.left, oldBox.top, oldBox.right, oldBox.bottom);

    if (m_nTool == IMGMAP_TOOL_SELECT && m_nSelKind == IMGMAP_KIND_POLY) {
        // The fixed point of a polygon drag: the final move is measured from it, and a mouse still
        // on it counts as not moved.
        m_ptDown = point;
        notify(m_msgs.listSel, IMGMAP_KIND_POLY, m_pStore->FindPoly(-1, m_strSelPoly));
        int index = 0;
        // The vertex test comes before the edge test, because near a corner both can match and
        // Ctrl then has to mean removal, not insertion.
        if (HitTestVertex(point, nullptr, &index, &s_ptPrevVertex, &s_ptNextVertex)) {
            s_nEditVertex = index;
            if (controlHeld(flags)) {
                // The shortened text is only prepared here. It reaches the store on release if
                // Ctrl is still held; otherwise the release moves the vertex.
                m_strEditedPoly = m_strSelPoly;
                if (CountPoints(m_strSelPoly) > 3) m_strEditedPoly = DeleteVertex(m_strSelPoly, index);
            }
            m_bVertexDrag = true;
            s_ptLastMouse = kNoPoint;
        } else if (controlHeld(flags) && HitTestEdge(point, &index, &s_ptPrevVertex, &s_ptNextVertex)) {
            s_nEditVertex = index;
            // The new vertex takes the place of the press, not of the release. The edge's two ends
            // serve as the neighbours for the rubber line.
            m_strEditedPoly = InsertVertex(m_strSelPoly, point, index);
            m_bVertexDrag = true;
            s_ptLastMouse = kNoPoint;
        } else {
            // Drops what an earlier drag left behind; overwriting the pointer would leak its
            // points.
            endMovePreview();
            int n = 0;
            m_pMovePoints = StringToPoints(m_strSelPoly, &n);
            m_nMovePoints = m_pMovePoints ? n : 0;
            // The preview points are kept in window coordinates, closing copy included, so mouse
            // distances can be added to them directly.
            OffsetPoints(&m_pMovePoints, m_nMovePoints + 1, m_ptOffset.x, m_ptOffset.y);
            s_ptLastMouse = point;
        }
    } else if (m_nTool == IMGMAP_TOOL_SELECT && (m_nSelKind == IMGMAP_KIND_RECT || m_nSelKind == IMGMAP_KIND_CIRCLE)) {
        // Kept in a local because the owner may change the selection while it answers a report.
        const int kind = m_nSelKind;
        const bool circle = kind == IMGMAP_KIND_CIRCLE;
        auto find = [&](const CString& text) { return circle ? m_pStore->FindCircle(-1, text) : m_pStore->FindRect(-1, text); };
        CRect client;
        GetClientRect(&client);
        CZynImgMapTracker tracker;
        tracker.m_rect = oldBox;
        tracker.OffsetOrigin(client.TopLeft());
        tracker.OffsetOrigin(m_ptOffset);
        tracker.m_nStyle = CMapTracker::mtSolidLine | (circle ? CMapTracker::mtCircleArea : CMapTracker::mtRectArea);
        tracker.m_bCircle = circle;
        // Asked before Track changes the rectangle; squareCircleBox needs to know which corner was
        // dragged.
        const int handle = tracker.HitTestHandles(point);
        if (tracker.Track(this, point, FALSE, nullptr)) {
            // A handle dragged past the opposite side leaves the rectangle inverted.
            tracker.m_rect.NormalizeRect();
            tracker.OffsetOrigin(CPoint(-m_ptOffset.x, -m_ptOffset.y));
            // The row is found by the old text, then deleted and filled again at the same number,
            // so the other areas keep their rows.
            const int row = find(oldText);
            if (row != -1) {
                notify(m_msgs.listPosChange, kind, row);
                if (circle) m_pStore->DeleteCircle(row);
                else m_pStore->DeleteRect(row);
            }
            tracker.OffsetOrigin(CPoint(-client.left, -client.top));
            m_rcSel = tracker.m_rect;
            if (circle) squareCircleBox(m_rcSel, handle);
            if (row != -1) {
                const CString text = RectToString(m_rcSel.left, m_rcSel.top, m_rcSel.right, m_rcSel.bottom);
                if (circle) m_pStore->InsertCircle(row, text);
                else m_pStore->InsertRect(row, text);
                notify(m_msgs.listSel, kind, row);
                notify(m_msgs.listPosChange, IMGMAP_EVENT_CHANGE_END, row);
            }
            Invalidate();
        } else if (tracker.HitTest(point) == CMapTracker::hitMiddle) {
            // A press inside that changes nothing only selects: the store is left alone and the
            // owner gets the selection report.
            const int row = find(oldText);
            m_strSelPoly.Empty();
            notify(m_msgs.listSel, kind, row);
            Invalidate();
        }
    } else if (m_nTool == IMGMAP_TOOL_SELECT) {
        m_rcSel.SetRect(-1, -1, -1, -1);
        m_strSelPoly.Empty();
        m_nSelKind = IMGMAP_KIND_NONE;
        // A press on empty ground reports zeros for kind and row, so the owner can drop its own
        // selection.
        notify(m_msgs.listSel, 0, 0);
    } else if (m_nTool == IMGMAP_TOOL_RECT || m_nTool == IMGMAP_TOOL_CIRCLE) {
        const bool circle = m_nTool == IMGMAP_TOOL_CIRCLE;
        m_tracker.m_nStyle = CMapTracker::mtSolidLine | (circle ? CMapTracker::mtCircleArea : CMapTracker::mtRectArea);
        if (m_tracker.TrackRubberBand(this, point, TRUE)) {
            CRect r = m_tracker.m_rect;
            // The band may be drawn up or to the left, which gives an inverted rectangle.
            r.NormalizeRect();
            // Adding the negated offset turns window into picture coordinates: at offset (0, -40)
            // a window top of 10 becomes 50.
            CRect picture = ImgMapCanvas::toWindow(r, CPoint(-m_ptOffset.x, -m_ptOffset.y));
            NormalizeClampRect(&picture);
            CRect overlap;
            // The overlap only decides whether the area is stored. A band partly on the picture is
            // stored whole after clamping, not cut to the picture.
            if (overlap.IntersectRect(picture, CRect(0, 0, m_nWidth, m_nHeight))) {
                const CString text = RectToString(picture.left, picture.top, picture.right, picture.bottom);
                if (circle) m_pStore->AddCircle(text);
                else m_pStore->AddRect(text);
                notify(m_msgs.list, 0, circle ? IMGMAP_KIND_CIRCLE : IMGMAP_KIND_RECT);
            }
        }
        Invalidate();
    } else if (m_nTool == IMGMAP_TOOL_POLY) {
        AddPolygonPoint(dc.get(), point);
    }
}

void CZynImgMapWnd::OnMouseMove(UINT flags, CPoint point) {
    const bool polygonSelected = m_nTool == IMGMAP_TOOL_SELECT && m_nSelKind == IMGMAP_KIND_POLY;
    if (polygonSelected && point != m_ptDown && !m_bVertexDrag && (flags & MK_LBUTTON) && !controlHeld(flags)) {
        if (!m_pMovePoints) return;
        DrawingContext dc(this);
        // Inverts the previous outline away; before the first move there is none on the window.
        if (s_ptLastMouse != m_ptDown) DrawMovingPolygon(dc.get());
        // Shifts by the step since the last mouse position: from (100,80) to (103,78) the points
        // move by (3,-2) and stay where they were last drawn.
        OffsetPoints(&m_pMovePoints, m_nMovePoints + 1, point.x - s_ptLastMouse.x, point.y - s_ptLastMouse.y);
        DrawMovingPolygon(dc.get());
        s_ptLastMouse = point;
    } else if (polygonSelected && point != m_ptDown && m_bVertexDrag) {
        if (!(flags & MK_LBUTTON)) {
            // The button came up outside the canvas: the edit is dropped.
            eraseVertexRubber();
            m_bVertexDrag = false;
            return;
        }
        DrawingContext dc(this);
        if (s_ptLastMouse != kNoPoint) DrawVertexRubber(dc.get(), s_ptPrevVertex, s_ptLastMouse, s_ptNextVertex);
        DrawVertexRubber(dc.get(), s_ptPrevVertex, point, s_ptNextVertex);
        s_ptLastMouse = point;
    } else if (m_pMovePoints) {
        // Reached when the button is no longer down, Ctrl is pressed or the mouse is back on the
        // press point: the preview goes, and a release still decides the move by itself.
        endMovePreview();
    }
    CWnd::OnMouseMove(flags, point);
}

void CZynImgMapWnd::OnLButtonUp(UINT flags, CPoint point) {
    const bool polygonSelected = m_nTool == IMGMAP_TOOL_SELECT && m_nSelKind == IMGMAP_KIND_POLY && m_pStore;
    if (polygonSelected && point != m_ptDown && !m_bVertexDrag) {
        // Measured from the press to the release, independent of how far the preview got.
        const CPoint delta = point - m_ptDown;
        endMovePreview();
        const int row = m_pStore->FindPoly(-1, m_strSelPoly);
        if (row != -1) {
            commitPolygonMove(row, delta);
            Invalidate();
        }
    }
    if (polygonSelected && m_bVertexDrag) {
        // The line is removed first, while the offset and neighbours it was drawn with still hold.
        eraseVertexRubber();
        const int row = m_pStore->FindPoly(-1, m_strSelPoly);
        if (row != -1) {
            notify(m_msgs.listPosChange, IMGMAP_KIND_POLY, row);
            m_pStore->DeletePoly(row);
            // The prepared insertion or removal counts only if Ctrl is still down at the release.
            if (controlHeld(flags) && !m_strEditedPoly.IsEmpty()) m_strSelPoly = m_strEditedPoly;
            else MoveVertex(s_nEditVertex, point);
            commitPolygonEdit(row);
        }
        m_bVertexDrag = false;
        s_nEditVertex = 0;
    }
    CWnd::OnLButtonUp(flags, point);
}

void CZynImgMapWnd::OnLButtonDblClk(UINT flags, CPoint point) {
    SetFocus();
    // Windows delivers the first press of a double-click as WM_LBUTTONDOWN, which has already
    // added its point, so none is added here.
    if (m_nTool == IMGMAP_TOOL_POLY) {
        // Fewer than three points make no area: they are dropped rather than stored.
        if (m_nDrawPoints >= 3 && m_pStore) {
            m_pStore->AddPoly(PointsToString(m_pDrawPoints, m_nDrawPoints));
            notify(m_msgs.list, 0, IMGMAP_KIND_POLY);
        } else {
            MessageBeep(0);
        }
        freeDrawPoints();
        Invalidate();
    } else if (m_nTool == IMGMAP_TOOL_SELECT) {
        // A cleared box has no width or height even after the shift, so it contains no point and
        // nothing is sent.
        if (ImgMapCanvas::toWindow(m_rcSel, m_ptOffset).PtInRect(point)) notify(m_msgs.listAttr, 0, 0);
    }
    CWnd::OnLButtonDblClk(flags, point);
}

bool CZynImgMapWnd::FinishPolygonDrag() {
    if (m_nTool != IMGMAP_TOOL_SELECT || m_nSelKind != IMGMAP_KIND_POLY || !m_pStore) return false;
    if (!m_bVertexDrag && m_pMovePoints) {
        // This canvas received no release, so the last mouse position it saw stands in for the
        // release point.
        const CPoint delta = s_ptLastMouse - m_ptDown;
        endMovePreview();
        const int row = m_pStore->FindPoly(-1, m_strSelPoly);
        if (row != -1) {
            commitPolygonMove(row, delta);
            Invalidate();
        }
        return true;
    }
    if (m_bVertexDrag) {
        // Saved first, because eraseVertexRubber resets s_ptLastMouse.
        const CPoint last = s_ptLastMouse;
        eraseVertexRubber();
        // If the mouse never moved there is no new position: nothing is stored, but the drag still
        // ends below.
        const int row = last != kNoPoint ? m_pStore->FindPoly(-1, m_strSelPoly) : -1;
        if (row != -1) {
            notify(m_msgs.listPosChange, IMGMAP_KIND_POLY, row);
            m_pStore->DeletePoly(row);
            // Ends as a plain vertex move; a text prepared with Ctrl is not used here.
            MoveVertex(s_nEditVertex, last);
            commitPolygonEdit(row);
        }
        m_bVertexDrag = false;
        s_nEditVertex = 0;
        return true;
    }
    return false;
}

// ---- Keys.

void CZynImgMapWnd::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    // Only asks the owner to delete; the store is not touched here. The range test relies on the
    // polygon kind being the lowest and the rectangle kind the highest.
    if (key == VK_DELETE && m_nTool == IMGMAP_TOOL_SELECT && m_nSelKind >= IMGMAP_KIND_POLY &&
        m_nSelKind <= IMGMAP_KIND_RECT)
        notify(m_msgs.listDel, 0, 0);
    CWnd::OnKeyDown(key, repeat, flags);
}

BOOL CZynImgMapWnd::PreTranslateMessage(MSG* msg) {
    // Arrow keys are taken here because a dialog would otherwise use them to move the focus
    // between controls. Only messages addressed to the canvas itself count.
    if (msg && msg->message == WM_KEYDOWN && msg->hwnd == m_hWnd) {
        int dx = 0;
        int dy = 0;
        switch (msg->wParam) {
        case VK_LEFT: dx = -1; break;
        case VK_UP: dy = -1; break;
        case VK_RIGHT: dx = 1; break;
        case VK_DOWN: dy = 1; break;
        default: break;
        }
        if (dx != 0 || dy != 0) {
            const int step = GetKeyState(VK_CONTROL) < 0 ? 10 : 1;
            // Shift resizes and its absence moves, by 1 pixel or by 10 with Ctrl: Ctrl+Shift+Right
            // passes dw = 10 and leaves the position alone.
            if (GetKeyState(VK_SHIFT) < 0) MoveSelectedByKeys(0, 0, dx * step, dy * step);
            else MoveSelectedByKeys(dx * step, dy * step, 0, 0);
            // The message ends here, so OnKeyDown does not see the arrow keys.
            return TRUE;
        }
    }
    return CWnd::PreTranslateMessage(msg);
}

void CZynImgMapWnd::MoveSelectedByKeys(int dx, int dy, int dw, int dh) {
    if (m_nTool != IMGMAP_TOOL_SELECT || !m_pStore) return;
    if (m_nSelKind == IMGMAP_KIND_POLY) {
        const int row = m_pStore->FindPoly(-1, m_strSelPoly);
        if (row >= 0) {
            commitPolygonMove(row, CPoint(dx, dy));
            Invalidate();
        }
        return;
    }
    if (m_nSelKind != IMGMAP_KIND_RECT && m_nSelKind != IMGMAP_KIND_CIRCLE) return;
    const bool circle = m_nSelKind == IMGMAP_KIND_CIRCLE;
    const CString old = RectToString(m_rcSel.left, m_rcSel.top, m_rcSel.right, m_rcSel.bottom);
    // Held in range first, so that the steps below cannot overflow.
    CRect box = m_rcSel;
    NormalizeClampRect(&box);
    box.OffsetRect(dx, dy);
    if (circle) {
        // Either axis changes the radius: Shift+Right on (10,10,30,30) grows every side by 1 to
        // (9,9,31,31), and the centre stays.
        const int grow = dw + dh;
        box.InflateRect(grow, grow);
        MakeCircleRect(&box);
    } else {
        box.right += dw;
        box.bottom += dh;
        // At least one pixel remains: a box from 10 to 11 narrowed by 1 has no width left, and its
        // right side goes back to 11.
        if (box.Width() <= 0) box.right = box.left + 1;
        if (box.Height() <= 0) box.bottom = box.top + 1;
    }
    // Clamped again because the move or the resize may have left the range.
    NormalizeClampRect(&box);
    m_rcSel = box;
    // The store still holds the old text, so the row is looked up by it although m_rcSel has
    // already changed.
    const int row = circle ? m_pStore->FindCircle(-1, old) : m_pStore->FindRect(-1, old);
    if (row != -1) {
        const int kind = m_nSelKind;
        notify(m_msgs.listPosChange, kind, row);
        const CString text = RectToString(box.left, box.top, box.right, box.bottom);
        if (circle) {
            m_pStore->DeleteCircle(row);
            m_pStore->InsertCircle(row, text);
        } else {
            m_pStore->DeleteRect(row);
            m_pStore->InsertRect(row, text);
        }
        notify(m_msgs.listSel, kind, row);
        notify(m_msgs.listPosChange, IMGMAP_EVENT_CHANGE_END, row);
    }
    Invalidate();
}
