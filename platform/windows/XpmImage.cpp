/*
 * Turns XPM text into two rasters in stages: the quoted strings are cut out, the first is read as
 * the header, the next ones fill a palette, and the rest are painted row by row. Strings, words
 * and palette keys are views into the caller's text, so that text must stay alive and unchanged
 * during the call. Each failed check leaves through one helper that words the reason. The two
 * output rasters are assigned only after the last row has passed.
 */
#include "platform/windows/XpmImage.h"

#include "platform/windows/GdiConstants.h"

#include <charconv>
#include <map>
#include <string>
#include <vector>

namespace {

// Returns false so that a caller can report and leave in one statement; "has no header" becomes
// "The XPM picture has no header."
bool fail(CString* error, const std::string& why) {
    if (error) *error = CString::fromUtf8("The XPM picture " + why + ".");
    return false;
}

// The quoted strings of the text, outside comments, in order; false on an escape, a string
// left open or a comment left open.
bool quotedStrings(std::string_view text, std::vector<std::string_view>& out) {
    std::size_t i = 0;
    while (i < text.size()) {
        if (text.compare(i, 2, "/*") == 0) {
            std::size_t end = text.find("*/", i + 2);
            if (end == std::string_view::npos) return false;
            i = end + 2;
        } else if (text[i] == '"') {
            std::size_t end = text.find('"', i + 1);
            if (end == std::string_view::npos) return false;
            std::string_view s = text.substr(i + 1, end - i - 1);
            // An escaped quote would end the string early with its backslash still inside, so
            // refusing backslashes catches that case too.
            if (s.find('\\') != std::string_view::npos || s.find('\n') != std::string_view::npos) return false;
            out.push_back(s);
            i = end + 1;
        } else {
            ++i;
        }
    }
    return true;
}

// A run of blanks counts as one separator: "16  16 2 1" gives four words.
std::vector<std::string_view> words(std::string_view s) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
        std::size_t start = i;
        while (i < s.size() && s[i] != ' ' && s[i] != '\t') ++i;
        if (i > start) out.push_back(s.substr(start, i - start));
    }
    return out;
}

bool toInt(std::string_view s, int& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // The whole word has to be used up: "16x" is refused. A minus sign is accepted, so the caller
    // checks the range.
    return ec == std::errc() && end == s.data() + s.size();
}

// "#RRGGBB" (or "#RGB") as a COLORREF; "None" as CLR_INVALID.
bool colourValue(std::string_view v, COLORREF& out) {
    if (v == "None" || v == "none") {
        out = CLR_INVALID;
        return true;
    }
    if (v.empty() || v[0] != '#' || (v.size() != 7 && v.size() != 4)) return false;
    unsigned value = 0;
    auto [end, ec] = std::from_chars(v.data() + 1, v.data() + v.size(), value, 16);
    if (ec != std::errc() || end != v.data() + v.size()) return false;
    if (v.size() == 4) {
        // A digit times 17 is that digit written twice: 0xA gives 170, which is 0xAA, so #F80
        // becomes 255, 136, 0.
        unsigned r = (value >> 8) & 0xF, g = (value >> 4) & 0xF, b = value & 0xF;
        out = RGB(r * 17, g * 17, b * 17);
    } else {
        out = RGB((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
    }
    return true;
}

}  // namespace

bool ZynXpm::read(std::string_view text, ZynRaster& image, ZynRaster& mask, CString* error) {
    if (text.find("XPM") == std::string_view::npos) return fail(error, "does not start with its XPM comment");
    std::vector<std::string_view> strings;
    if (!quotedStrings(text, strings)) return fail(error, "has a string or comment left open, or an escape");
    if (strings.empty()) return fail(error, "has no header");
    std::vector<std::string_view> header = words(strings[0]);
    int width = 0, height = 0, colours = 0, cpp = 0;
    // Words after the fourth, such as the hotspot XPM allows, are ignored.
    if (header.size() < 4 || !toInt(header[0], width) || !toInt(header[1], height) || !toInt(header[2], colours) ||
        !toInt(header[3], cpp))
        return fail(error, "has a bad header");
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return fail(error, "is empty or too large");
    if (cpp < 1 || cpp > 2 || colours < 1 || colours > 4096) return fail(error, "has a bad number of colours");
    // From here on each index into strings made of a colour or row number is in range. With 3
    // colours and 16 rows there must be 20 strings.
    if (strings.size() != 1u + static_cast<std::size_t>(colours) + static_cast<std::size_t>(height))
        return fail(error, "does not hold as many rows and colours as its header says");
    std::map<std::string_view, COLORREF> palette;
    for (int i = 0; i < colours; ++i) {
        std::string_view line = strings[1 + static_cast<std::size_t>(i)];
        if (line.size() < static_cast<std::size_t>(cpp) + 1) return fail(error, "has a bad colour");
        // The key is cut by position, not at a blank, because a space can itself be a key
        // character.
        std::string_view key = line.substr(0, static_cast<std::size_t>(cpp));
        std::vector<std::string_view> rest = words(line.substr(static_cast<std::size_t>(cpp)));
        // The colour of the "c" (colour display) key; the other display keys are ignored.
        COLORREF value = 0;
        bool found = false;
        // Words are taken in pairs of display key and value, so a value is not mistaken for a key.
        for (std::size_t w = 0; w + 1 < rest.size(); w += 2)
            if (rest[w] == "c") {
                if (!colourValue(rest[w + 1], value)) return fail(error, "has a colour that is neither #RRGGBB nor None");
                found = true;
            }
        if (!found) return fail(error, "has a colour without its c value");
        if (!palette.emplace(key, value).second) return fail(error, "has a colour key twice");
    }
    // One character a pixel, the usual case, is looked up by its byte.
    std::vector<std::pair<bool, COLORREF>> byByte(cpp == 1 ? 256 : 0);
    // The cast to unsigned char keeps bytes above 127 from becoming negative indexes where char is
    // signed.
    for (const auto& [key, value] : palette)
        if (cpp == 1) byByte[static_cast<unsigned char>(key[0])] = {true, value};
    // Both start black, so a None pixel needs a write to the mask only and a coloured one a write
    // to the picture only.
    ZynRaster pixels(width, height, RGB(0, 0, 0)), transparent(width, height, RGB(0, 0, 0), true);
    for (int y = 0; y < height; ++y) {
        std::string_view row = strings[1 + static_cast<std::size_t>(colours) + static_cast<std::size_t>(y)];
        // Guards the lookups below, which read cpp characters for each x without a check of their
        // own.
        if (row.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(cpp))
            return fail(error, "has a row of the wrong length");
        for (int x = 0; x < width; ++x) {
            std::pair<bool, COLORREF> colour;
            if (cpp == 1) {
                colour = byByte[static_cast<unsigned char>(row[static_cast<std::size_t>(x)])];
            } else if (auto it = palette.find(row.substr(static_cast<std::size_t>(x) * cpp, static_cast<std::size_t>(cpp)));
                       it != palette.end()) {
                colour = {true, it->second};
            }
            if (!colour.first) return fail(error, "has a pixel of no colour it lists");
            // CLR_INVALID cannot be a listed colour, since RGB fills only the low 24 bits.
            if (colour.second == CLR_INVALID) transparent.put(x, y, RGB(255, 255, 255));
            else pixels.put(x, y, colour.second);
        }
    }
    image = std::move(pixels);
    mask = std::move(transparent);
    return true;
}
