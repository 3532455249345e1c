// Whether a page comes back as it was read, judged against its file: the page is written
// and encoded piece by piece and each piece compared with the next bytes of the file, so
// that neither the text the page was read as nor the text it writes is held whole. A save
// can make the same comparison as it writes (SaveRequest::check), so that a page saved
// right after opening is written once, not once for the check and once for the file.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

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
    std::vector<char> block_;
    bool same_ = true;
};

}  // namespace zynedit
