/*
 * Moves a file's bytes as one block: reading maps the file and copies it to the heap, writing
 * hands the caller's bytes to the atomic writer. Both check the mode given at construction first,
 * and neither keeps anything open between calls, so closing has nothing to release.
 */
#include "platform/files/ZOZFile.h"

#include "platform/files/AtomicFile.h"
#include "platform/files/MappedFile.h"

#include <cerrno>
#include <cstring>
#include <new>

ZOZFile::ZOZFile(const CString& path, int mode, int /*share*/) : path_(path), mode_(mode) {}

int ZOZFile::readdata(void** data, unsigned long& size, unsigned long& error) {
    if (data) *data = nullptr;
    size = 0;
    if (!data || mode_ != modeRead) {
        error = EINVAL;
        return 0;
    }
    MappedFile file;
    int err = file.open(path_.GetString(), 0);
    if (err != 0) {
        error = static_cast<unsigned long>(err);
        return 0;
    }
    // One byte more than the file holds, for the zero set below; size leaves it out, so 5 bytes
    // read take a block of 6.
    char* block = new (std::nothrow) char[file.getSize() + 1];
    if (!block) {
        error = ENOMEM;
        return 0;
    }
    std::memcpy(block, file.getData(), file.getSize());
    block[file.getSize()] = '\0';
    *data = block;
    size = file.getSize();
    error = 0;
    return 1;
}

int ZOZFile::writedata(const void* data, unsigned long size, unsigned long& error) {
    if (mode_ != modeWrite || (!data && size > 0)) {
        error = EINVAL;
        return 0;
    }
    if (!zynWriteFileAtomic(path_.GetString(), data, size)) {
        error = EIO;
        return 0;
    }
    error = 0;
    return 1;
}

int ZOZFile::close(unsigned long& error) {
    error = 0;
    return 1;
}
