// Reading a whole file of outside input into memory, within a size limit. The file is opened
// as every reader opens one (ReadOpen.h: without waiting, in a write run through the run):
// only a regular file is read (a pipe or device could block or never end), and a file larger
// than the limit is refused before anything is read.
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

// The bytes of the file at path (a local path), whole, into bytes. Bytes lent for the path on
// this thread (ZynLentBytes) are answered instead of the file's.
ZynReadResult zynReadWholeFile(const CString& path, std::size_t limit, std::string& bytes);

// The bytes of a file that the caller has read already, lent for its path while this lives, on
// this thread: a reader deep in the library that reads the file whole by its path
// (zynReadWholeFile) gets these, so that it reads the very file the caller opened (a site run
// opens each file once, in a folder it holds without following a link) and never what the
// path leads to by then. The bytes must outlive this.
class ZynLentBytes {
public:
    ZynLentBytes(const std::string& path, const std::string& bytes);
    ~ZynLentBytes();
    ZynLentBytes(const ZynLentBytes&) = delete;
    ZynLentBytes& operator=(const ZynLentBytes&) = delete;

private:
    friend ZynReadResult zynReadWholeFile(const CString&, std::size_t, std::string&);
    const ZynLentBytes* previous_;
    const std::string& path_;
    const std::string& bytes_;
};
