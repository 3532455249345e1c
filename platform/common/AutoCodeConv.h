// CAutoCodeConv: the code converter of the file readers and writers, which finds the
// charset of a file itself. Beyond CodeConv's detection it honours what the text declares
// (an XML declaration's encoding or a META charset near its start) when the bytes are
// valid in the declared charset but for a few stray ones (CodeConv::FewIllFormed, which
// the reading reports); a declaration the bytes contradict is passed over and the
// content decides (bytes that are valid UTF-8 beyond ASCII are taken as UTF-8 whatever
// they declare). A declared windows-1252 (ISO-8859-1...), which every byte fits, gives way
// only to a charset the content is plainly in (ZynCharsetDetector::plainlyIn). The charset found is kept, so that Export(text, length, 0, 0) writes
// the file back as it was read.
#pragma once

#include "platform/common/CodeConv.h"

class CAutoCodeConv : public CodeConv {
public:
    CAutoCodeConv() = default;
    // The charset declared in the bytes, when they decode in it but for a few stray bytes
    // and are not binary data (ZynCharsetDetector::looksBinary); 0 otherwise.
    static int validDeclaredCharset(const char* bytes, std::size_t length);

protected:
    int detectCharset(const char* bytes, std::size_t length) override;
};
