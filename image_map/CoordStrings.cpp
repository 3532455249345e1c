// Coordinate strings of image-map areas read and written, and computed coordinates
// clamped into an area's range.
#include "image_map/CoordStrings.h"

#include "image_map/ImgMapTypes.h"
#include "platform/windows/WideNumbers.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

int leadingInt(const CString& text) { return _wtoi(text.GetString()); }

// Reads the leading integer of the text up to the next "," and leaves what follows that
// "," in rest; without a "," the whole text is read and rest becomes empty.
int takeValue(CString& rest) {
    int comma = rest.Find(u',');
    if (comma < 0) {
        int v = leadingInt(rest);
        rest.Empty();
        return v;
    }
    int v = leadingInt(rest.Left(comma));
    rest = rest.Mid(comma + 1);
    return v;
}

int addSaturated(int a, int b) {
    std::int64_t sum = static_cast<std::int64_t>(a) + b;
    return static_cast<int>(std::clamp<std::int64_t>(sum, INT32_MIN, INT32_MAX));
}

}  // namespace

CRect StringToRect(const CString& text) {
    CString rest = text;
    CRect r;
    // Once a value had no "," after it, the ones after it are 0.
    bool more = true;
    LONG* values[3] = {&r.left, &r.top, &r.right};
    for (LONG* v : values) {
        if (!more) break;
        more = rest.Find(u',') >= 0;
        *v = takeValue(rest);
    }
    r.bottom = more ? leadingInt(rest) : 0;
    return r;
}

CString RectToString(int left, int top, int right, int bottom) {
    CString s;
    s.Format(u"%d,%d,%d,%d", left, top, right, bottom);
    return s;
}

POINT* StringToPoints(const CString& text, int* count) {
    int commas = 0;
    for (int i = 0; i < text.GetLength(); ++i)
        if (text[i] == u',') ++commas;
    int n = (commas + 1) / 2;
    // Zeroed so that the closing copy of an empty polygon is a defined point.
    auto* points = static_cast<POINT*>(std::calloc(static_cast<std::size_t>(n) + 1, sizeof(POINT)));
    if (!points) {
        if (count) *count = 0;
        return nullptr;
    }
    CString rest = text;
    for (int i = 0; i < n; ++i) {
        points[i].x = takeValue(rest);
        // The last vertex's y is the leading integer of everything left, so an odd
        // trailing value is ignored.
        points[i].y = i + 1 < n ? takeValue(rest) : leadingInt(rest);
    }
    points[n] = points[0];
    if (count) *count = n;
    return points;
}

CString PointsToString(const POINT* points, int count) {
    CString s;
    if (!points) return s;
    for (int i = 0; i < count; ++i) {
        if (i) s += u",";
        s.AppendFormat(u"%d,%d", static_cast<int>(points[i].x), static_cast<int>(points[i].y));
    }
    return s;
}

bool AnyPointInRect(const POINT* points, int count, RECT rect) {
    if (!points) return false;
    for (int i = 0; i < count; ++i)
        if (rect.PtInRect(points[i])) return true;
    return false;
}

void OffsetPoints(POINT** points, int count, int dx, int dy) {
    if (!points || !*points) return;
    for (int i = 0; i < count; ++i) {
        (*points)[i].x = addSaturated((*points)[i].x, dx);
        (*points)[i].y = addSaturated((*points)[i].y, dy);
    }
}

void ClampCoord(int* value) {
    if (value) *value = std::clamp(*value, IMGMAP_COORD_MIN, IMGMAP_COORD_MAX);
}

void ClampPoint(POINT* point) {
    if (!point) return;
    ClampCoord(&point->x);
    ClampCoord(&point->y);
}

void NormalizeClampRect(RECT* rect) {
    if (!rect) return;
    rect->NormalizeRect();
    ClampCoord(&rect->left);
    ClampCoord(&rect->top);
    ClampCoord(&rect->right);
    ClampCoord(&rect->bottom);
}
