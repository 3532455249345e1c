// Declaring a page's charset and writing the page to a file.
//
// The bytes of a saved page are always in the charset its HEAD declares: before the page
// is written, its Content-Type META (and a META CHARSET, and the encoding of an XML
// declaration, where the page has them) is rewritten to name the charset written. A page
// without a Content-Type META gets one only when the dressing options ask for it on this
// occasion (COptionEngineer::charsetMetaMask). Declarations that already name the charset
// are left exactly as they are written.
#pragma once

#include "platform/windows/CString.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace zynedit {

struct KnownEdit;

class CliHost;

// The occasion bits of the command-line host's own HEAD dressing (the load uses 32).
constexpr unsigned long kOccasionSave = 0x1000;
constexpr unsigned long kOccasionDress = 0x2000;

// Makes the page declare `charset` (a CodeConv code): each line of `notes` says what was
// rewritten. With `forceMeta` a missing Content-Type META is made whatever the options
// say. False without a page.
bool declareCharset(CliHost& host, int charset, unsigned long occasions, bool forceMeta,
                    std::vector<std::string>& notes);

// The read-back check of a page saved right after opening, made by the save itself: the
// bytes written are compared, as they go, with the page's file as it was read. It holds
// only while the save writes the tree as it was opened: when the save's own HEAD
// rewriting changed the tree, `changed` is called before anything is written (for the
// caller to look at the page as it was) and nothing is compared.
struct SaveCheck {
    std::FILE* file = nullptr;  // the page's file, compared from its start
    std::function<void()> changed;
    // The whole page was written and compared, and the bytes settle it: bytes that differ in a
    // charset where characters share bytes (comparesText) leave it false, for the caller to
    // compare the texts.
    bool compared = false;
    bool same = false;  // and its bytes are the file's
    const KnownEdit* edit = nullptr;  // an edit made since the opening, the one difference allowed
    bool holdsNul = false;  // the page holds U+0000: the save stopped, nothing was written
};

struct SaveRequest {
    CString path;
    int charset = 0;   // 0: the page's own charset
    int newline = 0;   // CodeConv::Newline; 0 keeps the line ends as they are
    int bom = -1;      // 1 a UTF-8 byte-order mark, 0 none, -1 as the page was read (own charset only)
    bool copyFiles = false;  // into another folder: copy the files the page needs along
    bool replaceInvalid = false;  // ill-formed bytes kept from the reading are written as a replacement character
    SaveCheck* check = nullptr;   // the read-back check to make while writing, if any
};

struct SaveResult {
    int charset = 0;
    unsigned long bytes = 0;
    bool bom = false;                // written with a UTF-8 byte-order mark
    std::vector<std::string> notes;  // what was rewritten in the HEAD
    std::string error;               // one line, when the save failed
};

// Writes the page whole or not at all (a temporary file beside the target, then a rename).
// `readWithBom`: the page file began with a byte-order mark (UTF-8's or UTF-16's).
bool savePage(CliHost& host, const SaveRequest& request, bool readWithBom, SaveResult& result);

}  // namespace zynedit
