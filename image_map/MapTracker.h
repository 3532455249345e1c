// CMapTracker: the rubber-band and handle tracker of the image-map editor, on the window
// layer's tracker (platform/windows/Tracker.h), which places the handles, hit-tests them and
// runs the drag. It paints the rectangle as an outline (rectangle or ellipse) with up to
// eight square handles, sets the cursor of the handle under the mouse, keeps corner drags
// square with Shift or for circle areas, and drags a new rectangle out of a point. Handles
// are numbered as the hit codes: the corners 0 to 3 clockwise from the top-left, the sides 4
// to 7 top, right, bottom, left, 8 the body. Drag feedback is drawn by inverting pixels and
// erased by drawing it again. The canvas's own tracker, which keeps areas in range and circles
// square, is CZynImgMapTracker (ImgMapTracker.h).
#pragma once

#include "platform/windows/CString.h"
#include "platform/windows/Geometry.h"
#include "platform/windows/Handles.h"
#include "platform/windows/Tracker.h"
#include "platform/windows/ZynTypes.h"

class CDC;
class CPen;
class CWnd;

class CMapTracker : public CZynTracker {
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

    CMapTracker();
    CMapTracker(const CMapTracker&) = default;
    CMapTracker& operator=(const CMapTracker&) = default;

    ~CMapTracker() override;
    // The overridable steps.
    // Drag feedback: erases the outline drawn last (m_rectLast) and draws rect's, by
    // inversion, in dc; with clipTo, rect (wnd's client coordinates) is drawn in clipTo's.
    void DrawTrackerRect(const RECT* rect, CWnd* clipTo, CDC* dc, CWnd* wnd) override;
    // After every mouse step of a drag, before the rectangle is compared and drawn; works
    // on m_rect (rect is m_rect in every call): minimum size, and square with Shift or for
    // circle areas.
    void AdjustRect(int handle, RECT* rect) override;
    // Once for each drag step that changed the rectangle and once at the release.
    virtual void OnChangedRect(const CRect& before);
    // Bit i set: handle i shown and hit-tested: the corners, and the sides where they
    // leave room between them (none on circle areas).
    UINT GetHandleMask() const override;

    // Paints the outline and handles. The cursor over it is the window layer's tracker's
    // (SetCursor, the hit codes 0 to 8 of sharedCursor).
    void Draw(CDC* dc) const;
    // Drags a new rectangle out of point by its bottom-right corner.
    BOOL TrackRubberBand(CWnd* wnd, POINT point, BOOL allowInvert = TRUE);

    // The state all trackers share, made by the first construction: the border width
    // (profile "windows", "oleinplaceborderwidth", default 4), the black dotted pen, and the
    // window layer's cursors loaded.
    static int sharedBorderWidth();
    static CPen* sharedDottedPen();

protected:
    bool handlesShown() const override { return (m_nStyle & (mtResizeInside | mtResizeOutside)) != 0; }
    bool handlesOutside() const override { return (m_nStyle & mtResizeOutside) != 0; }
    int outlineWidth() const override { return (m_nStyle & (mtSolidLine | mtDottedLine)) ? 1 : 0; }
    // The outline in r: the inscribed ellipse for circle areas and ellipses, else the
    // one-pixel rectangle.
    void drawShape(CDC* dc, const CRect& r) const;
    // A corner keeps the coordinates it does not own, so that a rectangle re-centred by
    // AdjustRect keeps its opposite corner; the change is told to OnChangedRect.
    void trackStep(int handle, const CRect& before, CPoint point, CWnd* wnd) override;
    void trackChanged(CWnd* wnd, const CRect& before) override;
};
