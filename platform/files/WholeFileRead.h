// Reading a whole file of outside input into memory, within a size limit. Only a regular
// file is read (a pipe or device named by a link could block or never end), and a file
// larger than the limit is refused before anything is read.
#pragma once

#include "platform/windows/CString.h"

#include <cstddef>
#include <string>

enum class ZynReadResult {
    Ok,
    Missing,   // nothing readable at the path, or no regular file there
    TooLarge,  // more bytes than the limit
    Failed,    // the read itself failed
};

// The bytes of the file at path (a local path), whole, into bytes.
ZynReadResult zynReadWholeFile(const CString& path, std::size_t limit, std::string& bytes);
