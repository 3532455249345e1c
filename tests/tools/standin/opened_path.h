// What the stand-ins preloaded into zynedit share: the path a file descriptor of the process
// was opened at, as /proc/self/fd gives it.
#pragma once

#include <unistd.h>

#include <climits>
#include <cstdio>

// The path FD was opened at, into TARGET; false when it cannot be read.
inline bool openedPath(int fd, char (&target)[PATH_MAX]) {
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = ::readlink(link, target, sizeof target - 1);
    if (length <= 0) return false;
    target[length] = '\0';
    return true;
}
