// What bytes read as in each of a few charsets (TextReadings.h).
#include "platform/common/TextReadings.h"

#include "platform/common/CharsetCodec.h"
#include "platform/common/CodeConv.h"
#include "platform/windows/CString.h"

#include <unicode/ucnv.h>

#include <algorithm>

namespace {

// The bytes looked at for a piece, from the first byte beyond ASCII.
constexpr std::size_t kLookedAt = 64 * 1024;
// The most characters a piece shows, and the bytes a word of it reaches back before its first
// byte beyond ASCII.
constexpr std::size_t kPieceCharacters = 32, kWordBack = 24;

// The bytes that end a word of a piece: white space and the marks of markup. None of them is
// the second byte of a two-byte character in an ASCII-compatible charset, so that each reading
// of the bytes between two of them starts and ends in step.
constexpr bool wordEnd(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '<' || c == '>' || c == '"' || c == '\'';
}

std::size_t firstHigh(const unsigned char* p, std::size_t from, std::size_t end) {
    while (from < end && p[from] < 0x80) ++from;
    return from;
}

// The reading of a piece as shown: controls as U+FFFD, white space as one space, cut to
// kPieceCharacters with "..." after it.
std::string shown(std::u16string text) {
    for (char16_t& c : text)
        if (c == '\t' || c == '\n' || c == '\r') c = u' ';
        else if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) c = 0xFFFD;
    const std::size_t first = text.find_first_not_of(u' ');
    text.erase(0, first == std::u16string::npos ? text.size() : first);
    while (!text.empty() && text.back() == u' ') text.pop_back();
    std::string out(1, '"');
    if (text.size() > kPieceCharacters) {
        out += zynUtf16ToUtf8(std::u16string_view(text).substr(0, kPieceCharacters));
        out += "...";
    } else {
        out += zynUtf16ToUtf8(text);
    }
    out += '"';
    return out;
}

}  // namespace

bool zynReadAs(const std::string& charset, const char* bytes, std::size_t length, std::u16string& text) {
    text.clear();
    const std::u16string name(charset.begin(), charset.end());
    const int code = CodeConv::CharsetName(name.c_str());
    int invalid = 0;
    if (CodeConv::IsCharsetCode(code)) return ZynCharsetCodec::decode(code, bytes, length, text, &invalid);
    UErrorCode status = U_ZERO_ERROR;
    UConverter* conv = ucnv_open(charset.c_str(), &status);
    if (U_FAILURE(status)) return false;
    text.resize(length * 2 + 2);
    const int32_t units = ucnv_toUChars(conv, reinterpret_cast<UChar*>(text.data()), static_cast<int32_t>(text.size()),
                                        bytes, static_cast<int32_t>(length), &status);
    ucnv_close(conv);
    if (U_FAILURE(status)) return false;
    text.resize(static_cast<std::size_t>(units));
    return true;
}

std::vector<std::string> zynReadingPieces(const char* bytes, std::size_t length,
                                          const std::vector<std::string>& charsets) {
    if (!bytes || charsets.empty()) return {};
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    const std::size_t start = firstHigh(p, 0, length);
    const std::size_t end = std::min(length, start + kLookedAt);
    std::vector<std::u16string> readings(charsets.size());
    for (std::size_t at = start; at < end; at = firstHigh(p, at, end)) {
        // The words around the byte: back to the start of its word, on to a few words after it.
        std::size_t from = at;
        while (from > 0 && at - from < kWordBack && !wordEnd(p[from - 1])) --from;
        std::size_t to = at, words = 0;
        while (to < end && p[to] != '<' && p[to] != '\n' && to - at < kPieceCharacters * 2) {
            if (wordEnd(p[to]) && ++words == 3) break;
            ++to;
        }
        while (to < end && !wordEnd(p[to])) ++to;
        for (std::size_t i = 0; i < charsets.size(); ++i)
            if (!zynReadAs(charsets[i], bytes + from, to - from, readings[i])) return {};
        const bool differ = std::any_of(readings.begin(), readings.end(),
                                        [&](const std::u16string& r) { return r != readings.front(); });
        if (differ || charsets.size() == 1) {
            std::vector<std::string> pieces;
            for (const std::u16string& reading : readings) pieces.push_back(shown(reading));
            return pieces;
        }
        at = to;
    }
    return {};
}

bool zynReadAlike(const char* bytes, std::size_t length, const std::string& one, const std::string& other) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    const std::size_t start = firstHigh(p, 0, length);
    const std::size_t n = std::min(length - start, kLookedAt);
    std::u16string a, b;
    return zynReadAs(one, bytes + start, n, a) && zynReadAs(other, bytes + start, n, b) && a == b;
}
