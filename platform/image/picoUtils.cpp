// Picture formats told from a file's first bytes.
#include "platform/image/picoImage.h"

#include "platform/image/ArtObject.h"

#include "platform/files/FileStatus.h"

#include <cstring>
#include <fstream>
#include <string>

namespace {

std::uint32_t le32(const unsigned char* p) {
    // The top byte is widened to unsigned first, since shifting it by 24 as an int could reach the
    // sign bit. Bytes 28 00 00 00 in hex give 40.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

int formatOfPath(const std::string& path) {
    if (path.empty()) return PICO_FORMAT_NONE;
    std::ifstream in(path, std::ios::binary);
    if (!in) return PICO_FORMAT_NONE;
    // The tests in get_format look no further than byte 44, so 64 are enough.
    unsigned char head[64] = {};
    in.read(reinterpret_cast<char*>(head), sizeof(head));
    // The count really read is passed on, so a short file fails the length tests instead of
    // matching on the zero filling.
    return picoUtils::get_format(head, static_cast<std::size_t>(in.gcount()));
}

}  // namespace

// Each test checks n before it touches the bytes, so any length may be given.
int picoUtils::get_format(const unsigned char* d, std::size_t n) {
    if (!d) return PICO_FORMAT_NONE;
    static const unsigned char png[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (n >= 8 && std::memcmp(d, png, 8) == 0) return PICO_FORMAT_PNG;
    if (n >= 6 && (std::memcmp(d, "GIF87a", 6) == 0 || std::memcmp(d, "GIF89a", 6) == 0)) return PICO_FORMAT_GIF;
    if (n >= 3 && d[0] == 0xFF && d[1] == 0xD8 && d[2] == 0xFF) return PICO_FORMAT_JPEG;
    // "BM", then a DIB header of one of the sizes the format has known.
    if (n >= 18 && d[0] == 'B' && d[1] == 'M') {
        // The size field follows the 14-byte file header; two letters alone would also match plain
        // text starting with "BM".
        std::uint32_t dib = le32(d + 14);
        if (dib == 12 || dib == 40 || dib == 52 || dib == 56 || dib == 64 || dib == 108 || dib == 124)
            return PICO_FORMAT_BMP;
    }
    if (n >= 8 && std::memcmp(d, ZynArtFile::kMagic, 4) == 0 && le32(d + 4) == ZynArtFile::kVersion)
        return PICO_FORMAT_ARTOBJ_LIST;
    // A placeable Windows metafile, or an enhanced metafile (record 1 with " EMF" at 40).
    if (n >= 4 && le32(d) == 0x9AC6CDD7u) return PICO_FORMAT_METAFILE;
    if (n >= 44 && le32(d) == 1 && std::memcmp(d + 40, " EMF", 4) == 0) return PICO_FORMAT_METAFILE;
    return PICO_FORMAT_NONE;
}

int picoUtils::get_fileformat(const char16_t* path) {
    return path ? formatOfPath(zynNativePath(path)) : PICO_FORMAT_NONE;
}

// Where wchar_t is 32 bits wide, characters past U+FFFF become surrogate pairs: U+1F600 leaves
// 0xF600, which gives D83D and DE00. Smaller values are copied as they are.
int picoUtils::get_fileformat(const wchar_t* path) {
    if (!path) return PICO_FORMAT_NONE;
    std::u16string p;
    for (const wchar_t* c = path; *c; ++c) {
        auto v = static_cast<char32_t>(*c);
        if (v >= 0x10000) {
            v -= 0x10000;
            p += static_cast<char16_t>(0xD800 + (v >> 10));
            p += static_cast<char16_t>(0xDC00 + (v & 0x3FF));
        } else {
            p += static_cast<char16_t>(v);
        }
    }
    return get_fileformat(p.c_str());
}
