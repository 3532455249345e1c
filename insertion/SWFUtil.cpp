/*
 * Finds out the frame size and header values of a Flash movie without playing it. CSWFUtil::read
 * checks the eight-byte prefix and then takes one of two ways. An uncompressed movie is decoded
 * here from the first bytes of its body; a compressed one goes to measure, which asks the toolkit.
 * The toolkit supplies only a width and height, so on that way the version, length, frame rate and
 * frame count keep whatever they held before. Results are stored in the object's fields and count
 * only when read returns true.
 */
#include "insertion/SWFUtil.h"

#include "platform/files/FileStatus.h"
#include "platform/site/ZOZUtil.h"
#include "platform/toolkit/Engineers.h"
#include "platform/toolkit/SwfHeader.h"
#include "platform/toolkit/SwfMeasure.h"
#include "platform/windows/CString.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The text must not be null; read tests the path before calling.
CString fromWide(const wchar_t* text) {
    std::u16string out;
    for (; *text; ++text) {
        const auto c = static_cast<std::uint32_t>(*text);
        if (c > 0xFFFF && c <= 0x10FFFF) {
            out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return CString(out);
}

// The rectangle through toolkit function 40215; false without it.
bool measure(const CString& path, int& xMin, int& yMin, int& xMax, int& yMax) {
    CZynDllFunctionEngineer* functions = CZynDllFunctionEngineer::getInstance();
    auto create = functions ? reinterpret_cast<CreateSwfMeasureFunction>(
                                  functions->GetFunctionAddr(CZynSwfMeasure::kFunction))
                            : nullptr;
    if (!create) return false;
    CZynSwfMeasureIF* measurer = create();
    if (!measurer) return false;
    CString url = ZOZUtil::PCPathtoURL(path);
    if (url.IsEmpty()) url = path;
    int width = -1, height = -1;
    const bool ok = measurer->measure(url, width, height) && width > 0 && height > 0;
    // Freed before the result is tested, so failure and success both give the measurer back. The
    // four edges are written only on success, with the origin at 0, 0 because only a size is
    // known.
    measurer->deleteThis();
    if (!ok) return false;
    xMin = yMin = 0;
    xMax = width;
    yMax = height;
    return true;
}

}  // namespace

// The pointer is kept, not the text, so the caller's buffer must outlive later calls that pass
// null.
bool CSWFUtil::read(const wchar_t* newPath) {
    if (newPath) path = newPath;
    if (!path) return false;
    const CString file = fromWide(path);
    std::ifstream in(zynNativePath(file.GetString()), std::ios::binary);
    if (!in) return false;
    unsigned char prefix[8];
    in.read(reinterpret_cast<char*>(prefix), sizeof(prefix));
    if (in.gcount() != sizeof(prefix)) return false;
    const bool compressed = prefix[0] == 'C' && prefix[1] == 'W' && prefix[2] == 'S';
    const bool plain = prefix[0] == 'F' && prefix[1] == 'W' && prefix[2] == 'S';
    if (!compressed && !plain) return false;
    if (compressed) {
        in.close();
        return measure(file, xMin, yMin, xMax, yMax);
    }
    version = prefix[3];
    // Lowest byte first: 10 27 00 00 is 0x2710, or 10000. The last byte is made unsigned because
    // shifting it by 24 could overflow an int.
    fileLength = prefix[4] | (prefix[5] << 8) | (prefix[6] << 16) | (static_cast<unsigned>(prefix[7]) << 24);
    // The length includes the prefix; a smaller value would wrap around in the subtraction below.
    if (fileLength < 8) return false;
    // The rectangle takes at most 17 bytes and the rate and count 4 more, so 32 are enough. A
    // declared length of 20 asks for 12.
    const std::size_t wanted = std::min<std::size_t>(32, fileLength - 8);
    std::vector<unsigned char> body(wanted);
    in.read(reinterpret_cast<char*>(body.data()), static_cast<std::streamsize>(wanted));
    if (static_cast<std::size_t>(in.gcount()) != wanted) return false;
    in.close();
    // A declared length too short for the rectangle fails here rather than reading on.
    zynswf::Body header;
    if (!zynswf::readBody(body.data(), body.size(), header)) return false;
    xMin = header.rect.xMin / 20;
    xMax = header.rect.xMax / 20;
    yMin = header.rect.yMin / 20;
    yMax = header.rect.yMax / 20;
    frameRate = header.frameRate;
    frameCount = header.frameCount;
    // The rate and count just stored stay valid here; only the rectangle is measured anew.
    if (xMax - xMin < 0 || yMax - yMin < 0) return measure(file, xMin, yMin, xMax, yMax);
    return true;
}
