// Raster art objects: a picture at a position, resized, drawn, put over a matte colour,
// and the combining of a list's objects into one picture. Metafile objects are in
// ArtMetafile.cpp, the list and its file in ArtObList.cpp.
#include "platform/image/ArtObject.h"

#include <algorithm>
#include <limits>

bool CArtObj::Open(const CString& path) {
    auto image = std::make_unique<picoImage>();
    if (!image->read(path.GetString())) return false;
    return SetImage(image.release());
}

// The raw pointer goes into a unique_ptr at once, so a refused picture is deleted here as well and
// the caller must not touch it again. On refusal the object keeps its former picture and size;
// size_ and image_ change together.
bool CArtObj::SetImage(picoImage* image) {
    std::unique_ptr<picoImage> held(image);
    if (!held || held->empty()) return false;
    size_ = CSize(held->width(), held->height());
    image_ = std::move(held);
    return true;
}

CPoint CArtObj::GetPosition(int /*mode*/) const {
    return position_;
}

void CArtObj::SetPosition(CPoint position, int /*mode*/) {
    position_ = position;
}

// size_ changes only after the picture has been scaled, so the two still agree when the picture
// library refuses.
bool CArtObj::Resize(int width, int height, int mode) {
    if (!image_ || width < 1 || height < 1 || width > picoImage::kMaxSide || height > picoImage::kMaxSide) return false;
    if (!image_->resize(width, height, mode)) return false;
    size_ = CSize(width, height);
    return true;
}

bool CArtObj::Render(picoImage& out) const {
    if (!image_ || image_->empty()) return false;
    out = *image_;
    return true;
}

// The pixels are copied too, so resizing or filling the clone leaves this object's picture alone.
// An object without a picture gives a clone without one.
std::unique_ptr<CArtObj> CArtObj::Clone() const {
    auto copy = std::make_unique<CArtObj>();
    copy->position_ = position_;
    copy->size_ = size_;
    if (image_) copy->image_ = std::make_unique<picoImage>(*image_);
    return copy;
}

bool CArtObj::FillMatColor(COLORREF color, int mode) {
    if (!image_ || image_->empty()) return false;
    std::vector<std::uint8_t> px = image_->rgba();
    const int r = GetRValue(color), g = GetGValue(color), b = GetBValue(color);
    for (std::size_t i = 0; i + 3 < px.size(); i += 4) {
        const int a = px[i + 3];
        // Opaque pixels have nothing to fill. In any mode but 1 only fully transparent pixels
        // (alpha 0) take the colour, and partly transparent ones keep their alpha.
        if (a == 255 || (mode != 1 && a != 0)) continue;
        // A weighted mean, with 127 added so that the division rounds to nearest. Value 200 at
        // alpha 128 over 100 gives (25600 + 12700 + 127) / 255 = 150; alpha 0 gives exactly the
        // matte value.
        px[i] = static_cast<std::uint8_t>((px[i] * a + r * (255 - a) + 127) / 255);
        px[i + 1] = static_cast<std::uint8_t>((px[i + 1] * a + g * (255 - a) + 127) / 255);
        px[i + 2] = static_cast<std::uint8_t>((px[i + 2] * a + b * (255 - a) + 127) / 255);
        px[i + 3] = 255;
    }
    // The new pixels go into a copy first, so a failing set_rgba leaves the object's picture as it
    // was.
    picoImage filled = *image_;
    if (!filled.set_rgba(image_->width(), image_->height(), px)) return false;
    *image_ = std::move(filled);
    return true;
}

CArtObj* CArtObList::Combine() const {
    if (objects_.empty()) return nullptr;
    long long left = std::numeric_limits<long long>::max(), top = left;
    // The extremes start reversed so that the first object replaces all four. Far edges are summed
    // as long long, since position plus size may not fit a LONG.
    long long right = std::numeric_limits<long long>::min(), bottom = right;
    for (const CArtObj* obj : objects_) {
        CPoint p = obj->GetPosition(0);
        CSize s = obj->GetSize();
        left = std::min<long long>(left, p.x);
        top = std::min<long long>(top, p.y);
        right = std::max<long long>(right, static_cast<long long>(p.x) + s.cx);
        bottom = std::max<long long>(bottom, static_cast<long long>(p.y) + s.cy);
    }
    const long long w = right - left, h = bottom - top;
    // Both sides are bounded before w * h * 4 sizes the canvas.
    if (w < 1 || h < 1 || w > picoImage::kMaxSide || h > picoImage::kMaxSide) return nullptr;
    std::vector<std::uint8_t> canvas(static_cast<std::size_t>(w * h * 4), 0);
    // The tail first, so that the head ends on top.
    for (auto it = objects_.rbegin(); it != objects_.rend(); ++it) {
        picoImage picture;
        if (!(*it)->Render(picture)) return nullptr;
        const std::vector<std::uint8_t>& src = picture.rgba();
        // Offsets count from the group's corner: with objects at x -5 and 10, left is -5 and they
        // land at 0 and 15. The canvas spans position plus GetSize(), so Render has to give a
        // picture of that size for the index below to stay inside.
        const long long ox = (*it)->GetPosition(0).x - left, oy = (*it)->GetPosition(0).y - top;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                const std::uint8_t* s = &src[(static_cast<std::size_t>(y) * picture.width() + x) * 4];
                std::uint8_t* d = &canvas[(static_cast<std::size_t>(oy + y) * w + (ox + x)) * 4];
                const int sa = s[3], da = d[3];
                // Source over destination with colours not premultiplied, hence the division by
                // outA; the skip at 0 also keeps that divisor from being zero. Source 200 at alpha
                // 128 over an opaque 100 gives outA 128 + 127 = 255 and colour (25600 + 12700) /
                // 255 = 150.
                const int outA = sa + da * (255 - sa) / 255;
                if (outA == 0) continue;
                for (int c = 0; c < 3; ++c)
                    d[c] = static_cast<std::uint8_t>((s[c] * sa + d[c] * da * (255 - sa) / 255) / outA);
                d[3] = static_cast<std::uint8_t>(outA);
            }
        }
    }
    auto image = std::make_unique<picoImage>();
    if (!image->set_rgba(static_cast<int>(w), static_cast<int>(h), canvas)) return nullptr;
    auto combined = std::make_unique<CArtObj>();
    combined->SetImage(image.release());
    combined->SetPosition(CPoint(static_cast<LONG>(left), static_cast<LONG>(top)), 0);
    return combined.release();
}
