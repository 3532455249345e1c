// A FIFO put at a file's name at the moment the program opens it to read it, for zynedit's
// tests, preloaded into the program (LD_PRELOAD): the opens for reading of a file named
// ZYN_READ_FILE (its last name; open, openat and fopen in all their forms) are counted, and at
// the one ZYN_FIFO_AT_READ names (1 for the first) the file is renamed aside (to its name and
// ".aside") and a FIFO made in its place just before the open is made, as someone who may write
// in the folder could. At the one ZYN_STOP_AT_READ names the program stops itself (SIGSTOP)
// just before that open (after the FIFO is made, when both name it), so that a test can send
// it a signal at that step. The file ZYN_READ_REACHED, when given, is made once the counted
// open was reached.
#include "open_forms.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

long counted = 0;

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

int openHook(int folder, const char* path, int flags, const std::function<int()>& open) {
    if (counts(path, readsFile(flags))) before(folder, path);
    return open();
}

}  // namespace
