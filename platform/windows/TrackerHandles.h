// The class library's rectangle-tracker conventions shared by every tracker: where each of
// the eight handles stands on a rectangle and which handle takes its place when the
// rectangle is inverted. Handles are numbered as the hit codes: the corners 0 to 3
// clockwise from the top-left, the sides 4 to 7 top, right, bottom, left.
#pragma once

#include "platform/windows/Geometry.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace ZynTrackerHandles {

// The coordinates a handle is taken from, whether it is centred on a side, its shift in
// handle sizes, and the handles that take its place when the rectangle is inverted
// horizontally or vertically (a handle that is its own mirror does not move that
// coordinate).
struct Info {
    LONG CRect::*x;
    LONG CRect::*y;
    bool centerX;
    bool centerY;
    int shiftX;
    int shiftY;
    int mirrorX;
    int mirrorY;
};

inline const Info kHandles[8] = {
    {&CRect::left, &CRect::top, false, false, 0, 0, 1, 3},       // top-left
    {&CRect::right, &CRect::top, false, false, -1, 0, 0, 2},     // top-right
    {&CRect::right, &CRect::bottom, false, false, -1, -1, 3, 1}, // bottom-right
    {&CRect::left, &CRect::bottom, false, false, 0, -1, 2, 0},   // bottom-left
    {&CRect::left, &CRect::top, true, false, 0, 0, 4, 6},        // top
    {&CRect::right, &CRect::top, false, true, -1, 0, 7, 5},      // right
    {&CRect::left, &CRect::bottom, true, false, 0, -1, 6, 4},    // bottom
    {&CRect::left, &CRect::top, false, true, 0, 0, 5, 7},        // left
};

inline bool isHandle(int h) { return h >= 0 && h < 8; }

// The square of `size` of handle `handle` on `r` (normalised, with the trackers' outline
// already added); `outside` puts the handles outside the rectangle instead of inside.
inline CRect handleRect(CRect r, int handle, int size, bool outside) {
    if (!isHandle(handle)) return CRect();
    if (outside) r.InflateRect(size - 1, size - 1);
    const Info& info = kHandles[handle];
    int x = r.*info.x + size * info.shiftX;
    int y = r.*info.y + size * info.shiftY;
    if (info.centerX) x += (r.Width() - size) / 2;
    if (info.centerY) y += (r.Height() - size) / 2;
    return CRect(x, y, x + size, y + size);
}

// Width and height without sign, safe from overflow on extreme coordinates.
inline long long absWidth(const CRect& r) { return std::llabs(static_cast<long long>(r.right) - r.left); }
inline long long absHeight(const CRect& r) { return std::llabs(static_cast<long long>(r.bottom) - r.top); }

// A coordinate computed wide, clamped into range.
inline int clampToInt(long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); }

// Places the coordinate `moving` (one of r's low or high) so that the extent from the
// opposite side becomes extent.
inline void placeMoving(CRect& r, const int* moving, LONG CRect::*low, LONG CRect::*high, long long extent) {
    if (moving == &(r.*low)) r.*low = clampToInt(static_cast<long long>(r.*high) - extent);
    else r.*high = clampToInt(static_cast<long long>(r.*low) + extent);
}

}  // namespace ZynTrackerHandles
