// The image-map canvas's tracker and the centred square of circle areas.
#include "image_map/ImgMapTracker.h"

#include "image_map/CoordStrings.h"
#include "image_map/ImgMapTypes.h"

#include <algorithm>

// Constrains a dragged rectangle in picture coordinates although the tracker holds it in window
// coordinates. m_ptOrigin links the two: AdjustRect subtracts it, fits the shape and adds it back,
// and OffsetOrigin moves it together with m_rect so that they stay in step.
CZynImgMapTracker::CZynImgMapTracker() : m_ptOrigin(0, 0) {}

void CZynImgMapTracker::AdjustRect(int handle, RECT* rect) {
    if (!rect) return;
    CRect r = *rect;
    r.OffsetRect(-m_ptOrigin.x, -m_ptOrigin.y);
    if (m_bCircle) MakeCircleRect(&r);
    else NormalizeClampRect(&r);
    r.OffsetRect(m_ptOrigin.x, m_ptOrigin.y);
    *rect = r;
    // The base class runs last, on the window rectangle, so its rules have the final word over the
    // fitting above.
    CMapTracker::AdjustRect(handle, rect);
}

void CZynImgMapTracker::OffsetOrigin(const POINT& delta) {
    m_ptOrigin.x += delta.x;
    m_ptOrigin.y += delta.y;
    m_rect.OffsetRect(delta.x, delta.y);
}

void MakeCircleRect(RECT* rect) {
    if (!rect) return;
    rect->NormalizeRect();
    // Doubles throughout, so that boxes at the ends of the int range cannot overflow.
    double width = static_cast<double>(rect->right) - rect->left;
    double height = static_cast<double>(rect->bottom) - rect->top;
    // For (0, 0, 10, 5) half is 2.5 and the centre (5, 2.5), which gives (2, 0, 7, 5).
    double half = std::min(width, height) / 2;
    double cx = std::clamp((static_cast<double>(rect->left) + rect->right) / 2, double(IMGMAP_COORD_MIN), double(IMGMAP_COORD_MAX));
    double cy = std::clamp((static_cast<double>(rect->top) + rect->bottom) / 2, double(IMGMAP_COORD_MIN), double(IMGMAP_COORD_MAX));
    auto edge = [](double v) { return static_cast<LONG>(std::clamp(v, -2147483648.0, 2147483647.0)); };
    rect->left = edge(cx - half);
    rect->right = edge(cx + half);
    rect->top = edge(cy - half);
    rect->bottom = edge(cy + half);
}
