// The art-object list and its file. The file, little-endian throughout:
//   "ZMIF", version (u32, 1), object count (u32), combined picture length (u32), the
//   combined picture (PNG); then per object: kind (u32: 1 raster, 2 metafile), x, y, width,
//   height (i32), payload length (u32), payload (the PNG of a raster object, the metafile's
//   own bytes).
// The combined picture comes first so that a reader wanting only the picture (picoImage)
// stops there. Every length is checked against what is left before it is read.
#include "platform/image/ArtObject.h"

#include "platform/windows/Exceptions.h"
#include "platform/windows/MemFile.h"

#include <algorithm>
#include <cstring>

namespace {

// Keeps an ordered list of owned art objects and turns it into one block of bytes and back. Saving
// builds the whole block in memory before the file is touched; opening reads the whole block,
// parses it into a temporary list and appends to the real one only when every object was accepted.
// Both directions use the same little-endian helpers and header sizes, so a layout change must be
// made in Save, Open and readHeader together.
constexpr std::size_t kHeaderBytes = 16;
// Six 32-bit fields: kind, x, y, width, height and payload length.
constexpr std::size_t kObjectHeaderBytes = 24;

std::uint32_t le32(const unsigned char* p) {
    // Only the top byte needs the unsigned cast: shifted as an int, a value of 0x80 or more would
    // reach the sign bit.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

void put32(std::vector<unsigned char>& out, std::uint32_t v) {
    // Lowest byte first: 0x01020304 is appended as 04 03 02 01.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

// An empty result means the picture could not be encoded; Save takes it as failure.
std::vector<unsigned char> pngOf(const picoImage& image) {
    CMemFile mem;
    picoImage copy = image;
    if (copy.write_png(&mem, nullptr) <= 0) return {};
    return mem.GetBytes();
}

// Reads the header; false when the bytes are not a list file of our version.
bool readHeader(const unsigned char* d, std::size_t n, std::uint32_t& count, std::size_t& combined) {
    if (!d || n < kHeaderBytes || std::memcmp(d, ZynArtFile::kMagic, 4) != 0 || le32(d + 4) != ZynArtFile::kVersion)
        return false;
    count = le32(d + 8);
    combined = le32(d + 12);
    // The subtraction cannot wrap, because fewer than kHeaderBytes bytes were refused above.
    return count <= CArtObList::kMaxObjects && combined <= n - kHeaderBytes;
}

}  // namespace

// Gives the picture's place without copying or decoding it. A combined length of 0 is refused
// here, though Open accepts it.
bool ZynArtFile::findCombinedPicture(const unsigned char* data, std::size_t size, std::size_t& offset,
                                     std::size_t& length) {
    std::uint32_t count = 0;
    std::size_t combined = 0;
    if (!readHeader(data, size, count, combined) || combined == 0) return false;
    offset = kHeaderBytes;
    length = combined;
    return true;
}

CArtObList::CArtObList(int blockSize) {
    // The block size only reserves room, capped at 1024; the list still grows past it.
    if (blockSize > 0) objects_.reserve(static_cast<std::size_t>(std::min(blockSize, 1024)));
}

CArtObList::~CArtObList() {
    RemoveObject();
}

CArtObj* CArtObList::GetAt(int index) const {
    if (index < 0 || index >= GetCount()) return nullptr;
    return objects_[static_cast<std::size_t>(index)];
}

void CArtObList::AddHead(CArtObj* obj) {
    // The list takes ownership and later deletes the object, so a pointer must not be added twice
    // or deleted by the caller. Null is ignored.
    if (obj) objects_.insert(objects_.begin(), obj);
}

void CArtObList::AddTail(CArtObj* obj) {
    if (obj) objects_.push_back(obj);
}

// Deletes the object as well as unlinking it, so the caller's pointer is dead after true. An
// object not in the list is left alone.
bool CArtObList::RemoveObject(CArtObj* obj) {
    auto it = std::find(objects_.begin(), objects_.end(), obj);
    if (it == objects_.end()) return false;
    objects_.erase(it);
    delete obj;
    return true;
}

void CArtObList::RemoveObject() {
    for (CArtObj* obj : objects_) delete obj;
    objects_.clear();
}

// Moves the group as a whole: the smallest x and y over all objects land on origin and the spacing
// is kept. With objects at (10,20) and (30,5) and origin (100,100), the corner is (10,5) and they
// end at (100,115) and (120,100).
void CArtObList::MoveObject(CPoint origin) {
    if (objects_.empty()) return;
    LONG left = objects_.front()->GetPosition(0).x, top = objects_.front()->GetPosition(0).y;
    for (const CArtObj* obj : objects_) {
        left = std::min(left, obj->GetPosition(0).x);
        top = std::min(top, obj->GetPosition(0).y);
    }
    for (CArtObj* obj : objects_) {
        CPoint p = obj->GetPosition(0);
        obj->SetPosition(CPoint(p.x - left + origin.x, p.y - top + origin.y), 0);
    }
}

bool CArtObList::CopyObject(const CArtObList& source, int /*mode*/) {
    if (source.objects_.empty()) return false;
    // Clones are appended behind the objects already here, and release hands each one to this
    // list.
    for (const CArtObj* obj : source.objects_) objects_.push_back(obj->Clone().release());
    return true;
}

bool CArtObList::Open(CFile* file, DWORD size, void* /*texture*/, const CString& /*openText*/) {
    if (!file) return false;
    std::vector<unsigned char> bytes;
    try {
        const ULONGLONG at = file->GetPosition(), length = file->GetLength();
        const ULONGLONG left = length > at ? length - at : 0;
        // Reading starts at the file's current position; a size of 0 means everything up to the
        // end, and a larger size is cut to what is left.
        const ULONGLONG want = size ? std::min<ULONGLONG>(size, left) : left;
        if (want < kHeaderBytes || want > picoImage::kMaxBytes) return false;
        bytes.resize(static_cast<std::size_t>(want));
        if (file->Read(bytes.data(), static_cast<UINT>(want)) != want) return false;
    } catch (const CException&) {
        return false;
    }
    const unsigned char* d = bytes.data();
    const std::size_t n = bytes.size();
    std::uint32_t count = 0;
    std::size_t combined = 0;
    if (!readHeader(d, n, count, combined)) return false;
    // The combined picture is skipped undecoded. With 100 bytes of it, the first object header
    // starts at 116 and its payload at 140.
    std::size_t at = kHeaderBytes + combined;
    std::vector<std::unique_ptr<CArtObj>> read;
    for (std::uint32_t i = 0; i < count; ++i) {
        // at never exceeds n, since each length is checked before at moves past it, so n - at
        // cannot wrap.
        if (n - at < kObjectHeaderBytes) return false;
        const std::uint32_t kind = le32(d + at);
        const auto x = static_cast<std::int32_t>(le32(d + at + 4)), y = static_cast<std::int32_t>(le32(d + at + 8));
        const auto w = static_cast<std::int32_t>(le32(d + at + 12)), h = static_cast<std::int32_t>(le32(d + at + 16));
        const std::size_t payload = le32(d + at + 20);
        at += kObjectHeaderBytes;
        if (payload == 0 || payload > n - at) return false;
        if (w < 1 || h < 1 || w > picoImage::kMaxSide || h > picoImage::kMaxSide) return false;
        std::unique_ptr<CArtObj> obj;
        if (kind == CArtObj::KIND_RASTER) {
            auto image = std::make_unique<picoImage>();
            if (!image->read(d + at, static_cast<int>(payload))) return false;
            // A raster object's stored size must match its decoded picture exactly, while a
            // metafile is resized to the stored size.
            if (image->width() != w || image->height() != h) return false;
            obj = std::make_unique<CArtObj>();
            obj->SetImage(image.release());
        } else if (kind == CArtObj::KIND_METAFILE) {
            auto meta = std::make_unique<CArtMetafile>();
            if (!meta->OpenBytes(d + at, payload) || !meta->Resize(w, h, 0)) return false;
            obj = std::move(meta);
        } else {
            return false;
        }
        obj->SetPosition(CPoint(x, y), 0);
        read.push_back(std::move(obj));
        at += payload;
    }
    // Reached only when all objects parsed; an earlier return frees the temporary ones and leaves
    // the list as it was.
    for (auto& obj : read) objects_.push_back(obj.release());
    return true;
}

bool CArtObList::Save(CFile* file, const picoImage& combined, void* /*texture*/) const {
    if (!file) return false;
    std::vector<unsigned char> out(ZynArtFile::kMagic, ZynArtFile::kMagic + 4);
    put32(out, ZynArtFile::kVersion);
    put32(out, static_cast<std::uint32_t>(objects_.size()));
    std::vector<unsigned char> picture = pngOf(combined);
    if (picture.empty()) return false;
    put32(out, static_cast<std::uint32_t>(picture.size()));
    out.insert(out.end(), picture.begin(), picture.end());
    for (const CArtObj* obj : objects_) {
        std::vector<unsigned char> payload;
        if (obj->GetKind() == CArtObj::KIND_METAFILE)
            payload = static_cast<const CArtMetafile*>(obj)->GetBytes();
        else if (obj->GetImage())
            payload = pngOf(*obj->GetImage());
        // One object without a payload fails the whole save, before anything is written.
        if (payload.empty()) return false;
        put32(out, static_cast<std::uint32_t>(obj->GetKind()));
        // Negative coordinates survive the unsigned cast: -5 is stored as 0xFFFFFFFB and Open
        // casts it back.
        put32(out, static_cast<std::uint32_t>(obj->GetPosition(0).x));
        put32(out, static_cast<std::uint32_t>(obj->GetPosition(0).y));
        put32(out, static_cast<std::uint32_t>(obj->GetSize().cx));
        put32(out, static_cast<std::uint32_t>(obj->GetSize().cy));
        put32(out, static_cast<std::uint32_t>(payload.size()));
        out.insert(out.end(), payload.begin(), payload.end());
    }
    try {
        file->Write(out.data(), static_cast<UINT>(out.size()));
    } catch (const CException&) {
        return false;
    }
    return true;
}
