#include "platform/files/ReadOpen.h"

#include "platform/files/FileRun.h"
#include "platform/files/FileStatus.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>

ZynFd zynOpenToRead(const CString& path, struct stat& st) {
    st = {};
    if (ZynFileRun* run = ZynFileRun::current()) {
        errno = 0;
        ZynFd fd = run->openToRead(path);
        if (fd.get() < 0) {
            if (!errno) errno = EIO;
            return fd;
        }
        if (::fstat(fd.get(), &st) != 0) return ZynFd();
        return fd;
    }
    const std::string native = zynNativePath(path.GetString());
    if (native.empty()) {
        errno = ENOENT;
        return ZynFd();
    }
    // Non-blocking: a FIFO at the path (or where a link there leads) does not wait for a
    // writer; it is refused below, as a device or a socket is. No controlling terminal is
    // taken by opening one.
    ZynFd fd(::open(native.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.get() < 0) return fd;
    if (::fstat(fd.get(), &st) != 0) return ZynFd();
    if (!S_ISREG(st.st_mode)) {
        errno = EINVAL;
        return ZynFd();
    }
    return fd;
}

int zynReadOpenFile(int fd, std::size_t size, std::size_t limit, std::string& bytes) {
    bytes.clear();
    // Sized once to the file (and a byte more, to see it grew), never filled first: the bytes
    // read are the only writes to it.
    std::size_t room = std::min(size, limit) + 1;
    std::unique_ptr<char[]> buffer(new char[room]);
    std::size_t got = 0;
    for (;;) {
        if (got == room) {
            if (room > limit) break;
            const std::size_t larger = std::min(limit + 1, room * 2 + 4096);
            std::unique_ptr<char[]> grown(new char[larger]);
            std::copy(buffer.get(), buffer.get() + got, grown.get());
            buffer = std::move(grown);
            room = larger;
        }
        const ssize_t n = ::read(fd, buffer.get() + got, room - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno ? errno : EIO;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    bytes.assign(buffer.get(), got);
    return 0;
}
