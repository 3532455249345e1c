// The file list of a drop or of a copy of files (CF_HDROP): a global memory block in the
// published layout, a DROPFILES header (offset of the names, the drop point, whether the
// point is in the non-client area, whether the names are wide) followed by the names, each
// ending in a NUL, the list ending in an empty name.
#pragma once

#include "platform/windows/CString.h"
#include "platform/windows/Geometry.h"
#include "platform/windows/GlobalMemory.h"

#include <vector>

using HDROP = HGLOBAL;
using LPWSTR = char16_t*;

struct DROPFILES {
    DWORD pFiles = 0;  // offset of the first name from the block's start
    POINT pt;          // the drop point, in the target window's client area
    BOOL fNC = FALSE;  // the point is in the non-client area
    BOOL fWide = TRUE; // the names are UTF-16 (else narrow text, read as UTF-8 here)
};
static_assert(sizeof(DROPFILES) == 20, "DROPFILES is laid out as published");

// index 0xFFFFFFFF: the number of names. Otherwise the name at index: without a buffer its
// length in characters (no NUL); with one, as much of it as fits in size - 1 characters
// and a NUL, answering the characters copied. 0 for a bad block, an index past the list,
// or a header whose name offset lies outside the block. Every name ends at its NUL or at
// the block's end, whichever comes first.
UINT DragQueryFileW(HDROP drop, UINT index, LPWSTR buffer, UINT size);
// The drop point; FALSE when it lies in the non-client area or the block is bad.
BOOL DragQueryPoint(HDROP drop, POINT* point);

namespace ZynDropFiles {
// A new CF_HDROP block of wide names at point; null when it cannot be allocated. The
// caller owns the block (SetClipboardData takes it over).
HDROP make(const std::vector<CString>& names, POINT point = POINT());
// Every name of a block (empty for a bad one).
std::vector<CString> names(HDROP drop);
}  // namespace ZynDropFiles
