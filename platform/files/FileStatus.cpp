#include "platform/files/FileStatus.h"

#include "platform/files/FileStatusCache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

// A byte of a name that is not part of UTF-8 (a name written in Shift_JIS or Latin-1) stands in
// the library's text as the lone low surrogate U+DC00 + byte, which no well-formed text holds,
// and becomes the same byte again on its way back: every name on the disk has a text, and
// the text names that file.
constexpr char16_t kByteMark = 0xDC00;

bool isByteMark(char16_t c) { return c >= kByteMark + 0x80 && c <= kByteMark + 0xFF; }

}  // namespace

std::string zynNativePath(const char16_t* path) {
    if (!path) return {};
    std::u16string_view view(path);
    if (view.find(u'\0') != std::u16string_view::npos) return {};
    std::string out;
    out.reserve(view.size());
    std::size_t from = 0;
    for (std::size_t i = 0; i < view.size(); ++i) {
        const bool afterHigh = i > 0 && view[i - 1] >= 0xD800 && view[i - 1] <= 0xDBFF;
        if (!isByteMark(view[i]) || afterHigh) continue;
        out += zynUtf16ToUtf8(view.substr(from, i - from));
        out += char(view[i] - kByteMark);
        from = i + 1;
    }
    out += zynUtf16ToUtf8(view.substr(from));
    return out;
}

CString zynFromNativePath(const std::string& path) {
    std::u16string out;
    out.reserve(path.size());
    std::size_t i = 0;
    while (i < path.size()) {
        const unsigned char c = static_cast<unsigned char>(path[i]);
        std::size_t length = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 && c >= 0xC2 ? 2 : (c & 0xF0) == 0xE0 ? 3
                                            : (c & 0xF8) == 0xF0 && c <= 0xF4 ? 4 : 0;
        bool whole = length > 0 && i + length <= path.size();
        for (std::size_t k = 1; whole && k < length; ++k)
            whole = (static_cast<unsigned char>(path[i + k]) & 0xC0) == 0x80;
        std::u16string piece;
        if (whole) {
            piece = zynUtf8ToUtf16(std::string_view(path).substr(i, length));
            // Overlong forms, surrogates and code points beyond U+10FFFF come back as U+FFFD.
            if (piece.find(u'\uFFFD') != std::u16string::npos && path.compare(i, length, "\xEF\xBF\xBD") != 0)
                whole = false;
        }
        if (!whole) {
            out += char16_t(kByteMark + c);
            ++i;
            continue;
        }
        out += piece;
        i += length;
    }
    return CString(out);
}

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
    if (normal.empty() || native.back() == '/') normal += '/';
    return zynFromNativePath(normal);
}
