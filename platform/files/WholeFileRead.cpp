#include "platform/files/WholeFileRead.h"

#include "platform/files/FileStatus.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace {

thread_local const ZynLentBytes* lentBytes = nullptr;

}  // namespace

ZynLentBytes::ZynLentBytes(const std::string& path, const std::string& bytes)
    : previous_(lentBytes), path_(path), bytes_(bytes) {
    lentBytes = this;
}

ZynLentBytes::~ZynLentBytes() { lentBytes = previous_; }

ZynReadResult zynReadWholeFile(const CString& path, std::size_t limit, std::string& bytes) {
    bytes.clear();
    const std::string native = zynNativePath(path.GetString());
    if (native.empty()) return ZynReadResult::Missing;
    for (const ZynLentBytes* lent = lentBytes; lent; lent = lent->previous_) {
        if (lent->path_ != native) continue;
        if (lent->bytes_.size() > limit) return ZynReadResult::TooLarge;
        bytes = lent->bytes_;
        return ZynReadResult::Ok;
    }
    // Non-blocking, so that opening a FIFO does not wait for a writer; it is refused below.
    const int fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return ZynReadResult::Missing;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return ZynReadResult::Missing;
    }
    if (st.st_size < 0 || static_cast<unsigned long long>(st.st_size) > limit) {
        ::close(fd);
        return ZynReadResult::TooLarge;
    }
    // The file may grow while it is read: read at most one byte past the limit to know.
    std::string data;
    data.resize(static_cast<std::size_t>(st.st_size) + 1);
    std::size_t got = 0;
    for (;;) {
        if (got == data.size()) {
            if (data.size() > limit) break;
            data.resize(std::min(limit + 1, data.size() * 2 + 4096));
        }
        const ssize_t n = ::read(fd, &data[got], data.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return ZynReadResult::Failed;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (got > limit) return ZynReadResult::TooLarge;
    data.resize(got);
    bytes.swap(data);
    return ZynReadResult::Ok;
}
