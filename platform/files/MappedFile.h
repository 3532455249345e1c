// A regular file held in memory for reading. The bytes are read whole when the file is
// opened (not mapped page by page), so a file that another program shortens afterwards
// cannot fault the reader. They stay valid until close() or the object's end; an empty
// file gives an empty block.
#pragma once

#include <cstddef>
#include <string>

#include "platform/windows/CString.h"

class MappedFile {
public:
    MappedFile() = default;
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    // Reads the file (mode 0, read-only, is the only mode), opened as every reader opens one
    // (ReadOpen.h: without waiting, in a write run through the run). Answers 0 on success,
    // otherwise the system's error number (folders, devices and pipes are refused with EINVAL).
    // A mapping already open is closed first.
    int open(const char16_t* path, int mode = 0);
    void close();

    bool isOpen() const { return open_; }
    const char* getData() const { return data_; }
    unsigned long getSize() const { return size_; }

private:
    const char* data_ = nullptr;
    unsigned long size_ = 0;
    char* buffer_ = nullptr;
    bool open_ = false;
};

// Opens the file as MappedFile::open does and reads only its first `count` bytes (fewer
// when it is shorter) into head: 0, or the error number open would answer.
int zynReadFileHead(const char16_t* path, std::size_t count, std::string& head);
// The same for the file at name in the folder open as folder, the name not followed: a link,
// a FIFO, a device or a socket there gives EINVAL, and nothing waits.
int zynReadFileHeadAt(int folder, const std::string& name, std::size_t count, std::string& head);
