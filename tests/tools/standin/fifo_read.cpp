// A FIFO put at a file's name at the moment the program opens it to read it, for zynedit's
// tests, preloaded into the program (LD_PRELOAD): the opens for reading of a file named
// ZYN_READ_FILE (its last name; open, openat and fopen in all their forms) are counted, and at
// the one ZYN_FIFO_AT_READ names (1 for the first) the file is renamed aside (to its name and
// ".aside") and a FIFO made in its place just before the open is made, as someone who may write
// in the folder could. At the one ZYN_STOP_AT_READ names the program stops itself (SIGSTOP)
// just before that open (after the FIFO is made, when both name it), so that a test can send
// it a signal at that step. The file ZYN_READ_REACHED, when given, is made once the counted
// open was reached.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

long counted = 0;

template <typename Function>
Function next(const char* name) {
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

bool counts(const char* path, bool reads) {
    const char* name = std::getenv("ZYN_READ_FILE");
    if (!reads || !path || !name) return false;
    const char* slash = std::strrchr(path, '/');
    return std::strcmp(slash ? slash + 1 : path, name) == 0;
}

bool readsFile(int flags) { return (flags & O_ACCMODE) == O_RDONLY && !(flags & (O_DIRECTORY | O_PATH)); }

bool isCount(const char* setting) {
    const char* at = std::getenv(setting);
    return at && counted == std::atol(at);
}

// Before an open of the file counted (path as the open names it, in folder).
void before(int folder, const char* path) {
    ++counted;
    const bool fifo = isCount("ZYN_FIFO_AT_READ");
    const bool stop = isCount("ZYN_STOP_AT_READ");
    if (!fifo && !stop) return;
    if (fifo) {
        static const auto realRenameat = next<int (*)(int, const char*, int, const char*)>("renameat");
        const std::string aside = std::string(path) + ".aside";
        if (realRenameat(folder, path, folder, aside.c_str()) != 0 || ::mkfifoat(folder, path, 0644) != 0)
            std::perror(path);
    }
    if (const char* reached = std::getenv("ZYN_READ_REACHED")) {
        static const auto realOpen = next<int (*)(const char*, int, ...)>("open");
        const int fd = realOpen(reached, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (fd >= 0) ::close(fd);
    }
    if (stop) ::raise(SIGSTOP);
}

mode_t modeOf(int flags, va_list args) { return (flags & (O_CREAT | O_TMPFILE)) ? mode_t(va_arg(args, int)) : 0; }

template <typename Open>
int countedOpen(int folder, const char* path, int flags, Open open) {
    if (counts(path, readsFile(flags))) before(folder, path);
    return open();
}

}  // namespace

extern "C" int open(const char* path, int flags, ...) {
    static const auto real = next<int (*)(const char*, int, ...)>("open");
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    return countedOpen(AT_FDCWD, path, flags, [&] { return real(path, flags, mode); });
}

extern "C" int open64(const char* path, int flags, ...) {
    static const auto real = next<int (*)(const char*, int, ...)>("open64");
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    return countedOpen(AT_FDCWD, path, flags, [&] { return real(path, flags, mode); });
}

extern "C" int __open_2(const char* path, int flags) {
    static const auto real = next<int (*)(const char*, int)>("__open_2");
    return countedOpen(AT_FDCWD, path, flags, [&] { return real(path, flags); });
}

extern "C" int openat(int folder, const char* path, int flags, ...) {
    static const auto real = next<int (*)(int, const char*, int, ...)>("openat");
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    return countedOpen(folder, path, flags, [&] { return real(folder, path, flags, mode); });
}

extern "C" int openat64(int folder, const char* path, int flags, ...) {
    static const auto real = next<int (*)(int, const char*, int, ...)>("openat64");
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    return countedOpen(folder, path, flags, [&] { return real(folder, path, flags, mode); });
}

extern "C" int __openat_2(int folder, const char* path, int flags) {
    static const auto real = next<int (*)(int, const char*, int)>("__openat_2");
    return countedOpen(folder, path, flags, [&] { return real(folder, path, flags); });
}

namespace {

FILE* countedFopen(FILE* (*real)(const char*, const char*), const char* path, const char* mode) {
    const bool reads = mode && mode[0] == 'r' && !std::strchr(mode, '+');
    if (counts(path, reads)) before(AT_FDCWD, path);
    return real(path, mode);
}

}  // namespace

extern "C" FILE* fopen(const char* path, const char* mode) {
    static const auto real = next<FILE* (*)(const char*, const char*)>("fopen");
    return countedFopen(real, path, mode);
}

extern "C" FILE* fopen64(const char* path, const char* mode) {
    static const auto real = next<FILE* (*)(const char*, const char*)>("fopen64");
    return countedFopen(real, path, mode);
}
