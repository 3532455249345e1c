// Copying and comparing files, and making folders.
#pragma once

#include "platform/windows/ZynTypes.h"

// Copies the file from into to. failIfExists non-zero: a file already at to is left alone
// and the answer is FALSE. The copy is written whole or not at all and keeps the source's
// permissions and modification time. Copying a file onto itself changes nothing and
// succeeds unless failIfExists is set. flags: no flag is defined; pass 0.
BOOL ZynCopyFile(const char16_t* from, const char16_t* to, int failIfExists, int flags);
// The same copy; kept as a separate name for callers that use it.
BOOL ZynCopyFileEx(const char16_t* from, const char16_t* to, int failIfExists, int flags);

// True when both name the same existing file or two regular files with the same bytes.
bool cmp_file(const char16_t* a, const char16_t* b);

// Makes the folder and every missing folder above it; TRUE when it exists afterwards.
BOOL createFolderPath(const char16_t* folder);
