// Text helpers the page checks and clean operations share: the no-case comparison of
// their rules and the split of style and selector lists into pieces.
#pragma once

#include "platform/windows/CString.h"

#include <vector>

// The same length and equal without regard to letter case; two empty texts are the same.
bool isSameTextNoCase(const CString& a, const CString& b);

// The pieces of `text` between the separators, in order, empty pieces left out.
std::vector<CString> splitPieces(const CString& text, char16_t separator);
