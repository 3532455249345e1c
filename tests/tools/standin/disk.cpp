// A full disk, or a slow one, for zynedit's tests, preloaded into the program (LD_PRELOAD).
// Every write to the temporary file a page is written to (".tmp-XXXXXX" beside it) fails
// with ENOSPC, as a write does when the disk has no room left; built with ZYN_SLOW_DISK,
// each such write takes a tenth of a second instead, so that a test can stop the program
// while a save is under way; built with ZYN_STOPPING_DISK, the first such write stops the
// program (SIGSTOP) and goes through once it is continued, so that a test can change a site
// between a run's reading of a page and its end. Every other write goes through.
#include "opened_path.h"

#include <dlfcn.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

namespace {

using WriteFunction = ssize_t (*)(int, const void*, size_t);

bool isTemporaryFile(int fd) {
    char target[PATH_MAX];
    return openedPath(fd, target) && std::strstr(target, ".tmp-") != nullptr;
}

}  // namespace

extern "C" ssize_t write(int fd, const void* data, size_t size) {
    static const auto next = reinterpret_cast<WriteFunction>(::dlsym(RTLD_NEXT, "write"));
    if (isTemporaryFile(fd)) {
#if defined(ZYN_SLOW_DISK)
        const timespec pause{0, 100 * 1000 * 1000};
        ::nanosleep(&pause, nullptr);
#elif defined(ZYN_STOPPING_DISK)
        static bool stopped = false;
        if (!stopped) {
            stopped = true;
            ::raise(SIGSTOP);
        }
#else
        errno = ENOSPC;
        return -1;
#endif
    }
    if (!next) {
        errno = ENOSYS;
        return -1;
    }
    return next(fd, data, size);
}
