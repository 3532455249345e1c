// CZynRectTracker: the rectangle tracker of the host's editing views. It shows a selected
// object with an outline, hatching and up to eight square handles, picks the cursor over
// it, and moves or resizes it with the mouse in a modal drag loop. Beyond the usual tracker
// it lets the host snap the mouse point and the drawn feedback, tells the host the position
// and size while dragging, keeps the aspect ratio on corner drags, can resize in one
// direction only, can count only a band along the frame as the body, and tells the tracking
// window of every change (message 1536).
//
// Handles are numbered as the hit codes: the corners 0 to 3 clockwise from the top-left,
// the sides 4 to 7 top, right, bottom, left, 8 the body; 9 is the hatched band outside the
// rectangle (a cursor only). The host is reached through the application engineer's
// current page interface; without one the tracker works on the raw mouse points.
#pragma once

#include "platform/windows/Geometry.h"
#include "platform/windows/Handles.h"
#include "platform/windows/ZynTypes.h"

class CDC;
class CWnd;
class CZynCoreAdapterIF;

class CZynRectTracker {
public:
    enum StyleFlags : UINT {
        rtSolidLine = 0x001,        // an inverted one-pixel outline with the black pen
        rtDottedLine = 0x002,       // the outline with the shared dotted pen, also inverting
        rtHatchedBorder = 0x004,    // a hatched band outside the rectangle, as thick as the handles
        rtResizeInside = 0x008,     // handles inside the outline
        rtResizeOutside = 0x010,    // handles outside the outline, always of full size
        rtHatchInside = 0x020,      // hatched interior
        rtFrameHit = 0x040,         // only a band along the frame counts as the body
        rtShiftKeepsRatio = 0x080,  // corner drags keep the aspect ratio only while Shift is held
        rtHorzResize = 0x100,       // the left and right middle handles; corners resize horizontally
        rtVertResize = 0x200,       // the top and bottom middle handles; corners resize vertically
        rtNoHandles = 0x400,        // no handle is drawn or hit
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
        hitHatchedBorder = 9,  // the cursor over the hatched band
    };

    // Cursor resources by hit code: the platform's standard tracker cursors.
    static constexpr UINT kCursorNWSE = 30983;
    static constexpr UINT kCursorNESW = 30984;
    static constexpr UINT kCursorNS = 30985;
    static constexpr UINT kCursorWE = 30986;
    static constexpr UINT kCursorSizeAll = 30987;
    static constexpr UINT kCursorMove = 30988;

    // Sent to the tracking window, synchronously, with wParam 1 and lParam 0, for every drag
    // step that changed the rectangle and at the release.
    static constexpr UINT kChangedMessage = 0x0400 + 512;

    // Both make the shared hatch brush and dotted pen when the parameter engineer exists
    // and they are not made yet; a failure to make either raises CResourceException.
    CZynRectTracker();
    CZynRectTracker(const RECT* rect, UINT style);
    CZynRectTracker(const CZynRectTracker&) = default;
    CZynRectTracker& operator=(const CZynRectTracker&) = default;

    // The overridable steps, in the order of their slots.
    virtual ~CZynRectTracker();
    // Drag feedback: the frame of rect (wnd's client coordinates; with clipTo drawn in
    // clipTo's) replaces the one drawn last, as the host aligns it.
    virtual void DrawTrackerRect(const RECT* rect, CWnd* clipTo, CDC* dc, CWnd* wnd);
    // After every mouse step of a drag; works on m_rect (rect is m_rect in every call):
    // minimum size, then the aspect ratio of corner drags.
    virtual void AdjustRect(int handle, RECT* rect);
    // Sends kChangedMessage (1, 0) to wnd.
    virtual void OnChangedRect(CWnd* wnd, const CRect& before);
    // Bit i set: handle i shown and hit-tested.
    virtual UINT GetHandleMask() const;
    // The painting steps of Draw; rect is m_rect normalised and grown by one pixel.
    virtual void _drawLine(CDC* dc, CRect& rect) const;
    virtual void _drawHatchInside(CDC* dc, CRect& rect, HBRUSH& brush) const;
    virtual void _drawHatchBorder(CDC* dc, const CRect& inner, HBRUSH& brush) const;
    virtual void _drawHandles(CDC* dc, CRect& rect) const;
    // The handle size for rect (m_rect when null): at most half the shorter side unless the
    // handles lie outside.
    virtual int GetHandleSize(const RECT* rect = nullptr) const;

    // Paints the outline, hatching and handles; nothing without the parameter engineer.
    void Draw(CDC* dc) const;
    // Drags the handle or body under point until the left button is released; TRUE when
    // the rectangle ended different from where it began. FALSE at once when another
    // window holds the capture or point hits nothing, and after Escape or a right press.
    BOOL Track(CWnd* wnd, CPoint point, BOOL allowInvert = FALSE, CWnd* clipTo = nullptr);
    // The hit code of a point: the body unless handles are shown.
    int HitTest(CPoint point) const;
    // Over the client area (hitTest HTCLIENT): sets the cursor of the part under the
    // (host-aligned) cursor position and answers TRUE; FALSE elsewhere.
    BOOL SetCursor(CWnd* wnd, UINT hitTest) const;
    // The rectangle with its outline, band and handles: everything the tracker paints.
    void GetTrueRect(RECT* trueRect) const;
    void GetHandleRect(int handle, CRect* rect) const;
    // Pointers at the coordinates of m_rect that handle moves (null for a coordinate it
    // keeps), and in x and y (when given) where the handle stands.
    void GetModifyPointers(int handle, int** px, int** py, int* x, int* y);

    UINT m_nStyle = 0;
    CRect m_rect;
    CSize m_sizeMin;
    int m_nHandleSize = 0;
    BOOL m_bAllowInvert = FALSE;
    CRect m_rectLast;
    CSize m_sizeLast;
    BOOL m_bErase = FALSE;
    BOOL m_bFinalErase = FALSE;
    // The rectangle when the current drag began: the reference of the aspect ratio.
    CRect m_rectStart;

    // Steps of the above. The handle or body under a point, one-direction styles folding
    // corners into sides; the handle that takes handle's place on an inverted rectangle;
    // the drag loop.
    int HitTestHandles(CPoint point) const;
    int NormalizeHit(int handle) const;
    BOOL TrackHandle(int handle, CWnd* wnd, CPoint point, CWnd* clipTo);

    // The cursor of a hit code 0 to 9; null before the shared state was made.
    static HCURSOR sharedCursor(int hit);

private:
    void Construct();
    // The interface of the page the user works on, null when there is none.
    static CZynCoreAdapterIF* currentHost();
};
