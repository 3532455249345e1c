// Code pages (the Windows numbers that options and callers hold) and their charset names.
#pragma once

#include "platform/windows/CString.h"
#include "platform/windows/ZynTypes.h"

#include <vector>

class ZynNLSUtil {
public:
    // The charset name for a code page ("Shift_JIS" for 932, "UTF-8" for 65001...); empty
    // for a code page without one.
    static CString CodepageToCharsetName(UINT codePage);
    // The CodeConv charset code of a code page (932 gives 1, 50220 2, 51932 3, 65001 4,
    // 936 and 54936 5, 1200 8, 1201 9); 0 for others.
    static int CodepageToCharset(UINT codePage);
    // The code page of a CodeConv charset code; 0 for others.
    static UINT CharsetToCodepage(int charset);
    // The names that may be declared for text of the code page, the usual one first.
    // The texts are static.
    static void GetAlternateCharsets(std::vector<const char16_t*>& names, UINT codePage);
};
