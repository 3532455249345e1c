// CZynImgMapTracker: the image-map canvas's tracker. It keeps the offset between picture
// and window coordinates and, on every step of a drag, keeps the rectangle inside the
// range of area coordinates and, for circle areas, square around its centre.
#pragma once

#include "image_map/MapTracker.h"

class CZynImgMapTracker : public CMapTracker {
public:
    CZynImgMapTracker();

    // Picture coordinates: the rectangle is re-centred as a square (m_bCircle) or
    // normalised and clamped, then the base class's minimum size and square rules apply.
    void AdjustRect(int handle, RECT* rect) override;
    // Adds delta to the origin and moves the rectangle with it.
    void OffsetOrigin(const POINT& delta);

    POINT m_ptOrigin;
    bool m_bCircle = false;
};

// The square centred in rect (normalised first) on the smaller side; the centre is kept
// within -32768..32767 and the edges truncated toward zero.
void MakeCircleRect(RECT* rect);
