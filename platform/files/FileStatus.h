// Status and times of files and folders, and the conversion of the library's UTF-16 paths
// to the file system's own (UTF-8) form.
#pragma once

#include "platform/windows/CString.h"

#include <cstdint>
#include <string>

// The file system's form of a path (UTF-8 bytes). A path holding a NUL character has no
// such form: the answer is empty, so that it names no file. A name whose bytes are not
// UTF-8 keeps them both ways (zynNameBytesToUtf16).
std::string zynNativePath(const char16_t* path);
CString zynFromNativePath(const std::string& path);

struct ZynFileStatus {
    bool isDirectory = false;
    bool isRegular = false;
    bool isReadOnly = false;      // no write permission for this process
    std::int64_t size = 0;        // bytes; 0 for folders
    std::int64_t modified = 0;    // seconds since 1970 (UTC)
    std::int64_t accessed = 0;
    std::int64_t changed = 0;     // last status change (the file system keeps no creation time)
};

// Status of the file or folder at path (links followed). False, and status untouched, when
// nothing is there or the path is empty.
bool zyn_stat(const char16_t* path, ZynFileStatus* status);
// The same for a path already in the file system's form, never from a cache.
bool zynStatNative(const std::string& native, ZynFileStatus* status);
// A regular file (not a folder, device or pipe) is at path.
bool zynIsRegularFile(const char16_t* path);
bool zynIsFolder(const char16_t* path);
// Sets the modification time (seconds since 1970); false when it cannot be set.
bool zynSetModifiedTime(const char16_t* path, std::int64_t seconds);
// Removes a file (not a folder); true when it is gone afterwards.
bool zynDeleteFile(const char16_t* path);

// The absolute, normalised form of a path: relative paths are taken from the working
// folder and "." and ".." are resolved by name. Links are kept as they are, so that a path
// stays comparable with the folders it was built from. Empty for an empty path.
CString ZynGetLongPathName(const char16_t* path);
