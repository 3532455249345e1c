// The image-map dialog's work on coordinate strings: COORDS normalised as they come from a
// page or a map file, and copies placed beside their originals.
#include "image_map/ImgMapCoords.h"

#include "image_map/CoordStrings.h"
#include "platform/windows/WideNumbers.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

ImgMapShapeKind ImgMapKindLabels::kindOf(const CString& label) const {
    if (label == rect) return IMGMAP_KIND_RECT;
    if (label == circle) return IMGMAP_KIND_CIRCLE;
    if (label == poly) return IMGMAP_KIND_POLY;
    return IMGMAP_KIND_NONE;
}

namespace {

bool isAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// One value of a COORDS block, trimmed, cut and forced into range.
CString normalisedPiece(CString piece, int& errors) {
    piece.Trim();
    for (int i = 0; i < piece.GetLength(); ++i) {
        char16_t c = piece[i];
        if (isAsciiDigit(c) || (i == 0 && (c == u'+' || c == u'-'))) continue;
        piece = piece.Left(i);
        errors |= IMGMAP_COORD_ERR_CHARACTER;
        break;
    }
    // Read as a floating-point number so that a value of any length compares correctly.
    double value = piece.IsEmpty() ? 0.0 : _wtof(piece.GetString());
    if (value < IMGMAP_COORD_MIN) {
        errors |= IMGMAP_COORD_ERR_TOO_SMALL;
        return CString(u"-32768");
    }
    if (value > IMGMAP_COORD_MAX) {
        errors |= IMGMAP_COORD_ERR_TOO_LARGE;
        return CString(u"32767");
    }
    return piece;
}

LONG shifted(LONG value, int by) {
    std::int64_t v = static_cast<std::int64_t>(value) + by;
    return static_cast<LONG>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

void shiftRect(CRect& r, int dx, int dy) {
    r.left = shifted(r.left, dx);
    r.right = shifted(r.right, dx);
    r.top = shifted(r.top, dy);
    r.bottom = shifted(r.bottom, dy);
}

bool overlaps(const CRect& r, const CRect& bounds) {
    CRect common;
    return common.IntersectRect(r, bounds);
}

// Moves by d along one axis; while the area lies wholly outside, tries the other side,
// then its starting place.
template <typename Shift, typename Inside>
void placeAlongAxis(int d, Shift shift, Inside inside) {
    shift(d);
    if (inside()) return;
    shift(-2 * d);
    if (inside()) return;
    shift(d);
}

CString moveRect(const CString& coords, int d, const CRect& bounds) {
    CRect r = StringToRect(coords);
    placeAlongAxis(d, [&](int by) { shiftRect(r, by, 0); }, [&] { return overlaps(r, bounds); });
    placeAlongAxis(d, [&](int by) { shiftRect(r, 0, by); }, [&] { return overlaps(r, bounds); });
    NormalizeClampRect(&r);
    return RectToString(r.left, r.top, r.right, r.bottom);
}

CString movePoly(const CString& coords, int d, const CRect& bounds) {
    int n = 0;
    POINT* points = StringToPoints(coords, &n);
    if (!points) return coords;
    placeAlongAxis(d, [&](int by) { OffsetPoints(&points, n, by, 0); }, [&] { return AnyPointInRect(points, n, bounds); });
    placeAlongAxis(d, [&](int by) { OffsetPoints(&points, n, 0, by); }, [&] { return AnyPointInRect(points, n, bounds); });
    for (int i = 0; i < n; ++i) ClampPoint(&points[i]);
    CString out = PointsToString(points, n);
    std::free(points);
    return out;
}

}  // namespace

namespace ImgMapCoords {

int getStringBlock(const CString& text, CStringArray& blocks) {
    blocks.RemoveAll();
    int n = text.GetLength();
    int start = 0;
    for (int i = 0; i < n; ++i) {
        bool last = i + 1 == n;
        if (last || (text[i] == u' ') != (text[i + 1] == u' ')) {
            blocks.Add(text.Mid(start, i + 1 - start));
            start = i + 1;
        }
    }
    return blocks.GetSize();
}

void initCoordsString(CString& coords, int& errors) {
    CStringArray blocks;
    getStringBlock(coords, blocks);
    CString result;
    for (CString block : blocks) {
        block.Trim();
        int length = block.GetLength();
        int pos = 0;
        while (pos < length) {
            int comma = block.Find(u',', pos);
            int end = comma < 0 ? length : comma;
            CString piece = normalisedPiece(block.Mid(pos, end - pos), errors);
            pos = comma < 0 ? length : comma + 1;
            // While nothing has been gathered a piece replaces the result, so a leading
            // empty value disappears and an empty one after a value stays a field.
            if (result.IsEmpty()) result = piece;
            else result += u"," + piece;
        }
    }
    coords = result;
}

CString MoveFig(ImgMapShapeKind kind, const CString& coords, int d, const CSize& display) {
    CRect bounds(0, 0, display.cx, display.cy);
    switch (kind) {
    case IMGMAP_KIND_RECT:
    case IMGMAP_KIND_CIRCLE:
        return moveRect(coords, d, bounds);
    case IMGMAP_KIND_POLY:
        return movePoly(coords, d, bounds);
    default:
        return coords;
    }
}

CString MoveFig(const ImgMapKindLabels& labels, const CString& kindLabel, const CString& coords, int d,
                const CSize& display) {
    return MoveFig(labels.kindOf(kindLabel), coords, d, display);
}

}  // namespace ImgMapCoords
