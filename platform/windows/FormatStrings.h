// Message patterns with numbered inserts, as the class library fills them: %1 to %9 in the
// pattern stand for the inserts, in one pass, so that an insert (page text, a file name)
// is never read as part of the pattern: an insert holding "%2" stays as written.
#pragma once

#include "platform/windows/CString.h"

// %n with n from 1 to count is replaced by inserts[n - 1]; any other "%" is kept.
void AfxFormatStrings(CString& out, const char16_t* pattern, const char16_t* const* inserts, int count);
void AfxFormatString1(CString& out, const char16_t* pattern, const char16_t* insert1);
void AfxFormatString2(CString& out, const char16_t* pattern, const char16_t* insert1, const char16_t* insert2);
