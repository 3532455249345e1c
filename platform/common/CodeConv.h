// CodeConv: the code converter between the bytes of pages and files and the library's UTF-16
// text. Import decodes bytes (detecting their charset when asked to), Export encodes text
// with a charset and a newline kind. The converter owns the text or bytes it answers; they
// stay valid until its next conversion or its end.
//
// Nothing is lost silently: bytes that are not valid in the charset become U+FFFD (or are
// kept, SetKeepIllFormedBytes) and are counted (GetInvalidCount); characters that the target charset cannot hold make Export
// fail and are listed (GetUnmappable) unless SetUnmappableAsReference asks for decimal
// character references in their place, which are listed as well.
#pragma once

#include "platform/common/DuplicateCodes.h"
#include "platform/windows/CString.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CodeConv {
public:
    enum Charset {
        CHARSET_AUTO = 0,      // Import: detect (the process-wide import charset first)
        CHARSET_SHIFT_JIS = 1, // read and written as the Windows code page 932
        CHARSET_ISO2022JP = 2,
        CHARSET_EUC_JP = 3,
        CHARSET_UTF8 = 4,
        CHARSET_GB18030 = 5,
        CHARSET_EMPTY = 6,     // the data had no bytes
        CHARSET_NONE = 7,      // detection found none; Import: always detect
        CHARSET_UTF16LE = 8,   // found by a byte-order mark or by its zero bytes
        CHARSET_UTF16BE = 9,
        CHARSET_WINDOWS1252 = 10, // only as a page declares it: ISO-8859-1 and US-ASCII are
                                  // read as it, as browsers read them; never found by content
        CHARSET_ASCII = 11,       // bytes below 0x80 only: a page that declares a charset the
                                  // converter does not read and holds nothing else, read and
                                  // written as it is; never named by a label (US-ASCII is 10)
    };
    enum Newline {
        NEWLINE_OWN = 0,    // Export: the converter's own (as set or found); Import: none found
        NEWLINE_CRLF = 1,
        NEWLINE_LF = 2,
        NEWLINE_CR = 3,
        NEWLINE_AS_SET = 4, // Export: the converter's own, as NEWLINE_OWN
    };

    CodeConv();
    explicit CodeConv(int charset, int newline = NEWLINE_OWN);
    virtual ~CodeConv();
    CodeConv(const CodeConv&) = delete;
    CodeConv& operator=(const CodeConv&) = delete;

    // Decodes length bytes. charset 1-5, 8-11: that charset. 0: the process-wide import
    // charset when one is set, else detection. 7 (and 6): detection. A byte-order mark of
    // the charset used is left out of the text (HasBom tells). Answers the NUL-terminated
    // text, or null when detection found no charset (GetCharset is then 7) or the charset
    // is unknown. No bytes give an empty text and charset 6. detectNewline: find the
    // newline kind of the text (GetNewline); line ends are never changed.
    const char16_t* Import(const void* bytes, unsigned long length, int charset,
                           bool detectNewline = true);
    // Characters of the last imported text (without the terminating NUL).
    unsigned long GetLength() const { return static_cast<unsigned long>(text_.size()); }
    // The last imported text (NUL-terminated; empty before any import).
    const char16_t* GetText() const { return text_.c_str(); }
    // For a reader that goes through the text once, front to back (the parser of a page):
    // the memory of the text before `position` is given back to the system, so that a large
    // page is not held whole beside what is made of it (a megabyte or more at a time). That
    // part must not be read again (it may read as NULs); the rest of the text stays as it is.
    void DiscardTextBefore(unsigned long position);
    // Lets the imported text go (GetText is then empty); the charset, newline, mark and
    // count of ill-formed bytes of the import are kept.
    void ReleaseText() {
        std::u16string().swap(text_);
        discarded_ = 0;
    }

    // Encodes length characters of text (-1: up to its NUL). charset 0 or 7: the
    // converter's own (GetCharset; when that is no charset code, 6 or 7, the default
    // charset). newline 0 or 4: the converter's own (unchanged line ends when that is 0);
    // 1-3 turn every line end (CR LF, LF or CR) into that kind. UTF-8 gets a byte-order
    // mark when the converter's mark flag is set (HasBom) or the text starts with U+FEFF
    // (which a reader would otherwise take for the mark); UTF-16 gets one unless
    // SetUtf16Bom(false) leaves it out. Answers
    // the NUL-terminated bytes, or null when a character cannot be held (see GetUnmappable)
    // or the charset is unknown.
    const char* Export(const char16_t* text, long length = -1, int charset = 0, int newline = 0);
    // Bytes of the last Export (without the terminating NUL); 0 after a piecewise export,
    // whose bytes went to its sink.
    unsigned long GetExportLength() const { return static_cast<unsigned long>(bytes_.size()); }

    // Export of a text given in pieces, its bytes handed to `sink` in pieces as they are
    // made, so that neither the whole text nor its bytes need be held at once: BeginExport
    // (charset and newline as for Export), ExportPiece for each piece in order, EndExport.
    // The bytes together are exactly Export's for the whole text (line ends, byte-order
    // mark and all; a CR ending one piece and an LF starting the next are one line end),
    // and GetUnmappable lists the same indexes into the whole text. A character the
    // charset cannot hold fails the export unless references are asked for: from then on
    // no bytes go to the sink, but the pieces are still read so that every such character
    // is listed. The sink answers false to stop the export.
    using ByteSink = std::function<bool(const char* bytes, std::size_t length)>;
    bool BeginExport(ByteSink sink, int charset = 0, int newline = 0);
    // False once the export cannot go on (the converter or the sink failed).
    bool ExportPiece(const char16_t* text, std::size_t length);
    // Writes what is still held; true when the whole text went to the sink.
    bool EndExport();

    int GetCharset() const { return charset_; }
    void SetCharset(int charset) { charset_ = charset; }
    int GetNewline() const { return newline_; }
    void SetNewline(int newline) { newline_ = newline; }
    bool HasBom() const { return bom_; }
    void SetBom(bool bom) { bom_ = bom; }
    // Whether the last Import found its charset from content that shows little of the text's
    // language, or too few characters of it (a heading): a guess (ZynCharsetDetector::detect).
    bool CharsetGuessed() const { return charsetGuessed_; }
    // Whether a UTF-16 export starts with a byte-order mark (on unless set: a page read without
    // one, or written without one as asked, is written so).
    void SetUtf16Bom(bool on) { utf16Bom_ = on; }

    // The codes the last imported bytes use for characters their charset holds at more than
    // one, where they are not the ones it writes by itself (DuplicateCodes.h). An export in
    // that charset writes them: text read and written back gives the same bytes. Set them
    // for an export of a page read earlier.
    const ZynCharsetCodec::CodeChoices& GetCodeChoices() const { return choices_; }
    void SetCodeChoices(ZynCharsetCodec::CodeChoices choices) { choices_ = std::move(choices); }
    // Import marks each place of a character the bytes write at two codes that uses another
    // than its choice (ZynCharsetCodec::kCodePlaceMark before it), for a reader that keeps
    // the marks where it keeps the text as written (the page parser) and drops them from
    // what the text says. Off unless asked.
    void SetMarkCodePlaces(bool on) { markPlaces_ = on; }

    // Ill-formed byte sequences of the last import (each became U+FFFD).
    int GetInvalidCount() const { return invalid_; }
    // Indexes (into the text given to the last export) of the characters the charset
    // could not hold.
    const std::vector<long>& GetUnmappable() const { return unmappable_; }
    // Export writes such characters as "&#NNNN;" (and still lists them) instead of failing.
    void SetUnmappableAsReference(bool on) { asReference_ = on; }
    // Export writes the units that stand for ill-formed bytes kept by Import (see
    // SetKeepIllFormedBytes) as those bytes, for a text written in the charset it was read
    // in; without it they are characters no charset can hold.
    void SetIllFormedBytesBack(bool on) { bytesBack_ = on; }
    // The ill-formed byte a unit of an imported text stands for; -1 for every other unit.
    static int IllFormedByte(char16_t unit);
    // The ill-formed byte the unit at i of a text stands for, -1 when it is none: a lone low
    // half of a pair, not one after its high half (`before`: the unit before the text, for a
    // text that is a piece of a longer one).
    static int KeptByteAt(std::u16string_view text, std::size_t i, char16_t before = 0);
    // Whether `sequences` ill-formed sequences in `bytes` bytes are a few stray ones in a
    // page of that charset (at most one in 1,000 bytes, one in any page) rather than a
    // page in another charset.
    static bool FewIllFormed(int sequences, unsigned long bytes) {
        return sequences <= 1 || static_cast<unsigned long>(sequences) * 1000 <= bytes;
    }

    // The process-wide charset that Import with charset 0 uses (0: detect). Set by each
    // page load from the user's choice.
    static int GetImportCharset();
    static void SetImportCharset(int charset);
    // Process-wide: Import keeps each ill-formed byte as a unit of its own (a lone low
    // surrogate, U+DC00 + the byte; IllFormedByte) instead of U+FFFD, so that a page
    // written back in its own charset gives the bytes back as they were (not ISO-2022-JP,
    // whose bytes are read through EUC-JP). Off unless a host asks.
    static bool GetKeepIllFormedBytes();
    static void SetKeepIllFormedBytes(bool on);
    // The charset taken for pure ASCII data and for exports without a charset of their own
    // (1, Shift_JIS, the system's code page 932, unless the host sets another).
    static int GetDefaultCharset();
    static void SetDefaultCharset(int charset);

    // The code of a charset name (case and the usual aliases ignored: "x-sjis",
    // "Windows-31J", "x-euc-jp", "GB2312", "ISO-8859-1"...), 0 when it has none; and the
    // name written for a code ("Shift_JIS", "iso-2022-jp", "EUC-JP", "UTF-8", "GB18030",
    // "UTF-16LE", "UTF-16BE", "windows-1252", "US-ASCII"), empty for other codes.
    static int CharsetName(const char16_t* name);
    static CString CharsetName(int charset);
    // Whether a charset name stands for the code: the name of that code, or for UTF-16 in
    // either byte order a name that gives none ("UTF-16", "unicode"), which the byte-order
    // mark settles.
    static bool NamesCharset(const char16_t* name, int charset);
    // Whether `charset` is a code the converter reads and writes (1-5, 8-11): not 0 (detect),
    // 6 (no bytes), 7 (none found) or anything else. Every "is this a charset" test asks here.
    static bool IsCharsetCode(int charset);

    // Newline kind of the first line end in text (CR LF 1, LF 2, CR 3; 0 when none).
    static int FindNewline(const char16_t* text, std::size_t length);
    // text with every line end turned into the kind (1-3); other kinds leave it as it is.
    static std::u16string ConvertNewlines(const std::u16string& text, int newline);

protected:
    // The charset of bytes for Import with detection. The base honours a byte-order mark
    // and judges the content; CAutoCodeConv also honours the text's own declaration.
    virtual int detectCharset(const char* bytes, std::size_t length);
    // Set by detectCharset when the charset found is the one the text declares: Import
    // then keeps it even where a few bytes are ill-formed in it.
    bool declaredCharsetFound_ = false;
    // Set by detectCharset when the charset found from the content is a guess
    // (ZynCharsetDetector::detect).
    bool charsetGuessed_ = false;

private:
    struct ExportRun;
    bool beginRun(ByteSink sink, int charset, int newline, std::string* into);
    bool exportOne(const char16_t* text, std::size_t length);
    bool handOut();

    std::unique_ptr<ExportRun> run_;
    std::u16string text_;
    std::size_t discarded_ = 0;  // bytes at the front of text_'s memory given back
    std::string bytes_;
    std::vector<long> unmappable_;
    ZynCharsetCodec::CodeChoices choices_;
    int charset_ = CHARSET_AUTO;
    int newline_ = NEWLINE_OWN;
    int invalid_ = 0;
    bool bom_ = false;
    bool utf16Bom_ = true;
    bool asReference_ = false;
    bool bytesBack_ = false;
    bool markPlaces_ = false;
};
