// The name a compiled Java class file declares for its class (the constant-pool entry its
// this-class index names), read from the file's published layout with bounds on every read:
// a dropped class file's own name, whatever folder it was dropped from.
#pragma once

#include "platform/windows/CString.h"

#include <cstddef>

namespace JavaClassFile {
// Class files larger than this are not read.
constexpr std::size_t kMaxFileSize = 16u * 1024u * 1024u;
// The declared name with "/" as separator ("com/acme/MyBean"); empty when the bytes are no
// well-formed class file.
CString declaredName(const unsigned char* bytes, std::size_t size);
// The same for a local file; empty when it cannot be read or is too large.
CString declaredNameOfFile(const CString& path);
}  // namespace JavaClassFile
