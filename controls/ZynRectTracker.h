// CZynRectTracker: the rectangle tracker of the host's editing views, on the window layer's
// tracker (platform/windows/Tracker.h), which places the handles, hit-tests them and runs the
// drag. It shows a selected object with an outline, hatching and up to eight square handles,
// and picks the cursor over it. Beyond the window layer's tracker it lets the host snap the mouse point and the drawn feedback, tells the host the position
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
#include "platform/windows/Tracker.h"
#include "platform/windows/ZynTypes.h"

class CDC;
class CWnd;
class CZynCoreAdapterIF;

class CZynRectTracker : public CZynTracker {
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

    // The hit codes and cursors are the window layer's tracker's (CZynTracker::TrackerHit,
    // sharedCursor); its band is the hatched one:
    enum TrackerHit {
        hitHatchedBorder = hitBand,  // the cursor over the hatched band
    };

    // Sent to the tracking window, synchronously, with wParam 1 and lParam 0, for every drag
    // step that changed the rectangle and at the release.
    static constexpr UINT kChangedMessage = 0x0400 + 512;

    // Both make the shared hatch brush and dotted pen when the parameter engineer exists
    // and they are not made yet, and then load the shared cursors; a failure to make either
    // raises CResourceException.
    CZynRectTracker();
    CZynRectTracker(const RECT* rect, UINT style);
    CZynRectTracker(const CZynRectTracker&) = default;
    CZynRectTracker& operator=(const CZynRectTracker&) = default;

    ~CZynRectTracker() override;
    // The overridable steps.
    // Drag feedback: the frame of rect (wnd's client coordinates; with clipTo drawn in
    // clipTo's) replaces the one drawn last, as the host aligns it.
    void DrawTrackerRect(const RECT* rect, CWnd* clipTo, CDC* dc, CWnd* wnd) override;
    // After every mouse step of a drag; works on m_rect (rect is m_rect in every call):
    // minimum size, then the aspect ratio of corner drags.
    void AdjustRect(int handle, RECT* rect) override;
    // Sends kChangedMessage (1, 0) to wnd.
    virtual void OnChangedRect(CWnd* wnd, const CRect& before);
    // Bit i set: handle i shown and hit-tested.
    UINT GetHandleMask() const override;
    // The painting steps of Draw; rect is m_rect normalised and grown by one pixel.
    virtual void _drawLine(CDC* dc, CRect& rect) const;
    virtual void _drawHatchInside(CDC* dc, CRect& rect, HBRUSH& brush) const;
    virtual void _drawHatchBorder(CDC* dc, const CRect& inner, HBRUSH& brush) const;
    virtual void _drawHandles(CDC* dc, CRect& rect) const;

    // Paints the outline, hatching and handles; nothing without the parameter engineer.
    void Draw(CDC* dc) const;
    // Drags the handle or body under point until the left button is released, keeping the
    // aspect ratio of the rectangle it began with; TRUE when the rectangle ended different
    // from where it began. FALSE at once when another window holds the capture or point
    // hits nothing, and after Escape or a right press.
    BOOL Track(CWnd* wnd, CPoint point, BOOL allowInvert = FALSE, CWnd* clipTo = nullptr);

    // The rectangle when the current drag began: the reference of the aspect ratio.
    CRect m_rectStart;

protected:
    // No handle with rtNoHandles; resizing one way only, a corner acts as the side it stands on.
    int handleHit(CPoint point) const override;
    // With rtFrameHit only the band along the frame is the body.
    int bodyHit(CPoint point) const override;
    bool handlesShown() const override { return (m_nStyle & (rtResizeInside | rtResizeOutside)) != 0; }
    bool handlesOutside() const override { return (m_nStyle & rtResizeOutside) != 0; }
    bool hasBand() const override { return (m_nStyle & rtHatchedBorder) != 0; }
    // The mouse point as the host aligns it; the position and size shown to the host; the
    // change message.
    void trackPoint(CPoint& point) const override;
    void trackStep(int handle, const CRect& before, CPoint point, CWnd* wnd) override;
    void trackChanged(CWnd* wnd, const CRect& before) override { OnChangedRect(wnd, before); }

private:
    // The interface of the page the user works on, null when there is none.
    static CZynCoreAdapterIF* currentHost();
};
