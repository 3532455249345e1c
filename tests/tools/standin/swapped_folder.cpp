// A folder swapped for a symbolic link before the program first holds it, for zynedit's
// tests, preloaded into the program (LD_PRELOAD): the calls that name the folder
// ZYN_SWAPPED_FOLDER (a path at it or below it, written whole or relative to a folder handle
// or to the working folder: opens, fopen, opendir, the stat forms, statx, access, readlink,
// realpath, link, rename, unlink, mkdir) are counted, and just before the one
// ZYN_SWAP_AT_CALL names (1 for the first) the folder is renamed aside (to its name and
// ".swapped") and a symbolic link to ZYN_SWAP_LINK_TO put in its place, for good, as someone
// who may write beside the folder could. The file ZYN_SWAP_DONE, when given, is made once the
// swap was made. With ZYN_OUTSIDE and ZYN_OPEN_LOG, every descriptor the program opens (any
// open, fopen or opendir, O_PATH ones too) that reaches a file or folder at or below
// ZYN_OUTSIDE, as the descriptor shows it, is added to that log, one path a line, and so is
// every file there that the program gives a second name (link, linkat), after "second name: ".
#include "open_forms.h"
#include "opened_path.h"

#include <dirent.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

long counted = 0;
bool swappedAlready = false;
thread_local bool inside = false;  // a call of the stand-in's own

// The stand-in's own calls, each made once with the counting held off.
struct Own {
    Own() : was(inside) { inside = true; }
    ~Own() { inside = was; }
    bool was;
};

bool atOrUnder(const std::string& path, const char* folder) {
    const std::size_t n = std::strlen(folder);
    return path.compare(0, n, folder) == 0 && (path.size() == n || path[n] == '/');
}

// The path a call names: path itself when whole, else from the folder handle or the working
// folder.
std::string named(int folder, const char* path) {
    if (!path) return {};
    if (path[0] == '/') return path;
    char base[PATH_MAX];
    if (folder == AT_FDCWD) {
        if (!::getcwd(base, sizeof base)) return {};
    } else if (!openedPath(folder, base)) {
        return {};
    }
    std::string whole(base);
    if (path[0] == '\0') return whole;
    if (whole != "/") whole += '/';
    return whole + path;
}

// Before a call naming folder/path: the folder swapped when this is the call chosen.
void before(int folder, const char* path) {
    if (inside || swappedAlready) return;
    const Own own;
    const char* swapped = std::getenv("ZYN_SWAPPED_FOLDER");
    const char* at = std::getenv("ZYN_SWAP_AT_CALL");
    const char* linkTo = std::getenv("ZYN_SWAP_LINK_TO");
    if (!swapped || !at || !linkTo || !atOrUnder(named(folder, path), swapped)) return;
    if (++counted != std::atol(at)) return;
    swappedAlready = true;
    static const auto realRename = next<int (*)(const char*, const char*)>("rename");
    static const auto realSymlink = next<int (*)(const char*, const char*)>("symlink");
    const std::string aside = std::string(swapped) + ".swapped";
    if (realRename(swapped, aside.c_str()) != 0 || realSymlink(linkTo, swapped) != 0) {
        std::perror(swapped);
        return;
    }
    if (const char* done = std::getenv("ZYN_SWAP_DONE")) {
        static const auto realOpen = next<int (*)(const char*, int, ...)>("open");
        const int fd = realOpen(done, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (fd >= 0) ::close(fd);
    }
}

// After a call that opened fd: logged when it reaches outside (what: how, before the path).
void opened(int fd, const char* what = "") {
    if (inside || fd < 0) return;
    const Own own;
    const char* outside = std::getenv("ZYN_OUTSIDE");
    const char* log = std::getenv("ZYN_OPEN_LOG");
    char target[PATH_MAX];
    if (!outside || !log || !openedPath(fd, target) || !atOrUnder(target, outside)) return;
    static const auto realOpen = next<int (*)(const char*, int, ...)>("open");
    const int out = realOpen(log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (out < 0) return;
    const std::string line = what + std::string(target) + "\n";
    if (::write(out, line.data(), line.size()) < 0) std::perror(log);
    ::close(out);
}

// After a second name was given to folder/path: logged ("second name: ") when that file lies
// outside, as the name reaches it.
void linked(int folder, const char* path) {
    if (inside) return;
    int fd = -1;
    {
        const Own own;
        static const auto realOpenat = next<int (*)(int, const char*, int, ...)>("openat");
        fd = realOpenat(folder, path, O_PATH | O_NOFOLLOW | O_CLOEXEC);
    }
    opened(fd, "second name: ");
    if (fd >= 0) ::close(fd);
}

int openHook(int folder, const char* path, int, const std::function<int()>& open) {
    before(folder, path);
    const int fd = open();
    opened(fd);
    return fd;
}

}  // namespace

extern "C" DIR* opendir(const char* path) {
    static const auto real = next<DIR* (*)(const char*)>("opendir");
    before(AT_FDCWD, path);
    DIR* folder = real(path);
    if (folder) opened(::dirfd(folder));
    return folder;
}

#define ZYN_PATH_CALL(Result, function, Params, Args, path)                                         \
    extern "C" Result function Params {                                                            \
        static const auto real = next<Result(*) Params>(#function);                                \
        before(AT_FDCWD, path);                                                                    \
        return real Args;                                                                          \
    }
#define ZYN_AT_CALL(Result, function, Params, Args, folder, path)                                   \
    extern "C" Result function Params {                                                            \
        static const auto real = next<Result(*) Params>(#function);                                \
        before(folder, path);                                                                      \
        return real Args;                                                                          \
    }
ZYN_PATH_CALL(int, stat, (const char* p, struct stat* st), (p, st), p)
ZYN_PATH_CALL(int, lstat, (const char* p, struct stat* st), (p, st), p)
ZYN_PATH_CALL(int, stat64, (const char* p, struct stat64* st), (p, st), p)
ZYN_PATH_CALL(int, lstat64, (const char* p, struct stat64* st), (p, st), p)
ZYN_AT_CALL(int, fstatat, (int d, const char* p, struct stat* st, int f), (d, p, st, f), d, p)
ZYN_AT_CALL(int, fstatat64, (int d, const char* p, struct stat64* st, int f), (d, p, st, f), d, p)
ZYN_AT_CALL(int, statx, (int d, const char* p, int f, unsigned m, struct statx* st), (d, p, f, m, st), d, p)
ZYN_PATH_CALL(int, access, (const char* p, int m), (p, m), p)
ZYN_AT_CALL(int, faccessat, (int d, const char* p, int m, int f), (d, p, m, f), d, p)
ZYN_PATH_CALL(ssize_t, readlink, (const char* p, char* b, size_t n), (p, b, n), p)
ZYN_AT_CALL(ssize_t, readlinkat, (int d, const char* p, char* b, size_t n), (d, p, b, n), d, p)
ZYN_PATH_CALL(char*, realpath, (const char* p, char* r), (p, r), p)
extern "C" int link(const char* from, const char* to) {
    static const auto real = next<int (*)(const char*, const char*)>("link");
    before(AT_FDCWD, from);
    const int result = real(from, to);
    if (result == 0) linked(AT_FDCWD, from);
    return result;
}

extern "C" int linkat(int folder, const char* from, int toFolder, const char* to, int flags) {
    static const auto real = next<int (*)(int, const char*, int, const char*, int)>("linkat");
    before(folder, from);
    const int result = real(folder, from, toFolder, to, flags);
    if (result == 0) linked(folder, from);
    return result;
}
ZYN_PATH_CALL(int, rename, (const char* a, const char* b), (a, b), a)
ZYN_AT_CALL(int, renameat, (int d, const char* a, int e, const char* b), (d, a, e, b), d, a)
ZYN_AT_CALL(int, renameat2, (int d, const char* a, int e, const char* b, unsigned f), (d, a, e, b, f), d, a)
ZYN_PATH_CALL(int, unlink, (const char* p), (p), p)
ZYN_AT_CALL(int, unlinkat, (int d, const char* p, int f), (d, p, f), d, p)
ZYN_PATH_CALL(int, mkdir, (const char* p, mode_t m), (p, m), p)
ZYN_AT_CALL(int, mkdirat, (int d, const char* p, mode_t m), (d, p, m), d, p)
ZYN_PATH_CALL(int, rmdir, (const char* p), (p), p)
#undef ZYN_PATH_CALL
#undef ZYN_AT_CALL
