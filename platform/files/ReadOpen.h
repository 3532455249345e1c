// Opening a file to read it: the one way the library's readers open a file (whole-file reads,
// the first bytes of a file, the page reader's MappedFile, a feed's kind), so that none of
// them waits on a FIFO, reads a device, or, inside a write run, reads by a path.
#pragma once

#include "platform/files/FolderHandle.h"
#include "platform/windows/CString.h"

#include <sys/stat.h>

#include <cstddef>
#include <string>

// Opens the file at path (a local path) for reading; st gets the status of what was opened.
// While a write run is current on this thread (FileRun.h) the run opens it in the folder it
// holds for it, the name not followed (ZynFileRun::openToRead): no path is opened, and a file
// outside the folders the run holds is not read. Elsewhere the path is opened as it leads (a
// link followed). Either way the open does not wait (O_NONBLOCK: a FIFO does not hold it) and
// only a regular file is kept: anything else gives an invalid handle and errno EINVAL. An
// invalid handle and errno whenever nothing is opened.
ZynFd zynOpenToRead(const CString& path, struct stat& st);

// Reads from the file open as fd, from where it is, into bytes (replacing them): at most
// limit + 1 bytes, so that a caller tells a file over its limit (grown since its status was
// read) by the size. size: the file's size as its status gave it, the first guess of the
// room needed. 0, or the error number of the read that failed (bytes then empty).
int zynReadOpenFile(int fd, std::size_t size, std::size_t limit, std::string& bytes);
