// CZynTracker: the rectangle tracker of the window layer, which the host's editing views
// (controls/ZynRectTracker.h) and the image-map editor (image_map/MapTracker.h) build on.
// It holds one rectangle in the coordinates of the window that tracks, places up to eight
// square handles on it (TrackerHandles.h), tells which handle or part a point hits, and runs
// the modal mouse loop that drags a handle or moves the rectangle: each mouse step sets the
// coordinates the handle moves, lets the tracker adjust the rectangle (minimum size, then
// whatever the kind adds), and draws the change as drag feedback that the next step (or
// the end) erases. Escape or the right button restores the rectangle.
//
// It also holds what every tracker shares: the platform's standard tracker cursors, the
// cursor set over the part under the mouse, the one-pixel outline and the walk over the
// handles shown that painting uses.
//
// What differs between trackers is theirs to say: the style bits (each kind has its own),
// the handle mask and size, which handle or body a point hits beyond the plain rules, how
// the outline, handles and feedback are drawn, and the hooks of the drag loop (a host that
// snaps the mouse point, sees each step, or is told of each change).
#pragma once

#include "platform/windows/Geometry.h"
#include "platform/windows/Handles.h"
#include "platform/windows/ZynTypes.h"

class CDC;
class CWnd;

class CZynTracker {
public:
    // Handles are numbered as the hit codes: the corners 0 to 3 clockwise from the
    // top-left, the sides 4 to 7 top, right, bottom, left, 8 the body.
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
        hitBand = 9,  // a cursor only: the band outside the rectangle (hasBand)
    };

    // The platform's standard tracker cursors: by hit code, 0 and 2 north-west/south-east,
    // 1 and 3 north-east/south-west, 4 and 6 north-south, 5 and 7 west-east, 8 the four-way
    // cursor, 9 the move cursor.
    static constexpr UINT kCursorNWSE = 30983;
    static constexpr UINT kCursorNESW = 30984;
    static constexpr UINT kCursorNS = 30985;
    static constexpr UINT kCursorWE = 30986;
    static constexpr UINT kCursorSizeAll = 30987;
    static constexpr UINT kCursorMove = 30988;

    CZynTracker() = default;
    CZynTracker(const CZynTracker&) = default;
    CZynTracker& operator=(const CZynTracker&) = default;
    virtual ~CZynTracker();

    // Drag feedback: the frame of rect (wnd's client coordinates; with clipTo drawn in
    // clipTo's) replaces the one drawn last, as an inverted one-pixel frame.
    virtual void DrawTrackerRect(const RECT* rect, CWnd* clipTo, CDC* dc, CWnd* wnd);
    // After every mouse step of a drag; works on m_rect (rect is m_rect in every call): a
    // handle that moves a coordinate keeps the extent from the opposite side at least
    // m_sizeMin (keeping its sign when the rectangle may invert).
    virtual void AdjustRect(int handle, RECT* rect);
    // Bit i set: handle i shown and hit-tested. Here the corners, and the sides where the
    // rectangle leaves them room.
    virtual UINT GetHandleMask() const;
    // The handle size for rect (m_rect when null): at most half the shorter side unless the
    // handles lie outside.
    virtual int GetHandleSize(const RECT* rect = nullptr) const;
    // The handle under a point (of the mask), else the body with its outline, else nothing.
    virtual int HitTestHandles(CPoint point) const;

    // The hit code of a point: the body unless handles are shown.
    int HitTest(CPoint point) const;
    // Over the client area (hitTest HTCLIENT): sets the cursor of the part under the cursor
    // position (aligned as a drag's points are), hitBand outside the rectangle on a band, and
    // answers TRUE; FALSE elsewhere or over nothing.
    BOOL SetCursor(CWnd* wnd, UINT hitTest) const;
    // The cursor of a hit code 0 to 9; null before a tracker loaded them (loadSharedCursors).
    static HCURSOR sharedCursor(int hit);
    // The rectangle with its outline, handles and band: everything the tracker paints.
    void GetTrueRect(RECT* trueRect) const;
    void GetHandleRect(int handle, CRect* rect) const;
    // The handle that takes handle's place on an inverted rectangle.
    int NormalizeHit(int handle) const;
    // Pointers at the coordinates of m_rect that handle moves (null for a coordinate it
    // keeps; the body moves by its top-left), and in x and y (when given) where the handle
    // stands.
    void GetModifyPointers(int handle, int** px, int** py, int* x, int* y);
    // Drags the handle or body under point until the left button is released; TRUE when
    // the rectangle ended different from where it began. FALSE at once when another
    // window holds the capture or point hits nothing.
    BOOL Track(CWnd* wnd, CPoint point, BOOL allowInvert = FALSE, CWnd* clipTo = nullptr);
    // The drag loop of Track for a handle already chosen.
    BOOL TrackHandle(int handle, CWnd* wnd, CPoint point, CWnd* clipTo);

    UINT m_nStyle = 0;
    CRect m_rect;
    CSize m_sizeMin;
    int m_nHandleSize = 0;
    BOOL m_bAllowInvert = FALSE;
    CRect m_rectLast;
    CSize m_sizeLast;
    BOOL m_bErase = FALSE;
    BOOL m_bFinalErase = FALSE;

protected:
    // m_nHandleSize as given, m_sizeMin twice that; everything else as after construction.
    explicit CZynTracker(int handleSize) : m_sizeMin(2 * handleSize, 2 * handleSize), m_nHandleSize(handleSize) {}
    // Loads the standard cursors for every tracker of the process, once.
    static void loadSharedCursors();
    // The closed one-pixel outline through (left, top), (right - 1, top), (right - 1,
    // bottom - 1), (left, bottom - 1), with the context's pen.
    static void drawOutline(CDC* dc, const CRect& r);
    // Calls paint(handle, rectangle) for every handle the mask shows, in handle order.
    template <class Paint>
    void forEachShownHandle(Paint paint) const {
        const UINT mask = GetHandleMask();
        for (int i = 0; i < 8; ++i) {
            if (!(mask & (1u << i))) continue;
            CRect handle;
            GetHandleRect(i, &handle);
            paint(i, handle);
        }
    }
    // HitTestHandles's steps inside the true rectangle: the handle under a point (the first
    // of the mask, else hitNothing), then the body (the rectangle with its outline).
    virtual int handleHit(CPoint point) const;
    virtual int bodyHit(CPoint point) const;

    // A feedback rectangle in wnd's client coordinates, normalised, in the coordinates of
    // the window it is drawn in (clipTo's when given).
    static CRect feedbackRect(const RECT& rect, CWnd* clipTo, CWnd* wnd);
    // The kind's reading of its style bits.
    virtual bool handlesShown() const { return true; }
    virtual bool handlesOutside() const { return false; }
    // The outline drawn one pixel outside the rectangle (0 or 1).
    virtual int outlineWidth() const { return 1; }
    // A band outside the rectangle as wide as the handles (besides handles outside).
    virtual bool hasBand() const { return false; }

    // Hooks of the drag loop: the mouse point of a step (and of SetCursor), before it is used;
    // the step after AdjustRect (before is the rectangle the step began with); a step that
    // changed the rectangle, and the release.
    virtual void trackPoint(CPoint& point) const { (void)point; }
    virtual void trackStep(int handle, const CRect& before, CPoint point, CWnd* wnd);
    virtual void trackChanged(CWnd* wnd, const CRect& before);
};
