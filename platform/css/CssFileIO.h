// Reading and writing style-sheet files, through the common library's code converter.
// Bytes are decoded by their byte-order mark, else by a leading @charset rule, else by the
// charset the page names for the link, else by what the converter detects. A file is
// written back in the charset it was read in (with its byte-order mark, if it had one),
// whole or not at all. A file that could not be decoded without loss is refused for
// writing, so that saving never replaces characters the library could not read.
#pragma once

#include "platform/windows/CString.h"

#include <string>

namespace zyncss {

struct FileEncoding {
    int charset = 4;  // a CodeConv charset code (4: UTF-8)
    bool bom = false;
    bool lossless = true;  // the bytes decoded without a replacement character
};

// Decodes the bytes of a style sheet. `linkCharset` is the CHARSET of the LINK (may be empty).
std::u16string decodeStyleSheet(const std::string& bytes, const std::u16string& linkCharset, FileEncoding& encoding);
// Encodes text in an encoding; false when a character has no form in it.
bool encodeStyleSheet(const std::u16string& text, const FileEncoding& encoding, std::string& bytes);

// The browser reads a sheet of this text in the charset it is written in: its bytes start
// with a byte-order mark, or with an @charset rule naming that charset. A sheet without
// either is read in the charset of the page that links it, which may be any.
bool declaresCharset(const std::u16string& text, const FileEncoding& encoding);
// A reference as it is written into a style-sheet file of this text and encoding: as given
// when the sheet declares its charset and that charset holds it, else its address in ASCII
// (Url::asciiAddress), which every page that links the sheet reads alike. A reference that
// replaces one written raw (`written`, with characters beyond ASCII) stays raw where the
// charset the sheet was read in holds it: the sheet is read as it was before.
std::u16string referenceForSheetFile(const std::u16string& reference, const std::u16string& text,
                                     const FileEncoding& encoding, const std::u16string& written = {});

// Reads a whole file; false when it cannot be read (missing, a folder, unreadable).
bool readFileBytes(const CString& path, std::string& bytes);
// Reads and decodes a style-sheet file.
bool readStyleSheetFile(const CString& path, const std::u16string& linkCharset, std::u16string& text,
                        FileEncoding& encoding);
// Encodes and writes a style-sheet file through a temporary file beside it and a rename.
// False, with the old file unchanged, when the text cannot be encoded or written, when the
// encoding was not read without loss, or when the path does not name a .css file (a page
// may link any file as a style sheet; only style sheets are ever written).
bool writeStyleSheetFile(const CString& path, const std::u16string& text, const FileEncoding& encoding);

}  // namespace zyncss
