// The state of one page load of CQelHTMLDocUtil (internal to the QelHTMLDocUtilLoad*.cpp
// files): what was asked for, the document being filled, and what it held before, so that
// a refused load can put the page back as it was.
#pragma once

#include "document/QelHTMLDocUtil.h"
#include "platform/common/CodeConv.h"
#include "platform/dom/DOMError.h"
#include "platform/dom/Node.h"
#include "platform/files/MappedFile.h"
#include "platform/site/SiteTime.h"

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// What a document held before a load replaced it: its top-level nodes (taken out, not
// deleted), its parse errors, its format, the codes its bytes chose and the host's charsets.
struct ZynSavedPage {
    bool saved = false;
    std::vector<NodeRef> children;
    std::vector<std::unique_ptr<DOMError>> errors;
    int formatType = 0;
    bool wellFormed = false;
    ZynCharsetCodec::CodeChoices codeChoices;
    bool hostCharsets = false;
    int charset = 0;
    int inputCharset = 0;
    int outCharset = 0;

    // Takes the document's content out and keeps it (and the host's charsets).
    void take(Document* document, CZynCoreAdapterIF* host);
    // Deletes what the document holds now and puts the kept content back.
    void restore(Document* document, CZynCoreAdapterIF* host);
    // Deletes the kept content for good.
    void discard(Document* document);
};

struct CQelHTMLDocUtil::LoadJob {
    // The request.
    CString url;
    std::u16string wide;           // the text, with wideText (a copy: the caller's block may
                                   // be unaligned)
    const char* bytes = nullptr;   // the bytes, without wideText
    unsigned long length = 0;      // bytes (characters are in `wide`)
    bool wideText = false;
    // The page file the path loader read `bytes` from: its bytes are let go once decoded
    // (the page is then its text and its tree), and read again only when the page turns out
    // to declare another charset.
    MappedFile* file = nullptr;
    CString filePath;
    bool reload = false;
    bool makeFrameset = false;
    bool skipErrorCheck = false;
    Document* doc = nullptr;
    std::unique_ptr<SiteTimeIF> fileTime;

    // Takes the caller's block: UTF-16 text of `length` characters with wideText (copied),
    // else `length` bytes (borrowed for the load).
    void setInput(const char* data, unsigned long size, bool wide16) {
        wideText = wide16;
        if (wide16) {
            if (data && size > 0) {
                wide.resize(size);
                std::memcpy(wide.data(), data, size * sizeof(char16_t));
            }
        } else {
            bytes = data;
            length = data ? size : 0;
        }
    }
    // An empty page file read by the path loader: the skeleton of this well-formedness is
    // read, and the document keeps that flag.
    std::optional<bool> skeleton;
    // The host's document before the load (given back to it after a refused load).
    Document* hostDocument = nullptr;

    // The load itself.
    Document* document = nullptr;
    bool created = false;        // made by this load (released again when it is refused)
    int inputCharset = 0;        // the user's choice (0 automatic)
    bool undecodable = false;    // the bytes gave no text
    int bomCharset = 0;          // the charset of the byte-order mark the reading found
    // The bytes tell the charset of the last reading by themselves (see
    // CQelHTMLDocUtil::getLoadCharsetInBytes).
    bool charsetInBytes = false;
    // Detection found the charset of the last reading from a few characters, or characters
    // that show little of their language (CodeConv::CharsetGuessed).
    bool charsetGuessed = false;
    int parses = 0;
    // The bytes already decoded in the charset of the next reading (when the declared
    // charset was tried on them): that reading takes this text instead of decoding again.
    std::unique_ptr<CodeConv> decoded;
    ZynSavedPage previous;
};
