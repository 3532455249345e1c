#include "platform/windows/NoCaseMatch.h"

bool beginsWithNoCase(const CString& text, const CString& part) {
    return text.GetLength() >= part.GetLength() && text.Left(part.GetLength()).CompareNoCase(part.GetString()) == 0;
}

bool endsWithNoCase(const CString& text, const CString& part) {
    return text.GetLength() >= part.GetLength() && text.Right(part.GetLength()).CompareNoCase(part.GetString()) == 0;
}
