// Why a page's bytes are refused as a page (UnreadablePage.h).
#include "platform/common/UnreadablePage.h"

#include "platform/common/CharsetCodec.h"
#include "platform/common/CharsetDetector.h"
#include "platform/common/CodeConv.h"
#include "platform/common/DeclaredCharset.h"
#include "platform/common/ReportText.h"
#include "platform/windows/CString.h"

#include <algorithm>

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

std::string zynUndecodableReason(const char* bytes, std::size_t size, ZynReadingHints hints) {
    if (ZynCharsetDetector::looksUtf32(bytes, size)) return zynUtf32Reason();
    if (ZynCharsetDetector::looksBinary(bytes, size)) return "it holds binary data, not a page";
    const ZynDeclaredCharset declarations = ZynDeclaredCharset::ofBytes(bytes, size);
    const std::string declared = zynUtf16ToUtf8(declarations.name());
    // windows-1252 gives every byte a character: whether the page is in it only its reader knows.
    const std::string latin = "; --input-charset windows-1252 reads it if it is Latin-1 (Western European) text";
    if (declared.empty()) {
        const std::string foreign = ZynCharsetDetector::foreignCharset(bytes, size);
        if (!foreign.empty())
            return "it declares no charset, and its bytes are text in " + foreign +
                   ", a charset zynedit does not read (it reads " + kZynCharsetsRead +
                   "); convert it to UTF-8 first (iconv -f " + foreign + " -t UTF-8)";
        // Bytes A1-DF alone are Shift_JIS's half-width katakana as much as Latin-1 letters.
        const bool halfWidthKana = std::all_of(bytes, bytes + size, [](char c) {
            const auto b = static_cast<unsigned char>(c);
            return b < 0x80 || (b >= 0xA1 && b <= 0xDF);
        });
        return "its charset cannot be told from its bytes, and it declares none" +
               (halfWidthKana ? std::string("; --input-charset Shift_JIS reads it if it is Japanese (half-width katakana)")
                              : std::string()) +
               latin +
               "; a page in a charset zynedit does not read (windows-1251, ISO-8859-7, KOI8-R...) is to be converted "
               "to UTF-8 first";
    }
    if (declarations.unread()) return zynUnreadDeclarationReason(declared);
    const int named = CodeConv::CharsetName(declarations.name().c_str());
    const int code = CodeConv::IsCharsetCode(named) ? named : 0;
    std::u16string text;
    int invalid = 0;
    std::size_t bom = 0;
    if (ZynCharsetDetector::bomCharset(bytes, size, &bom) != code) bom = 0;
    ZynCharsetCodec::decode(code, bytes + bom, size - bom, text, &invalid);
    return "it declares " + declared + ", but " + zynSequencesAre(std::size_t(invalid)) + " not valid " +
           zynCharsetLabel(code) + " and no other charset could be told from its content" +
           (hints == ZynReadingHints::SiteRun ? std::string() : latin) +
           (hints == ZynReadingHints::Page ? std::string("; ") + kZynReplaceHint : std::string());
}

bool zynUndeclaredText(const char* bytes, std::size_t size) {
    return !ZynCharsetDetector::looksUtf32(bytes, size) && !ZynCharsetDetector::looksBinary(bytes, size) &&
           !ZynDeclaredCharset::ofBytes(bytes, size).any();
}
