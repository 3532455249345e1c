// A save held still for zynedit's tests, preloaded into the program (LD_PRELOAD): right after
// the program makes the temporary file a page is written to (".tmp-XXXXXX" beside it), it
// stops itself (SIGSTOP), so that a test can look at the file as it is when it is made, before
// it holds anything, and then lets the program go on (SIGCONT).
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/types.h>

#include <cerrno>
#include <cstdarg>
#include <cstring>

namespace {

using OpenFunction = int (*)(const char*, int, ...);

bool makesTemporaryFile(const char* path, int flags) {
    if (!path || (flags & (O_CREAT | O_EXCL)) != (O_CREAT | O_EXCL)) return false;
    const char* slash = std::strrchr(path, '/');
    return std::strncmp(slash ? slash + 1 : path, ".tmp-", 5) == 0;
}

int heldOpen(const char* name, const char* path, int flags, mode_t mode) {
    const auto next = reinterpret_cast<OpenFunction>(::dlsym(RTLD_NEXT, name));
    if (!next) {
        errno = ENOSYS;
        return -1;
    }
    const int fd = next(path, flags, mode);
    if (fd >= 0 && makesTemporaryFile(path, flags)) {
        const int error = errno;
        ::raise(SIGSTOP);
        errno = error;
    }
    return fd;
}

mode_t modeArgument(int flags, va_list& rest) {
    return (flags & (O_CREAT | O_TMPFILE)) != 0 ? mode_t(va_arg(rest, int)) : 0;
}

}  // namespace

extern "C" int open(const char* path, int flags, ...) {
    va_list rest;
    va_start(rest, flags);
    const mode_t mode = modeArgument(flags, rest);
    va_end(rest);
    return heldOpen("open", path, flags, mode);
}

extern "C" int open64(const char* path, int flags, ...) {
    va_list rest;
    va_start(rest, flags);
    const mode_t mode = modeArgument(flags, rest);
    va_end(rest);
    return heldOpen("open64", path, flags, mode);
}
