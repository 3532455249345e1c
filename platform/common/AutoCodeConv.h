// CAutoCodeConv: the code converter of the file readers and writers, which finds the
// charset of a file itself. Beyond CodeConv's detection it honours what the text declares
// near its start (ZynDeclaredCharset::ofBytes), by the one rule of a declared charset
// (ZynDeclaredCharset::settle): kept when the bytes read in it but for a few stray ones
// (which the reading reports), unless the content is plainly in the charset found. The
// charset found is kept, so that Export(text, length, 0, 0) writes the file back as it was
// read.
#pragma once

#include "platform/common/CodeConv.h"

class CAutoCodeConv : public CodeConv {
public:
    CAutoCodeConv() = default;
    // The charset declared in the bytes, when they decode in it but for a few stray bytes
    // and are not binary data (ZynCharsetDetector::looksBinary): the one that counts, else
    // the first other declaration that reads them (not when the one that counts names a
    // charset the converter does not read and reads them: ZynDeclaredCharset::followed); 0
    // when none does.
    static int validDeclaredCharset(const char* bytes, std::size_t length);

protected:
    int detectCharset(const char* bytes, std::size_t length) override;
};
