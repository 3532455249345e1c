// CFileEngineer: the common library's reading of text files whose charset the file itself
// tells (by a byte-order mark, a declaration the bytes agree with, or its content), as for
// script and style-sheet files the editor imports into a page.
#pragma once

#include "platform/windows/CString.h"

class CFileEngineer {
public:
    // The text of a file's bytes. charset 0: found from the bytes themselves (never the
    // process-wide import charset of page loads); 1-5, 8, 9: that charset (CodeConv's
    // codes). A byte-order mark is left out. Empty for no bytes and when no charset fits.
    static CString convertToUnicode(const char* bytes, unsigned long length, int charset);
    // The same over NUL-terminated bytes (as a site file's data comes).
    static CString convertToUnicode(const char* bytes, int charset);
};
