// A folder whose reading fails part of the way for zynedit's tests, preloaded into the program
// (LD_PRELOAD): listing the folder ZYN_FAILING_FOLDER_PATH names, readdir gives its first entry
// besides "." and "..", then fails with EIO, as a disk that cannot read the folder's next
// block does. Every other folder is read as it is.
#include "opened_path.h"

#include <dirent.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool isFailingFolder(DIR* dir) {
    const char* failing = std::getenv("ZYN_FAILING_FOLDER_PATH");
    if (!failing || !*failing || !dir) return false;
    char target[PATH_MAX];
    return openedPath(::dirfd(dir), target) && std::strcmp(target, failing) == 0;
}

bool dotOrDotDot(const char* name) { return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0; }

// The failing folder being listed (until it is closed), and whether its one entry was given.
DIR* listed = nullptr;
bool given = false;

template <typename Entry>
Entry* failingRead(const char* name, DIR* dir) {
    static const auto next = reinterpret_cast<Entry* (*)(DIR*)>(::dlsym(RTLD_NEXT, name));
    if (!next) {
        errno = ENOSYS;
        return nullptr;
    }
    if (!isFailingFolder(dir)) return next(dir);
    if (dir != listed) {
        listed = dir;
        given = false;
    }
    if (given) {
        errno = EIO;
        return nullptr;
    }
    Entry* entry = next(dir);
    if (entry && !dotOrDotDot(entry->d_name)) given = true;
    return entry;
}

}  // namespace

extern "C" int closedir(DIR* dir) {
    static const auto next = reinterpret_cast<int (*)(DIR*)>(::dlsym(RTLD_NEXT, "closedir"));
    if (dir == listed) listed = nullptr;
    if (!next) {
        errno = ENOSYS;
        return -1;
    }
    return next(dir);
}

extern "C" dirent* readdir(DIR* dir) { return failingRead<dirent>("readdir", dir); }

extern "C" dirent64* readdir64(DIR* dir) { return failingRead<dirent64>("readdir64", dir); }
