/*
 * Finds a Flash movie's size in pixels by reading only the start of the file. The 8-byte prefix
 * tells whether the body is plain or compressed; either way its first bytes end up in one small
 * buffer that zynswf::readBody decodes. The rectangle is then converted from twips and checked
 * before the caller's width and height are written.
 */
#include "platform/toolkit/SwfMeasure.h"

#include "platform/files/FileStatus.h"
#include "platform/common/PathFunctions.h"
#include "platform/toolkit/Engineers.h"
#include "platform/toolkit/SwfHeader.h"

#include <zlib.h>

#include <cstring>
#include <fstream>
#include <vector>

namespace {

// Enough of the body for the largest rectangle (5 + 4 * 31 bits) and the frame fields.
constexpr std::size_t kBodyBytes = 32;
// The compressed bytes read at most before giving up on finding those.
constexpr std::size_t kMaxCompressed = 1 << 20;

// The first bytes of the inflated body of a compressed movie.
bool inflateBody(std::ifstream& in, std::vector<unsigned char>& body) {
    // The zeroed structure gives zlib its default allocators and an empty input, both of which
    // inflateInit reads.
    z_stream stream;
    std::memset(&stream, 0, sizeof(stream));
    if (inflateInit(&stream) != Z_OK) return false;
    body.assign(kBodyBytes, 0);
    stream.next_out = body.data();
    stream.avail_out = static_cast<uInt>(body.size());
    std::vector<unsigned char> chunk(4096);
    std::size_t readTotal = 0;
    int status = Z_OK;
    // Stops as soon as the small output buffer is full, so a long movie is not inflated further;
    // the other conditions end it on a zlib error, the stream's end or too much input.
    while (stream.avail_out > 0 && status == Z_OK && readTotal < kMaxCompressed) {
        in.read(reinterpret_cast<char*>(chunk.data()), static_cast<std::streamsize>(chunk.size()));
        const std::streamsize got = in.gcount();
        if (got <= 0) break;
        readTotal += static_cast<std::size_t>(got);
        stream.next_in = chunk.data();
        stream.avail_in = static_cast<uInt>(got);
        while (stream.avail_in > 0 && stream.avail_out > 0 && status == Z_OK) status = inflate(&stream, Z_NO_FLUSH);
    }
    // Taken before inflateEnd; the buffer is cut to this, so that the zeros it was filled with are
    // not decoded as header data.
    const std::size_t produced = body.size() - stream.avail_out;
    inflateEnd(&stream);
    // Z_OK is the usual result, as the buffer fills long before the stream ends; Z_STREAM_END
    // comes from a very short body. Whether the bytes suffice is left to readBody.
    if (status != Z_OK && status != Z_STREAM_END) return false;
    body.resize(produced);
    return produced > 0;
}

}  // namespace

bool CZynSwfMeasure::measure(const CString& url, int& width, int& height) {
    CString path = is_protocol(url.GetString(), u"file") ? strip_file_colon(url.GetString()) : url;
    if (path.IsEmpty()) return false;
    std::ifstream in(zynNativePath(path.GetString()), std::ios::binary);
    if (!in) return false;
    unsigned char prefix[8];
    in.read(reinterpret_cast<char*>(prefix), sizeof(prefix));
    // The two letters shared by both forms are tested here, the first letter below.
    if (in.gcount() != sizeof(prefix) || prefix[1] != 'W' || prefix[2] != 'S') return false;
    std::vector<unsigned char> body;
    if (prefix[0] == 'C') {
        // The stream stands just past the prefix, which is never compressed, so inflating starts
        // at the right byte.
        if (!inflateBody(in, body)) return false;
    } else if (prefix[0] == 'F') {
        // The largest rectangle takes 129 bits, or 17 bytes, and the frame fields 4 more, so 32
        // bytes are enough. A shorter file is cut to what was read.
        body.assign(kBodyBytes, 0);
        in.read(reinterpret_cast<char*>(body.data()), static_cast<std::streamsize>(body.size()));
        body.resize(static_cast<std::size_t>(in.gcount()));
    } else {
        return false;
    }
    zynswf::Body header;
    if (!zynswf::readBody(body.data(), body.size(), header)) return false;
    // A pixel is 20 twips: xMin 0 and xMax 11000 give a width of 550.
    const long long w = (static_cast<long long>(header.rect.xMax) - header.rect.xMin) / 20;
    const long long h = (static_cast<long long>(header.rect.yMax) - header.rect.yMin) / 20;
    // Refuses reversed or empty rectangles, those under one pixel (19 twips divide to 0) and
    // implausibly large ones; the accepted values fit an int.
    if (w <= 0 || h <= 0 || w > 1000000 || h > 1000000) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

void CZynSwfMeasure::registerFunction(CZynDllFunctionEngineer& functions) {
    // The cast drops the function's type, so whoever calls it must cast back to the exact
    // signature of create.
    functions.registerFunction(kFunction, reinterpret_cast<void*>(&CZynSwfMeasure::create));
}
