// Why a page's bytes are refused as a page (UnreadablePage.h).
#include "platform/common/UnreadablePage.h"

#include "platform/common/CharsetCodec.h"
#include "platform/common/CharsetDetector.h"
#include "platform/common/CodeConv.h"
#include "platform/common/DeclaredCharset.h"
#include "platform/common/ReportText.h"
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
    return charset.read ? charset.name + " (Western European)" : charset.name;
}

// What reads a page in a charset detection named: --input-charset for one zynedit reads, else
// the conversion to UTF-8, which gives back its text.
std::string textCharsetFix(const ZynTextCharset& charset) {
    if (charset.read) return "--input-charset " + charset.name + " reads it";
    return "convert it to UTF-8 first (iconv -f " + charset.name + " -t UTF-8)";
}

}  // namespace

std::string zynUndecodableReason(const char* bytes, std::size_t size, ZynReadingHints hints) {
    if (ZynCharsetDetector::looksUtf32(bytes, size)) return zynUtf32Reason();
    if (ZynCharsetDetector::looksBinary(bytes, size)) return "it holds binary data, not a page";
    const ZynDeclaredCharset declarations = ZynDeclaredCharset::ofBytes(bytes, size);
    const std::string declared = zynUtf16ToUtf8(declarations.name());
    // windows-1252 gives every byte a character: whether the page is in it only its reader knows.
    const std::string latin = "; --input-charset windows-1252 reads it if it is Latin-1 (Western European) text";
    if (declared.empty()) {
        // Bytes A1-DF alone are Shift_JIS's half-width katakana as much as Latin-1 letters.
        const bool halfWidthKana = std::all_of(bytes, bytes + size, [](char c) {
            const auto b = static_cast<unsigned char>(c);
            return b < 0x80 || (b >= 0xA1 && b <= 0xDF);
        });
        const std::string kana =
            halfWidthKana ? "; --input-charset Shift_JIS reads it if it is Japanese (half-width katakana)" : "";
        std::size_t stray = 0;
        if (ZynCharsetDetector::nearlyUtf8(bytes, size, &stray))
            return "it declares no charset, and its bytes are UTF-8 but for " + std::to_string(stray) +
                   (stray == 1 ? " byte sequence that is" : " byte sequences that are") +
                   " not valid UTF-8; --input-charset UTF-8 reads it and keeps " +
                   (stray == 1 ? "that sequence as it is" : "them as they are") +
                   (hints == ZynReadingHints::Page ? std::string("; ") + kZynReplaceHint : std::string());
        const std::vector<ZynTextCharset> named = ZynCharsetDetector::textCharsets(bytes, size);
        if (named.size() == 1 && !named[0].read)
            return "it declares no charset, and its bytes are text in " + named[0].name +
                   ", a charset zynedit does not read (it reads " + kZynCharsetsRead + "); " + textCharsetFix(named[0]);
        if (named.size() == 1)
            return "it declares no charset, and its bytes are text in " + textCharsetName(named[0]) +
                   ", which zynedit reads only when told; " + textCharsetFix(named[0]) + kana;
        if (named.size() >= 2) {
            // Each charset the bytes may be text in, with what reads the page if it is that one.
            std::string names, fixes;
            for (std::size_t i = 0; i < named.size(); ++i) {
                names += (i == 0 ? "" : i + 1 == named.size() ? " or in " : ", ") + named[i].name;
                fixes += (i == 0 ? ": if " : "; if ") + textCharsetName(named[i]) + ", " + textCharsetFix(named[i]);
            }
            return "it declares no charset, and its bytes are text in " + names + fixes + kana;
        }
        return "its charset cannot be told from its bytes, and it declares none" + kana + latin +
               "; a page in a charset zynedit does not read (windows-1251, ISO-8859-7, KOI8-R...) is to be converted "
               "to UTF-8 first";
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
           (hints == ZynReadingHints::SiteRun ? std::string() : latin) +
           (hints == ZynReadingHints::Page ? std::string("; ") + kZynReplaceHint : std::string());
}

bool zynUndeclaredText(const char* bytes, std::size_t size) {
    return !ZynCharsetDetector::looksUtf32(bytes, size) && !ZynCharsetDetector::looksBinary(bytes, size) &&
           !ZynDeclaredCharset::ofBytes(bytes, size).any();
}
