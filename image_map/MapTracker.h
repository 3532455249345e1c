// CMapTracker: the rubber-band and handle tracker of the image-map editor. It holds one
// rectangle in the coordinates of the window that tracks, paints it as an outline
// (rectangle or ellipse) with up to eight square handles, tells which handle or part a
// point hits, sets the matching cursor, and runs the modal mouse loop that drags a
// handle, moves the rectangle or drags a new one out of a point. Handles are numbered as
// the hit codes: the corners 0 to 3 clockwise from the top-left, the sides 4 to 7 top,
// right, bottom, left, 8 the body. Drag feedback is drawn by inverting pixels and erased
// by drawing it again. The canvas's own tracker, which keeps areas in range and circles
// square, is CZynImgMapTracker (ImgMapTracker.h).
#pragma once

#include "platform/windows/CString.h"
#include "platform/windows/Geometry.h"
#include "platform/windows/Handles.h"
#include "platform/windows/ZynTypes.h"

class CDC;
class CPen;
class CWnd;

class CMapTracker {
public:
    enum StyleFlags : UINT {
        mtSolidLine = 0x01,      // Draw inverts the pixels of the outline
        mtDottedLine = 0x02,     // Draw paints the outline with the shared dotted pen
        mtResizeInside = 0x04,   // handles painted and hit-tested, inside the outline
        mtResizeOutside = 0x08,  // handles outside the outline, always of full size
        mtRectArea = 0x10,       // marks rectangle areas for the canvas; ignored here
        mtCircleArea = 0x20,     // ellipse outline, corner handles only, square while dragged
        mtEllipse = 0x40,        // ellipse outline only
    };

    enum TrackerHit {
        hitNothing = -1,
        hitTopLeft = 0,
        hitTopRight = 1,
        hitBottomRight = 2,
        hitBottomLeft = 3,
        hitTop = 4,
        hitRight = 5,
        hitBottom = 6,
        hitLeft = 7,
        hitMiddle = 8,
    };

    // Cursor resources by hit code: the platform's standard tracker cursors.
    static constexpr UINT kCursorNWSE = 30983;
    static constexpr UINT kCursorNESW = 30984;
    static constexpr UINT kCursorNS = 30985;
    static constexpr UINT kCursorWE = 30986;
    static constexpr UINT kCursorMove = 30987;

    CMapTracker();
    CMapTracker(const CMapTracker&) = default;
    CMapTracker& operator=(const CMapTracker&) = default;

    // The overridable steps, in the order of their slots.
    // Drag feedback: erases the outline drawn last (m_rectLast) and draws rect's, by
    // inversion, in dc; with clipTo, rect (wnd's client coordinates) is drawn in clipTo's.
    virtual void DrawTrackerRect(const RECT* rect, CWnd* clipTo, CDC* dc, CWnd* wnd);
    // After every mouse step of a drag, before the rectangle is compared and drawn; works
    // on m_rect (rect is m_rect in every call): minimum size, and square with Shift or for
    // circle areas.
    virtual void AdjustRect(int handle, RECT* rect);
    // Once for each drag step that changed the rectangle and once at the release.
    virtual void OnChangedRect(const CRect& before);
    // Bit i set: handle i shown and hit-tested.
    virtual UINT GetHandleMask() const;
    virtual ~CMapTracker();
    // The handle size for rect (m_rect when null): smaller on small rectangles unless the
    // handles lie outside.
    virtual int GetHandleSize(const RECT* rect = nullptr) const;

    // Paints the outline and handles.
    void Draw(CDC* dc) const;
    // The hit code of a point: the body unless handles are shown.
    int HitTest(POINT point) const;
    int HitTestHandles(POINT point) const;
    // Over the client area (hitTest HTCLIENT): sets the cursor of the handle under the
    // cursor position and answers TRUE; FALSE elsewhere.
    BOOL SetCursor(CWnd* wnd, UINT hitTest) const;
    // Drags the handle or body under point until the left button is released; TRUE when
    // the rectangle ended different from where it began. FALSE at once when another
    // window holds the mouse capture or point hits nothing.
    BOOL Track(CWnd* wnd, POINT point, BOOL allowInvert = FALSE, CWnd* clipTo = nullptr);
    // Drags a new rectangle out of point by its bottom-right corner.
    BOOL TrackRubberBand(CWnd* wnd, POINT point, BOOL allowInvert = TRUE);

    // Steps of the above.
    // The rectangle with its handles and outline: everything the tracker paints.
    void GetTrueRect(RECT* trueRect) const;
    void GetHandleRect(int handle, CRect* rect) const;
    // The handle that takes handle's place on an inverted rectangle.
    int NormalizeHit(int handle) const;
    // Pointers at the coordinates of m_rect that handle moves (null for a coordinate it
    // keeps), and in x and y (when given) where the handle stands.
    void GetModifyPointers(int handle, int** px, int** py, int* x, int* y);
    BOOL TrackHandle(int handle, CWnd* wnd, POINT point, CWnd* clipTo);

    UINT m_nStyle = 0;
    CRect m_rect;
    CSize m_sizeMin;
    int m_nHandleSize = 0;
    BOOL m_bAllowInvert = FALSE;
    CRect m_rectLast;
    CSize m_sizeLast;
    BOOL m_bErase = FALSE;
    BOOL m_bFinalErase = FALSE;

    // The state all trackers share, made by the first construction: the border width
    // (profile "windows", "oleinplaceborderwidth", default 4), the black dotted pen and the
    // cursor of each hit code 0 to 8.
    static int sharedBorderWidth();
    static CPen* sharedDottedPen();
    static HCURSOR sharedCursor(int hit);

protected:
    void Construct();
};
