// The image-map canvas's geometry helpers: picture and window coordinates converted into
// each other (sums held in range, since a store text may hold any number), the vertices of
// a polygon text held for one use, and the vertex square and edge tests.
#pragma once

#include "image_map/CoordStrings.h"
#include "platform/windows/CString.h"
#include "platform/windows/Geometry.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace ImgMapCanvas {

inline LONG shifted(LONG value, LONG by) {
    return static_cast<LONG>(std::clamp<std::int64_t>(std::int64_t(value) + by, INT32_MIN, INT32_MAX));
}

inline CRect toWindow(const CRect& r, const CPoint& offset) {
    return CRect(shifted(r.left, offset.x), shifted(r.top, offset.y), shifted(r.right, offset.x),
                 shifted(r.bottom, offset.y));
}

inline CPoint toWindow(const POINT& p, const CPoint& offset) {
    return CPoint(shifted(p.x, offset.x), shifted(p.y, offset.y));
}

inline CPoint toPicture(const POINT& p, const CPoint& offset) {
    return CPoint(shifted(p.x, -offset.x), shifted(p.y, -offset.y));
}

// An edge is steep when it runs more down than across (integer division of the slope).
inline bool isSteep(const POINT& p, const POINT& q) {
    const std::int64_t dx = std::int64_t(p.x) - q.x;
    const std::int64_t dy = std::int64_t(p.y) - q.y;
    return dx == 0 || std::llabs(dy / dx) > 1;
}

// The vertices of a polygon text, followed by a copy of the first, freed with the object.
class Vertices {
public:
    explicit Vertices(const CString& coords) : points_(StringToPoints(coords, &count_)) {
        if (!points_) count_ = 0;
    }
    ~Vertices() { std::free(points_); }
    Vertices(const Vertices&) = delete;
    Vertices& operator=(const Vertices&) = delete;

    int count() const { return count_; }
    POINT* data() { return points_; }
    const POINT* data() const { return points_; }
    // Moves every point, the closing copy too.
    void offset(const CPoint& by) { OffsetPoints(&points_, count_ + 1, by.x, by.y); }
    // The smallest box holding every vertex (right and bottom included).
    CRect bounds() const {
        if (count_ == 0) return CRect();
        CRect box(points_[0].x, points_[0].y, points_[0].x, points_[0].y);
        for (int i = 1; i < count_; ++i) {
            box.left = std::min(box.left, points_[i].x);
            box.top = std::min(box.top, points_[i].y);
            box.right = std::max(box.right, points_[i].x);
            box.bottom = std::max(box.bottom, points_[i].y);
        }
        return box;
    }

private:
    int count_ = 0;
    POINT* points_ = nullptr;
};

// The first vertex whose square, from 6 pixels before it to 5 after it in window
// coordinates, holds the window point; -1 when none does.
inline int vertexAt(const Vertices& vertices, const CPoint& offset, const CPoint& point) {
    for (int i = 0; i < vertices.count(); ++i) {
        const std::int64_t dx = std::int64_t(point.x) - (std::int64_t(vertices.data()[i].x) + offset.x);
        const std::int64_t dy = std::int64_t(point.y) - (std::int64_t(vertices.data()[i].y) + offset.y);
        if (dx >= -6 && dx < 6 && dy >= -6 && dy < 6) return i;
    }
    return -1;
}

inline int vertexAt(const CString& coords, const CPoint& offset, const CPoint& point) {
    Vertices vertices(coords);
    return vertexAt(vertices, offset, point);
}

}  // namespace ImgMapCanvas
