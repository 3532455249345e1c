// Why a page's bytes are refused as a page (UnreadablePage.h).
#include "platform/common/UnreadablePage.h"

#include "platform/common/CharsetCodec.h"
#include "platform/common/CharsetDetector.h"
#include "platform/common/CodeConv.h"
#include "platform/common/DeclaredCharset.h"
#include "platform/common/ReportText.h"
#include "platform/common/TextReadings.h"
#include "platform/windows/CString.h"

#include <algorithm>
#include <vector>

std::string zynSequencesAre(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " byte sequence is" : " byte sequences are");
}

std::string zynUtf32Reason() {
    return std::string("it is UTF-32 text, which zynedit does not read (it reads ") + kZynCharsetsRead +
           "); convert it to UTF-8 first";
}

std::string zynUnreadDeclarationReason(const std::string& declared) {
    return "it declares " + declared + ", a charset zynedit does not read (it reads " + kZynCharsetsRead +
           "); convert it to UTF-8 first";
}

namespace {

// A charset detection named, as a refusal names it: windows-1252 with the languages it holds.
std::string textCharsetName(const ZynTextCharset& charset) {
    return charset.name == "windows-1252" ? charset.name + " (Western European)" : charset.name;
}

// What reads a page in a charset detection named: --input-charset for one zynedit reads, else
// the conversion to UTF-8, which gives back its text.
std::string textCharsetFix(const ZynTextCharset& charset) {
    if (charset.read) return "--input-charset " + charset.name + " reads it";
    return "convert it to UTF-8 first (iconv -f " + charset.name + " -t UTF-8)";
}

// The charsets named, grouped by their readings of the bytes: the charsets of a group read them
// alike (Greek in windows-1253 and ISO-8859-7), groups differently. Each group's first charset
// zynedit reads comes first in it.
std::vector<std::vector<ZynTextCharset>> byReading(const char* bytes, std::size_t size,
                                                   const std::vector<ZynTextCharset>& named) {
    std::vector<std::vector<ZynTextCharset>> groups;
    for (const ZynTextCharset& charset : named) {
        const auto alike = std::find_if(groups.begin(), groups.end(), [&](const std::vector<ZynTextCharset>& group) {
            return zynReadAlike(bytes, size, group.front().name, charset.name);
        });
        if (alike == groups.end()) groups.push_back({charset});
        else if (charset.read && !alike->front().read) alike->insert(alike->begin(), charset);
        else alike->push_back(charset);
    }
    return groups;
}

// "X", "X or Y", "X, Y or Z", with `or` between the last two.
std::string listed(const std::vector<std::string>& names, const std::string& either) {
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) out += (i == 0 ? "" : i + 1 == names.size() ? either : ", ") + names[i];
    return out;
}

// The general hint of a page whose charset none can tell: windows-1252 reads every byte, and what
// it reads is shown, for the reader to see whether it is their text.
std::string latinHint(const char* bytes, std::size_t size) {
    const std::vector<std::string> piece = zynReadingPieces(bytes, size, {"windows-1252"});
    return "; --input-charset windows-1252 reads it if it is Latin-1 (Western European) text" +
           (piece.empty() ? std::string() : " (it reads " + piece.front() + ")");
}

}  // namespace

std::string zynUndecodableReason(const char* bytes, std::size_t size, ZynReadingHints hints) {
    if (ZynCharsetDetector::looksUtf32(bytes, size)) return zynUtf32Reason();
    if (ZynCharsetDetector::looksBinary(bytes, size)) return "it holds binary data, not a page";
    const ZynDeclaredCharset declarations = ZynDeclaredCharset::ofBytes(bytes, size);
    // An XML declaration without an encoding tells browsers nothing: such a page is weighed as
    // one that declares nothing.
    const std::string declared = declarations.namesCharset() ? zynUtf16ToUtf8(declarations.name()) : std::string();
    if (declared.empty()) {
        std::size_t stray = 0;
        if (ZynCharsetDetector::nearlyUtf8(bytes, size, &stray)) {
            // --input-charset keeps no more stray bytes than a few (CodeConv::FewIllFormed).
            const bool keeps = CodeConv::FewIllFormed(static_cast<int>(stray), static_cast<unsigned long>(size));
            std::string line = "it declares no charset, and its bytes are UTF-8 but for " + std::to_string(stray) +
                               (stray == 1 ? " byte sequence that is" : " byte sequences that are") + " not valid UTF-8";
            if (keeps)
                line += std::string("; --input-charset UTF-8 reads it and keeps ") +
                        (stray == 1 ? "that sequence as it is" : "them as they are");
            if (hints == ZynReadingHints::Page) line += std::string("; ") + kZynReplaceHint;
            return line;
        }
        std::vector<ZynTextCharset> named = ZynCharsetDetector::textCharsets(bytes, size);
        // Bytes A1-DF alone are Shift_JIS's half-width katakana as much as Latin-1 letters.
        const bool halfWidthKana = std::all_of(bytes, bytes + size, [](char c) {
            const auto b = static_cast<unsigned char>(c);
            return b < 0x80 || (b >= 0xA1 && b <= 0xDF);
        });
        const std::string kana =
            halfWidthKana ? "; --input-charset Shift_JIS reads it if it is Japanese (half-width katakana)" : "";
        if (named.empty()) {
            std::string pieces;
            if (halfWidthKana) {
                const std::vector<std::string> shown = zynReadingPieces(bytes, size, {"Shift_JIS"});
                if (!shown.empty()) pieces = " (it reads " + shown.front() + ")";
            }
            return "its charset cannot be told from its bytes, and it declares none" + kana + pieces +
                   latinHint(bytes, size) +
                   "; a page in a charset zynedit does not read (windows-1251, ISO-8859-7, KOI8-R...) is to be "
                   "converted to UTF-8 first";
        }
        // Named as Latin text, they may be half-width katakana as well.
        if (halfWidthKana && std::all_of(named.begin(), named.end(), [](const ZynTextCharset& c) {
                return c.name == "windows-1252" || c.name == "ISO-8859-15";
            }))
            named.push_back({"Shift_JIS", true});
        const std::vector<std::vector<ZynTextCharset>> groups = byReading(bytes, size, named);
        if (groups.size() == 1) {
            // Every charset named reads the bytes alike: the text is theirs, as fact.
            const ZynTextCharset& first = groups.front().front();
            std::vector<std::string> names;
            for (const ZynTextCharset& c : groups.front()) names.push_back(c.name);
            const std::string which =
                names.size() > 1 ? listed(names, " or ") + ", which read them alike" : textCharsetName(first);
            if (!first.read)
                return "it declares no charset, and its bytes are text in " + which +
                       (names.size() > 1 ? ", charsets" : ", a charset") + " zynedit does not read (it reads " +
                       kZynCharsetsRead + "); " + textCharsetFix(first);
            return "it declares no charset, and its bytes are text in " + which + ", which zynedit reads only when told; " +
                   textCharsetFix(first);
        }
        // Readings the bytes cannot tell apart: each is shown, with what reads the page if it is
        // that one.
        std::vector<std::string> names, charsets;
        for (const auto& group : groups) {
            names.push_back(group.front().name);
            charsets.push_back(group.front().name);
        }
        const std::vector<std::string> pieces = zynReadingPieces(bytes, size, charsets);
        std::string line = "it declares no charset, and its bytes are text in " + listed(names, " or in ") +
                           ", which its bytes cannot tell apart";
        for (std::size_t i = 0; i < pieces.size(); ++i)
            line += (i == 0 ? ": " : i + 1 == pieces.size() ? " and " : ", ") + names[i] + " reads " + pieces[i];
        for (std::size_t i = 0; i < groups.size(); ++i)
            line += "; if " + textCharsetName(groups[i].front()) + ", " + textCharsetFix(groups[i].front());
        return line;
    }
    // The declaration browsers follow: the first, or a later one where the first does not
    // read the bytes; one naming a charset zynedit does not read is the reason.
    const std::u16string followed = declarations.followed(bytes, size);
    if (CodeConv::CharsetName(followed.c_str()) == 0) return zynUnreadDeclarationReason(zynUtf16ToUtf8(followed));
    const int named = CodeConv::CharsetName(declarations.name().c_str());
    // UTF-16 named in bytes that are not UTF-16 is read as UTF-8, as browsers read it.
    const int code = CodeConv::IsCharsetCode(named) ? ZynDeclaredCharset::namedIn(named, bytes, size) : 0;
    const std::string readAs = code != named ? " (read as " + zynCharsetLabel(code) +
                                                   ", as browsers read a page whose bytes are not UTF-16)"
                                             : std::string();
    std::u16string text;
    int invalid = 0;
    std::size_t bom = 0;
    if (ZynCharsetDetector::bomCharset(bytes, size, &bom) != code) bom = 0;
    ZynCharsetCodec::decode(code, bytes + bom, size - bom, text, &invalid);
    return "it declares " + declared + readAs + ", but " + zynSequencesAre(std::size_t(invalid)) + " not valid " +
           zynCharsetLabel(code) + " and no other charset could be told from its content" +
           (hints == ZynReadingHints::SiteRun ? std::string() : latinHint(bytes, size)) +
           (hints == ZynReadingHints::Page ? std::string("; ") + kZynReplaceHint : std::string());
}

bool zynUndeclaredText(const char* bytes, std::size_t size) {
    return !ZynCharsetDetector::looksUtf32(bytes, size) && !ZynCharsetDetector::looksBinary(bytes, size) &&
           !ZynDeclaredCharset::ofBytes(bytes, size).namesCharset();
}
