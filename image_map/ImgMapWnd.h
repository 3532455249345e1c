// CZynImgMapWnd: the image-map dialog's canvas. It shows the picture at its display size
// with every area of the shape store over it, marks the selection, scrolls a picture larger
// than the window and finds the area under a point (ImgMapWnd.cpp); the mouse and keys
// draw, move, resize and vertex-edit areas, each change going through the store first and
// then reported to the owner with the editor's registered messages (ImgMapWndEdit.cpp).
// Areas are kept in picture coordinates; window point = picture point + m_ptOffset.
#pragma once

#include "image_map/ImgMapList.h"
#include "image_map/ImgMapMessages.h"
#include "image_map/ImgMapTypes.h"
#include "image_map/MapTracker.h"
#include "platform/image/picoImage.h"
#include "platform/windows/CString.h"
#include "platform/windows/Geometry.h"
#include "platform/windows/PaintDC.h"
#include "platform/windows/Wnd.h"

class CDC;
class CPalette;

class CZynImgMapWnd : public CWnd {
    DECLARE_MESSAGE_MAP()
public:
    // The canvas's drawing context outside painting: the window's own, with the
    // application's palette selected in the foreground while there is one, and the palette
    // found there put back (in the background) when the scope ends.
    class DrawingContext {
    public:
        explicit DrawingContext(CWnd* wnd);
        ~DrawingContext();
        DrawingContext(const DrawingContext&) = delete;
        DrawingContext& operator=(const DrawingContext&) = delete;
        CDC* get() { return &dc_; }

    private:
        CClientDC dc_;
        CPalette* oldPalette_ = nullptr;
        bool selected_ = false;
    };

    // The canvas's control id in the dialog.
    static constexpr UINT kControlId = 7;
    // The largest canvas the dialog makes; a picture within it needs no scroll bars.
    static constexpr int kMaxCanvasWidth = 350;
    static constexpr int kMaxCanvasHeight = 200;

    // The picture comes from the bytes when there are any, else from the file. The canvas
    // does not check that it loaded (the owner does); an unread picture shows the grey
    // background with the areas over it.
    CZynImgMapWnd(const CString& picturePath, const BYTE* pictureData, int pictureSize, CZynImgMapList* store,
                  int width, int height);
    ~CZynImgMapWnd() override;

    // Creates the window as the owner wants it: a visible bordered child with both scroll
    // bars and a tab stop, id 7, in a class that delivers double-clicks.
    BOOL CreateCanvas(CWnd* parent, const RECT& rect);

    // Operations of the owner.
    void SetTool(int tool);
    void SelectShape(int kind, const CString& coords);
    void ClearDrawingPolygon();
    // Commits a polygon drag whose button was released outside the canvas; true when one
    // was pending.
    bool FinishPolygonDrag();

    BOOL PreTranslateMessage(MSG* pMsg) override;

    // Painting.
    void UpdateScrollBars();
    void DrawPicture(CDC* dc);
    void DrawShapes(CDC* dc);

    // Hit testing at a window point. HitTestShapes makes the first area found (rectangles,
    // circles, then polygons, each in store order) the selection, or clears it.
    void HitTestShapes(CPoint point);
    bool HitTestPolygons(CPoint point);
    // The vertex of the selected polygon whose 12-pixel square holds point: the vertex and
    // its neighbours in picture coordinates, and its index.
    bool HitTestVertex(CPoint point, POINT* vertex = nullptr, int* index = nullptr, POINT* prev = nullptr,
                       POINT* next = nullptr) const;
    // The edge of the selected polygon within 4 pixels of point (the last one when several
    // are): the index a vertex put on it takes, and the edge's ends (picture coordinates).
    bool HitTestEdge(CPoint point, int* index, POINT* from, POINT* to) const;

    // Editing steps.
    void AddPolygonPoint(CDC* dc, CPoint point);
    void DrawMovingPolygon(CDC* dc);
    void DrawVertexRubber(CDC* dc, POINT prev, CPoint point, POINT next);
    void MoveSelectedByKeys(int dx, int dy, int dw, int dh);

    // Vertex strings (picture coordinates; window points lose m_ptOffset).
    static int CountPoints(const CString& coords);
    CString InsertVertex(const CString& coords, CPoint point, int index) const;
    static CString DeleteVertex(const CString& coords, int index);
    void MoveVertex(int index, CPoint point);

    // Read-back of the state (the owner and tests).
    int GetTool() const { return m_nTool; }
    int GetSelKind() const { return m_nSelKind; }
    const CRect& GetSelRect() const { return m_rcSel; }
    const CString& GetSelPoly() const { return m_strSelPoly; }
    int GetDrawPointCount() const { return m_nDrawPoints; }
    const POINT* GetDrawPoints() const { return m_pDrawPoints; }
    CPoint GetOffset() const { return m_ptOffset; }
    const picoImage& GetImage() const { return m_image; }
    const CZynImgMapMessages& GetMessageIds() const { return m_msgs; }

    // The fields, in the order the canvas keeps them.
    CMapTracker m_tracker;
    picoImage m_image;
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nTool = 0;
    CRect m_rcSel{-1, -1, -1, -1};
    int m_nSelKind = IMGMAP_KIND_NONE;
    CZynImgMapList* m_pStore = nullptr;
    CWnd* m_pOwner = nullptr;
    bool m_bOwnerFound = false;
    POINT* m_pDrawPoints = nullptr;
    int m_nDrawPoints = 0;
    CString m_strSelPoly;
    CString m_strEditedPoly;
    CPoint m_ptDown{0, 0};
    POINT* m_pMovePoints = nullptr;
    int m_nMovePoints = 0;
    bool m_bVertexDrag = false;
    CZynImgMapMessages m_msgs;
    COLORREF m_crBackground;
    COLORREF m_crTextBack;
    COLORREF m_crMarker;
    CPoint m_ptOffset;
    int m_nLastVScroll = 0;
    int m_nLastHScroll = 0;
    SCROLLINFO m_scrollInfo;

    // The drag state of vertex and polygon drags. It lives in the canvas rather than in
    // the library, so that two canvases can never share a drag.
    int s_nEditVertex = 0;
    POINT s_ptPrevVertex{0, 0};
    POINT s_ptNextVertex{0, 0};
    CPoint s_ptLastMouse{-1, -1};

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnPaint();
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);

private:
    // One scroll request on one bar (SB_HORZ or SB_VERT).
    void scroll(int bar, UINT code, UINT pos);
    void scrollBy(int bar, int distance);
    void setScrollBar(int bar, int range, int page);
    // Sends a registered message to the owner, if there is one.
    void notify(UINT id, WPARAM wParam, LPARAM lParam);
    // The polygon's text moved by delta, every vertex clamped.
    static CString movedPolygon(const CString& coords, CPoint delta);
    // Stores the selected polygon moved by delta at row and reports it.
    void commitPolygonMove(int row, CPoint delta);
    // Stores the selected polygon (already edited in m_strSelPoly) at row and reports it.
    void commitPolygonEdit(int row);
    // Takes away a whole-polygon preview still on the window and drops its points.
    void endMovePreview();
    // Takes away a vertex rubber line still on the window.
    void eraseVertexRubber();
    // Circle boxes are squares: a corner drag may leave the box longer on one side, which
    // is cut to the shorter one with the corner opposite the dragged one kept.
    static void squareCircleBox(CRect& box, int handle);
    void freeDrawPoints();
};
