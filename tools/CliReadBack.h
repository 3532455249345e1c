// Whether a page comes back as it was read, judged against its file: the page is written
// and encoded piece by piece and each piece compared with the next bytes of the file, so
// that neither the text the page was read as nor the text it writes is held whole.
#pragma once

#include <string>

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

// Compares `document` as written in `charset` (with a byte-order mark when `bom`) with the
// bytes of the file at `path`. Only UTF-8 and UTF-16 are compared so: their bytes and text
// go both ways unchanged, where in the Japanese charsets two characters can share bytes.
// Any other charset, a file that cannot be read or a character the charset cannot hold
// answers DIFFERS, for the caller to compare the texts.
ReadBack compareWithFile(const Document* document, const std::string& path, int charset, bool bom);

}  // namespace zynedit
