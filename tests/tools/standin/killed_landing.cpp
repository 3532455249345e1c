// A run killed while it puts its files in place, for zynedit's tests, preloaded into the
// program (LD_PRELOAD): once the program has written the line of its run journal that begins
// the landing ("L"), the file operations of the landing are counted (link, rename, unlink
// and rmdir in all their forms), and the one ZYN_KILL_AT_LANDING_STEP names (1 for the first)
// kills the program (SIGKILL) before it is made, as the OOM killer or `timeout -s KILL` would.
// Every operation before it goes through; a run with fewer ends as it would. With
// ZYN_EDIT_AT_LANDING_STEP and ZYN_EDITED_FILE instead, the file is edited at that step (a
// line added at its end), as by someone saving it while the files land.
#include "opened_path.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool landing = false;
long counted = 0;

bool isJournal(int fd) {
    char target[PATH_MAX];
    return openedPath(fd, target) && std::strstr(target, "/.zyn-run-") != nullptr;
}

template <typename Function>
Function next(const char* name) {
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

void edit(const char* path) {
    static const auto real = next<ssize_t (*)(int, const void*, size_t)>("write");
    const int fd = ::open(path, O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0) return;
    const char line[] = "<!-- edited -->\n";
    if (real(fd, line, sizeof line - 1) < 0) std::perror(path);
    ::close(fd);
}

// One operation of the landing is about to be made.
void step() {
    if (!landing) return;
    ++counted;
    const char* killAt = std::getenv("ZYN_KILL_AT_LANDING_STEP");
    if (killAt && counted == std::atol(killAt)) ::raise(SIGKILL);
    const char* editAt = std::getenv("ZYN_EDIT_AT_LANDING_STEP");
    const char* edited = std::getenv("ZYN_EDITED_FILE");
    if (editAt && edited && counted == std::atol(editAt)) edit(edited);
}

}  // namespace

extern "C" ssize_t write(int fd, const void* data, size_t size) {
    static const auto real = next<ssize_t (*)(int, const void*, size_t)>("write");
    if (!landing && size >= 2 && std::memcmp(data, "L\n", 2) == 0 && isJournal(fd)) landing = true;
    return real(fd, data, size);
}

extern "C" int link(const char* from, const char* to) {
    static const auto real = next<int (*)(const char*, const char*)>("link");
    step();
    return real(from, to);
}

extern "C" int linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags) {
    static const auto real = next<int (*)(int, const char*, int, const char*, int)>("linkat");
    step();
    return real(fromFolder, from, toFolder, to, flags);
}

extern "C" int rename(const char* from, const char* to) {
    static const auto real = next<int (*)(const char*, const char*)>("rename");
    step();
    return real(from, to);
}

extern "C" int renameat(int fromFolder, const char* from, int toFolder, const char* to) {
    static const auto real = next<int (*)(int, const char*, int, const char*)>("renameat");
    step();
    return real(fromFolder, from, toFolder, to);
}

extern "C" int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned flags) {
    static const auto real = next<int (*)(int, const char*, int, const char*, unsigned)>("renameat2");
    step();
    return real(fromFolder, from, toFolder, to, flags);
}

extern "C" int unlink(const char* path) {
    static const auto real = next<int (*)(const char*)>("unlink");
    step();
    return real(path);
}

extern "C" int unlinkat(int folder, const char* path, int flags) {
    static const auto real = next<int (*)(int, const char*, int)>("unlinkat");
    step();
    return real(folder, path, flags);
}

extern "C" int rmdir(const char* path) {
    static const auto real = next<int (*)(const char*)>("rmdir");
    step();
    return real(path);
}
