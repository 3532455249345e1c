/*
 * Maps an errno value to a clause through one switch; it keeps no state and leaves errno unread,
 * so the caller must save the number before another call changes it.
 */
#include "platform/files/FileError.h"

#include <cerrno>
#include <cstring>

std::string zynFileErrorText(int error) {
    switch (error) {
    // Zero reaches here after a failure that was not the system's, such as a refused target in
    // CZynAtomicFile, so it must not read as success.
    case 0: return "the file could not be put in place";
    case ENOSPC: return "the disk is full";
    case EDQUOT: return "the disk quota is used up";
    case EFBIG: return "the file is larger than the file system allows";
    case EACCES:
    case EPERM: return "you do not have permission";
    case EROFS: return "the file system is read-only";
    case ENAMETOOLONG: return "the name is longer than the file system allows";
    case ENOENT: return "there is no such file or folder";
    case ENOTDIR: return "a part of the path is a file, not a folder";
    case EISDIR: return "it is a folder";
    case EEXIST: return "something of that name is already there";
    case ENOTEMPTY: return "the folder is not empty";
    case ELOOP: return "its symbolic links lead round in a circle";
    case ENXIO:
    case ENODEV: return "it is a socket, or a device that nothing answers on";
    case ETXTBSY: return "it is a program that is running";
    case EBUSY: return "the system is using it";
    case EXDEV: return "it lies on another file system";
    case EMLINK: return "it has as many links as the file system allows";
    case EMFILE:
    case ENFILE: return "too many files are open";
    case ENOMEM: return "out of memory";
    case EIO: return "the disk reported an input/output error";
    case ENOLCK: return "the file system keeps no locks";
    case ESTALE: return "the network file system no longer knows it";
    // On Linux EOPNOTSUPP has the same value as ENOTSUP, so a label of its own would be a
    // duplicate case and not compile.
    case EINVAL:
    case ENOTSUP: return "the file system does not allow it";
    // EPIPE, for example, gives "the system reports error 32 (Broken pipe)" on Linux.
    default: return "the system reports error " + std::to_string(error) + " (" + std::strerror(error) + ")";
    }
}
