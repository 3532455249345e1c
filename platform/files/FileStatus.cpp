/*
 * Answers questions about files by turning the library's UTF-16 path into bytes and handing these
 * to the system's own calls. Status queries go through zyn_stat, which asks the thread's current
 * cache when there is one and the disk otherwise. The two writers, for times and removal, raise
 * the shared change count, so that caches drop their older answers. The path normaliser works on
 * text alone, apart from asking for the working folder.
 */
#include "platform/files/FileStatus.h"

#include "platform/files/FileStatusCache.h"
#include "platform/windows/NameBytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <cstring>
#include <string_view>
#include <vector>

std::string zynNativePath(const char16_t* path) {
    if (!path) return {};
    std::u16string_view view(path);
    if (view.find(u'\0') != std::u16string_view::npos) return {};
    return zynUtf16ToNameBytes(view);
}

CString zynFromNativePath(const std::string& path) { return CString(zynNameBytesToUtf16(path)); }

bool zyn_stat(const char16_t* path, ZynFileStatus* status) {
    if (!path || !*path) return false;
    if (ZynFileStatusCache* cache = ZynFileStatusCache::current()) return cache->status(path, status);
    std::string native = zynNativePath(path);
    if (native.empty()) return false;
    return zynStatNative(native, status);
}

bool zynStatNative(const std::string& native, ZynFileStatus* status) {
    struct stat st {};
    if (::stat(native.c_str(), &st) != 0) return false;
    if (status) {
        status->isDirectory = S_ISDIR(st.st_mode);
        status->isRegular = S_ISREG(st.st_mode);
        // Asks the kernel instead of reading the mode bits, so a file system mounted read-only
        // counts too.
        status->isReadOnly = ::access(native.c_str(), W_OK) != 0;
        status->size = status->isRegular ? static_cast<std::int64_t>(st.st_size) : 0;
        status->modified = static_cast<std::int64_t>(st.st_mtime);
        status->accessed = static_cast<std::int64_t>(st.st_atime);
        status->changed = static_cast<std::int64_t>(st.st_ctime);
    }
    return true;
}

bool zynIsRegularFile(const char16_t* path) {
    ZynFileStatus st;
    return zyn_stat(path, &st) && st.isRegular;
}

bool zynIsFolder(const char16_t* path) {
    ZynFileStatus st;
    return zyn_stat(path, &st) && st.isDirectory;
}

bool zynSetModifiedTime(const char16_t* path, std::int64_t seconds) {
    std::string native = zynNativePath(path);
    if (native.empty()) return false;
    struct timespec times[2];
    times[0].tv_sec = 0;
    // Entry 0 is the access time, which stays as it is; entry 1 is the modification time.
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = static_cast<time_t>(seconds);
    times[1].tv_nsec = 0;
    zynFileStatusChanged();
    return ::utimensat(AT_FDCWD, native.c_str(), times, 0) == 0;
}

bool zynDeleteFile(const char16_t* path) {
    std::string native = zynNativePath(path);
    if (native.empty()) return false;
    struct stat st {};
    // lstat looks at a link itself: a link to a folder passes the check below and is removed, its
    // target untouched. A file already absent counts as success.
    if (::lstat(native.c_str(), &st) != 0) return errno == ENOENT;
    if (S_ISDIR(st.st_mode)) return false;
    zynFileStatusChanged();
    return ::unlink(native.c_str()) == 0;
}

CString ZynGetLongPathName(const char16_t* path) {
    std::string native = zynNativePath(path);
    if (native.empty()) return CString();
    // Taken apart by hand rather than by std::filesystem: every page opened and saved asks
    // for this, and the library's path code made some hundred kilobytes of it resident.
    std::string absolute;
    if (native.front() != '/') {
        std::string cwd(256, '\0');
        // The buffer doubles while the folder's name does not fit (256, 512, 1024 bytes); any
        // other error gives an empty answer.
        while (!::getcwd(cwd.data(), cwd.size())) {
            if (errno != ERANGE) return CString();
            cwd.resize(cwd.size() * 2);
        }
        cwd.resize(std::strlen(cwd.c_str()));
        absolute = cwd + "/";
    }
    absolute += native;
    // "." goes, ".." takes the name before it (none above the root), repeated separators
    // are one; a trailing separator stays only when the path was given with one.
    std::vector<std::string_view> names;
    std::string_view rest(absolute);
    while (!rest.empty()) {
        const std::size_t slash = rest.find('/');
        const std::string_view name = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        if (name.empty() || name == ".") continue;
        // For "/a/./b/../c/" the list grows to a, b, loses b, then gains c, and the result is
        // "/a/c/".
        if (name == "..") {
            if (!names.empty()) names.pop_back();
            continue;
        }
        names.push_back(name);
    }
    std::string normal;
    normal.reserve(absolute.size());
    for (const std::string_view name : names) {
        normal += '/';
        normal += name;
    }
    // With no names left, as for "/..", the answer is the root's single slash.
    if (normal.empty() || native.back() == '/') normal += '/';
    return zynFromNativePath(normal);
}
