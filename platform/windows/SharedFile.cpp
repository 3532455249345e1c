#include "platform/windows/SharedFile.h"

#include <cstring>

CSharedFile::CSharedFile(UINT allocFlags, UINT growBytes)
    : CMemFile(growBytes), allocFlags_(allocFlags), growStep_(growBytes) {}

CSharedFile::~CSharedFile() { release(); }

void CSharedFile::release() {
    if (attached_) GlobalUnlock(attached_);
    attached_ = nullptr;
}

void CSharedFile::Close() {
    CMemFile::Close();
    release();
}

HGLOBAL CSharedFile::Detach() {
    std::size_t size = GetBufferSize();
    if (size == 0) size = static_cast<std::size_t>(GetLength());
    HGLOBAL block = GlobalAlloc(allocFlags_, size);
    if (!block) return nullptr;
    auto* bytes = static_cast<BYTE*>(GlobalLock(block));
    std::size_t length = static_cast<std::size_t>(GetLength());
    if (length) std::memcpy(bytes, GetData(), length);
    Close();
    return block;
}

void CSharedFile::SetHandle(HGLOBAL block, BOOL allowGrow) {
    Close();
    auto* bytes = static_cast<BYTE*>(GlobalLock(block));
    if (!bytes) return;
    std::size_t size = GlobalSize(block);
    if (allowGrow) {
        // A file that may grow takes the block's bytes into memory of its own.
        if (size) Write(bytes, static_cast<UINT>(size));
        SeekToBegin();
        GlobalUnlock(block);
        return;
    }
    // Attach closes first (through our Close), so the block is remembered only after it.
    Attach(bytes, static_cast<UINT>(size), 0);
    attached_ = block;
}
