#include "platform/common/AutoCodeConv.h"

#include "platform/common/CharsetCodec.h"
#include "platform/common/CharsetDetector.h"

#include <algorithm>

int CAutoCodeConv::validDeclaredCharset(const char* bytes, std::size_t length) {
    int declared = ZynCharsetDetector::declaredCharset(bytes, length);
    if (declared == 0 || declared == CHARSET_UTF16LE || declared == CHARSET_UTF16BE) return 0;
    // What binary data holds is no declaration; windows-1252 would read every byte of it.
    if (ZynCharsetDetector::looksBinary(bytes, length)) return 0;
    // The whole page must read in it but for a few stray bytes (reported when it is read):
    // a sample's worth of ASCII fits any charset.
    std::u16string text;
    int invalid = 0;
    if (!ZynCharsetCodec::decode(declared, bytes, length, text, &invalid, true)) return 0;
    return FewIllFormed(invalid, static_cast<unsigned long>(length)) ? declared : 0;
}

int CAutoCodeConv::detectCharset(const char* bytes, std::size_t length) {
    if (int bom = ZynCharsetDetector::bomCharset(bytes, length, nullptr)) return bom;
    int declared = validDeclaredCharset(bytes, length);
    if (declared && declared != CHARSET_UTF8) {
        // Bytes that are valid UTF-8 beyond ASCII are UTF-8 whatever an old declaration
        // left in the text says.
        bool high = std::any_of(bytes, bytes + length,
                                [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
        if (high && ZynCharsetCodec::isUtf8(bytes, length)) return CHARSET_UTF8;
    }
    if (declared == CHARSET_WINDOWS1252) {
        // Every byte fits it, so fitting says nothing: it gives way where the content is
        // plainly in another charset (a Japanese page mislabelled), and only there.
        const int found = CodeConv::detectCharset(bytes, length);
        if (found != declared && ZynCharsetDetector::plainlyIn(bytes, length, found)) return found;
    }
    if (declared) {
        declaredCharsetFound_ = true;
        return declared;
    }
    return CodeConv::detectCharset(bytes, length);
}
