// The flushes of zynedit counted, for its tests, preloaded into the program (LD_PRELOAD): every
// fsync, fdatasync and syncfs goes through, and when the program ends the counts are written
// to the file ZYN_FLUSH_COUNT_FILE names, one line each ("fsync 3", "fdatasync 0",
// "syncfs 2"); fsync and fdatasync of a folder are counted apart ("fsync-folder 1").
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

long files = 0, folders = 0, datas = 0, systems = 0;

template <typename Function>
Function next(const char* name) {
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

bool isFolder(int fd) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
}

__attribute__((destructor)) void report() {
    const char* path = std::getenv("ZYN_FLUSH_COUNT_FILE");
    if (!path) return;
    if (FILE* out = std::fopen(path, "w")) {
        std::fprintf(out, "fsync %ld\nfsync-folder %ld\nfdatasync %ld\nsyncfs %ld\n", files, folders, datas, systems);
        std::fclose(out);
    }
}

}  // namespace

extern "C" int fsync(int fd) {
    static const auto real = next<int (*)(int)>("fsync");
    ++(isFolder(fd) ? folders : files);
    return real(fd);
}

extern "C" int fdatasync(int fd) {
    static const auto real = next<int (*)(int)>("fdatasync");
    ++datas;
    return real(fd);
}

extern "C" int syncfs(int fd) {
    static const auto real = next<int (*)(int)>("syncfs");
    ++systems;
    return real(fd);
}
