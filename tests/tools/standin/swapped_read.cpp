// A folder swapped for a symbolic link at the moment the program opens a file to read it, for
// zynedit's tests, preloaded into the program (LD_PRELOAD): the opens for reading of a file
// named ZYN_READ_FILE (its last name; open, openat and fopen in all their forms) are counted,
// and at the one ZYN_SWAP_AT_READ names (1 for the first) the folder ZYN_SWAPPED_FOLDER is
// renamed aside (to its name and ".swapped") and a symbolic link to ZYN_SWAP_LINK_TO put in its
// place just before the open is made, as someone who may write beside the folder could. With
// ZYN_SWAP_BACK=1 the folder is put back as soon as the open returned: a swap for the moment of
// one read. The file ZYN_SWAP_DONE, when given, is made once the swap was made. With
// ZYN_READ_LOG, the path each open of the file counted reached (as the descriptor shows it)
// is added to that file, one a line, so that a test sees which file each read took.
// ZYN_READ_CALL names the calls counted instead of the opens: "stat" (stat, lstat, fstatat
// and their 64-bit forms), "access" (access, faccessat), "listxattr" or "getxattr" (with their
// l forms), each of a path whose last name is ZYN_READ_FILE.
#include "open_forms.h"
#include "opened_path.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

long counted = 0;

int realRename(const char* from, const char* to) {
    static const auto real = next<int (*)(const char*, const char*)>("rename");
    return real(from, to);
}

// Whether a call of the kind ("open", "stat"...) on path counts: it reads the file counted.
bool counts(const char* path, bool reads, const char* kind = "open") {
    const char* name = std::getenv("ZYN_READ_FILE");
    const char* call = std::getenv("ZYN_READ_CALL");
    if (!reads || !path || !name || std::strcmp(call ? call : "open", kind) != 0) return false;
    const char* slash = std::strrchr(path, '/');
    return std::strcmp(slash ? slash + 1 : path, name) == 0;
}

bool readsFile(int flags) { return (flags & O_ACCMODE) == O_RDONLY && !(flags & (O_DIRECTORY | O_PATH)); }

// Before an open of a file counted: whether the folder was swapped for it.
bool before() {
    ++counted;
    const char* at = std::getenv("ZYN_SWAP_AT_READ");
    const char* folder = std::getenv("ZYN_SWAPPED_FOLDER");
    const char* linkTo = std::getenv("ZYN_SWAP_LINK_TO");
    if (!at || !folder || !linkTo || counted != std::atol(at)) return false;
    const std::string aside = std::string(folder) + ".swapped";
    if (realRename(folder, aside.c_str()) != 0 || ::symlink(linkTo, folder) != 0) {
        std::perror(folder);
        return false;
    }
    if (const char* done = std::getenv("ZYN_SWAP_DONE")) {
        const int fd = ::creat(done, 0644);
        if (fd >= 0) ::close(fd);
    }
    return true;
}

// After it: the folder put back, when the swap is for the moment of one read.
void after(bool swapped) {
    const char* back = std::getenv("ZYN_SWAP_BACK");
    if (!swapped || !back || std::strcmp(back, "1") != 0) return;
    const char* folder = std::getenv("ZYN_SWAPPED_FOLDER");
    const std::string aside = std::string(folder) + ".swapped";
    if (::unlink(folder) != 0 || realRename(aside.c_str(), folder) != 0) std::perror(folder);
}

// The path an open of the file counted reached, added to the log.
void logOpened(int fd) {
    const char* log = std::getenv("ZYN_READ_LOG");
    char target[PATH_MAX];
    if (!log || fd < 0 || !openedPath(fd, target)) return;
    static const auto realOpen = next<int (*)(const char*, int, ...)>("open");
    const int out = realOpen(log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (out < 0) return;
    const std::string line = std::string(target) + "\n";
    if (::write(out, line.data(), line.size()) < 0) std::perror(log);
    ::close(out);
}

int openHook(int, const char* path, int flags, const std::function<int()>& open) {
    const bool ofFile = counts(path, readsFile(flags));
    const bool swapped = ofFile && before();
    const int fd = open();
    if (ofFile) logOpened(fd);
    after(swapped);
    return fd;
}

// A call of the kind on path, the folder swapped for it as for an open.
template <typename Call>
int countedCall(const char* kind, const char* path, Call call) {
    const bool swapped = counts(path, true, kind) && before();
    const int result = call();
    after(swapped);
    return result;
}

template <typename Call>
ssize_t countedSizeCall(const char* kind, const char* path, Call call) {
    const bool swapped = counts(path, true, kind) && before();
    const ssize_t result = call();
    after(swapped);
    return result;
}

}  // namespace

#define ZYN_STAT_FORM(function, Stat)                                                               \
    extern "C" int function(const char* path, struct Stat* st) {                                   \
        static const auto real = next<int (*)(const char*, struct Stat*)>(#function);              \
        return countedCall("stat", path, [&] { return real(path, st); });                          \
    }
ZYN_STAT_FORM(stat, stat)
ZYN_STAT_FORM(lstat, stat)
ZYN_STAT_FORM(stat64, stat64)
ZYN_STAT_FORM(lstat64, stat64)
#undef ZYN_STAT_FORM

#define ZYN_STATAT_FORM(function, Stat)                                                             \
    extern "C" int function(int folder, const char* path, struct Stat* st, int flags) {           \
        static const auto real = next<int (*)(int, const char*, struct Stat*, int)>(#function);    \
        return countedCall("stat", path, [&] { return real(folder, path, st, flags); });           \
    }
ZYN_STATAT_FORM(fstatat, stat)
ZYN_STATAT_FORM(fstatat64, stat64)
#undef ZYN_STATAT_FORM

extern "C" int access(const char* path, int mode) {
    static const auto real = next<int (*)(const char*, int)>("access");
    return countedCall("access", path, [&] { return real(path, mode); });
}

extern "C" int faccessat(int folder, const char* path, int mode, int flags) {
    static const auto real = next<int (*)(int, const char*, int, int)>("faccessat");
    return countedCall("access", path, [&] { return real(folder, path, mode, flags); });
}

#define ZYN_LIST_FORM(function)                                                                     \
    extern "C" ssize_t function(const char* path, char* names, size_t size) {                      \
        static const auto real = next<ssize_t (*)(const char*, char*, size_t)>(#function);         \
        return countedSizeCall("listxattr", path, [&] { return real(path, names, size); });        \
    }
ZYN_LIST_FORM(listxattr)
ZYN_LIST_FORM(llistxattr)
#undef ZYN_LIST_FORM

#define ZYN_GET_FORM(function)                                                                      \
    extern "C" ssize_t function(const char* path, const char* name, void* value, size_t size) {    \
        static const auto real = next<ssize_t (*)(const char*, const char*, void*, size_t)>(#function); \
        return countedSizeCall("getxattr", path, [&] { return real(path, name, value, size); });   \
    }
ZYN_GET_FORM(getxattr)
ZYN_GET_FORM(lgetxattr)
#undef ZYN_GET_FORM
