// CF_HDROP blocks: reading their names within the block's bounds, and making them.
#include "platform/windows/DropFiles.h"

#include <cstring>

namespace {

// The names of a locked block, each read up to its NUL or the block's end.
std::vector<CString> readNames(const BYTE* data, SIZE_T size) {
    std::vector<CString> out;
    if (!data || size < sizeof(DROPFILES)) return out;
    DROPFILES header;
    std::memcpy(&header, data, sizeof(header));
    // The names may start no earlier than byte 20, the end of the header, and no later than the
    // block's last byte. An offset equal to size is refused too.
    if (header.pFiles < sizeof(DROPFILES) || header.pFiles >= size) return out;
    SIZE_T at = header.pFiles;
    if (header.fWide) {
        for (;;) {
            std::u16string name;
            // A wide character needs two bytes inside the block, so an odd last byte is left
            // unread. The low byte comes first: 0x41 then 0x00 gives 0x0041.
            while (at + 1 < size) {
                char16_t c = static_cast<char16_t>(data[at] | (data[at + 1] << 8));
                at += 2;
                if (c == 0) break;
                name += c;
            }
            // An empty name is the list's end marker, so it is not added.
            if (name.empty()) break;
            out.emplace_back(name.c_str(), static_cast<int>(name.size()));
            // A name cut off by the block's end is still kept, and the list then ends without its
            // empty name.
            if (at + 1 >= size) break;
        }
    } else {
        for (;;) {
            std::string name;
            while (at < size) {
                char c = static_cast<char>(data[at++]);
                if (c == 0) break;
                name += c;
            }
            if (name.empty()) break;
            out.push_back(CString::fromUtf8(name));
            if (at >= size) break;
        }
    }
    return out;
}

std::vector<CString> namesOf(HDROP drop) {
    const SIZE_T size = GlobalSize(drop);
    const auto* data = static_cast<const BYTE*>(GlobalLock(drop));
    if (!data) return {};
    // The names are copied out while the block is locked, so they stay usable after the unlock.
    std::vector<CString> names = readNames(data, size);
    GlobalUnlock(drop);
    return names;
}

}  // namespace

UINT DragQueryFileW(HDROP drop, UINT index, LPWSTR buffer, UINT size) {
    const std::vector<CString> names = namesOf(drop);
    // This test has to precede the range check, which would answer 0 for the same index.
    if (index == 0xFFFFFFFFu) return static_cast<UINT>(names.size());
    if (index >= names.size()) return 0;
    const CString& name = names[index];
    const UINT length = static_cast<UINT>(name.GetLength());
    if (!buffer) return length;
    if (size == 0) return 0;
    // The zero size has returned by now, so size - 1 cannot wrap. A name of 10 characters with
    // size 8 copies 7 and puts the NUL at index 7.
    const UINT copied = length < size - 1 ? length : size - 1;
    std::memcpy(buffer, name.GetString(), copied * sizeof(char16_t));
    buffer[copied] = 0;
    return copied;
}

BOOL DragQueryPoint(HDROP drop, POINT* point) {
    const auto* data = static_cast<const BYTE*>(GlobalLock(drop));
    if (!data) return FALSE;
    BOOL client = FALSE;
    if (GlobalSize(drop) >= sizeof(DROPFILES)) {
        DROPFILES header;
        std::memcpy(&header, data, sizeof(header));
        if (point) *point = header.pt;
        client = header.fNC ? FALSE : TRUE;
    }
    GlobalUnlock(drop);
    return client;
}

HDROP ZynDropFiles::make(const std::vector<CString>& names, POINT point) {
    // Starts at 1 for the NUL that ends the list. Names of 3 and 5 characters give 1 + 4 + 6 = 11
    // characters, so the block takes 20 + 22 = 42 bytes.
    SIZE_T chars = 1;
    for (const CString& n : names) chars += static_cast<SIZE_T>(n.GetLength()) + 1;
    // GHND zeroes the memory, and the NULs after the names and the list rely on that.
    HGLOBAL block = GlobalAlloc(GHND, sizeof(DROPFILES) + chars * sizeof(char16_t));
    if (!block) return nullptr;
    auto* data = static_cast<BYTE*>(GlobalLock(block));
    if (!data) {
        GlobalFree(block);
        return nullptr;
    }
    // fWide keeps its default of TRUE, matching the two-byte characters written below.
    DROPFILES header;
    header.pFiles = sizeof(DROPFILES);
    header.pt = point;
    std::memcpy(data, &header, sizeof(header));
    SIZE_T at = sizeof(DROPFILES);
    for (const CString& n : names) {
        for (int i = 0; i < n.GetLength(); ++i, at += 2) {
            const char16_t c = n.GetString()[i];
            data[at] = static_cast<BYTE>(c & 0xFF);
            data[at + 1] = static_cast<BYTE>(c >> 8);
        }
        at += 2;  // the NUL, zero already
    }
    GlobalUnlock(block);
    return block;
}

std::vector<CString> ZynDropFiles::names(HDROP drop) {
    return namesOf(drop);
}
