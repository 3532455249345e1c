#include "platform/common/AutoCodeConv.h"

#include "platform/common/CharsetDetector.h"
#include "platform/common/DeclaredCharset.h"

int CAutoCodeConv::validDeclaredCharset(const char* bytes, std::size_t length) {
    // The whole page must read in it but for a few stray bytes (reported when it is read):
    // a sample's worth of ASCII fits any charset. A page whose declarations disagree is read
    // in any of them that reads it whole.
    for (int declared : ZynDeclaredCharset::ofBytes(bytes, length).codes())
        if (ZynDeclaredCharset::settle(bytes, length, declared, CHARSET_NONE) == declared) return declared;
    return 0;
}

int CAutoCodeConv::detectCharset(const char* bytes, std::size_t length) {
    if (int bom = ZynCharsetDetector::bomCharset(bytes, length, nullptr)) return bom;
    const ZynDeclaredCharset declarations = ZynDeclaredCharset::ofBytes(bytes, length);
    const int declared = declarations.charset();
    // The content is judged only where the rule asks for it.
    const auto find = [&] { return CodeConv::detectCharset(bytes, length); };
    if (declarations.unread()) return ZynDeclaredCharset::settleUnread(bytes, length, find);
    const int settled = ZynDeclaredCharset::settle(bytes, length, declared, find);
    declaredCharsetFound_ = settled == declared && declared != 0;
    return settled;
}
