// A page host's page declared in a charset and written to a file, each failure told in one
// English sentence that names the file: what the command-line host prints of a save, and
// what the run that moves a site's files says of a page it could not write.
//
// The bytes of a saved page are always in the charset its HEAD declares: before the page
// is written, its Content-Type META (and a META CHARSET, and the encoding of an XML
// declaration, where the page has them) is rewritten to name the charset written. A page
// without a Content-Type META gets one only when the dressing options ask for it on this
// occasion (COptionEngineer::charsetMetaMask). Declarations that already name the charset
// are left exactly as they are written.
#pragma once

#include "document/PageSave.h"
#include "platform/windows/CString.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class CZynPageHost;

// The occasion bits of a page host's own HEAD dressing (the load uses 32): a save, and a
// dressing the user asked for.
constexpr unsigned long kZynOccasionSave = 0x1000;
constexpr unsigned long kZynOccasionDress = 0x2000;

// Makes the page declare `charset` (a CodeConv code): each line of `notes` says what was
// rewritten. With `forceMeta` a missing Content-Type META is made whatever the options
// say. False without a page.
bool zynDeclarePageCharset(CZynPageHost& host, int charset, unsigned long occasions, bool forceMeta,
                           std::vector<std::string>& notes);

struct ZynPageFileSave {
    CString path;
    int charset = 0;   // 0: the page's own charset
    int newline = 0;   // CodeConv::Newline; 0 keeps the line ends as they are
    int bom = -1;      // 1 a UTF-8 byte-order mark, 0 none, -1 as the page was read (own charset only)
    bool replaceInvalid = false;  // ill-formed bytes kept from the reading are written as a replacement character
    // Text beyond ASCII went into the page since it was read (zyndoc::PageSaveRequest::newTextBeyondAscii).
    bool newTextBeyondAscii = false;
    // The save's observers, as zyndoc::PageSaveRequest takes them (a host that compares what
    // it writes with the file as read).
    std::function<void()> declared;
    std::function<bool(std::u16string_view)> text;
    std::function<void(const char*, std::size_t)> bytes;
    // The page as the caller last wrote it whole, and the change count then
    // (zyndoc::PageSaveRequest::written).
    const std::u16string* written = nullptr;
    unsigned long writtenAt = 0;
};

struct ZynPageFileSaved {
    int charset = 0;
    unsigned long bytes = 0;
    bool bom = false;                // written with a UTF-8 byte-order mark
    std::vector<std::string> notes;  // what was rewritten in the HEAD
    std::string error;               // one line, when the save failed
    // For text the charset cannot hold (UNMAPPABLE): the error without the setting that
    // writes the page all the same (--charset UTF-8), for a caller that has another to name.
    std::string problem;
    zyndoc::PageSaveResult::Failure failure = zyndoc::PageSaveResult::SAVED;
};

// Writes the host's page whole or not at all (a temporary file beside the target, then a
// rename). `readWithBom`: the page file began with a byte-order mark (UTF-8's or UTF-16's).
bool zynSavePageFile(CZynPageHost& host, const ZynPageFileSave& request, bool readWithBom, ZynPageFileSaved& result);
