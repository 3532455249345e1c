// Points, sizes and rectangles in device units. A rectangle holds its left and top edges
// and excludes its right and bottom ones.
#pragma once

#include "platform/windows/ZynTypes.h"

#include <algorithm>

// Integer coordinate arithmetic in which a rectangle is stored as four edges, and its width,
// height and emptiness are worked out from them on demand. No constructor or setter puts the edges
// in order, so a rectangle may be inverted; it then counts as empty and contains no point until
// NormalizeRect swaps its edges. Intersection and union share that emptiness test and write their
// result into the object they are called on.
struct CPoint {
    LONG x = 0;
    LONG y = 0;
    CPoint() = default;
    CPoint(LONG px, LONG py) : x(px), y(py) {}
    void Offset(LONG dx, LONG dy) { x += dx; y += dy; }
    bool operator==(const CPoint& o) const { return x == o.x && y == o.y; }
    bool operator!=(const CPoint& o) const { return !(*this == o); }
    CPoint operator+(const CPoint& o) const { return {x + o.x, y + o.y}; }
    CPoint operator-(const CPoint& o) const { return {x - o.x, y - o.y}; }
};

struct CSize {
    LONG cx = 0;
    LONG cy = 0;
    CSize() = default;
    CSize(LONG w, LONG h) : cx(w), cy(h) {}
    bool operator==(const CSize& o) const { return cx == o.cx && cy == o.cy; }
    bool operator!=(const CSize& o) const { return !(*this == o); }
};

struct CRect {
    LONG left = 0;
    LONG top = 0;
    LONG right = 0;
    LONG bottom = 0;
    CRect() = default;
    CRect(LONG l, LONG t, LONG r, LONG b) : left(l), top(t), right(r), bottom(b) {}
    CRect(const CPoint& topLeft, const CSize& size)
        : left(topLeft.x), top(topLeft.y), right(topLeft.x + size.cx), bottom(topLeft.y + size.cy) {}

    // Negative when the edges are inverted: left 10 and right 4 give -6.
    LONG Width() const { return right - left; }
    LONG Height() const { return bottom - top; }
    CSize Size() const { return {Width(), Height()}; }
    CPoint TopLeft() const { return {left, top}; }
    CPoint BottomRight() const { return {right, bottom}; }
    // The division rounds towards zero, so edges 0 and 5 give 2 while -5 and 0 give -2.
    CPoint CenterPoint() const { return {(left + right) / 2, (top + bottom) / 2}; }
    // One collapsed or inverted axis is enough here: (5, 5, 5, 9) is empty, yet not null.
    bool IsRectEmpty() const { return right <= left || bottom <= top; }
    bool IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    bool PtInRect(const CPoint& p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    void SetRect(LONG l, LONG t, LONG r, LONG b) { left = l; top = t; right = r; bottom = b; }
    void SetRectEmpty() { SetRect(0, 0, 0, 0); }
    void OffsetRect(LONG dx, LONG dy) { left += dx; right += dx; top += dy; bottom += dy; }
    void OffsetRect(const CPoint& p) { OffsetRect(p.x, p.y); }
    // Both sides move, so the width changes by 2 * dx. Deflating 10..20 by 6 gives 16..14, which
    // is inverted and so empty.
    void InflateRect(LONG dx, LONG dy) { left -= dx; right += dx; top -= dy; bottom += dy; }
    void DeflateRect(LONG dx, LONG dy) { InflateRect(-dx, -dy); }
    void NormalizeRect() {
        if (left > right) std::swap(left, right);
        if (top > bottom) std::swap(top, bottom);
    }
    bool IntersectRect(const CRect& a, const CRect& b) {
        // Built in a local so that a or b may be this same rectangle. Neighbours that only touch
        // do not intersect: 0..10 and 10..20 give left 10 and right 10.
        CRect r(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom));
        if (r.IsRectEmpty()) {
            SetRectEmpty();
            return false;
        }
        *this = r;
        return true;
    }
    bool UnionRect(const CRect& a, const CRect& b) {
        // An empty operand is left out, as its edges would stretch the result. If both are empty,
        // b's edges are copied without being zeroed.
        if (a.IsRectEmpty()) *this = b;
        else if (b.IsRectEmpty()) *this = a;
        else *this = CRect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom));
        return !IsRectEmpty();
    }
    bool operator==(const CRect& o) const { return left == o.left && top == o.top && right == o.right && bottom == o.bottom; }
    bool operator!=(const CRect& o) const { return !(*this == o); }
};

// The plain structure names of the Windows API, for signatures written against them.
using POINT = CPoint;
using SIZE = CSize;
using RECT = CRect;
using LPPOINT = CPoint*;
using LPRECT = CRect*;
using LPCRECT = const CRect*;
