// The flushes of zynedit counted, for its tests and benchmarks, preloaded into the program
// (LD_PRELOAD): every fsync, fdatasync, syncfs and sync_file_range goes through, and when the
// program ends the counts are written to the file ZYN_FLUSH_COUNT_FILE names, one line each
// ("fsync 3", "fdatasync 0", "syncfs 2", "sync_file_range 40"); fsync and fdatasync of a
// folder are counted apart ("fsync-folder 1"). With ZYN_FLUSH_ORDER_FILE, each flush is also
// written there as it is made, in order, with the path of what it flushed ("data PATH" for a
// file's fsync or fdatasync, "folder PATH" for a folder's, "syncfs PATH", "wait PATH" for a
// sync_file_range that waits until the file's bytes are written), and so are the lines
// of the run journal that begin and end a landing ("landing", "landed"), so that a test sees
// which flushes come before the first file is put in place and which before the run is done.
// With ZYN_FLUSH_NONE set (for a benchmark's run without flushes), every flush is counted and
// answered at once, nothing written out.
#include "opened_path.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

long files = 0, folders = 0, datas = 0, systems = 0, ranges = 0;

template <typename Function>
Function next(const char* name) {
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

bool isFolder(int fd) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
}

bool none() {
    static const bool set = std::getenv("ZYN_FLUSH_NONE") != nullptr;
    return set;
}

// One line of the order, "what PATH" (the path of fd, when given).
void order(const char* what, int fd = -1) {
    static FILE* out = [] {
        const char* path = std::getenv("ZYN_FLUSH_ORDER_FILE");
        return path ? std::fopen(path, "w") : nullptr;
    }();
    if (!out) return;
    char target[PATH_MAX];
    if (fd >= 0 && openedPath(fd, target)) std::fprintf(out, "%s %s\n", what, target);
    else std::fprintf(out, "%s\n", what);
    std::fflush(out);
}

// fsync and fdatasync: counted, ordered, and made (unless none()).
int flushed(int fd, long& fileCount, int (*real)(int)) {
    const bool folder = isFolder(fd);
    ++(folder ? folders : fileCount);
    order(folder ? "folder" : "data", fd);
    return none() ? 0 : real(fd);
}

__attribute__((destructor)) void report() {
    const char* path = std::getenv("ZYN_FLUSH_COUNT_FILE");
    if (!path) return;
    if (FILE* out = std::fopen(path, "w")) {
        std::fprintf(out, "fsync %ld\nfsync-folder %ld\nfdatasync %ld\nsyncfs %ld\nsync_file_range %ld\n", files, folders,
                     datas, systems, ranges);
        std::fclose(out);
    }
}

}  // namespace

extern "C" int fsync(int fd) {
    static const auto real = next<int (*)(int)>("fsync");
    return flushed(fd, files, real);
}

extern "C" int fdatasync(int fd) {
    static const auto real = next<int (*)(int)>("fdatasync");
    return flushed(fd, datas, real);
}

extern "C" int syncfs(int fd) {
    static const auto real = next<int (*)(int)>("syncfs");
    ++systems;
    order("syncfs", fd);
    return none() ? 0 : real(fd);
}

extern "C" int sync_file_range(int fd, off64_t offset, off64_t bytes, unsigned int flags) {
    static const auto real = next<int (*)(int, off64_t, off64_t, unsigned int)>("sync_file_range");
    ++ranges;
    if (flags & SYNC_FILE_RANGE_WAIT_AFTER) order("wait", fd);
    return none() ? 0 : real(fd, offset, bytes, flags);
}

extern "C" ssize_t write(int fd, const void* data, size_t size) {
    static const auto real = next<ssize_t (*)(int, const void*, size_t)>("write");
    // A journal's line that begins ("L") or ends ("C") a landing.
    if (size == 2 && (std::memcmp(data, "L\n", 2) == 0 || std::memcmp(data, "C\n", 2) == 0)) {
        char target[PATH_MAX];
        if (openedPath(fd, target) && std::strstr(target, "/.zyn-run-") != nullptr)
            order(static_cast<const char*>(data)[0] == 'L' ? "landing" : "landed");
    }
    return real(fd, data, size);
}
