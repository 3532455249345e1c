// CZynTktElemFunc: the toolkit's element services; here, putting HTML on the clipboard.
#pragma once

#include "platform/windows/CString.h"
#include "platform/windows/ZynTypes.h"

class CZynTktElemFunc {
public:
    virtual ~CZynTktElemFunc() = default;

    // Opens the clipboard (no owner window), empties it and puts html in each format;
    // false when the clipboard cannot be opened or nothing could be put.
    static bool copyHtmlToClipBoard(const CString& html, UINT* formats, int count, bool flag);
    // Puts html, as NUL-ended UTF-16 text, in each of the formats on the clipboard the
    // caller has opened; with empty true the clipboard is emptied first (the caller becomes
    // its owner). True when every format was put; formats of id 0 are skipped.
    static bool _copyHtmlToClipBoard(const CString& html, UINT* formats, int count, bool empty);
};
