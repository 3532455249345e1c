// CMemFile: a file held in memory that grows by a step as it is written, read and positioned
// like CFile. It may also be laid over a caller's block (Attach), which then grows only when
// a grow step was given.
#pragma once

#include "platform/windows/CFile.h"

#include <vector>

class CMemFile : public CFile {
public:
    explicit CMemFile(UINT growBytes = 1024);
    CMemFile(BYTE* buffer, UINT size, UINT growBytes = 0);
    ~CMemFile() override;

    BOOL Open(LPCTSTR, UINT, CFileException* = nullptr) override { return FALSE; }
    UINT Read(void* buffer, UINT count) override;
    // Grows the block as needed; a block that cannot grow throws CMemoryException.
    void Write(const void* buffer, UINT count) override;
    // Positions past the end are allowed (a later write fills the gap with zeros).
    ULONGLONG Seek(LONGLONG offset, UINT from) override;
    ULONGLONG GetPosition() const override { return position_; }
    ULONGLONG GetLength() const override { return size_; }
    void SetLength(ULONGLONG length) override;
    void Flush() override {}
    void Close() override;  // frees an owned block; an attached block stays the caller's
    void Abort() override { Close(); }
    bool IsOpen() const override { return true; }

    // Lays the file over buffer holding size bytes; growBytes 0: it never grows. Any block
    // held before is freed (owned) or let go (attached).
    void Attach(BYTE* buffer, UINT size, UINT growBytes = 0);
    // Hands the block over: the caller frees it with free(). The file is empty afterwards.
    BYTE* Detach();
    // The bytes written, without copying (valid until the next write).
    const BYTE* GetData() const { return buffer_; }
    std::vector<BYTE> GetBytes() const { return std::vector<BYTE>(buffer_, buffer_ + size_); }
    // The size of the block, a multiple of the grow step for a growing file.
    std::size_t GetBufferSize() const { return capacity_; }

private:
    void grow(std::size_t needed);

    BYTE* buffer_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
    std::size_t position_ = 0;
    UINT growBytes_ = 1024;
    bool owned_ = true;
};
