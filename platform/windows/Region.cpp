/*
 * Represents regions as ZynSpans: a map from row y to sorted, separate column ranges, each holding
 * its first column but not its second. The shape functions build such rows, sampling pixel centres
 * for ellipses and polygons; combineSpans and offsetSpans make new rows from old, and the CRgn
 * methods and free functions keep the result in a ZynRegionObject. Touching ranges are merged and
 * rows without ranges left out, which the emptiness tests, regionType and EqualRgn depend on.
 */
#include "platform/windows/Region.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kLimit = 32767;

// Coordinates are held within -32767..32767, which also bounds how many rows a shape can take.
int clampCoord(long v) { return static_cast<int>(std::clamp<long>(v, -kLimit, kLimit)); }

// Merges sorted, possibly overlapping ranges.
std::vector<std::pair<int, int>> normalise(std::vector<std::pair<int, int>> in) {
    std::sort(in.begin(), in.end());
    std::vector<std::pair<int, int>> out;
    for (auto& s : in) {
        if (s.first >= s.second) continue;
        // The <= joins touching ranges as well: {1,4}, {4,6} and {9,9} come out as {1,6}, the
        // empty one having been skipped.
        if (!out.empty() && s.first <= out.back().second) out.back().second = std::max(out.back().second, s.second);
        else out.push_back(s);
    }
    return out;
}

int regionType(const ZynSpans& s) {
    if (s.empty()) return NULLREGION;
    // One rectangle: every row holds the same single span and the rows are consecutive.
    const auto& first = s.begin()->second;
    int expect = s.begin()->first;
    // Rows 2, 3 and 5 with the same range are complex, since 5 is not the expected 4.
    for (const auto& [y, row] : s) {
        if (y != expect++ || row.size() != 1 || row != first) return COMPLEXREGION;
    }
    return SIMPLEREGION;
}

}  // namespace

namespace ZynGdi {

ZynSpans rectSpans(const CRect& rect) {
    ZynSpans out;
    CRect r(clampCoord(rect.left), clampCoord(rect.top), clampCoord(rect.right), clampCoord(rect.bottom));
    r.NormalizeRect();
    if (r.IsRectEmpty()) return out;
    // Right and bottom lie outside: (2,1,5,3) gives rows 1 and 2, each {2,5}.
    for (int y = r.top; y < r.bottom; ++y) out[y] = {{r.left, r.right}};
    return out;
}

ZynSpans ellipseSpans(const CRect& rect) {
    ZynSpans out;
    CRect r(clampCoord(rect.left), clampCoord(rect.top), clampCoord(rect.right), clampCoord(rect.bottom));
    r.NormalizeRect();
    if (r.IsRectEmpty()) return out;
    double a = r.Width() / 2.0, b = r.Height() / 2.0;
    double cx = r.left + a, cy = r.top + b;
    for (int y = r.top; y < r.bottom; ++y) {
        // The row is measured at its centre. For (0,0,4,4), row 0 has dy -0.75 and half about
        // 1.32, giving {1,3}; row 1 has dy -0.25 and half about 1.94, giving {0,4}. The empty
        // check above keeps b from being 0.
        double dy = (y + 0.5 - cy) / b;
        double t = 1.0 - dy * dy;
        if (t < 0) continue;
        double half = a * std::sqrt(t);
        // Pixels whose centre x + 0.5 lies within [cx - half, cx + half].
        int x0 = static_cast<int>(std::ceil(cx - half - 0.5));
        int x1 = static_cast<int>(std::floor(cx + half - 0.5)) + 1;
        x0 = std::max(x0, static_cast<int>(r.left));
        x1 = std::min(x1, static_cast<int>(r.right));
        if (x0 < x1) out[y] = {{x0, x1}};
    }
    return out;
}

ZynSpans polygonSpans(const POINT* points, int count, int fillMode) {
    ZynSpans out;
    if (!points || count < 3) return out;
    std::vector<std::pair<double, double>> p;
    p.reserve(static_cast<std::size_t>(count));
    int top = kLimit, bottom = -kLimit;
    for (int i = 0; i < count; ++i) {
        int x = clampCoord(points[i].x), y = clampCoord(points[i].y);
        p.emplace_back(x, y);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    struct Crossing {
        double x;
        int dir;
    };
    std::vector<Crossing> xs;
    for (int y = top; y < bottom; ++y) {
        // Vertices are whole numbers, so a line at y + 0.5 passes through none of them and each
        // crossing is clear-cut.
        double yc = y + 0.5;
        xs.clear();
        for (int i = 0; i < count; ++i) {
            auto [x0, y0] = p[static_cast<std::size_t>(i)];
            auto [x1, y1] = p[static_cast<std::size_t>((i + 1) % count)];
            // A level edge has no crossing and would divide by zero below.
            if (y0 == y1) continue;
            double lo = std::min(y0, y1), hi = std::max(y0, y1);
            if (yc < lo || yc >= hi) continue;
            xs.push_back({x0 + (yc - y0) * (x1 - x0) / (y1 - y0), y1 > y0 ? 1 : -1});
        }
        if (xs.size() < 2) continue;
        std::sort(xs.begin(), xs.end(), [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
        std::vector<std::pair<int, int>> row;
        int winding = 0;
        // Between neighbouring crossings, ALTERNATE fills every second gap and WINDING those with
        // a nonzero sum of directions: directions 1, 1, -1, -1 give sums 1, 2, 1, so WINDING fills
        // all three gaps and ALTERNATE the first and last.
        for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
            winding += xs[i].dir;
            bool inside = fillMode == WINDING ? winding != 0 : (i % 2 == 0);
            if (!inside) continue;
            // A pixel belongs to the gap if its centre is at or right of the left crossing and
            // left of the right one, so polygons sharing an edge do not both take a pixel on it.
            // The triangle (0,0), (4,0), (0,4) crosses row 0 at 0 and 3.5 and gives {0,3}; row 3
            // crosses at 0 and 0.5 and gives nothing.
            int x0 = static_cast<int>(std::ceil(xs[i].x - 0.5));
            int x1 = static_cast<int>(std::ceil(xs[i + 1].x - 0.5));
            if (x0 < x1) row.emplace_back(x0, x1);
        }
        row = normalise(std::move(row));
        if (!row.empty()) out[y] = std::move(row);
    }
    return out;
}

ZynSpans combineSpans(const ZynSpans& a, const ZynSpans& b, int mode) {
    if (mode == RGN_COPY) return a;
    ZynSpans out;
    auto rowOf = [](const ZynSpans& s, int y) {
        auto it = s.find(y);
        return it == s.end() ? std::vector<std::pair<int, int>>{} : it->second;
    };
    std::vector<int> ys;
    for (auto& [y, r] : a) ys.push_back(y);
    for (auto& [y, r] : b) ys.push_back(y);
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    for (int y : ys) {
        auto ra = rowOf(a, y), rb = rowOf(b, y);
        // Sweep over the edges of both rows.
        std::vector<int> edges;
        for (auto& s : ra) { edges.push_back(s.first); edges.push_back(s.second); }
        for (auto& s : rb) { edges.push_back(s.first); edges.push_back(s.second); }
        std::sort(edges.begin(), edges.end());
        edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
        auto in = [](const std::vector<std::pair<int, int>>& r, int x) {
            for (auto& s : r)
                if (x >= s.first && x < s.second) return true;
            return false;
        };
        std::vector<std::pair<int, int>> row;
        // Nothing changes between neighbouring edges, so testing the left end settles the piece.
        // {0,10} with {4,6} has edges 0, 4, 6, 10: RGN_DIFF keeps {0,4} and {6,10}, while RGN_OR
        // keeps all three pieces, which normalise joins to {0,10}.
        for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
            int x = edges[i];
            bool ia = in(ra, x), ib = in(rb, x);
            bool keep = mode == RGN_AND ? (ia && ib) : mode == RGN_OR ? (ia || ib) : mode == RGN_XOR ? (ia != ib) : (ia && !ib);
            if (keep) row.emplace_back(x, edges[i + 1]);
        }
        row = normalise(std::move(row));
        if (!row.empty()) out[y] = std::move(row);
    }
    return out;
}

bool spansContain(const ZynSpans& spans, int x, int y) {
    auto it = spans.find(y);
    if (it == spans.end()) return false;
    for (auto& s : it->second)
        if (x >= s.first && x < s.second) return true;
    return false;
}

CRect spansBox(const ZynSpans& spans) {
    if (spans.empty()) return CRect();
    // Starts with left and right inverted so that the first row sets both. The map is ordered, so
    // its first and last keys give top and bottom, plus 1 as bottom lies outside.
    CRect box(kLimit, spans.begin()->first, -kLimit, spans.rbegin()->first + 1);
    for (auto& [y, row] : spans) {
        box.left = std::min<LONG>(box.left, row.front().first);
        box.right = std::max<LONG>(box.right, row.back().second);
    }
    return box;
}

void offsetSpans(ZynSpans& spans, int dx, int dy) {
    ZynSpans out;
    for (auto& [y, row] : spans) {
        auto moved = row;
        // A range pushed against the limit shrinks and may vanish: {32760,32767} moved by 10
        // becomes {32767,32767}, which normalise drops.
        for (auto& s : moved) { s.first = clampCoord(static_cast<long>(s.first) + dx); s.second = clampCoord(static_cast<long>(s.second) + dx); }
        moved = normalise(std::move(moved));
        if (!moved.empty()) out[clampCoord(static_cast<long>(y) + dy)] = std::move(moved);
    }
    spans.swap(out);
}

}  // namespace ZynGdi

namespace {

HRGN makeRegion(ZynSpans spans) {
    auto* r = new ZynRegionObject;
    r->rows = std::move(spans);
    return r;
}

}  // namespace

BOOL CRgn::CreateRectRgn(int left, int top, int right, int bottom) {
    return attachNew(makeRegion(ZynGdi::rectSpans(CRect(left, top, right, bottom))));
}

BOOL CRgn::CreateRectRgnIndirect(LPCRECT rect) {
    return rect ? CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom) : FALSE;
}

BOOL CRgn::CreateEllipticRgn(int left, int top, int right, int bottom) {
    return attachNew(makeRegion(ZynGdi::ellipseSpans(CRect(left, top, right, bottom))));
}

BOOL CRgn::CreateEllipticRgnIndirect(LPCRECT rect) {
    return rect ? CreateEllipticRgn(rect->left, rect->top, rect->right, rect->bottom) : FALSE;
}

BOOL CRgn::CreatePolygonRgn(const POINT* points, int count, int fillMode) {
    // Two points are accepted and give an empty region, since polygonSpans needs three.
    if (!points || count < 2 || (fillMode != ALTERNATE && fillMode != WINDING)) return FALSE;
    return attachNew(makeRegion(ZynGdi::polygonSpans(points, count, fillMode)));
}

void CRgn::SetRectRgn(int left, int top, int right, int bottom) {
    if (data()) data()->rows = ZynGdi::rectSpans(CRect(left, top, right, bottom));
}

void CRgn::SetRectRgn(LPCRECT rect) {
    if (rect) SetRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

int CRgn::CombineRgn(CRgn* a, CRgn* b, int mode) {
    if (!data() || !a || !a->data() || mode < RGN_AND || mode > RGN_COPY) return ERROR;
    if (mode != RGN_COPY && (!b || !b->data())) return ERROR;
    // Built apart before rows is replaced, so this region may be a or b itself.
    ZynSpans result = ZynGdi::combineSpans(a->data()->rows, mode == RGN_COPY ? a->data()->rows : b->data()->rows, mode);
    data()->rows = std::move(result);
    return regionType(data()->rows);
}

int CRgn::CopyRgn(CRgn* source) { return CombineRgn(source, nullptr, RGN_COPY); }

BOOL CRgn::EqualRgn(CRgn* other) const {
    // The same pixels give the same rows whichever shape function made them, as touching ranges
    // are kept merged.
    return data() && other && other->data() && data()->rows == other->data()->rows;
}

int CRgn::OffsetRgn(int dx, int dy) {
    if (!data()) return ERROR;
    ZynGdi::offsetSpans(data()->rows, dx, dy);
    return regionType(data()->rows);
}

int CRgn::GetRgnBox(LPRECT rect) const {
    if (!data()) return ERROR;
    // rect may be null when just the type is wanted.
    if (rect) *rect = ZynGdi::spansBox(data()->rows);
    return regionType(data()->rows);
}

BOOL CRgn::PtInRegion(int x, int y) const { return data() && ZynGdi::spansContain(data()->rows, x, y); }

BOOL CRgn::RectInRegion(LPCRECT rect) const {
    if (!data() || !rect) return FALSE;
    // One shared pixel is enough; combineSpans stores no empty rows, so empty() means no overlap.
    return !ZynGdi::combineSpans(data()->rows, ZynGdi::rectSpans(*rect), RGN_AND).empty();
}

HRGN CreateRectRgn(int left, int top, int right, int bottom) { return makeRegion(ZynGdi::rectSpans(CRect(left, top, right, bottom))); }

HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode) {
    if (!points || count < 2 || (fillMode != ALTERNATE && fillMode != WINDING)) return nullptr;
    return makeRegion(ZynGdi::polygonSpans(points, count, fillMode));
}

BOOL PtInRegion(HRGN region, int x, int y) { return region && ZynGdi::spansContain(region->rows, x, y); }
