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
    const int found = CodeConv::detectCharset(bytes, length);
    const int declared = ZynDeclaredCharset::ofBytes(bytes, length).charset();
    const int settled = ZynDeclaredCharset::settle(bytes, length, declared, found);
    declaredCharsetFound_ = settled == declared && declared != 0;
    return settled;
}
