// A memory file whose bytes end up in a global memory block, to be handed to the clipboard
// or to drag-and-drop; or laid over a block taken from them, to read it.
#pragma once

#include "platform/windows/GlobalMemory.h"
#include "platform/windows/MemFile.h"

class CSharedFile : public CMemFile {
public:
    explicit CSharedFile(UINT allocFlags = GMEM_MOVEABLE | GMEM_ZEROINIT, UINT growBytes = 4096);
    ~CSharedFile() override;

    // Hands the bytes over as a new global block (allocation flags of the constructor), still
    // locked once, as large as the file's allocated size (zero-filled past the data); the file
    // is empty afterwards. Null when there is nothing to hand over or memory runs out.
    HGLOBAL Detach();
    // Lays the file over `block` to read it (and, with allowGrow, to write it: the bytes are
    // then copied into the file's own memory at the first growth). The block stays the
    // caller's; an unknown handle leaves the file empty.
    void SetHandle(HGLOBAL block, BOOL allowGrow = TRUE);
    void Close() override;

private:
    void release();

    UINT allocFlags_;
    UINT growStep_;
    HGLOBAL attached_ = nullptr;
};
