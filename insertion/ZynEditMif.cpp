// The art-object metafile editor: loading, resizing the group and writing it back.
#include "insertion/ZynEditMif.h"

#include "platform/files/AtomicFile.h"
#include "platform/windows/MemFile.h"

#include <algorithm>
#include <memory>

// Keeps a list of art objects together with the path and open text it was loaded from, so the list
// can be rebuilt from its source. load fills the list and sets that pair, and clear drops both.
// Writing goes through writeObList, which moves the objects it is given; writeMif therefore
// reloads afterwards, while the static WriteMif works on a copy.
CZynEditMif::CZynEditMif() = default;

// The result of load is dropped here; after a failure getSourcePath stays empty.
CZynEditMif::CZynEditMif(const CString& path) {
    load(list, path, CString());
}

CZynEditMif::~CZynEditMif() {
    clear(list);
}

bool CZynEditMif::load(CArtObList& target, const CString& path, const CString& text) {
    const int format = picoUtils::get_fileformat(path.GetString());
    if (format == PICO_FORMAT_ARTOBJ_LIST) {
        CFile file;
        // Other programs may read the file meanwhile but not write to it.
        if (!file.Open(path.GetString(), CFile::modeRead | CFile::shareDenyWrite)) return false;
        if (!target.Open(&file, 0, nullptr, text)) return false;
    } else {
        std::unique_ptr<CArtObj> obj;
        if (format == PICO_FORMAT_METAFILE)
            obj = std::make_unique<CArtMetafile>();
        else
            obj = std::make_unique<CArtObj>();
        if (!obj->Open(path)) return false;
        target.AddHead(obj.release());
    }
    // Catches a list file that opens but holds no objects, before the source is remembered.
    if (target.IsEmpty()) return false;
    sourcePath = path;
    openText = text;
    return true;
}

void CZynEditMif::clear(CArtObList& target) {
    target.RemoveObject();
    sourcePath.Empty();
    openText.Empty();
}

CSize CZynEditMif::getBoundingSize() const {
    CSize bounding(0, 0);
    for (int i = 0; i < list.GetCount(); ++i) {
        CSize s = list.GetAt(i)->GetSize();
        bounding.cx = std::max(bounding.cx, s.cx);
        bounding.cy = std::max(bounding.cy, s.cy);
    }
    return bounding;
}

bool CZynEditMif::resize(int width, int height, int mode) {
    const CSize bounding = getBoundingSize();
    // Both sides are divisors below, so an empty or flat group is refused.
    if (bounding.cx <= 0 || bounding.cy <= 0) return false;
    bool changed = false;
    for (int i = 0; i < list.GetCount(); ++i) {
        CArtObj* obj = list.GetAt(i);
        const CSize s = obj->GetSize();
        // An object with the full bounding size gets the exact target size and keeps its position.
        if (s.cx == bounding.cx && s.cy == bounding.cy) {
            if (s.cx != width || s.cy != height) changed |= obj->Resize(width, height, mode);
            continue;
        }
        if (s.cx <= 0 || s.cy <= 0) continue;
        // With a 200 x 100 bounding and a 100 x 50 target, a 50 x 20 object at (40, 10) becomes 25
        // x 10 at (20, 5). The products are 64-bit so that they do not overflow before the
        // division.
        const long long newW = static_cast<long long>(width) * s.cx / bounding.cx;
        const long long newH = static_cast<long long>(height) * s.cy / bounding.cy;
        const CPoint p = obj->GetPosition(0);
        const long long x = p.x * newW / s.cx, y = p.y * newH / s.cy;
        if (obj->Resize(static_cast<int>(newW), static_cast<int>(newH), mode)) {
            obj->SetPosition(CPoint(static_cast<LONG>(x), static_cast<LONG>(y)), 0);
            changed = true;
        }
    }
    return changed;
}

bool CZynEditMif::addPicoImage(const picoImage* image) {
    if (!image || image->empty()) return false;
    auto obj = std::make_unique<CArtObj>();
    if (!obj->SetImage(new picoImage(*image))) return false;
    // The old list goes only once the new object has its image, so a failure keeps it.
    clear(list);
    list.AddHead(obj.release());
    return true;
}

bool CZynEditMif::writeMif(const CString& path) {
    const bool written = writeObList(list, path);
    // Copied first because clear empties both members. The reload runs after a failed write too.
    const CString source = sourcePath, text = openText;
    clear(list);
    if (!source.IsEmpty()) load(list, source, text);
    return written;
}

bool CZynEditMif::WriteMif(const CArtObList& source, const CString& path) {
    CArtObList copy(std::max(source.GetCount(), 1));
    if (!copy.CopyObject(source, 0)) return false;
    const bool written = writeObList(copy, path);
    copy.RemoveObject();
    return written;
}

bool CZynEditMif::writeObList(CArtObList& target, const CString& path) {
    if (path.IsEmpty()) return false;
    // This changes the caller's list, even when a later step fails.
    target.MoveObject(CPoint(0, 0));
    std::unique_ptr<CArtObj> combined(target.Combine());
    if (!combined) return false;
    combined->FillMatColor(0xFFFFFFFF, 1);
    picoImage picture;
    if (!combined->ExtractImage(picture)) return false;
    combined.reset();
    // The list goes to memory first and then to the file whole, so a failed save leaves
    // the file that was there.
    CMemFile mem;
    if (!target.Save(&mem, picture, nullptr)) return false;
    const std::vector<BYTE> bytes = mem.GetBytes();
    return zynWriteFileAtomic(path.GetString(), bytes.data(), bytes.size());
}
