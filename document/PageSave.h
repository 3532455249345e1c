// Saving a page: the one save of the library that every host calls (the command-line host,
// the example host, the stand-alone pages of CQelDocUtil).
//
// A save names the page, where it goes, the charset, line ends, byte-order mark and what
// becomes of the ill-formed bytes the reading kept. Before anything is written the page is
// made to declare the charset written (declareCharset): its Content-Type META, its META
// CHARSET and the encoding of its XML declaration are rewritten where they name another; a
// page without a Content-Type META gets one when the save asks, and a page that declares no
// charset at all gets one when non-ASCII text goes into it in a charset nobody could tell
// from its bytes (UTF-8, when the charset nobody chose cannot hold it), or when text beyond
// ASCII is put into it after its bytes told their charset.
// A page read as US-ASCII (it declares a charset the converter does not read)
// keeps its declarations as written, and text beyond ASCII fails the save. The markup is then encoded and written a piece at a time (neither the
// whole text nor the whole bytes are held), into a temporary file beside the target that
// is renamed over it at the end: the file is written whole or not at all. The result says
// what was written, what was rewritten and what was replaced, or why nothing was.
#pragma once

#include "platform/windows/CString.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class Document;
class DomUtil;

namespace zyndoc {

// A declaration of the page's charset that a save or a dressing rewrote or added.
struct DeclarationRewrite {
    enum Kind { CONTENT_TYPE_META, CHARSET_META, XML_DECLARATION };
    Kind kind = CONTENT_TYPE_META;
    bool added = false;      // it was not there (the caller asked for it, or see undeclared)
    // Added, or made to name the charset (a META naming none, or a label browsers do not
    // know), because the page declared no charset and the save wrote non-ASCII text into it.
    bool undeclared = false;
    std::u16string before;   // the META's content or charset, the XML declaration's source
    std::u16string after;
};

// The name a save declares for a charset code ("Shift_JIS", "ISO-2022-JP", "UTF-8",
// "windows-1252"...); empty for a code without one.
std::u16string declaredCharsetName(int charset);

// Makes the page declare `charset` (a CodeConv code): every charset META in its own form and
// the XML declaration's encoding. A page with no Content-Type META or META CHARSET gets a
// Content-Type META when `addMeta` is set. `rewrites` receives what changed. False without a
// page or for a code without a name. `keepLaterUnread`: the page is written in the charset
// it was read in, and keeps a later META naming a charset zynedit does not read
// (declareMetaCharset).
bool declareCharset(Document* document, DomUtil& toolbox, int charset, bool addMeta,
                    std::vector<DeclarationRewrite>& rewrites, bool keepLaterUnread = false);

struct PageSaveRequest {
    Document* document = nullptr;
    DomUtil* toolbox = nullptr;    // the host's toolbox over the page
    CString path;                  // the target file
    int charset = 0;               // the charset written; 0: pageCharset
    int pageCharset = 0;           // the page's own charset (as read, or as dressed since)
    int readCharset = 0;           // the charset the page's bytes were read in
    // The page's bytes told `readCharset` by themselves, without a declaration (a
    // byte-order mark, or content detection found it from: the load's
    // CQelHTMLDocUtil::getLoadCharsetInBytes). Unless they did and the page is written in
    // that charset again, a save that leaves the page declaring nothing while it holds
    // non-ASCII text makes it declare the charset written, whatever removed its
    // declaration (a DOCTYPE change, an edit) or whoever chose the charset.
    bool charsetInBytes = false;
    // Text beyond ASCII went into the page since it was read (typed, inserted): the bytes
    // told the charset without it, and browsers may read the text old and new otherwise. A
    // page that declares nothing declares the charset written, as one whose bytes did not
    // tell it does.
    bool newTextBeyondAscii = false;
    int newline = 0;               // CodeConv::Newline; 0 keeps the line ends as they are
    int bom = -1;                  // UTF-8 mark: 1 written, 0 not, -1 as read (own charset only)
    bool readWithBom = false;      // the page's file began with a byte-order mark
    // The page was read as UTF-16 without a byte-order mark: written back in that charset it
    // gets none either (a UTF-16 page otherwise gets one unless `bom` is 0).
    bool readUnmarkedUtf16 = false;
    // Ill-formed bytes kept by the reading (CodeConv::SetKeepIllFormedBytes) are written back
    // as they were in the charset they were read in, and refused in another; with this, each
    // is written as a replacement character (U+FFFD, or "?" in a charset without it), as is a
    // U+FFFD a replacing reading left.
    bool replaceInvalid = false;
    // A page without a charset META gets a Content-Type META naming the charset.
    bool addMeta = false;

    // Optional observers of a save (a host that compares what it writes with the file as
    // read). `declared`: called before anything is encoded when the declarations changed
    // the page. `text`: each piece of markup in order; false stops the save (nothing is
    // written; the result is STOPPED). `bytes`: each piece of bytes in order.
    std::function<void()> declared;
    std::function<bool(std::u16string_view)> text;
    std::function<void(const char*, std::size_t)> bytes;
    // Where the whole bytes go instead of the file at `path` (a host that stores pages in a
    // site of its own); false fails the save (WRITE_FAILED).
    std::function<bool(const std::string&)> store;
    // The page's markup as the caller last wrote it whole (ZynSerializer::write), when the
    // document's change count was `writtenAt`: while the page is still that, what the save
    // must know of its characters is read from it, not from a writing of the page its own.
    const std::u16string* written = nullptr;
    unsigned long writtenAt = 0;
};

struct PageSaveResult {
    enum Failure {
        SAVED = 0,
        NO_PAGE,
        NO_PATH,
        IS_FOLDER,         // the target is a folder
        NO_FOLDER,         // the target's folder is not there
        NOT_REGULAR,       // a device, FIFO, socket or a link to nothing (unwritable says which)
        UNMAPPABLE,        // characters the charset cannot hold (unmappable, text)
        ILL_FORMED_BYTES,  // bytes kept from the reading that only their own charset takes back
        CANNOT_ENCODE,     // the converter cannot write the charset
        WRITE_FAILED,      // the file could not be written or put in place (error)
        OUT_OF_MEMORY,
        STOPPED,           // the text observer stopped it
    };
    Failure failure = SAVED;
    int charset = 0;           // the charset written (or that was to be)
    // The charset the page would have been written in, when nobody chose it (it declared
    // none, its bytes did not tell it, no charset was asked for) and it cannot hold the
    // page's text, which went into UTF-8 instead; 0 otherwise.
    int unchosenCharset = 0;
    unsigned long bytes = 0;   // bytes written
    bool bom = false;          // a UTF-8 byte-order mark was written first (counted in bytes)
    // A UTF-16 page read without a byte-order mark was written with one: it declares nothing
    // else that tells its charset (utf16BomForMeta: nothing but METAs, which no browser
    // finds in UTF-16 bytes).
    bool utf16BomAdded = false;
    bool utf16BomForMeta = false;
    std::vector<DeclarationRewrite> declarations;  // what the save rewrote or added
    std::size_t replaced = 0;  // ill-formed bytes written as `replacement`
    char16_t replacement = 0;
    int error = 0;             // WRITE_FAILED: the system's error number (0: not the system's)
    std::string why;           // WRITE_FAILED: the cause in words ("the disk is full", ...)
    std::string unwritable;    // NOT_REGULAR: what stands at the target ("a FIFO"...)
    // UNMAPPABLE, ILL_FORMED_BYTES: the indexes into the markup of the characters that could
    // not be written, the markup up to the last of them (and a little more) to place them,
    // and how many of them are kept ill-formed bytes (the first at firstKept).
    std::vector<long> unmappable;
    std::u16string text;
    std::size_t kept = 0;
    long firstKept = -1;
};

// Saves the page as the request says. True when the file was written whole.
bool savePage(const PageSaveRequest& request, PageSaveResult& result);

}  // namespace zyndoc
