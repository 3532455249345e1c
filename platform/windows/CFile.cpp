/*
 * Wraps a POSIX file descriptor in a file object whose failures are reported as CFileException.
 * Open turns the flags into those of ::open and, on success, stores the descriptor and the path.
 * Reading, writing, seeking and sizing need that descriptor and throw invalidFile while it is
 * negative, which means closed. System errors pass through causeOf, and fail throws them together
 * with the stored path.
 */
#include "platform/windows/CFile.h"
#include "platform/windows/NameBytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

CFileException::Cause causeOf(int err) {
    switch (err) {
        case ENOENT: return CFileException::fileNotFound;
        case ENOTDIR:
        case ENAMETOOLONG: return CFileException::badPath;
        case EMFILE:
        case ENFILE: return CFileException::tooManyOpenFiles;
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR: return CFileException::accessDenied;
        case ENOSPC: return CFileException::diskFull;
        case EIO: return CFileException::hardIO;
        default: return CFileException::genericException;
    }
}

}  // namespace

// Open reports failure by its result; the constructor turns that into an exception, as it has no
// result to return.
CFile::CFile(LPCTSTR path, UINT openFlags) {
    CFileException error;
    if (!Open(path, openFlags, &error)) throw error;
}

// Uses Abort rather than Close, because Close can throw and a destructor must not.
CFile::~CFile() { Abort(); }

BOOL CFile::Open(LPCTSTR path, UINT openFlags, CFileException* error) {
    // A file still open is closed first, even if the new one then cannot be opened.
    if (fd_ >= 0) Abort();
    CString p(path ? path : u"");
    // A path holding a NUL character names no file.
    if (p.IsEmpty() || p.Find(char16_t(0)) >= 0) {
        if (error) *error = CFileException(CFileException::badPath, p);
        return FALSE;
    }
    int flags = O_CLOEXEC;
    switch (openFlags & 3) {
        case modeWrite: flags |= O_WRONLY; break;
        case modeReadWrite: flags |= O_RDWR; break;
        default: flags |= O_RDONLY; break;
    }
    // modeNoTruncate matters only together with modeCreate: it keeps the content of a file that
    // already exists.
    if (openFlags & modeCreate) {
        flags |= O_CREAT;
        if (!(openFlags & modeNoTruncate)) flags |= O_TRUNC;
    }
    std::string native = zynUtf16ToNameBytes(p.GetString());
    int fd = ::open(native.c_str(), flags, 0666);
    if (fd >= 0) {
        struct stat st {};
        // The system lets a directory be opened for reading, so it is refused here. errno is set
        // after the close, which could change it, and then leads to accessDenied.
        if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
            ::close(fd);
            fd = -1;
            errno = EISDIR;
        }
    }
    if (fd < 0) {
        if (error) *error = CFileException(causeOf(errno), p);
        return FALSE;
    }
    fd_ = fd;
    path_ = p;
    return TRUE;
}

void CFile::fail(CFileException::Cause cause) const { throw CFileException(cause, path_); }

UINT CFile::Read(void* buffer, UINT count) {
    if (fd_ < 0) fail(CFileException::invalidFile);
    if (count == 0) return 0;
    if (!buffer) fail(CFileException::genericException);
    auto* p = static_cast<char*>(buffer);
    UINT done = 0;
    // One read may deliver less than asked for, so it repeats until count is reached or the file
    // ends. A result below count therefore means the end: 60 when 100 are asked for and 60 are
    // left.
    while (done < count) {
        ssize_t n = ::read(fd_, p + done, count - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(causeOf(errno));
        }
        if (n == 0) break;
        done += static_cast<UINT>(n);
    }
    return done;
}

void CFile::Write(const void* buffer, UINT count) {
    if (fd_ < 0) fail(CFileException::invalidFile);
    if (count == 0) return;
    if (!buffer) fail(CFileException::genericException);
    const auto* p = static_cast<const char*>(buffer);
    UINT done = 0;
    // A partial write goes on from where it stopped. If a later one fails, the bytes before it
    // have already been written.
    while (done < count) {
        ssize_t n = ::write(fd_, p + done, count - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(causeOf(errno));
        }
        done += static_cast<UINT>(n);
    }
}

ULONGLONG CFile::Seek(LONGLONG offset, UINT from) {
    if (fd_ < 0) fail(CFileException::invalidFile);
    // Any value other than current or end counts from the start of the file.
    int whence = from == current ? SEEK_CUR : from == end ? SEEK_END : SEEK_SET;
    off_t r = ::lseek(fd_, static_cast<off_t>(offset), whence);
    if (r < 0) fail(CFileException::badSeek);
    return static_cast<ULONGLONG>(r);
}

ULONGLONG CFile::GetPosition() const {
    if (fd_ < 0) fail(CFileException::invalidFile);
    off_t r = ::lseek(fd_, 0, SEEK_CUR);
    if (r < 0) fail(CFileException::badSeek);
    return static_cast<ULONGLONG>(r);
}

ULONGLONG CFile::GetLength() const {
    if (fd_ < 0) fail(CFileException::invalidFile);
    struct stat st {};
    if (::fstat(fd_, &st) != 0) fail(causeOf(errno));
    return static_cast<ULONGLONG>(st.st_size);
}

void CFile::SetLength(ULONGLONG length) {
    if (fd_ < 0) fail(CFileException::invalidFile);
    if (::ftruncate(fd_, static_cast<off_t>(length)) != 0) fail(causeOf(errno));
}

void CFile::Flush() {
    // EINVAL is let pass, as fsync gives it for descriptors that cannot be synchronised, such as
    // pipes. A closed file is left alone.
    if (fd_ >= 0 && ::fsync(fd_) != 0 && errno != EINVAL) fail(causeOf(errno));
}

void CFile::Close() {
    if (fd_ < 0) return;
    // fd_ is cleared before the close, so when that fails and throws, the destructor does not
    // close the same number again, which may by then belong to another file.
    int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) fail(causeOf(errno));
}

void CFile::Abort() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

// The path is one of this system, where a backslash is a character of a name.
CString CFile::GetFileName() const { return path_.Mid(path_.ReverseFind(u'/') + 1); }
