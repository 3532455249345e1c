// CFileEngineer: file bytes to text with the charset detection of the file readers.
#include "platform/common/FileEngineer.h"

#include "platform/common/AutoCodeConv.h"

#include <cstring>

CString CFileEngineer::convertToUnicode(const char* bytes, unsigned long length, int charset) {
    if (!bytes || length == 0) return CString();
    CAutoCodeConv conv;
    // Detection proper: a page load's import charset says nothing about this file.
    const int asked = charset == CodeConv::CHARSET_AUTO ? int(CodeConv::CHARSET_NONE) : charset;
    const char16_t* text = conv.Import(bytes, length, asked, false);
    if (!text) return CString();
    return CString(std::u16string(text, conv.GetLength()));
}

CString CFileEngineer::convertToUnicode(const char* bytes, int charset) {
    return bytes ? convertToUnicode(bytes, static_cast<unsigned long>(std::strlen(bytes)), charset) : CString();
}
