// Metafile art objects. A metafile comes from the user's site, so its header and every
// record are checked against what is left of the bytes before anything is read from them:
// a record running past the end, or a file ending before its end record, is refused whole.
// Placeable WMFs draw through the picture codec module's metafile reader; EMFs give their size
// from their header record and are refused where pixels are needed.
#include "platform/image/ArtObject.h"

#include "platform/image/PictureCodec.h"
#include "platform/image/PictureCodecLoader.h"

#include "platform/files/FileStatus.h"

#include <cmath>
#include <cstring>
#include <fstream>

namespace {

std::uint16_t le16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
std::uint32_t le32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::int32_t sle32(const unsigned char* p) {
    return static_cast<std::int32_t>(le32(p));
}

constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7u;
constexpr std::size_t kPlaceableBytes = 22;
constexpr std::size_t kWmfHeaderBytes = 18;
constexpr std::uint32_t kEmfSignature = 0x464D4520u;  // " EMF"
constexpr std::size_t kEmfHeaderMin = 88;
constexpr std::uint32_t kEmrEof = 14;

// Pixels at 96 per inch of a length in logical units of `perInch` to the inch.
long long toPixels(long long units, long long perInch) {
    return (std::llabs(units) * 96 + perInch / 2) / perInch;
}

bool sizeInRange(long long w, long long h) {
    return w >= 1 && h >= 1 && w <= picoImage::kMaxSide && h <= picoImage::kMaxSide;
}

bool inspectWmf(const unsigned char* d, std::size_t n, CSize& natural) {
    if (n < kPlaceableBytes + kWmfHeaderBytes || le32(d) != kPlaceableKey) return false;
    const auto left = static_cast<std::int16_t>(le16(d + 6)), top = static_cast<std::int16_t>(le16(d + 8));
    const auto right = static_cast<std::int16_t>(le16(d + 10)), bottom = static_cast<std::int16_t>(le16(d + 12));
    const std::uint16_t inch = le16(d + 14);
    if (inch == 0) return false;
    const long long w = toPixels(static_cast<long long>(right) - left, inch);
    const long long h = toPixels(static_cast<long long>(bottom) - top, inch);
    if (!sizeInRange(w, h)) return false;
    const unsigned char* header = d + kPlaceableBytes;
    const std::uint16_t type = le16(header);
    if ((type != 1 && type != 2) || le16(header + 2) != 9) return false;
    std::size_t at = kPlaceableBytes + kWmfHeaderBytes;
    for (;;) {
        if (n - at < 6) return false;  // no end record
        const std::uint64_t bytes = static_cast<std::uint64_t>(le32(d + at)) * 2;
        const std::uint16_t function = le16(d + at + 4);
        if (bytes == 0) break;  // a record of no length ends the metafile
        if (bytes < 6 || bytes > n - at) return false;
        if (function == 0) break;  // the end record
        at += static_cast<std::size_t>(bytes);
    }
    natural = CSize(static_cast<int>(w), static_cast<int>(h));
    return true;
}

bool inspectEmf(const unsigned char* d, std::size_t n, CSize& natural) {
    if (n < kEmfHeaderMin || le32(d) != 1 || le32(d + 40) != kEmfSignature) return false;
    const std::uint32_t headerBytes = le32(d + 4);
    if (headerBytes < kEmfHeaderMin || headerBytes > n || headerBytes % 4 != 0) return false;
    // The frame is in hundredths of a millimetre; the bounds, in device pixels, stand in
    // when the frame is empty.
    long long w = toPixels(static_cast<long long>(sle32(d + 32)) - sle32(d + 24), 2540);
    long long h = toPixels(static_cast<long long>(sle32(d + 36)) - sle32(d + 28), 2540);
    if (w == 0 || h == 0) {
        w = std::llabs(static_cast<long long>(sle32(d + 16)) - sle32(d + 8)) + 1;
        h = std::llabs(static_cast<long long>(sle32(d + 20)) - sle32(d + 12)) + 1;
    }
    if (!sizeInRange(w, h)) return false;
    std::size_t at = headerBytes;
    for (;;) {
        if (n - at < 8) return false;  // no end record
        const std::uint32_t type = le32(d + at), bytes = le32(d + at + 4);
        if (bytes == 0) break;
        if (bytes < 8 || bytes % 4 != 0 || bytes > n - at) return false;
        if (type == kEmrEof) break;
        at += bytes;
    }
    natural = CSize(static_cast<int>(w), static_cast<int>(h));
    return true;
}

bool readWhole(const CString& path, std::vector<unsigned char>& out) {
    const std::string native = zynNativePath(path.GetString());
    if (native.empty()) return false;
    std::ifstream in(native, std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size <= 0 || static_cast<std::uint64_t>(size) > CArtMetafile::kMaxFileBytes) return false;
    in.seekg(0, std::ios::beg);
    out.resize(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(out.data()), size);
    return in.gcount() == size;
}

}  // namespace

bool CArtMetafile::Inspect(const unsigned char* data, std::size_t size, int& kind, CSize& natural) {
    if (!data) return false;
    if (inspectWmf(data, size, natural)) {
        kind = METAFILE_WMF;
        return true;
    }
    if (inspectEmf(data, size, natural)) {
        kind = METAFILE_EMF;
        return true;
    }
    return false;
}

bool CArtMetafile::Open(const CString& path) {
    std::vector<unsigned char> bytes;
    return readWhole(path, bytes) && OpenBytes(bytes.data(), bytes.size());
}

bool CArtMetafile::OpenBytes(const unsigned char* data, std::size_t size) {
    int kind = METAFILE_NONE;
    CSize natural;
    if (size > kMaxFileBytes || !Inspect(data, size, kind, natural)) return false;
    bytes_.assign(data, data + size);
    kind_ = kind;
    natural_ = natural;
    size_ = natural;
    return true;
}

bool CArtMetafile::Resize(int width, int height, int /*mode*/) {
    // A metafile scales when drawn: only the size it is drawn at changes.
    if (kind_ == METAFILE_NONE || !sizeInRange(width, height)) return false;
    size_ = CSize(width, height);
    return true;
}

bool CArtMetafile::Render(picoImage& out) const {
    if (kind_ != METAFILE_WMF) return false;
    ZynImage::PictureCodec* codec = ZynImage::pictureCodec();
    std::vector<std::uint8_t> rgba;
    return codec && codec->renderMetafile(bytes_.data(), bytes_.size(), size_.cx, size_.cy, rgba) &&
           out.set_rgba(size_.cx, size_.cy, rgba);
}

std::unique_ptr<CArtObj> CArtMetafile::Clone() const {
    auto copy = std::make_unique<CArtMetafile>();
    copy->position_ = position_;
    copy->size_ = size_;
    copy->bytes_ = bytes_;
    copy->kind_ = kind_;
    copy->natural_ = natural_;
    return copy;
}
