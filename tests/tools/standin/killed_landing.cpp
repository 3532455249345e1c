// A run killed while it puts its files in place, for zynedit's tests, preloaded into the
// program (LD_PRELOAD): once the program has written the line of its run journal that begins
// the landing ("L"), the file operations of the landing are counted (link, rename, unlink
// and rmdir in all their forms), and the one ZYN_KILL_AT_LANDING_STEP names (1 for the first)
// kills the program (SIGKILL) before it is made, as the OOM killer or `timeout -s KILL` would.
// Every operation before it goes through; a run with fewer ends as it would. With
// ZYN_EDIT_AT_LANDING_STEP and ZYN_EDITED_FILE instead, the file is edited at that step, as
// by someone saving it while the files land: ZYN_EDIT_KIND "append" (the default: a line
// added at its end, in place), "rename" (a new file with the line added renamed over it) or
// "time" (one byte changed in place, the modification time put back) or "add" (the file made
// anew: a page added); or, as a writer that does not look whether the file is there would,
// "append-create" (the line appended, the file made when missing, as the shell's >>),
// "write-anew" (the file written anew holding only the line, as >) or "rename-anew" (a new file
// holding only the line renamed to its name); the file ZYN_EDIT_DONE, when given, is made at
// that step holding "edited", or "missing" when there was no file to edit (or one to add there
// already). With
// ZYN_SWAP_AT_LANDING_STEP, ZYN_SWAPPED_FOLDER and ZYN_SWAP_LINK_TO, the folder is renamed
// aside (to its name and ".swapped") and a symbolic link to the other folder put in its place
// at that step, as someone who may write beside the folder could; the file ZYN_SWAP_DONE, when
// given, is made once the swap was made.
#include "opened_path.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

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

bool edit(const char* path) {
    static const auto real = next<ssize_t (*)(int, const void*, size_t)>("write");
    static const auto realRename = next<int (*)(const char*, const char*)>("rename");
    const char* kind = std::getenv("ZYN_EDIT_KIND");
    const char line[] = "<!-- edited -->\n";
    if (kind && std::strcmp(kind, "rename") == 0) {
        // Read whole, written beside with the line added, renamed over the file.
        const int in = ::open(path, O_RDONLY | O_CLOEXEC);
        if (in < 0) return false;
        std::string bytes;
        char buffer[4096];
        for (ssize_t n; (n = ::read(in, buffer, sizeof buffer)) > 0;) bytes.append(buffer, std::size_t(n));
        ::close(in);
        bytes += line;
        const std::string beside = std::string(path) + ".editor-save";
        const int out = ::open(beside.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (out < 0) return false;
        if (real(out, bytes.data(), bytes.size()) < 0) std::perror(beside.c_str());
        ::close(out);
        if (realRename(beside.c_str(), path) != 0) std::perror(path);
        return true;
    }
    if (kind && std::strcmp(kind, "time") == 0) {
        // The same size, the same modification time: only the bytes (and the change time) tell.
        struct stat st {};
        const int fd = ::open(path, O_RDWR | O_CLOEXEC);
        if (fd < 0 || ::fstat(fd, &st) != 0 || st.st_size == 0) {
            if (fd >= 0) ::close(fd);
            return false;
        }
        char first = 0;
        if (::pread(fd, &first, 1, 0) == 1) {
            first = first == 'E' ? 'e' : 'E';
            if (::pwrite(fd, &first, 1, 0) != 1) std::perror(path);
        }
        const struct timespec times[2] = {st.st_atim, st.st_mtim};
        ::futimens(fd, times);
        ::close(fd);
        return true;
    }
    if (kind && std::strcmp(kind, "rename-anew") == 0) {
        const std::string beside = std::string(path) + ".editor-save";
        const int out = ::open(beside.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (out < 0) return false;
        if (real(out, line, sizeof line - 1) < 0) std::perror(beside.c_str());
        ::close(out);
        if (realRename(beside.c_str(), path) != 0) std::perror(path);
        return true;
    }
    const auto is = [kind](const char* name) { return kind && std::strcmp(kind, name) == 0; };
    const int flags = is("add")             ? O_WRONLY | O_CREAT | O_EXCL
                      : is("append-create") ? O_WRONLY | O_APPEND | O_CREAT
                      : is("write-anew")    ? O_WRONLY | O_CREAT | O_TRUNC
                                            : O_WRONLY | O_APPEND;
    const int fd = ::open(path, flags | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    if (real(fd, line, sizeof line - 1) < 0) std::perror(path);
    ::close(fd);
    return true;
}

void swap(const char* folder, const char* linkTo) {
    static const auto realRename = next<int (*)(const char*, const char*)>("rename");
    const std::string aside = std::string(folder) + ".swapped";
    if (realRename(folder, aside.c_str()) != 0 || ::symlink(linkTo, folder) != 0) {
        std::perror(folder);
        return;
    }
    if (const char* done = std::getenv("ZYN_SWAP_DONE")) {
        const int fd = ::open(done, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (fd >= 0) ::close(fd);
    }
}

// One operation of the landing is about to be made.
void step() {
    if (!landing) return;
    ++counted;
    const char* killAt = std::getenv("ZYN_KILL_AT_LANDING_STEP");
    if (killAt && counted == std::atol(killAt)) ::raise(SIGKILL);
    const char* editAt = std::getenv("ZYN_EDIT_AT_LANDING_STEP");
    const char* edited = std::getenv("ZYN_EDITED_FILE");
    if (editAt && edited && counted == std::atol(editAt)) {
        const bool done = edit(edited);
        if (const char* said = std::getenv("ZYN_EDIT_DONE")) {
            const int fd = ::open(said, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            static const auto real = next<ssize_t (*)(int, const void*, size_t)>("write");
            if (fd >= 0 && real(fd, done ? "edited" : "missing", done ? 6 : 7) < 0) std::perror(said);
            if (fd >= 0) ::close(fd);
        }
    }
    const char* swapAt = std::getenv("ZYN_SWAP_AT_LANDING_STEP");
    const char* folder = std::getenv("ZYN_SWAPPED_FOLDER");
    const char* linkTo = std::getenv("ZYN_SWAP_LINK_TO");
    if (swapAt && folder && linkTo && counted == std::atol(swapAt)) swap(folder, linkTo);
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
