/*
 * Loads the header lines of a programme file and answers lookups by name. loadFile must come
 * first: it drops any earlier lines, decodes the start of the file and keeps trimmed name and
 * value pairs in file order, which getValue then searches.
 */
#include "platform/toolkit/ZynRonv.h"

#include "platform/files/FileStatus.h"
#include "platform/common/AutoCodeConv.h"

#include <fstream>
#include <string>

namespace {
constexpr std::size_t kMaxBytes = 1 << 20;
}

bool CZynRonv::loadFile(const CString& path) {
    lines_.clear();
    if (path.IsEmpty()) return false;
    std::ifstream in(zynNativePath(path.GetString()), std::ios::binary);
    if (!in) return false;
    std::string bytes(kMaxBytes, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // read fails on a file shorter than the buffer, but gcount still tells how many bytes came.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    if (bytes.empty()) return false;
    CAutoCodeConv converter;
    const char16_t* text = converter.Import(bytes.data(), static_cast<unsigned long>(bytes.size()),
                                            CodeConv::CHARSET_NONE, true);
    if (!text) return false;
    const std::u16string all(text, static_cast<std::size_t>(converter.GetLength()));
    std::size_t start = 0;
    while (start < all.size()) {
        std::size_t end = all.find(u'\n', start);
        if (end == std::u16string::npos) end = all.size();
        CString line(all.substr(start, end - start));
        start = end + 1;
        line.TrimRight(u"\r");
        if (line.IsEmpty()) break;  // the header ends at the first blank line
        const int colon = line.Find(u':');
        // The first colon splits, so "a: b: c" is name "a" with value "b: c"; a line without a
        // colon, or starting with one, is skipped.
        if (colon <= 0) continue;
        CString name = line.Left(colon);
        CString value = line.Mid(colon + 1);
        name.Trim();
        value.Trim();
        lines_.emplace_back(name, value);
    }
    return !lines_.empty();
}

CString CZynRonv::getValue(const CString& name) const {
    // When a name occurs twice, the first line wins.
    for (const auto& [key, value] : lines_)
        if (key.CompareNoCase(name.GetString()) == 0) return value;
    return CString();
}
