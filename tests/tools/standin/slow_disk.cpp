// A slow disk for zynedit's tests, preloaded into the program (LD_PRELOAD): every write to
// the temporary file a page is written to (".tmp-XXXXXX" beside it) takes a tenth of a
// second, so that a test can stop the program while a save is under way.
#include <dlfcn.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

namespace {

using WriteFunction = ssize_t (*)(int, const void*, size_t);

bool isTemporaryFile(int fd) {
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[PATH_MAX];
    const ssize_t length = ::readlink(link, target, sizeof target - 1);
    if (length <= 0) return false;
    target[length] = '\0';
    return std::strstr(target, ".tmp-") != nullptr;
}

}  // namespace

extern "C" ssize_t write(int fd, const void* data, size_t size) {
    static const auto next = reinterpret_cast<WriteFunction>(::dlsym(RTLD_NEXT, "write"));
    if (isTemporaryFile(fd)) {
        const timespec pause{0, 100 * 1000 * 1000};
        ::nanosleep(&pause, nullptr);
    }
    if (!next) {
        errno = ENOSYS;
        return -1;
    }
    return next(fd, data, size);
}
