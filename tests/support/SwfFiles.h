// Small movie and video files made in memory for the tests: an uncompressed or compressed
// Flash movie with a frame rectangle, and an FLV file whose onMetaData tells a size.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace zyntest {

// A Flash movie of width x height pixels (3 frames at 24 per second), "CWS" when compressed.
inline std::string swfMovie(int width, int height, int version, bool compressed = false) {
    const int bitsPerField = 17;  // enough for the twips of any size used here, with a sign
    std::vector<bool> bits;
    auto put = [&](std::uint32_t value, int count) {
        for (int i = count - 1; i >= 0; --i) bits.push_back((value >> i) & 1u);
    };
    put(bitsPerField, 5);
    put(0, bitsPerField);
    put(static_cast<std::uint32_t>(width * 20), bitsPerField);
    put(0, bitsPerField);
    put(static_cast<std::uint32_t>(height * 20), bitsPerField);
    std::string body((bits.size() + 7) / 8, '\0');
    for (std::size_t i = 0; i < bits.size(); ++i)
        if (bits[i]) body[i / 8] = static_cast<char>(body[i / 8] | (0x80 >> (i % 8)));
    body += std::string("\x00\x18\x03\x00", 4);  // 24.0 frames per second, 3 frames
    body += std::string(16, '\0');               // tags
    const std::uint32_t length = static_cast<std::uint32_t>(8 + body.size());
    std::string out = compressed ? "CWS" : "FWS";
    out += static_cast<char>(version);
    for (int i = 0; i < 4; ++i) out += static_cast<char>(length >> (8 * i));
    if (!compressed) return out + body;
    uLongf size = compressBound(static_cast<uLong>(body.size()));
    std::string packed(size, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(body.data()),
             static_cast<uLong>(body.size()));
    packed.resize(size);
    return out + packed;
}

// An FLV file with its onMetaData (width and height) and one key frame of the FLV video
// codec whose picture header tells the same size (its picture data left empty).
inline std::string flvWithMetadata(double width, double height) {
    auto u16 = [](std::string& s, unsigned v) {
        s += static_cast<char>(v >> 8);
        s += static_cast<char>(v);
    };
    auto u24 = [](std::string& s, unsigned v) {
        s += static_cast<char>(v >> 16);
        s += static_cast<char>(v >> 8);
        s += static_cast<char>(v);
    };
    auto u32 = [](std::string& s, unsigned v) {
        for (int i = 3; i >= 0; --i) s += static_cast<char>(v >> (8 * i));
    };
    auto number = [](std::string& s, double v) {
        std::uint64_t raw;
        std::memcpy(&raw, &v, sizeof(raw));
        s += '\x00';
        for (int i = 7; i >= 0; --i) s += static_cast<char>(raw >> (8 * i));
    };
    std::string data;
    data += '\x02';
    u16(data, 10);
    data += "onMetaData";
    data += '\x08';
    u32(data, 3);
    for (const auto& [key, value] : {std::pair<const char*, double>{"width", width}, {"height", height},
                                     {"videocodecid", 2.0}}) {
        u16(data, static_cast<unsigned>(std::strlen(key)));
        data += key;
        number(data, value);
    }
    data += std::string("\x00\x00\x09", 3);
    std::string out("FLV\x01\x01\x00\x00\x00\x09", 9);
    u32(out, 0);
    out += '\x12';
    u24(out, static_cast<unsigned>(data.size()));
    u24(out, 0);
    out += '\x00';
    u24(out, 0);
    out += data;
    u32(out, static_cast<unsigned>(11 + data.size()));

    std::vector<bool> bits;
    auto put = [&](std::uint32_t value, int count) {
        for (int i = count - 1; i >= 0; --i) bits.push_back((value >> i) & 1u);
    };
    put(1, 17);  // picture start code
    put(0, 5);   // version
    put(0, 8);   // picture number
    put(1, 3);   // size in two 16-bit fields
    put(static_cast<std::uint32_t>(width), 16);
    put(static_cast<std::uint32_t>(height), 16);
    put(0, 2);  // an intra picture
    put(0, 1);  // no deblocking
    put(1, 5);  // quantiser
    put(0, 1);  // no extra information
    std::string frame("\x12", 1);  // key frame, FLV video codec
    std::string picture((bits.size() + 7) / 8 + 256, '\0');
    for (std::size_t i = 0; i < bits.size(); ++i)
        if (bits[i]) picture[i / 8] = static_cast<char>(picture[i / 8] | (0x80 >> (i % 8)));
    frame += picture;
    out += '\x09';
    u24(out, static_cast<unsigned>(frame.size()));
    u24(out, 0);
    out += '\x00';
    u24(out, 0);
    out += frame;
    u32(out, static_cast<unsigned>(11 + frame.size()));
    return out;
}

}  // namespace zyntest
