#include "platform/files/FileOps.h"

#include "platform/files/AtomicFile.h"
#include "platform/files/FileStatus.h"
#include "platform/files/FileStatusCache.h"
#include "platform/files/FolderHandle.h"
#include "platform/files/MappedFile.h"
#include "platform/files/ReadOpen.h"

#include "platform/files/FileRun.h"
#include "platform/files/TempRegistry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>
#include <filesystem>
#include <system_error>

namespace {

// The room a copy reads its source into: one buffer a thread, made once and grown to the
// largest file it copied (up to a piece of 1 MiB), never filled before the bytes are read into
// it, so that a copy of many small files costs what their bytes cost.
struct CopyBuffer {
    char* data;
    std::size_t size;
};

CopyBuffer copyBufferFor(off_t fileSize) {
    constexpr std::size_t kPiece = std::size_t(1) << 20;
    thread_local std::unique_ptr<char[]> buffer;
    thread_local std::size_t size = 0;
    // A byte more than the file: the read that finds its end needs no second piece.
    const std::size_t wanted =
        fileSize < 0 || std::size_t(fileSize) >= kPiece ? kPiece : std::max<std::size_t>(std::size_t(fileSize) + 1, 4096);
    if (size < wanted) {
        buffer.reset(new char[wanted]);
        size = wanted;
    }
    return {buffer.get(), size};
}

bool sameFile(const std::string& a, const std::string& b) {
    struct stat sa {}, sb {};
    if (::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0) return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace

BOOL ZynCopyFile(const char16_t* from, const char16_t* to, int failIfExists, int flags) {
    const std::string src = zynNativePath(from);
    if (src.empty()) return FALSE;
    // Opened as every reader opens a file (ReadOpen.h): without waiting, a regular file only,
    // and in a write run in the folder the run holds. Its status is read once (a site's copy
    // copies thousands of files).
    struct stat st {};
    const ZynFd fd = zynOpenToRead(CString(from), st);
    if (fd.get() < 0) return FALSE;
    return zynCopyOpenFile(fd.get(), st, src, to, failIfExists, flags);
}

BOOL zynCopyOpenFile(int fd, const struct stat& st, const std::string& from, const char16_t* to, int failIfExists,
                     int flags) {
    const std::string dst = zynNativePath(to);
    if (dst.empty()) return FALSE;
    struct stat at {};
    if (::stat(dst.c_str(), &at) == 0 && at.st_dev == st.st_dev && at.st_ino == st.st_ino)
        return failIfExists ? FALSE : TRUE;
    if (!S_ISREG(st.st_mode)) return FALSE;
    CZynAtomicFile target{CString(to)};
    if (!target.isOpen()) return FALSE;
    // In pieces, so that a large file is never held whole, through the buffer of the thread.
    const CopyBuffer buffer = copyBufferFor(st.st_size);
    for (off_t offset = 0;;) {
        const ssize_t got = ::pread(fd, buffer.data, buffer.size, offset);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return FALSE;
        if (got == 0) break;
        if (!target.write(buffer.data, std::size_t(got))) return FALSE;
        offset += got;
    }
    // Set on the temporary file, so that the copy appears with them (also in a write run,
    // where the target appears only at the run's commit).
    unsigned keep = CZynAtomicFile::KeepMode | CZynAtomicFile::KeepTimes;
    if (flags & ZYN_COPY_KEEP_OWNER) keep |= CZynAtomicFile::KeepOwner;
    target.keepAttributesOf(from, st, keep);
    return target.commit(!failIfExists) ? TRUE : FALSE;
}

BOOL ZynCopyFileEx(const char16_t* from, const char16_t* to, int failIfExists, int flags) {
    return ZynCopyFile(from, to, failIfExists, flags);
}

bool cmp_file(const char16_t* a, const char16_t* b) {
    std::string na = zynNativePath(a);
    std::string nb = zynNativePath(b);
    if (na.empty() || nb.empty()) return false;
    if (sameFile(na, nb)) return true;
    ZynFileStatus sa, sb;
    if (!zyn_stat(a, &sa) || !zyn_stat(b, &sb) || !sa.isRegular || !sb.isRegular) return false;
    if (sa.size != sb.size) return false;
    MappedFile fa, fb;
    if (fa.open(a, 0) != 0 || fb.open(b, 0) != 0) return false;
    return fa.getSize() == fb.getSize() &&
           std::memcmp(fa.getData(), fb.getData(), fa.getSize()) == 0;
}

namespace {

// Makes the missing folders of path, outermost first, with mode (less the umask); the last
// one, the folder itself, with lastMode when given. A current run is told of each.
bool makeFolders(const std::string& path, mode_t mode, int lastMode) {
    std::vector<std::string> missing;
    std::string part = path;
    while (!part.empty() && part.back() == '/' && part.size() > 1) part.pop_back();
    struct stat st {};
    while (!part.empty() && part != "/" && ::stat(part.c_str(), &st) != 0) {
        if (errno != ENOENT) break;
        missing.push_back(part);
        const std::size_t slash = part.rfind('/');
        if (slash == std::string::npos) break;
        part.erase(slash);
    }
    ZynFileRun* run = ZynFileRun::current();
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        const bool last = it + 1 == missing.rend();
        const mode_t made = last && lastMode >= 0 ? mode_t(lastMode & 0777) : mode;
        if (run) {
            // In its parent as the run holds it, made and noted as one step.
            const int error = run->makeFolder(*it, made);
            if (error == EEXIST) continue;
            if (error != 0) {
                errno = error;
                return false;
            }
            continue;
        }
        ZynSignalHold hold;
        if (::mkdir(it->c_str(), made) != 0) {
            if (errno == EEXIST) continue;
            return false;
        }
    }
    return true;
}

}  // namespace

BOOL createFolderPath(const char16_t* folder) {
    std::string native = zynNativePath(folder);
    if (native.empty()) return FALSE;
    makeFolders(native, 0777, -1);
    zynFileStatusChanged();
    return zynIsFolder(folder) ? TRUE : FALSE;
}

BOOL zynMakeFolderLike(const char16_t* folder, const char16_t* like) {
    const std::string native = zynNativePath(folder);
    const std::string model = zynNativePath(like);
    struct stat st {};
    if (native.empty() || model.empty() || ::stat(model.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return FALSE;
    struct stat was {};
    const bool existed = ::stat(native.c_str(), &was) == 0;
    // Owner-only while it is made, so that no one reaches it before it has its mode.
    const bool made = makeFolders(native, 0777, 0700);
    zynFileStatusChanged();
    if (!made || !zynIsFolder(folder)) return FALSE;
    if (existed) return TRUE;
    zynGiveStatusOf(native, st, true);
    return TRUE;
}

namespace {

// The owner and mode given to name in folder (AT_FDCWD and a whole path, or a folder's
// handle); flags: AT_SYMLINK_NOFOLLOW for a name that must not be followed.
ZynStatusGiven giveStatusAt(int folder, const char* name, const struct stat& like, bool owner, int flags) {
    ZynStatusGiven given;
    if (owner && (like.st_uid != ::geteuid() || like.st_gid != ::getegid()) &&
        ::fchownat(folder, name, like.st_uid, like.st_gid, flags) != 0) {
        given.ownerError = errno;
        given.groupKept = like.st_gid == ::getegid() || ::fchownat(folder, name, uid_t(-1), like.st_gid, flags) == 0;
    }
    // After the owner, which clears the set-user and set-group bits.
    if (::fchmodat(folder, name, like.st_mode & 07777, flags) != 0) {
        given.modeError = errno;
        // A system that cannot change a mode without following: the name is looked at first.
        struct stat st {};
        if ((errno == ENOTSUP || errno == EOPNOTSUPP) && flags != 0 &&
            ::fstatat(folder, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISLNK(st.st_mode))
            given.modeError = ::fchmodat(folder, name, like.st_mode & 07777, 0) == 0 ? 0 : errno;
    }
    return given;
}

}  // namespace

ZynStatusGiven zynGiveStatusOf(const std::string& native, const struct stat& like, bool owner) {
    return giveStatusAt(AT_FDCWD, native.c_str(), like, owner, 0);
}

ZynStatusGiven zynGiveStatusOf(const ZynRootedFolder& root, const std::string& native, const struct stat& like, bool owner) {
    std::string name;
    const ZynFd folder = root.holderOf(native, name);
    if (folder.get() < 0) {
        ZynStatusGiven failed;
        failed.ownerError = owner && (like.st_uid != ::geteuid() || like.st_gid != ::getegid()) ? errno : 0;
        failed.groupKept = failed.ownerError == 0 || like.st_gid == ::getegid();
        failed.modeError = errno;
        return failed;
    }
    return zynGiveStatusAt(folder.get(), name, like, owner);
}

ZynStatusGiven zynGiveStatusAt(int folder, const std::string& name, const struct stat& like, bool owner) {
    return giveStatusAt(folder, name.c_str(), like, owner, AT_SYMLINK_NOFOLLOW);
}
