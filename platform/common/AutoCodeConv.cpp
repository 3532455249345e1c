#include "platform/common/AutoCodeConv.h"

#include "platform/common/CharsetDetector.h"
#include "platform/common/DeclaredCharset.h"

int CAutoCodeConv::validDeclaredCharset(const char* bytes, std::size_t length) {
    const int declared = ZynDeclaredCharset::ofBytes(bytes, length).charset();
    // The whole page must read in it but for a few stray bytes (reported when it is read):
    // a sample's worth of ASCII fits any charset.
    return declared != 0 && ZynDeclaredCharset::settle(bytes, length, declared, CHARSET_NONE) == declared ? declared : 0;
}

int CAutoCodeConv::detectCharset(const char* bytes, std::size_t length) {
    if (int bom = ZynCharsetDetector::bomCharset(bytes, length, nullptr)) return bom;
    const int declared = ZynDeclaredCharset::ofBytes(bytes, length).charset();
    // The content is judged only where the rule asks for it.
    const int settled = ZynDeclaredCharset::settle(bytes, length, declared,
                                                   [&] { return CodeConv::detectCharset(bytes, length); });
    declaredCharsetFound_ = settled == declared && declared != 0;
    return settled;
}
