/*
 * Implements a file over one memory block, tracked by its capacity, the length of the data in it
 * and a position that may lie past that length. Write and SetLength call grow before changing
 * length or position, so a failed growth leaves the file as it was. owned_ decides whether the
 * block is freed or reallocated here, or belongs to the caller.
 */
#include "platform/windows/MemFile.h"

#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

// A memory file stays under 2 GiB, the class library's limit for one block.
constexpr std::size_t kMaxBlock = 0x7FFFFFFF;

}  // namespace

CMemFile::CMemFile(UINT growBytes) : growBytes_(growBytes) {}

CMemFile::CMemFile(BYTE* buffer, UINT size, UINT growBytes) { Attach(buffer, size, growBytes); }

CMemFile::~CMemFile() { Close(); }

void CMemFile::Close() {
    // free matches the malloc and realloc in grow.
    if (owned_) std::free(buffer_);
    buffer_ = nullptr;
    size_ = capacity_ = position_ = 0;
    owned_ = true;
}

// With 100 bytes and growBytes 0 the length is 100; with growBytes 64 the length is 0 and the
// capacity 100.
void CMemFile::Attach(BYTE* buffer, UINT size, UINT growBytes) {
    Close();
    buffer_ = buffer;
    capacity_ = buffer ? size : 0;
    // An attached block that grows holds no data yet; a fixed one is read as it is.
    size_ = growBytes == 0 ? capacity_ : 0;
    growBytes_ = growBytes;
    owned_ = false;  // the caller's block is never freed or reallocated here
}

BYTE* CMemFile::Detach() {
    BYTE* b = buffer_;
    buffer_ = nullptr;
    size_ = capacity_ = position_ = 0;
    owned_ = true;
    return b;
}

// Rounds up to whole steps: 1500 bytes with a step of 1024 need 2 steps, so 2048. A fixed block
// passes the first test while the data fits and throws beyond that.
void CMemFile::grow(std::size_t needed) {
    if (needed <= capacity_) return;
    if (growBytes_ == 0 || needed > kMaxBlock) throw CMemoryException();
    std::size_t steps = (needed + growBytes_ - 1) / growBytes_;
    std::size_t next = steps * growBytes_;
    BYTE* b = nullptr;
    if (owned_) {
        // The result goes to b first, since a failed realloc leaves the old block allocated and
        // buffer_ must still name it.
        b = static_cast<BYTE*>(std::realloc(buffer_, next));
        if (!b) throw CMemoryException();
    } else {
        // A caller's block is copied into one of our own the first time it must grow.
        b = static_cast<BYTE*>(std::malloc(next));
        if (!b) throw CMemoryException();
        if (size_) std::memcpy(b, buffer_, size_);
        owned_ = true;
    }
    // capacity_ must still hold the old size here, so that only the added tail is cleared.
    std::memset(b + capacity_, 0, next - capacity_);
    buffer_ = b;
    capacity_ = next;
}

// Reads what is left: at position 7 of 10, a request for 5 returns 3. At or past the end it
// returns 0 without throwing.
UINT CMemFile::Read(void* buffer, UINT count) {
    if (count == 0 || position_ >= size_) return 0;
    if (!buffer) throw CFileException(CFileException::genericException);
    std::size_t n = std::min<std::size_t>(count, size_ - position_);
    std::memcpy(buffer, buffer_ + position_, n);
    position_ += n;
    return static_cast<UINT>(n);
}

void CMemFile::Write(const void* buffer, UINT count) {
    if (count == 0) return;
    if (!buffer) throw CFileException(CFileException::genericException);
    std::size_t end = position_ + count;
    grow(end);
    // Fills the gap left by a seek past the end, which may hold old bytes after a shortening:
    // length 10, position 20 and 5 bytes written clear 10 to 19 and give length 25.
    if (position_ > size_) std::memset(buffer_ + size_, 0, position_ - size_);
    std::memmove(buffer_ + position_, buffer, count);
    position_ = end;
    if (end > size_) size_ = end;
}

ULONGLONG CMemFile::Seek(LONGLONG offset, UINT from) {
    LONGLONG base = from == current ? static_cast<LONGLONG>(position_) : from == end ? static_cast<LONGLONG>(size_) : 0;
    // The upper bound is tested by subtraction because base + offset could overflow. Throwing
    // comes before the assignment, so a bad seek keeps the old position.
    if ((offset < 0 && base + offset < 0) || (offset > 0 && base > static_cast<LONGLONG>(kMaxBlock) - offset))
        throw CFileException(CFileException::badSeek);
    position_ = static_cast<std::size_t>(base + offset);
    return position_;
}

// Shortening keeps the capacity and pulls the position back to the new end; lengthening shows
// zeros, not leftover bytes.
void CMemFile::SetLength(ULONGLONG length) {
    if (length > kMaxBlock) throw CMemoryException();
    grow(static_cast<std::size_t>(length));
    if (length > size_) std::memset(buffer_ + size_, 0, static_cast<std::size_t>(length) - size_);
    size_ = static_cast<std::size_t>(length);
    if (position_ > size_) position_ = size_;
}
