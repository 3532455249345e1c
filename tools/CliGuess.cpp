// A page whose charset is only a guess: what the run refuses to do with it, and why.
#include "tools/CliGuess.h"

#include "platform/common/CharsetCodec.h"
#include "platform/common/CharsetDetector.h"
#include "platform/common/CodeConv.h"
#include "platform/common/ReportText.h"
#include "platform/common/TextReadings.h"
#include "tools/CliText.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace zynedit {

namespace {

// Gives one code point as UTF-16. From 0x10000 up it takes a surrogate pair: U+1F600 less 0x10000
// is 0xF600, whose upper bits 0x3D give D83D and whose low ten bits 0x200 give DE00.
std::u16string utf16Of(char32_t c) {
    if (c < 0x10000) return std::u16string(1, char16_t(c));
    c -= 0x10000;
    return {char16_t(0xD800 + (c >> 10)), char16_t(0xDC00 + (c & 0x3FF))};
}

std::string hexBytes(const std::string& bytes) {
    std::string out;
    // Read as unsigned char because a negative char would be widened with its sign and print as
    // FFFFFFE9 instead of E9.
    for (unsigned char b : bytes) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02X", b);
        if (!out.empty()) out += ' ';
        out += hex;
    }
    return out;
}

}  // namespace

CharsetGuess::CharsetGuess(int charset, bool guessed, const char* bytes, std::size_t length) {
    // A charset that is no guess, or a code that is none, leaves the other readings empty.
    if (!guessed || !CodeConv::IsCharsetCode(charset)) return;
    charset_ = charset;
    const std::string guess = zynCharsetLabel(charset);
    for (const ZynTextCharset& text : ZynCharsetDetector::textCharsets(bytes, length)) {
        // Code 0 marks a charset that is not read here. It stays in the list, since refusal()
        // offers iconv for it instead of --input-charset; only its name can then match the guess.
        const int code = text.read ? charsetFromName(text.name) : 0;
        if (code == charset || text.name == guess) continue;
        others_.push_back({text.name, code});
    }
    // Text too short for its language to tell: the charset zynedit reads that gives every byte
    // a character of its own, which is what the bytes beyond ASCII of Western text are in.
    if (others_.empty()) others_.push_back({"windows-1252", CodeConv::CHARSET_WINDOWS1252});
    // The guess goes first, so that each piece of text read below lines up by index with the name
    // of its charset.
    std::vector<std::string> names{guess};
    for (const Reading& other : others_) names.push_back(other.name);
    const std::vector<std::string> pieces = zynReadingPieces(bytes, length, names);
    for (std::size_t i = 0; i < pieces.size(); ++i)
        readings_ += (i == 0 ? " (" : ", ") + names[i] + " reads " + pieces[i] + (i + 1 == pieces.size() ? ")" : "");
}

std::string CharsetGuess::openingNote() const {
    std::string note = " (a guess from a few characters: saved as read, but neither declared nor converted, and no "
                       "character beyond ASCII is deleted, until --input-charset names the page's charset: " +
                       zynCharsetLabel(charset_);
    for (std::size_t i = 0; i < others_.size(); ++i) note += (i + 1 == others_.size() ? ", or " : ", ") + others_[i].name;
    return note + ")";
}

// Builds the advice in two passes over the other readings: first those that --input-charset can
// name, then those that need converting beforehand.
std::string CharsetGuess::refusal() const {
    const std::string guess = zynCharsetLabel(charset_);
    std::string line = "the page's charset, " + guess +
                       ", is only a guess from a few characters, which zynedit neither declares nor converts: "
                       "--input-charset " + guess;
    for (const Reading& other : others_) {
        if (!other.code) continue;
        line += " or --input-charset " + other.name;
    }
    line += " says which charset the page is in" + readings_;
    for (const Reading& other : others_) {
        if (other.code) continue;
        line += "; in " + other.name + ", iconv -f " + other.name + " -t UTF-8 converts it for zynedit to open";
    }
    return line;
}

// Empty when decoding fails or even one byte is invalid, so a caller takes an empty answer as no
// reading at all.
std::u16string CharsetGuess::readingIn(int charset, const std::string& bytes) {
    std::u16string text;
    int invalid = 0;
    if (!ZynCharsetCodec::decode(charset, bytes.data(), bytes.size(), text, &invalid) || invalid > 0) return {};
    return text;
}

// Empty when nothing beyond ASCII would go. Characters are compared by count and not by position,
// so moving one is no loss.
std::string CharsetGuess::lostCharacters(const std::u16string& before, const std::u16string& after) const {
    if (!active()) return {};
    std::u32string was = beyondAscii(before), now = beyondAscii(after);
    if (was == now) return {};
    std::sort(was.begin(), was.end());
    std::sort(now.begin(), now.end());
    std::u32string lost;
    // Both sides must be sorted for this. Repeats count: three of a character before and one after
    // leave two lost. The front of the result is the lowest code point lost, not the earliest in
    // the page.
    std::set_difference(was.begin(), was.end(), now.begin(), now.end(), std::back_inserter(lost));
    if (lost.empty()) return {};
    // The first one lost as the page holds it: its bytes in the guess, and what they are in
    // the other reading zynedit reads.
    const char32_t first = lost.front();
    const std::u16string character = utf16Of(first);
    std::string line = "it would delete " + quoted(character, 20);
    std::string bytes;
    // When the character cannot be encoded in the guessed charset, the part about bytes is left
    // out and the message still names the character.
    if (ZynCharsetCodec::encode(charset_, character.data(), character.size(), false, bytes, nullptr) && !bytes.empty()) {
        line += " (bytes " + hexBytes(bytes) + " in " + zynCharsetLabel(charset_);
        for (const Reading& other : others_) {
            if (!other.code) continue;
            const std::u16string there = readingIn(other.code, bytes);
            if (!there.empty()) {
                line += ", which " + other.name + " reads as " + quoted(there, 20);
                break;
            }
        }
        line += ")";
    }
    // The quoted character is not counted again: three lost give "and 2 more characters".
    if (lost.size() > 1)
        line += " and " + std::to_string(lost.size() - 1) +
                (lost.size() == 2 ? " more character" : " more characters") + " beyond ASCII";
    return line + ", but " + refusal();
}

}  // namespace zynedit
