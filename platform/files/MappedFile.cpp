#include "platform/files/MappedFile.h"

#include "platform/files/ReadOpen.h"
#include "platform/windows/LargeText.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>
#include <string>

MappedFile::~MappedFile() { close(); }

namespace {

// Opens a regular file for reading as every reader does (ReadOpen.h): 0 and the descriptor
// and status, or the error number (folders, devices and pipes give EINVAL).
int openRegular(const char16_t* path, ZynFd& fd, struct stat& st) {
    errno = 0;
    fd = zynOpenToRead(CString(path), st);
    return fd.get() < 0 ? (errno ? errno : EIO) : 0;
}

// The first count bytes from the file open as fd, from where it is: 0, or the read's error.
int readHead(int fd, std::size_t count, std::string& head) {
    head.resize(count);
    std::size_t done = 0;
    int readError = 0;
    while (done < count) {
        ssize_t n = ::read(fd, head.data() + done, count - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            readError = errno ? errno : EIO;
            break;
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    head.resize(readError ? 0 : done);
    return readError;
}

}  // namespace

int zynReadFileHead(const char16_t* path, std::size_t count, std::string& head) {
    head.clear();
    ZynFd file;
    struct stat st {};
    if (int err = openRegular(path, file, st)) return err;
    return readHead(file.get(), count, head);
}

int zynReadFileHeadAt(int folder, const std::string& name, std::size_t count, std::string& head) {
    head.clear();
    // Not waiting (a FIFO does not hold the open), the name itself not followed.
    ZynFd file(::openat(folder, name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY));
    struct stat st {};
    if (file.get() < 0) return errno ? errno : EIO;
    if (::fstat(file.get(), &st) != 0) return errno ? errno : EIO;
    if (!S_ISREG(st.st_mode)) return EINVAL;
    return readHead(file.get(), count, head);
}

int MappedFile::open(const char16_t* path, int mode) {
    close();
    if (mode != 0) return EINVAL;
    ZynFd file;
    struct stat st {};
    if (int err = openRegular(path, file, st)) return err;
    const int fd = file.get();
    std::size_t size = static_cast<std::size_t>(st.st_size);
    char* buffer = new (std::nothrow) char[size + 1];
    if (!buffer) return ENOMEM;
    // Read into at once: its memory is asked for in one call, not a fault on each page.
    zynPrefault(buffer, size + 1);
    std::size_t done = 0;
    int readError = 0;
    while (done < size) {
        ssize_t n = ::read(fd, buffer + done, size - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            readError = errno ? errno : EIO;
            break;
        }
        if (n == 0) break;  // the file became shorter: keep what was there
        done += static_cast<std::size_t>(n);
    }
    if (readError) {
        delete[] buffer;
        return readError;
    }
    buffer[done] = '\0';
    buffer_ = buffer;
    data_ = buffer;
    size_ = static_cast<unsigned long>(done);
    open_ = true;
    return 0;
}

void MappedFile::close() {
    delete[] buffer_;
    buffer_ = nullptr;
    data_ = nullptr;
    size_ = 0;
    open_ = false;
}
