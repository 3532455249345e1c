// The class library's files: CFile over a file of the file system, opened by mode flags,
// read, written and positioned by byte; a failed write or seek throws CFileException as the
// class library does, reads answer the bytes read. CMemFile is in MemFile.h.
#pragma once

#include "platform/windows/CObject.h"
#include "platform/windows/CString.h"
#include "platform/windows/Exceptions.h"

#include <cstdint>

using ULONGLONG = std::uint64_t;
using LONGLONG = std::int64_t;

class CFile : public CObject {
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000,
    };
    enum SeekPosition : UINT { begin = 0x0, current = 0x1, end = 0x2 };

    CFile() = default;
    // Opens or throws CFileException.
    CFile(LPCTSTR path, UINT openFlags);
    ~CFile() override;  // closes without throwing
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // modeCreate makes the file (emptying it unless modeNoTruncate); without it the file must
    // exist. Sharing flags are accepted and not enforced. False (and error filled) on failure.
    virtual BOOL Open(LPCTSTR path, UINT openFlags, CFileException* error = nullptr);
    virtual UINT Read(void* buffer, UINT count);
    virtual void Write(const void* buffer, UINT count);
    // Answers the new position; a position before the start throws badSeek.
    virtual ULONGLONG Seek(LONGLONG offset, UINT from);
    void SeekToBegin() { Seek(0, begin); }
    ULONGLONG SeekToEnd() { return Seek(0, end); }
    virtual ULONGLONG GetPosition() const;
    virtual ULONGLONG GetLength() const;
    virtual void SetLength(ULONGLONG length);
    virtual void Flush();
    virtual void Close();  // throws when closing fails
    virtual void Abort();  // closes, never throws
    virtual bool IsOpen() const { return fd_ >= 0; }
    CString GetFilePath() const { return path_; }
    CString GetFileName() const;

protected:
    [[noreturn]] void fail(CFileException::Cause cause) const;

private:
    int fd_ = -1;
    CString path_;
};
