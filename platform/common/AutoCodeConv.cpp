#include "platform/common/AutoCodeConv.h"

#include "platform/common/CharsetDetector.h"
#include "platform/common/DeclaredCharset.h"

int CAutoCodeConv::validDeclaredCharset(const char* bytes, std::size_t length) {
    // The whole page must read in it but for a few stray bytes (reported when it is read):
    // a sample's worth of ASCII fits any charset.
    // A page whose declarations disagree is read in the first that reads it, unless that one
    // names a charset the converter does not read.
    const ZynDeclaredCharset declarations = ZynDeclaredCharset::ofBytes(bytes, length);
    const int named = CodeConv::CharsetName(declarations.followed(bytes, length).c_str());
    if (named == 0) return 0;
    const int declared = ZynDeclaredCharset::namedIn(named, bytes, length);
    return ZynDeclaredCharset::settle(bytes, length, declared, CHARSET_NONE) == declared ? declared : 0;
}

int CAutoCodeConv::detectCharset(const char* bytes, std::size_t length) {
    if (int bom = ZynCharsetDetector::bomCharset(bytes, length, nullptr)) return bom;
    const ZynDeclaredCharset declarations = ZynDeclaredCharset::ofBytes(bytes, length);
    int declared = declarations.charset();
    // The content is judged only where the rule asks for it.
    const auto find = [&] { return CodeConv::detectCharset(bytes, length); };
    if (declarations.unread()) {
        // A later declaration is followed only when the first one's charset does not read
        // the bytes.
        declared = CodeConv::CharsetName(declarations.followed(bytes, length).c_str());
        if (declared == 0) return ZynDeclaredCharset::settleUnread(bytes, length, find);
    }
    declared = ZynDeclaredCharset::namedIn(declared, bytes, length);
    const int settled = ZynDeclaredCharset::settle(bytes, length, declared, find);
    declaredCharsetFound_ = settled == declared && declared != 0;
    return settled;
}
