// Whether a page comes back as it was read, judged against its file: the page is written
// and encoded piece by piece and each piece compared with the next bytes of the file, so
// that neither the text the page was read as nor the text it writes is held whole. A save
// can make the same comparison as it writes (SaveRequest::check), so that a page saved
// right after opening is written once, not once for the check and once for the file.
#pragma once

#include "platform/common/CharsetCodec.h"

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

class Document;

namespace zynedit {

struct ReadBack {
    enum Verdict {
        SAME,     // the page's bytes are the file's
        DIFFERS,  // they are not, or it cannot be told from the bytes (see below)
    };
    Verdict verdict = DIFFERS;
    bool holdsNul = false;  // the written page holds U+0000 (looked at up to the verdict)
};

// Whether the bytes of a page are compared with its file at all: only UTF-8 and UTF-16 are,
// whose bytes and text go both ways unchanged, where in the Japanese charsets two
// characters can share bytes.
bool comparesBytes(int charset);

// Compares `document` as written in `charset` (with a byte-order mark when `bom`) with the
// bytes of the file at `path` (or of an open file, read from its start). Any charset
// comparesBytes refuses, a file that cannot be read or a character the charset cannot hold
// answers DIFFERS, for the caller to compare the texts.
ReadBack compareWithFile(const Document* document, const std::string& path, int charset, bool bom);
ReadBack compareWithFile(const Document* document, std::FILE* file, int charset, bool bom);

// Whether the page's text is compared with its file's text read in the charset, piece by
// piece as the page is written (FileTextComparer): in the charsets comparesBytes refuses and
// that read in pieces, Shift_JIS, EUC-JP and GB18030.
bool comparesText(int charset);

// Text given in pieces, in order, compared with the text of a file read in a charset from
// its start, a block at a time: neither text is ever held whole.
class FileTextComparer {
public:
    FileTextComparer(std::FILE* file, int charset);
    // False once a character differs, the file's text ended before them, or its bytes are not
    // all valid in the charset.
    bool compare(std::u16string_view text);
    // Every character so far was the file's, and its text ends there.
    bool sameToEnd();

private:
    // Reads the file's next block into read_; false at its end.
    bool readMore();

    std::FILE* file_;
    ZynCharsetCodec::Decoder decoder_;
    std::unique_ptr<char[]> block_;  // kPiece bytes, not cleared: fread writes what is read
    std::u16string read_;  // the file's text read and not compared yet, from at_
    std::size_t at_ = 0;
    bool ended_ = false;
    bool same_ = true;
};

// Bytes given in pieces, in order, compared with a file's from where it stands.
class FileBytesComparer {
public:
    explicit FileBytesComparer(std::FILE* file);
    // False once a byte differs or the file ended before them.
    bool compare(const char* bytes, std::size_t length);
    // Every byte so far was the file's, and the file ends there.
    bool sameToEnd();

private:
    std::FILE* file_;
    std::unique_ptr<char[]> block_;  // kPiece bytes, not cleared: fread writes what is read
    bool same_ = true;
};

}  // namespace zynedit
