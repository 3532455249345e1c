// A file read or written as one block of bytes.
#pragma once

#include "platform/windows/CString.h"

class ZOZFile {
public:
    enum Mode { modeRead = 1, modeWrite = 2 };

    // mode: modeRead or modeWrite; share: kept for callers, no effect (other programs are
    // never locked out).
    ZOZFile(const CString& path, int mode, int share);
    virtual ~ZOZFile() = default;

    // Reads the whole file into a new[] block that the caller frees with delete[] (also
    // after a failure, when *data is null). size gets the byte count, error the system's
    // error number (0 on success). Non-zero on success; only in read mode.
    int readdata(void** data, unsigned long& size, unsigned long& error);
    // Writes the bytes as the file's whole content, whole or not at all; write mode only.
    int writedata(const void* data, unsigned long size, unsigned long& error);
    // Ends the use of the file; error gets 0. Non-zero always.
    int close(unsigned long& error);

    const CString& getPath() const { return path_; }

private:
    CString path_;
    int mode_;
};
